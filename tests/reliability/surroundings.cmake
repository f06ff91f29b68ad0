# Bad surroundings: the season's files read-only, made read-only, cut short or too long
# (headless over real files), and the real program on small, resized and odd terminals,
# without audio or print service, in an unwritable folder and started twice (tmux).
linesmith_add_test(surroundings_files_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/surroundings_files_test.cpp
  LIBS flow program_sections platform_headless platform_files season_data)
target_include_directories(surroundings_files_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
linesmith_add_test(surroundings_tmux_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/surroundings_tmux_test.cpp
  LIBS platform_files platform_services season_data
  LABEL tmux)
add_dependencies(surroundings_tmux_test linesmith)
