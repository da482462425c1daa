/*
 * Lets the user pick an actuator and a value and passes both, along with the key presses, to the
 * program. A change of the list or the value field goes to the program at once, so a key press
 * carries just its command and time. ApplyProfile fills the list and decides which controls the
 * ECU has, and ShowKeysForTheChoice then asks the program which keys to enable. The program is
 * held by reference and must outlive the panel.
 */
#include "diagnostics/ui/actuator_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

ActuatorPanel::ActuatorPanel(DiagnosticProgram& program, QWidget* parent)
    : QGroupBox(parent), program_(program) {
  setObjectName("GroupBox_IO");
  auto* io = new QGridLayout(this);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName("ComboBox2");
  // The width follows a length of 10 characters instead of the longest item, so a long actuator
  // name does not widen the box. The tooltip set below shows such a name whole.
  ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox2->setMinimumContentsLength(10);
  Label_IOn = new QLabel(Utf8("Управление ИМ"), this);
  Label_IOn->setObjectName("Label_IOn");
  Label_IO = new QLabel(Utf8("Значение"), this);
  Label_IO->setObjectName("Label_IO");
  IO_Value = new QLineEdit(this);
  IO_Value->setObjectName("IO_Value");
  Key_IO_On = new CommandKey("Key_IO_On", "Включить устройство", this);
  Key_IO_Off = new CommandKey("Key_IO_Off", "Выключить устройство", this);
  Key_IO_Return = new CommandKey("Key_IO_Return", "Вернуть управление ЭБУ", this);
  Key_IO_Set = new CommandKey("Key_IO_Set", "Установить значение", this);
  Key_IO_TValue = new CommandKey("Key_IO_TValue", "Запрос текущего состояния", this);
  io->addWidget(Label_IOn, 0, 0, 1, 2);
  io->addWidget(ComboBox2, 1, 0, 1, 2);
  io->addWidget(Label_IO, 2, 0);
  io->addWidget(IO_Value, 2, 1);
  int keyRow = 3;
  // The keys take rows 3 to 7 across both columns, under the value field in row 2.
  for (QPushButton* key : {Key_IO_On, Key_IO_Off, Key_IO_Return, Key_IO_Set, Key_IO_TValue}) {
    io->addWidget(key, keyRow++, 0, 1, 2);
  }
  connect(ComboBox2, &QComboBox::currentTextChanged, ComboBox2, &QComboBox::setToolTip);
  connect(Key_IO_On, &QPushButton::clicked, this, &ActuatorPanel::Key_IO_OnClick);
  connect(Key_IO_Off, &QPushButton::clicked, this, &ActuatorPanel::Key_IO_OffClick);
  connect(Key_IO_Return, &QPushButton::clicked, this, &ActuatorPanel::Key_IO_ReturnClick);
  connect(Key_IO_Set, &QPushButton::clicked, this, &ActuatorPanel::Key_IO_SetClick);
  connect(Key_IO_TValue, &QPushButton::clicked, this, &ActuatorPanel::Key_IO_TValueClick);
  // The actuator and its value as the user chooses or types them, or the decoders show them.
  const auto chooseActuator = [this] {
    // The choice goes to the program before the keys are refreshed, because their state is asked
    // for the actuator the program holds.
    program_.ChooseActuator(CurrentActuator(), CurrentValue());
    ShowKeysForTheChoice();
  };
  connect(ComboBox2, &QComboBox::currentTextChanged, this, chooseActuator);
  connect(IO_Value, &QLineEdit::textChanged, this, chooseActuator);
}

// Each key's command carries the time stamp of the click's event, by which a double click is one
// press.
void ActuatorPanel::Key_IO_OnClick() {
  program_.PostCommand(Command::ActuatorOn, Key_IO_On->ClickEventMs());
}
void ActuatorPanel::Key_IO_OffClick() {
  program_.PostCommand(Command::ActuatorOff, Key_IO_Off->ClickEventMs());
}
void ActuatorPanel::Key_IO_ReturnClick() {
  program_.PostCommand(Command::ActuatorReturn, Key_IO_Return->ClickEventMs());
}
void ActuatorPanel::Key_IO_TValueClick() {
  program_.PostCommand(Command::ActuatorQuery, Key_IO_TValue->ClickEventMs());
}

// No value is passed: the program was given it by ChooseActuator when the field last changed.
void ActuatorPanel::Key_IO_SetClick() { program_.SetActuator(Key_IO_Set->ClickEventMs()); }

void ActuatorPanel::ApplyProfile(const EcuModeProfile& profile) {
  const ActuatorControls controls = profile.actuatorControls;
  setVisible(controls != ActuatorControls::None);
  ComboBox2->clear();
  for (const std::string& item : profile.actuatorItems) {
    ComboBox2->addItem(QString::fromStdString(item));
  }
  // Adding the first item to an empty list makes Qt select it, so the selection is taken back here
  // and the user has to choose an actuator. These changes also fire currentTextChanged, and the
  // last one gives the program an empty actuator name.
  ComboBox2->setCurrentIndex(-1);
  const bool full = controls == ActuatorControls::Full;
  // OnOffReturn leaves three keys, Full shows five and the value field. The on and off keys are
  // hidden only with the whole box.
  Key_IO_Return->setVisible(full || controls == ActuatorControls::OnOffReturn);
  Key_IO_Set->setVisible(full);
  Key_IO_TValue->setVisible(full);
  Label_IO->setVisible(full);
  IO_Value->setVisible(full);
  // Needed even after the signals above: when the list was empty and stays empty, no text changes
  // and nothing else refreshes the keys.
  ShowKeysForTheChoice();
}

void ActuatorPanel::ShowKeysForTheChoice() {
  EnableKeysThatWrite(program_, {{Key_IO_On, Command::ActuatorOn},
                                 {Key_IO_Off, Command::ActuatorOff},
                                 {Key_IO_Return, Command::ActuatorReturn},
                                 {Key_IO_Set, Command::ActuatorSet},
                                 {Key_IO_TValue, Command::ActuatorQuery}});
}

void ActuatorPanel::ShowValue(const std::string& ioValue) {
  // An equal text is not set again, since setText would move the cursor to the end and drop the
  // selection while the user edits. A new text fires textChanged and so reaches the program like a
  // typed one.
  if (IO_Value->text().toStdString() != ioValue && !ioValue.empty()) {
    IO_Value->setText(QString::fromStdString(ioValue));
  }
}

// Gives an empty string while nothing is selected, as after ApplyProfile.
std::string ActuatorPanel::CurrentActuator() const { return ComboBox2->currentText().toStdString(); }

std::string ActuatorPanel::CurrentValue() const { return IO_Value->text().toStdString(); }

}  // namespace kovir::diagnostics
