#include "session_analyser/session_views.h"

#include <gtest/gtest.h>

namespace kovir::session_analyser {
namespace {

using analyser_views::ChartPoint;
using analyser_views::ChartPoints;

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

TEST_F(SessionViewsTest, ANegativeStartBeginsAtSampleZeroAndAnEndPastTheLastStopsThere) {
  EXPECT_EQ(ReadableSamples(table_, -5, 2), (SampleSpan{0, 2}));
  EXPECT_EQ(ReadableSamples(table_, 1, 900), (SampleSpan{1, 4}));
  EXPECT_EQ(ReadableSamples(table_, 3, 2), SampleSpan{});
  EXPECT_EQ(ReadableSamples(table_, 70000, 80000), SampleSpan{});
}

TEST_F(SessionViewsTest, SixLineSeriesReadsTheEntrysSlotForEverySample) {
  EXPECT_EQ(SixLineSeries(table_, IdleFlagEntry), (ChartPoints{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(SixLineSeries(table_, FreqEntry).size(), 5u);
  EXPECT_TRUE(SixLineSeries(table_, -1).empty());
}

TEST_F(SessionViewsTest, RawYOfXSeriesRunsByXWithEqualXInSampleOrder) {
  const YOfXDrawing drawing = DrawingFor(table_, 0, 4, FreqEntry, TogEntry);
  EXPECT_EQ(YOfXSeries(table_, drawing), (ChartPoints{{700, 30}, {800, 10}, {800, 40}, {900, 0}, {900, 20}}));
}

TEST_F(SessionViewsTest, AProcessingMethodReducesThePairsOfTheRange) {
  // Method 1: the mean per distinct X.
  EXPECT_EQ(YOfXSeries(table_, DrawingFor(table_, -3, 4, FreqEntry, TogEntry, 1)),
            (ChartPoints{{700, 30}, {800, 25}, {900, 10}}));
  // Method 7: a straight line through the first and the last group.
  EXPECT_EQ(YOfXSeries(table_, DrawingFor(table_, 0, 4, FreqEntry, TogEntry, 7)).size(), 2u);
}

TEST_F(SessionViewsTest, OnlyTheOfferedMethodsDraw) {
  EXPECT_TRUE(YOfXSeries(table_, DrawingFor(table_, 0, 4, FreqEntry, TogEntry, 8)).empty());
  EXPECT_TRUE(YOfXSeries(table_, DrawingFor(table_, 0, 4, FreqEntry, TogEntry, -1)).empty());
}

TEST_F(SessionViewsTest, DrawingsOfTheSameSamplesMatchWhateverTheTypedEnds) {
  EXPECT_EQ(DrawingFor(table_, -7, 4, FreqEntry, TogEntry), DrawingFor(table_, 0, 100, FreqEntry, TogEntry));
  EXPECT_NE(DrawingFor(table_, 1, 4, FreqEntry, TogEntry), DrawingFor(table_, 0, 4, FreqEntry, TogEntry));
  EXPECT_NE(DrawingFor(table_, 0, 4, FreqEntry, TogEntry, 1), DrawingFor(table_, 0, 4, FreqEntry, TogEntry));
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
