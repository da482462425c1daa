// The full analysis of a whole analysis file must feel immediate: AnalyzeSampleRange over all
// 65,536 samples of a table filled from an .akd file (every one of the 23 keys in every sample,
// idle stretches between drives, values that move) has to take less than 50 ms.
//
// Opening an analysis file must keep pace with the disk: loading files of 4,096, 16,384 and
// 65,536 samples into fresh memory takes at most 1.5 times the least loop that reads the same
// file and fills the same cells, and the time grows in step with the size (from 4,096 to 65,536
// samples at most 1.3 times the growth of the file).
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/floor_ratio.h"
#include "bench/record_floor.h"
#include "recordfile/record_analiz_file.h"
#include "session_analyser/akd_test_file.h"
#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

constexpr int Samples = SampleTable::Rows;

// A workshop day's analysis file of `samples` samples, as the diagnostic program writes it.
testing::AkdFile WorkshopDay(int samples) {
  testing::AkdFile file;
  for (int n = 0; n < samples; ++n) {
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
  return file;
}

// The table of a whole file, written once with the diagnostic program's writer and loaded.
const SampleTable& WholeFileTable() {
  static const SampleTable table = [] {
    kovir::testing::TempFolder folder;
    SampleTable loaded;
    loaded.Load(WorkshopDay(Samples).Write(folder / "whole.akd"));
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

// The floor of a load: the least loop that reads the same file with read(), in blocks of the
// same size, and fills the same cells (the value at row Time × 4, column Slot, "PRIZHH" in its
// column) into memory it has just allocated for as many rows as the file holds. It trusts the
// file: no key text, no check.
[[gnu::noinline]] std::int32_t MinimalLoad(const std::filesystem::path& file) {
  const std::uint64_t records = std::filesystem::file_size(file) / RecordSize;
  std::unique_ptr<long double[]> values;
  std::unique_ptr<std::uint32_t[]> keys;
  std::size_t rows = 0;
  std::uint8_t lastTime[10] = {};
  std::int32_t row = 0;
  std::int32_t lastRow = 0;
  const bool opened = bench::ForEachRecordBlock(file, [&](std::span<const std::uint8_t> block, bool first) {
    if (first) {
      // The records of the first sample tell how many rows the table needs.
      rows = std::min<std::size_t>(records / bench::RecordsOfFirstSample(block) + 1, SampleTable::Rows);
      values.reset(new long double[rows * SampleTable::Slots]());
      keys.reset(new std::uint32_t[rows * SampleTable::Slots]());
      std::memset(lastTime, 0xFF, sizeof lastTime);
    }
    for (std::size_t offset = 0; offset < block.size(); offset += RecordSize) {
      const std::uint8_t* record = block.data() + offset;
      if (std::memcmp(lastTime, record, 10) != 0) {
        std::memcpy(lastTime, record, 10);
        long double time = 0;
        std::memcpy(&time, record, 10);
        row = static_cast<std::int32_t>(std::nearbyint(time * 4));
      }
      std::int32_t slot = 0;
      std::memcpy(&slot, record + RecordLayout::SlotOffset, 4);
      if (std::memcmp(record + RecordLayout::KeyLengthOffset, "\6PRIZHH", 7) == 0) slot = SampleTable::IdleFlagSlot;
      if (slot < 0 || slot >= SampleTable::Slots || row < 0 || static_cast<std::size_t>(row) >= rows) continue;
      const std::size_t cell = static_cast<std::size_t>(row) * SampleTable::Slots + static_cast<std::size_t>(slot);
      std::memcpy(&values[cell], record + RecordLayout::ValueOffset, 10);
      keys[cell] = record[RecordLayout::KeyLengthOffset];
      lastRow = row;
    }
  });
  benchmark::DoNotOptimize(values.get());
  benchmark::DoNotOptimize(keys.get());
  return opened ? lastRow : -1;
}

// Each size's load and minimal-loop times per sample, for the growth from the smallest.
struct PerSample {
  double load = 0;
  double floor = 0;
};
std::map<int, PerSample>& SecondsPerSample() {
  static std::map<int, PerSample> seconds;
  return seconds;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Loading analysis files of 4,096, 16,384 and 65,536 samples (about 4.5, 18 and 72 MB) into a
// fresh table against the minimal loop, in the same run.
void BM_LoadAgainstMinimalLoop(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  kovir::testing::TempFolder folder;
  const std::filesystem::path file = WorkshopDay(samples).Write(folder / "day.akd");
  bench::FloorRatio ratio(state, {"minimal_loop"});
  std::vector<double> workSeconds;
  std::vector<double> floorSeconds;
  for (auto _ : state) {
    std::int32_t last = -1;
    const double work = bench::SecondsFor(1, [&] {
      SampleTable table;
      table.Load(file);
      benchmark::DoNotOptimize(table.Value(samples - 1, 0));
      last = table.LastSampleIndex();
    });
    std::int32_t floorLast = -2;
    const double floor = bench::SecondsFor(1, [&] { floorLast = MinimalLoad(file); });
    if (last != samples - 1 || floorLast != last) state.SkipWithError("the minimal loop read other rows than the load");
    ratio.Add(work, 1, {floor});
    workSeconds.push_back(work);
    floorSeconds.push_back(floor);
  }
  ratio.Report();
  const PerSample perSample{Median(workSeconds) / samples, Median(floorSeconds) / samples};
  auto& bySize = SecondsPerSample();
  bySize[samples] = perSample;
  // Time per sample against the smallest file's: 1 is linear growth. The minimal loop's own
  // growth shows what the machine's memory adds for the larger tables, and the load's growth
  // against it what the load adds ("x_growth_against_floor", 1 when it grows as the floor does).
  if (const auto& [smallest, first] = *bySize.begin(); smallest < samples) {
    state.counters["x_growth_per_sample"] = perSample.load / first.load;
    state.counters["floor_growth_per_sample"] = perSample.floor / first.floor;
    state.counters["x_growth_against_floor"] = (perSample.load / first.load) / (perSample.floor / first.floor);
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_LoadAgainstMinimalLoop)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65536)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovir::session_analyser

BENCHMARK_MAIN();
