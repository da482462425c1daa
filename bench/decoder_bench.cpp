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

// The widest blocks of the Hyundai CAN engines: 1594's 61 06 (46 rows) and 1591's 61 28 (20
// rows), each within the same 2 microseconds.
void DecodeHyundaiBlock(benchmark::State& state, std::int32_t ecuType, std::uint8_t localId,
                        std::uint8_t length, std::size_t lastRow) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  payload[0] = 0x61;
  payload[1] = localId;
  for (std::size_t k = 2; k < length; ++k) payload[k] = static_cast<std::uint8_t>(k * 37);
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

void BM_DecodeHyundai1594Block06(benchmark::State& state) {
  DecodeHyundaiBlock(state, 1594, 0x06, 94, 157);
}
void BM_DecodeHyundai1591Block28(benchmark::State& state) {
  DecodeHyundaiBlock(state, 1591, 0x28, 59, 264);
}

BENCHMARK(BM_DecodeHyundai1594Block06)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeHyundai1591Block28)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
