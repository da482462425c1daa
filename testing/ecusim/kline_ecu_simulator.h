#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testing/ecusim/moving_byte.h"

namespace kovir::testing {

// KWP2000 frames on the K-line, both directions:
//   short header        [0x80 + n][target][source][n data bytes][checksum]   n = 1..63
//   length-byte header  [0x80][target][source][n][n data bytes][checksum]    n = 0..255
// The checksum is the sum of all preceding bytes of the frame modulo 256.
inline constexpr std::size_t KLineMaxShortHeaderData = 63;
inline constexpr std::size_t KLineMaxFrameData = 255;

// Sum of the bytes modulo 256.
std::uint8_t KLineChecksum(std::span<const std::uint8_t> bytes);

// A complete frame carrying `data`: short header for 1..63 data bytes, length-byte header for
// none or more. Data longer than 255 bytes cannot be framed and gives an empty frame.
std::vector<std::uint8_t> BuildKLineFrame(std::uint8_t target, std::uint8_t source,
                                          std::span<const std::uint8_t> data);

// One scripted exchange: a request frame whose data is exactly `request` is answered with a frame
// carrying `answer`. An empty `answer` makes the ECU stay silent on that request, the way a dead
// or busy unit does. `adapterText` is a text of an adapter's own that comes before the answer,
// or instead of it when there is none (the ELM327's "NO DATA", "SEARCHING..."); adapters that
// have no such texts ignore it.
struct EcuScriptEntry {
  std::vector<std::uint8_t> request;
  std::vector<std::uint8_t> answer;
  std::string adapterText;
};

struct EcuScriptError {
  std::size_t lineNumber = 0;  // 1-based
  std::string message;
};

struct EcuScript {
  std::vector<EcuScriptEntry> entries;  // in file order; a later line for the same request wins
  std::vector<MovingByte> movingBytes;  // in file order; a later line for the same byte wins
  std::vector<EcuScriptError> errors;   // empty when every line was understood
};

// The script text, one exchange a line:
//   21 01 = 61 01 0A 0B 0C     request data = answer data, hexadecimal bytes
//   2101 = 6101 0A0B0C         a token may hold several bytes as digit pairs
//   21 05 = silent             no answer at all
//   21 02 = "NO DATA"          an adapter's own text instead of the answer
//   21 03 = "SEARCHING..." 61 03 AA   an adapter's text before the answer
//   21 01 [13] = rise 14 4B 30    b[13] of the answer to 21 01 (b[0] is the service identifier)
//                                 goes from 14 to 4B in 30 s after the ECU started, then stays;
//   21 01 [20] = fall B8 A0 60    down from B8 to A0 in 60 s;
//   21 01 [12] = wave 00 23 20    a slow wave from 00 up to 23 and back, once every 20 s;
//   18 00 FF 00 [1] = toggle 01 02 15   01 for 15 s, then 02 for 15 s, and so on.
//   The index is decimal, the values hexadecimal, the time whole seconds; the answer itself comes
//   from another line or the built-in answers and must reach that byte.
// '#' starts a comment that runs to the end of the line; blank lines are ignored. A line that is
// not understood is reported with its number and left out; the other lines still count.
EcuScript ParseEcuScript(std::string_view text);

// The script's answers as they stand `elapsed` after the ECU started: every answer that has
// moving bytes, with those bytes set to their values at that time (built-in answers included).
std::vector<EcuScriptEntry> EcuScriptAnswersAt(const EcuScript& script,
                                               std::chrono::milliseconds elapsed);

// The right-hand side of a moving-byte line: "rise 3C 82 120" (values hexadecimal like every
// byte of a script, the time in whole seconds, 1..86400). No value and `error` set when the text
// is not such a motion.
std::optional<MovingByte> ParseByteMotion(std::string_view text, std::string& error);

// "line 3: ..." for a report to the user.
std::string DescribeEcuScriptError(const EcuScriptError& error);

// The answers every simulator knows before a script is loaded: start communication
// (81 -> C1 EF 8F) and the first block of live data (21 01 -> 61 01 and 18 data bytes).
std::vector<EcuScriptEntry> BuiltInEcuAnswers();

struct KLineEcuOptions {
  std::uint8_t ecuAddress = 0x10;  // target byte of the requests this ECU answers
  bool echo = true;                // a K-line interface hears every byte the tester writes
};

// What the line carries back after a chunk from the tester.
struct KLineEcuReply {
  std::vector<std::uint8_t> echo;     // at once: the chunk itself (empty with echo off)
  std::vector<std::uint8_t> answers;  // after the ECU's answer delay: the answer frames in order
  // The echo followed by the answers, as one stream.
  std::vector<std::uint8_t> Bytes() const;
};

// The ECU and its K-line interface, without the terminal: bytes from the tester go in, the bytes
// the tester then hears come out. A frame may arrive split over chunks, or several frames in one
// chunk. A frame is answered when its target byte is the ECU's address and its checksum is
// right; the answer goes to the request's source byte (0xF1 or 0xFC), from the ECU's address.
// Requests without a scripted answer get the negative answer 7F <service> 11 (service not
// supported). Bytes that cannot start a frame (below 0x80 or above 0xBF) are skipped; a frame
// with a wrong checksum or for another address is dropped whole.
class KLineEcuSimulator {
 public:
  // At most this many received bytes are held at once; a long chunk is taken in slices, and
  // between slices only an incomplete frame (under 260 bytes) is kept.
  static constexpr std::size_t ReceiveBufferSize = 1024;

  // Starts with the built-in answers.
  KLineEcuSimulator() : KLineEcuSimulator(KLineEcuOptions{}) {}
  explicit KLineEcuSimulator(KLineEcuOptions options);

  // Adds an answer or replaces the one for the same request (an empty answer: stay silent).
  void SetAnswer(std::span<const std::uint8_t> request, std::span<const std::uint8_t> answer);
  // Adds or replaces with every entry of the script (its errors are the caller's business).
  void LoadScript(const EcuScript& script);

  KLineEcuReply Feed(std::span<const std::uint8_t> bytes);

  // Drops an incomplete frame: the line has been quiet too long for it to be finished, so the
  // next byte starts afresh (the tester repeats a request whose answer never came).
  void DiscardPartialFrame() { received_.clear(); }
  std::size_t PartialFrameBytes() const { return received_.size(); }

  const KLineEcuOptions& Options() const { return options_; }

 private:
  // Takes every complete frame from the front of `received_`, appending answers.
  void TakeFrames(std::vector<std::uint8_t>& answers);
  void Answer(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& answers) const;

  KLineEcuOptions options_;
  std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> script_;
  std::vector<std::uint8_t> received_;
};

}  // namespace kovir::testing
