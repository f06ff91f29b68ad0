# cmake --install: both programs, their manual pages and the data the season tool builds a
# fresh season from, under one prefix. The season tool finds that data beside its own
# folder (tools/data_folder.h), so an installed copy works from any folder.
install(TARGETS linesmith linesmith-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/linesmith.1 ${PROJECT_SOURCE_DIR}/docs/linesmith-data.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(file IN LISTS LINESMITH_DATA_FILES)
  cmake_path(GET file PARENT_PATH folder)
  install(FILES ${PROJECT_SOURCE_DIR}/data/${file}
          DESTINATION ${LINESMITH_DATA_INSTALL_DIR}/${folder})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
