#include "chart_views/sample_rhythm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kovir::chart_views {
namespace {

// The steps of a file in ticks, its usual step, and which steps of 1..6 ticks are a gap in it.
struct Rhythm {
  const char* name;
  std::vector<std::int64_t> steps;
  std::int64_t usual;
  std::vector<std::int64_t> gapsAmongOneToSix;
};
void PrintTo(const Rhythm& c, std::ostream* os) { *os << c.name; }

class SampleRhythmTest : public ::testing::TestWithParam<Rhythm> {};

TEST_P(SampleRhythmTest, TheMostCommonStepIsUsualAndOneMissingAWholeStepIsAGap) {
  SampleRhythm rhythm;
  for (const std::int64_t step : GetParam().steps) rhythm.AddStep(step);
  EXPECT_EQ(rhythm.UsualStep(), GetParam().usual);
  std::vector<std::int64_t> gaps;
  for (std::int64_t ticks = 1; ticks <= 6; ++ticks) {
    if (IsSampleGap(ticks, rhythm.UsualStep())) gaps.push_back(ticks);
  }
  EXPECT_EQ(gaps, GetParam().gapsAmongOneToSix);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SampleRhythmTest,
    ::testing::Values(Rhythm{"NoStepAtAll", {}, 1, {2, 3, 4, 5, 6}},
                      Rhythm{"EveryTickWithOneSilence", {1, 1, 1, 16, 1}, 1, {2, 3, 4, 5, 6}},
                      Rhythm{"EverySecondTickWithOneSilence", {2, 2, 16, 2, 2}, 2, {4, 5, 6}},
                      Rhythm{"EveryThirdTick", {3, 3, 3}, 3, {6}},
                      Rhythm{"OneAndTwoTicksAsOftenTakesTheShorter", {2, 1, 2, 1}, 1, {2, 3, 4, 5, 6}},
                      Rhythm{"MostlyTwoTicksSometimesThreeIsNoGap", {2, 3, 2, 2, 3}, 2, {4, 5, 6}},
                      Rhythm{"StepsBelowOneTickAreNotCounted", {0, -4, 0, 2}, 2, {4, 5, 6}}),
    [](const ::testing::TestParamInfo<Rhythm>& info) { return std::string(info.param.name); });

TEST(SampleRhythm, CountsTheUsualStepAmongAllSteps) {
  SampleRhythm rhythm;
  for (const std::int64_t step : {2, 2, 16, 2, 0}) rhythm.AddStep(step);
  EXPECT_EQ(rhythm.UsualStepCount(), 3u);
  EXPECT_EQ(rhythm.StepCount(), 4u);
}

}  // namespace
}  // namespace kovir::chart_views
