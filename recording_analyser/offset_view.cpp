/*
 * Turns the settings of three graphs into curves on one chart and into rows of variability
 * statistics. OpenView draws raw curves for all three, Redraw recomputes one from its texts and
 * chosen series, and ShowLine and PutOnChosenAxes change visibility or axis without touching the
 * points. The loader is only read; changes go to the chart and the axis controller.
 */
#include "recording_analyser/offset_view.h"

#include <limits>
#include <vector>

#include "chart_views/offset_curves.h"
#include "platform/number_format.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/variability.h"

namespace kovir::recording_analyser {

using chart_views::ChartPoints;
using chart_views::VerticalAxis;

namespace {

constexpr int Chart4SyncCode = 17;

// The ДАТА1 column graph 1's direction is read from ("Variant 7" and "Variant 8"): the column of
// graph 1's series when it is one of ДАТА1; for a ДАТА2 series the ДАТА1 column numbered as its
// item in the lists; 0 without a series.
std::size_t Graph1DirectionColumn(const DataSetLoader& loader, chart_views::ChosenSeriesId graph1) {
  if (!graph1) return 0;
  if (graph1->set == chart_views::DataSetChoice::First) return graph1->column;
  // A ДАТА2 series that matches no list item falls back to column 0, the same result as having no
  // series.
  return ComparisonItemOf(loader, *graph1).value_or(0);
}

}  // namespace

// Text that is not a whole number counts as 0, so the drawing code needs no error path for
// half-typed fields.
std::int32_t SpinEditNumber(std::string_view text) { return StrToIntDef(text, 0); }

OffsetEditorStep ReadOffsetEditor(std::string_view text) {
  // An empty field or a lone minus sign is a number still being typed, so the default step is
  // returned instead of an error.
  if (text.empty() || text == "-") return {};
  const auto number = TryNumberFromText(text);
  if (!number) {
    return {OffsetEditorStep::Kind::Error, "'" + std::string(text) + "' is not a valid floating point value"};
  }
  // The 64-bit result lets the range check see values outside 32 bits: 2147483648 is reported as
  // an error, not wrapped to a negative number. The text is made before the check because the
  // message quotes it.
  const std::int64_t rounded = Round(*number);
  const std::string roundedText = std::to_string(rounded);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
    return {OffsetEditorStep::Kind::Error, "'" + roundedText + "' is not a valid integer value"};
  }
  return {OffsetEditorStep::Kind::Redraw, roundedText};
}

OffsetView::OffsetView(const DataSetLoader& loader, chart_views::ChartModel& chart4,
                       chart_views::AxisSyncController& axes)
    : loader_(loader), chart_(chart4), axes_(axes) {}

// A graph without a series gets an empty curve, which clears what it showed before. All three are
// made visible, whatever their boxes say.
void OffsetView::OpenView(const OffsetControls& controls) {
  const std::int64_t last = OpenStop();
  for (std::size_t g = 0; g < 3; ++g) {
    const chart_views::ChosenSeriesId& series = controls.graphs[g].series;
    ChartPoints points;
    if (series) points = chart_views::OffsetRawCurve(ChartDataSet(SetOf(loader_, *series)), series->column, last);
    chart_.SetPoints(g, std::move(points));
    chart_.SetShown(g, true);
  }
  axes_.Post(Chart4SyncCode);
}

// Graphs are numbered from 1 here, but chart series and control rows from 0; other numbers are
// ignored.
void OffsetView::Redraw(int graph, const OffsetControls& controls) {
  if (controls.noGrafics || graph < 1 || graph > 3) return;
  const auto g = static_cast<std::size_t>(graph - 1);
  const OffsetGraphControls& row = controls.graphs[g];
  ChartPoints points;
  if (row.visible && row.series) {
    chart_views::OffsetCurveRequest request;
    request.graph = graph;
    request.type = row.type;
    request.firstSet = row.series->set == chart_views::DataSetChoice::First;
    request.start = SpinEditNumber(row.startText);
    request.stop = SpinEditNumber(row.stopText);
    request.lag = SpinEditNumber(controls.lagText);
    // Taken from the first row even when graph 2 or 3 is drawn.
    request.graph1Column = Graph1DirectionColumn(loader_, controls.graphs[0].series);
    points = chart_views::OffsetCurve(request, ChartDataSet(SetOf(loader_, *row.series)), row.series->column,
                                      ChartDataSet(loader_.Data1()));
  }
  // Runs for hidden graphs too: an unchecked graph loses its points, so showing it again with its
  // curve takes another Redraw, not just ShowLine.
  chart_.SetPoints(g, std::move(points));
  if (row.visible) {
    chart_.SetShown(g, true);
    chart_.SetVerticalAxis(g, row.rightAxis ? VerticalAxis::Right : VerticalAxis::Left);
  } else {
    chart_.SetShown(g, false);
  }
  axes_.RefreshChart4AutoAxes();
}

void OffsetView::ShowLine(int graph, const OffsetControls& controls) {
  if (graph < 1 || graph > 3) return;
  const auto g = static_cast<std::size_t>(graph - 1);
  chart_.SetShown(g, controls.graphs[g].visible);
  axes_.RefreshChart4AutoAxes();
}

void OffsetView::PutOnChosenAxes(const OffsetControls& controls) {
  for (std::size_t g = 0; g < 3; ++g) {
    // A hidden graph keeps its current axis.
    if (!controls.graphs[g].visible) continue;
    chart_.SetVerticalAxis(g, controls.graphs[g].rightAxis ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axes_.ReapplyAutoBoxes(4);
}

StatsGrid OffsetView::VariabilityRows(const OffsetControls& controls, ColumnStats& stats1, char decimalSeparator) const {
  std::vector<VariabilityGraph> graphs;
  for (const OffsetGraphControls& row : controls.graphs) {
    // A graph without usable data adds a default entry instead of being skipped, so each graph
    // keeps its position in the analysis.
    graphs.push_back(VariabilityGraphOf(loader_, row.series, SpinEditNumber(row.startText),
                                        SpinEditNumber(row.stopText))
                         .value_or(VariabilityGraph{}));
  }
  return VariabilityAnalysis(graphs, stats1, decimalSeparator);
}

}  // namespace kovir::recording_analyser
