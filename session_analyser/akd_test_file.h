#pragma once

// Test and benchmark support: analysis files (.akd) as the diagnostic program writes them, one
// record per key of a sample, written with the program's own record writer.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordfile/record_analiz_file.h"
#include "recordfile/record_file_writer.h"
#include "session_analyser/name_tables.h"

namespace kovir::session_analyser::testing {

// The slot a key of the diagnostic program's analysis mode is written in: the parameter list's
// slots, "ALLTIME" 21 and "PRIZHH" 22.
inline std::int32_t AnalysisSlotOf(std::string_view key) {
  if (key == "ALLTIME") return 21;
  for (const ParameterListEntry& entry : ParameterList) {
    if (entry.key == key) return entry.slot;
  }
  throw std::invalid_argument("no analysis slot for key " + std::string(key));
}

class AkdFile {
 public:
  // One record as it stands in the file.
  AkdFile& Record(long double time, std::string key, long double value, std::int32_t slot) {
    TRecordAnalizFile record;
    record.time = time;
    record.key = std::move(key);
    record.value = value;
    record.slot = slot;
    record.checkWord = RecordCheckWord(value);
    record.valid = 1;
    records_.push_back(std::move(record));
    return *this;
  }
  // The next sample (Time = its number × 0.25): one record per key, each in its own slot.
  using KeyValues = std::vector<std::pair<std::string_view, long double>>;
  AkdFile& Sample(const KeyValues& values) {
    const long double time = samples_++ * 0.25L;
    for (const auto& [key, value] : values) Record(time, std::string(key), value, AnalysisSlotOf(key));
    return *this;
  }
  // `ticks` ticks on which no sample was taken: a gap on the time axis.
  AkdFile& Gap(std::int32_t ticks) {
    samples_ += ticks;
    return *this;
  }
  std::int32_t Samples() const { return samples_; }
  const std::vector<TRecordAnalizFile>& Records() const { return records_; }

  // Writes the file, with `trailing` bytes of an unfinished record after the last one.
  std::filesystem::path Write(const std::filesystem::path& file, std::size_t trailing = 0) const {
    {
      RecordFileWriter writer(file, RecordFileWriter::Mode::Replace);
      writer.Append(records_);
      writer.Finish();
    }
    // A piece of a record after the last whole one, as a write cut short leaves it.
    if (trailing > 0) std::filesystem::resize_file(file, std::filesystem::file_size(file) + trailing);
    return file;
  }

 private:
  std::vector<TRecordAnalizFile> records_;
  std::int32_t samples_ = 0;
};

}  // namespace kovir::session_analyser::testing
