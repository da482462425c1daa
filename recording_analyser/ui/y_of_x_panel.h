#pragma once

#include "recording_analyser/ui/value_chart_panel.h"
#include "recording_analyser/loader_views.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace kovir::recording_analyser {

// The Y=F(x) view (`Panel9`, `Chart2`): three Y lists against the X list `ComboBox8`, each with
// its ДАТА2 line when "DATA 2" is checked. What each handler draws is the core's YOfXView; the
// handlers read the controls, call it and show what comes back.
class YOfXPanel : public ValueChartPanel {
  Q_OBJECT

 public:
  // Builds the view, hidden, in `parent`'s column; `Panel9` and `Chart2` go into the context's
  // controls. The context's referents must outlive the panel.
  YOfXPanel(const PanelContext& context, QWidget* parent);

  // The ДАТА1 load's drawing of `Series7` .. `Series12`.
  void DrawAfterData1Load();
  // "Y=F(x)" once the view is shown.
  void SpeedButton4Click();
  void ComboBox8Change();
  // ComboBox7Change, ComboBox9Change, ComboBox10Change (line 0 .. 2).
  void YListChange(int line);
  void CB7_AClick();  // every "Правая ось" box of the view
  void CB_VClick(int line);  // CB7_VClick .. CB9_VClick (line 0 .. 2)
  void CB_D2_1Click();

  QComboBox* ComboBox7 = nullptr;
  QComboBox* ComboBox8 = nullptr;
  QComboBox* ComboBox9 = nullptr;
  QComboBox* ComboBox10 = nullptr;
  QCheckBox* CB_D2_1 = nullptr;  // "DATA 2"
  QLabel* LB_2_A = nullptr;
  QLabel* LB_2_B = nullptr;
  QLabel* LB_2_C = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* N7 = nullptr;

 protected:
  const QComboBox* XList() const override { return ComboBox8; }

 private:
  YOfXControls Chart2Controls() const;

  YOfXView view_;
};

}  // namespace kovir::recording_analyser
