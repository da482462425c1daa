#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace kovir::chart_views {

// The rhythm of a file's samples, in 250-ms ticks, and where it has a gap.
//
// The diagnostic program takes a sample on every tick that brings a new reading of a recorded
// row, as long as every recorded row was read since the last break. While the ECU answers every
// tick that is every tick; a slow ECU, or rows polled by several requests in turn, give fewer,
// and a file's rate may change in the middle (a screen polling more rows, an ECU slowing down).
// So a step between two samples says that samples stopped only where it is long:
// - a step under 1 s (NeverGapBelowTicks) never breaks a line: the poll merely went slower;
// - a step of 3 s or more (AlwaysGapFromTicks, the answer time-out after which the program
//   calls the ECU silent) always breaks it, whatever the file's usual step;
// - in between, a step breaks where a whole usual step is missing in it (at least twice the
//   file's most common step): a file sampled every tick or every second tick breaks at 1 s, one
//   sampled every 3 ticks at 1.5 s, one sampled every second at 2 s, and one sampled every
//   1.5 s or more rarely only at 3 s.
class SampleRhythm {
 public:
  // One step between two samples, in ticks; a step below one tick is not counted.
  void AddStep(std::int64_t ticks) {
    if (ticks >= 1) ++counts_[ticks];
  }
  // The most common step, the shortest of equally common ones (the stricter measure of a file
  // whose rate changed halfway); 1 before any step.
  std::int64_t UsualStep() const {
    std::int64_t usual = 1;
    std::size_t most = 0;
    for (const auto& [ticks, count] : counts_) {
      if (count > most) {
        usual = ticks;
        most = count;
      }
    }
    return usual;
  }

 private:
  std::map<std::int64_t, std::size_t> counts_;  // step in ticks -> how often it was taken
};

// A step shorter than this (1 s) never breaks a line; one of this length or more (3 s, the
// answer time-out) always does.
inline constexpr std::int64_t NeverGapBelowTicks = 4;
inline constexpr std::int64_t AlwaysGapFromTicks = 12;

// Whether a step of `ticks` between two samples is a gap in a file whose usual step is
// `usualStep` (SampleRhythm::UsualStep).
constexpr bool IsSampleGap(std::int64_t ticks, std::int64_t usualStep) {
  if (ticks < NeverGapBelowTicks) return false;
  if (ticks >= AlwaysGapFromTicks) return true;
  return ticks >= 2 * usualStep;
}

}  // namespace kovir::chart_views
