#pragma once

#include "recording_analyser/ui/value_chart_panel.h"
#include "recording_analyser/loader_views.h"

class QCheckBox;
class QWidget;

namespace kovir::recording_analyser {

// The extended Y=F(x) view (`Panel14`, `Chart3`): the Y list `ComboBox11` against the X list
// `ComboBox15`, drawn by the three processing methods `ComboBox16` .. `ComboBox18`, each with its
// ДАТА2 series behind its "D2" box. What each handler draws is the core's ExtendedYOfXView.
class ExtendedPanel : public ValueChartPanel {
  Q_OBJECT

 public:
  // Builds the view, hidden, in `parent`'s column; `Panel14` and `Chart3` go into the context's
  // controls. The context's referents must outlive the panel.
  ExtendedPanel(const PanelContext& context, QWidget* parent);

  // The ДАТА1 load's drawing of `Series10` .. `Series15`.
  void DrawAfterData1Load();
  // "расширеный Y=F(x)" once the view is shown: the methods back to "Исходные данные".
  void SpeedButton5Click();
  void ComboBox15Change();  // bound to all five lists
  void CB10_AClick();       // every "Правая ось" box of the view

  QComboBox* ComboBox11 = nullptr;
  QComboBox* ComboBox15 = nullptr;
  QComboBox* ComboBox16 = nullptr;
  QComboBox* ComboBox17 = nullptr;
  QComboBox* ComboBox18 = nullptr;
  QCheckBox* CB_D2_2_1 = nullptr;
  QCheckBox* CB_D2_2_2 = nullptr;
  QCheckBox* CB_D2_2_3 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QAction* N13 = nullptr;

 protected:
  const QComboBox* XList() const override { return ComboBox15; }

 private:
  ExtendedControls Chart3Controls() const;

  ExtendedYOfXView view_;
};

}  // namespace kovir::recording_analyser
