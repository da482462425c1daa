// The tolerance analysis inside the 250 ms tick: one idle sample with every history full (7201
// samples, half an hour), whose band times rescan nine histories, and the append of one sample
// to the analysis file after half an hour of writing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "diagnostics/views/analysis_catalogue.h"
#include "diagnostics/views/analysis_file.h"
#include "diagnostics/views/tolerance_analysis.h"

namespace {

void BM_IdleSampleWithFullHistories(benchmark::State& state) {
  using kovir::AnalysisSourceCodes;
  kovir::ParamTable params;
  for (std::size_t r = 0; r < AnalysisSourceCodes.size(); ++r) {
    params[r].code = std::string(AnalysisSourceCodes[r]);
    params[r].value = 10.0f + static_cast<float>(r);
    params[r].read = true;  // as an answer of the session leaves every analysed row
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

// One sample appended to a rec_anz.tmp of 7200 samples (about 8 MB, half an hour): the file is
// opened and closed on every sample, and its end is found from its size.
void BM_AppendSampleToHalfHourFile(benchmark::State& state) {
  using kovir::AnalysisSourceCodes;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kovir-analysis-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  kovir::ParamTable params;
  for (std::size_t r = 0; r < AnalysisSourceCodes.size(); ++r) {
    params[r].code = std::string(AnalysisSourceCodes[r]);
  }
  kovir::AnalysisTable table{};
  kovir::DopLimitTable limits{};
  kovir::BuildAnalysisTable(table, limits, params,
                            static_cast<std::int32_t>(AnalysisSourceCodes.size()),
                            folder / "none.dop");
  kovir::AnalysisFile file(folder / kovir::AnalysisWorkingFileName);
  for (int i = 0; i < 7200; ++i) {
    file.BeginSample();
    file.EndSample(table, params);
  }
  for (auto _ : state) {
    file.BeginSample();
    file.EndSample(table, params);
  }
  if (file.TakeError()) state.SkipWithError("append failed");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendSampleToHalfHourFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
