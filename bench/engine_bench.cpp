// The engine must be invisible next to the serial link: at 10400 baud one answer frame alone
// takes several milliseconds on the wire, so the engine's own work per exchange is measured
// here and has to stay well below 20 microseconds.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/floor_ratio.h"
#include "diagnostics/engine/exchange_log.h"

#include "diagnostics/engine/session_engine.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/null_session_observer.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

void RunExchanges(benchmark::State& state, bool logging) {
  testing::TempFolder home;
  testing::ManualClock clock;
  testing::FakeSerialPort port(clock, clock);
  testing::NullSessionObserver observer;
  ExchangeLog log(home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 0, 0}; },
                  [](const std::string&) {});
  log.SetEnabled(logging);
  SelectedEcu selected;
  selected.ecuType = 100;
  selected.paramCount = 88;
  StartupSettings settings;
  // The engine opens only a terminal; the scripted port stands in for this one.
  std::string error;
  const std::optional<testing::PseudoTerminal> terminal = testing::PseudoTerminal::Open(error);
  if (!terminal) {
    state.SkipWithError(error.c_str());
    return;
  }
  settings.portName = terminal->SlavePath();
  SessionEngine engine(selected, settings, {port, clock, clock, log, observer});
  engine.SetDispatch([](std::int32_t, AnswerPayload payload, std::uint8_t, std::uint8_t) {
    benchmark::DoNotOptimize(payload.data());
    return AnswerOutcome{};
  });
  // The parameters polled, three rows ticked: the poll runs after every answer.
  selected.params[0].request = "2101";
  for (int row = 1; row <= 3; ++row) {
    selected.params[row].request = "2101";
    selected.params[row].selected = true;
  }
  PollPlan plan;
  plan.parameters = true;
  engine.SetPollPlan(plan);
  engine.StartOrStop();
  clock.AdvanceMs(350);

  // The echo of "21 01" and a 20-byte answer, as one chunk.
  std::vector<std::uint8_t> chunk = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5, 0x94, 0xF1, 0x10, 0x61, 0x01};
  for (int i = 0; i < 18; ++i) chunk.push_back(static_cast<std::uint8_t>(i));
  std::uint8_t sum = 0;
  for (std::size_t i = 6; i < chunk.size(); ++i) sum = static_cast<std::uint8_t>(sum + chunk[i]);
  chunk.push_back(sum);

  // A batch of exchanges, timed as one (the fake port's record of them is cleared after each
  // batch, outside the time).
  constexpr int Runs = 20;
  const auto exchanges = [&] {
    const double seconds = bench::SecondsFor(Runs, [&] {
      port.Receive(chunk);
      clock.AdvanceMs(200);  // the send wait: the request goes out
    });
    port.ClearEvents();
    return seconds;
  };
  if (!logging) {
    for (auto _ : state) state.SetIterationTime(exchanges() / Runs);
  } else {
    // The floors: the same three lines an exchange logs (the answer frame, its data bytes, the
    // next request), written in plain C by open, write and close for each line, and by one write
    // per line to a file kept open.
    const std::string frameLine = "13/12/2026 09:00:00 -A- " + HexBytes(std::span(chunk).subspan(6)) + "\r\n";
    const std::string dataLine = "13/12/2026 09:00:00 -M- " + HexBytes(std::span(chunk).subspan(9, 20)) + "\r\n";
    const std::string sentLine = "13/12/2026 09:00:00 ->- 2101\r\n";
    const std::string floorFile = (home / "floor.log").string();
    const auto writeLine = [](int descriptor, const std::string& line) {
      benchmark::DoNotOptimize(::write(descriptor, line.data(), line.size()));
    };
    const auto openWriteClose = [&](const std::string& line) {
      const int descriptor = ::open(floorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      writeLine(descriptor, line);
      ::close(descriptor);
    };
    const int openFloor = ::open((home / "open-floor.log").c_str(),
                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bench::FloorRatio ratio(state, {"open_write_close", "write_to_open_file"});
    for (auto _ : state) {
      const double work = exchanges();
      const double reopening = bench::SecondsFor(Runs, [&] {
        openWriteClose(frameLine);
        openWriteClose(dataLine);
        openWriteClose(sentLine);
      });
      const double writing = bench::SecondsFor(Runs, [&] {
        writeLine(openFloor, frameLine);
        writeLine(openFloor, dataLine);
        writeLine(openFloor, sentLine);
      });
      ratio.Add(work, Runs, {reopening, writing});
    }
    ratio.Report();
    ::close(openFloor);
    // Each exchange logs exactly the three lines the floors write.
    const std::string logged = testing::TempFolder::Read(log.FileName());
    if (logged.find(frameLine.substr(19)) == std::string::npos ||
        logged.find(dataLine.substr(19)) == std::string::npos ||
        logged.find(sentLine.substr(19)) == std::string::npos) {
      state.SkipWithError("the log does not hold the floor's lines");
    }
  }
  if (port.IsOpen() && engine.State().NewData != 1) state.SkipWithError("no answer was taken");
}

// Log off: under 1 microsecond per exchange.
void BM_ExchangeWithoutLog(benchmark::State& state) { RunExchanges(state, false); }
// Log on: at most 1.3 times one write per line to an open file (an answer's frame and data lines
// go out in one write, so an exchange takes two writes where the floor takes three), and under 8
// microseconds.
void BM_ExchangeWithLog(benchmark::State& state) { RunExchanges(state, true); }

BENCHMARK(BM_ExchangeWithoutLog)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeWithLog)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
