linesmith_add_test(season_tools_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/season_tools_test.cpp
  LIBS season_tools)
