linesmith_add_test(season_lock_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/season_lock_test.cpp
  LIBS platform_files)
