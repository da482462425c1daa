/*
 * Feeds built answers to the decoders by ECU type number and compares the parameter rows, the
 * received flags and the shown trouble codes with expectations kept here, apart from the decoders'
 * own tables. The RefRows functions pair row numbers with formulas; BlockCases joins them with a
 * type, an answer head and a length, and two tests walk that list, one with full answers and one a
 * byte short. EdgeCases pins single values worked out by hand, so a mistake made alike in a
 * decoder and its formula can still show. Rows and flags stay in a harness between Decode calls,
 * so independent answers get a new one.
 */
#include "diagnostics/decoders/russian/unit_rus_other.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

// The formulas of each block written out a second time, row by row, so that every table row is
// checked against its formula on several byte patterns.
using Formula = std::function<long double(const Answer&)>;
// Pairs a parameter row with the formula for its value. The formula works in long double and the
// test narrows the result to float once at the end, which keeps rounding in the reference below
// the tolerance of EXPECT_FLOAT_EQ.
struct RefRow {
  // Index into the whole parameter table, not into the block: the rows of a Mikas E0 block start
  // at 34 or 38, after those of block 01.
  int row;
  Formula value;
};
using RefRows = std::vector<RefRow>;

// Signed byte in which both 0x00 and 0xFF mean zero, with a range of -127 to 127. 0x80 gives 128 -
// 255 = -127, so a row scaled by 0.75 shows -95.25. A plain cast to a signed byte would give -128
// here and -1 for 0xFF.
long double Signed255(int x) { return x < 128 ? x : x - 255; }

// Adds one row per mask, numbered upwards from firstRow in list order, all from byte k. A row
// holds the masked byte, not 0 or 1: mask 0x80 on 0xC0 gives 128. A mask left out of the list uses
// up no row number, so the masks after it move down by one row.
void Bits(RefRows& r, int firstRow, int k, std::initializer_list<int> masks) {
  int row = firstRow;
  for (int mask : masks) {
    // Captures k and mask by value, because the formula runs long after this loop and its
    // variables are gone.
    r.push_back({row++, [k, mask](const Answer& a) -> long double { return a.b(k) & mask; }});
  }
}
// The masks run from the lowest bit to the highest, so bit n lands in row firstRow + n.
void AllBits(RefRows& r, int firstRow, int k) {
  Bits(r, firstRow, k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

// ---- Bosch ME17.9.7 ----

RefRows Me1797Shared() {
  // Rows 0 to 62, common to both ME17.9.7 layouts. W joins two bytes with the high byte first and
  // SW reads the same pair as signed, so 0x80 0x00 in row 20 gives -32768 * 100 / 32768 = -100.
  // The LL factors keep products in 64 bits: row 16 at full scale is 65535 * 41942 = 2748668970,
  // more than a 32-bit int can hold.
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

RefRows Me1797Euro3() {
  RefRows r = Me1797Shared();
  // Rows 63 and 64 read the last two bytes of this layout. Byte 118 is the highest one used, which
  // is why the block needs 119 bytes.
  r.push_back({63, [](const Answer& a) -> long double { return a.b(117); }});
  r.push_back({64, [](const Answer& a) -> long double { return a.b(118); }});
  AllBits(r, 65, 48);
  Bits(r, 73, 65, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  // Mask 0x40 of byte 107 has no row, so 0x20 is row 84 and 0x80 follows at once as row 85.
  Bits(r, 79, 107, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
  AllBits(r, 86, 116);
  return r;
}

RefRows Me1797Euro4() {
  RefRows r = Me1797Shared();
  // From here the numbering departs from Euro 3: seven more values come in, bytes 117 and 118 move
  // from rows 63 and 64 to rows 70 and 71, and each bit row lies seven higher. Reading an answer
  // with the other layout would therefore put values in the wrong rows.
  r.push_back({63, [](const Answer& a) { return a.b(120) * 100 / 255.0L; }});
  // A half-scale word shows the factor: 0x8000 gives 32768 * 102.32 / 65536 = 51.16.
  r.push_back({64, [](const Answer& a) { return a.W(121) * 102.32L / 65536; }});
  r.push_back({65, [](const Answer& a) -> long double { return a.b(126) * 16; }});
  r.push_back({66, [](const Answer& a) { return a.W(127) * 320LL / 65536.0L; }});
  // This word covers bytes 129 and 130, the last ones read, so the block needs 131 bytes. 0x01
  // 0x80 is 384 and gives 1.5.
  r.push_back({67, [](const Answer& a) { return a.W(129) / 256.0L; }});
  r.push_back({68, [](const Answer& a) -> long double { return a.b(119); }});
  r.push_back({69, [](const Answer& a) -> long double { return a.b(125); }});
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
  // Rows 0 to 14 are the same for all the Mikas variants built here. Row 2 is signed, so 0xFF 0xF6
  // is -10 and gives -1.0; rows 6 and 7 carry an offset of 40, so a zero byte gives -40.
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
  // Bytes 14 and 15 have bits without a row: 0x20 and 0x40 in the first, 0x10, 0x20 and 0x80 in
  // the second. Row 20 is therefore mask 0x80, and row 25 is mask 0x40.
  Bits(r, 15, 14, {0x01, 0x02, 0x04, 0x08, 0x10, 0x80});
  Bits(r, 21, 15, {0x01, 0x02, 0x04, 0x08, 0x40});
  AllBits(r, 26, 16);
  // These four words reach byte 52, so the block grows from 43 to 53 bytes. They also take rows 34
  // to 37, which pushes the rows of blocks E0 and E2 up for this variant.
  if (mikas76) {
    r.push_back({34, [](const Answer& a) -> long double { return a.W(45); }});
    r.push_back({35, [](const Answer& a) -> long double { return a.W(47); }});
    r.push_back({36, [](const Answer& a) -> long double { return a.W(49); }});
    r.push_back({37, [](const Answer& a) -> long double { return a.W(51); }});
  }
  return r;
}

RefRows MikasE0(bool mikas76) {
  // Starts at row 38 because block 01 of this variant already fills 34 to 37. The same row number
  // has another source in the other layout: row 41 is W(46) * 1.25 / 256 here and b(45) / 10
  // below.
  if (mikas76) {
    return {
        {38, [](const Answer& a) { return a.W(18) / 10000.0L; }},
        {39, [](const Answer& a) -> long double { return a.W(32); }},
        {40, [](const Answer& a) { return a.W(34) / 10000.0L; }},
        {41, [](const Answer& a) { return a.W(46) * 1.25L / 256; }},
        {42, [](const Answer& a) -> long double { return a.W(48); }},
    };
  }
  // Starts at row 34, straight after block 01, and ends at row 43, so block E2 goes on from 44.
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
  RefRows r;
  int row = firstRow;
  for (int k : words) {
    // Leaves the wide row's number free for the row added after the loop. With firstRow 44 and
    // wide {45, 4}, word 2 gets row 44 and word 6 gets row 46. With {51, 20} the words fill rows
    // 44 to 50 and nothing is skipped.
    if (row == wide.first) ++row;
    // The step is 1.25 / 256, so 0x0100 gives 1.25 and 0x0200 gives 2.5. The capture of k by value
    // keeps each formula tied to its own word.
    r.push_back({row++, [k](const Answer& a) { return a.W(k) * 1.25L / 256; }});
  }
  // A negative row number means the block has no wide row, as for Mikas 7.6 with {-1, 0}. The test
  // in the loop cannot match it either, since rows only count up from firstRow.
  if (wide.first >= 0) {
    const int k = wide.second;
    r.push_back({wide.first, [k](const Answer& a) { return a.W(k) * 1472LL / 65536.0L; }});
  }
  return r;
}

// ---- Mikas 11 and type 203 ----

RefRows Mikas11Block01(bool type203) {
  // Words here are low byte first, the reverse of the Bosch and older Mikas blocks: 0x34 0x12 in
  // row 17 is 0x1234 = 4660. SWL is the signed form, so 0xFC 0xFF in row 23 is -4 and gives -3.0.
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
  // Flags take a whole byte each here, and only bit 0 counts: bytes 30 to 34 give rows 26 to 30,
  // byte 43 gives row 31 and bytes 57 to 59 give rows 32 to 34. A byte of 0xFF still gives 1.
  for (int i = 0; i < 5; ++i) Bits(r, 26 + i, 30 + i, {0x01});
  Bits(r, 31, 43, {0x01});
  for (int i = 0; i < 3; ++i) Bits(r, 32 + i, 57 + i, {0x01});
  // Type 203 reads bytes 63 to 65 as well, so its block needs 66 bytes instead of 63. The two rows
  // are 46 and 47 because 35 to 45 belong to block 03, which leaves block 01 with two separate
  // runs of rows.
  if (type203) {
    r.push_back({46, [](const Answer& a) { return a.WL(64) / 1000.0L; }});
    Bits(r, 47, 63, {0x01});
  }
  return r;
}

RefRows Mikas11Block03(bool type203) {
  // Rows carry on from 34, the last common row of block 01. Row 42 multiplies by 4, so a full word
  // gives 65535 * 4 = 262140, which a float still holds exactly.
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
  // Three further words take the block from 18 to 24 bytes and its rows up to 45, just below the
  // two extra rows that block 01 has for this type.
  if (type203) {
    r.push_back({43, [](const Answer& a) { return a.WL(18) * 1.25L / 256; }});
    r.push_back({44, [](const Answer& a) -> long double { return a.WL(20) * 4; }});
    r.push_back({45, [](const Answer& a) { return a.WL(22) * 1.25L / 256; }});
  }
  return r;
}

// ---- UAZ ----

RefRows UazClimate() {
  RefRows r = {{0, [](const Answer& a) { return a.b(2) / 10.0L; }}};
  for (int i = 0; i < 5; ++i) {
    r.push_back({1 + i, [i](const Answer& a) -> long double { return a.b(3 + i); }});
  }
  // Byte 8 feeds no row, so this run starts at byte 9 and row 6 is not the neighbour of row 5 in
  // the answer. Byte 14 is passed over in the same way before row 11.
  for (int i = 0; i < 5; ++i) {
    r.push_back({6 + i, [i](const Answer& a) -> long double { return a.b(9 + i); }});
  }
  // The offset is 61, so a byte covers -61 to 194.
  r.push_back({11, [](const Answer& a) -> long double { return a.b(15) - 61; }});
  r.push_back({12, [](const Answer& a) -> long double { return a.b(16) - 61; }});
  for (int i = 0; i < 3; ++i) {
    r.push_back({13 + i, [i](const Answer& a) -> long double { return a.b(17 + i); }});
  }
  return r;
}

// One block of one decoder: the answer's head, the length that carries every byte the block
// reads, what it writes and what it flags.
struct BlockCase {
  std::string name;
  // Selects the decoder through the harness. Several types can share one layout: 200 and 300 use
  // the same rows and length.
  std::int32_t type;
  std::vector<std::uint8_t> head;  // service and identifier bytes; data follow them
  // Must be exactly the highest byte read plus one. The short-answer test takes one byte away and
  // expects a row to go missing, so a length with room to spare would fail there.
  std::size_t length;
  RefRows rows;
  // Written as ranges of its own instead of being derived from `rows`, so a slip in the row
  // numbers of a formula list does not pass unnoticed.
  std::set<std::size_t> received;
};

// Takes `a` by value and merges into that copy. It is needed for block 01 of type 203, whose rows
// form two runs.
std::set<std::size_t> Union(std::set<std::size_t> a, const std::set<std::size_t>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

std::vector<BlockCase> BlockCases() {
  // Both ends of a range count: rows(0, 93) stands for 94 rows.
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
  };
  return cases;
}

// Byte patterns for the data bytes: all set (0xFF, the signed forms' zero of S255), the sign
// bit alone (0x80), and a spread of values.
struct Pattern {
  const char* name;
  std::uint8_t (*byteAt)(std::size_t k);
};
// The first two patterns make both bytes of a word equal, so they cannot reveal a swapped byte
// order; the spread can. It sets byte 2 to 85 and byte 3 to 122, so W(2) is 0x557A = 21882 and row
// 0 of ME17.9.7 gives 5470.5. As 37 is odd, values do not repeat within 256 bytes.
const Pattern Patterns[] = {
    {"all 0xFF", [](std::size_t) -> std::uint8_t { return 0xFF; }},
    {"all 0x80", [](std::size_t) -> std::uint8_t { return 0x80; }},
    {"spread", [](std::size_t k) -> std::uint8_t { return static_cast<std::uint8_t>(k * 37 + 11); }},
};

TEST(RusOtherBlocks, EveryRowFollowsItsFormulaAndEachBlockFlagsItsRun) {
  for (const BlockCase& c : BlockCases()) {
    for (const Pattern& pattern : Patterns) {
      SCOPED_TRACE(c.name + ", " + pattern.name);
      PayloadBuilder builder({});
      for (std::size_t k = 0; k < c.head.size(); ++k) builder.Set(k, c.head[k]);
      for (std::size_t k = c.head.size(); k < c.length; ++k) builder.Set(k, pattern.byteAt(k));
      const auto answer = builder.Build();
      // A new harness for each pattern keeps rows from the previous pattern from hiding one that
      // was not written this time.
      DecoderHarness harness;
      harness.Decode(c.type, answer);
      std::set<std::size_t> expectedWritten;
      for (const RefRow& ref : c.rows) {
        expectedWritten.insert(static_cast<std::size_t>(ref.row));
        EXPECT_FLOAT_EQ(harness.Row(ref.row), static_cast<float>(ref.value(answer)))
            << "row " << ref.row;
      }
      // The loop above looks only at the listed rows. Comparing the sets also catches a decoder
      // that writes a row outside the list.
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
    // Data bytes are left unset here, because this test is about which rows appear and not about
    // their values. For block 01 of Mikas 10.3 the length becomes 42, so byte 42, read by row 14
    // alone, is absent.
    builder.Length(c.length - 1);
    DecoderHarness harness;
    harness.Decode(c.type, builder.Build());
    const auto written = harness.WrittenRows();
    EXPECT_FALSE(written.empty());
    // The reference list has one entry per row of the full block, so a smaller count means that at
    // least one row was held back. The check above rules out a decoder that drops the whole block
    // when it is short.
    EXPECT_LT(written.size(), c.rows.size()) << "some row reads the block's last byte";
    for (std::size_t row : written) EXPECT_TRUE(harness.Received(row)) << row;
  }
}


// A 61 answer with every byte up to `length` - 1 present and zero unless set.
PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}

TEST(RusOtherValues, EdgeCases) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Values chosen for scale ends, signs, offsets and byte order, with the result worked out apart
  // from the formula lists. In the first case 0x60 is 96, and 96 * 0.75 - 48 = 24.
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
    // Compares for exact equality, unlike the block test, so an expected value must be the very
    // float the decoder stores and not just a close one.
    EXPECT_EQ(harness.Row(c.row), c.value) << c.name;
  }
}

// Gives the same bytes 2 to 118 to two harnesses, one of them with a tail up to byte 254. The long
// answer would satisfy the Euro 4 layout too, so the test shows that extra length does not make
// type 200 write rows past 93.
TEST(RusOtherBlocks, Me1797Euro3ReadsNothingPastByte118) {
  PayloadBuilder full = Block(0x01, 255);
  PayloadBuilder exact = Block(0x01, 119);
  for (std::size_t k = 2; k < 255; ++k) {
    const auto value = static_cast<std::uint8_t>(k * 53 + 7);
    full.Set(k, value);
    if (k < 119) exact.Set(k, value);
  }
  DecoderHarness withTail;
  withTail.Decode(200, full.Build());
  DecoderHarness withoutTail;
  withoutTail.Decode(200, exact.Build());
  EXPECT_EQ(withTail.WrittenRows(), DecoderHarness::Rows(0, 93));
  EXPECT_EQ(withTail.ReceivedRows(), DecoderHarness::Rows(0, 93));
  // Goes through the whole table and not just rows 0 to 93, so a tail byte that leaked into any
  // other row would show as well.
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    EXPECT_EQ(withTail.Row(row), withoutTail.Row(row)) << row;
  }
}

// Flags build up over the two answers. Block 01 sets 0 to 34 and 46 to 47 and must leave the gap
// at 35 to 45 clear; block 03 then fills the gap, giving 0 to 47 in the same harness.
TEST(RusOtherBlocks, GazType203FlagsTheRowsOfEachBlockOnly) {
  DecoderHarness harness;
  harness.Decode(203, Block(0x01, 66).Build());
  for (std::size_t row = 35; row <= 45; ++row) EXPECT_FALSE(harness.Received(row)) << row;
  EXPECT_TRUE(harness.Received(46));
  EXPECT_TRUE(harness.Received(47));
  harness.Decode(203, Block(0x03, 24).Build());
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(0, 47));
}

TEST(RusOtherBlocks, Mikas11Euro2Block03StopsAtRow42) {
  DecoderHarness harness;
  // The answer has the 24 bytes that type 203 needs for rows 43 to 45, so for type 202 the type
  // and not the length must end the block at row 42.
  harness.Decode(202, Block(0x03, 24).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(35, 42));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(35, 42));
}

// Every ECU type of these decoders.
constexpr std::array<std::int32_t, 14> RusOtherTypes = {200, 201, 202, 203, 204, 300, 301,
                                                        302, 303, 320, 400, 401, 402, 500};

TEST(RusOtherCodes, Answer58ListsCodesAndAnEmptyListEmptiesTheShownList) {
  for (std::int32_t type : RusOtherTypes) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"0300 Пропуски воспламенения", "0301 Пропуски в цилиндре 1"};
    // After 0x58 and the count 02 come two entries of three bytes, a code and a status. 03 00 with
    // status E0 finds its text and gets the prefix MSA; 01 71 with status 00 has no text in
    // dtcTexts, so it gets an empty prefix and the unknown-error wording. Code 0301 has a text but
    // is not in the answer, so it must not appear.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x03, 0x00, 0xE0, 0x01, 0x71, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 0300 Пропуски воспламенения",
                                        " : 0171 - Неизвестная ошибка"}));
    // Uses the same harness on purpose: the two codes from the previous answer are still shown,
    // and a count of zero has to clear them.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty());
    EXPECT_TRUE(harness.display.stagingCodes.empty());
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

TEST(RusOtherCodes, OtherAnswersChangeNothing) {
  for (std::int32_t type : RusOtherTypes) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    // Starts from a filled list and a command state other than zero, so that clearing or resetting
    // them would be noticed.
    harness.display.shownCodes = {"MSA : 0300"};
    harness.commandState = 11;
    // A negative response: 7F, then the refused service 21 and the reason code 12. The answers
    // after it use services 5A, 70 and 6F, then 61 with identifiers that no block in BlockCases
    // has.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "ABC").Build());
    harness.Decode(type, PayloadBuilder({0x70, 0x42, 0x01, 0x50}).Build());
    harness.Decode(type, PayloadBuilder({0x6F, 0x00, 0x42, 0x01, 0x50}).Build());
    // 140 bytes is more than the longest block in BlockCases needs, so rows stay unwritten because
    // of the identifier and not because data is lacking.
    harness.Decode(type, Block(0x02, 140).Build());
    harness.Decode(type, Block(0xE1, 140).Build());
    EXPECT_EQ(harness.ReceivedRows(), std::set<std::size_t>{});
    for (std::size_t row = 0; row < ParamTableSize; ++row) {
      // ASSERT_EQ ends the test at the first changed row, which avoids a failure message for each
      // row of the table.
      ASSERT_EQ(harness.Row(row), DecoderHarness::Untouched) << row;
    }
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"MSA : 0300"});
    EXPECT_EQ(harness.display.identification[0], "");
    EXPECT_EQ(harness.display.ioValue, "");
    EXPECT_EQ(harness.commandState, 11);
  }
}

}  // namespace
}  // namespace kovir
