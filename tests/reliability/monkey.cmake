# Long random use: the monkey drives the whole program headless. The test's runs are short;
# scripts/monkey.sh runs it longer (LINESMITH_MONKEY_RUNS, LINESMITH_MONKEY_KEYS).
linesmith_add_test(monkey_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/monkey_test.cpp
  LIBS flow program_sections platform_headless platform_files season_data season_tools)
