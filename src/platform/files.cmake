# Data files on disk: the platform side of league::RecordDevice.
add_library(platform_files STATIC posix_file.cpp season_lock.cpp checked_output.cpp)
target_link_libraries(platform_files PUBLIC league linesmith_options)
