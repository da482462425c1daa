/*
 * Checks the order of sorted points, with equal and NaN X, and the rounding and limits of progress
 * positions.
 */
#include "chart_views/chart_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

TEST(SortForChart, AscendingXWithEqualXInOrderOfAdding) {
  const ChartPoints sorted = SortedForChart({{2, 1}, {1, 2}, {2, 3}, {1, 4}, {0, 5}});
  // Y numbers the points as they were added: 2 before 4 and 1 before 3 show that the sort is
  // stable.
  EXPECT_EQ(sorted, (ChartPoints{{0, 5}, {1, 2}, {1, 4}, {2, 1}, {2, 3}}));
}

TEST(SortForChart, PointsWithoutANumberXGoLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ChartPoints sorted = SortedForChart({{nan, 1}, {3, 2}, {nan, 3}, {1, 4}});
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0], (ChartPoint{1, 4}));
  EXPECT_EQ(sorted[1], (ChartPoint{3, 2}));
  // NaN is unequal even to itself, so comparing whole points would fail here; Y alone tells which
  // point is which.
  EXPECT_TRUE(std::isnan(sorted[2].x));
  EXPECT_EQ(sorted[2].y, 1);
  EXPECT_EQ(sorted[3].y, 3);
}

TEST(ProgressPosition, ShareOfTheLoopRoundedHalfToEven) {
  EXPECT_EQ(ProgressPosition(1, 3), 33);
  EXPECT_EQ(ProgressPosition(1, 8), 12);  // 12.5
  EXPECT_EQ(ProgressPosition(3, 8), 38);  // 37.5
  EXPECT_EQ(ProgressPosition(8, 8), 100);
}

TEST(ProgressPosition, ALoopOfOneStepShowsItDoneInsteadOfDividingByZero) {
  EXPECT_EQ(ProgressPosition(0, 0), 100);
  EXPECT_EQ(ProgressPosition(5, -5), 100);
}

}  // namespace
}  // namespace kovir::chart_views
