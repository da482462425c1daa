// Fuzz target for the answer decoders: answers come from ECUs, which may send anything of any
// length.
//
// Oracle: for every ECU type of the dispatch table, an answer decodes to the same rows, received
// flags, trouble-code lists, texts and command state whatever the buffer holds at and beyond
// PayloadLength (zeros, as the link leaves it, or any other bytes): no decoder shows a value
// made from bytes the answer did not carry. And no decoder writes outside the parameter table
// or reads outside the buffer (the sanitizers watch).
//
// Input: two bytes choose the ECU type (an index into the dispatch table), one the pending
// command, one the byte that fills the buffer past the answer, one the length; the rest is the
// answer.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/decoders/common/dispatch_table.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

// What a decoder may write, for one decoding.
struct Outcome {
  kovir::ParamTable params;
  kovir::DtcTextTable dtcTexts = {"0100 Датчик массового расхода воздуха", "0102 Низкий уровень",
                                  "P0300 Пропуски", "0", ""};
  kovir::DecoderDisplay display;
  std::uint8_t pendingCommand = 0;
  kovir::DecoderResult result;

  // Kept from input to input (a parameter table is a large allocation) and cleared before each.
  void Reset(std::uint8_t command) {
    for (kovir::TRecord& row : params) {
      row.value = 0;
      row.received = false;
    }
    display = kovir::DecoderDisplay{};
    pendingCommand = command;
    result = kovir::DecoderResult{};
  }
};

bool SameRows(const kovir::ParamTable& a, const kovir::ParamTable& b) {
  for (std::size_t row = 0; row < kovir::ParamTableSize; ++row) {
    // Compared as bits: a NaN made from the same bytes is the same value.
    if (std::bit_cast<std::uint32_t>(a[row].value) != std::bit_cast<std::uint32_t>(b[row].value) ||
        a[row].received != b[row].received) {
      return false;
    }
  }
  return true;
}

bool SameDisplay(const kovir::DecoderDisplay& a, const kovir::DecoderDisplay& b) {
  return a.shownCodes == b.shownCodes && a.stagingCodes == b.stagingCodes &&
         a.identification == b.identification && a.ioValue == b.ioValue &&
         a.valueLabel == b.valueLabel &&
         std::bit_cast<std::array<std::uint64_t, 101>>(a.configValues) ==
             std::bit_cast<std::array<std::uint64_t, 101>>(b.configValues);
}

void Decode(std::int32_t ecuType, Outcome& outcome, const std::array<std::uint8_t, kovir::AnswerBufferSize>& buffer,
            std::uint8_t length) {
  kovir::DecoderContext context(outcome.params, outcome.dtcTexts, outcome.display);
  // The wheel-size option too, so that its read and write are reached.
  context.BeginAnswer(outcome.pendingCommand, "Размер колес");
  const kovir::Answer answer(buffer, length);
  outcome.result = kovir::DispatchEcuAnswer(ecuType, context, answer);
  kovir::ApplyToDisplay(outcome.result, outcome.display);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto entries = kovir::EcuDecoderTable();
  if (entries.empty()) return 0;
  const std::int32_t ecuType = entries[(data[0] | data[1] << 8) % entries.size()].ecuType;
  const std::uint8_t command = data[2];
  const std::uint8_t filler = data[3] == 0 ? 0xFF : data[3];
  const std::span<const std::uint8_t> answer(data + 4, std::min<std::size_t>(size - 4, 255));

  std::array<std::uint8_t, kovir::AnswerBufferSize> zeroPast{};
  std::array<std::uint8_t, kovir::AnswerBufferSize> filledPast{};
  filledPast.fill(filler);
  std::copy(answer.begin(), answer.end(), zeroPast.begin());
  std::copy(answer.begin(), answer.end(), filledPast.begin());
  const auto length = static_cast<std::uint8_t>(answer.size());

  static Outcome asSent;
  static Outcome withFiller;
  asSent.Reset(command);
  withFiller.Reset(command);
  Decode(ecuType, asSent, zeroPast, length);
  Decode(ecuType, withFiller, filledPast, length);
  if (!SameRows(asSent.params, withFiller.params)) OracleFailed("a row depends on bytes past the answer");
  if (!SameDisplay(asSent.display, withFiller.display)) OracleFailed("a text depends on bytes past the answer");
  if (asSent.result.command != withFiller.result.command) OracleFailed("the command depends on bytes past the answer");
  if (asSent.result.valueText != withFiller.result.valueText ||
      asSent.result.userMessages != withFiller.result.userMessages ||
      asSent.result.refreshValueStatus != withFiller.result.refreshValueStatus ||
      asSent.result.configurationRead != withFiller.result.configurationRead) {
    OracleFailed("a result depends on bytes past the answer");
  }
  return 0;
}
