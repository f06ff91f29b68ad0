linesmith_add_test(settlement_tests SOURCES settlement_test.cpp LIBS review_rules platform_files)
linesmith_add_test(ledger_settlement_tests SOURCES ledger_settlement_test.cpp LIBS review_rules)
linesmith_add_test(season_changes_tests SOURCES season_changes_test.cpp
                   LIBS review_rules platform_files)
