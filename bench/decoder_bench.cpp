// A decoder runs once per answer inside the receive handler: one whole block, even the widest,
// must take well under 2 microseconds (the gearbox's 237 rows under 5).
#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {
namespace {

// Decodes one answer of `length` bytes that starts with `head` (service and identifier) and
// carries a fixed pattern after it; `lastRow` is a row the block writes.
void DecodeBlock(benchmark::State& state, std::int32_t ecuType,
                 std::initializer_list<std::uint8_t> head, std::uint8_t length,
                 std::size_t lastRow) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  std::size_t k = 0;
  for (std::uint8_t byte : head) payload[k++] = byte;
  for (; k < length; ++k) payload[k] = static_cast<std::uint8_t>(k * 37);
  const Answer answer(payload, length);
  ParamTable params;
  DtcTextTable texts;
  DecoderDisplay display;
  std::uint8_t command = 0;
  DecoderContext context(params, texts, display, command);
  for (auto _ : state) {
    DispatchEcuAnswer(ecuType, context, answer);
    benchmark::DoNotOptimize(params[lastRow].value);
  }
}

// January 5.1, 61 01: 75 rows.
BENCHMARK_CAPTURE(DecodeBlock, January51Block01, 100, {0x61, 0x01}, 32, 74)
    ->Unit(benchmark::kNanosecond);
// M86, 62 00 01: 76 rows.
BENCHMARK_CAPTURE(DecodeBlock, M86Block0001, 111, {0x62, 0x00, 0x01}, 67, 75)
    ->Unit(benchmark::kNanosecond);
// Nissan cluster 1191, 61 01: 234 rows.
BENCHMARK_CAPTURE(DecodeBlock, NissanCluster1191Block01, 1191, {0x61, 0x01}, 100, 234)
    ->Unit(benchmark::kNanosecond);
// Hyundai CAN engines: 1594's 61 06 (46 rows) and 1591's 61 28 (20 rows).
BENCHMARK_CAPTURE(DecodeBlock, Hyundai1594Block06, 1594, {0x61, 0x06}, 94, 157)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(DecodeBlock, Hyundai1591Block28, 1591, {0x61, 0x28}, 59, 264)
    ->Unit(benchmark::kNanosecond);
// The 1.4 L CAN engines' 61 00 flag block (192 rows), the same for 1525, 1596 and 2005.
BENCHMARK_CAPTURE(DecodeBlock, Engine14Block00, 2005, {0x61, 0x00}, 92, 517)
    ->Unit(benchmark::kNanosecond);

// Renault automatic gearbox, 61 C2: 237 rows from 38 bytes, under 5 microseconds.
BENCHMARK_CAPTURE(DecodeBlock, RenaultGearboxC2, 1630, {0x61, 0xC2}, 38, 359)
    ->Unit(benchmark::kNanosecond);

// Renault climate control v.1 holds 265 data identifiers: the one tested last, 62 42 96 (row 286),
// under 1 microsecond.
BENCHMARK_CAPTURE(DecodeBlock, ClimateV1LastIdentifier, 1650, {0x62, 0x42, 0x96}, 4, 286)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
