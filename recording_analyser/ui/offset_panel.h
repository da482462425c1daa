#pragma once

#include <QObject>
#include <functional>

#include "recording_analyser/offset_view.h"
#include "recording_analyser/ui/panel_context.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QWidget;

namespace kovir::recording_analyser {

// What the offset view reads and fills beyond its own controls.
struct OffsetPanelTargets {
  const QCheckBox* No_Grafics;    // "Не рисовать графики": a redraw plots nothing
  StatisticsResults& statistics;  // `ColumnStats1` keeps the third graph's variability
  // Shows the rows of "Анализ" (`N27`) on the page "Анализ".
  std::function<void(const StatsGrid&)> showAnalysis;
};

// The offset view "Со смещением" (`Panel4_A`, `Chart4`): three graphs, each from a start record of
// its own (`Panel4_S`), with axis editors of its own and the popup menu `PopupMenu4`. What each
// handler draws and computes is the core's OffsetView.
class OffsetPanel : public QObject {
  Q_OBJECT

 public:
  // Builds the view, hidden, in `parent`'s column. The context's and the targets' referents must
  // outlive the panel.
  OffsetPanel(const PanelContext& context, OffsetPanelTargets targets, QWidget* parent);

  // "Со смещением" once the view is shown.
  void SpeedButton7Click();
  // CB4_1Change .. CB4_3Change (graph 1 .. 3), also run by the start and stop editors.
  void RedrawGraph(int graph);
  // The start ("От") and stop ("До") editors of graph 1 .. 3.
  void OffsetEditorChange(int graph, bool start);
  void CB13_AClick();  // every "Правая ось" box of the view
  // "Точка начала графика 1" .. "3" (`N15`, `N23`, `N31`) at a bottom-axis value.
  void OffsetStartAt(int graph, double bottomAxisValue);
  void N27Click();  // "Анализ"

  QWidget* Panel4_A = nullptr;
  chart_views::ChartView* Chart4 = nullptr;
  QComboBox* CB4_1 = nullptr;
  QComboBox* CB4_2 = nullptr;
  QComboBox* CB4_3 = nullptr;
  // The curve types.
  QComboBox* CB4_1_1 = nullptr;
  QComboBox* CB4_2_1 = nullptr;
  QComboBox* CB4_3_1 = nullptr;
  // The axis editors and Auto boxes.
  chart_views::LimitEditor* SpinEdit4LMax = nullptr;
  chart_views::LimitEditor* SpinEdit4LMin = nullptr;
  chart_views::LimitEditor* SpinEdit4RMax = nullptr;
  chart_views::LimitEditor* SpinEdit4RMin = nullptr;
  chart_views::LimitEditor* SpinEdit4BMin = nullptr;
  chart_views::LimitEditor* SpinEdit4BMax = nullptr;
  QCheckBox* CB4_L_A = nullptr;
  QCheckBox* CB4_R_A = nullptr;
  QCheckBox* CB4_B_A = nullptr;
  chart_views::LimitEditor* SpinEdit4_1_Start = nullptr;
  chart_views::LimitEditor* SpinEdit4_1_Stop = nullptr;
  chart_views::LimitEditor* SpinEdit4_2_Start = nullptr;
  chart_views::LimitEditor* SpinEdit4_2_Stop = nullptr;
  chart_views::LimitEditor* SpinEdit4_3_Start = nullptr;
  chart_views::LimitEditor* SpinEdit4_3_Stop = nullptr;
  chart_views::LimitEditor* SpinEdit4_3 = nullptr;
  QCheckBox* CB13_V = nullptr;
  QCheckBox* CB14_V = nullptr;
  QCheckBox* CB15_V = nullptr;
  QCheckBox* CB13_A = nullptr;
  QCheckBox* CB14_A = nullptr;
  QCheckBox* CB15_A = nullptr;
  QMenu* PopupMenu4 = nullptr;

 private:
  QWidget* BuildGraphRows(QWidget* parent);
  void BuildPopupMenu();
  OffsetControls Chart4Controls() const;
  double PopupBottomValue() const;
  bool NoGrafics() const;

  PanelContext context_;
  OffsetPanelTargets targets_;
  OffsetView view_;
};

}  // namespace kovir::recording_analyser
