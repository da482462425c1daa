#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"

namespace kovir {

// Most decoders are "row k := formula over fixed bytes of the answer". A formula is data:
//
//   value = ((X + offset) * factor) * scale / divisor + add
//
// where X is a byte or a word of the answer in one of the signed forms; offset and factor are
// exact integers, the rest is evaluated in extended precision and stored as a 32-bit float. A
// bit row stores X & mask unshifted; a lookup row stores table[X & mask]; a hook row computes
// what no formula can and may decline to write (a row written only when its divisor is not 0).
enum class RowSource : std::uint8_t { Byte, Word, WordLow };
enum class RowForm : std::uint8_t { Plain, S255, S256, S256gt, Signed16, S254, S65534, Centre127 };
enum class RowKind : std::uint8_t { Linear, Bit, Lookup, Hook };

// A hook: the value of the row, or nothing when the row keeps its value this time.
using RowHook = std::optional<long double> (*)(const Answer& answer);

struct RowFormula {
  std::int16_t row = 0;
  RowKind kind = RowKind::Linear;
  RowSource source = RowSource::Byte;
  RowForm form = RowForm::Plain;
  std::uint8_t at = 0;  // position of X; for a hook the first byte it reads
  std::int32_t offset = 0;
  std::int64_t factor = 1;
  long double scale = 1;
  long double divisor = 1;
  long double add = 0;
  std::uint8_t mask = 0;
  std::span<const float> lookup;
  RowHook hook = nullptr;
  std::uint8_t lastByte = 0;  // a hook's highest byte

  // The highest payload byte the formula reads.
  std::size_t HighestByte() const;

  // Builders, so that a table reads like its formulas.
  constexpr RowFormula Plus(std::int32_t value) const { auto f = *this; f.offset = value; return f; }
  constexpr RowFormula Times(std::int64_t value) const { auto f = *this; f.factor = value; return f; }
  constexpr RowFormula Scale(long double value) const { auto f = *this; f.scale = value; return f; }
  constexpr RowFormula Over(long double value) const { auto f = *this; f.divisor = value; return f; }
  constexpr RowFormula Add(long double value) const { auto f = *this; f.add = value; return f; }
};

// row := b[k], W(k), WL(k) and the signed forms.
constexpr RowFormula ByteRow(int row, int k) {
  RowFormula f;
  f.row = static_cast<std::int16_t>(row);
  f.at = static_cast<std::uint8_t>(k);
  return f;
}
constexpr RowFormula SignedByteRow(int row, int k, RowForm form) {
  RowFormula f = ByteRow(row, k);
  f.form = form;
  return f;
}
constexpr RowFormula WordRow(int row, int k) {
  RowFormula f = ByteRow(row, k);
  f.source = RowSource::Word;
  return f;
}
constexpr RowFormula WordLowRow(int row, int k) {
  RowFormula f = ByteRow(row, k);
  f.source = RowSource::WordLow;
  return f;
}
constexpr RowFormula SignedWordRow(int row, int k, RowSource source,
                                   RowForm form = RowForm::Signed16) {
  RowFormula f = ByteRow(row, k);
  f.source = source;
  f.form = form;
  return f;
}
// row := b[k] & mask, unshifted.
constexpr RowFormula BitRow(int row, int k, std::uint8_t mask) {
  RowFormula f = ByteRow(row, k);
  f.kind = RowKind::Bit;
  f.mask = mask;
  return f;
}
// row := table[b[k] & mask].
constexpr RowFormula LookupRow(int row, int k, std::uint8_t mask, std::span<const float> table) {
  RowFormula f = ByteRow(row, k);
  f.kind = RowKind::Lookup;
  f.mask = mask;
  f.lookup = table;
  return f;
}
// row := hook(answer), reading bytes first..last.
constexpr RowFormula HookRow(int row, int first, int last, RowHook hook) {
  RowFormula f = ByteRow(row, first);
  f.kind = RowKind::Hook;
  f.hook = hook;
  f.lastByte = static_cast<std::uint8_t>(last);
  return f;
}

// One answer block: the rows that an answer with this service and identifier writes, and the
// run of rows that is flagged received after it.
struct RowBlock {
  std::uint8_t service = 0x61;
  std::int32_t identifier = 0;  // b[1] for 61 answers; b[1] * 256 + b[2] for 62 answers
  std::vector<RowFormula> rows;
  std::int16_t receivedFirst = -1;  // -1: no row is flagged
  std::int16_t receivedLast = -1;
};

// Appends rows first, first + 1, ... := b[k] & mask for each mask in turn.
void AddBitRows(std::vector<RowFormula>& rows, int firstRow, int k,
                std::initializer_list<std::uint8_t> masks);
// All eight bits of b[k], lowest first.
void AddAllBitRows(std::vector<RowFormula>& rows, int firstRow, int k);

// The value of one formula for an answer; nothing when a hook declines.
std::optional<long double> EvaluateRow(const RowFormula& formula, const Answer& answer);

// Decodes the answer with the first block whose service and identifier match it. A row whose
// formula needs a byte at or beyond the payload length is neither written nor flagged; the
// received run flags only rows that have a formula. Returns whether a block matched.
bool DecodeBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks);

}  // namespace kovir
