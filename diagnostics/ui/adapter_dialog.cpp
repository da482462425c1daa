#include "diagnostics/ui/adapter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

AdapterDialog::AdapterDialog(Environment environment, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      env_(std::move(environment)) {
  setObjectName("Form_SelAdap");
  setWindowTitle(Utf8("Выбор адаптера"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Label1 = Named(new QLabel(Utf8("Выбор порта"), this), "Label1");
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  CheckBox2 = Named(new QCheckBox(Utf8("Ручной выбор порта"), this), "CheckBox2");
  Edit1 = Named(new QLineEdit(Utf8("1"), this), "Edit1");
  Edit1->setToolTip(Utf8("Путь устройства (/dev/ttyUSB0), имя устройства или номер порта"));
  Edit1->hide();
  Edit1->installEventFilter(this);
  Label2 = Named(new QLabel(Utf8("Тип адаптера"), this), "Label2");
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  CheckBox1 = Named(new QCheckBox(Utf8("Вести ЛОГ-файл"), this), "CheckBox1");
  CheckBox1->hide();
  CheckBox3 = Named(new QCheckBox(Utf8("Включить задержку"), this), "CheckBox3");
  Label3 = Named(new QLabel(Utf8("Режим ELM327"), this), "Label3");
  ComboBox3 = Named(new QComboBox(this), "ComboBox3");
  for (const char* item : {"Type 1", "Type 2", "Type 3", "Type 4"}) ComboBox3->addItem(Utf8(item));
  BitBtn1 = Named(new QPushButton(Utf8("OK"), this), "BitBtn1");
  BitBtn2 = Named(new QPushButton(Utf8("Отмена"), this), "BitBtn2");
  BitBtn1->setDefault(true);
  for (QWidget* control : std::initializer_list<QWidget*>{
           Label1, ComboBox1, CheckBox2, Edit1, Label2, ComboBox2, CheckBox1, CheckBox3, Label3,
           ComboBox3}) {
    layout->addWidget(control);
  }
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  setMinimumWidth(296);
  connect(BitBtn1, &QPushButton::clicked, this, &AdapterDialog::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &AdapterDialog::BitBtn2Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &AdapterDialog::CheckBox2Click);
  FormCreate();
}

void AdapterDialog::SetAdapterItems() {
  ComboBox2->clear();
  for (const char* item : {"Адаптер: К-линия", "Адаптер: \"КОВИР ПЛН-мини/ПЛН-Экспресс",
                           "Адаптер: ELM327"}) {
    ComboBox2->addItem(Utf8(item));
  }
}

void AdapterDialog::FormCreate() {
  // The ports are probed once; a port plugged in later is reached by typing its name.
  ComboBox1->clear();
  if (env_.listSerialPorts) {
    for (const std::string& port : env_.listSerialPorts()) {
      ComboBox1->addItem(QString::fromStdString(port));
    }
  }
  SetAdapterItems();
  const AdapterChoice stored = env_.program.Files().StoredAdapterChoice();
  ComboBox1->setCurrentIndex(
      stored.comName.empty()
          ? -1
          : ComboBox1->findText(QString::fromStdString(stored.comName), Qt::MatchExactly));
  // The list holds the kinds in the order of their stored numbers.
  ComboBox2->setCurrentIndex(StoredAdapterKind(stored.adapterType));
  ComboBox3->setCurrentIndex(stored.elmVariant);
  CheckBox1->setChecked(stored.logFile == 1);
  CheckBox3->setChecked(stored.timesOn == 1);
}

// Ticked, the field takes the keys at once with its text selected, so that a path typed straight
// away replaces the "1" rather than going nowhere. Unticked, the keys go back to the box before
// the field is hidden, so the focus does not wander to the next control.
void AdapterDialog::CheckBox2Click() {
  if (!CheckBox2->isChecked()) {
    CheckBox2->setFocus(Qt::OtherFocusReason);
    Edit1->hide();
    return;
  }
  Edit1->show();
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1->selectAll();
}

// The port field opens holding "1", selected, so that a path typed replaces it; a click would
// put the cursor beside the "1" and the path typed after it would become "1/dev/pts/3". So the
// first click since the field was shown selects the text instead, unless the user has typed.
bool AdapterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1) {
    switch (event->type()) {
      case QEvent::Show:
        Edit1->selectAll();
        firstClickSelects_ = true;
        break;
      case QEvent::KeyPress:
        firstClickSelects_ = false;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (firstClickSelects_) {
          firstClickSelects_ = false;
          Edit1->setFocus(Qt::MouseFocusReason);
          Edit1->selectAll();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AdapterDialog::BitBtn1Click() {
  AdapterChoice choice;
  choice.comIndex = ComboBox1->currentIndex();
  choice.adapterType = AdapterKindFromStored(ComboBox2->currentIndex());
  choice.logFile = CheckBox1->isChecked() ? 1 : 0;
  choice.timesOn = CheckBox3->isChecked() ? 1 : 0;
  choice.elmVariant = ComboBox3->currentIndex();
  const bool typed = CheckBox2->isChecked();
  const std::string port = typed ? Edit1->text().toStdString()
                           : ComboBox1->currentIndex() < 0 ? std::string()
                                                           : ComboBox1->currentText().toStdString();
  if (const std::optional<std::string> error = env_.program.ChooseAdapter(typed, port, choice)) {
    // Nothing was applied: the dialog stays open for the user to put it right.
    if (env_.showMessage) env_.showMessage(*error);
    return;
  }
  if (env_.applied) env_.applied();
  hide();
}

void AdapterDialog::BitBtn2Click() { hide(); }

}  // namespace kovir::diagnostics
