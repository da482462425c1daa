#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "diagnostics/engine/ecu_modes.h"

class QLabel;

namespace kovir::diagnostics {

// The identification panel (Panel6): up to eight caption and value pairs. The selected ECU says
// how many rows it has and what they are called; the decoders fill in the values.
class IdentificationPanel : public QWidget {
 public:
  explicit IdentificationPanel(QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);
  void ShowIdentification(const std::array<std::string, 8>& values);

  std::array<QLabel*, 8> LabelA{};  // Label61A .. Label68A
  std::array<QLabel*, 8> LabelB{};  // Label61B .. Label68B
};

}  // namespace kovir::diagnostics
