# The real program stopped by SIGKILL, SIGTERM, SIGHUP and a closed terminal at random
# moments of a week run and its review, in tmux (skipped when tmux is missing).
find_package(Threads REQUIRED)
linesmith_add_test(kill_test SOURCES kill_test.cpp
                   LIBS platform_files platform_services season_data Threads::Threads
                   NO_DISCOVERY)
add_dependencies(kill_test linesmith)
# The uninterrupted runs are made once, before the parts that stop the program and compare.
gtest_discover_tests(kill_test TEST_FILTER "KillReference.*" DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 LABELS kill FIXTURES_SETUP kill_reference)
gtest_discover_tests(kill_test TEST_FILTER "*Kills.*" DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 LABELS kill FIXTURES_REQUIRED kill_reference)
gtest_discover_tests(kill_test TEST_FILTER "*Signals.*" DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 LABELS signal FIXTURES_REQUIRED kill_reference)
# The week's games stored in one step, the fault the kills found.
linesmith_add_test(kill_store_week_test SOURCES kill_store_week_test.cpp LIBS handicap season_data)
# The season tool's import and undo killed at random moments.
linesmith_add_test(kill_import_test SOURCES kill_import_test.cpp LIBS handicap season_data LABEL kill)
if(TARGET kill_import_test)
  add_dependencies(kill_import_test linesmith-data)
endif()
