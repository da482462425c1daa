/*
 * Lets the user pick one parameter row and a number of charts, and hands both to the onOk
 * callback. The dialog does not fill its own parameter list, so the names must be put into
 * ListBox1 from outside.
 */
#include "diagnostics/ui/parameter_choice_dialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir::diagnostics {

ParameterChoiceDialog::ParameterChoiceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_SelParm");
  setWindowTitle(QString::fromUtf8("Выбор параметра"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  for (int count = 1; count <= 5; ++count) {
    ComboBox1->addItem(QString::fromUtf8("Число графиков: %1").arg(count));
  }
  // Item i stands for i + 1 charts, so index 4 starts the choice at five.
  ComboBox1->setCurrentIndex(4);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName("BitBtn1");
  layout->addWidget(ListBox1, 1);
  layout->addWidget(ComboBox1);
  layout->addWidget(BitBtn1);
  resize(320, 420);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void ParameterChoiceDialog::BitBtn1Click() {
  const int row = ListBox1->currentRow();
  std::optional<int> chosen;
  // A list can have a current row that is not selected, so both are checked; otherwise the choice
  // stays empty.
  if (row >= 0 && ListBox1->currentItem() != nullptr && ListBox1->currentItem()->isSelected()) chosen = row;
  if (onOk) onOk(chosen, ComboBox1->currentIndex() + 1);
  close();
}

}  // namespace kovir::diagnostics
