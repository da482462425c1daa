/*
 * Runs small lists of pairs through `ApplyProcessingMethod` and compares the drawn points with
 * values worked out by hand. The parameterized table takes one method and one list per case; the
 * separate tests after it build longer lists, loop over the methods or look at single points of a
 * result. `ApplyProcessingMethod` sorts its argument in place, so the tests hand it a list of
 * their own that may change. The last test calls `ReducePairsByX` directly, with a list already in
 * ascending X.
 */
#include "chart_views/processing_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "chart_views/test_data_set.h"

namespace kovir::chart_views {
namespace {

// `pairs` is the input in any order, `drawn` the exact result in ascending X. `name` becomes part
// of the test's name, so it must be unique in the table and hold only letters and digits.
struct MethodCase {
  const char* name;
  int method;
  ChartPoints pairs;
  ChartPoints drawn;
};

void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

class ProcessingMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ProcessingMethod, DrawsItsPoints) {
  // A copy, because `GetParam` returns a const reference and the method sorts the list it is
  // given.
  MethodCase c = GetParam();
  EXPECT_EQ(ApplyProcessingMethod(c.method, c.pairs), c.drawn);
}

// X = 1 comes twice and on both sides of X = 2, so a right result needs both sorting and grouping:
// the group at 1 has mean 6, minimum 5, maximum 7 and count 2.
const ChartPoints ThreePairs{{1, 5}, {2, 1}, {1, 7}};
// One pair per value at X = 1, 2, 3 ..., so the number of groups is the number of values, not
// always four. With one pair in a group its mean, minimum and maximum are all that value.
const ChartPoints FourGroups(const std::vector<double>& values) {
  ChartPoints pairs;
  for (std::size_t g = 0; g < values.size(); ++g) pairs.push_back({static_cast<double>(g + 1), values[g]});
  return pairs;
}

// Some values traced: smoothing 2 4 6 8 gives (2+4)/2 = 3 and (4+6)/2 = 5 between unchanged ends;
// the ramp from 10 to 4 has three steps of -2; for -7 and -5 the difference is 5 - 7 = -2; the
// type 3 ends of 0 6 0 are (5*0 + 2*6 - 0)/6 = 2. Method 7 on a single group gives 9, since that
// group is also the last one.
INSTANTIATE_TEST_SUITE_P(
    Methods, ProcessingMethod,
    ::testing::Values(
        MethodCase{"RawPairsSortedByX", 0, ThreePairs, {{1, 5}, {1, 7}, {2, 1}}},
        MethodCase{"MeanPerX", 1, ThreePairs, {{1, 6}, {2, 1}}},
        MethodCase{"MinimumPerX", 2, ThreePairs, {{1, 5}, {2, 1}}},
        MethodCase{"MaximumPerX", 3, ThreePairs, {{1, 7}, {2, 1}}},
        MethodCase{"AbsMaxMinusAbsMin", 4, ThreePairs, {{1, 2}, {2, 0}}},
        MethodCase{"AbsMaxMinusAbsMinOfNegatives", 4, {{1, -7}, {1, -5}}, {{1, -2}}},
        MethodCase{"TwoPointSmoothing", 5, FourGroups({2, 4, 6, 8}), {{1, 2}, {2, 3}, {3, 5}, {4, 8}}},
        MethodCase{"ProportionalRamp", 6, FourGroups({10, 0, 0, 4}), {{1, 10}, {2, 8}, {3, 6}, {4, 4}}},
        MethodCase{"LineThroughEndsTakesMinimumThenLastMaximum", 7, ThreePairs, {{1, 5}, {2, 1}}},
        MethodCase{"LineThroughEndsOfOneGroupIsItsMaximum", 7, {{3, 1}, {3, 9}, {3, 4}}, {{3, 9}}},
        MethodCase{"PointCount", 8, ThreePairs, {{1, 2}, {2, 1}}},
        MethodCase{"Type3OfThreeEqualValues", 15, FourGroups({4, 4, 4}), {{1, 4}, {2, 4}, {3, 4}}},
        MethodCase{"Type3EndWeights", 15, FourGroups({0, 6, 0}), {{1, 2}, {2, 2}, {3, 2}}},
        MethodCase{"Type3OfTwoGroupsDrawsThemUnchanged", 16, FourGroups({3, 9}), {{1, 3}, {2, 9}}},
        MethodCase{"Type1OfFourGroupsAppendsNothing", 9, FourGroups({0, 3, 6, 9}), {{1, 0}, {2, 3}, {3, 6}, {4, 9}}},
        MethodCase{"EmptyListDrawsNothing", 12, {}, {}},
        MethodCase{"ItemOutsideTheListDrawsNothing", 18, ThreePairs, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyProcessingMethod, ASinglePairIsDrawnAsItsGroupValueByEveryMethod) {
  // The pair itself, but for the two methods whose group value is not a Y: |max| - |min| is 0
  // and the count is 1.
  for (int method = 1; method < ProcessingMethodCount; ++method) {
    ChartPoints pairs{{4, 2.5}};
    const double groupValue = method == 4 ? 0 : (method == 8 ? 1 : 2.5);
    EXPECT_EQ(ApplyProcessingMethod(method, pairs), (ChartPoints{{4, groupValue}})) << "method " << method;
  }
}

TEST(ApplyProcessingMethod, OneXForAllPairsGivesOnePointForEveryMethod) {
  // Starts at 1 because item 0 would return all three pairs. Only the size is compared, as the
  // value depends on the method: mean 2, minimum -6, maximum 9.
  for (int method = 1; method < ProcessingMethodCount; ++method) {
    ChartPoints pairs{{1, 3}, {1, -6}, {1, 9}};
    EXPECT_EQ(ApplyProcessingMethod(method, pairs).size(), 1u) << "method " << method;
  }
}

TEST(ApplyProcessingMethod, Type1OfFiveGroupsDrawsTenPointsSixAtTheLastX) {
  ChartPoints pairs = FourGroups({0, 1, 2, 3, 4});
  const ChartPoints drawn = ApplyProcessingMethod(9, pairs);
  // Stops the test on a wrong size, since the checks below index up to `drawn[9]`.
  ASSERT_EQ(drawn.size(), 10u);
  int atLastX = 0;
  for (const ChartPoint& p : drawn) atLastX += p.x == 5 ? 1 : 0;
  EXPECT_EQ(atLastX, 6);
  // The extended list is 0 1 2 3 4 4 4 4 4 4 (N = 9): g = 1 averages V0..V2, g = 3 V0..V6,
  // g = 5 (5 + 10 > 8) V2..V8, the last point keeps its value.
  EXPECT_DOUBLE_EQ(drawn[1].y, 1);
  EXPECT_DOUBLE_EQ(drawn[3].y, 18.0 / 7);
  EXPECT_DOUBLE_EQ(drawn[5].y, 25.0 / 7);
  EXPECT_DOUBLE_EQ(drawn[9].y, 4);
}

// With 40 groups the point at index 20 is far enough from both ends for the full half-width of 10:
// indices 10 .. 30, 21 values. Squares are used because on evenly rising values a symmetric window
// of any width would give the middle value.
TEST(ApplyProcessingMethod, Type1WindowIsTwentyOneGroupsInTheMiddle) {
  std::vector<double> values;
  for (int g = 0; g < 40; ++g) values.push_back(g * g);
  ChartPoints pairs = FourGroups(values);
  const ChartPoints drawn = ApplyProcessingMethod(9, pairs);
  double sum = 0;
  for (int k = 10; k <= 30; ++k) sum += k * k;
  EXPECT_DOUBLE_EQ(drawn[20].y, sum / 21);
}

TEST(ApplyProcessingMethod, Type2OfFiveGroupsSmoothsAllButTheThreeAppendedCopies) {
  ChartPoints pairs = FourGroups({0, 8, 0, 8, 0});
  const ChartPoints drawn = ApplyProcessingMethod(12, pairs);
  ASSERT_EQ(drawn.size(), 8u);  // N = 4 + 3
  // The copies repeat the last group, X = 5 and Y = 0, and skip the relaxation, so they compare
  // exactly.
  for (std::size_t g = 5; g < 8; ++g) EXPECT_EQ(drawn[g], (ChartPoint{5, 0}));
  // Each step keeps the outer two of its four values, so the first group keeps its value; the
  // zigzag inside is flattened.
  EXPECT_NEAR(drawn[0].y, 0, 1e-9);
  // Groups 2 and 3 start as 8 and 0; a difference still at 8 would mean that no smoothing took
  // place.
  EXPECT_LT(std::fabs(drawn[1].y - drawn[2].y), 8);
}

// Four groups get no copies, so the three unsmoothed points are groups 2 .. 4 themselves. Only the
// first point goes through the relaxation, hence its tolerance.
TEST(ApplyProcessingMethod, Type2OfFourGroupsDrawsTheLastThreeUnsmoothed) {
  ChartPoints pairs = FourGroups({1, 0, 0, 0});
  const ChartPoints drawn = ApplyProcessingMethod(13, pairs);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_NEAR(drawn[0].y, 1, 1e-12);
  EXPECT_EQ(drawn[1], (ChartPoint{2, 0}));
  EXPECT_EQ(drawn[2], (ChartPoint{3, 0}));
  EXPECT_EQ(drawn[3], (ChartPoint{4, 0}));
}

TEST(ApplyProcessingMethod, CountsEachPairOnceAndLeavesTheListSorted) {
  ChartPoints pairs{{3, 1}, {1, 1}, {3, 1}, {2, 1}, {3, 1}};
  EXPECT_EQ(ApplyProcessingMethod(8, pairs), (ChartPoints{{1, 1}, {2, 1}, {3, 3}}));
  // Looks at the caller's list after the call above has sorted it through the span, so the two
  // checks must stay in this order.
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.x < b.x; }));
}

// A NaN equals nothing, itself included, so the two NaN pairs form two groups: four points with X
// = 1 and 2.
TEST(ApplyProcessingMethod, XThatIsNotANumberMakesGroupsOfItsOwnAtTheEnd) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ChartPoints pairs{{nan, 1}, {2, 4}, {nan, 2}, {1, 3}};
  const ChartPoints drawn = ApplyProcessingMethod(1, pairs);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], (ChartPoint{1, 3}));
  EXPECT_EQ(drawn[1], (ChartPoint{2, 4}));
  EXPECT_TRUE(std::isnan(drawn[2].x));
}

TEST(ReducePairsByX, MeanAddsUpInListOrder) {
  const ChartPoints groups = ReducePairsByX(1, ChartPoints{{1, 0.1}, {1, 0.2}, {1, 0.3}});
  ASSERT_EQ(groups.size(), 1u);
  // Exact on purpose: (0.1 + 0.2) + 0.3 and 0.1 + (0.2 + 0.3) differ in the last bit, so another
  // order of summing fails here.
  EXPECT_EQ(groups[0].y, ((0.1 + 0.2) + 0.3) / 3);
}

}  // namespace
}  // namespace kovir::chart_views
