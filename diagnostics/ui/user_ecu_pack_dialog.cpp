/*
 * Lists the installed user ECU packs and lets the user add or remove one. The file work goes
 * through the program's Files(), which hands back an error text on failure and nothing on success.
 * Each successful change is followed by FillList, which reads the packs again, so the rows shown
 * and the lines kept for removal come from the same read.
 */
#include "diagnostics/ui/user_ecu_pack_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/views/user_ecu_packs.h"

namespace kovir::diagnostics {

UserEcuPackDialog::UserEcuPackDialog(DiagnosticProgram& program,
                                     std::function<void(const std::string&)> showMessage,
                                     QWidget* parent)
    : QDialog(parent), program_(program), showMessage_(std::move(showMessage)) {
  setObjectName("Form3");
  setWindowTitle(QString::fromUtf8("Управление пользовательскими блоками"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  Button1 = new QPushButton(QString::fromUtf8("Добавить"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(QString::fromUtf8("Удалить"), this);
  Button2->setObjectName("Button2");
  layout->addWidget(ListBox1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  setMinimumSize(360, 280);
  connect(Button1, &QPushButton::clicked, this, &UserEcuPackDialog::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &UserEcuPackDialog::Button2Click);
  // A replaceable function, so the choice of file can be made without the Qt dialog. Cancelling
  // gives an empty string and so an empty path, which Button1Click takes as no choice.
  OpenDialog1 = [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(program_.Files().Folder().string()),
        QString::fromUtf8(PackFileFilter));
    return std::filesystem::path(file.toStdString());
  };
}

void UserEcuPackDialog::FillList() {
  ListBox1->clear();
  // Emptied together with the list before reading: after a failed read no row is left that could
  // point to an old line.
  lines_.clear();
  InstalledUserEcus installed;
  if (const std::optional<std::string> error = program_.Files().ReadUserEcuPacks(installed)) {
    showMessage_(*error);
    return;
  }
  for (const std::string& name : installed.names) ListBox1->addItem(QString::fromStdString(name));
  // Button2Click uses a row number as the index here, so names and lines must keep the same order:
  // row 2 is removed by lines_[2].
  lines_ = installed.lines;
}

void UserEcuPackDialog::Button1Click() {
  const std::filesystem::path pack = OpenDialog1 ? OpenDialog1() : std::filesystem::path();
  if (pack.empty()) return;
  // On an error the list is left as it was, and only the message is shown.
  if (const std::optional<std::string> error = program_.Files().AddUserEcuPack(pack)) {
    showMessage_(*error);
    return;
  }
  showMessage_(UserEcuAddedText);
  FillList();
}

void UserEcuPackDialog::Button2Click() {
  const int item = ListBox1->currentRow();
  // With nothing selected there is nothing to remove, and nothing is renumbered.
  if (item < 0 || static_cast<std::size_t>(item) >= lines_.size()) return;
  // The pack is named by its stored line, not by the text in the row.
  if (const std::optional<std::string> error =
          program_.Files().RemoveUserEcuPack(lines_[static_cast<std::size_t>(item)])) {
    showMessage_(*error);
    return;
  }
  showMessage_(UserEcuRemovedText);
  FillList();
}

}  // namespace kovir::diagnostics
