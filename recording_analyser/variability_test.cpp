/*
 * Checks the variability figures on hand-made columns, then the grid of three graphs and the way a
 * list item becomes a graph. The table cases call ComputeVariability directly and compare entries
 * 0 to 10, while the grid tests go through VariabilityAnalysis and read labels and formatted
 * values. The last test writes two recordings to disk and loads them, because a graph's caption
 * depends on the set its series comes from.
 */
#include "recording_analyser/variability.h"

#include <gtest/gtest.h>

#include "platform/number_format.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "recordfile/record_analiz_file.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recording_analyser/rule_test_data.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using testing::MakeDataSet;
using testing::OneColumn;
using testing::Sample;

struct VariabilityCase {
  std::string name;
  std::vector<long double> values;
  std::int32_t start;
  std::int32_t stop;
  std::vector<long double> expected;  // entries 0..10
};

void PrintTo(const VariabilityCase& c, std::ostream* os) { *os << c.name; }

// In {0, 5, 15} the step from 0 is skipped, 5 to 15 is 200 % and falls in the last band, and MIN
// 5, MAX 15, mean 10 give DELTA 10 and PROC 100. In the cut range start -1 reads as 0, so 3 adds
// no change and 3 to 6 is the single 100 % step.
const VariabilityCase VariabilityCases[] = {
    {"StopNotAfterStartProcessesNothing", {1, 2, 3}, 2, 2, {999999, -999999, 0, 0, 0, 999999, -999999, 0, 0, 0, 0}},
    {"StartOnlySuppliesTheEarlierValue", {100, 7}, 0, 1, {7, 7, 7, 0, 0, 93, 93, 0, 0, 1, 0}},
    {"ConstantColumn", {4, 4, 4}, 0, 2, {4, 4, 4, 0, 0, 999999, 0, 0, 0, 0, 0}},
    {"TwentyPercentRise", {10, 12}, 0, 1, {12, 12, 12, 0, 0, 20, 20, 1, 0, 0, 0}},
    {"FiftyPercentFallEndsItsBand", {10, 5}, 0, 1, {5, 5, 5, 0, 0, 50, 50, 0, 1, 0, 0}},
    {"HalfPercentIsNotASmallestChange", {10, 10.05L}, 0, 1,
     {10.05L, 10.05L, 10.05L, 0, 0, 999999, static_cast<double>(std::fabs(10.0 - 10.05) * 100 / 10), 0, 0, 0, 0}},
    {"FallFromANegativeValueIsAPositiveChange", {-10, -12}, 0, 1, {-12, -12, -12, 0, 0, 20, 20, 1, 0, 0, 0}},
    {"ZeroEarlierValueSkipsTheChange", {0, 5, 15}, 0, 2, {5, 15, 10, 10, 100, 200, 200, 0, 0, 0, 1}},
    {"RangeCutToTheLoadedRows", {3, 6}, -1, 65535, {3, 6, 4.5L, 3, 300 / 4.5L, 100, 100, 0, 0, 1, 0}},
};

class VariabilityTest : public ::testing::TestWithParam<VariabilityCase> {};

TEST_P(VariabilityTest, Entries) {
  const VariabilityCase& c = GetParam();
  const auto data = OneColumn(c.values);
  ColumnStats stats = MakeColumnStats();
  // Entry 11 lies just past the variability figures; the 42 must survive the computation.
  stats[11] = 42;
  ComputeVariability(data.set, c.start, c.stop, 1, stats);
  for (std::size_t k = 0; k < c.expected.size(); ++k) {
    // Both sides are narrowed to double because the figures are gathered in doubles, so 10.05L
    // would not match otherwise.
    EXPECT_EQ(static_cast<double>(stats[k]), static_cast<double>(c.expected[k])) << "entry " << k;
  }
  EXPECT_EQ(stats[11], 42.0L);
}

INSTANTIATE_TEST_SUITE_P(Ranges, VariabilityTest, ::testing::ValuesIn(VariabilityCases),
                         [](const auto& info) { return info.param.name; });

TEST(Variability, MeanHalvedPastTwoHundred) {
  // Record 0 is only the earlier value, so 202 records count 201 and trigger the halving exactly
  // once: 2512.5 / 2 over 100.5 is 12.5.
  const auto data = OneColumn(std::vector<long double>(202, 12.5L));
  ColumnStats stats = MakeColumnStats();
  ComputeVariability(data.set, 0, 201, 1, stats);
  EXPECT_EQ(stats[2], 12.5L);
}

TEST(Variability, GridOfThreeGraphs) {
  const auto data1 = OneColumn({10, 12});
  const auto data2 = MakeDataSet({{{"Q", 10}}, {{"Q", 5}}});
  // Graph C starts and stops at record 1, so it processes nothing and shows the start values.
  const std::vector<VariabilityGraph> graphs = {
      {&data1.set, 1, 0, 1, "A"},
      {&data2.set, 1, 0, 1, "B"},
      {&data1.set, 1, 1, 1, "C"},
  };
  ColumnStats stats = MakeColumnStats();
  const StatsGrid grid = VariabilityAnalysis(graphs, stats, ',');
  EXPECT_EQ(grid.rowCount, 34);
  ASSERT_EQ(grid.rows.size(), 33u);
  EXPECT_EQ(grid.rows[0].row, 1);
  EXPECT_EQ(grid.rows[0].label, "MIN A");
  EXPECT_EQ(grid.rows[7].label, "-3- A");
  // Index 7 is the band above 10 up to 25 %, which the 20 % rise from 10 to 12 enters.
  EXPECT_EQ(grid.rows[7].value, "1");
  EXPECT_EQ(grid.rows[11].row, 12);
  EXPECT_EQ(grid.rows[11].label, "MIN B");
  EXPECT_EQ(grid.rows[19].label, "-4- B");
  // Index 19 is 11 + 8, B's band up to 50 %: the fall from 10 to 5 is exactly 50 % and still
  // belongs to it.
  EXPECT_EQ(grid.rows[19].value, "1");
  EXPECT_EQ(grid.rows[32].row, 33);
  EXPECT_EQ(grid.rows[32].label, "-6- C");
  EXPECT_EQ(grid.rows[22].value, "999999");
  EXPECT_EQ(grid.rows[23].value, "-999999");
  EXPECT_EQ(stats[0], 999999.0L);  // the last graph's results stay
}

// A battery recorded as the floats 13.2 and 14.2: MIN and MAX read as recorded, the mean and the
// delta keep fifteen digits.
TEST(Variability, MinAndMaxReadAsRecordedWhileComputedFiguresKeepFifteenDigits) {
  // The first sample only supplies the earlier value, so 13.2 is given twice to count in MIN.
  const auto data = OneColumn({13.2F, 13.2F, 14.2F, 13.7F});
  const std::vector<VariabilityGraph> graphs = {{&data.set, 1, 0, 3, "UBAT"}};
  ColumnStats stats = MakeColumnStats();
  const StatsGrid grid = VariabilityAnalysis(graphs, stats, ',');
  ASSERT_GE(grid.rows.size(), 4u);
  EXPECT_EQ(grid.rows[0].value, "13,2");
  EXPECT_EQ(grid.rows[1].value, "14,2");
  EXPECT_EQ(grid.rows[2].value, FormatGeneral(stats[2], ','));
  EXPECT_EQ(grid.rows[3].value, FormatGeneral(stats[3], ','));
  // Both floats fall short of their decimal text by the same amount, so the errors cancel in the
  // difference.
  EXPECT_EQ(grid.rows[3].value, "1") << "the delta of the two floats is exactly 1";
}

// A recording of three samples whose columns carry these keys, value = 100 * sample + column.
std::string RecordingBytesOfKeys(const std::vector<std::string>& keys) {
  std::string bytes;
  for (int sample = 0; sample < 3; ++sample) {
    for (std::size_t column = 0; column < keys.size(); ++column) {
      TRecordAnalizFile record;
      record.time = sample;
      record.key = keys[column];
      record.value = 100.0L * sample + column;
      record.slot = static_cast<std::int32_t>(column);
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  return bytes;
}

TEST(Variability, Data2GraphIsCaptionedFromItsOwnKey) {
  kovir::testing::TempFolder folder;
  DataSetLoader loader({}, [](std::string_view key) { return std::string(key); });
  loader.LoadData1(folder.Write("a.apm", RecordingBytesOfKeys({"TIME", "UBAT", "FREQ"})));
  loader.LoadData2(folder.Write("b.apm", RecordingBytesOfKeys({"TIME", "TOG"})));
  // ДАТА2's items follow ДАТА1's, so this is column 1 of ДАТА2, TOG; ДАТА1 has UBAT in column 1,
  // so a lookup in the wrong set would show.
  const int data2Item = loader.Data1ItemCount() + 1;
  const auto graph = VariabilityGraphOf(loader, ComparisonSeries(loader, data2Item), 0, 2);
  ASSERT_TRUE(graph.has_value());
  EXPECT_EQ(graph->set, &loader.Data2());
  EXPECT_EQ(graph->column, 1);
  EXPECT_EQ(graph->caption, GetParameterCaption("TOG"));
  const auto data1Graph = VariabilityGraphOf(loader, ComparisonSeries(loader, 2), 0, 2);
  ASSERT_TRUE(data1Graph.has_value());
  EXPECT_EQ(data1Graph->set, &loader.Data1());
  EXPECT_EQ(data1Graph->caption, GetParameterCaption("FREQ"));
  // Item 99 is past both lists and -1 stands for no choice; neither yields a graph.
  EXPECT_FALSE(VariabilityGraphOf(loader, ComparisonSeries(loader, 99), 0, 2).has_value());
  EXPECT_FALSE(VariabilityGraphOf(loader, ComparisonSeries(loader, -1), 0, 2).has_value());
}

}  // namespace
}  // namespace kovir::recording_analyser
