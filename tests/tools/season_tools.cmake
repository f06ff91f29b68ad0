linesmith_add_test(season_tools_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/season_tools_test.cpp
  LIBS season_tools)
# Imported totals as the handicapping screens show them.
linesmith_add_test(import_analysis_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/import_analysis_test.cpp
  LIBS season_tools season_data handicap flow platform_headless)
linesmith_add_test(ledger_report_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ledger_report_test.cpp
  LIBS season_tools)
