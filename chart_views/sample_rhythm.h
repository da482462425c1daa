#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace kovir::chart_views {

// The rhythm of a file's samples, in 250-ms ticks, and where it has a gap.
//
// The diagnostic program takes a sample only when every recorded row was read again since the
// last one. Rows polled by one request give a sample every tick; rows polled by two or more
// requests in turn give one every second (third ...) tick. So the step a file usually takes
// between samples is its most common step, and a gap is a step of at least twice that: a whole
// sample the file's rhythm would have taken is missing (a silence of the ECU, a long wait, a
// screen polling none of the rows). A round of requests that takes a tick longer than usual (a
// slow answer) is no gap. With samples every tick any tick without one is a gap, as it always
// was; with samples every 2 ticks a step of 2 or 3 is none, a step of 4 or more is one.
class SampleRhythm {
 public:
  // One step between two samples, in ticks; a step below one tick is not counted.
  void AddStep(std::int64_t ticks) {
    if (ticks >= 1) ++counts_[ticks];
  }
  // The most common step, the shortest of equally common ones (so a file whose steps are as
  // often one tick as two shows its gaps as before); 1 before any step.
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
  // How many of the steps were the usual one, and how many steps there were.
  std::size_t UsualStepCount() const {
    const auto usual = counts_.find(UsualStep());
    return usual == counts_.end() ? 0 : usual->second;
  }
  std::size_t StepCount() const {
    std::size_t steps = 0;
    for (const auto& entry : counts_) steps += entry.second;
    return steps;
  }

 private:
  std::map<std::int64_t, std::size_t> counts_;  // step in ticks -> how often it was taken
};

// Whether a step of `ticks` between two samples is a gap in a file whose usual step is
// `usualStep`: a whole usual step is missing in it.
constexpr bool IsSampleGap(std::int64_t ticks, std::int64_t usualStep) {
  return ticks >= 2 * usualStep;
}

}  // namespace kovir::chart_views
