#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/program/program_parts.h"
#include "diagnostics/views/parameter_recording.h"
#include "diagnostics/views/presentation_cycle.h"
#include "platform/file_bytes.h"

namespace kovir {

class SessionEngine;

// Whether the rows now hold values that answers of the session in progress wrote: not between a
// start and its first data answer (the start's zeros), nor while the ECU is silent past the
// answer time-out (what it said last). A recording or the analysis file takes no sample then.
bool RowsHoldReadings(const SelectedEcu& selected, const SessionEngine& engine);

// "Запись параметров": the recording of the parameter rows (record.tmp and the samples for the
// .apm file), its saves, and its sample of the presentation cycle.
class ParameterRecorder {
 public:
  ParameterRecorder(const SelectedEcu& selected, const SessionEngine& engine,
                    const std::filesystem::path& programFolder, char decimalSeparator,
                    WindowOfTheProgram window);

  const ParameterRecording& Recording() const { return *recording_; }
  void Start();
  void Stop();
  // What "Сохранить запись" tells: "Файл успешно записан!", or "Неудача!" with the reason.
  // `existing`: the user agreed to replace a file of that name.
  std::string SaveText(const std::filesystem::path& target, ExistingFile existing);
  void SaveApm(const std::filesystem::path& target, ExistingFile existing);  // throws PlatformError
  // Loading another ECU (or another user ECU) ends the recording.
  void EndOnEcuChange();
  // The presentation cycle's sample.
  PresentationCycle::Outcome Sample();

 private:
  const SelectedEcu& selected_;
  const SessionEngine& engine_;
  char decimalSeparator_;
  WindowOfTheProgram window_;
  std::unique_ptr<ParameterRecording> recording_;
  std::int32_t recordedUserEcu_ = 0;  // the user ECU in force when the recording started
};

}  // namespace kovir
