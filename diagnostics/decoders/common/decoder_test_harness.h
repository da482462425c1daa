#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir::testing {

// A built answer owns its bytes; it converts to the Answer view the decoders take. Keep it in a
// variable of its own type (auto), never copy the Answer out of it.
class BuiltAnswer {
 public:
  BuiltAnswer(const std::array<std::uint8_t, AnswerBufferSize>& bytes, std::uint8_t length)
      : bytes_(bytes), answer_(bytes_, length) {}
  BuiltAnswer(const BuiltAnswer&) = delete;
  BuiltAnswer& operator=(const BuiltAnswer&) = delete;
  operator const Answer&() const { return answer_; }
  const Answer& View() const { return answer_; }

 private:
  std::array<std::uint8_t, AnswerBufferSize> bytes_;
  Answer answer_;
};

// An answer payload for a decoder test: the bytes, zero past them, and a payload length that can
// be set apart from the bytes (to test answers shorter than the positions a formula reads).
class PayloadBuilder {
 public:
  PayloadBuilder(std::initializer_list<std::uint8_t> head) {
    std::copy(head.begin(), head.end(), bytes_.begin());
    length_ = static_cast<std::uint8_t>(head.size());
  }
  // Byte k := value; the length grows to cover it.
  PayloadBuilder& Set(std::size_t k, std::uint8_t value) {
    bytes_.at(k) = value;
    if (k + 1 > length_) length_ = static_cast<std::uint8_t>(std::min<std::size_t>(k + 1, 255));
    return *this;
  }
  // A byte string from position k (code page 1251 bytes).
  PayloadBuilder& Text(std::size_t k, const std::string& bytes) {
    for (char c : bytes) Set(k++, static_cast<std::uint8_t>(c));
    return *this;
  }
  PayloadBuilder& Length(std::size_t length) {
    length_ = static_cast<std::uint8_t>(length);
    return *this;
  }
  BuiltAnswer Build() const { return BuiltAnswer(bytes_, length_); }

 private:
  std::array<std::uint8_t, AnswerBufferSize> bytes_{};
  std::uint8_t length_ = 0;
};

// A fresh decoder context for one case: every row starts at a marker value, so that a test can
// ask which rows an answer wrote and which it flagged received.
class DecoderHarness {
 public:
  static constexpr float Untouched = -123456.0f;

  DecoderHarness();
  ~DecoderHarness();
  DecoderHarness(const DecoderHarness&) = delete;
  DecoderHarness& operator=(const DecoderHarness&) = delete;

  // Decodes one answer under the pending command and the configuration option below, and
  // applies its result as the engine and the program do.
  void Decode(std::int32_t ecuType, const Answer& answer);
  // One decoder step called on its own, under the same rules as Decode.
  template <typename Step>
  void Run(Step step) {
    context.BeginAnswer(commandState, configurationOption);
    step(context);
    Apply(context.TakeResult());
  }

  float Row(std::size_t row) const { return params[row].value; }
  bool Received(std::size_t row) const { return params[row].received; }

  std::set<std::size_t> WrittenRows() const;
  std::set<std::size_t> ReceivedRows() const;
  // Rows first..last inclusive.
  static std::set<std::size_t> Rows(std::size_t first, std::size_t last);

  // Taken from a pool and reset to a new table's state: a test that sweeps every identifier makes
  // tens of thousands of harnesses, and allocating a 1001-row table for each one made such a test
  // take over a minute under AddressSanitizer.
  ParamTable& params;
  DtcTextTable dtcTexts;
  DecoderDisplay display;
  std::bitset<ParamTableSize> written;
  DecoderContext context{params, dtcTexts, display};
  // What the engine and the program keep, as the results of the answers leave it: the display,
  // the pending command, the configuration option chosen (read by the decoders), whether
  // configuration values were read (1; the program clears it when it shows them), the value box,
  // whether the refresh of a write's status was asked for (it stays asked), and the messages
  // shown in order.
  std::uint8_t commandState = 0;
  std::string configurationOption;
  std::uint8_t configValuesReady = 0;
  std::string valueText;
  bool valueStatusRefreshed = false;
  std::vector<std::string> userMessages;

 private:
  void Apply(const DecoderResult& result);
  static ParamTable& TakeTable();
};

// A 61 answer of `length` payload bytes, zero after the local identifier unless set.
inline PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}
// A 61 answer of `length` payload bytes, every byte after the local identifier `fill`.
inline PayloadBuilder Filled(std::uint8_t id, std::size_t length, std::uint8_t fill) {
  PayloadBuilder answer({0x61, id});
  for (std::size_t k = 2; k < length; ++k) answer.Set(k, fill);
  return answer;
}
// A 62 answer of `length` payload bytes, every byte after the data identifier `fill`.
inline PayloadBuilder FilledDid(std::uint16_t identifier, std::size_t length, std::uint8_t fill) {
  PayloadBuilder answer({0x62, static_cast<std::uint8_t>(identifier >> 8),
                         static_cast<std::uint8_t>(identifier & 0xFF)});
  for (std::size_t k = 3; k < length; ++k) answer.Set(k, fill);
  return answer;
}

// One row after one answer: the value the row must hold (DecoderHarness::Untouched: the row
// keeps its value).
struct RowCase {
  const char* name;
  std::int32_t type;
  PayloadBuilder answer;
  std::size_t row;
  float value;
};
// A case is named in a test's output by its name, type and row.
void PrintTo(const RowCase& c, std::ostream* out);

// Each case's answer decoded on a table of its own: the row holds exactly the case's value.
void CheckRows(const std::vector<RowCase>& cases);
// The same, and the answer flags no row received.
void CheckRowsUnflagged(const std::vector<RowCase>& cases);

// A row case of a parameterised test whose case names already say the type and row: it is named
// in the test's output (and in its list of cases) by its name alone.
struct ValueCase : RowCase {};
void PrintTo(const ValueCase& c, std::ostream* out);

// Several rows after one answer, each with the value it must hold.
struct RowsCase {
  const char* name;
  std::int32_t type;
  PayloadBuilder answer;
  std::vector<std::pair<std::size_t, float>> rows;
};
// Named by its name alone.
void PrintTo(const RowsCase& c, std::ostream* out);

// One answer block of one decoder: the answer's head (service and identifier bytes; the test
// fills the data after them), the length that carries every byte the block reads, the rows it
// writes with their values, and the rows it flags received. `Expected` is how a make's tests
// write the block's formulas out again, in their own notation over a test answer's bytes.
template <typename Expected>
struct BlockCase {
  const char* name;
  std::int32_t type;
  std::vector<std::uint8_t> head;
  std::size_t length;
  Expected rows;
  std::set<std::size_t> received;
  bool everyRowReadsTheLastByte = false;  // one byte short writes nothing at all
};
// Named by its name alone.
template <typename Expected>
void PrintTo(const BlockCase<Expected>& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace kovir::testing
