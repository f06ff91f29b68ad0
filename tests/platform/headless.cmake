# Tests of the headless backend itself.
linesmith_add_test(platform_headless_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless_test.cpp
  LIBS platform_headless)
