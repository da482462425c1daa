#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

// The adapter dialog "Выбор адаптера": the serial port (from those found when the dialog was
// made, or typed by hand), the adapter kind, the ELM327 mode and the delay setting. Made hidden
// at start and shown modelessly, always on top. OK hands the choice to the program, which stores
// it in setup.ini beside the program and in the settings store and puts it in force; `applied`
// then lets the main window show it.
class AdapterDialog : public QDialog {
  Q_OBJECT

 public:
  struct Environment {
    DiagnosticProgram& program;
    std::function<std::vector<std::string>()> listSerialPorts;  // none listed when empty
    // Tells why OK was refused; the main window shows it as the dialog's own box, above the
    // dialog, which stays above every other window.
    std::function<void(const std::string&)> showMessage;
    std::function<void()> applied;
  };

  AdapterDialog(Environment environment, QWidget* parent);

  // The three adapter kinds in the order of their numbers (the PLN item has always lacked its
  // closing quotation mark).
  void SetAdapterItems();

  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  void CheckBox2Click();

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();

  Environment env_;
  // The port field's text is selected on its first click since it was shown, so that what the
  // user types replaces the "1" it opens with.
  bool firstClickSelects_ = false;
};

}  // namespace kovir::diagnostics
