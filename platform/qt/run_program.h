#pragma once

#include <QApplication>

#include "platform/qt/qt_translations.h"

namespace kovir {

// The common program entry: the application object with its title (the task-bar text, which
// is not the main window's caption), Qt's own texts in Russian where they are installed, the
// main window shown, then the message loop until the main window closes.
template <class MainForm>
int RunProgram(int argc, char** argv, const char* applicationTitle) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(applicationTitle));
  InstallQtTranslations();
  MainForm form1;
  form1.show();
  return QApplication::exec();
}

}  // namespace kovir
