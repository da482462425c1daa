/*
 * Computes statistics in one pass over the samples whose rounded X value passes a test. The entry
 * points for one value and for a range differ only in that test; each builds a fresh accumulator
 * object, runs it once and lets it write its results. Each selected sample's cells are sent by key
 * to the accumulator of their parameter, weighted by the ticks the sample stands for. The value
 * search rounds X in the same way, so its answer can be passed on as the single value to select.
 */
#include "session_analyser/processing_statistics.h"

#include <array>
#include <cmath>

#include "chart_views/span_rounding.h"
#include "platform/number_format.h"
#include "session_analyser/sample_statistics.h"

namespace kovir::session_analyser {

using chart_views::RoundBySpan;
using chart_views::SpanDigit;

namespace {

using namespace statistics;

// Minimum, maximum and mean of one parameter over the selected samples, and the results they
// give: the three, the spread |maximum| − |minimum| and the spread in per cent of the mean.
struct StatisticsSpread {
  Minimum minimum;
  Maximum maximum;
  RunningMean mean;
  // With a start of 0 the maximum can't come out below 0; MaximumStartLow lets a negative value
  // become the maximum.
  explicit StatisticsSpread(double maximumStart) : maximum(maximumStart) {}
  void Add(long double v, std::int64_t ticks) {
    minimum.Add(v);
    maximum.Add(v);
    mean.Add(v, ticks);
  }
  // Fills three consecutive results, or five with the spread. Values -5, 3 and 4 of one tick each
  // give -5, 4, 2/3, then 4 - 5 = -1 and -1 * 100 / (2/3) = -150.
  void Store(AnalysisResults& r, std::size_t at, bool withSpread) const {
    r[at] = minimum.value;
    r[at + 1] = maximum.value;
    const long double average = mean.Result();
    r[at + 2] = average;
    if (!withSpread) return;
    const long double spread = std::fabs(static_cast<long double>(maximum.value)) - std::fabs(minimum.value);
    r[at + 3] = spread;
    // A zero mean, as with an empty selection, would otherwise be a divisor.
    r[at + 4] = average == 0 ? 0.0L : spread * 100 / average;
  }
};

// Extremes of one parameter plus the time spent in each of its value bands. A negative band means
// the value lies in none: it still counts for the extremes, so the shares need not add up to 100.
template <std::size_t Bands>
struct Banded {
  Minimum minimum;
  Maximum maximum;
  std::array<std::int64_t, Bands> bands{};  // ticks in each band
  explicit Banded(double maximumStart) : maximum(maximumStart) {}
  void Add(long double v, int band, std::int64_t ticks) {
    minimum.Add(v);
    maximum.Add(v);
    if (band >= 0) bands[static_cast<std::size_t>(band)] += ticks;
  }
  // Uses Bands + 2 consecutive results. The shares are of the whole selected time, including
  // samples that didn't carry this parameter.
  void Store(AnalysisResults& r, std::size_t at, std::int64_t selected) const {
    r[at] = minimum.value;
    r[at + 1] = maximum.value;
    for (std::size_t b = 0; b < Bands; ++b) r[at + 2 + b] = Percent(bands[b], selected);
  }
};

// Serves a single run: nothing resets the accumulators, so a second run on the same object would
// add to the first. It holds the table by reference, so the table must outlive it.
class ProcessingStatistics {
 public:
  explicit ProcessingStatistics(const SampleTable& table) : table_(table), parameterOf_(table) {}

  template <typename Selected>
  void Run(std::int32_t xSlot, std::int32_t digit, Selected selected, AnalysisResults& results) {
    // -1 means no sample seen yet; the first one counts one tick.
    std::int32_t previous = -1;
    for (sample_ = 0; sample_ <= table_.LastSampleIndex(); ++sample_) {
      if (!table_.HasSample(sample_)) continue;  // a gap in the recording's time
      // The times and shares count the ticks each sample stands for, so a slow ECU's fewer
      // samples give the same; a silence counts none.
      ticks_ = previous < 0 ? 1 : TicksOfStep(sample_ - previous);
      // Moves on before the selection test, so a rejected sample still ends the step. With samples
      // at ticks 0, 2 and 4 and the middle one rejected, the last counts two ticks, not four.
      previous = sample_;
      const double x = static_cast<double>(table_.Value(sample_, xSlot));
      if (!selected(RoundBySpan(x, digit))) continue;
      ++selectedCount_;
      selectedTicks_ += ticks_;
      // Only parameters whose key appears in the sample's cells are added. One that is absent
      // leaves its statistics alone instead of adding a zero.
      for (std::int32_t slot = 0; slot < SampleTable::Slots; ++slot) {
        const Parameter parameter = parameterOf_(table_.CellKey(sample_, slot));
        if (parameter != Parameter::None) Add(parameter);
      }
    }
    Store(results);
  }

 private:
  // Reads the parameter's own slot, whichever cell carried the key.
  long double Value(Parameter parameter) const { return table_.Value(sample_, SlotOf(parameter)); }

  void Add(Parameter parameter) {
    const long double v = Value(parameter);
    switch (parameter) {
      case Parameter::Maf: maf_.Add(v, ticks_); break;
      case Parameter::Map: map_.Add(v, ticks_); break;
      case Parameter::Gfreqhh:
        gfreq_.Add(v, ticks_);
        // Compares two parameters of the same sample. A difference of exactly 50 doesn't count,
        // nor does a coolant temperature outside the bands.
        if (std::fabs(Value(Parameter::Freq) - v) > 50) {
          if (const int band = CoolantBand(Value(Parameter::Tog)); band >= 0) {
            speedOffTarget_[static_cast<std::size_t>(band)] += ticks_;
          }
        }
        break;
      case Parameter::Freq: freq_.Add(v, ticks_); break;
      case Parameter::Uozdet:
        uozdetMinimum_.Add(v);
        uozdetMaximum_.Add(v);
        break;
      case Parameter::Load: load_.Add(v, ticks_); break;
      case Parameter::Ubat: ubat_.Add(v, ticks_); break;
      case Parameter::Tog: tog_.Add(v, ticks_); break;
      case Parameter::Tvv: tvv_.Add(v, ticks_); break;
      case Parameter::Uoz: uoz_.Add(v, ticks_); break;
      case Parameter::Dros: dros_.Add(v, ticks_); break;
      case Parameter::Edros: edros_.Add(v, ticks_); break;
      case Parameter::Dliv: dliv_.Add(v, ticks_); break;
      case Parameter::Mompos: mompos_.Add(v, ticks_); break;
      case Parameter::Udk1: udk1_.Add(v, OxygenSensorBand(v), ticks_); break;
      case Parameter::Udk2: udk2_.Add(v, OxygenSensorBand(v), ticks_); break;
      case Parameter::Kkdv: kkdv_.Add(v, FuelTrimBand(v), ticks_); break;
      case Parameter::Dkdv: dkdv_.Add(v, FuelTrimBand(v), ticks_); break;
      case Parameter::None: break;
    }
  }

  // The start indices must leave room for each block: five results with a spread, three without,
  // seven for an oxygen sensor and six for a fuel trim. Changing a band count moves the blocks
  // after it.
  void Store(AnalysisResults& r) const {
    r[0] = static_cast<long double>(selectedCount_);
    maf_.Store(r, 1, true);
    ubat_.Store(r, 6, true);
    freq_.Store(r, 11, true);
    uoz_.Store(r, 16, true);
    dliv_.Store(r, 21, true);
    dros_.Store(r, 26, true);
    mompos_.Store(r, 31, true);
    edros_.Store(r, 36, true);
    r[41] = uozdetMinimum_.value;
    r[42] = uozdetMaximum_.value;
    load_.Store(r, 43, true);
    map_.Store(r, 48, true);
    gfreq_.Store(r, 53, true);
    udk1_.Store(r, 58, selectedTicks_);
    udk2_.Store(r, 65, selectedTicks_);
    kkdv_.Store(r, 72, selectedTicks_);
    dkdv_.Store(r, 78, selectedTicks_);
    tog_.Store(r, 84, false);
    tvv_.Store(r, 87, false);
    // Ticks of 250 ms, in seconds.
    r[90] = static_cast<long double>(speedOffTarget_[0]) / 4;
    r[91] = static_cast<long double>(speedOffTarget_[1]) / 4;
    r[92] = static_cast<long double>(speedOffTarget_[2]) / 4;
  }

  const SampleTable& table_;
  const ParameterOfKey parameterOf_;
  std::int32_t sample_ = 0;
  std::int64_t ticks_ = 1;  // the ticks the sample at hand stands for
  std::int64_t selectedCount_ = 0;
  std::int64_t selectedTicks_ = 0;  // the time of the selected samples, for the bands' shares

  StatisticsSpread maf_{0}, ubat_{0}, freq_{0}, uoz_{MaximumStartLow}, dliv_{0}, dros_{0}, mompos_{0}, edros_{0},
      load_{MaximumStartLow}, map_{0}, gfreq_{MaximumStartLow}, tog_{MaximumStartLow}, tvv_{MaximumStartLow};
  Minimum uozdetMinimum_;
  Maximum uozdetMaximum_{MaximumStartLow};
  Banded<OxygenSensorBands> udk1_{0}, udk2_{0};
  Banded<FuelTrimBands> kkdv_{MaximumStartLow}, dkdv_{MaximumStartLow};
  std::array<std::int64_t, CoolantBands> speedOffTarget_{};
};

}  // namespace

void ComputeStatsAtValue(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double value,
                         AnalysisResults& results) {
  // Sample values and target are rounded with the same digit, which is what makes the exact
  // comparison of doubles below work.
  const std::int32_t digit = SpanDigit(span);
  const double target = RoundBySpan(value, digit);
  ProcessingStatistics(table).Run(xSlot, digit, [target](double x) { return x == target; }, results);
}

void ComputeStatsInRange(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double startValue,
                         double endValue, AnalysisResults& results) {
  const std::int32_t digit = SpanDigit(span);
  const double low = RoundBySpan(startValue, digit);
  const double high = RoundBySpan(endValue, digit);
  // Both ends are included. If the rounded start lies above the rounded end, no sample is selected
  // and the start values are stored.
  ProcessingStatistics(table).Run(xSlot, digit, [low, high](double x) { return low <= x && x <= high; }, results);
}

std::optional<double> FindValueAtOrAbove(const SampleTable& table, std::int32_t xSlot, std::int32_t span,
                                         double value) {
  const std::int32_t digit = SpanDigit(span);
  const double target = RoundBySpan(value, digit);
  std::optional<double> found;
  for (std::int32_t sample = 0; sample <= table.LastSampleIndex(); ++sample) {
    if (!table.HasSample(sample)) continue;
    const double x = RoundBySpan(static_cast<double>(table.Value(sample, xSlot)), digit);
    // Samples come in order of time, not of X, so the scan can't stop at the first match and keeps
    // the smallest.
    if (x >= target && (!found || x < *found)) found = x;
  }
  return found;
}

}  // namespace kovir::session_analyser
