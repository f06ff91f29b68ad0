# The week in review: its entry, the review screen and its statistics.
add_library(review STATIC
  review_entry.cpp
  week_review.cpp
  review_stats.cpp)
target_link_libraries(review PUBLIC review_rules league console session reports linesmith_options)
