/*
 * Fills, shows and moves between axes the series of two charts that plot one table column against
 * another. The plotting handlers turn list items into columns, collect the row pairs through
 * `Pairs`, and hand sorted or processed lists to the chart model; the remaining handlers change
 * only visibility or axes and leave the points alone. Both views share the loader and the axis
 * controller. The extended view also remembers which ДАТА1 series hold raw pairs, and a later
 * redraw relies on that.
 */
#include "recording_analyser/y_of_x_views.h"

#include <optional>

#include "analyser_views/processing_methods.h"
#include "recording_analyser/chart_data_set.h"

namespace kovir::recording_analyser {

using analyser_views::AutoBox;
using analyser_views::AxisSide;
using analyser_views::ChartPoints;
using analyser_views::VerticalAxis;

namespace {

// Handed to `Post` as the last step of a handler, once the new points and visibility are in the
// model.
constexpr int Chart2SyncCode = 7;
constexpr int Chart3SyncCode = 13;

// The column a ДАТА1 list item (`ComboBox7` .. `ComboBox11`, `ComboBox15`) stands for; none
// without a selection or for an item of an earlier load.
std::optional<std::size_t> ListColumn(const DataSetLoader& loader, int item) {
  // The sign is tested before the cast, so -1 never becomes a huge unsigned index. With 10 items,
  // 0 to 9 pass and 10 gives none.
  if (item < 0 || static_cast<std::size_t>(item) >= loader.Data1ListItems().size()) return std::nullopt;
  return loader.Data1ItemColumn(static_cast<std::size_t>(item));
}

// The pairs of one line in row order over rows start..end of a set, judged by the limit variable
// on ДАТА1's row of the same index; none for a list without a selection.
ChartPoints Pairs(const DataSetLoader& loader, bool data1, int xItem, int yItem, const YOfXRows* rows) {
  // Both items are looked up in ДАТА1's list even when the pairs come from ДАТА2, so one selection
  // addresses the same columns in both sets.
  const auto x = ListColumn(loader, xItem);
  const auto y = ListColumn(loader, yItem);
  if (!x || !y) return {};
  const ChartDataSet set(data1 ? loader.Data1() : loader.Data2());
  // Null `rows` means every loaded row and no limit test, which is what the drawing after a load
  // needs.
  if (rows == nullptr) return analyser_views::CollectPairs(set, 0, set.LastLoadedRow(), *x, *y);
  // The limit is read from ДАТА1 whichever set is plotted: row 40 of ДАТА2 is kept or dropped by
  // row 40 of ДАТА1.
  const ChartDataSet limitSet(loader.Data1());
  const analyser_views::LimitVariable limit = rows->limit;
  const auto passes = [&](std::int64_t row) { return analyser_views::RowPassesLimit(limit, limitSet, row); };
  return analyser_views::CollectPairs(set, data1 ? rows->start1 : rows->start2, data1 ? rows->end1 : rows->end2,
                                      *x, *y, passes);
}

}  // namespace

YOfXView::YOfXView(const DataSetLoader& loader, analyser_views::ChartModel& chart2,
                   analyser_views::AxisSyncController& axes)
    : loader_(loader), chart_(chart2), axes_(axes) {}

ChartPoints YOfXView::Line(bool data1, int xItem, int yItem, const YOfXRows& rows) const {
  // Callers check that ДАТА2 has columns before they ask for one of its lines.
  return analyser_views::SortedForChart(Pairs(loader_, data1, xItem, yItem, &rows));
}

void YOfXView::DrawAfterData1Load(const YOfXControls& controls) {
  if (controls.noGrafics) return;
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  for (std::size_t line = 0; line < 3; ++line) {
    chart_.SetPoints(Series7 + line, analyser_views::SortedForChart(
                                         Pairs(loader_, true, controls.xItem, controls.yItems[line], nullptr)));
    chart_.SetShown(Series7 + line, true);
  }
}

void YOfXView::SpeedButton4Click(const YOfXControls& controls, const YOfXRows& rows) {
  for (std::size_t line = 0; line < 3; ++line) {
    chart_.SetPoints(Series7 + line, Line(true, controls.xItem, controls.yItems[line], rows));
    chart_.SetShown(Series7 + line, true);
  }
  axes_.Post(Chart2SyncCode);
}

void YOfXView::ComboBox8Change(const YOfXControls& controls, const YOfXRows& rows) {
  if (controls.noGrafics) return;
  for (const AxisSide side : {AxisSide::Bottom, AxisSide::Left, AxisSide::Right}) chart_.Axis(side).SetAutomatic(true);
  for (const AutoBox box : {AutoBox::CheckBox4, AutoBox::CheckBox5, AutoBox::CheckBox6}) axes_.SetBoxChecked(box, true);
  // The flags carry the same numbers as the boxes checked just above; the controller takes box and
  // flag in separate calls.
  for (const int flag : {4, 5, 6}) axes_.SetAutoFlag(flag, true);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  const bool data2Loaded = loader_.Data2ColumnCount() > 0;
  for (std::size_t line = 0; line < 3; ++line) {
    chart_.SetPoints(Series7 + line, Line(true, controls.xItem, controls.yItems[line], rows));
    // Without ДАТА2 columns the series gets an empty list instead of being skipped, so no points
    // of the previous X stay behind.
    chart_.SetPoints(Series16 + line, data2Loaded ? Line(false, controls.xItem, controls.yItems[line], rows)
                                                  : ChartPoints{});
    chart_.SetShown(Series7 + line, true);
    chart_.SetShown(Series16 + line, controls.data2);
  }
  axes_.Post(Chart2SyncCode);
}

void YOfXView::YListChange(int line, const YOfXControls& controls, const YOfXRows& rows) {
  // The range test must precede the cast and the array accesses below, which do no checking of
  // their own.
  if (controls.noGrafics || line < 0 || line > 2) return;
  const auto l = static_cast<std::size_t>(line);
  chart_.Axis(AxisSide::Bottom).SetAutomatic(true);
  chart_.Axis(AxisSide::Left).SetAutomatic(true);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  chart_.SetPoints(Series7 + l, Line(true, controls.xItem, controls.yItems[l], rows));
  chart_.SetPoints(Series16 + l, loader_.Data2ColumnCount() > 0
                                     ? Line(false, controls.xItem, controls.yItems[l], rows)
                                     : ChartPoints{});
  chart_.SetShown(Series7 + l, true);
  chart_.SetShown(Series16 + l, true);
}

void YOfXView::CB7_AClick(const YOfXControls& controls) {
  // The ДАТА2 lines follow only while they are switched on and loaded; otherwise they keep their
  // present axis.
  const bool data2Follows = controls.data2 && loader_.Data2ColumnCount() > 0;
  for (std::size_t line = 0; line < 3; ++line) {
    if (!controls.visible[line]) continue;  // a hidden line keeps its axis
    const VerticalAxis axis = controls.rightAxis[line] ? VerticalAxis::Right : VerticalAxis::Left;
    chart_.SetVerticalAxis(Series7 + line, axis);
    if (data2Follows) chart_.SetVerticalAxis(Series16 + line, axis);
  }
  // Runs after the loop, when the visible lines already sit on their new axes.
  axes_.ReapplyAutoBoxes(2);
}

void YOfXView::VisibilityClick(int line, const YOfXControls& controls) {
  if (line < 0 || line > 2) return;
  const auto l = static_cast<std::size_t>(line);
  chart_.SetShown(Series7 + l, controls.visible[l]);
  if (controls.data2 && loader_.Data2ColumnCount() > 0) chart_.SetShown(Series16 + l, controls.visible[l]);
}

void YOfXView::CB_D2_1Click(const YOfXControls& controls) {
  // Only `data2` decides here; the visibility boxes of the single lines are not consulted.
  for (std::size_t line = 0; line < 3; ++line) chart_.SetShown(Series16 + line, controls.data2);
}

ExtendedYOfXView::ExtendedYOfXView(const DataSetLoader& loader, analyser_views::ChartModel& chart3,
                                   analyser_views::AxisSyncController& axes)
    : loader_(loader), chart_(chart3), axes_(axes) {}

// Returns the pairs in row order, unsorted, because the processing methods start from them;
// callers sort for a raw plot.
ChartPoints ExtendedYOfXView::RawPairs(bool data1, int xItem, int yItem, const YOfXRows* rows) const {
  return Pairs(loader_, data1, xItem, yItem, rows);
}

void ExtendedYOfXView::DrawAfterData1Load(const ExtendedControls& controls) {
  if (controls.noGrafics) return;
  // Collected and sorted once, then shared by each series whose method is 0.
  const ChartPoints raw = analyser_views::SortedForChart(RawPairs(true, controls.xItem, controls.yItem, nullptr));
  for (std::size_t s = 0; s < 3; ++s) {
    const bool rawMethod = controls.methods[s] == 0;
    // Methods {0, 3, 0} fill the first and third series, empty the second and leave `rawShown_` as
    // {true, false, true}.
    chart_.SetPoints(Series10 + s, rawMethod ? raw : ChartPoints{});
    rawShown_[s] = rawMethod;
    chart_.SetShown(Series10 + s, true);
  }
  for (std::size_t s = 0; s < 3; ++s) chart_.SetShown(Series13 + s, false);
}

void ExtendedYOfXView::ComboBox15Change(const ExtendedControls& controls, const YOfXRows& rows) {
  if (controls.noGrafics) return;
  for (const AxisSide side : {AxisSide::Bottom, AxisSide::Left, AxisSide::Right}) chart_.Axis(side).SetAutomatic(true);
  for (const AutoBox box : {AutoBox::CheckBox7, AutoBox::CheckBox8, AutoBox::CheckBox9}) axes_.SetBoxChecked(box, true);
  for (const int flag : {7, 8, 9}) axes_.SetAutoFlag(flag, true);
  chart_.Axis(AxisSide::Bottom).SetTitle(controls.xCaption);
  chart_.Axis(AxisSide::Left).SetTitle(controls.yCaption);
  chart_.Axis(AxisSide::Right).SetTitle(controls.yCaption);

  // One pair list per data set (`PointPairs1`, `PointPairs2`); each method sorts it in place and
  // draws from it, the raw series show it sorted by X.
  const auto draw = [&](bool data1, std::size_t first) {
    ChartPoints pairs;
    // With no ДАТА2 columns the list stays empty, and the loop below then overwrites the old ДАТА2
    // points.
    if (data1 || loader_.Data2ColumnCount() > 0) pairs = RawPairs(data1, controls.xItem, controls.yItem, &rows);
    // A separate sorted list, taken before any method reorders `pairs`, so the raw series do not
    // depend on which methods ran earlier.
    const ChartPoints raw = analyser_views::SortedForChart(pairs);
    for (std::size_t s = 0; s < 3; ++s) {
      const int method = controls.methods[s];
      chart_.SetPoints(first + s, method == 0 ? raw : analyser_views::ApplyProcessingMethod(method, pairs));
      // The flags describe ДАТА1 series only, so the ДАТА2 pass must not overwrite them.
      if (data1) rawShown_[s] = method == 0;
    }
  };
  draw(true, Series10);
  draw(false, Series13);
  for (std::size_t s = 0; s < 3; ++s) {
    chart_.SetShown(Series10 + s, controls.visible[s]);
    chart_.SetShown(Series13 + s, controls.data2Visible[s]);
  }
  axes_.Post(Chart3SyncCode);
}

// `series` must be 0 to 2: it indexes `rawShown_` unchecked, and 3 would address a ДАТА2 series.
void ExtendedYOfXView::RedrawRaw(std::size_t series, const ExtendedControls& controls, const YOfXRows& rows) {
  chart_.SetPoints(Series10 + series,
                   analyser_views::SortedForChart(RawPairs(true, controls.xItem, controls.yItem, &rows)));
  chart_.SetShown(Series10 + series, true);
  rawShown_[series] = true;
}

void ExtendedYOfXView::SpeedButton5Click(const ExtendedControls& controls, const YOfXRows& rows) {
  // Both ends must match: with last row 999, 0..999 counts as the whole recording and 1..999 does
  // not.
  const bool wholeRecording = rows.start1 == 0 && rows.end1 == loader_.Data1().LastRow();
  for (std::size_t s = 0; s < 3; ++s) {
    // For the whole recording with `rawShown_` {true, false, true}, only the second series is
    // redrawn; a narrower range redraws all three.
    if (!wholeRecording || !rawShown_[s]) RedrawRaw(s, controls, rows);
  }
  axes_.Post(Chart3SyncCode);
}

void ExtendedYOfXView::CB10_AClick(const ExtendedControls& controls) {
  for (std::size_t s = 0; s < 3; ++s) {
    // A hidden series keeps its axis until this handler runs while it is visible.
    if (!controls.visible[s]) continue;
    chart_.SetVerticalAxis(Series10 + s, controls.rightAxis[s] ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axes_.ReapplyAutoBoxes(3);
}

void ExtendedYOfXView::VisibilityClick(std::size_t series, bool checked) {
  // Offsets 0 to 2 reach ДАТА1 and 3 to 5 reach ДАТА2; larger ones are ignored.
  if (series < 6) chart_.SetShown(Series10 + series, checked);
}

}  // namespace kovir::recording_analyser
