# Data files on disk: the platform side of league::RecordDevice.
add_library(platform_files STATIC checked_output.cpp file_calls.cpp ledger_file.cpp posix_file.cpp
                                  season_folder.cpp season_lock.cpp)
target_link_libraries(platform_files PUBLIC league linesmith_options)
