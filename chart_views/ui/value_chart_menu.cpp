/*
 * Builds the popup menu of a chart of values and passes its items on to the marks, the statistics
 * functions and the axis controller of the setup. Two items mark the ends of a value range, and
 * the caption of the processing item follows the marks. Both statistics items also hand over the
 * span of the bottom axis.
 */
#include "chart_views/ui/value_chart_menu.h"

#include <QAction>
#include <QMenu>
#include <utility>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/parameter_views.h"
#include "chart_views/span_rounding.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"

namespace kovir::chart_views {

ValueChartMenu::ValueChartMenu(ChartView* chartView, ValueChartMenuSetup setup)
    : QObject(chartView), chartView_(chartView), setup_(std::move(setup)) {
  Menu = Named(new QMenu(chartView), setup_.menuName);
  new ChartPopup(chartView, Menu);
  // `k` picks both the slot in `Items` and the object name in the setup, so the two must keep one
  // order.
  const auto item = [&](std::size_t k, const char* caption, std::function<void()> handler) {
    Items[k] = Named(Menu->addAction(QString::fromUtf8(caption)), setup_.itemNames[k]);
    connect(Items[k], &QAction::triggered, this, std::move(handler));
  };
  // The popup's value is read inside the handler, when the item is triggered, not while the menu
  // is built.
  item(0, "Начальное значение", [this] { ValueMarkAt(true, PopupBottomValue()); });
  item(1, "Конечное значение", [this] { ValueMarkAt(false, PopupBottomValue()); });
  item(2, "Обработка от СТ до КН", [this] { ValueRangeStatisticsClick(); });
  item(3, "Значение", [this] { ValueStatisticsAt(PopupBottomValue()); });
  if (setup_.bottomLimits != nullptr) {
    item(4, "Минимальное значения по нижней оси", [this] { BottomLimitAt(false, PopupBottomValue()); });
    item(5, "Максимальное значения по нижней оси", [this] { BottomLimitAt(true, PopupBottomValue()); });
  }
  ProcessingItem = Items[2];
}

double ValueChartMenu::PopupBottomValue() const { return PopupValue(setup_.popupBottomValue, *chartView_); }

// Read from the model at each call, so a change of the axis limits counts at the next click.
std::int32_t ValueChartMenu::BottomAxisSpan() const {
  const AxisModel& bottom = setup_.model->Axis(AxisSide::Bottom);
  return AxisSpan(bottom.Minimum(), bottom.Maximum());
}

void ValueChartMenu::ValueMarkAt(bool start, double bottomAxisValue) {
  // The qualified name reaches the free function; without it the method would find itself. An
  // error is shown and the caption stays as it was.
  if (const auto error = chart_views::ValueMarkAt(*setup_.marks, *setup_.chart2, setup_.chart, start, bottomAxisValue)) {
    setup_.showMessage(*error);
    return;
  }
  ProcessingItem->setText(Text(setup_.marks->ProcessingCaption()));
}

void ValueChartMenu::ValueRangeStatisticsClick() { setup_.processValueRange(BottomAxisSpan()); }

void ValueChartMenu::ValueStatisticsAt(double bottomAxisValue) { setup_.processValue(bottomAxisValue, BottomAxisSpan()); }

void ValueChartMenu::BottomLimitAt(bool upper, double bottomAxisValue) {
  // Without an axis controller a direct call does nothing, just as the menu then has no such
  // items.
  if (setup_.bottomLimits == nullptr) return;
  setup_.bottomLimits->BottomLimitFromCursor(setup_.chart, upper ? AxisEnd::Upper : AxisEnd::Lower, bottomAxisValue);
}

}  // namespace kovir::chart_views
