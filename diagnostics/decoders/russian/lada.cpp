#include "diagnostics/decoders/russian/lada.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/russian/lada_blocks.h"
#include "diagnostics/decoders/russian/lada_units.h"

namespace kovir {

namespace {

// The answers of the engines on K-line: identification, parameter blocks, trouble codes with
// the empty-list line, actuator replies.
constexpr AnswerRoute KlineEngineRoutes[] = {{0x5A, ShowIdentification5A},
                                           {0x61, ReadRowBlocks},
                                           {0x58, ListCodes58},
                                           {0x70, ShowActuatorState}};

// Fuel consumption per hour from the fuel flow and the speed; only while the speed word is not 0.
std::optional<long double> January51FuelPerDistance(const Answer& a) {
  if (a.WL(28) == 0) return std::nullopt;
  return a.WL(24) * 0.1L / (a.WL(28) / 50.0L * 0.75L);
}

// The speed range of the idle regulator, by the three low bits of b[9].
constexpr std::array<float, 8> IdleRegulatorSteps = {2, 4, 8, 16, 16, 32, 64, 128};

// Answer 61 03 of the January 5.1 engines (rows 75-88).
RowBlock January51Block03() {
  RowBlock block{0x61, 0x03, {}, 75, 88};
  auto& r = block.rows;
  r.push_back(Row(75, B(2).Times(5).Over(256)));
  r.push_back(Row(76, B(3).Times(5).Over(256)));
  r.push_back(Row(77, B(4).Times(5).Over(256)));
  r.push_back(Row(78, B(5).Times(5).Scale(0.287L).Over(256)));
  r.push_back(Row(79, B(6).Times(5).Over(256)));
  r.push_back(Row(80, B(7).Times(5).Over(256)));
  AddBitRows(r, 81, 8, {0x02, 0x80});
  AddBitRows(r, 83, 9, {0x02, 0x08, 0x10});
  r.push_back(Row(86, Lookup(9, 0x07, IdleRegulatorSteps)));
  AddBitRows(r, 87, 10, {0x02, 0x04});
  return block;
}

// Rows 2-11 of answer 61 01, the same on all three engines.
void AddJanuaryEngineRows(std::vector<RowFormula>& r) {
  r.push_back(Row(2, B(12)));
  r.push_back(Row(3, B(13).Times(40)));
  r.push_back(Row(4, B(14).Times(10)));
  r.push_back(Row(5, B(15)));
  r.push_back(Row(6, B(16)));
  r.push_back(Row(7, B(17).Plus(128).Over(256)));
  r.push_back(Row(8, SB255(18).Over(2)));
  r.push_back(Row(9, B(19)));
  r.push_back(Row(10, B(20).Scale(0.05L).Add(5.2L)));
  r.push_back(Row(11, B(21).Times(10)));
}

// Rows 0-17 of answer 61 01 of the Euro-2 engine, which the January 7.2 shares.
void AddEuro2EngineRows(std::vector<RowFormula>& r) {
  r.push_back(Row(0, B(10).Plus(-40)));
  r.push_back(Row(1, B(11).Plus(128).Scale(14.7L).Over(256)));
  AddJanuaryEngineRows(r);
  r.push_back(Row(12, B(22).Scale(1.25L).Over(256)));
  r.push_back(Row(13, WL(24).Over(125)));
  r.push_back(Row(14, WL(26).Scale(0.1L)));
  r.push_back(Row(15, WL(28).Over(6)));
  r.push_back(Row(16, WL(30).Over(50)));
  r.push_back(Row(17, WL(32).Over(128)));
}

const std::vector<RowBlock>& January51R83Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 74};
    auto& r = block01.rows;
    r.push_back(Row(0, B(10).Plus(-40)));
    r.push_back(Row(1, B(11).Plus(-128).Over(256).Add(-0.5L)));
    AddJanuaryEngineRows(r);
    r.push_back(Row(12, WL(22).Over(125)));
    r.push_back(Row(13, WL(24).Scale(0.1L)));
    r.push_back(Row(14, WL(26).Over(6)));
    r.push_back(Row(15, WL(28).Over(50)));
    r.push_back(Row(16, WL(30).Over(128)));
    AddBitRows(r, 17, 2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddBitRows(r, 23, 3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddAllBitRows(r, 29, 4);
    AddAllBitRows(r, 37, 5);
    AddAllBitRows(r, 45, 6);
    AddAllBitRows(r, 53, 7);
    AddAllBitRows(r, 61, 8);
    AddBitRows(r, 69, 9, {0x01, 0x10, 0x20, 0x40, 0x80});
    r.push_back(Row(74, Hook(24, 29, January51FuelPerDistance)));
    return std::vector<RowBlock>{block01, January51Block03()};
  }();
  return blocks;
}

const std::vector<RowBlock>& January51Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 74};
    auto& r = block01.rows;
    AddEuro2EngineRows(r);
    AddBitRows(r, 18, 2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddBitRows(r, 24, 3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddAllBitRows(r, 30, 4);
    AddAllBitRows(r, 38, 5);
    AddAllBitRows(r, 46, 6);
    AddBitRows(r, 54, 7, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 60, 8, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 66, 9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 73, 23, {0x01, 0x02});
    return std::vector<RowBlock>{block01, January51Block03()};
  }();
  return blocks;
}

const std::vector<RowBlock>& January72Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 80};
    auto& r = block01.rows;
    AddEuro2EngineRows(r);
    r.push_back(Row(18, B(36).Plus(-40)));
    AddAllBitRows(r, 19, 2);
    AddAllBitRows(r, 27, 3);
    AddAllBitRows(r, 35, 4);
    AddBitRows(r, 43, 5, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddAllBitRows(r, 50, 6);
    AddBitRows(r, 58, 7, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 65, 8, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 72, 9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 79, 23, {0x01, 0x02});

    RowBlock block03{0x61, 0x03, {}, 81, 87};
    auto& r3 = block03.rows;
    r3.push_back(Row(81, B(2)));
    r3.push_back(Row(82, B(3).Times(5).Over(256)));
    r3.push_back(Row(83, B(4).Times(5).Over(256)));
    r3.push_back(Row(84, B(5).Times(5).Scale(0.287L).Over(256)));
    r3.push_back(Row(85, B(6).Times(5).Over(256)));
    r3.push_back(Row(86, B(7).Times(5).Over(256)));
    r3.push_back(Row(87, B(11).Times(5).Over(256)));

    RowBlock block04{0x61, 0x04, {}, 88, 106};
    auto& r4 = block04.rows;
    r4.push_back(Row(88, WL(2).Over(4194304)));
    for (int i = 0; i < 3; ++i) r4.push_back(Row(89 + i, WL(4 + 2 * i).Over(2)));
    for (int i = 0; i < 4; ++i) r4.push_back(Row(92 + i, WL(10 + 2 * i).Over(32768)));
    for (int i = 0; i < 4; ++i) r4.push_back(Row(96 + i, WL(18 + 2 * i)));
    AddBitRows(r4, 100, 26, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
    return std::vector<RowBlock>{block01, block03, block04};
  }();
  return blocks;
}


// Rows 0-17 of answer 61 01 of the MP7.0 engines, Euro-2 and Euro-3 alike.
void AddMp70Rows0To17(std::vector<RowFormula>& r) {
  r.push_back(Row(0, B(9).Scale(0.01953L)));
  r.push_back(Row(1, B(10).Scale(0.05L)));
  r.push_back(Row(2, B(11).Scale(0.0943L)));
  r.push_back(Row(3, B(12).Scale(0.75L).Sub(48)));
  r.push_back(Row(4, B(13).Scale(0.75L).SubtractedFrom(108)));
  r.push_back(Row(5, B(14).Scale(0.75L)));
  r.push_back(Row(6, B(15).Times(100).Over(255)));
  r.push_back(Row(7, B(16)));
  r.push_back(Row(8, B(17).Times(40)));
  r.push_back(Row(9, W(18).Scale(0.024L)));
  r.push_back(Row(10, B(20)));
  r.push_back(Row(11, B(21).Times(10)));
  r.push_back(Row(12, B(22)));
  r.push_back(Row(13, B(24).Minus(128)));  // b[23] is not used
  r.push_back(Row(14, B(25).Times(10)));
  r.push_back(Row(15, B(26).Over(4)));
  r.push_back(Row(16, B(27).Over(4)));
  r.push_back(Row(17, B(28).Scale(0.00443L)));
}

// Rows 21-44 of answer 61 01 of the MP7.0 engines, Euro-2 and Euro-3 alike.
void AddMp70Rows21To44(std::vector<RowFormula>& r) {
  r.push_back(Row(21, B(32).Times(100).Over(256)));
  r.push_back(Row(22, B(35).Scale(0.00443L)));
  r.push_back(Row(23, B(36).Scale(0.0039L)));
  AddAllBitRows(r, 24, 33);
  AddBitRows(r, 32, 34, {0x01});
  AddBitRows(r, 33, 35, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  AddBitRows(r, 40, 37, {0x01, 0x04, 0x08, 0x20, 0x40});
}

const std::vector<RowBlock>& Mp70Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 44};
    auto& r = block01.rows;
    AddMp70Rows0To17(r);
    r.push_back(Row(18, B(29)));
    r.push_back(Row(19, B(30)));
    r.push_back(Row(20, B(31)));
    AddMp70Rows21To44(r);
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// The Euro-3 engine sends three values as split words: the high byte among the Euro-2 bytes,
// the low byte appended after them.
std::optional<long double> Mp70Euro3Row18(const Answer& a) {
  return (256 * a.b(29) + a.b(38)) / 32768.0L;
}
std::optional<long double> Mp70Euro3Row19(const Answer& a) {
  // 65536 is always subtracted: the value is always negative.
  return (256 * a.b(30) + a.b(39) - 65536) * 0.0000625L;
}
std::optional<long double> Mp70Euro3Row20(const Answer& a) {
  return (256 * a.b(31) + a.b(40)) / 32768.0L;
}

const std::vector<RowBlock>& Mp70Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 98};
    auto& r = block01.rows;
    AddMp70Rows0To17(r);
    r.push_back(Row(18, Hook(29, 38, Mp70Euro3Row18)));
    r.push_back(Row(19, Hook(30, 39, Mp70Euro3Row19)));
    r.push_back(Row(20, Hook(31, 40, Mp70Euro3Row20)));
    AddMp70Rows21To44(r);
    r.push_back(Row(45, W(41).Over(0.1L)));
    r.push_back(Row(46, W(43).Over(0.75L)));
    r.push_back(Row(47, B(45).Scale(0.75L).Sub(48)));
    r.push_back(Row(48, B(46).Scale(0.75L).Sub(48)));
    r.push_back(Row(49, B(47).Minus(128).Scale(0.04902L)));
    r.push_back(Row(50, B(48).Scale(0.05L)));
    r.push_back(Row(51, B(49).Over(128)));
    r.push_back(Row(52, B(50).Scale(0.48098L)));
    r.push_back(Row(53, B(51).Scale(0.48098L)));
    r.push_back(Row(54, W(52)));
    r.push_back(Row(55, W(54)));
    AddRowsAt(r, 56, {56, 57, 58, 59}, B(0).Over(0.4096L));
    AddRowsAt(r, 60, {60, 61, 62, 63}, B(0).Scale(0.75L).SubtractedFrom(108));
    r.push_back(Row(64, W(64).Minus(32768).Scale(0.00390625L)));  // always subtracted
    r.push_back(Row(65, W(66).Over(16384)));
    r.push_back(Row(66, B(68).Scale(0.05L)));
    r.push_back(Row(67, W(69).Minus(65536).Scale(0.001L)));  // always negative
    AddRowsAt(r, 68, {71, 73, 75, 77}, W(0).Scale(0.024L));
    r.push_back(Row(72, W(79).Minus(65536).Scale(0.0000625L)));  // always negative
    AddRowsAt(r, 73, {81, 82, 83}, B(0).Minus(128).Scale(0.01L));
    r.push_back(Row(76, B(84).Minus(256).Scale(0.01L)));  // 256 here, not 128
    r.push_back(Row(77, B(85).Scale(0.01L)));
    r.push_back(Row(78, B(86)));
    r.push_back(Row(79, B(88)));
    r.push_back(Row(80, B(89).Times(100).Over(256)));
    r.push_back(Row(81, B(90).Over(128)));
    r.push_back(Row(82, B(91).Minus(60).Scale(0.75L)));
    AddAllBitRows(r, 83, 87);
    AddBitRows(r, 91, 35, {0x20});
    AddBitRows(r, 92, 34, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 98, 37, {0x80});
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// Rows 0-56 of answer 61 01 of the M7.9.7 engines, Euro-2 and Euro-3 alike.
void AddM797Rows0To56(std::vector<RowFormula>& r) {
  AddRowsAt(r, 0, {3, 4, 5}, B(0).Scale(0.75L).Sub(48));  // b[2] is not used
  r.push_back(Row(3, B(6).Scale(0.073675L)));
  r.push_back(Row(4, B(7).Scale(1.25L)));
  r.push_back(Row(5, B(8).Times(100).Over(255)));
  r.push_back(Row(6, B(9).Times(40)));
  r.push_back(Row(7, W(10).Scale(0.1L)));
  r.push_back(Row(8, SB255(12).Scale(191.25L).Over(255)));
  r.push_back(Row(9, B(13).Scale(-0.75L)));
  r.push_back(Row(10, W(14).Scale(0.75L).Over(32)));
  r.push_back(Row(11, B(16).Scale(0.75L)));
  r.push_back(Row(12, B(17).Over(64)));
  r.push_back(Row(13, W(18).Scale(0.0133L)));
  r.push_back(Row(14, B(20).Times(10)));
  r.push_back(Row(15, B(21)));
  r.push_back(Row(16, W(22).Scale(102.4L).Over(65536)));
  r.push_back(Row(17, SW(24).Times(100).Over(32768)));
  // (b[26] * 1.33 - 51) / 255
  r.push_back(Row(18, B(26).Scale(1.33L).Over(255).Sub(51.0L / 255)));
  r.push_back(Row(19, W(27).Times(2).Over(65536)));
  r.push_back(Row(20, W(29).Times(16).Over(65536)));
  r.push_back(Row(21, B(31).Times(100).Over(256)));
  r.push_back(Row(22, W(32).Scale(19.5313L).Over(1000)));
  r.push_back(Row(23, SW(34).Times(100).Over(1560)));
  r.push_back(Row(24, SW(36).Times(100).Over(1560)));
  AddRowsAt(r, 25, {38, 40, 42, 44, 46}, W(0));
  r.push_back(Row(30, W(48).Times(6)));  // b[50], b[51] are not used
  r.push_back(Row(31, W(52).Scale(140.625L).Over(65536)));
  r.push_back(Row(32, B(54)));
  r.push_back(Row(33, SW(55).Times(100).Over(32768)));
  r.push_back(Row(34, SW(57).Times(100).Over(32768)));  // b[59] unused
  r.push_back(Row(35, W(60).Times(2).Over(65536)));
  r.push_back(Row(36, SW(61).Times(3072).Over(65536)));  // shares b[61]
  AddBitRows(r, 37, 63, {0x02, 0x04});
  AddBitRows(r, 39, 63, {0x01});
  AddAllBitRows(r, 40, 64);
  AddAllBitRows(r, 48, 65);
  AddBitRows(r, 56, 66, {0x01});
}

// Answer 61 03 of the M7.9.7 engines (rows 57-67), Euro-2 and Euro-3 alike.
RowBlock M797Block03() {
  RowBlock block{0x61, 0x03, {}, 57, 67};
  auto& r = block.rows;
  r.push_back(Row(57, W(2).Scale(0.0176L)));
  r.push_back(Row(58, B(4).Times(5).Over(256)));
  AddRowsAt(r, 59, {5, 7, 9}, W(0).Times(5).Over(1024));
  r.push_back(Row(62, B(11).Times(5).Over(256)));
  r.push_back(Row(63, W(12).Times(5).Over(1024)));
  r.push_back(Row(64, W(14).Times(2)));
  r.push_back(Row(65, B(16).Plus(128).Scale(12.5L).Over(255)));  // plus 128
  r.push_back(Row(66, W(17).Times(5).Over(1024)));
  r.push_back(Row(67, W(19).Times(2)));
  return block;
}

const std::vector<RowBlock>& M797Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 56};
    AddM797Rows0To56(block01.rows);
    return std::vector<RowBlock>{block01, M797Block03()};
  }();
  return blocks;
}

const std::vector<RowBlock>& M797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 57-67 belong to answer 61 03: the run 0-75 flags only rows 0-56 and 68-75 here.
    RowBlock block01{0x61, 0x01, {}, 0, 75};
    auto& r = block01.rows;
    AddM797Rows0To56(r);
    AddBitRows(r, 73, 66, {0x02, 0x04, 0x08});
    r.push_back(Row(68, B(68).Scale(1.33L).Over(255).Sub(51.0L / 255)));  // as row 18
    r.push_back(Row(69, B(69).Scale(0.04L)));
    r.push_back(Row(70, SB255(70).Scale(0.01L)));
    r.push_back(Row(71, B(71).Over(256)));
    r.push_back(Row(72, W(72).Minus(32768).Scale(12.5L).Over(65536)));  // always subtracted
    return std::vector<RowBlock>{block01, M797Block03()};
  }();
  return blocks;
}

// Rows 0-31 of block 01 of the ME17.9.7 and M74 engines, as on K-line; `s` moves the bytes (1
// on CAN, where the identifier takes two bytes).
void AddMe1797ValueRows(std::vector<RowFormula>& r, int s) {
  r.push_back(Row(0, B(3 + s).Over(10)));  // b[2 + s] is not used
  r.push_back(Row(1, B(5 + s).Scale(0.75L).Sub(48)));  // b[4] is not used on K-line
  r.push_back(Row(2, W(6 + s).Over(4)));
  r.push_back(Row(3, B(8 + s).Scale(1.25L)));
  r.push_back(Row(4, SB255(9 + s).Scale(0.75L)));
  r.push_back(Row(5, W(10 + s).Over(156.2L)));
  r.push_back(Row(6, W(12 + s).Scale(0.02441406L)));
  r.push_back(Row(7, W(14 + s).Scale(0.0015259L)));
  r.push_back(Row(8, W(16 + s).Scale(0.0234375L)));
  r.push_back(Row(9, W(18 + s).Scale(0.1L)));
  r.push_back(Row(10, B(20 + s).Scale(0.00390625L).Add(0.5L)));
  r.push_back(Row(11, B(21 + s).Scale(0.005L)));
  r.push_back(Row(12, B(22 + s).Scale(0.01L)));
  r.push_back(Row(13, B(23 + s).Scale(0.005L)));
  r.push_back(Row(14, W(24 + s).Scale(0.00003052L)));
  r.push_back(Row(15, B(26 + s).Scale(0.015625L)));
  r.push_back(Row(16, SW(27 + s).Scale(0.0004L)));
  r.push_back(Row(17, W(29 + s).Scale(0.00003052L)));
  r.push_back(Row(18, SB255(31 + s).Scale(0.00024414L)));
  r.push_back(Row(19, B(32 + s).Scale(0.00390625L)));
  r.push_back(Row(20, W(33 + s).Scale(0.0000006L * 3600)));
  r.push_back(Row(21, B(35 + s).Scale(0.75L).Sub(48)));
  r.push_back(Row(22, W(36 + s).Scale(0.0015625L)));
  r.push_back(Row(23, SW(38 + s).Scale(0.00006104L)));
  r.push_back(Row(24, SB255(40 + s).Scale(0.75L)));
  r.push_back(Row(25, B(41 + s).Times(10)));
  r.push_back(Row(26, SW(42 + s).Scale(0.00305176L)));
  r.push_back(Row(27, W(44 + s).Scale(0.1L)));
  r.push_back(Row(28, SW(46 + s).Scale(0.00305176L)));
  r.push_back(Row(29, SW(48 + s).Scale(0.00305176L)));
  r.push_back(Row(30, B(50 + s).Scale(0.75L).Sub(48)));
  r.push_back(Row(31, W(56 + s).Times(6)));
}

// The flags of block 01 of the ME17.9.7 and M74 engines: b[51 + s] to b[53 + s] (18 rows) ...
void AddMe1797FlagRows(std::vector<RowFormula>& r, int firstRow, int s) {
  AddBitRows(r, firstRow, 51 + s, {0x01, 0x04, 0x20, 0x40});
  AddBitRows(r, firstRow + 4, 52 + s, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AddAllBitRows(r, firstRow + 10, 53 + s);
}

// ... and b[54 + s], b[55 + s] (15 rows).
void AddMe1797LastFlagRows(std::vector<RowFormula>& r, int firstRow, int s) {
  AddAllBitRows(r, firstRow, 54 + s);
  AddBitRows(r, firstRow + 8, 55 + s, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
}

// Answer 61 01 of the ME17.9.7 and M74 engines on K-line (rows 0-64).
RowBlock Me1797KlineBlock01() {
  RowBlock block{0x61, 0x01, {}, 0, 64};
  AddMe1797ValueRows(block.rows, 0);
  AddMe1797FlagRows(block.rows, 32, 0);
  AddMe1797LastFlagRows(block.rows, 50, 0);
  return block;
}

// Answer 61 03 of the ME17.9.7 and M74 engines on K-line (rows 65-77). The two differ only in
// the byte order of rows 74 and 76.
RowBlock Me1797KlineBlock03(RowSource wordOrder) {
  const auto word = [wordOrder](int row, int k) {
    return wordOrder == RowSource::Word ? Row(row, W(k)) : Row(row, WL(k));
  };
  RowBlock block{0x61, 0x03, {}, 65, 77};
  auto& r = block.rows;
  r.push_back(Row(65, B(2).Scale(0.0942L)));
  r.push_back(Row(66, B(3).Scale(0.01953125L)));
  r.push_back(Row(67, B(4).Scale(0.01953125L)));
  r.push_back(Row(68, W(5).Scale(0.1L)));
  r.push_back(Row(69, W(7).Scale(0.0012207L)));
  r.push_back(Row(70, W(9).Scale(0.0012207L)));
  r.push_back(Row(71, W(11).Scale(0.00322266L)));
  r.push_back(Row(72, W(13).Scale(0.00322266L)));
  r.push_back(Row(73, B(14).Scale(0.005L)));  // shares b[14] with row 72
  r.push_back(word(74, 15).Times(2));
  r.push_back(Row(75, B(17).Scale(0.005L)));
  r.push_back(word(76, 18).Times(2));
  r.push_back(Row(77, W(20).Scale(0.00007629L)));
  return block;
}

// Answer 61 02 of the ME17.9.7 and M74 engines on K-line (rows 78-86); b[2] .. b[34] are not
// used.
RowBlock Me1797KlineBlock02() {
  RowBlock block{0x61, 0x02, {}, 78, 86};
  AddRowsAt(block.rows, 78, {35, 37, 39, 41, 43}, W(0));
  AddRowsAt(block.rows, 83, {47, 49, 51, 53}, W(0));  // W(45) is not used
  return block;
}

const std::vector<RowBlock>& Me1797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = {
      Me1797KlineBlock01(), Me1797KlineBlock03(RowSource::Word), Me1797KlineBlock02()};
  return blocks;
}

const std::vector<RowBlock>& M74KlineBlocks() {
  static const std::vector<RowBlock> blocks = {Me1797KlineBlock01(),
                                               Me1797KlineBlock03(RowSource::WordLow),
                                               Me1797KlineBlock02()};
  return blocks;
}

// The answers of the engines on CAN: identification by the low identifier byte, parameter
// blocks, trouble codes, actuator replies.
void ShowIdentificationOrBlocks62(DecoderContext& context, const Answer& answer,
                                  std::span<const RowBlock> blocks) {
  // Identification answers are told apart by b[2] alone, before any parameter block.
  const auto& options = LadaIdentification;
  if (std::find(options.begin(), options.end(), answer.b(2)) != options.end()) {
    ShowEcuIdentification62(context, answer);
  } else {
    DecodeBlocks(context, answer, blocks);
  }
}

constexpr AnswerRoute CanEngineRoutes[] = {{0x62, ShowIdentificationOrBlocks62},
                                           {0x59, ListCodes59},
                                           {0x6F, ShowActuatorState}};

// Replaces the formula of the same row: a type whose row list is another's but for a few rows.
void ReplaceRow(std::vector<RowFormula>& rows, const RowFormula& formula) {
  for (RowFormula& existing : rows) {
    if (existing.row == formula.row) existing = formula;
  }
}

// Rows 0-31 of block 01 of the ME17.9.7 and M74 engines on CAN: the K-line layout one byte
// further on, with a word for row 1 and a rounded row 3.
void AddMe1797CanValueRows(std::vector<RowFormula>& r) {
  AddMe1797ValueRows(r, 1);
  ReplaceRow(r, Row(1, W(5).Scale(0.75L).Sub(48)));
  ReplaceRow(r, Row(3, B(9).Scale(1.25L).Rounded()));
}

// Blocks 62 xx 03 and 62 xx 02 of the ME17.9.7 and M74 engines on CAN: one layout each, placed
// at each type's own first row.
constexpr std::array<RowFormula, 13> Me1797CanLayout03 = {
    Row(0, B(3).Scale(0.0942L)),
    Row(1, B(4).Scale(0.01953125L)),
    Row(2, B(5).Scale(0.01953125L)),
    Row(3, W(6).Scale(0.1L)),
    Row(4, W(8).Scale(0.0012207L)),
    Row(5, W(10).Scale(0.0012207L)),
    Row(6, W(12).Scale(0.00322266L)),
    Row(7, W(14).Scale(0.00322266L)),
    Row(8, B(16).Scale(0.005L)),
    Row(9, W(17).Times(2)),
    Row(10, B(19).Scale(0.005L)),
    Row(11, W(20).Times(2)),
    Row(12, W(22).Scale(0.00007629L)),
};
constexpr std::array<RowFormula, 9> Me1797CanLayout02 = {
    Row(0, W(36)), Row(1, W(38)), Row(2, W(40)), Row(3, W(42)), Row(4, W(44)),
    Row(5, W(48)), Row(6, W(50)), Row(7, W(52)), Row(8, W(54)),  // W(46) is not used
};

RowBlock Me1797CanBlock(std::uint8_t identifier, std::span<const RowFormula> layout,
                        int firstRow) {
  RowBlock block = LowByteBlock(identifier, firstRow,
                                firstRow + static_cast<int>(layout.size()) - 1);
  block.shared = layout;
  block.rowBase = static_cast<std::int16_t>(firstRow);
  return block;
}

const std::vector<RowBlock>& M74CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01 = LowByteBlock(0x01, 0, 64);
    AddMe1797CanValueRows(block01.rows);
    AddMe1797FlagRows(block01.rows, 32, 1);
    AddMe1797LastFlagRows(block01.rows, 50, 1);
    return std::vector<RowBlock>{block01, Me1797CanBlock(0x03, Me1797CanLayout03, 65),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 78)};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me1797CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01 = LowByteBlock(0x01, 0, 63);
    auto& r = block01.rows;
    AddMe1797CanValueRows(r);
    AddMe1797FlagRows(r, 32, 1);
    AddBitRows(r, 50, 55, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});  // 0x02 is not used
    AddBitRows(r, 57, 56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
    return std::vector<RowBlock>{block01, Me1797CanBlock(0x03, Me1797CanLayout03, 64),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 77)};
  }();
  return blocks;
}

const std::vector<RowBlock>& M74MapCanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01 = LowByteBlock(0x01, 0, 73);
    auto& r = block01.rows;
    AddMe1797CanValueRows(r);
    // The product is formed exactly: it leaves the 32-bit range above W(19) = 17694.
    ReplaceRow(r, Row(9, W(19).Times(121361).Over(65535)));
    r.push_back(Row(32, W(63).Times(4096).Over(65536)));
    r.push_back(Row(33, W(65).Times(4096).Over(65536)));
    AddMe1797FlagRows(r, 34, 1);
    AddMe1797LastFlagRows(r, 52, 1);
    AddBitRows(r, 67, 60, {0x02});
    AddBitRows(r, 68, 60, {0x01, 0x04, 0x08, 0x10});
    AddBitRows(r, 72, 61, {0x02, 0x01});
    return std::vector<RowBlock>{block01, Me1797CanBlock(0x03, Me1797CanLayout03, 74),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 87)};
  }();
  return blocks;
}

const std::vector<RowBlock>& M86CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Answer 62 00 01 (rows 0-75).
    RowBlock block01{0x62, 0x0001, {}, 0, 75};
    auto& r = block01.rows;
    r.push_back(Row(0, B(4).Over(10)));  // b[3] is not used
    r.push_back(Row(1, W(5).Scale(49200.5L).Over(65535).Sub(49)));
    r.push_back(Row(2, W(7).Over(4)));
    r.push_back(Row(3, B(9).Scale(318.8L).Over(255)));
    r.push_back(Row(4, SB255(10).Scale(95.3L).Over(127)));
    r.push_back(Row(5, W(11).Scale(419.42L).Over(65535)));
    r.push_back(Row(6, W(13).Scale(1599.1L).Over(65535)));
    r.push_back(Row(7, W(15).Times(100).Over(65535)));
    r.push_back(Row(8, W(17).Scale(1535.93L).Over(65535)));  // b[19], b[20] are not used
    r.push_back(Row(9, B(21).Over(255).Add(0.5L)));
    r.push_back(Row(10, B(22).Scale(1.27L).Over(255)));
    r.push_back(Row(11, B(23).Over(10)));
    r.push_back(Row(12, B(24).Scale(1.27L).Over(255)));
    r.push_back(Row(13, W(25).Times(2).Over(65535)));
    r.push_back(Row(14, B(27).Scale(3.98L).Over(255)));
    r.push_back(Row(15, SW(28).Scale(13.1L).Over(32767)));
    r.push_back(Row(16, W(30).Times(2).Over(65535)));
    r.push_back(Row(17, SB255(32).Scale(0.00024414L)));
    r.push_back(Row(18, B(33).Over(255)));
    r.push_back(Row(19, W(34).Scale(141.56L).Over(65535)));
    r.push_back(Row(20, B(36).Scale(191.4L).Over(255).Sub(49)));
    r.push_back(Row(21, W(37).Times(100).Over(65535)));
    r.push_back(Row(22, SW(39).Times(2).Over(32767)));
    r.push_back(Row(23, SB255(41).Scale(95.3L).Over(127)));
    r.push_back(Row(24, B(42).Times(10)));
    r.push_back(Row(25, SW(43).Times(100).Over(32767)));
    r.push_back(Row(26, W(45).Over(10)));
    r.push_back(Row(27, SW(47).Times(100).Over(32767)));
    r.push_back(Row(28, SW(49).Times(100).Over(32767)));
    r.push_back(Row(29, B(51).Scale(191.4L).Over(255).Sub(49)));
    // The flag bytes list their bits highest first.
    AddBitRows(r, 30, 52, {0x40, 0x20, 0x04, 0x01});
    AddBitRows(r, 34, 53, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 40, 54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 48, 55, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 56, 56, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    r.push_back(Row(64, W(57).Times(6)));
    AddBitRows(r, 65, 61, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 72, 62, {0x04, 0x02});
    r.push_back(Row(74, W(63).Times(4096).Over(65535)));  // 65535, not 65536
    r.push_back(Row(75, W(65).Times(4096).Over(65535)));

    // Answer 62 00 02 (rows 76-103); b[3] .. b[18] are not used.
    RowBlock block02{0x62, 0x0002, {}, 76, 103};
    auto& r2 = block02.rows;
    for (int i = 0; i < 4; ++i) {
      r2.push_back(Row(76 + 2 * i, W(19 + 4 * i).Scale(5.625L).Over(65535).Sub(3.812L)));
      r2.push_back(Row(77 + 2 * i, SW(21 + 4 * i)
                       .Scale(232.818L)
                       .Over(32767)));
    }
    AddRowsAt(r2, 84, {35, 37, 39, 41, 43}, W(0));
    AddBitRows(r2, 89, 45, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r2, 96, 46, {0x08, 0x04, 0x02, 0x01});
    AddRowsAt(r2, 100, {47, 49, 51, 53}, W(0));

    // Answer 62 00 03 (rows 104-112 and 135-147). The one run flags only these rows: rows
    // 113-134 belong to other identifiers.
    RowBlock block03{0x62, 0x0003, {}, 104, 147};
    auto& r3 = block03.rows;
    r3.push_back(Row(104, B(25)));
    AddBitRows(r3, 105, 26, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    r3.push_back(Row(111, B(29).Minus(41)));  // 41, not 40
    r3.push_back(Row(112, B(30).Times(40)));
    r3.push_back(Row(135, B(3).Scale(0.0942L)));
    r3.push_back(Row(136, B(4).Scale(0.01953125L)));
    r3.push_back(Row(137, B(5).Scale(0.01953125L)));
    r3.push_back(Row(138, W(6).Scale(320.308L).Over(65535)));
    r3.push_back(Row(139, W(8).Scale(0.0012207L)));
    r3.push_back(Row(140, W(10).Scale(0.0012207L)));
    r3.push_back(Row(141, W(12).Scale(0.00322266L)));
    r3.push_back(Row(142, W(14).Scale(0.00322266L)));
    r3.push_back(Row(143, B(16).Scale(0.005L)));
    r3.push_back(Row(144, W(17).Times(2)));
    r3.push_back(Row(145, B(19).Scale(0.005L)));
    r3.push_back(Row(146, W(20).Times(2)));
    r3.push_back(Row(147, W(22).Scale(0.00007629L)));

    // Answer 62 00 07 (rows 113-120).
    RowBlock block07{0x62, 0x0007, {}, 113, 120};
    auto& r7 = block07.rows;
    AddRowsAt(r7, 113, {19, 21, 23, 25}, W(0).Times(5).Over(65535));
    AddRowsAt(r7, 117, {27, 28, 29, 30},
              SB255(0).Scale(95.3L).Over(127));

    return std::vector<RowBlock>{
        block01,
        block02,
        block03,
        block07,
        SingleValueBlock(0x2035, Row(121, B(3))),
        SingleValueBlock(0x2039, Row(122, W(3).Over(1000))),
        SingleValueBlock(0x203A, Row(123, Flag(3, 0x01))),
        SingleValueBlock(0x203B, Row(124, Flag(3, 0x01))),
        SingleValueBlock(0x203C, Row(125, Flag(3, 0x01))),
        SingleValueBlock(0x203E, Row(126, B(3))),
        SingleValueBlock(0x2041, Row(127, Flag(3, 0x01))),
        SingleValueBlock(0x2042, Row(128, Flag(3, 0x01))),
        SingleValueBlock(0x2043, Row(129, Flag(3, 0x01))),
        SingleValueBlock(0x2093, Row(130, B(3))),
        SingleValueBlock(0x222A, Row(131, W(3).Over(10))),
        SingleValueBlock(0x222F, Row(132, Flag(3, 0x01))),
        SingleValueBlock(0x2A00, Row(133, Flag(3, 0x01))),
        SingleValueBlock(0x2A01, Row(134, Flag(3, 0x01))),
    };
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> LadaDecoders() {
  static const std::vector<RegisteredDecoder> decoders = [] {
    std::vector<RegisteredDecoder> list = {
        {{100}, "DecodeLadaJanuary51R83", KlineEngineRoutes, January51R83Blocks()},
        {{101}, "DecodeLadaJanuary51Euro2", KlineEngineRoutes, January51Euro2Blocks()},
        {{102}, "DecodeLadaJanuary72", KlineEngineRoutes, January72Blocks()},
        {{103}, "DecodeLadaMp70Euro2", KlineEngineRoutes, Mp70Euro2Blocks()},
        {{104}, "DecodeLadaMp70Euro3", KlineEngineRoutes, Mp70Euro3Blocks()},
        {{105}, "DecodeLadaM797Euro2", KlineEngineRoutes, M797Euro2Blocks()},
        {{106}, "DecodeLadaM797Euro3", KlineEngineRoutes, M797Euro3Blocks()},
        {{107}, "DecodeLadaMe1797Euro3", KlineEngineRoutes, Me1797Euro3Blocks()},
        {{112}, "DecodeLadaM74Kline", KlineEngineRoutes, M74KlineBlocks()},
        {{108}, "DecodeLadaM74Can", CanEngineRoutes, M74CanBlocks()},
        {{109}, "DecodeLadaMe1797Can", CanEngineRoutes, Me1797CanBlocks()},
        {{110}, "DecodeLadaM74MapCan", CanEngineRoutes, M74MapCanBlocks()},
        {{111}, "DecodeLadaM86Can", CanEngineRoutes, M86CanBlocks()},
    };
    const auto units = LadaUnitDecoders();
    list.insert(list.end(), units.begin(), units.end());
    return list;
  }();
  return decoders;
}

}  // namespace kovir
