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

}  // namespace

std::int32_t SpinEditNumber(std::string_view text) { return StrToIntDef(text, 0); }

OffsetEditorStep ReadOffsetEditor(std::string_view text) {
  if (text.empty() || text == "-") return {};
  const auto number = TryNumberFromText(text);
  if (!number) {
    return {OffsetEditorStep::Kind::Error, "'" + std::string(text) + "' is not a valid floating point value"};
  }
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

void OffsetView::OpenView(const OffsetControls& controls) {
  const std::int64_t last = OpenStop();
  for (std::size_t g = 0; g < 3; ++g) {
    const auto item = FindComparisonItem(loader_, controls.graphs[g].item);
    chart_.SetPoints(g, item ? chart_views::OffsetRawCurve(ChartDataSet(*item->set), item->column, last)
                             : ChartPoints{});
    chart_.SetShown(g, true);
  }
  axes_.Post(Chart4SyncCode);
}

void OffsetView::Redraw(int graph, const OffsetControls& controls) {
  if (controls.noGrafics || graph < 1 || graph > 3) return;
  const auto g = static_cast<std::size_t>(graph - 1);
  const OffsetGraphControls& row = controls.graphs[g];
  ChartPoints points;
  const auto item = FindComparisonItem(loader_, row.item);
  if (row.visible && item) {
    chart_views::OffsetCurveRequest request;
    request.graph = graph;
    request.type = row.type;
    request.itemIsData1 = item->data1;
    request.start = SpinEditNumber(row.startText);
    request.stop = SpinEditNumber(row.stopText);
    request.lag = SpinEditNumber(controls.lagText);
    // Graph 1's direction is read from the ДАТА1 column numbered as graph 1's item.
    const int graph1Item = controls.graphs[0].item;
    const auto graph1 = FindComparisonItem(loader_, graph1Item);
    request.graph1Column = graph1 && graph1->data1 ? graph1->column
                                                   : static_cast<std::size_t>(graph1Item < 0 ? 0 : graph1Item);
    points = chart_views::OffsetCurve(request, ChartDataSet(*item->set), item->column, ChartDataSet(loader_.Data1()));
  }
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
    if (!controls.graphs[g].visible) continue;
    chart_.SetVerticalAxis(g, controls.graphs[g].rightAxis ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axes_.ReapplyAutoBoxes(4);
}

StatsGrid OffsetView::VariabilityRows(const OffsetControls& controls, ColumnStats& stats1, char decimalSeparator) const {
  std::vector<VariabilityGraph> graphs;
  for (const OffsetGraphControls& row : controls.graphs) {
    graphs.push_back(VariabilityGraphOfItem(loader_, row.item, SpinEditNumber(row.startText),
                                            SpinEditNumber(row.stopText))
                         .value_or(VariabilityGraph{}));
  }
  return VariabilityAnalysis(graphs, stats1, decimalSeparator);
}

}  // namespace kovir::recording_analyser
