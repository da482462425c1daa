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
//   x     = the source at byte k (byte, word, three bytes, four bytes, seven-bit pair)
//   x     = (x >> shift) & fieldMask      when the formula takes a field of the source
//   x     = form(x)                       the signed reading, if any
//   exact = (x + offset) * factor         an exact integer (64 bits), modulo 2^32 if asked
//   core  = exact * scale / divisor [/ (second source + divOffset)]
//   value = core + add, or add - core ("c - x"); rounded halves-to-even if asked
//
// offset and factor are exact integers, the rest is evaluated in extended precision and stored
// as a 32-bit float. A bit row stores b[k] & mask unshifted; a lookup row stores table[x]; an
// equals row stores 1 when x equals a value, else 0; a branch row takes one of two formulas by a
// test of x; a polynomial row stores a polynomial in x; a hook row computes what no formula can.
// A formula writes nothing (the row keeps its value) when a divisor is 0, when the source holds
// the formula's skip value, when a lookup has no entry or when a hook declines.
enum class RowSource : std::uint8_t {
  Byte,       // b[k]
  Word,       // W(k), high byte first
  WordLow,    // WL(k), low byte first
  Triple,     // T24(k): b[k] * 65536 + b[k+1] * 256 + b[k+2]
  TripleLow,  // T24L(k): b[k] + b[k+1] * 256 + b[k+2] * 65536
  Long,       // U32(k): four bytes, high byte first, unsigned (Signed32 gives L32)
  LongLow,    // U32L(k): four bytes, low byte first, unsigned (Signed32 gives L32L)
  Pair7,      // P7(k): (b[k+1] & 0x7F) * 128 + (b[k] & 0x7F)
};
enum class RowForm : std::uint8_t {
  Plain,
  S255,      // byte: x - 255 from 128
  S256,      // byte: x - 256 from 128
  S256gt,    // byte: x - 256 above 128
  Signed16,  // word: x - 65536 from 32768
  S254,      // byte: x - 254 from 128
  S65534,    // word: x - 65534 from 32768
  Signed32,  // four bytes: x - 2^32 from 2^31
};
enum class RowKind : std::uint8_t { Linear, Bit, Lookup, Hook, Equals, Branch, Polynomial };

// A hook: the value of the row, or nothing when the row keeps its value this time.
using RowHook = std::optional<long double> (*)(const Answer& answer);

struct RowFormula;
// The two formulas of a branch row: [0] when the test holds, [1] otherwise. Their own row
// numbers are not used.
using RowBranches = std::array<RowFormula, 2>;

// The members a bit row or an integer row reads come first, so that such a row is read from
// one or two cache lines.
struct RowFormula {
  std::int16_t row = 0;
  RowKind kind = RowKind::Linear;
  RowSource source = RowSource::Byte;
  RowForm form = RowForm::Plain;
  std::uint8_t at = 0;  // position of X; for a hook the first byte it reads
  std::uint8_t mask = 0;  // a bit row's mask
  // A field of the source: x := (x >> fieldShift) & fieldMask when fieldMask (below) is not 0.
  std::uint8_t fieldShift = 0;
  bool modulo32 = false;    // exact := exact modulo 2^32, taken as unsigned
  bool subtractFrom = false;  // value := add - core
  bool rounded = false;     // value rounded to an integer, halves to even
  bool hasSkipValue = false;  // the source (before field and form) holding skipValue writes nothing
  // core := core / (second source at divisorAt + divisorOffset); nothing is written when that
  // is 0.
  bool divideBySource = false;
  RowSource divisorSource = RowSource::Byte;
  std::uint8_t divisorAt = 0;
  std::uint8_t lastByte = 0;  // a hook's highest byte
  long double scale = 1;
  long double divisor = 1;
  long double add = 0;
  std::uint32_t fieldMask = 0;
  std::int32_t offset = 0;
  std::int64_t factor = 1;
  std::uint32_t skipValue = 0;
  std::int32_t divisorOffset = 0;
  std::span<const float> lookup;
  RowHook hook = nullptr;
  // Equals: the value compared with. Branch: the threshold (x < compare) or, with compareBits,
  // the mask ((x & compare) != 0).
  std::int64_t compare = 0;
  bool compareBits = false;
  const RowBranches* branches = nullptr;
  std::span<const long double> coefficients;  // a polynomial's, highest power first

  // The highest payload byte the formula reads.
  std::size_t HighestByte() const;

  // Builders, so that a table reads like its formulas.
  constexpr RowFormula Plus(std::int32_t value) const { auto f = *this; f.offset = value; return f; }
  constexpr RowFormula Minus(std::int32_t value) const { return Plus(-value); }
  constexpr RowFormula Times(std::int64_t value) const { auto f = *this; f.factor = value; return f; }
  constexpr RowFormula Scale(long double value) const { auto f = *this; f.scale = value; return f; }
  constexpr RowFormula Over(long double value) const { auto f = *this; f.divisor = value; return f; }
  constexpr RowFormula Add(long double value) const { auto f = *this; f.add = value; return f; }
  constexpr RowFormula Sub(long double value) const { return Add(-value); }
  // c - (the formula so far).
  constexpr RowFormula SubtractedFrom(long double c) const {
    auto f = *this;
    f.subtractFrom = true;
    f.add = c;
    return f;
  }
  // The signed reading of the source.
  constexpr RowFormula As(RowForm value) const { auto f = *this; f.form = value; return f; }
  // (x & mask) >> shift: a field written "(b and 0x38) shifted right by 3".
  constexpr RowFormula Field(std::uint32_t fieldBits, int shift) const {
    auto f = *this;
    f.fieldShift = static_cast<std::uint8_t>(shift);
    f.fieldMask = fieldBits >> shift;
    return f;
  }
  // (x >> shift) & mask: a field written "(bN>>k)&M".
  constexpr RowFormula ShiftMask(int shift, std::uint32_t fieldBits) const {
    auto f = *this;
    f.fieldShift = static_cast<std::uint8_t>(shift);
    f.fieldMask = fieldBits;
    return f;
  }
  // x & mask unshifted, over any source (a word or a wide field), taken as a number; the bit
  // row of one byte's flag is Flag(k, mask) of formulas.h.
  constexpr RowFormula Masked(std::uint32_t fieldBits) const { return ShiftMask(0, fieldBits); }
  constexpr RowFormula Modulo32() const { auto f = *this; f.modulo32 = true; return f; }
  constexpr RowFormula Rounded() const { auto f = *this; f.rounded = true; return f; }
  // The raw source value that means "no value": the row keeps its value (it is still flagged).
  constexpr RowFormula SkipWhen(std::uint32_t raw) const {
    auto f = *this;
    f.hasSkipValue = true;
    f.skipValue = raw;
    return f;
  }
  // core / (second source at k + plus); a zero divisor writes nothing.
  constexpr RowFormula OverSource(RowSource second, int k, std::int32_t plus = 0) const {
    auto f = *this;
    f.divideBySource = true;
    f.divisorSource = second;
    f.divisorAt = static_cast<std::uint8_t>(k);
    f.divisorOffset = plus;
    return f;
  }
  constexpr RowFormula OverByte(int k, std::int32_t plus = 0) const {
    return OverSource(RowSource::Byte, k, plus);
  }
  constexpr RowFormula OverWord(int k, std::int32_t plus = 0) const {
    return OverSource(RowSource::Word, k, plus);
  }
  constexpr RowFormula OverWordLow(int k, std::int32_t plus = 0) const {
    return OverSource(RowSource::WordLow, k, plus);
  }
  // c[0] * x^n + ... + c[n] over this formula's source (field and form applied to x).
  constexpr RowFormula Polynomial(std::span<const long double> highestFirst) const {
    auto f = *this;
    f.kind = RowKind::Polynomial;
    f.coefficients = highestFirst;
    return f;
  }
  // 1 when x equals value, else 0.
  constexpr RowFormula EqualsFlag(std::int64_t value) const {
    auto f = *this;
    f.kind = RowKind::Equals;
    f.compare = value;
    return f;
  }
  // (*choice)[0] when x < threshold, else (*choice)[1]. The table must outlive the formula.
  constexpr RowFormula IfBelow(std::int64_t threshold, const RowBranches& choice) const {
    auto f = *this;
    f.kind = RowKind::Branch;
    f.compare = threshold;
    f.compareBits = false;
    f.branches = &choice;
    return f;
  }
  // (*choice)[0] when any bit of mask is set in x, else (*choice)[1].
  constexpr RowFormula IfBits(std::int64_t bits, const RowBranches& choice) const {
    auto f = IfBelow(bits, choice);
    f.compareBits = true;
    return f;
  }
};

// The interpreter's constructors, each with the row it writes. The makes' tables are written in
// the notation of formulas.h (B(k), W(k), Flag(k, m), ... placed by Row(r, formula) or by a run),
// which is built on these; only the shared code in common/ calls them.

// row := b[k], W(k), WL(k) and the signed forms.
constexpr RowFormula ByteRow(int row, int k) {
  RowFormula f;
  f.row = static_cast<std::int16_t>(row);
  f.at = static_cast<std::uint8_t>(k);
  return f;
}
// row := any source at k.
constexpr RowFormula SourceRow(int row, RowSource source, int k) {
  RowFormula f = ByteRow(row, k);
  f.source = source;
  return f;
}
constexpr RowFormula SignedByteRow(int row, int k, RowForm form) {
  RowFormula f = ByteRow(row, k);
  f.form = form;
  return f;
}
constexpr RowFormula WordRow(int row, int k) { return SourceRow(row, RowSource::Word, k); }
constexpr RowFormula WordLowRow(int row, int k) { return SourceRow(row, RowSource::WordLow, k); }
constexpr RowFormula SignedWordRow(int row, int k, RowSource source) {
  RowFormula f = SourceRow(row, source, k);
  f.form = RowForm::Signed16;
  return f;
}
// row := T24(k), T24L(k): three bytes, unsigned.
constexpr RowFormula TripleRow(int row, int k) { return SourceRow(row, RowSource::Triple, k); }
constexpr RowFormula TripleLowRow(int row, int k) {
  return SourceRow(row, RowSource::TripleLow, k);
}
// row := U32(k), U32L(k): four bytes, unsigned.
constexpr RowFormula U32Row(int row, int k) { return SourceRow(row, RowSource::Long, k); }
constexpr RowFormula U32LowRow(int row, int k) { return SourceRow(row, RowSource::LongLow, k); }
// row := L32(k), L32L(k): four bytes, signed.
constexpr RowFormula L32Row(int row, int k) { return U32Row(row, k).As(RowForm::Signed32); }
constexpr RowFormula L32LowRow(int row, int k) {
  return U32LowRow(row, k).As(RowForm::Signed32);
}
// row := P7(k).
constexpr RowFormula P7Row(int row, int k) { return SourceRow(row, RowSource::Pair7, k); }
// row := bit `bit` of b[k] as 0 or 1 (bN.k).
constexpr RowFormula BitNumberRow(int row, int k, int bit) {
  return ByteRow(row, k).ShiftMask(bit, 0x01);
}
// row := 1 when b[k] = value, else 0.
constexpr RowFormula EqualsRow(int row, int k, std::uint8_t value) {
  return ByteRow(row, k).EqualsFlag(value);
}
// row := c[0] * x^n + c[1] * x^(n-1) + ... + c[n], x = b[k] (another source: SourceRow(...)
// .Polynomial(c)); powers exact, each term and the sum left to right in extended precision.
constexpr RowFormula PolynomialRow(int row, int k, std::span<const long double> coefficients) {
  RowFormula f = ByteRow(row, k);
  f.kind = RowKind::Polynomial;
  f.coefficients = coefficients;
  return f;
}
// row := b[k] & mask, unshifted.
constexpr RowFormula BitRow(int row, int k, std::uint8_t mask) {
  RowFormula f = ByteRow(row, k);
  f.kind = RowKind::Bit;
  f.mask = mask;
  return f;
}
// row := table[b[k] & mask]; an index past the table writes nothing. With .Field or .ShiftMask
// (or another source) instead of a mask: table[field]. Any table length.
constexpr RowFormula LookupRow(int row, int k, std::uint8_t mask, std::span<const float> table) {
  RowFormula f = ByteRow(row, k);
  f.kind = RowKind::Lookup;
  f.fieldMask = mask;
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

// How a block recognises its answer after the service identifier b[0].
enum class IdentifierMatch : std::uint8_t {
  Standard,     // b[1] (61, 71, 70 ...); for 62 answers b[1] * 256 + b[2]
  LowByte,      // b[2] only: a 62 answer whose high identifier byte is not tested
  Word,         // b[1] * 256 + b[2] for any service
  ServiceOnly,  // the service identifier alone
};

// One answer block: the rows that an answer with this service and identifier writes, and the
// run of rows that is flagged received after it. Several blocks may match one answer (an
// identifier listed twice with different rows); each writes its rows in table order.
struct RowBlock {
  std::uint8_t service = 0x61;
  std::int32_t identifier = 0;  // as `match` reads it: b[1]; b[1] * 256 + b[2]; or b[2]
  std::vector<RowFormula> rows;
  std::int16_t receivedFirst = -1;  // -1: no row is flagged; rows as written (rowBase added)
  std::int16_t receivedLast = -1;
  IdentifierMatch match = IdentifierMatch::Standard;
  // Rows shared by several blocks or decoders, written after `rows` without being copied; the
  // table must outlive the block.
  std::span<const RowFormula> shared = {};
  // Added to the row of every formula of the block (`rows` and `shared`): a shared layout
  // placed at a type's own first row.
  std::int16_t rowBase = 0;
};

// A copy of a shared layout whose k-th formula writes rows[k]: one layout placed at the rows of
// each decoder that uses it. The row list must be as long as the layout.
std::vector<RowFormula> PlaceRows(std::span<const RowFormula> layout,
                                  std::initializer_list<int> rows);

// Appends rows first, first + 1, ... := b[k] & mask for each mask in turn.
void AddBitRows(std::vector<RowFormula>& rows, int firstRow, int k,
                std::initializer_list<std::uint8_t> masks);
// All eight bits of b[k], lowest first.
void AddAllBitRows(std::vector<RowFormula>& rows, int firstRow, int k);
// "rows first.. := formula for i = a, b, c": one row per position, in the order listed; the
// formula's own position (and row) are replaced.
void AddRowsAt(std::vector<RowFormula>& rows, int firstRow, std::initializer_list<int> positions,
               const RowFormula& formula);

// The value of one formula for an answer; nothing when a hook declines.
std::optional<long double> EvaluateRow(const RowFormula& formula, const Answer& answer);

// Whether the block is one that the answer writes.
bool BlockMatches(const RowBlock& block, const Answer& answer);

// Decodes the answer with every block whose service and identifier match it, in table order. A
// row whose formula needs a byte at or beyond the payload length is neither written nor
// flagged; the received run flags only rows that have a formula. Returns whether a block matched.
bool DecodeBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks);

}  // namespace kovir
