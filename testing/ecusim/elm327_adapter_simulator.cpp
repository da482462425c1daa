/*
 * Turns the characters a program sends to an ELM327 chip into the text the chip sends back. Feed
 * collects characters up to a CR and hands the command to Answer, which deals with AT commands
 * itself and passes anything else to RequestReply as a hexadecimal request. The echo switch, the
 * protocol and the last command are kept between calls, so the order of commands matters: "ATSP6"
 * before a request changes the form of a long answer. Scripted entries replace built-in ones for
 * the same request.
 */
#include "testing/ecusim/elm327_adapter_simulator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace kovir::testing {

namespace {

constexpr std::string_view ReplyEnd = "\r\r>";
constexpr std::string_view Identity = "ELM327 v1.5";
constexpr char Digits[] = "0123456789ABCDEF";
constexpr std::size_t SingleFrameBytes = 7;
constexpr std::size_t FirstFrameBytes = 6;
constexpr std::size_t NextFrameBytes = 7;

// Set-up commands the chip accepts, by their start once blanks are gone.
constexpr std::array<std::string_view, 8> AcceptedCommands = {
    "ATH0", "ATSP", "ATIB10", "ATSH", "ATSW", "ATIIA", "ATWM", "ATST"};

// Only capitals are known here, which is enough because Answer converts the command to upper case
// first.
int ElmHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Byte(std::uint8_t byte) { return {Digits[byte >> 4], Digits[byte & 0x0F]}; }

// Bytes separated by blanks, as the chip shows them with headers off.
std::string Spaced(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += Byte(byte);
  }
  return text;
}

}  // namespace

Elm327AdapterSimulator::Elm327AdapterSimulator() {
  for (const EcuScriptEntry& entry : BuiltInEcuAnswers()) SetAnswer(entry);
}

void Elm327AdapterSimulator::SetAnswer(const EcuScriptEntry& entry) {
  script_[entry.request] = entry;
}

void Elm327AdapterSimulator::LoadScript(const EcuScript& script) {
  for (const EcuScriptEntry& entry : script.entries) SetAnswer(entry);
}

std::vector<Elm327Reply> Elm327AdapterSimulator::Feed(std::span<const std::uint8_t> bytes) {
  std::vector<Elm327Reply> replies;
  for (std::uint8_t byte : bytes) {
    // A line feed is dropped so that CR LF ends one command and leaves nothing behind for the
    // next.
    if (byte == '\n') continue;
    if (byte != '\r') {
      // Characters beyond the limit are lost but the command still ends at its CR, so one of 300
      // characters is answered as its first 256.
      if (received_.size() < MaxCommandLength) received_.push_back(static_cast<char>(byte));
      continue;
    }
    std::string command = std::move(received_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly before the next
    // command.
    received_.clear();
    replies.push_back(Answer(command));
  }
  return replies;
}

Elm327Reply Elm327AdapterSimulator::Answer(const std::string& command) {
  Elm327Reply reply;
  // The echo is decided before the command takes effect, so "AT E0" is itself still echoed.
  if (echo_) reply.echo = command + "\r";
  std::string normal;
  for (char c : command) {
    if (c != ' ') normal.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // A lone CR repeats the last command.
  if (normal.empty()) normal = lastCommand_;
  lastCommand_ = normal;
  std::string body;
  // Only a lone CR before any other command gets here, and its reply is just the prompt.
  if (normal.empty()) {
    body = "";
  } else if (normal == "ATZ") {
    echo_ = true;
    protocol_ = 0;
    body = std::string(Identity);
  } else if (normal == "ATE0" || normal == "ATE1") {
    echo_ = normal == "ATE1";
    body = "OK";
  } else if (normal.starts_with("AT")) {
    const bool accepted = std::any_of(AcceptedCommands.begin(), AcceptedCommands.end(),
                                      [&](std::string_view c) { return normal.starts_with(c); });
    if (accepted && normal.starts_with("ATSP")) {
      // Only the five-character form carries a protocol: "ATSP6" gives 6, while a longer form or a
      // digit that is not hexadecimal gives 0.
      protocol_ = normal.size() == 5 ? std::max(ElmHexDigit(normal[4]), 0) : 0;
    }
    body = accepted ? "OK" : "?";
  } else {
    body = RequestReply(normal);
  }
  reply.text = body + std::string(ReplyEnd);
  return reply;
}

std::string Elm327AdapterSimulator::RequestReply(const std::string& digits) const {
  if (digits.size() % 2 != 0) return "?";
  std::vector<std::uint8_t> request;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = ElmHexDigit(digits[i]);
    const int low = ElmHexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return "?";
    request.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  std::vector<std::uint8_t> answer;
  std::string lines;
  if (auto scripted = script_.find(request); scripted != script_.end()) {
    answer = scripted->second.answer;
    if (!scripted->second.adapterText.empty()) {
      lines = scripted->second.adapterText;
      if (answer.empty()) return lines;
      lines += '\r';
    } else if (answer.empty()) {
      return "NO DATA";  // the ECU stays silent
    }
  } else {
    // request[0] exists because Answer never passes an empty command on.
    answer = {0x7F, request[0], 0x11};
  }
  const bool can = protocol_ >= 6 && protocol_ <= 9;
  if (!can || answer.size() <= SingleFrameBytes) return lines + Spaced(answer);
  // The count in three digits, then the frames, the last one padded.
  lines += std::string{Digits[(answer.size() >> 8) & 0x0F], Digits[(answer.size() >> 4) & 0x0F],
                       Digits[answer.size() & 0x0F]};
  std::size_t at = 0;
  for (std::size_t frame = 0; at < answer.size(); ++frame) {
    const std::size_t size = frame == 0 ? FirstFrameBytes : NextFrameBytes;
    std::vector<std::uint8_t> bytes(answer.begin() + static_cast<std::ptrdiff_t>(at),
                                    answer.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, answer.size())));
    // With 14 bytes the frames take 6, 7 and 1, so the last one is filled up with six padding
    // bytes.
    bytes.resize(size, CanPadding);
    lines += '\r';
    lines += Digits[frame % 16];
    lines += ": " + Spaced(bytes);
    at += size;
  }
  return lines;
}

}  // namespace kovir::testing
