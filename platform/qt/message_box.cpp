#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace kovir {

void ShowMessage(QWidget* parent, const std::string& text) {
  QMessageBox::information(parent, QApplication::applicationName(), QString::fromStdString(text));
}

}  // namespace kovir
