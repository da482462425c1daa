/*
 * Checks each curve type on small columns whose points can be worked out by hand. Most tests go
 * through Curve, which fills in a request with lag 0 for a series of the first set; tests of the
 * lag, of a second column or of a second-set series build the request themselves. Expected points
 * are mostly written with PointsInOrder, so a comparison covers the X positions, and with them the
 * closing up after skipped records, as well as the values.
 */
#include "chart_views/offset_curves.h"

#include <gtest/gtest.h>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

// Draws column 0 and passes the same set as the first data set, so graph 1's direction would come
// from that column too.
ChartPoints Curve(OffsetCurveType type, const TestDataSet& set, std::int64_t start, std::int64_t stop, int graph = 1) {
  OffsetCurveRequest request;
  request.graph = graph;
  request.type = static_cast<int>(type);
  request.start = start;
  request.stop = stop;
  return OffsetCurve(request, set, 0, set);
}

TEST(OffsetCurve, RawValuesFromTheStartRecordBeginAtXZero) {
  const TestDataSet set({{1, 2, 3, 4, 5}});
  EXPECT_EQ(Curve(OffsetCurveType::Raw, set, 2, 4), PointsInOrder({3, 4, 5}));
}

TEST(OffsetCurve, RecordsWithoutAKeyAreSkippedAndThePointsMoveLeft) {
  TestDataSet set({{1, 2, 3, 4, 5}});
  set.Unkey(1, 0);
  // Record 1 is gone and record 2 takes its place at X = 1.
  EXPECT_EQ(Curve(OffsetCurveType::Raw, set, 0, 4), PointsInOrder({1, 3, 4, 5}));
}

TEST(OffsetCurve, AStopBelowTheStartDrawsNothing) {
  const TestDataSet set({{1, 2, 3}});
  EXPECT_TRUE(Curve(OffsetCurveType::Raw, set, 2, 1).empty());
}

TEST(OffsetCurve, ARangeIsCutToTheLoadedRecords) {
  TestDataSet set({{1, 2, 3, 4, 5}});
  set.LoadedUpTo(2);
  EXPECT_EQ(Curve(OffsetCurveType::Raw, set, -3, 100), PointsInOrder({1, 2, 3}));
  // The cut end is the range's end: "Variant 1" draws it as it is.
  EXPECT_EQ(Curve(OffsetCurveType::Variant1, set, 0, 100), PointsInOrder({1, 2.5, 3}));
}

TEST(OffsetCurve, Variant1AndVariant2MeanWithTheNextAndTheOneAfterNext) {
  const TestDataSet set({{0, 2, 4, 8, 16, 32}});
  // Record 1 gives (2 + 4) / 2 = 3; record 5, the stop, has no next record in the range and stays
  // 32.
  EXPECT_EQ(Curve(OffsetCurveType::Variant1, set, 0, 5), PointsInOrder({0, 3, 6, 12, 24, 32}));
  // Record 3 gives (8 + 32) / 2 = 20. Record 4 stays 16, because two further on lies past the
  // stop.
  EXPECT_EQ(Curve(OffsetCurveType::Variant2, set, 0, 5), PointsInOrder({0, 5, 10, 20, 16, 32}));
}

TEST(OffsetCurve, Variant3LetsThroughOnlyARiseOfMoreThanFivePercent) {
  // The trailing 0 is the stop, which is drawn as stored; it makes record 1 an inner record, where
  // the rule applies.
  EXPECT_EQ(Curve(OffsetCurveType::Variant3, TestDataSet({{10, 10.6L, 0}}), 0, 2), PointsInOrder({10, 10.6, 0}));
  // 10.5 is exactly 5 % above 10, and the comparison is strict, so the earlier value is drawn.
  EXPECT_EQ(Curve(OffsetCurveType::Variant3, TestDataSet({{10, 10.5L, 0}}), 0, 2), PointsInOrder({10, 10, 0}));
  EXPECT_EQ(Curve(OffsetCurveType::Variant3, TestDataSet({{10, 8, 0}}), 0, 2), PointsInOrder({10, 10, 0}));
}

TEST(OffsetCurve, Variant4WeighsTheEndsFiveTwoMinusOne) {
  const TestDataSet set({{0, 6, 0, 6, 0}});
  // (5*0 + 2*6 - 0) / 6 = 2, then three-point means, then (5*0 + 2*6 - 0) / 6 = 2.
  EXPECT_EQ(Curve(OffsetCurveType::Variant4, set, 0, 4), PointsInOrder({2, 2, 4, 2, 2}));
}

TEST(OffsetCurve, Variant4OfOneRecordUsesTheStopRuleAndNeedsTheTwoRecordsBefore) {
  const TestDataSet set({{1, 2, 3}});
  EXPECT_EQ(Curve(OffsetCurveType::Variant4, set, 2, 2), PointsInOrder({3}));  // (5*3 + 2*2 - 1) / 6
  EXPECT_TRUE(Curve(OffsetCurveType::Variant4, set, 0, 0).empty());  // records -1 and -2 do not exist
}

TEST(OffsetCurve, Approximation1WindowIsCutAtRecordZeroNotAtTheStart) {
  std::vector<long double> squares;
  // Squares make the window's width visible: a centred mean of half-width h at record r is r * r +
  // h * (h + 1) / 3, so record 3 with h = 3 gives 9 + 4 = 13, which is 91 / 7. On a straight line
  // each centred mean would equal the record itself.
  for (int r = 0; r < 40; ++r) squares.push_back(r * r);
  const TestDataSet set({squares});
  const ChartPoints drawn = Curve(OffsetCurveType::Approximation1, set, 2, 30);
  // Records 2 to 30 make 29 points, and drawn[i] belongs to record i + 2.
  ASSERT_EQ(drawn.size(), 29u);
  EXPECT_EQ(drawn[0].y, 4);                      // record 2, the start, as it is
  EXPECT_DOUBLE_EQ(drawn[1].y, 91.0 / 7);        // record 3: mean of v[0..6]
  EXPECT_DOUBLE_EQ(drawn[13].y, 5495.0 / 21);    // record 15: mean of v[5..25]
  EXPECT_DOUBLE_EQ(drawn[23].y, 5685.0 / 9);     // record 25 (25 + 10 > 29): mean of v[21..29]
  EXPECT_EQ(drawn[28].y, 900);                   // record 30, the stop, as it is
}

TEST(OffsetCurve, Variant6DrawsAllButTheLastThreeRecordsOfTheRange) {
  const TestDataSet set({{0, 8, 0, 8, 0, 8, 0, 8, 0, 8}});
  const ChartPoints drawn = Curve(OffsetCurveType::Variant6, set, 1, 8);
  EXPECT_EQ(drawn.size(), 8u - 1u - 2u);  // E - S - 2
  EXPECT_NEAR(drawn[0].y, 8, 1e-9);         // the outer value of the first window stays
  // Three records do not fill one window of four, so nothing is drawn; the next line has the
  // shortest range that draws.
  EXPECT_TRUE(Curve(OffsetCurveType::Variant6, set, 1, 3).empty());
  EXPECT_EQ(Curve(OffsetCurveType::Variant6, set, 1, 4).size(), 1u);
}

struct FollowCase {
  OffsetCurveType type;
  std::vector<long double> graph1;
  std::vector<double> drawn;
};

TEST(OffsetCurve, Variant7And8StepByGraph2sOwnStepInGraph1sDirection) {
  // The steps of graph 2 are 2, 3 and 5. With lag 0 the start and the stop are drawn as stored, so
  // only records 1 and 2 show the rule: rising under Variant7 they give 5 + 2 = 7 and 7 + 3 = 10.
  // Each step is taken from the stored value before, not the drawn one: under Variant8 record 2 is
  // 7 - 3 = 4, although record 1 was drawn as 3.
  const std::vector<long double> graph2{5, 7, 4, 9};
  const std::vector<FollowCase> cases{
      {OffsetCurveType::Variant7, {0, 1, 2, 3}, {5, 7, 10, 9}},  // rising: v[r-1] + |v[r] - v[r-1]|
      {OffsetCurveType::Variant8, {0, 1, 2, 3}, {5, 3, 4, 9}},   // v[r-1] - |v[r] - v[r-1]|
      {OffsetCurveType::Variant7, {3, 3, 3, 3}, {5, 5, 7, 9}},   // flat: v[r-1]
      {OffsetCurveType::Variant8, {3, 3, 3, 3}, {5, 5, 7, 9}},
      {OffsetCurveType::Variant7, {3, 2, 1, 0}, {5, 3, 4, 9}},   // falling
  };
  for (const FollowCase& c : cases) {
    const TestDataSet data1({c.graph1, graph2});
    OffsetCurveRequest request{.graph = 2, .type = static_cast<int>(c.type), .start = 0, .stop = 3, .lag = 0,
                               .graph1Column = 0};
    EXPECT_EQ(OffsetCurve(request, data1, 1, data1), PointsInOrder(c.drawn));
  }
}

TEST(OffsetCurve, Variant7LagReadsGraph1KRecordsEarlier) {
  // K = 1: record 2 follows graph 1 from record 0 to 1 (rising), record 3 from 1 to 2 (falling).
  const TestDataSet data1({{0, 5, 1, 1, 1}, {5, 7, 4, 9, 1}});
  OffsetCurveRequest request{.graph = 2, .type = 7, .start = 0, .stop = 4, .lag = 1, .graph1Column = 0};
  // Records 0 and 1 lie within the lag and are drawn as stored, as is record 4, the stop. Record 2
  // gives 7 + 3 = 10 and record 3 gives 4 - 5 = -1.
  EXPECT_EQ(OffsetCurve(request, data1, 1, data1), PointsInOrder({5, 7, 10, -1, 1}));
}

TEST(OffsetCurve, ALaggedGraph1ValueOutsideTheLoadedRowsGivesNoPoint) {
  const TestDataSet data1({{0, 1, 2, 3, 4}, {5, 7, 4, 9, 1}});
  OffsetCurveRequest request{.graph = 2, .type = 7, .start = 0, .stop = 4, .lag = -3, .graph1Column = 0};
  // K = -3 reads graph 1 at r + 2 and r + 3: past record 4 for records 2 and 3, so they give no
  // point; record 0 needs v[-1]; record 1 follows graph 1's rise from 3 to 4; record 4 is the stop.
  EXPECT_EQ(OffsetCurve(request, data1, 1, data1), PointsInOrder({7, 1}));
}

TEST(OffsetCurve, TypesThatDoNotDrawForTheirGraphOrItemLeaveItEmpty) {
  const TestDataSet set({{1, 2, 3, 4, 5}});
  EXPECT_TRUE(Curve(OffsetCurveType::Variant7, set, 0, 4, 1).empty());
  EXPECT_TRUE(Curve(OffsetCurveType::Variant8, set, 0, 4, 3).empty());
  // Asked for graph 2, where Variant7 and Variant8 can draw, so the empty result comes from the
  // type itself.
  EXPECT_TRUE(Curve(OffsetCurveType::Variant9, set, 0, 4, 2).empty());
  OffsetCurveRequest data2Item{.graph = 1, .type = 1, .firstSet = false, .start = 0, .stop = 4};
  EXPECT_TRUE(OffsetCurve(data2Item, set, 0, set).empty());
  // The same request with only the type changed to raw draws, so being a series of the second set
  // does not by itself empty the curve.
  data2Item.type = 0;
  EXPECT_EQ(OffsetCurve(data2Item, set, 0, set), PointsInOrder({1, 2, 3, 4, 5}));
}

TEST(OffsetCurve, ArithmeticIsExtendedAndPointsNarrowedAtTheEnd) {
  // 1e18 + 1 - 1e18 is 1 in 80 bits and 0 in 64 bits.
  const TestDataSet set({{1e18L, 1, -1e18L, 0}});
  const ChartPoints drawn = Curve(OffsetCurveType::Variant4, set, 0, 3);
  EXPECT_DOUBLE_EQ(drawn[1].y, 1.0 / 3);
}

TEST(OffsetRawCurve, EveryRecordUpToTheLastOfData1WhateverItsKey) {
  TestDataSet data1({{1, 2, 3, 4}});
  data1.Unkey(1, 0);
  EXPECT_EQ(OffsetRawCurve(data1, 0, 3), PointsInOrder({1, 2, 3, 4}));
  // This set ends at record 1, before the last record asked for, and the curve ends with it.
  TestDataSet shorterData2({{7, 8}});
  EXPECT_EQ(OffsetRawCurve(shorterData2, 0, 3), PointsInOrder({7, 8}));
}

}  // namespace
}  // namespace kovir::chart_views
