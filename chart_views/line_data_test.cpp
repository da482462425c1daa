#include "chart_views/line_data.h"

#include <gtest/gtest.h>

#include <string>

#include "chart_views/test_data_set.h"
#include "testing/case_name.h"

namespace kovir::chart_views {
namespace {

struct SpikeCase {
  const char* name;
  long double p, v, q;
  long double drawn;
};

void PrintTo(const SpikeCase& c, std::ostream* os) { *os << c.name; }

class SpikeFilter : public ::testing::TestWithParam<SpikeCase> {};

TEST_P(SpikeFilter, DrawsTheRecordOrThePreviousOne) {
  const SpikeCase& c = GetParam();
  EXPECT_EQ(FilterSpike(c.p, c.v, c.q), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, SpikeFilter,
    ::testing::Values(SpikeCase{"Spike", 10, 100, 10, 10}, SpikeCase{"Drop", 10, 0, 10, 10},
                      SpikeCase{"StepUp", 10, 100, 100, 100}, SpikeCase{"Rise", 10, 11, 12, 11},
                      SpikeCase{"SpikeFromZero", 0, 5, 0, 0}, SpikeCase{"AllZero", 0, 0, 0, 0},
                      SpikeCase{"ExactlyThreeTimes", 10, 30, 10, 10}, SpikeCase{"JustBelowThreeTimes", 10, 29.99L, 10, 29.99L},
                      SpikeCase{"ExactlyAThird", 30, 10, 30, 30}, SpikeCase{"NegativeSpikeByMagnitude", 10, -100, 10, 10}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

TEST(KeyedFilteredLinePoints, RowsWithoutAKeyGiveNoPointAndTheNextPointsCloseUp) {
  TestDataSet set({{1, 2, 3, 4, 5, 6}});
  set.Unkey(3, 0).Unkey(4, 0);
  const ChartPoints points = KeyedFilteredLinePoints(set, 0);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[3], (ChartPoint{3, 6}));  // row 5 at X = 3
}

TEST(KeyedFilteredLinePoints, FilterReadsTheStoredNeighboursNeverAReplacedValue) {
  // Row 1 is a spike and is drawn as 10; row 2 is judged against the stored 100 of row 1, not
  // against the 10 drawn for it, so it is a drop and is drawn as 100.
  const TestDataSet set({{10, 100, 10, 100, 10}});
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({10, 10, 100, 10, 10}));
}

TEST(KeyedFilteredLinePoints, FirstAndLastRowsAreNeverFiltered) {
  const TestDataSet set({{1000, 1, 1, 1000}});
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({1000, 1, 1, 1000}));
}

TEST(KeyedFilteredLinePoints, NeighboursWithoutAKeyStillJudgeARecord) {
  TestDataSet set({{10, 100, 10}});
  set.Unkey(0, 0).Unkey(2, 0);
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({10}));
}

TEST(KeyedFilteredLinePoints, ReadsOnlyTheLoadedRowsAndTheLastLoadedRowIsUnfiltered) {
  TestDataSet set({{10, 10, 100, 10, 10}});
  set.LoadedUpTo(2);
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({10, 10, 100}));
}

TEST(KeyedFilteredLinePoints, NothingLoadedGivesNoPoints) {
  TestDataSet set({{1, 2}});
  set.LoadedUpTo(-1);
  EXPECT_TRUE(KeyedFilteredLinePoints(set, 0).empty());
}

TEST(KeyedFilteredLinePoints, LastRowBeyondTheTableStopsAtTheTable) {
  TestDataSet set({{1, 2, 3}});
  set.LoadedUpTo(65536);
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({1, 2, 3}));
}

TEST(KeyedFilteredLinePoints, ValuesAreNarrowedAfterTheExtendedFilter) {
  const TestDataSet set({{0.1L, 0.1L}});
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), PointsInOrder({0.1, 0.1}));
}

TEST(EveryRowLinePoints, ASingleSampleSpikeIsDrawnUnchanged) {
  const TestDataSet set({{10, 100, 10}});
  EXPECT_EQ(EveryRowLinePoints(set, 0), PointsInOrder({10, 100, 10}));
}

TEST(EveryRowLinePoints, EverySampleGivesAPointAtItsSampleNumberKeyOrNot) {
  TestDataSet set({{}, {1, 2, 3, 4}});
  set.Unkey(1, 1).Unkey(2, 1);
  EXPECT_EQ(EveryRowLinePoints(set, 1), PointsInOrder({1, 2, 3, 4}));
}

TEST(EveryRowLinePoints, ReadsOnlyTheLoadedSamples) {
  TestDataSet set({{1, 2, 3, 4}});
  set.LoadedUpTo(1);
  EXPECT_EQ(EveryRowLinePoints(set, 0), PointsInOrder({1, 2}));
}

// A recording's time without a sample: no line is drawn across it, and no point is made for it.
TEST(EveryRowLinePoints, RowsWithoutASampleGiveOneBreakAndNoPoint) {
  const TestDataSet set = TestDataSet({{10, 11, 0, 0, 0, 15, 16, 0}}).WithoutSample(2).WithoutSample(3).WithoutSample(4).WithoutSample(7);
  EXPECT_EQ(EveryRowLinePoints(set, 0), (ChartPoints{{0, 10}, {1, 11}, GapAt(2), {5, 15}, {6, 16}}))
      << "a break needs a point after it";
}

// A set sampled every second row: the rows between its samples are its rhythm and break nothing;
// a step longer than two rows (rows 5 to 8 without a sample) breaks the line once, at the first
// row without a sample.
TEST(EveryRowLinePoints, RowsWithoutASampleWithinTheUsualStepBreakNothing) {
  TestDataSet set({{10, 0, 12, 0, 14, 0, 0, 0, 0, 19, 0, 21}});
  for (const std::size_t row : {1, 3, 5, 6, 7, 8, 10}) set.WithoutSample(row);
  set.UsualStep(2);
  EXPECT_EQ(EveryRowLinePoints(set, 0), (ChartPoints{{0, 10}, {2, 12}, {4, 14}, GapAt(5), {9, 19}, {11, 21}}));
}

TEST(EveryRowLinePoints, AGapBeforeARowBreaksTheLineHalfARowBeforeIt) {
  const TestDataSet set = TestDataSet({{10, 11, 12}}).GapBeforeRow(2);
  EXPECT_EQ(EveryRowLinePoints(set, 0), (ChartPoints{{0, 10}, {1, 11}, GapAt(1.5), {2, 12}}));
}

TEST(EveryRowLinePoints, ASetWithoutGapsGivesEveryRowAsBefore) {
  const TestDataSet set({{10, 11, 12}});
  EXPECT_EQ(EveryRowLinePoints(set, 0), (ChartPoints{{0, 10}, {1, 11}, {2, 12}}));
}

TEST(KeyedFilteredLinePoints, AGapBeforeARowBreaksTheClosedUpLine) {
  // Row 2 has no key: the points close up; the gap before row 3 breaks the line before its point.
  const TestDataSet set = TestDataSet({{10, 11, 0, 12, 13}}).Unkey(2, 0).GapBeforeRow(3);
  EXPECT_EQ(KeyedFilteredLinePoints(set, 0), (ChartPoints{{0, 10}, {1, 11}, GapAt(1.5), {2, 12}, {3, 13}}));
  EXPECT_EQ(KeyedFilteredLinePoints(TestDataSet({{10, 11, 12}}).GapBeforeRow(0), 0),
            (ChartPoints{{0, 10}, {1, 11}, {2, 12}}))
      << "nothing before the first point to break from";
}

}  // namespace
}  // namespace kovir::chart_views
