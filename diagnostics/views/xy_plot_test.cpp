/*
 * Checks the chart's point memory through its public calls only, each test starting from a fresh
 * ring. Plot both stores and draws, so the tests compare the returned points with the write index
 * and slots to tell the two effects apart.
 */
#include "diagnostics/views/xy_plot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovir {
namespace {

using chart_views::ChartPoint;
using chart_views::ChartPoints;

TEST(XYPlot, FirstPairIsStoredInSlotZeroAndDrawnAtOnce) {
  XYPlot plot;
  // The expectation repeats the float literal because 14.2f and 14.2 are different doubles.
  EXPECT_EQ(plot.Plot(800, 14.2f), (ChartPoints{{800, 14.2f}}));
  EXPECT_EQ(plot.XYPlotPoints()[0], (ChartPoint{800, 14.2f}));
  EXPECT_EQ(plot.XYPlotIndex(), 1);
  EXPECT_FALSE(plot.XYPlotWrapped());
}

TEST(XYPlot, TheSamePairAgainStoresNothingAndDrawsSlotZeroAgain) {
  XYPlot plot;
  plot.Plot(800, 14.2f);
  EXPECT_EQ(plot.Plot(800, 14.2f), (ChartPoints{{800, 14.2f}}));
  EXPECT_EQ(plot.XYPlotIndex(), 1);
  EXPECT_EQ(plot.XYPlotPoints()[1], (ChartPoint{0, 0}));
}

TEST(XYPlot, BeforeTheWrapANewPairIsDrawnFromTheNextTickOn) {
  XYPlot plot;
  plot.Plot(800, 14.2);
  EXPECT_EQ(plot.Plot(900, 14.0), (ChartPoints{{800, 14.2}}));
  EXPECT_EQ(plot.XYPlotIndex(), 2);
  // Repeating the pair stores nothing; it only gives the slot filled one tick earlier its first
  // drawing.
  EXPECT_EQ(plot.Plot(900, 14.0), (ChartPoints{{800, 14.2}, {900, 14.0}}));
}

TEST(XYPlot, ZeroPairIsNeverStoredBeforeTheWrap) {
  XYPlot plot;
  // Slot 0 is drawn even while the index is still 0, so an untouched ring yields one point.
  EXPECT_EQ(plot.Plot(0, 0), (ChartPoints{{0, 0}}));
  EXPECT_EQ(plot.XYPlotIndex(), 0);
}

TEST(XYPlot, PairsDifferingInTheLastBitAreDifferent) {
  XYPlot plot;
  plot.Plot(1.0, 2.0);
  // The neighbouring double is 1 + 2^-52; a comparison with a tolerance would leave the index at
  // 1.
  plot.Plot(std::nextafter(1.0, 2.0), 2.0);
  EXPECT_EQ(plot.XYPlotIndex(), 2);
}

TEST(XYPlot, PointsAreHandedBackInAscendingX) {
  XYPlot plot;
  plot.Plot(3000, 1);
  plot.Plot(800, 2);
  plot.Plot(1500, 3);
  plot.Plot(1500, 3);
  EXPECT_EQ(plot.Plot(1500, 3), (ChartPoints{{800, 2}, {1500, 3}, {3000, 1}}));
}

TEST(XYPlot, HundredAndOnePairsFillTheRingAndTheNextOverwritesSlotZero) {
  XYPlot plot;
  for (int i = 0; i < 101; ++i) plot.Plot(1000 + i, 10);
  EXPECT_TRUE(plot.XYPlotWrapped());
  EXPECT_EQ(plot.XYPlotIndex(), 0);
  EXPECT_EQ(plot.XYPlotPoints()[100], (ChartPoint{1100, 10}));

  // Slot 0 held (1000, 10), so the smallest X left from the old pairs is 1001.
  const ChartPoints drawn = plot.Plot(500, 12);
  EXPECT_EQ(plot.XYPlotPoints()[0], (ChartPoint{500, 12}));
  EXPECT_EQ(plot.XYPlotIndex(), 1);
  ASSERT_EQ(drawn.size(), 101u);
  EXPECT_EQ(drawn.front(), (ChartPoint{500, 12}));
  EXPECT_EQ(drawn[1], (ChartPoint{1001, 10}));
  EXPECT_EQ(drawn.back(), (ChartPoint{1100, 10}));
  // A known pair after the wrap stores nothing and still draws every slot.
  EXPECT_EQ(plot.Plot(1050, 10).size(), 101u);
  EXPECT_EQ(plot.XYPlotIndex(), 1);
}

TEST(XYPlot, ResetEmptiesTheRing) {
  XYPlot plot;
  // 101 pairs fill the ring and 49 more overwrite slots 0 to 48, so flag, index and slots all have
  // something to clear.
  for (int i = 0; i < 150; ++i) plot.Plot(i + 1, 1);
  plot.Reset();
  EXPECT_FALSE(plot.XYPlotWrapped());
  EXPECT_EQ(plot.XYPlotIndex(), 0);
  for (const ChartPoint& slot : plot.XYPlotPoints()) EXPECT_EQ(slot, (ChartPoint{0, 0}));
}

}  // namespace
}  // namespace kovir
