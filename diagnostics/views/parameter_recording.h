#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/param_table.h"
#include "diagnostics/engine/folder_layout.h"
#include "platform/file_bytes.h"
#include "recordfile/record_analiz_file.h"

namespace kovir {

// The text recording in the program folder; "Сохранить запись" copies it to a .txt file.
// Status bar panel 3 while a recording runs.
inline constexpr const char* RecordingStatusText = "Запись";
inline constexpr const char* RecordingSavedText = "Файл успешно записан!";
inline constexpr const char* RecordingSaveFailedText = "Неудача!";
// Why "Сохранить запись" failed when there is nothing to copy: no recording was started (a start
// before the first answer is ignored) or record.tmp holds no whole line.
inline constexpr const char* RecordingNotMadeText = "Запись еще не сделана";
// Why a save of a recording that was started but holds no sample writes no file.
inline constexpr const char* RecordingEmptyText = "В записи нет ни одного отсчета";
// "Неудача!" with the reason of the failure on the next line.
std::string RecordingSaveFailedMessage(std::string_view reason);
// A recording holds samples 0..10000 (about 41.7 minutes at four a second) and the first 700
// parameter rows of a sample, which is as wide as the recording analyser reads.
inline constexpr std::int64_t RecordingSampleLimit = 10001;
inline constexpr std::int32_t RecordedRowLimit = 700;
inline constexpr const char* RecordingFullText =
    "Запись остановлена: записано 10001 отсчетов, больше в запись не помещается";

// The column key of an .apm record: "KD" + ECU type + "-" + the column as three upper-case
// hexadecimal digits (column 0 is the time column).
std::string RecordingColumnKey(std::int32_t ecuType, std::int32_t column);

// The parameter recording of the main window: every parameter row of the ECU type four times
// a second into a buffer that is saved as an .apm file, and the ticked rows as lines of
// record.tmp (code page 1251, CR LF, ';' after every field).
//
// The ECU type, the number of recorded rows and the ticked rows are fixed at the start and used
// for every sample, the text header and the .apm file, so a file never mixes two ECU types or
// two layouts; the window ends the recording when another ECU type is loaded.
//
// The buffer holds each sample's 32-bit values and is reserved at the start, so a sample never
// allocates; the saved bytes are the 48-byte records the recording analyser reads.
//
// Failures raise PlatformError with the platform's file error text and record.tmp's path: a start
// whose record.tmp cannot be created leaves the recording off; an append that fails ends the
// recording without its sample, and the samples taken before it can still be saved.
// record.tmp only ever ends on a whole line: what a failed append left of its line is cut off.
class ParameterRecording {
 public:
  explicit ParameterRecording(std::filesystem::path textFile);

  // Starts afresh at sample 0 with the ECU type's first min(paramCount, 700) rows; record.tmp
  // is created anew with its header: "Время;" then Name + ";" per ticked row.
  void Start(std::int32_t ecuType, const ParamTable& params, std::int32_t paramCount,
             char decimalSeparator);

  enum class SampleOutcome {
    Idle,   // no recording runs: nothing was done
    Taken,
    Full,  // the sample limit is reached: the recording has ended after this sample
  };
  // One sample taken on `tick` (250 ms ticks from the start; later than the sample before): the
  // values of the recorded rows into the buffer, then one line appended to record.tmp: time
  // (tick × 0.25) + ";" and each ticked row's value + ";", 15 significant digits of the value
  // widened from 32 bits. Ticks left out between two samples are a gap on the time axis. A
  // failed append ends the recording and raises (the buffer forgets the sample); with Full, the
  // sample has been taken and its line written.
  SampleOutcome Sample(const ParamTable& params, std::int64_t tick);
  // A sample on the tick after the last one (tick 0 first).
  SampleOutcome Sample(const ParamTable& params) { return Sample(params, NextTick()); }

  // Takes back the last `count` samples (at most those taken): the buffer forgets them and
  // record.tmp ends again on the line before them, so the ticks they stood on are a gap. A
  // record.tmp that cannot be cut ends the recording and raises, like a failed append.
  void TakeBack(std::int64_t count);

  // Ends the recording; the buffer, the sample count and record.tmp stay for the saves.
  void Stop() { RecordingActive = false; }

  // The records of the samples so far saved as `target`. A recording without a sample writes no
  // file and raises PlatformError with the reason NothingToSave gives. An earlier file of that
  // name is replaced (only by a complete new one) when `existing` says the user agreed to it,
  // and otherwise kept, the save failing with "Файл уже существует".
  void SaveApm(const std::filesystem::path& target, ExistingFile existing) const;
  // The whole lines of record.tmp saved as `target`, an earlier file of that name replaced by
  // the same rule; false when the save failed (the earlier file is then as it was), when this
  // run's recording holds no sample (NothingToSave) or record.tmp holds no whole line.
  // `failure`, when given, then receives the reason: RecordingNotMadeText, RecordingEmptyText,
  // or the platform's file error with the path
  // ("Файл уже существует\n/home/user/old.txt").
  bool SaveText(const std::filesystem::path& target, ExistingFile existing,
                std::string* failure = nullptr) const;

  // Why neither save would write a file, told before a file is chosen, as SaveText and SaveApm
  // would fail: RecordingEmptyText while this run's recording holds no sample, whatever
  // record.tmp an earlier run left (its lines are not this run's recording, and its samples are
  // gone with that run); RecordingNotMadeText when no recording was started here and there is
  // no record.tmp either. None when this run's recording holds a sample.
  std::optional<std::string> NothingToSave() const;

  // The 48-byte records of samples first..first + count - 1 (RecordsPerSample() each) into
  // `out`, which holds room for them.
  void EncodeSamples(std::int64_t first, std::int64_t count, std::span<RecordBytes> out) const;

  bool RecordingActive = false;
  std::int64_t RecordSampleCount = 0;

  std::int32_t EcuType() const { return ecuType_; }
  // Whether this recording was started for that ECU type and parameter count.
  bool RecordsEcu(std::int32_t ecuType, std::int32_t paramCount) const {
    return ecuType == ecuType_ && paramCount == paramCount_;
  }
  // The parameter rows each sample holds.
  std::int32_t RecordedRows() const { return recordedRows_; }
  std::int32_t RecordsPerSample() const { return recordedRows_ + 1; }
  // The value of `row` in sample `sample` as it was recorded.
  float RecordedValue(std::int64_t sample, std::int32_t row) const;
  // The tick sample `sample` was taken on: its .apm Time, and four times its time in seconds.
  std::int64_t SampleTick(std::int64_t sample) const { return sampleTicks_.at(static_cast<std::size_t>(sample)); }
  // The tick after the last sample's (0 before the first).
  std::int64_t NextTick() const {
    return RecordSampleCount > 0 ? SampleTick(RecordSampleCount - 1) + 1 : 0;
  }
  // The rows ticked at the start, whose values record.tmp holds.
  const std::vector<std::int32_t>& TickedRows() const { return tickedRows_; }
  const std::filesystem::path& TextFile() const { return textFile_; }

 private:
  // Appends the sample's line to record.tmp; its length in bytes.
  std::uint64_t AppendTextLine(std::int64_t tick, std::span<const float> values) const;

  std::filesystem::path textFile_;
  char decimalSeparator_ = '.';
  std::int32_t ecuType_ = 0;
  std::int32_t paramCount_ = 0;
  std::int32_t recordedRows_ = 0;
  std::vector<std::int32_t> tickedRows_;
  // RecordingBuffer: sample s, row k at s * recordedRows_ + k.
  std::vector<float> recordingBuffer_;
  // The tick of each sample, reserved with the buffer.
  std::vector<std::int64_t> sampleTicks_;
  // The length of record.tmp after each sample's line (and after the header, first), reserved
  // with the buffer.
  std::vector<std::uint64_t> textLengths_;
  bool started_ = false;  // a recording was started in this run
  // Each column's record with its key, slot and Valid 1; time, value and check word are filled
  // per sample.
  std::vector<RecordBytes> columnRecords_;
};

}  // namespace kovir
