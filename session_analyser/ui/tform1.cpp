#include "session_analyser/ui/tform1.h"

namespace kovir::session_analyser {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)"));
  resize(1116, 769);
  FormCreate();
}

void TForm1::FormCreate() { setWindowState(windowState() | Qt::WindowMaximized); }

}  // namespace kovir::session_analyser
