#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "diagnostics/program/diagnostic_program.h"

namespace kovir::diagnostics {

class DialGauge;

// The gauge view of the parameter panel (Panel35, "МОНИТОР"): up to twelve dial gauges of the
// ticked parameters, placed by the gauge layout (not by a Qt layout, so that a narrow panel can
// move gauges 10-12 out of sight) whenever the panel changes size. The panel registers the gauge
// section with the program.
class GaugesPanel : public QWidget {
 public:
  GaugesPanel(DiagnosticProgram& program, std::function<bool()> limitsOn, QWidget* parent);

  // Sets the gauges up for the ticked parameters; false when none is ticked, for the list to be
  // shown instead.
  bool SetUp();
  void LayOut();
  void HideGauges();
  // A session starts: no gauge shows a value of the one before.
  void ShowValuesCleared();

  std::array<DialGauge*, 12> Ab270Meter{};  // Ab270Meter1 .. Ab270Meter12

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PresentationCycle::Outcome GaugeSection();

  DiagnosticProgram& program_;
  std::function<bool()> limitsOn_;
};

}  // namespace kovir::diagnostics
