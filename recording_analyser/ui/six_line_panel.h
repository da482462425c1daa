#pragma once

#include <QObject>
#include <array>

#include "chart_views/parameter_views.h"
#include "recording_analyser/ui/panel_context.h"

class QAction;
class QComboBox;
class QMenu;
class QWidget;

namespace kovir::recording_analyser {

// The six-line view "6-ть графиков" (`Panel1`): `Chart1` with lines 1 .. 6 (`Series1` ..
// `Series6`, `ComboBox1` .. `ComboBox6`, `CB1_A` .. `CB6_A`, `CB1_V` .. `CB6_V`) and its popup
// menu `PopupMenu1`: record marks, record values, processing ranges, bottom-axis limits.
class SixLinePanel : public QObject {
  Q_OBJECT

 public:
  // Builds the view in `parent`'s column (shown); `Panel1` and `Chart1` go into the context's
  // controls. The context must outlive the panel.
  SixLinePanel(const PanelContext& context, QWidget* parent);

  // Series1 .. Series6 of a ДАТА1 load: every row of each list's column, as stored.
  void DrawData1Lines();
  // The two halves of the lists under the chart, each half of `Panel3`'s width.
  void LayOutLists();

  // Handlers, named as the controls and events they serve.
  void PlotChart1Series(int line);  // PlotChart1Series1 .. PlotChart1Series6
  void ComboBoxChange(int line);    // ComboBox1Change .. ComboBox6Change
  void CB_VClick(int line);         // CB1_VClick .. CB6_VClick
  void CB1_AClick();                // every "Правая ось" box of the view
  void N1Click();   // "Стартовая позиция"
  void N2Click();   // "Конечная позиция"
  void N3Click();   // "Анализ (от CT до КН)"
  void N4Click();   // "Значения записи"
  void N9Click();   // processing range of ДАТА1: start
  void N10Click();  //   and stop
  void N21Click();  // processing range of ДАТА2: start
  void N22Click();  //   and stop
  void N16Click();  // bottom-axis lower limit from the pointer
  void N17Click();  // bottom-axis upper limit from the pointer

  // The list strip under the chart and its two halves.
  QWidget* Panel3 = nullptr;
  QWidget* Panel4 = nullptr;
  QWidget* Panel5 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N9 = nullptr;
  QAction* N10 = nullptr;
  QAction* N21 = nullptr;
  QAction* N22 = nullptr;
  QAction* N16 = nullptr;
  QAction* N17 = nullptr;

  std::array<QComboBox*, 6> Lists() const { return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}; }

 private:
  void BuildPopupMenu();
  double PopupBottomValue() const;
  void SetRangeFromPointer(chart_views::ProcessingRange& range, bool start, chart_views::LimitEditor* editor);

  PanelContext context_;
  chart_views::SixLineView lines_;
};

}  // namespace kovir::recording_analyser
