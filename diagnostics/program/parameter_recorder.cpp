#include "diagnostics/program/parameter_recorder.h"

#include <algorithm>
#include <utility>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/program/program_observer.h"
#include "platform/platform_error.h"

namespace kovir {

ParameterRecorder::ParameterRecorder(const SelectedEcu& selected, ReadingState& reading,
                                     const Clock& clock,
                                     const std::filesystem::path& programFolder,
                                     char decimalSeparator, WindowOfTheProgram window)
    : selected_(selected),
      reading_(reading),
      clock_(clock),
      decimalSeparator_(decimalSeparator),
      window_(std::move(window)),
      recording_(std::make_unique<ParameterRecording>(RecordingTextFile(programFolder))) {}

void ParameterRecorder::Start() {
  // Nothing to record without a session, nor before its first answer: the user is told why
  // rather than shown a recording that takes nothing.
  if (!reading_.SessionAnswered()) {
    window_().ShowError(reading_.SessionRunning() ? RecordingNoAnswerText
                                                  : RecordingNoSessionText);
    return;
  }
  try {
    recording_->Start(selected_.ecuType, selected_.params, selected_.paramCount,
                      decimalSeparator_);
  } catch (const PlatformError& error) {
    window_().ShowRecording(false);
    window_().ShowError(error.what());
    return;
  }
  recordedUserEcu_ = selected_.userEcuIndex;
  ticks_.Start(clock_.TickCount());
  heldSamples_ = 0;
  answersAtLastSample_ = reading_.AnswersDecoded();
  window_().ShowRecording(false);
}

void ParameterRecorder::EndWithTheLink() {
  if (!recording_->RecordingActive) return;
  Stop();
  window_().ShowError(RecordingEndedWithTheLinkText);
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
  if (!recording_->RecordingActive) return PresentationCycle::Outcome::Continue;
  if (reading_.Silent() && heldSamples_ > 0) {
    try {
      recording_->TakeBack(std::exchange(heldSamples_, 0));
    } catch (const PlatformError& error) {
      window_().ShowRecording(false);
      window_().ShowError(error.what());
      return PresentationCycle::Outcome::Continue;
    }
  }
  const std::vector<std::int32_t>& ticked = recording_->TickedRows();
  // Told once: which ticked parameters the ECU does not give, whose columns then hold what the
  // rows held (0 when nothing was read).
  const std::vector<std::int32_t> untold = reading_.TakeUntoldWithheld(ticked);
  if (!untold.empty()) {
    window_().ShowError(std::string(ParametersNotGivenText) + RowNames(selected_, untold));
  }
  // Left out rather than written: the files have no place to mark a value as not read, and the
  // tick left out is a gap on their time axis.
  if (!reading_.SampleReady(ticked)) return PresentationCycle::Outcome::Continue;
  ParameterRecording::SampleOutcome outcome = ParameterRecording::SampleOutcome::Idle;
  try {
    outcome = recording_->Sample(selected_.params, ticks_.Next(clock_.TickCount()));
  } catch (const PlatformError& error) {
    // The recording has ended: told once, and what it took can still be saved.
    window_().ShowRecording(false);
    window_().ShowError(error.what());
    return PresentationCycle::Outcome::Continue;
  }
  const std::uint64_t answers = reading_.AnswersDecoded();
  heldSamples_ = answers == answersAtLastSample_ ? heldSamples_ + 1 : 0;
  answersAtLastSample_ = answers;
  if (outcome == ParameterRecording::SampleOutcome::Full) {
    window_().ShowRecording(false);
    window_().ShowError(RecordingFullText);
  } else if (outcome == ParameterRecording::SampleOutcome::Taken) {
    window_().ShowRecording(true);
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir
