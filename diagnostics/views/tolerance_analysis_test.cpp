#include "diagnostics/views/tolerance_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "diagnostics/views/analysis_catalogue.h"
#include "testing/case_name.h"
#include "testing/temp_folder.h"
#include "testing/warm_entry_cases.h"

namespace kovir {
namespace {

// Records the analysis file's calls in order.
class RecordingHooks : public AnalysisFileHooks {
 public:
  void BeginSample() override { calls += "B"; }
  void EndSample(const AnalysisTable&, const ParamTable&) override { calls += "E"; }
  void Restart() override { calls += "R"; }
  std::string calls;
};

// An ECU type whose parameter row i carries source code i of the analysis: every statistic bound.
class ToleranceAnalysisTest : public ::testing::Test {
 protected:
  explicit ToleranceAnalysisTest(std::vector<std::string> codes = {AnalysisSourceCodes.begin(),
                                                                  AnalysisSourceCodes.end()}) {
    for (std::size_t r = 0; r < codes.size(); ++r) {
      params[r].code = codes[r];
      params[r].read = true;  // every bound row as an answer leaves it
      rowOf[codes[r]] = r;
    }
    BuildAnalysisTable(table, limits, params, static_cast<std::int32_t>(codes.size()),
                       folder / "none.dop");
    Set("TOG", 90);
    Set("UBAT", 14);
  }

  void Set(const std::string& code, float value) { params[rowOf.at(code)].value = value; }
  // As a session's start leaves a row until an answer writes it: zero, and not read.
  void Unread(const std::string& code) {
    params[rowOf.at(code)].value = 0;
    params[rowOf.at(code)].read = false;
  }
  void Read(const std::string& code, float value) {
    Set(code, value);
    params[rowOf.at(code)].read = true;
  }
  AnalysisSampleOutcome Sample() { return analysis.Sample(table, params, firstSample, &hooks); }
  AnalysisSampleOutcome Samples(int count) {
    AnalysisSampleOutcome last;
    for (int i = 0; i < count; ++i) last = Sample();
    return last;
  }
  double Stat(std::size_t row) const { return analysis.AnalysisStats[row]; }
  // Idles from the 20th sample with the flag set.
  void IdleWith(const std::string& code, float value) {
    Set("PRIZHH", 1);
    Set(code, value);
    Samples(20);
    ASSERT_EQ(analysis.IdleActive, 1);
  }

  kovir::testing::TempFolder folder;
  ParamTable params;
  AnalysisTable table{};
  DopLimitTable limits{};
  std::map<std::string, std::size_t> rowOf;
  ToleranceAnalysis analysis;
  std::uint8_t firstSample = 1;
  RecordingHooks hooks;
};

TEST_F(ToleranceAnalysisTest, IdlingIsConfirmedOnTheTwentiethSampleWithTheFlag) {
  Set("PRIZHH", 1);
  for (int sample = 1; sample <= 19; ++sample) {
    EXPECT_EQ(Sample().status, "Двигатель не на холостом ходу") << sample;
  }
  const AnalysisSampleOutcome outcome = Sample();
  EXPECT_EQ(outcome.status, "Двигатель на холостом ходу");
  EXPECT_FALSE(outcome.statusRed);
  EXPECT_EQ(analysis.IdleSampleCount, 1);
  Set("PRIZHH", 0);
  EXPECT_EQ(Sample().status, "Двигатель не на холостом ходу");
  EXPECT_EQ(analysis.IdleConfirmCount, 0);
}

TEST_F(ToleranceAnalysisTest, ReportIsEnabledWhenWarmIdlingReaches241Samples) {
  Set("TOG", 80);  // exactly 80 counts as warm
  Set("PRIZHH", 1);
  Samples(259);
  EXPECT_EQ(analysis.WarmIdleSampleCount, 240);
  EXPECT_FALSE(analysis.ReportEnabled());
  Sample();
  EXPECT_EQ(analysis.WarmIdleSampleCount, 241);
  EXPECT_TRUE(analysis.ReportEnabled());
  EXPECT_DOUBLE_EQ(Stat(23), 60.25);
  EXPECT_DOUBLE_EQ(Stat(21), 65.0);
}

struct CoolantCase {
  const char* name;
  float coolant;
  const char* status;
  bool red;
};
void PrintTo(const CoolantCase& c, std::ostream* os) { *os << c.name; }

class CoolantWarningTest : public ToleranceAnalysisTest,
                           public ::testing::WithParamInterface<CoolantCase> {};

TEST_P(CoolantWarningTest, ColdOrOverheatedEngineEndsTheTickInRed) {
  Set("TOG", GetParam().coolant);
  const AnalysisSampleOutcome outcome = Sample();
  EXPECT_EQ(outcome.status, GetParam().status);
  EXPECT_EQ(outcome.statusRed, GetParam().red);
  EXPECT_EQ(outcome.endTick, GetParam().red);
}

INSTANTIATE_TEST_SUITE_P(
    Coolant, CoolantWarningTest,
    ::testing::Values(CoolantCase{"Below70", 69.9f, "Двигатель не прогрет", true},
                      CoolantCase{"Exactly70", 70, "Двигатель не на холостом ходу", false},
                      CoolantCase{"Exactly105", 105, "Двигатель не на холостом ходу", false},
                      CoolantCase{"Above105", 105.1f, "Двигатель перегрет", true}),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

struct ChangeCase {
  const char* name;
  float previous;
  float next;
  double changes10To30;
  double changesOver30;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class IdleChangeCountTest : public ToleranceAnalysisTest,
                            public ::testing::WithParamInterface<ChangeCase> {};

// UBAT: idle changes more than 10 % up to 30 % in row 173, over 30 % in row 179.
TEST_P(IdleChangeCountTest, ChangesAreCountedAboveTenPercent) {
  IdleWith("UBAT", GetParam().previous);
  Set("UBAT", GetParam().next);
  Sample();
  EXPECT_EQ(Stat(173), GetParam().changes10To30);
  EXPECT_EQ(Stat(179), GetParam().changesOver30);
}

INSTANTIATE_TEST_SUITE_P(
    Ubat, IdleChangeCountTest,
    ::testing::Values(ChangeCase{"Exactly10PercentNotCounted", 10, 11, 0, 0},
                      ChangeCase{"Exactly30PercentInTheLowerBand", 10, 13, 1, 0},
                      ChangeCase{"Above30Percent", 10, 13.5f, 0, 1},
                      ChangeCase{"DownwardsByTwelvePercent", 12.5f, 11, 1, 0},
                      ChangeCase{"FivePercent", 10, 10.5f, 0, 0}),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

TEST_F(ToleranceAnalysisTest, OnePercentNeverBecomesTheChangeMinimum) {
  Set("FREQ", 100);
  Sample();  // the first sample takes the previous values: a change of 0
  EXPECT_EQ(Stat(139), 999999);
  EXPECT_EQ(Stat(140), 0);
  Set("FREQ", 101);
  Sample();
  EXPECT_EQ(Stat(139), 999999);
  EXPECT_EQ(Stat(140), 1);
  Set("FREQ", 103.02f);
  Sample();
  EXPECT_NEAR(Stat(139), 2, 1e-4);
}

TEST_F(ToleranceAnalysisTest, ChangeDividesBySignedPreviousValue) {
  Set("UOZ", -10);
  Sample();
  Set("UOZ", -5);
  Sample();
  // |(-10) - (-5)| * 100 / (-10): a negative percentage, below the initial maximum.
  EXPECT_EQ(Stat(150), 0);  // the first sample's 0 stays the maximum
  EXPECT_EQ(Stat(149), 999999);
}

TEST_F(ToleranceAnalysisTest, MeanHalvesSumAndCountAfter200Values) {
  Set("MAF", 1);
  Samples(200);
  Set("MAF", 202);
  Sample();  // sum 402 and count 201 halve to 201 and 100.5
  EXPECT_DOUBLE_EQ(Stat(79), 2.0);
  Set("MAF", 0);
  Sample();
  EXPECT_DOUBLE_EQ(Stat(79), 201.0 / 101.5);
}

TEST_F(ToleranceAnalysisTest, MeanOfAConstantParameterStaysThatConstant) {
  Set("MAF", 13.6f);
  Samples(1000);
  EXPECT_EQ(Stat(79), static_cast<double>(13.6f));
}

TEST_F(ToleranceAnalysisTest, VoltageTimesCountTheLimitsThemselves) {
  Set("UBAT", 12.5f);
  Samples(4);
  Set("UBAT", 15);
  Samples(2);
  EXPECT_EQ(Stat(131), 1.0);
  EXPECT_EQ(Stat(132), 0.5);
}

TEST_F(ToleranceAnalysisTest, BandTimesCountTheHistoryInTheIdleRangesBands) {
  IdleWith("FREQ", 800);  // 20 samples at 800: both bands are the single value
  EXPECT_EQ(Stat(63), 5.0);
  EXPECT_EQ(Stat(64), 5.0);
  Set("FREQ", 900);  // range 800..900, bands 800..820 and 880..900
  Sample();
  EXPECT_EQ(Stat(63), 5.0);
  EXPECT_EQ(Stat(64), 0.25);
  Set("PRIZHH", 0);
  Set("FREQ", 810);
  Sample();  // not idle: the last idle sample's times stay
  EXPECT_EQ(Stat(63), 5.0);
}

TEST_F(ToleranceAnalysisTest, IgnitionJumpsAreCountedPerCoolantClass) {
  Set("UOZ", 10);
  IdleWith("UOZ", 10);
  Set("UOZ", 15);
  Sample();
  Set("UOZ", 19);  // 4 degrees from the last jump: not a jump
  Sample();
  EXPECT_EQ(Stat(158), 1);
  EXPECT_EQ(Stat(190), 0);
  Set("TOG", 75);
  Set("UOZ", 10);
  Sample();
  EXPECT_EQ(Stat(190), 1);
}

TEST_F(ToleranceAnalysisTest, UntouchedStatisticsShowTheirInitialValues) {
  Sample();
  AnalysisGrid grid = LayOutAnalysisGrid(table, ',');
  analysis.ShowValues(grid, table, ',');
  std::map<std::size_t, std::string> shown;
  for (const AnalysisGridRow& row : grid.rows) shown[row.tableRow] = row.value;
  EXPECT_EQ(shown[29], "0");       // MAF idle maximum
  EXPECT_EQ(shown[38], "-1E06");   // UOZ idle maximum
  EXPECT_EQ(shown[159], "1E06");   // change minimum
  EXPECT_EQ(shown[160], "-1E06");  // change maximum
  EXPECT_EQ(shown[1], "14");
  EXPECT_EQ(grid.rows[0].verdict, "-- -- --");
}

TEST_F(ToleranceAnalysisTest, ResetDuringTheTimerWaitsForTheNextSampleAfterItsAppend) {
  Set("TOG", 85);
  Set("PRIZHH", 1);
  Samples(300);
  ASSERT_TRUE(analysis.ReportEnabled());
  hooks.calls.clear();
  analysis.StartAfresh(firstSample, true);
  EXPECT_TRUE(analysis.ReportEnabled());  // nothing happens before the next sample
  EXPECT_EQ(analysis.TotalSampleCount, 300);
  Sample();
  EXPECT_EQ(hooks.calls, "BER");
  EXPECT_FALSE(analysis.ReportEnabled());
  EXPECT_EQ(analysis.TotalSampleCount, 1);
  EXPECT_EQ(analysis.IdleSampleCount, 0);
  EXPECT_EQ(Stat(21), 0.25);
  EXPECT_EQ(analysis.AnalysisHistoryPos, 0);
}

TEST_F(ToleranceAnalysisTest, ResetWithoutTimerHappensAtOnce) {
  Samples(10);
  hooks.calls.clear();
  analysis.StartAfresh(firstSample, false);
  EXPECT_EQ(analysis.TotalSampleCount, 0);
  EXPECT_EQ(firstSample, 1);
  Sample();
  EXPECT_EQ(hooks.calls, "BE");
}

TEST_F(ToleranceAnalysisTest, HistoryWrapsAfter7201Samples) {
  Samples(7200);
  EXPECT_EQ(analysis.AnalysisHistoryPos, 7200);
  EXPECT_EQ(analysis.AnalysisHistoryFull, 0);
  Sample();
  EXPECT_EQ(analysis.AnalysisHistoryPos, 0);
  EXPECT_EQ(analysis.AnalysisHistoryFull, 1);
}

// A new session's rows hold zeros until its answers write them: the analysis takes no sample of
// such a row, so no zero nobody read enters a minimum, a mean or a band time.
TEST_F(ToleranceAnalysisTest, NoStatisticTakesAZeroNobodyRead) {
  Set("MAF", 20);
  Samples(2);
  firstSample = 1;  // a new session starts
  Unread("MAF");
  Samples(3);
  EXPECT_EQ(Stat(10), 20) << "the current value is not replaced by the zero";
  EXPECT_EQ(Stat(77), 20) << "minimum";
  EXPECT_EQ(Stat(79), 20) << "mean";
  EXPECT_EQ(analysis.TotalSampleCount, 5) << "the other rows were sampled";
  Read("MAF", 0);  // a zero that was read is a value like any other
  Sample();
  EXPECT_EQ(Stat(10), 0);
  EXPECT_EQ(Stat(77), 0);
  EXPECT_DOUBLE_EQ(Stat(79), 40.0 / 3);
}

TEST_F(ToleranceAnalysisTest, BandTimesCountNoSampleOfARowNotRead) {
  IdleWith("FREQ", 800);
  Unread("FREQ");
  Samples(2);
  EXPECT_TRUE(std::isnan(analysis.AnalysisHistory[2][20])) << "the slot holds no value";
  Read("FREQ", 800);
  Sample();
  EXPECT_EQ(Stat(34), 800) << "the idle minimum never saw the zero";
  EXPECT_EQ(Stat(63), 21 / 4.0) << "20 + 1 readings in the low band, the unread ones in none";
  EXPECT_EQ(Stat(64), 21 / 4.0);
}

TEST_F(ToleranceAnalysisTest, FirstReadingOfARowTakesItsPreviousValue) {
  Unread("FREQ");
  Samples(2);  // the session's first samples come before FREQ is read
  Read("FREQ", 100);
  Sample();
  EXPECT_EQ(Stat(140), 0) << "the first reading is compared with itself: a change of 0";
  Read("FREQ", 110);
  Sample();
  EXPECT_EQ(Stat(140), 10);
}

TEST_F(ToleranceAnalysisTest, AnIdleFlagNotReadIsNotSet) {
  Set("PRIZHH", 1);
  params[rowOf.at("PRIZHH")].read = false;
  Samples(25);
  EXPECT_EQ(analysis.IdleActive, 0);
  EXPECT_EQ(analysis.IdleConfirmCount, 0);
}

TEST_F(ToleranceAnalysisTest, WithoutACoolantReadingNoWarmIdlingIsTimedAndNoJumpCounted) {
  Set("UOZ", 10);
  IdleWith("UOZ", 10);
  ASSERT_EQ(analysis.WarmIdleSampleCount, 1);
  Unread("TOG");
  Set("UOZ", 20);  // a jump, but of no coolant class
  Samples(2);
  EXPECT_EQ(analysis.IdleSampleCount, 3);
  EXPECT_EQ(analysis.WarmIdleSampleCount, 1);
  EXPECT_EQ(Stat(158) + Stat(190) + Stat(198), 0);
  EXPECT_EQ(Stat(134), 90) << "the coolant minimum never saw the zero";
}

class WithoutIdleFlag : public ToleranceAnalysisTest {
 protected:
  WithoutIdleFlag() : ToleranceAnalysisTest({"TOG", "UBAT", "FREQ"}) {}
};

TEST_F(WithoutIdleFlag, TheEngineNeverIdles) {
  const AnalysisSampleOutcome outcome = Samples(300);
  EXPECT_EQ(outcome.status, "Двигатель не на холостом ходу");
  EXPECT_FALSE(analysis.ReportEnabled());
  EXPECT_EQ(Stat(34), 999999);  // FREQ idle minimum
}

// A slow ECU gives a sample every second or fourth tick, each standing for the ticks since the
// sample before: every time figure counts the ticks, so the figures are those of a sample every
// tick. Over 120 ticks (30 s), idling warm from the first: the total time, the low voltage, the
// FREQ band times and the oxygen-sensor shares take the whole 30 s; idling is confirmed on the
// sample that reaches 20 ticks (5 s) and counts that sample's ticks from the 20th on, so the idle
// time is that of a sample every tick too; the injection steps (0.4 a tick, an event on every
// idle sample after the entry) count the idle time after the entry.
struct TicksCase {
  const char* name;
  int ticksPerSample;
};
void PrintTo(const TicksCase& c, std::ostream* os) { *os << c.name; }
class TimeFiguresTest : public ToleranceAnalysisTest, public ::testing::WithParamInterface<TicksCase> {
 protected:
  // Samples up to tick `untilTick`, each standing for the case's ticks; DLIV ramps by 0.4 a tick.
  void SampleUntil(int untilTick) {
    const int t = GetParam().ticksPerSample;
    for (; tick + t <= untilTick; ) {
      tick += t;
      Set("DLIV", 1 + 0.4f * static_cast<float>(tick));
      analysis.Sample(table, params, firstSample, &hooks, t);
      if (analysis.ReportEnabled() && reportTick == 0) reportTick = tick;
    }
  }
  int tick = 0;
  int reportTick = 0;
};

TEST_P(TimeFiguresTest, EveryTimeFigureCountsTheTicksItsSamplesStandFor) {
  Set("PRIZHH", 1);
  Set("UBAT", 12);
  Set("FREQ", 900);
  Set("GFREQHH", 800);  // 100 off the target idle speed on every idle sample
  Set("UDK1", 0.01f);
  SampleUntil(19);
  EXPECT_EQ(analysis.IdleActive, 0) << "less than 5 s with the flag";
  SampleUntil(120);
  const double idle = (120 - 19) / 4.0;
  EXPECT_DOUBLE_EQ(Stat(21), 30.0);
  EXPECT_DOUBLE_EQ(Stat(22), idle);
  EXPECT_DOUBLE_EQ(Stat(23), idle);
  EXPECT_DOUBLE_EQ(Stat(131), 30.0);   // UBAT at or below 12.5 all along
  EXPECT_DOUBLE_EQ(Stat(63), 30.0);    // FREQ's history within its low band
  EXPECT_DOUBLE_EQ(Stat(64), 30.0);
  EXPECT_DOUBLE_EQ(Stat(107), 100.0);  // UDK1 below 0.05 V all the time
  EXPECT_DOUBLE_EQ(Stat(199), 100.0);  // and all the idle time
  EXPECT_DOUBLE_EQ(Stat(151), idle);   // the speed off its target all the idle time
  EXPECT_DOUBLE_EQ(Stat(156), 25.0);   // injection steps after the entry
}

TEST_P(TimeFiguresTest, ReportComesAfterSixtySecondsOfWarmIdlingWhateverTheRate) {
  Set("PRIZHH", 1);
  SampleUntil(400);
  // Confirmed at tick 20, more than 240 ticks of warm idling at tick 260 (65 s) at every rate.
  EXPECT_EQ(reportTick, 260);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, TimeFiguresTest,
    ::testing::Values(TicksCase{"EveryTick", 1}, TicksCase{"EverySecondTick", 2},
                      TicksCase{"EveryFourthTick", 4}),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

// The idle confirmation where the engine warms up, on the clock (the cases and their figures
// are shared with the session analyser's test of the same name).
using kovir::testing::WarmEntryCase;
class IdleConfirmationAtWarmEntryTest : public ToleranceAnalysisTest,
                                        public ::testing::WithParamInterface<WarmEntryCase> {};

TEST_P(IdleConfirmationAtWarmEntryTest, IdleTimeRunsFromTheTwentiethTickWithTheFlag) {
  const WarmEntryCase& c = GetParam();
  for (int tick = c.ticksPerSample; tick <= 60; tick += c.ticksPerSample) {
    Set("PRIZHH", tick >= 10 ? 1.0f : 0.0f);
    Set("TOG", tick >= c.warmFromTick ? 80.0f : 79.0f);
    analysis.Sample(table, params, firstSample, &hooks, c.ticksPerSample);
  }
  EXPECT_EQ(analysis.IdleSampleCount, c.idleTicks);
  EXPECT_EQ(analysis.WarmIdleSampleCount, c.warmIdleTicks);
  EXPECT_DOUBLE_EQ(Stat(22), c.idleTicks / 4.0);
  EXPECT_DOUBLE_EQ(Stat(23), c.warmIdleTicks / 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, IdleConfirmationAtWarmEntryTest, ::testing::ValuesIn(kovir::testing::WarmEntryCases),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

// A value that held for three ticks weighs three times the one that held for one.
TEST_F(ToleranceAnalysisTest, MeanWeighsEachValueByTheTicksItHeld) {
  Set("MAF", 10);
  analysis.Sample(table, params, firstSample, &hooks, 3);
  Set("MAF", 20);
  analysis.Sample(table, params, firstSample, &hooks, 1);
  EXPECT_DOUBLE_EQ(Stat(79), 12.5);
}

struct VerdictCase {
  const char* name;
  double value;
  long double minimum;
  long double maximum;
  const char* verdict;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
class AnalysisVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(AnalysisVerdictTest, JudgesAgainstInclusiveLimits) {
  EXPECT_EQ(AnalysisVerdict(GetParam().value, GetParam().minimum, GetParam().maximum),
            GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AnalysisVerdictTest,
    ::testing::Values(VerdictCase{"EqualToLower", 12.5, 12.5L, 14.5L, "Да"},
                      VerdictCase{"EqualToUpper", 14.5, 12.5L, 14.5L, "Да"},
                      VerdictCase{"Below", 12.4, 12.5L, 14.5L, "Нет"},
                      VerdictCase{"Above", 14.6, 12.5L, 14.5L, "Нет"},
                      VerdictCase{"NoLowerLimit", 1e9, -999999, 14.5L, "-- -- --"},
                      VerdictCase{"NoUpperLimit", 1e9, 0, 999999, "Нет"}),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace kovir
