#pragma once

#include <QDialog>
#include <cstdint>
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

// The dialog "Настройка допусков предупреждения": the warning limits of any parameter of any
// catalogue type, independently of the type the main window has selected. It is made once at
// program start with the list of types only; the first type's parameters (a file the program
// folder may well lack) are read when the user first opens it, and from then on it is shown
// modeless as it was left. Saving writes only the type's limit file (through the program),
// which the program reads again at the next ECU selection or parameter panel.
class WarningLimitsDialog : public QDialog {
  Q_OBJECT

 public:
  // `showMessage` tells the platform's errors.
  WarningLimitsDialog(DiagnosticProgram& program,
                      std::function<void(const std::string&)> showMessage,
                      QWidget* parent = nullptr);

  // Handlers, named as the controls and events they serve.
  void FormCreate();  // the list of types; no file is read
  void ComboBox1Change();  // an ECU type chosen
  void ComboBox2Change();  // a parameter chosen
  void Button1Click();     // "Сохранить"

  // The ECU type of each item of ComboBox1, in list order.
  std::vector<std::int32_t> DopuskiEcuList;

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::int32_t ChosenType() const;
  void ClearLimits();
  // Refills the parameter list from the type's parameter file and shows parameter 0; a file
  // that cannot be read is reported and leaves the list empty.
  void ShowParametersOf(std::int32_t ecuType);
  void ShowLimits(std::int32_t ecuType, int parameter);

  DiagnosticProgram& program_;
  std::function<void(const std::string&)> showMessage_;
  bool parametersRead_ = false;  // a type's parameter list was read (or tried)
};

}  // namespace kovir::diagnostics
