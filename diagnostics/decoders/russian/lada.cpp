/*
 * Turns the raw answers of Lada engine controllers into numbered rows, mostly through tables of
 * formulas rather than code written per engine. Each function ending in Blocks builds one engine's
 * tables, one RowBlock per parameter answer, which pair row numbers with byte positions and
 * scales; engines with a common layout share the Add helpers and differ in the rows put around
 * them. LadaDecoders joins each table to the K-line or CAN routes, where the first answer byte
 * selects identification, parameter blocks, trouble codes or actuator replies. Row numbers run on
 * from one block of an engine to the next, so a row inserted in one block shifts the first row of
 * those after it. The tables are function statics, built on first use and handed out by const
 * reference.
 */
#include "diagnostics/decoders/russian/lada.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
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
  // The speed word is the divisor below, so a zero leaves the row without a value instead of
  // dividing by zero.
  if (a.WL(28) == 0) return std::nullopt;
  // Both words get the scales that rows 13 and 15 of the same answer use, then the speed is
  // multiplied by 0.75. With WL(24) = 100 and WL(28) = 500 this is 10 / (10 * 0.75), about 1.33.
  return a.WL(24) * 0.1L / (a.WL(28) / 50.0L * 0.75L);
}

// The speed range of the idle regulator, by the three low bits of b[9].
constexpr std::array<float, 8> IdleRegulatorSteps = {2, 4, 8, 16, 16, 32, 64, 128};

// Answer 61 03 of the January 5.1 engines (rows 75-88).
RowBlock January51Block03() {
  // Takes the rows straight after the main block: both January 5.1 tables end answer 61 01 at row
  // 74, so this one can be shared with fixed row numbers.
  std::vector<RowFormula> r;
  AddRun(r, 75,
         {B(2).Times(5).Over(256), B(3).Times(5).Over(256), B(4).Times(5).Over(256),
          B(5).Times(5).Scale(0.287L).Over(256), B(6).Times(5).Over(256), B(7).Times(5).Over(256),
          Flags(8, {0x02, 0x80}), Flags(9, {0x02, 0x08, 0x10})});
  // The mask 0x07 keeps the index within the eight table entries. b[9] = 0x05 gives index 5 and
  // the value 32; indexes 3 and 4 both give 16. Bit 0x02 of the same byte also feeds row 83, so
  // the two rows change together.
  AddRun(r, 86, {Lookup(9, 0x07, IdleRegulatorSteps), Flags(10, {0x02, 0x04})});
  return Flagged(0x61, 0x03, std::move(r));
}

// Rows 2-11 of answer 61 01, the same on all three engines.
void AddJanuaryEngineRows(std::vector<RowFormula>& r) {
  // One byte per row, b[12] to b[21] in order, so row n reads b[n + 10]. The steps of a formula
  // apply from left to right: b[17] = 128 gives (128 + 128) / 256 = 1, and b[20] = 50 gives 2.5 +
  // 5.2 = 7.7.
  AddRun(r, 2, {B(12),
                B(13).Times(40),
                B(14).Times(10),
                B(15),
                B(16),
                B(17).Plus(128).Over(256),
                SB255(18).Over(2),
                B(19),
                B(20).Scale(0.05L).Add(5.2L),
                B(21).Times(10)});
}

// Rows 0-17 of answer 61 01 of the Euro-2 engine, which the January 7.2 shares.
void AddEuro2EngineRows(std::vector<RowFormula>& r) {
  // Row 1 adds 128 before scaling, so b[11] = 128 gives exactly 14.7 and b[11] = 0 gives half of
  // that.
  AddRun(r, 0, {B(10).Plus(-40), B(11).Plus(128).Scale(14.7L).Over(256)});
  AddJanuaryEngineRows(r);
  // Row 12 is a single byte, and the words start at b[24]. b[23] is skipped here because both
  // engines that use these rows read it as flags at the end of their own lists.
  AddRun(r, 12, {B(22).Scale(1.25L).Over(256),
                 WL(24).Over(125),
                 WL(26).Scale(0.1L),
                 WL(28).Over(6),
                 WL(30).Over(50),
                 WL(32).Over(128)});
}

// Rows 0-74 come from answer 61 01 and rows 75-88 from answer 61 03. Rows 0 and 1 are written out
// here because row 1 has another formula than in AddEuro2EngineRows.
const std::vector<RowBlock>& January51R83Blocks() {
  // The lambda runs once, on the first call, and the static then lives to the end of the program,
  // so the returned reference stays valid. The other Blocks functions rely on the same rule.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {B(10).Plus(-40), B(11).Plus(-128).Over(256).Add(-0.5L)});
    AddJanuaryEngineRows(r);
    // This engine has no byte value in row 12: its words start at b[22], so each one sits one row
    // and two bytes earlier than in AddEuro2EngineRows. WL(28) / 50 is row 15 here, while the
    // Euro-2 engine has WL(30) / 50 in row 16.
    AddRun(r, 12,
           {WL(22).Over(125), WL(24).Scale(0.1L), WL(26).Over(6), WL(28).Over(50), WL(30).Over(128),
            Flags(2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
    AddRun(r, 23, {Flags(3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}), AllFlagsLowestFirst(4)});
    AddRun(r, 37, {AllFlagsLowestFirst(5), AllFlagsLowestFirst(6)});
    AddRun(r, 53, {AllFlagsLowestFirst(7), AllFlagsLowestFirst(8)});
    // The flags fill rows 69-73 and the computed consumption row 74. The 24 and 29 given to Hook
    // are the first and last byte that January51FuelPerDistance reads, so they must follow any
    // change of position in that function.
    AddRun(r, 69,
           {Flags(9, {0x01, 0x10, 0x20, 0x40, 0x80}), Hook(24, 29, January51FuelPerDistance)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r)), January51Block03()};
  }();
  return blocks;
}

// Rows 0-17 are the shared ones, flags fill rows 18-74, and the common block 03 continues at 75.
const std::vector<RowBlock>& January51Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddEuro2EngineRows(r);
    AddRun(r, 18,
           {Flags(2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}),
            Flags(3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
    AddRun(r, 30, {AllFlagsLowestFirst(4), AllFlagsLowestFirst(5)});
    // A mask list sets both which bits get a row and how many rows the byte takes. b[7] has no row
    // for 0x02 and 0x04, so its six flags fill rows 54-59 and b[8] starts at 60; adding a bit here
    // would run into that row.
    AddRun(r, 46, {AllFlagsLowestFirst(6), Flags(7, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 60,
           {Flags(8, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80}),
            Flags(9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 73, {Flags(23, {0x01, 0x02})});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r)), January51Block03()};
  }();
  return blocks;
}

// Answers 61 01, 61 03 and 61 04 fill rows 0-80, 81-87 and 88-106. Each answer has its own row
// list because byte positions start again with each one: b[4] is a flag byte in the first and part
// of a value in the others.
const std::vector<RowBlock>& January72Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddEuro2EngineRows(r);
    // Row 18 is one more value, from b[36], which lies behind the words. It moves the flags one
    // row on compared with the January 5.1 Euro-2 engine.
    AddRun(r, 18, {B(36).Plus(-40), AllFlagsLowestFirst(2), AllFlagsLowestFirst(3)});
    AddRun(r, 35, {AllFlagsLowestFirst(4), Flags(5, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 50, {AllFlagsLowestFirst(6), Flags(7, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 65,
           {Flags(8, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}),
            Flags(9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 79, {Flags(23, {0x01, 0x02})});

    std::vector<RowFormula> r3;
    // Block January51Block03 cannot be used here: the first byte is shown unscaled, and b[11]
    // follows b[7] directly, with no rows for b[8] to b[10]. For the scaled bytes 128 stands for
    // 2.5.
    AddRun(r3, 81, {B(2),
                    B(3).Times(5).Over(256),
                    B(4).Times(5).Over(256),
                    B(5).Times(5).Scale(0.287L).Over(256),
                    B(6).Times(5).Over(256),
                    B(7).Times(5).Over(256),
                    B(11).Times(5).Over(256)});

    std::vector<RowFormula> r4;
    r4.push_back(Row(88, WL(2).Over(4194304)));
    // Each pass moves one row and two bytes on. This loop fills rows 89-91 from WL(4), WL(6) and
    // WL(8); the next two fill rows 92-95 from b[10] on and rows 96-99 from b[18] on, so the flags
    // start at row 100.
    for (int i = 0; i < 3; ++i) r4.push_back(Row(89 + i, WL(4 + 2 * i).Over(2)));
    for (int i = 0; i < 4; ++i) r4.push_back(Row(92 + i, WL(10 + 2 * i).Over(32768)));
    for (int i = 0; i < 4; ++i) r4.push_back(Row(96 + i, WL(18 + 2 * i)));
    AddRun(r4, 100, {Flags(26, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80})});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, std::move(r)),
        Flagged(0x61, 0x03, std::move(r3)),
        Flagged(0x61, 0x04, std::move(r4))};
  }();
  return blocks;
}


// Rows 0-17 of answer 61 01 of the MP7.0 engines, Euro-2 and Euro-3 alike.
void AddMp70Rows0To17(std::vector<RowFormula>& r) {
  // Row 3 and row 4 run in opposite directions: b[12] * 0.75 - 48 rises from -48 and passes 0 at
  // 64, while 108 - b[13] * 0.75 falls from 108 and reaches 0 at 144. W(18) takes two bytes, so
  // the next run starts at b[20].
  AddRun(r, 0,
         {B(9).Scale(0.01953L), B(10).Scale(0.05L), B(11).Scale(0.0943L),
          B(12).Scale(0.75L).Sub(48), B(13).Scale(0.75L).SubtractedFrom(108), B(14).Scale(0.75L),
          B(15).Times(100).Over(255), B(16), B(17).Times(40), W(18).Scale(0.024L)});
  AddRun(r, 10, {B(20), B(21).Times(10), B(22)});
  r.push_back(Row(13, B(24).Minus(128)));  // b[23] is not used
  AddRun(r, 14, {B(25).Times(10), B(26).Over(4), B(27).Over(4), B(28).Scale(0.00443L)});
}

// Rows 21-44 of answer 61 01 of the MP7.0 engines, Euro-2 and Euro-3 alike.
void AddMp70Rows21To44(std::vector<RowFormula>& r) {
  // The helper stops before row 18 and resumes at row 21 because the Euro-2 and Euro-3 engines
  // compute the three rows between in different ways.
  AddRun(r, 21,
         {B(32).Times(100).Over(256), B(35).Scale(0.00443L), B(36).Scale(0.0039L),
          AllFlagsLowestFirst(33)});
  // The bits left out here, 0x20 of b[35], 0x02 to 0x40 of b[34] and 0x80 of b[37], get rows 91-98
  // on the Euro-3 engine. Adding them here would move the shared rows on both engines.
  AddRun(r, 32,
         {Flags(34, {0x01}), Flags(35, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80}),
          Flags(37, {0x01, 0x04, 0x08, 0x20, 0x40})});
}

// Rows 18-20 are plain bytes on this engine, and its table ends at row 44.
const std::vector<RowBlock>& Mp70Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMp70Rows0To17(r);
    AddRun(r, 18, {B(29), B(30), B(31)});
    AddMp70Rows21To44(r);
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// The Euro-3 engine sends three values as split words: the high byte among the Euro-2 bytes,
// the low byte appended after them.
std::optional<long double> Mp70Euro3Row18(const Answer& a) {
  // The two halves are not neighbours, so no word formula fits and the value is put together by
  // hand. b[29] = 0x80 with b[38] = 0 gives 32768 / 32768 = 1.
  return (256 * a.b(29) + a.b(38)) / 32768.0L;
}
std::optional<long double> Mp70Euro3Row19(const Answer& a) {
  // 65536 is always subtracted: the value is always negative.
  return (256 * a.b(30) + a.b(39) - 65536) * 0.0000625L;
}
std::optional<long double> Mp70Euro3Row20(const Answer& a) {
  return (256 * a.b(31) + a.b(40)) / 32768.0L;
}

// Rows 0-98, all from the single answer 61 01. The positions given to each Hook are the two bytes
// its function combines, and these must stay in step.
const std::vector<RowBlock>& Mp70Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMp70Rows0To17(r);
    AddRun(r, 18, {Hook(29, 38, Mp70Euro3Row18),
                   Hook(30, 39, Mp70Euro3Row19),
                   Hook(31, 40, Mp70Euro3Row20)});
    AddMp70Rows21To44(r);
    // Dividing by a fraction enlarges the value: a raw 5 in W(41) gives 50, and a raw 3 in W(43)
    // gives 4.
    AddRun(r, 45,
           {W(41).Over(0.1L), W(43).Over(0.75L), B(45).Scale(0.75L).Sub(48),
            B(46).Scale(0.75L).Sub(48), B(47).Minus(128).Scale(0.04902L), B(48).Scale(0.05L),
            B(49).Over(128), B(50).Scale(0.48098L), B(51).Scale(0.48098L), W(52)});
    // ForEachPosition repeats one formula, written for byte 0, at each listed byte and gives each
    // its own row: b[56] to b[59] become rows 56-59 and b[60] to b[63] rows 60-63. The row and
    // byte numbers agree here by chance of the layout, not by rule.
    AddRun(r, 55,
           {W(54), ForEachPosition({56, 57, 58, 59}, B(0).Over(0.4096L)),
            ForEachPosition({60, 61, 62, 63}, B(0).Scale(0.75L).SubtractedFrom(108))});
    r.push_back(Row(64, W(64).Minus(32768).Scale(0.00390625L)));  // always subtracted
    AddRun(r, 65, {W(66).Over(16384), B(68).Scale(0.05L)});
    r.push_back(Row(67, W(69).Minus(65536).Scale(0.001L)));  // always negative
    // The listed positions step by two because each row reads a word: W(71), W(73), W(75) and
    // W(77) fill rows 68-71.
    AddRun(r, 68, {ForEachPosition({71, 73, 75, 77}, W(0).Scale(0.024L))});
    r.push_back(Row(72, W(79).Minus(65536).Scale(0.0000625L)));  // always negative
    AddRun(r, 73, {ForEachPosition({81, 82, 83}, B(0).Minus(128).Scale(0.01L))});
    r.push_back(Row(76, B(84).Minus(256).Scale(0.01L)));  // 256 here, not 128
    // The flag byte b[87] is placed after b[88] to b[91], so that its eight rows become 83-90.
    // Sorting this list by byte would renumber the rows.
    AddRun(r, 77,
           {B(85).Scale(0.01L), B(86), B(88), B(89).Times(100).Over(256), B(90).Over(128),
            B(91).Minus(60).Scale(0.75L), AllFlagsLowestFirst(87)});
    AddRun(r, 91,
           {Flags(35, {0x20}), Flags(34, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40}), Flags(37, {0x80})});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// Rows 0-56 of answer 61 01 of the M7.9.7 engines, Euro-2 and Euro-3 alike.
void AddM797Rows0To56(std::vector<RowFormula>& r) {
  AddRun(r, 0, {ForEachPosition({3, 4, 5}, B(0).Scale(0.75L).Sub(48))});  // b[2] is not used
  // Ten rows, 3-12. A word takes two bytes but one row, so the distance between row and byte
  // number grows along the list; check both when inserting a formula.
  AddRun(r, 3,
         {B(6).Scale(0.073675L), B(7).Scale(1.25L), B(8).Times(100).Over(255), B(9).Times(40),
          W(10).Scale(0.1L), SB255(12).Scale(191.25L).Over(255), B(13).Scale(-0.75L),
          W(14).Scale(0.75L).Over(32), B(16).Scale(0.75L), B(17).Over(64)});
  AddRun(r, 13,
         {W(18).Scale(0.0133L), B(20).Times(10), B(21), W(22).Scale(102.4L).Over(65536),
          SW(24).Times(100).Over(32768)});
  // (b[26] * 1.33 - 51) / 255
  AddRun(r, 18, {B(26).Scale(1.33L).Over(255).Sub(51.0L / 255),
                 W(27).Times(2).Over(65536),
                 W(29).Times(16).Over(65536),
                 B(31).Times(100).Over(256),
                 W(32).Scale(19.5313L).Over(1000),
                 SW(34).Times(100).Over(1560),
                 SW(36).Times(100).Over(1560),
                 ForEachPosition({38, 40, 42, 44, 46}, W(0))});
  r.push_back(Row(30, W(48).Times(6)));  // b[50], b[51] are not used
  AddRun(r, 31, {W(52).Scale(140.625L).Over(65536), B(54), SW(55).Times(100).Over(32768)});
  r.push_back(Row(34, SW(57).Times(100).Over(32768)));  // b[59] unused
  r.push_back(Row(35, W(60).Times(2).Over(65536)));
  r.push_back(Row(36, SW(61).Times(3072).Over(65536)));  // shares b[61]
  // Rows follow the order of the masks, not of the bits: 0x02 and 0x04 of b[63] are rows 37 and
  // 38, and 0x01 comes last, in row 39.
  AddRun(r, 37, {Flags(63, {0x02, 0x04}), Flags(63, {0x01}), AllFlagsLowestFirst(64)});
  // Row 56 takes just the lowest bit of b[66]. The next three bits belong to the Euro-3 engine,
  // which gives them rows 73-75.
  AddRun(r, 48, {AllFlagsLowestFirst(65), Flags(66, {0x01})});
}

// Answer 61 03 of the M7.9.7 engines (rows 57-67), Euro-2 and Euro-3 alike.
RowBlock M797Block03() {
  std::vector<RowFormula> r;
  // Bytes over 256 and words over 1024 reach the same scale: a byte of 128 and a word of 512 both
  // give 2.5.
  AddRun(r, 57, {W(2).Scale(0.0176L),
                 B(4).Times(5).Over(256),
                 ForEachPosition({5, 7, 9}, W(0).Times(5).Over(1024)),
                 B(11).Times(5).Over(256),
                 W(12).Times(5).Over(1024),
                 W(14).Times(2)});
  // The offset is added before scaling, so b[16] = 127 gives (127 + 128) * 12.5 / 255 = 12.5, and
  // 0 gives about 6.27.
  r.push_back(Row(65, B(16).Plus(128).Scale(12.5L).Over(255)));  // plus 128
  AddRun(r, 66, {W(17).Times(5).Over(1024), W(19).Times(2)});
  return Flagged(0x61, 0x03, std::move(r));
}

const std::vector<RowBlock>& M797Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows01;
    AddM797Rows0To56(rows01);
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(rows01)), M797Block03()};
  }();
  return blocks;
}

// The shared rows 0-56 are extended from the bytes after b[66], while block 03 keeps rows 57-67 as
// on Euro-2. The extra rows therefore start at 68 and not at 57.
const std::vector<RowBlock>& M797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 57-67 belong to answer 61 03: the run 0-75 flags only rows 0-56 and 68-75 here.
    std::vector<RowFormula> r;
    AddM797Rows0To56(r);
    AddRun(r, 73, {Flags(66, {0x02, 0x04, 0x08})});
    r.push_back(Row(68, B(68).Scale(1.33L).Over(255).Sub(51.0L / 255)));  // as row 18
    AddRun(r, 69, {B(69).Scale(0.04L), SB255(70).Scale(0.01L), B(71).Over(256)});
    // Centred on 32768, which gives 0; a raw 0 gives -6.25.
    r.push_back(Row(72, W(72).Minus(32768).Scale(12.5L).Over(65536)));  // always subtracted
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r)), M797Block03()};
  }();
  return blocks;
}

// Rows 0-31 of block 01 of the ME17.9.7 and M74 engines, as on K-line; `s` moves the bytes (1
// on CAN, where the identifier takes two bytes).
void AddMe1797ValueRows(std::vector<RowFormula>& r, int s) {
  // All positions below are written for K-line and moved by s: row 0 reads b[3] with s = 0 and
  // b[4] with s = 1. A position entered without s would be right on one bus and one byte off on
  // the other.
  r.push_back(Row(0, B(3 + s).Over(10)));  // b[2 + s] is not used
  r.push_back(Row(1, B(5 + s).Scale(0.75L).Sub(48)));  // b[4] is not used on K-line
  AddRun(r, 2,
         {W(6 + s).Over(4), B(8 + s).Scale(1.25L), SB255(9 + s).Scale(0.75L),
          W(10 + s).Over(156.2L), W(12 + s).Scale(0.02441406L), W(14 + s).Scale(0.0015259L),
          W(16 + s).Scale(0.0234375L), W(18 + s).Scale(0.1L),
          B(20 + s).Scale(0.00390625L).Add(0.5L), B(21 + s).Scale(0.005L)});
  // Rows 12-21. The two factors of W(33 + s) combine to 0.00216, so a raw 10000 gives 21.6.
  AddRun(r, 12,
         {B(22 + s).Scale(0.01L), B(23 + s).Scale(0.005L), W(24 + s).Scale(0.00003052L),
          B(26 + s).Scale(0.015625L), SW(27 + s).Scale(0.0004L), W(29 + s).Scale(0.00003052L),
          SB255(31 + s).Scale(0.00024414L), B(32 + s).Scale(0.00390625L),
          W(33 + s).Scale(0.0000006L * 3600), B(35 + s).Scale(0.75L).Sub(48)});
  // Rows 22-31. The last one jumps from b[50 + s] to W(56 + s): the five bytes between are flags,
  // added by AddMe1797FlagRows and AddMe1797LastFlagRows.
  AddRun(r, 22,
         {W(36 + s).Scale(0.0015625L), SW(38 + s).Scale(0.00006104L), SB255(40 + s).Scale(0.75L),
          B(41 + s).Times(10), SW(42 + s).Scale(0.00305176L), W(44 + s).Scale(0.1L),
          SW(46 + s).Scale(0.00305176L), SW(48 + s).Scale(0.00305176L),
          B(50 + s).Scale(0.75L).Sub(48), W(56 + s).Times(6)});
}

// The flags of block 01 of the ME17.9.7 and M74 engines: b[51 + s] to b[53 + s] (18 rows) ...
void AddMe1797FlagRows(std::vector<RowFormula>& r, int firstRow, int s) {
  // Takes 4 + 6 + 8 rows from firstRow, so with firstRow = 32 it fills rows 32-49 and the caller
  // goes on at 50.
  AddRun(r, firstRow, {Flags(51 + s, {0x01, 0x04, 0x20, 0x40})});
  AddRun(r, firstRow + 4, {Flags(52 + s, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
  AddRun(r, firstRow + 10, {AllFlagsLowestFirst(53 + s)});
}

// ... and b[54 + s], b[55 + s] (15 rows).
void AddMe1797LastFlagRows(std::vector<RowFormula>& r, int firstRow, int s) {
  // Kept apart from the 18 rows before because the ME17.9.7 engine on CAN shares those but has its
  // own list for these two bytes.
  AddRun(r, firstRow, {AllFlagsLowestFirst(54 + s)});
  AddRun(r, firstRow + 8, {Flags(55 + s, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80})});
}

// Answer 61 01 of the ME17.9.7 and M74 engines on K-line (rows 0-64).
RowBlock Me1797KlineBlock01() {
  std::vector<RowFormula> r;
  AddMe1797ValueRows(r, 0);
  AddMe1797FlagRows(r, 32, 0);
  AddMe1797LastFlagRows(r, 50, 0);
  return Flagged(0x61, 0x01, std::move(r));
}

// Answer 61 03 of the ME17.9.7 and M74 engines on K-line (rows 65-77). The two differ only in
// the byte order of rows 74 and 76.
RowBlock Me1797KlineBlock03(RowSource wordOrder) {
  // Picks the byte order for rows 74 and 76; the other words of the block are read high byte first
  // in both cases. With b[15] = 0x01 and b[16] = 0x02, W gives 258 and row 74 shows 516, while WL
  // gives 513 and the row shows 1026.
  const auto word = [wordOrder](int row, int k) {
    return wordOrder == RowSource::Word ? Row(row, W(k)) : Row(row, WL(k));
  };
  std::vector<RowFormula> r;
  AddRun(r, 65, {B(2).Scale(0.0942L),
                 B(3).Scale(0.01953125L),
                 B(4).Scale(0.01953125L),
                 W(5).Scale(0.1L),
                 W(7).Scale(0.0012207L),
                 W(9).Scale(0.0012207L),
                 W(11).Scale(0.00322266L),
                 W(13).Scale(0.00322266L)});
  r.push_back(Row(73, B(14).Scale(0.005L)));  // shares b[14] with row 72
  r.push_back(word(74, 15).Times(2));
  r.push_back(Row(75, B(17).Scale(0.005L)));
  r.push_back(word(76, 18).Times(2));
  r.push_back(Row(77, W(20).Scale(0.00007629L)));
  return Flagged(0x61, 0x03, std::move(r));
}

// Answer 61 02 of the ME17.9.7 and M74 engines on K-line (rows 78-86); b[2] .. b[34] are not
// used.
RowBlock Me1797KlineBlock02() {
  // Two runs, since the word at b[45] has no row: b[35] to b[44] fill rows 78-82 and b[47] to
  // b[54] rows 83-86.
  return Flagged(0x61, 0x02,
                 Runs({Run(78, {ForEachPosition({35, 37, 39, 41, 43}, W(0))}),
                       Run(83, {ForEachPosition({47, 49, 51, 53}, W(0))})}));  // W(45) is not used
}

const std::vector<RowBlock>& Me1797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = {
      Me1797KlineBlock01(), Me1797KlineBlock03(RowSource::Word), Me1797KlineBlock02()};
  return blocks;
}

// Differs from Me1797Euro3Blocks in the byte order passed to block 03 and in nothing else.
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
  // A match here ends the matter: a parameter block whose low identifier byte is also in
  // LadaIdentification would never be decoded. Check that list before adding a block to a CAN
  // engine.
  if (std::find(options.begin(), options.end(), answer.b(2)) != options.end()) {
    ShowEcuIdentification62(context, answer);
  } else {
    DecodeBlocks(context, answer, blocks);
  }
}

// The first bytes are those of UDS replies, the request's service number plus 0x40: 22, 19 and 2F
// become 62, 59 and 6F. Identification needs no route of its own, as it arrives under 62 like the
// parameter blocks.
constexpr AnswerRoute CanEngineRoutes[] = {{0x62, ShowIdentificationOrBlocks62},
                                           {0x59, ListCodes59},
                                           {0x6F, ShowActuatorState}};

// Replaces the formula of the same row: a type whose row list is another's but for a few rows.
void ReplaceRow(std::vector<RowFormula>& rows, const RowFormula& formula) {
  // Overwrites in place, so the order and number of rows stay as they are. If the list has no such
  // row, nothing is changed and nothing reported; the row must have been added before the call.
  for (RowFormula& existing : rows) {
    if (existing.row == formula.row) existing = formula;
  }
}

// Rows 0-31 of block 01 of the ME17.9.7 and M74 engines on CAN: the K-line layout one byte
// further on, with a word for row 1 and a rounded row 3.
void AddMe1797CanValueRows(std::vector<RowFormula>& r) {
  // The shared rows have to be in the list first, as ReplaceRow acts on rows already present. With
  // the shift of 1 the shared row 1 would read b[6] alone; the replacement reads b[5] and b[6] as
  // one word.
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
// The words of Me1797KlineBlock02, one byte further on. Row numbers count from 0 because the
// layout is placed at row 78, 77 or 87, depending on the engine.
constexpr std::array<RowFormula, 9> Me1797CanLayout02 = {
    Row(0, W(36)), Row(1, W(38)), Row(2, W(40)), Row(3, W(42)), Row(4, W(44)),
    Row(5, W(48)), Row(6, W(50)), Row(7, W(52)), Row(8, W(54)),  // W(46) is not used
};

RowBlock Me1797CanBlock(std::uint8_t identifier, std::span<const RowFormula> layout,
                        int firstRow) {
  // The layout is shared, not copied: the block places it at firstRow and flags all of it.
  RowBlock block = LowByteBlock(identifier, {});
  // The block refers to the caller's array, so that array must outlive it. The two constexpr
  // layouts at namespace scope do; a local array would not.
  block.shared = layout;
  block.rowBase = static_cast<std::int16_t>(firstRow);
  block.receivedFirst = static_cast<std::int16_t>(firstRow);
  // The last row is included, hence the minus 1: thirteen formulas placed at row 65 end at row 77.
  block.receivedLast = static_cast<std::int16_t>(firstRow + static_cast<int>(layout.size()) - 1);
  return block;
}

// Has the same row numbers as the K-line engine: 0-64 for block 01, 65-77 for block 03 and 78-86
// for block 02.
const std::vector<RowBlock>& M74CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMe1797CanValueRows(r);
    AddMe1797FlagRows(r, 32, 1);
    AddMe1797LastFlagRows(r, 50, 1);
    return std::vector<RowBlock>{LowByteBlock(0x01, std::move(r)),
                                 Me1797CanBlock(0x03, Me1797CanLayout03, 65),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 78)};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me1797CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMe1797CanValueRows(r);
    AddMe1797FlagRows(r, 32, 1);
    // AddMe1797LastFlagRows would give 0x02 of b[55] a row. Without it the byte takes seven rows,
    // 50-56, so b[56] starts at 57 and blocks 03 and 02 start at 64 and 77, one row earlier than
    // on the M74.
    AddRun(r, 50, {Flags(55, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})});  // 0x02 is not used
    AddRun(r, 57, {Flags(56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80})});
    return std::vector<RowBlock>{LowByteBlock(0x01, std::move(r)),
                                 Me1797CanBlock(0x03, Me1797CanLayout03, 64),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 77)};
  }();
  return blocks;
}

const std::vector<RowBlock>& M74MapCanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMe1797CanValueRows(r);
    // The product is formed exactly: it leaves the 32-bit range above W(19) = 17694.
    ReplaceRow(r, Row(9, W(19).Times(121361).Over(65535)));
    // Two extra values take rows 32 and 33 and push the flags on to 34 and 52. The factor amounts
    // to a sixteenth: a raw 32768 gives 2048.
    AddRun(r, 32, {W(63).Times(4096).Over(65536), W(65).Times(4096).Over(65536)});
    AddMe1797FlagRows(r, 34, 1);
    AddMe1797LastFlagRows(r, 52, 1);
    // Rows 67-73, with 0x02 ahead of 0x01 in both bytes. These seven rows and the two values above
    // are why blocks 03 and 02 start nine rows later than on the M74, at 74 and 87.
    AddRun(r, 67, {Flags(60, {0x02}),
                   Flags(60, {0x01, 0x04, 0x08, 0x10}),
                   Flags(61, {0x02, 0x01})});
    return std::vector<RowBlock>{LowByteBlock(0x01, std::move(r)),
                                 Me1797CanBlock(0x03, Me1797CanLayout03, 74),
                                 Me1797CanBlock(0x02, Me1797CanLayout02, 87)};
  }();
  return blocks;
}

// Shares no helper with the other CAN engines, as its scales and flag order differ. Together its
// blocks cover rows 0-147.
const std::vector<RowBlock>& M86CanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Answer 62 00 01 (rows 0-75).
    std::vector<RowFormula> r;
    r.push_back(Row(0, B(4).Over(10)));  // b[3] is not used
    // In most of these formulas Scale holds the value at full raw count and Over that count, so
    // b[9] = 255 gives 318.8. Row 1 is different: its factor comes to about 0.75 per count, and
    // W(5) = 100 gives about 26.1.
    AddRun(r, 1, {W(5).Scale(49200.5L).Over(65535).Sub(49),
                  W(7).Over(4),
                  B(9).Scale(318.8L).Over(255),
                  SB255(10).Scale(95.3L).Over(127),
                  W(11).Scale(419.42L).Over(65535),
                  W(13).Scale(1599.1L).Over(65535),
                  W(15).Times(100).Over(65535)});
    r.push_back(Row(8, W(17).Scale(1535.93L).Over(65535)));  // b[19], b[20] are not used
    AddRun(r, 9,
           {B(21).Over(255).Add(0.5L), B(22).Scale(1.27L).Over(255), B(23).Over(10),
            B(24).Scale(1.27L).Over(255), W(25).Times(2).Over(65535), B(27).Scale(3.98L).Over(255),
            SW(28).Scale(13.1L).Over(32767), W(30).Times(2).Over(65535),
            SB255(32).Scale(0.00024414L), B(33).Over(255)});
    AddRun(r, 19,
           {W(34).Scale(141.56L).Over(65535), B(36).Scale(191.4L).Over(255).Sub(49),
            W(37).Times(100).Over(65535), SW(39).Times(2).Over(32767),
            SB255(41).Scale(95.3L).Over(127), B(42).Times(10), SW(43).Times(100).Over(32767),
            W(45).Over(10), SW(47).Times(100).Over(32767), SW(49).Times(100).Over(32767)});
    AddRun(r, 29, {B(51).Scale(191.4L).Over(255).Sub(49)});
    // The flag bytes list their bits highest first.
    AddRun(r, 30,
           {Flags(52, {0x40, 0x20, 0x04, 0x01}), Flags(53, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    AddRun(r, 40,
           {Flags(54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}),
            Flags(55, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    // The word W(57) lies between two flag bytes and takes the single row 64, so the flags of
    // b[61] start at 65.
    AddRun(r, 56,
           {Flags(56, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}), W(57).Times(6),
            Flags(61, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    AddRun(r, 72, {Flags(62, {0x04, 0x02})});
    r.push_back(Row(74, W(63).Times(4096).Over(65535)));  // 65535, not 65536
    r.push_back(Row(75, W(65).Times(4096).Over(65535)));

    // Answer 62 00 02 (rows 76-103); b[3] .. b[18] are not used.
    std::vector<RowFormula> r2;
    // Each pass reads two words and fills two rows: i = 0 takes W(19) and SW(21) for rows 76 and
    // 77, and i = 3 takes W(31) and SW(33) for rows 82 and 83. The next run therefore starts at
    // row 84 and b[35].
    for (int i = 0; i < 4; ++i) {
      r2.push_back(Row(76 + 2 * i, W(19 + 4 * i).Scale(5.625L).Over(65535).Sub(3.812L)));
      r2.push_back(Row(77 + 2 * i, SW(21 + 4 * i)
                       .Scale(232.818L)
                       .Over(32767)));
    }
    AddRun(r2, 84, {ForEachPosition({35, 37, 39, 41, 43}, W(0)),
                    Flags(45, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}),
                    Flags(46, {0x08, 0x04, 0x02, 0x01}),
                    ForEachPosition({47, 49, 51, 53}, W(0))});

    // Answer 62 00 03 (rows 104-112 and 135-147). The one run flags only these rows: rows
    // 113-134 belong to other identifiers.
    std::vector<RowFormula> r3;
    AddRun(r3, 104, {B(25), Flags(26, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    r3.push_back(Row(111, B(29).Minus(41)));  // 41, not 40
    r3.push_back(Row(112, B(30).Times(40)));
    // The same bytes and scales as Me1797CanLayout03 except for W(6), which is why that layout is
    // not reused.
    AddRun(r3, 135,
           {B(3).Scale(0.0942L), B(4).Scale(0.01953125L), B(5).Scale(0.01953125L),
            W(6).Scale(320.308L).Over(65535), W(8).Scale(0.0012207L), W(10).Scale(0.0012207L),
            W(12).Scale(0.00322266L), W(14).Scale(0.00322266L), B(16).Scale(0.005L),
            W(17).Times(2)});
    AddRun(r3, 145, {B(19).Scale(0.005L), W(20).Times(2), W(22).Scale(0.00007629L)});

    // Answer 62 00 07 (rows 113-120).
    std::vector<RowFormula> r7;
    AddRun(r7, 113, {ForEachPosition({19, 21, 23, 25}, W(0).Times(5).Over(65535)),
                     ForEachPosition({27, 28, 29, 30}, SB255(0).Scale(95.3L).Over(127))});

    // Blocks are matched here by the whole two-byte identifier: 0x0001 and 0x2A01 share the low
    // byte 01, so a LowByteBlock could not tell them apart. The single values start at b[3],
    // behind 62 and the identifier, and fill rows 121-134 between answers 62 00 07 and the second
    // part of 62 00 03.
    return std::vector<RowBlock>{
        Flagged(0x62, 0x0001, std::move(r)),
        Flagged(0x62, 0x0002, std::move(r2)),
        Flagged(0x62, 0x0003, std::move(r3)),
        Flagged(0x62, 0x0007, std::move(r7)),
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

// The first call builds the tables of all the engines listed, then the list itself; later calls
// return a span over the same static vector. Routes and tables must match: the K-line routes
// expect blocks for answer 61, the CAN routes blocks for answer 62.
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
    // The other Lada units are copied in behind the engines, so callers get one list for both.
    list.insert(list.end(), units.begin(), units.end());
    return list;
  }();
  return decoders;
}

}  // namespace kovir
