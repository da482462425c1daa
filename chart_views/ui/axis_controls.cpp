/*
 * Passes limits and check marks between the bound widgets and the axis controller in both
 * directions. Bind shows the controller's current state and then connects the widget's signal; the
 * controller's own writes come back through the two callbacks set in the constructor.
 */
#include "chart_views/ui/axis_controls.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "chart_views/ui/limit_editor.h"

namespace kovir::chart_views {

AxisControls::AxisControls(AxisSyncController& controller, QObject* parent) : QObject(parent), controller_(controller) {
  controller_.SetDisplay(ControlsDisplay{
      [this](AxisEditor editor, const std::string& text) { ShowEditorText(editor, text); },
      [this](AutoBox box, bool checked) { ShowBoxChecked(box, checked); },
  });
}

// Both callbacks hold this object's address, so they are withdrawn here; the controller must
// therefore outlive this object.
AxisControls::~AxisControls() { controller_.SetDisplay({}); }

void AxisControls::Bind(AxisEditor editor, LimitEditor* widget) {
  editors_[static_cast<int>(editor)] = widget;
  widget->setObjectName(EditorRow(editor).name);
  ShowEditorText(editor, controller_.EditorText(editor));
  connect(widget, &LimitEditor::TextChanged, this,
          [this, editor](const QString& text) { controller_.EditorTextChanged(editor, text.toStdString()); });
}

void AxisControls::Bind(AutoBox box, QCheckBox* widget) {
  boxes_[static_cast<int>(box)] = widget;
  widget->setObjectName(BoxRow(box).name);
  ShowBoxChecked(box, controller_.BoxChecked(box));
  connect(widget, &QCheckBox::toggled, this, [this, box](bool checked) { controller_.BoxToggled(box, checked); });
}

void AxisControls::ShowEditorText(AxisEditor editor, const std::string& text) {
  LimitEditor* widget = editors_[static_cast<int>(editor)];
  // A write for an editor not yet bound is dropped here, and Bind later reads the text from the
  // controller.
  if (widget == nullptr) return;
  const QSignalBlocker quiet(widget);
  widget->SetText(text);
}

void AxisControls::ShowBoxChecked(AutoBox box, bool checked) {
  QCheckBox* widget = boxes_[static_cast<int>(box)];
  if (widget == nullptr) return;
  // Without the blocker `toggled` would hand the controller's own write back to it as a click.
  const QSignalBlocker quiet(widget);
  widget->setChecked(checked);
}

}  // namespace kovir::chart_views
