// The keys and menu items of the big values, the gauges and the measurements, and how the
// window switches between those views. The views are big_values_panel, gauges_panel and
// measurements_panel.
#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_list_panel.h"

namespace kovir::diagnostics {

void DiagnosticsWindow::AddGaugeMenuItems(QMenu* diagnosticsMenu) {
  N_Value = diagnosticsMenu->addAction(Utf8("Значения"));
  N_Value->setObjectName("N_Value");
  N_Value->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(N_Value, &QAction::triggered, this, &DiagnosticsWindow::Key_ValueClick);
  N_Monitor = diagnosticsMenu->addAction(Utf8("Монитор"));
  N_Monitor->setObjectName("N_Monitor");
  N_Monitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(N_Monitor, &QAction::triggered, this, &DiagnosticsWindow::Key_MonitorClick);
}

void DiagnosticsWindow::Key_ValueClick() {
  bigValuesView_->Fill();
  program_.ShowView(ParameterView::BigValues);
}

void DiagnosticsWindow::Key_GraficClick() {
  chartsView_->Key_GraficClick();
  program_.ShowView(ParameterView::Charts);
}

void DiagnosticsWindow::Key_MonitorClick() {
  gaugesView_->SetUp();
  program_.ShowView(ParameterView::Gauges);
  if (program_.Shown().gauges) gaugesView_->LayOut();
}

void DiagnosticsWindow::RefreshGaugeViewsForSelection() {
  const Screen& shown = program_.Shown();
  if (shown.bigValues) bigValuesView_->Fill();
  if (shown.gauges) gaugesView_->SetUp();
  program_.EmptyViewsGiveWayToList(true);
}

void DiagnosticsWindow::EmptyGaugeViews() {
  // The big values give way to the (empty) list; the gauge panel stays, empty.
  const Screen& shown = program_.Shown();
  if (shown.bigValues) bigValuesView_->Fill();
  if (shown.gauges) gaugesView_->HideGauges();
  program_.EmptyViewsGiveWayToList(false);
}

void DiagnosticsWindow::Key_IzmerClick() { program_.ShowView(ParameterView::Measurements); }

}  // namespace kovir::diagnostics
