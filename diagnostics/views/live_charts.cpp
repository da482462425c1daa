/*
 * Turns the current parameter values into chart lines, labels and axis ranges, one step per Tick.
 * A tick goes to the function of the visible mode; for the time charts it feeds the lines from
 * their rows, moves the time axis on and hands the charts the points inside the visible window. A
 * line stores its points without an X, which follows from the tick of its first point, so points
 * and tick counter have to restart together. The separate and the common charts share that one
 * counter, and a mode switch restarts both. Names are given when the charts are laid out, values
 * and colours on the ticks.
 */
#include "diagnostics/views/live_charts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/number_format.h"

namespace kovir {

using chart_views::AxisModel;
using chart_views::AxisSide;
using chart_views::ChartModel;
using chart_views::ChartPoints;
using chart_views::VerticalAxis;

namespace {

// Chart and line numbers count from 1 and the arrays behind them from 0, hence the `- 1` at the
// accesses. Numbers 1 to 5 are the separate charts.
constexpr int CommonChart = 6;
constexpr int XYChart = 7;

// A row's own range on a separate chart's left axis; a row whose minimum is not below its
// maximum has no range to show, and its axis scales itself to the points instead.
void SetLeftAxisToRow(AxisModel& axis, const TRecord* row) {
  if (row != nullptr && row->min < row->max) {
    axis.SetRange(row->min, row->max);
  } else {
    axis.SetAutomatic(true);
  }
}

// The axis keeps this range until the counter passes 60; up to then the curve grows into the empty
// part on the right.
void RestartTimeAxis(ChartModel& chart) { chart.Axis(AxisSide::Bottom).SetRange(0, TimeWindowTicks); }

// A value equal to a limit counts as inside: with limits 10 to 20, 20 is green and 21 is red.
LabelColour ValueColour(const TRecord& row, const ToleranceRow& limits) {
  const long double value = row.value;
  return value < limits.minimum || value > limits.maximum ? LabelColour::Red : LabelColour::Green;
}

}  // namespace

std::optional<TimePoint> TimePointOf(const TRecord& row, char decimalSeparator) {
  switch (row.displayKind) {
    case 0:
    case 2:
      return TimePoint{row.value, FormatShortestFloat(row.value, decimalSeparator)};
    case 1:
      // Yes/no rows are drawn as steps between 0 and 1, whatever non-zero number was sent: -3 and
      // 0.5 both plot at 1.
      return row.value == 0.0f ? TimePoint{0, "НЕТ"} : TimePoint{1, "ДА"};
    default:
      // Feed takes the empty result as no point for this tick and leaves the label's text as it
      // is.
      return std::nullopt;
  }
}

std::array<LegendPlace, CommonLineCount> LegendLayout(int width, int valueWidth, int boxWidth, int captionWidth) {
  const int half = static_cast<int>(Round(static_cast<long double>(width) / 2));
  std::array<LegendPlace, CommonLineCount> places{};
  for (int k = 0; k < CommonLineCount; ++k) {
    LegendPlace& place = places[static_cast<std::size_t>(k)];
    const bool right = k >= 3;
    const int start = right ? half : 0;
    const int end = right ? width : half;
    place.top = 8 + (2 * LegendRowHeight + 4) * (k % 3);
    place.valueTop = place.top + LegendRowHeight;
    place.captionLeft = start + 8;
    // A caption 56 wide in the left half moves the name from 60 to 8 + 56 + 4 = 68.
    place.nameLeft = std::max(start + 60, place.captionLeft + captionWidth + 4);
    // The name has its row to itself up to the half's edge.
    place.nameWidth = std::max(0, end - 8 - place.nameLeft);
    place.valueRight = end - 2;
    // The smaller of the two is the place further left, so a wide text grows leftwards from its
    // fixed right edge. With a half of 300 and a value 120 wide, 298 - 120 = 178 wins over the
    // usual 232, and a box 90 wide then goes to 178 - 4 - 90 = 84.
    place.valueLeft = std::min(end - 68, place.valueRight - valueWidth);
    place.boxLeft = std::min(end - 158, place.valueLeft - 4 - boxWidth);
  }
  return places;
}

// The selection is kept by reference and must outlive this object. The callback must hold a
// function, because calling an empty std::function throws.
LiveCharts::LiveCharts(const SelectedEcu& selected, std::function<void(bool)> markHandChoice,
                       char decimalSeparator)
    : selected_(selected),
      markHandChoice_(std::move(markHandChoice)),
      decimalSeparator_(decimalSeparator) {
  // All charts must exist before the first Chart() call below, which dereferences these pointers.
  for (int number = 1; number <= 7; ++number) {
    const std::size_t series = number == CommonChart ? CommonLineCount : 1;
    charts_[static_cast<std::size_t>(number - 1)] = std::make_unique<ChartModel>(series);
  }
  for (int number = 1; number <= CommonChart; ++number) RestartTimeAxis(Chart(number));
  // No row belongs to a separate chart yet, so its left axis scales itself until NameSeparate
  // finds a row with a range. The XY chart has a parameter on its bottom axis instead of the time,
  // so that axis scales itself too.
  for (int chart = 1; chart <= SeparateChartCount; ++chart) Chart(chart).Axis(AxisSide::Left).SetAutomatic(true);
  Chart(XYChart).Axis(AxisSide::Left).SetAutomatic(true);
  Chart(XYChart).Axis(AxisSide::Bottom).SetAutomatic(true);
}

// A number outside 1 to 7 throws std::out_of_range; 0 does so as well, since the cast turns -1
// into a huge index.
ChartModel& LiveCharts::Chart(int number) { return *charts_.at(static_cast<std::size_t>(number - 1)); }
const ChartModel& LiveCharts::Chart(int number) const {
  return *charts_.at(static_cast<std::size_t>(number - 1));
}

// The count is clamped to the table's size first, so a row accepted here can index `params`
// without another check. A negative count accepts no row.
bool LiveCharts::ValidRow(std::int32_t row) const {
  const std::int32_t count = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  return row >= 0 && row < count;
}

// Gives the rows in table order, whatever order they were ticked in, and drops ticked rows once
// `count` are found.
std::vector<std::int32_t> LiveCharts::FirstSelectedRows(int count) const {
  std::vector<std::int32_t> rows;
  const std::int32_t paramCount = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < paramCount && static_cast<int>(rows.size()) < count; ++r) {
    if (selected_.params[static_cast<std::size_t>(r)].selected) rows.push_back(r);
  }
  return rows;
}

// Points and counter go back together, because a point's X is its index plus the line's
// `firstTick`. That field needs no reset: Feed sets it with the first point of an empty line.
// Names and value texts stay as they are.
void LiveCharts::RestartSeparate() {
  chartTickCount_ = 0;
  for (int chart = 1; chart <= SeparateChartCount; ++chart) {
    separate_[static_cast<std::size_t>(chart - 1)].points.clear();
    Chart(chart).Clear(0);
    RestartTimeAxis(Chart(chart));
  }
}

void LiveCharts::RestartCommon() {
  chartTickCount_ = 0;
  for (int line = 1; line <= CommonLineCount; ++line) {
    common_[static_cast<std::size_t>(line - 1)].points.clear();
    Chart(CommonChart).Clear(static_cast<std::size_t>(line - 1));
  }
  RestartTimeAxis(Chart(CommonChart));
}

// Name and left axis change together, so a chart does not show one parameter against the range of
// another. A row that is not valid empties the name and lets the axis scale itself.
void LiveCharts::NameSeparate(int chart, std::int32_t row) {
  const TRecord* record = ValidRow(row) ? &selected_.params[static_cast<std::size_t>(row)] : nullptr;
  separate_[static_cast<std::size_t>(chart - 1)].labels.name = record != nullptr ? record->name : std::string();
  SetLeftAxisToRow(Chart(chart).Axis(AxisSide::Left), record);
}

// Sets no axis range, unlike NameSeparate: the six lines share the chart's two vertical axes.
void LiveCharts::NameCommon(int line, std::int32_t row) {
  common_[static_cast<std::size_t>(line - 1)].labels.name =
      ValidRow(row) ? selected_.params[static_cast<std::size_t>(row)].name : std::string();
}

// With a single parameter the horizontal row becomes -1, and TickXY then draws nothing.
void LiveCharts::ResetXY() {
  xyVerticalRow_ = ValidRow(0) ? 0 : -1;
  xyHorizontalRow_ = ValidRow(1) ? 1 : -1;
  ShowXYTitles();
  xy_.Reset();
}

void LiveCharts::ShowXYTitles() {
  const auto title = [this](int row) {
    return ValidRow(row) ? selected_.params[static_cast<std::size_t>(row)].name : std::string();
  };
  Chart(XYChart).Axis(AxisSide::Left).SetTitle(title(xyVerticalRow_));
  Chart(XYChart).Axis(AxisSide::Bottom).SetTitle(title(xyHorizontalRow_));
}

bool LiveCharts::ShowCharts() {
  if (mode_ != ChartMode::Separate) SwitchMode(ChartMode::Separate);
  // From here on TickSeparate feeds the charts by the ticked rows again, in the same order as the
  // names given below.
  markHandChoice_(false);
  RestartSeparate();
  const std::vector<std::int32_t> rows = FirstSelectedRows(SeparateChartCount);
  for (std::size_t k = 0; k < rows.size(); ++k) NameSeparate(static_cast<int>(k) + 1, rows[k]);
  // With nothing ticked the count becomes 5 and the false result tells the caller to show the
  // list. LayoutParameterViews sets 0 in the same situation.
  shownSeparateCharts_ = rows.empty() ? SeparateChartCount : static_cast<int>(rows.size());
  return !rows.empty();
}

// The mode has to be set first, because the layout names the lines of the mode it finds. Passing
// the current mode is therefore a full restart.
void LiveCharts::SwitchMode(ChartMode mode) {
  mode_ = mode;
  LayoutParameterViews();
}

void LiveCharts::LayoutParameterViews() {
  // Nothing of the old curves survives: every line, every time axis and the y=F(x) memory start
  // again.
  RestartSeparate();
  RestartCommon();
  Chart(XYChart).Clear(0);
  // Rows picked through ChooseXYRows are dropped here too: the axes go back to rows 0 and 1.
  ResetXY();
  if (mode_ == ChartMode::Common) {
    if (!selected_.chartChoiceActive) {
      // Lines beyond the ticked rows keep their names.
      const std::vector<std::int32_t> rows = FirstSelectedRows(CommonLineCount);
      for (std::size_t k = 0; k < rows.size(); ++k) NameCommon(static_cast<int>(k) + 1, rows[k]);
    } else {
      for (int line = 1; line <= CommonLineCount; ++line) NameCommon(line, ChartLineParam(line));
    }
  }
  if (mode_ == ChartMode::Separate) {
    if (!selected_.chartChoiceActive) {
      const std::vector<std::int32_t> rows = FirstSelectedRows(SeparateChartCount);
      for (std::size_t k = 0; k < rows.size(); ++k) NameSeparate(static_cast<int>(k) + 1, rows[k]);
      shownSeparateCharts_ = static_cast<int>(rows.size());
    } else {
      // The chosen lines go on being plotted; they are shown under their own names.
      for (int chart = 1; chart <= SeparateChartCount; ++chart) NameSeparate(chart, ChartLineParam(chart));
      shownSeparateCharts_ = chartCount_;
    }
  }
}

// The first call in a time mode ends the following of the ticks, points the lines at row 0 and
// restarts them. Later calls just change which line is being chosen, so earlier choices survive.
// This depends on the callback setting `chartChoiceActive`: while that stays false, each call
// resets the lines again.
bool LiveCharts::BeginHandChoice(int line) {
  if (line < 1 || line > CommonLineCount) return false;
  if (mode_ == ChartMode::Separate) {
    if (!selected_.chartChoiceActive) {
      markHandChoice_(true);
      chartCount_ = SeparateChartCount;
      // Resets the five entries the separate charts use; the sixth, for the common chart's last
      // line, keeps its row.
      std::fill(chartLineParam_.begin(), chartLineParam_.begin() + SeparateChartCount, 0);
      shownSeparateCharts_ = SeparateChartCount;
      RestartSeparate();
      for (int chart = 1; chart <= SeparateChartCount; ++chart) NameSeparate(chart, ChartLineParam(chart));
    }
  } else if (mode_ == ChartMode::Common) {
    if (!selected_.chartChoiceActive) {
      markHandChoice_(true);
      chartCount_ = SeparateChartCount;
      chartLineParam_.fill(0);
      RestartCommon();
      for (int k = 1; k <= CommonLineCount; ++k) NameCommon(k, ChartLineParam(k));
    }
  } else {
    return false;
  }
  chartLineBeingChosen_ = line;
  return true;
}

// Names and the number of shown charts follow in ApplyHandChoice, so the two calls belong
// together: while the hand choice is active, a tick between them would already add the new row's
// points to the old line.
void LiveCharts::ChooseLine(std::optional<int> row, int chartCount) {
  if (row && ValidRow(*row)) chartLineParam_[static_cast<std::size_t>(chartLineBeingChosen_ - 1)] = *row;
  chartCount_ = std::clamp(chartCount, 1, SeparateChartCount);
}

void LiveCharts::ApplyChosenLines() { ApplyHandChoice(); }

void LiveCharts::ApplyHandChoice() {
  if (mode_ == ChartMode::Separate) {
    RestartSeparate();
    for (int chart = 1; chart <= SeparateChartCount; ++chart) NameSeparate(chart, ChartLineParam(chart));
    shownSeparateCharts_ = chartCount_;
  } else if (mode_ == ChartMode::Common) {
    RestartCommon();
    for (int line = 1; line <= CommonLineCount; ++line) NameCommon(line, ChartLineParam(line));
  }
}

void LiveCharts::SetRightAxis(int line, bool right) {
  if (line < 1 || line > CommonLineCount) return;
  // The side is held by the chart's model alone, and no restart or layout here sets it back.
  Chart(CommonChart).SetVerticalAxis(static_cast<std::size_t>(line - 1), right ? VerticalAxis::Right : VerticalAxis::Left);
}

bool LiveCharts::RightAxis(int line) const {
  return Chart(CommonChart).VerticalAxisOf(static_cast<std::size_t>(line - 1)) == VerticalAxis::Right;
}

void LiveCharts::ChooseXYRows(int verticalRow, int horizontalRow) {
  Chart(XYChart).Clear(0);
  xyVerticalRow_ = ValidRow(verticalRow) ? verticalRow : -1;
  xyHorizontalRow_ = ValidRow(horizontalRow) ? horizontalRow : -1;
  ShowXYTitles();
  xy_.Reset();
}

// The result is false for an invalid or unread row too, so a caller colours a value only when a
// point was taken on this tick.
bool LiveCharts::Feed(Line& line, std::int32_t row) {
  if (!ValidRow(row)) return false;
  const TRecord& record = selected_.params[static_cast<std::size_t>(row)];
  if (!record.read) {
    // What the label shows before any data: nothing.
    line.labels.value.clear();
    return false;
  }
  const std::optional<TimePoint> point = TimePointOf(record, decimalSeparator_);
  if (!point) return false;
  // The first point fixes the X of the whole line: taken when the counter is 2, it puts index i at
  // X = 2 + i. Feed therefore has to run before TimeAxisStep raises the counter.
  if (line.points.empty()) line.firstTick = chartTickCount_;
  line.points.push_back(point->y);
  line.labels.value = point->text;
  return true;
}

// After the increment the newest point lies at the counter minus 1. The 61st tick moves the range
// to 1 to 60, the 70th to 10 to 69, which is sixty points each time.
void LiveCharts::TimeAxisStep(int firstChart, int lastChart) {
  ++chartTickCount_;
  if (chartTickCount_ <= TimeWindowTicks) return;
  for (int chart = firstChart; chart <= lastChart; ++chart) {
    Chart(chart).Axis(AxisSide::Bottom).SetRange(chartTickCount_ - TimeWindowTicks, chartTickCount_ - 1);
  }
}

void LiveCharts::ShowWindow(ChartModel& chart, std::size_t series, const Line& line) {
  // Only the points inside the time axis's range go to the chart: at most 61, however long the
  // line has grown.
  const AxisModel& time = chart.Axis(AxisSide::Bottom);
  const auto count = static_cast<std::ptrdiff_t>(line.points.size());
  const std::ptrdiff_t offset = line.firstTick;
  // Subtracting the first tick turns the axis limits into indexes. With the range 10 to 69, a line
  // begun at tick 0 gives 10 up to but excluding 70; one begun at tick 65 with five points gives
  // -55, clamped to 0, up to 5. An empty line gives an empty window.
  const auto first = std::clamp<std::ptrdiff_t>(
      static_cast<std::ptrdiff_t>(std::ceil(time.Minimum())) - offset, 0, count);
  const auto last = std::clamp<std::ptrdiff_t>(
      static_cast<std::ptrdiff_t>(std::floor(time.Maximum())) + 1 - offset, first, count);
  ChartPoints window;
  window.reserve(static_cast<std::size_t>(last - first));
  for (std::ptrdiff_t i = first; i < last; ++i) {
    window.push_back({static_cast<double>(offset + i), line.points[static_cast<std::size_t>(i)]});
  }
  chart.SetPoints(series, std::move(window));
}

void LiveCharts::TickSeparate(bool limitsOn) {
  // Colours are cleared first because unfed charts, rows without active limits and hand-chosen
  // lines get none below.
  for (Line& chart : separate_) chart.labels.valueColour = LabelColour::Default;
  if (!selected_.chartChoiceActive) {
    const std::vector<std::int32_t> rows = FirstSelectedRows(SeparateChartCount);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      Line& chart = separate_[k];
      const bool fed = Feed(chart, rows[k]);
      const ToleranceRow& limits = selected_.tolerances.at(static_cast<std::size_t>(rows[k]));
      if (fed && limitsOn && limits.active == 1) {
        chart.labels.valueColour = ValueColour(selected_.params[static_cast<std::size_t>(rows[k])], limits);
      }
    }
  } else {
    // Every chart is fed, also those the chosen chart count hides.
    for (int chart = 1; chart <= SeparateChartCount; ++chart) {
      Feed(separate_[static_cast<std::size_t>(chart - 1)], ChartLineParam(chart));
    }
  }
  // Stands between feeding and cutting the windows: the points need the number of this tick, and
  // the windows need the range already moved.
  TimeAxisStep(1, SeparateChartCount);
  for (int chart = 1; chart <= SeparateChartCount; ++chart) {
    ShowWindow(Chart(chart), 0, separate_[static_cast<std::size_t>(chart - 1)]);
  }
}

void LiveCharts::TickCommon(bool limitsOn) {
  for (Line& line : common_) {
    line.labels.nameColour = LabelColour::Default;
    line.labels.valueColour = LabelColour::Default;
  }
  if (!selected_.chartChoiceActive) {
    const std::vector<std::int32_t> rows = FirstSelectedRows(CommonLineCount);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      Line& line = common_[k];
      const bool fed = Feed(line, rows[k]);
      const ToleranceRow& limits = selected_.tolerances.at(static_cast<std::size_t>(rows[k]));
      // The name turns yellow as soon as the row has active limits, read or not; a red or green
      // value needs a point from this tick.
      if (limitsOn && limits.active == 1) {
        line.labels.nameColour = LabelColour::Yellow;
        if (fed) line.labels.valueColour = ValueColour(selected_.params[static_cast<std::size_t>(rows[k])], limits);
      }
    }
  } else {
    for (int line = 1; line <= CommonLineCount; ++line) {
      Feed(common_[static_cast<std::size_t>(line - 1)], ChartLineParam(line));
    }
  }
  TimeAxisStep(CommonChart, CommonChart);
  for (int line = 1; line <= CommonLineCount; ++line) {
    ShowWindow(Chart(CommonChart), static_cast<std::size_t>(line - 1), common_[static_cast<std::size_t>(line - 1)]);
  }
}

void LiveCharts::TickXY() {
  // With fewer than two parameters there is no pair of axes to plot.
  const std::int32_t paramCount = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  if (paramCount < 2 || !ValidRow(xyVerticalRow_) || !ValidRow(xyHorizontalRow_)) {
    Chart(XYChart).Clear(0);
    return;
  }
  const TRecord& horizontal = selected_.params[static_cast<std::size_t>(xyHorizontalRow_)];
  const TRecord& vertical = selected_.params[static_cast<std::size_t>(xyVerticalRow_)];
  // A pair with an unread side is no pair: the curve keeps what it has.
  if (!horizontal.read || !vertical.read) return;
  // The horizontal row's value goes in first, as the X of the pair.
  Chart(XYChart).SetPoints(0, xy_.Plot(horizontal.value, vertical.value));
}

// Adds to the restarts what they leave alone: the value texts and their colours.
void LiveCharts::ClearValues() {
  RestartSeparate();
  RestartCommon();
  Chart(XYChart).Clear(0);
  xy_.Reset();
  for (Line& chart : separate_) {
    chart.labels.value.clear();
    chart.labels.valueColour = LabelColour::Default;
  }
  for (Line& line : common_) {
    line.labels.value.clear();
    line.labels.valueColour = LabelColour::Default;
  }
}

// The modes that are not visible take no points. Their lines would have a gap after a return,
// which the restart in SwitchMode rules out.
void LiveCharts::Tick(bool limitsOn) {
  switch (mode_) {
    case ChartMode::Separate: TickSeparate(limitsOn); break;
    case ChartMode::Common: TickCommon(limitsOn); break;
    case ChartMode::XY: TickXY(); break;
  }
}

}  // namespace kovir
