/*
 * Turns a stream of engine readings into tolerance statistics: extremes, time-weighted means,
 * percentage changes, band times and shares, and oscillation counts. A constant table says which
 * statistics a parameter feeds and which result rows they fill. A sample first copies the readings
 * into the result array and a ring history, then carries out a pending reset, settles the idle
 * state and runs the table's blocks in order. The blocks read the current values from the low
 * result rows, update their accumulators and write the results to higher rows, so they depend on
 * the copy having been made first.
 */
#include "diagnostics/views/tolerance_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "diagnostics/views/analysis_catalogue.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// Marks a result row that does not exist. Row 0 is a real row, so the marker has to be negative.
constexpr int None = -1;
// The starting extremes lie far outside the readings so that the first one replaces them. A
// statistic that has had no sample shows them as they are.
constexpr double InitialMinimum = 999999;
constexpr double InitialChangeMinimum = 999999;
constexpr double InitialChangeMaximum = -999999;
constexpr double Low = -999999;  // the initial maximum of parameters that may be negative
// The time figures count presentation ticks (250 ms), each sample the ticks it stands for.
constexpr std::uint8_t IdleConfirmTicks = 20;           // 5 s with the idle flag set
// Compared with >, so the report comes at 241 ticks of warm idling, not at 240.
constexpr std::int32_t ReportWarmIdleTicks = 240;       // more than 60 s of warm idling
constexpr double TicksPerSecond = 4;
// Above this weight a mean's sum and count are halved, so older values fade and the mean follows
// recent ones.
constexpr double MeanHalvingCount = 200;
constexpr double WarmCoolant = 80;
constexpr double MildCoolant = 50;
constexpr double ColdestAnalysed = 70;
constexpr double HottestAnalysed = 105;

enum class BandSet { None, OxygenSensor, FuelTrim };

// An initial maximum of 0 suits values that do not go negative. With it, a parameter that stayed
// at -5 would report a maximum of 0, which is why signed parameters start from Low.
struct MinMaxRows {
  int minimum = None;
  int maximum = None;
  double initialMaximum = 0;
};

// The minimum row switches the whole family on. The two count rows may stay None while the
// extremes are kept, as for LOAD.
struct ChangeRows {
  int minimum = None;
  int maximum = None;
  int changes10To30 = None;  // more than 10 % up to 30 %
  int changesOver30 = None;
};

// Result rows per coolant class: warm (80 °C and more), 50 to below 80, below 50.
struct ClassRows {
  // Used() looks at this row alone, so a family must name its warm row to be computed at all.
  int warm = None;
  int mild = None;
  int cold = None;
  bool Used() const { return warm != None; }
};

// Which statistics one parameter feeds, and into which rows. A family without rows is not
// computed for the parameter.
struct StatisticBlock {
  // Also indexes AnalysisHistory and unread_, so it must stay below HistoryRows.
  std::size_t parameter;  // the analysis row of its current value
  MinMaxRows idleMinMax{};
  int idleMean = None;
  int lowBandTime = None;
  int highBandTime = None;
  ChangeRows idleChange{};
  // When set, the idle previous value also follows the samples outside idling, so the first idle
  // sample is compared with the one just before it. Otherwise it is compared with the last idle
  // sample, however long ago that was.
  bool idlePreviousOnEverySample = false;
  MinMaxRows minMax{};
  int mean = None;
  ChangeRows change{};
  BandSet bands = BandSet::None;
  // Band i is stored in row firstShare + i, so the rows of a set must be consecutive: 107 to 111
  // for UDK1.
  int firstShare = None;
  int firstIdleShare = None;
  int voltageLowTime = None;   // at or below 12.5 V
  int voltageHighTime = None;  // at or above 15 V
  int warmMean = None;         // coolant above 80 °C
  int idleWarmMean = None;
  ClassRows speedMismatch{};   // engine speed more than 50 from the target idle speed
  ClassRows targetStep{};      // target idle speed moved by more than 10
  ClassRows stepTime{};        // moved by more than stepThreshold from its reference
  double stepThreshold = 0;
  ClassRows ignitionDeviation{};  // more than 1 degree from its running mean
  ClassRows ignitionJumps{};      // more than 4 degrees from the last jump (a count)
};

// In the order the blocks run; the total sample count is advanced after MOMPOS, before the
// blocks whose shares divide by it.
constexpr std::array<StatisticBlock, 17> Blocks = {{
    {.parameter = 10,  // MAF
     .idleMinMax = {28, 29, 0}, .idleMean = 30, .lowBandTime = 65, .highBandTime = 66,
     .idleChange = {159, 160, 176, 182}, .idlePreviousOnEverySample = true,
     .minMax = {77, 78, 0}, .mean = 79, .change = {137, 138}},
    {.parameter = 20,  // MAP
     .idleMinMax = {56, 57, 0}, .idleMean = 58, .lowBandTime = 75, .highBandTime = 76,
     .idleChange = {217, 218, 219, 220}, .idlePreviousOnEverySample = true,
     .minMax = {102, 103, 0}, .mean = 104, .change = {215, 216}},
    {.parameter = 17,  // GFREQHH
     .idleMinMax = {50, 51, Low}, .idleMean = 52,
     .speedMismatch = {151, 183, 191}, .targetStep = {152, 184, 192}, .stepThreshold = 10},
    {.parameter = 2,  // FREQ
     .idleMinMax = {34, 35, 0}, .idleMean = 36, .lowBandTime = 63, .highBandTime = 64,
     .idleChange = {161, 162, 175, 181},
     .minMax = {83, 84, 0}, .mean = 85, .change = {139, 140}},
    {.parameter = 18,  // UOZDET
     .minMax = {98, 99, Low}},
    {.parameter = 19,  // LOAD
     .idleMinMax = {53, 54, Low}, .idleMean = 55, .lowBandTime = 71, .highBandTime = 72,
     .idleChange = {213, 214},
     .minMax = {100, 101, Low}},
    {.parameter = 1,  // UBAT
     .idleMinMax = {31, 32, 0}, .idleMean = 33, .lowBandTime = 59, .highBandTime = 60,
     .idleChange = {165, 166, 173, 179},
     .minMax = {80, 81, 0}, .mean = 82, .change = {143, 144},
     .voltageLowTime = 131, .voltageHighTime = 132,
     .stepTime = {154, 186, 194}, .stepThreshold = 0.3},
    {.parameter = 0,  // TOG
     .minMax = {134, 135, Low}, .change = {145, 146}, .warmMean = 133, .idleWarmMean = 136},
    {.parameter = 3,  // UOZ
     .idleMinMax = {37, 38, Low}, .idleMean = 39, .lowBandTime = 61, .highBandTime = 62,
     .idleChange = {169, 170, 171, 177},
     .minMax = {86, 87, Low}, .mean = 88, .change = {149, 150},
     .ignitionDeviation = {153, 185, 193}, .ignitionJumps = {158, 190, 198}},
    {.parameter = 5,  // DROS
     .minMax = {92, 93, 0}},
    {.parameter = 6,  // EDROS
     .idleMinMax = {45, 46, 0}, .idleMean = 47, .lowBandTime = 67, .highBandTime = 68,
     .idleChange = {167, 168, 172, 178},
     .minMax = {96, 97, 0}, .change = {147, 148},
     .stepTime = {155, 187, 195}, .stepThreshold = 0.3},
    {.parameter = 4,  // DLIV
     .idleMinMax = {40, 41, 0}, .idleMean = 42, .lowBandTime = 69, .highBandTime = 70,
     .idleChange = {163, 164, 174, 180},
     .minMax = {89, 90, 0}, .mean = 91, .change = {141, 142},
     .stepTime = {156, 188, 196}, .stepThreshold = 0.3},
    {.parameter = 11,  // MOMPOS
     .idleMinMax = {43, 44, 0},
     .minMax = {94, 95, 0},
     .stepTime = {157, 189, 197}, .stepThreshold = 2},
    {.parameter = 8,  // UDK1
     .idleMinMax = {24, 25, 0},
     .minMax = {105, 106, 0},
     .bands = BandSet::OxygenSensor, .firstShare = 107, .firstIdleShare = 199},
    {.parameter = 9,  // UDK2
     .idleMinMax = {26, 27, 0},
     .minMax = {112, 113, 0},
     .bands = BandSet::OxygenSensor, .firstShare = 114, .firstIdleShare = 204},
    {.parameter = 12,  // KKDV
     .idleMinMax = {48, 49, Low}, .lowBandTime = 73, .highBandTime = 74,
     .minMax = {119, 120, Low},
     .bands = BandSet::FuelTrim, .firstShare = 121, .firstIdleShare = 209},
    {.parameter = 13,  // DKDV
     .minMax = {125, 126, Low},
     .bands = BandSet::FuelTrim, .firstShare = 127},
}};
// Index of the UDK1 block, the first with shares. A block inserted or removed ahead of it must
// move this number too, or shares would be divided by a total that lacks the current sample.
constexpr std::size_t BlocksBeforeTotalCount = 13;

// Must agree with the highest index BandOf returns for the set, plus one, and must not exceed the
// five slots of the share arrays.
std::size_t BandCountOf(BandSet bands) {
  switch (bands) {
    case BandSet::OxygenSensor: return 5;
    case BandSet::FuelTrim: return 4;
    case BandSet::None: return 0;
  }
  return 0;
}

// The band a value falls in, or -1. Oxygen sensor: below 0.05, 0.05 to below 0.2, 0.4 to 0.5,
// 0.8 to below 0.95, 0.95 and above. Fuel trim: below 0.8, 0.8 to below 0.95, 1.05 to below
// 1.2, 1.2 and above. Values between the bands count in none.
int BandOf(BandSet bands, double v) {
  if (bands == BandSet::OxygenSensor) {
    if (v < 0.05) return 0;
    if (v < 0.2) return 1;
    if (v >= 0.4 && v <= 0.5) return 2;
    if (v >= 0.8 && v < 0.95) return 3;
    if (v >= 0.95) return 4;
    return -1;
  }
  if (bands == BandSet::FuelTrim) {
    if (v < 0.8) return 0;
    if (v < 0.95) return 1;
    if (v >= 1.05 && v < 1.2) return 2;
    if (v >= 1.2) return 3;
  }
  return -1;
}

// A value that held for `ticks` weighs as many: the mean is one over time, whatever the rate.
void AddToMean(double& sum, double& count, double v, std::int64_t ticks) {
  sum += v * static_cast<double>(ticks);
  count += static_cast<double>(ticks);
  // A loop and not a single test, because one sample may weigh up to 7201 ticks: from an empty
  // mean that takes six halvings, down to about 112.5. Sum and count shrink together, so the
  // quotient is unchanged.
  while (count > MeanHalvingCount) {
    sum /= 2;
    count /= 2;
  }
}

// A mean without samples reads 0 instead of dividing by zero.
double MeanOf(double sum, double count) { return count != 0 ? sum / count : 0; }

// The two tests are independent because the first reading has to set both ends: 14 replaces 999999
// as the minimum and 0 as the maximum.
void TrackMinMax(double& minimum, double& maximum, double v) {
  if (v < minimum) minimum = v;
  if (v > maximum) maximum = v;
}

// The change from the previous value in per cent of it (the divisor keeps its sign); nothing
// while the previous value is 0. The previous value then becomes this one.
void TrackChange(double& previous, double& changeMinimum, double& changeMaximum, double v,
                 std::int32_t* changes10To30, std::int32_t* changesOver30) {
  if (previous != 0) {
    // A negative previous value gives a negative change: from -10 to -5 it is 5 * 100 / -10 = -50,
    // which can raise the maximum only from a lower one and enters neither count.
    const double c = std::fabs(previous - v) * 100 / previous;
    // Changes of 1 % or less are kept out of the minimum, which a steady value would otherwise pin
    // at 0. The maximum below does accept them.
    if (c < changeMinimum && c > 1) changeMinimum = c;
    if (c > changeMaximum) changeMaximum = c;
    // The upper end belongs to this count: 10 to 13 is exactly 30 % and lands here, 10 to 13.5 in
    // the next.
    if (changes10To30 != nullptr && c > 10 && c <= 30) ++*changes10To30;
    if (changesOver30 != nullptr && c > 30) ++*changesOver30;
  }
  // Done even when the comparison was skipped, or a previous value of 0 would block the tracking
  // for good.
  previous = v;
}

// The result indexes the per-class counter arrays and must keep the order of ClassRows: warm,
// mild, cold.
std::size_t CoolantClass(double coolant) {
  if (coolant >= WarmCoolant) return 0;
  if (coolant >= MildCoolant) return 1;
  return 2;
}

// Value initialisation zeroes the sums and counts; just the extremes need other starting values,
// and the two maxima depend on the block.
ToleranceAnalysis::Accumulators InitialAccumulators(const StatisticBlock& block) {
  ToleranceAnalysis::Accumulators a{};
  a.idleMinimum = InitialMinimum;
  a.idleMaximum = block.idleMinMax.initialMaximum;
  a.minimum = InitialMinimum;
  a.maximum = block.minMax.initialMaximum;
  a.idleChangeMinimum = InitialChangeMinimum;
  a.idleChangeMaximum = InitialChangeMaximum;
  a.changeMinimum = InitialChangeMinimum;
  a.changeMaximum = InitialChangeMaximum;
  return a;
}

}  // namespace

std::string AnalysisVerdict(double value, long double minLimit, long double maxLimit) {
  // Only the lower limit has a marker for "none". An upper limit of 999999 is compared like any
  // other, so 1e9 against 0 to 999999 is outside.
  if (minLimit == NoMinLimit) return VerdictNotJudged;
  const long double v = value;
  return v < minLimit || v > maxLimit ? VerdictOutside : VerdictInside;
}

ToleranceAnalysis::ToleranceAnalysis()
    : AnalysisHistory(HistoryRows, std::array<double, HistoryLength>{}),
      references_(Blocks.size()) {
  // accumulators_ and references_ run parallel to Blocks: index b means the same block in all
  // three.
  accumulators_.reserve(Blocks.size());
  for (const StatisticBlock& block : Blocks) accumulators_.push_back(InitialAccumulators(block));
}

void ToleranceAnalysis::ResetAnalysisStatistics() {
  for (std::size_t b = 0; b < Blocks.size(); ++b) accumulators_[b] = InitialAccumulators(Blocks[b]);
  TotalSampleCount = 0;
  IdleSampleCount = 0;
  WarmIdleSampleCount = 0;
  reportEnabled_ = false;
  // With the position and the full flag cleared, BandCount sees an empty history; zeroing the rows
  // is not what hides the old values.
  AnalysisHistoryFull = 0;
  AnalysisHistoryPos = 0;
  for (auto& row : AnalysisHistory) row.fill(0);
  historyTicks_.fill(1);
}

void ToleranceAnalysis::StartAfresh(std::uint8_t& analysisFirstSample, bool timerRunning) {
  analysisFirstSample = 1;
  // Idling has to be confirmed again from the first tick after a restart, even if the engine is
  // idling now.
  IdleActive = 0;
  IdleConfirmCount = 0;
  if (timerRunning) {
    // Only leaves a request. Sample carries it out after the file has received the sample, so the
    // old statistics stay visible until then.
    ResetAccumulatorsRequested = 1;
  } else {
    ResetAnalysisStatistics();
  }
}

// Runs once per idle phase, from the sample that confirms idling and before its blocks run, so
// that sample is already measured against the new references.
void ToleranceAnalysis::EnterIdle() {
  for (std::size_t b = 0; b < Blocks.size(); ++b) {
    const StatisticBlock& block = Blocks[b];
    // The running mean restarts so that an idle phase is compared with its own level and not the
    // previous phase's. The deviation times already counted are kept.
    if (block.ignitionDeviation.Used()) {
      accumulators_[b].deviationSum = 0;
      accumulators_[b].deviationCount = 0;
    }
    // Both families share the one step reference, which works because no block in the table uses
    // both.
    if (block.stepTime.Used() || block.targetStep.Used()) {
      // An unread row still shows an older value in AnalysisStats, so the reference waits for
      // RunBlock to see a real reading.
      if (unread_[block.parameter]) {
        references_[b].stepPending = true;
      } else {
        references_[b].step = Current(block.parameter);
      }
    }
  }
}

// Makes the current value its own predecessor, so the comparison that follows in RunBlock yields a
// change of 0 and no jump.
void ToleranceAnalysis::TakePreviousValues(std::size_t b) {
  const StatisticBlock& block = Blocks[b];
  const double v = Current(block.parameter);
  if (block.change.minimum != None) accumulators_[b].previous = v;
  if (block.idleChange.minimum != None) accumulators_[b].idlePrevious = v;
  // EnterIdle does not renew this reference. If the angle was 10 when it was taken and is 15 when
  // idling is confirmed, that sample counts as a jump.
  if (block.ignitionJumps.Used()) references_[b].jump = v;
}

std::int32_t ToleranceAnalysis::BandCount(std::size_t row, double low, double high) const {
  // Until the ring has wrapped, just the slots below the position hold samples; afterwards all of
  // them do.
  const std::size_t used = AnalysisHistoryFull == 1 ? HistoryLength
                                                    : static_cast<std::size_t>(AnalysisHistoryPos);
  const auto& history = AnalysisHistory[row];
  // The ticks of the last HistoryLength ticks (30 minutes) in the band, newest sample first.
  std::int32_t count = 0;
  // Slots hold samples but the window is measured in ticks. At 4 ticks a sample, 1800 samples use
  // 7200 ticks and the next older one contributes its last tick.
  std::int64_t window = static_cast<std::int64_t>(HistoryLength);
  std::size_t at = static_cast<std::size_t>(AnalysisHistoryPos);
  for (std::size_t i = 0; i < used && window > 0; ++i) {
    // The position points at the slot to be written next, so the step back comes before the read;
    // from 0 it wraps to slot 7200.
    at = at == 0 ? HistoryLength - 1 : at - 1;
    const std::int64_t ticks = std::min<std::int64_t>(historyTicks_[at], window);
    // Charged whether or not the value is in the band, so unread samples still use up their share
    // of the 30 minutes.
    window -= ticks;
    if (history[at] >= low && history[at] <= high) count += static_cast<std::int32_t>(ticks);
  }
  return count;
}

// Feeds one sample into one block. Pending references are settled first, then come the idle,
// overall and oscillation statistics. A block without a usable reading leaves its accumulators and
// pending flags untouched.
void ToleranceAnalysis::RunBlock(std::size_t b, bool bound, bool idle, std::int64_t ticks,
                                 std::int64_t idleTicks) {
  if (!bound) return;
  const StatisticBlock& block = Blocks[b];
  Accumulators& a = accumulators_[b];
  References& reference = references_[b];
  const double v = Current(block.parameter);
  const double coolant = Current(0);
  const auto t = static_cast<std::int32_t>(ticks);
  // The idle statistics weigh the sample by the ticks it idled.
  const auto it = static_cast<std::int32_t>(idleTicks);
  // Must precede the change tracking and the jump test, which would otherwise compare against a
  // value from before the fresh start.
  if (reference.previousPending) {
    reference.previousPending = false;
    TakePreviousValues(b);
  }
  if (reference.stepPending) {
    reference.stepPending = false;
    reference.step = v;
  }

  // Idle part.
  if (idle) {
    // Extremes are updated before the band times below, which derive their limits from them and
    // must include this sample.
    if (block.idleMinMax.minimum != None) TrackMinMax(a.idleMinimum, a.idleMaximum, v);
    const int band = BandOf(block.bands, v);
    if (block.firstIdleShare != None && band >= 0) {
      a.idleShares[static_cast<std::size_t>(band)] += it;
    }
    if (block.idleMean != None) AddToMean(a.idleSum, a.idleCount, v, idleTicks);
    if (block.lowBandTime != None) {
      // The bands are the lowest and highest fifth of the idle range: for 800 to 900 the width is
      // 20, giving 800 to 820 and 880 to 900. With a constant value both shrink to that value and
      // count the same ticks.
      const double width = 0.2 * (a.idleMaximum - a.idleMinimum);
      // Counted anew from the history, since a widened range can change which past samples belong.
      // The history also holds samples taken outside idling, and those count as well.
      a.lowBandCount = BandCount(block.parameter, a.idleMinimum, a.idleMinimum + width);
      a.highBandCount = BandCount(block.parameter, a.idleMaximum - width, a.idleMaximum);
    }
  }
  if (block.idleChange.minimum != None) {
    if (idle) {
      const bool counted = block.idleChange.changes10To30 != None;
      TrackChange(a.idlePrevious, a.idleChangeMinimum, a.idleChangeMaximum, v,
                  counted ? &a.changes10To30 : nullptr, counted ? &a.changesOver30 : nullptr);
    } else if (block.idlePreviousOnEverySample) {
      a.idlePrevious = v;
    }
  }

  // Overall part.
  if (block.minMax.minimum != None) TrackMinMax(a.minimum, a.maximum, v);
  if (block.firstShare != None) {
    const int band = BandOf(block.bands, v);
    // A value between the bands adds to none, yet its ticks are in the divisor, so the shares may
    // total less than 100 %.
    if (band >= 0) a.shares[static_cast<std::size_t>(band)] += t;
  }
  if (block.mean != None) AddToMean(a.sum, a.count, v, ticks);
  // The low-time row switches on both voltage times. A value between 12.5 and 15 adds to neither.
  if (block.voltageLowTime != None) {
    if (v <= 12.5) a.voltageLowCount += t;
    if (v >= 15) a.voltageHighCount += t;
  }
  // Strictly above 80, unlike the warm class and the warm idle time, which include 80 itself.
  if (block.warmMean != None && coolant > WarmCoolant) {
    AddToMean(a.warmSum, a.warmCount, coolant, ticks);
    if (idle) AddToMean(a.idleWarmSum, a.idleWarmCount, coolant, idleTicks);
  }
  if (block.change.minimum != None) {
    TrackChange(a.previous, a.changeMinimum, a.changeMaximum, v, nullptr, nullptr);
  }

  // Oscillation families, idle samples only, counted by coolant class: the times in ticks, the
  // ignition jumps in events.
  if (!idle || unread_[0]) return;
  const std::size_t cls = CoolantClass(coolant);
  // Compares two rows, so both need a reading. Sample copies all rows before any block runs, so
  // the two speeds belong to the same sample. A gap of exactly 50 does not count.
  if (block.speedMismatch.Used() && !unread_[2] && !unread_[17] &&
      std::fabs(Current(2) - Current(17)) > 50) {
    a.mismatch[cls] += it;
  }
  // The reference moves only when the threshold is passed, so slow drift adds up: 800, 806, 812
  // counts at 812, which is 12 from 800 and becomes the new reference.
  if (block.targetStep.Used() && std::fabs(v - reference.step) > block.stepThreshold) {
    a.targetSteps[cls] += it;
    reference.step = v;
  }
  if (block.stepTime.Used() && std::fabs(v - reference.step) > block.stepThreshold) {
    a.steps[cls] += it;
    reference.step = v;
  }
  if (block.ignitionDeviation.Used()) {
    // The value joins the mean before it is compared, so the divisor is not zero even right after
    // EnterIdle cleared it. After 19 ticks at 10, one tick at 12 gives a mean of 10.1 and a
    // deviation of 1.9, which counts.
    AddToMean(a.deviationSum, a.deviationCount, v, idleTicks);
    if (std::fabs(v - a.deviationSum / a.deviationCount) > 1) a.deviations[cls] += it;
  }
  if (block.ignitionJumps.Used() && std::fabs(v - reference.jump) > 4) {
    // An event count, so the sample's ticks do not matter here.
    ++a.jumps[cls];
    reference.jump = v;
  }
}

// Rewrites the block's rows from its accumulators on every sample, also when the block had no
// reading, because its shares still change as the divisors grow.
void ToleranceAnalysis::StoreResults(std::size_t b) {
  const StatisticBlock& block = Blocks[b];
  const Accumulators& a = accumulators_[b];
  // Families the block does not use pass None here and are dropped, which lets the calls below run
  // unconditionally.
  auto store = [this](int row, double value) {
    if (row != None) AnalysisStats[static_cast<std::size_t>(row)] = value;
  };
  auto storeClasses = [&](const ClassRows& rows, const std::array<std::int32_t, 3>& counts,
                          double divisor) {
    store(rows.warm, counts[0] / divisor);
    store(rows.mild, counts[1] / divisor);
    store(rows.cold, counts[2] / divisor);
  };
  store(block.idleMinMax.minimum, a.idleMinimum);
  store(block.idleMinMax.maximum, a.idleMaximum);
  store(block.idleMean, MeanOf(a.idleSum, a.idleCount));
  store(block.lowBandTime, a.lowBandCount / TicksPerSecond);
  store(block.highBandTime, a.highBandCount / TicksPerSecond);
  store(block.idleChange.minimum, a.idleChangeMinimum);
  store(block.idleChange.maximum, a.idleChangeMaximum);
  store(block.idleChange.changes10To30, a.changes10To30);
  store(block.idleChange.changesOver30, a.changesOver30);
  store(block.minMax.minimum, a.minimum);
  store(block.minMax.maximum, a.maximum);
  store(block.mean, MeanOf(a.sum, a.count));
  store(block.change.minimum, a.changeMinimum);
  store(block.change.maximum, a.changeMaximum);
  // The limit keeps a shorter set inside its own rows: KKDV's four shares fill 121 to 124, and a
  // fifth would overwrite row 125, DKDV's minimum.
  for (std::size_t i = 0; i < BandCountOf(block.bands); ++i) {
    const int offset = static_cast<int>(i);
    if (block.firstShare != None) {
      store(block.firstShare + offset,
            TotalSampleCount != 0 ? a.shares[i] * 100.0 / TotalSampleCount : 0);
    }
    // Tested separately because a block may have overall shares without idle ones, as DKDV does.
    if (block.firstIdleShare != None) {
      store(block.firstIdleShare + offset,
            IdleSampleCount != 0 ? a.idleShares[i] * 100.0 / IdleSampleCount : 0);
    }
  }
  store(block.voltageLowTime, a.voltageLowCount / TicksPerSecond);
  store(block.voltageHighTime, a.voltageHighCount / TicksPerSecond);
  store(block.warmMean, MeanOf(a.warmSum, a.warmCount));
  store(block.idleWarmMean, MeanOf(a.idleWarmSum, a.idleWarmCount));
  storeClasses(block.speedMismatch, a.mismatch, TicksPerSecond);
  storeClasses(block.targetStep, a.targetSteps, TicksPerSecond);
  storeClasses(block.stepTime, a.steps, TicksPerSecond);
  storeClasses(block.ignitionDeviation, a.deviations, TicksPerSecond);
  storeClasses(block.ignitionJumps, a.jumps, 1);
}

// The order of the steps matters: copy the readings, append to the file, carry out a requested
// reset, settle the idle state, then run the blocks and write the times.
AnalysisSampleOutcome ToleranceAnalysis::Sample(const AnalysisTable& table,
                                                const ParamTable& params,
                                                std::uint8_t& analysisFirstSample,
                                                AnalysisFileHooks* file, std::int64_t ticks) {
  // A sample stands for one tick at least, and for no more than the history holds (30 minutes).
  ticks = std::clamp<std::int64_t>(ticks, 1, static_cast<std::int64_t>(HistoryLength));
  // paramIndex is looked up only after a Bound() test, which callers of this lambda have to keep.
  auto rowOf = [&](std::size_t row) -> const TRecord& {
    return params[static_cast<std::size_t>(table[row].paramIndex)];
  };
  auto valueOf = [&](std::size_t row) { return static_cast<double>(rowOf(row).value); };

  if (file != nullptr) file->BeginSample();
  for (std::size_t e = 0; e < HistoryRows; ++e) {
    unread_[e] = false;
    if (!table[e].Bound()) continue;
    double& slot = AnalysisHistory[e][static_cast<std::size_t>(AnalysisHistoryPos)];
    if (!rowOf(e).read) {
      unread_[e] = true;
      // The slot has to be overwritten: after the ring has wrapped it would still hold a reading
      // from its previous pass, which BandCount would take for a new one.
      slot = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    const double v = valueOf(e);
    AnalysisStats[e] = v;
    slot = v;
  }
  historyTicks_[static_cast<std::size_t>(AnalysisHistoryPos)] = static_cast<std::int32_t>(ticks);
  ++AnalysisHistoryPos;
  // Comes before the reset below, so a file that is restarted has already been given this sample.
  if (file != nullptr) file->EndSample(table, params);
  if (AnalysisHistoryPos > static_cast<std::int32_t>(HistoryLength) - 1) {
    AnalysisHistoryPos = 0;
    AnalysisHistoryFull = 1;
  }

  // The reset asked for while the timer ran: this sample is the first of the fresh analysis.
  if (ResetAccumulatorsRequested == 1) {
    ResetAccumulatorsRequested = 0;
    // This also rewinds the history, so the slot just written is dropped and the next sample
    // starts at 0. The readings stay in AnalysisStats and feed the fresh statistics below.
    ResetAnalysisStatistics();
    IdleActive = 0;
    IdleConfirmCount = 0;
    if (file != nullptr) file->Restart();
  }

  const double idleFlag =
      table[IdleFlagRow].Bound() && rowOf(IdleFlagRow).read ? valueOf(IdleFlagRow) : 0;
  // The ticks of this sample the engine idled: all of them once idling, and on the sample that
  // completes the confirmation those from the 20th tick with the flag on, whatever the rate.
  std::int64_t idleTicks = IdleActive == 1 ? ticks : 0;
  if (idleFlag != 0 && IdleActive == 0) {
    const std::int64_t flagged = IdleConfirmCount + ticks;
    // Capped before narrowing: ticks can reach 7201, far beyond what the 8-bit counter holds.
    IdleConfirmCount = static_cast<std::uint8_t>(std::min<std::int64_t>(flagged, IdleConfirmTicks));
    if (flagged >= IdleConfirmTicks) {
      IdleActive = 1;
      // Always at least 1. With 3 ticks a sample, the seventh flagged sample reaches 21 and idles
      // for 21 - 19 = 2 ticks, the 20th and the 21st.
      idleTicks = flagged - (IdleConfirmTicks - 1);
      EnterIdle();
    }
  } else if (idleFlag == 0) {
    // A single sample without the flag ends idling and discards a partial confirmation.
    IdleActive = 0;
    IdleConfirmCount = 0;
    idleTicks = 0;
  }
  const bool idle = IdleActive == 1;
  // Without a reading in this sample this is the last known temperature, or 0 if there has been
  // none; hence the unread_ test before warm idling is timed.
  const double coolant = Current(0);
  if (idle) {
    IdleSampleCount += static_cast<std::int32_t>(idleTicks);
    if (!unread_[0] && coolant >= WarmCoolant) {
      WarmIdleSampleCount += static_cast<std::int32_t>(idleTicks);
    }
  }

  // Each block takes its previous values at its row's first reading, which for a row read
  // already is this sample.
  if (analysisFirstSample == 1) {
    analysisFirstSample = 0;
    // Set for the whole table, but cleared by a block only when it runs, so a late row keeps its
    // request until its first reading.
    for (References& reference : references_) reference.previousPending = true;
  }

  reportEnabled_ = WarmIdleSampleCount > ReportWarmIdleTicks;

  for (std::size_t b = 0; b < Blocks.size(); ++b) {
    if (b == BlocksBeforeTotalCount) TotalSampleCount += static_cast<std::int32_t>(ticks);
    const std::size_t parameter = Blocks[b].parameter;
    RunBlock(b, table[parameter].Bound() && !unread_[parameter], idle, ticks, idleTicks);
    StoreResults(b);
  }
  // Written after the copy loop, whose range includes row 21.
  AnalysisStats[21] = TotalSampleCount / TicksPerSecond;
  AnalysisStats[22] = IdleSampleCount / TicksPerSecond;
  AnalysisStats[23] = WarmIdleSampleCount / TicksPerSecond;

  AnalysisSampleOutcome outcome;
  outcome.status = idle ? IdleStatusText : NotIdleStatusText;
  // Temperature overrides the idle status but affects only what is reported: by now the sample has
  // entered the statistics. Exactly 70 and 105 are still accepted.
  if (coolant < ColdestAnalysed || coolant > HottestAnalysed) {
    outcome.status = coolant < ColdestAnalysed ? NotWarmStatusText : OverheatedStatusText;
    outcome.statusRed = true;
    outcome.endTick = true;
  }
  return outcome;
}

void ToleranceAnalysis::ShowValues(AnalysisGrid& grid, const AnalysisTable& table,
                                   char decimalSeparator) const {
  for (AnalysisGridRow& line : grid.rows) {
    // Grid lines that point past the catalogue have no statistic, and their cells are left as they
    // are.
    if (line.tableRow >= AnalysisCatalogueSize) continue;
    const double value = AnalysisStats[line.tableRow];
    const TRecordAnaliz& row = table[line.tableRow];
    line.value = FormatGeneral4(value, decimalSeparator);
    line.verdict = AnalysisVerdict(value, row.minLimit, row.maxLimit);
  }
}

}  // namespace kovir
