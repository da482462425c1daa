/*
 * Checks that a reduced line looks like the full one: same Y range in each column, same neighbours
 * beyond the view, breaks in place. Most lines are built longer than four points per pixel plus
 * two, because shorter ones are returned without reduction. RangesPerColumn serves as the
 * independent measure for comparing full and reduced lines.
 */
#include "chart_views/display_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

// X is the index, so it ascends and line[n] lies at X = n. The fixed seed repeats the same line on
// each run with one standard library.
ChartPoints SineWithNoise(std::size_t count, unsigned variant) {
  std::mt19937 generator(variant);
  std::normal_distribution<double> noise(0, 50);
  ChartPoints line;
  for (std::size_t i = 0; i < count; ++i) line.push_back({static_cast<double>(i), 1000 * std::sin(i / 900.0) + noise(generator)});
  return line;
}

using ColumnRanges = std::map<long, std::pair<double, double>>;

// Divides the view into the same columns as the reduction. Points outside the view are skipped, so
// the extra neighbours beyond its ends do not disturb the comparison.
ColumnRanges RangesPerColumn(const ChartPoints& line, double xMin, double xMax, int width) {
  ColumnRanges ranges;
  for (const ChartPoint& p : line) {
    if (p.x < xMin || p.x > xMax) continue;
    const long column = std::clamp(static_cast<long>(std::floor((p.x - xMin) / (xMax - xMin) * width)), 0L, width - 1L);
    // The first point of a column sets both ends; later ones leave the entry in place and only
    // widen it.
    auto [it, added] = ranges.try_emplace(column, p.y, p.y);
    it->second.first = std::min(it->second.first, p.y);
    it->second.second = std::max(it->second.second, p.y);
  }
  return ranges;
}

TEST(ReduceForDisplay, EveryColumnCoversExactlyTheYRangeOfTheFullLine) {
  const ChartPoints line = SineWithNoise(65536, 7);
  for (const auto& [xMin, xMax, width] : {std::tuple{0.0, 65535.0, 1600}, std::tuple{1000.5, 9000.25, 733},
                                          std::tuple{0.0, 65535.0, 37}}) {
    const ChartPoints reduced = ReduceForDisplay(line, xMin, xMax, width);
    // At 37 pixels this allows 150 of the 65536 points.
    EXPECT_LE(reduced.size(), 4u * width + 2);
    EXPECT_EQ(RangesPerColumn(reduced, xMin, xMax, width), RangesPerColumn(line, xMin, xMax, width));
    EXPECT_TRUE(std::is_sorted(reduced.begin(), reduced.end(), [](auto& a, auto& b) { return a.x < b.x; }));
  }
}

TEST(ReduceForDisplay, KeepsTheFirstAndLastPointsAndTheNearestBeyondEachVisibleEnd) {
  const ChartPoints line = SineWithNoise(20000, 3);
  const ChartPoints whole = ReduceForDisplay(line, 0, 19999, 100);
  EXPECT_EQ(whole.front(), line.front());
  EXPECT_EQ(whole.back(), line.back());
  const ChartPoints zoomed = ReduceForDisplay(line, 5000.5, 6000.5, 100);
  // Point 5000 is the last one left of the view, 5001 the first inside it and 6001 the first to
  // its right.
  EXPECT_EQ(zoomed.front(), line[5000]);
  EXPECT_EQ(zoomed[1], line[5001]);
  EXPECT_EQ(zoomed.back(), line[6001]);
}

TEST(ReduceForDisplay, AShortLineIsDrawnWhole) {
  const ChartPoints line = PointsInOrder({1, 5, 2, 8});
  // Four points stay under the limit of 4 * 1 + 2 = 6.
  EXPECT_EQ(ReduceForDisplay(line, 0, 3, 1), line);
}

TEST(ReduceForDisplay, ALineWhoseXDoesNotAscendIsDrawnWhole) {
  ChartPoints line = SineWithNoise(1000, 1);
  // At 10 pixels the limit is 42, so with 1000 points it is the broken order alone that keeps the
  // line whole.
  std::swap(line[10], line[20]);
  EXPECT_EQ(ReduceForDisplay(line, 0, 999, 10), line);
}

TEST(ReduceForDisplay, PointsThatCannotBeDrawnAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ChartPoints line{{0, 1}, {1, nan}, {2, 3}, {nan, 4}};
  EXPECT_EQ(ReduceForDisplay(line, 0, 2, 100), (ChartPoints{{0, 1}, {2, 3}}));
}

TEST(ReduceForDisplay, AZeroWidthAxisPutsEveryVisiblePointInOneColumn) {
  ChartPoints line;
  for (int i = 0; i < 50; ++i) line.push_back({5, static_cast<double>(i % 7)});
  line.push_back({6, 100});
  // The 51 points exceed the limit of 42, so the reduction does run, with a span of 0.
  const ChartPoints reduced = ReduceForDisplay(line, 5, 5, 10);
  EXPECT_EQ(reduced.front(), line.front());
  EXPECT_EQ(reduced.back(), (ChartPoint{6, 100}));
  // At most four points from the single column, and the one beyond it at X = 6.
  EXPECT_LE(reduced.size(), 5u);
}

// A break stays in its place however the line is reduced, and the pieces on either side of it are
// reduced apart: no column's lowest or highest point reaches across it.
TEST(ReduceForDisplay, ABreakStaysBetweenThePiecesItSeparates) {
  ChartPoints line;
  for (int i = 0; i < 500; ++i) line.push_back({static_cast<double>(i), static_cast<double>(i % 5)});
  line.push_back(GapAt(499.5));
  for (int i = 500; i < 1000; ++i) line.push_back({static_cast<double>(i), 100.0 + i % 5});
  const ChartPoints reduced = ReduceForDisplay(line, 0, 999, 10);
  // Without a real reduction the checks below would pass on an untouched copy.
  ASSERT_LT(reduced.size(), line.size());
  const auto gap = std::find_if(reduced.begin(), reduced.end(), [](const ChartPoint& p) { return p.gap; });
  ASSERT_NE(gap, reduced.end());
  EXPECT_EQ(*gap, GapAt(499.5));
  EXPECT_EQ(std::count_if(reduced.begin(), reduced.end(), [](const ChartPoint& p) { return p.gap; }), 1);
  // X on either side shows that no point crossed the break.
  for (auto p = reduced.begin(); p != gap; ++p) EXPECT_LT(p->x, 499.5);
  for (auto p = gap + 1; p != reduced.end(); ++p) EXPECT_GT(p->x, 499.5);
  // The short path, which copies the drawable points, must keep the break too.
  EXPECT_EQ(ReduceForDisplay(ChartPoints{{0, 1}, GapAt(0.5), {1, 2}}, 0, 1, 100),
            (ChartPoints{{0, 1}, GapAt(0.5), {1, 2}}));
}

}  // namespace
}  // namespace kovir::chart_views
