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
      sampler_(reading),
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
    status_.clear();
    window_().ShowRecording(false);
    window_().ShowError(error.Text());
    return;
  }
  recordedUserEcu_ = selected_.userEcuIndex;
  samplesAtLastSave_ = 0;
  // What the rows hold now was read before the start: the first sample waits for answers after it.
  sampler_.Start(clock_.TickCount());
  lastSampleMs_ = clock_.TickCount();
  // On a screen that polls none of its parameters the user hears at once that nothing is taken.
  const bool notPolled = reading_.WhyNoSample(recording_->TickedRows()) ==
                         ReadingState::NoSample::NotPolled;
  status_ = notPolled ? RecordingNotPolledStatusText : RecordingStatusText;
  window_().ShowRecording(false);
}

bool ParameterRecorder::HoldsUnsavedSamples() const {
  return recording_->RecordSampleCount > 0 && recording_->RecordSampleCount != samplesAtLastSave_;
}

bool ParameterRecorder::StartDiscardsUnsavedSamples() const {
  return reading_.SessionAnswered() && HoldsUnsavedSamples();
}

bool ParameterRecorder::EndWithTheLink() {
  if (!recording_->RecordingActive) return false;
  Stop();
  return true;
}

void ParameterRecorder::Stop() {
  recording_->Stop();
  status_.clear();
  window_().ShowRecording(false);
}

void ParameterRecorder::SetStatus(std::string status) {
  if (status == status_) return;
  status_ = std::move(status);
  window_().ShowRecording(false);
}

std::string ParameterRecorder::ReasonOfNoSample() const {
  switch (reading_.WhyNoSample(recording_->TickedRows())) {
    case ReadingState::NoSample::NoSession:
      return RecordingNoSessionStatusText;
    case ReadingState::NoSample::Silent:
      return RecordingSilentStatusText;
    case ReadingState::NoSample::NotPolled:
      return RecordingNotPolledStatusText;
    case ReadingState::NoSample::Waiting:
      return RecordingWaitingStatusText;
  }
  return RecordingWaitingStatusText;
}

void ParameterRecorder::WatchSamples() {
  if (!recording_->RecordingActive) {
    if (!status_.empty()) SetStatus({});
    return;
  }
  // "Запись" says samples are being taken: after a while without one it gives way to why.
  if (status_ == RecordingStatusText &&
      static_cast<std::uint32_t>(clock_.TickCount() - lastSampleMs_) < NoSampleToldAfterMs) {
    return;
  }
  SetStatus(ReasonOfNoSample());
}

std::optional<std::string> ParameterRecorder::NothingToSave() const {
  return recording_->NothingToSave();
}

std::string ParameterRecorder::SaveText(const std::filesystem::path& target,
                                        ExistingFile existing) {
  std::string failure;
  if (!recording_->SaveText(target, existing, &failure)) return RecordingSaveFailedMessage(failure);
  samplesAtLastSave_ = recording_->RecordSampleCount;
  return RecordingSavedText;
}

void ParameterRecorder::SaveApm(const std::filesystem::path& target, ExistingFile existing) {
  recording_->SaveApm(target, existing);
  samplesAtLastSave_ = recording_->RecordSampleCount;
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
  const std::vector<std::int32_t>& ticked = recording_->TickedRows();
  // Told once: which ticked parameters the ECU does not give, whose columns then hold what the
  // rows held (0 when nothing was read).
  const std::vector<std::int32_t> untold = reading_.TakeUntoldWithheld(ticked);
  if (!untold.empty()) {
    window_().ShowError(std::string(ParametersNotGivenText) + RowNames(selected_, untold));
  }
  // Left out rather than written: the files have no place to mark a value as not read, and the
  // tick left out is a gap on their time axis.
  if (!sampler_.Ready(ticked)) {
    WatchSamples();
    return PresentationCycle::Outcome::Continue;
  }
  ParameterRecording::SampleOutcome outcome = ParameterRecording::SampleOutcome::Idle;
  try {
    outcome = recording_->Sample(selected_.params, sampler_.Take(clock_.TickCount()).tick);
  } catch (const PlatformError& error) {
    // The recording has ended: told once, and what it took can still be saved.
    status_.clear();
    window_().ShowRecording(false);
    window_().ShowError(error.Text() + "\n" + RecordingEndedByTheFileText);
    return PresentationCycle::Outcome::Continue;
  }
  lastSampleMs_ = clock_.TickCount();
  if (outcome == ParameterRecording::SampleOutcome::Full) {
    status_.clear();
    window_().ShowRecording(false);
    window_().ShowError(RecordingFullText);
  } else if (outcome == ParameterRecording::SampleOutcome::Taken) {
    if (status_ != RecordingStatusText) {
      SetStatus(RecordingStatusText);
    } else {
      window_().ShowRecording(true);
    }
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir
