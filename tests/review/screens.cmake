# The week in review: its figures, and its screens on a headless console over real files.
linesmith_add_test(review_stats_test SOURCES review_stats_test.cpp LIBS review)
linesmith_add_test(week_review_test SOURCES week_review_test.cpp
  LIBS review flow platform_headless season_data)
