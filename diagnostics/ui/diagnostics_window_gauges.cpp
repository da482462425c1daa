// The menu items of the big values and the gauges. They do what the view keys of the parameter
// choice do (parameter_selection_panel); the views are big_values_panel and gauges_panel.
#include <QAction>
#include <QMenu>

#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_selection_panel.h"

namespace kovir::diagnostics {

void DiagnosticsWindow::AddGaugeMenuItems(QMenu* diagnosticsMenu) {
  N_Value = diagnosticsMenu->addAction(Utf8("Значения"));
  N_Value->setObjectName("N_Value");
  N_Value->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(N_Value, &QAction::triggered, this, [this] { parameterChoice_->Key_ValueClick(); });
  N_Monitor = diagnosticsMenu->addAction(Utf8("Монитор"));
  N_Monitor->setObjectName("N_Monitor");
  N_Monitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(N_Monitor, &QAction::triggered, this,
          [this] { parameterChoice_->Key_MonitorClick(); });
}

}  // namespace kovir::diagnostics
