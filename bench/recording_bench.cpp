// Loading a recording must keep pace with the disk: a one-hour recording of 89 parameters
// (14,400 samples of 90 records, the time record included; about 61 MB) has to be read at no
// less than 300 MB/s on one core, and the table it becomes must stay under three times the size
// of the file.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/floor_ratio.h"
#include "bench/record_floor.h"
#include "recordfile/record_analiz_file.h"

#include "recordfile/record_file_writer.h"
#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/recording_reader.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

constexpr int Samples = 14400;    // one hour at four samples a second
constexpr int Parameters = 89;    // plus the time column 0

// A recording of `samples` samples, written once with the diagnostic program's writer.
class OneHourRecording {
 public:
  explicit OneHourRecording(int samples = Samples) : file_(folder_ / "one-hour.apm") {
    RecordFileWriter writer(file_, RecordFileWriter::Mode::Replace);
    std::vector<TRecordAnalizFile> sample(Parameters + 1);
    for (int column = 0; column <= Parameters; ++column) {
      char key[16];
      std::snprintf(key, sizeof key, "KD100-%03X", column);
      sample[column].key = key;
      sample[column].slot = column;
      sample[column].valid = 1;
    }
    for (int n = 0; n < samples; ++n) {
      for (int column = 0; column <= Parameters; ++column) {
        TRecordAnalizFile& record = sample[column];
        record.time = n;
        record.value = column == 0 ? n * 0.25L : 0.001L * ((n * 7919 + column * 104729) % 100000);
        record.checkWord = RecordCheckWord(record.value);
      }
      writer.Append(sample);
    }
    writer.Finish();
    size_ = std::filesystem::file_size(file_);
  }

  const std::filesystem::path& File() const { return file_; }
  std::uint64_t Size() const { return size_; }

 private:
  testing::TempFolder folder_;
  std::filesystem::path file_;
  std::uint64_t size_ = 0;
};

const OneHourRecording& Recording1() {
  static const OneHourRecording recording;
  return recording;
}

double PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void ReportSizes(benchmark::State& state, std::uint64_t fileSize, std::size_t tableBytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
  state.counters["table_MB"] = static_cast<double>(tableBytes) / 1e6;
  state.counters["table_per_file"] = static_cast<double>(tableBytes) / static_cast<double>(fileSize);
  state.counters["peak_rss_MB"] = PeakResidentBytes() / 1e6;
}

// The reading alone: file to table.
void BM_ReadOneHourRecording(benchmark::State& state) {
  const OneHourRecording& recording = Recording1();
  std::size_t tableBytes = 0;
  for (auto _ : state) {
    Recording read = ReadRecording(recording.File(), DataSetKind::Data1);
    tableBytes = read.table.MemoryBytes();
    benchmark::DoNotOptimize(read.table.Values(1).data());
  }
  ReportSizes(state, recording.Size(), tableBytes);
}
BENCHMARK(BM_ReadOneHourRecording)->Unit(benchmark::kMillisecond);

// The whole ДАТА1 load: reading, two derived columns, the lists with their captions.
void BM_LoadOneHourRecordingAsData1(benchmark::State& state) {
  const OneHourRecording& recording = Recording1();
  std::vector<TDerivedParameter> derived = {{"KD100-002", "TOG_K", 1, 273.15L, 0},
                                            {"KD100-010", "FREQ_K", 2, 1, 1000}};
  DataSetLoader loader(derived);
  for (auto _ : state) {
    loader.LoadData1(recording.File());
    benchmark::DoNotOptimize(loader.Data1().table.Values(1).data());
  }
  // Two tables at once while a load replaces the one before it.
  ReportSizes(state, recording.Size(), loader.Data1().table.MemoryBytes());
  state.counters["columns"] = loader.Data1ColumnCount();
}
BENCHMARK(BM_LoadOneHourRecordingAsData1)->Unit(benchmark::kMillisecond);

// The floor of a load: the least loop that reads the same file with read(), in blocks of the
// same size, and fills the same columns (a row per sample, each value at its slot) into memory
// it has just allocated. It trusts the file: no key, no check, no table.
[[gnu::noinline]] std::size_t MinimalLoad(const std::filesystem::path& file) {
  const std::uint64_t records = std::filesystem::file_size(file) / RecordSize;
  std::vector<std::unique_ptr<long double[]>> columns(HighestRecordedSlot + 1);
  std::size_t rows = 0;
  std::size_t row = 0;
  std::uint8_t lastTime[10] = {};
  const bool opened = bench::ForEachRecordBlock(file, [&](std::span<const std::uint8_t> block, bool first) {
    if (first) {
      // The records of the first sample tell how many rows the columns need.
      rows = static_cast<std::size_t>(records / bench::RecordsOfFirstSample(block)) + 1;
      std::memcpy(lastTime, block.data(), 10);
    }
    for (std::size_t offset = 0; offset < block.size(); offset += RecordSize) {
      const std::uint8_t* record = block.data() + offset;
      if (std::memcmp(lastTime, record, 10) != 0) {
        std::memcpy(lastTime, record, 10);
        ++row;
      }
      std::int32_t slot = 0;
      std::memcpy(&slot, record + RecordLayout::SlotOffset, 4);
      if (slot < 0 || slot > HighestRecordedSlot || row >= rows) continue;
      auto& column = columns[static_cast<std::size_t>(slot)];
      if (!column) column.reset(new long double[rows]);
      long double value = 0;
      std::memcpy(&value, record + RecordLayout::ValueOffset, 10);
      column[row] = value;
    }
  });
  benchmark::DoNotOptimize(columns.data());
  return opened ? row + 1 : 0;
}

// The whole ДАТА1 load of recordings of about 10, 60 and 240 MB against the minimal loop, each
// run into fresh memory: at most 1.3 times the floor, and time growing in step with the size.
void BM_LoadData1AgainstMinimalLoop(benchmark::State& state) {
  const int megabytes = static_cast<int>(state.range(0));
  const OneHourRecording recording(static_cast<int>(megabytes * 1000000LL / ((Parameters + 1) * 48)));
  std::vector<TDerivedParameter> derived = {{"KD100-002", "TOG_K", 1, 273.15L, 0},
                                            {"KD100-010", "FREQ_K", 2, 1, 1000}};
  bench::FloorRatio ratio(state, {"minimal_loop"});
  std::size_t rows = 0;
  for (auto _ : state) {
    // A fresh loader each time: the load fills memory it has just taken, as the floor does.
    const double work = bench::SecondsFor(1, [&] {
      DataSetLoader loader(derived);
      loader.LoadData1(recording.File());
      benchmark::DoNotOptimize(loader.Data1().table.Values(1).data());
      rows = loader.Data1().table.RowCount();
    });
    std::size_t floorRows = 0;
    const double floor = bench::SecondsFor(1, [&] { floorRows = MinimalLoad(recording.File()); });
    if (floorRows != rows) state.SkipWithError("the minimal loop read other rows than the load");
    ratio.Add(work, 1, {floor});
  }
  ratio.Report();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * recording.Size()));
  state.counters["file_MB"] = static_cast<double>(recording.Size()) / 1e6;
}
BENCHMARK(BM_LoadData1AgainstMinimalLoop)
    ->Arg(10)
    ->Arg(60)
    ->Arg(240)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovir::recording_analyser

BENCHMARK_MAIN();
