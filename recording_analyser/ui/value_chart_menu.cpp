/*
 * Hangs a six-item popup menu on a value chart and carries each choice through to the value marks,
 * a results grid or the bottom axis. Items that need a value read it from the popup position when
 * triggered and hand it to a public method, so those methods also work with a value given
 * directly. Marks go into storage the targets hold by reference, and the range statistics read
 * them from there.
 */
#include "recording_analyser/ui/value_chart_menu.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "chart_views/span_rounding.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/view_layout.h"
#include "chart_views/parameter_views.h"
#include "platform/number_format.h"

namespace kovir::recording_analyser {

using chart_views::AxisSide;
using chart_views::Named;
using chart_views::Text;

// The chart view is the parent of both this object and the menu, so both are destroyed with it.
// The context is copied, but the targets still refer to the caller's objects.
ValueChartMenu::ValueChartMenu(const PanelContext& context, ValueMenuTargets targets, int chart,
                               chart_views::ChartView* chartView, const QComboBox* xList, const Names& names)
    : QObject(chartView), context_(context), targets_(targets), chart_(chart), chartView_(chartView), xList_(xList) {
  Menu = Named(new QMenu(chartView), names.menu);
  new chart_views::ChartPopup(chartView, Menu);
  // With this as the connection's context object, the handlers are disconnected when this object
  // is destroyed. The index k picks the object name and must stay within 0 to 5.
  const auto item = [&](std::size_t k, const char* caption, std::function<void()> handler) {
    QAction* action = Menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(names.items[k]);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
  };
  item(0, "Начальное значение", [this] { ValueMarkAt(true, PopupBottomValue()); });
  item(1, "Конечное значение", [this] { ValueMarkAt(false, PopupBottomValue()); });
  // Kept because ValueMarkAt rewrites its caption.
  ProcessingItem = item(2, "Обработка от СТ до КН", [this] { ValueRangeStatisticsClick(); });
  item(3, "Значение", [this] { ValueStatisticsAt(PopupBottomValue()); });
  item(4, "Минимальное значения по нижней оси", [this] { BottomLimitAt(false, PopupBottomValue()); });
  item(5, "Максимальное значения по нижней оси", [this] { BottomLimitAt(true, PopupBottomValue()); });
}

double ValueChartMenu::PopupBottomValue() const { return context_.popupBottomValue(*chartView_); }

void ValueChartMenu::ValueMarkAt(bool start, double bottomAxisValue) {
  chart_views::ValueMarks& marks = targets_.ProcessingValues;
  // The namespace is needed because the member of the same name hides the free function. Chart 2's
  // model is passed whichever chart has the menu, with chart_ as a separate argument. On an error
  // the caption stays as it was.
  if (const auto error = chart_views::ValueMarkAt(marks, context_.Chart(2), chart_, start, bottomAxisValue)) {
    context_.showMessage(*error);
    return;
  }
  ProcessingItem->setText(Text(marks.ProcessingCaption()));
}

void ValueChartMenu::ValueRangeStatisticsClick() {
  StatisticsResults& stats = targets_.statistics;
  // Read at the click, so the span follows the current axis limits: 10 and 50 give AxisSpan(10,
  // 50).
  const chart_views::AxisModel& bottom = context_.Chart(chart_).Axis(AxisSide::Bottom);
  context_.ShowGridUpdate(context_.controls.StringGrid4,
                          ValueRangeStatistics(context_.loader, targets_.ProcessingValues,
                                               chart_views::ChosenParameter(xList_),
                                               chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum()),
                                               stats.ColumnStats1, stats.ColumnStats2, NumberTextSeparator));
}

void ValueChartMenu::ValueStatisticsAt(double bottomAxisValue) {
  StatisticsResults& stats = targets_.statistics;
  const chart_views::AxisModel& bottom = context_.Chart(chart_).Axis(AxisSide::Bottom);
  // The second argument is false for chart 2 and true for chart 3.
  context_.ShowGridUpdate(context_.controls.StringGrid5,
                          recording_analyser::ValueStatisticsAt(
                              context_.loader, chart_ == 3, bottomAxisValue, chart_views::ChosenParameter(xList_),
                              chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum()), stats.ColumnStats1,
                              stats.ColumnStats2, NumberTextSeparator));
}

void ValueChartMenu::BottomLimitAt(bool upper, double bottomAxisValue) {
  context_.axes.BottomLimitFromCursor(chart_, upper ? chart_views::AxisEnd::Upper : chart_views::AxisEnd::Lower,
                                      bottomAxisValue);
}

}  // namespace kovir::recording_analyser
