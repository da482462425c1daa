/*
 * Gathers the controls of the three view panels into flat lists and passes axis binding on to each
 * panel. The lists run six-line, Y=F(x), extended, so a control's place follows its number. The
 * panel pointers are used without a null check, so all three must be set before a call.
 */
#include "chart_views/ui/view_panels.h"

#include <QCheckBox>
#include <QComboBox>

#include "chart_views/ui/extended_panel.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/six_line_panel.h"
#include "chart_views/ui/y_of_x_panel.h"

namespace kovir::chart_views {

void ViewPanels::BindAxisControls(AxisControls& controls) const {
  sixLines->BindAxisControls(controls);
  yOfX->BindAxisControls(controls);
  extended->BindAxisControls(controls);
}

std::vector<LimitEditor*> ViewPanels::AxisEditors() const {
  std::vector<LimitEditor*> editors;
  // The braced list compiles only while the three panels return one and the same type, here an
  // array of six editors.
  for (const auto& some : {sixLines->AxisEditors(), yOfX->AxisEditors(), extended->AxisEditors()}) {
    for (LimitEditor* editor : some) editors.push_back(editor);
  }
  return editors;
}

namespace {

// The boxes of the three views in their numbers' order.
template <class First, class Second, class Third>
std::vector<QCheckBox*> InOrder(const First& first, const Second& second, const Third& third) {
  // Each view has its own template parameter because the arrays may differ in length.
  std::vector<QCheckBox*> boxes;
  for (QCheckBox* box : first) boxes.push_back(box);
  for (QCheckBox* box : second) boxes.push_back(box);
  for (QCheckBox* box : third) boxes.push_back(box);
  return boxes;
}

}  // namespace

std::vector<QCheckBox*> ViewPanels::AutoBoxes() const {
  return InOrder(sixLines->AutoBoxes(), yOfX->AutoBoxes(), extended->AutoBoxes());
}

std::vector<QCheckBox*> ViewPanels::VisibleBoxes() const {
  return InOrder(sixLines->VisibleBoxes(), yOfX->VisibleBoxes(), extended->VisibleBoxes());
}

std::vector<QCheckBox*> ViewPanels::RightAxisBoxes() const {
  return InOrder(sixLines->RightAxisBoxes(), yOfX->RightAxisBoxes(), extended->RightAxisBoxes());
}

std::vector<QWidget*> ViewPanels::ControlsEnabledByLoad() const {
  std::vector<QWidget*> controls;
  const auto add = [&](const auto& widgets) {
    for (QWidget* widget : widgets) controls.push_back(widget);
  };
  // Only the six-line view's lists are added; the other views' lists are not in the result.
  add(sixLines->Lists());
  add(VisibleBoxes());
  add(RightAxisBoxes());
  add(AxisEditors());
  add(AutoBoxes());
  return controls;
}

}  // namespace kovir::chart_views
