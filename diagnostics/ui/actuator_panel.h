#pragma once

#include <QGroupBox>
#include <string>

#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/ui/command_key.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

// The actuator box of the parameter panel (GroupBox_IO): the actuator chosen, its value and the
// keys that switch it, hand it back to the ECU, set or ask its state. The selected ECU says which
// keys it has; the keys, the actuator and the value chosen go to the program.
class ActuatorPanel : public QGroupBox {
 public:
  ActuatorPanel(DiagnosticProgram& program, QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);
  // The value the decoders last read; an empty one leaves what the user typed.
  void ShowValue(const std::string& ioValue);
  std::string CurrentActuator() const;
  std::string CurrentValue() const;
  // Each key enabled when it writes something for the chosen actuator, disabled when it would
  // write nothing for it (the program says which).
  void ShowKeysForTheChoice();

  void Key_IO_OnClick();
  void Key_IO_OffClick();
  void Key_IO_ReturnClick();
  void Key_IO_SetClick();
  void Key_IO_TValueClick();

  QComboBox* ComboBox2 = nullptr;
  QLabel* Label_IOn = nullptr;
  QLabel* Label_IO = nullptr;
  QLineEdit* IO_Value = nullptr;
  CommandKey* Key_IO_On = nullptr;
  CommandKey* Key_IO_Off = nullptr;
  CommandKey* Key_IO_Return = nullptr;
  CommandKey* Key_IO_Set = nullptr;
  CommandKey* Key_IO_TValue = nullptr;

 private:
  DiagnosticProgram& program_;
};

}  // namespace kovir::diagnostics
