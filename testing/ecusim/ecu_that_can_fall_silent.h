#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testing/ecusim/simulated_device.h"

namespace kovir::testing {

// The simulated ECU behind its K-line interface, which a test can make fall silent: the
// interface still echoes what the tester writes, but the ECU answers nothing more, as when the
// ignition is switched off in the middle of a session.
class EcuThatCanFallSilent final : public Device {
 public:
  explicit EcuThatCanFallSilent(std::unique_ptr<Device> ecu) : ecu_(std::move(ecu)) {}
  void FallSilent() { silent_ = true; }
  void LoadScript(const EcuScript& script) override { ecu_->LoadScript(script); }
  DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    // The tester writes again only once it has taken in the last answer.
    if (awaited_ == Awaited::Answered) awaited_ = Awaited::TakenIn;
    DeviceReply reply = ecu_->Feed(bytes);
    if (silent_) reply.delayed.clear();
    if (!lateRequest_.empty() && !reply.delayed.empty() &&
        std::search(bytes.begin(), bytes.end(), lateRequest_.begin(), lateRequest_.end()) !=
            bytes.end()) {
      reply.lateByMs = lateByMs_;
      lateRequest_.clear();
    }
    if (awaited_ == Awaited::NotYetSent && Carries(reply, awaitedPayload_)) {
      awaited_ = Awaited::Answered;
    }
    return reply;
  }
  // From now on, notes when the ECU sends an answer carrying `payload` (its bytes as the link
  // frames them, service identifier first) and the tester then writes its next request.
  void Await(std::vector<std::uint8_t> payload) {
    awaitedPayload_ = std::move(payload);
    awaited_ = Awaited::NotYetSent;
  }
  bool AwaitedAnswerTakenIn() const { return awaited_ == Awaited::TakenIn; }
  // The next time the tester asks `request` (its data bytes), the answer comes `ms` later than
  // usual; the requests after it are answered in turn once it has gone out.
  void AnswerLateOnce(std::vector<std::uint8_t> request, std::uint32_t ms) {
    lateRequest_ = std::move(request);
    lateByMs_ = ms;
  }
  bool HasPartial() const override { return ecu_->HasPartial(); }
  std::optional<std::string> Pause() override { return ecu_->Pause(); }

 private:
  enum class Awaited { Nothing, NotYetSent, Answered, TakenIn };
  static bool Carries(const DeviceReply& reply, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> sent;
    for (const std::vector<std::uint8_t>& piece : reply.delayed) sent.insert(sent.end(), piece.begin(), piece.end());
    return !payload.empty() &&
           std::search(sent.begin(), sent.end(), payload.begin(), payload.end()) != sent.end();
  }

  std::unique_ptr<Device> ecu_;
  bool silent_ = false;
  Awaited awaited_ = Awaited::Nothing;
  std::vector<std::uint8_t> awaitedPayload_;
  std::vector<std::uint8_t> lateRequest_;
  std::uint32_t lateByMs_ = 0;
};

}  // namespace kovir::testing
