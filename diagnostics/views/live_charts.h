#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart_views/chart_model.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/views/xy_plot.h"

namespace kovir {

// The live charts of the parameter panel: the ticked (or hand-chosen) parameters against time,
// four points a second, as five separate charts or one common chart of six lines, or one
// parameter against another (y=F(x)).
//
// What it owns: the lines (every point since the line's last restart; a point's X is the tick it
// was taken in since then), the labels' texts and colours, the hand choice of lines,
// and one ChartModel per chart (`Chart1`..`Chart5` one series each, `Chart6` six, `Chart7` one)
// whose series hold only the points of the visible time window, so that the chart views redraw
// at most 60 points a line whatever the hour of points a line holds.
// What comes from outside: the ECU selection (rows, ticks, warning limits, and
// `chartChoiceActive`, which the ECU selection clears on every load), read at each call and
// never written: whether the lines are the user's own choice belongs to the selection's owner,
// and the charts tell it through `markHandChoice`.
// A row that no answer of the session in progress has written (`read` false) holds the zero of
// the start or an earlier session's value: its line takes no point and its label shows no value
// until the row is read, and the y=F(x) curve takes no pair while either of its rows is unread.
// The window shows the state after each call; nothing here waits or knows of widgets.
enum class ChartMode { Separate, Common, XY };

// A label's font colour; Default is the label's own (white on the charts' black).
enum class LabelColour { Default, Yellow, Green, Red };

struct ChartLabels {
  std::string name;
  std::string value;
  LabelColour nameColour = LabelColour::Default;
  LabelColour valueColour = LabelColour::Default;
};

inline constexpr int SeparateChartCount = 5;
inline constexpr int CommonLineCount = 6;
inline constexpr int TimeWindowTicks = 60;

// A row's point and value text in a time chart: kinds 0 and 2 the value and its general number
// text, kind 1 0 "НЕТ" or 1 "ДА"; nothing for any other kind.
struct TimePoint {
  double y = 0;
  std::string text;
};
std::optional<TimePoint> TimePointOf(const TRecord& row, char decimalSeparator);

// The legend strip under the common chart, for a strip `width` pixels wide: where each line's
// caption, name, value and "Правая ось" box go (lines 1-3 the left half, 4-6 the right half).
// A line takes two rows: its caption and name, then its box and value under the name, so that the
// name has the room of its half (at least half the strip less 164 pixels) and no text lies under
// another. The name starts at 60, or after a caption `captionWidth` wide that needs more. A value
// is never cut: where its half is too narrow for a value text `valueWidth` wide, the value ends at
// the half's edge and the box (`boxWidth` wide) makes room for it.
struct LegendPlace {
  int captionLeft = 0;
  int nameLeft = 0;
  int nameWidth = 0;
  int valueLeft = 0;
  int valueRight = 0;  // the value label ends here, just inside its half
  int boxLeft = 0;
  int top = 0;       // of the caption and the name
  int valueTop = 0;  // of the box and the value
};
inline constexpr int LegendRowHeight = 20;
// The strip's height: three lines of two rows.
inline constexpr int LegendHeight = 8 + 3 * (2 * LegendRowHeight + 4);
std::array<LegendPlace, CommonLineCount> LegendLayout(int width, int valueWidth = 0, int boxWidth = 0,
                                                      int captionWidth = 0);

class LiveCharts {
 public:
  // `markHandChoice(true)` when the user first chooses a line by hand, `(false)` when the lines
  // follow the ticks again.
  LiveCharts(const SelectedEcu& selected, std::function<void(bool)> markHandChoice,
             char decimalSeparator);
  LiveCharts(const LiveCharts&) = delete;
  LiveCharts& operator=(const LiveCharts&) = delete;

  ChartMode Mode() const { return mode_; }

  // "ГРАФИК": the separate charts (switching to them first), the lines follow the selection
  // again and restart. False when no parameter is ticked: the list is shown instead.
  bool ShowCharts();
  // The mode buttons; a switch re-lays the charts.
  void SwitchMode(ChartMode mode);
  // Restarts every chart and the y=F(x) memory and names the lines: after the selection while
  // the lines follow it, otherwise after the hand choice.
  void LayoutParameterViews();
  // "Выбор параметра" of line 1..6: true when the chooser opens for it. The first hand choice
  // points every line of the mode at row 0.
  bool BeginHandChoice(int line);
  // "OK" of the chooser: the line being chosen takes `row` (kept when there is none or it is not
  // a parameter of the ECU type), the separate mode shows `chartCount` charts (1..5).
  void ChooseLine(std::optional<int> row, int chartCount);
  // The re-setup after "OK": the charts of the mode restart with the chosen lines.
  void ApplyChosenLines();
  // "Правая ось" of line 1..6 of the common chart; kept across layouts and restarts.
  void SetRightAxis(int line, bool right);
  bool RightAxis(int line) const;
  // The y=F(x) axis lists changed: `verticalRow` (`CB_Graf_efx_x`), `horizontalRow`
  // (`CB_Graf_efx_y`), -1 for none. The curve starts again.
  void ChooseXYRows(int verticalRow, int horizontalRow);

  // One presentation tick of the visible mode; `limitsOn` is the warning-limit colouring switch.
  void Tick(bool limitsOn);
  // A session starts: nothing of the earlier one stays on show. Every line and the y=F(x) curve
  // start again empty and every value label is emptied; names, chosen lines and the mode stay.
  void ClearValues();

  // State shown by the window.
  int ChartLineBeingChosen() const { return chartLineBeingChosen_; }
  int ChartCount() const { return chartCount_; }
  std::int32_t ChartLineParam(int line) const { return chartLineParam_.at(static_cast<std::size_t>(line - 1)); }
  std::int32_t ChartTickCount() const { return chartTickCount_; }
  // How many of `Panel51`..`Panel55` are shown, from the top.
  int ShownSeparateCharts() const { return shownSeparateCharts_; }
  const ChartLabels& SeparateLabels(int chart) const { return separate_.at(static_cast<std::size_t>(chart - 1)).labels; }
  const ChartLabels& CommonLabels(int line) const { return common_.at(static_cast<std::size_t>(line - 1)).labels; }
  const std::vector<double>& SeparateLine(int chart) const { return separate_.at(static_cast<std::size_t>(chart - 1)).points; }
  const std::vector<double>& CommonLine(int line) const { return common_.at(static_cast<std::size_t>(line - 1)).points; }
  // The y=F(x) axes' rows, -1 for none.
  int XYVerticalRow() const { return xyVerticalRow_; }
  int XYHorizontalRow() const { return xyHorizontalRow_; }
  const XYPlot& XY() const { return xy_; }
  // `Chart1`..`Chart7`.
  chart_views::ChartModel& Chart(int number);
  const chart_views::ChartModel& Chart(int number) const;

 private:
  struct Line {
    std::vector<double> points;
    // The tick of the first point: a line whose row is read only after the others' starts where
    // its first reading was taken, not at the charts' start.
    std::int32_t firstTick = 0;
    ChartLabels labels;
  };

  bool ValidRow(std::int32_t row) const;
  std::vector<std::int32_t> FirstSelectedRows(int count) const;
  void RestartSeparate();
  void RestartCommon();
  void NameSeparate(int chart, std::int32_t row);
  void NameCommon(int line, std::int32_t row);
  void ApplyHandChoice();
  void ResetXY();
  void ShowXYTitles();
  // Adds the row's point to the line and writes its value text; false when the row's kind has
  // no point.
  bool Feed(Line& line, std::int32_t row);
  void TimeAxisStep(int firstChart, int lastChart);
  void ShowWindow(chart_views::ChartModel& chart, std::size_t series, const Line& line);
  void TickSeparate(bool limitsOn);
  void TickCommon(bool limitsOn);
  void TickXY();

  const SelectedEcu& selected_;
  std::function<void(bool)> markHandChoice_;
  char decimalSeparator_;
  ChartMode mode_ = ChartMode::Separate;
  int chartLineBeingChosen_ = 1;
  int chartCount_ = 5;
  std::array<std::int32_t, CommonLineCount> chartLineParam_{};
  std::int32_t chartTickCount_ = 0;
  int shownSeparateCharts_ = SeparateChartCount;
  std::array<Line, SeparateChartCount> separate_;
  std::array<Line, CommonLineCount> common_;
  int xyVerticalRow_ = -1;
  int xyHorizontalRow_ = -1;
  XYPlot xy_;
  std::array<std::unique_ptr<chart_views::ChartModel>, 7> charts_;
};

}  // namespace kovir
