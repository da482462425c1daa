#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "chart_views/parameter_views.h"
#include "chart_views/ui/view_panel_host.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace kovir::chart_views {

class AxisControls;
class ChartView;
class LimitEditor;

// The controls of the six-line view "6-ть графиков", under the names the mechanics' manuals and
// screenshots use.
struct SixLineControls {
  QWidget* Panel1 = nullptr;  // the view
  ChartView* Chart1 = nullptr;
  // Under the chart: the bottom axis strip `Panel6` and the lists in two halves, `Panel4` at the
  // left and `Panel5` at the right.
  QWidget* Panel3 = nullptr;
  QWidget* Panel4 = nullptr;
  QWidget* Panel5 = nullptr;
  QWidget* Panel6 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  // "Видимость" and "Правая ось" of each line.
  QCheckBox* CB1_V = nullptr;
  QCheckBox* CB2_V = nullptr;
  QCheckBox* CB3_V = nullptr;
  QCheckBox* CB4_V = nullptr;
  QCheckBox* CB5_V = nullptr;
  QCheckBox* CB6_V = nullptr;
  QCheckBox* CB1_A = nullptr;
  QCheckBox* CB2_A = nullptr;
  QCheckBox* CB3_A = nullptr;
  QCheckBox* CB4_A = nullptr;
  QCheckBox* CB5_A = nullptr;
  QCheckBox* CB6_A = nullptr;
  // The axes' limit editors and Auto boxes: left (upper, Auto, lower), right, bottom (lower,
  // Auto, upper).
  LimitEditor* SpinEdit1 = nullptr;
  LimitEditor* SpinEdit2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  LimitEditor* SpinEdit3 = nullptr;
  LimitEditor* SpinEdit4 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  LimitEditor* SpinEdit5 = nullptr;
  LimitEditor* SpinEdit6 = nullptr;
  QCheckBox* CheckBox3 = nullptr;

  std::array<QComboBox*, 6> Lists() const { return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}; }
  std::array<QCheckBox*, 6> VisibleBoxes() const { return {CB1_V, CB2_V, CB3_V, CB4_V, CB5_V, CB6_V}; }
  std::array<QCheckBox*, 6> RightAxisBoxes() const { return {CB1_A, CB2_A, CB3_A, CB4_A, CB5_A, CB6_A}; }
  std::array<LimitEditor*, 6> AxisEditors() const {
    return {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6};
  }
  std::array<QCheckBox*, 3> AutoBoxes() const { return {CheckBox1, CheckBox2, CheckBox3}; }
};

// The six-line view: `Chart1` with six lines (`Series1` .. `Series6`), each of the parameter its
// list chooses against the record number, drawn by the core's SixLineView. The window attaches
// its own popup menu to `Chart1`.
class SixLinePanel : public QObject, public SixLineControls {
  Q_OBJECT

 public:
  // Builds the view, shown, in `parent`'s column; its lists and boxes stay disabled until a file
  // is loaded. The chart's model, the controller and what the host's functions refer to must
  // outlive the panel.
  SixLinePanel(ChartModel& chart1, AxisSyncController& axes, ViewPanelHost host, QWidget* parent);

  // Joins the view's limit editors and Auto boxes to the axis controller.
  void BindAxisControls(AxisControls& controls) const;
  // Every line from the series its list chooses, computed in full before the chart changes; then
  // all six shown.
  void DrawAllLines(const std::function<ChartPoints(ChosenSeriesId series)>& points);
  // The two halves of the lists under the chart, each half of `Panel3`'s width (round half to
  // even), under the bottom axis strip; run on each resize of `Panel3`.
  void LayOutLists();

  // Handlers, named as the controls and events they serve.
  void PlotChart1Series(int line);  // PlotChart1Series1 .. PlotChart1Series6
  void ComboBoxChange(int line);    // ComboBox1Change .. ComboBox6Change
  void CB_VClick(int line);         // CB1_VClick .. CB6_VClick
  void CB1_AClick();                // every "Правая ось" box of the view

 private:
  ChartModel& chart_;
  AxisSyncController& axes_;
  ViewPanelHost host_;
  SixLineView lines_;
};

}  // namespace kovir::chart_views
