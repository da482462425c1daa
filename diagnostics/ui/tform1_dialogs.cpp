// The main window's side of its dialogs: the adapter dialog, the user ECU packs, the about box
// and the warning-limit dialog of the "Допуски" menu (its logic is in warning_limits).
#include <QComboBox>
#include <QLabel>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/tform1.h"
#include "diagnostics/ui/tform3.h"
#include "diagnostics/ui/tform_about.h"
#include "diagnostics/ui/tform_dopuski.h"
#include "diagnostics/ui/tform_seladap.h"

namespace kovir::diagnostics {

void TForm1::CreateDialogs() {
  // After OK of the adapter dialog: the port and the adapter in the status bar and the menu, and
  // the next session logged again.
  const auto showChosenAdapter = [this] {
    StatusPanel0->setText(QString::fromStdString(program_.Settings().portName));
    program_.EnableLog();
    const AdapterCaptions captions = ChosenAdapterCaptionsFor(program_.Settings().adapterType);
    if (!captions.menuCaption.empty()) {
      Panel_MainMenu->Label2->setText(QString::fromStdString(captions.menuCaption));
      StatusPanel1->setText(QString::fromStdString(captions.statusCaption));
    }
  };
  Form_SelAdap = new TForm_SelAdap(
      TForm_SelAdap::Environment{options_.programFolder, program_.Store(), program_.Settings(),
                                 options_.listSerialPorts, options_.showMessage,
                                 showChosenAdapter},
      this);
  Form3 = new TForm3(options_.programFolder, options_.showMessage, this);
  Form_About = new TForm_About(this);

  TForm_Dopuski::Options dialogOptions;
  dialogOptions.programFolder = options_.programFolder;
  dialogOptions.decimalSeparator = options_.decimalSeparator;
  dialogOptions.showMessage = options_.showMessage;
  Form_Dopuski = new TForm_Dopuski(std::move(dialogOptions), this);
}

void TForm1::SelectAdapterClick() {
  Form_SelAdap->show();
  Form_SelAdap->raise();
  Form_SelAdap->SetAdapterItems();
  Form_SelAdap->ComboBox2->setCurrentIndex(PreselectedAdapterType(
      IniFile(options_.programFolder / "ini" / "setup.ini"), program_.Store()));
}

void TForm1::N4Click() {
  Form3->show();
  Form3->raise();
  Form3->FillList();
}

void TForm1::N7Click() {
  Form_About->show();
  Form_About->raise();
}

void TForm1::N28Click() {
  Form_Dopuski->show();
  Form_Dopuski->raise();
  Form_Dopuski->activateWindow();
}

}  // namespace kovir::diagnostics
