# The headless backend for tests: scripted input, virtual ticks, recorded sounds.
# It shows cells with the same CP437 table as the terminal (compiled in here so
# that tests need no curses).
add_library(platform_headless STATIC
  ${CMAKE_CURRENT_LIST_DIR}/headless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
)
target_link_libraries(platform_headless PUBLIC console linesmith_options)
