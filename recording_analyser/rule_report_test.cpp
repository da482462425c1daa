/*
 * Checks report lines, grid values, counts and page decisions against result arrays in which just
 * a few entries are set. Results builds such an array, ReportCases feeds one parameterised test of
 * memo lines and critical count, and the separate tests cover row positions, dashes, number
 * format, status text and the combination of two sets. Texts are compared whole, so odd blanks and
 * spellings are part of what is fixed.
 */
#include "recording_analyser/rule_report.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "recording_analyser/rule_analysis.h"

namespace kovir::recording_analyser {
namespace {

// Unlisted entries stay 0, which leaves their times untested and their groups empty. A case for a
// percentage must therefore also set the group count, as {26, 100} does for {28, 10}.
RuleArray Results(const std::map<int, long double>& entries) {
  RuleArray results{};
  for (const auto& [k, v] : entries) results[k] = v;
  return results;
}

// The name also becomes the GoogleTest case name, so it must be unique and hold only letters,
// digits and underscores.
struct ReportCase {
  std::string name;
  DataSetId set;
  std::map<int, long double> entries;
  std::vector<std::string> memoLines;  // after the header line
  int criticalCount;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// The pointer is constant-initialised, so it is ready when the dynamic initialisation of
// ReportCases builds strings from it.
const char* const LowVoltageCritical =
    "Критическая ошибка! Есть большое время работы на пониженном напряжении в бортовой сети. Проверьте "
    "генератор и энергобаланс автомобиля";

// Values sit on and just beside the limits: 20 gives no line, 20.25 is critical. Quarters are
// exact in binary, so rounding cannot blur a comparison. Groups of 100 make the entry equal its
// percentage, so {28, 5} is 5%. In the last case 1 of 4 samples is 25%, and the map sorts its
// keys, so the expected order shows the table's order and not that of the initialiser.
const ReportCase ReportCases[] = {
    {"AllZeroWritesOnlyTheHeader", DataSetId::Data1, {}, {}, 0},
    {"TimeExactlyAtTheLimitGivesNoLine", DataSetId::Data1, {{0, 20}}, {}, 0},
    {"TimeAboveTheLimitIsCritical", DataSetId::Data1, {{0, 20.25L}}, {LowVoltageCritical}, 1},
    {"SmallTimeGivesTheNote", DataSetId::Data1, {{0, 0.25L}},
     {"Есть небольшое время работы на пониженном напряжении в бортовой сети"}, 0},
    {"NegativeTimeGivesTheNote", DataSetId::Data2, {{2, -0.25L}},
     {"Есть небольшое время работы на повышенном напряжении в бортовой сети"}, 0},
    {"VeryLowImpulseCriticalKeepsItsDoubleBlank", DataSetId::Data1, {{5, 2.25L}},
     {"Критическая ошибка! Есть работа с импульсами очень пониженного  напряжении в бортовой сети. Проверьте "
      "генератор и энергобаланс автомобиля"},
     1},
    {"IdleSwingNoteKeepsItsTrailingBlank", DataSetId::Data1, {{9, 1}},
     {"Есть небольшое время работы с колебаниями оборотов на холостом ходу "}, 0},
    {"ColdEngineShareIsANoteNotCritical", DataSetId::Data1, {{40, 100}, {41, 30}},
     {"Большой процент работы в режиме холодного двигателя (меньше 40)."}, 0},
    {"ReducedShortTrimShareGivesTheNote", DataSetId::Data1, {{26, 100}, {28, 10}},
     {"Небольшой процент работы в режиме уменьшаной топливоподачии по краткосрочной коррекциии."}, 0},
    {"ReducedShortTrimShareAtTheLowerBandLimitGivesNoLine", DataSetId::Data1, {{26, 100}, {28, 5}}, {}, 0},
    {"ReducedShortTrimShareOfExactlyTwentyGivesNoLine", DataSetId::Data1, {{26, 100}, {28, 20}}, {}, 0},
    {"StronglyIncreasedLongTrimShareIsCritical", DataSetId::Data1, {{32, 100}, {37, 11}},
     {"Критическая ошибка! Большой процент работы в режиме сильно увеличенной топливоподачии по долгосрочной "
      "коррекциии."},
     1},
    {"ShareOfAGroupWithoutSamplesIsNotTested", DataSetId::Data1, {{17, 50}}, {}, 0},
    {"LinesFollowTheTableOrder", DataSetId::Data2, {{60, 21}, {0, 21}, {14, 4}, {17, 1}},
     {LowVoltageCritical, "Критическая ошибка! Большой процент работы в режиме неработающего ДК1.",
      "Критическая ошибка! Фактор старения нейтрализатора больше 0.45."},
     3},
};

class RuleReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(RuleReportTest, Lines) {
  const ReportCase& c = GetParam();
  const RuleReport report = WriteRuleReport(Results(c.entries), c.set, ',');
  // The case lists leave the header out, so it is put in front here according to the set.
  std::vector<std::string> expected{c.set == DataSetId::Data1 ? "Результат анализа ДАТА1." : "Результат анализа ДАТА2."};
  expected.insert(expected.end(), c.memoLines.begin(), c.memoLines.end());
  EXPECT_EQ(report.memoLines, expected);
  EXPECT_EQ(report.criticalCount, c.criticalCount);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, RuleReportTest, ::testing::ValuesIn(ReportCases),
                         [](const auto& info) { return info.param.name; });

// Index i in rows is grid row i + 1 for this set. Entry 28 over group 26 gives 10 * 100 / 100 =
// "10"; its neighbour rows[24] shows "0" because the group has samples but its own entry is 0,
// while rows[14] belongs to an empty group and shows dashes.
TEST(RuleReport, Data1GridRowsFromRowOne) {
  const RuleReport report = WriteRuleReport(Results({{0, 1.5L}, {26, 100}, {28, 10}}), DataSetId::Data1, ',');
  EXPECT_EQ(report.gridRowCount, 60);
  EXPECT_TRUE(report.clearsMemo);
  ASSERT_EQ(report.rows.size(), 55u);
  EXPECT_EQ(report.rows[0].row, 1);
  EXPECT_EQ(report.rows[0].caption, "ДАТА1: Время при пониженном напряжении в бортовой сети");
  EXPECT_EQ(report.rows[0].value, "1,5");
  EXPECT_EQ(report.rows[25].row, 26);
  EXPECT_EQ(report.rows[25].caption,
            "ДАТА1: Процент работы в режиме уменьшаной топливоподачии по краткосрочной коррекциии");
  EXPECT_EQ(report.rows[25].value, "10");
  EXPECT_EQ(report.rows[24].value, "0");
  EXPECT_EQ(report.rows[14].value, "- - -");  // no oxygen-sensor samples
  EXPECT_EQ(report.rows[54].row, 55);
  EXPECT_EQ(report.rows[54].caption,
            "ДАТА1: Время работы когда фактор старения нейтрализатора больше 0.45");
}

TEST(RuleReport, AllZeroShowsDashesForEveryShare) {
  const RuleReport report = WriteRuleReport(Results({}), DataSetId::Data1, ',');
  int dashes = 0;
  for (const auto& row : report.rows) {
    if (row.value == "- - -") {
      ++dashes;
    } else {
      EXPECT_EQ(row.value, "0") << row.row;
    }
  }
  // The 20 rows 15-34, the 5 rows 37-41 and the 4 rows 42-45 make 29 percentages; the other 26 of
  // the 55 rows are times and show "0".
  EXPECT_EQ(dashes, 5 * 5 + 4);  // rows 15-34, 37-41 and 42-45
  EXPECT_EQ(report.criticalCount, 0);
  // The memo holds one line, the header, and ДАТА1 needs more than one to show the page.
  EXPECT_FALSE(ShowsReportPage(DataSetId::Data1, report.memoLines.size()));
  EXPECT_EQ(RuleReportStatus(DataSetId::Data1, "a.apm", 0), "Открытие файла ДАТА1(Завершено): a.apm");
}

// The last row is 61 + 54 = 115. The set is not critical and has no verdict, yet its page is
// shown, because for ДАТА2 the header line alone is enough.
TEST(RuleReport, Data2BlockFollowsAtRowSixtyOne) {
  const RuleReport report = WriteRuleReport(Results({{8, 2.25L}}), DataSetId::Data2, ',');
  EXPECT_EQ(report.gridRowCount, 120);
  EXPECT_FALSE(report.clearsMemo);
  EXPECT_EQ(report.rows.front().row, 61);
  EXPECT_EQ(report.rows.back().row, 115);
  EXPECT_EQ(report.rows[8].caption, "ДАТА2: Время работы на холостом ходу");
  EXPECT_EQ(report.rows[8].value, "2,25");
  EXPECT_TRUE(ShowsReportPage(DataSetId::Data2, report.memoLines.size()));
}

TEST(RuleReport, CriticalStatus) {
  const RuleReport report = WriteRuleReport(Results({{0, 20.25L}}), DataSetId::Data1, ',');
  EXPECT_EQ(RuleReportStatus(DataSetId::Data1, "a.apm", report.criticalCount),
            "Открытие файла ДАТА1(Завершено): Есть критические отклонения");
  // The count is passed by hand: any nonzero count replaces the file name with the warning.
  EXPECT_EQ(RuleReportStatus(DataSetId::Data2, "b.apm", 1),
            "Открытие файла ДАТА2(Завершено): Есть критические отклонения");
  EXPECT_TRUE(ShowsReportPage(DataSetId::Data1, report.memoLines.size()));
}

// After a load the page and the memo hold the reports of the sets now loaded, never one of a file
// loaded before.
TEST(RuleReport, LoadedReportsAreData1AndThenData2WhenLoaded) {
  const RuleArray data1 = Results({{0, 20.25L}});
  // Entry 60 at 21 adds a critical line, whereas entry 8 at 2.25 appears in the grid only, so the
  // second memo is its header and one verdict.
  const RuleArray data2 = Results({{8, 2.25L}, {60, 21}});
  const std::vector<RuleReport> alone = LoadedRuleReports(data1, std::nullopt, ',');
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].memoLines, (std::vector<std::string>{"Результат анализа ДАТА1.", LowVoltageCritical}));
  EXPECT_EQ(alone[0].gridRowCount, 60);
  EXPECT_EQ(alone[0].rows.front().caption, "ДАТА1: Время при пониженном напряжении в бортовой сети");

  const std::vector<RuleReport> both = LoadedRuleReports(data1, data2, ',');
  ASSERT_EQ(both.size(), 2u);
  // Adding the second set must leave the first report as it was when loaded alone.
  EXPECT_EQ(both[0].memoLines, alone[0].memoLines);
  EXPECT_EQ(both[1].memoLines, (std::vector<std::string>{"Результат анализа ДАТА2.",
                                                         "Критическая ошибка! Фактор старения нейтрализатора больше 0.45."}));
  EXPECT_EQ(both[1].criticalCount, 1);
  EXPECT_EQ(both[1].gridRowCount, 120);
  EXPECT_EQ(both[1].rows.front().row, 61);
  EXPECT_EQ(both[1].rows[8].value, "2,25");
}

// 1 * 100 / 3 is cut to 15 significant digits: two before the separator and thirteen after it.
TEST(RuleReport, FifteenSignificantDigits) {
  const RuleReport report = WriteRuleReport(Results({{14, 3}, {15, 1}}), DataSetId::Data1, ',');
  EXPECT_EQ(report.rows[14].value, "33,3333333333333");
}

}  // namespace
}  // namespace kovir::recording_analyser
