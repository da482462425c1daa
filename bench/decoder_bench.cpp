// A decoder runs once per answer inside the receive handler: one whole block, even the widest,
// must take well under 2 microseconds (the gearbox's 237 rows under 5).
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "bench/floor_ratio.h"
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
  DecoderContext context(params, texts, display);
  for (auto _ : state) {
    DispatchEcuAnswer(ecuType, context, answer);
    benchmark::DoNotOptimize(params[lastRow].value);
  }
}

// January 5.1, 61 01: 75 rows.
BENCHMARK_CAPTURE(DecodeBlock, January51Block01, 100, {0x61, 0x01}, 32, 74)
    ->Unit(benchmark::kNanosecond);

// The floor of type 100's 61 01: the same 75 formulas written out as a plain loop over the bytes,
// each in the same extended-precision steps, stored into the rows and flagged received.
void PlainJanuary51Block01(const Answer& a, TRecord* rows) {
  if (a.Length() < 32) return;
  const auto byte = [&a](std::size_t k) { return static_cast<long double>(a.b(k)); };
  const auto wordLow = [&a](std::size_t k) { return static_cast<long double>(a.WL(k)); };
  rows[0].value = static_cast<float>(byte(10) - 40);
  rows[1].value = static_cast<float>((byte(11) - 128) / 256 + -0.5L);
  rows[2].value = static_cast<float>(byte(12));
  rows[3].value = static_cast<float>(byte(13) * 40);
  rows[4].value = static_cast<float>(byte(14) * 10);
  rows[5].value = static_cast<float>(byte(15));
  rows[6].value = static_cast<float>(byte(16));
  rows[7].value = static_cast<float>((byte(17) + 128) / 256);
  rows[8].value = static_cast<float>(static_cast<long double>(S255(a.b(18))) / 2);
  rows[9].value = static_cast<float>(byte(19));
  rows[10].value = static_cast<float>(byte(20) * 0.05L + 5.2L);
  rows[11].value = static_cast<float>(byte(21) * 10);
  rows[12].value = static_cast<float>(wordLow(22) / 125);
  rows[13].value = static_cast<float>(wordLow(24) * 0.1L);
  rows[14].value = static_cast<float>(wordLow(26) / 6);
  rows[15].value = static_cast<float>(wordLow(28) / 50);
  rows[16].value = static_cast<float>(wordLow(30) / 128);
  static constexpr std::array<std::uint8_t, 5> Bits9 = {0x01, 0x10, 0x20, 0x40, 0x80};
  int row = 17;
  for (std::size_t k = 2; k <= 3; ++k) {
    for (int bit = 0; bit < 6; ++bit) rows[row++].value = static_cast<float>(a.b(k) & (1 << bit));
  }
  for (std::size_t k = 4; k <= 8; ++k) {
    for (int bit = 0; bit < 8; ++bit) rows[row++].value = static_cast<float>(a.b(k) & (1 << bit));
  }
  for (std::uint8_t mask : Bits9) rows[row++].value = static_cast<float>(a.b(9) & mask);
  if (a.WL(28) != 0) {
    rows[74].value = static_cast<float>(a.WL(24) * 0.1L / (a.WL(28) / 50.0L * 0.75L));
  }
  for (std::size_t r = 0; r <= 74; ++r) rows[r].received = true;
}

// Type 100's 61 01 through the dispatch and the row tables against its plain loop: at most 4
// times the floor. Before timing, both must give the same bits in every row for a few hundred
// answers.
void DecodeJanuary51AgainstPlainLoop(benchmark::State& state) {
  std::array<std::uint8_t, AnswerBufferSize> payload{};
  const Answer answer(payload, 32);
  ParamTable params;
  ParamTable plain;
  DtcTextTable texts;
  DecoderDisplay display;
  DecoderContext context(params, texts, display);
  TRecord* plainRows = &*plain.begin();

  payload[0] = 0x61;
  payload[1] = 0x01;
  for (int pattern = 0; pattern < 512; ++pattern) {
    for (std::size_t k = 2; k < 32; ++k) {
      payload[k] = static_cast<std::uint8_t>((k * 37 + pattern * 101 + (pattern >> 3) * k * k) & 0xFF);
    }
    DispatchEcuAnswer(100, context, answer);
    PlainJanuary51Block01(answer, plainRows);
    for (std::size_t r = 0; r <= 74; ++r) {
      if (std::bit_cast<std::uint32_t>(params[r].value) !=
              std::bit_cast<std::uint32_t>(plain[r].value) ||
          params[r].received != plain[r].received) {
        state.SkipWithError("the decoder and the plain loop differ");
        return;
      }
    }
  }

  for (std::size_t k = 2; k < 32; ++k) payload[k] = static_cast<std::uint8_t>(k * 37);
  constexpr int Runs = 100;
  bench::FloorRatio ratio(state, {"plain_loop"});
  for (auto _ : state) {
    const double work = bench::SecondsFor(Runs, [&] {
      DispatchEcuAnswer(100, context, answer);
      benchmark::ClobberMemory();
    });
    const double floor = bench::SecondsFor(Runs, [&] {
      PlainJanuary51Block01(answer, plainRows);
      benchmark::ClobberMemory();
    });
    ratio.Add(work, Runs, {floor});
  }
  ratio.Report();
}
BENCHMARK(DecodeJanuary51AgainstPlainLoop)
    ->UseManualTime()
    ->Iterations(20000)
    ->Unit(benchmark::kNanosecond);
// M86, 62 00 01: 76 rows.
BENCHMARK_CAPTURE(DecodeBlock, M86Block0001, 111, {0x62, 0x00, 0x01}, 67, 75)
    ->Unit(benchmark::kNanosecond);
// Nissan cluster 1191, 61 01: 234 rows, under 2 microseconds.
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
