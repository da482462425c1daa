#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// The notation every make's tables are written in: each name below has one meaning, the same
// as the answer's own reading of that name (answer.h), with the row left unassigned for the
// table to place: by a run (row_runs.h: Run, AddRun) where rows follow each other, by Row(r, ...)
// where the table skips rows. Make-specific scales are named for their scale (PercentOf255,
// PercentOf256) in the units that use them; the makes call none of the interpreter's row
// constructors (row_table.h) themselves.

// b[k], W(k) (high byte first), WL(k) (low byte first).
constexpr RowFormula B(int k) { return ByteRow(0, k); }
constexpr RowFormula W(int k) { return WordRow(0, k); }
constexpr RowFormula WL(int k) { return WordLowRow(0, k); }
// The signed words SW(k) and SWL(k): two's complement.
constexpr RowFormula SW(int k) { return SignedWordRow(0, k, RowSource::Word); }
constexpr RowFormula SWL(int k) { return SignedWordRow(0, k, RowSource::WordLow); }
// The word that subtracts 65534 from 32768 (0xFFFF gives 1).
constexpr RowFormula SW65534(int k) { return W(k).As(RowForm::S65534); }
// The signed bytes (answer.h tells them apart): S255 turns 0x80 into -127 and 0xFF into 0,
// S256gt keeps 0x80 as +128, S254 turns 0xFE into 0.
constexpr RowFormula SB255(int k) { return SignedByteRow(0, k, RowForm::S255); }
constexpr RowFormula SB256gt(int k) { return SignedByteRow(0, k, RowForm::S256gt); }
constexpr RowFormula SB254(int k) { return SignedByteRow(0, k, RowForm::S254); }
// The signed byte that subtracts 256 from 128 (0x80 gives -128, 0xFF gives -1).
constexpr RowFormula SB256(int k) { return SignedByteRow(0, k, RowForm::S256); }
// Triple(k): bN:bN+1:bN+2, high byte first; TripleL(k) low byte first.
constexpr RowFormula Triple(int k) { return TripleRow(0, k); }
constexpr RowFormula TripleL(int k) { return TripleLowRow(0, k); }
// U32(k): four bytes high byte first, unsigned; L32(k) the same bytes signed; L32L(k): four
// bytes low byte first, signed.
constexpr RowFormula U32(int k) { return U32Row(0, k); }
constexpr RowFormula L32(int k) { return L32Row(0, k); }
constexpr RowFormula L32L(int k) { return L32LowRow(0, k); }
// P7(k): two bytes of seven bits each, the second byte the high part.
constexpr RowFormula P7(int k) { return P7Row(0, k); }

// bN&M: a flag of byte N kept unshifted (0 or M), a bit row. (A mask over any source taken as a
// number, "x & M", is the field .Masked(M) of row_table.h.)
constexpr RowFormula Flag(int k, std::uint8_t mask) { return BitRow(0, k, mask); }
// bN.k: bit k of byte N as 0 or 1.
constexpr RowFormula Bit(int k, int bit) { return BitNumberRow(0, k, bit); }
// (bN>>shift)&mask: a field of several bits taken as a number.
constexpr RowFormula FieldAt(int k, int shift, std::uint32_t mask) {
  return B(k).ShiftMask(shift, mask);
}
// bN = v: 1 when byte N holds v, else 0.
constexpr RowFormula Equals(int k, std::uint8_t value) { return EqualsRow(0, k, value); }
// table[bN & mask]: a value looked up by a field of byte N (another field or source:
// .Field or .ShiftMask after it); an index past the table writes nothing.
constexpr RowFormula Lookup(int k, std::uint8_t mask, std::span<const float> table) {
  return LookupRow(0, k, mask, table);
}
// What no formula can compute, reading bytes first..last (the row is not written when the
// answer ends before last).
constexpr RowFormula Hook(int first, int last, RowHook hook) {
  return HookRow(0, first, last, hook);
}

// Row r := formula: the row a formula writes, where a block places it by number (a table that
// skips rows, or writes them out of order); runs of consecutive rows are placed by Run.
constexpr RowFormula Row(int row, RowFormula formula) {
  formula.row = static_cast<std::int16_t>(row);
  return formula;
}

// "formula for i = a, b, c": one value per position, in the order listed.
inline std::vector<RowFormula> ForEachPosition(std::initializer_list<int> positions,
                                               const RowFormula& formula) {
  std::vector<RowFormula> values;
  AddRowsAt(values, 0, positions, formula);
  return values;
}
// Flags of one byte, one row per mask in the order given, each kept unshifted.
inline std::vector<RowFormula> Flags(int k, std::initializer_list<std::uint8_t> masks) {
  std::vector<RowFormula> values;
  for (std::uint8_t mask : masks) values.push_back(Flag(k, mask));
  return values;
}
// All eight flags of one byte, from the highest bit down.
inline std::vector<RowFormula> AllFlags(int k) {
  return Flags(k, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
}
// All eight flags of one byte, from the lowest bit up.
inline std::vector<RowFormula> AllFlagsLowestFirst(int k) {
  return Flags(k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

}  // namespace kovir
