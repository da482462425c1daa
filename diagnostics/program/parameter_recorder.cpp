#include "diagnostics/program/parameter_recorder.h"

#include <algorithm>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/program/program_observer.h"
#include "platform/platform_error.h"

namespace kovir {

bool RowsHoldReadings(const SelectedEcu& selected, const SessionEngine& engine) {
  if (engine.Silent()) return false;
  const std::int32_t rows =
      std::clamp<std::int32_t>(selected.paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t r = 0; r < rows; ++r) {
    if (selected.params[static_cast<std::size_t>(r)].read) return true;
  }
  return false;
}

ParameterRecorder::ParameterRecorder(const SelectedEcu& selected, const SessionEngine& engine,
                                     const std::filesystem::path& programFolder,
                                     char decimalSeparator, WindowOfTheProgram window)
    : selected_(selected),
      engine_(engine),
      decimalSeparator_(decimalSeparator),
      window_(std::move(window)),
      recording_(std::make_unique<ParameterRecording>(RecordingTextFile(programFolder))) {}

void ParameterRecorder::Start() {
  // Nothing to record before the session's first answer.
  if (engine_.State().NewData != 1) return;
  try {
    recording_->Start(selected_.ecuType, selected_.params, selected_.paramCount,
                      decimalSeparator_);
  } catch (const PlatformError& error) {
    window_().ShowRecording(false);
    window_().ShowError(error.what());
    return;
  }
  recordedUserEcu_ = selected_.userEcuIndex;
  window_().ShowRecording(false);
}

void ParameterRecorder::Stop() {
  recording_->Stop();
  window_().ShowRecording(false);
}

std::string ParameterRecorder::SaveText(const std::filesystem::path& target,
                                        ExistingFile existing) {
  std::string failure;
  return recording_->SaveText(target, existing, &failure) ? std::string(RecordingSavedText)
                                                          : RecordingSaveFailedMessage(failure);
}

void ParameterRecorder::SaveApm(const std::filesystem::path& target, ExistingFile existing) {
  recording_->SaveApm(target, existing);
}

void ParameterRecorder::EndOnEcuChange() {
  if (!recording_->RecordingActive) return;
  // Another user ECU has other parameters under the same type number.
  if (recording_->RecordsEcu(selected_.ecuType, selected_.paramCount) &&
      selected_.userEcuIndex == recordedUserEcu_) {
    return;
  }
  Stop();
}

PresentationCycle::Outcome ParameterRecorder::Sample() {
  // Left out rather than written: the files have no place to mark a sample as not read.
  if (recording_->RecordingActive && !RowsHoldReadings(selected_, engine_)) {
    return PresentationCycle::Outcome::Continue;
  }
  ParameterRecording::SampleOutcome outcome = ParameterRecording::SampleOutcome::Idle;
  try {
    outcome = recording_->Sample(selected_.params);
  } catch (const PlatformError& error) {
    // The recording has ended: told once, and what it took can still be saved.
    window_().ShowRecording(false);
    window_().ShowError(error.what());
    return PresentationCycle::Outcome::Continue;
  }
  if (outcome == ParameterRecording::SampleOutcome::Full) {
    window_().ShowRecording(false);
    window_().ShowError(RecordingFullText);
  } else if (outcome == ParameterRecording::SampleOutcome::Taken) {
    window_().ShowRecording(true);
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir
