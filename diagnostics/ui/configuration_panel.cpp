#include "diagnostics/ui/configuration_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "diagnostics/views/configuration_options.h"
#include "diagnostics/ui/panel_widgets.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Keys side by side from the left, each as wide as its caption needs.
QHBoxLayout* NaturalWidthRow(std::initializer_list<QPushButton*> keys) {
  auto* row = new QHBoxLayout();
  for (QPushButton* key : keys) {
    key->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(key);
  }
  row->addStretch(1);
  return row;
}

}  // namespace

ConfigurationPanel::ConfigurationPanel(DiagnosticProgram& program, QWidget* parent)
    : QWidget(parent), program_(program) {
  setObjectName("Panel8");
  auto* layout = new QVBoxLayout(this);
  GroupBox_Param = new QGroupBox(Utf8("Настройка конфигурации"), this);
  GroupBox_Param->setObjectName("GroupBox_Param");
  auto* param = new QVBoxLayout(GroupBox_Param);
  ComboBox3 = new QComboBox(GroupBox_Param);
  ComboBox3->setObjectName("ComboBox3");
  Label6 = new QLabel(Utf8("Значение"), GroupBox_Param);
  Label6->setObjectName("Label6");
  Edit1 = new QLineEdit(GroupBox_Param);
  Edit1->setObjectName("Edit1");
  // Room for a value of 15 significant digits with its sign and decimal comma.
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("-00000000,0000000")) +
                         Edit1->fontMetrics().averageCharWidth() * 2);
  RadioButton1 = new QRadioButton(Utf8("Включено"), GroupBox_Param);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton(Utf8("Выключено"), GroupBox_Param);
  RadioButton2->setObjectName("RadioButton2");
  ComboBox4 = new QComboBox(GroupBox_Param);
  ComboBox4->setObjectName("ComboBox4");
  ComboBox4->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  btn_get_value = new CommandKey("btn_get_value", "Узнать значение", GroupBox_Param);
  btn_set_value = new CommandKey("btn_set_value", "Установить значение", GroupBox_Param);
  ConfigurationOptionCaption = new QLabel(Utf8("Параметр конфигурации"), GroupBox_Param);
  ConfigurationOptionCaption->setObjectName("ConfigurationOptionCaption");
  Label34 = new QLabel(GroupBox_Param);
  Label34->setObjectName("Label34");
  param->addWidget(ConfigurationOptionCaption);
  param->addWidget(ComboBox3);
  // The editors in one row from the left: the value box with its caption, the two radio buttons
  // and the value list, each shown as the type and its chosen option ask, side by side when more
  // than one shows. The row is as high as the tallest of them, so that the keys below stay where
  // they are when another option brings another editor.
  auto* editors = new QHBoxLayout();
  for (QWidget* editor : std::initializer_list<QWidget*>{Label6, Edit1, RadioButton1, RadioButton2, ComboBox4}) {
    editors->addWidget(editor);
  }
  editors->addStretch(1);
  int editorHeight = 0;
  for (QWidget* editor : std::initializer_list<QWidget*>{Edit1, RadioButton1, ComboBox4}) {
    editorHeight = std::max(editorHeight, editor->sizeHint().height());
  }
  auto* editorRow = new QWidget(GroupBox_Param);
  editorRow->setObjectName("ConfigurationEditors");
  editorRow->setLayout(editors);
  editors->setContentsMargins(0, 0, 0, 0);
  editorRow->setFixedHeight(editorHeight);
  param->addWidget(editorRow);
  param->addLayout(NaturalWidthRow({btn_get_value, btn_set_value}));
  param->addWidget(Label34);
  GroupBox2 = new QGroupBox(Utf8("Сброс"), this);
  GroupBox2->setObjectName("GroupBox2");
  btn_soft_reset = new CommandKey("btn_soft_reset", "SOFT RESET", GroupBox2);
  btn_hard_reset = new CommandKey("btn_hard_reset", "HARD RESET", GroupBox2);
  btn_learning = new CommandKey("btn_learning", "СБРОС С ОБУЧЕНИЕМ", GroupBox2);
  GroupBox2->setLayout(NaturalWidthRow({btn_soft_reset, btn_hard_reset, btn_learning}));
  layout->addWidget(GroupBox_Param);
  layout->addWidget(GroupBox2);
  layout->addStretch();

  timer12_ = program_.MakeViewTimer([this] { Timer12Timer(); });
  timer12_->SetInterval(10000);
  program_.SetSection(PresentationCycle::Section::ConfigurationReadBack,
                      [this] { return ReadBackSection(); });
  // The user's choice switches the editor; refilling the list at an ECU selection does not.
  connect(ComboBox3, &QComboBox::activated, this, &ConfigurationPanel::ComboBox3Change);
  // The option, its value and its on/off choice as the user chooses or types them, or the
  // decoders show them: the program chooses the next request by them.
  const auto choose = [this] {
    program_.ChooseConfigurationOption(CurrentChoice());
    ShowKeysForTheChoice();
  };
  connect(ComboBox3, &QComboBox::currentTextChanged, this, choose);
  connect(Edit1, &QLineEdit::textChanged, this, choose);
  connect(RadioButton1, &QRadioButton::toggled, this, choose);
  connect(RadioButton2, &QRadioButton::toggled, this, choose);
  connect(ComboBox4, &QComboBox::currentTextChanged, this, choose);
  connect(btn_get_value, &QPushButton::clicked, this, &ConfigurationPanel::btn_get_valueClick);
  connect(btn_set_value, &QPushButton::clicked, this, &ConfigurationPanel::btn_set_valueClick);
  connect(btn_soft_reset, &QPushButton::clicked, this, &ConfigurationPanel::btn_soft_resetClick);
  connect(btn_hard_reset, &QPushButton::clicked, this, &ConfigurationPanel::btn_hard_resetClick);
  connect(btn_learning, &QPushButton::clicked, this, &ConfigurationPanel::btn_learningClick);
}

// Each key's command carries the time stamp of the click's event, by which a double click is one
// press.
void ConfigurationPanel::btn_get_valueClick() {
  program_.PostCommand(Command::ConfigurationRead, btn_get_value->ClickEventMs());
}

void ConfigurationPanel::btn_set_valueClick() {
  program_.WriteConfiguration(btn_set_value->ClickEventMs());
}

void ConfigurationPanel::btn_soft_resetClick() {
  program_.PostCommand(Command::SoftReset, btn_soft_reset->ClickEventMs());
}
void ConfigurationPanel::btn_hard_resetClick() {
  program_.PostCommand(Command::HardReset, btn_hard_reset->ClickEventMs());
}
void ConfigurationPanel::btn_learningClick() {
  program_.PostCommand(Command::ResetWithLearning, btn_learning->ClickEventMs());
}

void ConfigurationPanel::ApplyProfile(const EcuModeProfile& profile) {
  GroupBox_Param->setVisible(profile.configurationVisible);
  ComboBox3->clear();
  for (const std::string& option : profile.configurationOptions) ComboBox3->addItem(Text(option));
  ComboBox3->setCurrentIndex(-1);  // no option is chosen until the user picks one
  Label6->setVisible(profile.valueEditorVisible);
  Edit1->setVisible(profile.valueEditorVisible);
  RadioButton1->setVisible(profile.onOffChoiceVisible);
  RadioButton2->setVisible(profile.onOffChoiceVisible);
  ComboBox4->setVisible(profile.valueListVisible);
  GroupBox2->setVisible(profile.resetGroupVisible);
  btn_soft_reset->setVisible(profile.softResetVisible);
  btn_hard_reset->setVisible(profile.hardResetVisible);
  btn_learning->setVisible(profile.learningVisible);
  btn_learning->setText(Text(profile.learningCaption));
  ShowKeysForTheChoice();
}

void ConfigurationPanel::ShowKeysForTheChoice() {
  EnableKeysThatWrite(program_, {{btn_get_value, Command::ConfigurationRead},
                                 {btn_set_value, Command::ConfigurationWrite},
                                 {btn_soft_reset, Command::SoftReset},
                                 {btn_hard_reset, Command::HardReset},
                                 {btn_learning, Command::ResetWithLearning}});
}

ConfigurationChoice ConfigurationPanel::CurrentChoice() const {
  ConfigurationChoice choice;
  choice.option = ComboBox3->currentText().toStdString();
  choice.switchedOn = RadioButton1->isChecked();
  choice.switchedOff = RadioButton2->isChecked();
  choice.value = Edit1->text().toStdString();
  choice.listItem = ComboBox4->currentText().toStdString();
  return choice;
}

void ConfigurationPanel::ComboBox3Change() {
  const ConfigurationEditorSwitch editors = SwitchConfigurationEditor(
      program_.Selection().ecuType.Row(), ComboBox3->currentText().toStdString());
  ShowEditors(editors);
  if (editors.listItems) {
    ComboBox4->clear();
    for (const std::string_view item : *editors.listItems) ComboBox4->addItem(Text(item));
    ComboBox4->setCurrentIndex(-1);
  }
}

void ConfigurationPanel::ShowEditors(const ConfigurationEditorSwitch& editors) {
  if (editors.valueEditorVisible) {
    Label6->setVisible(*editors.valueEditorVisible);
    Edit1->setVisible(*editors.valueEditorVisible);
  }
  if (editors.onOffChoiceVisible) {
    RadioButton1->setVisible(*editors.onOffChoiceVisible);
    RadioButton2->setVisible(*editors.onOffChoiceVisible);
  }
  if (editors.valueListVisible) ComboBox4->setVisible(*editors.valueListVisible);
}

PresentationCycle::Outcome ConfigurationPanel::ReadBackSection() {
  // The read-back clears the ready flag.
  const ConfigurationReadBack readBack =
      program_.Configuration().ReadBack(ComboBox3->currentText().toStdString());
  // The two buttons exclude each other: checking one unchecks the other.
  if (readBack.switchedOn) (*readBack.switchedOn ? RadioButton1 : RadioButton2)->setChecked(true);
  if (readBack.valueText) Edit1->setText(Text(*readBack.valueText));
  if (readBack.listIndex) ComboBox4->setCurrentIndex(*readBack.listIndex);
  return PresentationCycle::Outcome::Continue;
}

void ConfigurationPanel::ShowDisplay() {
  const DecoderDisplay& display = program_.Display();
  if (Label34->text().toStdString() != display.valueLabel) {
    Label34->setText(Text(display.valueLabel));
  }
}

void ConfigurationPanel::ShowValue(const std::string& text) {
  if (Edit1->text().toStdString() != text) Edit1->setText(Text(text));
}

// Started by the first confirmed write and never stopped: a later text is cleared at the next
// tick of the running period.
void ConfigurationPanel::RefreshValueStatus() { timer12_->SetEnabled(true); }

void ConfigurationPanel::Timer12Timer() {
  program_.Configuration().ClearStatus();
  if (!Label34->text().isEmpty()) Label34->clear();
}

}  // namespace kovir::diagnostics
