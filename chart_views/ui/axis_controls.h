#pragma once

#include <QObject>
#include <array>

#include "chart_views/axis_sync_controller.h"

class QCheckBox;

namespace kovir::chart_views {

class LimitEditor;

// Joins a window's limit editors and Auto boxes to the axis controller: what the user types or
// clicks goes to the controller (editors on every text change, boxes on `toggled`), and what the
// controller writes is shown without being sent back. Widgets bound before or after the
// controller's first writes show its current texts and states.
class AxisControls : public QObject {
  Q_OBJECT

 public:
  explicit AxisControls(AxisSyncController& controller, QObject* parent = nullptr);
  ~AxisControls() override;

  void Bind(AxisEditor editor, LimitEditor* widget);
  void Bind(AutoBox box, QCheckBox* widget);

  LimitEditor* Editor(AxisEditor editor) const { return editors_[static_cast<int>(editor)]; }
  QCheckBox* Box(AutoBox box) const { return boxes_[static_cast<int>(box)]; }

 private:
  void ShowEditorText(AxisEditor editor, const std::string& text);
  void ShowBoxChecked(AutoBox box, bool checked);

  AxisSyncController& controller_;
  std::array<LimitEditor*, AxisEditorCount> editors_{};
  std::array<QCheckBox*, AutoBoxCount> boxes_{};
};

}  // namespace kovir::chart_views
