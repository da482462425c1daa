#include "recording_analyser/rule_analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "recording_analyser/rule_test_data.h"

namespace kovir::recording_analyser {
namespace {

using testing::MakeDataSet;
using testing::Sample;

struct RuleCase {
  std::string name;
  std::vector<Sample> samples;
  std::map<int, long double> expected;  // entries not listed must be 0
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// `count` samples of the engine running at 800 rpm with one more value.
std::vector<Sample> Running(const std::string& key, std::vector<long double> values) {
  std::vector<Sample> samples;
  for (long double v : values) samples.push_back({{"FREQ", 800}, {key, v}});
  return samples;
}

std::vector<Sample> Idle(int count) {
  std::vector<Sample> samples;
  // Engine speed alternating by 100 rpm: every idle check would count a swing.
  for (int i = 0; i < count; ++i) samples.push_back({{"FREQ", i % 2 == 0 ? 800.0L : 900.0L}, {"PRIZHH", 1}});
  return samples;
}

const RuleCase RuleCases[] = {
    {"LowDipOfThreeSamplesIsAnImpulse", Running("UBAT", {13.5, 12, 12, 12, 13.5}), {{4, 0.75}}},
    {"LowDipOfFourSamplesIsLowTime", Running("UBAT", {13.5, 12, 12, 12, 12, 13.5}), {{0, 1.0}}},
    {"ShortDipWithOneVeryLowSample", Running("UBAT", {12, 12, 11, 13.5}), {{4, 0.5}, {5, 0.25}}},
    {"VeryLowImpulseLeavesLowTimeAtZero", Running("UBAT", {11, 11, 11, 13.5}), {{5, 0.75}}},
    {"LongVeryLowEpisodeStaysVeryLowTime", Running("UBAT", {11, 11, 11, 11, 13.5}), {{1, 1.0}}},
    {"OpenEpisodeAtTheEndIsNeverClosed", Running("UBAT", {12, 12}), {{0, 0.5}}},
    {"ShortHighEpisodeIsAnImpulse", Running("UBAT", {14.8, 15.5, 13.5}), {{6, 0.25}, {7, 0.25}}},
    {"VoltageEdgesBelongToTheNormalBand", Running("UBAT", {13.0, 14.5, 11.5, 15.0}), {{0, 0.25}, {2, 0.25}}},
    {"EngineStoppedCountsNothing",
     {{{"FREQ", 400}, {"UBAT", 12}}, {{"FREQ", 300}, {"KKDV", 1}}, {{"FREQ", 0}, {"TOG", 90}}},
     {}},
    {"NoEngineSpeedCountsNothing", {{{"UBAT", 12}}, {{"KKDV", 0.5}}}, {}},
    {"TwentyTwoIdleSamplesCountNoSwing", Idle(22), {{8, 5.5}}},
    {"SwingsCountFromTheTwentyThirdIdleSample", Idle(24), {{8, 6.0}, {9, 0.5}}},
    {"IdleAtElevenHundredNeitherCountsNorEndsIdle",
     [] {
       auto s = Idle(22);
       s.push_back({{"FREQ", 1100}, {"PRIZHH", 1}});
       s.push_back({{"FREQ", 800}, {"PRIZHH", 1}});
       return s;
     }(),
     {{8, 5.75}, {9, 0.25}}},
    {"ShortTrimEdges", Running("KKDV", {0.95L, 1.05L, 0.8L, 1.2L, 0.9L, 1.1L}),
     {{26, 6}, {27, 2}, {28, 1}, {29, 1}, {30, 1}, {31, 1}}},
    {"LongTrimEdges", Running("DKDV", {0.95L, 0.8L}), {{32, 2}, {33, 1}, {35, 1}}},
    {"OxygenSensorThatNeverGoesLean", Running("UDK1", {0.5L, 0.7L, 0.35L}), {{14, 3}, {17, 3}}},
    {"OxygenSensorBandsOnceWorking", Running("UDK2", {0.2L, 0.7L, 0.05L, 0.2L, 0.45L, 0.6L, 0.95L}),
     {{20, 6}, {21, 1}, {22, 1}, {23, 2}, {24, 1}, {25, 1}}},
    {"CoolantBands", Running("TOG", {39.9L, 40, 80, 95, 105}), {{40, 5}, {41, 1}, {42, 1}, {43, 1}, {44, 1}, {45, 1}}},
    {"IntakeAirBands", Running("TVV", {9, 10, 30, 45}), {{46, 4}, {47, 1}, {48, 1}, {49, 1}, {50, 1}}},
    {"StandingStillOutsideIdle",
     {{{"FREQ", 1500}, {"PRIZHH", 0}, {"SPEED", 0}, {"PPA", 0}, {"A_DROS", 0}}},
     {{39, 0.5}}},
    {"StandingStillWithPedalAndThrottleSlightlyOpen",
     {{{"FREQ", 1500}, {"SPEED", 0}, {"PPA", 4.9L}, {"A_DROS", 3.9L}}, {{"FREQ", 1500}, {"SPEED", 0}, {"PPA", 5}, {"A_DROS", 4}}},
     {{54, 0.25}, {55, 0.25}}},
    // "DROS" alone is the electronic throttle's key; the mechanical throttle is "A_DROS".
    {"BareThrottleKeyIsTheElectronicThrottle",
     {{{"FREQ", 1500}, {"PRIZHH", 0}, {"SPEED", 0}, {"DROS", 0}}, {{"FREQ", 1500}, {"SPEED", 0}, {"DROS", 3}}},
     {}},
    {"CatalystAgeing", Running("AHKAT", {0.46L, 0.45L}), {{60, 0.25}}},
    {"AdapterKeysAreReadThroughTheirCommonKey",
     {{{"A_FREQ", 800}, {"A_UBAT", 12}}, {{"A_FREQ", 800}, {"A_UBAT", 12}}, {{"A_FREQ", 800}, {"A_UBAT", 12}},
      {{"A_FREQ", 800}, {"A_UBAT", 12}}},
     {{0, 1.0}}},
};

class RuleAnalysisTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleAnalysisTest, Results) {
  const RuleCase& c = GetParam();
  const auto data = MakeDataSet(c.samples);
  RuleArray thresholds{};
  RuleArray results{};
  AnalyzeWholeRecording(data.set, data.columnCount, 0, data.set.LastRow(), thresholds, results);
  for (int k = 0; k < static_cast<int>(RuleResultCount); ++k) {
    const auto found = c.expected.find(k);
    EXPECT_EQ(results[k], found == c.expected.end() ? 0.0L : found->second) << "entry " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleAnalysisTest, ::testing::ValuesIn(RuleCases),
                         [](const auto& info) { return info.param.name; });

// The time figures of a recording whose samples are taken on the ticks `ticks` (250 ms each) of
// one drive, `drive` giving what a sample on each tick reads; the time column is keyed `timeKey`
// and holds tick × 0.25 s, its clock found as a load finds it. The expected figures are the
// seconds a stopwatch gives for the drive, whatever the sampling.
struct ClockCase {
  std::string name;
  std::string timeKey;
  std::vector<int> ticks;
  std::function<Sample(int tick)> drive;
  std::map<int, long double> expected;  // entries not listed must be 0
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> TicksFromTo(int first, int last, int step) {
  std::vector<int> ticks;
  for (int t = first; t <= last; t += step) ticks.push_back(t);
  return ticks;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The engine running, the voltage low (12 V) on ticks 1 to 8 (2 s) and 24 to 31 (2 s), normal
// (13.5 V) otherwise.
Sample LowVoltageTwice(int tick) {
  const bool low = (tick >= 1 && tick <= 8) || (tick >= 24 && tick <= 31);
  return {{"FREQ", 800}, {"UBAT", low ? 12.0L : 13.5L}};
}

// The voltage low on ticks 1 and 2 only: a dip of 0.5 s, an impulse.
Sample LowVoltageDip(int tick) { return {{"FREQ", 800}, {"UBAT", tick >= 1 && tick <= 2 ? 12.0L : 13.5L}}; }

// Running at 800 rpm, idling from tick 1 to tick 32 (8 s) with a high canister purge (TATE 15):
// idle is confirmed on tick 22 (5.5 s), so the purge is judged over ticks 23 to 32 (2.5 s).
Sample IdleWithPurge(int tick) { return {{"FREQ", 800}, {"PRIZHH", tick >= 1 ? 1.0L : 0.0L}, {"TATE", 15}}; }

const ClockCase ClockCases[] = {
    {"LowVoltageSampledEveryTick", "KD100-000", TicksFromTo(0, 33, 1), LowVoltageTwice, {{0, 4.0}}},
    {"LowVoltageSampledEverySecondTick", "KD100-000", TicksFromTo(0, 32, 2), LowVoltageTwice, {{0, 4.0}}},
    // No sample from tick 9 to tick 23 (a 4-s silence): the silence counts no time, the first
    // sample after it one tick.
    {"SilenceInsideCountsNoTime", "KD100-000", Joined(TicksFromTo(0, 8, 1), TicksFromTo(25, 33, 1)),
     LowVoltageTwice, {{0, 3.75}}},
    {"DipSampledEveryTickIsAnImpulse", "KD100-000", TicksFromTo(0, 8, 1), LowVoltageDip, {{4, 0.5}}},
    {"DipSampledEverySecondTickIsAnImpulse", "KD100-000", TicksFromTo(0, 8, 2), LowVoltageDip, {{4, 0.5}}},
    {"IdleSampledEveryTick", "KD100-000", TicksFromTo(0, 32, 1), IdleWithPurge, {{8, 8.0}, {38, 2.5}}},
    {"IdleSampledEverySecondTick", "KD100-000", TicksFromTo(0, 32, 2), IdleWithPurge, {{8, 8.0}, {38, 2.5}}},
    // A time column that is not the program's clock (an older file, a maker's adapter) stands for
    // one sample every 0.25 s, however its times step.
    {"TimeNotInTicksCountsAQuarterSecondASample", "TIME", TicksFromTo(0, 32, 2), LowVoltageTwice, {{0, 2.0}}},
    {"IdleTimeNotInTicksCountsAQuarterSecondASample", "TIME", TicksFromTo(0, 32, 2), IdleWithPurge, {{8, 4.0}}},
};

class RuleClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RuleClockTest, TimesFollowTheClock) {
  const ClockCase& c = GetParam();
  DataSet set;
  std::map<std::string, std::size_t> columnOf;
  for (std::size_t row = 0; row < c.ticks.size(); ++row) {
    set.table.Set(row, 0, c.timeKey, static_cast<long double>(c.ticks[row]) / 4);
    for (const auto& [key, value] : c.drive(c.ticks[row])) {
      auto [it, added] = columnOf.emplace(key, columnOf.size() + 1);
      set.table.Set(row, it->second, key, value);
    }
  }
  set.table.Finish(c.ticks.size());
  set.rowClock = static_cast<long double>(c.ticks.size() - 1) / 4;
  set.usualStepTicks = TimeColumnUsualStep(set.table);
  set.timeInTicks = set.usualStepTicks > 0;
  ASSERT_EQ(set.timeInTicks, c.timeKey.starts_with("KD"));

  RuleArray thresholds{};
  RuleArray results{};
  AnalyzeWholeRecording(set, static_cast<std::int32_t>(columnOf.size() + 1), 0, set.LastRow(), thresholds, results);
  for (int k = 0; k < static_cast<int>(RuleResultCount); ++k) {
    const auto found = c.expected.find(k);
    EXPECT_EQ(results[k], found == c.expected.end() ? 0.0L : found->second) << "entry " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, RuleClockTest, ::testing::ValuesIn(ClockCases),
                         [](const auto& info) { return info.param.name; });

TEST(RuleAnalysis, LastBelowFirstGivesZerosAndStillWritesThresholds) {
  const auto data = MakeDataSet(Running("UBAT", {12, 12, 12, 12, 12}));
  RuleArray thresholds{};
  RuleArray results;
  results.fill(7);
  AnalyzeWholeRecording(data.set, data.columnCount, 3, 2, thresholds, results);
  for (std::size_t k = 0; k < RuleResultCount; ++k) EXPECT_EQ(results[k], 0.0L) << k;
  EXPECT_EQ(results[RuleResultCount], 7.0L);  // beyond entry 60 nothing is touched
  EXPECT_EQ(thresholds[0], 13.0L);
  EXPECT_EQ(thresholds[24], 0.95L);
  EXPECT_EQ(thresholds[36], 5.0L);
  EXPECT_EQ(thresholds[37], 0.0L);
}

TEST(RuleAnalysis, RowsAreCutToTheLoadedRows) {
  const auto data = MakeDataSet(Running("UBAT", {12, 12, 12, 12}));
  RuleArray thresholds{};
  RuleArray results{};
  AnalyzeWholeRecording(data.set, data.columnCount, -5, 65535, thresholds, results);
  EXPECT_EQ(results[0], 1.0L);
}

TEST(RuleAnalysis, TheTimeColumnIsNotAParameter) {
  // The column count counts the time column: a count of 2 reads column 1 only.
  const auto data = MakeDataSet({{{"FREQ", 800}, {"UBAT", 12}}});
  RuleArray thresholds{};
  RuleArray results{};
  AnalyzeWholeRecording(data.set, 2, 0, 0, thresholds, results);
  EXPECT_EQ(results[0], 0.0L);
  AnalyzeWholeRecording(data.set, 3, 0, 0, thresholds, results);
  EXPECT_EQ(results[0], 0.25L);
  AnalyzeWholeRecording(data.set, 250, 0, 0, thresholds, results);  // beyond the table's columns
  EXPECT_EQ(results[0], 0.25L);
}

TEST(RuleAnalysis, EachCallStartsFromAZeroState) {
  const auto data = MakeDataSet(Running("UBAT", {12, 12, 12, 12}));
  RuleArray thresholds{};
  RuleArray results{};
  AnalyzeWholeRecording(data.set, data.columnCount, 0, 3, thresholds, results);
  AnalyzeWholeRecording(data.set, data.columnCount, 0, 3, thresholds, results);
  EXPECT_EQ(results[0], 1.0L);
}

}  // namespace
}  // namespace kovir::recording_analyser
