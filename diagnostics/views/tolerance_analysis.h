#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/engine/param_table.h"
#include "diagnostics/views/analysis_table.h"

namespace kovir {

// The analysis file's part of a sample (rec_anz.tmp). The analysis calls it at the points of
// the sample where the file is counted, written and restarted; without it nothing is written.
class AnalysisFileHooks {
 public:
  virtual ~AnalysisFileHooks() = default;
  // Before the current values are taken: counts the sample.
  virtual void BeginSample() = 0;
  // After the current values are taken: appends the sample's records (slots 0..21 from the
  // bound rows, slot 22 the idle flag).
  virtual void EndSample(const AnalysisTable& table, const ParamTable& params) = 0;
  // The deferred reset, after the sample was appended: the file starts again, empty.
  virtual void Restart() = 0;
};

// What one sample leaves on screen.
struct AnalysisSampleOutcome {
  std::string status;      // Label_Dop_Status_HH_New
  bool statusRed = false;  // the engine is too cold or too hot to be analysed
  bool endTick = false;    // the later views of this tick do not run
};

inline constexpr const char* IdleStatusText = "Двигатель на холостом ходу";
inline constexpr const char* NotIdleStatusText = "Двигатель не на холостом ходу";
inline constexpr const char* NotWarmStatusText = "Двигатель не прогрет";
inline constexpr const char* OverheatedStatusText = "Двигатель перегрет";
inline constexpr const char* VerdictInside = "Да";
inline constexpr const char* VerdictOutside = "Нет";
inline constexpr const char* VerdictNotJudged = "-- -- --";

// The verdict of a statistic against its limits (inclusive); not judged without a lower limit.
std::string AnalysisVerdict(double value, long double minLimit, long double maxLimit);

// The tolerance analysis of the engine: one sample every 250 ms while the analysis view is
// shown. It keeps its statistics while the view is hidden; they restart when the view is
// opened or the reset key is pressed. The row numbers are those of the statistics catalogue.
//
// Its time figures follow the clock, not the number of samples: each sample counts the
// presentation ticks (250 ms) it stands for, which its caller gives (the ticks since the sample
// before, one after a break of the poll), so a slow ECU that gives fewer samples gives the same
// times, and a silence or a wait, which gives none, counts no time. The total, idle and warm-idle
// times, the band, voltage and oscillation times, the shares and the means count ticks; the
// changes and the ignition jumps are counts of events. The engine counts as idling from the 20th
// tick (5 s) of consecutive samples with the ECU's idle flag set, until the first sample without
// it: the sample that completes the 20 ticks idles for its ticks from the 20th on, so the idle
// times and the idle statistics' weights do not depend on the rate. Warm means coolant at 80 °C
// or more; "ОТЧЕТ" comes with more than 240 ticks (60 s) of warm idling.
//
// A bound row that no answer of the session in progress has written holds the zero of the start
// or an earlier session's value, which is no reading: a sample takes nothing of it. Its current
// value stays as it was, its history slot holds no value (NaN, which no band counts), its
// statistics are left alone, an unread idle flag counts as not set, and without a coolant
// reading no warm idling is timed and no oscillation is counted. The previous values and
// references that the first sample or the idle entry would take from an unread row are taken at
// its first reading instead.
class ToleranceAnalysis {
 public:
  static constexpr std::size_t HistoryRows = 22;
  static constexpr std::size_t HistoryLength = 7201;  // 30 minutes of samples, one a tick

  ToleranceAnalysis();

  // One sample of the bound parameters, standing for `ticks` presentation ticks (at least one).
  // `analysisFirstSample` is the session's flag: when set, this sample takes every previous value
  // from the current values, and clears it.
  AnalysisSampleOutcome Sample(const AnalysisTable& table, const ParamTable& params,
                               std::uint8_t& analysisFirstSample, AnalysisFileHooks* file,
                               std::int64_t ticks = 1);

  // Every accumulator to its initial value, histories and counts to zero, the report key off.
  // The idle state, the step references and the statistics themselves are left alone.
  void ResetAnalysisStatistics();

  // "АНАЛИЗ" and "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ": a fresh analysis from the next sample. While
  // the presentation timer runs the reset waits for the next sample (after it was appended to
  // the file); otherwise it happens at once.
  void StartAfresh(std::uint8_t& analysisFirstSample, bool timerRunning);

  // The value and verdict cells of the analysis grid from the current statistics.
  void ShowValues(AnalysisGrid& grid, const AnalysisTable& table, char decimalSeparator) const;

  bool ReportEnabled() const { return reportEnabled_; }

  std::array<double, AnalysisTableSize> AnalysisStats{};
  // One row of 7201 values per current-value row (held on the heap: 1.2 MB).
  std::vector<std::array<double, HistoryLength>> AnalysisHistory;
  std::int32_t AnalysisHistoryPos = 0;
  std::uint8_t AnalysisHistoryFull = 0;
  // The time counters, in ticks: of every sample, of idling, of warm idling.
  std::int32_t TotalSampleCount = 0;
  std::int32_t IdleSampleCount = 0;
  std::int32_t WarmIdleSampleCount = 0;
  std::uint8_t IdleActive = 0;
  std::uint8_t IdleConfirmCount = 0;  // ticks of consecutive samples with the idle flag, up to 20
  std::uint8_t ResetAccumulatorsRequested = 0;

  // The accumulators of one parameter's statistics.
  struct Accumulators {
    double idleMinimum, idleMaximum, idleSum, idleCount;
    double minimum, maximum, sum, count;
    double idlePrevious, previous;
    double idleChangeMinimum, idleChangeMaximum, changeMinimum, changeMaximum;
    std::int32_t lowBandCount, highBandCount;
    std::int32_t changes10To30, changesOver30;
    std::array<std::int32_t, 5> idleShares, shares;
    std::int32_t voltageLowCount, voltageHighCount;
    double warmSum, warmCount, idleWarmSum, idleWarmCount;
    double deviationSum, deviationCount;
    // Oscillation counters per coolant class (warm, 50 to 80, below 50).
    std::array<std::int32_t, 3> mismatch, targetSteps, steps, deviations, jumps;
  };

 private:
  struct References {
    double step = 0;  // the step-time (or target-step) reference, set at idle entry and on events
    double jump = 0;  // the ignition jump reference
    // Taken at the row's first reading: the first sample's previous values, the idle entry's
    // step reference.
    bool previousPending = false;
    bool stepPending = false;
  };

  double Current(std::size_t row) const { return AnalysisStats[row]; }
  void EnterIdle();
  void TakePreviousValues(std::size_t block);
  void RunBlock(std::size_t block, bool bound, bool idle, std::int64_t ticks,
                std::int64_t idleTicks);
  void StoreResults(std::size_t block);
  std::int32_t BandCount(std::size_t row, double low, double high) const;

  // Per history position: the ticks its sample stood for (band times count the last
  // HistoryLength ticks).
  std::array<std::int32_t, HistoryLength> historyTicks_ = [] {
    std::array<std::int32_t, HistoryLength> ones{};
    ones.fill(1);
    return ones;
  }();
  // Per current-value row: bound, but not read in the session in progress (this sample).
  std::array<bool, HistoryRows> unread_{};
  std::vector<Accumulators> accumulators_;
  std::vector<References> references_;
  bool reportEnabled_ = false;
};

}  // namespace kovir
