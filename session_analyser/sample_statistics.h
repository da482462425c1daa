#pragma once

// The kinds of statistic the full analysis and the processing statistics share. Working values
// are kept as 64-bit floats; every comparison and every arithmetic step is made in 80-bit
// precision against the 80-bit sample values, and only the stored result is narrowed.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "chart_views/sample_rhythm.h"
#include "session_analyser/sample_table.h"

namespace kovir::session_analyser::statistics {

// Trackers start where no real value lies, and a statistic that no value reaches shows its start.
inline constexpr double MinimumStart = 999999;
inline constexpr double MaximumStartLow = -999999;

struct Minimum {
  double value = MinimumStart;
  void Add(long double v) {
    if (v < value) value = static_cast<double>(v);
  }
};

// Some maxima start at 0 and so never report a value below 0; the others start at -999999.
struct Maximum {
  double value;
  explicit Maximum(double start = 0) : value(start) {}
  void Add(long double v) {
    if (v > value) value = static_cast<double>(v);
  }
};

// A running mean: each value adds to the sum and its weight (1, or the ticks it held) to the
// count, and whenever the count then exceeds 200 both are halved, so past 200 values the newer
// ones weigh more.
struct RunningMean {
  double sum = 0;
  double count = 0;
  void Add(long double v, std::int64_t weight = 1) {
    sum = static_cast<double>(sum + v * static_cast<long double>(weight));
    count += static_cast<double>(weight);
    while (count > 200) {
      sum /= 2;
      count /= 2;
    }
  }
  long double Result() const { return count == 0 ? 0.0L : static_cast<long double>(sum) / count; }
};

// The time a sample of an analysis file stands for, in ticks (250 ms): the step from the sample
// before, as the diagnostic program counted it. A step of the answer time-out (3 s) or more is a
// silence, which counts no time: the sample after it counts one tick, as the first one does.
// The charts break their lines at the same step.
inline constexpr std::int32_t SilenceTicks = static_cast<std::int32_t>(chart_views::AlwaysGapFromTicks);
inline std::int64_t TicksOfStep(std::int32_t step) {
  return step >= SilenceTicks || step < 1 ? 1 : step;
}

// count × 100 / total, 0 when there is nothing to divide by.
inline long double Percent(std::int64_t count, std::int64_t total) {
  return total <= 0 ? 0.0L : static_cast<long double>(count) * 100 / static_cast<long double>(total);
}

// The bands of an oxygen-sensor voltage: v < 0.05, 0.05 ≤ v < 0.2, 0.4 ≤ v ≤ 0.5, 0.8 ≤ v < 0.95,
// v ≥ 0.95; -1 for the gaps between them (and for a value that is not a number).
inline int OxygenSensorBand(long double v) {
  if (v < 0.05L) return 0;
  if (v >= 0.05L && v < 0.2L) return 1;
  if (v >= 0.4L && v <= 0.5L) return 2;
  if (v >= 0.8L && v < 0.95L) return 3;
  if (v >= 0.95L) return 4;
  return -1;
}
inline constexpr std::size_t OxygenSensorBands = 5;

// The bands of a fuel-trim factor: v < 0.8, 0.8 ≤ v < 0.95, 1.05 ≤ v < 1.2, v ≥ 1.2; -1 for the
// trim near 1 that counts in none.
inline int FuelTrimBand(long double v) {
  if (v < 0.8L) return 0;
  if (v >= 0.8L && v < 0.95L) return 1;
  if (v >= 1.05L && v < 1.2L) return 2;
  if (v >= 1.2L) return 3;
  return -1;
}
inline constexpr std::size_t FuelTrimBands = 4;

// The coolant band of a sample: 0 for TOG ≥ 80, 1 for 50 ≤ TOG < 80, 2 for TOG < 50.
inline int CoolantBand(long double tog) {
  if (tog >= 80) return 0;
  if (tog >= 50) return 1;
  if (tog < 50) return 2;
  return -1;
}
inline constexpr std::size_t CoolantBands = 3;

// The parameters the statistics look for, each with the key that names it in a cell and the slot
// its value is read from (whichever cell carried the key).
enum class Parameter : std::int8_t {
  None = -1,
  Tog, Ubat, Freq, Uoz, Dliv, Dros, Edros, Udk1, Udk2, Maf, Mompos, Kkdv, Dkdv, Tvv, Gfreqhh,
  Uozdet, Load, Map,
};
inline constexpr std::size_t ParameterCount = 18;

struct ParameterKey {
  std::string_view key;
  std::int32_t slot;
};
inline constexpr std::array<ParameterKey, ParameterCount> ParameterKeys = {{
    {"TOG", 0}, {"UBAT", 1}, {"FREQ", 2}, {"UOZ", 3}, {"DLIV", 4}, {"DROS", 5}, {"EDROS", 6},
    {"UDK1", 8}, {"UDK2", 9}, {"MAF", 10}, {"MOMPOS", 11}, {"KKDV", 12}, {"DKDV", 13}, {"TVV", 14},
    {"GFREQHH", 17}, {"UOZDET", 18}, {"LOAD", 19}, {"MAP", 20},
}};
inline constexpr std::int32_t SlotOf(Parameter parameter) {
  return ParameterKeys[static_cast<std::size_t>(parameter)].slot;
}
inline constexpr std::int32_t IdleFlagSlot = SampleTable::IdleFlagSlot;

// Which parameter a cell's key names, by the table's key numbers: found once per run, so a cell
// costs one lookup instead of a text compare per key.
class ParameterOfKey {
 public:
  explicit ParameterOfKey(const SampleTable& table) : parameters_(table.KeyCount(), Parameter::None) {
    for (std::size_t p = 0; p < ParameterCount; ++p) {
      const SampleTable::KeyId key = table.FindKey(ParameterKeys[p].key);
      if (key != SampleTable::NoKey) parameters_[key] = static_cast<Parameter>(p);
    }
  }
  Parameter operator()(SampleTable::KeyId key) const {
    return key < parameters_.size() ? parameters_[key] : Parameter::None;
  }

 private:
  std::vector<Parameter> parameters_;
};

}  // namespace kovir::session_analyser::statistics
