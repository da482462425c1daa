// The judgement of a freshly loaded recording must not hold the window up: the rule analysis
// and the whole-recording column statistics of a one-hour recording of 89 parameters (14,400
// samples) take under 100 ms together.
#include <benchmark/benchmark.h>

#include <string>

#include "recording_analyser/column_stats.h"
#include "recording_analyser/rule_analysis.h"

namespace kovir::recording_analyser {
namespace {

constexpr int Samples = 14400;  // one hour at four samples a second
constexpr int Parameters = 89;  // plus the time column 0

// The rule inputs among other parameters, as a recording of the diagnostic program holds them.
const char* const RuleKeys[] = {"UBAT", "FREQ", "TOG", "UOZ",  "A_DROS", "EDROS", "DLIV", "UDK1", "UDK2", "PRIZHH",
                                "SPEED", "MOMPOS", "TVV", "MAF", "KKDV", "DKDV", "TATE", "PPA", "AHKAT"};

const DataSet& OneHour() {
  static const DataSet set = [] {
    DataSet s;
    for (int column = 0; column <= Parameters; ++column) {
      const int rule = column - 1;
      const std::string key = column == 0 ? "TIME"
                              : rule < static_cast<int>(std::size(RuleKeys))
                                  ? RuleKeys[rule]
                                  : "KD100-" + std::to_string(column);
      const DataTable::KeyId id = s.table.Intern(key);
      for (int n = 0; n < Samples; ++n) {
        const long double value = column == 0 ? n * 0.25L : 0.001L * ((n * 7919 + column * 104729) % 100000);
        s.table.Set(static_cast<std::size_t>(n), static_cast<std::size_t>(column), id, value);
      }
    }
    s.table.Finish(Samples);
    s.rowClock = (Samples - 1) * 0.25L;
    return s;
  }();
  return set;
}

void BM_RuleAnalysisAndWholeRecordingStats(benchmark::State& state) {
  const DataSet& set = OneHour();
  RuleArray thresholds{};
  RuleArray results{};
  ColumnStats stats = MakeColumnStats();
  for (auto _ : state) {
    AnalyzeWholeRecording(set, Parameters + 1, 0, set.LastRow(), thresholds, results);
    ComputeColumnStats(set, Parameters + 1, StatsRowChoice::Records(0, set.LastRow()), stats);
    benchmark::DoNotOptimize(results.data());
    benchmark::DoNotOptimize(stats.data());
  }
}
BENCHMARK(BM_RuleAnalysisAndWholeRecordingStats)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovir::recording_analyser

BENCHMARK_MAIN();
