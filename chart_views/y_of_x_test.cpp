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
