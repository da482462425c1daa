/*
 * Decodes hand-built ECU answers in a DecoderHarness and compares the parameter table, its
 * received flags and the shown code list with expected results. The reference functions write the
 * rows of one block as formulas over the answer bytes, and BlockCases joins each set to an ECU
 * type, an answer head, an exact length and the rows to be flagged. The two table-driven block
 * tests run over every such case, while the value tests pin single results worked out by hand. The
 * remaining tests cover answers that must be ignored and the two layouts of the trouble code list.
 * Byte offsets count from the service byte, so the data of a 61 01 answer starts at offset 2.
 */
#include "diagnostics/decoders/russian/rus_other.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::rus_other_test {
namespace {

using testing::Block;
using testing::DecoderHarness;
using testing::PayloadBuilder;

// The formulas of each block written out a second time, row by row, so that every table row is
// checked against its formula on several byte patterns.
using Formula = std::function<long double(const Answer&)>;
// One expected row: its index in the shared parameter table and the formula for its value. The row
// number is explicit, so the order inside a RefRows vector does not matter and a block may start
// at any row.
struct RefRow {
  int row;
  Formula value;
};
using RefRows = std::vector<RefRow>;

// Signed byte with two zeros: 0 to 127 stay as they are, 128 to 255 become -127 to 0. So 0x80
// gives -127 and 0xFF gives 0, one more than two's complement would give for each. A plain int8_t
// cast would break every row that uses this.
long double Signed255(int x) { return x < 128 ? x : x - 255; }

// Gives consecutive rows, from firstRow on, to single bits of byte k in the order of the masks. A
// mask left out takes no row, so the list must match the table exactly or all later bits shift by
// one.
void Bits(RefRows& r, int firstRow, int k, std::initializer_list<int> masks) {
  int row = firstRow;
  for (int mask : masks) {
    // The row holds the masked value and not 0 or 1: bit 0x80 set gives 128. k and mask are
    // captured by copy because the formula runs long after this call has returned.
    r.push_back({row++, [k, mask](const Answer& a) -> long double { return a.b(k) & mask; }});
  }
}
// Eight rows, lowest bit first: firstRow holds bit 0x01 and firstRow + 7 holds bit 0x80.
void AllBits(RefRows& r, int firstRow, int k) {
  Bits(r, firstRow, k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}
// Eight rows in the reverse order of AllBits: firstRow holds bit 0x80 and firstRow + 7 holds bit
// 0x01. Swapping the two helpers keeps the row count right but mirrors the values.
void HighBitFirst(RefRows& r, int firstRow, int k) {
  Bits(r, firstRow, k, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
}

// ---- Bosch ME17.9.7 ----

RefRows Me1797Shared() {
  // Rows 0 to 62, common to the Euro3 and Euro4 layouts, which both add their own rows from 63 on.
  // W(k) takes the high byte first from offsets k and k + 1, and SW(k) is its signed form. The LL
  // factors keep integer products in 64 bits: in row 16 a full-scale word gives 65535 * 41942 =
  // 2748668970, which no longer fits a signed 32-bit int.
  RefRows r = {
      {0, [](const Answer& a) { return a.W(2) / 4.0L; }},
      {1, [](const Answer& a) { return a.W(4) / 4.0L; }},
      {2, [](const Answer& a) { return a.W(6) / 4.0L; }},
      {3, [](const Answer& a) { return a.W(8) * 0.75L - 48; }},
      {4, [](const Answer& a) { return a.b(10) * 0.75L - 48; }},
      {5, [](const Answer& a) { return a.b(11) * 0.75L - 48; }},
      {6, [](const Answer& a) { return a.b(12) * 0.015625L; }},
      {7, [](const Answer& a) { return Signed255(a.b(13)) * 0.75L; }},
      {8, [](const Answer& a) { return Signed255(a.b(14)) * 0.75L; }},
      {9, [](const Answer& a) { return Signed255(a.b(15)) * 0.75L; }},
      {10, [](const Answer& a) { return Signed255(a.b(16)) * 0.75L; }},
      {11, [](const Answer& a) { return a.W(17) / 1000.0L; }},
      {12, [](const Answer& a) { return a.W(19) / 10.0L; }},
      {13, [](const Answer& a) { return a.W(21) / 10.0L; }},
      {14, [](const Answer& a) { return a.W(23) * 100 / 255.0L; }},
      {15, [](const Answer& a) { return a.W(25) * 15984LL / 655360.0L; }},
      {16, [](const Answer& a) { return a.W(27) * 41942LL / 6553600.0L; }},
      {17, [](const Answer& a) { return a.W(29) * 1536LL / 65536.0L; }},
      {18, [](const Answer& a) { return a.W(31) * 3072LL / 65536.0L; }},
      {19, [](const Answer& a) { return a.W(33) * 1536LL / 65536.0L; }},
      {20, [](const Answer& a) { return a.SW(35) * 100LL / 32768.0L; }},
      {21, [](const Answer& a) { return a.W(37) * 2 / 65536.0L; }},
      {22, [](const Answer& a) { return a.b(39) / 100.0L; }},
      {23, [](const Answer& a) { return a.b(40) / 100.0L; }},
      {24, [](const Answer& a) { return (a.b(41) + 128) / 256.0L; }},
      {25, [](const Answer& a) { return a.W(42) * 2 / 65536.0L; }},
      {26, [](const Answer& a) { return a.b(44) / 100.0L; }},
      {27, [](const Answer& a) { return a.b(45) / 100.0L; }},
      {28, [](const Answer& a) { return a.W(46) * 1024LL / 655360.0L; }},
      {29, [](const Answer& a) { return a.b(49) / 10.0L; }},
      {30, [](const Answer& a) { return a.W(50) * 1.25L / 256; }},
      {31, [](const Answer& a) { return a.W(52) * 21066LL / 65536000.0L; }},
      {32, [](const Answer& a) { return a.W(54) * 21066LL / 65536000.0L; }},
      {33, [](const Answer& a) { return a.W(56) * 21066LL / 65536000.0L; }},
      {34, [](const Answer& a) { return a.W(58) * 21066LL / 65536000.0L; }},
      {35, [](const Answer& a) { return a.b(60) * 1.275L / 100; }},
      {36, [](const Answer& a) { return a.b(61) * 1.275L / 100; }},
      {37, [](const Answer& a) { return (a.b(62) + 128) / 256.0L; }},
      {38, [](const Answer& a) { return a.b(63) / 100.0L; }},
      {39, [](const Answer& a) { return a.b(64) * 622LL / 2550000.0L; }},
      {40, [](const Answer& a) { return a.W(66); }},
      {41, [](const Answer& a) { return a.W(68); }},
      {42, [](const Answer& a) { return a.W(70); }},
      {43, [](const Answer& a) { return a.W(72); }},
      {44, [](const Answer& a) { return a.b(74); }},
      {45, [](const Answer& a) { return a.b(75); }},
      {46, [](const Answer& a) { return a.b(76); }},
      {47, [](const Answer& a) { return a.b(77); }},
      {48, [](const Answer& a) { return a.W(78); }},
      {49, [](const Answer& a) { return a.W(80); }},
      {50, [](const Answer& a) { return a.W(82); }},
      {51, [](const Answer& a) { return a.W(84); }},
      {52, [](const Answer& a) { return Signed255(a.b(85)) * 0.75L; }},
      {53, [](const Answer& a) { return Signed255(a.b(86)) * 0.75L; }},
      {54, [](const Answer& a) { return Signed255(a.b(87)) * 0.75L; }},
      {55, [](const Answer& a) { return Signed255(a.b(88)) * 0.75L; }},
      {56, [](const Answer& a) { return a.b(106); }},
      {57, [](const Answer& a) { return a.W(108) * 2 / 65536.0L; }},
      {58, [](const Answer& a) { return a.W(110) * 14090LL / 6553600.0L; }},
      {59, [](const Answer& a) { return a.b(112) * 100 / 255.0L; }},
      {60, [](const Answer& a) { return a.b(113) * 100 / 255.0L; }},
      {61, [](const Answer& a) { return a.b(114) * 100 / 255.0L; }},
      {62, [](const Answer& a) { return a.b(115) * 100 / 255.0L; }},
  };
  return r;
}

// Adds rows 63 to 93 to the shared ones. The highest byte read is 118, which makes the complete
// block 119 bytes long.
RefRows Me1797Euro3() {
  RefRows r = Me1797Shared();
  r.push_back({63, [](const Answer& a) -> long double { return a.b(117); }});
  r.push_back({64, [](const Answer& a) -> long double { return a.b(118); }});
  // The flag bytes follow one another in the table without gaps: byte 48 fills rows 65 to 72, byte
  // 65 rows 73 to 78, byte 107 rows 79 to 85 and byte 116 rows 86 to 93.
  AllBits(r, 65, 48);
  Bits(r, 73, 65, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  // Bit 0x40 of byte 107 has no row, so row 85 is bit 0x80 and not the next bit up. With the byte
  // at 0xC0, row 85 is 128 and the 0x40 leaves no trace.
  Bits(r, 79, 107, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
  AllBits(r, 86, 116);
  return r;
}

// Adds rows 63 to 100. From row 63 on, a row number means something else than in Me1797Euro3: row
// 63 is byte 120 here and byte 117 there. The last word read is W(129), which ends at byte 130 and
// makes the block 131 bytes long.
RefRows Me1797Euro4() {
  RefRows r = Me1797Shared();
  r.push_back({63, [](const Answer& a) { return a.b(120) * 100 / 255.0L; }});
  r.push_back({64, [](const Answer& a) { return a.W(121) * 102.32L / 65536; }});
  r.push_back({65, [](const Answer& a) -> long double { return a.b(126) * 16; }});
  r.push_back({66, [](const Answer& a) { return a.W(127) * 320LL / 65536.0L; }});
  r.push_back({67, [](const Answer& a) { return a.W(129) / 256.0L; }});
  r.push_back({68, [](const Answer& a) -> long double { return a.b(119); }});
  r.push_back({69, [](const Answer& a) -> long double { return a.b(125); }});
  // Bytes 117 and 118 are rows 63 and 64 in the Euro3 layout. Here they come after the seven rows
  // taken from bytes 119 to 130, which also moves the flag rows up by seven, from 65 to 72.
  r.push_back({70, [](const Answer& a) -> long double { return a.b(117); }});
  r.push_back({71, [](const Answer& a) -> long double { return a.b(118); }});
  AllBits(r, 72, 48);
  Bits(r, 80, 65, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  Bits(r, 86, 107, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
  AllBits(r, 93, 116);
  return r;
}

// ---- Mikas 10.3, 10.3+, 7.6 ----

RefRows Mikas01(bool mikas76) {
  // Rows 0 to 14 hold the numeric values, taken from bytes 18 to 42. Rows 6 and 7 are bytes with
  // an offset of 40, so a zero byte reads as -40.
  RefRows r = {
      {0, [](const Answer& a) -> long double { return a.W(18); }},
      {1, [](const Answer& a) { return a.W(20) / 10.0L; }},
      {2, [](const Answer& a) { return a.SW(22) / 10.0L; }},
      {3, [](const Answer& a) { return a.W(24) / 100.0L; }},
      {4, [](const Answer& a) { return a.W(26) / 10.0L; }},
      {5, [](const Answer& a) -> long double { return a.W(28); }},
      {6, [](const Answer& a) -> long double { return a.b(30) - 40; }},
      {7, [](const Answer& a) -> long double { return a.b(31) - 40; }},
      {8, [](const Answer& a) { return a.W(32) / 100.0L; }},
      {9, [](const Answer& a) { return a.W(34) / 10.0L; }},
      {10, [](const Answer& a) -> long double { return a.b(36); }},
      {11, [](const Answer& a) { return a.b(37) / 10.0L; }},
      {12, [](const Answer& a) -> long double { return a.W(38); }},
      {13, [](const Answer& a) { return a.b(41) * 1.25L / 256; }},
      {14, [](const Answer& a) { return a.b(42) / 10.0L; }},
  };
  // Three flag bytes fill rows 15 to 33. Bits 0x20 and 0x40 of byte 14 and bits 0x10, 0x20 and
  // 0x80 of byte 15 have no row, so these two bytes take six and five rows, and byte 16 takes all
  // eight.
  Bits(r, 15, 14, {0x01, 0x02, 0x04, 0x08, 0x10, 0x80});
  Bits(r, 21, 15, {0x01, 0x02, 0x04, 0x08, 0x40});
  AllBits(r, 26, 16);
  // Four more words, rows 34 to 37, lengthen the block from 43 to 53 bytes. They also push the
  // first row of the E0 block from 34 to 38, so this switch and the one in MikasE0 have to agree.
  if (mikas76) {
    r.push_back({34, [](const Answer& a) -> long double { return a.W(45); }});
    r.push_back({35, [](const Answer& a) -> long double { return a.W(47); }});
    r.push_back({36, [](const Answer& a) -> long double { return a.W(49); }});
    r.push_back({37, [](const Answer& a) -> long double { return a.W(51); }});
  }
  return r;
}

// The two variants differ in layout as well as in first row. Row 41 is W(46) * 1.25 / 256 with
// mikas76 and byte 45 divided by 10 without it, so the same table row must be judged by the ECU
// type.
RefRows MikasE0(bool mikas76) {
  if (mikas76) {
    return {
        {38, [](const Answer& a) { return a.W(18) / 10000.0L; }},
        {39, [](const Answer& a) -> long double { return a.W(32); }},
        {40, [](const Answer& a) { return a.W(34) / 10000.0L; }},
        {41, [](const Answer& a) { return a.W(46) * 1.25L / 256; }},
        {42, [](const Answer& a) -> long double { return a.W(48); }},
    };
  }
  // Ten rows, 34 to 43, against five in the other variant: the word at 38 and the bytes 42 to 45
  // are read only here. Both variants end with W(48), so both blocks are 50 bytes long.
  return {
      {34, [](const Answer& a) { return a.W(18) / 10000.0L; }},
      {35, [](const Answer& a) -> long double { return a.W(32); }},
      {36, [](const Answer& a) { return a.W(34) / 10000.0L; }},
      {37, [](const Answer& a) { return a.W(38) / 10.0L; }},
      {38, [](const Answer& a) { return a.b(42) / 10.0L; }},
      {39, [](const Answer& a) { return a.b(43) / 10.0L; }},
      {40, [](const Answer& a) { return a.b(44) / 10.0L; }},
      {41, [](const Answer& a) { return a.b(45) / 10.0L; }},
      {42, [](const Answer& a) { return a.W(46) * 1.25L / 256; }},
      {43, [](const Answer& a) -> long double { return a.W(48); }},
  };
}

// Rows := W(k) * 1.25 / 256 for the words in order; `wide` = {row, k} of the 1472 / 65536 row.
RefRows MikasE2(int firstRow, std::initializer_list<int> words, std::pair<int, int> wide) {
  // With firstRow 44, words 2, 6, 10 and so on and wide {45, 4}, row 44 is W(2), row 45 is the
  // wide row from W(4), and row 46 goes on with W(6). A word of 0x0100 gives 1.25 in an ordinary
  // row.
  RefRows r;
  int row = firstRow;
  for (int k : words) {
    // Leaves the wide row's number free. Without this step two formulas would claim one row and
    // all later words would sit one row too low.
    if (row == wide.first) ++row;
    r.push_back({row++, [k](const Answer& a) { return a.W(k) * 1.25L / 256; }});
  }
  // A negative wide.first means that the block has no such row. It also never equals a row number
  // in the loop above, so {-1, 0} gives an unbroken run. The wide row is appended last, out of
  // numeric order, which is harmless because each entry carries its row.
  if (wide.first >= 0) {
    const int k = wide.second;
    r.push_back({wide.first, [k](const Answer& a) { return a.W(k) * 1472LL / 65536.0L; }});
  }
  return r;
}

// ---- Mikas 11 and type 203 ----

RefRows Mikas11Block01(bool type203) {
  // The words of this family come low byte first, so WL(k) is byte k plus 256 times byte k + 1:
  // 0x34 0x12 in row 17 reads as 0x1234 = 4660. SWL is the signed form, as in row 23, where 0xFC
  // 0xFF is -4 and gives -3.
  RefRows r = {
      {0, [](const Answer& a) { return a.WL(2) / 2.0L; }},
      {1, [](const Answer& a) { return a.WL(4) / 128.0L; }},
      {2, [](const Answer& a) { return a.WL(6) / 128.0L; }},
      {3, [](const Answer& a) { return a.WL(8) / 128.0L; }},
      {4, [](const Answer& a) { return a.WL(10) / 1000.0L; }},
      {5, [](const Answer& a) { return a.WL(12) / 16.0L; }},
      {6, [](const Answer& a) { return a.WL(14) / 16.0L; }},
      {7, [](const Answer& a) { return a.WL(16) / 128.0L; }},
      {8, [](const Answer& a) { return a.WL(18) / 200.0L; }},
      {9, [](const Answer& a) { return a.WL(20) / 256.0L; }},
      {10, [](const Answer& a) { return a.WL(22) / 128.0L; }},
      {11, [](const Answer& a) { return a.WL(24) / 8192.0L; }},
      {12, [](const Answer& a) { return a.WL(26) / 128.0L; }},
      {13, [](const Answer& a) { return a.WL(28) / 128.0L; }},
      {14, [](const Answer& a) { return a.WL(35) / 128.0L; }},
      {15, [](const Answer& a) { return a.WL(37) / 2.0L; }},
      {16, [](const Answer& a) { return a.WL(39) / 128.0L; }},
      {17, [](const Answer& a) -> long double { return a.WL(41); }},
      {18, [](const Answer& a) { return a.WL(44) / 1000.0L; }},
      {19, [](const Answer& a) { return a.WL(46) / 8192.0L; }},
      {20, [](const Answer& a) { return a.SWL(48) / 8192.0L; }},
      {21, [](const Answer& a) { return a.SWL(50) / 8192.0L; }},
      {22, [](const Answer& a) -> long double { return a.b(52); }},
      {23, [](const Answer& a) { return a.SWL(53) * 0.75L; }},
      {24, [](const Answer& a) { return a.SWL(55) * 0.75L; }},
      {25, [](const Answer& a) -> long double { return a.b(62); }},
  };
  // These flags use one byte each and only its lowest bit, so 0xFF gives 1 and 0x80 gives 0. They
  // come from bytes 30 to 34, 43 and 57 to 59 and fill rows 26 to 34.
  for (int i = 0; i < 5; ++i) Bits(r, 26 + i, 30 + i, {0x01});
  Bits(r, 31, 43, {0x01});
  for (int i = 0; i < 3; ++i) Bits(r, 32 + i, 57 + i, {0x01});
  // The extra rows are 46 and 47, not 35 and 36, because rows 35 to 45 belong to the 03 block. One
  // answer therefore fills two separate runs of rows. W(64) ends at byte 65, which lengthens the
  // block from 63 to 66 bytes.
  if (type203) {
    r.push_back({46, [](const Answer& a) { return a.WL(64) / 1000.0L; }});
    Bits(r, 47, 63, {0x01});
  }
  return r;
}

// Continues the table at row 35, right after the 01 block. Row 42 multiplies instead of dividing:
// a full-scale word gives 65535 * 4 = 262140, far beyond 16 bits.
RefRows Mikas11Block03(bool type203) {
  RefRows r = {
      {35, [](const Answer& a) { return a.WL(2) / 256.0L; }},
      {36, [](const Answer& a) { return a.WL(4) * 1.25L / 256; }},
      {37, [](const Answer& a) { return a.WL(6) * 1.25L / 256; }},
      {38, [](const Answer& a) { return a.WL(8) * 1.25L / 256; }},
      {39, [](const Answer& a) { return a.WL(10) * 1.25L / 256; }},
      {40, [](const Answer& a) { return a.WL(12) * 1.25L / 256; }},
      {41, [](const Answer& a) { return a.WL(14) * 1.25L / 256; }},
      {42, [](const Answer& a) -> long double { return a.WL(16) * 4; }},
  };
  // Rows 43 to 45 exist for type 203 alone and lengthen the block from 18 to 24 bytes. The other
  // types must ignore these bytes even when they arrive.
  if (type203) {
    r.push_back({43, [](const Answer& a) { return a.WL(18) * 1.25L / 256; }});
    r.push_back({44, [](const Answer& a) -> long double { return a.WL(20) * 4; }});
    r.push_back({45, [](const Answer& a) { return a.WL(22) * 1.25L / 256; }});
  }
  return r;
}

// ---- Bosch ME17.9.71 Euro-5 ----

long double Temperature(int x) { return x * 191.4L / 255 - 49; }

// Rows 0 to 79, all from one answer of 82 bytes with the data starting at offset 3 or later, since
// the head has a two-byte identifier. Most scales divide by the full range of the raw value, 255,
// 65535 or 32767, so the factor is the value at full scale: row 6 gives -800 for 0x8001, which is
// -32767.
RefRows Me17971Block01() {
  RefRows r = {
      {0, [](const Answer& a) { return a.b(4) / 10.0L; }},
      {1, [](const Answer& a) { return Temperature(a.b(5)); }},
      {2, [](const Answer& a) { return a.W(6) / 4.0L; }},
      {3, [](const Answer& a) { return a.b(8) * 319 / 255.0L; }},
      {4, [](const Answer& a) { return Signed255(a.b(9)) * 95.3L / 127; }},
      {5, [](const Answer& a) { return a.W(10) * 419.4L / 65535; }},
      {6, [](const Answer& a) { return a.SW(12) * 800LL / 32767.0L; }},
      {7, [](const Answer& a) { return a.W(14) * 100LL / 65535.0L; }},
      {8, [](const Answer& a) { return a.W(16) * 1535.96L / 65535; }},
      {9, [](const Answer& a) { return a.W(18) / 10.0L; }},
      {10, [](const Answer& a) { return a.b(20) * 0.996L / 255 + 0.5L; }},
      {11, [](const Answer& a) { return a.W(21) / 200.0L; }},
      {12, [](const Answer& a) { return a.b(23) / 10.0L; }},
      {13, [](const Answer& a) { return a.W(24) / 200.0L; }},
      {14, [](const Answer& a) { return a.W(26) * 2LL / 65535.0L; }},
      {15, [](const Answer& a) { return a.b(28) * 3.98L / 255; }},
      {16, [](const Answer& a) { return a.SW(29) * 13.107L / 32767; }},
      {17, [](const Answer& a) { return a.W(31) * 2LL / 65535.0L; }},
      {18, [](const Answer& a) { return Signed255(a.b(33)) * 0.031L / 127; }},
      {19, [](const Answer& a) { return a.b(34) * 0.9961L / 255; }},
      {20, [](const Answer& a) { return a.W(35) * 141.56L / 65535; }},
      {21, [](const Answer& a) { return Temperature(a.b(37)); }},
      {22, [](const Answer& a) { return a.W(38) * 102.4L / 65535; }},
      {23, [](const Answer& a) { return a.SW(40) * 2LL / 32767.0L; }},
      {24, [](const Answer& a) -> long double { return a.b(42) * 10; }},
      {25, [](const Answer& a) { return a.W(43) * 200LL / 65535.0L; }},
      {26, [](const Answer& a) { return a.W(45) / 10.0L; }},
      {27, [](const Answer& a) { return a.SW(47) * 100LL / 32767.0L; }},
      {28, [](const Answer& a) { return a.SW(49) * 100LL / 32767.0L; }},
      {29, [](const Answer& a) { return Temperature(a.b(51)); }},
  };
  // The masks run from the high bit down, unlike in the ME17.9.7 blocks, and bits without a row
  // are left out. Bytes 52, 53, 54 and 55 take three, seven, seven and eight rows, which is rows
  // 30 to 54.
  Bits(r, 30, 52, {0x40, 0x20, 0x01});
  Bits(r, 33, 53, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(r, 40, 54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x01});
  HighBitFirst(r, 47, 55);
  // The factor is six times the divisor, so the row is six times the word and reaches 393210. The
  // product before the division is up to 25769017350 and needs 64 bits.
  r.push_back({55, [](const Answer& a) { return a.W(56) * 393210LL / 65535.0L; }});
  r.push_back({56, [](const Answer& a) { return a.b(61) * 4000LL / 255.0L; }});
  // Row 57 is bit 0x80 of byte 62 and row 64 is bit 0x01.
  HighBitFirst(r, 57, 62);
  r.push_back({65, [](const Answer& a) { return a.W(63) * 256LL / 65535.0L; }});
  r.push_back({66, [](const Answer& a) { return a.b(65) * 199LL / 255.0L; }});
  r.push_back({67, [](const Answer& a) { return a.W(68) / 1000.0L; }});
  r.push_back({68, [](const Answer& a) { return a.W(70) * 99.941L / 65535; }});
  r.push_back({69, [](const Answer& a) { return a.SW(72) * 255.58L / 32767; }});
  r.push_back({70, [](const Answer& a) { return Signed255(a.b(74)) * 63.5L / 127; }});
  Bits(r, 71, 75, {0x08, 0x04, 0x02, 0x01});
  r.push_back({75, [](const Answer& a) -> long double { return a.b(76); }});
  r.push_back({76, [](const Answer& a) { return a.b(77) * 8LL / 255.0L; }});
  r.push_back({77, [](const Answer& a) { return a.W(78) * 1.99992L / 65535; }});
  r.push_back({78, [](const Answer& a) -> long double { return a.b(80); }});
  r.push_back({79, [](const Answer& a) -> long double { return a.b(81); }});
  return r;
}

// Rows 80 to 85. Row 80 starts below zero: a zero word gives -3.812 and a full-scale word 3.8211 -
// 3.812, just above zero.
RefRows Me17971Block02() {
  RefRows r = {{80, [](const Answer& a) { return a.W(18) * 3.8211L / 65535 - 3.812L; }}};
  for (int i = 0; i < 5; ++i) {
    // i is captured by copy: the formula is called after the loop has ended, when a reference to
    // it would dangle. The words lie at offsets 28, 30, 32, 34 and 36, so the block ends at byte
    // 37.
    r.push_back({81 + i, [i](const Answer& a) -> long double { return a.W(28 + 2 * i); }});
  }
  return r;
}

// Rows 86 to 99, from byte 3 to byte 27. In rows 95 and 97 the factor is twice the divisor, so the
// result is twice the word, and the product before the division exceeds 32 bits.
RefRows Me17971Block03() {
  return {
      {86, [](const Answer& a) { return a.b(3) * 24.02L / 255; }},
      {87, [](const Answer& a) { return a.b(4) * 4.98L / 255; }},
      {88, [](const Answer& a) { return a.b(5) * 4.98L / 255; }},
      {89, [](const Answer& a) { return a.W(6) * 320LL / 65535.0L; }},
      {90, [](const Answer& a) { return a.W(8) * 80LL / 65535.0L; }},
      {91, [](const Answer& a) { return a.W(10) * 80LL / 65535.0L; }},
      {92, [](const Answer& a) { return a.W(12) * 211.2L / 65535; }},
      {93, [](const Answer& a) { return a.W(14) * 211.2L / 65535; }},
      {94, [](const Answer& a) { return a.W(16) * 327.675L / 65535; }},
      {95, [](const Answer& a) { return a.W(18) * 131070LL / 65535.0L; }},
      {96, [](const Answer& a) { return a.W(20) * 327.675L / 65535; }},
      {97, [](const Answer& a) { return a.W(22) * 131070LL / 65535.0L; }},
      {98, [](const Answer& a) { return a.W(24) * 40LL / 65535.0L; }},
      {99, [](const Answer& a) { return a.W(26) * 320LL / 65535.0L; }},
  };
}

// The whole block is one data byte of which two bits have rows: 0x80 is row 100 and 0x02 is row
// 101. An answer one byte short therefore writes nothing at all.
RefRows Me17971Block06() {
  RefRows r;
  Bits(r, 100, 3, {0x80, 0x02});
  return r;
}

// Rows 102 to 115: four words from offset 18, four signed bytes from offset 26, two plain bytes
// and four flags of byte 32. The signed bytes use Signed255, so 0x80 gives -95.3 and 0xFF gives 0.
RefRows Me17971Block07() {
  RefRows r;
  for (int i = 0; i < 4; ++i) {
    r.push_back({102 + i, [i](const Answer& a) { return a.W(18 + 2 * i) * 40LL / 65535.0L; }});
  }
  for (int i = 0; i < 4; ++i) {
    r.push_back({106 + i, [i](const Answer& a) { return Signed255(a.b(26 + i)) * 95.3L / 127; }});
  }
  // The scale is that of Temperature but without its offset of -49, so a zero byte gives 0 here.
  // Calling Temperature instead would lower both rows by 49.
  r.push_back({110, [](const Answer& a) { return a.b(30) * 191.4L / 255; }});
  r.push_back({111, [](const Answer& a) { return a.b(31) * 191.4L / 255; }});
  Bits(r, 112, 32, {0x08, 0x04, 0x02, 0x01});
  return r;
}

// Rows 116 to 126, the last of the ME17.9.71 table. Only bit 0x10 of byte 4 has a row.
RefRows Me17971Block0B() {
  RefRows r;
  HighBitFirst(r, 116, 3);
  Bits(r, 124, 4, {0x10});
  r.push_back({125, [](const Answer& a) -> long double { return a.b(5); }});
  // The range is centred on zero: word 0 gives -25 and 0xFFFF gives 50 - 25 = 25.
  r.push_back({126, [](const Answer& a) { return a.W(6) * 50LL / 65535.0L - 25; }});
  return r;
}

// ---- UAZ ----

RefRows UazClimate() {
  // Sixteen rows from bytes 2 to 19, in which bytes 8 and 14 feed no row. That is why the second
  // loop starts at offset 9 and not 8, and why row 11 reads byte 15.
  RefRows r = {{0, [](const Answer& a) { return a.b(2) / 10.0L; }}};
  for (int i = 0; i < 5; ++i) {
    r.push_back({1 + i, [i](const Answer& a) -> long double { return a.b(3 + i); }});
  }
  for (int i = 0; i < 5; ++i) {
    r.push_back({6 + i, [i](const Answer& a) -> long double { return a.b(9 + i); }});
  }
  // Whole-number bytes with an offset of 61: a zero byte reads as -61, and byte 61 as 0.
  r.push_back({11, [](const Answer& a) -> long double { return a.b(15) - 61; }});
  r.push_back({12, [](const Answer& a) -> long double { return a.b(16) - 61; }});
  for (int i = 0; i < 3; ++i) {
    r.push_back({13 + i, [i](const Answer& a) -> long double { return a.b(17 + i); }});
  }
  return r;
}

// Byte 2 carries two kinds of data: five single flags for rows 0 to 4 and, in the bits between
// them, a three-bit number for row 5. The rest of the block is one byte a row up to byte 9.
RefRows UazBody30() {
  RefRows r;
  Bits(r, 0, 2, {0x80, 0x40, 0x20, 0x10, 0x01});
  // Bits 1 to 3 moved down by one place, which gives 0 to 7: a byte of 0x0A gives 10 / 2 = 5.
  // Unlike the flag rows, this row does not keep the masked value.
  r.push_back({5, [](const Answer& a) -> long double { return (a.b(2) & 0x0E) / 2; }});
  for (int i = 0; i < 3; ++i) {
    r.push_back({6 + i, [i](const Answer& a) -> long double { return a.b(3 + i); }});
  }
  r.push_back({9, [](const Answer& a) { return a.b(6) * 24.5L / 255; }});
  r.push_back({10, [](const Answer& a) { return a.b(7) * 20.4L / 255; }});
  r.push_back({11, [](const Answer& a) { return a.b(8) * 24.5L / 255; }});
  r.push_back({12, [](const Answer& a) { return a.b(9) * 20.4L / 255; }});
  return r;
}

// Rows 13 to 23 follow on from the 30 block. Bit 0x08 of byte 3 has no row, so row 18 is bit 0x04
// and the seven flags end at row 20.
RefRows UazBody65() {
  RefRows r = {{13, [](const Answer& a) -> long double { return a.b(2); }}};
  Bits(r, 14, 3, {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01});
  for (int i = 0; i < 3; ++i) {
    r.push_back({21 + i, [i](const Answer& a) -> long double { return a.b(4 + i); }});
  }
  return r;
}

// Rows 24 to 26 all come from byte 6, the last of the seven bytes, so they are present or absent
// together.
RefRows UazBodyRoutine11() {
  RefRows r;
  Bits(r, 24, 6, {0x80, 0x40, 0x20});
  return r;
}

// Rows 27 to 37. These flags are listed from the low bit up, the opposite of the other blocks of
// this unit, and bits 0x02, 0x10 and 0x20 of byte 2 have no row. The last two rows scale a full
// byte to 24.5 and 20.4.
RefRows UazBodyRoutine10() {
  RefRows r;
  Bits(r, 27, 2, {0x01, 0x04, 0x08, 0x40, 0x80});
  Bits(r, 32, 3, {0x01, 0x02, 0x04, 0x08});
  r.push_back({36, [](const Answer& a) { return a.b(4) * 24.5L / 255; }});
  r.push_back({37, [](const Answer& a) { return a.b(5) * 20.4L / 255; }});
  return r;
}

// One block of one decoder, its rows written out as formulas over the answer.
using BlockCase = testing::BlockCase<RefRows>;

// Joins two row sets, for a block whose rows are not one unbroken run. The first set is taken by
// value, so inserting into it leaves the caller's set alone.
std::set<std::size_t> Union(std::set<std::size_t> a, const std::set<std::size_t>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Each case lists name, ECU type, answer head, full length, reference rows and the rows to be
// flagged. The length must be the highest byte read plus one: a larger number would make the
// short-answer test fail, a smaller one would leave rows unwritten in the full-length test. ECU
// types that share a layout share its reference function, so a change there affects several cases.
std::vector<BlockCase> BlockCases() {
  // Rows(first, last) includes both ends: rows(0, 93) stands for 94 rows. An end one too low fails
  // the comparison of the received flags.
  const auto rows = DecoderHarness::Rows;
  std::vector<BlockCase> cases = {
      {"Me1797Euro3_61_01", 200, {0x61, 0x01}, 119, Me1797Euro3(), rows(0, 93)},
      {"Me1797Euro3Uaz_61_01", 300, {0x61, 0x01}, 119, Me1797Euro3(), rows(0, 93)},
      {"Me1797Euro4_61_01", 204, {0x61, 0x01}, 131, Me1797Euro4(), rows(0, 100)},
      {"Me1797Euro4Uaz_61_01", 303, {0x61, 0x01}, 131, Me1797Euro4(), rows(0, 100)},
      {"Mikas103_61_01", 201, {0x61, 0x01}, 43, Mikas01(false), rows(0, 33)},
      {"Mikas103_61_E0", 201, {0x61, 0xE0}, 50, MikasE0(false), rows(34, 43)},
      {"Mikas103_61_E2", 201, {0x61, 0xE2}, 26,
       MikasE2(44, {2, 6, 10, 12, 14, 16, 18, 20, 24}, {45, 4}), rows(44, 53)},
      {"Mikas103Uaz_61_E2", 301, {0x61, 0xE2}, 26,
       MikasE2(44, {2, 6, 10, 12, 14, 16, 18, 20, 24}, {45, 4}), rows(44, 53)},
      {"Mikas103Zaz_61_E2", 401, {0x61, 0xE2}, 26,
       MikasE2(44, {2, 6, 10, 12, 14, 16, 18, 20, 24}, {45, 4}), rows(44, 53)},
      {"Mikas103Plus_61_01", 402, {0x61, 0x01}, 43, Mikas01(false), rows(0, 33)},
      {"Mikas103Plus_61_E0", 402, {0x61, 0xE0}, 50, MikasE0(false), rows(34, 43)},
      {"Mikas103Plus_61_E2", 402, {0x61, 0xE2}, 22,
       MikasE2(44, {2, 4, 6, 10, 12, 14, 18}, {51, 20}), rows(44, 51)},
      {"Mikas76_61_01", 400, {0x61, 0x01}, 53, Mikas01(true), rows(0, 37)},
      {"Mikas76_61_E0", 400, {0x61, 0xE0}, 50, MikasE0(true), rows(38, 42)},
      {"Mikas76_61_E2", 400, {0x61, 0xE2}, 28,
       MikasE2(43, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}, {-1, 0}), rows(43, 55)},
      {"Mikas76Izh_61_E2", 500, {0x61, 0xE2}, 28,
       MikasE2(43, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}, {-1, 0}), rows(43, 55)},
      {"Mikas11Euro2_61_01", 202, {0x61, 0x01}, 63, Mikas11Block01(false), rows(0, 34)},
      {"Mikas11Euro2_61_03", 302, {0x61, 0x03}, 18, Mikas11Block03(false), rows(35, 42)},
      {"GazType203_61_01", 203, {0x61, 0x01}, 66, Mikas11Block01(true),
       Union(rows(0, 34), rows(46, 47))},
      {"GazType203_61_03", 203, {0x61, 0x03}, 24, Mikas11Block03(true), rows(35, 45)},
      {"UazClimate_61_01", 320, {0x61, 0x01}, 20, UazClimate(), rows(0, 15)},
      {"Me17971Euro5_62_F4_01", 205, {0x62, 0xF4, 0x01}, 82, Me17971Block01(), rows(0, 79)},
      {"Me17971Euro5_62_10_02", 205, {0x62, 0x10, 0x02}, 38, Me17971Block02(), rows(80, 85)},
      {"Me17971Euro5_62_00_03", 205, {0x62, 0x00, 0x03}, 28, Me17971Block03(), rows(86, 99)},
      {"Me17971Euro5_62_20_06", 205, {0x62, 0x20, 0x06}, 4, Me17971Block06(), rows(100, 101)},
      {"Me17971Euro5_62_F4_07", 205, {0x62, 0xF4, 0x07}, 33, Me17971Block07(), rows(102, 115)},
      {"Me17971Euro5_62_10_0B", 205, {0x62, 0x10, 0x0B}, 8, Me17971Block0B(), rows(116, 126)},
      {"UazBody_61_30", 330, {0x61, 0x30}, 10, UazBody30(), rows(0, 12)},
      {"UazBody_61_65", 330, {0x61, 0x65}, 7, UazBody65(), rows(13, 23)},
      {"UazBody_71_11", 330, {0x71, 0x11}, 7, UazBodyRoutine11(), rows(24, 26)},
      {"UazBody_71_10", 330, {0x71, 0x10}, 6, UazBodyRoutine10(), rows(27, 37)},
  };
  return cases;
}

// Byte patterns for the data bytes: all set (0xFF, the signed forms' zero of S255), the sign
// bit alone (0x80), and a spread of values.
struct Pattern {
  const char* name;
  // Gives the value for the byte at offset k. A plain function pointer is enough because the
  // lambdas below capture nothing.
  std::uint8_t (*byteAt)(std::size_t k);
};
// The two constant patterns reach the sign and full-scale limits but cannot show a wrong offset or
// swapped bytes, since all bytes are equal. The spread can: 37 is odd, so k * 37 + 11 modulo 256
// differs for any two offsets less than 256 apart. Offset 2 gives 85 and offset 3 gives 122.
const Pattern Patterns[] = {
    {"all 0xFF", [](std::size_t) -> std::uint8_t { return 0xFF; }},
    {"all 0x80", [](std::size_t) -> std::uint8_t { return 0x80; }},
    {"spread",
     [](std::size_t k) -> std::uint8_t { return static_cast<std::uint8_t>(k * 37 + 11); }},
};

// The written rows and the received flags are compared as whole sets, so a row too many fails just
// like a missing one.
TEST(RusOtherBlocks, EveryRowFollowsItsFormulaAndEachBlockFlagsItsRun) {
  for (const BlockCase& c : BlockCases()) {
    for (const Pattern& pattern : Patterns) {
      SCOPED_TRACE(std::string(c.name) + ", " + pattern.name);
      PayloadBuilder builder({});
      for (std::size_t k = 0; k < c.head.size(); ++k) builder.Set(k, c.head[k]);
      // The pattern starts after the head, because overwriting the service or block byte would
      // make the decoder ignore the answer.
      for (std::size_t k = c.head.size(); k < c.length; ++k) builder.Set(k, pattern.byteAt(k));
      const auto answer = builder.Build();
      // A new harness for each pattern keeps rows written by the pattern before from hiding a row
      // that this answer fails to write.
      DecoderHarness harness;
      harness.Decode(c.type, answer);
      std::set<std::size_t> expectedWritten;
      for (const RefRow& ref : c.rows) {
        expectedWritten.insert(static_cast<std::size_t>(ref.row));
        // The reference is computed in long double and rounded to float once. The comparison
        // allows a few units in the last place, as the decoder may take its steps in another
        // order.
        EXPECT_FLOAT_EQ(harness.Row(ref.row), static_cast<float>(ref.value(answer)))
            << "row " << ref.row;
      }
      EXPECT_EQ(harness.WrittenRows(), expectedWritten);
      EXPECT_EQ(harness.ReceivedRows(), c.received);
    }
  }
}

// One byte short of the block: the rows that read the last byte are neither written nor flagged,
// every other row is.
TEST(RusOtherBlocks, AnswerOneByteShortLeavesOnlyTheRowsOfTheLastByte) {
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE(c.name);
    PayloadBuilder builder({});
    for (std::size_t k = 0; k < c.head.size(); ++k) builder.Set(k, c.head[k]);
    // The data bytes stay zero here, since only the presence of a row matters and not its value.
    builder.Length(c.length - 1);
    DecoderHarness harness;
    harness.Decode(c.type, builder.Build());
    const auto written = harness.WrittenRows();
    // The strict comparison holds only if some row reads the last byte, which ties this test to
    // exact lengths in BlockCases. Where every row needs that byte, as in the 71 11 block, the
    // written set is empty.
    EXPECT_LT(written.size(), c.rows.size()) << "some row reads the block's last byte";
    for (std::size_t row : written) EXPECT_TRUE(harness.Received(row)) << row;
  }
}


// Single values worked out by hand and compared exactly, independent of the reference formulas. A
// mistake made both in the decoder table and in its reference copy would still show up here.
TEST(RusOtherValues, EdgeCases) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Most inputs are chosen so that a likely slip changes the result. Row 4 is 0x60 * 0.75 - 48 =
  // 24, and row 20 takes 0x8000 as -32768 and gives -100. For type 202, bytes 0x00 0x02 in row 14
  // are 512 / 128 = 4, while the other byte order would give 2 / 128. Row 41 appears for types 400
  // and 401 because their E0 layouts differ.
  const std::vector<Case> cases = {
      {"Me1797Euro3Row4", 200, Block(0x01, 119).Set(10, 0x60).Set(13, 0x10), 4, 24.0f},
      {"Me1797Euro3Row7", 200, Block(0x01, 119).Set(10, 0x60).Set(13, 0x10), 7, 12.0f},
      {"Me1797Euro3Row7S255OfFF", 200, Block(0x01, 119).Set(13, 0xFF), 7, 0.0f},
      {"Me1797Euro3Row7S255Of80", 200, Block(0x01, 119).Set(13, 0x80), 7, -95.25f},
      {"Me1797Euro3Row16FullScale", 200, Block(0x01, 119).Set(27, 0xFF).Set(28, 0xFF), 16,
       static_cast<float>(65535.0L * 41942 / 6553600)},
      {"Me1797Euro3Row20Negative", 200, Block(0x01, 119).Set(35, 0x80).Set(36, 0x00), 20, -100.0f},
      {"Me1797Euro3Row24PlusHalf", 200, Block(0x01, 119).Set(41, 0x80), 24, 1.0f},
      {"Me1797Euro3Row64", 200, Block(0x01, 119).Set(118, 0x2A), 64, 42.0f},
      {"Me1797Euro3Row85Bit80OfB107", 200, Block(0x01, 119).Set(107, 0xC0), 85, 128.0f},
      {"Me1797Euro4Row63", 204, Block(0x01, 131).Set(120, 0xFF), 63, 100.0f},
      {"Me1797Euro4Row64", 204, Block(0x01, 131).Set(121, 0x80).Set(122, 0x00), 64, 51.16f},
      {"Me1797Euro4Row65", 204, Block(0x01, 131).Set(126, 0x03), 65, 48.0f},
      {"Me1797Euro4Row66", 204, Block(0x01, 131).Set(127, 0x40).Set(128, 0x00), 66, 80.0f},
      {"Me1797Euro4Row67", 204, Block(0x01, 131).Set(129, 0x01).Set(130, 0x80), 67, 1.5f},
      {"Me1797Euro4Row68FromB119", 204, Block(0x01, 131).Set(119, 3), 68, 3.0f},
      {"Me1797Euro4Row69FromB125", 204, Block(0x01, 131).Set(125, 4), 69, 4.0f},
      {"Me1797Euro4Row70FromB117", 204, Block(0x01, 131).Set(117, 5), 70, 5.0f},
      {"Me1797Euro4Row71FromB118", 204, Block(0x01, 131).Set(118, 6), 71, 6.0f},
      {"Me1797Euro4Row100Bit80OfB116", 204, Block(0x01, 131).Set(116, 0x80), 100, 128.0f},
      {"Mikas103Row2Negative", 201, Block(0x01, 43).Set(22, 0xFF).Set(23, 0xF6), 2, -1.0f},
      {"Mikas103Row6MinusForty", 201, Block(0x01, 43).Set(30, 0x00), 6, -40.0f},
      {"Mikas103Row45Wide", 201, Block(0xE2, 26).Set(4, 0xFF).Set(5, 0xFF), 45,
       static_cast<float>(65535.0L * 1472 / 65536)},
      {"Mikas103Row53FromW24", 201, Block(0xE2, 26).Set(24, 0x01).Set(25, 0x00), 53, 1.25f},
      {"Mikas103Row52Type301", 301, Block(0xE2, 26).Set(20, 0x02).Set(21, 0x00), 52, 2.5f},
      {"Mikas103PlusRow51Wide", 402, Block(0xE2, 22).Set(20, 0xFF).Set(21, 0xFF), 51,
       static_cast<float>(65535.0L * 1472 / 65536)},
      {"Mikas103PlusRow50FromW18", 402, Block(0xE2, 22).Set(18, 0x01).Set(19, 0x00), 50, 1.25f},
      {"Mikas76Row55FromW26", 500, Block(0xE2, 28).Set(26, 0x02).Set(27, 0x00), 55, 2.5f},
      {"Mikas76Row41E0", 400, Block(0xE0, 50).Set(46, 0x01).Set(47, 0x00), 41, 1.25f},
      {"Mikas103Row41E0", 401, Block(0xE0, 50).Set(45, 25), 41, 2.5f},
      {"Mikas11Row14LowByteFirst", 202, Block(0x01, 63).Set(35, 0x00).Set(36, 0x02), 14, 4.0f},
      {"Mikas11Row15LowByteFirst", 202, Block(0x01, 63).Set(37, 0x02).Set(38, 0x01), 15, 129.0f},
      {"Mikas11Row16LowByteFirst", 202, Block(0x01, 63).Set(39, 0x80).Set(40, 0x00), 16, 1.0f},
      {"Mikas11Row17LowByteFirst", 202, Block(0x01, 63).Set(41, 0x34).Set(42, 0x12), 17, 4660.0f},
      {"Mikas11Row23SignedLow", 302, Block(0x01, 63).Set(53, 0xFC).Set(54, 0xFF), 23, -3.0f},
      {"Mikas11Row42TimesFour", 202, Block(0x03, 18).Set(16, 0xFF).Set(17, 0xFF), 42, 262140.0f},
      {"GazType203Row46", 203, Block(0x01, 66).Set(64, 0xE8).Set(65, 0x03), 46, 1.0f},
      {"GazType203Row44", 203, Block(0x03, 24).Set(20, 0x10).Set(21, 0x00), 44, 64.0f},
      {"UazClimateRow11", 320, Block(0x01, 20).Set(15, 0x00), 11, -61.0f},
      {"UazClimateRow6FromB9", 320, Block(0x01, 20).Set(9, 77), 6, 77.0f},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.Row(c.row), c.value) << c.name;
  }
}

// Bytes 119 to 130 are where the Me1797Euro4 layout has rows 63 to 69. Type 200 must not pick them
// up from a longer answer, so a 255-byte answer and an exact one with the same first 119 bytes
// must give the same table.
TEST(RusOtherBlocks, Me1797Euro3ReadsNothingPastByte118) {
  PayloadBuilder full = Block(0x01, 255);
  PayloadBuilder exact = Block(0x01, 119);
  for (std::size_t k = 2; k < 255; ++k) {
    const auto value = static_cast<std::uint8_t>(k * 53 + 7);
    full.Set(k, value);
    // Both answers get the same bytes up to offset 118, so any difference between the two tables
    // can only come from the tail.
    if (k < 119) exact.Set(k, value);
  }
  DecoderHarness withTail;
  withTail.Decode(200, full.Build());
  DecoderHarness withoutTail;
  withoutTail.Decode(200, exact.Build());
  EXPECT_EQ(withTail.WrittenRows(), DecoderHarness::Rows(0, 93));
  EXPECT_EQ(withTail.ReceivedRows(), DecoderHarness::Rows(0, 93));
  // The loop covers the whole table and not just rows 0 to 93, so a stray write to a row of
  // another block is found too.
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    EXPECT_EQ(withTail.Row(row), withoutTail.Row(row)) << row;
  }
}

// The 01 block of type 203 fills rows 0 to 34 and 46 to 47 and must leave the gap between them
// unflagged. Flagging one run from 0 to 47 would show rows 35 to 45 as received before their block
// has arrived.
TEST(RusOtherBlocks, GazType203FlagsTheRowsOfEachBlockOnly) {
  DecoderHarness harness;
  harness.Decode(203, Block(0x01, 66).Build());
  for (std::size_t row = 35; row <= 45; ++row) EXPECT_FALSE(harness.Received(row)) << row;
  EXPECT_TRUE(harness.Received(46));
  EXPECT_TRUE(harness.Received(47));
  // The same harness is used again on purpose: flags add up over answers, so the 03 block closes
  // the gap and rows 0 to 47 are all flagged.
  harness.Decode(203, Block(0x03, 24).Build());
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(0, 47));
}

// The answer has the 24 bytes of the type 203 block, enough for rows 43 to 45. Type 202 must still
// stop at row 42, so the ECU type decides and not the length.
TEST(RusOtherBlocks, Mikas11Euro2Block03StopsAtRow42) {
  DecoderHarness harness;
  harness.Decode(202, Block(0x03, 24).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(35, 42));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(35, 42));
}

// Every ECU type of these decoders.
constexpr std::array<std::int32_t, 16> RusOtherTypes = {200, 201, 202, 203, 204, 205, 300, 301,
                                                        302, 303, 320, 330, 400, 401, 402, 500};

TEST(RusOtherCodes, Answer58ListsCodesAndAnEmptyListEmptiesTheShownList) {
  for (std::int32_t type : RusOtherTypes) {
    if (type == 205) continue;  // lists its codes from answer 59
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"0300 Пропуски воспламенения", "0301 Пропуски в цилиндре 1"};
    // After the count come records of three bytes: two for the code and one for the status. Status
    // 0xE0 gives the prefix MSA and 0x00 a blank one. Code 0300 takes its line from dtcTexts,
    // while 0171 is not listed there and gets the fallback text.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x03, 0x00, 0xE0, 0x01, 0x71, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 0300 Пропуски воспламенения",
                                        " : 0171 - Неизвестная ошибка"}));
    // A count of zero still counts as a list: it clears the shown codes and leaves nothing in the
    // staging list.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty());
    EXPECT_TRUE(harness.display.stagingCodes.empty());
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

// One harness receives a series of answers that no decoder here may act on. The code list and the
// command state are filled beforehand, because clearing them would go unnoticed if they started
// out empty.
TEST(RusOtherCodes, OtherAnswersChangeNothing) {
  for (std::int32_t type : RusOtherTypes) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.display.shownCodes = {"MSA : 0300"};
    harness.commandState = 11;
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "ABC").Build());
    harness.Decode(type, PayloadBuilder({0x70, 0x42, 0x01, 0x50}).Build());
    harness.Decode(type, PayloadBuilder({0x6F, 0x00, 0x42, 0x01, 0x50}).Build());
    // 140 bytes is longer than the longest block, 131 bytes, so these answers can only be ignored
    // for their block number and not for being too short.
    harness.Decode(type, Block(0x02, 140).Build());
    harness.Decode(type, Block(0xE1, 140).Build());
    // Seven bytes would be enough for either known 71 block, 11 or 10, so only the number 0x12
    // keeps this answer out.
    harness.Decode(type, PayloadBuilder({0x71, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Build());
    harness.Decode(type, PayloadBuilder({0x62, 0xF1, 0x04}).Length(140).Build());
    // Each decoder lists codes from one answer only.
    if (type != 205) {
      harness.Decode(type, PayloadBuilder({0x59, 0x02, 0x03, 0x00, 0x00, 0xE0}).Build());
    } else {
      harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0x00, 0xE0}).Build());
    }
    EXPECT_EQ(harness.ReceivedRows(), std::set<std::size_t>{});
    for (std::size_t row = 0; row < ParamTableSize; ++row) {
      // ASSERT ends the test at the first changed row, which avoids a failure line for each
      // remaining row of the table.
      ASSERT_EQ(harness.Row(row), DecoderHarness::Untouched) << row;
    }
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"MSA : 0300"});
    EXPECT_EQ(harness.display.identification[0], "");
    EXPECT_EQ(harness.display.ioValue, "");
    EXPECT_EQ(harness.commandState, 11);
  }
}


// Full-scale words in the rows with the largest factors. In row 55 the product 65535 * 393210 =
// 25769017350 exceeds even an unsigned 32-bit integer, so 32-bit arithmetic would give a wrong
// value instead of 393210.
TEST(RusOtherValues, Me17971Euro5ProductsNeverWrap) {
  DecoderHarness harness;
  PayloadBuilder block01({0x62, 0x10, 0x01});
  block01.Length(82).Set(56, 0xFF).Set(57, 0xFF);
  harness.Decode(205, block01.Build());
  EXPECT_EQ(harness.Row(55), 393210.0f);
  PayloadBuilder block03({0x62, 0x10, 0x03});
  // Rows 95 and 97 form 65535 * 131070 = 8589672450 before the division, again more than 32 bits
  // hold.
  block03.Length(28).Set(18, 0xFF).Set(19, 0xFF).Set(22, 0xFF).Set(23, 0xFF);
  harness.Decode(205, block03.Build());
  EXPECT_EQ(harness.Row(95), 131070.0f);
  EXPECT_EQ(harness.Row(97), 131070.0f);
}

// The type 205 counterpart of EdgeCases, apart because its answers start with 62 and a two-byte
// identifier.
TEST(RusOtherValues, Me17971Euro5EdgeValues) {
  struct Case {
    const char* name;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Builds an answer of full block length whose data bytes are zero, so each case sets only the
  // bytes its row reads. Row80Offset sets none and thus shows the bare offset of -3.812.
  const auto block = [](std::uint8_t low, std::size_t length) {
    PayloadBuilder answer({0x62, 0x10, low});
    answer.Length(length);
    return answer;
  };
  // The expected values sit at the ends of the ranges. Row 4 turns 0x80 into -127 * 95.3 / 127 =
  // -95.3, row 6 reads 0x8001 as -32767 and gives -800, and row 126 gets the full-scale word, 50 -
  // 25 = 25. Rows 57 and 64 fix the high-bit-first order of byte 62.
  const std::vector<Case> cases = {
      {"Row1Coldest", block(0x01, 82).Set(5, 0x00), 1, -49.0f},
      {"Row1Hottest", block(0x01, 82).Set(5, 0xFF), 1, static_cast<float>(191.4L - 49)},
      {"Row4S255OfFF", block(0x01, 82).Set(9, 0xFF), 4, 0.0f},
      {"Row4S255Of80", block(0x01, 82).Set(9, 0x80), 4, -95.3f},
      {"Row6Negative", block(0x01, 82).Set(12, 0x80).Set(13, 0x01), 6, -800.0f},
      {"Row10Offset", block(0x01, 82).Set(20, 0x00), 10, 0.5f},
      {"Row30Bit40OfB52", block(0x01, 82).Set(52, 0x40), 30, 64.0f},
      {"Row57Bit80OfB62", block(0x01, 82).Set(62, 0x80), 57, 128.0f},
      {"Row64Bit01OfB62", block(0x01, 82).Set(62, 0x01), 64, 1.0f},
      {"Row80Offset", block(0x02, 38), 80, -3.812f},
      {"Row101Bit02", block(0x06, 4).Set(3, 0x02), 101, 2.0f},
      {"Row124Bit10OfB4", block(0x0B, 8).Set(4, 0x10), 124, 16.0f},
      {"Row126Midscale", block(0x0B, 8).Set(6, 0xFF).Set(7, 0xFF), 126, 25.0f},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(205, c.answer.Build());
    EXPECT_EQ(harness.Row(c.row), c.value) << c.name;
  }
}

// Only the identifier's low byte selects the block.
TEST(RusOtherBlocks, Me17971Euro5MatchesTheLowIdentifierByteOnly) {
  for (std::uint8_t low : {0x01, 0x02, 0x03, 0x06, 0x07, 0x0B}) {
    // The cast makes the trace print a number, since a uint8_t would be printed as a character.
    SCOPED_TRACE(int(low));
    DecoderHarness first;
    DecoderHarness second;
    PayloadBuilder a({0x62, 0x10, low});
    PayloadBuilder b({0x62, 0x20, low});
    // 82 bytes is the length of the longest block of this type, so one loop fills every block
    // completely and the shorter ones leave the tail unread.
    for (std::size_t k = 3; k < 82; ++k) {
      a.Set(k, static_cast<std::uint8_t>(k * 29 + 3));
      b.Set(k, static_cast<std::uint8_t>(k * 29 + 3));
    }
    first.Decode(205, a.Build());
    second.Decode(205, b.Build());
    // Without this check two decodes that both wrote nothing would compare as equal and pass.
    EXPECT_FALSE(first.WrittenRows().empty());
    EXPECT_EQ(first.WrittenRows(), second.WrittenRows());
    EXPECT_EQ(first.ReceivedRows(), second.ReceivedRows());
    for (std::size_t row = 0; row < ParamTableSize; ++row) {
      EXPECT_EQ(first.Row(row), second.Row(row));
    }
  }
  DecoderHarness harness;
  // Here the high byte is 0x01, a valid block number, but the low byte 0x04 is not, so nothing may
  // be written. The next answer has a valid number under service 61, which this type does not
  // read.
  harness.Decode(205, PayloadBuilder({0x62, 0x01, 0x04}).Length(82).Build());
  harness.Decode(205, PayloadBuilder({0x61, 0x01}).Length(82).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// Three header bytes come first and then records of four: two code bytes, one byte that does not
// appear in the line, and the status. The harness is kept throughout, so each step also shows that
// the list before it was replaced.
TEST(RusOtherCodes, Me17971Euro5Answer59WithoutEmptyLine) {
  DecoderHarness harness;
  harness.dtcTexts = {"0300 Пропуски воспламенения"};
  // Of the three records the middle one, AAAA, is skipped in spite of its status 0x80 and leaves
  // no blank line between the other two. Status 0x20 gives the prefix A and 0x00 a blank one.
  harness.Decode(205, PayloadBuilder({0x59, 0x02, 0xFF, 0x03, 0x00, 0x00, 0x20, 0xAA, 0xAA,
                                      0x00, 0x80, 0x01, 0x71, 0x00, 0x00})
                          .Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"A : 0300 Пропуски воспламенения",
                                      " : 0171 - Неизвестная ошибка"}));
  harness.Decode(205, PayloadBuilder({0x59, 0x02, 0xFF}).Build());
  EXPECT_TRUE(harness.display.shownCodes.empty()) << "length 3 lists no code";

  // Puts one code back on display, so that the empty list expected next must come from the decoder
  // clearing it.
  harness.Decode(205, PayloadBuilder({0x59, 0x02, 0xFF, 0x03, 0x00, 0x00, 0xA0}).Build());
  ASSERT_EQ(harness.display.shownCodes.size(), 1u);
  // Both records have status 0xE0, so they are dropped for their code, 0000 or AAAA, and not for
  // their status. An answer left with no code empties the display just like one without records.
  harness.Decode(205, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xE0, 0xAA, 0xAA, 0x00,
                                      0xE0})
                          .Build());
  EXPECT_TRUE(harness.display.shownCodes.empty()) << "only 0000 and AAAA records";
  EXPECT_TRUE(harness.display.stagingCodes.empty());
}

TEST(RusOtherValues, UazBodyDoorStateIsBitsOneToThree) {
  struct Case {
    std::uint8_t b2;
    float row5;
  };
  // 0x0E sets just the three bits and gives 7. 0xF1 sets all the others and gives 0, which proves
  // that the neighbouring flags do not leak into row 5.
  for (const Case& c :
       {Case{0x00, 0}, Case{0x02, 1}, Case{0x0E, 7}, Case{0xF1, 0}, Case{0x0A, 5}}) {
    DecoderHarness harness;
    harness.Decode(330, PayloadBuilder({0x61, 0x30}).Length(10).Set(2, c.b2).Build());
    EXPECT_EQ(harness.Row(5), c.row5) << int(c.b2);
  }
}

}  // namespace
}  // namespace kovir::rus_other_test
