#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/views/measurement_slots.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace kovir::diagnostics {

// The measurement view of the parameter panel (Panel38, "ИЗМЕРЕНИЯ"): five slots, each timing
// how long a parameter takes to go from one value to another, and the memo of the results. The
// panel keeps the slots' state and registers the measurement section with the program.
class MeasurementsPanel : public QWidget {
 public:
  MeasurementsPanel(DiagnosticProgram& program,
                    std::function<void(const std::string&)> showError, QWidget* parent);

  void FillLists();  // the selected ECU's parameters, and an empty first item
  const MeasurementSlots& Measurements() const { return measurements_; }
  void CB1B_IzmerChange();
  void CB2B_IzmerChange();
  void CB3B_IzmerChange();
  void CB4B_IzmerChange();
  void CB5B_IzmerChange();

  std::array<QGroupBox*, 5> GroupBoxA{};    // GroupBox1A .. GroupBox5A
  std::array<QComboBox*, 5> CBB_Izmer{};    // CB1B_Izmer .. CB5B_Izmer
  std::array<QComboBox*, 5> CBA_Izmer{};    // CB1A_Izmer .. CB5A_Izmer (hidden)
  std::array<QLineEdit*, 5> Izmer_EDITA{};  // Izmer_EDIT1A .. Izmer_EDIT5A: from
  std::array<QLineEdit*, 5> Izmer_EDITB{};  // Izmer_EDIT1B .. Izmer_EDIT5B: to
  std::array<QLineEdit*, 5> Izmer_EDITC{};  // Izmer_EDIT1C .. Izmer_EDIT5C: result
  QPlainTextEdit* Memo5 = nullptr;

 private:
  PresentationCycle::Outcome MeasurementSection();

  DiagnosticProgram& program_;
  std::function<void(const std::string&)> showError_;
  MeasurementSlots measurements_;
};

}  // namespace kovir::diagnostics
