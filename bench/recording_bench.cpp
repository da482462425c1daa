// Loading a recording must keep pace with the disk: a one-hour recording of 89 parameters
// (14,400 samples of 90 records, the time record included; about 61 MB) has to be read at no
// less than 300 MB/s on one core, and the table it becomes must stay under three times the size
// of the file.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recordfile/record_file_writer.h"
#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/recording_reader.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

constexpr int Samples = 14400;    // one hour at four samples a second
constexpr int Parameters = 89;    // plus the time column 0

// The recording, written once with the diagnostic program's writer.
class OneHourRecording {
 public:
  OneHourRecording() : file_(folder_ / "one-hour.apm") {
    RecordFileWriter writer(file_, RecordFileWriter::Mode::Replace);
    std::vector<TRecordAnalizFile> sample(Parameters + 1);
    for (int column = 0; column <= Parameters; ++column) {
      char key[16];
      std::snprintf(key, sizeof key, "KD100-%03X", column);
      sample[column].key = key;
      sample[column].slot = column;
      sample[column].valid = 1;
    }
    for (int n = 0; n < Samples; ++n) {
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

}  // namespace
}  // namespace kovir::recording_analyser

BENCHMARK_MAIN();
