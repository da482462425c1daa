/*
 * Runs both value statistics on small recordings written to a temporary folder and loaded through
 * a real DataSetLoader. Tests set the marks through SetValueMark or directly and find rows of the
 * returned update by row number. The numbers follow from the layout: five rows per column after
 * the header, X first and then Y, ДАТА1 before ДАТА2, with the count row last.
 */
#include "recording_analyser/value_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_analyser/captions/parameter_captions.h"
#include "recording_analyser/views_test_data.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using chart_views::ValueMarks;
using testing::KdKey;
using testing::KdRecording;

// ДАТА1: time, X, Y; a bottom axis from 0 to 40 (span 40) rounds X to tenths.
const std::vector<testing::SampleValues> StatisticsData1Rows = {
    {0, 10, 1}, {1, 12.5, 2}, {2, 13, 3}, {3, 14, 4}, {4, 16, 5}, {5, 40, 6}, {6, -3, 7},
};
constexpr std::int32_t Span40 = 40;
// X is ДАТА1's column 1, as the X list's item "X" stands for it.
constexpr chart_views::ParameterColumn XColumn = 1;

class ValueStatisticsTest : public ::testing::Test {
 protected:
  // ДАТА2 stays unloaded here, so only the test that loads it sees a second block.
  void SetUp() override { loader.LoadData1(folder.Write("d1.apm", KdRecording(StatisticsData1Rows))); }

  // The pointer refers into update.rows, so the update must outlive it; a row the update does not
  // carry gives null.
  const StatsGridRow* Row(const ValueStatsUpdate& update, int row) const {
    for (const StatsGridRow& r : update.rows) {
      if (r.row == row) return &r;
    }
    return nullptr;
  }

  kovir::testing::TempFolder folder;
  DataSetLoader loader;
  ColumnStats stats1 = MakeColumnStats();
  ColumnStats stats2 = MakeColumnStats();
  ValueMarks marks;
};

TEST_F(ValueStatisticsTest, MarksOnChart2GiveTheRangeAndItsPageCaption) {
  ASSERT_FALSE(SetValueMark(marks, ValueMark::Start, true, true, 12.5).has_value());
  ASSERT_FALSE(SetValueMark(marks, ValueMark::End, true, true, 14).has_value());
  EXPECT_EQ(marks.ProcessingCaption(), "Обработка (от 12,5 до 14)");

  const ValueStatsUpdate update = ValueRangeStatistics(loader, marks, XColumn, Span40, stats1, stats2, ',');
  EXPECT_EQ(update.tabCaption, "Обработка (от 12,5 до 14) значения");
  EXPECT_EQ(update.page, 3);
  ASSERT_EQ(update.rowCount, 12);  // header, two columns of five rows, the count row
  const std::string y = GetParameterCaption(KdKey(100, 2));
  ASSERT_NE(Row(update, 6), nullptr);
  // X 12.5, 13 and 14 lie in the range, both ends included, and their Y values 2, 3 and 4 give MIN
  // 2, MAX 4 and a count of 3.
  EXPECT_EQ(Row(update, 6)->label, "D1:MIN " + y);
  EXPECT_EQ(Row(update, 6)->value, "2");
  EXPECT_EQ(Row(update, 7)->value, "4");
  ASSERT_NE(Row(update, 11), nullptr);  // right after the ДАТА1 block: no ДАТА2
  EXPECT_EQ(Row(update, 11)->label, "Количество записей");
  EXPECT_EQ(Row(update, 11)->value, "3");
}

TEST_F(ValueStatisticsTest, NegativeMarksRunWhenStartIsBelowEnd) {
  SetValueMark(marks, ValueMark::Start, false, true, -5);
  SetValueMark(marks, ValueMark::End, false, true, 10);
  EXPECT_EQ(marks.ProcessingStartValue, -5);
  const ValueStatsUpdate update = ValueRangeStatistics(loader, marks, XColumn, Span40, stats1, stats2, ',');
  ASSERT_TRUE(update.tabCaption.has_value());
  EXPECT_EQ(*update.tabCaption, "Обработка (от -5 до 10) значения");
  EXPECT_EQ(Row(update, 11)->value, "2");  // X -3 and 10
}

TEST_F(ValueStatisticsTest, ReversedMarksRewriteOnlyTheCountRow) {
  marks.ProcessingStartValue = 12.5;
  marks.ProcessingEndValue = 14;
  ValueRangeStatistics(loader, marks, XColumn, Span40, stats1, stats2, ',');
  // Start now equals the end at 14, and the strict comparison refuses the run just as it would for
  // a start above the end.
  marks.ProcessingStartValue = 14;
  const ValueStatsUpdate update = ValueRangeStatistics(loader, marks, XColumn, Span40, stats1, stats2, ',');
  EXPECT_FALSE(update.tabCaption.has_value());
  EXPECT_FALSE(update.rowCount.has_value());
  // Only the last grid row comes back, taken from the figures the first call left in stats1.
  ASSERT_EQ(update.rows.size(), 1u);
  EXPECT_EQ(update.rows[0].row, 11);
  EXPECT_EQ(update.rows[0].value, "3");  // the count of the last value operation
  EXPECT_EQ(update.page, 3);
}

TEST_F(ValueStatisticsTest, Chart2WithoutAShownLineHasNoValueToMark) {
  marks.ProcessingStartValue = 1;
  const auto error = SetValueMark(marks, ValueMark::Start, true, false, 7);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "'' is not a valid floating point value");
  // A refused mark leaves the earlier value in place.
  EXPECT_EQ(marks.ProcessingStartValue, 1);
}

TEST_F(ValueStatisticsTest, Chart2MarkIsTheLabelValueChart3MarkTheGeneralFormat) {
  SetValueMark(marks, ValueMark::Start, true, true, 1234.5678);
  // The Chart2 mark keeps three decimals, as 1234.5678 becomes 1234.568, while the Chart3 mark
  // below keeps the value whole.
  EXPECT_EQ(marks.ProcessingStartValue, 1234.568);
  SetValueMark(marks, ValueMark::Start, false, true, 1234.5678);
  EXPECT_EQ(marks.ProcessingStartValue, 1234.5678);
}

TEST_F(ValueStatisticsTest, ValueBetweenTwoXTakesTheNextHigherX) {
  // 13.3 falls between X 13 and 14, so the single row at 14 with Y 4 is taken; its MIN is 4 and
  // its count 1.
  const ValueStatsUpdate update = ValueStatisticsAt(loader, false, 13.3, XColumn, Span40, stats1, stats2, ',');
  EXPECT_EQ(update.tabCaption, "Значение 14");
  EXPECT_EQ(update.page, 4);
  EXPECT_EQ(update.rowCount, 12);
  const std::string y = GetParameterCaption(KdKey(100, 2));
  EXPECT_EQ(Row(update, 6)->label, "D1:MIN " + y);
  EXPECT_EQ(Row(update, 6)->value, "4");
  EXPECT_EQ(Row(update, 11)->value, "1");
}

TEST_F(ValueStatisticsTest, ExtendedViewLabelsHaveNoPrefix) {
  const ValueStatsUpdate update = ValueStatisticsAt(loader, true, 13, XColumn, Span40, stats1, stats2, ',');
  EXPECT_EQ(Row(update, 6)->label, "MIN " + GetParameterCaption(KdKey(100, 2)));
}

TEST_F(ValueStatisticsTest, NoXAtOrAboveStopsWithItsMessage) {
  // The largest X is 40, so 41 finds nothing and the function returns before it computes any
  // statistics.
  const ValueStatsUpdate update = ValueStatisticsAt(loader, false, 41, XColumn, Span40, stats1, stats2, ',');
  ASSERT_TRUE(update.message.has_value());
  EXPECT_EQ(*update.message, NoValueAtOrAboveText(41, ','));
  EXPECT_FALSE(update.tabCaption.has_value());
  EXPECT_FALSE(update.rowCount.has_value());
  EXPECT_TRUE(update.rows.empty());
  EXPECT_EQ(update.page, -1);
}

TEST_F(ValueStatisticsTest, Data2BlockAndBothCountsWithData2Loaded) {
  // ECU type 200 gives ДАТА2 keys that differ from ДАТА1's, so the label check below shows which
  // set the caption came from.
  loader.LoadData2(folder.Write("d2.apm", KdRecording({{0, 13, 30}, {1, 14, 40}, {2, 14, 41}}, 200)));
  marks.ProcessingStartValue = 12.5;
  marks.ProcessingEndValue = 14;
  const ValueStatsUpdate update = ValueRangeStatistics(loader, marks, XColumn, Span40, stats1, stats2, ',');
  // Header, four columns of five rows and the count row make 22; ДАТА2's Y block starts at 1 + 3 *
  // 5 = 16.
  EXPECT_EQ(update.rowCount, 22);
  EXPECT_EQ(Row(update, 16)->label, "D2:MIN " + GetParameterCaption(KdKey(200, 2)));
  EXPECT_EQ(Row(update, 16)->value, "30");
  EXPECT_EQ(Row(update, 21)->label, "Количество записей");
  EXPECT_EQ(Row(update, 21)->value, "3 / 3");  // ДАТА1's 3, then ДАТА2's 3
}

}  // namespace
}  // namespace kovir::recording_analyser
