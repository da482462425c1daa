#include "session_analyser/sample_range_analysis.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "session_analyser/sample_statistics.h"

namespace kovir::session_analyser {

namespace {

using namespace statistics;

// A run of non-zero idle flags becomes idle once it has lasted 20 ticks (5 s).
constexpr std::uint8_t IdleRunLength = 20;

// The change from a previous value q to v in per cent of |q|; none when q is 0.
std::optional<long double> ChangePercentFrom(double q, long double v) {
  if (q == 0) return std::nullopt;
  return std::fabs(q - v) * 100 / std::fabs(static_cast<long double>(q));
}

// Changes from sample to sample: the smallest change above 1 %, the largest change, and (idle
// only) the changes of more than 10 % up to 30 % and of more than 30 %.
struct Changes {
  double previous = 0;
  double minimum = MinimumStart;
  double maximum = MaximumStartLow;
  std::int32_t moderate = 0;
  std::int32_t sharp = 0;

  void Take(long double v) {
    if (const std::optional<long double> p = ChangePercentFrom(previous, v)) {
      if (*p < minimum && *p > 1) minimum = static_cast<double>(*p);
      if (*p > maximum) maximum = static_cast<double>(*p);
      if (*p > 10 && *p <= 30) ++moderate;
      if (*p > 30) ++sharp;
    }
    previous = static_cast<double>(v);
  }
};

// Minimum, maximum and mean of one parameter over the range or at idle.
struct RangeSpread {
  Minimum minimum;
  Maximum maximum;
  RunningMean mean;
  explicit RangeSpread(double maximumStart = 0) : maximum(maximumStart) {}
  void Add(long double v, std::int64_t ticks) {
    minimum.Add(v);
    maximum.Add(v);
    mean.Add(v, ticks);
  }
};

// The time an idle parameter spends in the lowest and the highest fifth of its idle range.
struct Fifths {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  void Take(long double v, double lo, double hi, std::int64_t ticks) {
    const long double width = 0.2L * (static_cast<long double>(hi) - lo);
    if (lo <= v && v <= lo + width) lower += ticks;
    if (hi - width <= v && v <= hi) upper += ticks;
  }
};

// Counts per coolant band of the sample: ticks for the times, events for the ignition jumps.
using BandCounts = std::array<std::int64_t, CoolantBands>;

class SampleRangeAnalysis {
 public:
  SampleRangeAnalysis(const SampleTable& table, std::int32_t first, std::int32_t last)
      : table_(table), parameterOf_(table), first_(FirstSample(table, first, last)), last_(last) {
    // The time figures count the ticks each sample stands for (a slow ECU's fewer samples give the
    // same times); a silence, a gap of its ticks, counts none.
    std::int32_t previous = first_;
    for (std::int32_t row = first_ + 1; row <= last_; ++row) {
      if (!table_.HasSample(row)) continue;
      processed_ += TicksOfStep(row - previous);
      previous = row;
    }
  }

  void Run(AnalysisResults& results) {
    if (last_ >= first_) {
      FirstPass();
      SecondPass();
    }
    Store(results);
  }

 private:
  // The first row of the range that holds a sample; after `last` when none does.
  static std::int32_t FirstSample(const SampleTable& table, std::int32_t first, std::int32_t last) {
    std::int32_t row = first;
    while (row <= last && row >= 0 && !table.HasSample(row)) ++row;
    return row;
  }

  long double Value(std::int32_t slot) const { return table_.Value(sample_, slot); }
  long double Value(Parameter parameter) const { return Value(SlotOf(parameter)); }

  // Moves to the sample at `row`: the ticks it stands for, one for the range's first.
  void MoveTo(std::int32_t row) {
    ticks_ = row == first_ ? 1 : TicksOfStep(row - sample_);
    sample_ = row;
  }

  // One step per sample, before anything else is done with it. Returns true at an idle start.
  // The sample idles for idleTicks_: all its ticks once idling, and on the sample that completes
  // the run those from the 20th tick with the flag on, as the diagnostic program counts them.
  bool IdleDetectionStep() {
    const long double flag = Value(IdleFlagSlot);
    bool idleStart = false;
    idleTicks_ = idle_ ? ticks_ : 0;
    if (flag != 0 && !idle_) {
      const std::int64_t flagged = runCounter_ + ticks_;
      runCounter_ = static_cast<std::uint8_t>(std::min<std::int64_t>(flagged, IdleRunLength));
      if (flagged >= IdleRunLength) {
        idle_ = true;
        idleStart = true;
        idleTicks_ = flagged - (IdleRunLength - 1);
      }
    }
    if (flag == 0) {
      idle_ = false;
      runCounter_ = 0;
      idleTicks_ = 0;
    }
    return idleStart;
  }

  void FirstPass() {
    MoveTo(first_);
    TakeIdleStep();
    rangeMaf_.previous = static_cast<double>(Value(Parameter::Maf));
    rangeMap_.previous = static_cast<double>(Value(Parameter::Map));
    rangeFreq_.previous = static_cast<double>(Value(Parameter::Freq));
    rangeUbat_.previous = static_cast<double>(Value(Parameter::Ubat));
    rangeTog_.previous = static_cast<double>(Value(Parameter::Tog));
    rangeEdros_.previous = static_cast<double>(Value(Parameter::Edros));
    rangeDliv_.previous = static_cast<double>(Value(Parameter::Dliv));
    rangeUoz_.previous = static_cast<double>(Value(Parameter::Uoz));
    idleMafChanges_.previous = static_cast<double>(Value(Parameter::Maf));
    idleMapChanges_.previous = static_cast<double>(Value(Parameter::Map));
    idleFreqChanges_.previous = static_cast<double>(Value(Parameter::Freq));
    idleLoadChanges_.previous = static_cast<double>(Value(Parameter::Load));
    idleUbatChanges_.previous = static_cast<double>(Value(Parameter::Ubat));
    idleEdrosChanges_.previous = static_cast<double>(Value(Parameter::Edros));
    idleDlivChanges_.previous = static_cast<double>(Value(Parameter::Dliv));
    idleUozChanges_.previous = static_cast<double>(Value(Parameter::Uoz));
    uozJumpReference_ = static_cast<double>(Value(Parameter::Uoz));

    for (std::int32_t row = first_ + 1; row <= last_; ++row) {
      if (!table_.HasSample(row)) continue;
      MoveTo(row);
      TakeIdleStep();
      for (std::int32_t slot = 0; slot < SampleTable::Slots; ++slot) {
        const Parameter parameter = parameterOf_(table_.CellKey(sample_, slot));
        if (parameter != Parameter::None) Work(parameter);
      }
    }
  }

  void TakeIdleStep() {
    if (IdleDetectionStep()) {
      gfreqReference_ = static_cast<double>(Value(Parameter::Gfreqhh));
      ubatReference_ = static_cast<double>(Value(Parameter::Ubat));
      edrosReference_ = static_cast<double>(Value(Parameter::Edros));
      dlivReference_ = static_cast<double>(Value(Parameter::Dliv));
      momposReference_ = static_cast<double>(Value(Parameter::Mompos));
      uozIdleRunningMean_ = RunningMean{};
    }
    if (idle_) {
      idleCount_ += idleTicks_;
      if (Value(Parameter::Tog) >= 80) warmIdleCount_ += idleTicks_;
    }
  }

  // The band of the coolant temperature of the sample at hand.
  int Band() const { return CoolantBand(Value(Parameter::Tog)); }
  void CountInBand(BandCounts& counts, std::int64_t count) const {
    if (const int band = Band(); band >= 0) counts[static_cast<std::size_t>(band)] += count;
  }
  // An oscillation around a reference that follows the value whenever the trigger counts.
  void Oscillation(long double v, double& reference, long double threshold, BandCounts& counts) const {
    if (std::fabs(v - reference) > threshold) {
      CountInBand(counts, idleTicks_);
      reference = static_cast<double>(v);
    }
  }

  // The work of one cell carrying a parameter's key, with the value of the parameter's own slot:
  // idle part, then range part, then the idle oscillations.
  void Work(Parameter parameter) {
    const long double v = Value(parameter);
    switch (parameter) {
      case Parameter::Maf:
        // The idle change of air flow compares with the sample just before, idle or not.
        if (idle_) {
          idleMaf_.Add(v, idleTicks_);
          idleMafChanges_.Take(v);
        } else {
          idleMafChanges_.previous = static_cast<double>(v);
        }
        rangeMafSpread_.Add(v, ticks_);
        rangeMaf_.Take(v);
        break;
      case Parameter::Map:
        if (idle_) {
          idleMap_.Add(v, idleTicks_);
          idleMapChanges_.Take(v);
        } else {
          idleMapChanges_.previous = static_cast<double>(v);
        }
        rangeMapSpread_.Add(v, ticks_);
        rangeMap_.Take(v);
        break;
      case Parameter::Freq:
        if (idle_) {
          idleFreq_.Add(v, idleTicks_);
          idleFreqChanges_.Take(v);
        }
        rangeFreqSpread_.Add(v, ticks_);
        rangeFreq_.Take(v);
        break;
      case Parameter::Ubat:
        if (idle_) {
          idleUbat_.Add(v, idleTicks_);
          idleUbatChanges_.Take(v);
        }
        rangeUbatSpread_.Add(v, ticks_);
        rangeUbat_.Take(v);
        if (v <= 12.5L) ubatLowCount_ += ticks_;
        if (v >= 15) ubatHighCount_ += ticks_;
        if (idle_) Oscillation(v, ubatReference_, 0.3L, ubatOscillation_);
        break;
      case Parameter::Uoz:
        if (idle_) {
          idleUoz_.Add(v, idleTicks_);
          idleUozChanges_.Take(v);
        }
        rangeUozSpread_.Add(v, ticks_);
        rangeUoz_.Take(v);
        if (idle_) {
          uozIdleRunningMean_.Add(v, idleTicks_);
          if (std::fabs(v - uozIdleRunningMean_.Result()) > 1.0L) CountInBand(uozOscillation_, idleTicks_);
          if (std::fabs(v - uozJumpReference_) > 4.0L) {
            CountInBand(uozJumps_, 1);
            uozJumpReference_ = static_cast<double>(v);
          }
        }
        break;
      case Parameter::Dliv:
        if (idle_) {
          idleDliv_.Add(v, idleTicks_);
          idleDlivChanges_.Take(v);
        }
        rangeDlivSpread_.Add(v, ticks_);
        rangeDliv_.Take(v);
        if (idle_) Oscillation(v, dlivReference_, 0.3L, dlivOscillation_);
        break;
      case Parameter::Edros:
        if (idle_) {
          idleEdros_.Add(v, idleTicks_);
          idleEdrosChanges_.Take(v);
        }
        rangeEdrosMinimum_.Add(v);
        rangeEdrosMaximum_.Add(v);
        rangeEdros_.Take(v);
        if (idle_) Oscillation(v, edrosReference_, 0.3L, edrosOscillation_);
        break;
      case Parameter::Load:
        if (idle_) {
          idleLoad_.Add(v, idleTicks_);
          idleLoadChanges_.Take(v);
        }
        rangeLoadMinimum_.Add(v);
        rangeLoadMaximum_.Add(v);
        break;
      case Parameter::Gfreqhh:
        if (idle_) {
          idleGfreq_.Add(v, idleTicks_);
          if (std::fabs(Value(Parameter::Freq) - v) > 50) CountInBand(speedOffTarget_, idleTicks_);
          Oscillation(v, gfreqReference_, 10, gfreqOscillation_);
        }
        break;
      case Parameter::Mompos:
        if (idle_) {
          idleMomposMinimum_.Add(v);
          idleMomposMaximum_.Add(v);
        }
        rangeMomposMinimum_.Add(v);
        rangeMomposMaximum_.Add(v);
        if (idle_) Oscillation(v, momposReference_, 2, momposOscillation_);
        break;
      case Parameter::Tog:
        // The coolant means take only a warm engine, above 80 (the warm-idle time takes 80 itself).
        if (idle_ && v > 80) idleWarmTog_.Add(v, idleTicks_);
        rangeTogMinimum_.Add(v);
        rangeTogMaximum_.Add(v);
        if (v > 80) rangeWarmTog_.Add(v, ticks_);
        rangeTog_.Take(v);
        break;
      case Parameter::Dros:
        rangeDrosMinimum_.Add(v);
        rangeDrosMaximum_.Add(v);
        break;
      case Parameter::Uozdet:
        rangeUozdetMinimum_.Add(v);
        rangeUozdetMaximum_.Add(v);
        break;
      case Parameter::Udk1:
        TakeOxygenSensor(v, idleUdk1_, rangeUdk1_);
        break;
      case Parameter::Udk2:
        TakeOxygenSensor(v, idleUdk2_, rangeUdk2_);
        break;
      case Parameter::Kkdv:
        TakeFuelTrim(v, &idleKkdv_, rangeKkdv_);
        break;
      case Parameter::Dkdv:
        TakeFuelTrim(v, nullptr, rangeDkdv_);
        break;
      case Parameter::Tvv:
      case Parameter::None:
        break;
    }
  }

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
  };
  using OxygenSensor = Banded<OxygenSensorBands>;
  using FuelTrim = Banded<FuelTrimBands>;

  void TakeOxygenSensor(long double v, OxygenSensor& idlePart, OxygenSensor& rangePart) const {
    const int band = OxygenSensorBand(v);
    if (idle_) idlePart.Add(v, band, idleTicks_);
    rangePart.Add(v, band, ticks_);
  }
  void TakeFuelTrim(long double v, FuelTrim* idlePart, FuelTrim& rangePart) const {
    const int band = FuelTrimBand(v);
    if (idle_ && idlePart != nullptr) idlePart->Add(v, band, idleTicks_);
    rangePart.Add(v, band, ticks_);
  }

  // The idle samples are marked again exactly as in the first pass; each idle value of nine
  // parameters is placed against the idle range the first pass found.
  void SecondPass() {
    idle_ = false;
    runCounter_ = 0;
    MoveTo(first_);
    IdleDetectionStep();
    for (std::int32_t row = first_ + 1; row <= last_; ++row) {
      if (!table_.HasSample(row)) continue;
      MoveTo(row);
      IdleDetectionStep();
      if (!idle_) continue;
      for (std::int32_t slot = 0; slot < SampleTable::Slots; ++slot) {
        const Parameter parameter = parameterOf_(table_.CellKey(sample_, slot));
        if (parameter == Parameter::None) continue;
        const long double v = Value(parameter);
        switch (parameter) {
          case Parameter::Maf: mafFifths_.Take(v, idleMaf_.minimum.value, idleMaf_.maximum.value, idleTicks_); break;
          case Parameter::Map: mapFifths_.Take(v, idleMap_.minimum.value, idleMap_.maximum.value, idleTicks_); break;
          case Parameter::Freq: freqFifths_.Take(v, idleFreq_.minimum.value, idleFreq_.maximum.value, idleTicks_); break;
          case Parameter::Load: loadFifths_.Take(v, idleLoad_.minimum.value, idleLoad_.maximum.value, idleTicks_); break;
          case Parameter::Ubat: ubatFifths_.Take(v, idleUbat_.minimum.value, idleUbat_.maximum.value, idleTicks_); break;
          case Parameter::Uoz: uozFifths_.Take(v, idleUoz_.minimum.value, idleUoz_.maximum.value, idleTicks_); break;
          case Parameter::Edros: edrosFifths_.Take(v, idleEdros_.minimum.value, idleEdros_.maximum.value, idleTicks_); break;
          case Parameter::Dliv: dlivFifths_.Take(v, idleDliv_.minimum.value, idleDliv_.maximum.value, idleTicks_); break;
          case Parameter::Kkdv:
            kkdvFifths_.Take(v, idleKkdv_.minimum.value, idleKkdv_.maximum.value, idleTicks_);
            break;
          default: break;
        }
      }
    }
  }

  void Store(AnalysisResults& r) const {
    const std::int64_t processed = processed_;
    const auto seconds = [](std::int64_t ticks) { return static_cast<long double>(ticks) / 4; };
    const auto spread = [&r](std::size_t at, const RangeSpread& s) {
      r[at] = s.minimum.value;
      r[at + 1] = s.maximum.value;
      r[at + 2] = s.mean.Result();
    };
    const auto changes = [&r](std::size_t minimumAt, const Changes& c) {
      r[minimumAt] = c.minimum;
      r[minimumAt + 1] = c.maximum;
    };
    const auto counts = [&r](std::size_t moderateAt, std::size_t sharpAt, const Changes& c) {
      r[moderateAt] = c.moderate;
      r[sharpAt] = c.sharp;
    };
    // Bands A, B, C of a time (ticks / 4).
    const auto bandTimes = [&r, &seconds](std::size_t a, std::size_t b, std::size_t c, const BandCounts& n) {
      r[a] = seconds(n[0]);
      r[b] = seconds(n[1]);
      r[c] = seconds(n[2]);
    };
    const auto fifths = [&r, &seconds](std::size_t lowerAt, const Fifths& f) {
      r[lowerAt] = seconds(f.lower);
      r[lowerAt + 1] = seconds(f.upper);
    };
    const auto bandPercents = [](auto& target, std::size_t at, const auto& bands, std::int64_t total) {
      for (std::size_t b = 0; b < bands.size(); ++b) target[at + b] = Percent(bands[b], total);
    };

    r[21] = seconds(processed);
    r[22] = seconds(idleCount_);
    r[23] = seconds(warmIdleCount_);
    r[24] = idleUdk1_.minimum.value;
    r[25] = idleUdk1_.maximum.value;
    r[26] = idleUdk2_.minimum.value;
    r[27] = idleUdk2_.maximum.value;
    spread(28, idleMaf_);
    spread(31, idleUbat_);
    spread(34, idleFreq_);
    spread(37, idleUoz_);
    spread(40, idleDliv_);
    r[43] = idleMomposMinimum_.value;
    r[44] = idleMomposMaximum_.value;
    spread(45, idleEdros_);
    r[48] = idleKkdv_.minimum.value;
    r[49] = idleKkdv_.maximum.value;
    spread(50, idleGfreq_);
    spread(53, idleLoad_);
    spread(56, idleMap_);
    fifths(59, ubatFifths_);
    fifths(61, uozFifths_);
    fifths(63, freqFifths_);
    fifths(65, mafFifths_);
    fifths(67, edrosFifths_);
    fifths(69, dlivFifths_);
    fifths(71, loadFifths_);
    fifths(73, kkdvFifths_);
    fifths(75, mapFifths_);
    spread(77, rangeMafSpread_);
    spread(80, rangeUbatSpread_);
    spread(83, rangeFreqSpread_);
    spread(86, rangeUozSpread_);
    spread(89, rangeDlivSpread_);
    r[92] = rangeDrosMinimum_.value;
    r[93] = rangeDrosMaximum_.value;
    r[94] = rangeMomposMinimum_.value;
    r[95] = rangeMomposMaximum_.value;
    r[96] = rangeEdrosMinimum_.value;
    r[97] = rangeEdrosMaximum_.value;
    r[98] = rangeUozdetMinimum_.value;
    r[99] = rangeUozdetMaximum_.value;
    r[100] = rangeLoadMinimum_.value;
    r[101] = rangeLoadMaximum_.value;
    spread(102, rangeMapSpread_);
    r[105] = rangeUdk1_.minimum.value;
    r[106] = rangeUdk1_.maximum.value;
    bandPercents(r, 107, rangeUdk1_.bands, processed);
    r[112] = rangeUdk2_.minimum.value;
    r[113] = rangeUdk2_.maximum.value;
    bandPercents(r, 114, rangeUdk2_.bands, processed);
    r[119] = rangeKkdv_.minimum.value;
    r[120] = rangeKkdv_.maximum.value;
    bandPercents(r, 121, rangeKkdv_.bands, processed);
    r[125] = rangeDkdv_.minimum.value;
    r[126] = rangeDkdv_.maximum.value;
    bandPercents(r, 127, rangeDkdv_.bands, processed);
    r[131] = seconds(ubatLowCount_);
    r[132] = seconds(ubatHighCount_);
    r[133] = rangeWarmTog_.Result();
    r[134] = rangeTogMinimum_.value;
    r[135] = rangeTogMaximum_.value;
    r[136] = idleWarmTog_.Result();
    changes(137, rangeMaf_);
    changes(139, rangeFreq_);
    changes(141, rangeDliv_);
    changes(143, rangeUbat_);
    changes(145, rangeTog_);
    changes(147, rangeEdros_);
    changes(149, rangeUoz_);
    bandTimes(151, 183, 191, speedOffTarget_);
    bandTimes(152, 184, 192, gfreqOscillation_);
    bandTimes(153, 185, 193, uozOscillation_);
    bandTimes(154, 186, 194, ubatOscillation_);
    bandTimes(155, 187, 195, edrosOscillation_);
    bandTimes(156, 188, 196, dlivOscillation_);
    bandTimes(157, 189, 197, momposOscillation_);
    // The ignition jumps are plain counts.
    r[158] = uozJumps_[0];
    r[190] = uozJumps_[1];
    r[198] = uozJumps_[2];
    changes(159, idleMafChanges_);
    changes(161, idleFreqChanges_);
    changes(163, idleDlivChanges_);
    changes(165, idleUbatChanges_);
    changes(167, idleEdrosChanges_);
    changes(169, idleUozChanges_);
    counts(171, 177, idleUozChanges_);
    counts(172, 178, idleEdrosChanges_);
    counts(173, 179, idleUbatChanges_);
    counts(174, 180, idleDlivChanges_);
    counts(175, 181, idleFreqChanges_);
    counts(176, 182, idleMafChanges_);
    bandPercents(r, 199, idleUdk1_.bands, idleCount_);
    bandPercents(r, 204, idleUdk2_.bands, idleCount_);
    bandPercents(r, 209, idleKkdv_.bands, idleCount_);
    changes(213, idleLoadChanges_);
    changes(215, rangeMap_);
    changes(217, idleMapChanges_);
    counts(219, 220, idleMapChanges_);
  }

  const SampleTable& table_;
  const ParameterOfKey parameterOf_;
  const std::int32_t first_;
  const std::int32_t last_;
  std::int32_t sample_ = 0;
  std::int64_t ticks_ = 1;      // the ticks the sample at hand stands for
  std::int64_t idleTicks_ = 0;  // of them, the ticks it idled
  std::int64_t processed_ = 0;  // the ticks of the samples of the range after its first

  // Idle detection.
  bool idle_ = false;
  std::uint8_t runCounter_ = 0;
  std::int64_t idleCount_ = 0;
  std::int64_t warmIdleCount_ = 0;

  // Idle statistics (maxima starting at 0 or at -999999).
  OxygenSensor idleUdk1_{0};
  OxygenSensor idleUdk2_{0};
  RangeSpread idleMaf_{0};
  RangeSpread idleUbat_{0};
  RangeSpread idleFreq_{0};
  RangeSpread idleUoz_{MaximumStartLow};
  RangeSpread idleDliv_{0};
  Minimum idleMomposMinimum_;
  Maximum idleMomposMaximum_{0};
  RangeSpread idleEdros_{0};
  FuelTrim idleKkdv_{MaximumStartLow};
  RangeSpread idleGfreq_{MaximumStartLow};
  RangeSpread idleLoad_{MaximumStartLow};
  RangeSpread idleMap_{0};
  RunningMean idleWarmTog_;
  Changes idleMafChanges_, idleMapChanges_, idleFreqChanges_, idleLoadChanges_, idleUbatChanges_,
      idleEdrosChanges_, idleDlivChanges_, idleUozChanges_;

  // Range statistics.
  RangeSpread rangeMafSpread_{0};
  RangeSpread rangeUbatSpread_{0};
  RangeSpread rangeFreqSpread_{0};
  RangeSpread rangeUozSpread_{MaximumStartLow};
  RangeSpread rangeDlivSpread_{0};
  RangeSpread rangeMapSpread_{0};
  Minimum rangeDrosMinimum_, rangeMomposMinimum_, rangeEdrosMinimum_, rangeUozdetMinimum_,
      rangeLoadMinimum_, rangeTogMinimum_;
  Maximum rangeDrosMaximum_{0}, rangeMomposMaximum_{0}, rangeEdrosMaximum_{0},
      rangeUozdetMaximum_{MaximumStartLow}, rangeLoadMaximum_{MaximumStartLow}, rangeTogMaximum_{MaximumStartLow};
  OxygenSensor rangeUdk1_{0};
  OxygenSensor rangeUdk2_{0};
  FuelTrim rangeKkdv_{MaximumStartLow};
  FuelTrim rangeDkdv_{MaximumStartLow};
  RunningMean rangeWarmTog_;
  std::int64_t ubatLowCount_ = 0;
  std::int64_t ubatHighCount_ = 0;
  Changes rangeMaf_, rangeMap_, rangeFreq_, rangeUbat_, rangeTog_, rangeEdros_, rangeDliv_, rangeUoz_;

  // Idle oscillations: references set at each idle start, counts per coolant band.
  double gfreqReference_ = 0;
  double ubatReference_ = 0;
  double edrosReference_ = 0;
  double dlivReference_ = 0;
  double momposReference_ = 0;
  RunningMean uozIdleRunningMean_;
  double uozJumpReference_ = 0;  // set at sample first, never at an idle start
  BandCounts speedOffTarget_{}, gfreqOscillation_{}, uozOscillation_{}, ubatOscillation_{},
      edrosOscillation_{}, dlivOscillation_{}, momposOscillation_{}, uozJumps_{};

  // Second pass.
  Fifths mafFifths_, mapFifths_, freqFifths_, loadFifths_, ubatFifths_, uozFifths_, edrosFifths_,
      dlivFifths_, kkdvFifths_;
};

}  // namespace

void AnalyzeSampleRange(const SampleTable& table, std::int32_t first, std::int32_t last, AnalysisResults& results) {
  // Nothing is read beyond the loaded samples.
  first = std::max(first, 0);
  last = std::min(last, table.LastSampleIndex());
  SampleRangeAnalysis(table, first, last).Run(results);
}

}  // namespace kovir::session_analyser
