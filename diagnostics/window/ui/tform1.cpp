#include "diagnostics/window/ui/tform1.h"

namespace kovir::diagnostics {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));
  FormCreate();
}

void TForm1::FormCreate() { setWindowState(windowState() | Qt::WindowMaximized); }

}  // namespace kovir::diagnostics
