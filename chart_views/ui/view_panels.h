#pragma once

#include <vector>

class QCheckBox;
class QWidget;

namespace kovir::chart_views {

class AxisControls;
class ExtendedPanel;
class LimitEditor;
class SixLinePanel;
class YOfXPanel;

// The three views the windows compose (six lines, Y=F(x), extended Y=F(x)), as a window holds
// them; the panels belong to the window's view area.
struct ViewPanels {
  SixLinePanel* sixLines = nullptr;
  YOfXPanel* yOfX = nullptr;
  ExtendedPanel* extended = nullptr;

  // Joins every view's limit editors and Auto boxes to the axis controller.
  void BindAxisControls(AxisControls& controls) const;
  // The axes' limit editors of the three views: `SpinEdit1` .. `SpinEdit18`.
  std::vector<LimitEditor*> AxisEditors() const;
  // The axes' Auto boxes `CheckBox1` .. `CheckBox9`.
  std::vector<QCheckBox*> AutoBoxes() const;
  // The "Видимость" boxes `CB1_V` .. `CB12_V` and the "Правая ось" boxes `CB1_A` .. `CB12_A`.
  std::vector<QCheckBox*> VisibleBoxes() const;
  std::vector<QCheckBox*> RightAxisBoxes() const;
  // What a load enables: the six-line lists, every "Видимость" and "Правая ось" box and the axes'
  // limit editors and Auto boxes.
  std::vector<QWidget*> ControlsEnabledByLoad() const;
};

}  // namespace kovir::chart_views
