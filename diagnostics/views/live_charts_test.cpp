/*
 * Runs the live charts without a window: a test changes the selection owned by the fixture, calls
 * the charts and reads back labels, axes, points and counters. The charts refer to that same
 * selection, so a changed value or read mark counts from the next tick, while names follow when
 * the lines are laid out or chosen again. The fixture's callback writes the hand-choice flag into
 * the selection, where the charts look for it on later calls. Further groups check the conversion
 * of a row into a point and the pixel positions of the legend, which need no chart.
 */
#include "diagnostics/views/live_charts.h"

#include <gtest/gtest.h>

#include "testing/case_name.h"

namespace kovir {
namespace {

using chart_views::AxisSide;
using chart_views::ChartPoint;
using chart_views::ChartPoints;
using chart_views::VerticalAxis;

class LiveChartsTest : public ::testing::Test {
 protected:
  // The charts are already built when the rows are filled. That works because they read the
  // selection at each call and keep no copy of it.
  LiveChartsTest() { SetRows(10); }

  // Rows "P0".."Pn-1", numbers with the range 0..100 and the value 10 * row, none ticked.
  void SetRows(int count) {
    // A second call with a smaller count leaves the higher rows in the table as they were; the
    // test with rows left from an earlier type builds on this.
    selected.paramCount = count;
    for (int r = 0; r < count; ++r) {
      TRecord& row = selected.params[static_cast<std::size_t>(r)];
      row.name = "P" + std::to_string(r);
      row.displayKind = 0;
      row.min = 0;
      row.max = 100;
      row.value = static_cast<float>(10 * r);
      row.read = true;  // as an answer leaves it
      row.selected = false;
    }
  }
  // Marks rows as ticked, in addition to those ticked before, whereas Ticks below lets
  // presentation ticks pass.
  void Tick(const std::vector<int>& rows) {
    for (int r : rows) selected.params[static_cast<std::size_t>(r)].selected = true;
  }
  void Ticks(int count, bool limitsOn = false) {
    for (int i = 0; i < count; ++i) charts.Tick(limitsOn);
  }
  chart_views::DataRange TimeAxis(int chart) {
    const auto& axis = charts.Chart(chart).Axis(AxisSide::Bottom);
    return {axis.Minimum(), axis.Maximum()};
  }

  // Must be declared before `charts`, which keeps a reference to it: members are built in this
  // order and destroyed in reverse.
  SelectedEcu selected;
  // The selection's owner marks the hand choice when the charts tell it.
  LiveCharts charts{selected, [this](bool byHand) { selected.chartChoiceActive = byHand; }, ','};
};

TEST_F(LiveChartsTest, SevenTickedRowsFillFiveSeparateChartsAndSixCommonLines) {
  // More rows than either view can hold: rows 6 and 7 find no separate chart and row 7 no common
  // line. Row 0 stays unticked, so chart n shows row n with the value 10 * n.
  Tick({1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(charts.ShowCharts());
  EXPECT_EQ(charts.ShownSeparateCharts(), 5);
  Ticks(1);
  for (int chart = 1; chart <= 5; ++chart) {
    EXPECT_EQ(charts.SeparateLabels(chart).name, "P" + std::to_string(chart));
    EXPECT_EQ(charts.SeparateLabels(chart).value, std::to_string(10 * chart));
    EXPECT_EQ(charts.Chart(chart).Points(0), (ChartPoints{{0, 10.0 * chart}}));
  }

  charts.SwitchMode(ChartMode::Common);
  Ticks(1);
  for (int line = 1; line <= 6; ++line) {
    EXPECT_EQ(charts.CommonLabels(line).name, "P" + std::to_string(line));
    EXPECT_EQ(charts.Chart(6).Points(static_cast<std::size_t>(line - 1)), (ChartPoints{{0, 10.0 * line}}));
  }
  // Both modes use the same counter, so a 1 here shows that the switch set it back.
  EXPECT_EQ(charts.ChartTickCount(), 1);
}

TEST_F(LiveChartsTest, TwoTickedRowsShowTwoChartsAndNoneShowsTheList) {
  Tick({3, 8});
  EXPECT_TRUE(charts.ShowCharts());
  EXPECT_EQ(charts.ShownSeparateCharts(), 2);

  selected.params[3].selected = false;
  selected.params[8].selected = false;
  // The false result is what sends the caller to the list.
  EXPECT_FALSE(charts.ShowCharts());
  // A mode switch with nothing ticked leaves the separate area empty.
  charts.SwitchMode(ChartMode::Separate);
  EXPECT_EQ(charts.ShownSeparateCharts(), 0);
}

TEST_F(LiveChartsTest, TimeAxisFollowsTheNewestSixtyTicks) {
  Tick({0, 1});
  charts.ShowCharts();
  Ticks(60);
  // Sixty ticks put points at 0 to 59, which still fit the first range. The next one lands at 60
  // and moves the axis by one.
  EXPECT_EQ(TimeAxis(1), (chart_views::DataRange{0, 60}));
  Ticks(1);
  EXPECT_EQ(TimeAxis(1), (chart_views::DataRange{1, 60}));
  Ticks(9);
  EXPECT_EQ(charts.ChartTickCount(), 70);
  EXPECT_EQ(TimeAxis(1), (chart_views::DataRange{10, 69}));
  // Only two rows are ticked, so chart 5 has no line, yet its axis moves along with the others.
  EXPECT_EQ(TimeAxis(5), (chart_views::DataRange{10, 69}));

  // A selection change while the lines follow the selection starts again.
  selected.params[4].selected = true;
  charts.LayoutParameterViews();
  EXPECT_EQ(TimeAxis(1), (chart_views::DataRange{0, 60}));
  EXPECT_EQ(charts.ChartTickCount(), 0);
  EXPECT_TRUE(charts.SeparateLine(1).empty());
  EXPECT_TRUE(charts.Chart(1).Points(0).empty());
}

TEST_F(LiveChartsTest, ChartsHoldOnlyTheVisibleWindowWhileTheLineKeepsEveryPoint) {
  Tick({2});
  charts.ShowCharts();
  for (int i = 0; i < 200; ++i) {
    // The value equals the tick number, so a point such as (140, 140) proves its X and its Y
    // together.
    selected.params[2].value = static_cast<float>(i);
    charts.Tick(false);
  }
  EXPECT_EQ(charts.SeparateLine(1).size(), 200u);
  const ChartPoints& shown = charts.Chart(1).Points(0);
  // After 200 ticks the axis runs from 140 to 199, both ends included.
  ASSERT_EQ(shown.size(), 60u);
  EXPECT_EQ(shown.front(), (ChartPoint{140, 140}));
  EXPECT_EQ(shown.back(), (ChartPoint{199, 199}));
}

TEST_F(LiveChartsTest, YesNoLineJumpsBetweenZeroAndOneWithItsText) {
  selected.params[0].displayKind = 1;
  Tick({0});
  charts.ShowCharts();
  selected.params[0].value = 0;
  Ticks(1);
  EXPECT_EQ(charts.SeparateLabels(1).value, "НЕТ");
  // Any number but zero counts as yes, a negative one too, and is plotted at 1 rather than at -3.
  selected.params[0].value = -3;
  Ticks(1);
  EXPECT_EQ(charts.SeparateLabels(1).value, "ДА");
  EXPECT_EQ(charts.Chart(1).Points(0), (ChartPoints{{0, 0}, {1, 1}}));
}

struct TimePointCase {
  const char* name;
  std::uint8_t kind;
  float value;
  // Empty for a kind that gives no point; `text` is then not compared.
  std::optional<double> point;
  const char* text;
};
void PrintTo(const TimePointCase& c, std::ostream* os) { *os << c.name; }

class TimePointOfKind : public ::testing::TestWithParam<TimePointCase> {};

TEST_P(TimePointOfKind, GivesThePointAndTheText) {
  const TimePointCase& c = GetParam();
  TRecord row;
  row.displayKind = c.kind;
  row.value = c.value;
  // Below the 13.6 and 26.5 of the cases, so the test also shows that the row's range neither cuts
  // nor scales a value.
  row.max = 4;
  const std::optional<TimePoint> point = TimePointOf(row, ',');
  ASSERT_EQ(point.has_value(), c.point.has_value());
  if (!point) return;
  // An exact comparison works because both sides are the same float widened to double, which loses
  // nothing.
  EXPECT_EQ(point->y, *c.point);
  EXPECT_EQ(point->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TimePointOfKind,
    ::testing::Values(TimePointCase{"NumberAsSent", 0, 13.6f, 13.6f, "13,6"},
                      TimePointCase{"InjectionTimeAsSent", 0, 2.496f, 2.496f, "2,496"},
                      TimePointCase{"YesNoZeroIsNo", 1, 0, 0.0, "НЕТ"},
                      TimePointCase{"YesNoHalfIsYes", 1, 0.5f, 1.0, "ДА"},
                      TimePointCase{"HexadecimalIsPlottedAndWrittenAsANumber", 2, 26.5f, 26.5, "26,5"},
                      TimePointCase{"OtherKindHasNothing", 3, 7, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<TimePointCase>& info) { return testing::CaseName(info.param.name); });

TEST_F(LiveChartsTest, RowOfAnotherKindGetsNoPointAndKeepsItsText) {
  // Stands for a kind TimePointOf does not know.
  selected.params[1].displayKind = 7;
  Tick({1});
  charts.ShowCharts();
  Ticks(3);
  EXPECT_TRUE(charts.SeparateLine(1).empty());
  EXPECT_EQ(charts.SeparateLabels(1).value, "");
  // Time goes on even when no line took a point, so a line that starts later gets its proper X.
  EXPECT_EQ(charts.ChartTickCount(), 3);
}

TEST_F(LiveChartsTest, FirstHandChoiceShowsTheFirstParameterEverywhereUntilOk) {
  Tick({4, 5, 6});
  charts.ShowCharts();
  Ticks(5);
  ASSERT_TRUE(charts.BeginHandChoice(3));
  EXPECT_TRUE(selected.chartChoiceActive);
  EXPECT_EQ(charts.ChartLineBeingChosen(), 3);
  EXPECT_EQ(charts.ShownSeparateCharts(), 5);
  EXPECT_EQ(charts.ChartTickCount(), 0);
  Ticks(1);
  for (int chart = 1; chart <= 5; ++chart) {
    EXPECT_EQ(charts.SeparateLabels(chart).name, "P0");
    EXPECT_EQ(charts.SeparateLine(chart), std::vector<double>{0});
  }

  charts.ChooseLine(7, 2);
  EXPECT_EQ(charts.ShownSeparateCharts(), 5) << "nothing changes until the re-setup";
  charts.ApplyChosenLines();
  EXPECT_EQ(charts.ShownSeparateCharts(), 2);
  EXPECT_EQ(charts.ChartLineParam(3), 7);
  EXPECT_EQ(charts.SeparateLabels(3).name, "P7");
  Ticks(1);
  // Hidden charts are fed too.
  EXPECT_EQ(charts.SeparateLine(3), std::vector<double>{70});

  // A selection change while the lines are chosen by hand leaves them alone; "ГРАФИК" ends the
  // hand choice.
  EXPECT_TRUE(charts.ShowCharts());
  EXPECT_FALSE(selected.chartChoiceActive);
  // Rows 4, 5 and 6 have stayed ticked all along, so three charts come back, the first with row 4.
  EXPECT_EQ(charts.ShownSeparateCharts(), 3);
  EXPECT_EQ(charts.SeparateLabels(1).name, "P4");
}

TEST_F(LiveChartsTest, OkWithoutAChosenItemKeepsTheLinesRow) {
  Tick({1});
  charts.ShowCharts();
  charts.BeginHandChoice(2);
  charts.ChooseLine(5, 5);
  charts.BeginHandChoice(2);
  // Without a row the count is still taken over: row 5 stays and the count becomes 3.
  charts.ChooseLine(std::nullopt, 3);
  EXPECT_EQ(charts.ChartLineParam(2), 5);
  EXPECT_EQ(charts.ChartCount(), 3);
  charts.BeginHandChoice(2);
  charts.ChooseLine(10, 5);  // no such parameter
  EXPECT_EQ(charts.ChartLineParam(2), 5);
}

TEST_F(LiveChartsTest, ModeSwitchWithHandChosenLinesKeepsPlottingThemUnderTheirNames) {
  Tick({1, 2});
  charts.SwitchMode(ChartMode::Common);
  charts.BeginHandChoice(2);
  // The common chart ignores the chart count of 4, but it is remembered and decides how many
  // charts show after the switch to the separate mode.
  charts.ChooseLine(9, 4);
  charts.ApplyChosenLines();
  EXPECT_EQ(charts.CommonLabels(2).name, "P9");
  EXPECT_EQ(charts.CommonLabels(1).name, "P0");

  charts.SwitchMode(ChartMode::Separate);
  EXPECT_EQ(charts.ShownSeparateCharts(), 4);
  EXPECT_EQ(charts.SeparateLabels(2).name, "P9");
  Ticks(1);
  EXPECT_EQ(charts.SeparateLine(2), std::vector<double>{90});
  EXPECT_EQ(TimeAxis(2), (chart_views::DataRange{0, 60}));
}

TEST_F(LiveChartsTest, RightAxisMovesTheLineAtOnceAndSurvivesRestarts) {
  Tick({0, 1});
  charts.SwitchMode(ChartMode::Common);
  charts.SetRightAxis(2, true);
  EXPECT_EQ(charts.Chart(6).VerticalAxisOf(1), VerticalAxis::Right);
  charts.LayoutParameterViews();
  charts.SwitchMode(ChartMode::Separate);
  charts.SwitchMode(ChartMode::Common);
  charts.BeginHandChoice(1);
  charts.ApplyChosenLines();
  EXPECT_TRUE(charts.RightAxis(2));
  EXPECT_FALSE(charts.RightAxis(1));
  // Both vertical axes scale themselves to their own lines.
  Ticks(1);
  EXPECT_EQ(charts.Chart(6).Axis(AxisSide::Right).Maximum(), 0);  // line 2 shows row 0 now
  charts.SetRightAxis(1, true);
  charts.SetRightAxis(2, false);
  selected.params[0].value = 42;
  Ticks(1);
  EXPECT_EQ(charts.Chart(6).Axis(AxisSide::Right).Maximum(), 42);
}

TEST_F(LiveChartsTest, SeparateLeftAxisTakesTheRowsRangeOrScalesItself) {
  // Row 1 has a proper range, row 2 an empty one and row 3 a reversed one. Only the first may fix
  // its chart's axis.
  selected.params[1].min = -40;
  selected.params[1].max = 150;
  selected.params[2].min = 50;
  selected.params[2].max = 50;
  selected.params[3].min = 90;
  selected.params[3].max = 10;
  Tick({1, 2, 3});
  charts.ShowCharts();
  const auto& fixed = charts.Chart(1).Axis(AxisSide::Left);
  EXPECT_FALSE(fixed.AutomaticMinimum());
  EXPECT_EQ(fixed.Minimum(), -40);
  EXPECT_EQ(fixed.Maximum(), 150);
  Ticks(1);
  for (int chart : {2, 3}) {
    const auto& automatic = charts.Chart(chart).Axis(AxisSide::Left);
    EXPECT_TRUE(automatic.AutomaticMinimum()) << chart;
    // Charts 2 and 3 show rows 2 and 3, so after one tick the single value, 20 or 30, is the
    // lowest point.
    EXPECT_EQ(automatic.Minimum(), 10.0 * chart) << chart;
    EXPECT_LE(automatic.Minimum(), automatic.Maximum()) << chart;
  }
}

TEST_F(LiveChartsTest, WarningColoursAreSetEachTickAndFallBackToTheDefault) {
  Tick({1, 2});
  selected.tolerances[1] = ToleranceRow{1, 0, 5};   // 10 is above
  selected.tolerances[2] = ToleranceRow{1, 0, 50};  // 20 is inside
  charts.SwitchMode(ChartMode::Common);
  Ticks(1, true);
  EXPECT_EQ(charts.CommonLabels(1).nameColour, LabelColour::Yellow);
  EXPECT_EQ(charts.CommonLabels(1).valueColour, LabelColour::Red);
  EXPECT_EQ(charts.CommonLabels(2).valueColour, LabelColour::Green);
  EXPECT_EQ(charts.CommonLabels(3).valueColour, LabelColour::Default);

  // Colouring switched off: no label keeps a colour of an earlier tick.
  Ticks(1, false);
  EXPECT_EQ(charts.CommonLabels(1).nameColour, LabelColour::Default);
  EXPECT_EQ(charts.CommonLabels(1).valueColour, LabelColour::Default);

  charts.SwitchMode(ChartMode::Separate);
  Ticks(1, true);
  EXPECT_EQ(charts.SeparateLabels(1).valueColour, LabelColour::Red);
  EXPECT_EQ(charts.SeparateLabels(2).valueColour, LabelColour::Green);
  // Lines chosen by hand are not coloured.
  charts.BeginHandChoice(1);
  // Chart 1 gets row 1 again, whose 10 still lies above its limit of 5. The default colour below
  // is thus due to the hand choice and not to another row.
  charts.ChooseLine(1, 5);
  charts.ApplyChosenLines();
  Ticks(1, true);
  EXPECT_EQ(charts.SeparateLabels(1).valueColour, LabelColour::Default);
}

TEST_F(LiveChartsTest, XYResetTakesTheFirstTwoParametersAndPlotsThem) {
  // Two very different values, so that swapped axes would be noticed.
  selected.params[0].value = 14.2f;
  selected.params[1].value = 800;
  charts.SwitchMode(ChartMode::XY);
  EXPECT_EQ(charts.XYVerticalRow(), 0);
  EXPECT_EQ(charts.XYHorizontalRow(), 1);
  EXPECT_EQ(charts.Chart(7).Axis(AxisSide::Left).Title(), "P0");
  EXPECT_EQ(charts.Chart(7).Axis(AxisSide::Bottom).Title(), "P1");
  Ticks(2);
  // Two ticks with an unchanged pair leave a single point, with the vertical row's value as its Y.
  EXPECT_EQ(charts.Chart(7).Points(0), (ChartPoints{{800, 14.2f}}));
  EXPECT_EQ(charts.XY().XYPlotIndex(), 1);

  charts.ChooseXYRows(3, 3);
  EXPECT_TRUE(charts.Chart(7).Points(0).empty());
  EXPECT_EQ(charts.Chart(7).Axis(AxisSide::Bottom).Title(), "P3");
  Ticks(1);
  // The same row on both axes gives equal coordinates, here row 3 with 30.
  EXPECT_EQ(charts.Chart(7).Points(0), (ChartPoints{{30, 30}}));  // the diagonal
}

TEST_F(LiveChartsTest, XYWithFewerThanTwoParametersDrawsNothing) {
  SetRows(1);
  selected.params[0].value = 5;
  charts.SwitchMode(ChartMode::XY);
  EXPECT_EQ(charts.XYHorizontalRow(), -1);
  // Row 0 is valid for both axes, so it is the check for at least two parameters that keeps the
  // chart empty.
  charts.ChooseXYRows(0, 0);
  Ticks(2);
  EXPECT_TRUE(charts.Chart(7).Points(0).empty());
}

TEST_F(LiveChartsTest, RowsLeftFromAnEarlierTypeAreNeverPlotted) {
  Tick({1});
  charts.SwitchMode(ChartMode::Common);
  charts.BeginHandChoice(6);
  charts.ChooseLine(9, 5);
  SetRows(3);  // a type with fewer parameters; the hand choice stays
  charts.ApplyChosenLines();
  EXPECT_EQ(charts.CommonLabels(6).name, "");
  Ticks(1);
  EXPECT_TRUE(charts.CommonLine(6).empty());
}

TEST(LegendLayout, HalvesTheStripForLinesOneToThreeAndFourToSix) {
  const auto places = LegendLayout(801);  // half 400.5 rounds to 400
  EXPECT_EQ(places[0].captionLeft, 8);
  EXPECT_EQ(places[0].nameLeft, 60);
  EXPECT_EQ(places[0].valueLeft, 400 - 68);
  EXPECT_EQ(places[0].boxLeft, 400 - 158);
  // The name's row is its own: it reaches the half's edge, beyond half the strip less 164.
  EXPECT_GE(places[0].nameWidth, 400 - 164);
  EXPECT_EQ(places[0].nameWidth, 400 - 8 - 60);
  EXPECT_EQ(places[3].captionLeft, 408);
  EXPECT_EQ(places[3].nameLeft, 460);
  // The right half ends at the strip's real width of 801, not at twice the rounded half, so the
  // odd pixel belongs to it.
  EXPECT_EQ(places[3].valueLeft, 801 - 68);
  EXPECT_EQ(places[3].boxLeft, 801 - 158);
  EXPECT_EQ(places[3].nameWidth, 801 - 8 - 460);
  // The half is 50 wide, which would give 50 - 8 - 60 = -18; the width is held at 0.
  EXPECT_EQ(LegendLayout(100)[0].nameWidth, 0);
}

// Each line takes two rows, the box and value under the name, the lines of a half one under the
// other and both halves alike; the strip holds them all.
TEST(LegendLayout, EachLineHasARowForItsNameAndOneForItsBoxAndValue) {
  const auto places = LegendLayout(801);
  for (std::size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(places[k].top, places[k % 3].top) << k;
    EXPECT_EQ(places[k].valueTop, places[k].top + LegendRowHeight) << k;
    if (k % 3 != 0) {
      EXPECT_GE(places[k].top, places[k - 1].valueTop + LegendRowHeight) << k;
    }
  }
  EXPECT_EQ(places[0].top, 8);
  // The third line's value row starts at 116 and ends at 136, within the strip's height of 140.
  EXPECT_LE(places[2].valueTop + LegendRowHeight, LegendHeight);
}

TEST(LegendLayout, ANarrowHalfMovesTheBoxAsideRatherThanCutTheValue) {
  // Half 300; a value text 120 wide and a box 90 wide.
  const auto places = LegendLayout(600, 120, 90);
  // The value ends 2 pixels inside the half, and the box ends 4 pixels before the value begins.
  EXPECT_EQ(places[0].valueRight, 298);
  EXPECT_EQ(places[0].valueLeft, 298 - 120);
  EXPECT_EQ(places[0].boxLeft, 298 - 120 - 4 - 90);
  EXPECT_GE(places[0].nameWidth, 300 - 164);
  EXPECT_EQ(places[3].valueRight, 598);
  EXPECT_EQ(places[3].valueLeft, 598 - 120);
  // A value and a box that fit their usual places stay there.
  const auto wide = LegendLayout(1600, 60, 80);
  // The value could start at 798 - 60 = 738 and the box at 732 - 4 - 80 = 648. Both lie to the
  // right of the usual places, 732 and 642, so the usual places win.
  EXPECT_EQ(wide[0].valueLeft, 800 - 68);
  EXPECT_EQ(wide[0].boxLeft, 800 - 158);
}

// At every strip width of the window's sizes from 1024 up, with the texts as wide as the strip's
// font makes them: the name has at least half the strip less 164 pixels, and no two of a line's
// texts (nor a caption that needs more than 52 pixels and its name) share a pixel.
TEST(LegendLayout, NoTextOfALineLiesUnderAnotherAndTheNameKeepsItsWidth) {
  constexpr int ValueWidth = 120;
  constexpr int BoxWidth = 90;
  // More than the 52 pixels between the caption's start at 8 and the name's usual start at 60, so
  // the name has to move to 68.
  constexpr int CaptionWidth = 56;
  // All widths are even, so half of each is exact and the checks do not depend on how a half pixel
  // is rounded.
  for (const int width : {690, 700, 800, 946, 1200, 1600}) {
    const auto places = LegendLayout(width, ValueWidth, BoxWidth, CaptionWidth);
    const int half = width / 2;
    for (std::size_t k = 0; k < places.size(); ++k) {
      const LegendPlace& p = places[k];
      const int end = k < 3 ? half : width;
      // Adds the strip's width and the line's number to the message of a check that fails inside
      // the loops.
      SCOPED_TRACE(std::to_string(width) + " line " + std::to_string(k + 1));
      EXPECT_GE(p.nameWidth, half - 164);
      EXPECT_GE(p.nameLeft, p.captionLeft + CaptionWidth);
      EXPECT_LE(p.nameLeft + p.nameWidth, end);
      EXPECT_GE(p.valueLeft, p.boxLeft + BoxWidth);
      EXPECT_GE(p.valueRight - p.valueLeft, ValueWidth);
      EXPECT_LE(p.valueRight, end);
      // In the narrowest strip the half is 345: the value starts at 343 - 120 = 223 and the box at
      // 223 - 4 - 90 = 129, still inside.
      EXPECT_GE(p.boxLeft, k < 3 ? 0 : half);
    }
  }
}


// A row no answer of the session has written gets no point and no value text; once read, its line
// starts at the tick of its first reading, beside the lines read from the start.
TEST_F(LiveChartsTest, SeparateLineOfARowNotReadStaysEmptyAndStartsAtItsFirstReading) {
  Tick({1, 2});
  // Row 1 stays read, so chart 1 shows what the same ticks give a line that is fed from the start.
  selected.params[2].read = false;
  charts.ShowCharts();
  Ticks(2);
  EXPECT_TRUE(charts.SeparateLine(2).empty());
  EXPECT_TRUE(charts.Chart(2).Points(0).empty());
  EXPECT_EQ(charts.SeparateLabels(2).value, "");
  EXPECT_EQ(charts.Chart(1).Points(0), (ChartPoints{{0, 10}, {1, 10}}));
  selected.params[2].read = true;
  selected.params[2].value = 0;  // read as zero: a point at zero
  Ticks(2);
  // The first two ticks passed without a reading, so the line begins at X = 2 instead of 0.
  EXPECT_EQ(charts.Chart(2).Points(0), (ChartPoints{{2, 0}, {3, 0}}));
  EXPECT_EQ(charts.SeparateLabels(2).value, "0");
  EXPECT_EQ(charts.Chart(1).Points(0).size(), 4u);
}

TEST_F(LiveChartsTest, CommonLineOfARowNotReadStaysEmptyWithoutAVerdict) {
  Tick({3, 4});
  selected.params[4].read = false;
  selected.tolerances[4] = {1, 100, 200};  // 40 would lie outside
  charts.SwitchMode(ChartMode::Common);
  Ticks(3, true);
  EXPECT_TRUE(charts.Chart(6).Points(1).empty());
  EXPECT_EQ(charts.CommonLabels(2).value, "");
  // Colouring is on and the limits are active, so the missing reading alone keeps the value from
  // turning red.
  EXPECT_EQ(charts.CommonLabels(2).valueColour, LabelColour::Default);
  EXPECT_EQ(charts.Chart(6).Points(0).size(), 3u);
  selected.params[4].read = true;
  Ticks(1, true);
  // Three ticks passed unread, so the first point lies at X = 3, in step with the other line.
  EXPECT_EQ(charts.Chart(6).Points(1), (ChartPoints{{3, 40}}));
  EXPECT_EQ(charts.CommonLabels(2).value, "40");
  EXPECT_EQ(charts.CommonLabels(2).valueColour, LabelColour::Red);
}

TEST_F(LiveChartsTest, XYCurveTakesNoPairWhileEitherRowIsNotRead) {
  charts.SwitchMode(ChartMode::XY);  // row 0 upright, row 1 across
  selected.params[0].read = false;
  Ticks(2);
  EXPECT_TRUE(charts.Chart(7).Points(0).empty());
  EXPECT_EQ(charts.XY().XYPlotIndex(), 0);
  selected.params[0].read = true;
  // Now the horizontal side is the unread one; either side alone has to stop the pair.
  selected.params[1].read = false;
  Ticks(1);
  EXPECT_TRUE(charts.Chart(7).Points(0).empty());
  selected.params[1].read = true;
  Ticks(1);
  // Row 1 gives the X of 10 and row 0 the Y of 0. Nothing from the unread ticks was stored.
  EXPECT_EQ(charts.Chart(7).Points(0), (ChartPoints{{10, 0}}));
}

TEST_F(LiveChartsTest, ClearedValuesLeaveNoLineNoPointAndNoValueText) {
  Tick({0, 1});
  charts.ShowCharts();
  Ticks(5);
  charts.ClearValues();
  for (int chart = 1; chart <= 2; ++chart) {
    EXPECT_TRUE(charts.SeparateLine(chart).empty());
    EXPECT_TRUE(charts.Chart(chart).Points(0).empty());
    EXPECT_EQ(charts.SeparateLabels(chart).value, "");
    // Rows 0 and 1 are ticked, so chart n carries the name of row n - 1.
    EXPECT_EQ(charts.SeparateLabels(chart).name, "P" + std::to_string(chart - 1)) << "names stay";
  }
  EXPECT_EQ(charts.ChartTickCount(), 0);
  EXPECT_EQ(TimeAxis(1), (chart_views::DataRange{0, 60}));

  charts.SwitchMode(ChartMode::Common);
  Ticks(3);
  // The switch already removes the common lines' points but leaves their value texts. The loop
  // below thus shows that ClearValues also reaches labels of a mode that is not visible.
  charts.SwitchMode(ChartMode::XY);
  Ticks(3);
  // Makes sure there is a curve to clear, as the check after ClearValues would otherwise prove
  // nothing.
  ASSERT_FALSE(charts.Chart(7).Points(0).empty());
  charts.ClearValues();
  for (int line = 1; line <= CommonLineCount; ++line) {
    EXPECT_TRUE(charts.Chart(6).Points(static_cast<std::size_t>(line - 1)).empty());
    EXPECT_EQ(charts.CommonLabels(line).value, "");
  }
  EXPECT_TRUE(charts.Chart(7).Points(0).empty());
  EXPECT_EQ(charts.XY().XYPlotIndex(), 0);
  EXPECT_EQ(charts.Mode(), ChartMode::XY);
}

}  // namespace
}  // namespace kovir
