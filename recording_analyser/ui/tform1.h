#pragma once

#include <QMainWindow>

namespace kovir::recording_analyser {

// The main window of Vorodev_PLNMiniRec.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 private:
  void FormCreate();
};

}  // namespace kovir::recording_analyser
