// One presentation tick of the live charts after an hour of running: six lines that already
// hold 14,400 points each (four a second), the newest point added to each, the time window moved
// and the visible 60 points of every line handed to the chart models. The tick shares its 250 ms
// with everything else the window does, so it has to stay under 20 microseconds, and its cost
// must not grow with the points a line holds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "diagnostics/views/live_charts.h"

namespace {

constexpr int HourOfTicks = 14400;

void TickAfterAnHour(benchmark::State& state, kovir::ChartMode mode) {
  kovir::SelectedEcu selected;
  selected.paramCount = 40;
  for (int r = 0; r < selected.paramCount; ++r) {
    kovir::TRecord& row = selected.params[static_cast<std::size_t>(r)];
    row.name = "P" + std::to_string(r);
    row.min = 0;
    row.max = 6000;
    row.selected = r % 3 == 0;  // six of the first eighteen rows, among unticked ones
  }
  selected.tolerances[3] = kovir::ToleranceRow{1, 700, 900};
  // The lines follow the ticks; no hand choice is made here.
  kovir::LiveCharts charts(
      selected, [&selected](bool byHand) { selected.chartChoiceActive = byHand; }, ',');
  charts.SwitchMode(mode);
  std::size_t tick = 0;
  const auto move = [&] {
    ++tick;
    for (int r = 0; r < 18; r += 3) {
      selected.params[static_cast<std::size_t>(r)].value =
          static_cast<float>(800 + 50 * std::sin(static_cast<double>(tick) / 7.0 + r));
    }
  };
  for (int i = 0; i < HourOfTicks; ++i) {
    move();
    charts.Tick(true);
  }
  if (charts.ChartTickCount() != HourOfTicks) {
    state.SkipWithError("the lines were not filled");
    return;
  }
  for (auto _ : state) {
    move();
    charts.Tick(true);
    benchmark::DoNotOptimize(charts.Chart(6).Points(5).data());
  }
  state.counters["points_line1"] = static_cast<double>(
      mode == kovir::ChartMode::Common ? charts.CommonLine(1).size() : charts.SeparateLine(1).size());
}

void BM_CommonChartTickSixLinesOfAnHour(benchmark::State& state) {
  TickAfterAnHour(state, kovir::ChartMode::Common);
}
BENCHMARK(BM_CommonChartTickSixLinesOfAnHour)->Unit(benchmark::kMicrosecond);

void BM_SeparateChartsTickFiveLinesOfAnHour(benchmark::State& state) {
  TickAfterAnHour(state, kovir::ChartMode::Separate);
}
BENCHMARK(BM_SeparateChartsTickFiveLinesOfAnHour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
