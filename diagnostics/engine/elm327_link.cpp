#include "diagnostics/engine/elm327_link.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/refusals.h"
#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/request_forms.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// An answer that has begun but has no prompt yet is given this long to come in whole.
constexpr std::uint32_t AnswerWaitMs = 20;
constexpr char Prompt = '>';
constexpr std::size_t MaxPayload = 255;  // PayloadLength is one byte
// Bytes in the first frame of the chip's multi-frame form, and in each frame after it.
constexpr std::size_t FirstFrameBytes = 6;
constexpr std::size_t NextFrameBytes = 7;
// The most requests whose exchanges the link keeps owed: a stall the watchdog ends writes fewer.
constexpr std::size_t MaxOwedExchanges = 64;
// How long the line stays quiet after an exchange's prompt before the exchanges still owed by the
// requests written before it count as lost. A chip that passes on what it queued gives them back
// to back.
constexpr std::uint32_t OwedExchangeQuietMs = 250;
// How long after the line's quiet gave up exchanges still owed no command is written: a chip that
// works through its queued lines one at a time may be busy with them yet, and a character it gets
// meanwhile stops it. An answer time-out's worth of quiet later they are lost for good.
constexpr std::uint32_t OwedGivenUpHoldMs = 3000;
// How long after its last prompt or echo the line's quiet gives up no exchange whose echo has
// come: the stand-in answers its lines in turn, each once the ECU has spoken, and an ECU may take
// far longer than the answer time-out (a reset with learning). Past it, a chip that lost such an
// answer holds no command back for good.
constexpr std::uint32_t EchoedAnswerWaitMs = 20000;
// A stale exchange held behind such exchanges is taken after this long a quiet instead: a chip
// that lost what followed an echo passes its next exchange at once, and the answer time-out's
// repeat, which drops it, comes later.
constexpr std::uint32_t EchoedStaleQuietMs = 1500;

int ElmHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint8_t> ElmHexPair(std::string_view text, std::size_t at) {
  const int high = ElmHexDigit(text[at]);
  const int low = ElmHexDigit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

// What the chip may put before an ECU's message on the message's line, blanks left out.
constexpr std::array<std::string_view, 2> ElmLeadIns = {"SEARCHING...", "BUSINIT:...OK"};

// The line with the chip's lead-ins cut off its front.
std::string_view WithoutLeadIns(std::string_view line) {
  for (bool cut = true; cut;) {
    cut = false;
    for (std::string_view leadIn : ElmLeadIns) {
      if (line.starts_with(leadIn)) {
        line.remove_prefix(leadIn.size());
        cut = true;
      }
    }
  }
  return line;
}

// The byte count T of the chip's multi-frame form ("0TT" before "0:"); no value when the
// digits are not hexadecimal.
std::optional<std::size_t> MultiFrameCount(std::string_view text) {
  if (text.size() < 3) return std::nullopt;
  const auto count = ElmHexPair(text, 1);
  if (!count) return std::nullopt;
  return *count;
}

// Whether the text starts an answer of the ECU: its first digit is 5 to 9, or its first byte is
// the positive answer to the request written (C1 to the start request 81, E3 to A3).
bool StartsAnAnswer(std::string_view text, std::optional<std::uint8_t> positiveAnswer) {
  if (text.empty()) return false;
  if (text[0] >= '5' && text[0] <= '9') return true;
  return positiveAnswer && text.size() >= 2 && ElmHexPair(text, 0) == positiveAnswer;
}

// Only digits and the frame separator are kept: letters of the chip's own texts survive only
// where they are hexadecimal digits.
std::string CleanLine(std::string_view line) {
  std::string text;
  for (char c : line) {
    if (ElmHexDigit(c) >= 0 || c == ':') text.push_back(c);
  }
  return text;
}

// The positive answer to the request written: its service + 0x40.
std::optional<std::uint8_t> PositiveAnswer(const SpelledRequest& written) {
  if (!written.AsksTheEcu()) return std::nullopt;
  return static_cast<std::uint8_t>(written.bytes[0] + 0x40);
}

// The chip echoes the request before the ECU's messages, blanks left out as in every line.
std::string EchoOf(const SpelledRequest& written) {
  std::string echo;
  for (char c : written.text) {
    if (c != ' ') echo.push_back(c);
  }
  return echo;
}

bool IsResponsePending(std::string_view text) {
  return text.size() >= 6 && text.starts_with("7F") && text.substr(4, 2) == "78";
}

// Whether the answer text, converted as the link converts it, answers the request written: the
// one answer rule, applied to its bytes.
bool TextAnswers(const SpelledRequest& written, std::string_view text, bool canBus,
                 std::optional<std::size_t> count, RoutineNaming naming) {
  const std::optional<std::uint8_t> positive = PositiveAnswer(written);
  if (!StartsAnAnswer(text, positive)) return false;
  const auto payload = ConvertElmAnswer(text, canBus, count, positive);
  return payload && payload->complete &&
         AnswersRequest(written.bytes, ReceivedAnswer(payload->bytes), naming);
}

// What one line of an exchange is, read against the request written.
struct ElmLine {
  enum class Kind {
    Echo,          // the echo of the request written
    NoMessage,     // the chip's own text, noise, or the start of no answer
    Unclosed,      // a line the prompt ended without its CR
    AwaitsPrompt,  // a message acted on only at the prompt: left unread until then
    Message,       // a message of the ECU
  };
  Kind kind = Kind::NoMessage;
  // The message's text, cleaned and cut; or what no message could be made of.
  std::string text;
  // The byte count of the chip's multi-frame form.
  std::optional<std::size_t> count;
};

// Reads the exchange's line at `at` (on CAN the chip's multi-frame form takes the lines to the
// prompt) and moves `at` past what it read, unless the message awaits the prompt. `echoPassed`
// says whether the exchange's first line was looked at for the echo.
ElmLine ReadLine(const ElmExchange& exchange, std::size_t& at, bool& echoPassed,
                 const SpelledRequest& written, bool canBus, RoutineNaming naming,
                 bool exchangeEnded) {
  using Kind = ElmLine::Kind;
  const std::vector<std::string>& lines = exchange.lines;
  const std::string& line = lines[at];
  if (!echoPassed) {
    echoPassed = true;
    if (line == EchoOf(written)) {
      ++at;
      return {Kind::Echo, {}, {}};
    }
  }
  ElmLine read{Kind::NoMessage, CleanLine(line), {}};
  const auto done = [&at, &read] {
    ++at;
    return read;
  };
  if (exchangeEnded && exchange.lastLineUnclosed && at + 1 == lines.size()) {
    read.kind = Kind::Unclosed;
    return done();
  }
  // Only the chip's lead-ins may stand before a message on its line; any other line with a
  // letter that is no hexadecimal digit is the chip's own (its reset banner after a voltage
  // dip, "BUFFER FULL", "CAN ERROR"), and its digits are no answer.
  const std::string_view body = WithoutLeadIns(line);
  if (std::any_of(body.begin(), body.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 && ElmHexDigit(c) < 0;
      })) {
    return done();
  }
  std::string text = CleanLine(body);
  if (canBus && text.starts_with('0')) {
    // The chip's multi-frame form: the count, then the numbered frames, to the prompt. The
    // answer's bytes begin in frame 0, after the count and the frame's index.
    if (!exchangeEnded) return {Kind::AwaitsPrompt, {}, {}};
    while (at + 1 < lines.size()) text += CleanLine(lines[++at]);
    read.text = text;
    read.count = MultiFrameCount(text);
    const std::size_t frames = text.find(':');
    text.erase(0, frames == std::string::npos ? text.size() : frames + 1);
    if (!read.count || !TextAnswers(written, text, canBus, read.count, naming)) return done();
  } else if (text != body || !written.AsksTheEcu()) {
    // Noise stands about the message (the letters left of SEARCHING..., say): the answer is
    // where the text from there on answers the request written. Nothing answers a request that
    // was not written.
    std::size_t from = 0;
    while (from < text.size() && !TextAnswers(written, std::string_view(text).substr(from),
                                              canBus, std::nullopt, naming)) {
      ++from;
    }
    if (from == text.size()) return done();
    text.erase(0, from);
  }
  const std::optional<std::uint8_t> positive = PositiveAnswer(written);
  if (text.size() < 2 || (text[0] >= 'B' && text[0] <= 'F' && ElmHexPair(text, 0) != positive)) {
    return done();  // the start of no answer
  }
  // Before the prompt only a "response pending" is acted on, to hold the request in flight:
  // an answer waits for the prompt, for the chip takes no request before it.
  if (!exchangeEnded && !IsResponsePending(text)) return {Kind::AwaitsPrompt, {}, {}};
  read.kind = Kind::Message;
  read.text = std::move(text);
  return done();
}

// What the chip's texts in an exchange without an answer say of the request whose echo is `echo`:
// "NO DATA" after that echo is the ECU's silence to it; any other text after it ("STOPPED", "?", a
// bus error) cut it short; without the echo nothing is known. An exchange that answers a request
// echoed before it is read from its answer's first line.
ExchangeClose ClosedHow(const ElmExchange& exchange, const std::string& echo) {
  if (exchange.endedByEcho) return ExchangeClose::Unknown;
  auto own = exchange.lines.begin() +
             static_cast<std::ptrdiff_t>(std::min(exchange.answerFrom, exchange.lines.size()));
  if (!exchange.echoedBefore) {
    own = std::find(exchange.lines.begin(), exchange.lines.end(), echo);
    if (own == exchange.lines.end()) return ExchangeClose::Unknown;
    ++own;
  }
  bool text = false;
  for (auto line = own; line != exchange.lines.end(); ++line) {
    const std::string_view body = WithoutLeadIns(*line);
    if (body == "NODATA") return ExchangeClose::EcuSilent;
    text = text || !body.empty();
  }
  return text ? ExchangeClose::Interrupted : ExchangeClose::Unknown;
}

// A line read as a message of the ECU without a request to read it against: where the line is
// nothing but hexadecimal digits behind the chip's lead-ins and starts an answer (an echo starts
// with a request's service, which no answer has). Nothing for the chip's own texts and the
// multi-frame form.
std::optional<ReceivedAnswer> MessageOfLine(std::string_view line, bool canBus) {
  const std::string_view body = WithoutLeadIns(line);
  if ((canBus && body.starts_with('0')) ||
      !std::all_of(body.begin(), body.end(), [](char c) { return ElmHexDigit(c) >= 0; })) {
    return std::nullopt;
  }
  const std::optional<ElmPayload> payload = ConvertElmAnswer(body, false);
  if (!payload || !payload->complete || payload->bytes.empty()) return std::nullopt;
  return ReceivedAnswer(payload->bytes);
}

// The exchange's lines as the log shows them, with the prompt.
std::string ExchangeText(const ElmExchange& exchange) {
  std::string text;
  for (const std::string& line : exchange.lines) text += line;
  if (!exchange.endedByEcho) text.push_back(Prompt);
  return text;
}

}  // namespace

std::optional<ElmPayload> ConvertElmAnswer(std::string_view text, bool canBus,
                                           std::optional<std::size_t> count,
                                           std::optional<std::uint8_t> positiveAnswer) {
  ElmPayload payload;
  if (text.empty()) return payload;
  if (canBus && text[0] == '0') {
    // "0TT", then frame 0 ("0:" and six bytes), then frames "1:", "2:", ... of seven bytes;
    // the last frame is padded, and the padding is not payload.
    const auto total = MultiFrameCount(text);
    if (!total) return std::nullopt;
    payload.complete = true;
    std::size_t at = 5;
    std::size_t inFrame = FirstFrameBytes;
    while (payload.bytes.size() < *total) {
      if (inFrame == 0) {
        at += 2;  // the frame's index
        inFrame = NextFrameBytes;
      }
      if (at + 1 >= text.size()) break;  // the text ends early
      // A pair that is not two digits keeps its place as a zero byte.
      payload.bytes.push_back(ElmHexPair(text, at).value_or(0));
      at += 2;
      --inFrame;
    }
    return payload;
  }
  // Not an answer: nothing handed on.
  if (!StartsAnAnswer(text, positiveAnswer)) return payload;
  payload.complete = true;
  const std::size_t limit = std::min(count.value_or(MaxPayload), MaxPayload);
  for (std::size_t at = 0; at + 1 < text.size() && payload.bytes.size() < limit; at += 2) {
    if (const auto byte = ElmHexPair(text, at)) {
      payload.bytes.push_back(*byte);
    } else if (!canBus) {
      break;  // on K-line a bad pair stops the conversion
    }
    // On CAN a pair that is not two digits is a frame index: passed over.
  }
  return payload;
}

void Elm327Link::PrepareSession() { state_.CanBus = 0; }

void Elm327Link::BeginSession(std::function<void()> done) {
  state_.CanBus = host_.Ecu().ecuType.Row().can ? 1 : 0;
  state_.ElmInitState = ElmStep::Reset;
  host_.SetCurrentRequest(KLineStartRequest());
  host_.DropPendingCommand();
  auto reset = [this, done = std::move(done)] {
    // The session's first command is not logged.
    Write(AdapterSetUpCommand("AT Z"));
    done();
  };
  // The second variant of the adapter needs a further second before it listens.
  if (host_.Settings().elmVariant == 1) {
    host_.After(1000, std::move(reset));
  } else {
    reset();
  }
}

std::optional<SpelledRequest> Elm327Link::Spell(const ChosenRequest& request) const {
  std::optional<std::string> text = Spelling(request);
  if (!text) return std::nullopt;
  return SpelledRequest{std::move(*text), request.bytes, request.purpose, request.command};
}

std::vector<std::uint8_t> Elm327Link::Frame(const SpelledRequest& request) {
  if (request.text.empty()) return {};  // the chip would repeat its last command
  state_.Written = request;
  // What the chip passed on while the request waited its send wait (a late exchange) is read
  // after it is written, but came before it.
  state_.unreadAtWrite =
      state_.ElmInitState == ElmStep::Requests ? host_.Port().BytesAvailable() : 0;
  // A new request is in flight: no exchange of the ones before answers it.
  DropHeldStale();
  if (state_.ElmInitState == ElmStep::Requests) {
    std::vector<ElmOwedExchange>& owed = state_.owed;
    if (owed.size() == MaxOwedExchanges) owed.erase(owed.begin());
    // Only a command of the user's may be watched for its late outcome: a poll keeps no copy.
    owed.push_back({EchoOf(request),
                    IsUsersCommand(request.purpose) ? request : SpelledRequest{},
                    ++state_.requestsWritten});
  }
  return LinkSteps::Frame(request);
}

void Elm327Link::FrameNotWritten() {
  std::vector<ElmOwedExchange>& owed = state_.owed;
  if (!owed.empty() && owed.back().mark == state_.requestsWritten) owed.pop_back();
}

void Elm327Link::ResetReceive() {
  ++resets_;
  ClearExchange();
  state_.afterPrompt.clear();
  state_.unreadAtWrite = 0;
  state_.owed.clear();
  state_.forgivenUntilMs.reset();
  state_.echoedWaitUntilMs.reset();
  DropHeldStale();
}

bool Elm327Link::OwesPrompt() const {
  const ElmLinkState& s = state_;
  if (s.ElmInitState != ElmStep::Requests) return false;
  if (!s.owed.empty()) return true;
  return s.forgivenUntilMs &&
         static_cast<std::int32_t>(*s.forgivenUntilMs - host_.Time().TickCount()) > 0;
}

void Elm327Link::DropHeldStale() {
  if (!state_.heldStale) return;
  state_.heldStale.reset();
  // The line is still watched for the exchanges owed by requests written before the last prompt.
  if (OwedBeforePrompt() == 0) host_.CheckLineQuietAfter(0);
}

std::size_t Elm327Link::OwedBeforePrompt() const {
  const ElmLinkState& s = state_;
  // The owed are the newest requests written, oldest first: those written since the prompt are
  // the last of them.
  const std::uint64_t since = s.requestsWritten - s.writtenBeforePrompt;
  const std::size_t owed = s.owed.size();
  return since >= owed ? 0 : owed - static_cast<std::size_t>(since);
}

void Elm327Link::LineQuietCheck() {
  ElmLinkState& s = state_;
  if (s.ElmInitState != ElmStep::Requests) return;
  const std::size_t lost = OwedBeforePrompt();
  if (!s.heldStale && lost == 0) return;
  // An exchange still coming in may be the one owed.
  if (ExchangeBegun()) {
    host_.CheckLineQuietAfter(OwedExchangeQuietMs);
    return;
  }
  // The stand-in answers the lines it echoed in turn, however long the ECU takes over each. A
  // stale exchange held that answers the request in flight is taken sooner: after a chip lost
  // what followed an echo, its next exchange is its own.
  const std::uint32_t now = host_.Time().TickCount();
  if (!s.owed.empty() && s.owed.front().echoed && s.echoedWaitUntilMs) {
    const std::uint32_t until =
        s.heldStale ? *s.echoedWaitUntilMs - EchoedAnswerWaitMs + EchoedStaleQuietMs
                    : *s.echoedWaitUntilMs;
    if (static_cast<std::int32_t>(until - now) > 0) {
      host_.CheckLineQuietAfter(until - now);
      return;
    }
  }
  if (!s.heldStale) {
    // The chip gives what it queued back to back: the exchanges owed by the requests written
    // before the last prompt will not come, and an exchange of a later stall is its own
    // request's, never taken for the one before it.
    s.owed.erase(s.owed.begin(), s.owed.begin() + static_cast<std::ptrdiff_t>(lost));
    s.forgivenUntilMs = host_.Time().TickCount() + OwedGivenUpHoldMs;
    host_.Log().Line(LogMarker::Dropped, "the line quiet without the exchanges owed: " +
                                             std::to_string(lost) + " lost");
    return;
  }
  ElmExchange exchange = std::move(*s.heldStale);
  s.heldStale.reset();
  if (!s.owed.empty()) s.forgivenUntilMs = host_.Time().TickCount() + OwedGivenUpHoldMs;
  s.owed.clear();
  host_.Log().Line(LogMarker::Dropped,
                   "the line quiet without the exchanges owed: they are lost, the stale one answers");
  HandleExchange(exchange, false);
}

void Elm327Link::ClearExchange() {
  ElmLinkState& s = state_;
  s.Reset();
  static_cast<ElmExchange&>(s) = ElmExchange{};
  s.exchangeCharacters = 0;
  s.droppingLine = false;
}

bool Elm327Link::EndLine(bool byPrompt) {
  ElmLinkState& s = state_;
  if (s.droppingLine) {
    s.droppingLine = false;
    return false;
  }
  std::string line;
  for (std::int32_t k = 0; k < s.RxPos; ++k) {
    const char c = static_cast<char>(s.RxBuffer[static_cast<std::size_t>(k)]);
    if (c != ' ' && c != '\0') line.push_back(c);
  }
  s.RxPos = 0;
  if (line.empty()) return false;
  if (s.lines.size() == MaxLines) {
    // The oldest line goes: one acted on already if there is one.
    s.lines.erase(s.lines.begin());
    if (s.linesActedOn > 0) --s.linesActedOn;
  }
  s.lines.push_back(std::move(line));
  // The chip ends every line with its CR before the prompt: a line the prompt cuts short is a
  // stray ">" inside a line, and what stands before it is no message.
  s.lastLineUnclosed = byPrompt;
  return true;
}

bool Elm327Link::EchoOfALaterWrite() const {
  const ElmLinkState& s = state_;
  const std::vector<ElmOwedExchange>& owed = s.owed;
  if (s.ElmInitState != ElmStep::Requests || s.lines.size() < 2 || owed.empty()) return false;
  // An exchange of a request written is of the only one owed, or of an earlier one.
  if (!s.begunBeforeRequest && owed.size() < 2) return false;
  const std::string& line = s.lines.back();
  std::size_t after = 0;  // an exchange begun before the request written is before every one
  if (!s.begunBeforeRequest) {
    // The exchange's own place among the owed, by its first line.
    after = OwedPlace(s).value_or(0) + 1;
  }
  return std::find(owed.begin() + static_cast<std::ptrdiff_t>(std::min(after, owed.size())),
                   owed.end(), line) != owed.end();
}

void Elm327Link::EndAtEcho(std::vector<ElmExchange>& whole) {
  ElmLinkState& s = state_;
  std::string echo = std::move(s.lines.back());
  s.lines.pop_back();
  ElmExchange ended = std::move(static_cast<ElmExchange&>(s));
  ended.lastLineUnclosed = false;
  ended.endedByEcho = true;
  whole.push_back(std::move(ended));
  ClearExchange();
  s.exchangeCharacters = echo.size() + 1;
  s.lines.push_back(std::move(echo));
}

bool Elm327Link::ExchangeBegun() const {
  const ElmLinkState& s = state_;
  if (!s.lines.empty() || s.droppingLine) return true;
  const auto gathered = std::span(s.RxBuffer).first(static_cast<std::size_t>(s.RxPos));
  return std::any_of(gathered.begin(), gathered.end(),
                     [](std::uint8_t c) { return c != ' ' && c != '\0'; });
}

void Elm327Link::Receive(std::span<const std::uint8_t> received) {
  if (received.empty()) return;
  ElmLinkState& s = state_;
  // What came after the last set-up exchange is read first, now that its command has gone out.
  std::vector<std::uint8_t> joined;
  std::span<const std::uint8_t> chunk = received;
  std::size_t kept = 0;
  if (!s.afterPrompt.empty()) {
    joined = std::move(s.afterPrompt);
    s.afterPrompt.clear();
    kept = joined.size();
    joined.insert(joined.end(), received.begin(), received.end());
    chunk = joined;
  }
  // Characters unread when the request was written answer no request, as the set-up's
  // leftovers do.
  const std::size_t unread = std::min(s.unreadAtWrite, received.size());
  s.unreadAtWrite -= unread;
  kept += unread;
  const std::uint64_t resets = resets_;
  s.RxPos = std::clamp<std::int32_t>(s.RxPos, 0, static_cast<std::int32_t>(MaxLineLength));
  std::vector<ElmExchange> whole;
  bool prompted = false;
  if (kept > 0 && s.ElmInitState == ElmStep::Requests) {
    // The read of the last set-up answer carried these characters, or they waited unread when
    // the request was written: they came before it, and no exchange they hold or begin
    // answers it.
    s.begunBeforeRequest = true;
    if (!Gather(chunk.first(kept), whole, prompted, true)) return;
    if (!ExchangeBegun()) {
      s.begunBeforeRequest = false;
    } else {
      // The leftover's last line ends where the request was written (a damaged prompt has no CR
      // after it): the request's echo, which the chip gives first, stands on a line of its own.
      EndLine();
    }
    chunk = chunk.subspan(kept);
  }
  if (!Gather(chunk, whole, prompted, false)) return;
  // The line is not quiet behind a stale exchange held, or behind the exchanges still owed.
  if (s.heldStale || OwedBeforePrompt() > 0) host_.CheckLineQuietAfter(OwedExchangeQuietMs);
  // Every whole exchange of the read is acted on now; only what no prompt has closed yet waits
  // for more characters.
  if (!whole.empty()) {
    ActOnRead(whole);
    if (resets_ != resets) return;  // the session ended or stopped meanwhile
  }
  if (s.exchangeCharacters >= DropThreshold) {
    host_.Log().Line(LogMarker::Dropped, "no prompt in " + std::to_string(s.exchangeCharacters) +
                                             " characters: dropped");
    ClearExchange();
    return;
  }
  // A "response pending" is acted on as its line comes in: it holds the request in flight long
  // before the chip's prompt ends the exchange.
  if (s.ElmInitState == ElmStep::Requests && !s.begunBeforeRequest && !OfAnEarlierWrite(s)) {
    ActOnLines(s, false);
  }
  if (resets_ != resets) return;
  if (!prompted) host_.After(AnswerWaitMs, [] {});
}

bool Elm327Link::Gather(std::span<const std::uint8_t> chunk, std::vector<ElmExchange>& whole,
                        bool& prompted, bool keptFromSetUp) {
  ElmLinkState& s = state_;
  const std::uint64_t resets = resets_;
  for (std::size_t at = 0; at < chunk.size(); ++at) {
    const auto c = static_cast<char>(chunk[at]);
    ++s.exchangeCharacters;
    if (c == Prompt) {
      EndLine(true);
      prompted = true;
      if (s.ElmInitState != ElmStep::Requests) {
        // A set-up answer leads to the next step's command: what follows waits for the event
        // after it, read against that command.
        std::vector<std::uint8_t> rest(chunk.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                       chunk.end());
        const std::string answer = ExchangeText(s);
        host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(answer));
        ClearExchange();
        HandleSetUpAnswer(answer);
        if (resets_ == resets) s.afterPrompt = std::move(rest);
        return false;
      }
      whole.push_back(std::move(static_cast<ElmExchange&>(s)));
      ClearExchange();
      s.begunBeforeRequest = keptFromSetUp;
      continue;
    }
    if (c == '\r' || c == '\n') {
      // A line that came after the request was written may be the echo of a later request than
      // the one the exchange is of: the exchange lost its prompt, and ends before that line.
      if (EndLine() && !keptFromSetUp && EchoOfALaterWrite()) EndAtEcho(whole);
    } else if (s.droppingLine) {
      continue;
    } else if (static_cast<std::size_t>(s.RxPos) == MaxLineLength) {
      // No line of the chip is this long: it is noise, dropped whole up to its CR, and the
      // lines after it are read on.
      host_.Log().Line(LogMarker::Dropped, "more than " + std::to_string(MaxLineLength) +
                                               " characters without CR: the line dropped");
      s.RxPos = 0;
      s.droppingLine = true;
    } else {
      s.RxBuffer[static_cast<std::size_t>(s.RxPos++)] = chunk[at];
    }
  }
  return true;
}

void Elm327Link::ActOnRead(std::vector<ElmExchange>& whole) {
  // The exchanges of the requests written before the last one owed are stale, in this read or in
  // any other: the chip gives an exchange for each request written, in order.
  for (ElmExchange& exchange : whole) PayOwed(exchange);
  // The prompts of the read came before anything written in acting on it; those of exchanges
  // begun before the request written, before that request. Should the line stay quiet after them,
  // the exchanges still owed by the requests written before are lost.
  bool prompted = false;
  bool promptedAfterWrite = false;
  for (const ElmExchange& exchange : whole) {
    if (exchange.endedByEcho) continue;
    prompted = true;
    promptedAfterWrite = promptedAfterWrite || !exchange.begunBeforeRequest;
  }
  if (prompted) {
    state_.writtenBeforePrompt = state_.requestsWritten;
    if (!promptedAfterWrite && state_.requestsWritten > 0) --state_.writtenBeforePrompt;
  }
  if (OwedBeforePrompt() > 0) host_.CheckLineQuietAfter(OwedExchangeQuietMs);
  // The chip passes on what it queued in one burst (after a stall, a late answer with its
  // repeat's): the newest exchange that answers the request written is its answer, however many
  // of the same request came before it.
  std::size_t answer = 0;
  if (whole.size() > 1) {
    for (std::size_t k = whole.size(); k-- > 0;) {
      if (!whole[k].ofAnEarlierWrite && AnswersWritten(whole[k])) {
        answer = k;
        break;
      }
    }
  }
  const std::uint64_t resets = resets_;
  bool answered = false;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    ElmExchange& exchange = whole[k];
    host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(ExchangeText(exchange)));
    if (exchange.begunBeforeRequest) {
      host_.Log().Line(LogMarker::Dropped, "an exchange begun before the request written: no answer");
      OfferMessages(exchange);
      if (resets_ != resets) return;
      continue;
    }
    if (exchange.ofAnEarlierWrite) {
      host_.Log().Line(LogMarker::Dropped,
                       "a stale exchange: it is of a request written before the last one");
      OfferMessages(exchange);
      if (resets_ != resets) return;
      if (AnswersWritten(exchange)) {
        // Taken only should the exchanges owed after it never come.
        state_.heldStale = std::move(exchange);
        host_.CheckLineQuietAfter(OwedExchangeQuietMs);
      }
      continue;
    }
    // The exchange of the request written last, or one that no request written owes: an older
    // one held is no answer.
    DropHeldStale();
    if (k < answer) {
      host_.Log().Line(LogMarker::Dropped,
                       "a stale exchange: a later one of the same read answers the request");
      OfferMessages(exchange);
      if (resets_ != resets) return;
      continue;
    }
    // An exchange after the answer taken in the same read came before the next request was
    // written: it moves nothing on.
    if (HandleExchange(exchange, answered)) answered = true;
    if (resets_ != resets) return;
  }
}

bool Elm327Link::AnswersWritten(const ElmExchange& exchange) const {
  if (exchange.begunBeforeRequest) return false;
  const bool canBus = state_.CanBus == 1;
  std::size_t at = 0;
  bool echoPassed = false;
  while (at < exchange.lines.size()) {
    const ElmLine line =
        ReadLine(exchange, at, echoPassed, state_.Written, canBus, Naming(), true);
    if (line.kind == ElmLine::Kind::Message &&
        TextAnswers(state_.Written, line.text, canBus, line.count, Naming())) {
      return true;
    }
  }
  return false;
}

std::optional<std::size_t> Elm327Link::OwedPlace(const ElmExchange& exchange) const {
  const std::vector<ElmOwedExchange>& owed = state_.owed;
  if (owed.empty()) return std::nullopt;
  // The stand-in answers its lines in their order: the oldest echoed one is answered next.
  if (owed.front().echoed) return 0;
  if (!exchange.lines.empty()) {
    const auto echo = std::find(owed.begin(), owed.end(), exchange.lines.front());
    if (echo != owed.end()) return static_cast<std::size_t>(echo - owed.begin());
  }
  return 0;
}

bool Elm327Link::OfAnEarlierWrite(const ElmExchange& exchange) const {
  // With one request owed there is no earlier one.
  if (exchange.begunBeforeRequest || state_.owed.size() < 2) return false;
  const std::optional<std::size_t> place = OwedPlace(exchange);
  return place && *place + 1 < state_.owed.size();
}

namespace {

// The place of the oldest owed request not echoed yet whose echo the line is.
std::optional<std::size_t> NotEchoedYet(const std::vector<ElmOwedExchange>& owed,
                                        const std::string& line) {
  const auto found = std::find_if(owed.begin(), owed.end(), [&line](const ElmOwedExchange& write) {
    return !write.echoed && write.echo == line;
  });
  if (found == owed.end()) return std::nullopt;
  return static_cast<std::size_t>(found - owed.begin());
}

}  // namespace

void Elm327Link::MarkEchoed(std::size_t place) {
  std::vector<ElmOwedExchange>& owed = state_.owed;
  if (place >= owed.size()) return;
  // The echoed ones lead the owed; the chip echoes the lines in order, so an owed one between
  // them and this echo that has had no echo is lost.
  const auto echoed = static_cast<std::size_t>(
      std::find_if(owed.begin(), owed.end(),
                   [](const ElmOwedExchange& write) { return !write.echoed; }) -
      owed.begin());
  if (echoed < place) {
    owed.erase(owed.begin() + static_cast<std::ptrdiff_t>(echoed),
               owed.begin() + static_cast<std::ptrdiff_t>(place));
    place = echoed;
  }
  owed[place].echoed = true;
  state_.echoedWaitUntilMs = host_.Time().TickCount() + EchoedAnswerWaitMs;
}

bool Elm327Link::EchoOnly(ElmExchange& exchange) {
  if (!exchange.endedByEcho || exchange.lines.size() != 1) return false;
  const std::optional<std::size_t> place = NotEchoedYet(state_.owed, exchange.lines.front());
  if (!place) return false;
  // The echo of a later line ended it: its answer comes after that, in the order of the lines.
  exchange.ofAnEarlierWrite = true;
  exchange.ofWrite = state_.owed[*place].mark;
  MarkEchoed(*place);
  return true;
}

void Elm327Link::PayOwed(ElmExchange& exchange) {
  // What came before the request written, or a stray prompt, is no request's exchange.
  if (exchange.begunBeforeRequest || exchange.lines.empty()) return;
  std::vector<ElmOwedExchange>& owed = state_.owed;
  if (owed.empty()) return;
  // Nothing but an echo, ended by a later line's: the stand-in answers it later, in turn.
  if (EchoOnly(exchange)) return;
  if (owed.front().echoed) {
    // The answer of the oldest line echoed before it. An echo that opens it is a later line's,
    // taken now (the stand-in echoes each line as it gets it), and is none of the answer.
    exchange.echoedBefore = true;
    exchange.answerFrom = 0;
    if (const std::optional<std::size_t> later = NotEchoedYet(owed, exchange.lines.front());
        later && *later > 0) {
      MarkEchoed(*later);
      exchange.answerFrom = 1;
    }
    // Without its prompt it is no answer of the stand-in's, which ends each with one.
    if (exchange.endedByEcho) {
      exchange.ofAnEarlierWrite = true;
      return;
    }
    exchange.linesActedOn = std::max(exchange.linesActedOn, exchange.answerFrom);
    exchange.echoPassed = true;
    state_.echoedWaitUntilMs = host_.Time().TickCount() + EchoedAnswerWaitMs;
  }
  exchange.ofAnEarlierWrite = OfAnEarlierWrite(exchange);
  // With one request owed the exchange is its own.
  const std::size_t place = owed.size() < 2 ? 0 : OwedPlace(exchange).value_or(0);
  exchange.ofWrite = owed[place].mark;
  // Only an exchange that shows the write's own echo, or answers it in the order of the lines
  // after that echo, tells what became of it: one the link pairs with the write for want of
  // another (the chip lost the exchanges before it, or gives no echo) may be of another request.
  const bool watched =
      host_.WatchesWrite(exchange.ofWrite) &&
      (exchange.echoedBefore ||
       std::find(exchange.lines.begin(), exchange.lines.end(), owed[place].echo) !=
           exchange.lines.end());
  const SpelledRequest written = watched ? owed[place].request : SpelledRequest{};
  // The requests owed before it are paid with it: the chip answers in order, so their exchanges
  // are lost (a request the line lost, the chip's reset).
  owed.erase(owed.begin(), owed.begin() + static_cast<std::ptrdiff_t>(place + 1));
  // What became of a watched write is told whether or not it is still the request in flight.
  if (watched) {
    const std::optional<ReceivedAnswer> answer = AnswerIn(exchange, written);
    exchange.outcomeTold = answer.has_value();
    host_.WatchedExchangeCame(exchange.ofWrite, answer ? &*answer : nullptr,
                              ClosedHow(exchange, EchoOf(written)));
  }
}

void Elm327Link::OfferMessages(const ElmExchange& exchange) {
  if (exchange.outcomeTold || state_.ElmInitState != ElmStep::Requests) return;
  const std::uint64_t resets = resets_;
  for (const std::string& line : exchange.lines) {
    if (const std::optional<ReceivedAnswer> message = MessageOfLine(line, state_.CanBus == 1)) {
      host_.MessageNotTaken(*message, false);
      if (resets_ != resets) return;
    }
  }
}

RoutineNaming Elm327Link::Naming() const { return RoutineNamingOf(host_.Ecu().ecuType.Row()); }

std::optional<ReceivedAnswer> Elm327Link::AnswerIn(const ElmExchange& exchange,
                                                   const SpelledRequest& request) const {
  const bool canBus = state_.CanBus == 1;
  std::optional<ReceivedAnswer> answer;
  // The answer of a request echoed before it begins at its first line of answer.
  std::size_t at = exchange.echoedBefore ? exchange.answerFrom : 0;
  bool echoPassed = exchange.echoedBefore;
  while (at < exchange.lines.size()) {
    const ElmLine line = ReadLine(exchange, at, echoPassed, request, canBus, Naming(), true);
    if (line.kind != ElmLine::Kind::Message) continue;
    const auto payload =
        ConvertElmAnswer(line.text, canBus, line.count, PositiveAnswer(request));
    if (!payload || !payload->complete) continue;
    const ReceivedAnswer message(payload->bytes);
    if (AnswersRequest(request.bytes, message, Naming())) answer = message;
  }
  return answer;
}

bool Elm327Link::ExchangeOwed(std::uint64_t writeMark) const {
  const ElmLinkState& s = state_;
  if (writeMark == 0 || s.ElmInitState != ElmStep::Requests) return false;
  return std::any_of(s.owed.begin(), s.owed.end(),
                     [writeMark](const auto& write) { return write.mark == writeMark; });
}

bool Elm327Link::HandleExchange(ElmExchange& exchange, bool afterAnswer) {
  const std::uint64_t resets = resets_;
  ActOnLines(exchange, true);
  if (resets_ != resets) return false;
  if (exchange.framed) return exchange.answered;
  // No message of the ECU in the whole exchange.
  host_.Log().Line(LogMarker::ElmAnswer,
                   std::to_string(exchange.unused.size()) + " : " + exchange.unused);
  return !afterAnswer && NotUsable(ClosedHow(exchange, EchoOf(state_.Written)));
}

void Elm327Link::HandleSetUpAnswer(std::string_view answer) {
  ElmLinkState& s = state_;
  std::optional<SpelledRequest> first;  // the session's first request, once the chain is complete
  if (answer.starts_with("AT") || answer.starts_with("ELM") || answer.starts_with("OK")) {
    host_.EnableTimer(SessionTimer::FirstCommand, false);
    host_.EnableTimer(SessionTimer::Answer, false);
    const std::int32_t before = s.ElmInitState;
    switch (before) {
      case ElmStep::Reset: s.ElmInitState = ElmStep::EchoOn; break;
      case ElmStep::EchoOn: s.ElmInitState = ElmStep::HeadersOff; break;
      case ElmStep::HeadersOff: s.ElmInitState = ElmStep::Protocol; break;
      case ElmStep::Protocol: s.ElmInitState = ElmStep::IsoBaudRate; break;
      case ElmStep::IsoBaudRate: s.ElmInitState = ElmStep::KLineHeader; break;
      case ElmStep::KLineHeader: s.ElmInitState = ElmStep::Header; break;
      case ElmStep::Header: s.ElmInitState = ElmStep::Requests; break;
      case ElmStep::WakeUpPeriod: s.ElmInitState = ElmStep::SlowInitAddress; break;
      case ElmStep::SlowInitAddress: s.ElmInitState = ElmStep::WakeUpMessage; break;
      case ElmStep::WakeUpMessage: s.ElmInitState = ElmStep::AnswerTimeout; break;
      case ElmStep::AnswerTimeout: s.ElmInitState = ElmStep::Requests; break;
      default: break;
    }
    if (s.ElmInitState == ElmStep::Requests) {
      // The chain is complete: the session opens with the type's start request, or for the
      // types that start with "21 01" with the request of parameter row 0.
      ChosenRequest start = host_.Ecu().ecuType.Row().startRequest;
      if (start.bytes == std::vector<std::uint8_t>{0x21, 0x01}) {
        start = host_.Ecu().params[0].request.Request();
      }
      start.purpose = RequestPurpose::Start;
      first = Spell(start);
      static const ChosenRequest PlainStart = RequestOfText("21 01", RequestPurpose::Start);
      if (!first) first = Spell(PlainStart);
    }
  }
  // An error text of the chip leaves the step as it is: its command goes out again.
  SendAfterAnswer(std::move(first));
}

void Elm327Link::ActOnLines(ElmExchange& exchange, bool exchangeEnded) {
  const bool canBus = state_.CanBus == 1;
  const std::uint64_t resets = resets_;
  while (exchange.linesActedOn < exchange.lines.size()) {
    const SpelledRequest& written = state_.Written;
    ElmLine line = ReadLine(exchange, exchange.linesActedOn, exchange.echoPassed, written, canBus,
                            Naming(), exchangeEnded);
    switch (line.kind) {
      case ElmLine::Kind::Echo:
        continue;
      case ElmLine::Kind::AwaitsPrompt:
        return;
      case ElmLine::Kind::Unclosed:
        host_.Log().Line(LogMarker::Dropped, "a line the prompt ended without its CR: no message");
        exchange.unused += line.text;
        continue;
      case ElmLine::Kind::NoMessage:
        exchange.unused += line.text;
        continue;
      case ElmLine::Kind::Message:
        break;
    }
    const std::string& text = line.text;
    host_.Log().Line(LogMarker::ElmAnswer, std::to_string(text.size()) + " : " + text);
    const auto payload = ConvertElmAnswer(text, canBus, line.count, PositiveAnswer(written));
    if (!payload) continue;
    exchange.framed = true;
    host_.Log().Line(payload->complete ? LogMarker::ElmHandedOn : LogMarker::ElmNothingHandedOn,
                     HexBytes(payload->bytes));
    if (!payload->complete) continue;  // nothing written for it: the answer time-out runs on
    // Behind the answer taken, the exchange holds what the ECU said before the next request goes
    // out: each message of it is heard (a command's answer slower than its time-out, a repeat's),
    // none taken as an answer.
    if (exchange.answered) {
      host_.Log().Line(LogMarker::Dropped, "a message behind the answer taken");
      if (!exchange.outcomeTold) {
        host_.MessageNotTaken(ReceivedAnswer(payload->bytes), false);
        if (resets_ != resets) return;
      }
      continue;
    }
    const auto hexDigits = std::count_if(text.begin(), text.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
    const std::vector<std::uint8_t>& bytes = payload->bytes;
    const bool taken = host_.CompleteAnswer(
        bytes, AnswerMeasures{static_cast<std::int32_t>(hexDigits),
                              static_cast<std::int32_t>(bytes.size())});
    if (resets_ != resets) return;  // the session ended or stopped meanwhile
    if (!taken && !exchange.outcomeTold) {
      host_.MessageNotTaken(ReceivedAnswer(bytes), true);
      if (resets_ != resets) return;
    }
    // After a "response pending" the answer it promised may follow in the same exchange.
    const bool pending = bytes.size() >= 3 && bytes[0] == 0x7F && bytes[2] == ResponsePendingCode;
    if (taken && !pending) exchange.answered = true;
  }
}

bool Elm327Link::NotUsable(ExchangeClose how) {
  // The chip has closed the exchange with its prompt: it takes the next request now. A command
  // of the user goes out at once, the session says which; a poll's repeat waits.
  if (host_.ExchangeClosedWithoutAnswer(how)) return true;
  host_.EnableTimer(SessionTimer::Answer, true);
  host_.PollNextRow();
  return false;
}

std::string Elm327Link::StepCommand(std::int32_t& step) const {
  const ElmLinkState& s = state_;
  const EcuProfile& profile = host_.Ecu().ecuType.Row();
  switch (step) {
    case ElmStep::EchoOn:
      return "AT E1";
    case ElmStep::HeadersOff:
      return "AT H0";
    case ElmStep::Protocol:
      return ElmProtocolCommand(profile, s.CanBus == 1);
    case ElmStep::IsoBaudRate:
      // A CAN link has no K-line baud rate: its header is next.
      if (s.CanBus == 1) {
        step = ElmStep::Header;
        return StepCommand(step);
      }
      return "AT IB10";
    case ElmStep::KLineHeader:
      return std::string(profile.lengthByte ? "AT SH80" : "AT SH81") +
             HexByte(host_.EcuAddress()) + std::string(profile.elmTesterByte);
    case ElmStep::Header:
      if (profile.start == StartKind::SlowInit) {
        step = ElmStep::WakeUpPeriod;
        return StepCommand(step);
      }
      return ElmHeaderCommand(profile);
    case ElmStep::WakeUpPeriod:
      return "AT SW96";
    case ElmStep::SlowInitAddress:
      return "AT IIA7A";
    case ElmStep::WakeUpMessage:
      return "AT WM817AF13E";
    case ElmStep::AnswerTimeout:
      return "AT STFF";
    case ElmStep::Requests:
      return "";
    default:
      // The reset's answer is awaited: it is asked again in full, never with an empty line.
      return "AT Z";
  }
}

void Elm327Link::SendAfterAnswer(std::optional<SpelledRequest> outgoing) {
  ElmLinkState& s = state_;
  SpelledRequest command;
  if (s.ElmInitState == ElmStep::Requests) {
    // Nothing chosen: the request being repeated goes out again, spelled out in full.
    command = outgoing ? std::move(*outgoing) : host_.CurrentRequest();
  } else {
    std::int32_t step = s.ElmInitState;
    command = AdapterSetUpCommand(StepCommand(step));
    s.ElmInitState = step;
  }
  host_.SetCurrentRequest(command);
  SendLater(std::move(command));
}

void Elm327Link::RepeatFirstCommand() {
  // The chip did not answer its reset: the chain starts over.
  host_.Log().Line(LogMarker::FirstCommandRepeat, "AT Z");
  state_.ElmInitState = ElmStep::Reset;
  state_.owed.clear();
  state_.forgivenUntilMs.reset();
  state_.echoedWaitUntilMs.reset();
  host_.SetCurrentRequest(KLineStartRequest());
  host_.DropPendingCommand();
  Write(AdapterSetUpCommand("AT Z"));
}

std::optional<SpelledRequest> Elm327Link::PendingSetUpCommand() {
  if (state_.ElmInitState == ElmStep::Requests) return std::nullopt;
  std::int32_t step = state_.ElmInitState;
  SpelledRequest command = AdapterSetUpCommand(StepCommand(step));
  state_.ElmInitState = step;
  return command;
}

SpelledRequest Elm327Link::StartRequest() const {
  const EcuProfile& profile = host_.Ecu().ecuType.Row();
  if (!profile.can) return KLineStartRequest();
  ChosenRequest start = profile.startRequest;
  start.purpose = RequestPurpose::Start;
  return Spell(start).value_or(KLineStartRequest());
}

}  // namespace kovir
