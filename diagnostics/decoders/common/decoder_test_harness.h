#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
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

  void Decode(std::int32_t ecuType, const Answer& answer);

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
  std::uint8_t commandState = 0;
  std::bitset<ParamTableSize> written;
  DecoderContext context{params, dtcTexts, display, commandState};

 private:
  static ParamTable& TakeTable();
};

}  // namespace kovir::testing
