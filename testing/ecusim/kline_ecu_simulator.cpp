/*
 * Reads answer scripts and plays an ECU on a K-line, working on byte buffers alone. ParseEcuScript
 * turns text into fixed answers, moving bytes and errors, and EcuScriptAnswersAt works out the
 * moving answers for a given time. KLineEcuSimulator keeps answers by request: Feed buffers
 * incoming bytes, TakeFrames cuts whole frames out of them, and Answer checks each one and appends
 * the framed reply. An empty answer means silence throughout, which is why the parser refuses one
 * that is not written as "silent" or as an adapter text.
 */
#include "testing/ecusim/kline_ecu_simulator.h"

#include <algorithm>
#include <optional>

#include "testing/ecusim/simulator_common.h"

namespace kovir::testing {

namespace {

constexpr std::uint8_t LengthByteFormat = 0x80;
// In a short header the format byte carries the number of data bytes, so 0x83 announces three.
// 0x80 itself announces none and means that a separate length byte follows the addresses.
constexpr std::uint8_t LastShortFormat = 0x80 + KLineMaxShortHeaderData;  // 0xBF

// Bytes outside this range cannot start a frame, and TakeFrames skips them while it looks for the
// next one.
bool IsFormatByte(std::uint8_t byte) { return byte >= LengthByteFormat && byte <= LastShortFormat; }

// CR counts as a blank so that scripts with CR LF line ends parse alike. LF is absent because
// ParseEcuScript has already split the text there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words of a text, between blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsBlank(text[pos])) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Hexadecimal bytes separated by blanks; a token may hold several bytes as digit pairs.
// Returns no value and sets `problem` when the text is not such a list.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text,
                                                       std::string& problem) {
  // An empty text gives an empty list and not a failure, so callers check for that themselves.
  // "2101" and "21 01" give the same two bytes.
  std::vector<std::uint8_t> bytes;
  for (std::string_view token : Words(text)) {
    for (char c : token) {
      if (HexDigitValue(c) < 0) {
        problem = "'" + std::string(token) + "' is not a hexadecimal byte";
        return std::nullopt;
      }
    }
    if (token.size() % 2 != 0) {
      problem = "'" + std::string(token) + "' has an odd number of hexadecimal digits";
      return std::nullopt;
    }
    for (std::size_t i = 0; i < token.size(); i += 2) {
      bytes.push_back(
          static_cast<std::uint8_t>(HexDigitValue(token[i]) * 16 + HexDigitValue(token[i + 1])));
    }
  }
  return bytes;
}

// The longest time of a moving byte: a day.
constexpr long MaxSeconds = 86400;

// Exactly two hexadecimal digits.
std::optional<std::uint8_t> HexByte(std::string_view word) {
  if (word.size() != 2 || HexDigitValue(word[0]) < 0 || HexDigitValue(word[1]) < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(HexDigitValue(word[0]) * 16 + HexDigitValue(word[1]));
}

// Whole seconds from 1 to MaxSeconds.
std::optional<long> WholeSeconds(std::string_view word) {
  // Five digits are enough for 86400 and keep the sum below far from overflowing.
  if (word.empty() || word.size() > 5) return std::nullopt;
  long seconds = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > MaxSeconds) return std::nullopt;
  return seconds;
}

// "21 01 [13]": the request and the byte's index. No value and `error` set when it is not that.
std::optional<MovingByte> ParseMovingByteTarget(std::string_view text, std::string& error) {
  const std::size_t open = text.find('[');
  const std::size_t close = text.find(']', open);
  // Without a '[' before it no ']' is found either, so this one test covers both missing brackets.
  // Text after the closing bracket is refused too.
  if (close == std::string_view::npos || !Trim(text.substr(close + 1)).empty()) {
    error = "request: expected '21 01 [13]', a byte index in brackets after the request";
    return std::nullopt;
  }
  const std::string_view index = Trim(text.substr(open + 1, close - open - 1));
  // At most three plain digits pass, so the stoul below can neither throw nor overflow.
  if (index.empty() || index.size() > 3 ||
      index.find_first_not_of("0123456789") != std::string_view::npos) {
    error = "request: the byte index must be a decimal number from 0 to 254";
    return std::nullopt;
  }
  std::string problem;
  std::optional<std::vector<std::uint8_t>> request =
      ParseHexBytes(Trim(text.substr(0, open)), problem);
  if (!request) {
    error = "request: " + problem;
    return std::nullopt;
  }
  if (request->empty() || request->size() > KLineMaxFrameData) {
    error = "the request must have 1 to 255 bytes";
    return std::nullopt;
  }
  MovingByte target;
  target.request = std::move(*request);
  target.position = static_cast<std::size_t>(std::stoul(std::string(index)));
  // Three digits still allow 255 to 999, which no answer of at most 255 bytes can reach.
  if (target.position >= KLineMaxFrameData) {
    error = "request: the byte index must be a decimal number from 0 to 254";
    return std::nullopt;
  }
  return target;
}

// The answer a moving byte moves: the last script line for its request, else a built-in one.
const std::vector<std::uint8_t>* AnswerOf(const EcuScript& script,
                                          const std::vector<std::uint8_t>& request,
                                          const std::vector<EcuScriptEntry>& builtIn) {
  // Searching backwards finds the last line for a request, the same one that wins when the
  // simulators load the entries in order. The result points into script or builtIn, so it holds
  // only while both stay unchanged. A silent entry is found as well and gives an empty answer.
  for (auto entry = script.entries.rbegin(); entry != script.entries.rend(); ++entry) {
    if (entry->request == request) return &entry->answer;
  }
  for (const EcuScriptEntry& entry : builtIn) {
    if (entry.request == request) return &entry.answer;
  }
  return nullptr;
}

// One line without its comment, added to `script`; `error` set when the line holds something
// wrong, nothing done when it holds nothing.
void ParseScriptLine(std::string_view line, std::size_t lineNumber, EcuScript& script,
                     std::string& error) {
  // The comment is cut off before anything else is looked at, so a '#' inside a quoted adapter
  // text ends the line as well.
  if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  line = Trim(line);
  if (line.empty()) return;

  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    error = "expected 'request = answer'";
    return;
  }
  // This looks at the whole line, so an adapter text cannot contain an '=' either.
  if (line.find('=', equals + 1) != std::string_view::npos) {
    error = "more than one '='";
    return;
  }
  std::string_view requestText = Trim(line.substr(0, equals));
  std::string_view answerText = Trim(line.substr(equals + 1));

  // A bracket marks a moving byte and has to be noticed first, as the plain request parser would
  // reject it as not hexadecimal.
  if (requestText.find('[') != std::string_view::npos) {
    std::optional<MovingByte> target = ParseMovingByteTarget(requestText, error);
    if (!target) return;
    std::optional<MovingByte> moving = ParseByteMotion(answerText, error);
    if (!moving) {
      error = "answer: " + error;
      return;
    }
    // The left side of the line supplies the request and index, and the right side the motion.
    // Whether the answer is long enough is left to ParseEcuScript.
    moving->request = std::move(target->request);
    moving->position = target->position;
    moving->lineNumber = lineNumber;
    script.movingBytes.push_back(std::move(*moving));
    return;
  }

  std::string problem;
  std::optional<std::vector<std::uint8_t>> request = ParseHexBytes(requestText, problem);
  if (!request) {
    error = "request: " + problem;
    return;
  }
  if (request->empty()) {
    error = "the request has no bytes";
    return;
  }
  if (request->size() > KLineMaxFrameData) {
    error = "the request has more than 255 bytes";
    return;
  }

  EcuScriptEntry entry{std::move(*request), {}, {}};
  if (answerText == "silent") {
    // The answer stays empty here, and the simulators take that as silence.
    script.entries.push_back(std::move(entry));
    return;
  }
  if (answerText.starts_with('"')) {
    const std::size_t close = answerText.find('"', 1);
    // A closing quote at position 1 means that nothing stands between the quotes.
    if (close == std::string_view::npos || close == 1) {
      error = "answer: an adapter text needs its closing '\"' and at least one character";
      return;
    }
    entry.adapterText = std::string(answerText.substr(1, close - 1));
    answerText = Trim(answerText.substr(close + 1));
    // A text alone leaves the answer empty: the ELM327 simulator sends just the text, while the
    // K-line simulator, which has no use for texts, stays silent.
    if (answerText.empty()) {
      script.entries.push_back(std::move(entry));
      return;
    }
  }
  std::optional<std::vector<std::uint8_t>> answer = ParseHexBytes(answerText, problem);
  if (!answer) {
    error = "answer: " + problem;
    return;
  }
  // "21 01 =" must not pass as an entry, because its empty answer would silence the ECU without
  // the script saying so.
  if (answer->empty()) {
    error = "the answer has no bytes (write 'silent' for no answer)";
    return;
  }
  if (answer->size() > KLineMaxFrameData) {
    error = "the answer has more than 255 bytes";
    return;
  }
  entry.answer = std::move(*answer);
  script.entries.push_back(std::move(entry));
}

}  // namespace

// "rise 14 4B 30" gives a rise from 0x14 to 0x4B over 30 seconds. The request, index and line
// number are not known here and are filled in by ParseScriptLine.
std::optional<MovingByte> ParseByteMotion(std::string_view text, std::string& error) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 4) {
    error = "expected a motion, two bytes and seconds ('rise 3C 82 120')";
    return std::nullopt;
  }
  MovingByte moving;
  if (words[0] == "rise") {
    moving.motion = ByteMotion::Rise;
  } else if (words[0] == "fall") {
    moving.motion = ByteMotion::Fall;
  } else if (words[0] == "wave") {
    moving.motion = ByteMotion::Wave;
  } else if (words[0] == "toggle") {
    moving.motion = ByteMotion::Toggle;
  } else {
    error = "'" + std::string(words[0]) + "' is not rise, fall, wave or toggle";
    return std::nullopt;
  }
  const std::optional<std::uint8_t> from = HexByte(words[1]);
  const std::optional<std::uint8_t> to = HexByte(words[2]);
  if (!from || !to) {
    error = "the two values must be hexadecimal bytes ('3C')";
    return std::nullopt;
  }
  // Equal values are refused for rise and fall as well, since nothing would move. Wave and toggle
  // take their two values in any order.
  if ((moving.motion == ByteMotion::Rise && *from >= *to) ||
      (moving.motion == ByteMotion::Fall && *from <= *to)) {
    error = std::string(words[0]) + " from " + std::string(words[1]) + " to " +
            std::string(words[2]) + " goes the other way";
    return std::nullopt;
  }
  const std::optional<long> seconds = WholeSeconds(words[3]);
  if (!seconds) {
    error = "'" + std::string(words[3]) + "' is not a number of seconds from 1 to 86400";
    return std::nullopt;
  }
  moving.from = *from;
  moving.to = *to;
  moving.time = std::chrono::seconds(*seconds);
  return moving;
}

// The sum of the bytes modulo 256: 81 10 F1 81 adds up to 0x203 and gives 03.
std::uint8_t KLineChecksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t byte : bytes) sum += byte;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

// Sending the single byte 81 from F1 to 10 gives 81 10 F1 81 03. Data of 64 bytes no longer fits
// the short header and starts 80 10 F1 40. More than 255 bytes cannot be counted in the length
// byte, and the result is then empty.
std::vector<std::uint8_t> BuildKLineFrame(std::uint8_t target, std::uint8_t source,
                                          std::span<const std::uint8_t> data) {
  if (data.size() > KLineMaxFrameData) return {};
  std::vector<std::uint8_t> frame;
  frame.reserve(data.size() + 5);
  // Empty data must take the long form, because a short header for zero bytes would be 0x80 and
  // the receiver would expect a length byte after the addresses.
  if (!data.empty() && data.size() <= KLineMaxShortHeaderData) {
    frame = {static_cast<std::uint8_t>(LengthByteFormat + data.size()), target, source};
  } else {
    frame = {LengthByteFormat, target, source, static_cast<std::uint8_t>(data.size())};
  }
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(KLineChecksum(frame));
  return frame;
}

// Goes through the text line by line, then checks the moving bytes against the answers found.
// Faulty lines are reported and left out while the rest is still parsed, so a caller sees all the
// errors at once and must look at the list before using the script.
EcuScript ParseEcuScript(std::string_view text) {
  EcuScript script;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The test for npos is what ends the loop on a last line without a line feed: npos + 1 wraps
    // to 0 and would give the same text again for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    std::string error;
    ParseScriptLine(line, lineNumber, script, error);
    if (!error.empty()) script.errors.push_back({lineNumber, std::move(error)});
  }
  // A moving byte needs an answer that reaches it, wherever in the script that answer stands.
  const std::vector<EcuScriptEntry> builtIn = BuiltInEcuAnswers();
  std::vector<MovingByte> moving;
  // Only moving bytes that lie within their answer are kept. For "21 01 [13]" without a line of
  // its own for 21 01, the built-in answer of 20 bytes counts, so indices 0 to 19 pass.
  for (MovingByte& byte : script.movingBytes) {
    const std::vector<std::uint8_t>* answer = AnswerOf(script, byte.request, builtIn);
    if (answer == nullptr || byte.position >= answer->size()) {
      script.errors.push_back(
          {byte.lineNumber, "byte " + std::to_string(byte.position) +
                                " is not in the answer to that request (" +
                                std::to_string(answer == nullptr ? 0 : answer->size()) +
                                " bytes)"});
    } else {
      moving.push_back(std::move(byte));
    }
  }
  script.movingBytes = std::move(moving);
  // The errors of the moving bytes were added after those of all the lines, so they are sorted
  // back into script order.
  std::stable_sort(script.errors.begin(), script.errors.end(),
                   [](const EcuScriptError& a, const EcuScriptError& b) {
                     return a.lineNumber < b.lineNumber;
                   });
  return script;
}

// Returns answers only for requests that have a moving byte; fixed answers are left out, so the
// result is meant to be loaded over a script already in place. Several moving bytes of one request
// are set in the same copy of its answer, and the script itself is not changed.
std::vector<EcuScriptEntry> EcuScriptAnswersAt(const EcuScript& script,
                                               std::chrono::milliseconds elapsed) {
  const std::vector<EcuScriptEntry> builtIn = BuiltInEcuAnswers();
  std::vector<EcuScriptEntry> answers;
  for (const MovingByte& byte : script.movingBytes) {
    auto entry = std::find_if(answers.begin(), answers.end(), [&](const EcuScriptEntry& e) {
      return e.request == byte.request;
    });
    if (entry == answers.end()) {
      const std::vector<std::uint8_t>* answer = AnswerOf(script, byte.request, builtIn);
      if (answer == nullptr) continue;
      std::string adapterText;
      // The loop runs to the end on purpose: the last entry for the request gives the text, to
      // match the answer that AnswerOf picked.
      for (const EcuScriptEntry& e : script.entries) {
        if (e.request == byte.request) adapterText = e.adapterText;
      }
      answers.push_back({byte.request, *answer, std::move(adapterText)});
      // push_back may move the elements, which makes the iterator from the search invalid, so it
      // is taken anew.
      entry = answers.end() - 1;
    }
    // ParseEcuScript has already dropped indices that do not fit; this guards scripts put together
    // in another way.
    if (byte.position < entry->answer.size()) {
      entry->answer[byte.position] = MovingByteValue(byte, elapsed);
    }
  }
  return answers;
}

std::string DescribeEcuScriptError(const EcuScriptError& error) {
  return "line " + std::to_string(error.lineNumber) + ": " + error.message;
}

std::vector<EcuScriptEntry> BuiltInEcuAnswers() {
  return {
      // Start communication: positive answer with key bytes EF 8F (KWP2000, both header
      // layouts allowed, timing by default).
      {{0x81}, {0xC1, 0xEF, 0x8F}, {}},
      // Live data block 01 of an idling engine.
      {{0x21, 0x01},
       {0x61, 0x01, 0x00, 0x00, 0x5A, 0x80, 0x0E, 0x14, 0x00, 0x00, 0x03, 0x20, 0x00, 0x64, 0x2A,
        0x00, 0x1E, 0x00, 0x00, 0x00},
       {}},
  };
}

std::vector<std::uint8_t> KLineEcuReply::Bytes() const {
  std::vector<std::uint8_t> bytes = echo;
  bytes.insert(bytes.end(), answers.begin(), answers.end());
  return bytes;
}

// The built-in answers go in first, so a script loaded later replaces those with the same request
// and leaves the others.
KLineEcuSimulator::KLineEcuSimulator(KLineEcuOptions options) : options_(options) {
  for (const EcuScriptEntry& entry : BuiltInEcuAnswers()) SetAnswer(entry.request, entry.answer);
}

void KLineEcuSimulator::SetAnswer(std::span<const std::uint8_t> request,
                                  std::span<const std::uint8_t> answer) {
  script_[std::vector<std::uint8_t>(request.begin(), request.end())] =
      std::vector<std::uint8_t>(answer.begin(), answer.end());
}

void KLineEcuSimulator::LoadScript(const EcuScript& script) {
  // The adapter text of an entry is not used here, as a plain interface sends only frames.
  for (const EcuScriptEntry& entry : script.entries) SetAnswer(entry.request, entry.answer);
}

KLineEcuReply KLineEcuSimulator::Feed(std::span<const std::uint8_t> bytes) {
  KLineEcuReply reply;
  // Every byte is echoed as it came, whether or not it belongs to a valid frame for this ECU.
  if (options_.echo) reply.echo.assign(bytes.begin(), bytes.end());
  // Taken in slices that fit the buffer: after each slice only an incomplete frame (at most
  // 259 bytes) stays, so the buffer stays bounded and a long chunk full of frames is still
  // answered whole.
  while (!bytes.empty()) {
    // There must be some room on each pass or the loop would stand still. The longest frame has
    // 260 bytes, so ReceiveBufferSize may not be smaller than that.
    std::size_t room = ReceiveBufferSize - received_.size();
    std::size_t take = std::min(room, bytes.size());
    received_.insert(received_.end(), bytes.begin(), bytes.begin() + take);
    bytes = bytes.subspan(take);
    TakeFrames(reply.answers);
  }
  return reply;
}

// Takes every whole frame from the front of the buffer and keeps an incomplete one for the next
// call. Nothing marks the start of a frame except the format byte, so a stray byte from 0x80 to
// 0xBF is read as a header and the bytes after it count as its frame until DiscardPartial or
// enough bytes end it.
void KLineEcuSimulator::TakeFrames(std::vector<std::uint8_t>& answers) {
  std::size_t start = 0;
  while (true) {
    while (start < received_.size() && !IsFormatByte(received_[start])) ++start;
    std::size_t available = received_.size() - start;
    if (available == 0) break;
    std::uint8_t format = received_[start];
    std::size_t frameLength;
    if (format == LengthByteFormat) {
      // The length byte is the fourth one, so the size of the frame cannot be known before it has
      // arrived.
      if (available < 4) break;
      // Four header bytes and the checksum come on top of the data: 80 10 F1 02 21 01 and a
      // checksum make 2 + 5 = 7 bytes.
      frameLength = std::size_t{received_[start + 3]} + 5;
    } else {
      // Without a length byte the surplus is four, so a frame starting with 0x82 has 2 + 4 = 6
      // bytes.
      frameLength = std::size_t{format} - LengthByteFormat + 4;
    }
    if (available < frameLength) break;
    Answer(std::span<const std::uint8_t>(received_).subspan(start, frameLength), answers);
    // The frame is used up even when Answer ignored it for its address or checksum; the search
    // goes on behind it, not inside it.
    start += frameLength;
  }
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(start));
}

// Expects one complete frame, so the format, both addresses and the checksum are certain to be
// there. A frame for another address or with a wrong checksum gets no reply at all, not a negative
// one.
void KLineEcuSimulator::Answer(std::span<const std::uint8_t> frame,
                               std::vector<std::uint8_t>& answers) const {
  std::uint8_t target = frame[1];
  std::uint8_t source = frame[2];
  if (target != options_.ecuAddress) return;
  if (KLineChecksum(frame.first(frame.size() - 1)) != frame.back()) return;
  // The short form has three header bytes and a checksum around its data, hence size minus 4; the
  // long form gives the count in its fourth byte.
  std::span<const std::uint8_t> data = frame[0] == LengthByteFormat
                                           ? frame.subspan(4, frame[3])
                                           : frame.subspan(3, frame.size() - 4);
  if (data.empty()) return;  // no service to answer

  std::vector<std::uint8_t> answerData;
  auto scripted = script_.find(std::vector<std::uint8_t>(data.begin(), data.end()));
  if (scripted != script_.end()) {
    answerData = scripted->second;
    if (answerData.empty()) return;  // scripted silence
  } else {
    // An unscripted request is refused by its first byte, the service: 21 02 gets the data 7F 21
    // 11.
    answerData = {NegativeAnswer, data[0], ServiceNotSupported};
  }
  // The addresses change places for the way back. With the ECU at 10, the request 81 10 F1 81 03
  // is answered with 83 F1 10 C1 EF 8F C3.
  std::vector<std::uint8_t> answer = BuildKLineFrame(source, options_.ecuAddress, answerData);
  answers.insert(answers.end(), answer.begin(), answer.end());
}

}  // namespace kovir::testing
