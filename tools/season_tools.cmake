# The season subcommands of linesmith-data (import-totals, export, backtest), as a library
# that the tool and the tests link.
add_library(season_tools STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/backtest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/export_season.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/history_logs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/import_totals.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/ledger_report.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/season_tools/season_commands.cpp
)
target_include_directories(season_tools PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(season_tools PUBLIC season_data league handicap_rules review_rules platform_files
                                          linesmith_options)
