#pragma once

// A whole session engine for the links' fuzz targets, with its deferred steps and timers run:
// a fake port that delivers inside Write (its echo when asked, then the reply the input gives
// for that write), a manual clock, and presses, commands, bytes and time in the order the input
// gives them. What a link does while a step of the engine waits, and what the engine does with
// the bytes, the presses and the timers that come in during a step, is reached this way.
//
// Oracles: the receive state never leaves its buffer; and when the input ends and the device
// falls silent, a stop pressed and a quiet minute and more later, no step is still pending, the
// session is stopped and the port closed (nothing of a session outlives it). Under the sanitizers: nothing a step uses is
// destroyed under it.
//
// Script: the flags (bit 0 the port's echo, bits 1-2 the ECU type from the link's table, bit 3
// the second ELM327 variant), then operations, one byte each with its arguments:
//   0 press start/stop          1 wait (1 + byte) x 10 ms     2 the device sends 1-32 bytes
//   3 the next write is answered inside it with 1-32 bytes    4 a posted command
//   5 run the next due step or tick                           6 the device goes away
//   7 wait 200 ms

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/session_engine.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/fuzz/fuzz_input.h"
#include "testing/manual_clock.h"
#include "testing/null_session_observer.h"
#include "testing/param_record_builder.h"

namespace kovir::fuzzing {

// The ECU types a run picks from: a plain K-line type, the detection types, and others the link
// serves.
using EcuTypeTable = std::array<std::int32_t, 4>;

// What every run shares: a terminal the start may open (the fake port stands in for it), and a
// program folder with the files of every engine controller a detection can find.
struct EngineFuzzFixture {
  EngineFuzzFixture() {
    std::string error;
    terminal = testing::PseudoTerminal::Open(error);
    if (!terminal) OracleFailed("no pseudo-terminal for the engine's port");
    folder = WorkFolder() / "program";
    std::filesystem::create_directories(folder / "DATA_ECU");
    std::string rec;
    for (int row = 0; row < 4; ++row) {
      rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                        .code = "", .unit = "", .max = 0, .min = 0,
                                        .request = "2101"});
    }
    for (int type = 100; type <= 109; ++type) {
      const std::string stem = (folder / "DATA_ECU" / std::to_string(type)).string();
      WriteBytes(stem + ".rec", rec);
      WriteBytes(stem + ".err", "0100 A\r\n");
    }
  }
  static void WriteBytes(const std::string& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) OracleFailed("the engine's program folder cannot be written");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }

  std::optional<testing::PseudoTerminal> terminal;
  std::filesystem::path folder;
};

inline void RunEngineScript(std::span<const std::uint8_t> input, std::int32_t adapterType,
                            const EcuTypeTable& types) {
  static EngineFuzzFixture fixture;
  std::size_t at = 0;
  const auto next = [&] { return at < input.size() ? input[at++] : std::uint8_t{0}; };
  const std::uint8_t flags = next();

  testing::ManualClock clock;
  testing::FakeSerialPort port(clock, clock);
  ExchangeLog log({}, {}, {});
  log.SetEnabled(false);
  testing::NullSessionObserver observer;
  SelectedEcu selected;
  StartupSettings settings;
  settings.adapterType = AdapterKindFromStored(adapterType);
  settings.portName = fixture.terminal->SlavePath();
  settings.elmVariant = (flags & 8) != 0 ? 1 : 0;
  const std::int32_t type = types[(flags >> 1) & 3];
  selected.ecuType = type;
  selected.profile = ConfigureEcuModes(type);
  selected.paramCount = std::max(selected.profile.paramCount, 3);
  for (std::size_t row = 0; row < 3; ++row) selected.params[row].request = "2101";

  port.SetEcho((flags & 1) != 0);
  std::deque<std::vector<std::uint8_t>> replies;
  port.DuringWrite([&port, &replies](std::span<const std::uint8_t>) {
    if (replies.empty()) return;
    const std::vector<std::uint8_t> reply = std::move(replies.front());
    replies.pop_front();
    port.Receive(reply);
  });
  const auto bytes = [&] {
    std::vector<std::uint8_t> chunk(1 + next() % 32);
    for (std::uint8_t& byte : chunk) byte = next();
    return chunk;
  };

  SessionEngine engine(selected, settings,
                       SessionEngine::Environment{port, clock, clock, log, observer});
  engine.SetProgramFolder(fixture.folder);
  engine.SetDispatch([](std::int32_t, AnswerPayload payload, std::uint8_t length, std::uint8_t) {
    for (std::size_t k = length; k < payload.size(); ++k) {
      if (payload[k] != 0) OracleFailed("an answer is not zero past its length");
    }
    return AnswerOutcome{};
  });
  const auto checkBounds = [&engine] {
    const Link* link = engine.CurrentLink();
    if (link != nullptr && !link->Received().InBounds()) {
      OracleFailed("the receive state left its buffer");
    }
  };

  constexpr std::size_t MostOperations = 200;
  for (std::size_t op = 0; op < MostOperations && at < input.size(); ++op) {
    switch (next() % 8) {
      case 0:
        engine.StartOrStop();
        break;
      case 1:
        clock.AdvanceMs((1u + next()) * 10u);
        break;
      case 2:
        port.Receive(bytes());
        break;
      case 3:
        replies.push_back(bytes());
        break;
      case 4:
        engine.PostCommand(next() % 8);
        break;
      case 5:
        clock.RunNext();
        break;
      case 6:
        port.Disconnect("Input/output error");
        break;
      default:
        clock.AdvanceMs(200);
        break;
    }
    checkBounds();
  }

  // The end: the device falls silent, whatever runs is stopped (the press waits behind the
  // lines the device sent before), and a quiet minute and more lets everything end.
  replies.clear();
  port.SetEcho(false);
  constexpr int MostEvents = 100000;
  for (int event = 0; event < MostEvents; ++event) {
    const bool active = engine.State().LinkActive == 1;
    if (!active && !engine.StepPending()) break;
    // Pressed between steps, the stop is taken at once and no second press can follow it.
    if (active && !engine.Stopping() && !engine.StepPending()) {
      engine.StartOrStop();
    } else if (!clock.RunNext()) {
      break;
    }
  }
  clock.AdvanceMs(70000);
  checkBounds();
  if (engine.StepPending()) OracleFailed("a step is still pending long after the end");
  if (engine.State().LinkActive != 0) OracleFailed("a session outlived its stop");
  if (port.IsOpen()) OracleFailed("the port stayed open after the session");
}

}  // namespace kovir::fuzzing
