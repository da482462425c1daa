// The configuration panel's editors and read-back, its status label, and the warning-limit
// dialog of the "Допуски" menu. The logic is in configuration_options and warning_limits.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "diagnostics/window/configuration_options.h"
#include "diagnostics/window/ui/tform1.h"
#include "diagnostics/window/ui/tform_dopuski.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

void TForm1::ConnectConfigurationPanel() {
  timer12_ = timers_->CreateTimer([this] { Timer12Timer(); });
  timer12_->SetInterval(10000);
  presentation_.SetSection(PresentationCycle::Section::ConfigurationReadBack,
                           [this] { return ConfigurationReadBackSection(); });
  // The user's choice switches the editor; refilling the list at an ECU selection does not.
  connect(ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Change);
  // The wheel-size decoder reads the chosen option and writes the value box: both are kept in
  // the decoders' display as they change.
  connect(ComboBox3, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { display_.configurationOption = text.toStdString(); });
  connect(Edit1, &QLineEdit::textChanged, this,
          [this](const QString& text) { display_.valueText = text.toStdString(); });
}

void TForm1::ComboBox3Change() {
  const ConfigurationEditorSwitch editors =
      SwitchConfigurationEditor(selected_.ecuType, ComboBox3->currentText().toStdString());
  if (editors.valueEditorVisible) {
    Label6->setVisible(*editors.valueEditorVisible);
    Edit1->setVisible(*editors.valueEditorVisible);
  }
  if (editors.onOffChoiceVisible) {
    RadioButton1->setVisible(*editors.onOffChoiceVisible);
    RadioButton2->setVisible(*editors.onOffChoiceVisible);
  }
  if (editors.valueListVisible) ComboBox4->setVisible(*editors.valueListVisible);
  if (editors.listItems) {
    ComboBox4->clear();
    for (const std::string_view item : *editors.listItems) ComboBox4->addItem(Text(item));
    ComboBox4->setCurrentIndex(-1);
  }
}

PresentationCycle::Outcome TForm1::ConfigurationReadBackSection() {
  const ConfigurationReadBack readBack = ReadBackConfiguration(
      selected_.ecuType, ComboBox3->currentText().toStdString(), display_.configValues,
      display_.configValuesReady, NumberTextSeparator);
  // The two buttons exclude each other: checking one unchecks the other.
  if (readBack.switchedOn) (*readBack.switchedOn ? RadioButton1 : RadioButton2)->setChecked(true);
  if (readBack.valueText) Edit1->setText(Text(*readBack.valueText));
  if (readBack.listIndex) ComboBox4->setCurrentIndex(*readBack.listIndex);
  return PresentationCycle::Outcome::Continue;
}

void TForm1::RefreshConfigurationDisplay() {
  if (Edit1->text().toStdString() != display_.valueText) Edit1->setText(Text(display_.valueText));
  if (Label34->text().toStdString() != display_.valueLabel) {
    Label34->setText(Text(display_.valueLabel));
  }
  // Started by the first confirmed write and never stopped: a later text is cleared at the
  // next tick of the running period.
  if (display_.valueTimerEnabled) timer12_->SetEnabled(true);
}

void TForm1::Timer12Timer() {
  display_.valueLabel.clear();
  if (!Label34->text().isEmpty()) Label34->clear();
}

void TForm1::CreateDopuskiDialog() {
  TForm_Dopuski::Options dialogOptions;
  dialogOptions.programFolder = options_.programFolder;
  dialogOptions.decimalSeparator = options_.decimalSeparator;
  dialogOptions.showMessage = [this](const std::string& text) { ShowError(text); };
  Form_Dopuski = new TForm_Dopuski(std::move(dialogOptions), this);
}

void TForm1::N28Click() {
  Form_Dopuski->show();
  Form_Dopuski->raise();
  Form_Dopuski->activateWindow();
}

}  // namespace kovir::diagnostics
