# The real platform. Only the terminal itself links curses: the key decoder, the frame
# writer and the services (speaker, printer, files and clock) are libraries of their own,
# so that what tests or fuzzes them links no terminal library.
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
find_package(Threads REQUIRED)

# Terminal key and mouse decoding from raw bytes.
add_library(platform_keys STATIC ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp)
target_link_libraries(platform_keys PUBLIC console platform_cp437 linesmith_options)

# Frames to terminal bytes, from the control strings the terminal names.
add_library(platform_screen_writer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/terminal_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_output.cpp
)
target_link_libraries(platform_screen_writer PUBLIC console platform_cp437 linesmith_options)

# The speaker, the printer and the system services.
add_library(platform_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio_synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_services.cpp
)
target_link_libraries(platform_services
  PUBLIC console linesmith_options
  PRIVATE Threads::Threads ${CMAKE_DL_LIBS})

# The terminal, through the terminfo library alone. Linked in where it can be (loading
# and relocating it as a shared library was a tenth of a millisecond of every start);
# the C library stays shared, since sound and printing load theirs at run time.
find_library(LINESMITH_TINFO_STATIC NAMES libtinfo.a)
if(LINESMITH_TINFO_STATIC)
  set(linesmith_terminfo ${LINESMITH_TINFO_STATIC})
else()
  find_library(LINESMITH_TINFO NAMES tinfo)
  set(linesmith_terminfo ${LINESMITH_TINFO})
  if(NOT LINESMITH_TINFO)
    set(linesmith_terminfo ${CURSES_LIBRARIES})
  endif()
endif()
add_library(platform_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp)
target_include_directories(platform_terminal SYSTEM PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(platform_terminal
  PUBLIC console platform_keys platform_screen_writer linesmith_options
  PRIVATE ${linesmith_terminfo})
