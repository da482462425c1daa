#pragma once

// A window test's session with the simulated K-line ECU, as a user runs one: the start button,
// then the ECU's answers over a scripted port with the simulated device behind it, on a manual
// clock that also drives the program's presentation cycle. The port name in the program
// folder's setup.ini names a terminal, for which the scripted port stands in.

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "testing/ecusim/ecu_that_can_fall_silent.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_line.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {

using testing::EcuThatCanFallSilent;

// The January ECU's (type 100) answer to "21 01" as its decoder reads it: 61 01 and thirty data
// bytes, zeros but for those a test sets, each by its place in the answer (61 at 0).
class JanuaryBlock01 {
 public:
  JanuaryBlock01& Byte(std::size_t at, std::uint8_t value) {
    bytes_.at(at) = value;
    return *this;
  }
  // A word low byte first, at `at` and `at + 1`.
  JanuaryBlock01& WordLowFirst(std::size_t at, std::uint16_t value) {
    bytes_.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    bytes_.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    return *this;
  }
  // "61 01 ...", as a script line writes it.
  std::string Hex() const {
    std::string hex;
    for (const std::uint8_t byte : bytes_) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02X", byte);
      hex += (hex.empty() ? "" : " ") + std::string(digits);
    }
    return hex;
  }

 private:
  std::array<std::uint8_t, 32> bytes_{0x61, 0x01};
};

class SimulatedEcuSession {
 public:
  // The adapter the ECU is reached through: a plain K-line interface (the ECU at 0x10), or an
  // ELM327 (for the units on CAN).
  enum class Adapter { KLine, Elm327 };

  // The ECU answers the start request and the script's requests (by default "21 01" with a
  // block of zeros); `home` gets the port in ini/setup.ini, with `setupKeys` ("KEY=value\r\n"
  // lines: the stored ECU type) and the adapter's type, and the start/stop pictures.
  explicit SimulatedEcuSession(const testing::TempFolder& home,
                               const std::string& script = DefaultScript(),
                               Adapter adapter = Adapter::KLine,
                               const std::string& setupKeys = "") {
    std::string error;
    terminal_ = testing::PseudoTerminal::Open(error);
    const testing::EcuScript parsed = testing::ParseEcuScript(script);
    auto ecu = std::make_unique<EcuThatCanFallSilent>(adapter == Adapter::Elm327
                                                          ? testing::Elm327Adapter(parsed)
                                                          : testing::KLineEcu(parsed, 0x10));
    ecu_ = ecu.get();
    device_ = std::move(ecu);
    if (!terminal_) return;
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + terminal_->SlavePath() + "\r\n" +
                                    (adapter == Adapter::Elm327 ? "TYPE_ADAPTER=2\r\n" : "") +
                                    setupKeys);
    std::filesystem::copy(std::filesystem::path(KOVIR_SOURCE_BMP), home / "BMP",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::skip_existing);
  }

  static std::string DefaultScript() {
    std::string block = "61 01";
    for (int k = 2; k < 32; ++k) block += " 00";
    return "21 01 = " + block + "\n";
  }

  // Where the program's presentation cycle and the views' own timers run: on the session's
  // clock, or on the event loop's timers (they then tick while the test processes events, and
  // the session's clock, standing still, brings no further answer meanwhile), or on a clock
  // that never moves (the views then tick only when the test ticks them).
  enum class ViewTimers { SessionClock, EventLoop, TestTicks };

  // The engine, the program's timers and the port of the window's program on this session.
  void Attach(DiagnosticsWindowOptions& options, ViewTimers viewTimers = ViewTimers::SessionClock) {
    options.engineClock = &clock_;
    options.engineTimers = &clock_;
    if (viewTimers == ViewTimers::SessionClock) options.presentationTimers = &clock_;
    if (viewTimers == ViewTimers::TestTicks) options.presentationTimers = &stillClock_;
    options.makePort = [this] {
      auto made = std::make_unique<testing::FakeSerialPort>(clock_, clock_);
      port_ = made.get();
      line_ = std::make_unique<testing::SimulatedLine>(*made, clock_, clock_, std::move(device_));
      return std::unique_ptr<SerialPort>(std::move(made));
    };
  }

  // The start button, then the clock moves on until the ECU's first answer is in.
  bool StartUntilFirstAnswer(DiagnosticsWindow& form) {
    if (!terminal_) return false;
    form.ToolButton3Click();
    return AdvanceUntil([&] { return form.Program().Engine().State().NewData == 1; });
  }
  // The start button, then the clock moves on until the first answer that writes rows (the
  // start's own answer writes none).
  bool StartUntilRowsRead(DiagnosticsWindow& form) {
    return StartUntilFirstAnswer(form) && UntilRowsRead(form);
  }
  // The clock moves on until an answer has written rows of the selected ECU (after a start, or
  // after its data files were loaded again).
  bool UntilRowsRead(DiagnosticsWindow& form) {
    return AdvanceUntil([&] {
      const SelectedEcu& selected = form.Program().Selection();
      const auto rows = static_cast<std::size_t>(std::clamp<std::int32_t>(
          selected.paramCount, 0, static_cast<std::int32_t>(ParamTableSize)));
      return form.Program().Engine().State().NewData == 1 &&
             std::any_of(selected.params.begin(), selected.params.begin() + rows,
                         [](const TRecord& row) { return row.read; });
    });
  }

  // Adds or replaces answers of the ECU (script lines), as from now on.
  void Answer(const std::string& script) { ecu_->LoadScript(testing::ParseEcuScript(script)); }

  // From now on the ECU answers `request` with `answer` (hex bytes, "61 01 ..."); the clock moves
  // on until the program has taken that answer in, decoded into its rows: the ECU has sent it
  // and the tester has written its next request, which it does only after the last answer's
  // handling. The window's events wait meanwhile, so that views ticking on the event loop see no
  // sample in between. For the K-line interface, whose frames carry the answer's bytes as they
  // are.
  bool AnswerUntilDecoded(const std::string& request, const std::string& answer,
                          std::uint32_t limitMs = 5000) {
    std::vector<std::uint8_t> payload;
    for (std::size_t at = 0; at + 1 < answer.size(); at += 3) {
      payload.push_back(static_cast<std::uint8_t>(std::stoul(answer.substr(at, 2), nullptr, 16)));
    }
    ecu_->Await(std::move(payload));
    Answer(request + " = " + answer + "\n");
    for (std::uint32_t waited = 0; !ecu_->AwaitedAnswerTakenIn(); waited += 10) {
      if (waited >= limitMs) return false;
      clock_.AdvanceMs(10);
    }
    return true;
  }
  // The January ECU's block 01 from now on, until the program has decoded it.
  bool AnswerUntilDecoded(const JanuaryBlock01& block) {
    return AnswerUntilDecoded("21 01", block.Hex());
  }

  // The adapter is pulled out of a running session: the port closes and reports `error`, as the
  // system's port does for a device gone.
  void Unplug(const std::string& error) {
    if (port_ != nullptr) port_->Disconnect(error);
  }
  // From now on the ECU answers nothing; the session's own clock goes on.
  void FallSilent() { ecu_->FallSilent(); }
  // The next time the program asks `request`, the ECU answers `ms` late (and the repeat too).
  void AnswerLateOnce(std::vector<std::uint8_t> request, std::uint32_t ms) {
    ecu_->AnswerLateOnce(std::move(request), ms);
  }

  // What the program has written to the adapter so far, one text a write (an ELM327's commands
  // with their CR); nothing before the session's port is made.
  std::vector<std::string> WrittenTexts() const {
    return port_ != nullptr ? port_->WrittenTexts() : std::vector<std::string>{};
  }

  // The session clock's tick, in milliseconds.
  std::uint32_t NowMs() const { return clock_.TickCount(); }

  // The clock moves on and the window's events run until `done` holds, at most `limitMs`; the
  // events run every `stepMs` (what the ECU sends within one step reaches the program in one
  // read).
  bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 5000,
                    std::uint32_t stepMs = 10) {
    for (std::uint32_t waited = 0;; waited += stepMs) {
      QCoreApplication::processEvents();
      if (done()) return true;
      if (waited >= limitMs) return false;
      clock_.AdvanceMs(stepMs);
    }
  }

 private:
  std::optional<testing::PseudoTerminal> terminal_;
  testing::ManualClock clock_;
  testing::ManualClock stillClock_;  // the views' timers when only the test ticks them
  std::unique_ptr<testing::Device> device_;
  EcuThatCanFallSilent* ecu_ = nullptr;  // the device, once the line owns it
  testing::FakeSerialPort* port_ = nullptr;  // the last port made, which the program owns
  std::unique_ptr<testing::SimulatedLine> line_;
};

}  // namespace kovir::diagnostics
