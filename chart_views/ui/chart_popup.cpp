/*
 * Opens a chart's menu at a right click and keeps the clicked axis value for its items. The custom
 * policy makes Qt send a signal instead of handling the click itself; PopupValue later finds the
 * popup among the chart's direct children.
 */
#include "chart_views/ui/chart_popup.h"

#include <QMenu>

#include "chart_views/ui/chart_view.h"

namespace kovir::chart_views {

ChartPopup::ChartPopup(ChartView* chart, QMenu* menu) : QObject(chart), chart_(chart), menu_(menu) {
  chart->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(chart, &QWidget::customContextMenuRequested, this, &ChartPopup::OpenAt);
}

const ChartPopup* ChartPopup::Of(const ChartView& chart) {
  return chart.findChild<const ChartPopup*>(QString(), Qt::FindDirectChildrenOnly);
}

void ChartPopup::OpenAt(const QPoint& position) {
  bottomValue_ = chart_->BottomAxisValueAt(position.x());
  menu_->popup(chart_->mapToGlobal(position));
}

double PopupValue(const PopupBottomValue& choice, ChartView& chart) {
  if (choice) return choice(chart);
  const ChartPopup* popup = ChartPopup::Of(chart);
  return popup != nullptr ? popup->BottomValue() : 0.0;
}

}  // namespace kovir::chart_views
