// The engine must be invisible next to the serial link: at 10400 baud one answer frame alone
// takes several milliseconds on the wire, so the engine's own work per exchange is measured
// here and has to stay well below 20 microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "diagnostics/engine/session_engine.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

class NullObserver final : public SessionObserver {
 public:
  void ShowLinkStatus(std::string_view) override {}
  void ShowSessionRunning(bool) override {}
  void SetSessionActionEnabled(bool) override {}
  void SetPresentationTimer(bool) override {}
  void ShowError(const std::string&) override {}
  void ShowDetectedEcu() override {}
  void ShowTroubleCodes(const std::vector<std::string>&) override {}
  void ShowUserMessage(const std::string&) override {}
};

void RunExchanges(benchmark::State& state, bool logging) {
  testing::TempFolder home;
  testing::ManualClock clock;
  testing::FakeSerialPort port(clock, clock);
  NullObserver observer;
  ExchangeLog log(home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 0, 0}; },
                  [](const std::string&) {});
  log.SetEnabled(logging);
  SelectedEcu selected;
  selected.ecuType = 100;
  selected.paramCount = 88;
  StartupSettings settings;
  settings.portName = "ttyUSB0";
  SessionEngine engine(selected, settings, {port, clock, clock, log, observer});
  engine.SetDispatch([](std::int32_t, Session& session) {
    benchmark::DoNotOptimize(session.Payload.data());
  });
  // The parameter panel with three ticked rows: the poll runs after every answer.
  selected.params[0].request = "2101";
  for (int row = 1; row <= 3; ++row) {
    selected.params[row].request = "2101";
    selected.params[row].selected = true;
  }
  engine.SetPanelView([] {
    PanelView view;
    view.parameters = true;
    return view;
  });
  engine.ToolButton3Click();
  clock.AdvanceMs(350);

  // The echo of "21 01" and a 20-byte answer, as one chunk.
  std::vector<std::uint8_t> chunk = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5, 0x94, 0xF1, 0x10, 0x61, 0x01};
  for (int i = 0; i < 18; ++i) chunk.push_back(static_cast<std::uint8_t>(i));
  std::uint8_t sum = 0;
  for (std::size_t i = 6; i < chunk.size(); ++i) sum = static_cast<std::uint8_t>(sum + chunk[i]);
  chunk.push_back(sum);

  for (auto _ : state) {
    port.Receive(chunk);
    clock.AdvanceMs(200);  // the send wait: the request goes out
    state.PauseTiming();
    port.ClearEvents();
    state.ResumeTiming();
  }
  if (port.IsOpen() && engine.State().NewData != 1) state.SkipWithError("no answer was taken");
}

void BM_ExchangeWithoutLog(benchmark::State& state) { RunExchanges(state, false); }
void BM_ExchangeWithLog(benchmark::State& state) { RunExchanges(state, true); }

BENCHMARK(BM_ExchangeWithoutLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeWithLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
