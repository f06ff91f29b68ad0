# linesmith-data: the season's data files from the text in data/, and their listing.
# The one CSV reader lives here: the season tools link this library.
add_library(season_data STATIC season_tools/season_data.cpp season_tools/csv.cpp)
target_include_directories(season_data PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(season_data PUBLIC league platform_files review_rules linesmith_options)

add_executable(linesmith-data linesmith_data.cpp)
target_link_libraries(linesmith-data PRIVATE season_data season_tools linesmith_options)
target_compile_definitions(linesmith-data
                           PRIVATE LINESMITH_DEFAULT_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
set_target_properties(linesmith-data PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                ${PROJECT_BINARY_DIR}/tools)

# A fresh season made from data/ at every build, so no binary data file is kept in git.
set(LINESMITH_SEASON_DIR ${PROJECT_BINARY_DIR}/season)
add_custom_command(
  OUTPUT ${LINESMITH_SEASON_DIR}/FOOTBALL.DAT ${LINESMITH_SEASON_DIR}/SCHEDULE.91
         ${LINESMITH_SEASON_DIR}/1990FOOT.DAT
  COMMAND linesmith-data new ${LINESMITH_SEASON_DIR} --force --data ${PROJECT_SOURCE_DIR}/data
  DEPENDS linesmith-data ${PROJECT_SOURCE_DIR}/data/schedule1991.csv
          ${PROJECT_SOURCE_DIR}/data/stats1990.csv
  COMMENT "Writing a fresh 1991 season into ${LINESMITH_SEASON_DIR}"
  VERBATIM)
add_custom_target(fresh_season ALL DEPENDS ${LINESMITH_SEASON_DIR}/FOOTBALL.DAT)
