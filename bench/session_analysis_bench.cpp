// The full analysis of a whole analysis file must feel immediate: AnalyzeSampleRange over all
// 65,536 samples of a table filled from an .akd file (every one of the 23 keys in every sample,
// idle stretches between drives, values that move) has to take less than 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "session_analyser/akd_test_file.h"
#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

constexpr int Samples = SampleTable::Rows;

// The table of a whole file, written once with the diagnostic program's writer and loaded.
const SampleTable& WholeFileTable() {
  static const SampleTable table = [] {
    kovir::testing::TempFolder folder;
    testing::AkdFile file;
    for (int n = 0; n < Samples; ++n) {
      // Four minutes of idle, then four of driving, over and over; a short blip now and then.
      const bool idle = (n / 960) % 2 == 0 && n % 97 != 0;
      const long double wave = std::sin(n * 0.05L);
      const long double tog = 20 + std::min(n / 300.0L, 70.0L);
      file.Sample({{"TOG", tog},
                   {"UBAT", 13.8L + 0.4L * wave},
                   {"FREQ", idle ? 820 + 30 * wave : 2500 + 800 * wave},
                   {"UOZ", idle ? 12 + 3 * wave : 25 + 8 * wave},
                   {"DLIV", idle ? 2.5L + 0.4L * wave : 6 + 2 * wave},
                   {"DROS", idle ? 0 : 30 + 20 * wave},
                   {"EDROS", idle ? 2 + 0.5L * wave : 30 + 20 * wave},
                   {"SPEED", idle ? 0 : 60 + 20 * wave},
                   {"UDK1", 0.45L + 0.45L * std::sin(n * 0.9L)},
                   {"UDK2", 0.6L + 0.1L * wave},
                   {"MAF", idle ? 9 + wave : 60 + 30 * wave},
                   {"MOMPOS", idle ? 30 + 3 * wave : 60},
                   {"KKDV", 1 + 0.15L * std::sin(n * 0.3L)},
                   {"DKDV", 1 + 0.05L * wave},
                   {"TVV", 25 + 5 * wave},
                   {"LABD", 1},
                   {"TATE", 10 + 10 * wave},
                   {"GFREQHH", 800 + (n / 200 % 3) * 20},
                   {"UOZDET", 0},
                   {"LOAD", idle ? 20 + 5 * wave : 60 + 20 * wave},
                   {"MAP", idle ? 35 + 5 * wave : 80 + 15 * wave},
                   {"ALLTIME", n * 0.25L},
                   {"PRIZHH", idle ? 1 : 0}});
    }
    SampleTable loaded;
    loaded.Load(file.Write(folder / "whole.akd"));
    return loaded;
  }();
  return table;
}

void BM_AnalyzeWholeFile(benchmark::State& state) {
  const SampleTable& table = WholeFileTable();
  AnalysisResults results{};
  for (auto _ : state) {
    AnalyzeSampleRange(table, 0, Samples - 1, results);
    benchmark::DoNotOptimize(results);
  }
  state.counters["idle_s"] = static_cast<double>(results[22]);
}
BENCHMARK(BM_AnalyzeWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovir::session_analyser

BENCHMARK_MAIN();
