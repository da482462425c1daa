#include "session_analyser/sample_range_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "session_analyser/akd_test_file.h"
#include "session_analyser/result_grids.h"
#include "testing/case_name.h"
#include "testing/temp_folder.h"
#include "testing/warm_entry_cases.h"

namespace kovir::session_analyser {
namespace {

using kovir::testing::TempFolder;
using testing::AkdFile;
using KeyValues = AkdFile::KeyValues;

// Every test reads its samples from an .akd file written by the diagnostic program's writer.
class SampleRangeAnalysisTest : public ::testing::Test {
 protected:
  // Loads the file and analyses every loaded sample, as a load does.
  const AnalysisResults& AnalyzeAll(const AkdFile& file) {
    Load(file);
    AnalyzeSampleRange(table_, 0, table_.LastSampleIndex(), results_);
    return results_;
  }
  void Load(const AkdFile& file) { table_.Load(file.Write(folder_ / "analysis.akd")); }

  // Samples 0..count-1 with the idle flag set: the last of them is the first idle sample when
  // the run starts at sample 0.
  static void IdleRun(AkdFile& file, int count, const KeyValues& values) {
    KeyValues withFlag = values;
    withFlag.emplace_back("PRIZHH", 1);
    for (int n = 0; n < count; ++n) file.Sample(withFlag);
  }

  TempFolder folder_;
  SampleTable table_;
  AnalysisResults results_{};
};

// A gap in the recording's time (ticks without a sample) inside an idle run: the analysis is that
// of the samples, as in the file without the gap; the gap's rows break no run and count no time.
TEST_F(SampleRangeAnalysisTest, AGapInTheRecordingsTimeChangesNoResult) {
  AkdFile gapless, withGap;
  for (AkdFile* file : {&gapless, &withGap}) {
    file->Sample({{"PRIZHH", 0}, {"FREQ", 2000}, {"TOG", 85}, {"UBAT", 13.5L}});
    IdleRun(*file, 12, {{"FREQ", 820}, {"GFREQHH", 800}, {"TOG", 90}, {"UBAT", 14}});
    if (file == &withGap) file->Gap(40);
    IdleRun(*file, 12, {{"FREQ", 780}, {"GFREQHH", 800}, {"TOG", 91}, {"UBAT", 14.2L}});
  }
  const AnalysisResults expected = AnalyzeAll(gapless);
  const AnalysisResults& results = AnalyzeAll(withGap);
  for (std::size_t k = 0; k < results.size(); ++k) {
    if (expected[k] != expected[k]) {
      EXPECT_NE(results[k], results[k]) << k;
    } else {
      EXPECT_EQ(results[k], expected[k]) << k;
    }
  }
  EXPECT_TRUE(std::any_of(results.begin(), results.end(), [](long double r) { return r != 0; }))
      << "the samples were analysed";
}

TEST_F(SampleRangeAnalysisTest, NineteenIdleFlagsThenZeroGiveNoIdleSample) {
  AkdFile file;
  IdleRun(file, 19, {{"UDK1", 0.3L}, {"UOZ", 5}, {"FREQ", 800}});
  file.Sample({{"PRIZHH", 0}, {"UDK1", 0.3L}, {"UOZ", 5}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[21], 19 / 4.0L);
  EXPECT_EQ(r[22], 0.0L);        // idle time
  EXPECT_EQ(r[24], 999999.0L);   // idle minimum of UDK1
  EXPECT_EQ(r[25], 0.0L);        // idle maximum of UDK1, from 0
  EXPECT_EQ(r[38], -999999.0L);  // idle maximum of UOZ, from -999999
  EXPECT_EQ(r[39], 0.0L);        // idle mean
  EXPECT_EQ(r[199], 0.0L);       // idle percentages over no idle sample
  EXPECT_EQ(r[105], static_cast<double>(0.3L));  // trackers keep 64-bit values
}

TEST_F(SampleRangeAnalysisTest, TwentiethNonZeroFlagIsTheFirstIdleSample) {
  AkdFile file;
  file.Sample({{"PRIZHH", 0}, {"FREQ", 800}, {"TOG", 90}});
  for (int s = 1; s <= 25; ++s) file.Sample({{"PRIZHH", 1}, {"FREQ", 800.0L + s}, {"TOG", s < 23 ? 90.0L : 79.0L}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[22], 6 / 4.0L);  // samples 20..25
  EXPECT_EQ(r[23], 3 / 4.0L);  // of which 20..22 with TOG ≥ 80
  EXPECT_EQ(r[34], 820.0L);
  EXPECT_EQ(r[35], 825.0L);
  EXPECT_EQ(r[36], 822.5L);
  EXPECT_EQ(r[83], 801.0L);  // the range starts after sample first
  EXPECT_EQ(r[84], 825.0L);
}

TEST_F(SampleRangeAnalysisTest, MeanOf200ZerosThenOneIsOneOver201ThenHalves) {
  AkdFile file;
  file.Sample({{"MAF", 5}});  // sample first gives only the previous value
  for (int n = 0; n < 200; ++n) file.Sample({{"MAF", 0}});
  file.Sample({{"MAF", 1}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[79], 1.0L / 201);
  EXPECT_EQ(r[77], 0.0L);
  EXPECT_EQ(r[78], 1.0L);

  // The 202nd value meets a sum and count already halved past 200: 1.5 / 101.5, not 2 / 202.
  file.Sample({{"MAF", 1}});
  EXPECT_EQ(AnalyzeAll(file)[79], 1.5L / 101.5L);
}

struct ChangeCase {
  const char* name;
  long double previous;
  long double next;
  long double minimum;  // result 149
  long double maximum;  // result 150
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SampleRangeChange : public SampleRangeAnalysisTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SampleRangeChange, IgnitionAdvanceChangeInPerCentOfThePreviousMagnitude) {
  AkdFile file;
  file.Sample({{"UOZ", GetParam().previous}}).Sample({{"UOZ", GetParam().next}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[149], GetParam().minimum);
  EXPECT_EQ(r[150], GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SampleRangeChange,
    ::testing::Values(ChangeCase{"MinusTenToMinusTwelveIsTwentyPerCent", -10, -12, 20, 20},
                      ChangeCase{"TenToTwelveIsTwentyPerCent", 10, 12, 20, 20},
                      ChangeCase{"HalfPerCentIsNoMinimum", 10, 10.05L, 999999, static_cast<double>(0.5L)},
                      ChangeCase{"FromZeroNoChangeIsTaken", 0, 12, 999999, -999999},
                      ChangeCase{"NoChangeIsZeroPerCent", 10, 10, 999999, 0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(SampleRangeAnalysisTest, ZeroPreviousValueSkipsOneChangeAndBecomesThePrevious) {
  AkdFile file;
  file.Sample({{"FREQ", 0}}).Sample({{"FREQ", 800}}).Sample({{"FREQ", 880}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[139], 10.0L);
  EXPECT_EQ(r[140], 10.0L);
}

TEST_F(SampleRangeAnalysisTest, BandEdgesOfSupplyOxygenSensorAndShortTermTrim) {
  AkdFile file;
  file.Sample({{"UBAT", 14}, {"UDK1", 0.6L}, {"KKDV", 1}});
  file.Sample({{"UBAT", 12.5L}, {"UDK1", 0.5L}, {"KKDV", 1.05L}});
  file.Sample({{"UBAT", 15}, {"UDK1", 0.95L}, {"KKDV", 0.95L}});
  file.Sample({{"UBAT", 13}, {"UDK1", 0.04L}, {"KKDV", 0.79L}});
  file.Sample({{"UBAT", 12.4L}, {"UDK1", 0.3L}, {"KKDV", 1.2L}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[131], 2 / 4.0L);  // 12.5 and 12.4: at or below 12.5
  EXPECT_EQ(r[132], 1 / 4.0L);  // 15
  // Oxygen-sensor bands in per cent of the four processed samples.
  EXPECT_EQ(r[107], 25.0L);  // 0.04
  EXPECT_EQ(r[108], 0.0L);
  EXPECT_EQ(r[109], 25.0L);  // 0.5 in 0.4..0.5
  EXPECT_EQ(r[110], 0.0L);
  EXPECT_EQ(r[111], 25.0L);  // 0.95 in the top band; 0.3 in none
  // Trim bands: 1.05 in 1.05..1.2, 0.95 in none.
  EXPECT_EQ(r[121], 25.0L);
  EXPECT_EQ(r[122], 0.0L);
  EXPECT_EQ(r[123], 25.0L);
  EXPECT_EQ(r[124], 25.0L);
  EXPECT_EQ(r[119], static_cast<double>(0.79L));
  EXPECT_EQ(r[120], static_cast<double>(1.2L));
}

TEST_F(SampleRangeAnalysisTest, SpeedOffTargetCountsInTheCoolantBandOfTheSample) {
  AkdFile file;
  IdleRun(file, 20, {{"GFREQHH", 800}, {"FREQ", 800}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"GFREQHH", 800}, {"FREQ", 900}, {"TOG", 50}});  // band B
  file.Sample({{"PRIZHH", 1}, {"GFREQHH", 800}, {"FREQ", 700}, {"TOG", 80}});  // band A
  file.Sample({{"PRIZHH", 1}, {"GFREQHH", 800}, {"FREQ", 850}, {"TOG", 49}});  // 50 off: no count
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[151], 1 / 4.0L);
  EXPECT_EQ(r[183], 1 / 4.0L);
  EXPECT_EQ(r[191], 0.0L);
  EXPECT_EQ(r[50], 800.0L);
  EXPECT_EQ(r[51], 800.0L);
  EXPECT_EQ(r[52], 800.0L);
}

TEST_F(SampleRangeAnalysisTest, ColdIdleTargetMovesCountOnlyInBandC) {
  AkdFile file;
  IdleRun(file, 20, {{"GFREQHH", 1000}, {"FREQ", 1000}, {"TOG", 40}});
  // The reference is the target at the idle start; it follows the target whenever it counts.
  for (const long double target : {1008.0L, 1015.0L, 1020.0L, 1026.0L}) {
    file.Sample({{"PRIZHH", 1}, {"GFREQHH", target}, {"FREQ", target}, {"TOG", 40}});
  }
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[192], 2 / 4.0L);  // 1015 (from 1000) and 1026 (from 1015)
  EXPECT_EQ(r[184], 0.0L);
  EXPECT_EQ(r[152], 0.0L);
}

TEST_F(SampleRangeAnalysisTest, SupplyOscillationAgainstItsIdleStartReference) {
  AkdFile file;
  IdleRun(file, 19, {{"UBAT", 13}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"UBAT", 14}, {"TOG", 90}});  // idle start: the reference is 14
  for (const long double ubat : {14.2L, 14.5L, 14.7L, 14.1L}) file.Sample({{"PRIZHH", 1}, {"UBAT", ubat}, {"TOG", 90}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[154], 2 / 4.0L);  // 14.5 (from 14) and 14.1 (from 14.5)
  EXPECT_EQ(r[186], 0.0L);
}

TEST_F(SampleRangeAnalysisTest, IgnitionRunningMeanRestartsAtIdleStartButTheJumpReferenceStays) {
  AkdFile file;
  IdleRun(file, 20, {{"UOZ", 10}, {"TOG", 90}});  // sample 19 starts the idle with UOZ 10
  file.Sample({{"PRIZHH", 1}, {"UOZ", 13}, {"TOG", 90}});  // mean 11.5: off by 1.5
  file.Sample({{"PRIZHH", 1}, {"UOZ", 15}, {"TOG", 90}});  // mean 12.67: off; a jump of 5 from 10
  file.Sample({{"PRIZHH", 0}, {"UOZ", 15}, {"TOG", 90}});
  for (int n = 0; n < 19; ++n) file.Sample({{"PRIZHH", 1}, {"UOZ", 15}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"UOZ", 12}, {"TOG", 90}});    // second idle start: mean 12 only
  file.Sample({{"PRIZHH", 1}, {"UOZ", 16.5L}, {"TOG", 90}});  // mean 14.25: off; 1.5 from 15
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[153], 3 / 4.0L);
  EXPECT_EQ(r[158], 1.0L);  // a count, not a time
  EXPECT_EQ(r[22], 5 / 4.0L);
}

TEST_F(SampleRangeAnalysisTest, AirFlowIdleChangeFollowsEverySampleEngineSpeedOnlyIdleOnes) {
  AkdFile file;
  file.Sample({{"PRIZHH", 1}, {"MAF", 10}, {"FREQ", 800}, {"TOG", 90}});
  for (int n = 1; n < 18; ++n) file.Sample({{"PRIZHH", 1}, {"MAF", 10}, {"FREQ", 1000}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"MAF", 20}, {"FREQ", 1000}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"MAF", 22}, {"FREQ", 840}, {"TOG", 90}});  // the first idle sample
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[22], 1 / 4.0L);
  EXPECT_EQ(r[160], 10.0L);  // 20 → 22, the sample just before
  EXPECT_EQ(r[162], 5.0L);   // 800 → 840: sample first, the last idle-previous value
  EXPECT_EQ(r[176], 0.0L);
}

TEST_F(SampleRangeAnalysisTest, IdleChangeCountsFromTenPerCent) {
  AkdFile file;
  IdleRun(file, 20, {{"FREQ", 1000}, {"TOG", 90}});
  for (const long double freq : {1100.0L, 1430.0L, 1431.0L, 1001.0L, 1001.0L}) {
    file.Sample({{"PRIZHH", 1}, {"FREQ", freq}, {"TOG", 90}});
  }
  const AnalysisResults& r = AnalyzeAll(file);
  // 1000 → 1100: 10 %, no count; 1100 → 1430: 30 %, moderate; 1430 → 1431: small;
  // 1431 → 1001: 30.05 %, sharp; 1001 → 1001: 0 %.
  EXPECT_EQ(r[175], 1.0L);
  EXPECT_EQ(r[181], 1.0L);
}

TEST_F(SampleRangeAnalysisTest, SecondPassCountsIdleValuesInTheLowestAndHighestFifth) {
  AkdFile file;
  IdleRun(file, 19, {{"UBAT", 5}, {"KKDV", 0.5L}, {"TOG", 90}});
  for (const long double ubat : {12.0L, 13.0L, 14.0L, 12.3L}) {
    file.Sample({{"PRIZHH", 1}, {"UBAT", ubat}, {"KKDV", 1}, {"TOG", 90}});
  }
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[31], 12.0L);
  EXPECT_EQ(r[32], 14.0L);
  EXPECT_EQ(r[59], 2 / 4.0L);  // 12 and 12.3 within 12..12.4
  EXPECT_EQ(r[60], 1 / 4.0L);  // 14 within 13.6..14
  // A trim that never moved at idle counts in both fifths.
  EXPECT_EQ(r[73], 4 / 4.0L);
  EXPECT_EQ(r[74], 4 / 4.0L);
}

TEST_F(SampleRangeAnalysisTest, MissingParameterKeepsItsStartValues) {
  AkdFile file;
  file.Record(0, "---", 0, 0).Record(0.25L, "---", 0, 0).Record(0.5L, "---", 0, 0);
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[134], 999999.0L);
  EXPECT_EQ(r[135], -999999.0L);
  EXPECT_EQ(r[133], 0.0L);
  EXPECT_EQ(r[145], 999999.0L);
  EXPECT_EQ(r[146], -999999.0L);
}

TEST_F(SampleRangeAnalysisTest, OneSampleRangeShowsStartValuesAndNoPercentage) {
  AkdFile file;
  file.Sample({{"UDK1", 0.01L}, {"KKDV", 0.5L}, {"PRIZHH", 1}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[21], 0.0L);
  EXPECT_EQ(r[107], 0.0L);
  EXPECT_EQ(r[121], 0.0L);
  EXPECT_EQ(r[105], 999999.0L);
  EXPECT_EQ(r[199], 0.0L);
}

TEST_F(SampleRangeAnalysisTest, MarkedRangeIsCutToTheLoadedSamples) {
  AkdFile file;
  for (int n = 0; n < 11; ++n) file.Sample({{"FREQ", 800.0L + n}});
  Load(file);
  AnalyzeSampleRange(table_, 5, 100, results_);
  EXPECT_EQ(results_[21], 5 / 4.0L);
  EXPECT_EQ(results_[84], 810.0L);
  AnalyzeSampleRange(table_, -5, 3, results_);
  EXPECT_EQ(results_[21], 3 / 4.0L);
  EXPECT_EQ(results_[83], 801.0L);
  AnalyzeSampleRange(table_, 40, 100, results_);  // nothing loaded there
  EXPECT_EQ(results_[21], 0.0L);
  EXPECT_EQ(results_[83], 999999.0L);
}

TEST_F(SampleRangeAnalysisTest, MarksTenToTwentyAnalyseTenSamples) {
  AkdFile file;
  for (int n = 0; n < 30; ++n) file.Sample({{"TOG", 85}});
  Load(file);
  ASSERT_TRUE(RecordMarksAllowAnalysis(10, 20));
  EXPECT_FALSE(RecordMarksAllowAnalysis(10, 10));
  EXPECT_FALSE(RecordMarksAllowAnalysis(20, 10));
  EXPECT_FALSE(RecordMarksAllowAnalysis(-1, 10));
  AnalyzeSampleRange(table_, 10, 20, results_);
  EXPECT_EQ(results_[21], 2.5L);
  EXPECT_EQ(AnalysisRangeCaption(10, 20), "Анализ (от 10 до 20) записи");
}

TEST_F(SampleRangeAnalysisTest, WritesOnlyResults21To220) {
  AkdFile file;
  file.Sample({{"MAF", 1}}).Sample({{"MAF", 2}});
  Load(file);
  results_.fill(-7);
  AnalyzeSampleRange(table_, 0, 1, results_);
  for (std::size_t r = 0; r < FirstFullAnalysisResult; ++r) EXPECT_EQ(results_[r], -7.0L) << r;
  for (std::size_t r = FirstFullAnalysisResult; r <= LastFullAnalysisResult; ++r) EXPECT_NE(results_[r], -7.0L) << r;
}

TEST_F(SampleRangeAnalysisTest, CoolantMeansTakeOnlyAWarmEngineAbove80) {
  AkdFile file;
  IdleRun(file, 20, {{"TOG", 80}});
  file.Sample({{"PRIZHH", 1}, {"TOG", 90}});
  file.Sample({{"PRIZHH", 1}, {"TOG", 84}});
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[23], 3 / 4.0L);  // 80 counts as warm idle
  EXPECT_EQ(r[133], 87.0L);    // but not in the means
  EXPECT_EQ(r[136], 87.0L);
  EXPECT_EQ(r[134], 80.0L);
  EXPECT_EQ(r[135], 90.0L);
}

// A file of a slow ECU (a sample every second or third tick) spans the same 30 s (ticks 0..120)
// as one sampled every tick, idling warm with the flag from the first sample: every time figure
// follows the time column, not the number of samples. Idling is confirmed on the sample that
// reaches 20 ticks of the flag (the first sample counting one) and counts that sample's ticks from
// the 20th on, so it counts ticks 19..120.
struct StepCase {
  const char* name;
  int ticksPerSample;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
class TimeColumnTest : public SampleRangeAnalysisTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TimeColumnTest, TimeFiguresFollowTheFilesTimeColumn) {
  const int step = GetParam().ticksPerSample;
  AkdFile file;
  for (int tick = 0; tick <= 120; tick += step) {
    file.Sample({{"PRIZHH", 1}, {"TOG", 90}, {"UBAT", 12}, {"FREQ", 900}, {"GFREQHH", 800},
                 {"UDK1", 0.01L}});
    file.Gap(step - 1);
  }
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[21], 30.0L);    // the time from the first sample to the last
  EXPECT_EQ(r[22], 25.5L);    // idle: ticks 19..120
  EXPECT_EQ(r[23], 25.5L);    // all of it warm
  EXPECT_EQ(r[131], 30.0L);   // UBAT at or below 12.5
  EXPECT_EQ(r[151], 25.5L);   // the speed off its target all the warm idle time
  EXPECT_EQ(r[63], 25.5L);    // FREQ within the low fifth of its idle range all the idle time
  EXPECT_EQ(r[107], 100.0L);  // UDK1 below 0.05 V all the time
  EXPECT_EQ(r[199], 100.0L);  // and all the idle time
}

INSTANTIATE_TEST_SUITE_P(
    Rates, TimeColumnTest,
    ::testing::Values(StepCase{"EveryTick", 1}, StepCase{"EverySecondTick", 2},
                      StepCase{"EveryThirdTick", 3}),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

// The idle confirmation where the engine warms up, in the file's time column: a sample every
// one or two ticks from tick 0 to tick 60. The figures are the diagnostic program's for the same
// samples (its analysis page's test of the same name shares the cases).
using kovir::testing::WarmEntryCase;
class IdleConfirmationAtWarmEntryTest : public SampleRangeAnalysisTest,
                                        public ::testing::WithParamInterface<WarmEntryCase> {};

TEST_P(IdleConfirmationAtWarmEntryTest, IdleTimeRunsFromTheTwentiethTickWithTheFlag) {
  const WarmEntryCase& c = GetParam();
  AkdFile file;
  for (int tick = 0; tick <= 60; tick += c.ticksPerSample) {
    file.Sample({{"PRIZHH", tick >= 10 ? 1 : 0}, {"TOG", tick >= c.warmFromTick ? 80 : 79},
                 {"FREQ", 800}});
    file.Gap(c.ticksPerSample - 1);
  }
  const AnalysisResults& r = AnalyzeAll(file);
  EXPECT_EQ(r[22], c.idleTicks / 4.0L);
  EXPECT_EQ(r[23], c.warmIdleTicks / 4.0L);
  EXPECT_EQ(r[36], 800.0L) << "the idle mean of FREQ";
}

INSTANTIATE_TEST_SUITE_P(
    Rates, IdleConfirmationAtWarmEntryTest, ::testing::ValuesIn(kovir::testing::WarmEntryCases),
    [](const auto& info) { return kovir::testing::CaseName(info.param.name); });

// A silence (12 ticks or more without a sample, the answer time-out) counts no time: the sample
// after it stands for one tick, as after the diagnostic program's break of the poll.
TEST_F(SampleRangeAnalysisTest, SilenceCountsNoTime) {
  AkdFile file;
  for (int n = 0; n < 9; ++n) file.Sample({{"FREQ", 800}});
  file.Gap(11);  // a step of 12 ticks
  for (int n = 0; n < 4; ++n) file.Sample({{"FREQ", 800}});
  file.Gap(10);  // a step of 11 ticks: an ECU that slow still counts its time
  file.Sample({{"FREQ", 800}});
  EXPECT_EQ(AnalyzeAll(file)[21], (8 + 1 + 3 + 11) / 4.0L);
}

}  // namespace
}  // namespace kovir::session_analyser
