// Saving a parameter recording must not keep the mechanic waiting: a full buffer of ECU type 100
// (10001 samples of 89 records, the time record included; 42.7 MB) has to be encoded into its
// 48-byte records at no less than 300 MB/s on one core. Beside it, the floor: copying as many
// bytes of records already encoded.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/floor_ratio.h"
#include "diagnostics/views/parameter_recording.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

constexpr int EcuType = 100;
constexpr int ParamCount = 88;

// A recording of type 100 that has taken every sample it holds, each row a changing value.
class FullRecording {
 public:
  FullRecording() : recording_(folder_ / RecordingTextFileName) {
    ParamTable params;
    for (int r = 0; r < ParamCount; ++r) params[static_cast<std::size_t>(r)].name = "P" + std::to_string(r);
    recording_.Start(EcuType, params, ParamCount, '.');
    for (std::int64_t s = 0; s < RecordingSampleLimit; ++s) {
      for (int r = 0; r < ParamCount; ++r) {
        params[static_cast<std::size_t>(r)].value =
            0.001f * static_cast<float>((s * 7919 + r * 104729) % 100000);
      }
      recording_.Sample(params);
    }
  }
  const ParameterRecording& Recording() const { return recording_; }

 private:
  testing::TempFolder folder_;
  ParameterRecording recording_;
};

const FullRecording& Full() {
  static const FullRecording full;
  return full;
}

void BM_EncodeFullRecordingBufferOfType100(benchmark::State& state) {
  const ParameterRecording& recording = Full().Recording();
  const std::int64_t samples = recording.RecordSampleCount;
  const std::size_t records = static_cast<std::size_t>(samples) * static_cast<std::size_t>(recording.RecordsPerSample());
  std::vector<RecordBytes> encoded(records);
  std::vector<RecordBytes> copy(records);
  bench::FloorRatio ratio(state, {"copy"});
  for (auto _ : state) {
    const double work = bench::SecondsFor(1, [&] {
      recording.EncodeSamples(0, samples, encoded);
      benchmark::DoNotOptimize(encoded.data());
    });
    const double floor = bench::SecondsFor(1, [&] {
      std::memcpy(copy.data(), encoded.data(), records * RecordSize);
      benchmark::DoNotOptimize(copy.data());
    });
    ratio.Add(work, 1, {floor});
  }
  ratio.Report();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * records * RecordSize));
  state.counters["file_MB"] = static_cast<double>(records * RecordSize) / 1e6;
}
BENCHMARK(BM_EncodeFullRecordingBufferOfType100)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
