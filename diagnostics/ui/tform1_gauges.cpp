// The keys and menu items of the big values, the gauges and the measurements, and how the
// window switches between those views. The views are big_values_panel, gauges_panel and
// measurements_panel.
#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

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
  HideMenuPanels();
  Panel3->show();
  Panel37->show();
  HideAll({Panel36, Panel35, Panel34, Panel38, Panel33});
  FillBigValues();
}

void TForm1::FillBigValues() {
  if (Panel37->Fill()) return;
  Panel37->hide();
  Panel33->show();
  Panel_MainMenu->hide();
}

void TForm1::Key_GraficClick() {
  const bool anyTicked = Panel34->Key_GraficClick();
  HideMenuPanels();
  Panel3->show();
  HideAll({Panel35, Panel36, Panel37});
  Panel34->show();
  Panel33->hide();
  Panel38->hide();
  if (!anyTicked) {
    Panel34->hide();
    Panel33->show();
  }
}

void TForm1::Key_MonitorClick() {
  HideMenuPanels();
  HideAll({Panel37, Panel36, Panel35, Panel38});
  Panel3->show();
  if (!SetUpGauges()) return;
  Panel35->show();
  HideAll({Panel33, Panel34, Panel36, Panel37});
  Panel35->LayOut();
}

bool TForm1::SetUpGauges() {
  if (Panel35->SetUp()) return true;
  Panel35->hide();
  Panel33->show();
  Panel_MainMenu->hide();
  return false;
}

void TForm1::RefreshGaugeViewsForSelection() {
  if (!Panel37->isHidden()) FillBigValues();
  if (!Panel35->isHidden()) SetUpGauges();
}

void TForm1::EmptyGaugeViews() {
  // The big values give way to the (empty) list; the gauge panel stays, empty.
  if (!Panel37->isHidden()) FillBigValues();
  if (!Panel35->isHidden()) {
    Panel35->HideGauges();
  }
}

void TForm1::Key_IzmerClick() {
  HideAll({Panel35, Panel36, Panel37, Panel34, Panel33});
  Panel38->show();
}

}  // namespace kovir::diagnostics
