#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kovir::diagnostics {

// The chart parameter chooser "Выбор параметра": every parameter name in row order, the number
// of separate charts to show, and "OK". Shown modeless; closing it any other way chooses
// nothing. The number of charts keeps its choice between uses.
class ParameterChoiceDialog : public QDialog {
 public:
  explicit ParameterChoiceDialog(QWidget* parent = nullptr);

  // "OK": the chosen row (none when no item is selected) and the number of charts (1..5).
  std::function<void(std::optional<int> row, int chartCount)> onOk;
  void BitBtn1Click();

  QListWidget* ListBox1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
};

}  // namespace kovir::diagnostics
