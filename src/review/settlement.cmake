# Settlement of reviewed games and the teams' spread records: pure rules over league types.
add_library(review_rules STATIC ledger_settlement.cpp settlement.cpp)
target_link_libraries(review_rules PUBLIC league linesmith_options)
