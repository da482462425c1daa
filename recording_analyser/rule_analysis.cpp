#include "recording_analyser/rule_analysis.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart_views/sample_rhythm.h"
#include "recording_analyser/captions/parameter_captions.h"

namespace kovir::recording_analyser {

const std::array<long double, RuleThresholdCount> RuleThresholdValues = {
    13.0L, 14.5L, 11.5L, 15.0L,                      // voltage bands
    0.4L,  0.1L,  0.5L,  0.9L,  0.3L, 0.6L,          // oxygen sensor bands and swing
    50.0L, 4.0L,  1.0L,  0.4L,  10.0L,               // idle swings
    12.0L, 12.0L, 7.0L,  14.0L, 4.0L, 55.0L, 25.0L,  // idle limits
    80.0L, 1000.0L,                                  // warm idle speed
    0.95L, 1.05L, 0.8L,  1.2L,                       // fuel trim bands
    40.0L, 80.0L, 95.0L, 105.0L,                     // coolant bands
    10.0L, 30.0L, 45.0L,                             // intake-air bands
    4.0L,  5.0L,                                     // standstill: throttle, pedal
};

namespace {

enum Input : int {
  Ubat, Freq, Tog, Uoz, Dros, Edros, Dliv, Udk1, Udk2, Prizhh, Speed, Mompos, Tvv, Maf, Kkdv, Dkdv,
  Tate, Ppa, Ahkat, InputCount
};

constexpr std::array<std::string_view, InputCount> InputKeys = {
    "UBAT", "FREQ", "TOG",  "UOZ", "DROS", "EDROS", "DLIV", "UDK1", "UDK2", "PRIZHH",
    "SPEED", "MOMPOS", "TVV", "MAF", "KKDV", "DKDV", "TATE", "PPA",  "AHKAT"};

constexpr long double EngineRunningSpeed = 400.0L;
constexpr long double IdleSpeedLimit = 1100.0L;
// Idle is confirmed on the sample by which more than this many ticks of idle have passed (the
// 22nd sample of a recording sampled every tick) and judged from the next sample on.
constexpr long double IdleConfirmTicks = 21.0L;
// An episode shorter than this many ticks (1 s) is an impulse.
constexpr long double ImpulseTicks = 4.0L;
constexpr long double CatalystLimit = 0.45L;

// The rule input a table key stands for, computed once per key of the table: the canonical-key
// lookup walks a long table and the same few keys repeat on every row.
class InputOfKey {
 public:
  explicit InputOfKey(const DataTable& table) : table_(table) {}
  int operator()(DataTable::KeyId key) {
    if (key >= memo_.size()) memo_.resize(key + 1, Unknown);
    if (memo_[key] == Unknown) {
      memo_[key] = NotAnInput;
      if (key != DataTable::NoKey) {
        const std::string canonical = GetCanonicalKey(table_.KeyText(key));
        const auto found = std::find(InputKeys.begin(), InputKeys.end(), canonical);
        if (found != InputKeys.end()) memo_[key] = static_cast<signed char>(found - InputKeys.begin());
      }
    }
    return memo_[key];
  }
  static constexpr signed char NotAnInput = -1;

 private:
  static constexpr signed char Unknown = -2;
  const DataTable& table_;
  std::vector<signed char> memo_;
};

struct OxygenSensor {
  int input;
  int firstCounter;  // total, lean, very lean, not working, rich, very rich
  int state = 0;     // 0 not yet lean, 1 has shown lean, 2 working
};

class RuleWalk {
 public:
  explicit RuleWalk(const RuleArray& t) : t_(t) {}

  // One sample, standing for `ticks` 250-ms ticks of time: the time figures add its ticks, the
  // counts of samples one.
  void Row(const std::array<long double, InputCount>& value, const std::array<bool, InputCount>& present,
           long double ticks) {
    v_ = &value;
    p_ = &present;
    ticks_ = ticks;
    if (!p_->at(Freq)) return;
    running_ = V(Freq) > EngineRunningSpeed;
    Voltage();
    Idle();
    Oxygen(sensor1_);
    Oxygen(sensor2_);
    FuelTrim(Kkdv, 26);
    FuelTrim(Dkdv, 32);
    Coolant();
    IntakeAir();
    Standstill();
    if (P(Ahkat) && running_ && V(Ahkat) > CatalystLimit) c_[60] += ticks_;
  }

  void Results(RuleArray& results) const {
    // Time figures are held in ticks, so a quarter of one is its seconds.
    for (int k = 0; k < static_cast<int>(RuleResultCount); ++k) {
      const bool isCount = (k >= 14 && k <= 37) || (k >= 40 && k <= 50);
      if (k >= 4 && k <= 7) {
        results[k] = (c_[k] - c_[k - 4]) / 4;
      } else {
        results[k] = isCount ? c_[k] : c_[k] / 4;
      }
    }
  }

 private:
  long double V(int input) const { return (*v_)[input]; }
  bool P(int input) const { return (*p_)[input]; }

  struct Episode {
    bool open = false;
    long double length = 0;   // ticks
    long double extreme = 0;  // ticks of very-low or very-high samples in it
  };

  // A short episode is an impulse: its time leaves the band times and stays in the impulse
  // totals. Only the time of the band a counter holds is taken back from it, so a band time
  // never goes below zero.
  void CloseEpisode(Episode& episode, int bandCounter, int extremeCounter) {
    if (!episode.open) return;
    episode.open = false;
    if (episode.length < ImpulseTicks) c_[bandCounter] -= episode.length - episode.extreme;
    if (episode.extreme < ImpulseTicks) c_[extremeCounter] -= episode.extreme;
    episode.length = 0;
    episode.extreme = 0;
  }

  void Voltage() {
    if (!P(Ubat) || !running_) return;
    const long double u = V(Ubat);
    if (u >= t_[2] && u < t_[0]) {
      c_[0] += ticks_;
      c_[4] += ticks_;
      low_.open = true;
      low_.length += ticks_;
    }
    if (u >= t_[0] && u <= t_[1]) {
      CloseEpisode(low_, 0, 1);
      CloseEpisode(high_, 2, 3);
    }
    if (u < t_[2]) {
      c_[1] += ticks_;
      c_[5] += ticks_;
      low_.open = true;
      low_.length += ticks_;
      low_.extreme += ticks_;
    }
    if (u > t_[1] && u <= t_[3]) {
      c_[2] += ticks_;
      c_[6] += ticks_;
      high_.open = true;
      high_.length += ticks_;
    }
    if (u > t_[3]) {
      c_[3] += ticks_;
      c_[7] += ticks_;
      high_.open = true;
      high_.length += ticks_;
      high_.extreme += ticks_;
    }
  }

  void Idle() {
    if (!P(Prizhh)) return;
    const long double f = V(Freq);
    const long double idleFlag = V(Prizhh);
    if (idleFlag > 0 && f > EngineRunningSpeed && f < IdleSpeedLimit) {
      c_[8] += ticks_;
      if (idleState_ == 2) {
        IdleChecks();
      } else if (idleState_ == 1) {
        if (pending_ + ticks_ > IdleConfirmTicks) {
          idleState_ = 2;
          reference_ = {V(Freq), V(Uoz), V(Edros), V(Dliv), V(Mompos)};
        } else {
          pending_ += ticks_;
        }
      } else {
        idleState_ = 1;
        pending_ += ticks_;
      }
    } else if (idleFlag == 0 && f > EngineRunningSpeed) {
      idleState_ = 0;
      pending_ = 0;
      if (P(Speed) && P(Ppa) && V(Speed) == 0 && V(Ppa) == 0) c_[39] += ticks_;
      if (P(Speed) && P(Dros) && V(Speed) == 0 && V(Dros) == 0) c_[39] += ticks_;
    }
  }

  // A swing is measured from the value at the last counted swing, so a slow drift counts each
  // time it has moved a full step.
  void Swing(int reference, int input, int threshold, int counter) {
    if (!P(input)) return;
    if (std::fabs(reference_[reference] - V(input)) >= t_[threshold]) {
      reference_[reference] = V(input);
      c_[counter] += ticks_;
    }
  }

  void IdleChecks() {
    Swing(0, Freq, 10, 9);
    Swing(1, Uoz, 11, 10);
    Swing(2, Edros, 12, 11);
    Swing(3, Dliv, 13, 12);
    Swing(4, Mompos, 14, 13);
    if (P(Tate) && V(Tate) > t_[15]) c_[38] += ticks_;
    if (P(Maf) && V(Maf) > t_[16]) c_[51] += ticks_;
    if (P(Maf) && V(Maf) < t_[17]) c_[52] += ticks_;
    if (P(Tog) && V(Tog) > t_[22] && V(Freq) > t_[23]) c_[53] += ticks_;
    if (P(Uoz) && V(Uoz) > t_[18]) c_[56] += ticks_;
    if (P(Uoz) && V(Uoz) < t_[19]) c_[57] += ticks_;
    if (P(Mompos) && V(Mompos) > t_[20]) c_[58] += ticks_;
    if (P(Mompos) && V(Mompos) < t_[21]) c_[59] += ticks_;
  }

  void Oxygen(OxygenSensor& sensor) {
    if (!P(sensor.input) || !running_) return;
    const long double x = V(sensor.input);
    long double* c = &c_[sensor.firstCounter];
    if (sensor.state != 2) {
      c[0] += 1;
      c[3] += 1;
    } else if (x <= t_[5]) {
      c[0] += 1;
      c[2] += 1;
    } else if (x > t_[5] && x <= t_[4]) {
      c[0] += 1;
      c[1] += 1;
    } else if (x >= t_[6] && x < t_[7]) {
      c[0] += 1;
      c[4] += 1;
    } else if (x >= t_[7]) {
      c[0] += 1;
      c[5] += 1;
    }
    if (x < t_[8] && sensor.state == 0) sensor.state = 1;
    if (x > t_[9] && sensor.state == 1) sensor.state = 2;
  }

  // Counters: total, normal, reduced, strongly reduced, increased, strongly increased.
  void FuelTrim(int input, int first) {
    if (!P(input) || !running_) return;
    const long double k = V(input);
    long double* c = &c_[first];
    c[0] += 1;
    if (k >= t_[24] && k <= t_[25]) {
      c[1] += 1;
    } else if (k > t_[26] && k < t_[24]) {
      c[2] += 1;
    } else if (k <= t_[26]) {
      c[3] += 1;
    } else if (k > t_[25] && k < t_[27]) {
      c[4] += 1;
    } else if (k >= t_[27]) {
      c[5] += 1;
    }
  }

  void Coolant() {
    if (!P(Tog) || !running_) return;
    const long double x = V(Tog);
    c_[40] += 1;
    if (x < t_[28]) {
      c_[41] += 1;
    } else if (x < t_[29]) {
      c_[42] += 1;
    } else if (x < t_[30]) {
      c_[43] += 1;
    } else if (x < t_[31]) {
      c_[44] += 1;
    } else {
      c_[45] += 1;
    }
  }

  void IntakeAir() {
    if (!P(Tvv) || !running_) return;
    const long double x = V(Tvv);
    c_[46] += 1;
    if (x < t_[32]) {
      c_[47] += 1;
    } else if (x < t_[33]) {
      c_[48] += 1;
    } else if (x < t_[34]) {
      c_[49] += 1;
    } else {
      c_[50] += 1;
    }
  }

  void Standstill() {
    if (!P(Speed) || !running_ || V(Speed) != 0) return;
    if (P(Ppa) && V(Ppa) > 0 && V(Ppa) < t_[36]) c_[54] += ticks_;
    if (P(Dros) && V(Dros) > 0 && V(Dros) < t_[35]) c_[55] += ticks_;
  }

  const RuleArray& t_;
  const std::array<long double, InputCount>* v_ = nullptr;
  const std::array<bool, InputCount>* p_ = nullptr;
  bool running_ = false;
  long double ticks_ = 1;
  std::array<long double, RuleResultCount> c_{};
  Episode low_;
  Episode high_;
  int idleState_ = 0;  // 0 none, 1 pending, 2 confirmed
  long double pending_ = 0;  // ticks of idle before confirmation
  std::array<long double, 5> reference_{};  // engine speed, advance, throttle, injection, regulator
  OxygenSensor sensor1_{Udk1, 14};
  OxygenSensor sensor2_{Udk2, 20};
};

}  // namespace

void AnalyzeWholeRecording(const DataSet& set, std::int32_t columnCount, std::int32_t first,
                           std::int32_t last, RuleArray& thresholds, RuleArray& results) {
  std::copy(RuleThresholdValues.begin(), RuleThresholdValues.end(), thresholds.begin());
  RuleWalk walk(thresholds);

  const DataTable& table = set.table;
  const std::int64_t lastLoaded =
      std::min<std::int64_t>(set.LastRow(), static_cast<std::int64_t>(table.RowCount()) - 1);
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min<std::int64_t>(last, lastLoaded);
  const std::int64_t lastColumn =
      std::min<std::int64_t>(columnCount - 1, static_cast<std::int64_t>(table.ColumnCount()) - 1);

  // The ticks a row's sample stands for. On the diagnostic program's clock that is the step
  // from the sample before, since the program samples only on ticks that bring a reading: a slow
  // ECU gives fewer samples for the same time. The first row counts one tick, and so does the
  // sample after a gap (the charts' rule, chart_views::IsSampleGap), so a silence counts no
  // time. Any other time column stands for one sample every tick.
  const std::span<const long double> times = table.Values(0);
  const auto ticksOfRow = [&](std::int64_t r) -> long double {
    if (!set.timeInTicks || r <= from || static_cast<std::size_t>(r) >= times.size()) return 1;
    const auto row = static_cast<std::size_t>(r);
    const std::int64_t step = TicksOfTimeStep(times[row] - times[row - 1]);
    if (step < 1 || chart_views::IsSampleGap(step, set.usualStepTicks)) return 1;
    return static_cast<long double>(step);
  };

  InputOfKey inputOf(table);
  std::array<long double, InputCount> value{};
  std::array<bool, InputCount> present{};
  for (std::int64_t r = from; r <= to; ++r) {
    present.fill(false);
    const auto row = static_cast<std::size_t>(r);
    for (std::int64_t c = 1; c <= lastColumn; ++c) {
      const auto column = static_cast<std::size_t>(c);
      const int input = inputOf(table.CellKey(row, column));
      if (input == InputOfKey::NotAnInput) continue;
      value[input] = table.Value(row, column);
      present[input] = true;
    }
    walk.Row(value, present, ticksOfRow(r));
  }
  walk.Results(results);
}

}  // namespace kovir::recording_analyser
