/*
 * Checks the two texts made from an analysis: the bytes of the grid export and the lines of the
 * report. The export is tested through a temporary file. The report tests share a fixture that
 * binds the source codes and sets warm idle time just above its 60 s minimum, so a test only
 * changes statistics or a binding and looks at the lines. Two grid rows and the heading make three
 * lines, hence a size of 3 means no verdict was added.
 */
#include "diagnostics/views/analysis_report.h"

#include <gtest/gtest.h>

#include "diagnostics/views/analysis_catalogue.h"
#include "platform/cp1251.h"
#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

// The table row is fixed at 0 because neither the export nor the report reads it.
AnalysisGridRow GridRow(std::string caption, std::string value, std::string minimum,
                        std::string maximum, std::string verdict) {
  return {0, std::move(caption), std::move(value), std::move(minimum), std::move(maximum),
          std::move(verdict)};
}

TEST(AnalysisGridText, OneLinePerDataRowInCodePage1251) {
  TempFolder folder;
  AnalysisGrid grid;
  grid.rows = {GridRow("Температура охлаждающей жидкости, °С", "90", "---", "---", "-- -- --"),
               GridRow("Напряжение в бортовой сети, В", "13,6", "12,5", "14,5", "Да"),
               GridRow("Обороты двигателя, об/мин", "812,5", "700", "800", "Нет")};
  const auto target = folder.Write("grid.txt", "an older, longer file that is replaced");
  WriteAnalysisGridText(target, grid, ExistingFile::Replace);
  const std::string text = TempFolder::Read(target);
  EXPECT_EQ(Cp1251ToUtf8(text),
            "Температура охлаждающей жидкости, °С;90;---;---;-- -- --;\r\n"
            "Напряжение в бортовой сети, В;13,6;12,5;14,5;Да;\r\n"
            "Обороты двигателя, об/мин;812,5;700;800;Нет;\r\n");
  // The first two Cyrillic letters take one byte each in code page 1251, where UTF-8 would need
  // four bytes for them.
  EXPECT_EQ(text.substr(0, 2), "\xD2\xE5");
  // A grid without rows still replaces the target, leaving it empty instead of keeping the earlier
  // text.
  WriteAnalysisGridText(target, AnalysisGrid{}, ExistingFile::Replace);
  EXPECT_EQ(TempFolder::Read(target), "");
  EXPECT_THROW(WriteAnalysisGridText(folder / "no-folder/grid.txt", grid, ExistingFile::Replace),
               PlatformError);
}

class AnalysisReportTest : public ::testing::Test {
 protected:
  AnalysisReportTest() {
    ParamTable params;
    std::int32_t r = 0;
    // r doubles as the parameter count given to BuildAnalysisTable below.
    for (std::string_view code : AnalysisSourceCodes) params[static_cast<std::size_t>(r++)].code = code;
    BuildAnalysisTable(table, limits, params, r, folder / "none.dop");
    grid.rows = {GridRow("A", "1", "---", "---", "-- -- --"), GridRow("B", "2", "1", "3", "Да")};
    // Just above the 60 s minimum, while the other statistics stay zero and so pass no threshold.
    stats[23] = 61;
  }
  // Builds the report afresh on each call, so a test can change a statistic and ask again.
  std::vector<std::string> Report() { return BuildAnalysisReport(grid, table, stats); }

  TempFolder folder;
  AnalysisTable table{};
  DopLimitTable limits{};
  AnalysisGrid grid;
  std::array<double, AnalysisTableSize> stats{};
};

TEST_F(AnalysisReportTest, ShortWarmIdlingGivesOnlyTheShortIdleLine) {
  stats[23] = 59.75;
  // Far above its threshold of 5, to show that the short-idle exit comes before any verdict is
  // considered.
  stats[199] = 50;
  EXPECT_EQ(Report(), (std::vector<std::string>{
                          "A;1;---;---;-- -- --;", "B;2;1;3;Да;", "--- Анализ данных ---",
                          "--- Мало времени работы на холостом ходу при прогретом двигателе "
                          "(более 80 градусов) для анализа ---"}));
}

TEST_F(AnalysisReportTest, NoThresholdPassedGivesGridAndHeadingOnly) {
  EXPECT_EQ(Report(), (std::vector<std::string>{"A;1;---;---;-- -- --;", "B;2;1;3;Да;",
                                                "--- Анализ данных ---"}));
}

TEST_F(AnalysisReportTest, ThresholdItselfAddsNothing) {
  // The comparison is strict: 5 > 5 adds nothing, while 5.01 adds the fourth line.
  stats[199] = 5;
  EXPECT_EQ(Report().size(), 3u);
  stats[199] = 5.01;
  ASSERT_EQ(Report().size(), 4u);
  EXPECT_EQ(Report().back(),
            "--- Очень бедная смесь на холостом ходу - проверьте отсутствие подсоса воздуха ---");
}

TEST_F(AnalysisReportTest, UnboundGroupGetsNoLinesWhateverItsStatistics) {
  // Only the group row decides: rows 199 and 203 are still bound themselves, yet their verdicts
  // vanish because both name row 8 as their group.
  table[8].paramIndex = AbsentParameter;
  stats[199] = 50;
  stats[203] = 50;
  EXPECT_EQ(Report().size(), 3u);
}

TEST_F(AnalysisReportTest, EveryVerdictInTableOrder) {
  for (std::size_t row : {199u, 203u, 158u, 153u, 171u, 177u, 61u, 62u, 154u, 59u, 60u, 173u,
                          179u, 65u, 66u, 176u, 182u, 156u, 69u, 70u, 174u, 180u}) {
    // Above the highest threshold in the verdict table, which is 20, so all 22 verdicts appear.
    stats[row] = 1000;
  }
  const auto lines = Report();
  ASSERT_EQ(lines.size(), 3u + 22u);
  // Verdict n stands at lines[3 + n], in the order of the verdict table and not of the statistic
  // rows: index 3 is statistic 153 and index 6 is statistic 61.
  EXPECT_EQ(lines[3 + 1],
            "--- Очень богатая смесь на холостом ходу - проверьте форсунки и регулятор давления "
            "топлива ---");
  EXPECT_EQ(lines[3 + 3],
            "--- Отклонение от нормы: большая амплетуда колебаний УОЗ на холостом ходу ---");
  EXPECT_EQ(lines[3 + 6],
            "--- Отклонение от нормы: УОЗ на холостом ходу часто близка к минимальному "
            "значению---");
  EXPECT_EQ(lines.back(),
            "--- Отклонение от нормы: большие скачки длительности впрыска на холостом ходу ---");
}

}  // namespace
}  // namespace kovir
