// The main window's side of its dialogs: the adapter dialog, the user ECU packs, the about box
// and the warning-limit dialog of the "Допуски" menu (its logic is in warning_limits).
#include <QComboBox>
#include <QLabel>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/about_dialog.h"
#include "diagnostics/ui/adapter_dialog.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/user_ecu_pack_dialog.h"
#include "diagnostics/ui/warning_limits_dialog.h"
#include "platform/qt/message_box.h"

namespace kovir::diagnostics {

void DiagnosticsWindow::CreateDialogs() {
  // After OK of the adapter dialog: the port and the adapter in the status bar and the menu, and
  // the next session logged again.
  const auto showChosenAdapter = [this] {
    const AdapterCaptions captions = ChosenAdapterCaptionsFor(program_.Settings().adapterType);
    ShowPortAndAdapter(program_.Settings().portName, captions.menuCaption,
                       captions.statusCaption);
  };
  // The dialog stays above every window: a box of the main window would open under it.
  const auto refuseOverAdapterDialog = [this](const std::string& text) {
    ShowMessageOver(adapterDialog_, text);
  };
  adapterDialog_ = new AdapterDialog(
      AdapterDialog::Environment{program_, options_.listSerialPorts, refuseOverAdapterDialog,
                                 showChosenAdapter},
      this);
  userEcuPackDialog_ = new UserEcuPackDialog(program_, options_.showMessage, this);
  aboutDialog_ = new AboutDialog(this);

  warningLimitsDialog_ = new WarningLimitsDialog(program_, options_.showMessage, this);
}

void DiagnosticsWindow::ShowMessageOver(QDialog* dialog, const std::string& text) {
  if (ownBoxes_) {
    ShowMessageOverDialog(dialog, text);
  } else {
    options_.showMessage(text);
  }
}

void DiagnosticsWindow::ShowPortRefusal(const std::string& text) {
  if (!ownBoxes_ || !made_) {
    options_.showMessage(text);
    return;
  }
  std::erase_if(portRefusals_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
  portRefusals_.emplace_back(ShowMessageModeless(this, text));
}

void DiagnosticsWindow::ClosePortRefusals() {
  for (const QPointer<QMessageBox>& box : portRefusals_) CloseMessage(box);
  portRefusals_.clear();
}

void DiagnosticsWindow::SelectAdapterClick() {
  adapterDialog_->show();
  adapterDialog_->raise();
  // The dialog stays above every window: a box of the window open now (a start's "Порт не
  // найден") would stand beneath it, unread, while the port is put right.
  KeepBoxesAboveDialog(adapterDialog_);
  adapterDialog_->SetAdapterItems();
  adapterDialog_->ComboBox2->setCurrentIndex(program_.Files().PreselectedAdapter());
}

void DiagnosticsWindow::N4Click() {
  userEcuPackDialog_->show();
  userEcuPackDialog_->raise();
  userEcuPackDialog_->FillList();
}

void DiagnosticsWindow::N7Click() {
  aboutDialog_->show();
  aboutDialog_->raise();
}

void DiagnosticsWindow::N28Click() {
  warningLimitsDialog_->show();
  warningLimitsDialog_->raise();
  warningLimitsDialog_->activateWindow();
}

}  // namespace kovir::diagnostics
