/*
 * Holds, for fourteen Suzuki control units, tables that say which byte, word or bits of an answer
 * 61 fill which row, and by which formula. A table function groups its rows into blocks, one per
 * local identifier, and keeps the finished list in a function-local static. SuzukiDecoders ties a
 * unit number to a decoder name, the shared SuzukiRoutes and the unit's table, so its first call
 * builds all the tables. Within a unit the row numbers run up from 0 without gap or repeat, across
 * blocks too, so a row inserted in the middle moves those after it.
 */
#include "diagnostics/decoders/japanese/unit_suzuki.h"

#include <array>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Every Suzuki unit reads its 61 blocks and lists answer 58. No row is flagged received (the
// list view of these types does not look at the flag), so every block flags nothing. An answer
// 58 that lists no code shows an empty list.
constexpr auto& SuzukiRoutes = BlocksAndCodes58Routes;

// A formula over b[k]; AddRowsAt sets its row and byte.
constexpr RowFormula EachByte = ByteRow(0, 0);

// ---------------------------------------------------------------------------------------------
// Engines 2100-2103.
// ---------------------------------------------------------------------------------------------

// 61 00 of the Grand Vitara engines 2100 and 2101, rows 0-31. Rows 14 and 15 both read b[38].
RowBlock GrandVitaraEngineBlock00() {
  // The block is built afresh on each call and returned by value, so 2100 and 2101 each get their
  // own. A change to a row here reaches both units.
  RowBlock block{0x61, 0x00, {}, -1, -1};
  auto& r = block.rows;
  r.push_back(ByteRow(0, 13));
  // A formula reads left to right on the raw value: b[15] = 51 gives 51 * 100 / 255 = 20. The
  // pattern Times(n).Over(255) spreads a full byte over 0 to n.
  r.push_back(ByteRow(1, 15).Times(100).Over(255));
  // The offset lets an unsigned byte reach below zero: 0 gives -40, 40 gives 0 and 255 gives 215.
  r.push_back(ByteRow(2, 16).Minus(40));
  r.push_back(ByteRow(3, 17).Times(2).Over(256));
  r.push_back(ByteRow(4, 18).Times(2).Over(256));
  r.push_back(ByteRow(5, 21));
  r.push_back(WordRow(6, 22).Over(4));
  r.push_back(ByteRow(7, 24));
  // The offset comes after the division here: b[25] = 128 gives 128 / 2 - 64 = 0. Taking 64 off
  // first would give 32.
  r.push_back(ByteRow(8, 25).Over(2).Sub(64));
  r.push_back(ByteRow(9, 26).Minus(40));
  r.push_back(WordRow(10, 27).Scale(3.6L).Over(100));
  r.push_back(ByteRow(11, 31).Scale(1.275L).Over(255));
  r.push_back(ByteRow(12, 32).Scale(1.275L).Over(255));
  r.push_back(ByteRow(13, 37).Times(2000).Over(255));
  // One raw byte is put on two scales: 255 gives 5 in row 14 and 100 in row 15.
  r.push_back(ByteRow(14, 38).Times(5).Over(255));
  r.push_back(ByteRow(15, 38).Times(100).Over(255));
  r.push_back(WordRow(16, 39).Over(1000));
  r.push_back(ByteRow(17, 43).Scale(127.5L).Over(255));
  r.push_back(ByteRow(18, 44).Times(100).Over(255));
  // Maps 0 to -100 and 255 to 100. The middle lies at 127.5, so no raw value gives exactly 0; 128
  // gives about 0.39.
  r.push_back(ByteRow(19, 49).Times(200).Over(255).Sub(100));
  r.push_back(ByteRow(20, 51).Times(20).Over(255));
  r.push_back(ByteRow(21, 52).Times(100).Over(255));
  r.push_back(ByteRow(22, 54).Times(100).Over(255));
  r.push_back(ByteRow(23, 56).Times(100).Over(255));
  // AddBitRows fills consecutive rows, one per mask, so b[67] takes rows 24 and 25 and the next
  // call has to start at 26. The masks are decimal values, not bit numbers: 64 is bit 6.
  AddBitRows(r, 24, 67, {2, 64});
  AddBitRows(r, 26, 68, {2, 4, 16});
  AddBitRows(r, 29, 69, {2, 4});
  AddBitRows(r, 31, 70, {64});
  return block;
}

// The shared block takes rows 0-31 and local identifier 01 continues with rows 32-44. The lambda
// runs on the first call only; later calls return a reference to the same vector, which lives
// until the program ends.
const std::vector<RowBlock>& Engine2100Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, -1, -1};
    auto& r = block01.rows;
    r.push_back(ByteRow(32, 9));
    r.push_back(ByteRow(33, 14));
    // b[47] is read twice: row 34 looks at the bit of value 2, row 35 takes the whole byte. With
    // b[47] = 3 that bit is set and row 35 gives 3.
    r.push_back(BitRow(34, 47, 2));
    r.push_back(ByteRow(35, 47));
    AddBitRows(r, 36, 48, {1, 2, 16});
    AddBitRows(r, 39, 49, {1, 2, 16});
    AddBitRows(r, 42, 50, {1, 2, 128});
    // The braced list copies block01, so its rows have to be complete before this line; a later
    // push to r would not reach the vector.
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), block01};
  }();
  return blocks;
}

// Shares rows 0-31 with 2100 but continues with local identifier 02. Rows 32-44 of the two units
// therefore come from different answers and cannot be exchanged.
const std::vector<RowBlock>& Engine2101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block02{0x61, 0x02, {}, -1, -1};
    auto& r = block02.rows;
    // Four bytes on one scale: rows 32 to 35 take b[10] to b[13] in list order, and the next free
    // row is 36. A raw 51 gives 51 * 5 / 255 = 1.
    AddRowsAt(r, 32, {10, 11, 12, 13}, EachByte.Times(5).Over(255));
    r.push_back(ByteRow(36, 14).Times(100).Over(255));
    r.push_back(ByteRow(37, 15).Times(100).Over(255));
    r.push_back(ByteRow(38, 24).Times(102).Over(255).Sub(2000));
    r.push_back(ByteRow(39, 27).Times(128).Over(255));
    r.push_back(ByteRow(40, 28).Times(100).Over(255));
    r.push_back(ByteRow(41, 29).Times(100).Over(255));
    r.push_back(ByteRow(42, 34).Times(20).Over(255));
    AddBitRows(r, 43, 37, {8});
    AddBitRows(r, 44, 38, {32});
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), block02};
  }();
  return blocks;
}

// A short table, rows 0-12 from 61 00 alone. It reads bytes that GrandVitaraEngineBlock00 reads
// too, but under other row numbers (b[16] is row 2 there and row 0 here), so that block cannot
// stand in for this one.
const std::vector<RowBlock>& Engine2102Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(ByteRow(0, 16).Minus(40));
    r.push_back(WordRow(1, 22).Over(4));
    r.push_back(ByteRow(2, 24));
    r.push_back(ByteRow(3, 25).Over(2).Sub(64));
    r.push_back(ByteRow(4, 26).Minus(40));
    r.push_back(WordRow(5, 27).Scale(3.6L).Over(100));
    // The list follows the row numbers, not the byte positions: b[38] comes before b[31].
    r.push_back(ByteRow(6, 38).Times(100).Over(255));
    r.push_back(ByteRow(7, 31).Scale(1.275L).Over(255));
    r.push_back(ByteRow(8, 32).Scale(1.275L).Over(255));
    r.push_back(ByteRow(9, 37).Times(2000).Over(255));
    r.push_back(WordRow(10, 39).Over(1000));
    r.push_back(ByteRow(11, 51).Times(20).Over(255));
    r.push_back(ByteRow(12, 54).Times(100).Over(255));
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

// Fills rows 0-31 from 61 00 and rows 32-46 from 61 02. The first block has scales in common with
// GrandVitaraEngineBlock00 but holds no bit rows and numbers its bytes differently: b[21] is row 5
// there and row 8 here.
const std::vector<RowBlock>& Engine2103Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(ByteRow(0, 13));
    r.push_back(ByteRow(1, 14));
    r.push_back(ByteRow(2, 15).Times(100).Over(255));
    r.push_back(ByteRow(3, 16).Minus(40));
    // The divisor is 256, not 255, so one count is exactly 1/128: a raw 128 gives 1, and 255 stays
    // just below 2.
    AddRowsAt(r, 4, {17, 18, 19, 20}, EachByte.Times(2).Over(256));
    r.push_back(ByteRow(8, 21));
    r.push_back(WordRow(9, 22).Over(4));
    r.push_back(ByteRow(10, 24));
    r.push_back(ByteRow(11, 25).Over(2).Sub(64));
    r.push_back(ByteRow(12, 26).Minus(40));
    // This unit has no factor of 3.6 on the word at b[27], unlike 2100 to 2102: a raw 1000 gives
    // 10 here and 36 there.
    r.push_back(WordRow(13, 27).Over(100));
    r.push_back(ByteRow(14, 29).Times(100).Over(255));
    AddRowsAt(r, 15, {31, 32, 33, 34}, EachByte.Scale(1.275L).Over(255));
    r.push_back(ByteRow(19, 37).Times(2000).Over(255));
    r.push_back(ByteRow(20, 38).Times(5).Over(255));
    r.push_back(WordRow(21, 39).Over(1000));
    r.push_back(WordRow(22, 41).Over(1000));
    r.push_back(ByteRow(23, 43).Scale(127.5L).Over(255));
    r.push_back(ByteRow(24, 44).Times(100).Over(255));
    r.push_back(WordRow(25, 45));
    r.push_back(ByteRow(26, 51).Times(20).Over(255));
    r.push_back(ByteRow(27, 52).Times(100).Over(255));
    r.push_back(ByteRow(28, 54).Times(100).Over(255));
    // The range is -10 to 9.922. The factor is chosen so that the middle value 128 lands almost
    // exactly on 0.
    r.push_back(ByteRow(29, 55).Scale(19.922L).Over(255).Sub(10));
    r.push_back(ByteRow(30, 56).Times(100).Over(255));
    r.push_back(ByteRow(31, 58).Minus(40));

    RowBlock block02{0x61, 0x02, {}, -1, -1};
    auto& r2 = block02.rows;
    // Rows of the second block have to go through r2. Pushed to r they would be tied to answer 61
    // 00, where the same positions hold other values.
    AddRowsAt(r2, 32, {10, 11, 12, 13}, EachByte.Times(5).Over(255));
    r2.push_back(ByteRow(36, 14).Times(100).Over(255));
    r2.push_back(ByteRow(37, 15).Times(100).Over(255));
    // A range centred on zero: 0 gives -45 and 255 gives 45.
    r2.push_back(ByteRow(38, 21).Times(90).Over(255).Sub(45));
    r2.push_back(ByteRow(39, 24).Times(9200).Over(255).Sub(2000));
    r2.push_back(ByteRow(40, 27).Times(128).Over(256));
    r2.push_back(ByteRow(41, 28).Times(100).Over(255));
    r2.push_back(ByteRow(42, 29).Times(100).Over(255));
    // Dividing by 256 before taking off 128 puts zero at the middle of the word: 32768 gives 0 and
    // 0 gives -128.
    r2.push_back(WordRow(43, 31).Over(256).Sub(128));
    r2.push_back(ByteRow(44, 34).Times(20).Over(255));
    r2.push_back(WordRow(45, 35).Over(256).Sub(128));
    AddBitRows(r2, 46, 37, {8});
    return std::vector<RowBlock>{block00, block02};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Automatic gearbox 2120.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Gearbox2120Blocks() {
  // Rows 0-18 are scaled values and rows 19-44 are single bits or bit groups of b[46] to b[51],
  // all from the one answer 61 00.
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(ByteRow(0, 9));
    r.push_back(ByteRow(1, 11).Times(100).Over(255));
    r.push_back(ByteRow(2, 12).Times(50));
    r.push_back(ByteRow(3, 13).Times(50));
    r.push_back(ByteRow(4, 14));
    r.push_back(ByteRow(5, 15).Times(20).Over(255));
    r.push_back(ByteRow(6, 16).Minus(40));
    r.push_back(ByteRow(7, 20).Times(100).Over(255));
    r.push_back(ByteRow(8, 21).Times(128).Over(255));
    r.push_back(ByteRow(9, 22).Times(128).Over(255));
    // Steps of 25 around the middle of the byte: 128 * 25 - 3200 = 0, while 0 gives -3200 and 255
    // gives 3175.
    r.push_back(ByteRow(10, 27).Times(25).Sub(3200));
    r.push_back(ByteRow(11, 29).Minus(40));
    r.push_back(ByteRow(12, 30));
    r.push_back(ByteRow(13, 31).Times(128).Over(255));
    r.push_back(ByteRow(14, 32).Times(128).Over(255));
    r.push_back(WordRow(15, 37).Over(4));
    r.push_back(ByteRow(16, 39).Minus(40));
    r.push_back(ByteRow(17, 41).Times(510).Over(255).Sub(100));
    r.push_back(ByteRow(18, 42).Times(510).Over(255).Sub(100));
    AddBitRows(r, 19, 46, {16, 32, 64});
    // Mask 252 covers bits 2 to 7. Together with 1 and 2 it splits b[47] without overlap, as 1 + 2
    // + 252 = 255.
    AddBitRows(r, 22, 47, {1, 2, 252});
    AddBitRows(r, 25, 48, {1, 2, 8, 16, 128});
    AddBitRows(r, 30, 49, {1, 2, 8, 16, 128});
    AddBitRows(r, 35, 50, {1, 2, 4, 32, 64, 128});
    AddBitRows(r, 41, 51, {1, 2, 4, 32});
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Body control modules 2130, 2131.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Bcm2130Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(ByteRow(0, 9));
    // Masks may span several bits: 7 covers bits 0 to 2 and 96 bits 5 and 6. Rows follow the order
    // of the masks, so the top bit, 128, is row 2 and the low group is row 3. Reordering the list
    // would swap the meaning of the rows.
    AddBitRows(r, 1, 22, {16, 128, 7, 96});
    AddBitRows(r, 5, 23, {1, 32, 64, 6, 24});
    AddBitRows(r, 10, 24, {1, 2, 4, 32, 24});
    AddBitRows(r, 15, 25, {1});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// 2131 writes rows 0-45: row 45 lies one past the 45 rows of the type, so it is held in the
// parameter table but never shown.
const std::vector<RowBlock>& Bcm2131Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(ByteRow(0, 9));
    r.push_back(ByteRow(1, 10).Times(100).Over(255));
    r.push_back(ByteRow(2, 11).Times(100).Over(255));
    r.push_back(ByteRow(3, 12).Minus(40));
    r.push_back(ByteRow(4, 16).Times(20).Over(255));
    r.push_back(ByteRow(5, 17).Minus(40));
    r.push_back(WordRow(6, 18).Over(4));
    // 3570 / 255 is 14, so one count is worth 14 and a raw 10 gives 140.
    r.push_back(ByteRow(7, 22).Times(3570).Over(255));
    r.push_back(ByteRow(8, 23).Times(51).Over(255));
    AddBitRows(r, 9, 30, {4});
    AddBitRows(r, 10, 32, {1, 4, 16, 32, 64});
    AddBitRows(r, 15, 33, {2, 4, 8, 16, 32, 64});
    AddBitRows(r, 21, 34, {1, 2, 4, 8, 16, 64});
    AddBitRows(r, 27, 35, {4, 8, 32, 64, 128});
    AddBitRows(r, 32, 36, {1, 16});

    // Rows 40 and 41 both carry b[15] and 16.
    RowBlock block09{0x61, 0x09, {}, -1, -1};
    auto& r2 = block09.rows;
    // Carries on after row 33 of block 08 and fills rows 34-37. One count is worth 349.35 / 255 =
    // 1.37, so a raw 100 gives 137.
    AddRowsAt(r2, 34, {10, 11, 12, 13}, EachByte.Scale(349.35L).Over(255));
    r2.push_back(BitRow(38, 14, 15));
    // Rows 38 and 39 share b[14]: mask 15 is its lower half, 240 its upper half. The shift by 4
    // brings the upper half down to 0-15, so 0xA3 holds 3 and 10.
    r2.push_back(ByteRow(39, 14).Field(240, 4));
    AddBitRows(r2, 40, 15, {16, 16});
    // The start moves by three bytes per row, so the values lie end to end: rows 42, 43, 44 and 45
    // start at b[16], b[19], b[22] and b[25].
    for (int i = 0; i < 4; ++i) r2.push_back(TripleRow(42 + i, 16 + 3 * i));
    return std::vector<RowBlock>{block08, block09};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Heating and air conditioning 2140, 2141.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Climate2140Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    // Half a unit per count above a base of 16.5: b[9] = 21 gives 27. The 2141 reads the same
    // position with another base, so the two formulas are not interchangeable.
    r.push_back(ByteRow(0, 9).Scale(0.5L).Add(16.5L));
    // 76.5 / 255 is 0.3 per count, so a raw 100 gives 30 - 29 = 1.
    AddRowsAt(r, 1, {10, 11, 12}, EachByte.Scale(76.5L).Over(255).Sub(29));
    r.push_back(ByteRow(4, 13).Times(143).Over(255).Sub(23));
    r.push_back(ByteRow(5, 14).Scale(4447.2L).Over(255));
    AddRowsAt(r, 6, {17, 18, 19}, EachByte);
    r.push_back(ByteRow(9, 22).Times(5).Over(255));
    r.push_back(ByteRow(10, 23).Times(5).Over(255));
    AddBitRows(r, 11, 27, {1, 2});
    AddBitRows(r, 13, 28, {4});
    AddBitRows(r, 14, 29, {1, 2, 4, 8, 16});
    // Mask 15 takes the low four bits of b[30] as one row, unlike the single-bit rows before it.
    AddBitRows(r, 19, 30, {15});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// Rows 3 and 19 both carry b[12] and 2.
const std::vector<RowBlock>& Climate2141Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    // The 1 is taken off before halving: b[9] = 21 gives 20 * 0.5 + 15 = 25, and a raw 1 gives the
    // base value 15.
    r.push_back(ByteRow(0, 9).Minus(1).Scale(0.5L).Add(15));
    r.push_back(ByteRow(1, 10));
    r.push_back(ByteRow(2, 11));
    r.push_back(BitRow(3, 12, 2));
    r.push_back(ByteRow(4, 16).Times(32));
    r.push_back(ByteRow(5, 17));
    r.push_back(ByteRow(6, 18).Minus(40));
    // 127.5 / 255 is half a unit per count, so a raw 80 gives 0 and 255 gives 87.5.
    r.push_back(ByteRow(7, 24).Scale(127.5L).Over(255).Sub(40));
    r.push_back(ByteRow(8, 25).Scale(127.5L).Over(255).Sub(40));
    r.push_back(ByteRow(9, 26).Scale(4447.8L).Over(255));
    r.push_back(ByteRow(10, 27).Scale(127.5L).Over(255).Sub(40));
    r.push_back(ByteRow(11, 28).Times(3570).Over(255));
    r.push_back(ByteRow(12, 34).Scale(0.02L));
    r.push_back(ByteRow(13, 35).Scale(0.02L));
    // Rows 14-16 take b[40] to b[42] at 0.02 per count: a raw 50 gives 1.
    AddRowsAt(r, 14, {40, 41, 42}, EachByte.Scale(0.02L));
    r.push_back(ByteRow(17, 46).Scale(0.02L));
    r.push_back(ByteRow(18, 47).Scale(0.02L));
    r.push_back(BitRow(19, 12, 2));
    r.push_back(ByteRow(20, 51).Over(10));
    AddBitRows(r, 21, 62, {1, 2, 8, 128});
    AddBitRows(r, 25, 63, {1, 2, 4});
    AddBitRows(r, 28, 64, {1, 2, 4});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// SPS units 2150, 2151.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Sps2150Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(ByteRow(0, 9).Times(40).Over(255));
    r.push_back(ByteRow(1, 10).Times(20).Over(255));
    // Rows 2-5 take b[12] to b[15] on one scale, where 255 gives 7.7; b[11] is not read for this
    // unit.
    AddRowsAt(r, 2, {12, 13, 14, 15}, EachByte.Scale(7.7L).Over(255));
    r.push_back(ByteRow(6, 16));
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

// Like 2150, but b[11] is added as row 2, which moves the following rows up by one: b[12] is row 2
// there and row 3 here. Local identifier 08 then supplies rows 8-24.
const std::vector<RowBlock>& Sps2151Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(ByteRow(0, 9).Times(40).Over(255));
    r.push_back(ByteRow(1, 10).Times(20).Over(255));
    r.push_back(ByteRow(2, 11).Times(20).Over(255));
    AddRowsAt(r, 3, {12, 13, 14, 15}, EachByte.Scale(7.7L).Over(255));
    r.push_back(ByteRow(7, 16));

    // 61 08 carries its values from b[2] on.
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r2 = block08.rows;
    r2.push_back(ByteRow(8, 2).Times(40).Over(255));
    r2.push_back(ByteRow(9, 3).Times(23).Over(255));
    r2.push_back(ByteRow(10, 4));
    // Eight bytes, b[5] to b[12], fill rows 11-18. A raw 34 gives 34 * 7.5 / 255 = 1. Rows 19 and
    // 20 use the same scale on b[17] and b[18].
    AddRowsAt(r2, 11, {5, 6, 7, 8, 9, 10, 11, 12}, EachByte.Scale(7.5L).Over(255));
    r2.push_back(ByteRow(19, 17).Scale(7.5L).Over(255));
    r2.push_back(ByteRow(20, 18).Scale(7.5L).Over(255));
    AddRowsAt(r2, 21, {22, 23, 24}, EachByte);
    r2.push_back(ByteRow(24, 26));
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// ABS units 2160, 2161.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Abs2160Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    AddRowsAt(r, 0, {9, 10, 11, 12}, EachByte);
    // 5.12 / 256 is 0.02 per count, so the byte spans -2.55 to 2.55: 0 gives -2.55 and 255 gives
    // 5.1 - 2.55 = 2.55.
    r.push_back(ByteRow(4, 13).Scale(5.12L).Over(256).Sub(2.55L));
    r.push_back(BitRow(5, 17, 1));

    RowBlock block08{0x61, 0x08, {}, -1, -1};
    AddBitRows(block08.rows, 6, 2, {1, 8, 16});
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

// Starts with the same five rows as 2160, then adds b[14] as row 5. The bit of b[17] therefore
// moves from row 5 to row 6, and the three bits of 61 08 from rows 6-8 to rows 11-13.
const std::vector<RowBlock>& Abs2161Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    AddRowsAt(r, 0, {9, 10, 11, 12}, EachByte);
    r.push_back(ByteRow(4, 13).Scale(5.12L).Over(256).Sub(2.55L));
    r.push_back(ByteRow(5, 14).Times(20).Over(255));
    r.push_back(BitRow(6, 17, 1));
    // Tenths with an offset of 2: a raw 20 gives 0 and a raw 50 gives 3.
    r.push_back(ByteRow(7, 19).Over(10).Sub(2));
    r.push_back(ByteRow(8, 20).Over(100).Sub(2.56L));
    r.push_back(ByteRow(9, 21).Times(128).Over(256).Sub(128));
    r.push_back(WordRow(10, 24).Over(4));

    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r2 = block08.rows;
    AddBitRows(r2, 11, 2, {1, 8, 16});
    r2.push_back(ByteRow(14, 3).Scale(20.5L).Over(255));
    r2.push_back(ByteRow(15, 4).Scale(20.5L).Over(255));
    // Position 17 is used in both blocks, but in different answers: row 6 tests bit value 1 in 61
    // 00, this row bit value 16 in 61 08.
    r2.push_back(BitRow(16, 17, 16));
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// All-wheel drive 2170.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd2170Blocks() {
  // Rows 0-11 all come from 61 08 and none of them is a bit row.
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(ByteRow(0, 9).Times(100).Over(255));
    r.push_back(WordRow(1, 10).Over(4));
    r.push_back(ByteRow(2, 20));
    r.push_back(ByteRow(3, 21));
    r.push_back(ByteRow(4, 28));
    r.push_back(ByteRow(5, 32).Times(5100).Over(256));
    r.push_back(ByteRow(6, 33).Times(20).Over(255));
    r.push_back(ByteRow(7, 34).Minus(40));
    r.push_back(WordRow(8, 37).Over(128));
    r.push_back(WordRow(9, 39).Over(128));
    // The byte counts in steps of 256 around its middle: 128 gives 0, 127 gives -256 and 0 gives
    // -32768.
    r.push_back(ByteRow(10, 43).Times(256).Sub(32768));
    r.push_back(ByteRow(11, 45));
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

}  // namespace

// Returns a view of a static array, so the span stays valid for the rest of the program. The first
// call runs the table functions named in the entries.
std::span<const RegisteredDecoder> SuzukiDecoders() {
  // The size is written out, so a new entry needs the 14 raised with it. Too many entries fail to
  // compile, but a size larger than the list compiles and leaves empty entries at the end.
  static const std::array<RegisteredDecoder, 14> decoders = {{
      {{2100}, "DecodeSuzukiEngine2100", SuzukiRoutes, Engine2100Blocks()},
      {{2101}, "DecodeSuzukiEngine2101", SuzukiRoutes, Engine2101Blocks()},
      {{2102}, "DecodeSuzukiEngine2102", SuzukiRoutes, Engine2102Blocks()},
      {{2103}, "DecodeSuzukiEngine2103", SuzukiRoutes, Engine2103Blocks()},
      {{2120}, "DecodeSuzukiGearbox2120", SuzukiRoutes, Gearbox2120Blocks()},
      {{2130}, "DecodeSuzukiBcm2130", SuzukiRoutes, Bcm2130Blocks()},
      {{2131}, "DecodeSuzukiBcm2131", SuzukiRoutes, Bcm2131Blocks()},
      {{2140}, "DecodeSuzukiClimate2140", SuzukiRoutes, Climate2140Blocks()},
      {{2141}, "DecodeSuzukiClimate2141", SuzukiRoutes, Climate2141Blocks()},
      {{2150}, "DecodeSuzukiSps2150", SuzukiRoutes, Sps2150Blocks()},
      {{2151}, "DecodeSuzukiSps2151", SuzukiRoutes, Sps2151Blocks()},
      {{2160}, "DecodeSuzukiAbs2160", SuzukiRoutes, Abs2160Blocks()},
      {{2161}, "DecodeSuzukiAbs2161", SuzukiRoutes, Abs2161Blocks()},
      {{2170}, "DecodeSuzuki4wd2170", SuzukiRoutes, Awd2170Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
