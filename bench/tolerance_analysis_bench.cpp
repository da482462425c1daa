// One idle sample of the tolerance analysis with every history full (7201 samples, half an
// hour): the band times rescan the nine histories on every idle sample, inside the 250 ms tick.
#include <benchmark/benchmark.h>

#include "diagnostics/window/analysis_catalogue.h"
#include "diagnostics/window/tolerance_analysis.h"

namespace {

void BM_IdleSampleWithFullHistories(benchmark::State& state) {
  using kovir::AnalysisSourceCodes;
  kovir::ParamTable params;
  for (std::size_t r = 0; r < AnalysisSourceCodes.size(); ++r) {
    params[r].code = std::string(AnalysisSourceCodes[r]);
    params[r].value = 10.0f + static_cast<float>(r);
  }
  params[0].value = 90;  // warm coolant
  params[AnalysisSourceCodes.size() - 1].value = 1;  // idle flag
  kovir::AnalysisTable table{};
  kovir::DopLimitTable limits{};
  kovir::BuildAnalysisTable(table, limits, params,
                            static_cast<std::int32_t>(AnalysisSourceCodes.size()),
                            "/nonexistent/none.dop");
  kovir::ToleranceAnalysis analysis;
  std::uint8_t firstSample = 1;
  for (std::size_t i = 0; i < kovir::ToleranceAnalysis::HistoryLength; ++i) {
    params[2].value = 800.0f + static_cast<float>(i % 50);
    analysis.Sample(table, params, firstSample, nullptr);
  }
  if (analysis.AnalysisHistoryFull != 1 || analysis.IdleActive != 1) {
    state.SkipWithError("histories not full or engine not idling");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    params[2].value = 800.0f + static_cast<float>(++i % 50);
    benchmark::DoNotOptimize(analysis.Sample(table, params, firstSample, nullptr));
  }
}
BENCHMARK(BM_IdleSampleWithFullHistories)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
