#pragma once

#include <QWidget>
#include <vector>

#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/ui/actuator_panel.h"

class QListWidget;
class QPushButton;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

class AnalysisPanel;
class BigValuesPanel;
class ChartsPanel;
class GaugesPanel;
class ParameterListPanel;

// The right column of the parameter panel (Panel32, "ВЫБОР ПАРАМЕТРОВ"): the parameters to tick,
// the keys that tick all or none, the actuator box, and the view keys in three rows, bottom up:
// "АНАЛИЗ" "ИЗМЕРЕНИЯ", "ЗНАЧЕНИЯ" "СПИСОК", "ГРАФИК" "МОНИТОР". The ticks go to the program, and
// the views beside the column follow them; the view keys bring their view forward.
class ParameterSelectionPanel : public QWidget {
 public:
  // The views of the parameter panel that follow the ticks and the view keys.
  struct Views {
    ParameterListPanel* list = nullptr;
    ChartsPanel* charts = nullptr;
    GaugesPanel* gauges = nullptr;
    AnalysisPanel* analysis = nullptr;
    BigValuesPanel* bigValues = nullptr;
  };
  ParameterSelectionPanel(DiagnosticProgram& program, Views views, QWidget* parent);

  void ApplyProfile(const EcuModeProfile& profile);
  // The selected ECU's parameters, ticked as the selection says; no click is reported.
  void FillParameters(const SelectedEcu& selected);
  void ShowTicks(const SelectedEcu& selected);
  void TickAll(bool ticked);
  std::vector<bool> Ticks() const;
  void SetChoiceEnabled(bool enabled);  // the ticked set stays as it is while recording

  void CheckListBox1Click();
  void Key_SelectAllClick();
  void Key_UnSelectAllClick();
  void Key_SpisokClick();     // "СПИСОК"
  void Key_ValueClick();      // "ЗНАЧЕНИЯ"
  void Key_GraficClick();     // "ГРАФИК"
  void Key_MonitorClick();    // "МОНИТОР"
  void Key_IzmerClick();      // "ИЗМЕРЕНИЯ"
  void Key_DopuskiClick();    // "АНАЛИЗ"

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

 private:
  // How the ticks changed: one parameter clicked, or all ticked or all cleared by the keys.
  enum class TickChange { Clicked, AllTicked, AllCleared };
  // The one step after every change of the ticks: the ticks to the program (and paramon.ini),
  // the list rebuilt, the views beside it following.
  void TicksChanged(TickChange change);

  DiagnosticProgram& program_;
  Views views_;
};

}  // namespace kovir::diagnostics
