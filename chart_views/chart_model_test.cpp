/*
 * Checks how a chart fits the ends of its axes when a series' points, visibility or vertical axis
 * change, and what it reports to its listener. Each test builds its own ChartModel, changes it
 * through the setters and reads the axes back, so no state passes from one test to another.
 */
#include "chart_views/chart_model.h"

#include <gtest/gtest.h>

#include <limits>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

TEST(ChartModel, LeftAndRightFitTheirShownSeriesAndTheBottomFitsAllShown) {
  ChartModel chart(3);
  chart.SetPoints(0, {{0, 10}, {5, 20}});
  chart.SetPoints(1, {{-2, 100}, {3, 300}});
  chart.SetPoints(2, {{0, -50}, {50, 50}});
  chart.SetVerticalAxis(1, VerticalAxis::Right);
  // Counted in, series 2 would stretch the bottom axis to 50 and the left one to -50..50.
  chart.SetShown(2, false);
  EXPECT_EQ(chart.Axis(AxisSide::Left).Minimum(), 10);
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 20);
  EXPECT_EQ(chart.Axis(AxisSide::Right).Minimum(), 100);
  EXPECT_EQ(chart.Axis(AxisSide::Right).Maximum(), 300);
  EXPECT_EQ(chart.Axis(AxisSide::Bottom).Minimum(), -2);
  EXPECT_EQ(chart.Axis(AxisSide::Bottom).Maximum(), 5);
}

TEST(ChartModel, MovingASeriesToTheRightAndBackRefitsBothAxes) {
  ChartModel chart(2);
  chart.SetPoints(0, {{0, 1}, {1, 2}});
  chart.SetPoints(1, {{0, 40}, {1, 60}});
  chart.SetVerticalAxis(1, VerticalAxis::Right);
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 2);
  chart.SetVerticalAxis(1, VerticalAxis::Left);
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 60);
  // An axis with no series left on it loses its data range instead of keeping the 40..60 it last
  // had.
  EXPECT_FALSE(chart.Axis(AxisSide::Right).Data().has_value());
}

TEST(ChartModel, ValuesThatAreNotFiniteTakeNoPartInTheFit) {
  ChartModel chart(1);
  chart.SetPoints(0, {{0, 1}, {1, std::numeric_limits<double>::infinity()}, {2, 3}});
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 3);
}

TEST(ChartModel, ABreakInALineTakesNoPartInTheFitOfValues) {
  ChartModel chart(1);
  chart.SetPoints(0, {{0, 1}, GapAt(0.5), {1, 3}});
  // GapAt stores Y as 0, so a break taken for a value would pull the minimum down to 0.
  EXPECT_EQ(chart.Axis(AxisSide::Left).Minimum(), 1) << "the break's Y is no value";
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 3);
}

TEST(ChartModel, HiddenSeriesKeepTheirPoints) {
  ChartModel chart(1);
  chart.SetPoints(0, PointsInOrder({1, 2}));
  chart.SetShown(0, false);
  EXPECT_EQ(chart.Points(0).size(), 2u);
  // With nothing shown to fit, the maximum reads 0.
  EXPECT_EQ(chart.Axis(AxisSide::Left).Maximum(), 0);
}

TEST(ChartModel, TellsItsListenerWhatChanged) {
  ChartModel chart(2);
  std::vector<ChartModel::Change::Kind> kinds;
  chart.SetChangeListener([&](const ChartModel::Change& c) { kinds.push_back(c.kind); });
  chart.SetPoints(1, PointsInOrder({1}));
  // One call notifies twice: first the points, then the axes refitted to them.
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], ChartModel::Change::Kind::Points);
  EXPECT_EQ(kinds[1], ChartModel::Change::Kind::Axes);
}

}  // namespace
}  // namespace kovir::chart_views
