#pragma once

// The engine's side of a link, for the links' fuzz targets: a session state, a fake port and a
// manual clock, and a record of every answer handed on. Waits are not run unless a target asks
// (what follows an answer is not what the targets check), nor are the link's quiet checks, which
// a target makes itself; the rest of a chunk a link leaves for a receive event of its own is
// kept for the target to feed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "diagnostics/engine/link.h"
#include "testing/fake_serial_port.h"
#include "testing/fuzz/fuzz_input.h"
#include "testing/manual_clock.h"

namespace kovir::fuzzing {

// The reader of an input's bytes; past its end it reads zeros.
class InputBytes {
 public:
  explicit InputBytes(std::span<const std::uint8_t> input) : input_(input) {}
  std::uint8_t Next() { return at_ < input_.size() ? input_[at_++] : 0; }
  bool Empty() const { return at_ >= input_.size(); }

 private:
  std::span<const std::uint8_t> input_;
  std::size_t at_ = 0;
};

class LinkFuzzHost final : public LinkHost {
 public:
  LinkFuzzHost() : port_(clock_, clock_), log_({}, {}, {}) {
    log_.SetEnabled(false);
    // The link's writes go out: a port that refuses them would leave no request in flight.
    port_.Open("/dev/ttyFUZZ", 38400);
  }

  Session& State() { return session_; }
  const SpelledRequest& CurrentRequest() const override { return currentRequest_; }
  void SetCurrentRequest(SpelledRequest request) override { currentRequest_ = std::move(request); }
  std::uint8_t EcuAddress() const override { return session_.EcuAddress; }
  std::uint8_t TesterAddress() const override { return session_.TesterAddress; }
  void DropPendingCommand() override { session_.CommandState = Command::None; }
  std::uint8_t CountConnectAttempt() override { return ++session_.ConnectAttempts; }
  void PollNextRow() override {}
  const SelectedEcu& Ecu() const override { return ecu_; }
  SelectedEcu& MutableEcu() { return ecu_; }
  const StartupSettings& Settings() const override { return settings_; }
  SerialPort& Port() override { return port_; }
  Clock& Time() override { return clock_; }
  ExchangeLog& Log() override { return log_; }
  void After(std::uint32_t, std::function<void()> next) override {
    if (runWaits_) next();
  }
  void EnableTimer(SessionTimer, bool) override {}
  bool CompleteAnswer(std::span<const std::uint8_t> payload, const AnswerMeasures&) override {
    if (payload.size() >= PayloadSize) OracleFailed("an answer longer than the payload buffer");
    answers_.emplace_back(payload.begin(), payload.end());
    return true;
  }
  void RequestWritten(const SpelledRequest&) override {}
  bool AnsweredWhileWriteWaited(const SpelledRequest& /*write*/) override { return false; }
  void ReceiveLater(std::vector<std::uint8_t> rest) override { rests_.push_back(std::move(rest)); }
  void CheckLineQuietAfter(std::uint32_t) override {}

  // A wait of the link runs at once while this is on (a target that has the link write its
  // request, so that it knows the echo to come).
  void RunWaits(bool run) { runWaits_ = run; }
  // Time passes without a byte on the line.
  void Pass(std::uint32_t ms) { clock_.AdvanceMs(ms); }

  // One receive event, then the events the link left for the rest of its chunk.
  void Feed(Link& link, std::span<const std::uint8_t> chunk) {
    link.Receive(chunk);
    while (!rests_.empty()) {
      const std::vector<std::uint8_t> rest = std::move(rests_.front());
      rests_.erase(rests_.begin());
      link.Receive(rest);
    }
    CheckBounds(link);
  }

  static void CheckBounds(const Link& link) {
    if (!link.Received().InBounds()) OracleFailed("the receive state left its buffer");
  }

  const std::vector<std::vector<std::uint8_t>>& Answers() const { return answers_; }

  // A fresh session for the next check; the rest of the host (a whole ECU selection, costly to
  // build) is only read by the receiver and is kept.
  void Reset() {
    session_ = Session{};
    answers_.clear();
    rests_.clear();
    runWaits_ = false;
    currentRequest_ = KLineStartRequest();
  }

 private:
  Session session_;
  SpelledRequest currentRequest_ = KLineStartRequest();
  SelectedEcu ecu_;
  StartupSettings settings_;
  testing::ManualClock clock_;
  testing::FakeSerialPort port_;
  ExchangeLog log_;
  std::vector<std::vector<std::uint8_t>> answers_;
  std::vector<std::vector<std::uint8_t>> rests_;
  bool runWaits_ = false;
};

}  // namespace kovir::fuzzing
