/*
 * Checks that the chart view passes on the sample table's size, last sample, keys and values, and
 * reads everything outside the table as empty. The fixture's view refers to its table, so the
 * table is declared first.
 */
#include "session_analyser/chart_sample_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace kovir::session_analyser {
namespace {

class ChartSampleTableTest : public ::testing::Test {
 protected:
  ChartSampleTableTest() {
    table_.Set(0, 2, "FREQ", 800);
    table_.Set(1, 2, "FREQ", 850.5L);
    table_.Set(1, 8, "UDK1", 0.45L);
    // Time 0.25 × 4 gives sample index 1, the last row filled above.
    table_.SetLastSampleTime(0.25L);
  }

  SampleTable table_;
  ChartSampleTable view_{table_};
};

TEST_F(ChartSampleTableTest, RowsAndLastSampleAreTheTables) {
  // The row count is the table's fixed capacity, not the two rows filled.
  EXPECT_EQ(view_.RowCount(), 65536u);
  EXPECT_EQ(view_.LastLoadedRow(), 1);
  EXPECT_EQ(chart_views::ReadableLastRow(view_), 1);
}

TEST_F(ChartSampleTableTest, CellsCarryTheTablesKeysAndValues) {
  EXPECT_TRUE(view_.KeyPresent(1, 2));
  EXPECT_EQ(view_.Value(1, 2), 850.5L);
  EXPECT_TRUE(view_.KeyPresent(1, 8));
  EXPECT_EQ(view_.Value(1, 8), 0.45L);
  EXPECT_FALSE(view_.KeyPresent(0, 8));  // no sample of UDK1 in row 0
  EXPECT_EQ(view_.Value(0, 8), 0.0L);
}

TEST_F(ChartSampleTableTest, CellsOutsideTheTableAreEmpty) {
  constexpr std::size_t Huge = std::numeric_limits<std::size_t>::max();
  // 2^32 + 2 would wrap to column 2 if narrowed unchecked.
  constexpr std::size_t Wrapping = (std::size_t{1} << 32) + 2;
  // If narrowed, both wrapping pairs would land on row 0, column 2, which holds 800, so an
  // unchecked cast fails here.
  for (const auto& [row, column] : {std::pair<std::size_t, std::size_t>{0, 26}, {65536, 2}, {Huge, 2}, {0, Huge},
                                    {0, Wrapping}, {Wrapping - 2, 2}}) {
    EXPECT_FALSE(view_.KeyPresent(row, column)) << row << ' ' << column;
    EXPECT_EQ(view_.Value(row, column), 0.0L) << row << ' ' << column;
  }
}

TEST(ChartSampleTable, TableBeforeItsFirstLoadReadsRowZeroOnly) {
  SampleTable table;
  const ChartSampleTable view(table);
  // The last row is 0 even with nothing loaded, so the missing key is what marks row 0 as empty.
  EXPECT_EQ(view.LastLoadedRow(), 0);
  EXPECT_FALSE(view.KeyPresent(0, 0));
}

}  // namespace
}  // namespace kovir::session_analyser
