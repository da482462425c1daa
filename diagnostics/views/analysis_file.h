#pragma once

#include "diagnostics/engine/folder_layout.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "diagnostics/engine/param_table.h"
#include "diagnostics/views/analysis_table.h"
#include "diagnostics/views/tolerance_analysis.h"
#include "platform/file_bytes.h"
#include "recordfile/record_analiz_file.h"

namespace kovir {

// The working analysis file in the program folder; "СОХРАНИТЬ" copies it to an .akd file.
inline constexpr std::size_t AnalysisSlotCount = 23;  // slots 0..21 the rows, 22 the idle flag
inline constexpr const char* AbsentSlotKey = "---";
inline constexpr const char* SaveFailedText = "Неудача!";  // the .akd copy failed

// The records of one sample: slot e (0..21) keyed by the first 10 characters of analysis row
// e's key with the bound parameter's value, or "---" with value and check word 0 for an absent
// one; slot 22 "PRIZHH" with the idle flag (0 when no parameter carries it). Every record has
// the sample's time and Valid 1.
std::array<TRecordAnalizFile, AnalysisSlotCount> AnalysisSampleRecords(
    const AnalysisTable& table, const ParamTable& params, long double time);

// rec_anz.tmp as the analysis cycle writes it: 23 records per sample while "Запись" is ticked.
// A sample's time is the tick it is taken on (SetSampleTick), counted from the first sample
// written after the last restart, so the ticks without a sample (a silence, a stop, a screen
// polling no parameter) are a gap on the time axis, while the caller's ticks leave out the time
// "Запись" was unticked, which is no gap; without a tick, samples
// are 0.25 s apart. A failed append does not stop the analysis: the error is kept for the window
// to show once (it then unticks "Запись"); the sample keeps its count, so the times go on
// without overlap when writing resumes.
class AnalysisFile : public AnalysisFileHooks {
 public:
  explicit AnalysisFile(std::filesystem::path file) : file_(std::move(file)) {}

  void BeginSample() override;
  void EndSample(const AnalysisTable& table, const ParamTable& params) override;
  // The sample count to 0 and the file deleted (a missing file is no error).
  void Restart() override;
  // Takes back the last `count` samples written since the restart: the file ends again on the
  // sample before them, so the ticks they stood on are a gap. A file that cannot be cut keeps
  // the error for the window, as a failed append does.
  void TakeBack(std::int64_t count);
  // Samples written whole since the restart.
  std::int64_t SamplesWritten() const { return samplesWritten_; }

  // Whether samples are written ("Запись"); the restart applies either way.
  bool writing = true;
  std::int64_t AnalysisSampleCount = 0;
  // The tick (250 ms) of the sample about to be taken, on a clock of the caller's that runs on
  // across restarts.
  void SetSampleTick(std::int64_t tick) { sampleTick_ = tick; }

  const std::filesystem::path& Path() const { return file_; }
  // The whole records of rec_anz.tmp saved as `target` (an .akd file): should an append have
  // left part of a record behind, the copy stops before it. An earlier file of that name is
  // replaced when `existing` says the user agreed to it, and otherwise kept. Raises
  // PlatformError with the reason and the path when the file cannot be read, holds no whole
  // record, the target exists and may not be replaced, or cannot be written (a target of that
  // name then keeps what it held).
  void SaveCopy(const std::filesystem::path& target, ExistingFile existing) const;
  // The error of the last failed file operation, once.
  std::optional<std::string> TakeError() { return std::exchange(error_, std::nullopt); }

 private:
  // The time of the sample being written, in ticks from the first written since the restart.
  std::int64_t SampleTime();

  std::filesystem::path file_;
  std::optional<std::string> error_;
  std::optional<std::int64_t> sampleTick_;
  std::optional<std::int64_t> firstTick_;  // of the first sample written since the restart
  std::int64_t lastTime_ = -1;
  std::int64_t samplesWritten_ = 0;
};

}  // namespace kovir
