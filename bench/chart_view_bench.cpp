// Redrawing the six-line chart of a long recording: six lines of 65,536 points with 4-pixel pens
// in a 1600 x 900 chart, offscreen: the points handed to the chart model, the display reduction,
// one replace() per series, and the chart painted into an image. The window must answer at once,
// so one redraw has to stay under 100 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <cmath>
#include <vector>

#include "chart_views/chart_model.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_view.h"

namespace {

using kovir::chart_views::ChartModel;
using kovir::chart_views::ChartPoints;
using kovir::chart_views::ChartView;
namespace colours = kovir::chart_views::chart_colours;

constexpr std::size_t Lines = 6;
constexpr std::size_t PointsPerLine = 65536;

// A recorded parameter: a slow wave with fast ripple, so that every pixel column has a real spread.
ChartPoints RecordedLine(std::size_t line) {
  ChartPoints points;
  points.reserve(PointsPerLine);
  for (std::size_t i = 0; i < PointsPerLine; ++i) {
    const double t = static_cast<double>(i);
    points.push_back({t, 1000 * (line + 1) * std::sin(t / (700.0 + 50 * line)) + 40 * std::sin(t * 1.7 + line)});
  }
  return points;
}

void RedrawSixLongLines(benchmark::State& state) {
  std::vector<ChartPoints> lines;
  for (std::size_t line = 0; line < Lines; ++line) lines.push_back(RecordedLine(line));
  ChartModel model(Lines);
  ChartView view(model);
  const QColor colours[Lines] = {colours::clRed, colours::clGreen, colours::clYellow,
                                 colours::clBlue, colours::clWhite, colours::clGray};
  for (std::size_t line = 0; line < Lines; ++line) view.SetSeriesStyle(line, colours[line], 4);
  view.SetChartColours(colours::clSilver, colours::clWhite, colours::clWhite, colours::clYellow);
  view.resize(1600, 900);
  view.show();
  QApplication::processEvents();
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);

  for (auto _ : state) {
    for (std::size_t line = 0; line < Lines; ++line) model.SetPoints(line, lines[line]);
    view.Refresh();
    QPainter painter(&image);
    view.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["drawn_points_line1"] = static_cast<double>(view.LineSeries(0)->count());
}
BENCHMARK(RedrawSixLongLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
