linesmith_add_test(pick_tests SOURCES pick_test.cpp LIBS handicap_rules)
