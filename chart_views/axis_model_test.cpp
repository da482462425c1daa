/*
 * Checks how an axis combines fitted and hand-set ends, and the arithmetic for tick decimals and
 * pixel positions. The axis tests feed ranges through Fit, change an end or its automatic state,
 * and read both ends back. The refusal tests also read the limits after the throw, to show that
 * nothing was half written.
 */
#include "chart_views/axis_model.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/platform_error.h"

namespace kovir::chart_views {
namespace {

TEST(AxisModel, AutomaticEndsFitTheData) {
  AxisModel axis;
  axis.Fit(DataRange{812.7, 4567.2});
  EXPECT_EQ(axis.Minimum(), 812.7);
  EXPECT_EQ(axis.Maximum(), 4567.2);
}

TEST(AxisModel, AnEmptyChartFitsBothEndsToZero) {
  AxisModel axis;
  axis.Fit(DataRange{3, 9});
  axis.Fit(std::nullopt);
  EXPECT_EQ(axis.Minimum(), 0);
  EXPECT_EQ(axis.Maximum(), 0);
}

TEST(AxisModel, OneValueGivesEqualEndsUnpadded) {
  AxisModel axis;
  axis.Fit(DataRange{5, 5});
  EXPECT_EQ(axis.Minimum(), 5);
  EXPECT_EQ(axis.Maximum(), 5);
  EXPECT_NO_THROW(axis.SetMinimum(5));
}

TEST(AxisModel, ANonAutomaticEndKeepsItsValueWhenTheDataChanges) {
  AxisModel axis;
  axis.Fit(DataRange{10, 20});
  axis.SetAutomaticMaximum(false);
  axis.Fit(DataRange{0, 100});
  EXPECT_EQ(axis.Minimum(), 0);
  EXPECT_EQ(axis.Maximum(), 20);
  // No new Fit is needed: the axis stored 0..100 from the last one even while its held end ignored
  // it.
  axis.SetAutomaticMaximum(true);
  EXPECT_EQ(axis.Maximum(), 100);
}

TEST(AxisModel, ACrossedLimitIsRefusedAndChangesNothing) {
  AxisModel axis;
  axis.Fit(DataRange{0, 100});
  axis.SetAutomatic(false);
  try {
    axis.SetMinimum(101);
    FAIL() << "no refusal";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Axis Minimum Value must be <= Maximum");
  }
  try {
    axis.SetMaximum(-1);
    FAIL() << "no refusal";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Axis Maximum Value must be >= Minimum");
  }
  EXPECT_EQ(axis.Minimum(), 0);
  EXPECT_EQ(axis.Maximum(), 100);
}

TEST(AxisModel, SettingAnEndLeavesItsAutomaticStateToTheCaller) {
  AxisModel axis;
  axis.Fit(DataRange{0, 100});
  // The end stays automatic, so another Fit would overwrite -5. A caller who wants to keep the
  // limit must also make the end non-automatic.
  axis.SetMinimum(-5);
  EXPECT_TRUE(axis.AutomaticMinimum());
  EXPECT_EQ(axis.Minimum(), -5);
}

TEST(AxisModel, ListenerHearsEveryChange) {
  AxisModel axis;
  int changes = 0;
  axis.SetChangeListener([&] { ++changes; });
  axis.Fit(DataRange{0, 1});
  axis.SetAutomatic(false);
  axis.SetTitle("Запись");
  EXPECT_EQ(changes, 3);
}

TEST(AxisModel, ARangeSetAsAWholeMovesPastTheOldMaximumAndFixesBothEnds) {
  AxisModel axis;
  axis.SetRange(0, 60);
  int changes = 0;
  axis.SetChangeListener([&] { ++changes; });
  // 70 lies above the old maximum of 60, so SetMinimum(70) alone would throw; SetRange compares
  // the new ends only with each other.
  axis.SetRange(70, 129);
  EXPECT_EQ(axis.Minimum(), 70);
  EXPECT_EQ(axis.Maximum(), 129);
  EXPECT_FALSE(axis.AutomaticMinimum());
  EXPECT_FALSE(axis.AutomaticMaximum());
  EXPECT_EQ(changes, 1);
  axis.Fit(DataRange{-5, 500});
  EXPECT_EQ(axis.Minimum(), 70);
  EXPECT_EQ(axis.Maximum(), 129);
}

TEST(AxisModel, ACrossedRangeIsRefusedAndChangesNothing) {
  AxisModel axis;
  axis.SetRange(0, 60);
  EXPECT_THROW(axis.SetRange(10, 9), PlatformError);
  EXPECT_EQ(axis.Minimum(), 0);
  EXPECT_EQ(axis.Maximum(), 60);
  EXPECT_NO_THROW(axis.SetRange(7, 7));
}

TEST(TickLabelDecimals, WholeTicksNeedNoDecimals) {
  // The ticks of -40..150 include 23.33 and 86.67, so every count of decimals fails and the limit
  // of 3 is returned. The rows with one tick and with NaN get the limit before any tick is
  // computed.
  const struct {
    const char* name;
    double minimum, maximum;
    int ticks;
    int decimals;
  } cases[] = {
      {"coolant -40..120", -40, 120, 3, 0},
      {"engine speed 0..6000", 0, 6000, 3, 0},
      {"battery 8..16", 8, 16, 3, 0},
      {"odd span halves to a tenth", 0, 7, 3, 1},
      {"thirds are never exact", -40, 150, 4, 3},
      {"percent 0..1", 0, 1, 3, 1},
      {"lambda 0..0,25", 0, 0.25, 3, 3},
      {"finer than the limit", 0, 0.0001, 3, 3},
      {"a tick count of one", 0, 7, 1, 3},
      {"no number", 0, std::numeric_limits<double>::quiet_NaN(), 3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(TickLabelDecimals(c.minimum, c.maximum, c.ticks), c.decimals) << c.name;
}

TEST(AxisValueAtPixel, LinearFromTheFirstPixelContinuedBeyondTheEnds) {
  EXPECT_EQ(AxisValueAtPixel(100, 100, 200, 0, 50), 0);
  EXPECT_EQ(AxisValueAtPixel(300, 100, 200, 0, 50), 50);
  EXPECT_EQ(AxisValueAtPixel(200, 100, 200, 0, 50), 25);
  // Pixel 60 lies 40 before the first pixel: -40 * 50 / 200 = -10.
  EXPECT_EQ(AxisValueAtPixel(60, 100, 200, 0, 50), -10);
  EXPECT_EQ(AxisValueAtPixel(400, 100, 200, 0, 50), 75);
}

TEST(AxisValueAtPixel, AnAxisShorterThanOnePixelGivesZero) {
  EXPECT_EQ(AxisValueAtPixel(10, 0, 0.5, 3, 9), 0);
  EXPECT_EQ(AxisValueAtPixel(10, 0, 0, 3, 9), 0);
}

}  // namespace
}  // namespace kovir::chart_views
