/*
 * Describes in tables how the answers of Bosch, Mikas and UAZ units become numbered rows; no
 * function here reads an answer byte itself. RusOtherDecoders ties type numbers and a name to a
 * route list and a block table. The route list picks a handler by the first byte: trouble codes go
 * to a listing function, everything else to ReadRowBlocks, which works from the blocks. Related
 * engines share helpers that append their common rows and then add their own. Rows are numbered
 * through all blocks of a decoder, so the first and last row of a block must change together with
 * its formulas.
 */
#include "diagnostics/decoders/russian/unit_rus_other.h"

#include <array>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Parameter blocks first, then the trouble codes. An empty 58 list shows no line of its own: the
// shown list simply becomes empty.
constexpr AnswerRoute BlocksAndCodesRoutes[] = {{0x58, ListCodes58NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};

// ---- Bosch ME17.9.7, Euro-3 and Euro-4 ------------------------------------------------------

// Rows 0-62 of answer 61 01, the same in both engines.
void AddMe1797Rows(std::vector<RowFormula>& r) {
  // WordRow takes the high byte first: b[2] = 0x0C and b[3] = 0x80 make 3200, and the row shows
  // 800.
  r.push_back(WordRow(0, 2).Over(4));
  r.push_back(WordRow(1, 4).Over(4));
  r.push_back(WordRow(2, 6).Over(4));
  r.push_back(WordRow(3, 8).Scale(0.75L).Add(-48));
  // The offset is added after the scaling: a byte of 64 gives 48 - 48 = 0, and the range is -48 to
  // 143.25.
  r.push_back(ByteRow(4, 10).Scale(0.75L).Add(-48));
  r.push_back(ByteRow(5, 11).Scale(0.75L).Add(-48));
  r.push_back(ByteRow(6, 12).Scale(0.015625L));
  for (int i = 0; i < 4; ++i) {
    // Rows 7-10 from b[13]-b[16]. With S255 the byte 0xFF counts as 0 and 0x80 as -127, which
    // gives -95.25.
    r.push_back(SignedByteRow(7 + i, 13 + i, RowForm::S255).Scale(0.75L));
  }
  r.push_back(WordRow(11, 17).Over(1000));
  r.push_back(WordRow(12, 19).Over(10));
  r.push_back(WordRow(13, 21).Over(10));
  r.push_back(WordRow(14, 23).Times(100).Over(255));
  // The factor is kept as a fraction: a word of 40960 gives 15984 / 16 = 999.
  r.push_back(WordRow(15, 25).Times(15984).Over(655360));
  r.push_back(WordRow(16, 27).Times(41942).Over(6553600));
  r.push_back(WordRow(17, 29).Times(1536).Over(65536));
  r.push_back(WordRow(18, 31).Times(3072).Over(65536));
  r.push_back(WordRow(19, 33).Times(1536).Over(65536));
  // Signed, so the row can go below zero; 0x4000 gives 50.
  r.push_back(SignedWordRow(20, 35, RowSource::Word).Times(100).Over(32768));
  // Puts 1 at the middle of the word's range: 0x8000 gives 1, and the largest word stays just
  // under 2.
  r.push_back(WordRow(21, 37).Times(2).Over(65536));
  r.push_back(ByteRow(22, 39).Over(100));
  r.push_back(ByteRow(23, 40).Over(100));
  r.push_back(ByteRow(24, 41).Plus(128).Over(256));
  r.push_back(WordRow(25, 42).Times(2).Over(65536));
  r.push_back(ByteRow(26, 44).Over(100));
  r.push_back(ByteRow(27, 45).Over(100));
  r.push_back(WordRow(28, 46).Times(1024).Over(655360));
  // b[48] is left out here because it holds status bits; AddMe1797StatusBits reads it, as it does
  // b[65], b[107] and b[116], which the later rows step over in the same way.
  r.push_back(ByteRow(29, 49).Over(10));
  r.push_back(WordRow(30, 50).Scale(1.25L).Over(256));
  for (int i = 0; i < 4; ++i) {
    // Rows 31-34 from the words at b[52], b[54], b[56] and b[58]; a word of 10000 gives about
    // 3.214.
    r.push_back(WordRow(31 + i, 52 + 2 * i).Times(21066).Over(65536000));
  }
  r.push_back(ByteRow(35, 60).Scale(1.275L).Over(100));
  r.push_back(ByteRow(36, 61).Scale(1.275L).Over(100));
  r.push_back(ByteRow(37, 62).Plus(128).Over(256));
  r.push_back(ByteRow(38, 63).Over(100));
  // The full byte 255 gives 0.0622, so this row stays far below 1.
  r.push_back(ByteRow(39, 64).Times(622).Over(2550000));
  for (int i = 0; i < 4; ++i) r.push_back(WordRow(40 + i, 66 + 2 * i));
  for (int i = 0; i < 4; ++i) r.push_back(ByteRow(44 + i, 74 + i));
  for (int i = 0; i < 4; ++i) r.push_back(WordRow(48 + i, 78 + 2 * i));
  for (int i = 0; i < 4; ++i) {
    r.push_back(SignedByteRow(52 + i, 85 + i, RowForm::S255).Scale(0.75L));
  }
  r.push_back(ByteRow(56, 106));
  r.push_back(WordRow(57, 108).Times(2).Over(65536));
  r.push_back(WordRow(58, 110).Times(14090).Over(6553600));
  for (int i = 0; i < 4; ++i) r.push_back(ByteRow(59 + i, 112 + i).Times(100).Over(255));
}

// The status bits of b[48], b[65], b[107] and b[116] from `firstRow` on; b[107] has no row
// for 0x40.
void AddMe1797StatusBits(std::vector<RowFormula>& r, int firstRow) {
  // Takes 29 rows in all: 8, 6, 7 and 8. The offsets 8, 14 and 21 are running sums of these
  // counts, so a mask added to one list means moving the offsets after it and the last row of both
  // engines' blocks.
  AddAllBitRows(r, firstRow, 48);
  AddBitRows(r, firstRow + 8, 65, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AddBitRows(r, firstRow + 14, 107, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
  AddAllBitRows(r, firstRow + 21, 116);
}

const std::vector<RowBlock>& Me1797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 93};
    auto& r = block01.rows;
    AddMe1797Rows(r);
    r.push_back(ByteRow(63, 117));
    r.push_back(ByteRow(64, 118));
    // The 29 status rows end at 65 + 28 = 93, the last row of the block.
    AddMe1797StatusBits(r, 65);
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me1797Euro4Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 100};
    auto& r = block01.rows;
    AddMe1797Rows(r);
    r.push_back(ByteRow(63, 120).Times(100).Over(255));
    r.push_back(WordRow(64, 121).Scale(102.32L).Over(65536));
    r.push_back(ByteRow(65, 126).Times(16));
    r.push_back(WordRow(66, 127).Times(320).Over(65536));
    r.push_back(WordRow(67, 129).Over(256));
    // Row order departs from byte order here: after b[129] the table goes back to b[119], b[125],
    // b[117] and b[118]. The last two are rows 63 and 64 in the Euro-3 table and rows 70 and 71
    // here.
    r.push_back(ByteRow(68, 119));
    r.push_back(ByteRow(69, 125));
    r.push_back(ByteRow(70, 117));
    r.push_back(ByteRow(71, 118));
    // The same status bits as in Euro-3, seven rows later because of the additional values: 72 +
    // 28 = 100.
    AddMe1797StatusBits(r, 72);
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// ---- Mikas 10.3, 10.3+ and 7.6 --------------------------------------------------------------

// Rows 0-33 of answer 61 01, the same in the three engines.
void AddMikasRows(std::vector<RowFormula>& r) {
  // Values come first in the row order although their bytes start at b[18]; the status bytes
  // b[14]-b[16] follow as rows 15-33.
  r.push_back(WordRow(0, 18));
  r.push_back(WordRow(1, 20).Over(10));
  // Signed, unlike its neighbours, so a word with the top bit set shows as a negative value.
  r.push_back(SignedWordRow(2, 22, RowSource::Word).Over(10));
  r.push_back(WordRow(3, 24).Over(100));
  r.push_back(WordRow(4, 26).Over(10));
  r.push_back(WordRow(5, 28));
  r.push_back(ByteRow(6, 30).Plus(-40));
  r.push_back(ByteRow(7, 31).Plus(-40));
  r.push_back(WordRow(8, 32).Over(100));
  r.push_back(WordRow(9, 34).Over(10));
  r.push_back(ByteRow(10, 36));
  r.push_back(ByteRow(11, 37).Over(10));
  r.push_back(WordRow(12, 38));
  r.push_back(ByteRow(13, 41).Scale(1.25L).Over(256));
  r.push_back(ByteRow(14, 42).Over(10));
  // Only bits with a mask get a row: six of b[14] in rows 15-20, five of b[15] in rows 21-25, then
  // all eight of b[16] in rows 26-33. Dropping a mask would shift the rows after it in its own
  // list and leave a gap before the next one.
  AddBitRows(r, 15, 14, {0x01, 0x02, 0x04, 0x08, 0x10, 0x80});
  AddBitRows(r, 21, 15, {0x01, 0x02, 0x04, 0x08, 0x40});
  AddAllBitRows(r, 26, 16);
}

// Answer 61 E0: one formula, its row in the 10.3 engines and its row in the 7.6 (-1: none).
struct MikasE0Item {
  int rowMikas103;
  int rowMikas76;
  RowFormula formula;  // row set from the columns
};
// The row 0 inside each formula has no effect, as MikasE0Block overwrites it with the number from
// the engine's column. Both columns must rise without gaps, 34-43 and 38-42, to agree with the
// limits set there.
const std::array<MikasE0Item, 10> MikasE0Items = {{
    {34, 38, WordRow(0, 18).Over(10000)},
    {35, 39, WordRow(0, 32)},
    {36, 40, WordRow(0, 34).Over(10000)},
    {37, -1, WordRow(0, 38).Over(10)},
    {38, -1, ByteRow(0, 42).Over(10)},
    {39, -1, ByteRow(0, 43).Over(10)},
    {40, -1, ByteRow(0, 44).Over(10)},
    {41, -1, ByteRow(0, 45).Over(10)},
    {42, 41, WordRow(0, 46).Scale(1.25L).Over(256)},
    {43, 42, WordRow(0, 48)},
}};

// The 7.6 starts at row 38 because its 61 01 block has four more rows, 34-37. It takes five of the
// ten items, the 10.3 engines all of them.
RowBlock MikasE0Block(bool mikas76) {
  RowBlock block{0x61, 0xE0, {}, static_cast<std::int16_t>(mikas76 ? 38 : 34),
                 static_cast<std::int16_t>(mikas76 ? 42 : 43)};
  for (const MikasE0Item& item : MikasE0Items) {
    const int row = mikas76 ? item.rowMikas76 : item.rowMikas103;
    // A column of -1 means that this engine has no such row; without the test a row numbered -1
    // would get into the block.
    if (row < 0) continue;
    // Works on a copy, since the item is const and serves both variants: the formula for the word
    // at b[34] becomes row 36 for the 10.3 and row 40 for the 7.6.
    RowFormula formula = item.formula;
    formula.row = static_cast<std::int16_t>(row);
    block.rows.push_back(formula);
  }
  return block;
}

// Answer 61 E2 values are W(k) * 1.25 / 256, one row per word, except the one the engine scales
// by 1472 / 65536.
RowFormula MikasE2Row(int row, int k) { return WordRow(row, k).Scale(1.25L).Over(256); }
// A word of 4096 gives 92 here, against 20 with the usual formula, so the two helpers must not be
// swapped.
RowFormula MikasE2WideRow(int row, int k) { return WordRow(row, k).Times(1472).Over(65536); }

const std::vector<RowBlock>& Mikas103Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 33};
    AddMikasRows(block01.rows);
    // Rows 52 and 53 lie beyond the parameter count of types 201 and 301: written, never shown.
    RowBlock blockE2{0x61, 0xE2, {}, 44, 53};
    auto& r = blockE2.rows;
    r.push_back(MikasE2Row(44, 2));
    r.push_back(MikasE2WideRow(45, 4));
    int row = 46;
    // The position in the list decides the row: b[6] goes to row 46, b[10] to row 47 and b[24] to
    // row 53. The words at b[8] and b[22] have no row.
    for (int k : {6, 10, 12, 14, 16, 18, 20, 24}) r.push_back(MikasE2Row(row++, k));
    return std::vector<RowBlock>{block01, MikasE0Block(false), blockE2};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mikas103PlusBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 33};
    AddMikasRows(block01.rows);
    RowBlock blockE2{0x61, 0xE2, {}, 44, 51};
    auto& r = blockE2.rows;
    int row = 44;
    for (int k : {2, 4, 6, 10, 12, 14, 18}) r.push_back(MikasE2Row(row++, k));
    // The word with the wide scale sits at b[20] and comes last here, while in the 10.3 table it
    // is b[4] in row 45. That is why the two engines need separate E2 blocks although 61 01 and 61
    // E0 are the same.
    r.push_back(MikasE2WideRow(51, 20));
    return std::vector<RowBlock>{block01, MikasE0Block(false), blockE2};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mikas76Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 37};
    AddMikasRows(block01.rows);
    // Four words at the odd offsets b[45] to b[51], found only in this engine's table. They take
    // rows 34-37 and so move the E0 and E2 rows up.
    for (int i = 0; i < 4; ++i) block01.rows.push_back(WordRow(34 + i, 45 + 2 * i));
    // Row 55 lies beyond the parameter count of types 400 and 500: written, never shown.
    RowBlock blockE2{0x61, 0xE2, {}, 43, 55};
    // Thirteen words without a gap, b[2] to b[26], for rows 43-55; the last one ends at b[27].
    for (int i = 0; i < 13; ++i) blockE2.rows.push_back(MikasE2Row(43 + i, 2 + 2 * i));
    return std::vector<RowBlock>{block01, MikasE0Block(true), blockE2};
  }();
  return blocks;
}

// ---- Mikas 11 Euro-2 and type 203: words low byte first -------------------------------------

// Rows 0-34 of answer 61 01.
void AddMikas11Rows(std::vector<RowFormula>& r) {
  // With b[2] = 0x20 and b[3] = 0x03 the word is 0x0320 = 800 and the row 400. Reading it with
  // WordRow would swap the halves.
  r.push_back(WordLowRow(0, 2).Over(2));
  r.push_back(WordLowRow(1, 4).Over(128));
  r.push_back(WordLowRow(2, 6).Over(128));
  r.push_back(WordLowRow(3, 8).Over(128));
  r.push_back(WordLowRow(4, 10).Over(1000));
  r.push_back(WordLowRow(5, 12).Over(16));
  r.push_back(WordLowRow(6, 14).Over(16));
  r.push_back(WordLowRow(7, 16).Over(128));
  r.push_back(WordLowRow(8, 18).Over(200));
  r.push_back(WordLowRow(9, 20).Over(256));
  r.push_back(WordLowRow(10, 22).Over(128));
  r.push_back(WordLowRow(11, 24).Over(8192));
  r.push_back(WordLowRow(12, 26).Over(128));
  r.push_back(WordLowRow(13, 28).Over(128));
  // The offsets turn odd from here because five flag bytes, b[30]-b[34], lie between this word and
  // the one before; they are read as rows 26-30 below.
  r.push_back(WordLowRow(14, 35).Over(128));
  r.push_back(WordLowRow(15, 37).Over(2));
  r.push_back(WordLowRow(16, 39).Over(128));
  r.push_back(WordLowRow(17, 41));
  r.push_back(WordLowRow(18, 44).Over(1000));
  r.push_back(WordLowRow(19, 46).Over(8192));
  // Signed with 8192 as the unit: 0x2000 gives 1, and values below zero are possible.
  r.push_back(SignedWordRow(20, 48, RowSource::WordLow).Over(8192));
  r.push_back(SignedWordRow(21, 50, RowSource::WordLow).Over(8192));
  r.push_back(ByteRow(22, 52));
  r.push_back(SignedWordRow(23, 53, RowSource::WordLow).Scale(0.75L));
  r.push_back(SignedWordRow(24, 55, RowSource::WordLow).Scale(0.75L));
  r.push_back(ByteRow(25, 62));
  // Each flag has a byte of its own and only bit 0x01 counts, so these rows are 0 or 1.
  for (int i = 0; i < 5; ++i) r.push_back(BitRow(26 + i, 30 + i, 0x01));
  r.push_back(BitRow(31, 43, 0x01));
  for (int i = 0; i < 3; ++i) r.push_back(BitRow(32 + i, 57 + i, 0x01));
}

// Rows 35-42 of answer 61 03.
void AddMikas11Block03Rows(std::vector<RowFormula>& r) {
  r.push_back(WordLowRow(35, 2).Over(256));
  // Rows 36-41 from the words at b[4] to b[14]; a word of 2048 gives 10.
  for (int i = 0; i < 6; ++i) r.push_back(WordLowRow(36 + i, 4 + 2 * i).Scale(1.25L).Over(256));
  r.push_back(WordLowRow(42, 16).Times(4));
}

// Returns the block by value, so the tables of both engines that use it hold their own copy.
RowBlock Mikas11Block01() {
  RowBlock block{0x61, 0x01, {}, 0, 34};
  AddMikas11Rows(block.rows);
  return block;
}

RowBlock Mikas11Block03() {
  RowBlock block{0x61, 0x03, {}, 35, 42};
  AddMikas11Block03Rows(block.rows);
  return block;
}

const std::vector<RowBlock>& Mikas11Euro2Blocks() {
  static const std::vector<RowBlock> blocks = {Mikas11Block01(), Mikas11Block03()};
  return blocks;
}

// Type 203 reads the same answers and adds rows of its own to each, flagged with them.
const std::vector<RowBlock>& GazType203Blocks() {
  // Two blocks match 61 01 and two match 61 03, and both of a pair apply to the same answer. The
  // added rows are numbered after the shared 0-42, with those of 61 03 first: 61 03 fills 43-45
  // and 61 01 fills 46 and 47. Their bytes lie behind the last ones the shared blocks read.
  static const std::vector<RowBlock> blocks = {
      Mikas11Block01(),
      RowBlock{0x61, 0x01, {WordLowRow(46, 64).Over(1000), BitRow(47, 63, 0x01)}, 46, 47},
      Mikas11Block03(),
      RowBlock{0x61,
               0x03,
               {WordLowRow(43, 18).Scale(1.25L).Over(256), WordLowRow(44, 20).Times(4),
                WordLowRow(45, 22).Scale(1.25L).Over(256)},
               43,
               45},
  };
  return blocks;
}

// ---- Bosch ME17.9.71 Euro-5 on CAN: answers 62, data from b[3] ----------------------------------

// Full-scale constants as the engine gives them (x * 191.4 / 255 - 49, x / 65535, x / 32767).
RowFormula Me17971Temperature(int row, int k) {
  // A byte of 0 gives -49, 85 gives 63.8 - 49 = 14.8, and 255 gives 142.4.
  return ByteRow(row, k).Scale(191.4L).Over(255).Add(-49);
}

// The blocks match on the identifier's low byte b[2] only; the high byte is not tested.
const std::vector<RowBlock>& Me17971Euro5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x62, 0x01, {}, 0, 79};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 4).Over(10));
    r.push_back(Me17971Temperature(1, 5));
    r.push_back(WordRow(2, 6).Over(4));
    r.push_back(ByteRow(3, 8).Times(319).Over(255));
    // Both ends are symmetric thanks to S255: 0x7F gives 95.3, 0x80 counts as -127 and gives
    // -95.3, and 0xFF gives 0.
    r.push_back(SignedByteRow(4, 9, RowForm::S255).Scale(95.3L).Over(127));
    r.push_back(WordRow(5, 10).Scale(419.4L).Over(65535));
    // Signed words are scaled to 32767 and unsigned ones to 65535, so the full positive word gives
    // exactly the stated maximum, here 800.
    r.push_back(SignedWordRow(6, 12, RowSource::Word).Times(800).Over(32767));
    r.push_back(WordRow(7, 14).Times(100).Over(65535));
    r.push_back(WordRow(8, 16).Scale(1535.96L).Over(65535));
    r.push_back(WordRow(9, 18).Over(10));
    // Runs from 0.5 for a zero byte to 1.496 for 255, as the 0.5 is added last.
    r.push_back(ByteRow(10, 20).Scale(0.996L).Over(255).Add(0.5L));
    r.push_back(WordRow(11, 21).Over(200));
    r.push_back(ByteRow(12, 23).Over(10));
    r.push_back(WordRow(13, 24).Over(200));
    r.push_back(WordRow(14, 26).Times(2).Over(65535));
    r.push_back(ByteRow(15, 28).Scale(3.98L).Over(255));
    r.push_back(SignedWordRow(16, 29, RowSource::Word).Scale(13.107L).Over(32767));
    r.push_back(WordRow(17, 31).Times(2).Over(65535));
    r.push_back(SignedByteRow(18, 33, RowForm::S255).Scale(0.031L).Over(127));
    r.push_back(ByteRow(19, 34).Scale(0.9961L).Over(255));
    r.push_back(WordRow(20, 35).Scale(141.56L).Over(65535));
    r.push_back(Me17971Temperature(21, 37));
    r.push_back(WordRow(22, 38).Scale(102.4L).Over(65535));
    r.push_back(SignedWordRow(23, 40, RowSource::Word).Times(2).Over(32767));
    r.push_back(ByteRow(24, 42).Times(10));
    r.push_back(WordRow(25, 43).Times(200).Over(65535));
    r.push_back(WordRow(26, 45).Over(10));
    r.push_back(SignedWordRow(27, 47, RowSource::Word).Times(100).Over(32767));
    r.push_back(SignedWordRow(28, 49, RowSource::Word).Times(100).Over(32767));
    r.push_back(Me17971Temperature(29, 51));
    // The masks of this block run from the high bit down, the reverse of the other engines'
    // tables: row 33 is bit 0x80 of b[53] and row 39 bit 0x01. Rows follow the order of the list,
    // so sorting the masks would exchange the meaning of the rows.
    AddBitRows(r, 30, 52, {0x40, 0x20, 0x01});
    AddBitRows(r, 33, 53, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 40, 54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x01});
    AddBitRows(r, 47, 55, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    // The fraction comes to exactly 6, so a word of 100 gives 600.
    r.push_back(WordRow(55, 56).Times(393210).Over(65535));
    r.push_back(ByteRow(56, 61).Times(4000).Over(255));
    AddBitRows(r, 57, 62, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    r.push_back(WordRow(65, 63).Times(256).Over(65535));
    r.push_back(ByteRow(66, 65).Times(199).Over(255));
    r.push_back(WordRow(67, 68).Over(1000));
    r.push_back(WordRow(68, 70).Scale(99.941L).Over(65535));
    r.push_back(SignedWordRow(69, 72, RowSource::Word).Scale(255.58L).Over(32767));
    r.push_back(SignedByteRow(70, 74, RowForm::S255).Scale(63.5L).Over(127));
    AddBitRows(r, 71, 75, {0x08, 0x04, 0x02, 0x01});
    r.push_back(ByteRow(75, 76));
    r.push_back(ByteRow(76, 77).Times(8).Over(255));
    r.push_back(WordRow(77, 78).Scale(1.99992L).Over(65535));
    r.push_back(ByteRow(78, 80));
    r.push_back(ByteRow(79, 81));

    RowBlock block02{0x62, 0x02, {}, 80, 85};
    // The range runs from -3.812 for a zero word to 0.0091 for 65535, so nearly all of it is
    // negative.
    block02.rows.push_back(WordRow(80, 18).Scale(3.8211L).Over(65535).Add(-3.812L));
    for (int i = 0; i < 5; ++i) block02.rows.push_back(WordRow(81 + i, 28 + 2 * i));

    RowBlock block03{0x62, 0x03, {}, 86, 99};
    auto& r3 = block03.rows;
    // Here the data do start at b[3]. Three single bytes come first, then ten words without a gap
    // from b[6] to b[27].
    r3.push_back(ByteRow(86, 3).Scale(24.02L).Over(255));
    r3.push_back(ByteRow(87, 4).Scale(4.98L).Over(255));
    r3.push_back(ByteRow(88, 5).Scale(4.98L).Over(255));
    r3.push_back(WordRow(89, 6).Times(320).Over(65535));
    r3.push_back(WordRow(90, 8).Times(80).Over(65535));
    r3.push_back(WordRow(91, 10).Times(80).Over(65535));
    r3.push_back(WordRow(92, 12).Scale(211.2L).Over(65535));
    r3.push_back(WordRow(93, 14).Scale(211.2L).Over(65535));
    r3.push_back(WordRow(94, 16).Scale(327.675L).Over(65535));
    // Comes to twice the word, the same as row 97, whereas rows 94 and 96 between them divide the
    // word by 200.
    r3.push_back(WordRow(95, 18).Times(131070).Over(65535));
    r3.push_back(WordRow(96, 20).Scale(327.675L).Over(65535));
    r3.push_back(WordRow(97, 22).Times(131070).Over(65535));
    r3.push_back(WordRow(98, 24).Times(40).Over(65535));
    r3.push_back(WordRow(99, 26).Times(320).Over(65535));

    RowBlock block06{0x62, 0x06, {}, 100, 101};
    AddBitRows(block06.rows, 100, 3, {0x80, 0x02});

    RowBlock block07{0x62, 0x07, {}, 102, 115};
    auto& r7 = block07.rows;
    for (int i = 0; i < 4; ++i) r7.push_back(WordRow(102 + i, 18 + 2 * i).Times(40).Over(65535));
    for (int i = 0; i < 4; ++i) {
      r7.push_back(SignedByteRow(106 + i, 26 + i, RowForm::S255).Scale(95.3L).Over(127));
    }
    // The factor of Me17971Temperature without its -49, so the range is 0 to 191.4; calling the
    // helper here would shift both rows.
    r7.push_back(ByteRow(110, 30).Scale(191.4L).Over(255));
    r7.push_back(ByteRow(111, 31).Scale(191.4L).Over(255));
    AddBitRows(r7, 112, 32, {0x08, 0x04, 0x02, 0x01});

    RowBlock block0B{0x62, 0x0B, {}, 116, 126};
    auto& rB = block0B.rows;
    AddBitRows(rB, 116, 3, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    rB.push_back(BitRow(124, 4, 0x10));
    rB.push_back(ByteRow(125, 5));
    // Centred on zero: a zero word gives -25 and 65535 gives 25.
    rB.push_back(WordRow(126, 6).Times(50).Over(65535).Add(-25));
    std::vector<RowBlock> all{block01, block02, block03, block06, block07, block0B};
    // The loop variable is a reference, so the setting reaches the blocks that are returned. A new
    // block has to be in the list before this loop, or it would keep the default way of matching.
    for (RowBlock& block : all) block.match = IdentifierMatch::LowByte;
    return all;
  }();
  return blocks;
}

// ---- UAZ climate ----------------------------------------------------------------------------

const std::vector<RowBlock>& UazClimateBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 15};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 2).Over(10));
    for (int i = 0; i < 5; ++i) r.push_back(ByteRow(1 + i, 3 + i));
    // Starts at b[9], as b[8] has no row, and ends at b[13]; b[14] is passed over as well.
    for (int i = 0; i < 5; ++i) r.push_back(ByteRow(6 + i, 9 + i));
    // A byte of 61 stands for zero: 81 gives 20, and smaller bytes give negative values.
    r.push_back(ByteRow(11, 15).Plus(-61));
    r.push_back(ByteRow(12, 16).Plus(-61));
    for (int i = 0; i < 3; ++i) r.push_back(ByteRow(13 + i, 17 + i));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// ---- UAZ body unit --------------------------------------------------------------------------

// The routine replies 71 10 and 71 11 carry states too; they are decoded like 61 blocks.
const std::vector<RowBlock>& UazBodyBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block30{0x61, 0x30, {}, 0, 12};
    auto& r = block30.rows;
    // Bits 1-3 are missing from the masks because they form one number, read by the next row. For
    // b[2] = 0x8A row 0 is 128 and row 5 is (0x8A & 0x0E) >> 1 = 5.
    AddBitRows(r, 0, 2, {0x80, 0x40, 0x20, 0x10, 0x01});
    r.push_back(ByteRow(5, 2).Field(0x0E, 1));  // bits 1-3 as a number 0-7
    for (int i = 0; i < 3; ++i) r.push_back(ByteRow(6 + i, 3 + i));
    // The full byte is 24.5, so 102 gives 9.8. The scale alternates with the 20.4 of rows 10 and
    // 12, where 100 gives 8.
    r.push_back(ByteRow(9, 6).Scale(24.5L).Over(255));
    r.push_back(ByteRow(10, 7).Scale(20.4L).Over(255));
    r.push_back(ByteRow(11, 8).Scale(24.5L).Over(255));
    r.push_back(ByteRow(12, 9).Scale(20.4L).Over(255));

    RowBlock block65{0x61, 0x65, {}, 13, 23};
    auto& r65 = block65.rows;
    r65.push_back(ByteRow(13, 2));
    // Seven masks for rows 14-20; 0x08 has no row.
    AddBitRows(r65, 14, 3, {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01});
    for (int i = 0; i < 3; ++i) r65.push_back(ByteRow(21 + i, 4 + i));

    // The first byte is 0x71 instead of 0x61. No route of its own is needed, because the catch-all
    // entry sends every answer but 58 to ReadRowBlocks.
    RowBlock routine11{0x71, 0x11, {}, 24, 26};
    AddBitRows(routine11.rows, 24, 6, {0x80, 0x40, 0x20});

    RowBlock routine10{0x71, 0x10, {}, 27, 37};
    auto& r10 = routine10.rows;
    // Low bit first, unlike the other blocks of this unit: row 27 is bit 0x01 and row 31 bit 0x80.
    AddBitRows(r10, 27, 2, {0x01, 0x04, 0x08, 0x40, 0x80});
    AddBitRows(r10, 32, 3, {0x01, 0x02, 0x04, 0x08});
    r10.push_back(ByteRow(36, 4).Scale(24.5L).Over(255));
    r10.push_back(ByteRow(37, 5).Scale(20.4L).Over(255));
    return std::vector<RowBlock>{block30, block65, routine11, routine10};
  }();
  return blocks;
}

}  // namespace

namespace {
// This engine gives its trouble codes in a 59 answer instead of 58, so it cannot use the shared
// route list. Its 62 answers take the catch-all entry.
constexpr AnswerRoute Me17971Euro5Routes[] = {{0x59, ListCodes59NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};
}  // namespace

std::span<const RegisteredDecoder> RusOtherDecoders() {
  // An entry holds the type numbers, the name, the routes and the blocks. Each type number stands
  // in one entry only, which must stay so for a type to lead to one decoder. The first call builds
  // all the block tables, and the static array keeps the returned span valid. The size has to
  // match the entries: too small does not compile, too large leaves empty ones at the end.
  static const std::array<RegisteredDecoder, 10> decoders = {{
      {{200, 300}, "DecodeGazMe1797Euro3", BlocksAndCodesRoutes, Me1797Euro3Blocks()},
      {{204, 303}, "DecodeGazMe1797Euro4", BlocksAndCodesRoutes, Me1797Euro4Blocks()},
      {{201, 301, 401}, "DecodeMikas103", BlocksAndCodesRoutes, Mikas103Blocks()},
      {{402}, "DecodeMikas103Plus", BlocksAndCodesRoutes, Mikas103PlusBlocks()},
      {{400, 500}, "DecodeMikas76", BlocksAndCodesRoutes, Mikas76Blocks()},
      {{202, 302}, "DecodeMikas11Euro2", BlocksAndCodesRoutes, Mikas11Euro2Blocks()},
      {{203}, "DecodeGazType203", BlocksAndCodesRoutes, GazType203Blocks()},
      {{205}, "DecodeGazMe17971Euro5", Me17971Euro5Routes, Me17971Euro5Blocks()},
      {{320}, "DecodeUazClimate", BlocksAndCodesRoutes, UazClimateBlocks()},
      {{330}, "DecodeUazBody", BlocksAndCodesRoutes, UazBodyBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
