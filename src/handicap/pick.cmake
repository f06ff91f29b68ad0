# The handicapping computation: pure rules over league types.
add_library(handicap_rules STATIC pick.cpp)
target_link_libraries(handicap_rules PUBLIC league linesmith_options)
