#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/views/live_charts.h"
#include "platform/timers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace kovir::chart_views {
class ChartView;
}

namespace kovir::diagnostics {

class ParameterChoiceDialog;

// The live charts of the parameter panel (Panel34, "ГРАФИК"): the mode strip, five separate
// charts, the common chart with its legend strip, the y=F(x) chart, the hand choice of lines
// and its dialog. The core (LiveCharts) decides what is shown; the panel builds the widgets,
// shows the core's state and registers the chart section with the program.
class ChartsPanel : public QWidget {
 public:
  struct Hooks {
    std::function<bool()> limitsOn;
    // The texts of the parameters the hand choice offers, in their rows' order.
    std::function<QStringList()> parameterNames;
    // Called when a hand choice begins: the window hides what the chooser stands in for.
    std::function<void()> beginHandChoice;
  };
  ChartsPanel(DiagnosticProgram& program, Hooks hooks, QWidget* parent);
  ~ChartsPanel() override;

  const LiveCharts& Charts() const { return core_; }
  // "ГРАФИК": the separate charts again; false when no parameter is ticked.
  bool Key_GraficClick();
  void RadioButton3Click();  // the three mode buttons
  void LayoutParameterViews();
  void ChartLineChoiceClick(int line);  // "Выбор параметра" of line 1..6 (N21 .. N25, MenuItem1)
  void Timer11Timer();
  void CB_GrafAllClick(int line);  // "Правая ось" of line 1..6
  void CB_Graf_efx_xChange();
  // The selection changed: the shown charts start again unless their lines are chosen by hand.
  void RelayForSelection();
  void FillAxisLists();  // the y=F(x) lists from the selected ECU's parameters
  void LayOutChartLegend();
  // A session starts: the charts drop every line and value of the one before.
  void ShowValuesCleared();

 private:
  void ShowCharts();
  // Chart `index` (0..4) of the separate charts: its name above the plot, its value over it.
  void LayOutSeparateChart(int index);
  // The width the current value of separate chart `index` needs, with a small gap to the name.
  int ValueTextWidth(int index) const;

  DiagnosticProgram& program_;
  Hooks hooks_;
  std::unique_ptr<LiveCharts> charts_;  // made by the program over its selection
  LiveCharts& core_;
  std::unique_ptr<Timer> timer11_;
  ParameterChoiceDialog* selParm_ = nullptr;
  // The room kept for each separate chart's current value beside its name.
  std::array<int, SeparateChartCount> valueWidth_{};

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel_GR_SET = nullptr;
  QRadioButton* RadioButton3 = nullptr;  // separate charts
  QRadioButton* RadioButton4 = nullptr;  // common chart
  QRadioButton* RadioButton5 = nullptr;  // y=F(x)
  QWidget* Panel_Graf = nullptr;
  QWidget* Panel_Graf_One = nullptr;
  QWidget* Panel_Graf_efx = nullptr;
  QWidget* Panel_Graf_Control = nullptr;
  std::array<QWidget*, SeparateChartCount> Panel5{};  // Panel51 .. Panel55
  std::array<QLabel*, SeparateChartCount> LabelHead{};
  std::array<QLabel*, SeparateChartCount> LabelVal{};
  std::array<QLabel*, CommonLineCount> Label_Graf_L{};   // Label_Graf_L1 ..
  std::array<QLabel*, CommonLineCount> Label_Graf_LN{};  // Label_Graf_L1N ..
  std::array<QLabel*, CommonLineCount> Label_Graf_LV{};  // Label_Graf_L1V ..
  std::array<QCheckBox*, CommonLineCount> CB_GrafAll{};  // CB_GrafAll_1 ..
  QComboBox* CB_Graf_efx_x = nullptr;  // the vertical axis
  QComboBox* CB_Graf_efx_y = nullptr;  // the horizontal axis
  // Chart1 .. Chart7; deleted before the models they show.
  std::array<QPointer<chart_views::ChartView>, 7> Chart;
};

}  // namespace kovir::diagnostics
