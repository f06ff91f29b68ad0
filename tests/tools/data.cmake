linesmith_add_test(season_data_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/season_data_test.cpp
                   LIBS season_data)
if(TARGET season_data_tests)
  # The command-line test runs the built tool.
  add_dependencies(season_data_tests linesmith-data)
endif()

# An install into a temporary prefix, used from another folder.
add_test(NAME install_and_new
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(install_and_new PROPERTIES LABELS fast)
