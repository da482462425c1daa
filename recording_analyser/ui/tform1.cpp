#include "recording_analyser/ui/tform1.h"

namespace kovir::recording_analyser {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)"));
  resize(1116, 769);
  FormCreate();
}

void TForm1::FormCreate() { setWindowState(windowState() | Qt::WindowMaximized); }

}  // namespace kovir::recording_analyser
