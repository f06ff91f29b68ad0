# The real platform: the ncursesw terminal, terminal key and mouse decoding, the
# speaker, the printer and the system services.
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
find_package(Threads REQUIRED)

add_library(platform_terminal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/terminal_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp
)
target_include_directories(platform_terminal SYSTEM PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(platform_terminal
  PUBLIC console platform_cp437 linesmith_options
  PRIVATE ${CURSES_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
