#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "testing/ecusim/kline_ecu_simulator.h"

namespace kovir::testing {

// What the chip sends back for one command.
struct Elm327Reply {
  std::string echo;  // at once: the command as it came, with its CR (empty with echo off)
  std::string text;  // after the ECU's answer delay: the reply, ending with CR CR ">"
};

// An adapter built on the ELM327 chip with an ECU behind it, without the terminal. Commands end
// with CR; a lone CR repeats the last command. After a reset ("AT Z", answered "ELM327 v1.5")
// the chip echoes every command; "AT E0" and "AT E1" switch the echo. The set-up commands the
// program uses ("AT H0", "AT SP n", "AT IB10", "AT SH...", "AT SW...", "AT IIA...", "AT WM...",
// "AT ST...") are answered "OK", any other command "?". A request (hexadecimal, blanks
// optional) is answered with the ECU's scripted bytes separated by blanks; on a CAN protocol
// (AT SP 6 to 9) an answer over 7 bytes takes the chip's multi-frame form: the count line
// "0TT", then "0:" with 6 bytes and "1:", "2:", ... with 7, the last frame padded with AA.
// A script entry's adapter text comes before the answer or instead of it ("NO DATA", "?",
// "SEARCHING..."); a silent ECU gets "NO DATA", a request without an answer 7F <service> 11.
class Elm327AdapterSimulator {
 public:
  // At most this many characters of one unfinished command are kept.
  static constexpr std::size_t MaxCommandLength = 256;
  static constexpr std::uint8_t CanPadding = 0xAA;

  Elm327AdapterSimulator();

  void SetAnswer(const EcuScriptEntry& entry);
  void LoadScript(const EcuScript& script);

  // Characters from the program in; the replies to the commands they complete, in order.
  std::vector<Elm327Reply> Feed(std::span<const std::uint8_t> bytes);
  bool HasPartialCommand() const { return !received_.empty(); }
  void DiscardPartialCommand() { received_.clear(); }

 private:
  Elm327Reply Answer(const std::string& command);
  std::string RequestReply(const std::string& digits) const;

  std::map<std::vector<std::uint8_t>, EcuScriptEntry> script_;
  std::string received_;
  std::string lastCommand_;
  bool echo_ = true;
  int protocol_ = 0;
};

}  // namespace kovir::testing
