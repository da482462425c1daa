/*
 * Turns the answers of eight Renault chassis units into numbered rows. Formulas are grouped into
 * blocks by answer identifier, and the registry at the end ties a unit number to its blocks and to
 * a route list that picks a reader by the answer's first byte. Row numbers are fixed positions in
 * a unit's own list, so blocks of one unit must not overlap by accident. Tables are function-local
 * statics, built on first use and kept until the program ends, which keeps references and spans to
 * them valid. The airbag unit is the exception in control flow: its reader picks blocks itself,
 * after checking a record selector.
 */
#include "diagnostics/decoders/european/renault.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/common/row_runs.h"

namespace kovir {

// ---------------------------------------------------------------------------------------------
// Chassis units: the airbag unit 1632, the power-steering units 1660 and 1661 (the LADA Vesta's
// 1662 is in renault_lada.cpp), the all-wheel-drive units 1670/1671 and the ABS units
// 1690-1692.
// ---------------------------------------------------------------------------------------------

namespace {

// Rows first.. := b[k]/25 for each k in turn.
RunItems Over25(std::initializer_list<int> bytes) {
  // The order of the byte list is the order of the rows, not of the bytes: {6, 4, 12, ...} placed
  // from row 0 sends b[6] to row 0 and b[4] to row 1. A byte of 100 gives 4.
  std::vector<RowFormula> list;
  for (int k : bytes) list.push_back(B(k).Over(25));
  return RunItems(std::move(list));
}

// Rows first.. := b[k]*25 for each k in turn.
RunItems Times25(std::initializer_list<int> bytes) {
  // Same ordering rule as Over25, with the factor applied the other way: a byte of 4 gives 100.
  std::vector<RowFormula> list;
  for (int k : bytes) list.push_back(B(k).Times(25));
  return RunItems(std::move(list));
}

// The airbag unit answers 61 04 - 61 0B unconditionally; 61 0D and 61 0C carry a record selector
// in b2 and b3 that the decoder checks before choosing one of the selected tables below. Every
// written row is flagged received.
const std::vector<RowBlock>& AirbagCanBlocks() {
  // The lambda runs once, on the first call. Later calls return the same vector, so callers may
  // hold the reference but must not expect a fresh copy.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> b04;
    // Thirteen bytes fill rows 0-12, and the 61 06 run starts right behind at 13. Adding or
    // dropping a byte here moves the end of the run, and the start numbers of the later runs do
    // not follow by themselves.
    AddRun(b04, 0, {Over25({6, 4, 12, 13, 16, 17, 30, 31, 32, 10, 11, 26, 27})});

    std::vector<RowFormula> b06;
    // A helper that yields several formulas takes several rows, a single formula takes one: four
    // rows 13-16, five rows 17-21, then three rows 22-24. Bytes 15, 16, 14 are deliberately out of
    // order, so b[14] lands on row 24.
    AddRun(b06, 13,
           {Times25({10, 11, 12, 13}), SB255(5).Scale(0.78L), SB255(6).Scale(0.78L),
            SB255(3).Scale(0.52L), SB255(4).Scale(0.52L), B(9).Over(10), Times25({15, 16, 14})});

    std::vector<RowFormula> b08;
    // This block is split into runs of ten rows (25-34, 35-44) and a last one of six (45-50). The
    // split has no effect on decoding; it keeps the start numbers easy to check against the
    // entries.
    AddRun(b08, 25,
           {Bit(2, 4), Bit(2, 2), Bit(3, 3), Bit(3, 2), Bit(4, 0), Bit(4, 1), Bit(3, 6), Bit(3, 7),
            Bit(9, 4), Bit(9, 2)});
    AddRun(b08, 35,
           {Bit(10, 2), Bit(10, 3), Bit(11, 0), Bit(11, 1), Bit(10, 7), Bit(10, 6), Bit(3, 0),
            Bit(3, 1), Bit(5, 3), Bit(5, 2)});
    AddRun(b08, 45, {Bit(5, 6), Bit(12, 6), Bit(10, 0), Bit(10, 1), Bit(12, 2), Bit(12, 3)});

    std::vector<RowFormula> b09;
    // Rows 51-75 in three runs. The bits follow the row order, so neighbouring rows often come
    // from different bytes: row 57 is bit 1 of b[3] and row 58 is bit 2 of b[11].
    AddRun(b09, 51,
           {Bit(4, 0), Bit(4, 1), Bit(4, 2), Bit(3, 2), Bit(3, 3), Bit(3, 0), Bit(3, 1), Bit(11, 2),
            Bit(9, 1), Bit(10, 5)});
    AddRun(b09, 61,
           {Bit(10, 4), Bit(10, 2), Bit(10, 3), Bit(10, 0), Bit(10, 1), Bit(5, 1), Bit(5, 2),
            Bit(5, 0), Bit(7, 0), Bit(2, 1)});
    AddRun(b09, 71, {Bit(11, 1), Bit(11, 0), Bit(12, 2), Bit(12, 1), Bit(12, 0)});

    std::vector<RowFormula> b0b;
    // Rows 76-88, which end just before the first selected record at 89. Several bits sit at the
    // same positions as in 61 08, but they go to rows of their own, so the two answers do not
    // overwrite each other.
    AddRun(b0b, 76,
           {Bit(2, 4), Bit(2, 2), Bit(3, 2), Bit(3, 3), Bit(4, 0), Bit(4, 1), Bit(3, 6), Bit(3, 7),
            Bit(3, 0), Bit(5, 6)});
    AddRun(b0b, 86, {Bit(3, 1), Bit(5, 2), Bit(5, 3)});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x04, std::move(b04)),
        Flagged(0x61, 0x06, std::move(b06)),
        Flagged(0x61, 0x08, std::move(b08)),
        Flagged(0x61, 0x09, std::move(b09)),
        Flagged(0x61, 0x0B, std::move(b0b))};
  }();
  return blocks;
}

// 61 0D, record 0 (b3 = 0) at rows 89-95 or record 1 (b3 = 1) at rows 96-102.
const RowBlock& AirbagRecordBlock(int first) {
  // Both records share one layout, so they are built in a loop and differ only in the start row:
  // 89 + 7 * 0 = 89 and 89 + 7 * 1 = 96.
  static const std::array<RowBlock, 2> blocks = [] {
    std::array<RowBlock, 2> list;
    for (int i = 0; i < 2; ++i) {
      const int row = 89 + 7 * i;
      // The first and the seventh row both read b2:b3, the selector itself. As the reader lets
      // through only b2 = 0 with b3 = 0 or 1, these two rows show the record number. The words at
      // 10 and 8 are swapped against byte order.
      list[i] = Flagged(0x61, 0x0D, Run(row, {W(2), W(4), W(6), W(10), W(8), W(12), W(2)}));
    }
    return list;
  }();
  // The argument is the first row of the wanted record, not its number. Anything other than 89
  // yields the second block, so callers must pass 89 or 96.
  return blocks[first == 89 ? 0 : 1];
}

// 61 0C, record 0 only: rows 103-106.
const RowBlock& AirbagSensorBlock() {
  static const RowBlock block = [] {
    std::vector<RowFormula> b;
    // Rows 103 and 106 both read the selector word, which is 0 whenever the reader uses this
    // block. The divisor 6554 scales the words between them: a raw 32770 gives 5.
    AddRun(b, 103, {W(2), W(4).Over(6554), W(6).Over(6554), W(2)});
    return Flagged(0x61, 0x0C, std::move(b));
  }();
  return block;
}

// Every table of the airbag unit, for the registry.
const std::vector<RowBlock>& AirbagAllBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // This is a copy, so the selected blocks appended below do not enter the unconditional list
    // that ReadAirbagCan falls back on. They are added in row order: 89-95, 96-102, 103-106.
    std::vector<RowBlock> list = AirbagCanBlocks();
    list.push_back(AirbagRecordBlock(89));
    list.push_back(AirbagRecordBlock(96));
    list.push_back(AirbagSensorBlock());
    return list;
  }();
  return blocks;
}

// 1660: the single block 61 01, rows 0-29 (rows 27-29 lie past the type's own rows and are
// written all the same). Bytes 19 and 20 are not read.
const std::vector<RowBlock>& PowerSteeringBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> b;
    // Rows 0-9. Byte 10 is shared: row 6 takes its bits 5-6 and row 28, in the last run, takes bit
    // 7. With b[10] = 0xC0, row 6 is (0xC0 >> 5) & 3 = 2 and row 28 is 1.
    AddRun(b, 0,
           {SW(4).Over(10), W(6), SB255(13), SW(17).Over(10), B(25), B(26),
            B(10).ShiftMask(5, 0x03), B(28), SW(8).Over(100), SW(11)});
    // Rows 10-19. The five flags at the end are the top bits of bytes 30, 39, 31, 32 and 33; byte
    // 39 comes second here, ahead of its place in byte order.
    AddRun(b, 10,
           {SW(2).Over(256), B(27), B(15), SW(23).Over(10), B(16), Bit(30, 7), Bit(39, 7),
            Bit(31, 7), Bit(32, 7), Bit(33, 7)});
    AddRun(b, 20,
           {Bit(34, 7), Bit(35, 7), Bit(36, 7), Bit(37, 7), Bit(38, 7), Bit(29, 7), SB255(24),
            W(21), Bit(10, 7), SB255(14)});
    return std::vector<RowBlock>{Local(0x01, std::move(b))};
  }();
  return blocks;
}

// 1661 (Logan, K-line): 61 C1, rows 0-10.
const std::vector<RowBlock>& LoganPowerSteeringBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> b;
    // Seven single formulas fill rows 0-6 and the byte range 10-13 fills rows 7-10. Subtracting
    // 128 centres a byte on zero, so 128 shows 0 and 0 shows -128. The words at 6 and 8 are
    // multiplied before they are divided, so a raw 10000 gives 916.
    AddRun(b, 0,
           {B(4).Minus(128), W(6).Times(916).Over(10000), SB255(2), B(3).Minus(128), SB255(5),
            W(8).Times(916).Over(10000), Bit(14, 7), Bytes(10, 13)});
    return std::vector<RowBlock>{Local(0xC1, std::move(b))};
  }();
  return blocks;
}

// The power-steering units are asked for their codes with "18 00 FF 00", whose answer is 58:
// each lists that answer with the empty-list line besides its own listing (57 or 59, the latter
// in renault.h), or its codes would never show.
constexpr AnswerRoute PowerSteering57Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x58, ListCodes58}, {0x57, ListCodes58}};

// The all-wheel-drive units answer 62 30xx. 65 identifiers share their layout between the two
// versions and differ only in the rows they fill; each lists its rows for v.2 (1670) and v.1
// (1671). Seven fields of 12-20 bits sit at the top of b3:b4 (b3:b4:b5 for 0x3049) and are taken
// from there.
struct AwdSharedIdentifier {
  // Wider than the 16 bits an identifier needs; AwdBlock narrows it when the block is built.
  std::int32_t identifier;
  // Runs parallel to values: the formula at index i goes to the row at index i of the version's
  // list. Rows need not be consecutive, so they are listed one by one.
  std::vector<int> rowsV2;
  std::vector<int> rowsV1;
  // Written once for both versions. A new formula needs an entry at the same index in rowsV2 and
  // rowsV1 too, since AwdBlock stops at the end of the shorter list and drops the rest silently.
  std::vector<RowFormula> values;
};

// One shared description from which both versions build their blocks, so a change to a formula
// here changes 1670 and 1671 together. An identifier whose formulas differ between them belongs in
// AwdV2Blocks and AwdV1Blocks instead.
const std::vector<AwdSharedIdentifier>& AwdSharedLayout() {
  // Scaling comes before the offset, in the order of the calls: in 0x3030 a b[5] of 60 gives 60 *
  // 2 - 100 = 20. Several bytes feed two rows. In 0x3051 the first row takes the top 12 bits of
  // b3:b4 and the second the whole word, so 0x1234 gives 0x123 = 291 at row 241 of v.2 and 4660 at
  // row 242. The same holds for 0x3049, where a 20-bit field shares its three bytes with the first
  // two words.
  static const std::vector<AwdSharedIdentifier> layout = {
      {0x3001, {0}, {0}, {B(3).Scale(0.1L)}},
      {0x3002, {5}, {5}, {B(3)}},
      {0x3004, {342, 343}, {365, 366}, {B(3), B(4)}},
      {0x3005, {6, 7, 8}, {6, 7, 8}, {B(3), B(4), B(5)}},
      {0x3006,
       {9, 10, 11, 12},
       {9, 10, 11, 12},
       {B(3).Times(10), B(4).Times(10), B(5).Times(10), B(6).Times(10)}},
      {0x300C, {352}, {24}, {B(3)}},
      {0x300D, {21}, {25}, {B(3)}},
      {0x3011, {22, 23, 24}, {31, 32, 33}, {SW(3).Scale(0.5L).Sub(400), B(5), B(6)}},
      {0x3021, {30}, {38}, {SW(3)}},
      {0x3022, {31}, {39}, {B(3)}},
      {0x3023, {32}, {40}, {B(3)}},
      {0x3024, {33, 34}, {41, 42}, {B(3), B(4)}},
      {0x3025, {35, 36, 37}, {43, 44, 45}, {W(3), SW(5).Scale(0.5L), SW(7).Scale(0.001L)}},
      {0x3026, {38}, {46}, {B(3)}},
      {0x3028, {39}, {48}, {B(3)}},
      {0x3029, {40}, {49}, {SW(3)}},
      {0x302B, {41}, {50}, {B(3)}},
      {0x302C, {42, 43}, {51, 52}, {B(3).Times(10), B(4).Scale(0.1L)}},
      {0x3030,
       {1, 2, 3, 4, 206},
       {1, 2, 3, 4, 215},
       {B(3).Scale(0.1L), B(4).Scale(0.1L), B(5).Times(2).Sub(100), B(6).Times(2).Sub(100),
        B(3).ShiftMask(7, 0x0F)}},
      {0x3031,
       {44, 45, 46, 47, 48, 49, 50, 51, 340},
       {53, 54, 55, 56, 57, 58, 59, 60, 363},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10), B(3)}},
      {0x3032,
       {52, 53, 54, 55, 56, 57, 58, 59, 341},
       {61, 62, 63, 64, 65, 66, 67, 68, 364},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10), B(3)}},
      {0x3033,
       {60, 61, 62, 63, 64, 65, 66, 67},
       {69, 70, 71, 72, 73, 74, 75, 76},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x3034, {68, 69, 207}, {77, 78, 216}, {W(3), W(5), B(3).ShiftMask(7, 0x0F)}},
      {0x3035,
       {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 208},
       {79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 217},
       {B(3).Times(10), B(4).Times(10), B(5).Times(10), B(6).Times(10), B(7).Times(10),
        B(8).Times(10), B(9).Times(10), B(10).Times(10), B(11), B(12), B(13), B(14),
        W(3).ShiftMask(4, 0xFFF)}},
      {0x3036,
       {82, 83, 84, 85, 86, 87},
       {91, 92, 93, 94, 95, 96},
       {B(3).Times(10), B(4).Times(10), B(5).Times(2).Sub(100), B(6).Times(2).Sub(100), B(7),
        B(8)}},
      {0x3037,
       {88, 89, 90, 91, 92, 93, 94, 95, 209},
       {97, 98, 99, 100, 101, 102, 103, 104, 218},
       {B(3).Times(100), B(4).Times(100), B(5).Times(100), B(6).Times(100), B(7).Times(100),
        B(8).Times(100), B(9).Times(100), B(10).Times(100), B(3)}},
      {0x3038,
       {297, 322, 323, 324, 325, 326, 327, 328, 329},
       {316, 341, 342, 343, 344, 345, 346, 347, 348},
       {B(3), B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x3039, {96, 97, 210}, {105, 106, 219}, {B(3), B(4), B(3).ShiftMask(7, 0x03)}},
      {0x303A, {98, 99, 211}, {107, 108, 220}, {B(3), B(4), B(3).ShiftMask(7, 0x03)}},
      {0x303B, {205}, {214}, {B(3)}},
      {0x303C, {278}, {297}, {B(3)}},
      {0x303D,
       {280, 281, 282, 283, 284, 285, 286, 287},
       {299, 300, 301, 302, 303, 304, 305, 306},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x303E,
       {330, 331, 332, 333, 334, 335, 336, 337},
       {349, 350, 351, 352, 353, 354, 355, 356},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x303F, {344, 345}, {367, 368}, {B(3), B(4)}},
      {0x3040, {100}, {109}, {B(3)}},
      {0x3041, {101, 212}, {110, 221}, {B(3), B(3)}},
      {0x3042, {102}, {111}, {B(3)}},
      {0x3043,
       {103, 104, 105, 213},
       {112, 113, 114, 222},
       {W(3), W(5), B(7), B(3).ShiftMask(7, 0x1F)}},
      {0x3044,
       {106, 107, 108, 109, 110, 111, 112, 214},
       {115, 116, 117, 118, 119, 120, 121, 223},
       {W(3).Scale(0.01L), W(5).Scale(0.01L), W(7).Scale(0.01L), W(9).Scale(0.01L),
        W(11).Scale(0.01L), W(13).Scale(0.01L), W(15).Scale(0.01L), W(3).ShiftMask(2, 0x3FFF)}},
      {0x3045, {113, 215}, {122, 224}, {B(3), Bit(3, 7)}},
      {0x3046, {114, 216}, {123, 225}, {W(3), B(3).ShiftMask(7, 0x03)}},
      {0x3048,
       {115, 116, 117, 217},
       {124, 125, 126, 226},
       {B(3), W(4), B(6), B(3).ShiftMask(7, 0x0F)}},
      {0x3049,
       {118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 218},
       {127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 227},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(19), W(21),
        Triple(3).ShiftMask(4, 0xFFFFF)}},
      {0x304A,
       {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 219},
       {137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 228},
       {SW(3).Scale(0.01L), SW(5).Scale(0.01L), SW(7).Scale(0.01L), SW(9).Scale(0.01L),
        SW(11).Scale(0.01L), SW(13).Scale(0.01L), SW(15).Scale(0.01L), SW(17).Scale(0.01L),
        SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(23).Scale(0.01L), SW(25).Scale(0.01L),
        Triple(3)}},
      {0x304B,
       {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 220},
       {149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 229},
       {SW(3).Scale(0.01L), SW(5).Scale(0.01L), SW(7).Scale(0.01L), SW(9).Scale(0.01L),
        SW(11).Scale(0.01L), SW(13).Scale(0.01L), SW(15).Scale(0.01L), SW(17).Scale(0.01L),
        SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(23).Scale(0.01L), SW(25).Scale(0.01L),
        Triple(3)}},
      {0x304C,
       {152, 153, 154, 155, 156, 157, 158, 221},
       {161, 162, 163, 164, 165, 166, 167, 230},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(3).ShiftMask(2, 0x3FFF)}},
      {0x304D, {159, 225}, {168, 234}, {W(3), B(3).ShiftMask(7, 0x03)}},
      {0x304E, {160, 222}, {169, 231}, {B(3), Bit(3, 7)}},
      {0x304F, {161, 162, 223}, {170, 171, 232}, {W(3), W(5), B(3).ShiftMask(7, 0x0F)}},
      {0x3050, {338, 339}, {361, 362}, {B(3), B(3)}},
      {0x3051,
       {241, 242, 243, 244, 245, 246, 247, 248},
       {254, 255, 256, 257, 258, 259, 260, 261},
       {W(3).ShiftMask(4, 0xFFF), SW(3), W(5), W(7), W(9), B(11), B(12), W(13).Scale(0.01L)}},
      {0x3052,
       {171, 172, 173},
       {180, 181, 182},
       {B(3).Scale(0.1L), B(4).Scale(0.1L), B(5).Scale(0.01L)}},
      {0x3053,
       {163, 164, 165, 166, 167, 168, 169, 170},
       {172, 173, 174, 175, 176, 177, 178, 179},
       {W(3), W(8), B(5), W(6), W(10).Scale(0.01L), W(16), W(14), W(12).Scale(0.01L)}},
      {0x3054, {174, 175}, {183, 184}, {SW(3), SW(5)}},
      {0x3055,
       {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190},
       {185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199},
       {W(3), W(5), W(7), W(9), W(11).Scale(0.01L), W(13).Scale(0.01L), W(15).Scale(0.01L),
        W(17).Scale(0.01L), SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(27).Scale(0.01L),
        SW(29).Scale(0.01L), W(31), SW(23).Scale(0.01L), SW(25).Scale(0.01L)}},
      {0x3056, {191}, {200}, {B(3)}},
      {0x3057,
       {269, 270, 271, 272, 273, 274, 275, 276, 277},
       {288, 289, 290, 291, 292, 293, 294, 295, 296},
       {W(3).ShiftMask(6, 0x3FF), B(3), B(4), B(5), B(6).Scale(0.005L), B(7).Scale(0.001L), W(8),
        B(10), W(11)}},
      {0x3058,
       {298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312},
       {317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(19), W(21), W(23), SW(25), SW(27),
        SW(29), B(3).Times(256)}},
      {0x3059,
       {313, 314, 315, 316, 317, 318, 319, 320, 321},
       {332, 333, 334, 335, 336, 337, 338, 339, 340},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(3)}},
      {0x305A,
       {192, 193, 194, 195, 196, 197, 198, 199, 200},
       {201, 202, 203, 204, 205, 206, 207, 208, 209},
       {SW(3).Scale(0.0001L), SW(5).Scale(0.0001L), SW(7).Scale(0.0001L), SW(9).Scale(0.0001L),
        SW(11).Scale(0.0001L), B(13).Scale(0.01L), B(14).Scale(0.01L), B(15).Scale(0.01L),
        B(16).Scale(0.01L)}},
      {0x305B,
       {249, 288, 289, 290, 291, 292, 293, 294, 295, 296},
       {262, 307, 308, 309, 310, 311, 312, 313, 314, 315},
       {W(3).ShiftMask(7, 0x1FF), B(3), B(4).Scale(0.5L), Bit(5, 7), B(6).Times(10),
        B(7).Scale(0.5L), B(8), B(9).Scale(0.1L), B(10), B(11)}},
      {0x305C,
       {231, 232, 233, 234, 235, 236, 237, 238, 239, 240},
       {240, 241, 242, 243, 244, 245, 246, 247, 248, 249},
       {B(3).ShiftMask(7, 0x0F), B(7).ShiftMask(7, 0x0F), B(11).ShiftMask(7, 0x0F),
        B(15).ShiftMask(7, 0x0F), B(19).ShiftMask(7, 0x0F), B(23).ShiftMask(7, 0x0F),
        B(27).ShiftMask(7, 0x0F), B(31).ShiftMask(7, 0x0F), B(35).ShiftMask(7, 0x0F),
        B(39).ShiftMask(7, 0x0F)}},
      {0x305D,
       {226, 227, 228, 229, 230},
       {235, 236, 237, 238, 239},
       {B(3).ShiftMask(7, 0x03), B(5).ShiftMask(7, 0x03), B(7).ShiftMask(7, 0x03),
        B(9).ShiftMask(7, 0x03), B(11).ShiftMask(7, 0x03)}},
      {0x305E,
       {201, 202, 203, 204},
       {210, 211, 212, 213},
       {B(3).Times(5), B(4).Times(5), W(5).Scale(0.0417L), W(7).Scale(0.0417L)}},
      {0x305F, {279}, {298}, {Bit(3, 7)}},
  };
  return layout;
}

// One block per identifier, the values placed at the rows of one version; v.1 flags every row it
// writes.
RowBlock AwdBlock(std::int32_t identifier, const std::vector<int>& rows,
                  const std::vector<RowFormula>& values, bool flagged) {
  std::vector<RowFormula> placed;
  // Testing both sizes keeps the index inside either list when they differ in length. With rows
  // {1, 2, 3, 4, 206}, the fifth formula of 0x3030 jumps to row 206 while the first four stay
  // together.
  for (std::size_t i = 0; i < values.size() && i < rows.size(); ++i) {
    placed.push_back(Row(rows[i], values[i]));
  }
  // The identifiers used here, up to 0xF194, fit in 16 bits, so the cast loses nothing.
  const auto id = static_cast<std::uint16_t>(identifier);
  // Either branch builds a block for answer 62 and takes over the placed rows; the flag alone
  // decides whether written rows are also marked as received. Passing the wrong flag leaves the
  // values the same but changes that marking.
  return flagged ? Flagged(0x62, id, std::move(placed)) : Did(id, std::move(placed));
}

// Rows first.. := the formulas, for one identifier.
RowBlock AwdRun(std::int32_t identifier, int first, std::initializer_list<RunItems> run,
                bool flagged) {
  // Counterpart of AwdBlock for rows that follow one another: a start row is enough and no row
  // list has to be kept in step with the formulas.
  const auto id = static_cast<std::uint16_t>(identifier);
  return flagged ? Flagged(0x62, id, Run(first, run)) : Did(id, Run(first, run));
}

// 0x302D: nineteen bits in both versions; v.1 adds six more of b6.
RunItems Awd302DBits() {
  // The bits have gaps: bits 5 and 6 of b[4] and bits 1-3 and 6 of b[5] are left out. A row can
  // therefore not be computed from a bit number. Bit 7 of b[4] is the fourteenth entry, which puts
  // it at row 263 in v.2 (start 250) and at 276 in v.1 (start 263).
  return RunItems({Bit(3, 0), Bit(3, 1), Bit(3, 2), Bit(3, 3), Bit(3, 4), Bit(3, 5), Bit(3, 6),
                   Bit(3, 7), Bit(4, 0), Bit(4, 1), Bit(4, 2), Bit(4, 3), Bit(4, 4), Bit(4, 7),
                   Bit(5, 0), Bit(5, 4), Bit(5, 5), Bit(5, 7), Bit(6, 0)});
}

// Blocks of 1670: first the shared layout at the v.2 rows, then the identifiers whose formulas or
// byte order differ from v.1. Rows are not flagged here, hence false throughout.
const std::vector<RowBlock>& AwdV2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    for (const AwdSharedIdentifier& e : AwdSharedLayout()) {
      list.push_back(AwdBlock(e.identifier, e.rowsV2, e.values, false));
    }
    list.push_back(AwdRun(0x3008, 224, {SB255(3)}, false));
    list.push_back(AwdRun(0x300A, 13, {W(3).Over(8)}, false));
    // Rows 14-20. The same identifier is scaled differently in v.1, so the two must not be merged:
    // a raw 900 in the word at 5 gives 900 * 0.5 - 400 = 50 here and 900 * 0.5 - 25 = 425 there.
    list.push_back(AwdRun(0x300B, 14,
                          {W(3).Over(8), SW(5).Scale(0.5L).Sub(400), SW(7).Scale(0.5L).Sub(400),
                           B(9), B(10), SW(11).Sub(40), SW(13).Sub(40)},
                          false));
    // Rows 346-350, with b[4] placed last, at row 350. In v.1 the bytes 3 and 4 are read together
    // as one word instead.
    list.push_back(AwdRun(0x3010, 346, {B(3).Times(6), B(5), B(6), B(7), B(4)}, false));
    // Rows 25-28. The last two bytes are swapped: b[6] goes to row 27 and b[5] to row 28.
    list.push_back(AwdRun(0x3012, 25, {B(3).Times(10), B(4), B(6), B(5)}, false));
    list.push_back(AwdRun(0x3013, 351, {W(3).Over(8)}, false));
    // The offset is taken off after doubling, so a byte of 45 gives 45 * 2 - 60 = 30 and a byte
    // below 30 gives a negative value.
    list.push_back(AwdRun(0x3020, 29, {B(3).Times(2).Sub(60)}, false));
    list.push_back(AwdRun(0x302D, 250, {Awd302DBits()}, false));
    return list;
  }();
  return blocks;
}

// Blocks of 1671, built like those of v.2 but from rowsV1 and with true, so that written rows are
// marked as received. Row numbers are private to a version: row 250 belongs to 0x302D in v.2 and
// to 0x302E here.
const std::vector<RowBlock>& AwdV1Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    for (const AwdSharedIdentifier& e : AwdSharedLayout()) {
      list.push_back(AwdBlock(e.identifier, e.rowsV1, e.values, true));
    }
    list.push_back(AwdRun(0x3008, 233, {B(3)}, true));
    list.push_back(AwdRun(0x300A, 16, {B(3)}, true));
    list.push_back(AwdRun(0x300B, 17,
                          {W(3), SW(5).Scale(0.5L).Sub(25), SW(7).Scale(0.5L).Sub(25), B(9), B(10),
                           SW(11), SW(13)},
                          true));
    list.push_back(AwdRun(0x3010, 27, {W(3), B(5), B(6), B(7)}, true));
    list.push_back(AwdRun(0x3012, 34, {B(3).Times(10), B(4), B(5)}, true));
    list.push_back(AwdRun(0x3013, 369, {W(3)}, true));
    list.push_back(AwdRun(0x3020, 37, {SB255(3).Times(2).Sub(60)}, true));
    // The shared nineteen bits take rows 263-281 and the six extra ones 282-287, right up to
    // 0x3057 at 288. The extra bits come in the order 1, 6, 3, 4, 5, 2, so sorting them would mix
    // up their rows.
    list.push_back(AwdRun(0x302D, 263,
                          {Awd302DBits(), Bit(6, 1), Bit(6, 6), Bit(6, 3), Bit(6, 4), Bit(6, 5),
                           Bit(6, 2)},
                          true));
    // v.1 alone.
    list.push_back(AwdRun(0x3009, 13, {B(3), B(4), B(5)}, true));
    list.push_back(AwdRun(0x300F, 26, {B(3)}, true));
    list.push_back(AwdRun(0x3027, 47, {B(3)}, true));
    list.push_back(AwdRun(0x302A, 358, {B(3).Scale(0.1L).Sub(5)}, true));
    // Rows 250-253: three single bits, then the top three bits of the same byte as a number. With
    // b[3] = 0xA5 the rows hold 1, 0, 1 and 5.
    list.push_back(AwdRun(0x302E, 250, {Bit(3, 0), Bit(3, 1), Bit(3, 2), B(3).ShiftMask(5, 0x07)},
                          true));
    list.push_back(AwdRun(0x302F, 359, {B(3), B(4)}, true));
    // The one identifier of this unit outside the 0x30xx range; it still travels in answer 62, so
    // the same route and reader serve it.
    list.push_back(AwdRun(0xF194, 357, {W(3)}, true));
    return list;
  }();
  return blocks;
}

// The UDS units (all-wheel drive, CAN ABS): answers 62 and the codes of answer 59.
constexpr AnswerRoute AwdRoutes[] = {{0x62, ReadRowBlocks}, {0x59, ListCodes59}};
// v.2 of the CAN ABS is asked for codes with "18 00 FF 00": its answer 58 is listed besides 59.
constexpr AnswerRoute AbsCanV2Routes[] = {
    {0x58, ListCodes58}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};

// 1690 (K-line ABS): five local identifiers, no received flags.
const std::vector<RowBlock>& AbsBlocks() {
  // Bytes count from the start of the answer, with 0x61 at 0 and the local identifier at 1, so
  // data start at b[2]. In the answers to data identifiers, which take two bytes, data start at
  // b[3].
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> e0;
    AddRun(e0, 0, {B(2)});
    std::vector<RowFormula> c0;
    // Rows 1-5 run against the byte order: row 1 is the word at 8, row 4 the word at 2, and row 5
    // the word at 10. A raw 1250 gives 12.5.
    AddRun(c0, 1, {W(8).Over(100), W(6).Over(100), W(4).Over(100), W(2).Over(100),
                        W(10).Over(100)});
    std::vector<RowFormula> c2;
    // Rows 6-8 are bits 7, 6 and 5 of b[3]; row 9 goes back to b[2], where 125 gives 125 * 0.08 =
    // 10.
    AddRun(c2, 6, {Bit(3, 7), Bit(3, 6), Bit(3, 5), B(2).Scale(0.08L)});
    std::vector<RowFormula> d1;
    AddRun(d1, 10, {B(2)});
    std::vector<RowFormula> b02;
    // Rows 11-14. The words at 6 and 4 are swapped, so row 12 comes from bytes 6 and 7 and row 13
    // from bytes 4 and 5.
    AddRun(b02, 11, {W(2), W(6), W(4), B(8)});
    return std::vector<RowBlock>{
        Local(0xE0, std::move(e0)),
        Local(0xC0, std::move(c0)),
        Local(0xC2, std::move(c2)),
        Local(0xD1, std::move(d1)),
        Local(0x02, std::move(b02))};
  }();
  return blocks;
}

// A row that v.2 of the CAN ABS always writes as 0. It reads the identifier's low byte, which
// every matching answer carries, so the row is written and flagged whatever the data hold.
constexpr RowFormula Zero() { return B(2).Times(0); }

// The CAN ABS units: one line per data identifier, its values placed from the first row of each
// version (-1: that version does not know the identifier). v.2 flags every row it writes.
struct AbsCanIdentifier {
  std::int32_t identifier;
  // A negative value here or in firstV2 makes AbsCanBlocks leave the identifier out; 0 is a real
  // row, used by 0x012F.
  int firstV1;
  int firstV2;
  // Formulas take consecutive rows from the version's first row, so a list's length limits where
  // the next identifier may start: the 38 entries of 0x4B35 fill 23-60 in v.1 and 26-63 in v.2,
  // and 0x4B37 follows at 61 and 64.
  std::vector<RowFormula> values;
};

const std::vector<AbsCanIdentifier>& AbsCanLayout() {
  // Offsets often put zero inside the raw range: 0x4B0B gives 127 * 0.02 - 2.54 = 0, and 0x0100
  // gives 0 at a raw 32767. 0x4B06 takes the top 12 bits of four bytes, so a start of 0x12 0x34
  // gives 0x123 * 10 = 2910. From 0x4C22 on, several bytes are packed as three two-bit fields from
  // bit 1 upwards plus bit 7: a b[4] of 0xB2 yields 1, 2, 1, 1.
  static const std::vector<AbsCanIdentifier> layout = {
      {0x012F, 0, 0, {B(3).Scale(0.1L)}},
      {0x4B0B, 1, 1, {B(3).Scale(0.02L).Sub(2.54L)}},
      {0x4B00, 2, 2, {W(3).Scale(0.01L)}},
      {0x4B01, 3, 3, {W(3).Scale(0.01L)}},
      {0x4B02, 4, 4, {W(3).Scale(0.01L)}},
      {0x4B03, 5, 5, {W(3).Scale(0.01L)}},
      {0x4B04, 6, 6, {W(3).Scale(0.01L)}},
      {0x4B06, 7, 7, {U32(3).ShiftMask(20, 0xFFF).Times(10), Bit(3, 7)}},
      {0x4B09, 9, 9, {U32(3).ShiftMask(20, 0xFFF).Scale(0.01L), Bit(3, 7)}},
      {0x4B0C, 11, 11, {W(3).Scale(0.2L).Sub(6553.4L)}},
      {0x4B34, 12, 12, {B(3)}},
      {0x4B36, 13, 13, {B(3).Scale(0.2L).Sub(25.4L)}},
      {0x4B3D, 14, 14, {Bit(3, 7)}},
      {0x4B0E, 15, 15, {B(3)}},
      {0x4B10, 16, 16, {B(3)}},
      {0x4B11, 17, 17, {B(3)}},
      {0x4B18, -1, 18, {Bit(3, 7), Bit(4, 7), Bit(5, 7)}},
      {0x4B1A, 18, 21, {B(3)}},
      {0x4B24, 19, 22, {W(3)}},
      {0x4B25, 20, 23, {B(3).Times(10).Add(10)}},
      {0x4B2B, 21, 24, {B(3)}},
      {0x4B2C, 22, 25, {B(3)}},
      {0x4B35, 23, 26, {Bit(3, 4), B(7).ShiftMask(2, 0x07), Bit(3, 7), Bit(3, 6), Bit(3, 5), Bit(3, 3), Bit(3, 2), Bit(3, 1), Bit(3, 0), Bit(4, 4), Bit(4, 5), Bit(4, 7), Bit(4, 6), Bit(4, 2), Bit(4, 3), Bit(4, 0), Bit(4, 1), Bit(5, 7), Bit(5, 6), Bit(6, 6), Bit(6, 7), Bit(6, 5), Bit(6, 4), Bit(7, 7), Bit(7, 6), Bit(6, 3), Bit(6, 2), Bit(6, 1), Bit(6, 0), Bit(5, 0), Bit(5, 5), Bit(5, 4), Bit(5, 3), Bit(5, 2), Bit(5, 1), Bit(7, 5), Bit(7, 4), Bit(7, 3)}},
      {0x4B37, 61, 64, {B(3).Scale(0.01L).Sub(1.27L)}},
      {0x4B07, 62, 65, {B(3).Scale(0.1L).Sub(12.7L)}},
      {0x4B31, 63, 66, {B(3)}},
      {0x4B38, 64, 67, {B(3).Scale(0.0981L).Sub(12.46L)}},
      {0x4B39, 65, 68, {B(3).Scale(0.2L).Sub(25.4L)}},
      {0x4B3C, 66, 69, {B(3)}},
      {0x4B3E, 67, 70, {B(3)}},
      {0x4B3F, -1, 71, {B(3)}},
      {0x4B40, 68, 72, {B(3)}},
      {0x4B41, 69, 73, {B(3)}},
      {0x0100, 70, 74, {W(3).Scale(0.1L).Sub(3276.7L)}},
      {0x4B42, 71, 75, {W(3).Scale(0.1L).Sub(3276.7L)}},
      {0x4B44, 72, -1, {B(3)}},
      {0x4B45, 73, 76, {B(3)}},
      {0x4B3A, 74, 77, {Bit(3, 7), Bit(7, 7), Bit(9, 7), Bit(11, 7), Bit(13, 7), Bit(15, 7)}},
      {0x4B43, 80, 83, {B(3)}},
      {0x4B0D, 81, 84, {B(3)}},
      {0x4B47, 82, 85, {B(3)}},
      {0x4B4C, 83, 86, {B(3)}},
      {0x4B4F, 84, 87, {B(3)}},
      {0x4B4E, 85, 88, {B(3).Times(50)}},
      {0x4B4D, 86, 89, {B(3)}},
      {0x4BF0, -1, 90, {B(3)}},
      {0x4BFE, -1, 91, {B(3).Times(50)}},
      {0x4BFF, -1, 92, {B(3).Times(2)}},
      {0x4BFC, -1, 93, {SB255(3)}},
      {0x4BFD, -1, 94, {B(3)}},
      {0x4BFB, -1, 95, {Bit(3, 7)}},
      {0x4C30, -1, 96, {Bit(3, 7)}},
      {0x4C04, -1, 97, {Bit(3, 7)}},
      {0x4C05, -1, 98, {Bit(3, 7)}},
      {0x4C06, -1, 99, {Bit(3, 7)}},
      {0x4C07, -1, 100, {Bit(3, 7)}},
      {0x4C00, -1, 101, {Bit(3, 7)}},
      {0x4C01, -1, 102, {Bit(3, 7)}},
      {0x4C02, -1, 103, {Bit(3, 7)}},
      {0x4C03, -1, 104, {Bit(3, 7)}},
      {0x4C08, -1, 105, {W(3).Times(5)}},
      {0x4C09, -1, 106, {W(3).Times(5)}},
      {0x4C0A, -1, 107, {W(3).Times(5)}},
      {0x4C0E, -1, 108, {W(3).Times(5)}},
      {0x4C0B, -1, 109, {W(3).Times(5)}},
      {0x4C0C, -1, 110, {W(3).Times(5)}},
      {0x4C0D, -1, 111, {W(3).Times(5)}},
      {0x4C0F, -1, 112, {W(3).Times(5)}},
      {0x4C10, -1, 113, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C11, -1, 114, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C12, -1, 115, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C13, -1, 116, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C17, -1, 117, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C16, -1, 118, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C15, -1, 119, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C14, -1, 120, {B(3).ShiftMask(3, 0x0F)}},
      {0x4C1A, -1, 121, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C19, -1, 122, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C18, -1, 123, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C1F, -1, 124, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C1E, -1, 125, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C1D, -1, 126, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C1C, -1, 127, {B(3).ShiftMask(4, 0x0F).Times(2)}},
      {0x4C21, -1, 128, {W(3)}},
      {0x4C20, -1, 129, {B(3).Times(2)}},
      {0x4C22, -1, 130, {B(4).ShiftMask(1, 0x03), B(4).ShiftMask(3, 0x03), B(4).ShiftMask(5, 0x03), Bit(4, 7), B(3).ShiftMask(1, 0x03), B(3).ShiftMask(3, 0x03), B(3).ShiftMask(5, 0x03)}},
      {0x4C23, -1, 137, {B(4).ShiftMask(1, 0x03), B(4).ShiftMask(3, 0x03), B(4).ShiftMask(5, 0x03), Bit(4, 7), B(3).ShiftMask(1, 0x03), B(3).ShiftMask(3, 0x03), B(3).ShiftMask(5, 0x03), Bit(3, 7)}},
      {0x4C24, -1, 145, {B(4).ShiftMask(1, 0x03), B(4).ShiftMask(3, 0x03), B(4).ShiftMask(5, 0x03), Bit(4, 7), B(3).ShiftMask(1, 0x03), B(3).ShiftMask(3, 0x03), B(3).ShiftMask(5, 0x03), Bit(3, 7)}},
      {0x4C25, -1, 153, {B(4).ShiftMask(1, 0x03), B(4).ShiftMask(3, 0x03), B(4).ShiftMask(5, 0x03), Bit(4, 7), B(3).ShiftMask(1, 0x03), B(3).ShiftMask(3, 0x03), B(3).ShiftMask(5, 0x03), Bit(3, 7)}},
      {0x4C26, -1, 161, {B(4).ShiftMask(1, 0x03), B(4).ShiftMask(3, 0x03), B(4).ShiftMask(5, 0x03), Bit(4, 7), B(3).ShiftMask(1, 0x03), B(3).ShiftMask(3, 0x03), B(3).ShiftMask(5, 0x03), Bit(3, 7)}},
      {0x4C27, -1, 169, {Bit(3, 7)}},
      {0x4C28, -1, 170, {Bit(3, 7)}},
      {0x4C29, -1, 171, {W(3).Scale(0.2L)}},
      {0x4C2A, -1, 172, {W(3).Scale(0.2L)}},
      {0x4C2B, -1, 173, {Bit(3, 7)}},
      {0x4C2C, -1, 174, {B(3)}},
      {0x4C2D, -1, 175, {B(3)}},
      {0x4C2E, -1, 176, {Bit(3, 7)}},
      {0x4C2F, -1, 177, {Bit(3, 7)}},
      {0x4BF1, -1, 178, {Zero()}},
      {0x4BF2, -1, 179, {Zero()}},
      {0x4BF3, -1, 180, {Zero()}},
      {0x4BF4, -1, 181, {Zero()}},
      {0x4BF5, -1, 182, {Zero()}},
      {0x4BF6, -1, 183, {Zero()}},
      {0x4BF7, -1, 184, {Zero()}},
      {0x4BF8, -1, 185, {Zero()}},
      {0x4BF9, -1, 186, {Zero()}},
      {0x4BFA, -1, 187, {Zero()}},
  };
  return layout;
}

// Builds the block list of one CAN ABS version from the shared layout; second selects v.2. It
// returns a new vector on each call, and the two functions below keep one result each so that the
// work is done once.
std::vector<RowBlock> AbsCanBlocks(bool second) {
  std::vector<RowBlock> list;
  for (const AbsCanIdentifier& e : AbsCanLayout()) {
    const int first = second ? e.firstV2 : e.firstV1;
    // The test must come before the run is built, as -1 marks absence and is no row number.
    if (first < 0) continue;
    const auto id = static_cast<std::uint16_t>(e.identifier);
    // The layout is shared and const, so the formulas are copied here; moving them out is not
    // possible and would leave nothing for the other version.
    std::vector<RowFormula> rows = Run(first, {RunItems(e.values)});
    // The received flag belongs to v.2 here, while among the all-wheel-drive units it belongs to
    // v.1.
    list.push_back(second ? Flagged(0x62, id, std::move(rows)) : Did(id, std::move(rows)));
  }
  return list;
}

const std::vector<RowBlock>& AbsCanV1Blocks() {
  static const std::vector<RowBlock> blocks = AbsCanBlocks(false);
  return blocks;
}

// Kept apart from the v.1 list because both the start rows and the flagging differ, even for
// identifiers that the versions share.
const std::vector<RowBlock>& AbsCanV2Blocks() {
  static const std::vector<RowBlock> blocks = AbsCanBlocks(true);
  return blocks;
}

// Answer 61 of the CAN airbag unit: records 0 and 1 of 61 0D and record 0 of 61 0C have blocks
// of their own; anything else of those two writes nothing.
void ReadAirbagCan(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  // b(0) is the 0x61 that led here and b(1) the local identifier. The span of registered blocks is
  // part of the reader signature but stays unnamed and unused: it holds both records of 61 0D, and
  // matching by identifier alone could not tell them apart.
  if (answer.b(1) == 0x0D) {
    // The length test comes first because the selector needs bytes 2 and 3. An answer 61 0D 00 01
    // passes and fills rows 96-102; 61 0D 00 02 or a three-byte answer returns without writing.
    if (answer.Length() < 4 || answer.b(2) != 0 || answer.b(3) > 1) return;
    // The span covers a single static block, so just the chosen record is decoded and the rows of
    // the other one stay as they were.
    DecodeBlocks(context, answer, std::span(&AirbagRecordBlock(answer.b(3) == 0 ? 89 : 96), 1));
  } else if (answer.b(1) == 0x0C) {
    // Unlike 61 0D, b3 must be 0 as well: a record 1 of this identifier is ignored.
    if (answer.Length() < 4 || answer.b(2) != 0 || answer.b(3) != 0) return;
    DecodeBlocks(context, answer, std::span(&AirbagSensorBlock(), 1));
  } else {
    // Identifiers without a selector are matched against the unconditional blocks, which contain
    // neither 61 0C nor 61 0D.
    DecodeBlocks(context, answer, AirbagCanBlocks());
  }
}
constexpr AnswerRoute AirbagCanRoutes[] = {{0x61, ReadAirbagCan}, {0x59, ListCodes59}};

}  // namespace

// Entry point for the registry. An entry gives the unit number, the decoder's name, the routes and
// the blocks, and these must fit together: a block for answer 62 is of no use without a route for
// 0x62.
std::span<const RegisteredDecoder> RenaultChassisDecoders() {
  // Static because the function returns a span, which owns nothing; a local vector would be gone
  // by the time the caller reads it. The first call also builds the block tables named in the
  // entries.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1632}, "DecodeRenaultAirbagCan", AirbagCanRoutes, AirbagAllBlocks()},
      {{1660}, "DecodeRenaultPowerSteering", PowerSteering57Routes, PowerSteeringBlocks()},
      {{1661}, "DecodeRenaultLoganPowerSteering", PowerSteering59Routes,
       LoganPowerSteeringBlocks()},
      {{1670}, "DecodeRenaultAwdV2", AwdRoutes, AwdV2Blocks()},
      {{1671}, "DecodeRenaultAwdV1", AwdRoutes, AwdV1Blocks()},
      {{1690}, "DecodeRenaultAbs", BlocksAndCodes57Routes, AbsBlocks()},
      {{1691}, "DecodeRenaultAbsCanV1", AwdRoutes, AbsCanV1Blocks()},
      {{1692}, "DecodeRenaultAbsCanV2", AbsCanV2Routes, AbsCanV2Blocks()},
  };
  // The vector converts to a span over its const elements, so callers can read the entries but not
  // change them.
  return decoders;
}

}  // namespace kovir
