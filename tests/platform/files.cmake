linesmith_add_test(platform_files_tests SOURCES posix_file_test.cpp LIBS platform_files)
    linesmith_add_test(ledger_file_tests SOURCES ledger_file_test.cpp LIBS platform_files)
        linesmith_add_test(season_folder_tests SOURCES season_folder_test.cpp LIBS platform_files)
