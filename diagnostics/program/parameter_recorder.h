#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
// record.tmp could not take a sample's line (a full disk): the recording ends, and the box that
// names the file's error and path says so.
inline constexpr const char* RecordingEndedByTheFileText =
    "Запись остановлена: не удалось записать в файл. Записанное можно сохранить";
// Asked before "Начать запись" throws away samples that no save has taken.
inline constexpr const char* RecordingRestartQuestionText =
    "Текущая запись не сохранена. Начать новую запись? Записанное будет потеряно.";
// Asked before the program closes over samples that no save has taken: the .apm samples live
// only in this run, and the next run's first "Начать запись" writes record.tmp anew.
inline constexpr const char* RecordingCloseQuestionText =
    "Запись не сохранена. Закрыть программу? Записанное будет потеряно.";
// The status bar in place of "Запись" while the recording takes no sample, with the reason:
// from the start on a screen that polls none of its parameters, else after NoSampleToldAfterMs
// without one. "Запись" comes back with the next sample.
inline constexpr const char* RecordingNoSessionStatusText = "Запись: нет отсчетов, нет связи с ЭБУ";
inline constexpr const char* RecordingSilentStatusText = "Запись: нет отсчетов, ЭБУ не отвечает";
inline constexpr const char* RecordingNotPolledStatusText =
    "Запись: нет отсчетов, записываемые параметры здесь не опрашиваются";
inline constexpr const char* RecordingWaitingStatusText =
    "Запись: нет отсчетов, ожидание ответа ЭБУ";
inline constexpr std::uint32_t NoSampleToldAfterMs = 2000;

// "Запись параметров": the recording of the parameter rows (record.tmp and the samples for the
// .apm file), its saves, and its sample of the presentation cycle.
//
// A sample is taken on every tick that brings a new reading of a ticked row it records, as long as
// the reading state says every one of them was read since the last break of the poll (or since
// the start), or is withheld by the ECU, which the user is told once; its time is the
// presentation tick it is taken on, counted on the clock from the start, so the ticks without a
// sample (a silence, a wait, a screen that polls none of its rows) are a gap in the files. While
// it takes none the status bar says why (StatusText).
class ParameterRecorder {
 public:
  ParameterRecorder(const SelectedEcu& selected, ReadingState& reading, const Clock& clock,
                    const std::filesystem::path& programFolder, char decimalSeparator,
                    WindowOfTheProgram window);

  const ParameterRecording& Recording() const { return *recording_; }
  // Starts afresh; with no session running, or before its first answer, nothing starts and the
  // user is told why.
  void Start();
  // Whether the recording holds samples that no save (as text or as .apm) has taken since the
  // last of them, running or stopped alike (by the user, the link's end, a full disk, another
  // ECU): closing the program would lose them, and the user is asked RecordingCloseQuestionText
  // first. Never for a recording saved after its last sample, nor for an empty one or none.
  bool HoldsUnsavedSamples() const;
  // Whether Start would now throw away such samples: the user is asked
  // RecordingRestartQuestionText first. The same rule, but never when Start would start nothing.
  bool StartDiscardsUnsavedSamples() const;
  void Stop();
  // The session ended without the user's stop: a running recording ends. Returns whether one
  // ended: the user is then to be told RecordingEndedWithTheLinkText.
  bool EndWithTheLink();
  // Why neither save has anything to write, asked before a file dialog opens: RecordingEmptyText
  // while this run's recording holds no sample (a record.tmp an earlier run left is not this
  // run's), RecordingNotMadeText with no recording and no record.tmp at all; none when a save
  // can write this run's samples. Both saves tell the same.
  std::optional<std::string> NothingToSave() const;
  // What "Сохранить запись" tells: "Файл успешно записан!", or "Неудача!" with the reason.
  // `existing`: the user agreed to replace a file of that name.
  std::string SaveText(const std::filesystem::path& target, ExistingFile existing);
  void SaveApm(const std::filesystem::path& target, ExistingFile existing);  // throws PlatformError
  // Loading another ECU (or another user ECU) ends the recording.
  void EndOnEcuChange();
  // The presentation cycle's sample.
  PresentationCycle::Outcome Sample();
  // What the status bar says of the recording: nothing when none runs, "Запись" while it takes
  // samples, else why it takes none.
  const std::string& StatusText() const { return status_; }
  // Looks at the time since the last sample (the presentation tick, the status bar's second):
  // the window is told when the status changes.
  void WatchSamples();

 private:
  const SelectedEcu& selected_;
  ReadingState& reading_;
  const Clock& clock_;
  void SetStatus(std::string status);
  std::string ReasonOfNoSample() const;

  ReadingSampler sampler_;
  std::uint32_t lastSampleMs_ = 0;  // the clock at the last sample, or at the start
  std::string status_;
  char decimalSeparator_;
  WindowOfTheProgram window_;
  std::unique_ptr<ParameterRecording> recording_;
  std::int32_t recordedUserEcu_ = 0;  // the user ECU in force when the recording started
  // The samples the recording held at its last successful save (either kind), 0 from the start:
  // a sample taken after it leaves it unsaved again.
  std::int64_t samplesAtLastSave_ = 0;
};

}  // namespace kovir
