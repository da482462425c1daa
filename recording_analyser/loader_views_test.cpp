/*
 * Drives the Y=F(x) view and its extended form from recordings on disk to the finished charts. A
 * test writes a recording, lets the loader read it, builds controls and a row range from the
 * loader, calls one view method, and then checks points, visibility, axes and the pending axis
 * sync. The views reach the data through one LoaderYOfXSource, and both post to the same axis
 * controller. Controls and row ranges are read from the loader when they are built, so a test that
 * plots must load first. A parameterised group repeats the drawing with different time columns to
 * pin down where lines break.
 */
#include "recording_analyser/loader_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "recording_analyser/views_test_data.h"

namespace kovir::recording_analyser {
namespace {

using chart_views::AutoBox;
using chart_views::AxisSide;
using chart_views::ChartModel;
using chart_views::ChartPoints;
using chart_views::VerticalAxis;
using testing::KdRecording;
using testing::SampleValues;

// ДАТА1: time, X, Y1, Y2 over six rows; ДАТА2: the same columns over four rows.
const std::vector<SampleValues> YOfXData1Rows = {
    {0, 3, 30, 300}, {1, 1, 10, 100}, {2, 2, 20, 200}, {3, 1, 11, 110}, {4, 5, 50, 500}, {5, 2, 21, 210},
};
// Its X values, 6 to 8, do not overlap the 1 to 5 of ДАТА1, and it has four rows instead of six,
// so both the points and their number show which set a line was drawn from.
const std::vector<SampleValues> YOfXData2Rows = {
    {0, 7, 70, 700}, {1, 6, 60, 600}, {2, 6, 61, 610}, {3, 8, 80, 800},
};

// The source and the views keep working on the loader, charts and axis controller of the
// RecordingCharts base. Base classes are built before members and destroyed after them, so these
// must stay in the base or be declared ahead of the views.
class YOfXViewsTest : public ::testing::Test, protected testing::RecordingCharts {
 protected:
  void LoadData1() { loader.LoadData1(folder.Write("d1.apm", KdRecording(YOfXData1Rows))); }
  void LoadData2() { loader.LoadData2(folder.Write("d2.apm", KdRecording(YOfXData2Rows, 200))); }

  // Row ends are inclusive, so six rows give end1 = 5. The starts keep their defaults, which cover
  // the recording from row 0. Call it after loading, because the ends are copied at that moment.
  YOfXRows WholeRows() const {
    YOfXRows rows;
    rows.end1 = loader.Data1().LastRow();
    rows.end2 = loader.Data2().LastRow();
    return rows;
  }

  // List item 1 is X, item 2 is Y1 and item 3 is Y2. The third line repeats Y1, so Series7 and
  // Series7 + 2 draw the same pairs.
  YOfXControls Chart2Controls() const {
    YOfXControls c;
    c.x = Data1Parameter(loader, 1);
    c.y = {Data1Parameter(loader, 2), Data1Parameter(loader, 3), Data1Parameter(loader, 2)};
    c.xCaption = "X";
    return c;
  }

  // This view has a single Y, which its three series per data set share; they differ by the method
  // chosen for each.
  ExtendedControls Chart3Controls() const {
    ExtendedControls c;
    c.x = Data1Parameter(loader, 1);
    c.y = Data1Parameter(loader, 2);
    c.xCaption = "X";
    c.yCaption = "Y";
    return c;
  }

  // Must stay above the two views: members are initialised in declaration order, and both views
  // take the source in their initialisers.
  LoaderYOfXSource source{loader};
  chart_views::YOfXView yOfX{source, chart2, axes};
  chart_views::ExtendedYOfXView extended{source, chart3, axes};
};

TEST_F(YOfXViewsTest, LineRunsInXOrderWithEqualXInRowOrder) {
  LoadData1();
  yOfX.Replot(Chart2Controls(), WholeRows());
  // X 1 occurs in rows 1 and 3 and X 2 in rows 2 and 5, so within an equal X the earlier row comes
  // first: 10 before 11, 20 before 21.
  EXPECT_EQ(chart2.Points(Series7), (ChartPoints{{1, 10}, {1, 11}, {2, 20}, {2, 21}, {3, 30}, {5, 50}}));
  // Code 7 is what this view leaves pending after a full redraw; the extended view leaves 13, as
  // later tests check.
  EXPECT_EQ(axes.PendingAxisSync(), 7);
}

// The same pairs as YOfXData1Rows, recorded with a gap of 2.5 s (ten ticks without a sample)
// after the third sample: the time column steps by one tick of 0.25 s but there.
const std::vector<SampleValues> YOfXRowsWithAGap = {
    {0, 3, 30, 300}, {0.25L, 1, 10, 100}, {0.5L, 2, 20, 200}, {3, 1, 11, 110}, {3.25L, 5, 50, 500}, {3.5L, 2, 21, 210},
};

// The lines of the Y=F(x) views break at the gap as the time charts do: the samples before it and
// those after it run by X each, a break between them; a method's curve, which reduces the pairs
// by X, is the same as without the gap.
TEST_F(YOfXViewsTest, PairLinesBreakAtTheRecordingsGap) {
  loader.LoadData1(folder.Write("gap.apm", KdRecording(YOfXRowsWithAGap)));
  ASSERT_EQ(loader.Data1().LastRow(), 5);
  // Rows 0 to 2 are sorted on their own, then rows 3 to 5. The break takes the X of the last point
  // before it, here 3, after which the line starts again at X 1.
  const ChartPoints y1 = {{1, 10}, {2, 20}, {3, 30}, chart_views::GapAt(3), {1, 11}, {2, 21}, {5, 50}};
  const ChartPoints y2 = {{1, 100}, {2, 200}, {3, 300}, chart_views::GapAt(3), {1, 110}, {2, 210}, {5, 500}};

  yOfX.DrawAfterData1Load(Chart2Controls());
  EXPECT_EQ(chart2.Points(Series7), y1) << "after the load";
  yOfX.DrawForNewX(Chart2Controls(), WholeRows());
  EXPECT_EQ(chart2.Points(Series7), y1) << "a new X";
  EXPECT_EQ(chart2.Points(Series7 + 1), y2) << "a new X";

  ExtendedControls c = Chart3Controls();
  extended.DrawAfterData1Load(c);
  EXPECT_EQ(chart3.Points(Series10), y1) << "after the load";
  // Only the second series gets method 1, which averages Y for each X: (10 + 11) / 2 = 10.5 at X
  // 1. Samples from both sides of the gap go into one mean, so that curve has no break.
  c.methods = {0, 1, 0};
  extended.DrawByMethods(c, WholeRows());
  EXPECT_EQ(chart3.Points(Series10), y1) << "by methods";
  EXPECT_EQ(chart3.Points(Series10 + 1), (ChartPoints{{1, 10.5}, {2, 20.5}, {3, 30}, {5, 50}}));
  c.methods = {0, 0, 0};
  YOfXRows fromRow1 = WholeRows();
  // Leaving out row 0 removes the pair {3, 30}. The first run then ends at X 2, and the break
  // moves there with it.
  fromRow1.start1 = 1;
  extended.ReplotRawPairs(c, fromRow1);
  EXPECT_EQ(chart3.Points(Series10),
            (ChartPoints{{1, 10}, {2, 20}, chart_views::GapAt(2), {1, 11}, {2, 21}, {5, 50}}))
      << "a range";
}

// Recordings of the same six samples as YOfXData1Rows whose time column steps as the diagnostic
// program writes it: 0.25 s while the ECU answers every tick, longer when it is slower or the
// rows take several requests, the rate changing mid-recording. A gap is a step of 3 s or more, or
// of 1 s or more that misses a whole usual step of the recording: the time chart and the Y=F(x)
// line break there, and nowhere else. An older recording whose time column does not step in
// ticks of 0.25 s never breaks.
struct SteppedRecording {
  // Becomes the suffix of the test's name, so it must be unique and consist of letters and digits
  // without spaces.
  const char* name;
  std::vector<long double> times;  // of the six samples
  ChartPoints timeChart;           // Y1 over the samples, as the six-line chart draws it
  ChartPoints yOfX;                // Y1 over X
};
// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of
// SteppedRecording. It makes a failure show the case's name instead of a dump of the struct.
void PrintTo(const SteppedRecording& c, std::ostream* os) { *os << c.name; }

class SteppedRecordingTest : public YOfXViewsTest, public ::testing::WithParamInterface<SteppedRecording> {};

// Just the time column is replaced, so X and Y stay the same in all cases and a difference between
// the drawn lines can come only from the time steps. Each case must supply six times, as the loop
// reads one per sample.
TEST_P(SteppedRecordingTest, BreaksOnlyWhereSamplesStopped) {
  std::vector<SampleValues> samples = YOfXData1Rows;
  for (std::size_t k = 0; k < samples.size(); ++k) samples[k][0] = GetParam().times[k];
  loader.LoadData1(folder.Write("stepped.apm", KdRecording(samples)));
  EXPECT_EQ(PlotChart1Series(loader, ComparisonSeries(loader, 2)), GetParam().timeChart);
  yOfX.DrawAfterData1Load(Chart2Controls());
  EXPECT_EQ(chart2.Points(Series7), GetParam().yOfX);
  ExtendedControls c = Chart3Controls();
  extended.DrawAfterData1Load(c);
  EXPECT_EQ(chart3.Points(Series10), GetParam().yOfX) << "the extended view";
}

// On the time chart a point's horizontal position is its sample number, not its time. The break
// therefore stands at 2.5, halfway between samples 2 and 3, however long the silence lasted.
const ChartPoints TimeChartBrokenAfterSample2 = {{0, 30}, {1, 10}, {2, 20}, chart_views::GapAt(2.5),
                                                 {3, 11}, {4, 50}, {5, 21}};
const ChartPoints TimeChartWhole = {{0, 30}, {1, 10}, {2, 20}, {3, 11}, {4, 50}, {5, 21}};
// The same break seen over X: the first three samples sorted, a break at their largest X, then the
// last three sorted.
const ChartPoints YOfXBrokenAfterSample2 = {{1, 10}, {2, 20}, {3, 30}, chart_views::GapAt(3), {1, 11}, {2, 21}, {5, 50}};
const ChartPoints YOfXWhole = {{1, 10}, {1, 11}, {2, 20}, {2, 21}, {3, 30}, {5, 50}};

// In each breaking case the long step follows sample 2, so two expected pairs of lines serve all
// cases. With quarter-second steps, 0.5 to 1.25 is 0.75 s and stays whole, while 0.5 to 1.5 is a
// full second and breaks. With one-second steps, 2 to 3.5 is over a second but misses only half a
// usual step, so it stays whole. The last case has a 4 s step, yet its times are not multiples of
// 0.25 s.
INSTANTIATE_TEST_SUITE_P(
    Recordings, SteppedRecordingTest,
    ::testing::Values(
        SteppedRecording{"HalfSecondStepsWithAFourSecondSilence",
                         {0, 0.5L, 1, 5, 5.5L, 6}, TimeChartBrokenAfterSample2, YOfXBrokenAfterSample2},
        SteppedRecording{"HalfSecondStepsWithoutASilence",
                         {0, 0.5L, 1, 1.5L, 2, 2.5L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"HalfSecondStepsWithOneOfThreeQuartersIsNoGap",
                         {0, 0.5L, 1, 1.75L, 2.25L, 2.75L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"QuarterSecondStepsWithASilence",
                         {0, 0.25L, 0.5L, 3, 3.25L, 3.5L}, TimeChartBrokenAfterSample2, YOfXBrokenAfterSample2},
        SteppedRecording{"QuarterSecondStepsWithOneTickSkipped",
                         {0, 0.25L, 0.5L, 1, 1.25L, 1.5L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"QuarterSecondStepsWithAStepJustUnderASecond",
                         {0, 0.25L, 0.5L, 1.25L, 1.5L, 1.75L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"QuarterSecondStepsWithAStepOfASecond",
                         {0, 0.25L, 0.5L, 1.5L, 1.75L, 2}, TimeChartBrokenAfterSample2, YOfXBrokenAfterSample2},
        SteppedRecording{"RateChangingMidRecording",
                         {0, 0.25L, 0.5L, 0.75L, 1.25L, 1.75L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"OneTwoThreeTicksMixed",
                         {0, 0.25L, 0.75L, 1.5L, 1.75L, 2.25L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"RateChangingWithAThreeSecondSilence",
                         {0, 0.25L, 0.5L, 3.5L, 4, 4.5L}, TimeChartBrokenAfterSample2, YOfXBrokenAfterSample2},
        SteppedRecording{"SecondStepsWithAThreeSecondStep",
                         {0, 1, 2, 5, 6, 7}, TimeChartBrokenAfterSample2, YOfXBrokenAfterSample2},
        SteppedRecording{"SecondStepsWithAStepOfOneAndAHalfSeconds",
                         {0, 1, 2, 3.5L, 4.5L, 5.5L}, TimeChartWhole, YOfXWhole},
        SteppedRecording{"OlderTimesNotInTicks",
                         {0, 0.3L, 0.6L, 4.6L, 4.9L, 5.2L}, TimeChartWhole, YOfXWhole}),
    [](const ::testing::TestParamInfo<SteppedRecording>& info) { return std::string(info.param.name); });

// A recording whose rate changes as a visit to "АНАЛИЗ" changes it: a sample every tick for 10 s,
// then every second tick for 15 s. The time chart and the Y=F(x) line draw it as one line; a
// silence of 3 s in the second half breaks each of them there, and only there.
TEST_F(YOfXViewsTest, ARecordingWhoseRateChangesDrawsOneLineThatOnlyASilenceBreaks) {
  for (const bool silence : {false, true}) {
    std::vector<SampleValues> samples;
    long double time = 0;
    for (int n = 0; n < 70; ++n) {
      // Samples 0 to 39 are 0.25 s apart and the later ones 0.5 s; with the silence, sample 50
      // comes 3 s after sample 49. The first sample stays at time 0.
      if (n > 0) time += n < 40 ? 0.25L : (silence && n == 50 ? 3 : 0.5L);
      // X cycles through 0 to 6, so each X repeats many times and the Y=F(x) line has to be sorted
      // within each run.
      samples.push_back({time, static_cast<long double>(n % 7), 10.0L * n, 1});
    }
    loader.LoadData1(folder.Write("rate.apm", KdRecording(samples)));
    const auto breaks = [](const ChartPoints& line) {
      return std::count_if(line.begin(), line.end(), [](const chart_views::ChartPoint& p) { return p.gap; });
    };
    const ChartPoints timeChart = PlotChart1Series(loader, ComparisonSeries(loader, 2));
    // A break is a point of its own, so 70 samples and one silence give 71 points. Samples 0 to 49
    // fill the first fifty places, which puts the break at index 50.
    EXPECT_EQ(timeChart.size(), silence ? 71u : 70u) << "silence " << silence;
    EXPECT_EQ(breaks(timeChart), silence ? 1 : 0) << "silence " << silence;
    if (silence) {
      EXPECT_EQ(timeChart[50], chart_views::GapAt(49.5)) << "before the sample after the silence";
    }
    yOfX.DrawAfterData1Load(Chart2Controls());
    EXPECT_EQ(breaks(chart2.Points(Series7)), silence ? 1 : 0) << "silence " << silence;
  }
}

// The lines of ДАТА2 are plotted even while its box is unchecked and are merely hidden. Checking
// the box and drawing again shows them.
TEST_F(YOfXViewsTest, XListChangeReplotsSixLinesAndShowsData2OnlyWithData2Checked) {
  LoadData1();
  LoadData2();
  YOfXControls c = Chart2Controls();
  yOfX.DrawForNewX(c, WholeRows());
  for (std::size_t line = 0; line < 3; ++line) {
    EXPECT_EQ(chart2.Points(Series7 + line).size(), 6u);
    EXPECT_EQ(chart2.Points(Series16 + line).size(), 4u);
    EXPECT_TRUE(chart2.Shown(Series7 + line));
    EXPECT_FALSE(chart2.Shown(Series16 + line));
  }
  EXPECT_EQ(chart2.Points(Series16), (ChartPoints{{6, 60}, {6, 61}, {7, 70}, {8, 80}}));
  EXPECT_EQ(chart2.Axis(AxisSide::Bottom).Title(), "X");
  EXPECT_TRUE(axes.AutoFlag(4) && axes.AutoFlag(5) && axes.AutoFlag(6));
  EXPECT_EQ(axes.PendingAxisSync(), 7);

  c.data2 = true;
  yOfX.DrawForNewX(c, WholeRows());
  for (std::size_t line = 0; line < 3; ++line) EXPECT_TRUE(chart2.Shown(Series16 + line));
}

TEST_F(YOfXViewsTest, XListChangeChecksTheAutoBoxesAndMakesTheAxesAutomatic) {
  LoadData1();
  // Both the box and the axis start in the opposite state; otherwise the checks below could pass
  // without DrawForNewX doing anything.
  axes.SetBoxChecked(AutoBox::CheckBox6, false);
  chart2.Axis(AxisSide::Right).SetAutomatic(false);
  yOfX.DrawForNewX(Chart2Controls(), WholeRows());
  EXPECT_TRUE(axes.BoxChecked(AutoBox::CheckBox6));
  EXPECT_TRUE(chart2.Axis(AxisSide::Right).AutomaticMinimum());
  EXPECT_TRUE(chart2.Axis(AxisSide::Right).AutomaticMaximum());
}

TEST_F(YOfXViewsTest, YListChangeShowsItsData1LineThoughItsBoxIsUnchecked) {
  LoadData1();
  LoadData2();
  YOfXControls c = Chart2Controls();
  c.visible[0] = false;
  // Hides the line first, and the fatal check confirms it, so that the later visibility can come
  // only from DrawForNewY.
  yOfX.ShowLine(0, c);
  ASSERT_FALSE(chart2.Shown(Series7));
  c.y[0] = Data1Parameter(loader, 3);
  yOfX.DrawForNewY(0, c, WholeRows());
  EXPECT_TRUE(chart2.Shown(Series7));
  EXPECT_TRUE(chart2.Shown(Series16));  // "DATA 2" unchecked, shown all the same
  // List item 3 is Y2, whose value at the smallest X, in row 1, is 100.
  EXPECT_EQ(chart2.Points(Series7).front(), (chart_views::ChartPoint{1, 100}));
  // Neither ShowLine nor DrawForNewY leaves a sync pending, unlike DrawForNewX, which leaves code
  // 7.
  EXPECT_EQ(axes.PendingAxisSync(), 0);
}

// The noGrafics flag stops the two list handlers before they plot, but Replot does not obey it and
// fills both lines.
TEST_F(YOfXViewsTest, WithNoGraficsTheListsDoNothingWhileYOfXStillReplotsData1) {
  LoadData1();
  YOfXControls c = Chart2Controls();
  c.noGrafics = true;
  yOfX.DrawForNewX(c, WholeRows());
  yOfX.DrawForNewY(1, c, WholeRows());
  EXPECT_TRUE(chart2.Points(Series7).empty());
  EXPECT_TRUE(chart2.Points(Series7 + 1).empty());
  yOfX.Replot(c, WholeRows());
  EXPECT_EQ(chart2.Points(Series7).size(), 6u);
  EXPECT_EQ(chart2.Points(Series7 + 1).size(), 6u);
}

TEST_F(YOfXViewsTest, RangeAndLimitNarrowTheRows) {
  LoadData1();
  LoadData2();
  YOfXRows rows = WholeRows();
  rows.start1 = 2;
  rows.end1 = 3;
  yOfX.Replot(Chart2Controls(), rows);
  // Both ends are included: rows 2 and 3 hold X 2 and X 1, which the sort then swaps.
  EXPECT_EQ(chart2.Points(Series7), (ChartPoints{{1, 11}, {2, 20}}));

  rows = WholeRows();
  rows.end1 = -5;  // an end below the start plots nothing
  yOfX.Replot(Chart2Controls(), rows);
  EXPECT_TRUE(chart2.Points(Series7).empty());

  // The limit column is ДАТА1's X: ДАТА2's row r is judged by ДАТА1's row r (X 3, 1, 2, 1).
  rows = WholeRows();
  // Reads as enabled, column 1, minimum 2, maximum 3. Both bounds are inclusive, so rows 0, 2 and
  // 5 pass with X 3, 2 and 2, while X 1 and X 5 are left out.
  rows.limit = {true, 1, 2, 3};
  yOfX.DrawForNewX(Chart2Controls(), rows);
  EXPECT_EQ(chart2.Points(Series7), (ChartPoints{{2, 20}, {2, 21}, {3, 30}}));
  // Rows 0 and 2 pass although their own X values, 7 and 6, lie outside the limits.
  EXPECT_EQ(chart2.Points(Series16), (ChartPoints{{6, 61}, {7, 70}}));

  rows.limit = {true, 1, 3, 2};  // LimitMin above LimitMax: no row passes
  yOfX.DrawForNewX(Chart2Controls(), rows);
  EXPECT_TRUE(chart2.Points(Series7).empty());
}

TEST_F(YOfXViewsTest, RangePastTheLoadedRowsReadsOnlyLoadedRows) {
  LoadData1();
  YOfXRows rows = WholeRows();
  // The end, 65545, is far beyond the last loaded row, 5. The view has to stop at the loaded rows,
  // which leaves the six real points.
  rows.end1 = 65535 + 10;
  yOfX.Replot(Chart2Controls(), rows);
  EXPECT_EQ(chart2.Points(Series7).size(), 6u);
}

TEST_F(YOfXViewsTest, RightAxisBoxLeavesAHiddenLineOnItsAxis) {
  LoadData1();
  LoadData2();
  YOfXControls c = Chart2Controls();
  c.data2 = true;
  c.rightAxis = {true, true, false};
  // The second line asks for the right axis but is hidden, so it keeps the left one. The ДАТА2
  // line moves together with its visible ДАТА1 partner.
  c.visible = {true, false, true};
  yOfX.PutOnChosenAxes(c);
  EXPECT_EQ(chart2.VerticalAxisOf(Series7), VerticalAxis::Right);
  EXPECT_EQ(chart2.VerticalAxisOf(Series16), VerticalAxis::Right);
  EXPECT_EQ(chart2.VerticalAxisOf(Series7 + 1), VerticalAxis::Left);
  EXPECT_EQ(axes.PendingAxisSync(), 7);
}

// No recording is loaded: the box changes visibility alone, and needs no points to do so.
TEST_F(YOfXViewsTest, Data2BoxShowsTheData2LinesWhateverTheirBoxes) {
  YOfXControls c = Chart2Controls();
  c.visible = {false, false, false};
  c.data2 = true;
  yOfX.ShowSecondSetLines(c);
  for (std::size_t line = 0; line < 3; ++line) EXPECT_TRUE(chart2.Shown(Series16 + line));
  c.data2 = false;
  yOfX.ShowSecondSetLines(c);
  for (std::size_t line = 0; line < 3; ++line) EXPECT_FALSE(chart2.Shown(Series16 + line));
}

TEST_F(YOfXViewsTest, Data1LoadDrawsEveryRowOfBothViews) {
  LoadData1();
  yOfX.DrawAfterData1Load(Chart2Controls());
  extended.DrawAfterData1Load(Chart3Controls());
  EXPECT_EQ(chart2.Points(Series7).size(), 6u);
  EXPECT_EQ(chart2.Axis(AxisSide::Bottom).Title(), "X");
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(chart3.Points(Series10 + s).size(), 6u);
    EXPECT_TRUE(chart3.Shown(Series10 + s));
    EXPECT_FALSE(chart3.Shown(Series13 + s));
  }
}

TEST_F(YOfXViewsTest, MethodOneAndCountOfPointsPerX) {
  LoadData1();
  ExtendedControls c = Chart3Controls();
  // Each series has its own method: 1 averages Y per X, 8 counts the points per X, and 0 draws the
  // raw pairs.
  c.methods = {1, 8, 0};
  extended.DrawByMethods(c, WholeRows());
  // X 1 twice, 2 twice, 3 and 5 once each.
  EXPECT_EQ(chart3.Points(Series10 + 1), (ChartPoints{{1, 2}, {2, 2}, {3, 1}, {5, 1}}));
  EXPECT_EQ(chart3.Points(Series10), (ChartPoints{{1, 10.5}, {2, 20.5}, {3, 30}, {5, 50}}));
  EXPECT_EQ(chart3.Points(Series10 + 2).size(), 6u);
  EXPECT_EQ(chart3.Axis(AxisSide::Left).Title(), "Y");
  EXPECT_EQ(chart3.Axis(AxisSide::Right).Title(), "Y");
  EXPECT_EQ(axes.PendingAxisSync(), 13);
}

TEST_F(YOfXViewsTest, ExtendedSeriesAreShownExactlyWhenTheirBoxesAreChecked) {
  LoadData1();
  LoadData2();
  ExtendedControls c = Chart3Controls();
  c.visible = {true, false, true};
  c.data2Visible = {false, true, false};
  extended.DrawByMethods(c, WholeRows());
  // Its box is unchecked, yet the series is filled; the box decides only whether it is shown.
  EXPECT_EQ(chart3.Points(Series13).size(), 4u);
  // Series 0 to 2 belong to ДАТА1 and 3 to 5 to ДАТА2, so the array is c.visible followed by
  // c.data2Visible.
  const bool expected[6] = {true, false, true, false, true, false};
  for (std::size_t s = 0; s < 6; ++s) EXPECT_EQ(chart3.Shown(s), expected[s]) << s;
}

TEST_F(YOfXViewsTest, SpeedButton5LeavesTheRawSeriesOfTheWholeRecording) {
  LoadData1();
  extended.DrawAfterData1Load(Chart3Controls());
  // The point {9, 9} is a marker that no sample can produce. It survives only if the view skips a
  // series that already holds the raw pairs of the same rows.
  chart3.SetPoints(Series10, ChartPoints{{9, 9}});  // what the series holds stays
  extended.ReplotRawPairs(Chart3Controls(), WholeRows());
  EXPECT_EQ(chart3.Points(Series10), (ChartPoints{{9, 9}}));
  EXPECT_EQ(axes.PendingAxisSync(), 13);
}

TEST_F(YOfXViewsTest, SpeedButton5RedrawsFromAMovedRangeStart) {
  LoadData1();
  extended.DrawAfterData1Load(Chart3Controls());
  YOfXRows rows = WholeRows();
  // A start other than the one drawn last makes the raw series out of date, so all three are
  // plotted again, without row 0 and its pair {3, 30}.
  rows.start1 = 1;
  extended.ReplotRawPairs(Chart3Controls(), rows);
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(chart3.Points(Series10 + s), (ChartPoints{{1, 10}, {1, 11}, {2, 20}, {2, 21}, {5, 50}}));
  }
}

// The view remembers for each series whether it shows raw pairs. The button redraws just the one
// that does not, and the marker in Series10 proves that the raw one is left alone.
TEST_F(YOfXViewsTest, SpeedButton5RedrawsAMethodCurveRaw) {
  LoadData1();
  ExtendedControls c = Chart3Controls();
  c.methods = {0, 8, 0};
  c.visible = {true, false, true};
  extended.DrawByMethods(c, WholeRows());
  ASSERT_FALSE(extended.ShowsRawPairs(1));
  chart3.SetPoints(Series10, ChartPoints{{9, 9}});

  c.methods = {0, 0, 0};  // the button has set the boxes back to "Исходные данные"
  extended.ReplotRawPairs(c, WholeRows());
  EXPECT_EQ(chart3.Points(Series10 + 1).size(), 6u);
  // Shown although c.visible[1] is still false: redrawing a method curve as raw pairs also makes
  // its series visible.
  EXPECT_TRUE(chart3.Shown(Series10 + 1));
  EXPECT_TRUE(extended.ShowsRawPairs(1));
  EXPECT_EQ(chart3.Points(Series10), (ChartPoints{{9, 9}}));  // already raw: left as it is
}

// While ДАТА2 has no columns, the source returns a null second set. The checked boxes and a chosen
// method must then still give empty series.
TEST_F(YOfXViewsTest, ExtendedMethodOfAData2SeriesWithoutData2StaysEmpty) {
  LoadData1();
  ExtendedControls c = Chart3Controls();
  c.methods = {3, 0, 0};
  c.data2Visible = {true, true, true};
  extended.DrawByMethods(c, WholeRows());
  for (std::size_t s = 0; s < 3; ++s) EXPECT_TRUE(chart3.Points(Series13 + s).empty());
}

TEST_F(YOfXViewsTest, ExtendedRightAxisKeepsData2OnTheLeft) {
  ExtendedControls c = Chart3Controls();
  c.rightAxis = {true, false, true};
  c.visible = {true, true, false};
  extended.PutOnChosenAxes(c);
  EXPECT_EQ(chart3.VerticalAxisOf(Series10), VerticalAxis::Right);
  EXPECT_EQ(chart3.VerticalAxisOf(Series10 + 2), VerticalAxis::Left);
  // ДАТА2's first series stays on the left here, whereas the Y=F(x) view moves Series16 to the
  // right together with Series7.
  EXPECT_EQ(chart3.VerticalAxisOf(Series13), VerticalAxis::Left);
  EXPECT_EQ(axes.PendingAxisSync(), 13);
}

TEST_F(YOfXViewsTest, ANoSelectionListPlotsNothing) {
  LoadData1();
  YOfXControls c = Chart2Controls();
  // Both -1 and an item past the end of the list give no column. A missing X, or a missing Y as in
  // the second half, leaves the line empty.
  c.x = Data1Parameter(loader, -1);
  yOfX.Replot(c, WholeRows());
  EXPECT_TRUE(chart2.Points(Series7).empty());
  c = Chart2Controls();
  c.y[0] = Data1Parameter(loader, 99);
  yOfX.Replot(c, WholeRows());
  EXPECT_TRUE(chart2.Points(Series7).empty());
}

}  // namespace
}  // namespace kovir::recording_analyser
