#pragma once

#include <QWidget>

#include "diagnostics/engine/ecu_modes.h"

class QLabel;
class QPushButton;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

// The mode menu (Panel_MainMenu): the selected ECU and adapter, and the keys of the working
// modes the ECU offers. Each key asks the program for its mode; the window sets the adapter's
// caption.
class ModeMenuPanel : public QWidget {
 public:
  ModeMenuPanel(DiagnosticProgram& program, QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);

  void Key_ReadErrorsClick();
  void Key_ReadParametrsClick();
  void Key_ReadIdentificatorClick();
  void Key_DopModeClick();

  QLabel* Label3 = nullptr;  // the ECU
  QLabel* Label2 = nullptr;  // the adapter
  QPushButton* Key_ReadErrors = nullptr;
  QPushButton* Key_ReadParametrs = nullptr;
  QPushButton* Key_ReadIdentificator = nullptr;
  QPushButton* Key_DopMode = nullptr;

 private:
  DiagnosticProgram& program_;
};

}  // namespace kovir::diagnostics
