/*
 * Pins the column statistics, the grids built from them, the value search and the page captions
 * against small hand-made data sets. Most cases fill a ColumnStats buffer with ComputeColumnStats
 * and then check either its raw entries or the grid text. Parameter column c starts at entry 5 *
 * (c - 1), so an index such as stats[5] means the MIN of column 2. ComparedSets prepares two data
 * sets at once for the tests that place a ДАТА1 block and a ДАТА2 block in one grid.
 */
#include "recording_analyser/column_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/number_format.h"
#include "recording_analyser/rule_test_data.h"

namespace kovir::recording_analyser {
namespace {

using testing::GridValues;
using testing::MakeDataSet;
using testing::OneColumn;
using testing::Sample;

// One parameter column "P" with these values.
// Column 1 "X", column 2 "Y".
testing::TestDataSet XY(const std::vector<std::pair<long double, long double>>& points) {
  // Column 0 is the time column, so X is addressed as xColumn 1, columnCount is 3 and the figures
  // of Y begin at entry 5.
  std::vector<Sample> samples;
  for (const auto& [x, y] : points) samples.push_back({{"X", x}, {"Y", y}});
  return MakeDataSet(samples);
}

// For 5, -7, 3 the mean is 1/3, DELTA is |5| - |-7| = -2 and PROC is -2 * 100 / (1/3) = -600.
// DELTA compares magnitudes, so it is not the spread of 12 and can be negative. Five figures plus
// the grid's row 0 make rowCount 6, and rows[4] therefore sits in grid row 5.
TEST(ColumnStats, MinMaxMeanDeltaPercent) {
  const auto data = OneColumn({5, -7, 3});
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(0, 2), stats);
  const auto captions = ColumnCaptions(data.set, data.columnCount);
  const StatsGrid grid = WholeRecordingGrid(stats, captions, data.columnCount, ',');
  EXPECT_EQ(grid.rowCount, 6);
  EXPECT_EQ(GridValues(grid), (std::vector<std::string>{"-7", "5", "0,333333333333333", "-2", "-600"}));
  EXPECT_EQ(grid.rows[0].label, "MIN " + captions[1]);
  EXPECT_EQ(grid.rows[4].label, "PROC " + captions[1]);
  EXPECT_EQ(grid.rows[4].row, 5);
}

// A battery recorded as the floats 13.2 and 14.2: its MIN and MAX read as recorded, its mean and
// delta are computed and keep fifteen digits.
TEST(ColumnStats, MinAndMaxReadAsRecordedWhileComputedFiguresKeepFifteenDigits) {
  const auto data = OneColumn({13.2F, 14.2F, 13.7F});
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(0, 2), stats);
  const StatsGrid grid = WholeRecordingGrid(stats, ColumnCaptions(data.set, data.columnCount), data.columnCount, ',');
  const std::vector<std::string> values = GridValues(grid);
  ASSERT_EQ(values.size(), 5U);
  EXPECT_EQ(values[0], "13,2");
  EXPECT_EQ(values[1], "14,2");
  // The expected mean is summed from the widened floats, not from the decimals 13.2, 14.2 and
  // 13.7, because the recorded values carry the float rounding error into the sum.
  EXPECT_EQ(values[2], FormatGeneral((static_cast<long double>(13.2F) + 14.2F + 13.7F) / 3, ','));
  EXPECT_EQ(values[3], FormatGeneral(static_cast<long double>(static_cast<double>(14.2F) - 13.2F), ','));
}

// The 201st row takes the sum to 2010 and the count to 201, which are halved to 1005 and 100.5.
// Halving both leaves the mean at 10.
TEST(ColumnStats, MeanIsHalvedPastTwoHundred) {
  const auto data = OneColumn(std::vector<long double>(201, 10));
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(0, 200), stats);
  EXPECT_EQ(stats[2], 10.0L);
  EXPECT_EQ(stats[4], 0.0L);  // DELTA 0
}

// After 201 zeros the count stands at 100.5, so the last row gives 101 / 101.5, about 0.995, where
// a plain mean would give 101 / 202 = 0.5. The count must keep its half: whole-number halving
// would change the divisor.
TEST(ColumnStats, LaterRowsWeighMoreAfterHalving) {
  std::vector<long double> values(201, 0);
  values.push_back(101);
  const auto data = OneColumn(values);
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(0, 201), stats);
  EXPECT_EQ(stats[2], static_cast<long double>(101.0 / 101.5));  // sum and count halved at 201
}

// A first record above the last is an empty range, not an error. MIN and MAX then keep the limits
// the search starts from.
TEST(ColumnStats, NoChosenRowGivesTheStartValues) {
  const auto data = OneColumn({5, 6});
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(1, 0), stats);
  EXPECT_EQ(stats[0], 999999.0L);
  EXPECT_EQ(stats[1], -999999.0L);
  EXPECT_EQ(stats[2], 0.0L);
  EXPECT_EQ(stats[3], 0.0L);
  EXPECT_EQ(stats[4], 0.0L);
}

TEST(ColumnStats, RecordRangeIsInclusiveAndCutToTheLoadedRows) {
  std::vector<long double> values;
  for (int i = 0; i < 20; ++i) values.push_back(i);
  const auto data = OneColumn(values);
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(10, 12), stats);
  EXPECT_EQ(stats[0], 10.0L);
  EXPECT_EQ(stats[1], 12.0L);
  EXPECT_EQ(stats[2], 11.0L);
  // The same buffer is used again: MIN falls from 10 to 0, which shows that each call starts its
  // columns afresh instead of extending the earlier figures.
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(-3, 65535), stats);
  EXPECT_EQ(stats[0], 0.0L);
  EXPECT_EQ(stats[1], 19.0L);
}

TEST(ColumnStats, ValueRangeTakesTheRoundedRange) {
  // At span 40 (one decimal) 12.44..12.46 takes every X that rounds to 12.4 or 12.5.
  const auto data = XY({{12.34L, 1}, {12.36L, 2}, {12.44L, 3}, {12.5L, 4}, {12.54L, 5}, {12.56L, 6}});
  // The limits round to 12.4 and 12.5. The X values round to 12.3, 12.4, 12.4, 12.5, 12.5 and
  // 12.6, so the rows with Y 2 to 5 are chosen. Comparing unrounded values would take 12.44 alone.
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::InValueRange(1, 40, 12.44, 12.46), stats);
  EXPECT_EQ(stats[5], 2.0L);  // Y MIN
  EXPECT_EQ(stats[6], 5.0L);  // Y MAX
  EXPECT_EQ(stats[StatsCountEntry(data.columnCount)], 4.0L);
  EXPECT_EQ(StatsCountEntry(data.columnCount), 10u);
}

// Span 60 rounds to whole numbers: 12.4 and 11.6 become 12, while 12.6 and 13.4 become 13, so two
// rows match. At span 40 the same 12.4 keeps its decimal and matches one row, whose count replaces
// the earlier 2.
TEST(ColumnStats, SingleValueAtSpanSixty) {
  const auto data = XY({{12.4L, 1}, {12.6L, 2}, {13.4L, 3}, {11.6L, 4}});
  ColumnStats stats = MakeColumnStats();
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::AtValue(1, 60, 13), stats);
  EXPECT_EQ(stats[StatsCountEntry(data.columnCount)], 2.0L);
  EXPECT_EQ(stats[5], 2.0L);
  EXPECT_EQ(stats[6], 3.0L);
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::AtValue(1, 40, 12.4), stats);
  EXPECT_EQ(stats[StatsCountEntry(data.columnCount)], 1.0L);
}

TEST(ColumnStats, RecordRangeLeavesTheStoredCount) {
  const auto data = XY({{1, 1}, {2, 2}});
  ColumnStats stats = MakeColumnStats();
  // The 7 is a marker no calculation here would produce, so finding it afterwards proves that a
  // record range does not write the count entry.
  stats[StatsCountEntry(data.columnCount)] = 7;
  ComputeColumnStats(data.set, data.columnCount, StatsRowChoice::Records(0, 1), stats);
  EXPECT_EQ(stats[StatsCountEntry(data.columnCount)], 7.0L);
}

TEST(ColumnStats, ColumnCountBeyondTheTableReadsEmptyCells) {
  const auto data = OneColumn({1, 2});
  ColumnStats stats = MakeColumnStats();
  // Nothing fills X column 1249, so its cells read as 0 and both rows fall in the range 0 to 0.
  // Entry 5 * 1249 is the MIN of column 1250, and the count goes to entry 5 * 1250.
  ComputeColumnStats(data.set, 1251, StatsRowChoice::InValueRange(1249, 2, 0, 0), stats);
  EXPECT_EQ(stats[0], 1.0L);
  EXPECT_EQ(stats[5 * 1249], 0.0L);  // the empty last column
  EXPECT_EQ(stats[StatsCountEntry(1251)], 2.0L);
}

// The value-range statistics (X from 0 to 5) of a ДАТА1 and a ДАТА2, and their grids.
struct ComparedSets {
  ComparedSets(const testing::TestDataSet& data1, const testing::TestDataSet& data2)
      : captions1(ColumnCaptions(data1.set, data1.columnCount)),
        captions2(ColumnCaptions(data2.set, data2.columnCount)),
        columnCount1(data1.columnCount),
        columnCount2(data2.columnCount) {
    // Column 1 serves as X in both sets. A OneColumn set is thus chosen by its own parameter
    // values, which must lie within 0 to 5 after rounding to be counted.
    ComputeColumnStats(data1.set, data1.columnCount, StatsRowChoice::InValueRange(1, 60, 0, 5), stats1);
    ComputeColumnStats(data2.set, data2.columnCount, StatsRowChoice::InValueRange(1, 60, 0, 5), stats2);
  }
  // Without ДАТА2 loaded its column count is 0.
  StatsGrid Grid(const StatsGridLayout& layout, bool data2Loaded) const {
    return ComparisonGrid(layout, stats1, captions1, columnCount1, stats2, captions2, data2Loaded ? columnCount2 : 0,
                          ',');
  }

  // These initializers run before the constructor body, so both buffers have their full size when
  // ComputeColumnStats writes into them.
  ColumnStats stats1 = MakeColumnStats();
  ColumnStats stats2 = MakeColumnStats();
  std::vector<std::string> captions1;
  std::vector<std::string> captions2;
  std::int32_t columnCount1;
  std::int32_t columnCount2;
};

// Two ДАТА1 parameters give 10 rows and three ДАТА2 parameters give 15, so the D2 block starts at
// index 10, in grid row 11. The count row follows as the 26th entry, and grid row 0 makes rowCount
// 27. Different keys in the two sets would expose captions taken from the wrong one.
TEST(StatsGrid, Data2BlockFollowsWithItsOwnCaptionsAndCountRow) {
  const ComparedSets sets(XY({{1, 1}, {2, 2}}), MakeDataSet({{{"A", 1}, {"B", 2}, {"C", 3}}}));
  const auto& captions1 = sets.captions1;
  const auto& captions2 = sets.captions2;
  const StatsGrid grid = sets.Grid(ValueRangeGrid, true);
  ASSERT_EQ(grid.rows.size(), 10u + 15u + 1u);
  EXPECT_EQ(grid.rowCount, 27);
  EXPECT_EQ(grid.rows[0].label, "D1:MIN " + captions1[1]);
  EXPECT_EQ(grid.rows[10].row, 11);
  EXPECT_EQ(grid.rows[10].label, "D2:MIN " + captions2[1]);
  EXPECT_EQ(grid.rows[24].label, "D2:PROC " + captions2[3]);
  EXPECT_EQ(grid.rows[25].row, 26);
  EXPECT_EQ(grid.rows[25].label, "Количество записей");
  EXPECT_EQ(grid.rows[25].value, "2 / 1");  // 2 rows of ДАТА1, then 1 of ДАТА2

  const StatsGrid value = sets.Grid(ExtendedValueGrid, false);
  EXPECT_EQ(value.rowCount, 12);
  EXPECT_EQ(value.rows[0].label, "MIN " + captions1[1]);
  EXPECT_EQ(value.rows[10].row, 11);
  EXPECT_EQ(value.rows[10].value, "2");

  // The record range layout has no count row, so the 10 figures and grid row 0 are all there is.
  const StatsGrid range = sets.Grid(RecordRangeGrid, false);
  EXPECT_EQ(range.rowCount, 11);
  EXPECT_EQ(range.rows.size(), 10u);
}

// Every value is 3, inside the range, so the counts equal the set sizes 12 and 7. Without a
// separator they would read as 127. With ДАТА2 not loaded the same layout shows the first count
// alone.
TEST(StatsGrid, CountRowKeepsTheTwoCountsApart) {
  const ComparedSets sets(OneColumn(std::vector<long double>(12, 3)), OneColumn(std::vector<long double>(7, 3)));
  const StatsGrid both = sets.Grid(ValueRangeGrid, true);
  ASSERT_FALSE(both.rows.empty());
  EXPECT_EQ(both.rows.back().label, "Количество записей");
  EXPECT_EQ(both.rows.back().value, "12 / 7");
  const StatsGrid alone = sets.Grid(ValueRangeGrid, false);
  ASSERT_FALSE(alone.rows.empty());
  EXPECT_EQ(alone.rows.back().value, "12");
}

TEST(ValueSearch, SmallestRoundedXAtOrAbove) {
  const auto data = XY({{10, 0}, {14.2L, 0}, {12.6L, 0}, {20, 0}});
  EXPECT_EQ(FindValueAtOrAbove(data.set, 1, 40, 12.5), 12.6);
  EXPECT_EQ(FindValueAtOrAbove(data.set, 1, 40, 12.6), 12.6);
  EXPECT_EQ(FindValueAtOrAbove(data.set, 1, 60, 12.5), 13.0);  // 12.6 rounds to 13
  EXPECT_EQ(FindValueAtOrAbove(data.set, 1, 40, 20.04), 20.0);
  EXPECT_EQ(FindValueAtOrAbove(data.set, 1, 40, 20.1), std::nullopt);
  EXPECT_EQ(NoValueAtOrAboveText(20.1, ','), "Нет значений X не меньше 20,1");
}

TEST(StatsCaptions, Pages) {
  EXPECT_EQ(RecordRangeCaption(10, 12), "Анализ (от 10 до 12) записи");
  EXPECT_EQ(ValueRangeCaption(12.44, 12.46, ','), "Обработка (от 12,44 до 12,46) значения");
  EXPECT_EQ(ValueCaption(12.4, ','), "Значение 12,4");
}

}  // namespace
}  // namespace kovir::recording_analyser
