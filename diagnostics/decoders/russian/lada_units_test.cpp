/*
 * Checks the decoders of the LADA units beside the engine by feeding them raw diagnostic answers
 * and comparing the rows, code lists, texts and command state they leave. Row functions recompute
 * the expected values from the answer bytes, and the case tables pair each function with a unit
 * type, answer head and length. Literal value cases and separate tests then cover edge values,
 * trouble codes, configuration and refused or cut answers. Row numbers are shared by all answers
 * of one unit, so each answer may fill only its own part of them.
 */
#include "diagnostics/decoders/russian/lada_units.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/russian/lada_test_support.h"
#include "diagnostics/engine/session.h"

namespace kovir::lada_units_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using namespace lada_testing;

// ---------------------------------------------------------------------------------------------
// The climate, immobiliser, body, steering, brake, airbag, gearbox and cluster units: every row
// of every block against its formula, written out again from the row lists.

void HeaterHead(Rows& e, const Bytes& p) {
  // Bits fills consecutive rows starting at the given one, one row per mask, and a row keeps its
  // bit where it stands in the byte. With byte 2 = 0xA5, row 2 is 0xA5 & 0x04 = 4, not 1.
  Bits(e, 0, p, 2, {0x01, 0x02, 0x04, 0x08});
  // Unlike the single bits, this field is shifted down: 0xA5 gives (0xA5 & 0xF0) >> 4 = 10.
  e.emplace_back(4, (p.at[2] & 0xF0) >> 4);
  Bits(e, 5, p, 3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
  // P7 joins two bytes of seven bits each, low part first. Bytes 0x05 and 0x01 make 5 + 128 = 133,
  // and 0xFF 0xFF makes 16383, so row 12 tops out at 16333 after the offset of 50.
  e.emplace_back(12, p.P7(4) - 50);
  e.emplace_back(13, p.P7(6));
}
// The shared head is the whole answer here: rows 0 to 13 from bytes 2 to 7, hence the length of 8
// in the case table.
Rows Heater2110(const Bytes& p) {
  Rows e;
  HeaterHead(e, p);
  return e;
}
// Rows 0 to 13 come from the shared head, so new rows must start at 14. WL reads a word low byte
// first, and row 14 is a tenth of the word in bytes 8 and 9.
Rows KalinaClimate(const Bytes& p) {
  Rows e;
  HeaterHead(e, p);
  e.emplace_back(14, p.WL(8) / 10);
  Bits(e, 15, p, 10, {0x01, 0x02, 0x04, 0x08, 0x10});
  return e;
}
// Row 14 takes the later word in bytes 12 and 13, while row 15 takes the low nibble of byte 11
// before it. Row order therefore differs from byte order, and the answer must reach byte 13 for
// row 14.
Rows PrioraHeater(const Bytes& p) {
  Rows e;
  HeaterHead(e, p);
  e.emplace_back(14, p.WL(12));
  e.emplace_back(15, p.at[11] & 0x0F);
  return e;
}
// Byte 3 is read twice with a gap in its masks, so rows 4 and 5 hold 0x01 and 0x02 while rows 6
// and 7 hold 0x20 and 0x80. Words are low byte first: bytes 17 and 18 of 0x2C 0x01 make 300, and
// row 18 is 30.0. Bytes 6 and 7 feed no row.
Rows PanasonicClimate(const Bytes& p) {
  Rows e;
  Bits(e, 0, p, 2, {0x01, 0x02, 0x04, 0x08});
  Bits(e, 4, p, 3, {0x01, 0x02});
  Bits(e, 6, p, 3, {0x20, 0x80});
  e.emplace_back(8, p.WL(4));
  e.emplace_back(9, p.WL(8) / 10);
  Bits(e, 10, p, 10, {0x01, 0x04, 0x08});
  e.insert(e.end(), {{13, p.WL(12)},      {14, p.b(11)},         {15, p.b(14)},
                     {16, p.b(15)},       {17, p.b(16) / 10},    {18, p.WL(17) / 10},
                     {19, p.WL(19) / 10}, {20, p.WL(21) / 10}});
  Bits(e, 21, p, 23, {0x01, 0x04});
  e.insert(e.end(), {{23, p.WL(24)},
                     {24, p.WL(26)},
                     {25, p.WL(28)},
                     {26, p.b(30)},
                     {27, p.WL(31) / 100},
                     {28, p.b(33) / 2},
                     {29, p.b(34) / 10},
                     {30, p.b(35)}});
  return e;
}
// Several byte positions match those of the Panasonic answer, but the rows are numbered afresh, so
// a row number cannot be carried from one unit to the other. The last word sits in bytes 38 and
// 39, which sets the length of 40. Bytes 31 and 32 of 0xE8 0x03 make 1000, so row 21 is 10.0.
Rows HellaClimate(const Bytes& p) {
  Rows e;
  Bits(e, 0, p, 2, {0x01, 0x02, 0x04});
  Bits(e, 3, p, 3, {0x01, 0x02, 0x80});
  e.emplace_back(6, p.WL(8) / 10);
  Bits(e, 7, p, 10, {0x01, 0x04, 0x08});
  e.insert(e.end(), {{10, p.b(11)}, {11, p.b(14)}, {12, p.b(15)}, {13, p.WL(17) / 10},
                     {14, p.WL(19) / 10}});
  Bits(e, 15, p, 23, {0x04, 0x10, 0x20, 0x40, 0x80});
  e.insert(e.end(), {{20, p.b(30)}, {21, p.WL(31) / 100}, {22, p.b(33) / 2},
                     {23, p.WL(36) / 100}, {24, p.WL(38) / 100}});
  return e;
}
// The divisions keep their fraction: a byte of 255 gives 255 / 2 - 40 = 87.5, and 0 gives -40.
// Rows 11 and 12 are single bits from bytes 9 and 16, so the last row, not the highest plain value
// in byte 15, decides the length of 17.
Rows VisteonClimate(const Bytes& p) {
  return {{0, p.b(3) / 2 - 40}, {1, p.b(4) / 2 - 40}, {2, p.b(5) / 2 - 40}, {3, p.b(7)},
          {4, p.b(8)},          {5, p.b(10)},         {6, p.b(11)},         {7, p.b(12) - 40},
          {8, p.b(13)},         {9, p.b(14)},         {10, p.b(15)},        {11, p.Bit(9, 0x01)},
          {12, p.Bit(16, 0x01)}};
}

// The top three bits form one field of which four patterns carry a state: 0x20, 0x60, 0xA0 and
// 0xE0 give 1 to 4, and the other patterns give 0. Byte 0xF2 masks to 0xE0, so row 0 is 4, while
// its bit 0x02 still fills row 4 with 2. Byte 0x40 gives 0 in row 0.
Rows Aps4Block23(const Bytes& p) {
  const int field = p.at[2] & 0xE0;
  const long double state = field == 0x20 ? 1 : field == 0x60 ? 2 : field == 0xA0 ? 3
                          : field == 0xE0 ? 4 : 0;
  Rows e = {{0, state}};
  Bits(e, 1, p, 2, {0x10, 0x08, 0x04, 0x02});
  return e;
}
// The value is in byte 3 of the answer 70 64; byte 2 is not read. Row 5 continues the numbering
// after the five rows of block 23.
Rows Aps4Input64(const Bytes& p) { return {{5, p.b(3)}}; }
// Three bytes of eight bits fill rows 0 to 23 with the highest bit first. Byte 3 starts at row 8 *
// (3 - 2) = 8, so its bit 0x80 lands in row 8 and its bit 0x01 in row 15.
Rows Aps6Block23(const Bytes& p) {
  Rows e;
  for (int k = 2; k <= 4; ++k) {
    Bits(e, 8 * (k - 2), p, k, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  }
  return e;
}
// Each start row is the previous start plus the number of masks before it: AllBits takes eight
// rows, then 16 + 6 = 22, 22 + 3 = 25 and 25 + 6 = 31. Adding or dropping a mask moves all later
// rows of this unit, including those of block 23.
Rows Aps61Block26(const Bytes& p) {
  Rows e;
  AllBits(e, 0, p, 2);
  AllBits(e, 8, p, 3);
  Bits(e, 16, p, 4, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  Bits(e, 22, p, 5, {0x04, 0x40, 0x80});
  Bits(e, 25, p, 6, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  Bits(e, 31, p, 7, {0x01, 0x04, 0x08, 0x20, 0x40, 0x80});
  return e;
}
// Rows go on from 37, after the 37 rows of block 26. Byte 3 is split into three fields that are
// shifted down to plain numbers, so 0xFF gives 7, 3 and 7 in rows 43 to 45, while rows 37 to 42
// keep their bits unshifted.
Rows Aps61Block23(const Bytes& p) {
  Rows e;
  Bits(e, 37, p, 2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  e.insert(e.end(), {{43, p.at[3] & 0x07}, {44, (p.at[3] & 0x18) >> 3}, {45, (p.at[3] & 0xE0) >> 5}});
  return e;
}

// Row 1 is a two-bit field shifted down, between single bits that stay in place. Byte 2 = 0x06
// gives row 1 the value 3 and leaves rows 0 and 2 at 0. Bit 0x20 fills no row, which is why the
// bits are added in two calls.
Rows NormaBlock30(const Bytes& p) {
  Rows e = {{0, p.Bit(2, 0x01)}, {1, (p.at[2] & 0x06) >> 1}};
  Bits(e, 2, p, 2, {0x08, 0x10});
  Bits(e, 4, p, 2, {0x40, 0x80});
  // Bytes 3 to 9 go to rows 6 to 12, so the row is the byte index plus 3.
  for (int k = 3; k <= 9; ++k) e.emplace_back(k + 3, p.b(k));
  return e;
}
// Continues at row 13 after block 30. The bits of byte 3 run from 0x80 down, so row 14 holds 128
// or 0 and row 21 holds 1 or 0.
Rows NormaBlock35(const Bytes& p) {
  Rows e = {{13, p.b(2)}};
  Bits(e, 14, p, 3, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  e.insert(e.end(), {{22, p.b(4)}, {23, p.b(5)}, {24, p.b(6)}});
  return e;
}
// The third mask of each group is 0x03, so rows 27 and 35 take two bits together. Byte 2 = 0x07
// gives row 25 the value 1, row 26 the value 2, row 27 the value 3 and row 28 the value 0. The
// value cases fix the results of rows 26 to 28 as literals.
Rows NormaRoutine10(const Bytes& p) {
  Rows e;
  Bits(e, 25, p, 2, {0x01, 0x02, 0x03, 0x08, 0x10, 0x20, 0x40, 0x80});
  Bits(e, 33, p, 3, {0x01, 0x02, 0x03, 0x08, 0x10});
  e.insert(e.end(), {{38, p.b(4)}, {39, p.b(5) * 0.08L}});
  return e;
}
// Row 0 comes from byte 4 and the bits from byte 5; bytes 2 and 3 feed no row, yet the answer must
// carry them for the positions to hold.
Rows LuxBlock33(const Bytes& p) {
  Rows e = {{0, p.b(4)}};
  Bits(e, 1, p, 5, {0x80, 0x40, 0x20, 0x04});
  return e;
}
// Rows 5 to 17 follow the five rows of block 33. Byte 3 adds one row only, for bit 0x40, so a set
// bit shows as 64.
Rows LuxBlock34(const Bytes& p) {
  Rows e;
  Bits(e, 5, p, 2, {0x01, 0x02, 0x04, 0x08, 0x10});
  Bits(e, 10, p, 3, {0x40});
  Bits(e, 11, p, 4, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  e.emplace_back(17, p.b(5) * 0.08L);
  return e;
}
// Byte 2 mixes both styles: its upper four bits become rows 18 to 21 unshifted, and its lower
// nibble becomes the number in row 22. Byte 2 = 0x95 would give 128, 0, 0, 16 and then 5.
Rows LuxBlock35(const Bytes& p) {
  Rows e;
  Bits(e, 18, p, 2, {0x80, 0x40, 0x20, 0x10});
  e.emplace_back(22, p.at[2] & 0x0F);
  Bits(e, 23, p, 3, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  e.emplace_back(29, p.b(4));
  return e;
}
// Bytes 2 to 9 give 64 single-bit rows, lowest bit first, so bit n of byte 2 + j is row 8 * j + n.
// For example, bit 0x04 of byte 5 has j = 3 and n = 2 and lands in row 26 with the value 4.
Rows PrioraBodyBlock01(const Bytes& p) {
  Rows e;
  for (int j = 0; j < 8; ++j) {
    for (int n = 0; n < 8; ++n) e.emplace_back(8 * j + n, p.Bit(2 + j, 1 << n));
  }
  Bits(e, 64, p, 10, {0x01, 0x02});
  AllBits(e, 66, p, 11);
  e.insert(e.end(), {{74, p.b(12)}, {75, p.b(13)}, {76, p.b(14)}});
  AllBits(e, 77, p, 15);
  // A byte of 100 gives 100 * 0.0906 = 9.06, the figure the value cases expect for row 85.
  e.insert(e.end(), {{85, p.b(16) * 0.0906L}, {86, p.b(17)}});
  return e;
}
// The bit bytes come first in the row order although plain values lie between and before them, so
// rows 41 to 44 go back to bytes 4, 9, 10 and 11. Row 40 reads a word high byte first: 0x01 0x00
// is 256, and 256 * 23 / 1000 = 5.888.
Rows BcmBlock01(const Bytes& p) {
  Rows e;
  AllBits(e, 0, p, 6);
  AllBits(e, 8, p, 7);
  AllBits(e, 16, p, 8);
  AllBits(e, 24, p, 12);
  AllBits(e, 32, p, 13);
  e.insert(e.end(), {{40, p.W(14) * 23 / 1000}, {41, p.b(4)}, {42, p.b(9)}, {43, p.b(10)},
                     {44, p.b(11)}});
  return e;
}
// Byte 4 contributes seven rows because bit 0x08 is passed over, so the next byte starts at row 7
// rather than 8. Bytes 2 and 3 feed no row.
Rows BusoBlock26(const Bytes& p) {
  Rows e;
  Bits(e, 0, p, 4, {0x01, 0x02, 0x04, 0x10, 0x20, 0x40, 0x80});
  Bits(e, 7, p, 5, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  Bits(e, 13, p, 6, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  e.insert(e.end(), {{19, p.b(7)}, {20, p.b(8)}});
  return e;
}

// The added 1 keeps the divisor above zero when the word is 0. Row 0 then runs from 47200 at word
// 0 down to 47200 / 65536 = 0.7202 at 0xFFFF. Row 10 falls as its byte rises, from 105 at 0 to -40
// at 255. Rows 4 to 6 are brought to 1 or 0, whereas rows 12 to 17 keep the mask, so bit 0x04 of
// byte 27 gives 4 in row 14.
Rows EpsAviaagregat(const Bytes& p) {
  Rows e = {{0, 47200 / (p.W(2) + 1)},
            {1, 2400000 / (p.W(4) + 1)},
            {2, p.b(6) * 0.095L},
            {3, 9 - p.W(9) * 0.0044L},
            {4, (p.at[12] & 0x04) != 0 ? 1 : 0},
            {5, (p.at[14] & 0x04) != 0 ? 1 : 0},
            {6, (p.at[16] & 0x04) != 0 ? 1 : 0},
            {7, p.W(17) * 100 / 255},
            {8, p.W(19) * 100 / 255},
            {9, p.W(21) * 100 / 255},
            {10, 105 - p.b(23) * 145 / 255},
            {11, p.b(24)}};
  Bits(e, 12, p, 27, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  return e;
}
// The word in bytes 7 and 8 is passed over here, and so are bytes 26 and 27. Row 18 must stay
// untouched for this unit; a value case checks that, since a neighbouring steering unit does fill
// it from the skipped word.
Rows EpsKaluga(const Bytes& p) {
  Rows e = {{0, p.b(2)},           {1, p.W(3)},           {2, p.W(5) * 0.025L},
            {3, p.W(9) * 0.005L},  {4, p.W(11) * 0.005L}, {5, p.W(13) * 0.005L},
            {6, p.W(15) * 0.005L}, {7, p.W(17) * 0.096L}, {8, p.W(19) * 0.096L},
            {9, p.W(21) * 0.096L}, {10, p.W(23) / 256},   {11, p.b(25)}};
  Bits(e, 12, p, 28, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  return e;
}
// Uses the byte layout of the other 29-byte steering answers but its own scales, and row 10 is the
// word as it stands, not divided by 256. The word at bytes 7 and 8 is added as row 18, behind the
// bits, so rows 0 to 17 keep their places. Bytes 0x01 0xF4 make 500 and give 0.5.
Rows EpsSever(const Bytes& p) {
  Rows e = {{0, p.b(2)},        {1, p.W(3)},        {2, p.W(5) / 10},   {3, p.W(9) / 10},
            {4, p.W(11) / 10},  {5, p.W(13) / 10},  {6, p.W(15) / 10},  {7, p.W(17) / 10},
            {8, p.W(19) / 10},  {9, p.W(21) / 10},  {10, p.W(23)},      {11, p.b(25)}};
  Bits(e, 12, p, 28, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  e.emplace_back(18, p.W(7) / 1000);
  return e;
}
// The positions match the Kaluga answer while rows 3 to 9 have other divisors, so a formula cannot
// be swapped between the two units. Rows end at 17, and row 18 is checked to stay untouched.
Rows EpsKemz(const Bytes& p) {
  Rows e = {{0, p.b(2)},        {1, p.W(3)},        {2, p.W(5) * 0.025L}, {3, p.W(9) / 200},
            {4, p.W(11) / 20},  {5, p.W(13) / 20},  {6, p.W(15) / 20},    {7, p.W(17) / 10},
            {8, p.W(19) / 10},  {9, p.W(21) / 10},  {10, p.W(23) / 256},  {11, p.b(25)}};
  Bits(e, 12, p, 28, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  return e;
}
// Row 1 is centred on 128: a byte of 0x80 gives 0 and a byte of 0 gives -128 * 0.3 = -38.4. Row 4
// is in steps of 20, so a byte of 12 gives 240.
Rows EpsMando(const Bytes& p) {
  return {{0, p.b(2) * 0.118L}, {1, (p.b(3) - 128) * 0.3L}, {2, p.b(4) * 0.3L},
          {3, p.b(5)},          {4, p.b(6) * 20},           {5, p.b(7) * 0.3L}};
}

// The words are in sixteenths: bytes 0x01 0x00 make 256 and give 16. Rows 4 and 5 map a full byte
// to 18.1 and 5.1 and take their bytes in reverse order, 23 before 22. Byte 23 is thus the last
// one needed, though rows up to 19 come from earlier bytes.
Rows Abs53Block01(const Bytes& p) {
  Rows e = {{0, p.W(10) / 16},
            {1, p.W(12) / 16},
            {2, p.W(14) / 16},
            {3, p.W(16) / 16},
            {4, p.b(23) * 18.1L / 255},
            {5, p.b(22) * 5.1L / 255},
            {6, p.b(2)}};
  Bits(e, 7, p, 18, {0x01, 0x02});
  Bits(e, 9, p, 19, {0x01, 0x02, 0x04});
  AllBits(e, 12, p, 20);
  return e;
}
// Four words, high byte first, share one factor. The Niva unit reuses this function, so a change
// here alters the expected rows of both units.
Rows Abs81Block02(const Bytes& p) {
  return {{0, p.W(2) * 0.05625L}, {1, p.W(4) * 0.05625L}, {2, p.W(6) * 0.05625L},
          {3, p.W(8) * 0.05625L}};
}
// Rows 4 and 5 sit between those of blocks 02 and 04, and each takes one byte with its own factor.
Rows Abs81Block03(const Bytes& p) { return {{4, p.b(2) * 0.079L}, {5, p.b(3) * 0.027L}}; }
// Byte 4 is listed before byte 3: three of its bits take rows 6 to 8, then the eight bits of byte
// 3 take rows 9 to 16.
Rows Abs81Block04(const Bytes& p) {
  Rows e;
  Bits(e, 6, p, 4, {0x80, 0x40, 0x20});
  AllBits(e, 9, p, 3);
  return e;
}
// The fifth word starts at byte 11, not 10, and goes to row 5. Row 4 is left out because block 03
// fills it, which is why the case lists rows 0 to 3 and 5 as two runs.
Rows NivaBlock02(const Bytes& p) {
  Rows e = Abs81Block02(p);
  e.emplace_back(5, p.W(11) * 0.05625L);
  return e;
}
// One byte feeds two rows. 0xFF sets row 8 to 1 and is still scaled into row 4 as 20.32; 0xFE
// gives 0 in row 8. Row 8 is free for this because block 04 of this unit skips it.
Rows NivaBlock03(const Bytes& p) {
  return {{8, p.at[3] == 0xFF ? 1 : 0}, {4, p.b(3) * 20.32L / 255}};
}
// Only two bits of byte 4 are used, and the bits of byte 3 still start at row 9. Row 8 between
// them belongs to block 03, so closing the gap would make two answers write the same row.
Rows NivaBlock04(const Bytes& p) {
  Rows e;
  Bits(e, 6, p, 4, {0x80, 0x40});
  AllBits(e, 9, p, 3);
  return e;
}
// After the three head bytes, five words start at byte 3. Word i begins at 3 + 2 * i, so the last
// covers bytes 11 and 12 and the answer is 13 bytes long. A full word of 65535 maps to 3686.
Rows GrantaFd00(const Bytes& p) {
  Rows e;
  for (int i = 0; i < 5; ++i) e.emplace_back(i, p.W(3 + 2 * i) * 3686 / 65535);
  return e;
}
// This answer and FD00 use the same rows in both Granta units; the two only part from FD02 on. A
// full byte gives 20.4 in row 5.
Rows GrantaFd01(const Bytes& p) {
  return {{5, p.b(3) * 20.4L / 255}, {6, p.Bit(4, 0x01)}, {7, p.Bit(5, 0x01)}};
}
// Byte 6 is not read for this unit, so row 18 takes the word in bytes 7 and 8 directly after the
// bits of byte 5.
Rows AbsGrantaFd02(const Bytes& p) {
  Rows e = {{8, p.Bit(3, 0x01)}, {9, p.Bit(4, 0x01)}};
  Bits(e, 10, p, 5, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  e.emplace_back(18, p.W(7) * 5);
  return e;
}
// Adds four bits of byte 6 as rows 18 to 21, which moves the word in bytes 7 and 8 to row 22. From
// here on the row numbers of this unit run four ahead of those of the ABS unit, before FD03 widens
// the distance.
Rows EspGrantaFd02(const Bytes& p) {
  Rows e = {{8, p.Bit(3, 0x01)}, {9, p.Bit(4, 0x01)}};
  Bits(e, 10, p, 5, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 18, p, 6, {0x08, 0x04, 0x02, 0x01});
  e.emplace_back(22, p.W(7) * 5);
  return e;
}
// S255 makes bytes above 127 negative by taking off 255, not 256: 0x80 is -127 and gives -127 *
// 497 / 128 = -493.1171875, while 0xFF is 0. The words are ordinary signed ones, so 0x80 0x00
// gives -32768 / 10 = -3276.8 in row 24. The ABS unit must ignore this identifier, and a value
// case checks it.
Rows EspGrantaFd03(const Bytes& p) {
  return {{23, p.S255(3) * 497 / 128},
          {24, p.SW(5) / 10},
          {25, p.SW(7) * 70 / 32767},
          {26, p.SW(9) * 888.67L / 32767},
          {27, p.SW(11) * 888.67L / 32767}};
}
// Two flags here against three for the ESP unit, so the shortest full answer is 5 bytes here and 6
// there.
Rows AbsGrantaFd04(const Bytes& p) { return {{19, p.Bit(3, 0x01)}, {20, p.Bit(4, 0x01)}}; }
Rows EspGrantaFd04(const Bytes& p) {
  return {{28, p.Bit(3, 0x01)}, {29, p.Bit(4, 0x01)}, {30, p.Bit(5, 0x01)}};
}
// One byte gives two rows with different offsets, always 250 apart: a byte of 10 gives 1724 and
// 1974. The ESP version differs only in its row numbers.
Rows AbsGrantaFd06(const Bytes& p) { return {{21, p.b(3) + 1714}, {22, p.b(3) + 1964}}; }
Rows EspGrantaFd06(const Bytes& p) { return {{31, p.b(3) + 1714}, {32, p.b(3) + 1964}}; }

// The bytes read are not adjacent: 2 to 5, then 10, 13 and 20. A byte of 100 gives 6.96 in row 0,
// and a byte of 85 gives 255 in row 6.
Rows AutolivBlock85(const Bytes& p) {
  return {{0, p.b(2) * 0.0696L},  {1, p.b(3) * 0.0696L},  {2, p.b(4) * 0.0696L},
          {3, p.b(5) * 0.0696L},  {4, p.b(10) * 0.0696L}, {5, p.b(13) * 0.0696L},
          {6, p.b(20) * 3}};
}
// The first twelve rows mix widths and signs, so the byte positions must be followed one by one.
// SW is a signed word: 0xFF 0xFF gives -1 in row 5. Row 9 has an offset and reads -56 for a zero
// byte.
Rows AutomaticBlock01(const Bytes& p) {
  Rows e = {{0, p.b(5)},
            {1, p.b(6)},
            {2, p.W(7)},
            {3, p.W(9)},
            {4, p.W(11)},
            {5, p.SW(13)},
            {6, p.b(15) * 100 / 255},
            {7, p.b(16) * 100 / 255},
            {8, p.b(17) * 100 / 255},
            {9, p.b(18) - 56},
            {10, p.b(19) * 2.5L / 255},
            {11, p.W(20) * 5140 / 65535}};
  // Twelve words from byte 22 to byte 45 fill rows 12 to 23. After the word at 46 come four signed
  // words from byte 48 on, in tenths, so 0x80 0x00 gives -3276.8 in row 25.
  for (int i = 0; i < 12; ++i) e.emplace_back(12 + i, p.W(22 + 2 * i));
  e.emplace_back(24, p.W(46) / 1000);
  for (int i = 0; i < 4; ++i) e.emplace_back(25 + i, p.SW(48 + 2 * i) / 10);
  e.insert(e.end(), {{29, p.W(56)}, {30, p.SW(58)}, {31, p.W(60)}, {32, p.W(62)},
                     {33, p.W(64)}, {34, p.W(66)}, {35, p.b(68)}, {36, p.b(69)}});
  Bits(e, 37, p, 72, {0x80, 0x40, 0x20});
  Bits(e, 40, p, 73, {0x80});
  Bits(e, 41, p, 74, {0x80, 0x40, 0x20});
  e.emplace_back(44, p.b(75));
  Bits(e, 45, p, 76, {0x40, 0x08, 0x04});
  // The last rows step out of byte order: row 53 needs byte 84, the end of the 85-byte answer,
  // while row 54 goes back to byte 70. The fields of bytes 78, 79, 80 and 82 start at the lowest
  // bit and need no shift.
  e.insert(e.end(), {{48, p.at[78] & 0x07}, {49, p.at[79] & 0x07}, {50, p.at[80] & 0x07},
                     {51, p.b(81)},         {52, p.at[82] & 0x03}, {53, p.Bit(84, 0x80)},
                     {54, p.b(70)}});
  return e;
}
// Seven four-byte counters, each with 2147484 added and the sum wrapped at 2^32. A counter of 0
// gives 2147484, and 0xFFDF3B64 plus the offset is exactly 2^32, so it gives 0. Without the
// remainder, such a counter would show 4294967296. The last one covers bytes 27 to 30.
Rows AmtCounters(const Bytes& p) {
  Rows e;
  for (int j = 0; j < 7; ++j) {
    e.emplace_back(40 + j, std::fmod(p.U32(3 + 4 * j) + 2147484, 4294967296.0L));
  }
  return e;
}
// Row 7 is a signed four-byte number in tenths: four bytes of 0xFF give -0.1, where an unsigned
// reading would give a huge positive value. The same function serves types 190 and 193, so both
// must keep this layout.
Rows Cluster0001(const Bytes& p) {
  Rows e = {{0, p.b(3)},
            {1, p.b(4) / 10},
            {2, p.b(5) - 41},
            {3, p.W(6) / 4},
            {4, p.b(8)},
            {5, p.b(9) - 41},
            {6, p.W(10) * 141.56L / 65535},
            {7, p.L32(12) / 10},
            {8, p.W(16) / 10},
            {9, p.W(18) / 2},
            {10, p.b(20) / 2},
            {11, p.W(21) * 6},
            {12, p.W(23)}};
  Bits(e, 13, p, 25, {0x01, 0x02, 0x04, 0x08, 0x10});
  return e;
}
// Goes on at row 18 after identifier 0001. Rows 19 and 20 map a full byte to 5.
Rows Cluster0003(const Bytes& p) {
  Rows e = {{18, p.b(3) / 10}, {19, p.b(4) * 5 / 255}, {20, p.b(5) * 5 / 255}};
  Bits(e, 21, p, 6, {0x01, 0x02, 0x04, 0x08});
  return e;
}
// The fields are treated unevenly. Rows 25, 28 and 30 keep their place in the byte, so byte 3 =
// 0xFF gives 192 and 14, while row 36 is shifted down and 0x3F in byte 5 gives 7. Row 35 and row
// 37 begin at the lowest bit. Types 190 and 194 both use this layout.
Rows Cluster0100(const Bytes& p) {
  Rows e = {{25, p.at[3] & 0xC0}};
  Bits(e, 26, p, 3, {0x20, 0x10});
  e.insert(e.end(), {{28, p.at[3] & 0x0E}, {29, p.Bit(3, 0x01)}, {30, p.at[4] & 0xC0}});
  Bits(e, 31, p, 4, {0x20, 0x10, 0x08, 0x04});
  e.insert(e.end(), {{35, p.at[4] & 0x03}, {36, (p.at[5] & 0x38) >> 3}, {37, p.at[5] & 0x07}});
  return e;
}

// Each entry names the case, the unit type, the head of the answer, the answer length, the row
// function and the row ranges it fills, both ends included. The length is one past the last byte
// the function reads, not the end of its last row: type 180 needs 85 bytes for byte 84. Extending
// a function to a later byte or row means changing length and range too.
const BlockCase UnitBlockCases[] = {
    {"Type120Block01", 120, {0x61, 0x01}, 8, Heater2110, Runs({{0, 13}})},
    {"Type121Block01", 121, {0x61, 0x01}, 11, KalinaClimate, Runs({{0, 19}})},
    {"Type122Block01", 122, {0x61, 0x01}, 14, PrioraHeater, Runs({{0, 15}})},
    {"Type123Block01", 123, {0x61, 0x01}, 36, PanasonicClimate, Runs({{0, 30}})},
    {"Type124Block01", 124, {0x61, 0x01}, 40, HellaClimate, Runs({{0, 24}})},
    {"Type125Did01", 125, {0x62, 0x37, 0x01}, 17, VisteonClimate, Runs({{0, 12}})},
    {"Type130Block23", 130, {0x61, 0x23}, 3, Aps4Block23, Runs({{0, 4}}), true},
    {"Type130Input64", 130, {0x70, 0x64}, 4, Aps4Input64, Runs({{5, 5}})},
    {"Type131Block23", 131, {0x61, 0x23}, 5, Aps6Block23, Runs({{0, 23}})},
    {"Type132Block26", 132, {0x61, 0x26}, 8, Aps61Block26, Runs({{0, 36}})},
    {"Type132Block23", 132, {0x61, 0x23}, 4, Aps61Block23, Runs({{37, 45}})},
    {"Type140Block30", 140, {0x61, 0x30}, 10, NormaBlock30, Runs({{0, 12}})},
    {"Type140Block35", 140, {0x61, 0x35}, 7, NormaBlock35, Runs({{13, 24}})},
    {"Type140Routine10", 140, {0x71, 0x10}, 6, NormaRoutine10, Runs({{25, 39}})},
    {"Type141Block33", 141, {0x61, 0x33}, 6, LuxBlock33, Runs({{0, 4}})},
    {"Type141Block34", 141, {0x61, 0x34}, 6, LuxBlock34, Runs({{5, 17}})},
    {"Type141Block35", 141, {0x61, 0x35}, 5, LuxBlock35, Runs({{18, 29}})},
    {"Type142Block01", 142, {0x61, 0x01}, 18, PrioraBodyBlock01, Runs({{0, 86}})},
    {"Type143Did01", 143, {0x62, 0xA5, 0x01}, 16, BcmBlock01, Runs({{0, 44}})},
    {"Type170Block26", 170, {0x61, 0x26}, 9, BusoBlock26, Runs({{0, 20}})},
    {"Type150Block01", 150, {0x61, 0x01}, 28, EpsAviaagregat, Runs({{0, 17}})},
    {"Type151Block01", 151, {0x61, 0x01}, 29, EpsKaluga, Runs({{0, 17}})},
    {"Type152Block01", 152, {0x61, 0x01}, 29, EpsSever, Runs({{0, 18}})},
    {"Type153Block01", 153, {0x61, 0x01}, 29, EpsKemz, Runs({{0, 17}})},
    {"Type154BlockC2", 154, {0x61, 0xC2}, 8, EpsMando, Runs({{0, 5}})},
    {"Type160Block01", 160, {0x61, 0x01}, 24, Abs53Block01, Runs({{0, 19}})},
    {"Type161Block02", 161, {0x61, 0x02}, 10, Abs81Block02, Runs({{0, 3}})},
    {"Type161Block03", 161, {0x61, 0x03}, 4, Abs81Block03, Runs({{4, 5}})},
    {"Type161Block04", 161, {0x61, 0x04}, 5, Abs81Block04, Runs({{6, 16}})},
    {"Type162Block02", 162, {0x61, 0x02}, 13, NivaBlock02, Runs({{0, 3}, {5, 5}})},
    {"Type162Block03", 162, {0x61, 0x03}, 4, NivaBlock03, Runs({{4, 4}, {8, 8}}), true},
    {"Type162Block04", 162, {0x61, 0x04}, 5, NivaBlock04, Runs({{6, 7}, {9, 16}})},
    {"Type163FD00", 163, {0x62, 0xFD, 0x00}, 13, GrantaFd00, Runs({{0, 4}})},
    {"Type163FD01", 163, {0x62, 0xFD, 0x01}, 6, GrantaFd01, Runs({{5, 7}})},
    {"Type163FD02", 163, {0x62, 0xFD, 0x02}, 9, AbsGrantaFd02, Runs({{8, 18}})},
    {"Type163FD04", 163, {0x62, 0xFD, 0x04}, 5, AbsGrantaFd04, Runs({{19, 20}})},
    {"Type163FD06", 163, {0x62, 0xFD, 0x06}, 4, AbsGrantaFd06, Runs({{21, 22}}), true},
    {"Type164FD00", 164, {0x62, 0xFD, 0x00}, 13, GrantaFd00, Runs({{0, 4}})},
    {"Type164FD01", 164, {0x62, 0xFD, 0x01}, 6, GrantaFd01, Runs({{5, 7}})},
    {"Type164FD02", 164, {0x62, 0xFD, 0x02}, 9, EspGrantaFd02, Runs({{8, 22}})},
    {"Type164FD03", 164, {0x62, 0xFD, 0x03}, 13, EspGrantaFd03, Runs({{23, 27}})},
    {"Type164FD04", 164, {0x62, 0xFD, 0x04}, 6, EspGrantaFd04, Runs({{28, 30}})},
    {"Type164FD06", 164, {0x62, 0xFD, 0x06}, 4, EspGrantaFd06, Runs({{31, 32}}), true},
    {"Type171Block85", 171, {0x61, 0x85}, 21, AutolivBlock85, Runs({{0, 6}})},
    {"Type180Block01", 180, {0x61, 0x01}, 85, AutomaticBlock01, Runs({{0, 54}})},
    {"Type181Did2DB0", 181, {0x62, 0x2D, 0xB0}, 31, AmtCounters, Runs({{40, 46}})},
    {"Type190Did0001", 190, {0x62, 0x00, 0x01}, 26, Cluster0001, Runs({{0, 17}})},
    {"Type190Did0003", 190, {0x62, 0x00, 0x03}, 7, Cluster0003, Runs({{18, 24}})},
    {"Type190Did0100", 190, {0x62, 0x01, 0x00}, 6, Cluster0100, Runs({{25, 37}})},
    {"Type193Did0001", 193, {0x62, 0x00, 0x01}, 26, Cluster0001, Runs({{0, 17}})},
    {"Type194Did0100", 194, {0x62, 0x01, 0x00}, 6, Cluster0100, Runs({{25, 37}})},
};

// The name field becomes the end of the test name. GoogleTest wants these names unique within one
// instantiation and made of letters, digits and underscores, so each new entry needs its own name.
INSTANTIATE_TEST_SUITE_P(LadaUnits, LadaBlocks, ::testing::ValuesIn(UnitBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The units that carry one value (or a few) per data identifier: one case per identifier.
struct DidRows {
  // Split into two bytes after 0x62 to form the answer head, high byte first.
  std::uint16_t identifier;
  // Counts the three head bytes too: 4 for a one-byte value, 5 for a word and 7 for four bytes.
  std::size_t length;
  // A plain function pointer, so the lambdas in the tables must not capture anything.
  Rows (*rows)(const Bytes&);
};

using R = Rows;
using B = const Bytes&;

// The identifiers follow their own order, not that of the rows, but together they fill rows 0 to
// 20 once each. Most words are scaled by 100 or left alone: under 0x5910, bytes 0x04 0xD2 make
// 1234 and give 12.34.
const DidRows TakataDids[] = {
    {0xC915, 5, [](B p) -> R { return {{20, p.W(3)}}; }},
    {0xC953, 5, [](B p) -> R { return {{5, p.W(3) * 1594.45L / 65535}}; }},
    {0xC957, 4, [](B p) -> R { return {{0, p.Bit(3, 0x20)}, {1, p.Bit(3, 0x02)}, {2, p.Bit(3, 0x01)}}; }},
    {0xC959, 4,
     [](B p) -> R {
       // The masks do not rise with the row numbers: row 6 takes 0x02, row 7 takes 0x01 and row 8
       // takes 0x04. Each keeps its bit unshifted, so row 9 is 16 or 0.
       return {{6, p.Bit(3, 0x02)}, {7, p.Bit(3, 0x01)}, {8, p.Bit(3, 0x04)}, {9, p.Bit(3, 0x10)}};
     }},
    {0xC95B, 4, [](B p) -> R { return {{3, p.b(3)}}; }},
    {0xC95C, 4, [](B p) -> R { return {{17, p.Bit(3, 0x01)}}; }},
    {0xC95D, 4, [](B p) -> R { return {{4, p.Bit(3, 0x01)}}; }},
    {0xC95E, 5, [](B p) -> R { return {{18, p.W(3) / 100}}; }},
    {0xC991, 5, [](B p) -> R { return {{19, p.W(3)}}; }},
    {0x5910, 5, [](B p) -> R { return {{10, p.W(3) / 100}}; }},
    {0x5911, 5, [](B p) -> R { return {{11, p.W(3) / 100}}; }},
    {0x5914, 5, [](B p) -> R { return {{12, p.W(3) / 100}}; }},
    {0x5915, 5, [](B p) -> R { return {{13, p.W(3) / 100}}; }},
    {0x5916, 5, [](B p) -> R { return {{14, p.W(3) / 100}}; }},
    {0x5917, 5, [](B p) -> R { return {{15, p.W(3) / 100}}; }},
    {0xD100, 4, [](B p) -> R { return {{16, p.b(3)}}; }},
};

// Tenths with an offset of 274: bytes 0x0A 0xB4 make 2740 and give exactly 0.
long double AmtTemp(B p) { return p.W(3) / 10 - 274; }
// The factor equals one thirty-second, so a zero word gives -401 and 0x3220 = 12832 gives 401 -
// 401 = 0.
long double AmtTorq(B p) { return p.W(3) * 2048 / 65536 - 401; }
// Signed words in steps of 0.01; the scale maps 32767 to 327.67.
long double AmtSmall(B p) { return p.SW(3) * 327.67L / 32767; }
// The same signed reading with steps of 0.1, ten times coarser.
long double AmtLarge(B p) { return p.SW(3) * 3276.7L / 32767; }

// Rows 40 to 46 are missing on purpose of layout: identifier 2DB0 fills those seven at once and is
// checked as a block. Two codings of negative numbers occur side by side: signed words, and words
// with 32768 taken off, where a zero word gives -32768 in row 80. Under 2C8A, row 23 keeps its bit
// in place while row 24 is shifted down to 0 to 3.
const DidRows AmtDids[] = {
    {0x2001, 5, [](B p) -> R { return {{0, AmtTemp(p)}}; }},
    {0x2002, 5, [](B p) -> R { return {{1, p.W(3) / 4}}; }},
    {0x2003, 5, [](B p) -> R { return {{2, p.W(3) / 100}}; }},
    {0x2004, 5, [](B p) -> R { return {{3, AmtTorq(p)}}; }},
    {0x2005, 5, [](B p) -> R { return {{4, p.W(3) / 100}}; }},
    {0x2026, 4, [](B p) -> R { return {{5, p.b(3)}}; }},
    {0x202E, 5, [](B p) -> R { return {{6, p.W(3) / 8}}; }},
    {0x2037, 5, [](B p) -> R { return {{7, AmtTorq(p)}}; }},
    {0x2044, 5, [](B p) -> R { return {{8, p.W(3) / 800}}; }},
    {0x205E, 5, [](B p) -> R { return {{9, AmtTemp(p)}}; }},
    {0x2063, 5, [](B p) -> R { return {{10, AmtTorq(p)}}; }},
    {0x2064, 5, [](B p) -> R { return {{11, AmtTorq(p)}}; }},
    {0x2C01, 5, [](B p) -> R { return {{12, AmtTemp(p)}}; }},
    {0x2C05, 4, [](B p) -> R { return {{13, p.b(3)}}; }},
    {0x2C1D, 5, [](B p) -> R { return {{14, AmtTorq(p)}}; }},
    {0x2C1E, 5, [](B p) -> R { return {{15, AmtTorq(p)}}; }},
    {0x2C34, 4, [](B p) -> R { return {{16, p.Bit(3, 0x01)}}; }},
    {0x2C4D, 4, [](B p) -> R { return {{17, p.b(3) - 41}}; }},
    {0x2C4E, 7, [](B p) -> R { return {{18, p.L32(3)}}; }},
    {0x2C7A, 4, [](B p) -> R { return {{19, p.b(3) - 51}}; }},
    {0x2C7C, 5, [](B p) -> R { return {{20, p.W(3) / 8}}; }},
    {0x2C89, 4, [](B p) -> R { return {{21, p.Bit(3, 0x80)}, {22, p.Bit(3, 0x40)}}; }},
    {0x2C8A, 4, [](B p) -> R { return {{23, p.Bit(3, 0x02)}, {24, (p.at[3] & 0xC0) >> 6}}; }},
    {0x2D08, 5, [](B p) -> R { return {{25, p.W(3)}}; }},
    {0x2D43, 5, [](B p) -> R { return {{26, p.W(3) / 16}}; }},
    {0x2D44, 5, [](B p) -> R { return {{27, p.W(3) / 16}}; }},
    {0x2D45, 5, [](B p) -> R { return {{28, p.W(3) / 16}}; }},
    {0x2D46, 5, [](B p) -> R { return {{29, p.W(3) / 16}}; }},
    {0x2D87, 5, [](B p) -> R { return {{30, AmtSmall(p)}}; }},
    {0x2D8A, 5, [](B p) -> R { return {{31, AmtSmall(p)}}; }},
    {0x2D8C, 5, [](B p) -> R { return {{32, AmtSmall(p)}}; }},
    {0x2D8E, 4, [](B p) -> R { return {{33, p.S255(3)}}; }},
    {0x2D91, 4, [](B p) -> R { return {{34, p.at[3] & 0x0F}}; }},
    {0x2D93, 4, [](B p) -> R { return {{35, p.at[3] & 0x0F}}; }},
    {0x2D96, 5, [](B p) -> R { return {{36, p.W(3) / 1000}}; }},
    {0x2DA8, 4, [](B p) -> R { return {{37, p.b(3)}}; }},
    {0x2DA9, 4, [](B p) -> R { return {{38, p.b(3)}}; }},
    {0x2DAE, 4, [](B p) -> R { return {{39, p.at[3] & 0x0F}}; }},
    {0x2E02, 5, [](B p) -> R { return {{47, AmtLarge(p)}}; }},
    {0x2E03, 7, [](B p) -> R { return {{48, p.L32(3)}}; }},
    {0x2E04, 4, [](B p) -> R { return {{49, p.b(3)}}; }},
    {0x2E05, 5, [](B p) -> R { return {{50, p.W(3)}}; }},
    {0x2E06, 5, [](B p) -> R { return {{51, p.W(3)}}; }},
    {0x2E07, 4, [](B p) -> R { return {{52, p.b(3)}}; }},
    {0x2E08, 4, [](B p) -> R { return {{53, p.b(3)}}; }},
    {0x2E0A, 5, [](B p) -> R { return {{54, p.W(3)}}; }},
    {0x2E0B, 5, [](B p) -> R { return {{55, p.W(3)}}; }},
    {0x2E0C, 5, [](B p) -> R { return {{56, p.W(3)}}; }},
    {0x2E10, 4, [](B p) -> R { return {{57, p.b(3)}}; }},
    {0x2E11, 5, [](B p) -> R { return {{58, p.W(3)}}; }},
    {0x2E12, 5, [](B p) -> R { return {{59, p.W(3)}}; }},
    {0x2E13, 5, [](B p) -> R { return {{60, p.W(3)}}; }},
    {0x2E14, 5, [](B p) -> R { return {{61, p.W(3)}}; }},
    {0x2E15, 5, [](B p) -> R { return {{62, p.W(3)}}; }},
    {0x2E16, 5, [](B p) -> R { return {{63, AmtLarge(p)}}; }},
    {0x2E17, 5, [](B p) -> R { return {{64, AmtLarge(p)}}; }},
    {0x2E18, 5, [](B p) -> R { return {{65, AmtLarge(p)}}; }},
    {0x2E19, 4, [](B p) -> R { return {{66, p.b(3)}}; }},
    {0x2E1A, 5, [](B p) -> R { return {{67, p.W(3)}}; }},
    {0x2E1C, 4, [](B p) -> R { return {{68, p.at[3] & 0x07}}; }},
    {0x2E1D, 4, [](B p) -> R { return {{69, p.at[3] & 0x0F}}; }},
    {0x2E1F, 5, [](B p) -> R { return {{70, p.W(3)}}; }},
    {0x2E21, 5, [](B p) -> R { return {{71, p.W(3)}}; }},
    {0x2E22, 5, [](B p) -> R { return {{72, p.W(3)}}; }},
    {0x2E23, 5, [](B p) -> R { return {{73, p.W(3)}}; }},
    {0x2E24, 5, [](B p) -> R { return {{74, p.W(3)}}; }},
    {0x2E25, 5, [](B p) -> R { return {{75, p.W(3)}}; }},
    {0x2E26, 5, [](B p) -> R { return {{76, p.W(3)}}; }},
    {0x2E27, 5, [](B p) -> R { return {{77, p.W(3)}}; }},
    {0x2E28, 5, [](B p) -> R { return {{78, p.W(3)}}; }},
    {0x2E29, 5, [](B p) -> R { return {{79, p.W(3)}}; }},
    {0x2E2A, 5, [](B p) -> R { return {{80, p.W(3) - 32768}}; }},
    {0x2E2B, 5, [](B p) -> R { return {{81, p.W(3) - 32768}}; }},
    {0x2E2C, 5, [](B p) -> R { return {{82, p.W(3)}}; }},
    {0x2E2D, 5, [](B p) -> R { return {{83, p.W(3)}}; }},
    {0x2E2E, 7, [](B p) -> R { return {{84, p.L32(3)}}; }},
    {0x2E2F, 4, [](B p) -> R { return {{85, p.at[3] & 0x0F}}; }},
};

// Holds no state; the parameter pairs a unit type with one identifier, so one test body serves
// both tables and reports each identifier by itself.
class UnitIdentifiers : public ::testing::TestWithParam<std::pair<std::int32_t, DidRows>> {};

// Each identifier writes and flags exactly its own rows, from its own formula, and an answer
// that stops before the value's last byte writes nothing of it.
TEST_P(UnitIdentifiers, WritesItsRowsFromTheirFormula) {
  const auto& [type, did] = GetParam();
  // The second pass uses the other filling, so a wrong formula that happens to agree on one set of
  // bytes still has to match on the other.
  for (bool complement : {false, true}) {
    const Bytes p = Filling({0x62, static_cast<std::uint8_t>(did.identifier >> 8),
                             static_cast<std::uint8_t>(did.identifier & 0xFF)},
                            complement);
    // Only the first did.length bytes are copied over, so the answer ends exactly with the value's
    // last byte and nothing beyond it can help the decoder.
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < did.length; ++k) answer.Set(k, p.at[k]);
    DecoderHarness harness;
    harness.Decode(type, answer.Build());
    std::set<std::size_t> expectedRows;
    for (const auto& [row, value] : did.rows(p)) {
      // Rows are collected while their values are compared, and the set is used below to catch
      // rows that were written or flagged in excess. The expected value is worked out in long
      // double and narrowed to float last, so rounding happens once.
      expectedRows.insert(row);
      EXPECT_FLOAT_EQ(harness.Row(row), static_cast<float>(value)) << "row " << row;
    }
    EXPECT_EQ(harness.WrittenRows(), expectedRows);
    EXPECT_EQ(harness.ReceivedRows(), expectedRows);
    // One byte less cuts a word or a four-byte value in the middle. A new harness is needed
    // because the first one already holds the values and flags of the full answer.
    answer.Length(did.length - 1);
    DecoderHarness shortAnswer;
    shortAnswer.Decode(type, answer.Build());
    EXPECT_TRUE(shortAnswer.WrittenRows().empty());
    EXPECT_TRUE(shortAnswer.ReceivedRows().empty());
  }
}

// The tables do not carry a unit type, so it is joined here: 172 for the first and 181 for the
// second. A further table of identifiers needs its own loop with its own type.
std::vector<std::pair<std::int32_t, DidRows>> UnitIdentifierCases() {
  std::vector<std::pair<std::int32_t, DidRows>> cases;
  for (const DidRows& did : TakataDids) cases.emplace_back(172, did);
  for (const DidRows& did : AmtDids) cases.emplace_back(181, did);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(LadaUnits, UnitIdentifiers, ::testing::ValuesIn(UnitIdentifierCases()),
                         [](const auto& info) {
                           // Builds names such as Type172DidC915. Type and identifier together are
                           // unique, which GoogleTest requires, and even the longest 32-bit number
                           // leaves the text well within 32 characters.
                           char name[32];
                           std::snprintf(name, sizeof name, "Type%dDid%04X", info.param.first,
                                         info.param.second.identifier);
                           return std::string(name);
                         });

// The edge values of the row lists and the acceptance values.
const ValueCase UnitValueCases[] = {
    {"Type120Row12Minus50", 120, Block(0x01, 8), 12, -50.0f},
    {"Type120Row12SevenBitPairs", 120, Block(0x01, 8).Set(4, 0xFF).Set(5, 0xFF), 12, 16333.0f},
    {"Type121Row12SevenBitPairs", 121, Block(0x01, 11).Set(4, 0xFF).Set(5, 0xFF), 12, 16333.0f},
    {"Type122Row12SevenBitPairs", 122, Block(0x01, 14).Set(4, 0xFF).Set(5, 0xFF), 12, 16333.0f},
    {"Type120Row13", 120, Block(0x01, 8).Set(6, 0x05).Set(7, 0x01), 13, 133.0f},
    {"Type120Row2Unshifted", 120, Block(0x01, 8).Set(2, 0xA5), 2, 4.0f},
    {"Type120Row4HighNibble", 120, Block(0x01, 8).Set(2, 0xA5), 4, 10.0f},
    {"Type120Ignores61_02", 120, Block(0x02, 8).Set(2, 0xA5), 4, DecoderHarness::Untouched},
    {"Type123Row18WholeWord", 123, Block(0x01, 36).Set(17, 0x2C).Set(18, 0x01), 18, 30.0f},
    {"Type124Row21", 124, Block(0x01, 40).Set(31, 0xE8).Set(32, 0x03), 21, 10.0f},
    {"Type125Row0Minus40", 125, Did(0x00, 0x01, 17), 0, -40.0f},
    {"Type125Row0Top", 125, Did(0x00, 0x01, 17).Set(3, 0xFF), 0, 87.5f},
    {"Type125Row7Minus40", 125, Did(0x00, 0x01, 17), 7, -40.0f},
    {"Type125IgnoresOtherLowByte", 125, Did(0x00, 0x02, 17).Set(3, 0xFF), 0,
     DecoderHarness::Untouched},
    {"Type130Row0State60", 130, Block(0x23, 3).Set(2, 0x60), 0, 2.0f},
    {"Type130Row0State40", 130, Block(0x23, 3).Set(2, 0x40), 0, 0.0f},
    {"Type130Row0StateF2", 130, Block(0x23, 3).Set(2, 0xF2), 0, 4.0f},
    {"Type130Row4StateF2", 130, Block(0x23, 3).Set(2, 0xF2), 4, 2.0f},
    {"Type132Row43", 132, Block(0x23, 4).Set(3, 0xFF), 43, 7.0f},
    {"Type132Row44", 132, Block(0x23, 4).Set(3, 0xFF), 44, 3.0f},
    {"Type132Row45", 132, Block(0x23, 4).Set(3, 0xFF), 45, 7.0f},
    {"Type140Row1Field", 140, Block(0x30, 10).Set(2, 0x06), 1, 3.0f},
    {"Type140Row0Field", 140, Block(0x30, 10).Set(2, 0x06), 0, 0.0f},
    {"Type140Row2Field", 140, Block(0x30, 10).Set(2, 0x06), 2, 0.0f},
    {"Type140Row26", 140, PayloadBuilder({0x71, 0x10, 0x07, 0, 0, 0}), 26, 2.0f},
    {"Type140Row27TwoBits", 140, PayloadBuilder({0x71, 0x10, 0x07, 0, 0, 0}), 27, 3.0f},
    {"Type140Row28", 140, PayloadBuilder({0x71, 0x10, 0x07, 0, 0, 0}), 28, 0.0f},
    {"Type142Row85", 142, Block(0x01, 18).Set(16, 100), 85, 9.06f},
    {"Type143Row40", 143, Did(0x00, 0x01, 16).Set(14, 0x01), 40, 5.888f},
    {"Type150Row0Zero", 150, Block(0x01, 28), 0, 47200.0f},
    {"Type150Row0Top", 150, Block(0x01, 28).Set(2, 0xFF).Set(3, 0xFF), 0, 0.72021484375f},
    {"Type150Row10Top", 150, Block(0x01, 28).Set(23, 255), 10, -40.0f},
    {"Type150Row10Zero", 150, Block(0x01, 28), 10, 105.0f},
    {"Type150Row4ShiftedDown", 150, Block(0x01, 28).Set(12, 0x04), 4, 1.0f},
    {"Type150Row14Unshifted", 150, Block(0x01, 28).Set(27, 0x04), 14, 4.0f},
    {"Type150Row18Untouched", 150, Block(0x01, 28), 18, DecoderHarness::Untouched},
    {"Type151Row18Untouched", 151, Block(0x01, 29), 18, DecoderHarness::Untouched},
    {"Type153Row18Untouched", 153, Block(0x01, 29), 18, DecoderHarness::Untouched},
    {"Type152Row18", 152, Block(0x01, 29).Set(7, 0x01).Set(8, 0xF4), 18, 0.5f},
    {"Type154Row1Middle", 154, Block(0xC2, 8).Set(3, 0x80), 1, 0.0f},
    {"Type154Row1Bottom", 154, Block(0xC2, 8), 1, -38.4f},
    {"Type154Row4", 154, Block(0xC2, 8).Set(6, 12), 4, 240.0f},
    {"Type160Row0", 160, Block(0x01, 24).Set(10, 0x01), 0, 16.0f},
    {"Type162Row8Full", 162, Block(0x03, 4).Set(3, 0xFF), 8, 1.0f},
    {"Type162Row4Full", 162, Block(0x03, 4).Set(3, 0xFF), 4, 20.32f},
    {"Type162Row8NotFull", 162, Block(0x03, 4).Set(3, 0xFE), 8, 0.0f},
    {"Type163Row21", 163, Did(0xFD, 0x06, 4).Set(3, 10), 21, 1724.0f},
    {"Type163Row22", 163, Did(0xFD, 0x06, 4).Set(3, 10), 22, 1974.0f},
    {"Type164Row31", 164, Did(0xFD, 0x06, 4).Set(3, 10), 31, 1724.0f},
    {"Type164Row32", 164, Did(0xFD, 0x06, 4).Set(3, 10), 32, 1974.0f},
    {"Type164Row23S255", 164, Did(0xFD, 0x03, 13).Set(3, 0x80), 23, -493.1171875f},
    {"Type164Row23OfFF", 164, Did(0xFD, 0x03, 13).Set(3, 0xFF), 23, 0.0f},
    {"Type164Row24SignedWord", 164, Did(0xFD, 0x03, 13).Set(5, 0x80), 24, -3276.8f},
    {"Type163IgnoresFD03", 163, Did(0xFD, 0x03, 13).Set(3, 0x80), 23, DecoderHarness::Untouched},
    {"Type163IgnoresOtherHighByte", 163, Did(0xFE, 0x06, 4).Set(3, 10), 21,
     DecoderHarness::Untouched},
    {"Type171Row6", 171, Block(0x85, 21).Set(20, 85), 6, 255.0f},
    {"Type171Row0", 171, Block(0x85, 21).Set(2, 100), 0, 6.96f},
    {"Type172RowC953Top", 172, Did(0xC9, 0x53, 5).Set(3, 0xFF).Set(4, 0xFF), 5, 1594.45f},
    {"Type172Row10", 172, Did(0x59, 0x10, 5).Set(3, 0x04).Set(4, 0xD2), 10, 12.34f},
    {"Type180Row9", 180, Block(0x01, 85), 9, -56.0f},
    {"Type180Row5SignedWord", 180, Block(0x01, 85).Set(13, 0xFF).Set(14, 0xFF), 5, -1.0f},
    {"Type180Row25SignedWord", 180, Block(0x01, 85).Set(48, 0x80), 25, -3276.8f},
    {"Type181Row0", 181, Did(0x20, 0x01, 5).Set(3, 0x0A).Set(4, 0xB4), 0, 0.0f},
    {"Type181Row3Zero", 181, Did(0x20, 0x04, 5), 3, -401.0f},
    {"Type181Row3AtOffset", 181, Did(0x20, 0x04, 5).Set(3, 0x32).Set(4, 0x20), 3, 0.0f},
    {"Type181Row33OfFF", 181, Did(0x2D, 0x8E, 4).Set(3, 0xFF), 33, 0.0f},
    {"Type181Row33Of80", 181, Did(0x2D, 0x8E, 4).Set(3, 0x80), 33, -127.0f},
    {"Type181Row40Wraps", 181,
     Did(0x2D, 0xB0, 31).Set(3, 0xFF).Set(4, 0xDF).Set(5, 0x3B).Set(6, 0x64), 40, 0.0f},
    {"Type181Row40Zero", 181, Did(0x2D, 0xB0, 31), 40, 2147484.0f},
    {"Type181Row80", 181, Did(0x2E, 0x2A, 5), 80, -32768.0f},
    {"Type190Row7Signed", 190,
     Did(0x00, 0x01, 26).Set(12, 0xFF).Set(13, 0xFF).Set(14, 0xFF).Set(15, 0xFF), 7, -0.1f},
    {"Type193Row7Signed", 193,
     Did(0x00, 0x01, 26).Set(12, 0xFF).Set(13, 0xFF).Set(14, 0xFF).Set(15, 0xFF), 7, -0.1f},
    {"Type190Row25Field", 190, Did(0x01, 0x00, 6).Set(3, 0xFF), 25, 192.0f},
    {"Type190Row28Field", 190, Did(0x01, 0x00, 6).Set(3, 0xFF), 28, 14.0f},
    {"Type194Row36Shifted", 194, Did(0x01, 0x00, 6).Set(5, 0x3F), 36, 7.0f},
    {"Type194Row37", 194, Did(0x01, 0x00, 6).Set(5, 0x3F), 37, 7.0f},
};

// These cases state both the raw bytes and the result as plain numbers, so they would still fail
// if a row function and the decoder shared the same mistake. Entries expecting Untouched prove
// that a row is not written at all. For types 125 and 143 they also use another high identifier
// byte than the block cases, which shows that only the low byte selects the answer there.
INSTANTIATE_TEST_SUITE_P(LadaUnits, LadaValues, ::testing::ValuesIn(UnitValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Lines = std::vector<std::string>;

// The record layout depends on the unit as well as on the head. Answer 58 usually has a count
// followed by records of two code bytes and a status byte, yet type 140 has no status byte; answer
// 53 has three-byte records for type 154 and two-byte ones for 170. Answer 59 has four bytes per
// code with the status last.
TEST(LadaUnits, TroubleCodeAnswersOfEachUnit) {
  struct Case {
    const char* name;
    std::int32_t type;
    // The complete answer with its head; a count of zero after the head stands for an empty list.
    std::vector<std::uint8_t> answer;
    Lines shown;
  };
  // The leading space belongs to the shown text, and the comparison is exact. An empty list must
  // show this line rather than nothing.
  const Lines noCodes = {" Ошибки не обнаружены"};
  // The status byte decides the letters before the colon: 0x20 gives A, 0x40 gives S and 0x80
  // gives M in these cases, and 0x00 leaves the place empty but keeps the colon. Type 142 shows
  // the text line without any such prefix.
  const std::vector<Case> cases = {
      {"120 answer 58", 120, {0x58, 0x01, 0x12, 0x34, 0x20}, {"A : 1234 Обрыв"}},
      {"124 answer 58 empty", 124, {0x58, 0x00}, noCodes},
      {"125 answer 59", 125, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x40}, {"S : 1234 Обрыв"}},
      {"150 answer 58", 150, {0x58, 0x01, 0x12, 0x34, 0x80}, {"M : 1234 Обрыв"}},
      {"154 answer 53 as 58", 154, {0x53, 0x01, 0x12, 0x34, 0x80}, {"M : 1234 Обрыв"}},
      {"154 answer 53 empty", 154, {0x53, 0x00}, noCodes},
      {"160 answer 58", 160, {0x58, 0x01, 0x56, 0x78, 0x00}, {" : 5678 - Неизвестная ошибка"}},
      {"161 answer 58", 161, {0x58, 0x00}, noCodes},
      {"162 answer 58", 162, {0x58, 0x00}, noCodes},
      {"163 answer 59", 163, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
      {"164 answer 59", 164, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
      {"164 answer 58", 164, {0x58, 0x01, 0x12, 0x34, 0x20}, {"A : 1234 Обрыв"}},
      {"164 answer 58 empty", 164, {0x58, 0x00}, noCodes},
      {"193 answer 58", 193, {0x58, 0x01, 0x12, 0x34, 0x20}, {"A : 1234 Обрыв"}},
      {"193 answer 58 empty", 193, {0x58, 0x00}, noCodes},
      {"190 answer 59", 190, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x00}, {" : 1234 Обрыв"}},
      {"140 answer 58 two-byte records", 140, {0x58, 0x01, 0x12, 0x34}, {" : 1234 Обрыв"}},
      {"140 answer 58 empty", 140, {0x58, 0x00}, noCodes},
      {"170 answer 53 two-byte records", 170, {0x53, 0x01, 0x12, 0x34}, {" : 1234 Обрыв"}},
      {"170 answer 53 empty", 170, {0x53, 0x00}, noCodes},
      {"171 answer 57 two-byte records", 171, {0x57, 0x01, 0x12, 0x34}, {" : 1234 Обрыв"}},
      {"142 answer 53 lines unchanged", 142, {0x53, 0x01, 0x12, 0x34}, {"1234 Обрыв"}},
      {"143 answer 59", 143, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
      {"172 answer 59", 172, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
      {"180 answer 59", 180, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
      {"181 answer 59", 181, {0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}, {"A : 1234 Обрыв"}},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    // One text is known, for code 1234. The type 160 case sends 5678 instead and so gets the line
    // for an unknown error.
    harness.dtcTexts = {"1234 Обрыв"};
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < c.answer.size(); ++k) answer.Set(k, c.answer[k]);
    harness.Decode(c.type, answer.Build());
    EXPECT_EQ(harness.display.shownCodes, c.shown) << c.name;
    // A code answer must not be taken for values too, so no row may change.
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.name;
  }
}

// Here 0x59 is the high half of the identifier 5910, in second place, whereas in first place it
// would head a code list. The value 0x04D2 = 1234 must arrive in row 10 as 12.34 and the code list
// must stay empty.
TEST(LadaUnits, Takata62AnswerOfIdentifier59IsDataNotCodes) {
  DecoderHarness harness;
  harness.Decode(172, PayloadBuilder({0x62, 0x59, 0x10, 0x04, 0xD2}).Build());
  EXPECT_FLOAT_EQ(harness.Row(10), 12.34f);
  EXPECT_TRUE(harness.display.shownCodes.empty());
}

// Fixed codes from status bits.
struct BitsCase {
  const char* name;
  std::int32_t type;
  // Status bytes behind the head; the codes are not in the answer but follow from which bits are
  // set.
  std::vector<std::uint8_t> answer;
  // The text lines known to the decoder for this case; a code without a line is shown as an
  // unknown error.
  Lines texts;
  // The expected lines in their exact order.
  Lines shown;
};

// GoogleTest finds this function by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; each case builds a new harness in the test body, so no text or code
// list passes from one to the next.
class FixedCodeListings : public ::testing::TestWithParam<BitsCase> {};

// The texts must be set before decoding, because the lines are made while the answer is decoded.
// The listing is compared in order, and no value row may be written.
TEST_P(FixedCodeListings, ListTheCodesOfTheSetBits) {
  const BitsCase& c = GetParam();
  DecoderHarness harness;
  harness.dtcTexts = c.texts;
  PayloadBuilder answer({});
  for (std::size_t k = 0; k < c.answer.size(); ++k) answer.Set(k, c.answer[k]);
  harness.Decode(c.type, answer.Build());
  EXPECT_EQ(harness.display.shownCodes, c.shown);
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// For type 131, byte 3 gives the letter S and byte 4 the letter A, and a bit set in both gives one
// line with SA. In its byte 5, 0x03 is a number that picks the single code 6042, not one code per
// bit. A bit without a code is listed under its mask, and no text line is looked up for it. Types
// 130, 132 and 141 show lines without letters.
const BitsCase FixedCodeCases[] = {
    {"Type130InTableOrder", 130, {0x58, 0x00, 0x00, 0x80, 0x00, 0x03, 0x00, 0x00}, {},
     {"6032 - Неизвестная ошибка", "6008 - Неизвестная ошибка", "6003 - Неизвестная ошибка"}},
    {"Type130LinesUnchanged", 130, {0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03},
     {"6015 Ключ", "6015 второй", "6027 Антенна"}, {"6015 Ключ", "6015 второй", "6027 Антенна"}},
    {"Type130Empty", 130, {0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {},
     {" Ошибки не обнаружены"}},
    {"Type131Empty", 131, {0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {},
     {" Ошибки не обнаружены"}},
    {"Type131BothStatusBytes", 131, {0x58, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0x00},
     {"6001 Ключ"}, {"SA : 6001 Ключ"}},
    {"Type131SecondStatusByte", 131, {0x58, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, {},
     {"A : 6010 - Неизвестная ошибка"}},
    {"Type131Field3", 131, {0x58, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00}, {},
     {"A : 6042 - Неизвестная ошибка"}},
    {"Type131Bit08NoField", 131, {0x58, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00}, {"6015 Ключ"},
     {"A : 6015 Ключ"}},
    {"Type131UnnamedBitIsListed", 131, {0x58, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00},
     {"Бит 0x02 строка"}, {"S : Бит 0x02 - Неизвестная ошибка"}},
    {"Type131Order", 131, {0x58, 0x00, 0x00, 0x06, 0x02, 0x81, 0x01, 0x01}, {},
     {"S : 6006 - Неизвестная ошибка", "SA : Бит 0x02 - Неизвестная ошибка",
      "A : 6011 - Неизвестная ошибка", "A : 6040 - Неизвестная ошибка",
      "A : 6057 - Неизвестная ошибка", "A : 6059 - Неизвестная ошибка"}},
    {"Type132Group9200", 132, {0x57, 0x01, 0x92, 0x00, 0xC0}, {"6002 Ключ", "6001 Метка"},
     {"6001 Метка", "6002 Ключ"}},
    {"Type132GroupWithoutBits", 132, {0x57, 0x01, 0x92, 0x00, 0x00}, {},
     {" Ошибки не обнаружены"}},
    {"Type132OtherCode", 132, {0x57, 0x01, 0x12, 0x34, 0x80}, {}, {" Ошибки не обнаружены"}},
    {"Type132Groups9201And9202", 132, {0x57, 0x02, 0x92, 0x01, 0x06, 0x92, 0x02, 0x08}, {},
     {"6062 - Неизвестная ошибка", "6063 - Неизвестная ошибка", "6066 - Неизвестная ошибка"}},
    {"Type141Empty", 141, {0x61, 0x23, 0x00, 0x00, 0x00}, {}, {" Ошибки не обнаружены"}},
    {"Type141FirstBit", 141, {0x61, 0x23, 0x01, 0x00, 0x00}, {}, {"8035 - Неизвестная ошибка"}},
    {"Type141EveryByte", 141, {0x61, 0x23, 0x80, 0x01, 0x02}, {"9400 Замок"},
     {"9175 - Неизвестная ошибка", "9191 - Неизвестная ошибка", "9400 Замок"}},
};

// One name per entry again, and each starts with the unit type, so a failing listing shows its
// unit at once.
INSTANTIATE_TEST_SUITE_P(LadaUnits, FixedCodeListings, ::testing::ValuesIn(FixedCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Answer 70 normally fits an actuator command, so the pending command is set first to show that
// these units treat it as a value. The byte at position 3 goes to row 25, the command stays
// pending and no actuator value is shown. The flags cover the whole group from row 24 on, though
// one row is written.
TEST(LadaUnits, ImmobiliserAnswers70AreValuesNotActuatorReplies) {
  DecoderHarness harness;
  harness.commandState = Command::ActuatorOn;
  harness.Decode(131, PayloadBuilder({0x70, 0x51, 0x01, 9}).Build());
  EXPECT_EQ(harness.Row(25), 9.0f);
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(24, 29));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{25}));
  EXPECT_EQ(harness.commandState, Command::ActuatorOn);
  EXPECT_TRUE(harness.display.ioValue.empty());

  // With an unknown second byte, nothing is written, but the group is still flagged as received.
  // Flags alone therefore do not show that a row got a new value.
  DecoderHarness other;
  other.Decode(131, PayloadBuilder({0x70, 0x99, 0x01, 9}).Build());
  EXPECT_TRUE(other.WrittenRows().empty());
  EXPECT_EQ(other.ReceivedRows(), DecoderHarness::Rows(24, 29));

  // Type 130 is stricter: only 70 64 counts, and 70 65 neither writes nor flags anything. The same
  // harness can serve both answers because the first leaves no trace.
  DecoderHarness aps4;
  aps4.commandState = Command::ActuatorOn;
  aps4.Decode(130, PayloadBuilder({0x70, 0x65, 0x01, 9}).Build());
  EXPECT_TRUE(aps4.WrittenRows().empty());
  EXPECT_TRUE(aps4.ReceivedRows().empty());
  aps4.Decode(130, PayloadBuilder({0x70, 0x64, 0x01, 9}).Build());
  EXPECT_EQ(aps4.Row(5), 9.0f);
  EXPECT_EQ(aps4.commandState, Command::ActuatorOn);
  EXPECT_TRUE(aps4.display.ioValue.empty());
}

// One harness runs through the whole test, so the state left by a step matters to the next, and
// the ready mark and the command are set again by hand where a step needs them.
TEST(LadaUnits, KalinaNormaBodyTextsAndConfiguration) {
  DecoderHarness harness;
  harness.commandState = Command::ConfigurationRead;
  harness.Decode(140, Block(0x30, 10).Set(2, 0x06).Build());
  EXPECT_EQ(harness.Row(1), 3.0f);
  // Bits 0x06 belong to row 1 alone; the neighbouring rows of the same byte must read 0.
  for (std::size_t row : {0, 2, 3, 4, 5}) EXPECT_EQ(harness.Row(row), 0.0f) << row;
  EXPECT_EQ(harness.display.configValues[0], 0.0);
  EXPECT_EQ(harness.display.configValues[1], 0.0);
  EXPECT_EQ(harness.configValuesReady, 1);
  EXPECT_EQ(harness.commandState, Command::None);

  // The first answer has ended the command, so this one arrives with none pending. It still sets
  // the configuration values and marks them ready.
  harness.configValuesReady = 0;
  harness.Decode(140, Block(0x30, 10).Set(2, 0x18).Build());
  // The same bits are delivered in two forms: 0x18 gives 8 in row 2, unshifted, but 1.0 in each
  // configuration value.
  EXPECT_EQ(harness.Row(2), 8.0f) << "the row keeps the bit unshifted";
  EXPECT_EQ(harness.display.configValues[0], 1.0);
  EXPECT_EQ(harness.display.configValues[1], 1.0);
  EXPECT_EQ(harness.configValuesReady, 1);

  // Only the block 30 answer ends a configuration read; the routine answer brings rows 25 to 39
  // and must leave both the command and the ready mark alone.
  harness.commandState = Command::ConfigurationRead;
  harness.configValuesReady = 0;
  harness.Decode(140, PayloadBuilder({0x71, 0x10, 0x07, 0, 0, 0}).Build());
  EXPECT_EQ(harness.commandState, Command::ConfigurationRead) << "the routine answer leaves it";
  EXPECT_EQ(harness.configValuesReady, 0);

  // The four bytes from position 3 are shown as hexadecimal with leading zeros kept, and byte 2 is
  // skipped, so its 0xFF does not appear. Each block has its own entry: 21 goes to entry 2 and 23
  // to entry 4. With six bytes the last of the four is absent, and entry 1 stays empty.
  harness.Decode(140, PayloadBuilder({0x61, 0x21, 0xFF, 0x0A, 0x1B, 0x2C, 0x3D}).Build());
  EXPECT_EQ(harness.display.identification[2], "0A1B2C3D");
  harness.Decode(140, PayloadBuilder({0x61, 0x23, 0x00, 0xFF, 0x00, 0x01, 0xA0}).Build());
  EXPECT_EQ(harness.display.identification[4], "FF0001A0");
  harness.Decode(140, PayloadBuilder({0x61, 0x20, 0x00, 0x01, 0x02, 0x03}).Build());
  EXPECT_EQ(harness.display.identification[1], "") << "a short answer shows nothing";

  // The text starts at byte 1 in the Windows-1251 code page: 0xCA 0xEB must become the Cyrillic
  // letters in UTF-8. A zero byte ends the text, so the part after it is dropped, and a bare 5A
  // replaces the earlier text with an empty one.
  harness.Decode(140, PayloadBuilder({0x5A}).Text(1, "2190 \xCA\xEB").Build());
  EXPECT_EQ(harness.display.identification[0], "2190 Кл");
  harness.Decode(140, PayloadBuilder({0x5A}).Text(1, "AB").Set(3, 0).Text(4, "CD").Build());
  EXPECT_EQ(harness.display.identification[0], "AB");
  harness.Decode(140, PayloadBuilder({0x5A}).Build());
  EXPECT_EQ(harness.display.identification[0], "");
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// Byte 3 selects the entry, in an order unlike that of the entries: 02 goes to entry 0 and 01 to
// entry 4. Byte 2 does not matter, as 0x12 works like 0x00.
TEST(LadaUnits, BcmRoutineResultsAreConfigurationValues) {
  struct Case {
    std::vector<std::uint8_t> answer;
    std::size_t entry;
    double value;
  };
  // Three scales occur. Entries 0 to 3 are flags taken from the lowest bit, so 0x03 gives 1 and
  // 0x02 gives 0. Entry 4 is ten times its byte, 7 giving 70. Entries 5 and 6 are words, low byte
  // first, in hundredths: 0x2C 0x01 is 300 and gives 3.0, and 0x32 0x00 gives 0.5.
  const std::vector<Case> cases = {
      {{0x71, 0x03, 0x00, 0x02, 0x03}, 0, 1.0}, {{0x71, 0x03, 0x00, 0x06, 0x01}, 1, 1.0},
      {{0x71, 0x03, 0x00, 0x05, 0x02}, 2, 0.0}, {{0x71, 0x03, 0x00, 0x07, 0xFF}, 3, 1.0},
      {{0x71, 0x03, 0x00, 0x01, 0x07}, 4, 70.0}, {{0x71, 0x03, 0x00, 0x03, 0x2C, 0x01}, 5, 3.0},
      {{0x71, 0x03, 0x12, 0x04, 0x32, 0x00}, 6, 0.5},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    // Filled with -1 because 0 is a real result for entry 2; otherwise an entry that was never
    // written could not be told from one set to 0.
    harness.display.configValues.fill(-1);
    harness.commandState = Command::ConfigurationRead;
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < c.answer.size(); ++k) answer.Set(k, c.answer[k]);
    harness.Decode(143, answer.Build());
    for (std::size_t entry = 0; entry < 7; ++entry) {
      EXPECT_EQ(harness.display.configValues[entry], entry == c.entry ? c.value : -1.0)
          << c.entry << " " << entry;
    }
    EXPECT_EQ(harness.configValuesReady, 1) << c.entry;
    EXPECT_EQ(harness.commandState, Command::None) << c.entry;
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

// Covers another routine, an unknown selector and a word with its second byte absent. Each ends
// the pending command so that it does not wait on, but none may mark values ready or change one;
// half a word must not be shown as a number.
TEST(LadaUnits, BcmOtherRoutineAnswersOnlyEndTheCommand) {
  for (const auto& bytes : std::vector<std::vector<std::uint8_t>>{
           {0x71, 0x01, 0x00, 0x02}, {0x71, 0x03, 0x00, 0x08, 0x01}, {0x71, 0x03, 0x00, 0x03, 0x2C}}) {
    DecoderHarness harness;
    harness.commandState = Command::ConfigurationWrite;
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < bytes.size(); ++k) answer.Set(k, bytes[k]);
    harness.Decode(143, answer.Build());
    EXPECT_EQ(harness.commandState, Command::None);
    EXPECT_EQ(harness.configValuesReady, 0);
    for (double value : harness.display.configValues) EXPECT_EQ(value, 0.0);
  }
}

class WheelSize : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so each starts with this option chosen and
  // 1750 in the field. The tests rely on that text to show whether an answer changed it.
  WheelSize() {
    harness.configurationOption = "Размер колес";
    harness.valueText = "1750";
  }
  DecoderHarness harness;
};

TEST_F(WheelSize, ReadShowsTheSizeAndEndsTheRead) {
  struct Case {
    std::uint8_t raw;
    char separator;
    const char* text;
  };
  // The results fit 1700 + raw * 100 / 127: 0 gives 1700, 127 gives 1800, and 255 gives
  // 1900.7874015748. The fraction uses the separator set in the context, and whole results show
  // none.
  for (const Case& c : {Case{127, '.', "1800"}, Case{0, '.', "1700"},
                        Case{255, ',', "1900,7874015748"}, Case{255, '.', "1900.7874015748"}}) {
    // The harness is reused in the loop and each answer ends the read, so the command has to be
    // set again before each decode.
    harness.commandState = Command::ConfigurationRead;
    harness.context.SetDecimalSeparator(c.separator);
    harness.Decode(161, PayloadBuilder({0x61, 0x01, c.raw}).Build());
    EXPECT_EQ(harness.valueText, c.text);
    EXPECT_EQ(harness.commandState, Command::None);
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

// Two conditions must hold for the answer to count: a pending read and the matching option. First
// no read is pending, then one is but for another option; the text stays in both cases, and the
// foreign read is not ended.
TEST_F(WheelSize, ReadAnswerOutsideAReadChangesNothing) {
  harness.Decode(161, PayloadBuilder({0x61, 0x01, 127}).Build());
  EXPECT_EQ(harness.valueText, "1750");
  harness.configurationOption = "Другое";
  harness.commandState = Command::ConfigurationRead;
  harness.Decode(161, PayloadBuilder({0x61, 0x01, 127}).Build());
  EXPECT_EQ(harness.valueText, "1750");
  EXPECT_EQ(harness.commandState, Command::ConfigurationRead);
  EXPECT_TRUE(harness.ReceivedRows().empty());
}

// The second byte must name the block that was written. 7B 02 is therefore ignored and the write
// stays pending, while 7B 01 ends it, sets the label and asks for the status to be shown again.
TEST_F(WheelSize, ConfirmedWrite) {
  harness.commandState = Command::ConfigurationWrite;
  harness.Decode(161, PayloadBuilder({0x7B, 0x02}).Build());
  EXPECT_EQ(harness.commandState, Command::ConfigurationWrite);
  EXPECT_EQ(harness.display.valueLabel, "");
  harness.Decode(161, PayloadBuilder({0x7B, 0x01}).Build());
  EXPECT_EQ(harness.commandState, Command::None);
  EXPECT_EQ(harness.display.valueLabel, "Значение установлено");
  EXPECT_TRUE(harness.valueStatusRefreshed);
}

// In a refusal, the second byte names the refused request and the third the reason. Reason 0x78
// means the unit is still working, so the write must stay pending; refusal of request 21 concerns
// something else. Only the last answer, for 3B with a final reason, ends the write, and the
// entered text remains.
TEST_F(WheelSize, RefusedWriteEndsTheWrite) {
  harness.commandState = Command::ConfigurationWrite;
  harness.Decode(161, PayloadBuilder({0x7F, 0x3B, 0x78}).Build());
  EXPECT_EQ(harness.commandState, Command::ConfigurationWrite) << "response pending";
  EXPECT_FALSE(harness.valueStatusRefreshed);
  harness.Decode(161, PayloadBuilder({0x7F, 0x21, 0x22}).Build());
  EXPECT_EQ(harness.commandState, Command::ConfigurationWrite) << "not the write";
  harness.Decode(161, PayloadBuilder({0x7F, 0x3B, 0x22}).Build());
  EXPECT_EQ(harness.commandState, Command::None);
  EXPECT_EQ(harness.display.valueLabel, "Значение не установлено");
  EXPECT_TRUE(harness.valueStatusRefreshed);
  EXPECT_EQ(harness.valueText, "1750");
  EXPECT_TRUE(harness.WrittenRows().empty());

  // The same final refusal during a read must change nothing, so a harness of its own is used with
  // the read pending.
  DecoderHarness reading;
  reading.configurationOption = "Размер колес";
  reading.commandState = Command::ConfigurationRead;
  reading.Decode(161, PayloadBuilder({0x7F, 0x3B, 0x22}).Build());
  EXPECT_EQ(reading.commandState, Command::ConfigurationRead) << "only a pending write ends";
  EXPECT_EQ(reading.display.valueLabel, "");
}

// Runs a refusal, unknown blocks and identifiers, and an actuator answer through each unit type
// listed. The command is set to a code read, so a decoder that ends a command for an answer it
// does not know is caught too.
TEST(LadaUnits, NegativeAndUnknownAnswersChangeNothing) {
  for (std::int32_t type : {120, 121, 122, 123, 124, 125, 130, 131, 132, 140, 141, 142, 143, 150,
                            151, 152, 153, 154, 160, 161, 162, 163, 164, 170, 171, 172, 180, 181,
                            190, 193, 194}) {
    // One harness per type takes all four answers; the checks after the inner loop therefore cover
    // what has built up over them.
    DecoderHarness harness;
    harness.commandState = Command::ReadCodes;
    for (const auto& bytes : std::vector<std::vector<std::uint8_t>>{
             {0x7F, 0x21, 0x12}, {0x61, 0x77, 1, 2, 3, 4}, {0x62, 0x77, 0x77, 1, 2, 3},
             {0x6F, 0x01, 0x00, 0x01, 0x05}}) {
      PayloadBuilder answer({});
      for (std::size_t k = 0; k < bytes.size(); ++k) answer.Set(k, bytes[k]);
      harness.Decode(type, answer.Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    }
    EXPECT_TRUE(harness.ReceivedRows().empty()) << type;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
    EXPECT_EQ(harness.commandState, Command::ReadCodes) << type;
  }
}

// No value, list, text or command may come from bytes the answer did not carry: every answer
// head of every unit, cut at every length, decodes the same over a zero-filled buffer and over
// one filled with other bytes. (Answer 59 is left to the shared listing's own tests.)
TEST(LadaUnits, NothingComesFromPastTheAnswer) {
  // Heads of values, identification, configuration, refusals and code lists, each given to every
  // type and not only to the one it belongs to. A new kind of answer needs its head added here to
  // be covered.
  const std::vector<std::vector<std::uint8_t>> heads = {
      {0x61, 0x01}, {0x61, 0x02}, {0x61, 0x03}, {0x61, 0x04}, {0x61, 0x20}, {0x61, 0x23},
      {0x61, 0x26}, {0x61, 0x30}, {0x61, 0x33}, {0x61, 0x34}, {0x61, 0x35}, {0x61, 0x85},
      {0x61, 0xC2}, {0x62, 0x00, 0x01}, {0x62, 0xFD, 0x03}, {0x62, 0x2D, 0xB0}, {0x62, 0xC9, 0x59},
      {0x62, 0x01, 0x00}, {0x70, 0x51}, {0x70, 0x64}, {0x71, 0x03, 0x00, 0x03}, {0x71, 0x10},
      {0x7B, 0x01}, {0x7F, 0x3B, 0x22}, {0x5A}, {0x53, 0x02}, {0x57, 0x02, 0x92, 0x00},
      {0x58, 0x02}};
  // Every length up to the longest value block but one (type 180 reads b[84]) would do; these
  // cut every block through its value bytes.
  std::vector<std::size_t> lengths;
  // The longest block besides that of type 180 has 40 bytes, so this run reaches one byte beyond
  // it.
  for (std::size_t length = 1; length <= 41; ++length) lengths.push_back(length);
  // Lengths 84, 85 and 86 lie just below, at and above the full answer of type 180.
  for (std::size_t length : {60, 84, 85, 86}) lengths.push_back(length);
  for (std::int32_t type : {120, 121, 122, 123, 124, 125, 130, 131, 132, 140, 141, 142, 143, 150,
                            151, 152, 153, 154, 160, 161, 162, 163, 164, 170, 171, 172, 180, 181,
                            190, 193, 194}) {
    std::array<DecoderHarness, 2> runs;
    for (const auto& head : heads) {
      // Only the configuration units read the pending command.
      const bool configuration = type == 140 || type == 143 || type == 161;
      for (std::uint8_t command : {Command::None, Command::ConfigurationRead,
                                   Command::ConfigurationWrite}) {
        if (command != Command::None && !configuration) continue;
        for (std::size_t length : lengths) {
          for (int run = 0; run < 2; ++run) {
            // The two harnesses serve all heads and lengths, so values, flags, display and ready
            // mark are cleared before each decode. Otherwise rows left by a longer answer could
            // hide or fake a difference.
            for (TRecord& row : runs[run].params) {
              row.value = 0;
              row.received = false;
            }
            runs[run].display = DecoderDisplay{};
            runs[run].configValuesReady = 0;
            PayloadBuilder answer({});
            for (std::size_t k = 0; k < AnswerBufferSize; ++k) {
              // Inside the answer, both runs carry the same head and pattern; byte 5, for
              // instance, is 5 * 37 + 11 = 196. Behind it one buffer holds 0 and the other 0xFF,
              // so a decoder that uses a byte from there tends to give two different results.
              const std::uint8_t pattern = static_cast<std::uint8_t>(k * 37 + 11);
              answer.Set(k, k < head.size() ? head[k] : k < length ? pattern
                                             : run == 0 ? 0 : 0xFF);
            }
            // Must follow the loop: setting bytes fills the whole buffer, and only this call cuts
            // the answer to the length under test.
            answer.Length(length);
            // The option and the command are set on every pass because an answer may end the
            // command, and the wheel size branch of type 161 runs only with this option.
            runs[run].configurationOption = "Размер колес";
            runs[run].commandState = command;
            runs[run].Decode(type, answer.Build());
          }
          const std::string name = std::to_string(type) + " head " + std::to_string(head[0]) +
                                   " length " + std::to_string(length);
          // A hundred rows reach beyond the highest row used in the tables, 86 of type 142. ASSERT
          // stops at the first difference, so one fault does not flood the output over the many
          // combinations.
          for (std::size_t row = 0; row < 100; ++row) {
            ASSERT_EQ(runs[0].Row(row), runs[1].Row(row)) << name << " row " << row;
            ASSERT_EQ(runs[0].Received(row), runs[1].Received(row)) << name << " row " << row;
          }
          ASSERT_EQ(runs[0].display.shownCodes, runs[1].display.shownCodes) << name;
          ASSERT_EQ(runs[0].display.identification, runs[1].display.identification) << name;
          ASSERT_EQ(runs[0].display.configValues, runs[1].display.configValues) << name;
          ASSERT_EQ(runs[0].configValuesReady, runs[1].configValuesReady) << name;
          ASSERT_EQ(runs[0].valueText, runs[1].valueText) << name;
          ASSERT_EQ(runs[0].display.valueLabel, runs[1].display.valueLabel) << name;
          ASSERT_EQ(runs[0].commandState, runs[1].commandState) << name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovir::lada_units_test
