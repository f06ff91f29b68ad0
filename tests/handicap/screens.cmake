# The handicapping screens on a headless screen over real season files.
linesmith_add_test(handicap_screens_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
  LIBS handicap platform_headless season_data)
# Whole weeks from the main menu, run again, short weeks, play-offs and the mouse.
linesmith_add_test(handicap_week_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/week_test.cpp
  LIBS handicap flow entry reports review platform_headless season_data season_tools)
