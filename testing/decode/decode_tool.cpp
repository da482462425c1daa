/*
 * Turns command-line text into answers, runs them in turn through the decoder of one ECU type and
 * prints what they left behind. RunDecodeTool checks the arguments first, then reads the optional
 * code texts, looks the decoder up and only then decodes, so a refused call prints no rows. The
 * answers share one parameter table, one display and one set of written rows, so
 * PrintDecoderOutput shows the state after the last answer, not a separate result for each.
 */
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
constexpr const char* Help =
    "Feeds answers to the decoder of an ECU type and prints what it wrote.\n"
    "  --ecu N      the ECU type whose decoder takes the answers\n"
    "  --err FILE   its trouble-code texts (DATA_ECU/<N>.err), for the code lines\n"
    "  HEX          one answer, service identifier first: \"61 01 0A 0B\" or 61010A0B\n"
    "  --help       this text\n"
    "Prints the rows written (\"row <k> = <value>\", \" received\" when flagged), the trouble-code\n"
    "lines, the identification texts, the actuator value and command code when they changed, and\n"
    "the messages for the user.\n"
    "Exit code: 0 done, 1 the ECU type has no decoder, 2 bad arguments.\n";
constexpr int ExitNoDecoder = 1;
constexpr int ExitBadArguments = 2;

// Blanks are dropped before the digits are paired, so "6 101" reads as 61 01. The upper limit on
// the length keeps the copy into the fixed buffer in RunDecodeTool within bounds.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII input.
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
                        const DecoderResult& result) {
  // Rows come out in table order, whatever order the answers wrote them in. The test is on the
  // written mark and not on the value, so a row that was set to 0 is still printed.
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (!written.test(row)) continue;
    out << "row " << row << " = " << FormatGeneral(params[row].value, '.');
    if (params[row].received) out << " received";
    out << "\n";
  }
  for (const std::string& line : display.shownCodes) out << "memo1: " << line << "\n";
  for (std::size_t label = 0; label < display.identification.size(); ++label) {
    if (!display.identification[label].empty()) {
      // Labels are numbered from 61, so the text at index 5 prints as label66.
      out << "label" << 61 + label << ": " << display.identification[label] << "\n";
    }
  }
  if (!display.ioValue.empty()) out << "io: " << display.ioValue << "\n";
  // An absent command and command 0 both print nothing, so the dereference is reached only with a
  // value present.
  if (result.command.value_or(0) != 0) out << "command: " << int(*result.command) << "\n";
  for (const std::string& message : result.userMessages) out << "message: " << message << "\n";
}

int RunDecodeTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::int32_t> ecuType;
  std::string errFile;
  std::vector<std::vector<std::uint8_t>> answers;
  // Help has a pass of its own before any parsing, so it wins even when a malformed argument
  // stands ahead of it.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      out << Usage << Help;
      return 0;
    }
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Checked before either option is handled, so that the ++i below always finds a value to read.
    if ((argument == "--ecu" || argument == "--err") && i + 1 >= arguments.size()) {
      err << Usage;
      return ExitBadArguments;
    }
    if (argument == "--ecu") {
      ecuType = TryStrToInt(arguments[++i]);
      if (!ecuType) {
        err << "not an ECU type: " << arguments[i] << "\n" << Usage;
        return ExitBadArguments;
      }
    } else if (argument == "--err") {
      errFile = arguments[++i];
    } else {
      // Whatever is not a known option counts as an answer, so a mistyped option such as --ecx
      // ends here as bad hexadecimal.
      auto bytes = ParseHexBytes(argument);
      if (!bytes) {
        err << "not an answer in hexadecimal bytes: " << argument << "\n" << Usage;
        return ExitBadArguments;
      }
      answers.push_back(std::move(*bytes));
    }
  }
  if (!ecuType || answers.empty()) {
    err << Usage;
    return ExitBadArguments;
  }

  ParamTable params;
  DtcTextTable dtcTexts;
  if (!errFile.empty()) {
    try {
      dtcTexts = ReadDtcTextFile(errFile);
    } catch (const PlatformError& error) {
      err << errFile << ": " << error.what() << "\n";
      return ExitBadArguments;
    }
  }
  DecoderDisplay display;
  // What the answers left, one after the other: the display, the last command they set and all
  // their messages.
  DecoderResult results;
  std::bitset<ParamTableSize> written;
  DecoderContext context(params, dtcTexts, display);
  context.TrackWrites(&written);
  if (FindEcuDecoder(*ecuType) == nullptr) {
    // Nothing would be decoded: an empty output must not read as "the answer writes nothing".
    err << "ECU type " << *ecuType << " has no decoder\n";
    return ExitNoDecoder;
  }
  for (const auto& bytes : answers) {
    // A new zeroed buffer for each answer: after a long answer, a shorter one must not have the
    // old bytes behind its end.
    std::array<std::uint8_t, AnswerBufferSize> buffer{};
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    const Answer answer(buffer, static_cast<std::uint8_t>(bytes.size()));
    // Each answer starts from the command that the earlier ones left, or None while none has been
    // set.
    context.BeginAnswer(results.command.value_or(Command::None));
    DecoderResult result = DispatchEcuAnswer(*ecuType, context, answer);
    ApplyToDisplay(result, display);
    // An answer that sets no command leaves the earlier one standing, while the messages of all
    // answers are kept.
    if (result.command) results.command = result.command;
    results.userMessages.insert(results.userMessages.end(), result.userMessages.begin(),
                                result.userMessages.end());
  }

  PrintDecoderOutput(out, params, written, display, results);
  return 0;
}

}  // namespace kovir::testing
