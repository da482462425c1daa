// Every ECU type's decoder against a committed record of what it writes for a fixed set of
// answers. The answers are the same every run: every service identifier 40..FF with every first
// identifier byte, the 16-bit identifiers the tables know, a set of negative answers and trouble
// code lists, each with a payload from a fixed pseudo-random sequence, then the same answers
// with other fillings and shorter lengths wherever the full answer writes anything. The record
// (testdata/decoder_golden.txt) holds, per ECU type, the decode tool's output for each answer
// that writes something, plus the parts of the display the tool does not print.
//
// When a decoder's output is meant to change, rewrite the record with
//   KOVIR_WRITE_DECODER_GOLDEN=1 decoders_test --gtest_filter='DecoderGolden*'
// and review the difference like any other change of behaviour.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "platform/number_format.h"
#include "testing/decode/decode_tool.h"

namespace kovir::testing {
namespace {

// Named by the build, not found from __FILE__ (which a compiler cache may give relative to the
// build folder).
const std::filesystem::path GoldenFile = KOVIR_DECODER_GOLDEN;

// The highest ECU type searched for a decoder.
constexpr std::int32_t HighestEcuType = 20000;

// Trouble-code texts, so that listings show both found and unknown codes.
const DtcTextTable TroubleCodeTexts = {
    "0300 Пропуски воспламенения",
    "0171 Смесь бедная",
    "0171 вторая строка",
    "C123 Датчик скорости колеса",
    "1234 Цепь",
    "B100 Подушка водителя",
};

std::uint64_t NextRandom(std::uint64_t& state) {
  // SplitMix64: the same sequence on every machine.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

enum class Filling { RandomA, RandomB, AllFF, All80, Zero };
constexpr std::array<Filling, 5> Fillings = {Filling::RandomA, Filling::RandomB, Filling::AllFF,
                                             Filling::All80, Filling::Zero};
const char* FillingName(Filling filling) {
  switch (filling) {
    case Filling::RandomA: return "a";
    case Filling::RandomB: return "b";
    case Filling::AllFF: return "ff";
    case Filling::All80: return "80";
    case Filling::Zero: return "00";
  }
  return "?";
}
// The shorter lengths tried for an answer that writes something at full length.
constexpr std::array<int, 6> ShortLengths = {2, 3, 6, 12, 24, 48};
constexpr int FullLength = 255;

// One answer of the fixed set: its first bytes and how the rest is filled.
struct GoldenAnswer {
  GoldenAnswer(std::vector<std::uint8_t> first, Filling fill = Filling::RandomA,
               int answerLength = FullLength)
      : head(std::move(first)), filling(fill), length(answerLength), bytes(Fill()) {}

  std::vector<std::uint8_t> head;
  Filling filling;
  int length;
  std::array<std::uint8_t, AnswerBufferSize> bytes;

  std::array<std::uint8_t, AnswerBufferSize> Fill() const {
    std::array<std::uint8_t, AnswerBufferSize> filled{};
    std::uint64_t state = 0x4B4F564952ULL + (filling == Filling::RandomB ? 0x1000 : 0);
    for (std::uint8_t b : head) state = state * 257 + b;
    for (int k = 0; k < length; ++k) {
      std::uint8_t value = 0;
      switch (filling) {
        case Filling::RandomA:
        case Filling::RandomB: value = static_cast<std::uint8_t>(NextRandom(state)); break;
        case Filling::AllFF: value = 0xFF; break;
        case Filling::All80: value = 0x80; break;
        case Filling::Zero: value = 0x00; break;
      }
      filled[k] = static_cast<std::size_t>(k) < head.size() ? head[k] : value;
    }
    return filled;
  }
  std::string Title() const {
    std::ostringstream title;
    title << ">";
    for (std::uint8_t b : head) {
      static const char* Digits = "0123456789ABCDEF";
      title << ' ' << Digits[b >> 4] << Digits[b & 15];
    }
    title << " /" << FillingName(filling) << " " << length;
    return title.str();
  }
};

// The trouble-code lists: count, then records of codes from the text table and beside it.
std::vector<GoldenAnswer> TroubleCodeAnswers() {
  const std::vector<std::uint8_t> records = {0x03, 0x00, 0xE0, 0x01, 0x71, 0x20, 0x00, 0x00,
                                             0x00, 0xAA, 0xAA, 0x08, 0xC1, 0x23, 0x2F, 0xFF,
                                             0xFF, 0x01, 0x12, 0x34, 0x80, 0xB1, 0x00, 0x60};
  std::vector<GoldenAnswer> answers;
  for (std::uint8_t service : {0x43, 0x47, 0x53, 0x57, 0x58, 0x59, 0x5F, 0xE3}) {
    for (std::uint8_t count : {0, 1, 2, 5, 8}) {
      for (int recordLength : {2, 3, 4}) {
        std::vector<std::uint8_t> head = {service, count};
        for (int k = 0; k < count * recordLength && k < static_cast<int>(records.size()); ++k) {
          head.push_back(records[k]);
        }
        const int length = static_cast<int>(head.size());
        answers.emplace_back(std::move(head), Filling::Zero, length);
      }
      // The 59 listing of the CAN ECUs: report type and mask before the records.
      std::vector<std::uint8_t> uds = {service, 0x02, 0xFF};
      for (int k = 0; k < count * 4 && k < static_cast<int>(records.size()); ++k) {
        uds.push_back(records[k]);
      }
      const int length = static_cast<int>(uds.size());
      answers.emplace_back(std::move(uds), Filling::Zero, length);
    }
  }
  return answers;
}

// Negative answers: 7F, the refused service, the reason.
std::vector<GoldenAnswer> NegativeAnswers() {
  std::vector<GoldenAnswer> answers;
  for (std::uint8_t service : {0x10, 0x11, 0x14, 0x17, 0x18, 0x19, 0x1A, 0x21, 0x22, 0x27, 0x2E,
                               0x2F, 0x30, 0x31, 0x3B, 0x3E, 0x81, 0x82, 0x83, 0xA3}) {
    for (std::uint8_t reason : {0x10, 0x11, 0x12, 0x13, 0x21, 0x22, 0x31, 0x33, 0x35, 0x78}) {
      for (int length : {3, 4}) {
        answers.emplace_back(std::vector<std::uint8_t>{0x7F, service, reason}, Filling::Zero, length);
      }
    }
  }
  return answers;
}

// The trouble-code listings: b[1] is a count, and a random payload lists up to 85 codes.
bool IsListingService(std::uint8_t service) {
  for (std::uint8_t listing : {0x43, 0x47, 0x53, 0x57, 0x58, 0x59, 0x5F, 0xE3}) {
    if (service == listing) return true;
  }
  return false;
}

// The services some decoder answers to: every first identifier byte is tried with these.
bool IsDecodedService(int service) {
  for (int decoded : {0x41, 0x43, 0x47, 0x50, 0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5F, 0x60,
                      0x61, 0x62, 0x67, 0x6E, 0x6F, 0x70, 0x71, 0x74, 0x7B, 0x7F, 0xC1, 0xE3}) {
    if (service == decoded) return true;
  }
  return false;
}

// The sweep: the decoded services with every first identifier byte, every other service 40..FF
// with a few, and the 16-bit identifiers.
std::vector<GoldenAnswer> SweepAnswers(const std::vector<std::pair<int, int>>& words) {
  std::vector<GoldenAnswer> answers;
  for (int service = 0x40; service <= 0xFF; ++service) {
    for (int first = 0; first <= 0xFF; ++first) {
      // A listing's b[1] is its count: the small counts, a few large ones.
      const bool listedCount = first <= 0x08 || first == 0x10 || first == 0x20 ||
                               first == 0x55 || first == 0x80 || first == 0xFF;
      const bool tried = IsListingService(static_cast<std::uint8_t>(service))
                             ? listedCount
                             : IsDecodedService(service) || first <= 0x02 || first == 0x10 ||
                                   first == 0x80 || first == 0xFF;
      if (!tried) continue;
      answers.emplace_back(std::vector<std::uint8_t>{static_cast<std::uint8_t>(service),
                                                 static_cast<std::uint8_t>(first)});
    }
  }
  for (const auto& [service, identifier] : words) {
    answers.emplace_back(std::vector<std::uint8_t>{static_cast<std::uint8_t>(service),
                                                   static_cast<std::uint8_t>(identifier >> 8),
                                                   static_cast<std::uint8_t>(identifier & 0xFF)});
    // A 62 answer whose high identifier byte is not tested: the low byte behind another.
    answers.emplace_back(std::vector<std::uint8_t>{static_cast<std::uint8_t>(service), 0x00,
                                                   static_cast<std::uint8_t>(identifier & 0xFF)});
  }
  return answers;
}

// The 16-bit identifiers (and low bytes) the row tables match, as service and identifier.
std::vector<std::pair<int, int>> TableWords() {
  std::set<std::pair<int, int>> words;
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    for (const RowBlock& block : decoder.blocks) {
      const bool word = block.match == IdentifierMatch::Word ||
                        block.match == IdentifierMatch::LowByte ||
                        (block.match == IdentifierMatch::Standard && block.service == 0x62);
      if (word) words.insert({block.service, block.identifier});
    }
  }
  return {words.begin(), words.end()};
}

// Runs answers through one ECU type's decoder, each on a fresh table and display.
class GoldenRun {
 public:
  explicit GoldenRun(std::int32_t ecuType) : ecuType_(ecuType) {}

  // The output of one answer; empty when it changes nothing.
  std::string Decode(const GoldenAnswer& golden) {
    DecoderDisplay display;
    std::bitset<ParamTableSize> written;
    DecoderContext context(params_, TroubleCodeTexts, display);
    context.TrackWrites(&written);
    const Answer answer(golden.bytes, static_cast<std::uint8_t>(golden.length));
    const DecoderResult result = DispatchEcuAnswer(ecuType_, context, answer);
    // What the display shows once the program has applied the result.
    ApplyToDisplay(result, display);
    const bool displayChanged = !display.shownCodes.empty() || !display.stagingCodes.empty() ||
                                !result.userMessages.empty() || !display.ioValue.empty() ||
                                result.valueText.has_value() || !display.valueLabel.empty() ||
                                result.configurationRead || result.refreshValueStatus ||
                                result.command.value_or(0) != 0 ||
                                display.identification != DecoderDisplay{}.identification ||
                                display.configValues != DecoderDisplay{}.configValues;
    if (written.none() && !displayChanged) {
      // A row may be flagged without a value (a source holding its "no value" mark).
      bool flagged = false;
      for (const TRecord& row : params_) flagged = flagged || row.received;
      if (!flagged) return {};
    }
    const std::string output = Output(written, display, result);
    // The next answer starts from a table as new.
    for (TRecord& row : params_) {
      row.value = 0;
      row.received = false;
    }
    return output;
  }

  std::string Output(const std::bitset<ParamTableSize>& written, const DecoderDisplay& display,
                     const DecoderResult& result) const {
    const ParamTable& params = params_;
    std::ostringstream out;
    PrintDecoderOutput(out, params, written, display, result);
    // What the decode tool does not print: rows flagged without a value, the staging list, the
    // configuration values and the value box.
    for (std::size_t row = 0; row < ParamTableSize; ++row) {
      if (params[row].received && !written.test(row)) out << "flag " << row << "\n";
    }
    for (const std::string& line : display.stagingCodes) out << "memo3: " << line << "\n";
    for (std::size_t k = 0; k < display.configValues.size(); ++k) {
      if (display.configValues[k] != 0) {
        out << "config" << k << ": " << FormatGeneral(display.configValues[k], '.') << "\n";
      }
    }
    // The program's ready state after the answer, on a display as new.
    if (result.configurationRead) out << "configReady: 1\n";
    if (result.valueText && !result.valueText->empty()) {
      out << "edit1: " << *result.valueText << "\n";
    }
    if (!display.valueLabel.empty()) out << "label34: " << display.valueLabel << "\n";
    if (result.refreshValueStatus) out << "timer12: on\n";
    return out.str();
  }

  // The record of the whole set. Written out in full: the output of every answer with the
  // first filling at full length that writes something, and of the fixed trouble-code and
  // negative answers. The other fillings and the shorter lengths of those answers, and the
  // trouble-code listings of random payloads, are many: per service, their line count and a
  // hash of their output.
  std::string Record(const std::vector<GoldenAnswer>& sweep,
                     const std::vector<GoldenAnswer>& fixed) {
    std::string record;
    std::map<int, std::pair<std::size_t, std::uint64_t>> summed;  // service: lines, hash
    auto sum = [&](const GoldenAnswer& answer) {
      const std::string output = Decode(answer);
      if (output.empty()) return;
      auto& [lines, hash] = summed.try_emplace(answer.head[0], 0, 0xCBF29CE484222325ULL).first->second;
      for (char c : answer.Title() + "\n" + output) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        if (c == '\n') ++lines;
      }
    };
    for (const GoldenAnswer& answer : sweep) {
      const std::string output = Decode(answer);
      if (output.empty()) continue;
      if (!IsListingService(answer.head[0])) {
        record += answer.Title() + "\n" + output;
      } else {
        sum(answer);
      }
      for (Filling filling : Fillings) {
        if (filling != Filling::RandomA) sum(GoldenAnswer(answer.head, filling, FullLength));
      }
      for (int length : ShortLengths) {
        if (length >= static_cast<int>(answer.head.size())) sum(GoldenAnswer(answer.head, Filling::RandomA, length));
      }
    }
    for (const GoldenAnswer& answer : fixed) {
      const std::string output = Decode(answer);
      if (!output.empty()) record += answer.Title() + "\n" + output;
    }
    for (const auto& [service, total] : summed) {
      std::ostringstream line;
      line << "sum " << std::hex << std::uppercase << service << " lines " << std::dec
           << total.first << " hash " << std::hex << total.second << "\n";
      record += line.str();
    }
    return record;
  }

 private:
  std::int32_t ecuType_;
  ParamTable params_;
};

std::vector<std::int32_t> TypesWithADecoder() {
  std::vector<std::int32_t> types;
  for (std::int32_t type = 0; type <= HighestEcuType; ++type) {
    if (FindEcuDecoder(type) != nullptr) types.push_back(type);
  }
  return types;
}

// The committed record, parsed: the word list and each type's text ("as N" resolved).
struct GoldenRecord {
  std::vector<std::pair<int, int>> words;
  std::map<std::int32_t, std::string> byType;
};

GoldenRecord ReadGolden() {
  GoldenRecord golden;
  std::ifstream in(GoldenFile);
  std::string line;
  std::int32_t current = -1;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("words ", 0) == 0) {
      std::istringstream list(line.substr(6));
      std::string item;
      while (list >> item) {
        const auto colon = item.find(':');
        golden.words.push_back({std::stoi(item.substr(0, colon), nullptr, 16),
                                std::stoi(item.substr(colon + 1), nullptr, 16)});
      }
    } else if (line.rfind("ecu ", 0) == 0) {
      std::istringstream header(line.substr(4));
      std::string as;
      std::int32_t same = -1;
      header >> current >> as >> same;
      golden.byType[current] = as == "as" ? golden.byType[same] : std::string();
    } else if (current >= 0) {
      golden.byType[current] += line + "\n";
    }
  }
  return golden;
}

std::string WordsLine(const std::vector<std::pair<int, int>>& words) {
  std::ostringstream line;
  line << "words" << std::hex << std::uppercase;
  for (const auto& [service, identifier] : words) line << ' ' << service << ':' << identifier;
  return line.str();
}

// The first line where two records part, with the answer it belongs to.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::string lineA;
  std::string lineB;
  std::string title;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "no difference";
    if (!moreA) lineA = "(end)";
    if (!moreB) lineB = "(end)";
    if (lineA != lineB) {
      return "answer " + title + ": expected \"" + lineA + "\", decoded \"" + lineB + "\"";
    }
    if (lineA.rfind("> ", 0) == 0) title = lineA;
  }
}

TEST(DecoderGolden, EveryEcuTypeDecodesTheFixedAnswersAsRecorded) {
  if (std::getenv("KOVIR_WRITE_DECODER_GOLDEN") != nullptr) {
    const auto words = TableWords();
    const auto sweep = SweepAnswers(words);
    auto fixed = TroubleCodeAnswers();
    const auto negative = NegativeAnswers();
    fixed.insert(fixed.end(), negative.begin(), negative.end());
    std::ofstream out(GoldenFile);
    out << "# What each ECU type's decoder writes for the fixed answers of decoder_golden_test.\n"
        << "# Rewrite with KOVIR_WRITE_DECODER_GOLDEN=1 only when a decoder is meant to change.\n"
        << WordsLine(words) << "\n";
    std::map<std::string, std::int32_t> firstWithRecord;
    for (std::int32_t type : TypesWithADecoder()) {
      const std::string record = GoldenRun(type).Record(sweep, fixed);
      const auto [same, isNew] = firstWithRecord.emplace(record, type);
      if (!isNew) {
        out << "ecu " << type << " as " << same->second << "\n";
      } else {
        out << "ecu " << type << "\n" << record;
      }
    }
    GTEST_SKIP() << "rewrote " << GoldenFile;
  }

  const GoldenRecord golden = ReadGolden();
  ASSERT_FALSE(golden.byType.empty()) << "no record in " << GoldenFile;
  const auto sweep = SweepAnswers(golden.words);
  auto fixed = TroubleCodeAnswers();
  const auto negative = NegativeAnswers();
  fixed.insert(fixed.end(), negative.begin(), negative.end());

  std::vector<std::int32_t> recordedTypes;
  for (const auto& [type, record] : golden.byType) recordedTypes.push_back(type);
  const std::vector<std::int32_t> decodedTypes = TypesWithADecoder();
  for (const std::int32_t type : decodedTypes) {
    EXPECT_TRUE(std::binary_search(recordedTypes.begin(), recordedTypes.end(), type))
        << "ECU type " << type << " has a decoder but no record in " << GoldenFile;
  }
  for (const std::int32_t type : recordedTypes) {
    EXPECT_TRUE(std::binary_search(decodedTypes.begin(), decodedTypes.end(), type))
        << "ECU type " << type << " is recorded in " << GoldenFile << " but has no decoder";
  }

  for (const auto& [type, expected] : golden.byType) {
    const std::string actual = GoldenRun(type).Record(sweep, fixed);
    EXPECT_TRUE(actual == expected) << "ECU type " << type << ": "
                                    << FirstDifference(expected, actual);
  }
}

}  // namespace
}  // namespace kovir::testing
