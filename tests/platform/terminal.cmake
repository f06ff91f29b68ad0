# Tests of the real platform's pure parts and, in tmux, of the terminal itself.
linesmith_add_test(platform_terminal_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cp437_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_services_terminal_test.cpp
  LIBS platform_keys platform_screen_writer platform_services)

# The demo program the tmux test drives.
add_executable(terminal_demo ${CMAKE_CURRENT_LIST_DIR}/terminal_demo.cpp)
target_link_libraries(terminal_demo PRIVATE platform_terminal platform_services linesmith_options)

linesmith_add_test(platform_terminal_tmux_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_tmux_test.cpp
  LIBS platform_services
  LABEL tmux)
add_dependencies(platform_terminal_tmux_tests terminal_demo)
