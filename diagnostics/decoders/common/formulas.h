#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// The notation every make's tables are written in: each name below has one meaning, the same
// as the answer's own reading of that name (answer.h), with the row left unassigned for the
// table to place. Make-specific scales are named for their scale (PercentOf255, PercentOf256)
// in the units that use them.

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
// Triple(k): bN:bN+1:bN+2, high byte first.
constexpr RowFormula Triple(int k) { return TripleRow(0, k); }
// L32L(k): four bytes low byte first, signed.
constexpr RowFormula L32L(int k) { return L32LowRow(0, k); }

// bN&M: a flag of byte N kept unshifted (0 or M), a bit row. (A mask over any source taken as a
// number, "x & M", is the field .Masked(M) of row_table.h.)
constexpr RowFormula Flag(int k, std::uint8_t mask) { return BitRow(0, k, mask); }
// bN.k: bit k of byte N as 0 or 1.
constexpr RowFormula Bit(int k, int bit) { return BitNumberRow(0, k, bit); }
// (bN>>shift)&mask: a field of several bits taken as a number.
constexpr RowFormula FieldAt(int k, int shift, std::uint32_t mask) {
  return B(k).ShiftMask(shift, mask);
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

}  // namespace kovir
