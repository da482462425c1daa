#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/series_id.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// The offset view ("Со смещением", `Chart4`): three lines, each drawn from a start record of its
// own, worked on the chart's model and the axis controller. The window reads its controls into
// OffsetControls and calls the handler of the same name. Plots are computed in one pass with no
// window events in between.

// The controls of one row of `Panel4_S`.
struct OffsetGraphControls {
  // `CB4_1` .. `CB4_3`: the series of a "ДАТА1: " or "ДАТА2: " item; none without a selection.
  chart_views::ChosenSeriesId series;
  int type = 0;                // `CB4_1_1` .. `CB4_3_1`
  std::string startText = "0";  // "От": `SpinEdit4_1_Start` ..
  std::string stopText = "0";   // "До": `SpinEdit4_1_Stop` ..
  bool visible = true;         // `CB13_V` .. `CB15_V`
  bool rightAxis = false;      // `CB13_A` .. `CB15_A`
};

struct OffsetControls {
  std::array<OffsetGraphControls, 3> graphs;
  std::string lagText = "0";  // `SpinEdit4_3`: K of "Variant 7" and "Variant 8"
  bool noGrafics = false;
};

// What a start or stop editor's change handler does with its text.
struct OffsetEditorStep {
  enum class Kind {
    Ignore,  // empty or "-" alone: a number is still being typed
    Redraw,  // show `text` (the number rounded half to even) and redraw the graph
    Error,   // `text` is the platform's conversion error; the graph is not redrawn
  };
  Kind kind = Kind::Ignore;
  std::string text;
};
// The text read as a decimal number with the comma ("7,5" gives "8", "12,6" gives "13"); a text
// that is no number gives "'%s' is not a valid floating point value", a rounded number beyond
// the 32-bit range "'%s' is not a valid integer value".
OffsetEditorStep ReadOffsetEditor(std::string_view text);

class OffsetView {
 public:
  // `Chart4`'s model holds `Series19` .. `Series21` as series 0 .. 2.
  OffsetView(const DataSetLoader& loader, chart_views::ChartModel& chart4, chart_views::AxisSyncController& axes);

  // `SpeedButton7Click` after the window has set every stop editor to ДАТА1's last row and every
  // start editor to 0 (their change handlers redraw by type): the three lines replaced by the
  // raw values of records 0 .. that row, shown whatever their boxes say; posts code 17. Opening
  // draws whether or not "Не рисовать графики" is checked.
  void OpenView(const OffsetControls& controls);
  // The stop every graph gets when the view opens: ДАТА1's last row.
  std::int32_t OpenStop() const { return loader_.Data1().LastRow(); }

  // `CB4_1Change` .. `CB4_3Change` (graph 1 .. 3), also run by the start and stop editors and the
  // popup start items: nothing with "Не рисовать графики" checked; otherwise the graph's line is
  // drawn by its type when its "Видимость" box is checked (left empty and hidden when not), put
  // on the axis of its "Правая ось" box, and the chart's checked Auto boxes are applied again
  // (`RefreshChart4AutoAxes`).
  void Redraw(int graph, const OffsetControls& controls);
  // `CB13_VClick` .. `CB15_VClick`: the line shown or hidden, not redrawn.
  void ShowLine(int graph, const OffsetControls& controls);
  // `CB13_AClick`: visible lines move to the axis of their box; the chart's Auto boxes applied
  // again; posts code 17.
  void PutOnChosenAxes(const OffsetControls& controls);

  // `N27Click` "Анализ": the variability of the three graphs over their own records into the
  // rows of `StringGrid6` (34 rows); `stats1` is `ColumnStats1`, which keeps the third graph's
  // results.
  StatsGrid VariabilityRows(const OffsetControls& controls, ColumnStats& stats1, char decimalSeparator) const;

 private:
  const DataSetLoader& loader_;
  chart_views::ChartModel& chart_;
  chart_views::AxisSyncController& axes_;
};

// A spin edit's value: its text as an integer, 0 for a text that is not one.
std::int32_t SpinEditNumber(std::string_view text);

}  // namespace kovir::recording_analyser
