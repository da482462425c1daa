#include "session_analyser/session_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "chart_views/processing_methods.h"
#include "session_analyser/akd_test_file.h"
#include "session_analyser/name_tables.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

using chart_views::ChartPoint;
using chart_views::ChartPoints;

constexpr int TogEntry = 0;
constexpr int FreqEntry = 2;
constexpr int IdleFlagEntry = 21;

// Samples 0..4: engine speed 900, 800, 900, 700, 800; coolant 10 × sample; idle flag on from
// sample 2.
class SessionViewsTest : public ::testing::Test {
 protected:
  SessionViewsTest() {
    const long double freq[] = {900, 800, 900, 700, 800};
    for (std::int32_t s = 0; s < 5; ++s) {
      table_.Set(s, 0, "TOG", 10.0L * s);
      table_.Set(s, 2, "FREQ", freq[s]);
      table_.Set(s, 22, "PRIZHH", s >= 2 ? 1 : 0);
    }
    table_.SetLastSampleTime(1.0L);  // last sample 4
  }
  SampleTable table_;
};

TEST_F(SessionViewsTest, SixLineSeriesReadsTheEntrysSlotForEverySample) {
  EXPECT_EQ(SixLineSeries(table_, SeriesOfEntry(IdleFlagEntry)), (ChartPoints{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(SixLineSeries(table_, SeriesOfEntry(FreqEntry)).size(), 5u);
  EXPECT_TRUE(SixLineSeries(table_, SeriesOfEntry(-1)).empty());
}

// The session analyser's Y=F(x) and extended views: the shared views over the sample table,
// redrawing a line only when it no longer shows what is asked for.
class SessionYOfXViewsTest : public SessionViewsTest {
 protected:
  static chart_views::YOfXRows Samples(std::int32_t start, std::int32_t end) {
    chart_views::YOfXRows rows;
    rows.start1 = start;
    rows.end1 = end;
    return rows;
  }
  static chart_views::YOfXControls Chart2Controls() {
    chart_views::YOfXControls c;
    c.x = ParameterOfEntry(FreqEntry);
    c.y = {ParameterOfEntry(TogEntry), ParameterOfEntry(TogEntry), ParameterOfEntry(TogEntry)};
    return c;
  }
  static chart_views::ExtendedControls Chart3Controls(std::array<int, 3> methods) {
    chart_views::ExtendedControls c;
    c.x = ParameterOfEntry(FreqEntry);
    c.y = ParameterOfEntry(TogEntry);
    c.methods = methods;
    return c;
  }
  SampleTableYOfXSource source_{table_};
  kovir::testing::ManualClock clock_;
  chart_views::ChartModel chart1_{6};
  chart_views::ChartModel chart2_{3};
  chart_views::ChartModel chart3_{3};
  std::vector<std::string> errors_;
  chart_views::AxisSyncController axes_{chart_views::SyncedCharts::Chart1To3,
                                        {&chart1_, &chart2_, &chart3_, nullptr},
                                        clock_,
                                        [this](const std::string& e) { errors_.push_back(e); }};
  chart_views::YOfXView yOfX_{source_, chart2_, axes_, chart_views::RedrawRule::WhenChanged};
  chart_views::ExtendedYOfXView extended_{source_, chart3_, axes_, chart_views::RedrawRule::WhenChanged};
};

TEST_F(SessionYOfXViewsTest, ANegativeStartBeginsAtSampleZeroAndAnEndPastTheLastStopsThere) {
  yOfX_.Replot(Chart2Controls(), Samples(-5, 2));
  EXPECT_EQ(chart2_.Points(0), (ChartPoints{{800, 10}, {900, 0}, {900, 20}}));
  yOfX_.Replot(Chart2Controls(), Samples(1, 900));
  EXPECT_EQ(chart2_.Points(0), (ChartPoints{{700, 30}, {800, 10}, {800, 40}, {900, 20}}));
  yOfX_.Replot(Chart2Controls(), Samples(3, 2));
  EXPECT_TRUE(chart2_.Points(0).empty());
  yOfX_.Replot(Chart2Controls(), Samples(70000, 80000));
  EXPECT_TRUE(chart2_.Points(0).empty());
}

TEST_F(SessionYOfXViewsTest, RawYOfXSeriesRunsByXWithEqualXInSampleOrder) {
  yOfX_.Replot(Chart2Controls(), Samples(0, 4));
  EXPECT_EQ(chart2_.Points(0), (ChartPoints{{700, 30}, {800, 10}, {800, 40}, {900, 0}, {900, 20}}));
}

TEST_F(SessionYOfXViewsTest, AProcessingMethodReducesThePairsOfTheRange) {
  extended_.DrawByMethods(Chart3Controls({1, 7, 0}), Samples(-3, 4));
  // Method 1: the mean per distinct X.
  EXPECT_EQ(chart3_.Points(0), (ChartPoints{{700, 30}, {800, 25}, {900, 10}}));
  // Method 7: a straight line through the first and the last group.
  EXPECT_EQ(chart3_.Points(1).size(), 2u);
}

// The session analyser offers the first eight processing methods.
TEST(SessionMethodList, OnlyTheOfferedMethodsAreListed) {
  for (std::size_t k = 0; k < MethodListSize; ++k) {
    EXPECT_EQ(MethodList[k], chart_views::ProcessingMethodNames[k]);
  }
  EXPECT_EQ(MethodList.size(), 8u);
}

TEST_F(SessionYOfXViewsTest, DrawingsOfTheSameSamplesMatchWhateverTheTypedEnds) {
  yOfX_.Replot(Chart2Controls(), Samples(-7, 4));
  yOfX_.ShowLine(0, [] {
    chart_views::YOfXControls hidden = Chart2Controls();
    hidden.visible[0] = false;
    return hidden;
  }());
  ASSERT_FALSE(chart2_.Shown(0));
  // The same samples: the line is not redrawn and stays hidden.
  yOfX_.Replot(Chart2Controls(), Samples(0, 100));
  EXPECT_FALSE(chart2_.Shown(0));
  // Other samples: redrawn and shown.
  yOfX_.Replot(Chart2Controls(), Samples(1, 4));
  EXPECT_TRUE(chart2_.Shown(0));
  // Another method: the view button draws the raw pairs again.
  extended_.DrawByMethods(Chart3Controls({1, 0, 0}), Samples(0, 4));
  EXPECT_FALSE(extended_.ShowsRawPairs(0));
  extended_.ReplotRawPairs(Chart3Controls({0, 0, 0}), Samples(0, 4));
  EXPECT_TRUE(extended_.ShowsRawPairs(0));
}

// Analysis files sampled every tick, every second or third tick, or at a rate that changes, read
// from the file and drawn by the six-line and the Y=F(x) views. The sample on tick t holds TOG = t
// and FREQ = 1000 - 10 t, so the pairs of a stretch run by X against their tick order. A gap is a
// step of 3 s (12 ticks) or more, or of 1 s (4 ticks) or more that misses a whole usual step of
// the file: the line breaks there (the six-line view at the first tick without a sample, the
// Y=F(x) line at the largest X before it) and nowhere else.
struct SampledFile {
  const char* name;
  std::vector<std::int32_t> ticks;  // the ticks holding a sample
  ChartPoints sixLine;              // the TOG line
  ChartPoints yOfX;                 // TOG over FREQ
};
void PrintTo(const SampledFile& c, std::ostream* os) { *os << c.name; }

class SampledFileViewsTest : public SessionYOfXViewsTest, public ::testing::WithParamInterface<SampledFile> {};

TEST_P(SampledFileViewsTest, LinesBreakOnlyWhereSamplesStopped) {
  kovir::testing::TempFolder folder;
  testing::AkdFile file;
  for (const std::int32_t tick : GetParam().ticks) {
    file.Gap(tick - file.Samples());
    file.Sample({{"TOG", tick}, {"FREQ", 1000 - 10 * tick}});
  }
  table_.Load(file.Write(folder / "sampled.akd"));
  EXPECT_EQ(SixLineSeries(table_, SeriesOfEntry(TogEntry)), GetParam().sixLine);
  yOfX_.Replot(Chart2Controls(), Samples(0, 100));
  EXPECT_EQ(chart2_.Points(0), GetParam().yOfX);
}

using chart_views::GapAt;
INSTANTIATE_TEST_SUITE_P(
    Files, SampledFileViewsTest,
    ::testing::Values(
        SampledFile{"EverySecondTickWithAGapOf16Ticks",
                    {0, 2, 4, 6, 22, 24, 26},
                    {{0, 0}, {2, 2}, {4, 4}, {6, 6}, GapAt(7), {22, 22}, {24, 24}, {26, 26}},
                    {{940, 6}, {960, 4}, {980, 2}, {1000, 0}, GapAt(1000), {740, 26}, {760, 24}, {780, 22}}},
        SampledFile{"EverySecondTickWithoutAGap",
                    {0, 2, 4, 6},
                    {{0, 0}, {2, 2}, {4, 4}, {6, 6}},
                    {{940, 6}, {960, 4}, {980, 2}, {1000, 0}}},
        SampledFile{"EveryThirdTickWithAStepOfSix",
                    {0, 3, 6, 12, 15},
                    {{0, 0}, {3, 3}, {6, 6}, GapAt(7), {12, 12}, {15, 15}},
                    {{940, 6}, {970, 3}, {1000, 0}, GapAt(1000), {850, 15}, {880, 12}}},
        SampledFile{"EverySecondTickWithAStepOfThreeIsNoGap",
                    {0, 2, 4, 7, 9},
                    {{0, 0}, {2, 2}, {4, 4}, {7, 7}, {9, 9}},
                    {{910, 9}, {930, 7}, {960, 4}, {980, 2}, {1000, 0}}},
        SampledFile{"EveryTickWithAGapOfFourTicks",
                    {0, 1, 2, 7, 8},
                    {{0, 0}, {1, 1}, {2, 2}, GapAt(3), {7, 7}, {8, 8}},
                    {{980, 2}, {990, 1}, {1000, 0}, GapAt(1000), {920, 8}, {930, 7}}},
        // As often one tick as two: the shorter is the usual step, and a step under 1 s no gap.
        SampledFile{"StepsOfOneAndTwoTicksAsOften",
                    {0, 1, 3},
                    {{0, 0}, {1, 1}, {3, 3}},
                    {{970, 3}, {990, 1}, {1000, 0}}},
        SampledFile{"OneTwoThreeTicksMixed",
                    {0, 1, 3, 6, 7, 9, 12},
                    {{0, 0}, {1, 1}, {3, 3}, {6, 6}, {7, 7}, {9, 9}, {12, 12}},
                    {{880, 12}, {910, 9}, {930, 7}, {940, 6}, {970, 3}, {990, 1}, {1000, 0}}},
        SampledFile{"RateChangingMidFile",
                    {0, 1, 2, 3, 5, 7, 9},
                    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {7, 7}, {9, 9}},
                    {{910, 9}, {930, 7}, {950, 5}, {970, 3}, {980, 2}, {990, 1}, {1000, 0}}},
        SampledFile{"RateChangingWithAThreeSecondSilence",
                    {0, 1, 2, 14, 16, 18},
                    {{0, 0}, {1, 1}, {2, 2}, GapAt(3), {14, 14}, {16, 16}, {18, 18}},
                    {{980, 2}, {990, 1}, {1000, 0}, GapAt(1000), {820, 18}, {840, 16}, {860, 14}}},
        // Every second: a step of 2 s misses a whole one, a step of 1.5 s does not.
        SampledFile{"EverySecondWithStepsOfTwoAndOneAndAHalfSeconds",
                    {0, 4, 8, 16, 22, 26},
                    {{0, 0}, {4, 4}, {8, 8}, GapAt(9), {16, 16}, {22, 22}, {26, 26}},
                    {{920, 8}, {960, 4}, {1000, 0}, GapAt(1000), {740, 26}, {780, 22}, {840, 16}}}),
    [](const ::testing::TestParamInfo<SampledFile>& info) { return std::string(info.param.name); });

// An analysis file like the one a running recording becomes when more rows are polled: a sample
// every tick for 10 s, then every second tick for 15 s. Both views draw it as one line; a silence
// of 3 s (12 ticks) in the second half breaks each of them there, and only there.
TEST_F(SessionYOfXViewsTest, AFileWhoseRateChangesDrawsOneLineThatOnlyASilenceBreaks) {
  for (const bool silence : {false, true}) {
    kovir::testing::TempFolder folder;
    testing::AkdFile file;
    for (int n = 0; n < 40; ++n) file.Sample({{"TOG", file.Samples()}, {"FREQ", 800 + n % 7}});
    for (int n = 0; n < 30; ++n) {
      file.Gap(silence && n == 10 ? 11 : 1);
      file.Sample({{"TOG", file.Samples()}, {"FREQ", 800 + n % 7}});
    }
    table_.Load(file.Write(folder / "rate.akd"));
    const auto breaks = [](const ChartPoints& line) {
      return std::count_if(line.begin(), line.end(), [](const ChartPoint& p) { return p.gap; });
    };
    const ChartPoints sixLine = SixLineSeries(table_, SeriesOfEntry(TogEntry));
    EXPECT_EQ(sixLine.size(), silence ? 71u : 70u) << "silence " << silence;
    EXPECT_EQ(breaks(sixLine), silence ? 1 : 0) << "silence " << silence;
    if (silence) {
      EXPECT_EQ(sixLine[50], GapAt(60)) << "the first tick of the silence";
    }
    yOfX_.Replot(Chart2Controls(), Samples(0, 200));
    EXPECT_EQ(breaks(chart2_.Points(0)), silence ? 1 : 0) << "silence " << silence;
  }
}

TEST_F(SessionViewsTest, RecordValuesShowTheRecordsParametersTimeAndIdleFlag) {
  const std::vector<GridRow> grid = RecordValuesGrid(table_, 3);
  ASSERT_EQ(grid.size(), 24u);
  EXPECT_EQ(grid[0], (GridRow{"Название параметра", "Значение"}));
  EXPECT_EQ(grid[1], (GridRow{"Температура охлаждающей жидкости, °С", "30"}));
  EXPECT_EQ(grid[3], (GridRow{"Обороты двигателя, об/мин", "700"}));
  EXPECT_EQ(grid[21], (GridRow{"Давление во впускном коллекторе, кПа", "0"}));
  EXPECT_EQ(grid[22], (GridRow{"Общее время тестирования, сек", "0,75"}));
  EXPECT_EQ(grid[23], (GridRow{"Признак холостого хода", "1"}));
}

TEST_F(SessionViewsTest, RecordValuesPastTheLastSampleLeaveTheValueCellsEmpty) {
  const std::vector<GridRow> grid = RecordValuesGrid(table_, 8);
  EXPECT_EQ(grid[1], (GridRow{"Температура охлаждающей жидкости, °С", ""}));
  EXPECT_EQ(grid[22], (GridRow{"Общее время тестирования, сек", "2"}));
  EXPECT_EQ(grid[23], (GridRow{"Признак холостого хода", ""}));
}

TEST(SessionViewsTexts, CaptionsAndMessages) {
  EXPECT_EQ(RecordPageCaption(8), "Запись № 8");
  EXPECT_EQ(SkippedRecordsText(3), "Пропущено неверных записей: 3");
}

}  // namespace
}  // namespace kovir::session_analyser
