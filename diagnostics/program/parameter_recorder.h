#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/program/program_parts.h"
#include "diagnostics/program/reading_state.h"
#include "diagnostics/views/sample_ticks.h"
#include "platform/clock.h"
#include "diagnostics/views/parameter_recording.h"
#include "diagnostics/views/presentation_cycle.h"
#include "platform/file_bytes.h"

namespace kovir {

// "Начать запись" with nothing to record: why nothing started.
inline constexpr const char* RecordingNoSessionText =
    "Запись не начата: нет связи с ЭБУ, начните тестирование";
inline constexpr const char* RecordingNoAnswerText =
    "Запись не начата: ЭБУ еще не передал ни одного значения";
// The session ended without the user's stop (the adapter lost, the watchdog, the ECU's end of
// the communication): the recording ends with it, and the user is told.
inline constexpr const char* RecordingEndedWithTheLinkText =
    "Запись остановлена: связь с ЭБУ прервана. Записанное можно сохранить";

// "Запись параметров": the recording of the parameter rows (record.tmp and the samples for the
// .apm file), its saves, and its sample of the presentation cycle.
//
// A sample is taken only when the reading state says every ticked row it records holds a reading
// of the session (or is withheld by the ECU, which the user is told once); its
// time is the presentation tick it is taken on, counted on the clock from the start, so the
// ticks without a sample are a gap in the files. When the ECU falls silent, the samples taken
// since the first one after its last answer, which only repeat that answer, are taken back: the
// gap starts where the answers stopped.
class ParameterRecorder {
 public:
  ParameterRecorder(const SelectedEcu& selected, ReadingState& reading, const Clock& clock,
                    const std::filesystem::path& programFolder, char decimalSeparator,
                    WindowOfTheProgram window);

  const ParameterRecording& Recording() const { return *recording_; }
  // Starts afresh; with no session running, or before its first answer, nothing starts and the
  // user is told why.
  void Start();
  void Stop();
  // The session ended without the user's stop: a running recording ends, and the user is told.
  void EndWithTheLink();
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
  ReadingState& reading_;
  const Clock& clock_;
  SampleTicks ticks_;
  // Samples taken since the first one after the ECU's last answer: they hold what it said last.
  std::int64_t heldSamples_ = 0;
  std::uint64_t answersAtLastSample_ = 0;
  char decimalSeparator_;
  WindowOfTheProgram window_;
  std::unique_ptr<ParameterRecording> recording_;
  std::int32_t recordedUserEcu_ = 0;  // the user ECU in force when the recording started
};

}  // namespace kovir
