#include "chart_views/y_of_x.h"

#include <gtest/gtest.h>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

// Column 0 is X, column 1 is Y, column 2 the limit parameter.
const TestDataSet Data1({{2, 1, 2, 1, 3}, {10, 11, 12, 13, 14}, {5, 50, 7, 70, 6}});

TEST(YOfXLine, PointsRunByXAndEqualXKeepTheirRowOrder) {
  EXPECT_EQ(YOfXLine(Data1, 0, 4, 0, 1), (ChartPoints{{1, 11}, {1, 13}, {2, 10}, {2, 12}, {3, 14}}));
}

TEST(CollectPairs, PairsStayInRowOrderForTheMethods) {
  EXPECT_EQ(CollectPairs(Data1, 1, 3, 0, 1), (ChartPoints{{1, 11}, {2, 12}, {1, 13}}));
}

TEST(YOfXLine, AnEndBelowTheStartGivesNoPoints) { EXPECT_TRUE(YOfXLine(Data1, 3, 2, 0, 1).empty()); }

TEST(YOfXLine, ARangeIsCutToTheLoadedRows) {
  EXPECT_EQ(CollectPairs(Data1, -5, 100, 0, 1).size(), 5u);
  TestDataSet partly({{1, 2, 3}, {4, 5, 6}});
  partly.LoadedUpTo(1);
  EXPECT_EQ(CollectPairs(partly, 0, 2, 0, 1), (ChartPoints{{1, 4}, {2, 5}}));
}

TEST(YOfXLine, ASingleRowRangeGivesOnePoint) {
  EXPECT_EQ(YOfXLine(Data1, 2, 2, 0, 1), (ChartPoints{{2, 12}}));
}

// A recording's gap breaks a Y=F(x) line: the pairs of each stretch without a gap run by X on
// their own, the stretches in row order, a break between them at the largest X before it.
TEST(YOfXLine, BreaksWhereTheRecordingHasAGap) {
  // Column 0 is X, column 1 is Y (ten times X), column 2 the limit parameter.
  const auto set = [] { return TestDataSet({{1, 3, 2, 5, 4, 6}, {10, 30, 20, 50, 40, 60}, {0, 0, 0, 9, 0, 0}}); };
  const LimitVariable limit{true, 2, 0, 0};  // row 3 does not pass
  const struct {
    const char* name;
    TestDataSet data;
    std::int64_t start;
    bool limited;
    ChartPoints line;
  } cases[] = {
      {"no gap: every pair by X", set(), 0, false, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}}},
      {"a gap before row 3", set().GapBeforeRow(3), 0, false,
       {{1, 10}, {2, 20}, {3, 30}, GapAt(3), {4, 40}, {5, 50}, {6, 60}}},
      {"stretches that overlap in X", set().GapBeforeRow(2), 0, false,
       {{1, 10}, {3, 30}, GapAt(3), {2, 20}, {4, 40}, {5, 50}, {6, 60}}},
      {"a row without a sample: a tick is no gap", set().WithoutSample(3), 0, false,
       {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {6, 60}}},
      {"three rows without a sample: a step of a second", set().WithoutSample(1).WithoutSample(2).WithoutSample(3),
       0, false, {{1, 10}, GapAt(1), {4, 40}, {6, 60}}},
      {"two gaps", set().GapBeforeRow(2).GapBeforeRow(4), 0, false,
       {{1, 10}, {3, 30}, GapAt(3), {2, 20}, {5, 50}, GapAt(5), {4, 40}, {6, 60}}},
      {"a gap before the first row of the range", set().GapBeforeRow(3), 3, false, {{4, 40}, {5, 50}, {6, 60}}},
      {"the row after the gap left out by the limit", set().GapBeforeRow(3), 0, true,
       {{1, 10}, {2, 20}, {3, 30}, GapAt(3), {4, 40}, {6, 60}}},
      {"rows without a sample at both ends", set().WithoutSample(0).WithoutSample(5), 0, false,
       {{2, 20}, {3, 30}, {4, 40}, {5, 50}}},
      {"a row without a sample within a usual step of two rows", set().UsualStep(2).WithoutSample(3), 0, false,
       {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {6, 60}}},
      {"two rows without a sample within twice a usual step of two rows",
       set().UsualStep(2).WithoutSample(1).WithoutSample(2), 0, false, {{1, 10}, {4, 40}, {5, 50}, {6, 60}}},
      {"three rows without a sample: a whole usual step of two rows missing",
       set().UsualStep(2).WithoutSample(1).WithoutSample(2).WithoutSample(3), 0, false,
       {{1, 10}, GapAt(1), {4, 40}, {6, 60}}},
  };
  for (const auto& c : cases) {
    const RowTest passes = [&](std::int64_t r) { return !c.limited || RowPassesLimit(limit, c.data, r); };
    EXPECT_EQ(YOfXLine(c.data, c.start, 5, 0, 1, passes), c.line) << c.name;
  }
}

// The pairs the processing methods take carry no break and no value of a tick without a sample.
TEST(CollectPairs, ARowWithoutASampleGivesNoPairAndAGapNoBreak) {
  const TestDataSet set = TestDataSet({{2, 1, 0, 3}, {12, 11, 0, 13}}).WithoutSample(2).GapBeforeRow(1);
  EXPECT_EQ(CollectPairs(set, 0, 3, 0, 1), (ChartPoints{{2, 12}, {1, 11}, {3, 13}}));
}

TEST(RowPassesLimit, UncheckedPassesEveryRowWhateverTheBounds) {
  const LimitVariable limit{false, 2, 10, 0};
  for (std::int64_t row = 0; row < 5; ++row) EXPECT_TRUE(RowPassesLimit(limit, Data1, row));
}

TEST(RowPassesLimit, BothBoundsAreInclusive) {
  const LimitVariable limit{true, 2, 6, 50};
  EXPECT_EQ(CollectPairs(Data1, 0, 4, 0, 1, [&](std::int64_t r) { return RowPassesLimit(limit, Data1, r); }),
            (ChartPoints{{1, 11}, {2, 12}, {3, 14}}));
}

TEST(RowPassesLimit, AMinimumAboveTheMaximumGivesNoPoints) {
  const LimitVariable limit{true, 2, 60, 5};
  EXPECT_TRUE(YOfXLine(Data1, 0, 4, 0, 1, [&](std::int64_t r) { return RowPassesLimit(limit, Data1, r); }).empty());
}

TEST(RowPassesLimit, AData2RowIsJudgedByTheData1RowOfTheSameIndex) {
  const TestDataSet data2({{100, 200, 300, 400, 500, 600}, {1, 2, 3, 4, 5, 6}});
  const LimitVariable limit{true, 2, 40, 80};  // first set's rows 1 and 3 pass
  const auto passes = [&](std::int64_t r) { return RowPassesLimit(limit, Data1, r); };
  // Row 5 lies past the first set's rows: it has no limit value and is not plotted.
  EXPECT_EQ(CollectPairs(data2, 0, 5, 0, 1, passes), (ChartPoints{{200, 2}, {400, 4}}));
}

TEST(RowPassesLimit, TheBoundsCompareTheExtendedValue) {
  const TestDataSet data({{5.000000000000000001L, 0}});
  EXPECT_FALSE(RowPassesLimit(LimitVariable{true, 0, 0, 5}, data, 0));
  EXPECT_TRUE(RowPassesLimit(LimitVariable{true, 0, 5, 6}, data, 0));
}

}  // namespace
}  // namespace kovir::chart_views
