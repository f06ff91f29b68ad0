# The real program reviewing a week in tmux (skipped when tmux is missing).
linesmith_add_test(review_tmux_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_tmux_test.cpp
  LIBS platform_files platform_services season_data
  LABEL tmux)
add_dependencies(review_tmux_test linesmith)
