/*
 * Checks the grids and captions as finished text, with a decimal comma by default. Results are set
 * by index and read back from the grid row they should land in, which ties together the row
 * offset, the label and the number format.
 */
#include "session_analyser/result_grids.h"

#include <gtest/gtest.h>

#include "session_analyser/name_tables.h"

namespace kovir::session_analyser {
namespace {

TEST(ResultGrids, FullAnalysisGridShowsRows21To220UnderTheHeader) {
  AnalysisResults results{};
  // Each index lands 20 rows higher up the grid: 21 in row 1, 38 in row 18 and 220 in row 200.
  results[21] = 2.5L;
  results[22] = 1.0L / 3;
  results[38] = -999999;
  results[220] = 1e-7L;
  const std::vector<GridRow> grid = FullAnalysisGrid(results);
  ASSERT_EQ(grid.size(), 201u);
  EXPECT_EQ(grid[0][0], "Название параметра");
  EXPECT_EQ(grid[0][1], "Значение");
  EXPECT_EQ(grid[1][0], "Общее время тестирования, сек");
  EXPECT_EQ(grid[1][1], "2,5");
  EXPECT_EQ(grid[2][1], "0,333333333333333");
  EXPECT_EQ(grid[18][1], "-999999");
  EXPECT_EQ(grid[200][0], AnalysisNames[220].description);
  // Very small numbers switch to exponent form.
  EXPECT_EQ(grid[200][1], "1E-7");
}

// A battery's idle MIN and MAX were recorded as the floats 13.2 and 14.2 and read so; its mean and
// difference are computed and keep fifteen digits.
TEST(ResultGrids, MinAndMaxReadAsRecordedWhileComputedResultsKeepFifteenDigits) {
  AnalysisResults results{};
  // The format follows from the key, so the keys are confirmed first; otherwise a moved row could
  // make the checks below test the wrong format.
  ASSERT_EQ(ProcessingNames[6].key, "UBATMIN");
  ASSERT_EQ(ProcessingNames[7].key, "UBATMAX");
  ASSERT_EQ(ProcessingNames[8].key, "UBATSRED");
  ASSERT_EQ(ProcessingNames[9].key, "UBATDELTA");
  results[6] = 13.2F;
  results[7] = 14.2F;
  results[8] = (static_cast<long double>(13.2F) + 14.2F) / 2;
  results[9] = static_cast<long double>(14.2F) - 13.2F;
  const std::vector<GridRow> processing = ProcessingGrid(results);
  EXPECT_EQ(processing[7][1], "13,2");
  EXPECT_EQ(processing[8][1], "14,2");
  // Neither float is exact in binary, and fifteen digits show the error in the mean. In the
  // difference the errors cancel and leave exactly 1.
  EXPECT_EQ(processing[9][1], "13,6999998092651");
  EXPECT_EQ(processing[10][1], "1");

  AnalysisResults full{};
  ASSERT_EQ(AnalysisNames[31].key, "UBATMINHH");
  // This key contains MINHH but doesn't end with it, so its result counts as computed.
  ASSERT_EQ(AnalysisNames[59].key, "UBMINHHU1");
  full[31] = 13.7F;
  full[59] = 12.25L;
  const std::vector<GridRow> grid = FullAnalysisGrid(full);
  EXPECT_EQ(grid[11][1], "13,7");
  EXPECT_EQ(grid[39][1], "12,25");
}

TEST(ResultGrids, ProcessingGridShowsRows0To92WithKeylessRowsToo) {
  AnalysisResults results{};
  results[0] = 3;
  // Result 28 has a description but no key and must still get its row, here row 29.
  results[28] = 45.25L;
  results[92] = 0.75L;
  const std::vector<GridRow> grid = ProcessingGrid(results);
  ASSERT_EQ(grid.size(), 94u);
  EXPECT_EQ(grid[0][0], "Название параметра");
  EXPECT_EQ(grid[1][0], "Количество записей");
  EXPECT_EQ(grid[1][1], "3");
  EXPECT_EQ(grid[29][0], "Положение дроссельной заслонки (механическая) - СРЕДНИЕ, %");
  EXPECT_EQ(grid[29][1], "45,25");
  EXPECT_EQ(grid[93][0], ProcessingNames[92].description);
  EXPECT_EQ(grid[93][1], "0,75");
}

TEST(ResultGrids, Captions) {
  EXPECT_EQ(AnalysisRangeCaption(10, 20), "Анализ (от 10 до 20) записи");
  EXPECT_EQ(ProcessingRangeCaption(999.5, 2000.25), "Обработка (от 999,5 до 2000,25) значения");
  EXPECT_EQ(ValueCaption(-3), "Значение -3");
  // A separator passed in replaces the default comma.
  EXPECT_EQ(ValueCaption(0.2, '.'), "Значение 0.2");
}

}  // namespace
}  // namespace kovir::session_analyser
