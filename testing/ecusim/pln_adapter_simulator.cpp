/*
 * Collects the bytes a program sends to a simulated adapter, cuts them into commands by checksum
 * and CR, and hands back writes and drop reasons instead of doing any I/O. Feed gathers bytes in
 * received_, which survives between calls, and passes a complete command to Answer, which looks
 * the request up in script_ and lets PutLines cut the result into writes. A command with a wrong
 * checksum stays in received_, so EndOfPause has to be called once the line is quiet; otherwise
 * its bytes would be summed with the next command.
 */
#include "testing/ecusim/pln_adapter_simulator.h"

#include <algorithm>

#include "testing/ecusim/simulator_common.h"

namespace kovir::testing {

namespace {

constexpr std::uint8_t Cr = 0x0D;

std::string HexDigits(std::span<const std::uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
  }
  return text;
}

// "DD:LL:<digits>" as request bytes; nothing when the command is not of that form or its count
// does not match its digits.
std::optional<std::vector<std::uint8_t>> RequestOf(const std::string& command) {
  if (command.size() < 6 || command[5] != ':') return std::nullopt;
  const int high = HexDigitValue(command[3]);
  const int low = HexDigitValue(command[4]);
  if (high < 0 || low < 0) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(high * 16 + low);
  const std::string_view digits = std::string_view(command).substr(6);
  // Two digits make one byte: "01:81" passes with count 1, "02:81" does not. A count of zero is
  // refused too, because Answer reads the first request byte.
  if (digits.size() != 2 * count || count == 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int h = HexDigitValue(digits[i]);
    const int l = HexDigitValue(digits[i + 1]);
    if (h < 0 || l < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(h * 16 + l));
  }
  return bytes;
}

}  // namespace

PlnAdapterSimulator::PlnAdapterSimulator(PlnAdapterOptions options) : options_(std::move(options)) {
  // Zero would make PutLines cut a line into no pieces and so write nothing.
  options_.splitWrites = std::clamp<std::size_t>(options_.splitWrites, 1, MaxSplitWrites);
  for (const EcuScriptEntry& entry : BuiltInEcuAnswers()) SetAnswer(entry.request, entry.answer);
}

void PlnAdapterSimulator::SetAnswer(std::span<const std::uint8_t> request,
                                    std::span<const std::uint8_t> answer) {
  // The whole request is the key, and a later answer for the same bytes replaces the earlier one,
  // which lets a script override built-in entries.
  script_[std::vector<std::uint8_t>(request.begin(), request.end())] =
      std::vector<std::uint8_t>(answer.begin(), answer.end());
}

void PlnAdapterSimulator::LoadScript(const EcuScript& script) {
  for (const EcuScriptEntry& entry : script.entries) SetAnswer(entry.request, entry.answer);
}

PlnAdapterReply PlnAdapterSimulator::Feed(std::span<const std::uint8_t> bytes) {
  PlnAdapterReply reply;
  for (std::uint8_t byte : bytes) {
    received_.push_back(byte);
    const std::size_t end = received_.size() - 1;
    // A CR that does not match stays in the buffer, since it may be the checksum byte itself. The
    // shortest command is 00 0D, where end is 1 and the sum of no bytes is 0.
    if (byte == Cr && end >= 1) {
      unsigned sum = 0;
      for (std::size_t i = 0; i + 1 < end; ++i) sum += received_[i];
      if (received_[end - 1] == static_cast<std::uint8_t>(sum & 0xFF)) {
        const std::string command(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(end - 1));
        received_.clear();
        Answer(command, reply);
        continue;
      }
    }
    // Checked after the match, so a command whose CR is byte number 1024 is still answered.
    if (received_.size() >= ReceiveBufferSize) {
      reply.dropped.push_back(std::to_string(received_.size()) +
                              " bytes without a command end: noise");
      received_.clear();
    }
  }
  return reply;
}

std::optional<std::string> PlnAdapterSimulator::EndOfPause() {
  if (received_.empty()) return std::nullopt;
  const bool endsWithCr = received_.back() == Cr;
  const std::string text(received_.begin(), received_.end() - (endsWithCr ? 1 : 0));
  received_.clear();
  return (endsWithCr ? "bad checksum: " : "unfinished command: ") + HexDigits(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void PlnAdapterSimulator::Answer(const std::string& command, PlnAdapterReply& reply) const {
  if (command.starts_with("DS:")) {
    PutLines({"PS"}, reply);
    return;
  }
  if (!command.starts_with("DD:")) {
    if (!command.empty()) reply.dropped.push_back("not a command: " + command);
    return;  // the empty command asks for nothing
  }
  const auto request = RequestOf(command);
  if (!request) {
    reply.dropped.push_back("malformed request: " + command);
    return;
  }
  std::vector<std::uint8_t> answer;
  if (auto scripted = script_.find(*request); scripted != script_.end()) {
    answer = scripted->second;
    if (answer.empty()) return;  // scripted silence
  } else {
    // The request 21 02 without an entry gives 7F 21 11.
    answer = {NegativeAnswer, (*request)[0], ServiceNotSupported};
  }
  const std::string count = HexDigits(std::vector<std::uint8_t>{static_cast<std::uint8_t>(answer.size())});
  const std::string line = "PD:" + count + ":" + HexDigits(answer);
  // Only PD lines get the extra line; PS has been sent further up without it.
  if (options_.extraLine.empty()) {
    PutLines({line}, reply);
  } else if (options_.joinLines) {
    PutLines({options_.extraLine + "\r" + line}, reply);
  } else {
    PutLines({options_.extraLine, line}, reply);
  }
}

void PlnAdapterSimulator::PutLines(const std::vector<std::string>& lines,
                                   PlnAdapterReply& reply) const {
  for (const std::string& line : lines) {
    const std::string text = line + "\r";
    // Never more pieces than characters, so no write is empty.
    const std::size_t pieces = std::min(options_.splitWrites, text.size());
    std::size_t at = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      // Dividing what is left by the pieces left uses up the text exactly: 13 characters in 3
      // pieces go out as 4, 4 and 5.
      const std::size_t size = (text.size() - at) / (pieces - piece);
      reply.writes.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(at),
                                text.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += size;
    }
  }
}

}  // namespace kovir::testing
