// "Запись параметров": the menu that starts, stops and saves the parameter recording, and the
// recording's status. The recording and its sampling in the presentation cycle are the
// program's (DiagnosticProgram); the window forwards the clicks and shows what became of them.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "platform/platform_error.h"

namespace kovir::diagnostics {

void DiagnosticsWindow::BuildRecordingMenu() {
  auto* menu = menuBar()->addMenu(QString::fromUtf8("Запись параметров"));
  N6 = menu->addAction(QString::fromUtf8("Начать запись"));
  N6->setObjectName("N6");
  connect(N6, &QAction::triggered, this, &DiagnosticsWindow::N6Click);
  N8 = menu->addAction(QString::fromUtf8("Остановить запись"));
  N8->setObjectName("N8");
  connect(N8, &QAction::triggered, this, &DiagnosticsWindow::N8Click);
  N9 = menu->addAction(QString::fromUtf8("Сохранить запись"));
  N9->setObjectName("N9");
  connect(N9, &QAction::triggered, this, &DiagnosticsWindow::N9Click);
  apm1 = menu->addAction(QString::fromUtf8("Сохранить запись в формате (*.apm)"));
  apm1->setObjectName("apm1");
  connect(apm1, &QAction::triggered, this, &DiagnosticsWindow::apm1Click);
}

void DiagnosticsWindow::ShowRecordingControls() {
  // The ticked set stays as it is while recording.
  const bool recording = program_.Recorder().Recording().RecordingActive;
  parameterChoice_->SetChoiceEnabled(!recording);
  // "Запись" while it takes samples, or why it takes none.
  StatusPanel3->setText(QString::fromStdString(program_.Recorder().StatusText()));
}

void DiagnosticsWindow::N6Click() {
  // A recording that no save has taken is not thrown away unasked; "Нет" keeps it as it is.
  if (program_.Recorder().StartDiscardsUnsavedSamples() &&
      !options_.askYesNo(RecordingRestartQuestionText)) {
    return;
  }
  program_.Recorder().Start();
}

void DiagnosticsWindow::N8Click() { program_.Recorder().Stop(); }

void DiagnosticsWindow::N9Click() {
  // Nothing to save is told before a file is chosen.
  if (const auto nothing = program_.Recorder().NothingToSave()) {
    options_.showMessage(RecordingSaveFailedMessage(*nothing));
    return;
  }
  const std::optional<SaveChoice> target =
      ChooseSaveFile({"SaveDialog1", "Text Files (*.txt)", ""});
  if (!target) return;
  options_.showMessage(program_.Recorder().SaveText(target->file, target->existing));
}

void DiagnosticsWindow::apm1Click() {
  if (const auto nothing = program_.Recorder().NothingToSave()) {
    options_.showMessage(*nothing);
    return;
  }
  const std::optional<SaveChoice> target =
      ChooseSaveFile({"SaveDialog4", "Files APM (*.apm)", "apm"});
  if (!target) return;
  try {
    program_.Recorder().SaveApm(target->file, target->existing);
  } catch (const PlatformError& error) {
    // The earlier file of that name, if any, is still whole.
    options_.showMessage(error.Text());
  }
}

}  // namespace kovir::diagnostics
