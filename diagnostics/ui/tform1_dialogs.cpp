// The main window's side of the adapter dialog, the user ECU packs and the about box.
#include <QComboBox>
#include <QLabel>

#include "diagnostics/ui/tform1.h"
#include "diagnostics/ui/tform3.h"
#include "diagnostics/ui/tform_about.h"
#include "diagnostics/ui/tform_seladap.h"

namespace kovir::diagnostics {

void TForm1::CreateDialogs() {
  Form_SelAdap = new TForm_SelAdap(
      TForm_SelAdap::Environment{options_.programFolder, program_->Store(), settings_,
                                 options_.listSerialPorts, options_.showMessage,
                                 [this] { ShowChosenAdapter(); }},
      this);
  Form3 = new TForm3(options_.programFolder, options_.showMessage, this);
  Form_About = new TForm_About(this);
  timer9_ = timers_->CreateTimer([this] { Timer9Timer(); });
  timer9_->SetInterval(1000);
  timer9_->SetEnabled(true);
}

void TForm1::SelectAdapterClick() {
  Form_SelAdap->show();
  Form_SelAdap->raise();
  Form_SelAdap->SetAdapterItems();
  Form_SelAdap->ComboBox2->setCurrentIndex(PreselectedAdapterType(
      IniFile(options_.programFolder / "ini" / "setup.ini"), program_->Store()));
}

void TForm1::ShowChosenAdapter() {
  StatusPanel0->setText(QString::fromStdString(settings_.portName));
  program_->EnableLog();
  const AdapterCaptions captions = ChosenAdapterCaptionsFor(settings_.adapterType);
  if (!captions.menuCaption.empty()) {
    Panel_MainMenu->Label2->setText(QString::fromStdString(captions.menuCaption));
    StatusPanel1->setText(QString::fromStdString(captions.statusCaption));
  }
}

void TForm1::Timer9Timer() {
  StatusPanel0->setText(QString::fromStdString(settings_.portName));
  const AdapterCaptions captions = ChosenAdapterCaptionsFor(settings_.adapterType);
  if (!captions.statusCaption.empty()) {
    StatusPanel1->setText(QString::fromStdString(captions.statusCaption));
  }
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

}  // namespace kovir::diagnostics
