#pragma once

#include <QWidget>

#include "diagnostics/engine/ecu_modes.h"

class QLabel;
class QPushButton;

namespace kovir::diagnostics {

// The mode menu (Panel_MainMenu): the selected ECU and adapter, and the keys of the working
// modes the ECU offers. The window connects the keys and sets the adapter's caption.
class ModeMenuPanel : public QWidget {
 public:
  explicit ModeMenuPanel(QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);

  QLabel* Label3 = nullptr;  // the ECU
  QLabel* Label2 = nullptr;  // the adapter
  QPushButton* Key_ReadErrors = nullptr;
  QPushButton* Key_ReadParametrs = nullptr;
  QPushButton* Key_ReadIdentificator = nullptr;
  QPushButton* Key_DopMode = nullptr;
};

}  // namespace kovir::diagnostics
