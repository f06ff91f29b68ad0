# The handicapping screens: game selection, spread and home field entry, the analysis,
# the game menu with bets, and the week's plays.
add_library(handicap STATIC
  ${CMAKE_CURRENT_LIST_DIR}/analysis_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handicap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spread_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/week_plays.cpp
)
target_link_libraries(handicap
  PUBLIC handicap_rules league console session entry reports linesmith_options)
