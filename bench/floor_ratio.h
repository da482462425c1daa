#pragma once

// Targets for the hot paths are stated against a floor: the least code that does the same job
// (a plain loop over the bytes, a bare write() to an open file). The benchmark runs its work and
// each floor alternately in batches inside one run, so both see the same machine and the same
// load, and reports "x times the floor" beside the absolute time.
//
//   FloorRatio ratio(state, {"plain_loop"});
//   for (auto _ : state) {
//     const double work = SecondsFor(Runs, [&] { Decode(); });
//     ratio.Add(work, Runs, {SecondsFor(Runs, [&] { PlainLoop(); })});
//   }
//   ratio.Report();
//
// The benchmark is registered with UseManualTime() and a fixed number of iterations (each
// iteration is a batch of runs, its time that of one run): its time is the work's per run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace kovir::bench {

// Seconds taken by `runs` calls of `work`.
template <typename Work>
double SecondsFor(int runs, Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class FloorRatio {
 public:
  FloorRatio(benchmark::State& state, std::initializer_list<std::string> floorNames)
      : state_(state), names_(floorNames), floorSeconds_(names_.size()) {}

  // One iteration: the work's seconds for `runs` runs (the iteration's time is one run), then
  // each floor's seconds for as many runs, in the order named.
  void Add(double workSeconds, int runs, std::initializer_list<double> floorSeconds) {
    state_.SetIterationTime(workSeconds / runs);
    workSeconds_.push_back(workSeconds / runs);
    std::size_t i = 0;
    for (double seconds : floorSeconds) {
      if (i < floorSeconds_.size()) floorSeconds_[i++].push_back(seconds / runs);
    }
  }

  // Counters: the work's and each floor's median time per run in nanoseconds ("work_ns",
  // "<name>_ns") and their ratio ("x_<name>"); and the ratio of the fastest batches of each
  // ("x_best_<name>"). Medians and minima, because on a busy machine a batch now and then loses
  // the processor, and that should count for neither side.
  void Report() {
    if (workSeconds_.empty()) return;
    const double work = Median(workSeconds_);
    state_.counters["work_ns"] = work * 1e9;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (floorSeconds_[i].empty()) continue;
      const double floor = Median(floorSeconds_[i]);
      state_.counters[names_[i] + "_ns"] = floor * 1e9;
      if (floor > 0) state_.counters["x_" + names_[i]] = work / floor;
      const double bestFloor = Best(floorSeconds_[i]);
      if (bestFloor > 0) state_.counters["x_best_" + names_[i]] = Best(workSeconds_) / bestFloor;
    }
  }

 private:
  static double Best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
  }
  static double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  }

  benchmark::State& state_;
  std::vector<std::string> names_;
  std::vector<std::vector<double>> floorSeconds_;
  std::vector<double> workSeconds_;
};

}  // namespace kovir::bench
