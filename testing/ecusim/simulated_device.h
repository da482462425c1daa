#pragma once

// The device at the far end of the line, without the line: a K-line ECU behind its interface, or
// an ECU behind the maker's PLN adapter or an ELM327. ecusim puts one on a pseudo-terminal;
// tests put one behind a scripted serial port on a manual clock.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "testing/ecusim/elm327_adapter_simulator.h"
#include "testing/ecusim/kline_ecu_simulator.h"
#include "testing/ecusim/pln_adapter_simulator.h"

namespace kovir::testing {

// The tester writes a frame in one go; bytes of an unfinished frame that stay alone this long
// belong to no frame, and the next request (at least 200 ms later) starts afresh.
inline constexpr std::chrono::milliseconds SimulatedPartialFrameTimeout{100};
// Pieces of one line are this far apart, so that they reach the program as separate chunks.
inline constexpr std::chrono::milliseconds SimulatedPieceGap{10};
// The ECU's answer delay after a request, unless told otherwise.
inline constexpr std::chrono::milliseconds SimulatedAnswerDelay{25};

// What the simulated device does about the bytes it hears.
struct DeviceReply {
  std::vector<std::uint8_t> immediate;             // at once: the K-line interface's echo
  std::vector<std::vector<std::uint8_t>> delayed;  // after the answer delay, SimulatedPieceGap apart
  std::vector<std::string> reports;                // shown on standard error
  // The unit is slow this once: its answer comes this much later than the answer delay, and
  // what it answers after it waits for it.
  std::uint32_t lateByMs = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  // Adds or replaces answers.
  virtual void LoadScript(const EcuScript& script) = 0;
  virtual DeviceReply Feed(std::span<const std::uint8_t> bytes) = 0;
  virtual bool HasPartial() const = 0;
  // The line has been quiet for a while: unfinished input is dropped; what to report.
  virtual std::optional<std::string> Pause() = 0;
};

class KLineDevice final : public Device {
 public:
  KLineDevice(KLineEcuOptions options, bool verbose) : simulator_(options), verbose_(verbose) {}
  void LoadScript(const EcuScript& script) override { simulator_.LoadScript(script); }
  DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    KLineEcuReply reply = simulator_.Feed(bytes);
    DeviceReply out{std::move(reply.echo), {}, {}};
    if (!reply.answers.empty()) out.delayed.push_back(std::move(reply.answers));
    return out;
  }
  bool HasPartial() const override { return simulator_.PartialFrameBytes() > 0; }
  std::optional<std::string> Pause() override {
    simulator_.DiscardPartialFrame();
    if (!verbose_) return std::nullopt;
    return "unfinished frame dropped";
  }

 private:
  KLineEcuSimulator simulator_;
  bool verbose_;
};

class PlnDevice final : public Device {
 public:
  explicit PlnDevice(PlnAdapterOptions options) : simulator_(std::move(options)) {}
  void LoadScript(const EcuScript& script) override { simulator_.LoadScript(script); }
  DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    PlnAdapterReply reply = simulator_.Feed(bytes);
    return {{}, std::move(reply.writes), std::move(reply.dropped)};
  }
  bool HasPartial() const override { return simulator_.HasPartialCommand(); }
  // A command with a bad checksum is worth knowing about whether or not --verbose is on.
  std::optional<std::string> Pause() override { return simulator_.EndOfPause(); }

 private:
  PlnAdapterSimulator simulator_;
};

class Elm327Device final : public Device {
 public:
  void LoadScript(const EcuScript& script) override { simulator_.LoadScript(script); }
  // The chip echoes as the characters come; its reply follows the ECU's answer delay.
  DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    DeviceReply out;
    for (const Elm327Reply& reply : simulator_.Feed(bytes)) {
      out.immediate.insert(out.immediate.end(), reply.echo.begin(), reply.echo.end());
      out.delayed.emplace_back(reply.text.begin(), reply.text.end());
    }
    return out;
  }
  // The chip keeps an unfinished command until its CR comes, however quiet the line.
  bool HasPartial() const override { return false; }
  std::optional<std::string> Pause() override { return std::nullopt; }

 private:
  Elm327AdapterSimulator simulator_;
};

}  // namespace kovir::testing
