#pragma once

#include <QMainWindow>

namespace kovir::session_analyser {

// The main window of Vorodev_KOVIRDiag.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 private:
  void FormCreate();
};

}  // namespace kovir::session_analyser
