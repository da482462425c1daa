// A decoder runs once per answer inside the receive handler; a whole 61 01 block of the January
// 5.1 (75 rows) must take well under the 2 microseconds budget.
#include <benchmark/benchmark.h>

#include <array>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {
namespace {

void BM_DecodeJanuary51Block01(benchmark::State& state) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  payload[0] = 0x61;
  payload[1] = 0x01;
  for (std::size_t k = 2; k < 32; ++k) payload[k] = static_cast<std::uint8_t>(k * 37);
  const Answer answer(payload, 32);
  ParamTable params;
  DtcTextTable texts;
  DecoderDisplay display;
  std::uint8_t command = 0;
  DecoderContext context(params, texts, display, command);
  for (auto _ : state) {
    DispatchEcuAnswer(100, context, answer);
    benchmark::DoNotOptimize(params[74].value);
  }
}

BENCHMARK(BM_DecodeJanuary51Block01)->Unit(benchmark::kNanosecond);

// The largest engine block: 62 00 01 of the M86 (76 rows), also under 2 microseconds.
void BM_DecodeM86Block0001(benchmark::State& state) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  payload[0] = 0x62;
  payload[1] = 0x00;
  payload[2] = 0x01;
  for (std::size_t k = 3; k < 67; ++k) payload[k] = static_cast<std::uint8_t>(k * 37);
  const Answer answer(payload, 67);
  ParamTable params;
  DtcTextTable texts;
  DecoderDisplay display;
  std::uint8_t command = 0;
  DecoderContext context(params, texts, display, command);
  for (auto _ : state) {
    DispatchEcuAnswer(111, context, answer);
    benchmark::DoNotOptimize(params[75].value);
  }
}

BENCHMARK(BM_DecodeM86Block0001)->Unit(benchmark::kNanosecond);

// The climate control v.1 tests its 265 data identifiers in turn: the one tested last, 62 42 96,
// must decode in under 1 microsecond.
void BM_DecodeClimateV1LastIdentifier(benchmark::State& state) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  payload[0] = 0x62;
  payload[1] = 0x42;
  payload[2] = 0x96;
  payload[3] = 0x80;
  const Answer answer(payload, 4);
  ParamTable params;
  DtcTextTable texts;
  DecoderDisplay display;
  std::uint8_t command = 0;
  DecoderContext context(params, texts, display, command);
  for (auto _ : state) {
    DispatchEcuAnswer(1650, context, answer);
    benchmark::DoNotOptimize(params[286].value);
  }
}

BENCHMARK(BM_DecodeClimateV1LastIdentifier)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
