#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testing/ecusim/kline_ecu_simulator.h"

namespace kovir::testing {

// How the simulated adapter puts its lines on the wire, to try the program's reassembly.
struct PlnAdapterOptions {
  std::size_t splitWrites = 1;  // each write goes out in this many pieces (1..16)
  std::string extraLine = {};   // a line that is neither PS nor PD, sent before every answer line
  bool joinLines = false;       // the extra line and the answer line go out in one write
};

// What the adapter does about the bytes fed to it.
struct PlnAdapterReply {
  std::vector<std::vector<std::uint8_t>> writes;  // in order, each one write to the line
  std::vector<std::string> dropped;               // commands dropped, each with the reason
};

// The maker's PLN adapter with an ECU behind it, without the terminal. Commands from the
// program are characters, one checksum byte (their sum modulo 256) and CR. The checksum byte
// may itself be 0x0D, so a command ends at the CR whose preceding byte is the sum of the bytes
// before it; a CR after which the line falls quiet without such a match ends a command with a
// bad checksum, which is dropped.
//
// "DS:..." (channel set-up) is answered "PS"; "DD:LL:<digits>" with "PD:LL:<digits>" of the
// ECU's scripted answer (no line for a silent one; 7F <service> 11 for a request without an
// answer); the empty command (00 0D) and anything else with nothing.
class PlnAdapterSimulator {
 public:
  static constexpr std::size_t MaxSplitWrites = 16;
  // At most this many bytes of one unfinished command are kept; more are dropped as noise.
  static constexpr std::size_t ReceiveBufferSize = 1024;

  // Starts with the built-in answers.
  PlnAdapterSimulator() : PlnAdapterSimulator(PlnAdapterOptions{}) {}
  explicit PlnAdapterSimulator(PlnAdapterOptions options);

  void SetAnswer(std::span<const std::uint8_t> request, std::span<const std::uint8_t> answer);
  void LoadScript(const EcuScript& script);

  PlnAdapterReply Feed(std::span<const std::uint8_t> bytes);
  // The line has been quiet: bytes still waiting are a command that will not be finished (a
  // bad checksum when they end with CR). Returns the reason it was dropped, or nothing when no
  // bytes were waiting.
  std::optional<std::string> EndOfPause();
  bool HasPartialCommand() const { return !received_.empty(); }

 private:
  void Answer(const std::string& command, PlnAdapterReply& reply) const;
  void PutLines(const std::vector<std::string>& lines, PlnAdapterReply& reply) const;

  PlnAdapterOptions options_;
  std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> script_;
  std::vector<std::uint8_t> received_;
};

}  // namespace kovir::testing
