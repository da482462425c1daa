#include "chart_views/sample_rhythm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kovir::chart_views {
namespace {

// The steps of a file in ticks (4 a second), its usual step, the shortest step that is a gap in
// it (every longer one is a gap too), and which of the file's own steps are gaps.
struct Rhythm {
  const char* name;
  std::vector<std::int64_t> steps;
  std::int64_t usual;
  std::int64_t shortestGap;
  std::vector<std::int64_t> gapsInFile;
};
void PrintTo(const Rhythm& c, std::ostream* os) { *os << c.name; }

class SampleRhythmTest : public ::testing::TestWithParam<Rhythm> {};

TEST_P(SampleRhythmTest, TheMostCommonStepIsUsualAndASampleStoppedOnlyWhereAStepIsLong) {
  SampleRhythm rhythm;
  for (const std::int64_t step : GetParam().steps) rhythm.AddStep(step);
  EXPECT_EQ(rhythm.UsualStep(), GetParam().usual);
  std::int64_t shortestGap = 0;
  for (std::int64_t ticks = 1; ticks <= 40; ++ticks) {
    const bool gap = IsSampleGap(ticks, rhythm.UsualStep());
    if (gap && shortestGap == 0) shortestGap = ticks;
    EXPECT_EQ(gap, shortestGap != 0) << "a step of " << ticks << " ticks, longer than a gap";
  }
  EXPECT_EQ(shortestGap, GetParam().shortestGap);
  std::vector<std::int64_t> gaps;
  for (const std::int64_t step : GetParam().steps) {
    if (IsSampleGap(step, rhythm.UsualStep())) gaps.push_back(step);
  }
  EXPECT_EQ(gaps, GetParam().gapsInFile);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SampleRhythmTest,
    ::testing::Values(
        Rhythm{"NoStepAtAll", {}, 1, 4, {}},
        Rhythm{"SteadyOneTick", {1, 1, 1, 1, 1}, 1, 4, {}},
        Rhythm{"SteadyTwoTicks", {2, 2, 2, 2, 2}, 2, 4, {}},
        Rhythm{"OneTwoThreeMixed", {1, 2, 3, 3, 2, 1}, 1, 4, {}},
        Rhythm{"OneTwoThreeMixedMostlyThree", {1, 2, 3, 1, 2, 3, 2, 1, 3, 3}, 3, 6, {}},
        Rhythm{"ATwelveTickSilence", {1, 1, 1, 12, 1, 1}, 1, 4, {12}},
        Rhythm{"RateChangesMidFileFromEveryTickToEverySecond", {1, 1, 1, 1, 1, 2, 2, 2, 2}, 1, 4, {}},
        Rhythm{"RateChangesMidFileWithAThreeTickRoundBetween", {2, 2, 2, 3, 1, 1, 1, 1, 1, 1}, 1, 4, {}},
        Rhythm{"EverySecondTickWithOneSilence", {2, 2, 16, 2, 2}, 2, 4, {16}},
        Rhythm{"EveryThirdTickMissingOneRound", {3, 3, 3, 6, 3}, 3, 6, {6}},
        Rhythm{"OneAndTwoTicksAsOftenTakesTheShorter", {2, 1, 2, 1}, 1, 4, {}},
        Rhythm{"MostlyTwoTicksSometimesThreeIsNoGap", {2, 3, 2, 2, 3}, 2, 4, {}},
        Rhythm{"StepsBelowOneTickAreNotCounted", {0, -4, 0, 2}, 2, 4, {}},
        // The ends: just under 1 s never breaks, 1 s breaks a file sampled every tick.
        Rhythm{"EveryTickWithStepsJustUnderOneSecond", {1, 1, 3, 1, 3, 1}, 1, 4, {}},
        Rhythm{"EveryTickWithAOneSecondStep", {1, 1, 4, 1}, 1, 4, {4}},
        Rhythm{"EverySecondWithAStepOfTwoSeconds", {4, 4, 8, 4, 6}, 4, 8, {8}},
        Rhythm{"EveryOneAndAHalfSecondsBreaksOnlyAtThreeSeconds", {6, 6, 11, 6, 12}, 6, 12, {12}},
        // Samples 4 s apart are each after a silence of the ECU: every step breaks.
        Rhythm{"EveryFourSecondsWithAThreeSecondStep", {16, 16, 12, 16, 16}, 16, 12, {16, 16, 12, 16, 16}}),
    [](const ::testing::TestParamInfo<Rhythm>& info) { return std::string(info.param.name); });

// Whatever a file's usual step, a step under 1 s is no gap and one of 3 s or more is one.
TEST(SampleGap, UnderOneSecondNeverAndFromThreeSecondsAlwaysWhateverTheUsualStep) {
  for (const std::int64_t usual : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4},
                                   std::int64_t{7}, std::int64_t{16}, std::int64_t{400}}) {
    EXPECT_FALSE(IsSampleGap(3, usual)) << "usual step " << usual;
    EXPECT_TRUE(IsSampleGap(12, usual)) << "usual step " << usual;
    EXPECT_TRUE(IsSampleGap(88, usual)) << "usual step " << usual;
  }
}

}  // namespace
}  // namespace kovir::chart_views
