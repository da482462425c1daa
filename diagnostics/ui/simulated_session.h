#pragma once

// A window test's session with the simulated K-line ECU, as a user runs one: the start button,
// then the ECU's answers over a scripted port with the simulated device behind it, on a manual
// clock that also drives the program's presentation cycle. The port name in the program
// folder's setup.ini names a terminal, for which the scripted port stands in.

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_line.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {

class SimulatedEcuSession {
 public:
  // The ECU answers the start request and the script's requests (by default "21 01" with a
  // block of zeros); `home` gets the port in ini/setup.ini and the start/stop pictures.
  explicit SimulatedEcuSession(const testing::TempFolder& home,
                               const std::string& script = DefaultScript()) {
    std::string error;
    terminal_ = testing::PseudoTerminal::Open(error);
    const testing::EcuScript parsed = testing::ParseEcuScript(script);
    device_ = testing::KLineEcu(parsed, 0x10);
    if (!terminal_) return;
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + terminal_->SlavePath() + "\r\n");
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
  // the session's clock, standing still, brings no further answer meanwhile).
  enum class ViewTimers { SessionClock, EventLoop };

  // The engine, the program's timers and the port of the window's program on this session.
  void Attach(DiagnosticsWindowOptions& options, ViewTimers viewTimers = ViewTimers::SessionClock) {
    options.engineClock = &clock_;
    options.engineTimers = &clock_;
    if (viewTimers == ViewTimers::SessionClock) options.presentationTimers = &clock_;
    options.makePort = [this] {
      auto made = std::make_unique<testing::FakeSerialPort>(clock_, clock_);
      line_ = std::make_unique<testing::SimulatedLine>(*made, clock_, clock_, std::move(device_));
      return std::unique_ptr<SerialPort>(std::move(made));
    };
  }

  // The start button, then the clock moves on until the ECU's first answer is in the rows.
  bool StartUntilFirstAnswer(DiagnosticsWindow& form) {
    if (!terminal_) return false;
    form.ToolButton3Click();
    return AdvanceUntil([&] { return form.Program().State().NewData == 1; });
  }

  // The clock moves on and the window's events run until `done` holds, at most `limitMs`.
  bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 5000) {
    for (std::uint32_t waited = 0;; waited += 10) {
      QCoreApplication::processEvents();
      if (done()) return true;
      if (waited >= limitMs) return false;
      clock_.AdvanceMs(10);
    }
  }

 private:
  std::optional<testing::PseudoTerminal> terminal_;
  testing::ManualClock clock_;
  std::unique_ptr<testing::Device> device_;
  std::unique_ptr<testing::SimulatedLine> line_;
};

}  // namespace kovir::diagnostics
