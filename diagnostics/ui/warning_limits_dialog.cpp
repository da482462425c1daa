/*
 * Builds the form that edits one parameter's warning limits and moves the values between its
 * controls and the program's Choice() object. Data flows downwards: the chosen type decides the
 * parameter list, and the chosen parameter decides the limits shown. A parameter is known by its
 * position in ComboBox2, a type by the number ChosenType looks up, with 0 for no type. Loading
 * sets only the limits that exist, so the handlers clear the old ones first.
 */
#include "diagnostics/ui/warning_limits_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/views/warning_limits.h"

namespace kovir::diagnostics {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The parent owns the label and deletes it; the text must be UTF-8.
QLabel* Caption(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

WarningLimitsDialog::WarningLimitsDialog(DiagnosticProgram& program,
                                         std::function<void(const std::string&)> showMessage,
                                         QWidget* parent)
    : QDialog(parent), program_(program), showMessage_(std::move(showMessage)) {
  setObjectName("Form_Dopuski");
  setWindowTitle(QStringLiteral("Настройка допусков предупреждения"));
  setModal(false);
  auto* layout = new QGridLayout(this);
  Label1 = Caption("Label1", "Тип контроллера", this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  Label2 = Caption("Label2", "Наименование параметра", this);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName("ComboBox2");
  CheckBox1 = new QCheckBox(QStringLiteral("Допуск активен"), this);
  CheckBox1->setObjectName("CheckBox1");
  Label3 = Caption("Label3", "Значение: Минимум", this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Label4 = Caption("Label4", "Значение: Максимум", this);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  Button1 = new QPushButton(QStringLiteral("Сохранить"), this);
  Button1->setObjectName("Button1");
  layout->addWidget(Label1, 0, 0, 1, 2);
  layout->addWidget(ComboBox1, 1, 0, 1, 2);
  layout->addWidget(Label2, 2, 0, 1, 2);
  layout->addWidget(ComboBox2, 3, 0, 1, 2);
  layout->addWidget(CheckBox1, 4, 0, 1, 2);
  layout->addWidget(Label3, 5, 0);
  layout->addWidget(Edit1, 5, 1);
  layout->addWidget(Label4, 6, 0);
  layout->addWidget(Edit2, 6, 1);
  layout->addWidget(Button1, 7, 1, Qt::AlignRight);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(8, 1);  // spare height goes below the controls
  resize(520, 260);
  // The user's choices only: refilling a list does not count as a choice.
  connect(ComboBox1, &QComboBox::activated, this, &WarningLimitsDialog::ComboBox1Change);
  connect(ComboBox2, &QComboBox::activated, this, &WarningLimitsDialog::ComboBox2Change);
  connect(Button1, &QPushButton::clicked, this, &WarningLimitsDialog::Button1Click);
  // Comes last because it fills controls that must already exist.
  FormCreate();
}

void WarningLimitsDialog::FormCreate() {
  ClearLimits();
  ComboBox1->clear();
  // Filled in step with ComboBox1: item i of the box has the type DopuskiEcuList[i]. Sorting or
  // extending only one of the two would make ChosenType return the wrong type.
  DopuskiEcuList.clear();
  for (const DopuskiEcu& ecu : DopuskiEcuTypes()) {
    ComboBox1->addItem(Text(ecu.name));
    DopuskiEcuList.push_back(ecu.type);
  }
  // Setting the index from code does not emit activated, so ComboBox1Change does not run and no
  // parameter file is read here.
  ComboBox1->setCurrentIndex(DopuskiEcuList.empty() ? -1 : 0);
  // The first type's parameters wait for the user: a program folder without that type's files
  // is no fault at start-up, only once the user asks for them.
  ComboBox2->clear();
  parametersRead_ = false;
}

// Runs each time the dialog is shown, but parametersRead_ lets only the first showing load a list,
// so later ones keep the user's selection and unsaved text. With no types at all the flag stays
// false and nothing is read.
void WarningLimitsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (parametersRead_) return;
  const std::int32_t type = ChosenType();
  if (type != 0) ShowParametersOf(type);
}

void WarningLimitsDialog::ComboBox1Change() {
  // Cleared before the read, so that a type whose file fails does not stand beside the limits of
  // the previous one.
  ClearLimits();
  const std::int32_t type = ChosenType();
  if (type != 0) ShowParametersOf(type);
}

void WarningLimitsDialog::ComboBox2Change() {
  ClearLimits();
  const std::int32_t type = ChosenType();
  // The index is -1 while the parameter list is empty, and then the limits just stay cleared.
  if (type != 0 && ComboBox2->currentIndex() >= 0) ShowLimits(type, ComboBox2->currentIndex());
}

void WarningLimitsDialog::Button1Click() {
  const std::int32_t type = ChosenType();
  const int parameter = ComboBox2->currentIndex();
  // Without a parameter (its type's file could not be read) there is no section to write.
  if (type == 0 || parameter < 0) return;
  // Both limits are passed on as the text typed, without a check here; a returned string is the
  // error to show, no value means success.
  const std::optional<std::string> error =
      program_.Choice().SaveLimits(type, parameter, CheckBox1->isChecked(),
                                 Edit1->text().toStdString(), Edit2->text().toStdString());
  // An empty std::function throws when called, hence the test.
  if (error && showMessage_) showMessage_(*error);
}

std::int32_t WarningLimitsDialog::ChosenType() const {
  const int item = ComboBox1->currentIndex();
  // With no item chosen the index is -1; it is tested before the cast, which would turn it into a
  // huge unsigned number.
  if (item < 0 || static_cast<std::size_t>(item) >= DopuskiEcuList.size()) return 0;
  return DopuskiEcuList[static_cast<std::size_t>(item)];
}

// Needed before ShowLimits, which leaves a control alone when its value is absent.
void WarningLimitsDialog::ClearLimits() {
  CheckBox1->setChecked(false);
  Edit1->clear();
  Edit2->clear();
}

void WarningLimitsDialog::ShowParametersOf(std::int32_t ecuType) {
  // Set before the read, so a failed file is reported once and not again at every showing.
  // Choosing the type in ComboBox1, even the same one, tries again.
  parametersRead_ = true;
  ComboBox2->clear();
  std::string error;
  const std::optional<std::vector<std::string>> read =
      program_.Choice().LimitParameters(ecuType, error);
  if (!read) {
    if (showMessage_) showMessage_(error);
    return;
  }
  const std::vector<std::string>& names = *read;
  for (const std::string& name : names) ComboBox2->addItem(Text(name));
  ComboBox2->setCurrentIndex(names.empty() ? -1 : 0);
  ShowLimits(ecuType, 0);
}

// Each of the three values is optional and is set only when present; a parameter with a minimum
// alone leaves Edit2 as ClearLimits left it, empty.
void WarningLimitsDialog::ShowLimits(std::int32_t ecuType, int parameter) {
  const ShownLimits shown = program_.Choice().LimitsOf(ecuType, parameter);
  if (shown.active) CheckBox1->setChecked(*shown.active);
  if (shown.minimum) Edit1->setText(Text(*shown.minimum));
  if (shown.maximum) Edit2->setText(Text(*shown.maximum));
}

}  // namespace kovir::diagnostics
