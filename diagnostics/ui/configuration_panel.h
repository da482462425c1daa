#pragma once

#include <QWidget>
#include <memory>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/command_key.h"
#include "diagnostics/views/configuration_options.h"
#include "platform/timers.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kovir::diagnostics {

// The configuration panel (Panel8, "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ"): the option chosen and its editor
// (a value, on or off, or a list item), the keys that read and write it, the reset keys, and
// the status label that a confirmed write fills and Timer12 clears. While the panel is shown,
// its read-back section of the presentation cycle puts the value the ECU gave into the editor.
// Its keys ask the program to read, write or reset; the panel keeps the editors and the
// decoders' display in step.
class ConfigurationPanel : public QWidget {
 public:
  ConfigurationPanel(DiagnosticProgram& program, QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);
  ConfigurationChoice CurrentChoice() const;
  // Each key enabled when it writes something for the chosen option (or, for a reset, the
  // type), disabled when it would write nothing (the program says which).
  void ShowKeysForTheChoice();
  void ShowDisplay();      // the status label as the decoders left it
  void ShowValue(const std::string& text);  // a value read from the ECU, into the value box
  // A write's status was set: the status label is cleared at the next tick of Timer12.
  void RefreshValueStatus();
  void ComboBox3Change();  // an option chosen: its editor
  void Timer12Timer();     // clears the status label
  void btn_get_valueClick();
  void btn_set_valueClick();
  void btn_soft_resetClick();
  void btn_hard_resetClick();
  void btn_learningClick();
  const Timer& Timer12() const { return *timer12_; }

  QGroupBox* GroupBox_Param = nullptr;
  QLabel* ConfigurationOptionCaption = nullptr;  // "Параметр конфигурации"
  QComboBox* ComboBox3 = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  CommandKey* btn_get_value = nullptr;
  CommandKey* btn_set_value = nullptr;
  QLabel* Label34 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  CommandKey* btn_soft_reset = nullptr;
  CommandKey* btn_hard_reset = nullptr;
  CommandKey* btn_learning = nullptr;

 private:
  PresentationCycle::Outcome ReadBackSection();
  void ShowEditors(const ConfigurationEditorSwitch& editors);  // only the editors it names

  DiagnosticProgram& program_;
  std::unique_ptr<Timer> timer12_;  // 10 s, clears Label34
};

}  // namespace kovir::diagnostics
