/*
 * Runs the processing statistics and the value search on small recordings written to a temporary
 * folder and loaded back as a sample table. Most tests select by engine speed and check single
 * result indices, so they also fix where each statistic is stored. Together they cover rounding at
 * the ends, missing parameters, gaps in time and empty selections. Some pass the outcome on to the
 * grid or caption functions to check the text shown.
 */
#include "session_analyser/processing_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "chart_views/span_rounding.h"
#include "session_analyser/akd_test_file.h"
#include "session_analyser/result_grids.h"
#include "testing/case_name.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

using kovir::testing::TempFolder;
using testing::AkdFile;

constexpr std::int32_t FreqSlot = 2;
// The rounding digit that keeps one decimal place.
constexpr std::int32_t Tenths = -1;

// Load can be called more than once in a test: it writes the file again under the same name and
// loads it into the same table.
class ProcessingStatisticsTest : public ::testing::Test {
 protected:
  void Load(const AkdFile& file) { table_.Load(file.Write(folder_ / "processing.akd")); }

  TempFolder folder_;
  SampleTable table_;
  AnalysisResults results_{};
};

TEST_F(ProcessingStatisticsTest, MarksThousandToTwoThousandSelectFrom999AndAHalfBelow2000AndAHalf) {
  AkdFile file;
  for (const long double freq : {999.4L, 999.5L, 1500.0L, 2000.4L, 2000.5L, 3000.0L}) {
    file.Sample({{"FREQ", freq}, {"MAF", 10}});
  }
  Load(file);
  // Rounding to whole units turns 999.4 into 999 and 2000.5 into 2001, both outside, while 999.5
  // and 2000.4 become the ends 1000 and 2000. The extremes checked below are the unrounded values.
  ComputeStatsInRange(table_, FreqSlot, 3000, 1000, 2000, results_);
  EXPECT_EQ(results_[0], 3.0L);  // CDATA
  EXPECT_EQ(results_[11], 999.5L);
  EXPECT_EQ(results_[12], static_cast<double>(2000.4L));  // trackers keep 64-bit values
  EXPECT_EQ(ProcessingGrid(results_)[1][1], "3");
  EXPECT_EQ(ProcessingRangeCaption(1000, 2000), "Обработка (от 1000 до 2000) значения");
}

// The ticks of a gap hold no sample: the statistics are those of the samples, as in a file
// without the gap, and no zero is invented for the gap's rows.
TEST_F(ProcessingStatisticsTest, AGapInTheRecordingsTimeCountsNoSample) {
  AkdFile gapless, withGap;
  for (AkdFile* file : {&gapless, &withGap}) {
    file->Sample({{"FREQ", 800}, {"UOZ", 5}}).Sample({{"FREQ", 900}, {"UOZ", 7}});
    // This gap is long enough to be a silence, so the sample after it counts one tick, just as in
    // the file without a gap. A shorter gap would give that sample more weight and change the
    // means.
    if (file == &withGap) file->Gap(32);
    file->Sample({{"FREQ", 1000}, {"UOZ", 9}});
  }
  AnalysisResults expected{};
  Load(gapless);
  ComputeStatsInRange(table_, FreqSlot, 3000, 0, 5000, expected);
  Load(withGap);
  ComputeStatsInRange(table_, FreqSlot, 3000, 0, 5000, results_);
  EXPECT_EQ(results_[0], 3.0L) << "three samples";
  for (std::size_t k = 0; k < results_.size(); ++k) {
    // NaN is unequal to itself, so an equality check would fail even where both runs agree.
    if (std::isnan(expected[k])) {
      EXPECT_TRUE(std::isnan(results_[k])) << k;
    } else {
      EXPECT_EQ(results_[k], expected[k]) << k;
    }
  }
  EXPECT_EQ(FindValueAtOrAbove(table_, FreqSlot, 3000, 0), 800.0) << "the gap's rows hold no 0";
}

TEST_F(ProcessingStatisticsTest, OneValueInWholeUnitsMatchesItsBucket) {
  AkdFile file;
  for (const long double freq : {1499.6L, 1500.4L, 1500.5L, 1499.4L}) file.Sample({{"FREQ", freq}});
  Load(file);
  // The target becomes 1500. Only 1499.6 and 1500.4 round to it; 1500.5 goes to 1501 and 1499.4 to
  // 1499.
  ComputeStatsAtValue(table_, FreqSlot, 51, 1500.2, results_);
  EXPECT_EQ(results_[0], 2.0L);
}

TEST_F(ProcessingStatisticsTest, SpreadIsMagnitudeOfMaximumLessMagnitudeOfMinimum) {
  AkdFile file;
  file.Sample({{"FREQ", 800}, {"UOZ", -5}}).Sample({{"FREQ", 800}, {"UOZ", 3}}).Sample({{"FREQ", 800}, {"UOZ", 4}});
  Load(file);
  ComputeStatsAtValue(table_, FreqSlot, 100, 800, results_);
  EXPECT_EQ(results_[16], -5.0L);
  EXPECT_EQ(results_[17], 4.0L);
  // The mean is (-5 + 3 + 4) / 3, as each sample stands for one tick.
  EXPECT_EQ(results_[18], 2 / 3.0L);
  EXPECT_EQ(results_[19], -1.0L);                    // |4| − |−5|
  EXPECT_EQ(results_[20], -1.0L * 100 / (2 / 3.0L));  // in per cent of the mean
}

// Four samples of one tick are selected, so one sample in a band is 25 %. The fourth carries only
// the speed, yet its time is part of the whole.
TEST_F(ProcessingStatisticsTest, BandsInPerCentOfTheSelectedSamples) {
  AkdFile file;
  file.Sample({{"FREQ", 800}, {"UDK1", 0.5L}, {"UDK2", 0.95L}, {"KKDV", 1.05L}, {"DKDV", 0.95L}});
  file.Sample({{"FREQ", 800}, {"UDK1", 0.95L}, {"UDK2", 0.2L}, {"KKDV", 0.8L}, {"DKDV", 1.2L}});
  file.Sample({{"FREQ", 800}, {"UDK1", 0.04L}, {"TOG", 90}});
  file.Sample({{"FREQ", 800}});
  file.Sample({{"FREQ", 2000}, {"UDK1", 0.04L}});  // not selected
  Load(file);
  ComputeStatsAtValue(table_, FreqSlot, 100, 800, results_);
  EXPECT_EQ(results_[0], 4.0L);
  EXPECT_EQ(results_[60], 25.0L);  // 0.04
  EXPECT_EQ(results_[62], 25.0L);  // 0.5
  EXPECT_EQ(results_[64], 25.0L);  // 0.95
  EXPECT_EQ(results_[71], 25.0L);  // UDK2 0.95; 0.2 in no band
  EXPECT_EQ(results_[68], 0.0L);
  EXPECT_EQ(results_[76], 25.0L);  // KKDV 1.05
  EXPECT_EQ(results_[75], 25.0L);  // KKDV 0.8
  EXPECT_EQ(results_[83], 25.0L);  // DKDV 1.2; 0.95 in none
  EXPECT_EQ(results_[81], 0.0L);
  EXPECT_EQ(results_[84], 90.0L);  // the temperature only where a sample carried it
  EXPECT_EQ(results_[86], 90.0L);
}

// The first sample has a cell whose key names no parameter. It is counted, but the temperature's
// minimum and mean stay at 70 instead of being pulled towards 0.
TEST_F(ProcessingStatisticsTest, SampleWithoutTemperatureCountsButAddsNothingToIt) {
  AkdFile file;
  file.Record(0, "FREQ", 800, 2).Record(0, "---", 0, 0);
  file.Record(0.25L, "FREQ", 800, 2).Record(0.25L, "TOG", 70, 0);
  Load(file);
  ComputeStatsAtValue(table_, FreqSlot, 100, 800, results_);
  EXPECT_EQ(results_[0], 2.0L);
  EXPECT_EQ(results_[84], 70.0L);
  EXPECT_EQ(results_[85], 70.0L);
  EXPECT_EQ(results_[86], 70.0L);
}

// The temperatures 80, 50 and 49 fall into three different bands, each with one tick of 0.25 s.
// The mean target speed is (3 * 800 + 850) / 4 = 812.5.
TEST_F(ProcessingStatisticsTest, SpeedOffTargetTimesPerCoolantBand) {
  AkdFile file;
  file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 80}});
  file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 50}});
  file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 49}});
  file.Sample({{"FREQ", 900}, {"GFREQHH", 850}, {"TOG", 49}});  // exactly 50 off: not counted
  Load(file);
  ComputeStatsAtValue(table_, FreqSlot, 100, 900, results_);
  EXPECT_EQ(results_[90], 0.25L);
  EXPECT_EQ(results_[91], 0.25L);
  EXPECT_EQ(results_[92], 0.25L);
  EXPECT_EQ(results_[53], 800.0L);
  EXPECT_EQ(results_[54], 850.0L);
  EXPECT_EQ(results_[55], 812.5L);
  EXPECT_EQ(results_[56], 50.0L);
}

TEST_F(ProcessingStatisticsTest, EmptySelectionShowsStartValuesAndNoPercentage) {
  AkdFile file;
  file.Sample({{"FREQ", 800}, {"MAF", 10}, {"UDK1", 0.01L}});
  Load(file);
  // A filler no statistic would leave behind shows two things: results 0..92 are overwritten even
  // with nothing selected, and those from 93 on are untouched.
  results_.fill(-7);
  ComputeStatsInRange(table_, FreqSlot, 100, 2000, 3000, results_);
  EXPECT_EQ(results_[0], 0.0L);
  EXPECT_EQ(results_[1], 999999.0L);
  EXPECT_EQ(results_[2], 0.0L);
  EXPECT_EQ(results_[3], 0.0L);
  EXPECT_EQ(results_[4], -999999.0L);  // 0 − 999999
  EXPECT_EQ(results_[5], 0.0L);
  EXPECT_EQ(results_[60], 0.0L);
  // The ignition angle's maximum starts low, unlike the air flow's 0 in result 2.
  EXPECT_EQ(results_[17], -999999.0L);
  for (std::size_t r = 93; r < AnalysisResultCount; ++r) EXPECT_EQ(results_[r], -7.0L) << r;
}

// 1200.4 and 1199.6 share the rounded value 1200, so the search returns a value that neither
// sample holds exactly, and the statistics at it take both. A search from 1200.6 starts at 1201,
// above every sample.
TEST_F(ProcessingStatisticsTest, ValueSearchTakesTheSmallestRoundedXAtOrAbove) {
  AkdFile file;
  for (const long double freq : {800.2L, 950.0L, 1200.4L, 1199.6L}) file.Sample({{"FREQ", freq}});
  Load(file);
  EXPECT_EQ(FindValueAtOrAbove(table_, FreqSlot, 500, 950), 950.0);   // a sample's own value
  EXPECT_EQ(FindValueAtOrAbove(table_, FreqSlot, 500, 951), 1200.0);  // between two: the next above
  EXPECT_EQ(FindValueAtOrAbove(table_, FreqSlot, 500, 0), 800.0);
  EXPECT_EQ(FindValueAtOrAbove(table_, FreqSlot, 500, 1200.6), std::nullopt);  // nothing above
  const double found = *FindValueAtOrAbove(table_, FreqSlot, 500, 1100);
  ComputeStatsAtValue(table_, FreqSlot, 500, found, results_);
  EXPECT_EQ(results_[0], 2.0L);
  EXPECT_EQ(ValueCaption(found), "Значение 1200");
}

TEST_F(ProcessingStatisticsTest, ValueSearchInTenthsKeepsTheTenth) {
  AkdFile file;
  file.Sample({{"UDK1", 0.25L}, {"FREQ", 1}}).Sample({{"UDK1", 0.61L}, {"FREQ", 2}});
  Load(file);
  // Slot 8 holds the first oxygen sensor. A span of 20 rounds in tenths, so 0.61 is found as 0.6.
  const std::optional<double> found = FindValueAtOrAbove(table_, 8, 20, 0.3);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, 0.6);  // the double nearest 0.6
  EXPECT_EQ(*found, chart_views::RoundBySpan(0.6, Tenths));
  EXPECT_EQ(ValueCaption(*found), "Значение 0,6");
}

// A file sampled every second tick: each sample stands for two ticks, so the time off the
// target and the shares of time are those of the clock; a silence (12 ticks or more) counts one.
TEST_F(ProcessingStatisticsTest, TimesAndSharesCountTheTicksEachSampleStandsFor) {
  AkdFile file;
  file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 90}, {"UDK1", 0.01L}});
  for (int n = 0; n < 3; ++n) {
    file.Gap(1);
    file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 90}, {"UDK1", 0.01L}});
  }
  file.Gap(1);
  file.Sample({{"FREQ", 900}, {"GFREQHH", 900}, {"TOG", 90}, {"UDK1", 0.5L}});
  file.Gap(20);
  file.Sample({{"FREQ", 900}, {"GFREQHH", 800}, {"TOG", 90}, {"UDK1", 0.01L}});
  Load(file);
  // The ticks are 1 for the first sample, 2 for each of the next three, 2 for the one on target
  // and 1 after the silence: 10 in all. Eight of them are off target, which makes 2 s and a share
  // of 80 %.
  ComputeStatsAtValue(table_, FreqSlot, 100, 900, results_);
  EXPECT_EQ(results_[0], 6.0L);                 // six samples
  EXPECT_EQ(results_[90], (1 + 3 * 2 + 1) / 4.0L);  // off the target: ticks 0..6, and 1 after the silence
  EXPECT_EQ(results_[60], 8 * 100.0L / 10);     // UDK1 below 0.05 V 8 of the 10 ticks
}

}  // namespace
}  // namespace kovir::session_analyser
