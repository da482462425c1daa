#pragma once

#include <QObject>
#include <array>

#include "chart_views/parameter_views.h"
#include "chart_views/ui/view_panel_host.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace kovir::chart_views {

class AxisControls;
class ChartView;
class LimitEditor;

// The controls of the extended Y=F(x) view, under the names the mechanics' manuals and
// screenshots use.
struct ExtendedViewControls {
  QWidget* Panel14 = nullptr;  // the view
  ChartView* Chart3 = nullptr;
  QWidget* Panel17 = nullptr;  // the lists and their boxes
  QComboBox* ComboBox11 = nullptr;  // Y
  QComboBox* ComboBox15 = nullptr;  // X
  // The processing method of each series.
  QComboBox* ComboBox16 = nullptr;
  QComboBox* ComboBox17 = nullptr;
  QComboBox* ComboBox18 = nullptr;
  QCheckBox* CB10_V = nullptr;
  QCheckBox* CB11_V = nullptr;
  QCheckBox* CB12_V = nullptr;
  QCheckBox* CB10_A = nullptr;
  QCheckBox* CB11_A = nullptr;
  QCheckBox* CB12_A = nullptr;
  // The "D2" box of each series' second-set series; none without a second data set.
  QCheckBox* CB_D2_2_1 = nullptr;
  QCheckBox* CB_D2_2_2 = nullptr;
  QCheckBox* CB_D2_2_3 = nullptr;
  // The axes' limit editors and Auto boxes: right (upper, Auto, lower), bottom (lower, Auto,
  // upper), left.
  LimitEditor* SpinEdit13 = nullptr;
  LimitEditor* SpinEdit14 = nullptr;
  QCheckBox* CheckBox7 = nullptr;
  LimitEditor* SpinEdit15 = nullptr;
  LimitEditor* SpinEdit16 = nullptr;
  QCheckBox* CheckBox8 = nullptr;
  LimitEditor* SpinEdit17 = nullptr;
  LimitEditor* SpinEdit18 = nullptr;
  QCheckBox* CheckBox9 = nullptr;

  std::array<QComboBox*, 3> MethodLists() const { return {ComboBox16, ComboBox17, ComboBox18}; }
  std::array<QCheckBox*, 3> VisibleBoxes() const { return {CB10_V, CB11_V, CB12_V}; }
  std::array<QCheckBox*, 3> RightAxisBoxes() const { return {CB10_A, CB11_A, CB12_A}; }
  std::array<QCheckBox*, 3> Data2Boxes() const { return {CB_D2_2_1, CB_D2_2_2, CB_D2_2_3}; }
  std::array<LimitEditor*, 6> AxisEditors() const {
    return {SpinEdit13, SpinEdit14, SpinEdit15, SpinEdit16, SpinEdit17, SpinEdit18};
  }
  std::array<QCheckBox*, 3> AutoBoxes() const { return {CheckBox7, CheckBox8, CheckBox9}; }
};

// The extended Y=F(x) view (`Panel14`, `Chart3`): the Y list `ComboBox11` against the X list
// `ComboBox15`, drawn by the three processing methods `ComboBox16` .. `ComboBox18`, each with its
// second set's series behind its "D2" box. What each handler draws is the core's
// ExtendedYOfXView. The window attaches its own popup menu to `Chart3`.
class ExtendedPanel : public QObject, public ExtendedViewControls {
  Q_OBJECT

 public:
  // Builds the view, hidden, in `parent`'s column, the method boxes holding the host's methods at
  // the first. The source, the chart's model, the controller and what the host's functions refer
  // to must outlive the panel.
  ExtendedPanel(const YOfXSource& source, ChartModel& chart3, AxisSyncController& axes, ViewPanelHost host,
                QWidget* parent);

  // Joins the view's limit editors and Auto boxes to the axis controller.
  void BindAxisControls(AxisControls& controls) const;
  // The first set's load: `Series10` .. `Series15` drawn or hidden.
  void DrawAfterData1Load();

  // Handlers, named as the controls and events they serve.
  void SpeedButton5Click();  // "расширеный Y=F(x)" once the view is shown: the methods back to the first
  void ComboBox15Change();   // bound to all five lists
  void CB10_AClick();        // every "Правая ось" box of the view

 private:
  ExtendedControls Chart3Controls() const;

  ViewPanelHost host_;
  ExtendedYOfXView view_;
};

}  // namespace kovir::chart_views
