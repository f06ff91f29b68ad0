# The real program handicapping a week in tmux (skipped when tmux is missing).
linesmith_add_test(handicap_tmux_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/week_tmux_test.cpp
  LIBS platform_files platform_services season_data
  LABEL tmux)
add_dependencies(handicap_tmux_test linesmith)
