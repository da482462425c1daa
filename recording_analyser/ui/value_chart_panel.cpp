/*
 * Gives a chart panel its popup menu and the actions behind it, leaving the derived class to
 * supply the X list. BuildPopupMenu has to run before a mark is set or a popup value is read,
 * because it fills in the chart view and menu item that those steps dereference. Marks and column
 * statistics live in the state reached through the context, so a mark set by one action is there
 * for the later range statistics.
 */
#include "recording_analyser/ui/value_chart_panel.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "chart_views/span_rounding.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/parameter_views.h"
#include "platform/number_format.h"

namespace kovir::recording_analyser {

using chart_views::AxisSide;
using chart_views::Named;
using chart_views::Text;

// Builds no menu; chartView_ and processingItem_ stay null until the derived class calls
// BuildPopupMenu with its chart.
ValueChartPanel::ValueChartPanel(const PanelContext& context, int chart, QObject* parent)
    : QObject(parent), context_(context), chart_(chart) {}

// The menu belongs to the chart, while the handlers are tied to the panel and are disconnected if
// the panel is destroyed first. The order of names.items must match the indices 0 to 5 used below.
QMenu* ValueChartPanel::BuildPopupMenu(chart_views::ChartView* chart, const PopupNames& names) {
  chartView_ = chart;
  auto* menu = Named(new QMenu(chart), names.menu);
  new chart_views::ChartPopup(chart, menu);
  const auto item = [&](std::size_t k, const char* caption, std::function<void()> handler) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(names.items[k]);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
  };
  // The popup value is read inside the handler, so each click uses the position of that moment and
  // not one from when the menu was built.
  item(0, "Начальное значение", [this] { ValueMarkAt(true, PopupBottomValue()); });
  item(1, "Конечное значение", [this] { ValueMarkAt(false, PopupBottomValue()); });
  processingItem_ = item(2, "Обработка от СТ до КН", [this] { ValueRangeStatisticsClick(); });
  item(3, "Значение", [this] { ValueStatisticsAt(PopupBottomValue()); });
  item(4, "Минимальное значения по нижней оси", [this] { BottomLimitAt(false, PopupBottomValue()); });
  item(5, "Максимальное значения по нижней оси", [this] { BottomLimitAt(true, PopupBottomValue()); });
  return menu;
}

double ValueChartPanel::PopupBottomValue() const { return context_.popupBottomValue(*chartView_); }

void ValueChartPanel::ValueMarkAt(bool start, double bottomAxisValue) {
  AnalysisState& state = context_.state;
  if (const auto error =
          chart_views::ValueMarkAt(state.ProcessingValues, context_.Chart(2), chart_, start, bottomAxisValue)) {
    context_.showMessage(*error);
    return;
  }
  // Reached only when the mark was accepted; an error has already returned with the old caption in
  // place.
  processingItem_->setText(Text(state.ProcessingValues.ProcessingCaption()));
}

void ValueChartPanel::ValueRangeStatisticsClick() {
  AnalysisState& state = context_.state;
  const chart_views::AxisModel& bottom = context_.Chart(chart_).Axis(AxisSide::Bottom);
  // The X list's index is passed on unchecked, and it is -1 when nothing is selected.
  context_.ShowGridUpdate(context_.controls.StringGrid4,
                          ValueRangeStatistics(context_.loader, state.ProcessingValues, XList()->currentIndex(),
                                               chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum()),
                                               state.ColumnStats1, state.ColumnStats2, NumberTextSeparator));
}

void ValueChartPanel::ValueStatisticsAt(double bottomAxisValue) {
  AnalysisState& state = context_.state;
  const chart_views::AxisModel& bottom = context_.Chart(chart_).Axis(AxisSide::Bottom);
  // Qualified because the member function hides the free one. This result goes to StringGrid5 and
  // the range result to StringGrid4, so neither overwrites the other.
  context_.ShowGridUpdate(context_.controls.StringGrid5,
                          recording_analyser::ValueStatisticsAt(
                              context_.loader, chart_ == 3, bottomAxisValue, XList()->currentIndex(),
                              chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum()), state.ColumnStats1,
                              state.ColumnStats2, NumberTextSeparator));
}

void ValueChartPanel::BottomLimitAt(bool upper, double bottomAxisValue) {
  // The fourth index's handler passes false and so sets the lower end; the fifth passes true for
  // the upper.
  context_.axes.BottomLimitFromCursor(chart_, upper ? chart_views::AxisEnd::Upper : chart_views::AxisEnd::Lower,
                                      bottomAxisValue);
}

}  // namespace kovir::recording_analyser
