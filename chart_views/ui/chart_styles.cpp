/*
 * Gives each of the four charts its fixed colours and line widths. A style function first colours
 * the background, axes and titles, then hands StyleSeries a list in which the place of an entry is
 * the index of the series it styles.
 */
#include "chart_views/ui/chart_styles.h"

#include <initializer_list>
#include <utility>

#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_view.h"

namespace kovir::chart_views {
namespace {

using namespace chart_colours;

// A Y=F(x) chart of a steady engine is one spot: drawn as a mark this wide it is seen.
constexpr qreal PointMarkSize = 6;

void StyleSeries(ChartView& view, std::initializer_list<std::pair<QColor, int>> styles) {
  std::size_t series = 0;
  for (const auto& [colour, width] : styles) {
    // SetSeriesStyle throws for an index the view has no series for, so a model with three series
    // takes the first three of six styles.
    if (series >= view.Model().SeriesCount()) return;
    view.SetSeriesStyle(series++, colour, width);
  }
}

}  // namespace

void StyleChart1(ChartView& view) {
  view.SetChartColours(clSilver, clWhite, clWhite, clYellow);
  // Set on the model, because the view's refresh copies the model's titles over those of the drawn
  // axes.
  view.Model().Axis(AxisSide::Bottom).SetTitle("Запись");
  StyleSeries(view, {{clRed, 4}, {clGreen, 4}, {clYellow, 4}, {clBlue, 4}, {clWhite, 4}, {clGray, 4}});
}

void StyleChart2(ChartView& view) {
  view.SetChartColours(clBlack, clWhite, clWhite, clWhite);
  StyleSeries(view, {{clRed, 5}, {clBlue, 5}, {clYellow, 5}, {clGreen, 4}, {clWhite, 4}, {clGray, 4}});
  view.ShowPointMarks(PointMarkSize);
}

void StyleChart3(ChartView& view) {
  view.SetChartColours(clBlack, clWhite, clWhite, clWhite);
  StyleSeries(view, {{clRed, 4}, {clBlue, 4}, {clYellow, 4}, {clGreen, 4}, {clWhite, 4}, {clGray, 4}});
  view.ShowPointMarks(PointMarkSize);
}

void StyleChart4(ChartView& view) {
  view.SetChartColours(clBlack, clWhite, clWhite, clWhite);
  StyleSeries(view, {{clRed, 4}, {clBlue, 4}, {clYellow, 4}});
}

}  // namespace kovir::chart_views
