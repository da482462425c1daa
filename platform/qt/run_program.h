#pragma once

#include <QApplication>

#include "platform/qt/qt_translations.h"
#include "platform/qt/screen_fit.h"

namespace kovir {

// The common program entry: the application object with its title (the task-bar text, which
// is not the main window's caption), Qt's own texts in Russian where they are installed, the
// main window shown inside the screen, then the message loop until the main window closes.
template <class MainForm>
int RunProgram(int argc, char** argv, const char* applicationTitle) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(applicationTitle));
  InstallQtTranslations();
  MainForm form1;
  FitIntoScreen(form1);
  form1.show();
  return QApplication::exec();
}

// The same for a main window that shows a program made first (by `makeProgram`, once the
// application object exists): the program outlives its window.
template <class MainForm, class MakeProgram>
int RunProgram(int argc, char** argv, const char* applicationTitle, MakeProgram makeProgram) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(applicationTitle));
  InstallQtTranslations();
  const auto program = makeProgram();
  MainForm form1(*program);
  FitIntoScreen(form1);
  form1.show();
  return QApplication::exec();
}

}  // namespace kovir
