#pragma once

#include <QObject>
#include <array>

#include "chart_views/parameter_views.h"
#include "chart_views/ui/view_panel_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace kovir::chart_views {

class AxisControls;
class ChartView;
class LimitEditor;

// The controls of the Y=F(x) view, under the names the mechanics' manuals and screenshots use.
struct YOfXViewControls {
  QWidget* Panel9 = nullptr;  // the view
  ChartView* Chart2 = nullptr;
  QWidget* Panel11 = nullptr;  // the lists and their boxes
  QComboBox* ComboBox7 = nullptr;   // Y of line 1
  QComboBox* ComboBox8 = nullptr;   // X
  QComboBox* ComboBox9 = nullptr;   // Y of line 2
  QComboBox* ComboBox10 = nullptr;  // Y of line 3
  QCheckBox* CB7_V = nullptr;
  QCheckBox* CB8_V = nullptr;
  QCheckBox* CB9_V = nullptr;
  QCheckBox* CB7_A = nullptr;
  QCheckBox* CB8_A = nullptr;
  QCheckBox* CB9_A = nullptr;
  // "DATA 2" and the "D2" labels beside the Y lists; none without a second data set.
  QCheckBox* CB_D2_1 = nullptr;
  QLabel* LB_2_A = nullptr;
  QLabel* LB_2_B = nullptr;
  QLabel* LB_2_C = nullptr;
  // The axes' limit editors and Auto boxes: left (upper, Auto, lower), bottom (lower, Auto,
  // upper), right.
  LimitEditor* SpinEdit7 = nullptr;
  LimitEditor* SpinEdit8 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  LimitEditor* SpinEdit9 = nullptr;
  LimitEditor* SpinEdit10 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  LimitEditor* SpinEdit11 = nullptr;
  LimitEditor* SpinEdit12 = nullptr;
  QCheckBox* CheckBox6 = nullptr;

  std::array<QComboBox*, 3> YLists() const { return {ComboBox7, ComboBox9, ComboBox10}; }
  std::array<QCheckBox*, 3> VisibleBoxes() const { return {CB7_V, CB8_V, CB9_V}; }
  std::array<QCheckBox*, 3> RightAxisBoxes() const { return {CB7_A, CB8_A, CB9_A}; }
  std::array<LimitEditor*, 6> AxisEditors() const {
    return {SpinEdit7, SpinEdit8, SpinEdit9, SpinEdit10, SpinEdit11, SpinEdit12};
  }
  std::array<QCheckBox*, 3> AutoBoxes() const { return {CheckBox4, CheckBox5, CheckBox6}; }
};

// The Y=F(x) view (`Panel9`, `Chart2`): three Y lists against the X list `ComboBox8`, each with
// its second set's line when "DATA 2" is checked. What each handler draws is the core's
// YOfXView; the handlers read the controls, call it and show what comes back. The window
// attaches its own popup menu to `Chart2`.
class YOfXPanel : public QObject, public YOfXViewControls {
  Q_OBJECT

 public:
  // Builds the view, hidden, in `parent`'s column. The source, the chart's model, the controller
  // and what the host's functions refer to must outlive the panel.
  YOfXPanel(const YOfXSource& source, ChartModel& chart2, AxisSyncController& axes, ViewPanelHost host,
            QWidget* parent);

  // Joins the view's limit editors and Auto boxes to the axis controller.
  void BindAxisControls(AxisControls& controls) const;
  // The first set's load: its lines drawn from every loaded row.
  void DrawAfterData1Load();

  // Handlers, named as the controls and events they serve.
  void SpeedButton4Click();  // "Y=F(x)" once the view is shown
  void ComboBox8Change();
  void YListChange(int line);  // ComboBox7Change, ComboBox9Change, ComboBox10Change (line 0 .. 2)
  void CB7_AClick();           // every "Правая ось" box of the view
  void CB_VClick(int line);    // CB7_VClick .. CB9_VClick (line 0 .. 2)
  void CB_D2_1Click();

 private:
  YOfXControls Chart2Controls() const;

  ViewPanelHost host_;
  YOfXView view_;
};

}  // namespace kovir::chart_views
