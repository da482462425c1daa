#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace kovir {

void ShowMessage(QWidget* parent, const std::string& text) {
  QMessageBox::information(parent, QApplication::applicationName(), QString::fromStdString(text));
}

void ShowMessageModeless(QWidget* parent, const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(),
                              QString::fromStdString(text), QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

bool AskYesNo(QWidget* parent, const std::string& question) {
  return QMessageBox::question(parent, QApplication::applicationName(),
                               QString::fromStdString(question),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kovir
