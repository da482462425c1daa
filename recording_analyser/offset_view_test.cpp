/*
 * Runs OffsetView against two small loaded recordings and checks what reaches the chart model and
 * the axis controller. The fixture loads both sets and picks one series per graph; a test then
 * edits OffsetControls as the window would, calls a handler and reads back points, visibility,
 * axis side and the pending sync code. Graph numbers passed to the handlers start at 1, while the
 * chart's series and `controls.graphs` start at 0, so Redraw(2, ...) is checked on series 1.
 * ReadOffsetEditor and SpinEditNumber need no chart and are tested without the fixture.
 */
#include "recording_analyser/offset_view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "chart_views/cursor_picking.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/views_test_data.h"

namespace kovir::recording_analyser {
namespace {

using chart_views::AutoBox;
using chart_views::ChartModel;
using chart_views::ChartPoints;
using chart_views::VerticalAxis;
using testing::KdKey;
using testing::KdRecording;
using testing::SampleValues;

// `shown` is compared for all three kinds: the redraw text, the error message, or empty for an
// ignored text.
struct EditorCase {
  std::string name;
  std::string text;
  OffsetEditorStep::Kind kind;
  std::string shown;
};

// Googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes, so it has to stay in EditorCase's namespace.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

// 7,5 and 6,5 belong together: rounding halves up would give 8 and 7, rounding them down 7 and 6,
// so only half to even passes both. 3000000000 reads as a number but exceeds 2147483647, hence the
// integer message instead of the floating point one.
const EditorCase EditorCases[] = {
    {"EmptyIsIgnored", "", OffsetEditorStep::Kind::Ignore, ""},
    {"MinusAloneIsIgnored", "-", OffsetEditorStep::Kind::Ignore, ""},
    {"HalfGoesToTheEvenEight", "7,5", OffsetEditorStep::Kind::Redraw, "8"},
    {"HalfGoesToTheEvenSix", "6,5", OffsetEditorStep::Kind::Redraw, "6"},
    {"FractionRoundsUp", "12,6", OffsetEditorStep::Kind::Redraw, "13"},
    {"NegativeNumber", "-5", OffsetEditorStep::Kind::Redraw, "-5"},
    {"IntegerStays", "40", OffsetEditorStep::Kind::Redraw, "40"},
    {"LonePlusIsNoNumber", "+", OffsetEditorStep::Kind::Error, "'+' is not a valid floating point value"},
    {"LoneCommaIsNoNumber", ",", OffsetEditorStep::Kind::Error, "',' is not a valid floating point value"},
    {"MinusInsideIsNoNumber", "1-2", OffsetEditorStep::Kind::Error, "'1-2' is not a valid floating point value"},
    {"BeyondThirtyTwoBits", "3000000000", OffsetEditorStep::Kind::Error,
     "'3000000000' is not a valid integer value"},
};

class OffsetEditorTest : public ::testing::TestWithParam<EditorCase> {};

TEST_P(OffsetEditorTest, Text) {
  const EditorCase& c = GetParam();
  const OffsetEditorStep step = ReadOffsetEditor(c.text);
  EXPECT_EQ(step.kind, c.kind);
  EXPECT_EQ(step.text, c.shown);
}

// The case name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(StartAndStopEditors, OffsetEditorTest, ::testing::ValuesIn(EditorCases),
                         [](const auto& info) { return info.param.name; });

// ДАТА1: time and two parameters over 200 records (P1 = 1000 + r, P2 = 2 * r); ДАТА2: time and
// one parameter over 5 records.
std::vector<SampleValues> OffsetData1Rows() {
  std::vector<SampleValues> rows;
  for (int r = 0; r < 200; ++r) rows.push_back({static_cast<long double>(r), 1000.0L + r, 2.0L * r});
  return rows;
}

class OffsetViewTest : public ::testing::Test, protected testing::RecordingCharts {
 protected:
  void SetUp() override {
    // Both sets are loaded before the series are picked, because the item numbers run on from
    // ДАТА1's three columns into ДАТА2's two.
    loader.LoadData1(folder.Write("d1.apm", KdRecording(OffsetData1Rows())));
    loader.LoadData2(folder.Write("d2.apm", KdRecording({{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}}, 200)));
    // Items: 0..2 ДАТА1 (time, P1, P2), 3..4 ДАТА2 (time, its parameter).
    controls.graphs[0].series = ComparisonSeries(loader, 1);
    controls.graphs[1].series = ComparisonSeries(loader, 2);
    controls.graphs[2].series = ComparisonSeries(loader, 4);
  }

  // Bound to objects of the RecordingCharts base, which is constructed before this member.
  OffsetView view{loader, chart4, axes};
  OffsetControls controls;
};

TEST_F(OffsetViewTest, OpeningDrawsRawValuesFromRecordZeroToTheLastRecordOfData1) {
  EXPECT_EQ(view.OpenStop(), 199);
  // Hidden first, so the Shown(0) check below proves that opening shows the line.
  chart4.SetShown(0, false);
  view.OpenView(controls);
  ASSERT_EQ(chart4.Points(0).size(), 200u);
  EXPECT_EQ(chart4.Points(0)[123], (chart_views::ChartPoint{123, 1123}));
  EXPECT_TRUE(chart4.Shown(0));
  // The ДАТА2 graph has five loaded records.
  EXPECT_EQ(chart4.Points(2), (ChartPoints{{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}}));
  EXPECT_EQ(axes.PendingAxisSync(), 17);
}

TEST_F(OffsetViewTest, StartAtThePointerRestartsTheGraphThere) {
  const auto start = chart_views::OffsetStartAtCursor(123.4);
  ASSERT_TRUE(start.has_value());
  // The pointer at 123,4 gives start 123: records 123 .. 199 make 199 - 123 + 1 = 77 points, and x
  // counts from 0 again at the new start. The stop is set too, because its text is "0" until
  // OpenView's caller or a test changes it.
  controls.graphs[0].startText = std::to_string(*start);
  controls.graphs[0].stopText = "199";
  view.Redraw(1, controls);
  ASSERT_EQ(chart4.Points(0).size(), 77u);
  EXPECT_EQ(chart4.Points(0).front(), (chart_views::ChartPoint{0, 1123}));
}

TEST_F(OffsetViewTest, RedrawByTypeOnTheAxisOfItsBox) {
  controls.graphs[1].type = 1;  // "Variant 1": the mean of the record and the next
  controls.graphs[1].startText = "10";
  controls.graphs[1].stopText = "13";
  controls.graphs[1].rightAxis = true;
  view.Redraw(2, controls);
  // P2 of records 10 .. 13 is 20, 22, 24, 26. The inner points are means, (22 + 24) / 2 = 23 and
  // (24 + 26) / 2 = 25, while the first and the last keep their raw 20 and 26.
  EXPECT_EQ(chart4.Points(1), (ChartPoints{{0, 20}, {1, 23}, {2, 25}, {3, 26}}));
  EXPECT_EQ(chart4.VerticalAxisOf(1), VerticalAxis::Right);
  EXPECT_TRUE(chart4.Shown(1));
}

TEST_F(OffsetViewTest, AData2ItemDrawsRawValuesOnly) {
  controls.graphs[2].startText = "1";
  controls.graphs[2].stopText = "3";
  view.Redraw(3, controls);
  EXPECT_EQ(chart4.Points(2), (ChartPoints{{0, 6}, {1, 7}, {2, 8}}));
  // Type 1 has nothing to draw for a ДАТА2 item: the three raw points go, yet the line stays shown
  // because its box is checked.
  controls.graphs[2].type = 1;
  view.Redraw(3, controls);
  EXPECT_TRUE(chart4.Points(2).empty());
  EXPECT_TRUE(chart4.Shown(2));
}

TEST_F(OffsetViewTest, AnUncheckedGraphIsLeftEmptyAndHidden) {
  // Opened first so that series 0 has 200 points to lose; on an empty series the check would prove
  // nothing.
  view.OpenView(controls);
  controls.graphs[0].visible = false;
  view.Redraw(1, controls);
  EXPECT_TRUE(chart4.Points(0).empty());
  EXPECT_FALSE(chart4.Shown(0));
  controls.graphs[0].visible = true;
  view.ShowLine(1, controls);
  EXPECT_TRUE(chart4.Shown(0));
  EXPECT_TRUE(chart4.Points(0).empty());  // shown, not redrawn
}

TEST_F(OffsetViewTest, NoGraficsLeavesTheGraph) {
  view.OpenView(controls);
  controls.noGrafics = true;
  // Type and box both change, so a Redraw that ignored `noGrafics` would empty and hide the line.
  controls.graphs[0].type = 2;
  controls.graphs[0].visible = false;
  view.Redraw(1, controls);
  EXPECT_EQ(chart4.Points(0).size(), 200u);
  EXPECT_TRUE(chart4.Shown(0));
}

TEST_F(OffsetViewTest, RedrawAppliesTheCheckedAutoBoxesAgain) {
  // Only the left axis loses its Auto box. The bottom axis and flag 12 are switched off behind
  // their boxes' backs, so Redraw has to restore these two and leave the left axis alone.
  axes.SetBoxChecked(AutoBox::CB4_L_A, false);
  chart4.Axis(chart_views::AxisSide::Bottom).SetAutomatic(false);
  axes.SetAutoFlag(12, false);
  view.Redraw(1, controls);
  EXPECT_TRUE(chart4.Axis(chart_views::AxisSide::Bottom).AutomaticMaximum());
  EXPECT_TRUE(axes.AutoFlag(12));
  EXPECT_FALSE(chart4.Axis(chart_views::AxisSide::Left).AutomaticMaximum());
  EXPECT_EQ(axes.PendingAxisSync(), 17);
}

TEST_F(OffsetViewTest, RightAxisBoxesMoveOnlyVisibleGraphs) {
  controls.graphs[0].rightAxis = true;
  controls.graphs[1].rightAxis = true;
  controls.graphs[1].visible = false;
  view.PutOnChosenAxes(controls);
  EXPECT_EQ(chart4.VerticalAxisOf(0), VerticalAxis::Right);
  EXPECT_EQ(chart4.VerticalAxisOf(1), VerticalAxis::Left);
  EXPECT_EQ(axes.PendingAxisSync(), 17);
}

TEST_F(OffsetViewTest, AnalysisFillsElevenRowsPerGraph) {
  for (OffsetGraphControls& graph : controls.graphs) {
    graph.startText = "0";
    graph.stopText = "4";
  }
  ColumnStats stats1 = MakeColumnStats();
  const StatsGrid grid = view.VariabilityRows(controls, stats1, ',');
  // Three graphs of eleven rows fill grid rows 1 .. 33; row 0 is counted but not among `rows`, so
  // index i holds grid row i + 1.
  EXPECT_EQ(grid.rowCount, 34);
  ASSERT_EQ(grid.rows.size(), 33u);
  const std::string p1 = GetParameterCaption(KdKey(100, 1));
  const std::string d2 = GetParameterCaption(KdKey(200, 1));
  EXPECT_EQ(grid.rows[0].row, 1);
  EXPECT_EQ(grid.rows[0].label, "MIN " + p1);
  // The start record itself is left out: records 1 .. 4 give the minimum 1001 and the mean (1001 +
  // 1002 + 1003 + 1004) / 4 = 1002,5. ДАТА2's minimum is 6 and not 5 for the same reason.
  EXPECT_EQ(grid.rows[0].value, "1001");
  EXPECT_EQ(grid.rows[2].label, "SRED " + p1);
  EXPECT_EQ(grid.rows[2].value, "1002,5");
  EXPECT_EQ(grid.rows[10].label, "-6- " + p1);
  EXPECT_EQ(grid.rows[11].row, 12);
  EXPECT_EQ(grid.rows[22].row, 23);
  EXPECT_EQ(grid.rows[22].label, "MIN " + d2);  // captioned from ДАТА2's own key
  EXPECT_EQ(grid.rows[22].value, "6");
  EXPECT_EQ(grid.rows[32].row, 33);
  EXPECT_EQ(stats1[0], 6.0L);  // the third graph's results stay
}

// A text converts whole or not at all: "12a" gives 0, not its leading 12.
TEST(SpinEditNumber, TextThatIsNoIntegerReadsZero) {
  EXPECT_EQ(SpinEditNumber("12"), 12);
  EXPECT_EQ(SpinEditNumber("-4"), -4);
  EXPECT_EQ(SpinEditNumber("12a"), 0);
  EXPECT_EQ(SpinEditNumber(""), 0);
}

}  // namespace
}  // namespace kovir::recording_analyser
