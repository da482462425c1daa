#pragma once

#include <QMainWindow>

namespace kovir::diagnostics {

// The main window of the diagnostic program.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 private:
  void FormCreate();
};

}  // namespace kovir::diagnostics
