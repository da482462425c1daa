// The keys and menu items of the big values, the gauges and the measurements, and how the
// window switches between those views. The views are big_values_panel, gauges_panel and
// measurements_panel.
#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/tform1.h"

namespace kovir::diagnostics {

void TForm1::AddGaugeMenuItems(QMenu* diagnosticsMenu) {
  N_Value = diagnosticsMenu->addAction(Utf8("Значения"));
  N_Value->setObjectName("N_Value");
  N_Value->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(N_Value, &QAction::triggered, this, &TForm1::Key_ValueClick);
  N_Monitor = diagnosticsMenu->addAction(Utf8("Монитор"));
  N_Monitor->setObjectName("N_Monitor");
  N_Monitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(N_Monitor, &QAction::triggered, this, &TForm1::Key_MonitorClick);
}

void TForm1::Key_ValueClick() {
  Panel37->Fill();
  program_.ShowView(ParameterView::BigValues);
}

void TForm1::Key_GraficClick() {
  Panel34->Key_GraficClick();
  program_.ShowView(ParameterView::Charts);
}

void TForm1::Key_MonitorClick() {
  Panel35->SetUp();
  program_.ShowView(ParameterView::Gauges);
  if (program_.Shown().gauges) Panel35->LayOut();
}

void TForm1::RefreshGaugeViewsForSelection() {
  const Screen& shown = program_.Shown();
  if (shown.bigValues) Panel37->Fill();
  if (shown.gauges) Panel35->SetUp();
  program_.EmptyViewsGiveWayToList(true);
}

void TForm1::EmptyGaugeViews() {
  // The big values give way to the (empty) list; the gauge panel stays, empty.
  const Screen& shown = program_.Shown();
  if (shown.bigValues) Panel37->Fill();
  if (shown.gauges) Panel35->HideGauges();
  program_.EmptyViewsGiveWayToList(false);
}

void TForm1::Key_IzmerClick() { program_.ShowView(ParameterView::Measurements); }

}  // namespace kovir::diagnostics
