# linesmith-data: the season's data files from the text in data/, and their listing.
# The one CSV reader lives here: the season tools link this library.
add_library(season_data STATIC season_tools/season_data.cpp season_tools/csv.cpp data_folder.cpp)
target_include_directories(season_data PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(season_data PUBLIC league platform_files review_rules linesmith_options)
target_compile_definitions(season_data PRIVATE LINESMITH_DATA_FROM_BIN="${LINESMITH_DATA_FROM_BIN}")

add_executable(linesmith-data linesmith_data.cpp)
target_link_libraries(linesmith-data PRIVATE season_data season_tools linesmith_options)
set_target_properties(linesmith-data PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                ${PROJECT_BINARY_DIR}/tools)

# The data the tool needs, copied where the built tool looks for it: the same place, relative
# to the tool, as an install puts it (install.cmake), so no path of the source tree is built in.
cmake_path(ABSOLUTE_PATH LINESMITH_DATA_FROM_BIN BASE_DIRECTORY ${PROJECT_BINARY_DIR}/tools
           NORMALIZE OUTPUT_VARIABLE LINESMITH_BUILD_DATA_DIR)
set(built_data)
foreach(file IN LISTS LINESMITH_DATA_FILES)
  add_custom_command(
    OUTPUT ${LINESMITH_BUILD_DATA_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${file}
            ${LINESMITH_BUILD_DATA_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${file}
    VERBATIM)
  list(APPEND built_data ${LINESMITH_BUILD_DATA_DIR}/${file})
endforeach()
add_custom_target(linesmith_data_files ALL DEPENDS ${built_data})
add_dependencies(linesmith-data linesmith_data_files)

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
