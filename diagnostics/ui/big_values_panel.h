#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "diagnostics/program/diagnostic_program.h"

class QLabel;

namespace kovir::diagnostics {

// The big-value view of the parameter panel (Panel37, "ЗНАЧЕНИЯ"): up to four ticked parameters
// in large type, two halves of two places each. The panel registers the big-value section with
// the program, which colours the values against their limits while the limits are on.
class BigValuesPanel : public QWidget {
 public:
  BigValuesPanel(DiagnosticProgram& program, std::function<bool()> limitsOn, QWidget* parent);

  // Shows the ticked parameters' names and values; false when none is ticked, for the list to
  // be shown instead.
  bool Fill();
  // A session starts: every place shows "—" until its row is read.
  void ShowValuesCleared();

  QWidget* Panel370 = nullptr;
  QWidget* Panel371 = nullptr;
  std::array<QWidget*, 4> Panel37Places{};  // Panel3701, Panel3702, Panel3711, Panel3712
  std::array<QLabel*, 4> Label37_N{};       // Label37A_N .. Label37D_N
  std::array<QLabel*, 4> Label37_V{};       // Label37A_V .. Label37D_V

 private:
  PresentationCycle::Outcome BigValueSection();

  DiagnosticProgram& program_;
  std::function<bool()> limitsOn_;
};

}  // namespace kovir::diagnostics
