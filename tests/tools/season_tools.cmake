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
# The built tool run as a user runs it.
linesmith_add_test(season_cli_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/season_cli_test.cpp
  LIBS platform_files)
if(TARGET season_cli_test)
  target_include_directories(season_cli_test PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(season_cli_test linesmith-data)
endif()
