/*
 * Turns the controls of three chart views into series points, shown flags, axis choices and sync
 * codes on the chart models and the axis controller. The Y=F(x) views read their pairs through
 * ReadPairs, either over a range with a limit or over every loaded row, and hand the result to a
 * series. Beside each first-set series they keep a record of the rows, parameters and method it
 * shows; the WhenChanged rule compares that record with the drawing now wanted. Points and record
 * therefore have to change together. Series of the second set have no such record.
 */
#include "chart_views/parameter_views.h"

#include "chart_views/processing_methods.h"

namespace kovir::chart_views {

namespace {

// Both codes are posted as the last step of a redraw, once points and shown flags are in place.
// DrawAfterData1Load and DrawForNewY post none.
constexpr int Chart2SyncCode = 7;
constexpr int Chart3SyncCode = 13;

// Reads one line's pairs over rows start..end of a set, judged by the limit variable on the first
// set's row of the same index (no range: every loaded row, no limit); none for a list without a
// selection or a second set not loaded.
using PairReader = ChartPoints (*)(const DataSetView&, std::int64_t, std::int64_t, std::size_t, std::size_t,
                                   const RowTest&);
ChartPoints ReadPairs(PairReader read, const YOfXSource& source, bool data1, ParameterColumn x, ParameterColumn y,
                      const YOfXRows* rows) {
  const DataSetView* set = data1 ? &source.Data1() : source.Data2();
  if (!x || !y || set == nullptr) return {};
  if (rows == nullptr) return read(*set, 0, set->LastLoadedRow(), *x, *y, {});
  const DataSetView& limitSet = source.Data1();
  const LimitVariable limit = rows->limit;
  // The test holds references to locals of this call, so a reader has to finish with it before it
  // returns.
  const auto passes = [&](std::int64_t row) { return RowPassesLimit(limit, limitSet, row); };
  return read(*set, data1 ? rows->start1 : rows->start2, data1 ? rows->end1 : rows->end2, *x, *y, passes);
}

// The pairs in row order, as the processing methods take them.
ChartPoints Pairs(const YOfXSource& source, bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows* rows) {
  return ReadPairs(&CollectPairs, source, data1, x, y, rows);
}

// The same pairs as a line as its series holds it: ordered by X, broken at the set's gaps.
ChartPoints PairLine(const YOfXSource& source, bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows* rows) {
  return ReadPairs(&YOfXLine, source, data1, x, y, rows);
}

// The rows of the first set a drawing reads; every empty range is the same drawing.
RowSpan Data1Rows(const YOfXSource& source, std::int64_t start, std::int64_t end) {
  // Ranges such as 5..3 and 9..2 both plot nothing; turning them into one default span makes their
  // records compare equal, so WhenChanged does not redraw an empty line as another empty line.
  const RowSpan rows = ReadableRows(source.Data1(), start, end);
  return rows.Empty() ? RowSpan{} : rows;
}

VerticalAxis AxisOf(bool rightAxis) { return rightAxis ? VerticalAxis::Right : VerticalAxis::Left; }

}  // namespace

void PutSeriesOnChosenAxes(ChartModel& chart, AxisSyncController& axes, int chartNumber, std::size_t first,
                           std::span<const bool> visible, std::span<const bool> rightAxis,
                           std::optional<std::size_t> follower) {
  // The shorter of the two spans ends the loop, so spans of different length are not read past
  // their end.
  for (std::size_t s = 0; s < visible.size() && s < rightAxis.size(); ++s) {
    if (!visible[s]) continue;  // a hidden series keeps its axis
    chart.SetVerticalAxis(first + s, AxisOf(rightAxis[s]));
    if (follower) chart.SetVerticalAxis(first + *follower + s, AxisOf(rightAxis[s]));
  }
  // Comes after the loop so that the Auto boxes are applied to the final assignment of series to
  // axes.
  axes.ReapplyAutoBoxes(chartNumber);
}

void AxesAutomaticForNewX(ChartModel& chart, AxisSyncController& axes, int chartNumber) {
  for (const AxisSide side : {AxisSide::Bottom, AxisSide::Left, AxisSide::Right}) chart.Axis(side).SetAutomatic(true);
  // Any chart number other than 2 selects the boxes and flags 7 to 9 of chart 3.
  const bool chart2 = chartNumber == 2;
  for (const AutoBox box : chart2 ? std::array{AutoBox::CheckBox4, AutoBox::CheckBox5, AutoBox::CheckBox6}
                                  : std::array{AutoBox::CheckBox7, AutoBox::CheckBox8, AutoBox::CheckBox9}) {
    // The model's axes, the boxes and the flags are set separately; changing one without the
    // others would leave them disagreeing about whether an axis is automatic.
    axes.SetBoxChecked(box, true);
  }
  for (const int flag : chart2 ? std::array{4, 5, 6} : std::array{7, 8, 9}) axes.SetAutoFlag(flag, true);
}

std::optional<std::string> ValueMarkAt(ValueMarks& marks, const ChartModel& chart2, int chart, bool start,
                                       double bottomAxisValue) {
  // These are the three first-set lines; second-set lines start at index 3 and do not count, even
  // if they are the only ones shown.
  const bool anyLineShown = chart2.Shown(Series7) || chart2.Shown(Series7 + 1) || chart2.Shown(Series7 + 2);
  return SetValueMark(marks, start ? ValueMark::Start : ValueMark::End, chart == 2, anyLineShown, bottomAxisValue);
}

// --- Six-line view ---

void SixLineView::Refill(std::size_t series, bool visible, bool rightAxis, ChartPoints points) {
  // Clearing and hiding come before the visibility check, so an unchecked line cannot keep the
  // curve of an earlier fill.
  chart_.Clear(series);
  chart_.SetShown(series, false);
  if (!visible) return;  // the line stays empty, off and on its axis
  chart_.SetPoints(series, std::move(points));
  chart_.SetShown(series, true);
  chart_.SetVerticalAxis(series, AxisOf(rightAxis));
}

void SixLineView::PutOnChosenAxes(std::span<const bool, 6> visible, std::span<const bool, 6> rightAxis) {
  PutSeriesOnChosenAxes(chart_, axes_, 1, 0, visible, rightAxis);
}

// --- Y=F(x) view ---

YOfXView::YOfXView(const YOfXSource& source, ChartModel& chart2, AxisSyncController& axes, RedrawRule rule)
    : source_(source), chart_(chart2), axes_(axes), rule_(rule) {}

// Passing the address of `rows` applies the range and the limit; the load passes a null pointer
// instead to get every row.
ChartPoints YOfXView::Line(bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows& rows) const {
  return PairLine(source_, data1, x, y, &rows);
}

// Method 0 stands for raw pairs, the one kind of line this view draws. Only the first set's range
// enters the record, because the record describes a first-set line.
YOfXDrawing YOfXView::Drawing(ParameterColumn y, const YOfXRows& rows, const YOfXControls& controls) const {
  return YOfXDrawing{Data1Rows(source_, rows.start1, rows.end1), controls.x, y, 0};
}

// The one place that writes this view's records. Setting first-set points elsewhere would leave a
// stale record, and a later Replot under WhenChanged could then keep the wrong curve.
void YOfXView::DrawData1(std::size_t line, const YOfXDrawing& drawing, ChartPoints points) {
  chart_.SetPoints(Series7 + line, std::move(points));
  drawn_[line] = drawing;
}

void YOfXView::DrawAfterData1Load(const YOfXControls& controls) {
  // Leaves before any record changes, so the records still describe the curves that remain on the
  // chart.
  if (controls.noGrafics) return;
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  // Recording the load as an explicit range lets a later Replot recognise it: with a last loaded
  // row of 99, a request for 0..99 with the same parameters matches and is not redrawn under
  // WhenChanged. The second set's zeros are not used by Drawing.
  const YOfXRows whole{0, static_cast<std::int32_t>(source_.Data1().LastLoadedRow()), 0, 0, {}};
  for (std::size_t line = 0; line < 3; ++line) {
    DrawData1(line, Drawing(controls.y[line], whole, controls),
              PairLine(source_, true, controls.x, controls.y[line], nullptr));
    chart_.SetShown(Series7 + line, true);
  }
}

void YOfXView::Replot(const YOfXControls& controls, const YOfXRows& rows) {
  for (std::size_t line = 0; line < 3; ++line) {
    const YOfXDrawing wanted = Drawing(controls.y[line], rows, controls);
    // An empty record compares unequal to any drawing, so a line not drawn yet is always plotted.
    // Skipping also bypasses SetShown, which is why a hidden line with current points stays
    // hidden.
    if (rule_ == RedrawRule::WhenChanged && drawn_[line] == wanted) continue;
    DrawData1(line, wanted, Line(true, controls.x, controls.y[line], rows));
    chart_.SetShown(Series7 + line, true);
  }
  // Posted once after the loop, even if every line was skipped.
  axes_.Post(Chart2SyncCode);
}

void YOfXView::DrawForNewX(const YOfXControls& controls, const YOfXRows& rows) {
  if (controls.noGrafics) return;
  AxesAutomaticForNewX(chart_, axes_, 2);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  for (std::size_t line = 0; line < 3; ++line) {
    DrawData1(line, Drawing(controls.y[line], rows, controls),
              Line(true, controls.x, controls.y[line], rows));
    // The second set's lines are filled even while "DATA 2" is off, so that ShowSecondSetLines has
    // to switch only their visibility. Without a loaded second set, Line returns no points and the
    // series becomes empty.
    chart_.SetPoints(Series16 + line, Line(false, controls.x, controls.y[line], rows));
    chart_.SetShown(Series7 + line, true);
    chart_.SetShown(Series16 + line, controls.data2);
  }
  axes_.Post(Chart2SyncCode);
}

void YOfXView::DrawForNewY(int line, const YOfXControls& controls, const YOfXRows& rows) {
  // The range check comes before the cast: a negative line turned into an unsigned index would run
  // far outside the arrays.
  if (controls.noGrafics || line < 0 || line > 2) return;
  const auto l = static_cast<std::size_t>(line);
  chart_.Axis(AxisSide::Bottom).SetAutomatic(true);
  chart_.Axis(AxisSide::Left).SetAutomatic(true);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  DrawData1(l, Drawing(controls.y[l], rows, controls), Line(true, controls.x, controls.y[l], rows));
  chart_.SetPoints(Series16 + l, Line(false, controls.x, controls.y[l], rows));
  chart_.SetShown(Series7 + l, true);
  chart_.SetShown(Series16 + l, true);
}

void YOfXView::PutOnChosenAxes(const YOfXControls& controls) {
  const bool data2Follows = controls.data2 && Data2Loaded();
  // The offset is 3 - 0 = 3, so the second-set line for series 2 is series 5. An empty follower
  // leaves the second set's lines on their present axes.
  PutSeriesOnChosenAxes(chart_, axes_, 2, Series7, controls.visible, controls.rightAxis,
                        data2Follows ? std::optional<std::size_t>(Series16 - Series7) : std::nullopt);
}

void YOfXView::ShowLine(int line, const YOfXControls& controls) {
  if (line < 0 || line > 2) return;
  const auto l = static_cast<std::size_t>(line);
  chart_.SetShown(Series7 + l, controls.visible[l]);
  // Both the checked box and a loaded second set are needed; otherwise the second line keeps its
  // present visibility.
  if (controls.data2 && Data2Loaded()) chart_.SetShown(Series16 + l, controls.visible[l]);
}

void YOfXView::ShowSecondSetLines(const YOfXControls& controls) {
  for (std::size_t line = 0; line < 3; ++line) chart_.SetShown(Series16 + line, controls.data2);
}

// --- Extended Y=F(x) view ---

ExtendedYOfXView::ExtendedYOfXView(const YOfXSource& source, ChartModel& chart3, AxisSyncController& axes,
                                   RedrawRule rule)
    : source_(source), chart_(chart3), axes_(axes), rule_(rule) {}

// Pairs keep their row order here, since the processing methods do their own sorting; raw curves
// come from PairLine instead.
ChartPoints ExtendedYOfXView::RawPairs(bool data1, ParameterColumn x, ParameterColumn y, const YOfXRows* rows) const {
  return Pairs(source_, data1, x, y, rows);
}

// The method is part of the record, so a method curve and a raw curve over the same rows and
// parameters count as different drawings.
YOfXDrawing ExtendedYOfXView::Drawing(int method, const YOfXRows& rows, const ExtendedControls& controls) const {
  return YOfXDrawing{Data1Rows(source_, rows.start1, rows.end1), controls.x, controls.y, method};
}

void ExtendedYOfXView::DrawAfterData1Load(const ExtendedControls& controls) {
  if (controls.noGrafics) return;
  // Read once and copied into every series whose method is 0.
  const ChartPoints raw = PairLine(source_, true, controls.x, controls.y, nullptr);
  const YOfXRows whole{0, static_cast<std::int32_t>(source_.Data1().LastLoadedRow()), 0, 0, {}};
  for (std::size_t s = 0; s < 3; ++s) {
    const bool rawMethod = controls.methods[s] == 0;
    chart_.SetPoints(Series10 + s, rawMethod ? raw : ChartPoints{});
    // A series left empty for a method gets no record, so ReplotRawPairs sees it as not raw and
    // fills it under either rule.
    drawn_[s] = rawMethod ? std::optional(Drawing(0, whole, controls)) : std::nullopt;
    chart_.SetShown(Series10 + s, true);
  }
  for (std::size_t s = 0; s < 3; ++s) chart_.SetShown(Series13 + s, false);
}

void ExtendedYOfXView::DrawByMethods(const ExtendedControls& controls, const YOfXRows& rows) {
  if (controls.noGrafics) return;
  AxesAutomaticForNewX(chart_, axes_, 3);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  chart_.Axis(AxisSide::Left).SetTitle(controls.yCaption);
  chart_.Axis(AxisSide::Right).SetTitle(controls.yCaption);

  // One pair list per data set (`PointPairs1`, `PointPairs2`); each method sorts it in place and
  // draws from it, the raw series show it sorted by X.
  const auto draw = [&](bool data1, std::size_t first) {
    // The three series share this list. The first method applied sorts it in place, and the stable
    // sort leaves it unchanged for the next, so the series do not affect one another.
    ChartPoints pairs = RawPairs(data1, controls.x, controls.y, &rows);
    const ChartPoints raw = PairLine(source_, data1, controls.x, controls.y, &rows);
    for (std::size_t s = 0; s < 3; ++s) {
      const int method = controls.methods[s];
      chart_.SetPoints(first + s, method == 0 ? raw : ApplyProcessingMethod(method, pairs));
      if (data1) drawn_[s] = Drawing(method, rows, controls);
    }
  };
  draw(true, Series10);
  // If no second set is loaded, the pair list is empty and each of its series receives no points,
  // which also removes curves left from before.
  draw(false, Series13);
  for (std::size_t s = 0; s < 3; ++s) {
    chart_.SetShown(Series10 + s, controls.visible[s]);
    chart_.SetShown(Series13 + s, controls.data2Visible[s]);
  }
  axes_.Post(Chart3SyncCode);
}

// Writes points and record together, and shows the series without looking at its box.
void ExtendedYOfXView::RedrawRaw(std::size_t series, const ExtendedControls& controls, const YOfXRows& rows) {
  chart_.SetPoints(Series10 + series, PairLine(source_, true, controls.x, controls.y, &rows));
  chart_.SetShown(Series10 + series, true);
  drawn_[series] = Drawing(0, rows, controls);
}

void ExtendedYOfXView::ReplotRawPairs(const ExtendedControls& controls, const YOfXRows& rows) {
  const bool wholeSet = rows.start1 == 0 && rows.end1 == source_.Data1().LastLoadedRow();
  for (std::size_t s = 0; s < 3; ++s) {
    // With a last loaded row of 99 under Always, a range of 10..99 redraws all three series, while
    // 0..99 redraws just those without raw pairs. Under WhenChanged a series without a record
    // differs from the wanted drawing and is redrawn.
    const bool redraw = rule_ == RedrawRule::WhenChanged ? drawn_[s] != Drawing(0, rows, controls)
                                                         : !wholeSet || !ShowsRawPairs(s);
    if (redraw) RedrawRaw(s, controls, rows);
  }
  axes_.Post(Chart3SyncCode);
}

void ExtendedYOfXView::PutOnChosenAxes(const ExtendedControls& controls) {
  // No follower is passed, which is what leaves the second set's series where they are.
  PutSeriesOnChosenAxes(chart_, axes_, 3, Series10, controls.visible, controls.rightAxis);
}

void ExtendedYOfXView::ShowLine(std::size_t series, bool checked) {
  // Indices 0 to 2 reach the first set and 3 to 5 the second, so 4 is the middle series of the
  // second set. Larger indices are ignored.
  if (series < 6) chart_.SetShown(Series10 + series, checked);
}

}  // namespace kovir::chart_views
