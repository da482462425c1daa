// Redrawing the recording analyser's six-line chart from a 65,536-row ДАТА1, as a pick in the
// lists or a load does: each line's points taken from the data set through the spike filter,
// handed to the chart model, reduced to the plot area's pixel columns, one replace() per series,
// and the chart painted offscreen into an image. The window must answer at once: under 100 ms
// per redraw of all six lines.
//
// Reported against a floor: the six lines' data alone (the filtered points, nothing shown), so
// "x_line_data" says what the display adds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart_views/chart_model.h"
#include "chart_views/line_data.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "bench/floor_ratio.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/data_set_loader.h"

namespace {

using kovir::chart_views::ChartModel;
using kovir::chart_views::ChartPoints;
using kovir::chart_views::ChartView;
using kovir::recording_analyser::ChartDataSet;
using kovir::recording_analyser::DataSet;

constexpr std::size_t Rows = 65536;
constexpr std::size_t Lines = 6;

// A recording of the diagnostic program: the time column and six parameters, each a slow wave
// with ripple and now and then a single-record spike for the filter to catch.
DataSet LongRecording() {
  DataSet set;
  set.table.Reserve(Rows);
  std::uint32_t noise = 12345;
  for (std::size_t row = 0; row < Rows; ++row) {
    set.table.Set(row, 0, "KD100-000", static_cast<long double>(row) / 4);
    for (std::size_t line = 1; line <= Lines; ++line) {
      noise = noise * 1664525u + 1013904223u;
      const double t = static_cast<double>(row);
      double value = 1000.0 * static_cast<double>(line) * (2 + std::sin(t / (700.0 + 50 * line))) +
                     40 * std::sin(t * 1.7 + static_cast<double>(line));
      if ((noise >> 24) == 0) value *= 10;  // a spike about once in 256 records
      const std::string key = "KD100-00" + std::to_string(line);
      set.table.Set(row, line, key, value);
    }
  }
  set.table.Finish(Rows);
  set.rowClock = static_cast<long double>(Rows - 1) / 4;
  return set;
}

void RedrawSixLinesOfLongData1(benchmark::State& state) {
  const DataSet data1 = LongRecording();
  const ChartDataSet lines(data1);
  ChartModel model(Lines);
  ChartView view(model);
  kovir::chart_views::StyleChart1(view);
  view.resize(1600, 900);
  view.show();
  QApplication::processEvents();
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);

  const auto redraw = [&] {
    for (std::size_t line = 0; line < Lines; ++line) {
      model.SetShown(line, false);
      model.SetPoints(line, kovir::chart_views::KeyedFilteredLinePoints(lines, line + 1));
      model.SetShown(line, true);
    }
    view.Refresh();
    QPainter painter(&image);
    view.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  };
  const auto lineData = [&] {
    for (std::size_t line = 0; line < Lines; ++line) {
      ChartPoints points = kovir::chart_views::KeyedFilteredLinePoints(lines, line + 1);
      benchmark::DoNotOptimize(points.data());
    }
  };

  constexpr int Runs = 2;
  kovir::bench::FloorRatio ratio(state, {"line_data"});
  for (auto _ : state) {
    const double work = kovir::bench::SecondsFor(Runs, redraw);
    ratio.Add(work, Runs, {kovir::bench::SecondsFor(Runs, lineData)});
  }
  ratio.Report();
  state.counters["points_per_line"] = static_cast<double>(model.Points(0).size());
}
BENCHMARK(RedrawSixLinesOfLongData1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
