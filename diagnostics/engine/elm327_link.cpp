#include "diagnostics/engine/elm327_link.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/refusals.h"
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

// Answers to these services are left whole: their answers need not start with the request's
// own bytes (trouble codes, control and routine answers).
constexpr std::array<std::string_view, 9> WholeAnswerPrefixes = {"53", "54", "57", "58", "59",
                                                                 "6F", "70", "71", "72"};

// The byte count T of the chip's multi-frame form ("0TT" before "0:"); no value when the
// digits are not hexadecimal.
std::optional<std::size_t> MultiFrameCount(std::string_view text) {
  if (text.size() < 3) return std::nullopt;
  const auto count = ElmHexPair(text, 1);
  if (!count) return std::nullopt;
  return *count;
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
  const bool expected = positiveAnswer && text.size() >= 2 && ElmHexPair(text, 0) == positiveAnswer;
  // Not an answer: nothing handed on.
  if ((text[0] < '5' || text[0] > '9') && !expected) return payload;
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
  return LinkSteps::Frame(request);
}

void Elm327Link::ResetReceive() {
  ++resets_;
  ClearExchange();
  state_.afterPrompt.clear();
}

void Elm327Link::ClearExchange() {
  ElmLinkState& s = state_;
  s.Reset();
  s.lines.clear();
  s.exchangeCharacters = 0;
  s.droppingLine = false;
  s.lastLineUnclosed = false;
  s.linesActedOn = 0;
  s.echoPassed = false;
  s.exchangeFramed = false;
  s.exchangeAnswered = false;
  s.exchangeUnused.clear();
}

void Elm327Link::EndLine(bool byPrompt) {
  ElmLinkState& s = state_;
  if (s.droppingLine) {
    s.droppingLine = false;
    return;
  }
  std::string line;
  for (std::int32_t k = 0; k < s.RxPos; ++k) {
    const char c = static_cast<char>(s.RxBuffer[static_cast<std::size_t>(k)]);
    if (c != ' ' && c != '\0') line.push_back(c);
  }
  s.RxPos = 0;
  if (line.empty()) return;
  if (s.lines.size() == MaxLines) {
    // The oldest line goes: one acted on already if there is one.
    s.lines.erase(s.lines.begin());
    if (s.linesActedOn > 0) --s.linesActedOn;
  }
  s.lines.push_back(std::move(line));
  // The chip ends every line with its CR before the prompt: a line the prompt cuts short is a
  // stray ">" inside a line, and what stands before it is no message.
  s.lastLineUnclosed = byPrompt;
}

void Elm327Link::Receive(std::span<const std::uint8_t> received) {
  if (received.empty()) return;
  ElmLinkState& s = state_;
  // What came after the last set-up exchange is read first, now that its command has gone out.
  std::vector<std::uint8_t> joined;
  std::span<const std::uint8_t> chunk = received;
  if (!s.afterPrompt.empty()) {
    joined = std::move(s.afterPrompt);
    s.afterPrompt.clear();
    joined.insert(joined.end(), received.begin(), received.end());
    chunk = joined;
  }
  const std::uint64_t resets = resets_;
  // Whether an exchange of this read has had its answer taken: the whole exchanges after it
  // came before the next request was written, and answer nothing.
  bool answered = false;
  bool prompted = false;
  s.RxPos = std::clamp<std::int32_t>(s.RxPos, 0, static_cast<std::int32_t>(MaxLineLength));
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
        HandleExchange(answered);
        if (resets_ == resets) s.afterPrompt = std::move(rest);
        return;
      }
      // Every whole exchange of the read is acted on now: one that answers nothing is logged
      // and dropped, and the one of the request in flight is taken, however many came before
      // it. Only what no prompt has closed yet waits for more characters.
      if (HandleExchange(answered)) answered = true;
      if (resets_ != resets) return;  // the session ended or stopped meanwhile
      continue;
    }
    if (c == '\r' || c == '\n') {
      EndLine();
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
  if (s.exchangeCharacters >= DropThreshold) {
    host_.Log().Line(LogMarker::Dropped, "no prompt in " + std::to_string(s.exchangeCharacters) +
                                             " characters: dropped");
    ClearExchange();
    return;
  }
  // A "response pending" is acted on as its line comes in: it holds the request in flight long
  // before the chip's prompt ends the exchange.
  if (s.ElmInitState == ElmStep::Requests) ActOnLines(false);
  if (resets_ != resets) return;
  if (!prompted) host_.After(AnswerWaitMs, [] {});
}

bool Elm327Link::HandleExchange(bool afterAnswer) {
  ElmLinkState& s = state_;
  std::string answer;
  for (const std::string& line : s.lines) answer += line;
  answer.push_back(Prompt);
  host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(answer));
  if (s.ElmInitState != ElmStep::Requests) {
    ClearExchange();
    HandleSetUpAnswer(answer);
    return false;
  }
  const std::uint64_t resets = resets_;
  ActOnLines(true);
  if (resets_ != resets) return false;
  const bool framed = s.exchangeFramed;
  const bool taken = s.exchangeAnswered;
  const std::string unused = std::move(s.exchangeUnused);
  ClearExchange();
  if (framed) return taken;
  // No message of the ECU in the whole exchange.
  host_.Log().Line(LogMarker::ElmAnswer, std::to_string(unused.size()) + " : " + unused);
  // An exchange after the answer taken in the same read came before the next request: it moves
  // nothing on.
  if (!afterAnswer) NotUsable();
  return false;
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

void Elm327Link::ActOnLines(bool exchangeEnded) {
  ElmLinkState& s = state_;
  const SpelledRequest& written = s.Written;
  const bool canBus = s.CanBus == 1;
  // The chip echoes the request before the ECU's messages.
  std::string echo;
  for (char c : written.text) {
    if (c != ' ') echo.push_back(c);
  }
  // The answer to what was written starts with its service + 0x40 (C1 to the start request
  // 81) and, unless its answers need not, its next bytes.
  std::optional<std::uint8_t> positive;
  std::string prefix;
  bool whole = false;
  if (written.AsksTheEcu()) {
    positive = static_cast<std::uint8_t>(written.bytes[0] + 0x40);
    const std::string service = HexByte(*positive);
    whole = std::any_of(WholeAnswerPrefixes.begin(), WholeAnswerPrefixes.end(),
                        [&](std::string_view p) { return service == p; });
    prefix = service;
    for (std::size_t k = 1; !whole && k < written.bytes.size() && k < 3; ++k) {
      prefix += HexByte(written.bytes[k]);
    }
  }
  // Only digits and the frame separator are kept: letters of the chip's own texts survive only
  // where they are hexadecimal digits.
  const auto clean = [](std::string_view line) {
    std::string text;
    for (char c : line) {
      if (ElmHexDigit(c) >= 0 || c == ':') text.push_back(c);
    }
    return text;
  };
  for (; s.linesActedOn < s.lines.size(); ++s.linesActedOn) {
    const std::string& line = s.lines[s.linesActedOn];
    if (!s.echoPassed) {
      s.echoPassed = true;
      if (!echo.empty() && line == echo) continue;
    }
    // The answer has been taken: what follows it in the exchange answers nothing.
    if (s.exchangeAnswered) continue;
    std::string text = clean(line);
    if (exchangeEnded && s.lastLineUnclosed && s.linesActedOn + 1 == s.lines.size()) {
      host_.Log().Line(LogMarker::Dropped, "a line the prompt ended without its CR: no message");
      s.exchangeUnused += text;
      continue;
    }
    // Only the chip's lead-ins may stand before a message on its line; any other line with a
    // letter that is no hexadecimal digit is the chip's own (its reset banner after a voltage
    // dip, "BUFFER FULL", "CAN ERROR"), and its digits are no answer.
    std::string_view body = line;
    for (bool cut = true; cut;) {
      cut = false;
      for (std::string_view leadIn : ElmLeadIns) {
        if (body.starts_with(leadIn)) {
          body.remove_prefix(leadIn.size());
          cut = true;
        }
      }
    }
    if (std::any_of(body.begin(), body.end(), [](char c) {
          return std::isalpha(static_cast<unsigned char>(c)) != 0 && ElmHexDigit(c) < 0;
        })) {
      s.exchangeUnused += text;
      continue;
    }
    std::optional<std::size_t> count;
    if (canBus && text.starts_with('0')) {
      // The chip's multi-frame form: the count, then the numbered frames, to the prompt.
      if (!exchangeEnded) return;
      while (s.linesActedOn + 1 < s.lines.size()) text += clean(s.lines[++s.linesActedOn]);
      count = MultiFrameCount(text);
      const std::size_t at = whole ? 0 : text.find(prefix);
      if (!count || !written.AsksTheEcu() || at == std::string::npos) {
        s.exchangeUnused += text;
        continue;
      }
      // The answer's bytes from its prefix on, as many as the count says.
      text.erase(0, at);
    } else if (text != line || !written.AsksTheEcu()) {
      // A text of the chip's own, or noise: an answer may still stand in it after the noise
      // (the letters left of SEARCHING..., say). Nothing answers a request that was not written.
      const std::size_t refusalAt = positive ? text.find("7F" + HexByte(written.bytes[0]))
                                             : std::string::npos;
      const std::size_t answerAt = prefix.empty() ? std::string::npos : text.find(prefix);
      const std::size_t at = std::min(answerAt, refusalAt);
      if (at == std::string::npos) {
        s.exchangeUnused += text;
        continue;
      }
      text.erase(0, at);
    }
    if (text.size() < 2 ||
        (text[0] >= 'B' && text[0] <= 'F' && ElmHexPair(text, 0) != positive)) {
      s.exchangeUnused += text;  // the start of no answer
      continue;
    }
    // Before the prompt only a "response pending" is acted on, to hold the request in flight:
    // an answer waits for the prompt, for the chip takes no request before it.
    if (!exchangeEnded && !(text.size() >= 6 && text.starts_with("7F") && text.substr(4, 2) == "78")) {
      return;
    }
    host_.Log().Line(LogMarker::ElmAnswer, std::to_string(text.size()) + " : " + text);
    const auto payload = ConvertElmAnswer(text, canBus, count, positive);
    if (!payload) continue;
    s.exchangeFramed = true;
    host_.Log().Line(payload->complete ? LogMarker::ElmHandedOn : LogMarker::ElmNothingHandedOn,
                     HexBytes(payload->bytes));
    if (!payload->complete) continue;  // nothing written for it: the answer time-out runs on
    const auto hexDigits = std::count_if(text.begin(), text.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
    const std::vector<std::uint8_t>& bytes = payload->bytes;
    const bool taken = host_.CompleteAnswer(
        bytes, AnswerMeasures{static_cast<std::int32_t>(hexDigits),
                              static_cast<std::int32_t>(bytes.size())});
    // After a "response pending" the answer it promised may follow in the same exchange.
    const bool pending = bytes.size() >= 3 && bytes[0] == 0x7F && bytes[2] == ResponsePendingCode;
    if (taken && !pending) s.exchangeAnswered = true;
  }
}

void Elm327Link::NotUsable() {
  host_.EnableTimer(SessionTimer::Answer, true);
  host_.PollNextRow();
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
  static const ChosenRequest KLineStart = RequestOfText("81");
  ChosenRequest start = profile.can ? profile.startRequest : KLineStart;
  start.purpose = RequestPurpose::Start;
  return Spell(start).value_or(KLineStartRequest());
}

}  // namespace kovir
