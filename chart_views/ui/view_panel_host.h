#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "chart_views/chart_point.h"
#include "chart_views/parameter_views.h"
#include "chart_views/series_id.h"

namespace kovir::chart_views {

// What the view panels (six lines, Y=F(x), extended Y=F(x)) ask of the window that holds them,
// and the few rules in which one window's views differ from another's. The window fills it once; the
// panels keep a copy.
struct ViewPanelHost {
  // Whether "Не рисовать графики" is checked: a list change then plots nothing. A window without
  // that box leaves it empty.
  std::function<bool()> noGrafics;
  // The processing ranges and the limit variable the Y=F(x) views plot.
  std::function<YOfXRows()> plotRows;
  // A plot has been computed in full: the window's progress bar shows it done.
  std::function<void()> showPlotDone;
  // The points of the six-line view's line for the series its list chooses (none without one);
  // none for a series that stands for no loaded parameter (the line stays empty and the progress
  // bar as it was).
  std::function<std::optional<ChartPoints>(ChosenSeriesId series)> sixLine;
  // The names of the processing methods of the extended view's method boxes, item 0 the raw pairs.
  std::span<const std::string_view> methodNames;
  // When a view button redraws a line of the Y=F(x) views.
  RedrawRule redraw = RedrawRule::Always;
  // Whether the Y=F(x) views have a second data set: its lines' "DATA 2" and "D2" boxes.
  bool secondSet = false;
  // Whether a six-line list or "Видимость" box applies the chart's checked Auto boxes again.
  bool sixLineAutoAxesFollow = false;

  bool NoGrafics() const { return noGrafics && noGrafics(); }
};

}  // namespace kovir::chart_views
