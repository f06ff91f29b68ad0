# The one CP437 table, shared by the terminal and the headless backend.
add_library(platform_cp437 STATIC ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp)
target_link_libraries(platform_cp437 PUBLIC linesmith_options)

# The headless backend for tests: scripted input, virtual ticks, recorded sounds.
# It shows cells with the same CP437 table as the terminal, without curses.
add_library(platform_headless STATIC ${CMAKE_CURRENT_LIST_DIR}/headless.cpp)
target_link_libraries(platform_headless PUBLIC console platform_cp437 linesmith_options)
