#include "diagnostics/engine/elm327_link.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/kline_frame.h"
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
                                           std::optional<std::size_t> count) {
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
  if (text[0] < '5' || text[0] > '9') return payload;  // not an answer: nothing handed on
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
  state_.CanBus = IsCanEcu(host_.Ecu().ecuType) ? 1 : 0;
  state_.ElmInitState = ElmStep::Reset;
  host_.SetCurrentRequest("81");
  host_.DropPendingCommand();
  auto reset = [this, done = std::move(done)] {
    // The session's first command is not logged.
    Write("AT Z");
    done();
  };
  // The second variant of the adapter needs a further second before it listens.
  if (host_.Settings().elmVariant == 1) {
    host_.After(1000, std::move(reset));
  } else {
    reset();
  }
}

void Elm327Link::Write(const std::string& command) { host_.Port().Write(Frame(command)); }

void Elm327Link::Receive(std::span<const std::uint8_t> chunk) {
  if (chunk.empty()) return;
  ElmLinkState& s = state_;
  const auto collected = static_cast<std::size_t>(std::clamp<std::int32_t>(
      s.RxPos, 0, static_cast<std::int32_t>(MaxCollected)));
  auto drop = [this, &s](std::size_t characters) {
    host_.Log().Line(LogMarker::Dropped, "no prompt in " + std::to_string(characters) +
                                             " characters: dropped");
    s.RxPos = 0;
  };
  if (collected + chunk.size() > MaxCollected) return drop(collected + chunk.size());
  std::copy(chunk.begin(), chunk.end(), s.RxBuffer.begin() + static_cast<std::ptrdiff_t>(collected));
  const std::size_t size = collected + chunk.size();
  s.RxPos = static_cast<std::int32_t>(size);
  const auto begin = s.RxBuffer.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(size);
  if (std::find(begin, end, Prompt) == end) {
    if (size >= DropThreshold) return drop(size);
    host_.After(AnswerWaitMs, [] {});
    return;
  }
  std::string text;
  for (auto it = begin; it != end; ++it) {
    if (*it != '\r' && *it != '\n') text.push_back(static_cast<char>(*it));
  }
  const std::size_t prompt = text.find(Prompt);
  // What came after the prompt waits for the next receive event.
  const std::string rest = text.substr(prompt + 1);
  std::copy(rest.begin(), rest.end(), s.RxBuffer.begin());
  s.RxPos = static_cast<std::int32_t>(rest.size());
  std::string answer;
  for (char c : std::string_view(text).substr(0, prompt + 1)) {
    if (c != ' ' && c != '\0') answer.push_back(c);
  }
  host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(answer));
  if (s.ElmInitState != ElmStep::Requests || answer.starts_with('A')) {
    HandleSetUpAnswer(answer);
  } else {
    HandleRequestAnswer(answer);
  }
}

void Elm327Link::HandleSetUpAnswer(std::string_view answer) {
  ElmLinkState& s = state_;
  std::string outgoingText;  // the session's first request, once the chain is complete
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
    if (before != ElmStep::Requests && s.ElmInitState == ElmStep::Requests) {
      // The chain is complete: the session opens with the type's start request, or for the
      // types that start with "21 01" with the request of parameter row 0.
      outgoingText = GetElmStartRequest(host_.Ecu().ecuType);
      if (outgoingText == "21 01") outgoingText = host_.Ecu().params[0].request;
      host_.SetCurrentRequest(outgoingText);
    }
  }
  // An error text of the chip leaves the step as it is: its command goes out again.
  SendAfterAnswer(outgoingText);
}

void Elm327Link::HandleRequestAnswer(std::string_view answer) {
  ElmLinkState& s = state_;
  host_.EnableTimer(SessionTimer::FirstCommand, false);
  host_.EnableTimer(SessionTimer::Answer, false);
  // Only digits, the prompt and the frame separator are kept: letters of the chip's own texts
  // survive only where they are hexadecimal digits.
  std::string text;
  for (char c : answer) {
    if (ElmHexDigit(c) >= 0 || c == Prompt || c == ':') text.push_back(c);
  }
  std::erase(s.ElmEcho, ' ');
  const std::string& echo = s.ElmEcho;
  // The chip echoes the request before its answer.
  if (!text.empty() && text[0] >= '1' && text[0] <= '4') {
    text.erase(0, std::min(echo.size(), text.size()));
  }
  const bool canBus = s.CanBus == 1;
  std::optional<std::size_t> count;
  bool usable = !echo.empty() && ElmHexDigit(echo[0]) >= 0 && text != std::string(1, Prompt);
  if (usable && canBus && text.starts_with('0')) {
    count = MultiFrameCount(text);
    usable = count.has_value();
  }
  if (usable) {
    // A positive answer starts with the request's service + 0x40 and its next bytes.
    const std::string prefix =
        UpperHex(static_cast<std::uint32_t>(ElmHexDigit(echo[0]) + 4), 1) + echo.substr(1, 5);
    const bool whole = std::any_of(WholeAnswerPrefixes.begin(), WholeAnswerPrefixes.end(),
                                   [&](std::string_view p) { return prefix.starts_with(p); });
    // The ECU's refusal of the request ("7F", its service, the reason) is an answer too: taken
    // for silence, it would send a mechanic looking for a wiring fault.
    const std::string refusal = "7F" + echo.substr(0, 2);
    const std::size_t refusalAt = text.find(refusal);
    if (!whole && !text.starts_with(prefix) && refusalAt != std::string::npos &&
        text.find(prefix) == std::string::npos) {
      text.erase(0, refusalAt);
    } else if (!whole && !text.starts_with(prefix)) {
      // Leading noise, such as the letters left of the chip's SEARCHING..., is cut away.
      const std::size_t at = text.find(prefix);
      if (at == std::string::npos) {
        usable = false;
      } else {
        text.erase(0, at);
      }
    }
  }
  if (text.ends_with(Prompt)) text.pop_back();
  host_.Log().Line(LogMarker::ElmAnswer, std::to_string(text.size()) + " : " + text);
  if (!usable || text.empty() || (text[0] >= 'B' && text[0] <= 'F')) return NotUsable();
  const auto payload = ConvertElmAnswer(text, canBus, count);
  if (!payload) return NotUsable();
  host_.Log().Line(payload->complete ? LogMarker::ElmHandedOn : LogMarker::ElmNothingHandedOn,
                   HexBytes(payload->bytes));
  if (!payload->complete) {
    // Nothing to decode: a lone CR goes out.
    SendAfterAnswer("");
    return;
  }
  const auto hexDigits = std::count_if(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
  host_.CompleteAnswer(payload->bytes,
                       AnswerMeasures{static_cast<std::int32_t>(hexDigits),
                                      static_cast<std::int32_t>(payload->bytes.size())});
}

void Elm327Link::NotUsable() {
  host_.EnableTimer(SessionTimer::Answer, true);
  host_.PollNextRow();
}

std::string Elm327Link::StepCommand(std::int32_t& step) const {
  const ElmLinkState& s = state_;
  const std::int32_t type = host_.Ecu().ecuType;
  switch (step) {
    case ElmStep::EchoOn:
      return "AT E1";
    case ElmStep::HeadersOff:
      return "AT H0";
    case ElmStep::Protocol:
      return GetElmProtocolCommand(type, s.CanBus);
    case ElmStep::IsoBaudRate:
      // A CAN link has no K-line baud rate: its header is next.
      if (GetElmNextInitStep(type, s.CanBus) == ElmStep::Header) {
        step = ElmStep::Header;
        return StepCommand(step);
      }
      return "AT IB10";
    case ElmStep::KLineHeader:
      return std::string(ProfileOf(type).lengthByte ? "AT SH80" : "AT SH81") +
             HexByte(host_.EcuAddress()) +
             std::string(ProfileOf(type).elmTesterByte);
    case ElmStep::Header:
      if (ProfileOf(type).start == StartKind::SlowInit) {
        step = ElmStep::WakeUpPeriod;
        return StepCommand(step);
      }
      return GetElmHeaderCommand(type);
    case ElmStep::WakeUpPeriod:
      return "AT SW96";
    case ElmStep::SlowInitAddress:
      return "AT IIA7A";
    case ElmStep::WakeUpMessage:
      return "AT WM817AF13E";
    case ElmStep::AnswerTimeout:
      return "AT STFF";
    default:
      return "";  // the reset's answer is awaited: a lone CR
  }
}

void Elm327Link::SendAfterAnswer(std::string_view outgoingText) {
  ElmLinkState& s = state_;
  std::string command;
  if (s.ElmInitState == ElmStep::Requests) {
    command = outgoingText;
    s.ElmEcho = command;
  } else {
    std::int32_t step = s.ElmInitState;
    command = StepCommand(step);
    s.ElmInitState = step;
  }
  host_.SetCurrentRequest(command);
  SendLater(command);
}

void Elm327Link::RepeatFirstCommand() {
  // The chip did not answer its reset: the chain starts over.
  host_.Log().Line(LogMarker::FirstCommandRepeat, "AT Z");
  state_.ElmInitState = ElmStep::Reset;
  host_.SetCurrentRequest("81");
  host_.DropPendingCommand();
  Write("AT Z");
}

std::optional<std::string> Elm327Link::PendingSetUpCommand() {
  if (state_.ElmInitState == ElmStep::Requests) return std::nullopt;
  std::int32_t step = state_.ElmInitState;
  std::string command = StepCommand(step);
  state_.ElmInitState = step;
  return command;
}

std::string Elm327Link::StartRequest() const {
  const std::int32_t type = host_.Ecu().ecuType;
  return IsCanEcu(type) ? GetElmStartRequest(type) : "81";
}

void Elm327Link::RepeatChosen(const std::string&, bool pending) {
  if (pending) state_.ElmEcho = host_.CurrentRequest();
}

}  // namespace kovir
