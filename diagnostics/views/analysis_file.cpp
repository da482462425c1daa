/*
 * Appends each analysis sample to the working file as a block of AnalysisSlotCount records and can
 * shorten, copy or delete that file. BeginSample counts the sample and EndSample then times,
 * builds and appends it, so they must be called in that order. The count of whole samples written
 * gives the length to cut to. Failures are kept in error_ for the window, except in SaveCopy,
 * which raises them.
 */
#include "diagnostics/views/analysis_file.h"

#include <algorithm>
#include <system_error>

#include "diagnostics/views/analysis_catalogue.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_writer.h"

namespace kovir {

namespace {

constexpr long double SecondsPerSample = 0.25L;

}  // namespace

std::array<TRecordAnalizFile, AnalysisSlotCount> AnalysisSampleRecords(
    const AnalysisTable& table, const ParamTable& params, long double time) {
  // Zeroed at the start, so an absent slot needs only its key set.
  std::array<TRecordAnalizFile, AnalysisSlotCount> records{};
  auto valueOf = [&](std::size_t row) -> long double {
    // Call only for a bound row, whose paramIndex is usable as an index.
    return params[static_cast<std::size_t>(table[row].paramIndex)].value;
  };
  for (std::size_t slot = 0; slot < AnalysisSlotCount; ++slot) {
    TRecordAnalizFile& record = records[slot];
    record.time = time;
    record.slot = static_cast<std::int32_t>(slot);
    record.valid = 1;
    const bool idleFlag = slot == AnalysisSlotCount - 1;
    // The last slot, 22, takes its value from row 299; row 22 of the table is an ordinary
    // statistic.
    const std::size_t row = idleFlag ? IdleFlagRow : slot;
    if (idleFlag) {
      record.key = IdleFlagKey;
      record.value = table[row].Bound() ? valueOf(row) : 0;
      record.checkWord = RecordCheckWord(record.value);
    } else if (table[row].Bound()) {
      record.key = table[row].key.substr(0, MaxKeyLength);
      record.value = valueOf(row);
      record.checkWord = RecordCheckWord(record.value);
    } else {
      record.key = AbsentSlotKey;
    }
  }
  return records;
}

void AnalysisFile::BeginSample() {
  if (writing) ++AnalysisSampleCount;
}

void AnalysisFile::EndSample(const AnalysisTable& table, const ParamTable& params) {
  if (!writing) return;
  // SampleTime moves lastTime_ on, so it is called once per sample, and before the append, so a
  // failed one uses up its time too.
  const long double time = static_cast<long double>(SampleTime()) * SecondsPerSample;
  const auto records = AnalysisSampleRecords(table, params, time);
  try {
    RecordFileWriter writer(file_, RecordFileWriter::Mode::Append);
    writer.Append(records);
    writer.Finish();
    // Reached only after Finish, so a failed append is not counted.
    ++samplesWritten_;
  } catch (const PlatformError& error) {
    error_ = error.Text();
  }
}

void AnalysisFile::TakeBack(std::int64_t count) {
  // Asking for more samples than were written takes back all of them; a negative count does
  // nothing.
  count = std::clamp<std::int64_t>(count, 0, samplesWritten_);
  if (count == 0) return;
  samplesWritten_ -= count;
  std::error_code error;
  std::filesystem::resize_file(
      file_, static_cast<std::uintmax_t>(samplesWritten_) * AnalysisSlotCount * RecordSize, error);
  if (error) error_ = FileErrorMessage(error.value(), file_);
}

// With a first tick of 100, tick 104 gives 4, which EndSample turns into 1.0 s; a second sample on
// tick 104 gives 5.
std::int64_t AnalysisFile::SampleTime() {
  // BeginSample has already counted this sample, so the first one gets 0.
  std::int64_t time = AnalysisSampleCount - 1;
  if (sampleTick_) {
    if (!firstTick_) firstTick_ = *sampleTick_;
    time = *sampleTick_ - *firstTick_;
  }
  // Time runs forward only, whatever the ticks given.
  time = std::max(time, lastTime_ + 1);
  lastTime_ = time;
  return time;
}

void AnalysisFile::SaveCopy(const std::filesystem::path& target, ExistingFile existing) const {
  std::string bytes = ReadFileBytes(file_);
  // Cuts the remainder: two whole records and 5 bytes lose those 5 bytes.
  bytes.erase(bytes.size() - bytes.size() % RecordSize);
  if (bytes.empty()) throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, file_));
  SaveFileBytes(target, bytes, existing);
}

void AnalysisFile::Restart() {
  AnalysisSampleCount = 0;
  firstTick_.reset();
  // -1 lets the next sample have time 0. sampleTick_ is kept, as the caller's clock runs on.
  lastTime_ = -1;
  samplesWritten_ = 0;
  std::error_code error;
  if (!std::filesystem::remove(file_, error) && error && error != std::errc::no_such_file_or_directory) {
    error_ = FileErrorMessage(error.value(), file_);
  }
}

}  // namespace kovir
