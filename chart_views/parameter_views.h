#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/data_set_view.h"
#include "chart_views/marks_and_ranges.h"
#include "chart_views/series_id.h"
#include "chart_views/y_of_x.h"

namespace kovir::chart_views {

// The views over one or two data sets: the six-line view (`Chart1`), the Y=F(x) view (`Chart2`) and the
// extended Y=F(x) view (`Chart3`): what each of their handlers redraws, shows, hides and posts,
// worked on the charts' models and the axis controller. A view panel reads its controls into the
// structs below and calls the step its control's handler stands for; it shows the models and
// writes nothing back but what a step returns. Every plot is computed from the data sets in one pass, with no
// window events in between, so no handler runs inside another's plot.

// What the Y=F(x) views plot from: the first data set and the second when one is loaded (a
// program with one data set never has a second).
class YOfXSource {
 public:
  virtual ~YOfXSource() = default;
  virtual const DataSetView& Data1() const = 0;
  // None while no second set has been loaded since the first.
  virtual const DataSetView* Data2() const = 0;
};

// A parameter a view plots: the column it is in both data sets; none while its list has no
// selection or chooses nothing the sets hold.
using ParameterColumn = std::optional<std::size_t>;

// The "Правая ось" boxes of a view (what each view's `CB<n>_AClick` does): the visible series
// from `first` on move to the axis of their box (a hidden series keeps its axis until it is drawn
// again), and so do the series `follower` places after them when `follower` is given; then the
// chart's checked Auto boxes are applied again.
void PutSeriesOnChosenAxes(ChartModel& chart, AxisSyncController& axes, int chartNumber, std::size_t first,
                           std::span<const bool> visible, std::span<const bool> rightAxis,
                           std::optional<std::size_t> follower = std::nullopt);

// A new X on `Chart2` (chart 2) or `Chart3` (chart 3): the three axes automatic, their Auto boxes
// checked and their flags set.
void AxesAutomaticForNewX(ChartModel& chart, AxisSyncController& axes, int chartNumber);

// "Начальное значение" and "Конечное значение" of `Chart2` (chart 2: `N5`, `N6`) and `Chart3`
// (chart 3: `N11`, `N12`): SetValueMark, read on `Chart2` through its first shown line of the
// first set (`Series7` .. `Series9` of `chart2`). Returns the error to show, if any.
std::optional<std::string> ValueMarkAt(ValueMarks& marks, const ChartModel& chart2, int chart, bool start,
                                       double bottomAxisValue);

// The six-line view: six lines of one parameter against the record number each.
class SixLineView {
 public:
  // The chart's model (six series) and the controller must outlive the view.
  SixLineView(ChartModel& chart1, AxisSyncController& axes) : chart_(chart1), axes_(axes) {}

  // A line filled anew: emptied and made inactive first; when its "Видимость" box is checked it
  // gets `points`, is shown and put on the axis of its "Правая ось" box; an unchecked line stays
  // empty and off.
  void Refill(std::size_t series, bool visible, bool rightAxis, ChartPoints points);
  // A "Видимость" box (`CB1_VClick` .. `CB6_VClick`): the line shown or hidden, not redrawn.
  void ShowLine(std::size_t series, bool checked) { chart_.SetShown(series, checked); }
  // A "Правая ось" box of the view (`CB1_AClick`): the shown lines onto their boxes' axes.
  void PutOnChosenAxes(std::span<const bool, 6> visible, std::span<const bool, 6> rightAxis);

 private:
  ChartModel& chart_;
  AxisSyncController& axes_;
};

// The rows both views plot: the processing range of each data set (`ProcessingRangeStart1` ..
// `ProcessingRangeEnd2`, ends inclusive; an end below its start plots nothing; rows past a set's
// loaded rows are never read) and the limit variable, whose column is a column of the first set
// that judges the rows of both sets (left unchecked where a window has none).
struct YOfXRows {
  std::int32_t start1 = 0;
  std::int32_t end1 = 0;
  std::int32_t start2 = 0;
  std::int32_t end2 = 0;
  LimitVariable limit;
};

// When a view button ("Y=F(x)", "расширеный Y=F(x)") redraws a line: each time (Always), or
// only when the line no longer shows the rows, parameters and method asked for now, a line that
// does staying as it is, shown or hidden (WhenChanged). Each window says which rule it follows.
enum class RedrawRule { Always, WhenChanged };

// What a line of the first set shows: the rows read, the X and Y parameters and the method.
struct YOfXDrawing {
  RowSpan rows;
  ParameterColumn x;
  ParameterColumn y;
  int method = 0;
  friend bool operator==(const YOfXDrawing& a, const YOfXDrawing& b) {
    return a.rows.first == b.rows.first && a.rows.last == b.rows.last && a.x == b.x && a.y == b.y &&
           a.method == b.method;
  }
};

// `Chart2`'s series in its model: `Series7` .. `Series9` (first set), `Series16` .. `Series18`
// (second set; a chart without a second set has only the first three).
inline constexpr std::size_t Series7 = 0;
inline constexpr std::size_t Series16 = 3;

// The controls of `Panel11` as the handlers read them: the parameters the lists choose, the boxes.
struct YOfXControls {
  ParameterColumn x;                              // `ComboBox8`
  std::array<ParameterColumn, 3> y{};             // `ComboBox7`, `ComboBox9`, `ComboBox10`
  std::array<bool, 3> visible{true, true, true};  // `CB7_V`, `CB8_V`, `CB9_V`
  std::array<bool, 3> rightAxis{};                // `CB7_A`, `CB8_A`, `CB9_A`
  bool data2 = false;                             // `CB_D2_1` "DATA 2"
  bool noGrafics = false;                         // `No_Grafics` "Не рисовать графики"
  std::string xCaption;                           // `ComboBox8`'s text, the bottom axis title
};

class YOfXView {
 public:
  // The source, the chart's model and the controller must outlive the view.
  YOfXView(const YOfXSource& source, ChartModel& chart2, AxisSyncController& axes,
           RedrawRule rule = RedrawRule::Always);

  // The first set's load: `Series7` .. `Series9` drawn from every loaded row, no range and no
  // limit, the lines shown and the bottom axis titled; nothing with "Не рисовать графики"
  // checked. The second set's lines keep their points.
  void DrawAfterData1Load(const YOfXControls& controls);
  // "Y=F(x)": replots and shows the first set's lines (by the view's RedrawRule), whatever their
  // boxes and "Не рисовать графики" say; the second set's lines, the axes and the title stay;
  // posts code 7.
  void Replot(const YOfXControls& controls, const YOfXRows& rows);
  // A new X (`ComboBox8Change`): all lines replotted, the three axes automatic with their Auto
  // boxes checked and flags set, the first set's lines shown, the second set's shown only with
  // "DATA 2"; posts code 7.
  void DrawForNewX(const YOfXControls& controls, const YOfXRows& rows);
  // A new Y of line 0, 1 or 2 (`ComboBox7`, `ComboBox9`, `ComboBox10`): the pair of lines
  // replotted and both shown, whatever their boxes say; bottom and left axes automatic.
  void DrawForNewY(int line, const YOfXControls& controls, const YOfXRows& rows);
  // Any of the three "Правая ось" boxes (`CB7_AClick`): the shown lines onto their boxes' axes,
  // the second set's beside them while "DATA 2" is checked.
  void PutOnChosenAxes(const YOfXControls& controls);
  // A "Видимость" box (`CB7_VClick` .. `CB9_VClick`): the line shown or hidden, with its second
  // set's line while "DATA 2" is checked.
  void ShowLine(int line, const YOfXControls& controls);
  // "DATA 2" (`CB_D2_1Click`): the second set's lines shown or hidden.
  void ShowSecondSetLines(const YOfXControls& controls);

 private:
  YOfXDrawing Drawing(ParameterColumn y, const YOfXRows& rows, const YOfXControls& controls) const;
  void DrawData1(std::size_t line, const YOfXDrawing& drawing, ChartPoints points);
  // A line of the first (data1) or second set of `y` against `x` over the set's range.
  ChartPoints Line(bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows& rows) const;
  bool Data2Loaded() const { return source_.Data2() != nullptr; }

  const YOfXSource& source_;
  ChartModel& chart_;
  AxisSyncController& axes_;
  RedrawRule rule_;
  // What each line of the first set shows; none when it shows nothing a drawing asked for.
  std::array<std::optional<YOfXDrawing>, 3> drawn_;
};

// `Chart3`'s series in its model: `Series10` .. `Series12` (first set), `Series13` .. `Series15`
// (second set; a chart without a second set has only the first three).
inline constexpr std::size_t Series10 = 0;
inline constexpr std::size_t Series13 = 3;

// The controls of `Panel17`. A method box's index is the processing method of one series of the
// first set and the second set's series beside it.
struct ExtendedControls {
  ParameterColumn x;                              // `ComboBox15`
  ParameterColumn y;                              // `ComboBox11`
  std::array<int, 3> methods{};                   // `ComboBox16`, `ComboBox17`, `ComboBox18`
  std::array<bool, 3> visible{true, true, true};  // `CB10_V`, `CB11_V`, `CB12_V`
  std::array<bool, 3> rightAxis{};                // `CB10_A`, `CB11_A`, `CB12_A`
  std::array<bool, 3> data2Visible{};             // `CB_D2_2_1`, `CB_D2_2_2`, `CB_D2_2_3` "D2"
  bool noGrafics = false;
  std::string xCaption;  // `ComboBox15`'s text
  std::string yCaption;  // `ComboBox11`'s text
};

class ExtendedYOfXView {
 public:
  ExtendedYOfXView(const YOfXSource& source, ChartModel& chart3, AxisSyncController& axes,
                   RedrawRule rule = RedrawRule::Always);

  // The first set's load: `Series10` .. `Series12` cleared, those whose method box is at
  // "Исходные данные" filled with the raw pairs of every loaded row, all three shown; the second
  // set's series hidden. Nothing with "Не рисовать графики" checked.
  void DrawAfterData1Load(const ExtendedControls& controls);
  // Any of the five lists (`ComboBox15Change`): all series redrawn, each by its method, the
  // three axes automatic with their Auto boxes checked, titles from the lists, each series shown
  // exactly when its box is checked; posts code 13.
  void DrawByMethods(const ExtendedControls& controls, const YOfXRows& rows);
  // "расширеный Y=F(x)", after the window has set the method boxes back to "Исходные данные".
  // Always: when the first set's range is not the whole set, its three series are redrawn
  // raw from the range and shown; otherwise a series that still shows a method curve (or no
  // curve at all where its box now asks for the raw pairs) is redrawn raw and shown, and a
  // series that already holds the raw pairs stays as it is. WhenChanged: a series is redrawn raw
  // and shown when it does not show the raw pairs of the range and lists asked for now. The
  // second set's series are not touched. Posts code 13.
  void ReplotRawPairs(const ExtendedControls& controls, const YOfXRows& rows);
  // A "Правая ось" box (`CB10_AClick`): visible series of the first set move to the axis of their box; the second
  // set's series stay on the left axis.
  void PutOnChosenAxes(const ExtendedControls& controls);
  // `CB10_VClick` .. `CB12_VClick` (series 0 .. 2) and `CB_D2_2_1Click` .. `CB_D2_2_3Click`
  // (series 3 .. 5): the series shown when its box is checked.
  void ShowLine(std::size_t series, bool checked);

  // Whether a series of the first set holds the raw pairs of its range (not a method curve).
  bool ShowsRawPairs(std::size_t series) const {
    return series < drawn_.size() && drawn_[series] && drawn_[series]->method == 0;
  }

 private:
  ChartPoints RawPairs(bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows* rows) const;
  YOfXDrawing Drawing(int method, const YOfXRows& rows, const ExtendedControls& controls) const;
  void RedrawRaw(std::size_t series, const ExtendedControls& controls, const YOfXRows& rows);

  const YOfXSource& source_;
  ChartModel& chart_;
  AxisSyncController& axes_;
  RedrawRule rule_;
  // What each series of the first set shows; none when it shows no drawing (emptied, or left
  // empty by the load for a method).
  std::array<std::optional<YOfXDrawing>, 3> drawn_;
};

}  // namespace kovir::chart_views
