#pragma once

#include <QWidget>
#include <vector>

#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/ui/actuator_panel.h"

class QListWidget;
class QPushButton;

namespace kovir::diagnostics {

// The right column of the parameter panel (Panel32, "ВЫБОР ПАРАМЕТРОВ"): the parameters to tick,
// the keys that tick all or none, the actuator box, and the view keys in three rows, bottom up:
// "АНАЛИЗ" "ИЗМЕРЕНИЯ", "ЗНАЧЕНИЯ" "СПИСОК", "ГРАФИК" "МОНИТОР". The window connects the keys
// and takes the ticks to the program.
class ParameterSelectionPanel : public QWidget {
 public:
  explicit ParameterSelectionPanel(QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);
  // The selected ECU's parameters, ticked as the selection says; no click is reported.
  void FillParameters(const SelectedEcu& selected);
  void ShowTicks(const SelectedEcu& selected);
  void TickAll(bool ticked);
  std::vector<bool> Ticks() const;
  void SetChoiceEnabled(bool enabled);  // the ticked set stays as it is while recording

  QListWidget* CheckListBox1 = nullptr;
  QPushButton* Key_SelectAll = nullptr;
  QPushButton* Key_UnSelectAll = nullptr;
  ActuatorPanel* GroupBox_IO = nullptr;
  QPushButton* Key_Spisok = nullptr;
  QPushButton* Key_Dopuski = nullptr;
  QPushButton* Key_Izmer = nullptr;
  QPushButton* Key_Value = nullptr;
  QPushButton* Key_Monitor = nullptr;
  QPushButton* Key_Grafic = nullptr;
};

}  // namespace kovir::diagnostics
