#include "testing/decode/decode_tool.h"

#include <array>
#include <cctype>
#include <bitset>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir::testing {

namespace {

constexpr const char* Usage = "usage: decode --ecu N [--err FILE] HEX [HEX ...]\n";

std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits.push_back(c);
  }
  if (digits.empty() || digits.size() % 2 != 0 || digits.size() / 2 > AnswerBufferSize - 1) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace

void PrintDecoderOutput(std::ostream& out, const ParamTable& params,
                        const std::bitset<ParamTableSize>& written, const DecoderDisplay& display,
                        std::uint8_t commandState) {
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (!written.test(row)) continue;
    out << "row " << row << " = " << FormatGeneral(params[row].value, '.');
    if (params[row].received) out << " received";
    out << "\n";
  }
  for (const std::string& line : display.shownCodes) out << "memo1: " << line << "\n";
  for (std::size_t label = 0; label < display.identification.size(); ++label) {
    if (!display.identification[label].empty()) {
      out << "label" << 61 + label << ": " << display.identification[label] << "\n";
    }
  }
  if (!display.ioValue.empty()) out << "io: " << display.ioValue << "\n";
  if (commandState != 0) out << "command: " << int(commandState) << "\n";
  for (const std::string& message : display.userMessages) out << "message: " << message << "\n";
}

int RunDecodeTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::int32_t> ecuType;
  std::string errFile;
  std::vector<std::vector<std::uint8_t>> answers;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if ((argument == "--ecu" || argument == "--err") && i + 1 >= arguments.size()) {
      err << Usage;
      return 2;
    }
    if (argument == "--ecu") {
      ecuType = TryStrToInt(arguments[++i]);
      if (!ecuType) {
        err << "not an ECU type: " << arguments[i] << "\n" << Usage;
        return 2;
      }
    } else if (argument == "--err") {
      errFile = arguments[++i];
    } else {
      auto bytes = ParseHexBytes(argument);
      if (!bytes) {
        err << "not an answer in hexadecimal bytes: " << argument << "\n" << Usage;
        return 2;
      }
      answers.push_back(std::move(*bytes));
    }
  }
  if (!ecuType || answers.empty()) {
    err << Usage;
    return 2;
  }

  ParamTable params;
  DtcTextTable dtcTexts;
  if (!errFile.empty()) {
    try {
      dtcTexts = ReadDtcTextFile(errFile);
    } catch (const PlatformError& error) {
      err << errFile << ": " << error.what() << "\n";
      return 2;
    }
  }
  DecoderDisplay display;
  std::uint8_t commandState = 0;
  std::bitset<ParamTableSize> written;
  DecoderContext context(params, dtcTexts, display, commandState);
  context.TrackWrites(&written);
  if (FindEcuDecoder(*ecuType) == nullptr) {
    err << "ECU type " << *ecuType << " has no decoder\n";
  }
  for (const auto& bytes : answers) {
    std::array<std::uint8_t, AnswerBufferSize> buffer{};
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    const Answer answer(buffer, static_cast<std::uint8_t>(bytes.size()));
    DispatchEcuAnswer(*ecuType, context, answer);
  }

  PrintDecoderOutput(out, params, written, display, commandState);
  return 0;
}

}  // namespace kovir::testing
