// "Запись параметров": the menu that starts, stops and saves the parameter recording, and the
// recording section of the presentation cycle. The recording itself is the core's
// (ParameterRecording); the window forwards the clicks and shows what became of them.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "diagnostics/window/ui/tform1.h"
#include "platform/platform_error.h"

namespace kovir::diagnostics {

void TForm1::SetUpRecording() {
  recording_ = std::make_unique<ParameterRecording>(options_.programFolder / RecordingTextFileName);
  presentation_.SetSection(PresentationCycle::Section::RecordingSample,
                           [this] { return RecordingSection(); });
}

void TForm1::BuildRecordingMenu() {
  auto* menu = menuBar()->addMenu(QString::fromUtf8("Запись параметров"));
  N6 = menu->addAction(QString::fromUtf8("Начать запись"));
  N6->setObjectName("N6");
  connect(N6, &QAction::triggered, this, &TForm1::N6Click);
  N8 = menu->addAction(QString::fromUtf8("Остановить запись"));
  N8->setObjectName("N8");
  connect(N8, &QAction::triggered, this, &TForm1::N8Click);
  N9 = menu->addAction(QString::fromUtf8("Сохранить запись"));
  N9->setObjectName("N9");
  connect(N9, &QAction::triggered, this, &TForm1::N9Click);
  apm1 = menu->addAction(QString::fromUtf8("Сохранить запись в формате (*.apm)"));
  apm1->setObjectName("apm1");
  connect(apm1, &QAction::triggered, this, &TForm1::apm1Click);
}

void TForm1::ShowRecordingControls() {
  // The ticked set stays as it is while recording.
  const bool recording = recording_->RecordingActive;
  CheckListBox1->setEnabled(!recording);
  Key_SelectAll->setEnabled(!recording);
  Key_UnSelectAll->setEnabled(!recording);
  StatusPanel3->setText(recording ? QString::fromUtf8(RecordingStatusText) : QString());
}

void TForm1::N6Click() {
  // Nothing to record before the session's first answer.
  if (engine_->State().NewData != 1) return;
  try {
    recording_->Start(selected_.ecuType, selected_.params, selected_.paramCount,
                      options_.decimalSeparator);
  } catch (const PlatformError& error) {
    ShowRecordingControls();
    ShowError(error.what());
    return;
  }
  recordedUserEcu_ = selected_.userEcuIndex;
  ShowRecordingControls();
}

void TForm1::N8Click() {
  recording_->Stop();
  ShowRecordingControls();
}

void TForm1::N9Click() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog1", "Text Files (*.txt)", ""});
  if (target.empty()) return;
  options_.showMessage(recording_->SaveText(target) ? RecordingSavedText : RecordingSaveFailedText);
}

void TForm1::apm1Click() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog4", "Files APM (*.apm)", "apm"});
  if (target.empty()) return;
  try {
    recording_->SaveApm(target);
  } catch (const PlatformError& error) {
    // The earlier file of that name, if any, is still whole.
    ShowError(error.what());
  }
}

PresentationCycle::Outcome TForm1::RecordingSection() {
  ParameterRecording::SampleOutcome outcome = ParameterRecording::SampleOutcome::Idle;
  try {
    outcome = recording_->Sample(selected_.params);
  } catch (const PlatformError& error) {
    // The recording has ended: told once, and what it took can still be saved.
    ShowRecordingControls();
    ShowError(error.what());
    return PresentationCycle::Outcome::Continue;
  }
  if (outcome == ParameterRecording::SampleOutcome::Full) {
    ShowRecordingControls();
    ShowError(RecordingFullText);
  } else if (outcome == ParameterRecording::SampleOutcome::Taken && StatusPanel3->text().isEmpty()) {
    // Recording again after a lost link.
    ShowRecordingControls();
  }
  return PresentationCycle::Outcome::Continue;
}

void TForm1::EndRecordingOnEcuChange() {
  if (!recording_->RecordingActive) return;
  // Another user ECU has other parameters under the same type number.
  if (recording_->RecordsEcu(selected_.ecuType, selected_.paramCount) &&
      selected_.userEcuIndex == recordedUserEcu_) {
    return;
  }
  N8Click();
}

}  // namespace kovir::diagnostics
