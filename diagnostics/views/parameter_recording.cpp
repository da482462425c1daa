#include "diagnostics/views/parameter_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_writer.h"

namespace kovir {

namespace {

using namespace RecordLayout;

// Samples encoded per write of the .apm file: a buffer of at most 64 × 701 records (2 MB).
constexpr std::int64_t SamplesPerWrite = 64;

[[noreturn]] void ThrowFileError(int errorNumber, const std::filesystem::path& path) {
  throw PlatformError(FileErrorMessage(errorNumber != 0 ? errorNumber : EIO, path));
}

// Opens record.tmp with `flags`, appends `text` whole or not at all, and closes it; raises the
// file error. A line the disk took only part of is cut off again: the file ends on a whole line.
void WriteTextFile(const std::filesystem::path& file, int flags, const std::string& text) {
  const int fd = ::open(file.c_str(), flags | O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) ThrowFileError(errno, file);
  if (const int errorNumber = AppendWhole(fd, text); errorNumber != 0) {
    ::close(fd);
    ThrowFileError(errorNumber, file);
  }
  if (::close(fd) != 0) ThrowFileError(errno, file);
}

void PutExtended(RecordBytes& record, std::size_t offset, const ExtendedBytes& bytes) {
  std::memcpy(record.data() + offset, bytes.data(), bytes.size());
}

}  // namespace

std::string RecordingColumnKey(std::int32_t ecuType, std::int32_t column) {
  return "KD" + std::to_string(ecuType) + "-" + UpperHex(static_cast<std::uint64_t>(column) & 0xFFF, 3);
}

ParameterRecording::ParameterRecording(std::filesystem::path textFile)
    : textFile_(std::move(textFile)) {}

void ParameterRecording::Start(std::int32_t ecuType, const ParamTable& params,
                               std::int32_t paramCount, char decimalSeparator) {
  const std::int32_t rows = std::clamp(paramCount, 0, RecordedRowLimit);
  std::vector<std::int32_t> ticked;
  std::string header = "Время;";
  for (std::int32_t r = 0; r < rows; ++r) {
    if (!params[static_cast<std::size_t>(r)].selected) continue;
    ticked.push_back(r);
    header += params[static_cast<std::size_t>(r)].name + ";";
  }
  header += "\r\n";
  // A start that cannot create its file starts nothing; a recording that ran ends here, and
  // what it took can still be saved.
  RecordingActive = false;
  const std::string headerBytes = Utf8ToCp1251(header);
  WriteTextFile(textFile_, O_CREAT | O_TRUNC, headerBytes);

  decimalSeparator_ = decimalSeparator;
  ecuType_ = ecuType;
  paramCount_ = paramCount;
  recordedRows_ = rows;
  tickedRows_ = std::move(ticked);
  // The whole buffer now, so that no sample allocates.
  recordingBuffer_.assign(static_cast<std::size_t>(RecordingSampleLimit) * static_cast<std::size_t>(rows), 0.0f);
  sampleTicks_.assign(static_cast<std::size_t>(RecordingSampleLimit), 0);
  textLengths_.assign(static_cast<std::size_t>(RecordingSampleLimit) + 1, 0);
  textLengths_[0] = headerBytes.size();
  columnRecords_.clear();
  columnRecords_.reserve(static_cast<std::size_t>(rows) + 1);
  for (std::int32_t column = 0; column <= rows; ++column) {
    TRecordAnalizFile record;
    record.key = RecordingColumnKey(ecuType, column);
    record.slot = column;
    record.valid = 1;
    columnRecords_.push_back(EncodeRecord(record));
  }
  RecordSampleCount = 0;
  RecordingActive = true;
  started_ = true;
}

ParameterRecording::SampleOutcome ParameterRecording::Sample(const ParamTable& params,
                                                            std::int64_t tick) {
  if (!RecordingActive) return SampleOutcome::Idle;
  const std::int64_t sample = RecordSampleCount;
  // Time runs forward only: a tick at or before the last sample's is the one after it.
  tick = std::max(tick, NextTick());
  sampleTicks_[static_cast<std::size_t>(sample)] = tick;
  const std::span<float> values(recordingBuffer_.data() + sample * recordedRows_,
                                static_cast<std::size_t>(recordedRows_));
  for (std::int32_t r = 0; r < recordedRows_; ++r) values[static_cast<std::size_t>(r)] = params[static_cast<std::size_t>(r)].value;
  RecordSampleCount = sample + 1;
  // The buffer has no room after the last sample: the recording ends with it.
  const bool full = RecordSampleCount >= RecordingSampleLimit;
  if (full) RecordingActive = false;
  try {
    textLengths_[static_cast<std::size_t>(sample) + 1] =
        textLengths_[static_cast<std::size_t>(sample)] + AppendTextLine(tick, values);
  } catch (const PlatformError&) {
    // record.tmp ends on the line before, so the buffer forgets the sample too: the .apm file
    // holds the samples record.tmp holds, no more.
    RecordSampleCount = sample;
    RecordingActive = false;
    throw;
  }
  return full ? SampleOutcome::Full : SampleOutcome::Taken;
}

void ParameterRecording::TakeBack(std::int64_t count) {
  count = std::clamp<std::int64_t>(count, 0, RecordSampleCount);
  if (count == 0) return;
  RecordSampleCount -= count;
  if (::truncate(textFile_.c_str(),
                 static_cast<off_t>(textLengths_[static_cast<std::size_t>(RecordSampleCount)])) != 0) {
    RecordingActive = false;
    ThrowFileError(errno, textFile_);
  }
}

std::uint64_t ParameterRecording::AppendTextLine(std::int64_t tick, std::span<const float> values) const {
  std::string line = FormatGeneral(static_cast<long double>(tick) * 0.25L, decimalSeparator_) + ";";
  for (std::int32_t row : tickedRows_) {
    line += FormatGeneral(static_cast<long double>(values[static_cast<std::size_t>(row)]),
                          decimalSeparator_);
    line += ';';
  }
  line += "\r\n";
  // Numbers and separators only: the same bytes in code page 1251. Without O_CREAT a removed
  // record.tmp is an error, not a new file without its header.
  WriteTextFile(textFile_, O_APPEND, line);
  return line.size();
}

float ParameterRecording::RecordedValue(std::int64_t sample, std::int32_t row) const {
  return recordingBuffer_.at(static_cast<std::size_t>(sample * recordedRows_ + row));
}

void ParameterRecording::EncodeSamples(std::int64_t first, std::int64_t count,
                                       std::span<RecordBytes> out) const {
  const std::size_t perSample = columnRecords_.size();
  if (first < 0 || count < 0 || first + count > RecordSampleCount ||
      out.size() < static_cast<std::size_t>(count) * perSample) {
    throw std::out_of_range("ParameterRecording::EncodeSamples outside the recorded samples");
  }
  std::size_t at = 0;
  for (std::int64_t sample = first; sample < first + count; ++sample) {
    // Time is the sample's tick, so a reader sees the ticks that hold no sample.
    const std::int64_t tick = SampleTick(sample);
    const ExtendedBytes time = EncodeExtended(static_cast<long double>(tick));
    const long double seconds = static_cast<long double>(tick) * 0.25L;
    const float* values = recordingBuffer_.data() + sample * recordedRows_;
    for (std::size_t column = 0; column < perSample; ++column, ++at) {
      RecordBytes& record = out[at];
      record = columnRecords_[column];
      const ExtendedBytes value = EncodeExtended(
          column == 0 ? seconds : static_cast<long double>(values[column - 1]));
      PutExtended(record, TimeOffset, time);
      PutExtended(record, ValueOffset, value);
      const std::uint32_t check = RecordCheckWord(std::span<const std::uint8_t, 10>(value));
      for (std::size_t i = 0; i < 4; ++i) {
        record[CheckWordOffset + i] = static_cast<std::uint8_t>(check >> (8 * i));
      }
    }
  }
}

std::optional<std::string> ParameterRecording::NothingToSave() const {
  if (RecordSampleCount > 0) return std::nullopt;
  if (started_) return std::string(RecordingEmptyText);
  // No recording in this run: a record.tmp left by an earlier one is no sample of this run.
  std::error_code error;
  if (!std::filesystem::exists(textFile_, error) && !error) return std::string(RecordingNotMadeText);
  return std::string(RecordingEmptyText);
}

void ParameterRecording::SaveApm(const std::filesystem::path& target, ExistingFile existing) const {
  // An empty file would be no recording: nothing is written, and the user is told why.
  if (const auto nothing = NothingToSave()) throw PlatformError(*nothing);
  RecordFileWriter writer(target, RecordFileWriter::Mode::Replace, existing);
  const std::size_t perSample = columnRecords_.size();
  std::vector<RecordBytes> records(static_cast<std::size_t>(SamplesPerWrite) * perSample);
  for (std::int64_t first = 0; first < RecordSampleCount; first += SamplesPerWrite) {
    const std::int64_t count = std::min(SamplesPerWrite, RecordSampleCount - first);
    const std::span<RecordBytes> chunk(records.data(), static_cast<std::size_t>(count) * perSample);
    EncodeSamples(first, count, chunk);
    writer.Append(std::span<const RecordBytes>(chunk));
  }
  writer.Finish();
}

std::string RecordingSaveFailedMessage(std::string_view reason) {
  return std::string(RecordingSaveFailedText) + "\n" + std::string(reason);
}

bool ParameterRecording::SaveText(const std::filesystem::path& target, ExistingFile existing,
                                  std::string* failure) const {
  const auto fail = [failure](std::string reason) {
    if (failure != nullptr) *failure = std::move(reason);
    return false;
  };
  // No record.tmp: no recording was ever started here.
  std::error_code error;
  if (!std::filesystem::exists(textFile_, error) && !error) return fail(RecordingNotMadeText);
  // No sample taken in this run: record.tmp holds the header alone, or is what an earlier run
  // left, which is not this run's to save.
  if (const auto nothing = NothingToSave()) return fail(*nothing);
  try {
    // Whole lines only: should a failed append have left part of a line behind, the copy stops
    // before it; a file without one whole line is no recording to save.
    const std::uint64_t whole = WholeLinesLength(textFile_);
    if (whole == 0) return fail(RecordingNotMadeText);
    SaveFileCopy(textFile_, target, existing, whole);
    return true;
  } catch (const PlatformError& platformError) {
    return fail(platformError.Text());
  }
}

}  // namespace kovir
