/*
 * Turns the answers of engine controllers, automatic gearboxes and climate controls into numbered
 * rows and lists their trouble codes. A unit has a table of row blocks, built once as a
 * function-local static, and a route array that picks a reader by the kind of answer;
 * RenaultDecoders binds name, routes and table and appends the chassis and body decoders. Some
 * tables build on others: the EMS3134 copies the EMS3132 table and the CAN gearbox borrows row
 * ranges from the K-line one, so a change to the source table also changes the unit that reuses
 * it.
 */
#include "diagnostics/decoders/european/unit_renault.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/european/row_runs.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Engine controllers: EMS3132 and EMS3134 on the K-line (first and second version) and EMS3130
// on CAN. None of them flags rows received.
// ---------------------------------------------------------------------------------------------

// The EMS3132 (first version): answers 61 A9, 61 AA and 61 AB, rows 0-33.
const std::vector<RowBlock>& Ems3132Blocks() {
  // The lambda runs once, on the first call, and later calls return the same vector, so references
  // and spans into it stay valid as long as nothing changes it. C++ guarantees a single build even
  // when two threads make the first call together.
  static const std::vector<RowBlock> blocks = [] {
    // The block starts with an empty row list, and the reference below is an alias for that list,
    // so the runs fill the block in place.
    RowBlock a9{0x61, 0xA9, {}};
    auto& r9 = a9.rows;
    // The temperature falls as the byte rises: (255 - b13) * 3.7 + 103.
    AddRun(r9, 0, {B(13).Minus(255).Times(-1).Scale(3.7L).Add(103)});
    // Same factor and offset as row 0 but without the inversion, so this value rises with the
    // byte: b5 = 100 gives 100 * 3.7 + 103 = 473, while b13 = 100 in row 0 gives 155 * 3.7 + 103 =
    // 676.5.
    AddRun(r9, 1, {B(5).Scale(3.7L).Add(103)});
    // (b4 * 32 / 100 + 80) / 100, as one exact integer over 10000.
    AddRun(r9, 2, {B(4).Plus(250).Times(32).Over(10000)});
    // Two formulas in one run take two rows in list order: b8 fills row 3 and b7 row 4. With *
    // 0.625 - 40 the raw value 64 is the zero point, and the range goes from -40 at 0 to 119.375
    // at 255.
    AddRun(r9, 3, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    // A run starts at the previous start plus the number of rows that run held: rows 3 and 4 are
    // taken above, so this single value is row 5. A wrong start would make two values share a row
    // or leave a gap, and the compiler cannot notice either.
    AddRun(r9, 5, {W(2)});
    // Raw 100 gives 976 / 1000 = 0.976. The second-version table takes the same two bytes of A9
    // with the same factor but without the division, so its rows are a thousand times larger and
    // the formulas must not be swapped between the versions.
    AddRun(r9, 6, {B(9).Scale(9.76L).Over(1000), B(10).Scale(9.76L).Over(1000)});
    AddRun(r9, 8, {B(15).Scale(0.375L)});
    // The order of the list is the order of the rows: b6, b12, b11 and b14 become rows 9, 10, 11
    // and 12. Sorting the bytes would silently exchange the values shown on rows 10 and 11.
    AddRun(r9, 9, {B(6), B(12), B(11), B(14)});
    // Position 26 comes last although it lies between 24 and 28, so it ends up on row 17. These
    // five formulas complete rows 0-17 of answer A9.
    AddRun(r9, 13, {W(22), W(24), W(28), W(30), W(26)});

    // Row numbers run on across the blocks: A9 ends at row 17, so the first run of AA starts at
    // 18. The three answers fill separate parts of one row list, and none of them writes a row
    // that belongs to another.
    RowBlock aa{0x61, 0xAA, {}};
    auto& ra = aa.rows;
    // Doubling before the division by 500 is the same as raw / 250, so 1000 gives 4. The second
    // version writes the same ratio for the same position as a factor of 0.004.
    AddRun(ra, 18, {W(7).Times(2).Over(500)});
    AddRun(ra, 19, {W(12).Over(10)});
    // The offset puts the zero at raw 63, since 63 * 0.375 = 23.625. The ends of the range are
    // -23.625 at 0 and 72 at 255.
    AddRun(ra, 20, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(ra, 21, {B(11), B(4), B(5), B(6)});
    AddRun(ra, 25, {W(10)});
    AddRun(ra, 26, {B(14)});

    RowBlock ab{0x61, 0xAB, {}};
    // Seven formulas fill rows 27-33 and close the table. 196 / 5 stands for a factor of 39.2
    // written as whole numbers: b7 = 10 gives 1960 / 5 = 392, with the division as the only step
    // that can leave a fraction.
    AddRun(ab.rows, 27,
           {W(4), B(6), B(7).Times(196).Over(5), B(8).Times(196).Over(5), B(9).Times(16), B(10),
            B(11)});
    // Brace initialisation copies the three blocks as they are at this moment, so a run added to
    // a9, aa or ab has to come before this line to have any effect.
    return std::vector<RowBlock>{a9, aa, ab};
  }();
  return blocks;
}

// The EMS3134 (first version): the EMS3132 and six more values at the end of 61 AB.
const std::vector<RowBlock>& Ems3134Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Works on a copy, so the EMS3132 table keeps ending at row 33. A change to its formulas still
    // reaches the EMS3134, because the copy is taken from the finished table when this one is
    // first built.
    std::vector<RowBlock> list = Ems3132Blocks();
    // A second block for AB joins the one copied from the EMS3132, and both describe the same
    // answer. Rows 27-33 and 34-39 are both filled only if the reader goes on past the first
    // matching block; a lookup that takes a single block per identifier, as the climate v.1 index
    // does, would lose the later rows.
    RowBlock ab{0x61, 0xAB, {}};
    // b18 stands between b20 and b21 in row order: rows 34-39 show b16, b17, b19, b20, b18 and
    // b21. It also has its own factor, 47 / 10 against 39 / 10, so raw 100 gives 470 on row 38 but
    // 390 on rows 36, 37 and 39.
    AddRun(ab.rows, 34,
           {B(16).Times(4), B(17).Times(4), B(19).Times(39).Over(10), B(20).Times(39).Over(10),
            B(18).Times(47).Over(10), B(21).Times(39).Over(10)});
    list.push_back(ab);
    return list;
  }();
  return blocks;
}

// The first-version engines are asked for codes with "17 FF 00" and so answer 57; older units
// may still answer 58. Both lists leave an empty list empty.
constexpr AnswerRoute Ems313xRoutes[] = {
    {0x61, ReadRowBlocks}, {0x58, ListCodes58NoEmptyLine}, {0x57, ListCodes58NoEmptyLine}};

// The EMS3130 on CAN: one answer 62 per data identifier, rows 0-288 (rows 106-109, 122-123,
// 140-147 and 152-153 have no identifier); codes in answer 59.
RowBlock Did(std::uint16_t identifier, std::initializer_list<RowFormula> rows) {
  // Answer 62 carries a two-byte identifier in b1 and b2, so the parameter is 16 bits wide and the
  // first value byte is b3, one place later than in answer 61. Copying the list into the block's
  // own vector keeps the formulas after the call has ended.
  return RowBlock{0x62, identifier, std::vector<RowFormula>(rows)};
}

// In an entry the first number is the row and the second the byte where the value starts.
// WordRow(0, 3) therefore reads b3:b4 for row 0: 0x0B73 is 2931, and 2931 * 0.1 - 273 gives 20.1.
// The status rows of this unit test bit 0 of b3, while the climate v.1 table tests bit 7, so
// entries cannot be copied from one to the other unchanged.
const std::vector<RowBlock>& Ems3130CanBlocks() {
  // Some answers carry several values, with the highest row first in the message. 2102 has
  // three-byte values at b12, b9, b6 and b3 for rows 102-105, 2104 has words at b9, b7, b5 and b3
  // for rows 110-113, and 24C5 has seventeen words from b35 down to b3 for rows 217-233. Positions
  // there fall by three or two as rows rise. Small fields are shifted before masking: b3 = 0x06
  // with ShiftMask(1, 0x03) gives 3.
  static const std::vector<RowBlock> blocks = {
      Did(0x2001, {WordRow(0, 3).Scale(0.1L).Add(-273)}),
      Did(0x2002, {WordRow(1, 3).Over(4)}),
      Did(0x2003, {WordRow(2, 3).Over(100)}),
      Did(0x2004, {WordRow(3, 3).Over(32).Add(-12800)}),
      Did(0x2005, {WordRow(4, 3).Over(100)}),
      Did(0x2006, {TripleRow(5, 3)}),
      Did(0x2007, {WordRow(6, 3).Over(10).Add(-2730)}),
      Did(0x2009, {WordRow(7, 3)}),
      Did(0x200B, {WordRow(8, 3)}),
      Did(0x200C, {WordRow(9, 3)}),
      Did(0x200D, {WordRow(10, 3).Over(100)}),
      Did(0x200E, {BitNumberRow(11, 3, 0)}),
      Did(0x200F, {ByteRow(12, 3).ShiftMask(1, 0x03)}),
      Did(0x2010, {ByteRow(13, 3)}),
      Did(0x2014, {BitNumberRow(14, 3, 0)}),
      Did(0x2016, {BitNumberRow(15, 3, 0)}),
      Did(0x2021, {WordRow(16, 3)}),
      Did(0x2022, {WordRow(17, 3)}),
      Did(0x2023, {WordRow(18, 3)}),
      Did(0x2024, {WordRow(19, 3).Over(4)}),
      Did(0x2026, {ByteRow(20, 3).ShiftMask(1, 0x03)}),
      Did(0x2027, {ByteRow(21, 3).ShiftMask(1, 0x03)}),
      Did(0x2028, {ByteRow(22, 3).ShiftMask(1, 0x03)}),
      Did(0x202D, {BitNumberRow(23, 3, 0)}),
      Did(0x202E, {WordRow(24, 3).Over(800)}),
      Did(0x2030, {WordRow(25, 3).Over(50)}),
      Did(0x2031, {WordRow(26, 3).Over(50)}),
      Did(0x2033, {WordRow(27, 3).Over(100)}),
      Did(0x2035, {ByteRow(28, 3)}),
      Did(0x2036, {ByteRow(29, 3)}),
      Did(0x2037, {WordRow(30, 3).Over(32).Add(-12800)}),
      Did(0x2039, {WordRow(31, 3)}),
      Did(0x203A, {BitNumberRow(32, 3, 0)}),
      Did(0x203B, {BitNumberRow(33, 3, 0)}),
      Did(0x203C, {BitNumberRow(34, 3, 0)}),
      Did(0x203D, {BitNumberRow(35, 3, 0)}),
      Did(0x203E, {BitNumberRow(36, 3, 0)}),
      Did(0x203F, {BitNumberRow(37, 3, 0)}),
      Did(0x2041, {BitNumberRow(38, 3, 0)}),
      Did(0x2042, {BitNumberRow(39, 3, 0)}),
      Did(0x2043, {BitNumberRow(40, 3, 0)}),
      Did(0x2044, {WordRow(41, 3).Over(800)}),
      Did(0x2046, {ByteRow(42, 3).ShiftMask(1, 0x03)}),
      Did(0x2047, {BitNumberRow(43, 3, 0)}),
      Did(0x2048, {ByteRow(44, 3).ShiftMask(2, 0x07)}),
      Did(0x2049, {BitNumberRow(45, 3, 0)}),
      Did(0x204B, {ByteRow(46, 3).ShiftMask(2, 0x07)}),
      Did(0x204C, {ByteRow(47, 3).ShiftMask(2, 0x07)}),
      Did(0x2051, {BitNumberRow(48, 3, 0)}),
      Did(0x2057, {WordRow(49, 3).Times(10)}),
      Did(0x205A, {ByteRow(50, 3)}),
      Did(0x205B, {BitNumberRow(51, 3, 0)}),
      Did(0x205C, {ByteRow(52, 3).ShiftMask(1, 0x03)}),
      Did(0x205D, {BitNumberRow(53, 3, 0)}),
      Did(0x205F, {WordRow(54, 3).Over(4)}),
      Did(0x2061, {WordRow(55, 3).Over(32).Add(-12800)}),
      Did(0x2062, {WordRow(56, 3).Over(32).Add(-12800)}),
      Did(0x2063, {WordRow(57, 3).Over(32).Add(-12800)}),
      Did(0x2064, {WordRow(58, 3).Over(32).Add(-12800)}),
      Did(0x2065, {WordRow(59, 3).Over(32).Add(-12800)}),
      Did(0x2066, {WordRow(60, 3).Over(32)}),
      Did(0x2067, {WordRow(61, 3).Over(32)}),
      Did(0x2068, {WordRow(62, 3).Over(32)}),
      Did(0x2069, {WordRow(63, 3).Over(32)}),
      Did(0x206D, {BitNumberRow(64, 3, 0)}),
      Did(0x206E, {BitNumberRow(65, 3, 0)}),
      Did(0x206F, {ByteRow(66, 3)}),
      Did(0x2070, {BitNumberRow(67, 3, 0)}),
      Did(0x2071, {ByteRow(68, 3)}),
      Did(0x2072, {ByteRow(69, 3)}),
      Did(0x2074, {BitNumberRow(70, 3, 0)}),
      Did(0x2075, {BitNumberRow(71, 3, 0)}),
      Did(0x2076, {BitNumberRow(72, 3, 0)}),
      Did(0x2077, {BitNumberRow(73, 3, 0)}),
      Did(0x207A, {ByteRow(74, 3)}),
      Did(0x207B, {ByteRow(75, 3)}),
      Did(0x207C, {ByteRow(76, 3)}),
      Did(0x207D, {ByteRow(77, 3)}),
      Did(0x207E, {ByteRow(78, 3)}),
      Did(0x207F, {BitNumberRow(79, 3, 0)}),
      Did(0x2081, {BitNumberRow(80, 3, 0)}),
      Did(0x2082, {BitNumberRow(81, 3, 0)}),
      Did(0x2083, {BitNumberRow(82, 3, 0)}),
      Did(0x2084, {BitNumberRow(83, 3, 0)}),
      Did(0x2085, {BitNumberRow(84, 3, 0)}),
      Did(0x2087, {BitNumberRow(85, 3, 0)}),
      Did(0x2088, {BitNumberRow(86, 3, 0)}),
      Did(0x2089, {BitNumberRow(87, 3, 0)}),
      Did(0x2090, {ByteRow(88, 3)}),
      Did(0x2091, {ByteRow(89, 3)}),
      Did(0x2092, {BitNumberRow(90, 3, 0)}),
      Did(0x2093, {ByteRow(91, 3).ShiftMask(1, 0x03)}),
      Did(0x2094, {BitNumberRow(92, 3, 0)}),
      Did(0x2095, {BitNumberRow(93, 3, 0)}),
      Did(0x2096, {ByteRow(94, 3).ShiftMask(1, 0x03)}),
      Did(0x2097, {ByteRow(95, 3).ShiftMask(1, 0x03)}),
      Did(0x2098, {WordRow(96, 3).Over(4)}),
      Did(0x2099, {ByteRow(97, 3).Over(2.55L)}),
      Did(0x209A, {WordRow(98, 3).Over(32).Add(-32768)}),
      Did(0x209B, {BitNumberRow(99, 3, 0)}),
      Did(0x209D, {ByteRow(100, 3)}),
      Did(0x2101, {ByteRow(101, 3)}),
      Did(0x2102, {TripleRow(102, 12), TripleRow(103, 9), TripleRow(104, 6), TripleRow(105, 3)}),
      Did(0x2104, {WordRow(110, 9), WordRow(111, 7), WordRow(112, 5), WordRow(113, 3)}),
      Did(0x2105, {ByteRow(114, 3).ShiftMask(2, 0x07)}),
      Did(0x2106, {ByteRow(115, 3).ShiftMask(2, 0x07)}),
      Did(0x2107, {TripleRow(116, 3)}),
      Did(0x2108, {TripleRow(117, 3)}),
      Did(0x2109, {WordRow(118, 3)}),
      Did(0x210A, {WordRow(119, 3)}),
      Did(0x210B, {WordRow(120, 3).Over(65535)}),
      Did(0x210C, {WordRow(121, 3).Over(65535)}),
      Did(0x210F, {ByteRow(124, 3).ShiftMask(1, 0x03)}),
      Did(0x2110, {TripleRow(125, 3)}),
      Did(0x2111, {BitNumberRow(126, 3, 0)}),
      Did(0x2112, {BitNumberRow(127, 3, 0)}),
      Did(0x2113, {WordRow(128, 3).Over(10).Add(-2730)}),
      Did(0x2114, {BitNumberRow(129, 3, 0)}),
      Did(0x2115, {BitNumberRow(130, 3, 0)}),
      Did(0x211D, {BitNumberRow(131, 3, 0)}),
      Did(0x211E, {BitNumberRow(132, 3, 0)}),
      Did(0x2141, {WordRow(133, 3)}),
      Did(0x2142, {BitNumberRow(134, 3, 0)}),
      Did(0x2143, {WordRow(135, 3)}),
      Did(0x2144, {WordRow(136, 3)}),
      Did(0x2145, {WordRow(137, 3)}),
      Did(0x2146, {WordRow(138, 3)}),
      Did(0x2147, {ByteRow(139, 3).ShiftMask(1, 0x03)}),
      Did(0x2154, {WordRow(148, 3)}),
      Did(0x2155, {WordRow(149, 3)}),
      Did(0x2156, {ByteRow(150, 3).ShiftMask(2, 0x07)}),
      Did(0x2157, {WordRow(151, 3).Over(4)}),
      Did(0x215A, {WordRow(154, 3)}),
      Did(0x215B, {BitNumberRow(155, 3, 0)}),
      Did(0x215C, {WordRow(156, 3).Minus(32768)}),
      Did(0x215D, {WordRow(157, 3).Minus(32768)}),
      Did(0x215E, {TripleRow(158, 3).Over(3.6L)}),
      Did(0x215F, {BitNumberRow(159, 3, 0)}),
      Did(0x2161, {BitNumberRow(160, 3, 0)}),
      Did(0x2162, {WordRow(161, 3)}),
      Did(0x2163, {WordRow(162, 3).Over(50)}),
      Did(0x2187, {BitNumberRow(163, 3, 0)}),
      Did(0x2188, {BitNumberRow(164, 3, 0)}),
      Did(0x2190, {ByteRow(165, 3)}),
      Did(0x2201, {WordRow(166, 3)}),
      Did(0x2202, {WordRow(167, 3)}),
      Did(0x2221, {BitNumberRow(168, 3, 0)}),
      Did(0x2222, {BitNumberRow(169, 3, 0)}),
      Did(0x2223, {BitNumberRow(170, 3, 0)}),
      Did(0x2224, {BitNumberRow(171, 3, 0)}),
      Did(0x2225, {BitNumberRow(172, 3, 0)}),
      Did(0x2226, {BitNumberRow(173, 3, 0)}),
      Did(0x2227, {BitNumberRow(174, 3, 0)}),
      Did(0x2228, {BitNumberRow(175, 3, 0)}),
      Did(0x2229, {BitNumberRow(176, 3, 0)}),
      Did(0x222A, {WordRow(177, 3).Over(10)}),
      Did(0x222C, {ByteRow(178, 3).ShiftMask(1, 0x03)}),
      Did(0x222D, {ByteRow(179, 3).ShiftMask(1, 0x03)}),
      Did(0x222E, {ByteRow(180, 3).ShiftMask(1, 0x03)}),
      Did(0x2241, {BitNumberRow(181, 3, 0)}),
      Did(0x2242, {WordRow(182, 3).Over(50)}),
      Did(0x2243, {WordRow(183, 3).Over(50)}),
      Did(0x2244, {WordRow(184, 3).Over(50)}),
      Did(0x2245, {WordRow(185, 3).Over(50)}),
      Did(0x2401, {WordRow(186, 3)}),
      Did(0x2402, {WordRow(187, 3)}),
      Did(0x240B, {WordRow(188, 3)}),
      Did(0x2414, {WordRow(189, 3).Over(20)}),
      Did(0x2415, {WordRow(190, 3).Over(20)}),
      Did(0x2416, {WordRow(191, 3).Over(20)}),
      Did(0x2418, {WordRow(192, 3)}),
      Did(0x2419, {WordRow(193, 3)}),
      Did(0x242F, {WordRow(194, 3).Over(20)}),
      Did(0x243F, {WordRow(195, 3).Over(10).Add(-2730)}),
      Did(0x2448, {WordRow(196, 3)}),
      Did(0x2449, {WordRow(197, 3)}),
      Did(0x244A, {WordRow(198, 3)}),
      Did(0x244B, {ByteRow(199, 3).Over(2.5499L)}),
      Did(0x244C, {ByteRow(200, 3).Over(2.5499L)}),
      Did(0x244D, {WordRow(201, 3).Over(10).Add(-2730)}),
      Did(0x2457, {WordRow(202, 3).Over(20)}),
      Did(0x2458, {WordRow(203, 3).Over(20)}),
      Did(0x2459, {WordRow(204, 3).Over(20)}),
      Did(0x245A, {WordRow(205, 3).Over(20)}),
      Did(0x245B, {WordRow(206, 3).Over(20)}),
      Did(0x245C, {WordRow(207, 3).Over(20)}),
      Did(0x245D, {BitNumberRow(208, 3, 0)}),
      Did(0x245E, {WordRow(209, 3).Over(16384)}),
      Did(0x246F, {TripleRow(210, 3).Scale(0.01L).Add(-83886.08L)}),
      Did(0x2493, {ByteRow(211, 3).ShiftMask(1, 0x03)}),
      Did(0x2494, {ByteRow(212, 3).ShiftMask(1, 0x03)}),
      Did(0x24BF, {BitNumberRow(213, 3, 0)}),
      Did(0x24C1, {WordRow(214, 3)}),
      Did(0x24C3, {WordRow(215, 3).Over(655.35L).Add(-32767)}),
      Did(0x24C4, {WordRow(216, 3)}),
      Did(0x24C5, {WordRow(217, 35).Over(16777228.603L), WordRow(218, 33).Over(16777228.603L),
                   WordRow(219, 31).Over(16777228.603L), WordRow(220, 29).Over(16777228.603L),
                   WordRow(221, 27).Over(16777228.603L), WordRow(222, 25).Over(16777228.603L),
                   WordRow(223, 23).Over(16777228.603L), WordRow(224, 21).Over(16777228.603L),
                   WordRow(225, 19).Over(16777228.603L), WordRow(226, 17).Over(16777228.603L),
                   WordRow(227, 15).Over(16777228.603L), WordRow(228, 13).Over(16777228.603L),
                   WordRow(229, 11).Over(16777228.603L), WordRow(230, 9).Over(16777228.603L),
                   WordRow(231, 7).Over(16777228.603L), WordRow(232, 5).Over(16777228.603L),
                   WordRow(233, 3).Over(16777228.603L)}),
      Did(0x24C9, {WordRow(234, 3).Over(20)}),
      Did(0x24D7, {WordRow(235, 3)}),
      Did(0x24E1, {WordRow(236, 3)}),
      Did(0x24E5, {ByteRow(237, 3).Over(2.55L)}),
      Did(0x2501, {BitNumberRow(238, 3, 0)}),
      Did(0x2502, {WordRow(239, 3)}),
      Did(0x2503, {BitNumberRow(240, 3, 0)}),
      Did(0x2504, {WordRow(241, 3)}),
      Did(0x2505, {WordRow(242, 3)}),
      Did(0x2506, {ByteRow(243, 3).ShiftMask(1, 0x03)}),
      Did(0x2507, {ByteRow(244, 3).ShiftMask(1, 0x03)}),
      Did(0x2804, {TripleRow(245, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x2807, {ByteRow(246, 3).Over(2.666L).Add(-63)}),
      Did(0x281B, {BitNumberRow(247, 3, 0)}),
      Did(0x281C, {BitNumberRow(248, 3, 0)}),
      Did(0x2822, {WordRow(249, 3).Over(655.35L)}),
      Did(0x2841, {WordRow(250, 3)}),
      Did(0x2842, {WordRow(251, 3)}),
      Did(0x2843, {WordRow(252, 3)}),
      Did(0x2844, {WordRow(253, 3)}),
      Did(0x2847, {WordRow(254, 3)}),
      Did(0x2848, {WordRow(255, 3)}),
      Did(0x2849, {WordRow(256, 3)}),
      Did(0x284A, {WordRow(257, 3)}),
      Did(0x284D, {ByteRow(258, 3)}),
      Did(0x284E, {ByteRow(259, 3)}),
      Did(0x2850, {WordRow(260, 3).Over(98304.251L).Add(65535.167L)}),
      Did(0x2851, {ByteRow(261, 3).Over(384).Add(256)}),
      Did(0x2852, {ByteRow(262, 3).Times(4).Add(-512)}),
      Did(0x2854, {TripleRow(263, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x2855, {TripleRow(264, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x2856, {TripleRow(265, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x2857, {TripleRow(266, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x285A, {ByteRow(267, 3).Times(3)}),
      Did(0x285B, {ByteRow(268, 3).Times(3)}),
      Did(0x285C, {ByteRow(269, 3).Times(3)}),
      Did(0x285D, {ByteRow(270, 3).Times(3)}),
      Did(0x2861, {BitNumberRow(271, 3, 0)}),
      Did(0x2862, {BitNumberRow(272, 3, 0)}),
      Did(0x2866, {BitNumberRow(273, 3, 0)}),
      Did(0x2867, {WordRow(274, 3)}),
      Did(0x2869, {TripleRow(275, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x286A, {TripleRow(276, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x286B, {TripleRow(277, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x286C, {TripleRow(278, 3).ShiftMask(17, 0x1FFFF).Times(4)}),
      Did(0x286D, {ByteRow(279, 3).Times(3)}),
      Did(0x286E, {ByteRow(280, 3).Times(3)}),
      Did(0x286F, {ByteRow(281, 3).Times(3)}),
      Did(0x2870, {ByteRow(282, 3).Times(3)}),
      Did(0x2872, {WordRow(283, 3).Over(1000)}),
      Did(0x2873, {WordRow(284, 3).Over(98304.251L).Add(65535.167L)}),
      Did(0x2874, {WordRow(285, 3)}),
      Did(0x2C03, {ByteRow(286, 3).ShiftMask(2, 0x07)}),
      Did(0x2C04, {ByteRow(287, 3).ShiftMask(2, 0x07)}),
      Did(0x2C2C, {BitNumberRow(288, 3, 0)}),
  };
  // The row number is part of each formula and does not depend on the place in the list. Entries
  // may be moved, but changing a number moves the value to another row, and closing the gaps named
  // above would shift the rows that follow them.
  return blocks;
}

// An empty or all-skipped list of answer 59 shows no line: the shown list is emptied.
constexpr AnswerRoute Ems3130CanRoutes[] = {{0x62, ReadRowBlocks},
                                            {0x59, ListCodes59NoEmptyLine}};

// The EMS3132 v.2: fourteen answers 61 A2 .. 61 AF, rows 0-427.
const std::vector<RowBlock>& Ems3132V2Blocks() {
  // A helper opens one block per answer here, and the rows run on across the fourteen blocks, from
  // 0 in A2 to 427 in AF. Inserting a row early on means raising the start number of each later
  // run by one.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // The capture is by reference, so each call appends to the one list above and returns the
    // empty row list of the block it has just added.
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      // The reference points into the last element, and the next push_back may move the elements
      // to new storage. A block must therefore be filled completely before block is called again;
      // writing through a2 once a3 has been opened would be undefined behaviour.
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    // Eight formulas make rows 0-7. The status bits come in row order and not in bit order, and
    // raw b18 stands among them on row 2.
    AddRun(a2, 0,
           {Bit(5, 2), Bit(4, 1), B(18), Bit(6, 7), Bit(5, 3), Bit(6, 2), Bit(2, 1), Bit(6, 1)});
    // b19 * 2 - 100 puts the zero at raw 50; the ends of the range are -100 at 0 and 410 at 255.
    AddRun(a2, 8, {B(19).Times(2).Add(-100)});
    // Bytes(2, 5) stands for four rows, the raw bytes b2 to b5. Six formulas precede it, so they
    // land on rows 15-18 and the next run starts at 19. When counting the rows of a run, such a
    // range counts by its length and not as one entry.
    AddRun(a2, 9, {Bit(3, 1), Bit(3, 7), Bit(3, 5), Bit(4, 5), Bit(3, 2), B(6), Bytes(2, 5)});
    // Raw b8 and b7 take rows 19 and 20, and eight single bits follow on rows 21-28. The ten
    // entries here are all single rows, which is why the next run starts at 29.
    AddRun(a2, 19,
           {B(8), B(7), Bit(2, 7), Bit(2, 0), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0), Bit(2, 3),
            Bit(6, 6)});
    AddRun(a2, 29, {B(12).Scale(0.4L)});
    AddRun(a2, 30, {Bit(2, 5), Bit(2, 6), Bit(3, 3), Bit(5, 7)});
    // b11 = 50 gives 50 * 3.7 + 103 = 288. The offset makes 103 the lowest value, shown when the
    // byte is 0.
    AddRun(a2, 34, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 35, {Bit(6, 3)});
    AddRun(a2, 36, {W(9)});
    AddRun(a2, 37, {Bit(4, 7), Bit(4, 6), Bit(2, 2), Bit(4, 0)});
    // The higher byte comes first: b16 is row 41 and b15 row 42, as with b8 and b7 in the first
    // version. Raw 104 gives 104 * 0.625 - 40 = 25 on either row.
    AddRun(a2, 41, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    // The value starts at 8 and grows by 0.032 a step: raw 125 gives 4 + 8 = 12, and 255 gives
    // 16.16.
    AddRun(a2, 43, {B(17).Scale(0.032L).Add(8)});
    // There is no division by 1000 here, unlike in the first version's rows 6 and 7, so raw 100
    // gives 976.
    AddRun(a2, 44, {B(13).Scale(9.76L), B(14).Scale(9.76L)});

    auto& a3 = block(0xA3);
    // Rows 46-54 show the raw bytes b2-b10 once each, but in the order b6, b2-b5, b8, b10, b7, b9.
    // Replacing the list by one byte range would keep the count of nine and still mix up the rows.
    AddRun(a3, 46, {B(6), Bytes(2, 5), B(8), B(10), B(7), B(9)});
    AddRun(a3, 55, {B(15).Scale(0.2L)});
    // b14 * 20 makes raw 100 into 2000, while b15 just above takes only 0.2 a step and makes the
    // same raw value 20. The two bytes are next to each other in the message but in reverse order
    // in the rows.
    AddRun(a3, 56, {B(14).Times(20)});
    AddRun(a3, 57, {W(11)});
    AddRun(a3, 58, {B(13)});

    auto& a4 = block(0xA4);
    // This is the formula of row 20 in the first version, applied to b17 of A4: raw 63 gives 0 and
    // raw 127 gives 47.625 - 23.625 = 24.
    AddRun(a4, 59, {B(17).Scale(0.375L).Add(-23.625L)});
    // Two single bytes, three from Bytes(2, 4) and five bits make ten rows, 60-69. b3 and b4 are
    // shown whole as well as bit by bit, so a change to their position has to be made in both
    // places.
    AddRun(a4, 60,
           {B(5), B(6), Bytes(2, 4), Bit(3, 7), Bit(3, 3), Bit(3, 4), Bit(4, 2), Bit(4, 3)});
    AddRun(a4, 70,
           {Bit(3, 6), Bit(2, 3), Bit(2, 6), Bit(2, 7), Bit(4, 5), Bit(3, 1), Bit(2, 1), Bit(2, 0),
            Bit(2, 2), B(14)});
    // Five raw bytes and two bits fill rows 80-86. The bits b2.5 and b2.4 are kept apart from the
    // other bits of b2 in the run above, so the rows of one byte are not contiguous here.
    AddRun(a4, 80, {B(11), B(10), B(8), B(9), B(7), Bit(2, 5), Bit(2, 4)});
    AddRun(a4, 87, {W(12)});
    // Multiplying by 4 before dividing by 1000 gives 0.004 a step, so raw 2500 shows 10.
    AddRun(a4, 88, {W(15).Times(4).Over(1000)});

    auto& a5 = block(0xA5);
    // The byte order b5, b6, b2-b4, b14, b11, b10, b8, b9 fills rows 89-98. A7 repeats exactly
    // this run at rows 117-126, and A6 uses it with one byte in front.
    AddRun(a5, 89, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a5, 99, {B(7)});
    AddRun(a5, 100, {W(12)});

    auto& a6 = block(0xA6);
    // b15 leads this run, which moves the byte order known from A5 down by one row and pushes b9
    // into the next run at row 111. A6 rows therefore cannot be derived from A5 by adding a
    // constant.
    AddRun(a6, 101, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 111, {B(9), B(7), B(16)});
    // Position 12 is read in A4, A5, A6 and A7 alike, as rows 87, 100, 114 and 131. These are four
    // different answers with a row each, so one of them arriving does not refresh the others.
    AddRun(a6, 114, {W(12)});
    AddRun(a6, 115, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    AddRun(a7, 117, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a7, 127, {B(7), B(18)});
    // 0.392 a step brings 255 to 99.96, so the full byte range covers roughly 0 to 100.
    AddRun(a7, 129, {B(15).Scale(0.392L)});
    AddRun(a7, 130, {W(16)});
    AddRun(a7, 131, {W(12)});

    auto& a8 = block(0xA8);
    // Row 139 shows bit 7 of b9, and so does row 142 at the start of the next run. Both entries
    // must stay, because the rows from 143 on are counted with them included.
    AddRun(a8, 132, {B(4), B(5), B(2), B(3), Bytes(6, 8), Bit(9, 7), Bit(9, 5), Bit(9, 4)});
    AddRun(a8, 142, {Bit(9, 7), Bit(9, 6)});

    auto& a9 = block(0xA9);
    AddRun(a9, 144, {SW(16), SW(18), SW(20), W(22), W(24), B(14)});
    AddRun(a9, 150, {B(6).Scale(0.4L)});
    // SubtractedFrom takes the scaled byte away from the constant, so the value falls as the byte
    // rises: b13 = 0 gives 1043.5, b13 = 100 gives 1043.5 - 370 = 673.5 and b13 = 255 gives 100.
    AddRun(a9, 151, {B(13).Scale(3.7L).SubtractedFrom(1043.5L)});
    AddRun(a9, 152, {B(5).Scale(3.7L).Add(103)});
    AddRun(a9, 153, {W(2)});
    AddRun(a9, 154, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    // Row 2 of the first version reads the same byte b4 of A9 but is ten times smaller: b4 = 100
    // gives 3.2 + 8 = 11.2 here and 1.12 there. The unit a reader expects on the row therefore
    // depends on the version.
    AddRun(a9, 156, {B(4).Scale(0.032L).Add(8)});
    AddRun(a9, 157, {B(9).Scale(9.76L), B(10).Scale(9.76L)});
    AddRun(a9, 159, {B(12)});
    AddRun(a9, 160, {B(15).Scale(0.375L)});
    AddRun(a9, 161, {B(11)});

    auto& aa = block(0xAA);
    AddRun(aa, 162, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(aa, 163, {B(10)});
    // The first version divides the same position of AA by 10 on its row 19. Raw 1234 gives 12.34
    // here and 123.4 there.
    AddRun(aa, 164, {W(12).Over(100)});
    // The first version shows the same four bytes as rows 21-24 in the order b11, b4, b5, b6. Here
    // it is b4, b6, b5, b11, so the two AA tables do not differ by a fixed row offset.
    AddRun(aa, 165, {B(4), B(6), B(5), B(11)});
    AddRun(aa, 169, {W(2)});
    AddRun(aa, 170, {W(7).Scale(0.004L)});
    // Dividing by 255 gives a fraction from 0 to 1: b14 = 51 shows 0.2. The first version shows
    // this byte raw on row 26.
    AddRun(aa, 171, {B(14).Over(255)});

    auto& ab = block(0xAB);
    // b9 = 10 gives 160, the same formula as row 31 of the first version. The number of the row
    // has changed, the position in AB has not.
    AddRun(ab, 172, {B(9).Times(16)});
    AddRun(ab, 173, {B(6), B(11), B(10)});
    // This is a hundredth of the first version's factor 196 / 5 for the same byte: b8 = 100 gives
    // 39.2 here and 3920 there.
    AddRun(ab, 176, {B(8).Scale(0.392L)});
    AddRun(ab, 177, {W(4)});
    AddRun(ab, 178, {W(2)});
    AddRun(ab, 179, {SB255(7).Scale(0.392L)});

    auto& ac = block(0xAC);
    // Bits(2, 7, 4) stands for four rows, bit 7 down to bit 4 of b2. Together with the four raw
    // bytes, b4.7 and b3.7 the run holds ten rows, 180-189, though it lists only four entries.
    AddRun(ac, 180, {Bytes(2, 5), Bit(4, 7), Bits(2, 7, 4), Bit(3, 7)});
    AddRun(ac, 190,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(5, 6), Bit(3, 5), Bit(3, 6), Bit(4, 5),
            Bit(5, 7), Bit(3, 4)});
    // Six more bits close AC at row 205. The first formula of AD must therefore be row 206.
    AddRun(ac, 200, {Bit(3, 3), Bit(3, 0), Bit(3, 1), Bit(2, 3), Bit(2, 2), Bit(4, 0)});

    auto& ad = block(0xAD);
    AddRun(ad, 206, {B(17)});
    AddRun(ad, 207, {W(22)});
    AddRun(ad, 208, {W(10)});
    // Seven bits of b9 are spread over rows 209-215; bit 3 has no row of its own, but the raw byte
    // follows on row 230. The last three entries belong to b5 and b2, so the run is not limited to
    // one byte.
    AddRun(ad, 209,
           {Bit(9, 1), Bit(9, 5), Bit(9, 4), Bit(9, 0), Bit(9, 6), Bit(9, 2), Bit(9, 7), Bit(5, 6),
            Bit(2, 6), Bit(5, 4)});
    AddRun(
        ad, 219,
        {Bit(2, 4), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5), Bit(2, 0), Bit(2, 1), Bytes(2, 4)});
    // Five raw bytes, then bits 7 to 4 of b3, then raw b19: ten rows, 229-238. b9 on row 230 holds
    // the same bits that rows 209-215 show singly.
    AddRun(ad, 229, {B(5), B(9), B(8), B(6), B(7), Bits(3, 7, 4), B(19)});
    AddRun(ad, 239, {SB255(15), SB255(16), SB255(14)});
    // Bits can run in either direction: Bits(8, 6, 4) gives bits 6, 5 and 4 on rows 242-244, and
    // Bits(8, 0, 2) gives bits 0, 1 and 2 on rows 245-247. Swapping the two numbers would keep the
    // row count and reverse the meaning of the rows.
    AddRun(ad, 242, {Bits(8, 6, 4), Bits(8, 0, 2), Bit(8, 7), Bits(6, 6, 4)});
    // The pattern of b8 is repeated for b6 and b7: bits 6 to 4, bits 0 to 2, then bit 7. The runs
    // are cut after ten rows, so b6 starts at row 249 in the run above and ends here, and b7.7 is
    // left for row 262.
    AddRun(ad, 252, {Bits(6, 0, 2), Bit(6, 7), Bits(7, 6, 4), Bits(7, 0, 2)});
    AddRun(ad, 262, {Bit(7, 7)});
    // Raw 125 gives 2000 / 1000 = 2, that is 0.016 a step.
    AddRun(ad, 263, {B(13).Times(16).Over(1000)});
    AddRun(ad, 264, {Bit(4, 6), Bit(4, 4), Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1)});
    // Raw 250 gives 41.6 on either row; b20 is row 270 and b21 row 271.
    AddRun(ad, 270, {B(20).Scale(0.1664L), B(21).Scale(0.1664L)});
    AddRun(ad, 272, {Bit(2, 3), B(18)});
    AddRun(ad, 274, {B(12).Scale(0.39L)});

    auto& ae = block(0xAE);
    AddRun(
        ae, 275,
        {B(2), B(6), B(4), B(5), Bit(4, 1), Bit(4, 5), Bit(4, 6), Bit(2, 7), Bit(2, 3), Bit(2, 5)});
    AddRun(ae, 285,
           {Bit(2, 4), Bit(2, 2), Bit(2, 1), Bit(2, 6), Bit(2, 0), Bit(6, 4), Bit(6, 6), Bit(6, 7),
            Bit(6, 5), Bit(4, 7)});
    // One group runs down and the other up: b5.6, b5.5, b5.4 are rows 295-297, while b4.2, b4.3,
    // b4.4 are rows 301-303. The run ends with b3.2 on row 304, and the other bits of b3 follow in
    // the next one.
    AddRun(ae, 295, {Bits(5, 6, 4), Bit(5, 0), Bit(5, 1), Bit(5, 7), Bits(4, 2, 4), Bit(3, 2)});
    // Bits(3, 5, 7) counts upwards, so rows 309, 310 and 311 are bits 5, 6 and 7. With b3.2 from
    // row 304 the eight bits of b3 have one row each, and the raw byte comes after them on row
    // 315.
    AddRun(ae, 305,
           {Bit(3, 1), Bit(3, 4), Bit(7, 7), Bit(3, 3), Bits(3, 5, 7), Bit(3, 0), Bit(7, 5),
            Bit(7, 6)});
    AddRun(ae, 315, {B(3), B(7), Bit(4, 0)});

    auto& af = block(0xAF);
    // AF holds the largest group of rows in this table, 318-427: single bits first, then a stretch
    // of raw bytes from row 347, then single bits again. A bit and the raw byte it belongs to can
    // therefore be dozens of rows apart.
    AddRun(af, 318,
           {Bit(16, 6), Bit(16, 5), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(10, 7), Bit(7, 1),
            Bit(7, 6), Bit(7, 4), Bit(7, 7)});
    AddRun(af, 328,
           {Bit(7, 5), Bit(10, 5), Bit(10, 6), Bit(19, 3), Bit(19, 4), Bit(19, 2), Bit(19, 5),
            Bit(19, 6), Bit(4, 1), Bit(4, 4)});
    // Bits(13, 7, 2) alone gives six rows, 340-345. b22.7 is then row 346 and raw b4 row 347, the
    // first of the raw bytes.
    AddRun(af, 338, {Bit(19, 7), Bit(19, 1), Bits(13, 7, 2), Bit(22, 7), B(4)});
    // From row 347 the bytes b2-b22 appear raw once each, in steps of three: b4, b7 to b22 on rows
    // 347-353, b3, b6 to b21 on rows 354-360 and b2, b5 to b20 on rows 361-367. Keeping to that
    // pattern is the quickest way to check a position.
    AddRun(af, 348, {B(7), B(10), B(13), B(16), B(19), B(22), B(3), B(6), B(9), B(12)});
    AddRun(af, 358, {B(15), B(18), B(21), B(2), B(5), B(8), B(11), B(14), B(17), B(20)});
    AddRun(af, 368,
           {Bit(18, 2), Bit(18, 3), Bit(18, 1), Bit(21, 7), Bit(6, 6), Bit(3, 1), Bit(3, 5),
            Bit(3, 2), Bit(3, 3), Bit(6, 4)});
    AddRun(af, 378,
           {Bit(6, 7), Bit(6, 5), Bit(9, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4),
            Bit(3, 4), Bit(9, 7), Bit(9, 6)});
    AddRun(af, 388,
           {Bit(15, 5), Bit(18, 4), Bit(18, 7), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3),
            Bit(12, 2), Bit(18, 6), Bit(6, 1)});
    AddRun(af, 398,
           {Bit(5, 6), Bit(17, 4), Bit(17, 2), Bit(17, 3), Bit(17, 1), Bit(5, 5), Bit(2, 1),
            Bit(5, 4), Bit(5, 7), Bit(2, 5)});
    // Bits(11, 7, 4) covers rows 412-415, so the seven entries of this run make ten rows and the
    // last run starts at 418.
    AddRun(af, 408,
           {Bit(2, 2), Bit(2, 3), Bit(8, 5), Bit(2, 4), Bits(11, 7, 4), Bit(17, 5), Bit(14, 6)});
    AddRun(af, 418,
           {Bit(8, 7), Bit(8, 6), Bit(17, 7), Bit(14, 5), Bit(11, 3), Bit(11, 2), Bit(17, 6),
            Bit(5, 1), Bit(17, 0), Bit(20, 7)});
    return list;
  }();
  return blocks;
}

// The EMS3134 v.2: the same fourteen answers, rows 0-495.
const std::vector<RowBlock>& Ems3134V2Blocks() {
  // The identifiers are those of the EMS3132 v.2, but the layouts drift apart from the first rows
  // on: raw b18 is row 1 here and row 2 there. A correction to one table has to be checked by hand
  // against the other, as nothing is shared between them.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // This helper is bound to the list of this function, and the rule from the table above holds
    // again: fill a block to its end before opening the next one.
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    AddRun(a2, 0, {Bit(5, 2), B(18), Bit(6, 7), Bit(5, 3), Bit(23, 1), Bit(22, 1)});
    AddRun(a2, 6, {B(19).Times(2).Add(-100)});
    // b22 stands between b6 and b2, and b23 between b3 and b4, so the raw bytes are listed one by
    // one instead of as a range. Rows 10-16 are b6, b22, b2, b3, b23, b4 and b5.
    AddRun(a2, 7, {Bit(3, 7), Bit(3, 6), Bit(4, 5), B(6), B(22), B(2), B(3), B(23), B(4), B(5)});
    AddRun(a2, 17,
           {B(8), B(7), Bit(23, 6), Bit(2, 7), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0),
            Bit(3, 5), Bit(3, 4)});
    AddRun(a2, 27,
           {Bit(3, 2), Bit(3, 1), Bit(2, 3), Bit(2, 0), Bit(2, 5), Bit(6, 6), Bit(2, 1), Bit(2, 6),
            Bit(2, 4)});
    AddRun(a2, 36, {B(20).Scale(0.4L), B(21).Scale(0.4L)});
    // The factor is 0.4686 where the EMS3132 v.2 uses 0.4 for the same byte b12 of A2: raw 200
    // gives 93.72 here and 80 there.
    AddRun(a2, 38, {B(12).Scale(0.4686L)});
    AddRun(a2, 39, {Bit(3, 3), Bit(5, 7)});
    AddRun(a2, 41, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 42, {Bit(6, 3)});
    AddRun(a2, 43, {W(9)});
    // Five bits fill rows 44-48. b22.0 stands in the middle, so the four bits around it match rows
    // 37-40 of the EMS3132 v.2 in order but not at a constant distance.
    AddRun(a2, 44, {Bit(4, 7), Bit(4, 6), Bit(22, 0), Bit(2, 2), Bit(4, 0)});
    AddRun(a2, 49, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    AddRun(a2, 51, {B(17).Scale(0.032L).Add(8)});
    AddRun(a2, 52, {B(13).Scale(9.76L), B(14).Scale(9.76L)});
    // Bits(4, 4, 2) gives three rows, 55-57, for bits 4, 3 and 2 of b4. Eight entries thus make
    // ten rows, and three bits of b5 are left for rows 64-66.
    AddRun(a2, 54,
           {Bit(23, 0), Bits(4, 4, 2), Bit(22, 3), Bit(22, 2), Bit(22, 4), Bit(22, 5), Bit(5, 6),
            Bit(5, 5)});
    AddRun(a2, 64, {Bit(5, 4), Bit(5, 1), Bit(5, 0)});

    auto& a3 = block(0xA3);
    // The order is that of A3 in the EMS3132 v.2 with two bytes added: b17 after b6 and b18 after
    // b3. Rows after the first are therefore one further on, and two from b4 onwards, when
    // compared with the other unit.
    AddRun(a3, 67, {B(6), B(17), B(2), B(3), B(18), B(4), B(5), B(8), B(10), B(7)});
    AddRun(a3, 77, {B(9)});
    AddRun(a3, 78, {B(15).Scale(0.2L)});
    AddRun(a3, 79, {B(14).Times(20)});
    AddRun(a3, 80, {W(11)});
    // 255 * 0.0196 = 4.998, so the full byte covers about 0 to 5.
    AddRun(a3, 81, {B(16).Scale(0.0196L)});
    // b18.7 on row 83 is a bit of the byte already shown raw on row 71; b13 in front of it is
    // unrelated.
    AddRun(a3, 82, {B(13), Bit(18, 7)});

    auto& a4 = block(0xA4);
    AddRun(a4, 84, {B(17).Scale(0.375L).Add(-23.625L)});
    AddRun(a4, 85,
           {B(5), B(6), Bytes(2, 4), Bit(3, 3), Bit(3, 4), Bit(4, 2), Bit(4, 3), Bit(3, 6)});
    AddRun(a4, 95,
           {Bit(3, 0), Bit(2, 6), Bit(2, 7), Bit(3, 1), Bit(2, 1), Bit(2, 0), B(14), B(11), B(10),
            B(8)});
    AddRun(a4, 105, {B(9), B(7), Bit(2, 5), Bit(2, 4)});
    AddRun(a4, 109, {W(12)});
    AddRun(a4, 110, {W(15).Times(4).Over(1000)});
    AddRun(a4, 111, {Bit(2, 2)});

    auto& a5 = block(0xA5);
    // A5 starts with raw b15, unlike A5 of the EMS3132 v.2, and the known order b5, b6, b2-b4,
    // b14, b11, b10, b8 follows. Its last byte, b9, opens the next run.
    AddRun(a5, 112, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    // The eight bits of b15 take rows 124-131 in the order 6, 7, 2, 5, 4, 3, 1, 0, while the whole
    // byte is row 112. The order is neither rising nor falling, so a row cannot be worked out from
    // the bit number.
    AddRun(
        a5, 122,
        {B(9), B(7), Bit(15, 6), Bit(15, 7), Bit(15, 2), Bits(15, 5, 3), Bit(15, 1), Bit(15, 0)});
    AddRun(a5, 132, {W(12)});
    AddRun(a5, 133, {W(17)});
    // b17 divided by 2.55 turns 255 into 100. Position 17 is also the start of the value on row
    // 133, so a change there affects two rows with different scales.
    AddRun(a5, 134, {B(17).Over(2.55L), B(19).Over(2.55L)});
    // Raw 2048 gives 2: one unit is 1024 steps.
    AddRun(a5, 136, {W(20).Over(1024)});
    AddRun(a5, 137, {Bit(4, 5)});
    // Multiplying by 100 and dividing by 65535 maps the full 16-bit range onto 0 to 100; raw 13107
    // gives exactly 20.
    AddRun(a5, 138, {W(22).Times(100).Over(65535)});

    auto& a6 = block(0xA6);
    // 0.3906 a step brings 255 to 99.603, so the top of the scale stays just under 100.
    AddRun(a6, 139, {B(24).Scale(0.3906L), B(25).Scale(0.3906L)});
    AddRun(a6, 141, {B(22).Scale(0.0196L)});
    AddRun(a6, 142, {B(23).Scale(0.4686L)});
    // b21 takes the leading place that b15 has in A5, and b15 is shown scaled on row 155 instead.
    // The rest of the run is the usual order from b5 to b8.
    AddRun(a6, 143, {B(21), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 153, {B(9), B(7)});
    // Three bytes share one factor: raw 200 gives 78. They are not neighbours in the message, as
    // b15 is followed by b19 and b20.
    AddRun(a6, 155, {B(15).Scale(0.39L), B(19).Scale(0.39L), B(20).Scale(0.39L)});
    AddRun(a6, 158, {B(16)});
    AddRun(a6, 159, {W(12)});
    AddRun(a6, 160, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    // Raw 50000 gives 90, and the largest 16-bit value about 117.96.
    AddRun(a7, 162, {W(19).Scale(0.0018L)});
    // b22 is placed before b10 and b21 after it, so b8, b9 and b7 move on to the next run at rows
    // 173-175.
    AddRun(a7, 163, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(22), B(10), B(21)});
    AddRun(a7, 173, {B(8), B(9), B(7)});
    AddRun(a7, 176, {B(15).Scale(0.392L)});
    AddRun(a7, 177, {W(16)});
    AddRun(a7, 178, {W(12)});
    AddRun(a7, 179, {Bit(4, 7), Bit(4, 6), Bit(4, 4)});

    auto& a8 = block(0xA8);
    // Bytes(6, 9) closes the run with four rows, 188-191. b9 is therefore shown raw on row 191
    // directly before its four upper bits on rows 192-195.
    AddRun(a8, 182, {B(10), B(4), B(5), B(11), B(2), B(3), Bytes(6, 9)});
    AddRun(a8, 192, {Bit(9, 5), Bit(9, 4), Bit(9, 7), Bit(9, 6)});
    // Five values at positions 12 to 20, two bytes apart, share one scale centred on zero: raw 0
    // gives -50 and raw 65535 gives 100.006 - 50, about 50.006. The factor is rounded, which is
    // why the end is not exactly 50.
    AddRun(a8, 196,
           {W(12).Scale(0.001526L).Add(-50), W(14).Scale(0.001526L).Add(-50),
            W(16).Scale(0.001526L).Add(-50), W(18).Scale(0.001526L).Add(-50),
            W(20).Scale(0.001526L).Add(-50)});
    // The one-byte counterpart of the five rows above: 0 gives -50 and 255 gives 99.998 - 50 =
    // 49.998.
    AddRun(a8, 201, {B(22).Scale(0.39215L).Add(-50)});

    auto& a9 = block(0xA9);
    AddRun(a9, 202, {SW(16), SW(18), SW(20), W(22), W(24)});
    // Only bit 7 of b13 is shown in A9, and row 217 likewise shows only bit 7 of b12. The EMS3132
    // v.2 uses both bytes whole in the same answer, so these rows must not be taken over from it.
    AddRun(a9, 207, {B(14), Bit(13, 7)});
    AddRun(a9, 209, {B(6).Scale(0.4686L)});
    AddRun(a9, 210, {B(5).Scale(3.7L).Add(103)});
    AddRun(a9, 211, {W(2)});
    AddRun(a9, 212, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(a9, 214, {B(4).Scale(0.032L).Add(8)});
    AddRun(a9, 215, {B(9).Scale(9.76L), B(10).Scale(9.76L)});
    AddRun(a9, 217, {Bit(12, 7)});
    AddRun(a9, 218, {B(15).Scale(0.375L)});
    AddRun(a9, 219, {B(11)});

    auto& aa = block(0xAA);
    AddRun(aa, 220, {SW(21).Scale(0.06L)});
    AddRun(aa, 221, {B(6), B(5)});
    AddRun(aa, 223, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(aa, 224, {B(20).Scale(0.3906L)});
    // The product is formed before the division by 3.6: raw 9 gives 2304 / 3.6 = 640.
    AddRun(aa, 225, {W(18).Times(256).Over(3.6L)});
    AddRun(aa, 226, {W(12).Over(100)});
    AddRun(aa, 227, {B(4), B(24), B(23), Bit(24, 7), Bit(24, 6), Bit(23, 7), Bit(23, 6)});
    // Raw b24 and b23 are followed by their two top bits each, so rows 228-229 and 230-233 show
    // the same two bytes in different ways.
    AddRun(aa, 234, {B(16).Scale(0.4L)});
    AddRun(aa, 235, {B(10).Scale(0.39L)});
    AddRun(aa, 236, {B(17).Scale(0.4L)});
    AddRun(aa, 237, {B(14).Scale(0.39L), B(15).Scale(0.39L)});
    AddRun(aa, 239, {B(11)});
    AddRun(aa, 240, {W(2)});
    AddRun(aa, 241, {W(7).Scale(0.004L)});

    auto& ab = block(0xAB);
    AddRun(ab, 242, {B(25), B(12), B(10), B(11), B(9)});
    // The bytes form pairs nine apart: b14 and b23, b13 and b22, b15 and b24, on rows 247-252.
    // Both halves of a pair have the same factor here.
    AddRun(ab, 247,
           {B(14).Scale(0.3906L), B(23).Scale(0.3906L), B(13).Scale(0.3906L), B(22).Scale(0.3906L),
            B(15).Scale(0.3906L), B(24).Scale(0.3906L)});
    // Rows 253-258 go on with pairs, now three bytes apart: b16 and b19, b17 and b20, b18 and b21.
    // The halves differ in factor, 0.4 or 0.4686 for the first and 0.39 for the second, so these
    // rows cannot be folded into one run with a common scale.
    AddRun(ab, 253, {B(16).Scale(0.4L)});
    AddRun(ab, 254, {B(19).Scale(0.39L)});
    AddRun(ab, 255, {B(17).Scale(0.4L)});
    AddRun(ab, 256, {B(20).Scale(0.39L)});
    AddRun(ab, 257, {B(18).Scale(0.4686L)});
    AddRun(ab, 258, {B(21).Scale(0.39L)});
    AddRun(ab, 259, {B(8).Scale(0.392L)});
    AddRun(ab, 260, {W(4)});
    AddRun(ab, 261, {W(2)});
    AddRun(ab, 262, {Bit(7, 7), Bit(6, 7)});

    auto& ac = block(0xAC);
    // Bytes(2, 5) and Bits(2, 7, 4) give four rows each, and b3.7 and b5.1 complete rows 264-273.
    // The upper half of b2 is thus visible raw on row 264 and bit by bit on rows 268-271.
    AddRun(ac, 264, {Bytes(2, 5), Bits(2, 7, 4), Bit(3, 7), Bit(5, 1)});
    AddRun(ac, 274,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(3, 6), Bit(4, 5), Bit(3, 4), Bit(3, 3),
            Bit(3, 0), Bit(3, 1)});
    AddRun(ac, 284,
           {Bit(2, 3), Bit(2, 2), Bit(4, 0), Bit(5, 3), Bit(5, 2), Bits(5, 6, 4), Bit(3, 5)});

    auto& ad = block(0xAD);
    AddRun(ad, 293, {B(17)});
    AddRun(ad, 294, {W(24)});
    AddRun(ad, 295, {W(10)});
    // Bits(9, 0, 2) runs upwards, bits 0, 1 and 2 on rows 298-300, while b9.5 comes before and
    // b9.7 after it. b9.6, b9.4 and b9.3 follow much later, on rows 365-367.
    AddRun(
        ad, 296,
        {B(22), Bit(9, 5), Bits(9, 0, 2), Bit(9, 7), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5)});
    // b2.0 and b2.1 come first and then the raw bytes b2-b5, so b2 is used three times in one run.
    // The four bytes after them are b9, b8, b6 and b7, in that order.
    AddRun(ad, 306, {Bit(2, 0), Bit(2, 1), Bytes(2, 5), B(9), B(8), B(6), B(7)});
    AddRun(ad, 316, {Bits(3, 7, 4), B(19)});
    AddRun(ad, 321, {SB255(15), SB255(16), SB255(14)});
    // b8 and b6 follow one pattern: bit 5, then bits 0 to 2 upwards, then bit 7, five rows for
    // each byte. The next run repeats it for b7 on rows 334-338.
    AddRun(ad, 324, {Bit(8, 5), Bits(8, 0, 2), Bit(8, 7), Bit(6, 5), Bits(6, 0, 2), Bit(6, 7)});
    AddRun(ad, 334, {Bit(7, 5), Bits(7, 0, 2), Bit(7, 7)});
    AddRun(ad, 339, {B(13).Times(16).Over(1000)});
    // b23 takes the formula of b13 in the row above, 0.016 a step, so raw 125 gives 2 on both
    // rows.
    AddRun(ad, 340, {B(23).Times(16).Over(1000)});
    AddRun(ad, 341, {Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1), Bit(2, 3), B(18)});
    AddRun(ad, 347, {B(12).Scale(0.392L)});
    AddRun(ad, 348,
           {Bit(4, 4), Bit(4, 6), Bit(4, 3), Bit(4, 2), Bits(3, 3, 0), Bit(6, 6), Bit(6, 4)});
    // These rows fill in bits that the earlier runs left out: 3 for b6, then 6, 4 and 3 for each
    // of b7, b8 and b9. The missing b6.6 and b6.4 stand at the end of the run above.
    AddRun(ad, 358,
           {Bit(6, 3), Bit(7, 6), Bit(7, 4), Bit(7, 3), Bit(8, 6), Bit(8, 4), Bit(8, 3), Bit(9, 6),
            Bit(9, 4), Bit(9, 3)});
    // The eight bits of b3 appear here as one run, bit 7 on row 368 down to bit 0 on row 375,
    // although rows 316-319 and 352-355 already show them. A change to this byte has to be made in
    // all three places.
    AddRun(ad, 368, {Bits(3, 7, 0)});

    auto& ae = block(0xAE);
    AddRun(
        ae, 376,
        {B(2), B(6), B(4), B(5), Bit(4, 1), Bit(4, 5), Bit(4, 6), Bit(2, 7), Bit(2, 3), Bit(2, 2)});
    AddRun(ae, 386,
           {Bit(2, 1), Bit(2, 6), Bit(2, 0), Bit(7, 7), Bit(4, 7), Bit(5, 5), Bit(5, 0), Bit(5, 1),
            Bit(5, 7), Bit(3, 2)});
    AddRun(ae, 396,
           {Bit(3, 1), Bit(3, 4), Bit(3, 5), Bit(3, 7), Bit(3, 0), Bit(3, 3), B(3), Bit(4, 4),
            Bit(6, 4), Bit(6, 3)});
    AddRun(ae, 406, {B(12)});

    auto& af = block(0xAF);
    AddRun(af, 407,
           {Bit(7, 6), Bit(7, 4), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(7, 7), Bit(22, 7), Bit(7, 5),
            Bit(13, 7), Bit(13, 6)});
    AddRun(af, 417,
           {Bit(13, 5), Bit(13, 4), Bit(10, 5), Bit(4, 4), Bit(10, 7), Bit(10, 6), Bit(16, 6),
            Bit(13, 3), Bit(13, 2), Bit(19, 4)});
    // Raw bytes start at row 429 with b4 and go on in the same steps of three as in the EMS3132
    // v.2, ending with b20 on row 449. That is 82 rows later than there, but only for this
    // stretch; the bits around it are ordered differently.
    AddRun(af, 427, {Bit(19, 2), Bit(19, 5), B(4), B(7), B(10), B(13), B(16), B(19), B(22), B(3)});
    AddRun(af, 437, {B(6), B(9), B(12), B(15), B(18), B(21), B(2), B(5), B(8), B(11)});
    AddRun(af, 447,
           {B(14), B(17), B(20), Bit(6, 6), Bit(6, 4), Bit(3, 5), Bit(3, 2), Bit(3, 3), Bit(6, 7),
            Bit(21, 7)});
    AddRun(af, 457,
           {Bit(6, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4), Bit(9, 5), Bit(3, 4),
            Bit(9, 7), Bit(9, 6), Bit(18, 4)});
    AddRun(af, 467,
           {Bit(18, 2), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3), Bit(12, 2), Bit(5, 6),
            Bit(17, 4), Bit(17, 2), Bit(20, 7)});
    // Bits(2, 2, 4) counts up and Bits(11, 7, 5) counts down, three rows each. b11.4 would be the
    // next bit and opens the last run on row 487.
    AddRun(af, 477, {Bit(5, 5), Bit(5, 4), Bit(5, 7), Bit(2, 5), Bits(2, 2, 4), Bits(11, 7, 5)});
    AddRun(af, 487,
           {Bit(11, 4), Bit(8, 5), Bit(17, 5), Bit(14, 6), Bit(8, 7), Bit(8, 6), Bit(11, 3),
            Bit(11, 2), Bit(17, 0)});
    return list;
  }();
  return blocks;
}

// Answers 61 by the table and the codes of answer 57 with the empty-list line: the
// second-version engines and the automatic gearboxes.
constexpr AnswerRoute BlocksAndCodes57Routes[] = {{0x61, ReadRowBlocks}, {0x57, ListCodes58}};

// ---------------------------------------------------------------------------------------------
// Automatic gearboxes: the K-line unit (answers 61 C1-CC) and the CAN unit (61 A0-A9, AC, AD),
// which carries the K-line layouts under other identifiers and numbers its rows in another
// order. Mostly status bits, each stored as 0 or 1; every byte is unsigned. Neither flags rows
// received; both list answer 57 with the empty-list line.
// ---------------------------------------------------------------------------------------------

// bN*100/256, the product exact.
constexpr RowFormula PercentOf256(int k) { return B(k).Times(100).Over(256); }
// bN*2 - 100 as one exact integer: (bN - 50) * 2.
constexpr RowFormula TwiceLess100(int k) { return B(k).Minus(50).Times(2); }
// (bN>>shift)&mask: a field of several bits taken as a number.
constexpr RowFormula FieldOf(int k, int shift, std::uint32_t mask) {
  // The shift comes first, so the mask refers to the shifted value. FieldOf(2, 3, 0x0F) takes bits
  // 6 to 3 of b2: 0xA8 >> 3 is 0x15, and 0x15 & 0x0F gives 5. Bit 7 is cut off by the mask and
  // needs a row of its own where it is wanted.
  return B(k).ShiftMask(shift, mask);
}

// The K-line gearbox: twelve answers 61, rows 0-682, in the order the identifiers are tested.
const std::vector<RowBlock>& AutoGearboxBlocks() {
  // The CAN table further down picks rows from here by number. Inserting, removing or renumbering
  // a row therefore changes the CAN unit as well, and no compile error points to it.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // Blocks are filled through a reference into a growing vector again, so C1 has to be complete
    // before CC is opened, and so on down to CB.
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& c1 = block(0xC1);
    // The bits of one byte are scattered over many rows: b12 alone gives rows 0, 4 and 5 in this
    // run and more further down. Look a bit up by its row and do not expect neighbouring rows to
    // be related.
    AddRun(c1, 0,
           {Bit(12, 2), Bit(14, 1), Bit(18, 6), Bit(21, 3), Bit(12, 5), Bit(12, 4), Bit(13, 0),
            Bit(17, 4), Bit(14, 0), Bit(14, 4)});
    AddRun(c1, 10,
           {Bit(11, 5), Bit(15, 2), Bit(15, 0), Bit(15, 1), Bit(18, 1), Bit(18, 2), Bit(15, 3),
            Bit(13, 2), Bit(11, 0), Bit(21, 2)});
    AddRun(c1, 20,
           {Bit(21, 1), Bit(16, 3), Bit(19, 0), Bit(19, 2), Bit(11, 6), Bit(12, 0), Bit(18, 0),
            Bit(18, 3), Bit(2, 7), B(21)});
    AddRun(c1, 30,
           {Bit(19, 3), Bit(19, 4), Bit(11, 1), Bit(7, 7), Bit(16, 5), Bit(16, 4), Bit(17, 2),
            Bit(17, 3), Bit(17, 6), Bit(11, 2)});
    // Rows 40-46 take bit 7 of seven different bytes, b3, b4, b9, b10, b5, b6 and b8. The same bit
    // of b7 is not missing, it is row 33.
    AddRun(c1, 40,
           {Bit(3, 7), Bit(4, 7), Bit(9, 7), Bit(10, 7), Bit(5, 7), Bit(6, 7), Bit(8, 7), B(19),
            B(11), B(12)});
    // Raw b13-b18 continue from b19, b11 and b12 in the run above. PercentOf256 divides by 256 and
    // not by 255: 128 gives exactly 50, and the largest byte gives 99.609375, so 100 is not
    // reached.
    AddRun(c1, 50,
           {B(13), B(14), B(15), B(16), B(17), B(18), Bit(16, 6), Bit(14, 6), PercentOf256(20),
            PercentOf256(22)});
    // Row 66 shows b2.7 again after row 28, and row 67 takes the four bits below it as a number:
    // b2 = 0xA8 gives 1 and 5. This pair of rows returns in several later answers.
    AddRun(c1, 60,
           {PercentOf256(23), Bit(16, 2), Bit(18, 7), Bit(16, 0), Bit(13, 4), Bit(14, 5), Bit(2, 7),
            FieldOf(2, 3, 0x0F), Bit(17, 5), Bit(11, 3)});
    // b24 is the one scaled byte among status bits: raw 125 gives 12.5 on row 74.
    AddRun(c1, 70,
           {Bit(21, 0), Bit(11, 4), Bit(15, 4), Bit(16, 1), B(24).Scale(0.1L), Bit(12, 3),
            Bit(13, 7), Bit(13, 6), Bit(17, 0), Bit(14, 2)});
    AddRun(c1, 80,
           {Bit(15, 5), Bit(18, 4), Bit(16, 7), Bit(15, 6), Bit(17, 7), Bit(12, 1), Bit(15, 7),
            Bit(13, 5), Bit(13, 1), Bit(14, 7)});
    AddRun(c1, 90,
           {Bit(13, 3), Bit(14, 3), Bit(17, 1), Bit(11, 7), Bit(12, 7), Bit(12, 6), Bit(21, 7),
            Bit(18, 5), Bit(25, 7), B(26)});
    // Two values close C1 at row 101. The CAN table takes them over together with row 99.
    AddRun(c1, 100, {B(27), W(28)});

    // CC comes second although its identifier is the highest, because it holds rows 102-122. The
    // blocks follow the row numbers and not the identifiers.
    auto& cc = block(0xCC);
    AddRun(cc, 102,
           {Bit(12, 7), Bit(13, 7), Bit(16, 7), Bit(17, 7), Bit(7, 6), Bit(7, 7), Bit(8, 7),
            Bit(9, 7)});
    // b2.7 stands on row 110 and again on row 115, there followed by its four-bit field. Row 117
    // multiplies b3 by 32, so one step of the byte is 32 units and raw 100 gives 3200.
    AddRun(cc, 110,
           {Bit(2, 7), Bit(7, 1), B(7), PercentOf256(5), Bit(7, 4), Bit(2, 7), FieldOf(2, 3, 0x0F),
            B(3).Times(32), Bit(7, 0), Bit(7, 3)});
    // Minus(50) makes raw 50 the zero of row 121, so 0 gives -50 and 255 gives 205.
    AddRun(cc, 120, {Bit(7, 5), B(6).Minus(50), B(4).Times(32)});

    auto& c2 = block(0xC2);
    // C2 describes two sets of bytes ten apart, b7-b16 and b17-b26. Rows come largely in pairs
    // such as b16.6 and b26.6, or b7.3 and b17.3. This run holds seven rows, 123-129, so the
    // partner of b15.4 is the first row of the next one.
    AddRun(c2, 123,
           {Bit(16, 6), Bit(26, 6), Bit(7, 3), Bit(17, 3), Bit(9, 7), Bit(19, 7), Bit(15, 4)});
    AddRun(c2, 130,
           {Bit(25, 4), Bit(15, 3), Bit(25, 3), Bit(8, 2), Bit(18, 2), Bit(8, 6), Bit(18, 6),
            Bit(12, 6), Bit(22, 6), Bit(12, 7)});
    AddRun(c2, 140,
           {Bit(22, 7), Bit(14, 1), Bit(24, 1), Bit(14, 6), Bit(24, 6), Bit(12, 0), Bit(22, 0),
            Bit(12, 1), Bit(22, 1), Bit(12, 2)});
    AddRun(c2, 150,
           {Bit(22, 2), Bit(12, 3), Bit(22, 3), Bit(12, 4), Bit(22, 4), Bit(12, 5), Bit(22, 5),
            Bit(8, 5), Bit(18, 5), Bit(8, 4)});
    AddRun(c2, 160,
           {Bit(18, 4), Bit(8, 7), Bit(18, 7), Bit(11, 6), Bit(21, 6), Bit(11, 7), Bit(21, 7),
            Bit(14, 2), Bit(24, 2), Bit(14, 7)});
    AddRun(c2, 170,
           {Bit(24, 7), Bit(11, 0), Bit(21, 0), Bit(11, 1), Bit(21, 1), Bit(11, 2), Bit(21, 2),
            Bit(11, 3), Bit(21, 3), Bit(11, 4)});
    AddRun(c2, 180,
           {Bit(21, 4), Bit(11, 5), Bit(21, 5), Bit(7, 5), Bit(17, 5), Bit(7, 4), Bit(17, 4),
            Bit(16, 3), Bit(26, 3), Bit(16, 4)});
    // Raw b7 and b17 on rows 191 and 192 keep the distance of ten. The run starts with the partner
    // of row 189, so the pairs of this stretch begin on odd row numbers.
    AddRun(c2, 190,
           {Bit(26, 4), B(7), B(17), Bit(13, 4), Bit(23, 4), Bit(13, 3), Bit(23, 3), Bit(15, 2),
            Bit(25, 2), Bit(16, 0)});
    AddRun(c2, 200,
           {Bit(26, 0), Bit(9, 3), Bit(19, 3), Bit(7, 0), Bit(17, 0), Bit(13, 6), Bit(23, 6),
            Bit(9, 1), Bit(19, 1), Bit(9, 0)});
    // b27 and b28 are partners as well, but only one byte apart: b27.6 and b28.6 are rows 211 and
    // 212, b27.7 and b28.7 rows 213 and 214. The rule of ten does not hold for these two.
    AddRun(c2, 210,
           {Bit(19, 0), Bit(27, 6), Bit(28, 6), Bit(27, 7), Bit(28, 7), Bit(9, 2), Bit(19, 2), B(9),
            B(19), Bit(13, 0)});
    AddRun(c2, 220,
           {Bit(23, 0), Bit(15, 0), Bit(25, 0), Bit(14, 3), Bit(24, 3), Bit(7, 7), Bit(17, 7),
            Bit(14, 4), Bit(24, 4), Bit(7, 6)});
    // The pairing is interrupted by b2.7, which has no partner. b7.2 on row 238 and b14 on row 239
    // are followed by their partners in reverse order, b24 on row 240 and b17.2 on row 241.
    AddRun(c2, 230,
           {Bit(17, 6), Bit(15, 1), Bit(25, 1), Bit(10, 7), Bit(20, 7), Bit(10, 0), Bit(20, 0),
            Bit(2, 7), Bit(7, 2), B(14)});
    AddRun(c2, 240,
           {B(24), Bit(17, 2), Bit(10, 3), Bit(20, 3), Bit(10, 2), Bit(20, 2), Bit(10, 4),
            Bit(20, 4), Bit(10, 1), Bit(20, 1)});
    AddRun(c2, 250,
           {B(10), B(20), Bit(13, 2), Bit(23, 2), Bit(16, 1), Bit(26, 1), Bit(16, 2), Bit(26, 2),
            Bit(16, 5), Bit(26, 5)});
    // Raw b6 and the percentage of b3 on rows 262 and 263 are single values without a partner, and
    // so is the split of b2 into bit 7 and its four-bit field on rows 268 and 269.
    AddRun(c2, 260,
           {Bit(14, 0), Bit(24, 0), B(6), PercentOf256(3), Bit(9, 6), Bit(19, 6), Bit(13, 1), Bit(23, 1),
            Bit(2, 7), FieldOf(2, 3, 0x0F)});
    // Raw bytes appear in pairs ten apart: b16 and b26, b8 and b18, b11 and b21, and b12 with b22
    // as the first row of the next run. b5 * 32 in front of them is a single value.
    AddRun(c2, 270,
           {B(5).Times(32), Bit(9, 5), Bit(19, 5), B(16), B(26), B(8), B(18), B(11), B(21), B(12)});
    AddRun(c2, 280,
           {B(22), Bit(13, 5), Bit(23, 5), Bit(9, 4), Bit(19, 4), B(13), B(23), Bit(14, 5),
            Bit(24, 5), Bit(15, 5)});
    AddRun(c2, 290,
           {Bit(25, 5), Bit(15, 6), Bit(25, 6), Bit(10, 6), Bit(20, 6), Bit(10, 5), Bit(20, 5),
            B(4).Times(32), Bit(15, 7), Bit(25, 7)});
    // The bits of b27 and b28 on rows 302-309 are in no regular order: bits 4, 3, 5 and 2 for b27,
    // then bits 2, 3, 4 and 5 for b28. The CAN table needs only four of them and names three one
    // by one.
    AddRun(c2, 300,
           {B(15), B(25), Bit(27, 4), Bit(27, 3), Bit(27, 5), Bit(27, 2), Bit(28, 2), Bit(28, 3),
            Bit(28, 4), Bit(28, 5)});
    // Raw b30 is followed by its bits 6 down to 0 on rows 311-317. Bit 7 has no row in this unit;
    // the CAN table adds it separately.
    AddRun(c2, 310,
           {B(30), Bit(30, 6), Bit(30, 5), Bit(30, 4), Bit(30, 3), Bit(30, 2), Bit(30, 1),
            Bit(30, 0), B(29), Bit(29, 7)});
    // The bits of b29 run from 7 downwards starting at row 319, except that bit 5 comes last on
    // row 326. Reading them as an unbroken series would shift bits 4 to 0 by one row.
    AddRun(c2, 320,
           {Bit(29, 6), Bit(29, 4), Bit(29, 3), Bit(29, 2), Bit(29, 1), Bit(29, 0), Bit(29, 5),
            B(27), B(28), Bit(18, 3)});
    AddRun(c2, 330,
           {Bit(8, 3), B(31), Bit(31, 3), Bit(31, 2), Bit(31, 1), Bit(31, 0), B(32), Bit(32, 3),
            Bit(32, 2), Bit(32, 1)});
    // Rows 341 and 342 use the same bits as rows 339 and 340. They count as rows of their own, and
    // removing them would move b33 and what follows it.
    AddRun(c2, 340,
           {Bit(32, 0), Bit(32, 1), Bit(32, 0), B(33), Bit(33, 2), B(34), Bit(34, 2), Bit(33, 3),
            Bit(34, 3), B(37)});
    // The rows up to 353 are the last ones of C2 that the CAN table takes by range. The final four
    // bits belong to b8 and b18, again ten bytes apart.
    AddRun(c2, 350,
           {B(35), B(36), Bit(33, 7), Bit(34, 7), Bit(35, 0), Bit(36, 0), Bit(8, 0), Bit(8, 1),
            Bit(18, 1), Bit(18, 0)});

    auto& c3 = block(0xC3);
    // The run ends with TwiceLess100(15): raw 50 gives 0, raw 0 gives -100 and raw 255 gives 410.
    // Byte 14 follows with the same formula as the first row of the next run.
    AddRun(c3, 360,
           {Bit(5, 7), Bit(5, 6), Bit(12, 1), Bit(12, 2), Bit(12, 3), Bit(5, 5), Bit(5, 2),
            Bit(5, 3), Bit(5, 4), TwiceLess100(15)});
    // b6 counts in steps of 0.05, so raw 240 gives 12. b5 and b12 appear raw here after their
    // single bits in the run before.
    AddRun(c3, 370,
           {TwiceLess100(14), B(5), B(12), Bit(2, 7), Bit(3, 7), B(10), B(4), PercentOf256(13),
            PercentOf256(11), B(6).Scale(0.05L)});
    // Rows 380 and 381 split b2 into bit 7 and a four-bit number, and row 373 has already shown
    // the same bit. Raw 10 gives 196 on rows 384 and 385, where the factor is 19.6.
    AddRun(c3, 380,
           {Bit(2, 7), FieldOf(2, 3, 0x0F), B(8).Minus(50), B(16).Minus(50), B(7).Scale(19.6L),
            B(9).Scale(19.6L), Bit(12, 0), Bit(10, 7), Bit(10, 4), Bit(10, 2)});
    // b3 is split like b2, with bit 7 on row 396 and the field on row 397. The last two rows use
    // the factor 19.6 and are not part of the range that the CAN table copies.
    AddRun(c3, 390,
           {Bit(10, 1), Bit(10, 0), B(17), B(18), B(19), B(20), Bit(3, 7), FieldOf(3, 3, 0x0F),
            B(21).Scale(19.6L), B(22).Scale(19.6L)});

    auto& c4 = block(0xC4);
    AddRun(c4, 400,
           {B(11), B(4), B(25), Bit(4, 7), B(13), Bit(4, 6), Bit(11, 7), Bit(2, 7), Bit(4, 0),
            Bit(4, 1)});
    // The bits of b4 continue upwards from row 408: bits 0 and 1 in the run above and bits 2 to 5
    // here. The run ends with the four bits of b11 below its top bit, which itself is row 406.
    AddRun(c4, 410,
           {Bit(4, 2), Bit(4, 3), Bit(4, 4), Bit(4, 5), B(3), B(5), B(26), B(14), B(12),
            FieldOf(11, 3, 0x0F)});
    // Row 420 takes bits 6 and 5 of b11, which are also the upper half of row 419: b11 = 0x68
    // gives 13 on row 419 and 3 on row 420. Rows 427 and 428 read position 9 before position 7,
    // and raw 500 gives 1000 / 1000 = 1 on either.
    AddRun(c4, 420,
           {FieldOf(11, 5, 0x03), B(6).Scale(0.1L), B(24), Bit(2, 7), FieldOf(2, 3, 0x0F),
            B(23).Minus(50), B(22).Minus(50), W(9).Times(2).Over(1000), W(7).Times(2).Over(1000),
            B(15)});
    // The bits of b3 run downwards from row 436, but bit 2 has no row, so the next run goes from
    // bit 3 straight to bit 1. The whole byte is row 414.
    AddRun(c4, 430,
           {B(16), B(17), B(18), B(19), B(20), B(21), Bit(3, 7), Bit(3, 6), Bit(3, 5), Bit(3, 4)});
    AddRun(c4, 440,
           {Bit(3, 3), Bit(3, 1), Bit(3, 0), Bit(5, 6), Bit(5, 4), Bit(5, 2), Bit(5, 1), Bit(26, 7),
            Bit(26, 6), Bit(26, 5)});
    // With the three bits at the end of the run above, the eight bits of b26 have rows 447-454 in
    // falling order. The raw byte is row 416.
    AddRun(c4, 450, {Bit(26, 4), Bit(26, 3), Bit(26, 2), Bit(26, 1), Bit(26, 0)});

    auto& c5 = block(0xC5);
    AddRun(c5, 455, {Bit(15, 0), Bit(26, 6), B(27), Bit(25, 7), Bit(25, 6)});
    // b9 comes before b8 here, as rows 462 and 463, both with raw 50 as the zero point.
    AddRun(c5, 460,
           {Bit(26, 5), B(13), TwiceLess100(9), TwiceLess100(8), Bit(15, 1), Bit(15, 2), Bit(14, 1),
            Bit(2, 7), Bit(3, 7), B(23)});
    AddRun(c5, 470,
           {B(24), B(26), B(25), B(15), B(14), Bit(25, 3), Bit(25, 2), Bit(26, 7), Bit(15, 5),
            Bit(14, 0)});
    // FieldOf(26, 1, 0x03) takes bits 2 and 1 as one number, so b26 = 0x06 gives 3. The bits on
    // either side of it, b26.4 and b26.3, are shown singly on rows 480 and 485.
    AddRun(c5, 480,
           {Bit(26, 4), FieldOf(26, 1, 0x03), Bit(25, 1), Bit(25, 0), Bit(14, 3), Bit(26, 3), B(4),
            PercentOf256(11), PercentOf256(10), Bit(25, 4)});
    // Two scales are easily confused here: b16 takes 0.1 a step and b18 only 0.05, so raw 100
    // gives 10 on row 490 and 5 on row 491.
    AddRun(c5, 490,
           {B(16).Scale(0.1L), B(18).Scale(0.05L), Bit(14, 2), B(12), Bit(15, 3), Bit(2, 7),
            FieldOf(2, 3, 0x0F), B(5).Times(32), B(6).Times(32), Bit(25, 5)});
    // b20 and b19 divided by 255 give fractions from 0 to 1, with b20 first on row 502. b17 on row
    // 508 has the scale of b18 on row 491, but the two rows are far apart.
    AddRun(c5, 500,
           {B(21).Minus(50), B(22).Minus(50), B(20).Over(255), B(19).Over(255), B(7).Times(32),
            Bit(14, 7), Bit(3, 7), FieldOf(3, 3, 0x0F), B(17).Scale(0.05L)});

    auto& c6 = block(0xC6);
    // A single bit takes row 509, the last one before the next group of ten. The CAN table starts
    // its copy of C6 at exactly this row.
    AddRun(c6, 509, {Bit(18, 3)});
    AddRun(c6, 510,
           {B(17), B(7), B(12), Bit(18, 5), B(24), Bit(24, 1), Bit(24, 0), Bit(24, 4), Bit(24, 6),
            Bit(24, 7)});
    // b2.7 occurs twice in one run, alone on row 522 and in front of its field on row 528. b23 * 2
    // turns raw 100 into 200.
    AddRun(c6, 520,
           {B(21), B(23).Times(2), Bit(2, 7), B(18), B(19), B(20), PercentOf256(3), Bit(19, 5),
            Bit(2, 7), FieldOf(2, 3, 0x0F)});
    // b6, b11 and b10 are multiplied by 32, so their values move in steps of 32 and raw 255 gives
    // 8160. The status bits between them come from b18 and b19, which rows 523 and 524 show raw.
    AddRun(c6, 530,
           {Bit(19, 4), B(6).Times(32), Bit(18, 6), Bit(18, 7), Bit(19, 0), B(11).Times(32),
            B(10).Times(32), Bit(18, 0), Bit(19, 6), Bit(18, 1)});
    AddRun(c6, 540,
           {Bit(18, 2), B(16).Times(32), Bit(18, 4), B(15).Times(32), Bit(19, 1), Bit(19, 2),
            Bit(19, 3), Bit(19, 7), Bit(24, 2), Bit(24, 3)});
    // The three values at positions 4, 8 and 13 take 0.125 a step: raw 6400 gives 800. b24.5 on
    // row 554 is the last row of C6 that the CAN table copies; the five bits of b20 after it are
    // left out there.
    AddRun(c6, 550,
           {B(22), W(4).Scale(0.125L), W(8).Scale(0.125L), W(13).Scale(0.125L), Bit(24, 5),
            Bit(20, 7), Bit(20, 6), Bit(20, 5), Bit(20, 4), Bit(20, 3)});
    // b20 ends with bit 0 on row 562 and b22 starts with bit 7. b22 has rows for seven bits only,
    // since bit 1 is skipped between rows 568 and 569.
    AddRun(c6, 560,
           {Bit(20, 2), Bit(20, 1), Bit(20, 0), Bit(22, 7), Bit(22, 6), Bit(22, 5), Bit(22, 4),
            Bit(22, 3), Bit(22, 2), Bit(22, 0)});

    auto& c7 = block(0xC7);
    // b6 is halved and then divided by 20, so 40 steps make one unit: raw 80 gives 2 on row 572.
    // b20, b21 and b22 are raw here, while single bits of b21 stand on both sides of them.
    AddRun(c7, 570,
           {B(11), B(7).Times(2), B(6).Scale(0.5L).Over(20), Bit(21, 4), Bit(2, 7), B(20), B(21),
            B(22), Bit(21, 5), B(26)});
    // Three tenths-and-twentieths scales follow one another: b12 and b14 with 0.1, b13 with 0.05.
    // Raw 140 gives 14 on rows 585 and 586 but 7 on row 587. b24 * 8 on row 589 makes raw 100 into
    // 800.
    AddRun(c7, 580,
           {B(15), Bit(21, 1), Bit(21, 2), PercentOf256(8), PercentOf256(9), B(12).Scale(0.1L),
            B(14).Scale(0.1L), B(13).Scale(0.05L), B(10), B(24).Times(8)});
    AddRun(c7, 590,
           {B(23), Bit(2, 7), FieldOf(2, 3, 0x0F), B(3).Times(32), Bit(21, 6), B(4).Times(32),
            B(25), B(19).Minus(50), B(17).Over(255), B(18).Over(255)});
    // Two rows close C7 at 601. C7 ends here, and the CAN table copies it as a whole, so both rows
    // are included there.
    AddRun(c7, 600, {B(5).Times(32), TwiceLess100(16)});

    auto& c8 = block(0xC8);
    // The three TwiceLess100 values are out of byte order: b20 is row 608, b18 row 609 and b19 row
    // 610, which already belongs to the next run. Eight rows here bring the following runs back to
    // round tens.
    AddRun(c8, 602,
           {Bit(6, 5), Bit(8, 5), Bit(8, 3), Bit(8, 4), Bit(7, 6), Bit(6, 1), TwiceLess100(20),
            TwiceLess100(18)});
    AddRun(c8, 610,
           {TwiceLess100(19), Bit(9, 5), Bit(7, 5), Bit(5, 1), Bit(7, 7), Bit(7, 0), Bit(2, 7),
            B(7), B(6), B(5)});
    AddRun(c8, 620,
           {B(8), B(9), Bit(8, 0), Bit(6, 3), Bit(6, 2), Bit(7, 4), Bit(7, 3), PercentOf256(11),
            Bit(5, 2), Bit(2, 7)});
    // Position 23 is read before position 21, on rows 636 and 637, both with 0.125 a step. b17 on
    // row 635 has its zero at raw 50.
    AddRun(c8, 630,
           {FieldOf(2, 3, 0x0F), Bit(7, 1), Bit(7, 2), Bit(5, 3), Bit(9, 4), B(17).Minus(50),
            W(23).Scale(0.125L), W(21).Scale(0.125L), B(14).Times(32), B(3)});
    // FieldOf(9, 3, 0x03) takes bits 4 and 3 of b9 as a number, so 0x18 gives 3; bit 4 is also
    // shown alone on row 634. The last two bits, b5.0 and b6.7, are copied one by one into the CAN
    // table and not as part of the range.
    AddRun(c8, 640,
           {B(4), Bit(8, 1), FieldOf(9, 3, 0x03), Bit(9, 1), W(12).Scale(0.01L),
            W(15).Scale(0.125L), Bit(5, 0), Bit(6, 7)});

    auto& c9 = block(0xC9);
    AddRun(c9, 648, {B(4), B(9).Times(2)});
    AddRun(c9, 650,
           {B(24), Bit(4, 7), Bit(2, 7), Bit(3, 7), B(17), B(18), B(23), B(21), B(25), B(5)});
    // b4 is read in overlapping pieces: bits 6 to 3 on row 660 and bits 6 and 5 again on row 662,
    // with bit 7 on row 651. b4 = 0x68 gives 13, 3 and 0. The raw byte is row 648.
    AddRun(c9, 660,
           {FieldOf(4, 3, 0x0F), PercentOf256(10), FieldOf(4, 5, 0x03), B(12).Scale(0.1L),
            B(13).Scale(0.05L), B(11), B(19), B(22), Bit(2, 7), FieldOf(2, 3, 0x0F)});
    // Nine rows end C9 at 678. b3 closes the run split in the same way as b2 just before it, bit 7
    // first and then the four bits below.
    AddRun(c9, 670,
           {B(6).Times(32), B(7).Times(32), B(20), B(15).Over(255), B(16).Over(255), B(8).Times(32),
            TwiceLess100(14), Bit(3, 7), FieldOf(3, 3, 0x0F)});

    auto& ca = block(0xCA);
    // The order is b2, b4, b3. The CAN unit shows the same three positions as b4, b3, b2, which is
    // why it does not copy these rows.
    AddRun(ca, 679, {B(2), B(4), B(3)});

    auto& cb = block(0xCB);
    // A single status bit forms the whole answer and is the last row of the unit, 682.
    AddRun(cb, 682, {Bit(2, 7)});
    return list;
  }();
  return blocks;
}

// The rows of one K-line gearbox answer.
const std::vector<RowFormula>& From1630(std::uint8_t id) {
  // A linear search is enough: there are twelve blocks, and the function is called while the CAN
  // table is being built, not for each answer. Calling it also makes sure the K-line table exists
  // first.
  for (const RowBlock& block : AutoGearboxBlocks()) {
    if (block.identifier == id) return block.rows;
  }
  // An unknown identifier returns an empty list. It is static because the function returns a
  // reference, which must not point to a local that ends with the call. A mistyped identifier in
  // the CAN table would thus find no rows to copy instead of stopping the program.
  static const std::vector<RowFormula> none;
  return none;
}

// The CAN gearbox: twelve answers 61, rows 0-646. A line "rows 8-24 := CC rows 106-122" takes the
// K-line unit's formulas of those rows at the same byte positions.
const std::vector<RowBlock>& AutoGearboxCanBlocks() {
  // Building this table builds the K-line table on the way, through From1630. The dependency must
  // stay one-way: if the K-line table used this one in turn, each static would wait for the other
  // to be initialised, which C++ does not allow.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& ac = block(0xAC);
    // Here b4, b3 and b2 fill rows 0-2 in falling order, unlike rows 679-681 of the K-line unit,
    // so they are written out.
    AddRun(ac, 0, {B(4), B(3), B(2)});

    auto& ad = block(0xAD);
    // Same bit as K-line row 682, but it stands on row 3, near the start of this unit's rows
    // instead of at the end.
    AddRun(ad, 3, {Bit(2, 7)});

    auto& a9 = block(0xA9);
    // The same bits are K-line rows 102, 103, 105 and 104. b17.7 comes before b16.7 here, and a
    // copied range would keep the K-line order, so the four are listed by hand.
    AddRun(a9, 4, {Bit(12, 7), Bit(13, 7), Bit(17, 7), Bit(16, 7)});
    // The arguments are the first new row, the source rows, and the first and last source row,
    // both included. 106-122 is 17 rows, so they become rows 8-24 and the next run starts at 25.
    // The last two numbers refer to K-line rows, not to positions in the list.
    AddRowsOf(a9, 8, From1630(0xCC), 106, 122);
    AddRun(a9, 25, {W(18), W(10), W(14)});

    auto& a1 = block(0xA1);
    // K-line rows 123-126 become 28-31. Rows 127 and 128, bit 7 of b9 and b19, are left out, which
    // is why the copy goes on with a second range.
    AddRowsOf(a1, 28, From1630(0xC2), 123, 126);
    // Four more rows, 129-132, become 32-35. Rows 133 and 134, bit 2 of b8 and b18, have no
    // counterpart in this unit.
    AddRowsOf(a1, 32, From1630(0xC2), 129, 132);
    // 135-202 is 68 rows, so they fill 36-103. The distance between the two numberings is 99 here
    // and changes at each gap, so a CAN row can be traced back only through the range it belongs
    // to.
    AddRowsOf(a1, 36, From1630(0xC2), 135, 202);
    // Rows 203 and 204, bit 0 of b7 and b17, are skipped. The 18 rows from 205 to 222 become
    // 104-121.
    AddRowsOf(a1, 104, From1630(0xC2), 205, 222);
    // Rows 223-226 are skipped: bit 3 of b14 and b24 and bit 7 of b7 and b17. The range 227-302
    // holds 76 rows and fills 122-197, including b27.4 as its last one.
    AddRowsOf(a1, 122, From1630(0xC2), 227, 302);
    // These three bits are K-line rows 305, 306 and 308. They are not consecutive there, so they
    // are written out, and they follow b27.4 from the range above.
    AddRun(a1, 198, {Bit(27, 2), Bit(28, 2), Bit(28, 4)});
    // 19 rows, 310-328, become 201-219: the raw bytes b30 and b29 with their bits, then raw b27
    // and b28.
    AddRowsOf(a1, 201, From1630(0xC2), 310, 328);
    // Bit 7 of b13 and b23 and bit 1 of b7 and b17 have no row in the K-line block C2. The other
    // six are K-line formulas in a new order, with b31 and b32 side by side instead of one after
    // the other.
    AddRun(a1, 220,
           {Bit(13, 7), Bit(23, 7), Bit(7, 1), Bit(17, 1), B(31), B(32), Bit(31, 2), Bit(32, 2),
            Bit(31, 3), Bit(32, 3)});
    // b30.7 is new compared with C2. b33, b34 and b37 and the bits after them are known there but
    // stand among rows that this unit does not use, so they are listed singly.
    AddRun(a1, 230,
           {Bit(30, 7), B(33), B(34), B(37), Bit(33, 3), Bit(34, 3), Bit(35, 0), Bit(36, 0)});
    // The four rows 350-353 are raw b35 and b36 and bit 7 of b33 and b34. They become 238-241 and
    // close A1.
    AddRowsOf(a1, 238, From1630(0xC2), 350, 353);

    auto& a2 = block(0xA2);
    // 38 rows become 242-279. The range stops before K-line row 398, because two other bits come
    // next in this unit.
    AddRowsOf(a2, 242, From1630(0xC3), 360, 397);
    // b12.4 and b12.5 are not shown by C3. The two scaled values after them are its rows 398 and
    // 399, moved to 282 and 283 by the insertion.
    AddRun(a2, 280, {Bit(12, 4), Bit(12, 5), B(21).Scale(19.6L), B(22).Scale(19.6L)});

    auto& a3 = block(0xA3);
    // Row 284 equals K-line row 400, but row 285 reads b10 where row 401 reads b4. The copy can
    // therefore begin only at 402.
    AddRun(a3, 284, {B(11), B(10)});
    // The remaining 53 rows of C4 become 286-338, so b25 from row 402 comes first.
    AddRowsOf(a3, 286, From1630(0xC4), 402, 454);
    // b27 lies beyond the highest byte that the K-line block C4 reads, b26. It is shown raw and
    // then once more for its bit 0.
    AddRun(a3, 339, {B(27), Bit(27, 0)});

    auto& a4 = block(0xA4);
    // C5 is taken whole, 54 rows to 341-394. A new row at the end of C5 would not be copied until
    // this range is extended and the later rows are renumbered.
    AddRowsOf(a4, 341, From1630(0xC5), 455, 508);

    auto& a5 = block(0xA5);
    // The copy ends at row 554, which leaves out rows 555-569, the single bits of b20 and b22.
    // Both bytes are still there raw, since rows 525 and 550 lie inside the range. The 46 rows
    // fill 395-440.
    AddRowsOf(a5, 395, From1630(0xC6), 509, 554);
    AddRun(a5, 441, {B(25)});

    auto& a6 = block(0xA6);
    // C7 is taken whole: 32 rows, 570-601, become 442-473.
    AddRowsOf(a6, 442, From1630(0xC7), 570, 601);

    auto& a7 = block(0xA7);
    // b5.0 is row 646 of the K-line unit, near the end of C8, but leads the block here. The rest
    // of C8 therefore moves down by one place relative to a plain copy.
    AddRun(a7, 474, {Bit(5, 0)});
    // 44 rows, 602-645, become 475-518. The range stops before the two bits at the end of C8,
    // which this unit places separately.
    AddRowsOf(a7, 475, From1630(0xC8), 602, 645);
    // b6.7 is the last row of C8, 647. Raw b10 after it has no row in the K-line block, although
    // the scaled percentage of b11 beside it does.
    AddRun(a7, 519, {Bit(6, 7), B(10)});

    auto& a8 = block(0xA8);
    // C9 is complete with 31 rows, 648-678, which become 521-551.
    AddRowsOf(a8, 521, From1630(0xC9), 648, 678);

    auto& a0 = block(0xA0);
    // A0 has the lowest identifier but the highest rows. These four bits are K-line rows 0, 1, 4
    // and 5; rows 2 and 3, b18.6 and b21.3, are not used.
    AddRun(a0, 552, {Bit(12, 2), Bit(14, 1), Bit(12, 5), Bit(12, 4)});
    // Row 6, b13.0, is skipped and the ten rows 7-16 become 556-565.
    AddRowsOf(a0, 556, From1630(0xC1), 7, 16);
    // b11.0 is K-line row 18. Its neighbours 17, 19 and 20 are dropped, so it cannot be part of a
    // range with other rows.
    AddRun(a0, 566, {Bit(11, 0)});
    // 18 rows, 21-38, become 567-584. Row 39, b11.2, is left out before the next range.
    AddRowsOf(a0, 567, From1630(0xC1), 21, 38);
    // The 58 rows from 40 to 97 fill 585-642. The repeated b2.7 of row 66 is inside the range, so
    // this unit shows it twice as well.
    AddRowsOf(a0, 585, From1630(0xC1), 40, 97);
    // The whole byte b25 takes the place where the K-line unit shows only its bit 7, on row 98.
    AddRun(a0, 643, {B(25)});
    // Rows 99-101 close the table at row 646. With 98 replaced above, the order of the last four
    // rows is the same in both units.
    AddRowsOf(a0, 644, From1630(0xC1), 99, 101);
    return list;
  }();
  return blocks;
}


// ---------------------------------------------------------------------------------------------
// Climate control on CAN, v.1 (answers 62), v.2 (answers 61) and v.3 (answers 61 and 62 A1xx);
// all three list their codes from answer 59 with the empty-list line. v.2 and v.3 flag every row
// they write as received, v.1 flags none.
// ---------------------------------------------------------------------------------------------

// v.1, 62 40 07: rows 162-184 from the status bits of b3-b6 (b4.7, b4.1, b5.7 and b6.5-b6.0
// unused).
RowBlock Climate4007() {
  // The rows are collected in a local vector because the entry is built from bit ranges, which the
  // plain row list taken by Did does not offer in the entries around it.
  std::vector<RowFormula> rows;
  // The ranges count 8 + 5 + 1 + 7 + 1 + 1 = 23 rows, exactly 162-184. b3 takes rows 162-169, b4
  // rows 170-175, b5 rows 176-182 and b6 the last two. The next entry of the table starts at 185,
  // so a bit added here would collide with it.
  AddRun(rows, 162, {Bits(3, 7, 0), Bits(4, 6, 2), Bit(4, 0), Bits(5, 6, 0), Bit(6, 7), Bit(6, 6)});
  // Moving hands the formulas over to the block without copying them; the local vector is not used
  // again.
  return RowBlock{0x62, 0x4007, std::move(rows)};
}

// v.1: one data identifier per row, rows 0-286 (62 40 07 fills 162-184); rows 287 and 288 are
// never written. Row 191 takes the top ten bits of b3:b4.
const std::vector<RowBlock>& ClimateCanV1Blocks() {
  // Whole-number offsets are applied in different places: row 193 is b3 - 40, row 87 divides the
  // word by 10 and then takes off 400, so 4250 gives 25, and row 89 divides by 4 and takes off
  // 200, so 900 gives 25 as well. Row 191 shifts the word right by 6: 0x8040 gives 513. Status
  // rows test bit 7 of b3, so 0x80 sets them.
  static const std::vector<RowBlock> blocks = {
      Did(0x421C, {ByteRow(0, 3).Over(100)}),
      Did(0x421D, {ByteRow(1, 3)}),
      Did(0x421A, {ByteRow(2, 3)}),
      Did(0x402B, {BitNumberRow(3, 3, 7)}),
      Did(0x4030, {BitNumberRow(4, 3, 7)}),
      Did(0x40B8, {BitNumberRow(5, 3, 7)}),
      Did(0x40B7, {BitNumberRow(6, 3, 7)}),
      Did(0x421B, {BitNumberRow(7, 3, 7)}),
      Did(0x434A, {ByteRow(8, 3)}),
      Did(0x402A, {BitNumberRow(9, 3, 7)}),
      Did(0x4019, {ByteRow(10, 3)}),
      Did(0x4219, {ByteRow(11, 3)}),
      Did(0x421E, {ByteRow(12, 3)}),
      Did(0x421F, {ByteRow(13, 3)}),
      Did(0x4220, {ByteRow(14, 3)}),
      Did(0x4221, {ByteRow(15, 3)}),
      Did(0x4222, {ByteRow(16, 3)}),
      Did(0x4223, {ByteRow(17, 3)}),
      Did(0x4224, {ByteRow(18, 3)}),
      Did(0x4225, {ByteRow(19, 3)}),
      Did(0x4226, {ByteRow(20, 3)}),
      Did(0x4227, {ByteRow(21, 3)}),
      Did(0x4228, {ByteRow(22, 3)}),
      Did(0x4229, {ByteRow(23, 3)}),
      Did(0x422A, {ByteRow(24, 3)}),
      Did(0x422B, {ByteRow(25, 3)}),
      Did(0x422C, {ByteRow(26, 3)}),
      Did(0x422D, {ByteRow(27, 3)}),
      Did(0x422E, {ByteRow(28, 3)}),
      Did(0x4200, {ByteRow(29, 3)}),
      Did(0x4201, {ByteRow(30, 3)}),
      Did(0x4202, {ByteRow(31, 3)}),
      Did(0x40BD, {ByteRow(32, 3)}),
      Did(0x4203, {WordRow(33, 3)}),
      Did(0x4204, {ByteRow(34, 3)}),
      Did(0x4206, {ByteRow(35, 3)}),
      Did(0x4207, {ByteRow(36, 3)}),
      Did(0x4208, {ByteRow(37, 3)}),
      Did(0x4209, {ByteRow(38, 3)}),
      Did(0x4214, {ByteRow(39, 3)}),
      Did(0x4305, {ByteRow(40, 3)}),
      Did(0x4306, {ByteRow(41, 3)}),
      Did(0x420A, {ByteRow(42, 3)}),
      Did(0x420B, {ByteRow(43, 3)}),
      Did(0x420C, {ByteRow(44, 3)}),
      Did(0x420D, {ByteRow(45, 3)}),
      Did(0x420E, {ByteRow(46, 3)}),
      Did(0x4215, {ByteRow(47, 3)}),
      Did(0x4216, {WordRow(48, 3)}),
      Did(0x420F, {WordRow(49, 3)}),
      Did(0x4210, {ByteRow(50, 3)}),
      Did(0x4348, {ByteRow(51, 3)}),
      Did(0x4211, {ByteRow(52, 3)}),
      Did(0x4212, {ByteRow(53, 3)}),
      Did(0x4213, {ByteRow(54, 3)}),
      Did(0x4217, {ByteRow(55, 3)}),
      Did(0x4218, {ByteRow(56, 3)}),
      Did(0x4265, {BitNumberRow(57, 3, 7)}),
      Did(0x424F, {BitNumberRow(58, 3, 7)}),
      Did(0x4018, {BitNumberRow(59, 3, 7)}),
      Did(0x4017, {BitNumberRow(60, 3, 7)}),
      Did(0x4247, {ByteRow(61, 3).Over(100)}),
      Did(0x432C, {BitNumberRow(62, 3, 7)}),
      Did(0x426C, {WordRow(63, 3).Over(10)}),
      Did(0x426B, {ByteRow(64, 3).Times(25)}),
      Did(0x434B, {WordRow(65, 3).Over(100)}),
      Did(0x432D, {ByteRow(66, 3)}),
      Did(0x4249, {ByteRow(67, 3).Times(5)}),
      Did(0x432E, {BitNumberRow(68, 3, 7)}),
      Did(0x432F, {ByteRow(69, 3)}),
      Did(0x4241, {BitNumberRow(70, 3, 7)}),
      Did(0x4330, {ByteRow(71, 3)}),
      Did(0x423F, {BitNumberRow(72, 3, 7)}),
      Did(0x4240, {ByteRow(73, 3).Times(5).Over(10)}),
      Did(0x4246, {BitNumberRow(74, 3, 7)}),
      Did(0x4271, {ByteRow(75, 3)}),
      Did(0x4268, {ByteRow(76, 3)}),
      Did(0x4331, {ByteRow(77, 3)}),
      Did(0x4266, {ByteRow(78, 3)}),
      Did(0x4263, {ByteRow(79, 3).Times(100)}),
      Did(0x4270, {ByteRow(80, 3)}),
      Did(0xF467, {ByteRow(81, 3).Minus(40)}),
      Did(0x426D, {ByteRow(82, 3)}),
      Did(0xF40C, {WordRow(83, 3).Times(125).Over(1000)}),
      Did(0x426E, {ByteRow(84, 3)}),
      Did(0x4346, {ByteRow(85, 3)}),
      Did(0x426F, {ByteRow(86, 3)}),
      Did(0x400A, {WordRow(87, 3).Over(10).Sub(400)}),
      Did(0x4269, {ByteRow(88, 3).Minus(40)}),
      Did(0x4347, {WordRow(89, 3).Over(4).Sub(200)}),
      Did(0x4231, {ByteRow(90, 3)}),
      Did(0x423C, {WordRow(91, 3).Over(10)}),
      Did(0x4009, {WordRow(92, 3).Over(10).Sub(400)}),
      Did(0x4232, {ByteRow(93, 3)}),
      Did(0x423D, {ByteRow(94, 3).Times(50)}),
      Did(0x400B, {ByteRow(95, 3).Times(5)}),
      Did(0x4332, {ByteRow(96, 3)}),
      Did(0x426A, {ByteRow(97, 3).Times(4).Over(10)}),
      Did(0x4245, {WordRow(98, 3).Times(5).Over(1000)}),
      Did(0x4343, {BitNumberRow(99, 3, 7)}),
      Did(0x4341, {ByteRow(100, 3)}),
      Did(0x4264, {ByteRow(101, 3)}),
      Did(0x4342, {BitNumberRow(102, 3, 7)}),
      Did(0x4230, {ByteRow(103, 3)}),
      Did(0x4244, {WordRow(104, 3).Times(5).Over(1000)}),
      Did(0x4344, {WordRow(105, 3)}),
      Did(0x423B, {ByteRow(106, 3).Times(5).Over(10)}),
      Did(0x4233, {ByteRow(107, 3)}),
      Did(0x4272, {ByteRow(108, 3).Times(50)}),
      Did(0x4333, {ByteRow(109, 3)}),
      Did(0x4334, {BitNumberRow(110, 3, 7)}),
      Did(0x4262, {ByteRow(111, 3)}),
      Did(0x4335, {ByteRow(112, 3)}),
      Did(0xD001, {ByteRow(113, 3).Over(10)}),
      Did(0x4267, {BitNumberRow(114, 3, 7)}),
      Did(0x4336, {ByteRow(115, 3)}),
      Did(0x424E, {ByteRow(116, 3)}),
      Did(0x423E, {ByteRow(117, 3).Times(50)}),
      Did(0xD003, {WordRow(118, 3).Over(100)}),
      Did(0x4345, {ByteRow(119, 3)}),
      Did(0x4251, {ByteRow(120, 3)}),
      Did(0x4252, {ByteRow(121, 3)}),
      Did(0x4253, {BitNumberRow(122, 3, 7)}),
      Did(0x4303, {BitNumberRow(123, 3, 7)}),
      Did(0x4254, {ByteRow(124, 3)}),
      Did(0x4015, {BitNumberRow(125, 3, 7)}),
      Did(0x4248, {ByteRow(126, 3)}),
      Did(0x425C, {ByteRow(127, 3)}),
      Did(0x4255, {ByteRow(128, 3)}),
      Did(0x4013, {BitNumberRow(129, 3, 7)}),
      Did(0x4337, {ByteRow(130, 3)}),
      Did(0x422F, {ByteRow(131, 3)}),
      Did(0x425D, {BitNumberRow(132, 3, 7)}),
      Did(0x4261, {ByteRow(133, 3)}),
      Did(0x4338, {ByteRow(134, 3)}),
      Did(0x4256, {BitNumberRow(135, 3, 7)}),
      Did(0x4257, {ByteRow(136, 3)}),
      Did(0x4258, {ByteRow(137, 3)}),
      Did(0x4236, {ByteRow(138, 3)}),
      Did(0x4340, {BitNumberRow(139, 3, 7)}),
      Did(0x425E, {BitNumberRow(140, 3, 7)}),
      Did(0x428B, {BitNumberRow(141, 3, 7)}),
      Did(0x428C, {BitNumberRow(142, 3, 7)}),
      Did(0x428D, {BitNumberRow(143, 3, 7)}),
      Did(0x428E, {BitNumberRow(144, 3, 7)}),
      Did(0x424A, {ByteRow(145, 3)}),
      Did(0x4237, {ByteRow(146, 3)}),
      Did(0x4339, {ByteRow(147, 3)}),
      Did(0x425F, {ByteRow(148, 3).Times(25).Over(100).Add(1150)}),
      Did(0x4259, {ByteRow(149, 3)}),
      Did(0x4260, {ByteRow(150, 3)}),
      Did(0x425A, {BitNumberRow(151, 3, 7)}),
      Did(0x4235, {ByteRow(152, 3)}),
      Did(0x4238, {ByteRow(153, 3)}),
      Did(0x433B, {BitNumberRow(154, 3, 7)}),
      Did(0x425B, {ByteRow(155, 3)}),
      Did(0x424C, {BitNumberRow(156, 3, 7)}),
      Did(0x424D, {BitNumberRow(157, 3, 7)}),
      Did(0x4002, {BitNumberRow(158, 3, 7)}),
      Did(0x4001, {BitNumberRow(159, 3, 7)}),
      Did(0x4006, {ByteRow(160, 3)}),
      Did(0x4005, {ByteRow(161, 3)}),
      Climate4007(),
      Did(0x4004, {ByteRow(185, 3)}),
      Did(0x4250, {ByteRow(186, 3)}),
      Did(0x4003, {BitNumberRow(187, 3, 7)}),
      Did(0x432B, {BitNumberRow(188, 3, 7)}),
      Did(0x424B, {ByteRow(189, 3)}),
      Did(0x4243, {BitNumberRow(190, 3, 7)}),
      Did(0xF012, {WordRow(191, 3).ShiftMask(6, 0x3FF)}),
      Did(0x4010, {ByteRow(192, 3).Times(5)}),
      Did(0x400C, {ByteRow(193, 3).Minus(40)}),
      Did(0x4008, {ByteRow(194, 3).Minus(40)}),
      Did(0x400D, {ByteRow(195, 3).Minus(40)}),
      Did(0x400F, {ByteRow(196, 3).Minus(40)}),
      Did(0x4012, {ByteRow(197, 3).Minus(100)}),
      Did(0x4031, {ByteRow(198, 3)}),
      Did(0x427F, {BitNumberRow(199, 3, 7)}),
      Did(0x4280, {BitNumberRow(200, 3, 7)}),
      Did(0x4281, {BitNumberRow(201, 3, 7)}),
      Did(0x4282, {BitNumberRow(202, 3, 7)}),
      Did(0x4283, {BitNumberRow(203, 3, 7)}),
      Did(0x4284, {BitNumberRow(204, 3, 7)}),
      Did(0x4285, {BitNumberRow(205, 3, 7)}),
      Did(0x4286, {BitNumberRow(206, 3, 7)}),
      Did(0xF0D0, {TripleRow(207, 3)}),
      Did(0x4277, {BitNumberRow(208, 3, 7)}),
      Did(0x4278, {BitNumberRow(209, 3, 7)}),
      Did(0x4279, {BitNumberRow(210, 3, 7)}),
      Did(0x427A, {BitNumberRow(211, 3, 7)}),
      Did(0x4317, {BitNumberRow(212, 3, 7)}),
      Did(0x4318, {BitNumberRow(213, 3, 7)}),
      Did(0x4319, {BitNumberRow(214, 3, 7)}),
      Did(0x431A, {BitNumberRow(215, 3, 7)}),
      Did(0x4349, {ByteRow(216, 3)}),
      Did(0x428F, {BitNumberRow(217, 3, 7)}),
      Did(0x4290, {BitNumberRow(218, 3, 7)}),
      Did(0x4291, {BitNumberRow(219, 3, 7)}),
      Did(0x4292, {BitNumberRow(220, 3, 7)}),
      Did(0x4307, {BitNumberRow(221, 3, 7)}),
      Did(0x4308, {BitNumberRow(222, 3, 7)}),
      Did(0x4309, {BitNumberRow(223, 3, 7)}),
      Did(0x430A, {BitNumberRow(224, 3, 7)}),
      Did(0x430B, {BitNumberRow(225, 3, 7)}),
      Did(0x430C, {BitNumberRow(226, 3, 7)}),
      Did(0x430D, {BitNumberRow(227, 3, 7)}),
      Did(0x430E, {BitNumberRow(228, 3, 7)}),
      Did(0x430F, {BitNumberRow(229, 3, 7)}),
      Did(0x4310, {BitNumberRow(230, 3, 7)}),
      Did(0x4311, {BitNumberRow(231, 3, 7)}),
      Did(0x4312, {BitNumberRow(232, 3, 7)}),
      Did(0x4313, {BitNumberRow(233, 3, 7)}),
      Did(0x4314, {BitNumberRow(234, 3, 7)}),
      Did(0x4315, {BitNumberRow(235, 3, 7)}),
      Did(0x4316, {BitNumberRow(236, 3, 7)}),
      Did(0x4327, {BitNumberRow(237, 3, 7)}),
      Did(0x4328, {BitNumberRow(238, 3, 7)}),
      Did(0x4329, {BitNumberRow(239, 3, 7)}),
      Did(0x432A, {BitNumberRow(240, 3, 7)}),
      Did(0x4273, {BitNumberRow(241, 3, 7)}),
      Did(0x4274, {BitNumberRow(242, 3, 7)}),
      Did(0x4275, {BitNumberRow(243, 3, 7)}),
      Did(0x4276, {BitNumberRow(244, 3, 7)}),
      Did(0x4020, {WordRow(245, 3)}),
      Did(0x431B, {BitNumberRow(246, 3, 7)}),
      Did(0x431C, {BitNumberRow(247, 3, 7)}),
      Did(0x431D, {BitNumberRow(248, 3, 7)}),
      Did(0x431E, {BitNumberRow(249, 3, 7)}),
      Did(0x4297, {BitNumberRow(250, 3, 7)}),
      Did(0x4298, {BitNumberRow(251, 3, 7)}),
      Did(0x4299, {BitNumberRow(252, 3, 7)}),
      Did(0x429A, {BitNumberRow(253, 3, 7)}),
      Did(0x4287, {BitNumberRow(254, 3, 7)}),
      Did(0x4288, {BitNumberRow(255, 3, 7)}),
      Did(0x4289, {BitNumberRow(256, 3, 7)}),
      Did(0x428A, {BitNumberRow(257, 3, 7)}),
      Did(0x431F, {BitNumberRow(258, 3, 7)}),
      Did(0x4320, {BitNumberRow(259, 3, 7)}),
      Did(0x4321, {BitNumberRow(260, 3, 7)}),
      Did(0x4322, {BitNumberRow(261, 3, 7)}),
      Did(0x429B, {BitNumberRow(262, 3, 7)}),
      Did(0x429C, {BitNumberRow(263, 3, 7)}),
      Did(0x429D, {BitNumberRow(264, 3, 7)}),
      Did(0x429E, {BitNumberRow(265, 3, 7)}),
      Did(0x4304, {BitNumberRow(266, 3, 7)}),
      Did(0x427B, {BitNumberRow(267, 3, 7)}),
      Did(0x427C, {BitNumberRow(268, 3, 7)}),
      Did(0x427D, {BitNumberRow(269, 3, 7)}),
      Did(0x427E, {BitNumberRow(270, 3, 7)}),
      Did(0x4323, {BitNumberRow(271, 3, 7)}),
      Did(0x4324, {BitNumberRow(272, 3, 7)}),
      Did(0x4325, {BitNumberRow(273, 3, 7)}),
      Did(0x4326, {BitNumberRow(274, 3, 7)}),
      Did(0x433C, {BitNumberRow(275, 3, 7)}),
      Did(0x433D, {BitNumberRow(276, 3, 7)}),
      Did(0x433F, {BitNumberRow(277, 3, 7)}),
      Did(0x433E, {BitNumberRow(278, 3, 7)}),
      Did(0x429F, {BitNumberRow(279, 3, 7)}),
      Did(0x4300, {BitNumberRow(280, 3, 7)}),
      Did(0x4301, {BitNumberRow(281, 3, 7)}),
      Did(0x4302, {BitNumberRow(282, 3, 7)}),
      Did(0x4293, {BitNumberRow(283, 3, 7)}),
      Did(0x4294, {BitNumberRow(284, 3, 7)}),
      Did(0x4295, {BitNumberRow(285, 3, 7)}),
      Did(0x4296, {BitNumberRow(286, 3, 7)}),
  };
  // The blocks follow the row numbers and are not sorted by identifier. The lookup index stores
  // positions in this vector, so the vector must not be reordered or extended once the index has
  // been built.
  return blocks;
}

// v.2: rows 0-383, each from exactly one local identifier. Rows 223 and 233 take the top eleven
// and ten bits of their 16-bit values.
const std::vector<RowBlock>& ClimateCanV2Blocks() {
  // The single-value answers stand first although their rows start at 237; the row number in a
  // formula decides where the value goes. Values start at b2, since answer 61 has a one-byte
  // identifier. Row 233 as an example: 0x9600 in b2:b3 shifted right by 6 is 600, and 600 * 0.1 -
  // 40 gives 20. Row 217 multiplies by 5 and divides by 1024, so raw 512 gives 2.5.
  static const std::vector<RowBlock> blocks = {
      Flagged(0x61, 0x03, {ByteRow(237, 2)}),
      Flagged(0x61, 0x0B, {ByteRow(238, 2)}),
      Flagged(0x61, 0x05, {ByteRow(239, 2)}),
      Flagged(0x61, 0x11, {ByteRow(240, 2)}),
      Flagged(0x61, 0x07, {ByteRow(241, 2)}),
      Flagged(0x61, 0x09, {ByteRow(243, 2)}),
      Flagged(0x61, 0x0E, {ByteRow(244, 2)}),
      Flagged(0x61, 0x04, {ByteRow(245, 2)}),
      Flagged(0x61, 0x0A, {ByteRow(247, 2)}),
      Flagged(0x61, 0x06, {ByteRow(248, 2)}),
      Flagged(0x61, 0x02, {ByteRow(249, 2)}),
      Flagged(0x61, 0x0C, {ByteRow(250, 2)}),
      Flagged(0x61, 0x16, {ByteRow(251, 2)}),
      Flagged(0x61, 0x17, {ByteRow(252, 2)}),
      Flagged(0x61, 0x1A, {ByteRow(253, 2)}),
      Flagged(0x61, 0x19, {ByteRow(254, 2)}),
      Flagged(0x61, 0x0D, {ByteRow(255, 2)}),
      Flagged(0x61, 0x0F, {ByteRow(256, 2)}),
      Flagged(0x61, 0x1B, {ByteRow(257, 2)}),
      Flagged(0x61, 0x1E, {ByteRow(258, 2)}),
      Flagged(0x61, 0x2B, {ByteRow(259, 2)}),
      Flagged(0x61, 0x2C, {ByteRow(260, 2)}),
      Flagged(0x61, 0x71, {ByteRow(269, 2)}),
      Flagged(0x61, 0x72, {ByteRow(270, 2)}),
      Flagged(0x61, 0x73, {ByteRow(271, 2)}),
      Flagged(0x61, 0x15, {ByteRow(382, 2)}),
      Flagged(0x61, 0x74, {ByteRow(383, 2)}),
      // rows 0-7
      Flagged(0x61, 0x27, {
                              ByteRow(0, 2).ShiftMask(6, 0x03),
                              ByteRow(1, 5).ShiftMask(6, 0x03),
                              ByteRow(2, 6).ShiftMask(6, 0x03),
                              ByteRow(3, 8).ShiftMask(6, 0x03),
                              ByteRow(4, 11).ShiftMask(6, 0x03),
                              ByteRow(5, 12).ShiftMask(6, 0x03),
                              ByteRow(6, 16).ShiftMask(6, 0x03),
                              ByteRow(7, 17).ShiftMask(6, 0x03),
                          }),
      // rows 8-75
      Flagged(0x61, 0x26, {
                              BitNumberRow(8, 2, 5),
                              BitNumberRow(9, 2, 4),
                              BitNumberRow(10, 2, 3),
                              BitNumberRow(11, 2, 2),
                              BitNumberRow(12, 2, 1),
                              BitNumberRow(13, 2, 0),
                              BitNumberRow(14, 3, 7),
                              BitNumberRow(15, 3, 6),
                              BitNumberRow(16, 3, 5),
                              BitNumberRow(17, 3, 4),
                              BitNumberRow(18, 3, 3),
                              BitNumberRow(19, 3, 2),
                              BitNumberRow(20, 3, 1),
                              BitNumberRow(21, 3, 0),
                              BitNumberRow(22, 4, 7),
                              BitNumberRow(23, 4, 4),
                              BitNumberRow(24, 4, 3),
                              BitNumberRow(25, 4, 2),
                              BitNumberRow(26, 4, 1),
                              BitNumberRow(27, 4, 0),
                              BitNumberRow(28, 5, 7),
                              BitNumberRow(29, 5, 6),
                              BitNumberRow(30, 5, 5),
                              BitNumberRow(31, 5, 4),
                              BitNumberRow(32, 5, 3),
                              BitNumberRow(33, 5, 2),
                              BitNumberRow(34, 6, 6),
                              BitNumberRow(35, 8, 6),
                              BitNumberRow(36, 8, 5),
                              BitNumberRow(37, 8, 4),
                              BitNumberRow(38, 8, 3),
                              BitNumberRow(39, 8, 2),
                              BitNumberRow(40, 8, 1),
                              BitNumberRow(41, 9, 5),
                              BitNumberRow(42, 9, 6),
                              BitNumberRow(43, 12, 6),
                              BitNumberRow(44, 12, 5),
                              BitNumberRow(45, 12, 2),
                              BitNumberRow(46, 12, 1),
                              BitNumberRow(47, 12, 0),
                              BitNumberRow(48, 13, 7),
                              BitNumberRow(49, 13, 4),
                              BitNumberRow(50, 13, 3),
                              BitNumberRow(51, 13, 2),
                              BitNumberRow(52, 13, 1),
                              BitNumberRow(53, 13, 0),
                              BitNumberRow(54, 14, 7),
                              BitNumberRow(55, 14, 6),
                              BitNumberRow(56, 14, 5),
                              BitNumberRow(57, 14, 4),
                              BitNumberRow(58, 14, 3),
                              BitNumberRow(59, 14, 2),
                              BitNumberRow(60, 14, 1),
                              BitNumberRow(61, 14, 0),
                              BitNumberRow(62, 15, 7),
                              BitNumberRow(63, 15, 6),
                              BitNumberRow(64, 15, 3),
                              BitNumberRow(65, 15, 2),
                              BitNumberRow(66, 15, 1),
                              BitNumberRow(67, 15, 0),
                              BitNumberRow(68, 16, 7),
                              BitNumberRow(69, 16, 6),
                              BitNumberRow(70, 16, 5),
                              BitNumberRow(71, 16, 4),
                              BitNumberRow(72, 16, 3),
                              BitNumberRow(73, 16, 2),
                              BitNumberRow(74, 12, 3),
                              BitNumberRow(75, 12, 4),
                          }),
      // rows 76-143
      Flagged(0x61, 0x25, {
                              BitNumberRow(76, 2, 5),
                              BitNumberRow(77, 2, 4),
                              BitNumberRow(78, 2, 3),
                              BitNumberRow(79, 2, 2),
                              BitNumberRow(80, 2, 1),
                              BitNumberRow(81, 2, 0),
                              BitNumberRow(82, 3, 7),
                              BitNumberRow(83, 3, 6),
                              BitNumberRow(84, 3, 5),
                              BitNumberRow(85, 3, 4),
                              BitNumberRow(86, 3, 3),
                              BitNumberRow(87, 3, 2),
                              BitNumberRow(88, 3, 1),
                              BitNumberRow(89, 3, 0),
                              BitNumberRow(90, 4, 7),
                              BitNumberRow(91, 4, 4),
                              BitNumberRow(92, 4, 3),
                              BitNumberRow(93, 4, 2),
                              BitNumberRow(94, 4, 1),
                              BitNumberRow(95, 4, 0),
                              BitNumberRow(96, 5, 7),
                              BitNumberRow(97, 5, 6),
                              BitNumberRow(98, 5, 5),
                              BitNumberRow(99, 5, 4),
                              BitNumberRow(100, 5, 3),
                              BitNumberRow(101, 5, 2),
                              BitNumberRow(102, 6, 6),
                              BitNumberRow(103, 8, 6),
                              BitNumberRow(104, 8, 5),
                              BitNumberRow(105, 8, 4),
                              BitNumberRow(106, 8, 3),
                              BitNumberRow(107, 8, 2),
                              BitNumberRow(108, 8, 1),
                              BitNumberRow(109, 9, 6),
                              BitNumberRow(110, 9, 5),
                              BitNumberRow(111, 12, 6),
                              BitNumberRow(112, 12, 5),
                              BitNumberRow(113, 12, 0),
                              BitNumberRow(114, 13, 7),
                              BitNumberRow(115, 12, 2),
                              BitNumberRow(116, 12, 1),
                              BitNumberRow(117, 13, 4),
                              BitNumberRow(118, 13, 3),
                              BitNumberRow(119, 13, 1),
                              BitNumberRow(120, 13, 0),
                              BitNumberRow(121, 13, 2),
                              BitNumberRow(122, 14, 3),
                              BitNumberRow(123, 14, 2),
                              BitNumberRow(124, 14, 1),
                              BitNumberRow(125, 14, 0),
                              BitNumberRow(126, 14, 7),
                              BitNumberRow(127, 14, 6),
                              BitNumberRow(128, 15, 3),
                              BitNumberRow(129, 14, 5),
                              BitNumberRow(130, 14, 4),
                              BitNumberRow(131, 15, 2),
                              BitNumberRow(132, 15, 7),
                              BitNumberRow(133, 15, 6),
                              BitNumberRow(134, 15, 1),
                              BitNumberRow(135, 15, 0),
                              BitNumberRow(136, 16, 7),
                              BitNumberRow(137, 16, 6),
                              BitNumberRow(138, 16, 5),
                              BitNumberRow(139, 16, 4),
                              BitNumberRow(140, 16, 3),
                              BitNumberRow(141, 16, 2),
                              BitNumberRow(142, 12, 3),
                              BitNumberRow(143, 12, 4),
                          }),
      // rows 144-214
      Flagged(0x61, 0x28, {
                              BitNumberRow(144, 2, 1),
                              BitNumberRow(145, 2, 0),
                              BitNumberRow(146, 3, 5),
                              BitNumberRow(147, 3, 4),
                              BitNumberRow(148, 3, 3),
                              BitNumberRow(149, 3, 2),
                              BitNumberRow(150, 3, 1),
                              BitNumberRow(151, 3, 0),
                              BitNumberRow(152, 4, 7),
                              BitNumberRow(153, 4, 6),
                              BitNumberRow(154, 4, 5),
                              BitNumberRow(155, 4, 4),
                              BitNumberRow(156, 4, 3),
                              BitNumberRow(157, 4, 2),
                              BitNumberRow(158, 6, 7),
                              BitNumberRow(159, 6, 6),
                              BitNumberRow(160, 6, 5),
                              BitNumberRow(161, 6, 4),
                              ByteRow(162, 7).ShiftMask(5, 0x07),
                              BitNumberRow(163, 8, 7),
                              BitNumberRow(164, 8, 1),
                              BitNumberRow(165, 8, 0),
                              ByteRow(166, 9).ShiftMask(3, 0x0F),
                              BitNumberRow(167, 10, 7),
                              ByteRow(168, 10).ShiftMask(6, 0x03),
                              BitNumberRow(169, 11, 7),
                              ByteRow(170, 11).ShiftMask(2, 0x3F),
                              BitNumberRow(171, 15, 7),
                              BitNumberRow(172, 15, 6),
                              BitNumberRow(173, 13, 3),
                              BitNumberRow(174, 13, 2),
                              BitNumberRow(175, 13, 1),
                              BitNumberRow(176, 13, 0),
                              BitNumberRow(177, 14, 7),
                              BitNumberRow(178, 14, 6),
                              ByteRow(179, 14).ShiftMask(5, 0x07),
                              BitNumberRow(180, 14, 1),
                              BitNumberRow(181, 14, 0),
                              BitNumberRow(182, 9, 7),
                              BitNumberRow(183, 13, 7),
                              BitNumberRow(184, 13, 6),
                              BitNumberRow(185, 13, 5),
                              BitNumberRow(186, 13, 4),
                              BitNumberRow(187, 12, 3),
                              BitNumberRow(188, 12, 2),
                              BitNumberRow(189, 12, 0),
                              BitNumberRow(190, 12, 1),
                              BitNumberRow(191, 2, 7),
                              BitNumberRow(192, 2, 6),
                              BitNumberRow(193, 2, 5),
                              BitNumberRow(194, 2, 4),
                              BitNumberRow(195, 2, 3),
                              BitNumberRow(196, 2, 2),
                              BitNumberRow(197, 3, 7),
                              BitNumberRow(198, 3, 6),
                              BitNumberRow(199, 4, 1),
                              BitNumberRow(200, 4, 0),
                              BitNumberRow(201, 5, 7),
                              BitNumberRow(202, 5, 6),
                              BitNumberRow(203, 5, 5),
                              BitNumberRow(204, 5, 4),
                              BitNumberRow(205, 5, 3),
                              BitNumberRow(206, 5, 2),
                              BitNumberRow(207, 5, 1),
                              BitNumberRow(208, 5, 0),
                              BitNumberRow(209, 6, 3),
                              BitNumberRow(210, 6, 2),
                              BitNumberRow(211, 6, 1),
                              BitNumberRow(212, 6, 0),
                              BitNumberRow(213, 7, 7),
                              BitNumberRow(214, 7, 6),
                          }),
      // rows 215-233
      Flagged(0x61, 0x21, {
                              ByteRow(215, 3).ShiftMask(6, 0x03).Scale(0.1L).Sub(40),
                              ByteRow(216, 4).Scale(0.5L),
                              WordRow(217, 5).Times(5).Over(1024),
                              WordRow(218, 7).Times(5).Over(1024),
                              BitNumberRow(219, 10, 1),
                              ByteRow(220, 12),
                              ByteRow(221, 13).Scale(0.1L),
                              ByteRow(222, 15),
                              WordRow(223, 16).ShiftMask(5, 0x7FF).Scale(0.1L),
                              ByteRow(224, 17),
                              BitNumberRow(225, 18, 4),
                              BitNumberRow(226, 18, 3),
                              BitNumberRow(227, 18, 2),
                              ByteRow(228, 18).ShiftMask(2, 0x3F).Scale(0.1L).Sub(40),
                              ByteRow(229, 10).ShiftMask(6, 0x03),
                              ByteRow(230, 20).Scale(0.5L),
                              ByteRow(231, 11).ShiftMask(6, 0x03),
                              ByteRow(232, 14).ShiftMask(6, 0x03),
                              WordRow(233, 2).ShiftMask(6, 0x3FF).Scale(0.1L).Sub(40),
                          }),
      // rows 234-236
      Flagged(0x61, 0x30, {
                              WordRow(234, 2),
                              WordRow(235, 4),
                              WordRow(236, 6),
                          }),
      Flagged(0x61, 0x14, {WordRow(242, 2)}),
      Flagged(0x61, 0x08, {ByteRow(246, 2).Over(100)}),
      // rows 261-268
      Flagged(0x61, 0x46, {
                              BitNumberRow(261, 2, 7),
                              BitRow(262, 2, 0x7F),
                              WordRow(263, 3),
                              WordRow(264, 5),
                              BitRow(265, 7, 0x03),
                              BitNumberRow(266, 8, 4),
                              BitNumberRow(267, 8, 3),
                              BitNumberRow(268, 7, 1),
                          }),
      // rows 272-316
      Flagged(0x61, 0x43, {
                              BitNumberRow(272, 3, 6),
                              ByteRow(273, 2).Times(50),
                              ByteRow(274, 3).ShiftMask(5, 0x03),
                              ByteRow(275, 3).ShiftMask(3, 0x03),
                              ByteRow(276, 3).ShiftMask(1, 0x03),
                              BitNumberRow(277, 4, 7),
                              ByteRow(278, 4).ShiftMask(3, 0x0F),
                              BitNumberRow(279, 5, 7),
                              BitNumberRow(280, 5, 3),
                              BitNumberRow(281, 5, 2),
                              BitNumberRow(282, 5, 1),
                              BitNumberRow(283, 5, 0),
                              BitNumberRow(284, 6, 7),
                              BitNumberRow(285, 7, 5),
                              BitNumberRow(286, 10, 7),
                              ByteRow(287, 10).ShiftMask(3, 0x03),
                              ByteRow(288, 10).ShiftMask(1, 0x03),
                              BitNumberRow(289, 11, 7),
                              BitNumberRow(290, 11, 2),
                              ByteRow(291, 11),
                              ByteRow(292, 13).Minus(40),
                              ByteRow(293, 14).Scale(0.4L),
                              BitNumberRow(294, 15, 1),
                              BitRow(295, 15, 0x03),
                              ByteRow(296, 16).ShiftMask(6, 0x03),
                              BitNumberRow(297, 16, 2),
                              ByteRow(298, 16).ShiftMask(2, 0x3F).Scale(0.1L),
                              ByteRow(299, 17).Times(25),
                              ByteRow(300, 18).Minus(40),
                              BitRow(301, 19, 0x03),
                              ByteRow(302, 20).ShiftMask(6, 0x03),
                              BitNumberRow(303, 20, 4),
                              WordRow(304, 20).Scale(0.125L),
                              ByteRow(305, 6).Times(25),
                              BitRow(306, 22, 0x1F),
                              ByteRow(307, 23).ShiftMask(3, 0x1F),
                              ByteRow(308, 24).ShiftMask(6, 0x03),
                              ByteRow(309, 24).ShiftMask(4, 0x07),
                              BitNumberRow(310, 24, 1),
                              ByteRow(311, 25).ShiftMask(5, 0x07),
                              ByteRow(312, 26).ShiftMask(6, 0x03),
                              ByteRow(313, 22).ShiftMask(3, 0x07),
                              BitNumberRow(314, 26, 3),
                              BitRow(315, 24, 0x07),
                              ByteRow(316, 26).ShiftMask(1, 0x03),
                          }),
      // rows 317-352
      Flagged(0x61, 0x44, {
                              BitNumberRow(317, 2, 7),
                              ByteRow(318, 2).ShiftMask(6, 0x03),
                              ByteRow(319, 2).ShiftMask(5, 0x07).Scale(0.1L).Sub(40),
                              ByteRow(320, 3).ShiftMask(2, 0x3F),
                              ByteRow(321, 4).ShiftMask(3, 0x1F),
                              ByteRow(322, 5).ShiftMask(6, 0x03).Scale(0.1L).Sub(40),
                              ByteRow(323, 6).ShiftMask(4, 0x0F).Times(10),
                              ByteRow(324, 8).ShiftMask(6, 0x03),
                              ByteRow(325, 8).ShiftMask(4, 0x0F),
                              BitNumberRow(326, 9, 7),
                              BitNumberRow(327, 9, 0),
                              BitNumberRow(328, 10, 7),
                              ByteRow(329, 10).Times(25),
                              BitRow(330, 11, 0x1F),
                              ByteRow(331, 12).ShiftMask(3, 0x1F),
                              ByteRow(332, 13).ShiftMask(5, 0x07).Times(10),
                              ByteRow(333, 14).ShiftMask(2, 0x07),
                              BitNumberRow(334, 15, 7),
                              ByteRow(335, 15).ShiftMask(4, 0x0F),
                              BitRow(336, 15, 0x03),
                              ByteRow(337, 16).ShiftMask(6, 0x03),
                              ByteRow(338, 16).ShiftMask(4, 0x03),
                              ByteRow(339, 16).ShiftMask(2, 0x03),
                              BitRow(340, 16, 0x7F),
                              ByteRow(341, 17).Scale(0.3L),
                              ByteRow(342, 18).ShiftMask(1, 0x03),
                              BitNumberRow(343, 19, 7),
                              ByteRow(344, 19).ShiftMask(5, 0x03),
                              ByteRow(345, 19).ShiftMask(4, 0x0F).Scale(0.5L).Sub(30),
                              ByteRow(346, 20).ShiftMask(1, 0x03),
                              BitNumberRow(347, 21, 7),
                              ByteRow(348, 21).ShiftMask(6, 0x03).Scale(0.1L).Sub(40),
                              ByteRow(349, 22).ShiftMask(4, 0x0F).Scale(0.1L).Sub(40),
                              ByteRow(350, 7).ShiftMask(1, 0x07),
                              ByteRow(351, 24).ShiftMask(6, 0x03),
                              BitNumberRow(352, 23, 0),
                          }),
      // rows 353-381
      Flagged(0x61, 0x45, {
                              BitNumberRow(353, 2, 7),
                              ByteRow(354, 2).ShiftMask(5, 0x03),
                              ByteRow(355, 2).ShiftMask(3, 0x0F),
                              BitNumberRow(356, 3, 7),
                              ByteRow(357, 3).ShiftMask(4, 0x03),
                              ByteRow(358, 3),
                              ByteRow(359, 4).ShiftMask(2, 0x03),
                              BitRow(360, 4, 0x03),
                              ByteRow(361, 5).ShiftMask(6, 0x03),
                              ByteRow(362, 5).ShiftMask(2, 0x03),
                              BitRow(363, 5, 0x0F),
                              ByteRow(364, 6).ShiftMask(4, 0x07),
                              ByteRow(365, 6).ShiftMask(1, 0x0F),
                              ByteRow(366, 7).ShiftMask(5, 0x03),
                              ByteRow(367, 7).ShiftMask(3, 0x07),
                              BitRow(368, 7, 0x07),
                              ByteRow(369, 8).ShiftMask(5, 0x07),
                              ByteRow(370, 8).ShiftMask(1, 0x03),
                              BitNumberRow(371, 9, 7),
                              ByteRow(372, 9).ShiftMask(1, 0x3F),
                              ByteRow(373, 10).ShiftMask(3, 0x1F),
                              ByteRow(374, 11).ShiftMask(5, 0x03),
                              ByteRow(375, 12).ShiftMask(5, 0x03),
                              BitNumberRow(376, 12, 7),
                              ByteRow(377, 12).ShiftMask(3, 0x03),
                              ByteRow(378, 12).ShiftMask(1, 0x03),
                              BitNumberRow(379, 13, 7),
                              ByteRow(380, 13).ShiftMask(5, 0x03),
                              BitNumberRow(381, 11, 2),
                          }),
  };
  // Answers 26 and 25 have 68 rows each and look like copies, but the order differs in places:
  // b2.5 is row 8 and row 76, a distance of 68, while b9.5 is row 41 and row 110, a distance of
  // 69. A row of one answer must therefore not be worked out from the other by adding a constant.
  return blocks;
}

// v.3: rows 0-800, each from exactly one local identifier or data identifier A1xx. Row 221 takes
// the top 22 bits of b2:b3:b4, row 712 the top ten bits of b3:b4.
const std::vector<RowBlock>& ClimateCanV3Blocks() {
  // Answers 61 and 62 are mixed in one table: values start at b2 for the one-byte identifiers and
  // at b3 for A1xx. Row 221 shifts a three-byte value right by 2, so 0x000190, which is 400, gives
  // 100. Row 655 drops the lowest bit first: b2 = 200 becomes 100, and 100 * 0.3 - 50 gives -20.
  // Row 639 turns 128 into 50.
  static const std::vector<RowBlock> blocks = {
      Flagged(0x61, 0x03, {ByteRow(216, 2)}),
      Flagged(0x61, 0x0B, {ByteRow(217, 2)}),
      Flagged(0x61, 0x05, {ByteRow(218, 2)}),
      Flagged(0x61, 0x11, {ByteRow(219, 2)}),
      Flagged(0x61, 0x07, {ByteRow(220, 2)}),
      Flagged(0x61, 0x09, {ByteRow(222, 2)}),
      Flagged(0x61, 0x0E, {ByteRow(223, 2)}),
      Flagged(0x61, 0x04, {ByteRow(224, 2)}),
      Flagged(0x61, 0x0A, {ByteRow(226, 2)}),
      Flagged(0x61, 0x06, {ByteRow(227, 2)}),
      Flagged(0x61, 0x02, {ByteRow(228, 2)}),
      Flagged(0x61, 0x0C, {ByteRow(229, 2)}),
      Flagged(0x61, 0x16, {ByteRow(230, 2)}),
      Flagged(0x61, 0x17, {ByteRow(231, 2)}),
      Flagged(0x61, 0x1A, {ByteRow(232, 2)}),
      Flagged(0x61, 0x19, {ByteRow(233, 2)}),
      Flagged(0x61, 0x0D, {ByteRow(234, 2)}),
      Flagged(0x61, 0x0F, {ByteRow(235, 2)}),
      Flagged(0x61, 0x7C, {ByteRow(236, 2)}),
      Flagged(0x61, 0x1E, {ByteRow(237, 2)}),
      Flagged(0x61, 0x2B, {ByteRow(238, 2)}),
      Flagged(0x61, 0x2C, {ByteRow(239, 2)}),
      Flagged(0x61, 0x15, {ByteRow(339, 2)}),
      Flagged(0x61, 0x74, {ByteRow(340, 2)}),
      Flagged(0x61, 0x4B, {ByteRow(341, 2)}),
      Flagged(0x61, 0x75, {ByteRow(342, 2)}),
      Flagged(0x61, 0x2D, {ByteRow(343, 2)}),
      Flagged(0x61, 0x18, {ByteRow(344, 2)}),
      Flagged(0x61, 0x79, {ByteRow(345, 2)}),
      Flagged(0x61, 0x7D, {ByteRow(346, 2)}),
      Flagged(0x61, 0x7E, {ByteRow(347, 2)}),
      Flagged(0x61, 0x6C, {ByteRow(348, 2)}),
      Flagged(0x61, 0x6F, {ByteRow(349, 2)}),
      Flagged(0x61, 0x2A, {ByteRow(350, 2)}),
      Flagged(0x61, 0x2E, {ByteRow(351, 2)}),
      Flagged(0x61, 0x2F, {ByteRow(649, 2)}),
      Flagged(0x61, 0x76, {ByteRow(658, 2)}),
      Flagged(0x61, 0x77, {ByteRow(659, 2)}),
      Flagged(0x61, 0x22, {ByteRow(800, 2)}),
      // rows 0-13
      Flagged(0x61, 0x53, {
                              ByteRow(0, 8).ShiftMask(6, 0x03),
                              ByteRow(1, 10).ShiftMask(6, 0x03),
                              ByteRow(2, 11).ShiftMask(6, 0x03),
                              ByteRow(3, 2).ShiftMask(6, 0x03),
                              ByteRow(4, 4).ShiftMask(6, 0x03),
                              ByteRow(5, 5).ShiftMask(6, 0x03),
                              ByteRow(6, 3).ShiftMask(6, 0x03),
                              ByteRow(7, 6).ShiftMask(6, 0x03),
                              ByteRow(8, 7).ShiftMask(6, 0x03),
                              ByteRow(9, 9).ShiftMask(6, 0x03),
                              ByteRow(10, 12).ShiftMask(6, 0x03),
                              ByteRow(11, 13).ShiftMask(6, 0x03),
                              ByteRow(12, 15).ShiftMask(6, 0x03),
                              ByteRow(13, 17).ShiftMask(6, 0x03),
                          }),
      // rows 14-54
      Flagged(0x61, 0x26, {
                              BitNumberRow(14, 2, 3),
                              BitNumberRow(15, 2, 2),
                              BitNumberRow(16, 2, 1),
                              BitNumberRow(17, 2, 0),
                              BitNumberRow(18, 3, 7),
                              BitNumberRow(19, 3, 6),
                              BitNumberRow(20, 3, 5),
                              BitNumberRow(21, 3, 4),
                              BitNumberRow(22, 3, 3),
                              BitNumberRow(23, 3, 2),
                              BitNumberRow(24, 3, 1),
                              BitNumberRow(25, 3, 0),
                              BitNumberRow(26, 4, 7),
                              BitNumberRow(27, 4, 4),
                              BitNumberRow(28, 4, 3),
                              BitNumberRow(29, 4, 2),
                              BitNumberRow(30, 4, 1),
                              BitNumberRow(31, 4, 0),
                              BitNumberRow(32, 8, 6),
                              BitNumberRow(33, 8, 5),
                              BitNumberRow(34, 8, 4),
                              BitNumberRow(35, 8, 3),
                              BitNumberRow(36, 8, 2),
                              BitNumberRow(37, 8, 1),
                              BitNumberRow(38, 12, 6),
                              BitNumberRow(39, 12, 5),
                              BitNumberRow(40, 13, 2),
                              BitNumberRow(41, 13, 1),
                              BitNumberRow(42, 15, 7),
                              BitNumberRow(43, 15, 6),
                              BitNumberRow(44, 6, 5),
                              BitNumberRow(45, 6, 4),
                              BitNumberRow(46, 6, 6),
                              BitNumberRow(47, 6, 1),
                              BitNumberRow(48, 6, 0),
                              BitNumberRow(49, 8, 0),
                              BitNumberRow(50, 9, 4),
                              BitNumberRow(51, 9, 3),
                              BitNumberRow(52, 9, 2),
                              BitNumberRow(53, 9, 1),
                              BitNumberRow(54, 9, 0),
                          }),
      // rows 55-95
      Flagged(0x61, 0x25, {
                              BitNumberRow(55, 2, 3),
                              BitNumberRow(56, 2, 2),
                              BitNumberRow(57, 2, 1),
                              BitNumberRow(58, 2, 0),
                              BitNumberRow(59, 3, 7),
                              BitNumberRow(60, 3, 6),
                              BitNumberRow(61, 3, 5),
                              BitNumberRow(62, 3, 4),
                              BitNumberRow(63, 3, 3),
                              BitNumberRow(64, 3, 2),
                              BitNumberRow(65, 3, 1),
                              BitNumberRow(66, 3, 0),
                              BitNumberRow(67, 4, 7),
                              BitNumberRow(68, 4, 4),
                              BitNumberRow(69, 4, 3),
                              BitNumberRow(70, 4, 2),
                              BitNumberRow(71, 4, 1),
                              BitNumberRow(72, 4, 0),
                              BitNumberRow(73, 6, 6),
                              BitNumberRow(74, 8, 6),
                              BitNumberRow(75, 8, 5),
                              BitNumberRow(76, 8, 4),
                              BitNumberRow(77, 8, 3),
                              BitNumberRow(78, 8, 2),
                              BitNumberRow(79, 8, 1),
                              BitNumberRow(80, 12, 6),
                              BitNumberRow(81, 12, 5),
                              BitNumberRow(82, 13, 1),
                              BitNumberRow(83, 13, 2),
                              BitNumberRow(84, 15, 7),
                              BitNumberRow(85, 15, 6),
                              BitNumberRow(86, 6, 5),
                              BitNumberRow(87, 6, 4),
                              BitNumberRow(88, 6, 1),
                              BitNumberRow(89, 6, 0),
                              BitNumberRow(90, 8, 0),
                              BitNumberRow(91, 9, 4),
                              BitNumberRow(92, 9, 3),
                              BitNumberRow(93, 9, 2),
                              BitNumberRow(94, 9, 1),
                              BitNumberRow(95, 9, 0),
                          }),
      // rows 96-155
      Flagged(0x61, 0x28, {
                              BitNumberRow(96, 2, 1),
                              BitNumberRow(97, 2, 0),
                              BitNumberRow(98, 3, 5),
                              BitNumberRow(99, 3, 4),
                              BitNumberRow(100, 3, 3),
                              BitNumberRow(101, 3, 2),
                              BitNumberRow(102, 3, 1),
                              BitNumberRow(103, 3, 0),
                              BitNumberRow(104, 4, 7),
                              BitNumberRow(105, 4, 6),
                              BitNumberRow(106, 4, 5),
                              BitNumberRow(107, 4, 4),
                              BitNumberRow(108, 4, 3),
                              BitNumberRow(109, 4, 2),
                              BitNumberRow(110, 6, 7),
                              BitNumberRow(111, 6, 6),
                              BitNumberRow(112, 6, 5),
                              BitNumberRow(113, 6, 4),
                              ByteRow(114, 7).ShiftMask(5, 0x07),
                              BitNumberRow(115, 8, 7),
                              ByteRow(116, 9).ShiftMask(3, 0x0F),
                              BitNumberRow(117, 15, 7),
                              BitNumberRow(118, 15, 6),
                              BitNumberRow(119, 13, 3),
                              BitNumberRow(120, 13, 2),
                              BitNumberRow(121, 13, 1),
                              BitNumberRow(122, 13, 0),
                              BitNumberRow(123, 14, 7),
                              BitNumberRow(124, 14, 6),
                              ByteRow(125, 14).ShiftMask(5, 0x07),
                              BitNumberRow(126, 14, 1),
                              BitNumberRow(127, 14, 0),
                              BitNumberRow(128, 12, 3),
                              BitNumberRow(129, 12, 2),
                              BitNumberRow(130, 12, 0),
                              BitNumberRow(131, 12, 1),
                              BitNumberRow(132, 2, 6),
                              BitNumberRow(133, 2, 5),
                              BitNumberRow(134, 2, 4),
                              BitNumberRow(135, 2, 3),
                              BitNumberRow(136, 2, 2),
                              BitNumberRow(137, 3, 7),
                              BitNumberRow(138, 3, 6),
                              BitNumberRow(139, 4, 1),
                              BitNumberRow(140, 4, 0),
                              BitNumberRow(141, 5, 7),
                              BitNumberRow(142, 5, 6),
                              BitNumberRow(143, 5, 5),
                              BitNumberRow(144, 5, 4),
                              BitNumberRow(145, 5, 3),
                              BitNumberRow(146, 5, 2),
                              BitNumberRow(147, 5, 1),
                              BitNumberRow(148, 5, 0),
                              BitNumberRow(149, 6, 3),
                              BitNumberRow(150, 6, 2),
                              BitNumberRow(151, 6, 1),
                              BitNumberRow(152, 6, 0),
                              BitNumberRow(153, 7, 7),
                              BitNumberRow(154, 7, 6),
                              BitNumberRow(155, 2, 7),
                          }),
      // rows 156-209
      Flagged(0x61, 0x52, {
                              BitNumberRow(156, 2, 7),
                              BitNumberRow(157, 2, 6),
                              ByteRow(158, 2).Scale(0.5L),
                              ByteRow(159, 3).ShiftMask(6, 0x03).Scale(0.1L).Sub(40),
                              ByteRow(160, 4).ShiftMask(4, 0x0F).Scale(0.1L).Sub(40),
                              WordRow(161, 6).Times(5).Over(1024),
                              WordRow(162, 8).Times(5).Over(1024),
                              ByteRow(163, 10).Scale(0.5L),
                              ByteRow(164, 11).Scale(0.1L),
                              ByteRow(165, 12).ShiftMask(5, 0x07).Scale(0.1L).Sub(40),
                              ByteRow(166, 13).ShiftMask(1, 0x7F),
                              BitNumberRow(167, 14, 2),
                              BitNumberRow(168, 14, 1),
                              ByteRow(169, 14).Scale(0.5L),
                              BitNumberRow(170, 15, 0),
                              BitNumberRow(171, 16, 7),
                              ByteRow(172, 16).Times(5),
                              ByteRow(173, 19),
                              ByteRow(174, 18),
                              BitNumberRow(175, 20, 6),
                              ByteRow(176, 20).ShiftMask(5, 0x07),
                              BitNumberRow(177, 21, 6),
                              BitNumberRow(178, 21, 5),
                              ByteRow(179, 21).Scale(0.5L),
                              ByteRow(180, 22).Scale(0.5L),
                              ByteRow(181, 24).ShiftMask(6, 0x03),
                              BitNumberRow(182, 24, 0),
                              BitNumberRow(183, 25, 7),
                              BitNumberRow(184, 25, 6),
                              ByteRow(185, 25).ShiftMask(5, 0x07),
                              BitNumberRow(186, 25, 1),
                              BitNumberRow(187, 25, 0),
                              ByteRow(188, 26).Scale(0.5L),
                              BitNumberRow(189, 27, 7),
                              BitRow(190, 27, 0x03),
                              ByteRow(191, 28).ShiftMask(6, 0x03),
                              BitNumberRow(192, 29, 7),
                              ByteRow(193, 29).ShiftMask(1, 0x7F).Scale(0.1L).Sub(40),
                              BitNumberRow(194, 31, 6),
                              BitNumberRow(195, 17, 2),
                              BitNumberRow(196, 17, 1),
                              BitNumberRow(197, 17, 0),
                              BitNumberRow(198, 18, 7),
                              BitNumberRow(199, 22, 4),
                              BitNumberRow(200, 23, 3),
                              BitNumberRow(201, 23, 2),
                              BitNumberRow(202, 23, 1),
                              BitNumberRow(203, 23, 0),
                              BitNumberRow(204, 24, 7),
                              BitNumberRow(205, 31, 0),
                              BitNumberRow(206, 32, 7),
                              BitNumberRow(207, 32, 6),
                              ByteRow(208, 32).ShiftMask(4, 0x07),
                              ByteRow(209, 32).ShiftMask(1, 0x03),
                          }),
      // rows 210-215
      Flagged(0x61, 0x54, {
                              WordRow(210, 2),
                              WordRow(211, 4),
                              WordRow(212, 6),
                              WordRow(213, 8),
                              WordRow(214, 10),
                              WordRow(215, 12),
                          }),
      Flagged(0x61, 0x14, {TripleRow(221, 2).ShiftMask(2, 0x3FFFFF)}),
      Flagged(0x61, 0x08, {ByteRow(225, 2).Over(100)}),
      // rows 240-247
      Flagged(0x61, 0x46, {
                              BitNumberRow(240, 2, 7),
                              BitRow(241, 2, 0x7F),
                              WordRow(242, 3),
                              WordRow(243, 5),
                              BitRow(244, 7, 0x03),
                              BitNumberRow(245, 8, 3),
                              BitNumberRow(246, 7, 1),
                              BitNumberRow(247, 8, 2),
                          }),
      // rows 248-252
      Flagged(0x61, 0x61, {
                              BitNumberRow(248, 2, 7),
                              BitNumberRow(249, 3, 7),
                              BitNumberRow(250, 4, 7),
                              BitNumberRow(251, 4, 0),
                              BitNumberRow(252, 2, 0),
                          }),
      // rows 253-287
      Flagged(0x61, 0x65, {
                              ByteRow(253, 3),
                              BitNumberRow(254, 4, 7),
                              BitNumberRow(255, 4, 5),
                              BitNumberRow(256, 4, 4),
                              ByteRow(257, 4).ShiftMask(3, 0x0F),
                              BitNumberRow(258, 5, 7),
                              ByteRow(259, 5).ShiftMask(3, 0x0F),
                              BitNumberRow(260, 6, 6),
                              BitNumberRow(261, 6, 7),
                              BitNumberRow(262, 6, 5),
                              BitNumberRow(263, 6, 4),
                              BitNumberRow(264, 6, 3),
                              BitNumberRow(265, 6, 2),
                              BitNumberRow(266, 6, 1),
                              BitNumberRow(267, 6, 0),
                              BitNumberRow(268, 7, 7),
                              BitNumberRow(269, 7, 6),
                              BitNumberRow(270, 7, 5),
                              BitNumberRow(271, 7, 4),
                              BitNumberRow(272, 7, 3),
                              BitNumberRow(273, 7, 2),
                              BitNumberRow(274, 7, 1),
                              BitNumberRow(275, 7, 0),
                              BitNumberRow(276, 8, 7),
                              BitNumberRow(277, 8, 6),
                              BitNumberRow(278, 8, 5),
                              BitNumberRow(279, 8, 4),
                              BitNumberRow(280, 8, 3),
                              BitNumberRow(281, 8, 2),
                              BitNumberRow(282, 8, 1),
                              BitNumberRow(283, 8, 0),
                              ByteRow(284, 2),
                              BitNumberRow(285, 9, 7),
                              ByteRow(286, 9).ShiftMask(6, 0x03),
                              BitNumberRow(287, 9, 2),
                          }),
      // rows 288-338
      Flagged(0x61, 0x66, {
                              BitNumberRow(288, 2, 7),
                              ByteRow(289, 2).ShiftMask(3, 0x0F),
                              BitNumberRow(290, 3, 7),
                              BitNumberRow(291, 3, 2),
                              BitNumberRow(292, 3, 1),
                              BitNumberRow(293, 3, 0),
                              BitNumberRow(294, 4, 7),
                              BitNumberRow(295, 4, 5),
                              BitNumberRow(296, 4, 4),
                              BitNumberRow(297, 4, 6),
                              BitNumberRow(298, 4, 3),
                              BitNumberRow(299, 4, 2),
                              BitNumberRow(300, 4, 1),
                              BitNumberRow(301, 4, 0),
                              BitNumberRow(302, 5, 7),
                              BitNumberRow(303, 5, 6),
                              BitNumberRow(304, 5, 5),
                              BitNumberRow(305, 5, 4),
                              BitNumberRow(306, 5, 3),
                              BitNumberRow(307, 5, 2),
                              BitNumberRow(308, 5, 1),
                              BitNumberRow(309, 5, 0),
                              BitNumberRow(310, 6, 7),
                              BitNumberRow(311, 6, 6),
                              BitNumberRow(312, 6, 5),
                              BitNumberRow(313, 6, 4),
                              BitNumberRow(314, 6, 3),
                              BitNumberRow(315, 6, 2),
                              BitNumberRow(316, 6, 1),
                              BitNumberRow(317, 6, 0),
                              BitNumberRow(318, 7, 7),
                              BitNumberRow(319, 7, 6),
                              BitNumberRow(320, 7, 5),
                              BitNumberRow(321, 7, 4),
                              BitNumberRow(322, 7, 3),
                              BitNumberRow(323, 7, 2),
                              BitNumberRow(324, 7, 1),
                              BitNumberRow(325, 7, 0),
                              BitNumberRow(326, 8, 7),
                              BitNumberRow(327, 8, 6),
                              BitNumberRow(328, 8, 5),
                              BitNumberRow(329, 8, 4),
                              BitNumberRow(330, 8, 3),
                              BitNumberRow(331, 8, 2),
                              BitNumberRow(332, 8, 1),
                              BitNumberRow(333, 8, 0),
                              BitNumberRow(334, 9, 7),
                              BitNumberRow(335, 9, 6),
                              BitNumberRow(336, 9, 5),
                              BitNumberRow(337, 9, 4),
                              BitNumberRow(338, 9, 3),
                          }),
      // rows 352-399
      Flagged(0x61, 0x50, {
                              BitNumberRow(352, 2, 7),
                              BitNumberRow(353, 2, 6),
                              BitNumberRow(354, 2, 5),
                              BitNumberRow(355, 2, 4),
                              BitNumberRow(356, 2, 3),
                              BitNumberRow(357, 2, 2),
                              BitNumberRow(358, 2, 1),
                              BitNumberRow(359, 2, 0),
                              BitNumberRow(360, 3, 7),
                              BitNumberRow(361, 3, 6),
                              BitNumberRow(362, 3, 5),
                              BitNumberRow(363, 3, 4),
                              BitNumberRow(364, 3, 3),
                              BitNumberRow(365, 3, 2),
                              BitNumberRow(366, 3, 1),
                              BitNumberRow(367, 3, 0),
                              BitNumberRow(368, 4, 7),
                              BitNumberRow(369, 4, 6),
                              BitNumberRow(370, 4, 5),
                              BitNumberRow(371, 4, 4),
                              BitNumberRow(372, 4, 3),
                              BitNumberRow(373, 4, 2),
                              BitNumberRow(374, 4, 1),
                              BitNumberRow(375, 4, 0),
                              BitNumberRow(376, 5, 7),
                              BitNumberRow(377, 5, 6),
                              BitNumberRow(378, 5, 5),
                              BitNumberRow(379, 5, 4),
                              BitNumberRow(380, 5, 3),
                              BitNumberRow(381, 5, 2),
                              BitNumberRow(382, 5, 1),
                              BitNumberRow(383, 5, 0),
                              BitNumberRow(384, 6, 7),
                              BitNumberRow(385, 6, 6),
                              BitNumberRow(386, 6, 5),
                              BitNumberRow(387, 6, 4),
                              BitNumberRow(388, 6, 3),
                              BitNumberRow(389, 6, 2),
                              BitNumberRow(390, 6, 1),
                              BitNumberRow(391, 6, 0),
                              BitNumberRow(392, 7, 7),
                              BitNumberRow(393, 7, 6),
                              BitNumberRow(394, 7, 5),
                              BitNumberRow(395, 7, 4),
                              BitNumberRow(396, 7, 3),
                              BitNumberRow(397, 7, 2),
                              BitNumberRow(398, 7, 1),
                              BitNumberRow(399, 7, 0),
                          }),
      // rows 400-447
      Flagged(0x61, 0x51, {
                              BitNumberRow(400, 2, 7),
                              BitNumberRow(401, 2, 6),
                              BitNumberRow(402, 2, 5),
                              BitNumberRow(403, 2, 4),
                              BitNumberRow(404, 2, 3),
                              BitNumberRow(405, 2, 0),
                              BitNumberRow(406, 2, 1),
                              BitNumberRow(407, 2, 2),
                              BitNumberRow(408, 3, 7),
                              BitNumberRow(409, 3, 6),
                              BitNumberRow(410, 3, 5),
                              BitNumberRow(411, 3, 4),
                              BitNumberRow(412, 3, 3),
                              BitNumberRow(413, 3, 2),
                              BitNumberRow(414, 3, 1),
                              BitNumberRow(415, 3, 0),
                              BitNumberRow(416, 4, 7),
                              BitNumberRow(417, 4, 6),
                              BitNumberRow(418, 4, 5),
                              BitNumberRow(419, 4, 4),
                              BitNumberRow(420, 4, 3),
                              BitNumberRow(421, 4, 2),
                              BitNumberRow(422, 4, 1),
                              BitNumberRow(423, 4, 0),
                              BitNumberRow(424, 5, 7),
                              BitNumberRow(425, 5, 6),
                              BitNumberRow(426, 5, 5),
                              BitNumberRow(427, 5, 4),
                              BitNumberRow(428, 5, 3),
                              BitNumberRow(429, 5, 2),
                              BitNumberRow(430, 5, 1),
                              BitNumberRow(431, 5, 0),
                              BitNumberRow(432, 6, 7),
                              BitNumberRow(433, 6, 6),
                              BitNumberRow(434, 6, 5),
                              BitNumberRow(435, 6, 4),
                              BitNumberRow(436, 6, 3),
                              BitNumberRow(437, 6, 2),
                              BitNumberRow(438, 6, 1),
                              BitNumberRow(439, 6, 0),
                              BitNumberRow(440, 7, 7),
                              BitNumberRow(441, 7, 6),
                              BitNumberRow(442, 7, 5),
                              BitNumberRow(443, 7, 4),
                              BitNumberRow(444, 7, 3),
                              BitNumberRow(445, 7, 2),
                              BitNumberRow(446, 7, 1),
                              BitNumberRow(447, 7, 0),
                          }),
      // rows 448-449
      Flagged(0x61, 0x55, {
                              ByteRow(448, 2).ShiftMask(4, 0x07),
                              BitNumberRow(449, 4, 2),
                          }),
      // rows 450-453
      Flagged(0x61, 0x56, {
                              ByteRow(450, 4).ShiftMask(4, 0x0F),
                              BitNumberRow(451, 6, 7),
                              BitNumberRow(452, 2, 3),
                              ByteRow(453, 8).ShiftMask(2, 0x07),
                          }),
      // rows 454-456
      Flagged(0x61, 0x57, {
                              BitNumberRow(454, 3, 7),
                              ByteRow(455, 4).ShiftMask(5, 0x03),
                              BitNumberRow(456, 2, 1),
                          }),
      // rows 457-459
      Flagged(0x61, 0x5A, {
                              ByteRow(457, 3).Minus(40),
                              ByteRow(458, 4).Scale(0.4L),
                              BitNumberRow(459, 7, 1),
                          }),
      // rows 460-466
      Flagged(0x61, 0x5B, {
                              ByteRow(460, 2).ShiftMask(1, 0x7F).Scale(0.1L),
                              BitNumberRow(461, 4, 7),
                              ByteRow(462, 4).ShiftMask(5, 0x07),
                              BitNumberRow(463, 6, 7),
                              BitNumberRow(464, 7, 2),
                              BitNumberRow(465, 7, 7),
                              ByteRow(466, 9).Times(25),
                          }),
      // rows 467-468
      Flagged(0x61, 0x5C, {
                              ByteRow(467, 2).Minus(40),
                              ByteRow(468, 5).ShiftMask(5, 0x03),
                          }),
      // rows 469-490
      Flagged(0x61, 0x5E, {
                              BitNumberRow(469, 2, 7),
                              BitNumberRow(470, 2, 6),
                              BitNumberRow(471, 2, 5),
                              BitNumberRow(472, 2, 4),
                              BitNumberRow(473, 2, 3),
                              BitNumberRow(474, 2, 2),
                              BitNumberRow(475, 2, 1),
                              BitNumberRow(476, 2, 0),
                              BitNumberRow(477, 3, 7),
                              BitNumberRow(478, 3, 6),
                              BitNumberRow(479, 3, 5),
                              BitNumberRow(480, 3, 4),
                              BitNumberRow(481, 3, 3),
                              BitNumberRow(482, 3, 2),
                              BitNumberRow(483, 3, 1),
                              BitNumberRow(484, 4, 7),
                              ByteRow(485, 5).Scale(0.5L).Add(10),
                              ByteRow(486, 6).Scale(0.5L).Add(10),
                              BitNumberRow(487, 3, 0),
                              ByteRow(488, 4).ShiftMask(3, 0x0F),
                              BitNumberRow(489, 7, 7),
                              ByteRow(490, 7).ShiftMask(4, 0x03),
                          }),
      Flagged(0x61, 0x6D, {ByteRow(491, 2).ShiftMask(2, 0x07)}),
      // rows 492-495
      Flagged(0x61, 0x6E, {
                              BitNumberRow(492, 5, 0),
                              BitNumberRow(493, 6, 7),
                              BitNumberRow(494, 6, 0),
                              BitNumberRow(495, 9, 7),
                          }),
      // rows 496-512
      Flagged(0x61, 0x70, {
                              ByteRow(496, 2).Times(50),
                              BitNumberRow(497, 3, 7),
                              BitNumberRow(498, 3, 0),
                              BitNumberRow(499, 4, 7),
                              ByteRow(500, 4).ShiftMask(6, 0x03),
                              BitNumberRow(501, 4, 4),
                              BitNumberRow(502, 4, 3),
                              BitNumberRow(503, 4, 2),
                              ByteRow(504, 4).ShiftMask(1, 0x03),
                              BitNumberRow(505, 5, 7),
                              ByteRow(506, 5).ShiftMask(6, 0x03),
                              BitNumberRow(507, 6, 7),
                              ByteRow(508, 6).ShiftMask(3, 0x0F),
                              BitNumberRow(509, 7, 7),
                              ByteRow(510, 7).ShiftMask(5, 0x03),
                              ByteRow(511, 7).ShiftMask(3, 0x07),
                              BitNumberRow(512, 7, 0),
                          }),
      // rows 513-528
      Flagged(0x61, 0x43, {
                              ByteRow(513, 2).ShiftMask(5, 0x03),
                              ByteRow(514, 2).ShiftMask(3, 0x07),
                              ByteRow(515, 3),
                              BitNumberRow(516, 4, 7),
                              ByteRow(517, 4).ShiftMask(3, 0x03),
                              ByteRow(518, 5).ShiftMask(3, 0x0F),
                              BitNumberRow(519, 6, 7),
                              ByteRow(520, 6).ShiftMask(5, 0x07),
                              BitNumberRow(521, 7, 7),
                              ByteRow(522, 7).ShiftMask(1, 0x3F),
                              ByteRow(523, 8).ShiftMask(3, 0x03),
                              ByteRow(524, 8).ShiftMask(1, 0x03),
                              BitNumberRow(525, 9, 7),
                              BitNumberRow(526, 5, 7),
                              BitNumberRow(527, 9, 5),
                              ByteRow(528, 9).ShiftMask(3, 0x03),
                          }),
      // rows 529-588
      Flagged(0x61, 0x5F, {
                              BitNumberRow(529, 2, 7),
                              BitNumberRow(530, 2, 6),
                              BitNumberRow(531, 2, 5),
                              BitNumberRow(532, 2, 4),
                              BitNumberRow(533, 2, 3),
                              BitNumberRow(534, 2, 2),
                              BitNumberRow(535, 2, 1),
                              BitNumberRow(536, 2, 0),
                              BitNumberRow(537, 3, 7),
                              ByteRow(538, 3).ShiftMask(3, 0x0F),
                              BitNumberRow(539, 4, 7),
                              BitNumberRow(540, 4, 3),
                              BitNumberRow(541, 4, 2),
                              BitNumberRow(542, 4, 1),
                              BitNumberRow(543, 4, 0),
                              BitNumberRow(544, 5, 7),
                              BitNumberRow(545, 5, 6),
                              BitNumberRow(546, 5, 5),
                              BitNumberRow(547, 5, 4),
                              BitNumberRow(548, 5, 3),
                              BitNumberRow(549, 5, 2),
                              BitNumberRow(550, 5, 1),
                              BitNumberRow(551, 5, 0),
                              BitNumberRow(552, 6, 7),
                              BitNumberRow(553, 6, 6),
                              BitNumberRow(554, 6, 5),
                              BitNumberRow(555, 6, 4),
                              BitNumberRow(556, 6, 3),
                              BitNumberRow(557, 6, 2),
                              ByteRow(558, 6).ShiftMask(1, 0x0F),
                              BitNumberRow(559, 7, 5),
                              BitNumberRow(560, 7, 4),
                              ByteRow(561, 7).ShiftMask(3, 0x0F),
                              BitNumberRow(562, 8, 7),
                              BitNumberRow(563, 8, 3),
                              BitNumberRow(564, 8, 2),
                              BitNumberRow(565, 8, 1),
                              BitNumberRow(566, 8, 0),
                              BitNumberRow(567, 9, 7),
                              BitNumberRow(568, 9, 6),
                              BitNumberRow(569, 9, 5),
                              BitNumberRow(570, 9, 4),
                              ByteRow(571, 9).ShiftMask(3, 0x1F),
                              ByteRow(572, 10).ShiftMask(4, 0x0F),
                              BitNumberRow(573, 11, 7),
                              BitNumberRow(574, 11, 0),
                              BitNumberRow(575, 12, 7),
                              BitNumberRow(576, 12, 6),
                              BitNumberRow(577, 12, 5),
                              BitNumberRow(578, 12, 4),
                              ByteRow(579, 12).ShiftMask(3, 0x0F),
                              BitNumberRow(580, 13, 7),
                              BitNumberRow(581, 13, 6),
                              BitNumberRow(582, 13, 5),
                              ByteRow(583, 13).ShiftMask(4, 0x07),
                              ByteRow(584, 13).ShiftMask(1, 0x03),
                              BitNumberRow(585, 14, 7),
                              ByteRow(586, 14).ShiftMask(3, 0x0F),
                              BitNumberRow(587, 15, 7),
                              ByteRow(588, 15).ShiftMask(4, 0x07),
                          }),
      // rows 589-591
      Flagged(0x61, 0x3D, {
                              BitNumberRow(589, 3, 0),
                              BitNumberRow(590, 4, 1),
                              BitNumberRow(591, 6, 7),
                          }),
      // rows 592-596
      Flagged(0x61, 0x32, {
                              BitNumberRow(592, 2, 7),
                              ByteRow(593, 2).ShiftMask(2, 0x3F).Scale(0.1L).Sub(40),
                              BitNumberRow(594, 5, 7),
                              ByteRow(595, 5).ShiftMask(2, 0x3F).Scale(0.1L).Sub(40),
                              ByteRow(596, 8).ShiftMask(4, 0x03),
                          }),
      // rows 597-608
      Flagged(0x61, 0x41, {
                              ByteRow(597, 2).Times(25),
                              BitNumberRow(598, 3, 6),
                              ByteRow(599, 3).ShiftMask(5, 0x03),
                              ByteRow(600, 3).ShiftMask(3, 0x03),
                              ByteRow(601, 3).ShiftMask(1, 0x03),
                              BitNumberRow(602, 4, 7),
                              ByteRow(603, 4).ShiftMask(3, 0x0F),
                              BitNumberRow(604, 5, 3),
                              BitNumberRow(605, 5, 2),
                              BitNumberRow(606, 5, 1),
                              BitNumberRow(607, 6, 3),
                              BitNumberRow(608, 5, 7),
                          }),
      // rows 609-610
      Flagged(0x61, 0x42, {
                              BitNumberRow(609, 4, 7),
                              ByteRow(610, 6).ShiftMask(3, 0x03),
                          }),
      // rows 611-613
      Flagged(0x61, 0x38, {
                              ByteRow(611, 2).Minus(40),
                              ByteRow(612, 3).Scale(0.4L),
                              BitNumberRow(613, 4, 7),
                          }),
      // rows 614-619
      Flagged(0x61, 0x36, {
                              BitNumberRow(614, 2, 7),
                              ByteRow(615, 3).ShiftMask(5, 0x03),
                              ByteRow(616, 3).ShiftMask(3, 0x0F),
                              BitNumberRow(617, 4, 1),
                              ByteRow(618, 4).ShiftMask(1, 0x7F).Scale(0.1L),
                              ByteRow(619, 9).Times(25),
                          }),
      // rows 620-621
      Flagged(0x61, 0x37, {
                              ByteRow(620, 2).Minus(40),
                              BitNumberRow(621, 9, 7),
                          }),
      // rows 622-623
      Flagged(0x61, 0x3E, {
                              BitNumberRow(622, 2, 7),
                              ByteRow(623, 2).ShiftMask(5, 0x03),
                          }),
      // rows 624-636
      Flagged(0x61, 0x3F, {
                              ByteRow(624, 2).ShiftMask(5, 0x03),
                              ByteRow(625, 2).ShiftMask(3, 0x07),
                              ByteRow(626, 3),
                              BitNumberRow(627, 4, 7),
                              ByteRow(628, 4).ShiftMask(3, 0x03),
                              ByteRow(629, 4).ShiftMask(1, 0x03),
                              BitNumberRow(630, 5, 7),
                              ByteRow(631, 5).ShiftMask(3, 0x0F),
                              BitNumberRow(632, 6, 7),
                              ByteRow(633, 8).ShiftMask(3, 0x03),
                              ByteRow(634, 8).ShiftMask(1, 0x03),
                              BitNumberRow(635, 9, 7),
                              BitNumberRow(636, 7, 0),
                          }),
      // rows 637-639
      Flagged(0x61, 0x31, {
                              BitNumberRow(637, 6, 7),
                              ByteRow(638, 7).Times(25),
                              ByteRow(639, 2).Scale(0.390625L),
                          }),
      Flagged(0x61, 0x3C, {ByteRow(640, 7).Scale(0.3L)}),
      Flagged(0x61, 0x3A, {ByteRow(641, 4).ShiftMask(3, 0x1F)}),
      // rows 642-648
      Flagged(0x61, 0x3B, {
                              BitNumberRow(642, 2, 7),
                              ByteRow(643, 2).ShiftMask(3, 0x03),
                              ByteRow(644, 3).ShiftMask(6, 0x03).Times(10),
                              ByteRow(645, 4).ShiftMask(3, 0x07),
                              ByteRow(646, 5).ShiftMask(5, 0x07),
                              ByteRow(647, 7).ShiftMask(5, 0x07),
                              BitNumberRow(648, 9, 7),
                          }),
      Flagged(0x61, 0x4D, {BitNumberRow(650, 5, 2)}),
      Flagged(0x61, 0x4E, {ByteRow(651, 5).ShiftMask(5, 0x03)}),
      // rows 652-654
      Flagged(0x61, 0x4F, {
                              WordRow(652, 2).Scale(0.01L),
                              TripleRow(653, 4).Scale(0.1L),
                              BitNumberRow(654, 8, 5),
                          }),
      // rows 655-656
      Flagged(0x61, 0x24, {
                              ByteRow(655, 2).ShiftMask(1, 0x7F).Scale(0.3L).Sub(50),
                              ByteRow(656, 4).Scale(0.4L),
                          }),
      Flagged(0x61, 0x58, {TripleRow(657, 2)}),
      Flagged(0x61, 0x59, {TripleRow(660, 2)}),
      // rows 661-665
      Flagged(0x62, 0xA106, {
                              TripleRow(661, 4),
                              BitNumberRow(662, 10, 7),
                              ByteRow(663, 3).ShiftMask(3, 0x0F),
                              ByteRow(664, 8).ShiftMask(3, 0x03),
                              BitNumberRow(665, 8, 7),
                          }),
      // rows 666-668
      Flagged(0x62, 0xA107, {
                              BitNumberRow(666, 3, 7),
                              BitNumberRow(667, 5, 0),
                              ByteRow(668, 3).ShiftMask(1, 0x03),
                          }),
      Flagged(0x62, 0xA108, {BitNumberRow(669, 6, 7)}),
      // rows 670-671
      Flagged(0x62, 0xA10C, {
                              ByteRow(670, 3).ShiftMask(5, 0x03),
                              ByteRow(671, 3).ShiftMask(3, 0x03),
                          }),
      Flagged(0x62, 0xA10D, {ByteRow(672, 4).ShiftMask(1, 0x03)}),
      // rows 673-674
      Flagged(0x62, 0xA10E, {
                              BitNumberRow(673, 9, 7),
                              BitNumberRow(674, 9, 5),
                          }),
      // rows 675-677
      Flagged(0x62, 0xA10F, {
                              BitNumberRow(675, 3, 7),
                              ByteRow(676, 3).ShiftMask(1, 0x0F),
                              ByteRow(677, 4).ShiftMask(5, 0x07),
                          }),
      // rows 678-679
      Flagged(0x62, 0xA113, {
                              ByteRow(678, 3),
                              TripleRow(679, 5),
                          }),
      Flagged(0x62, 0xA109, {ByteRow(680, 7)}),
      Flagged(0x62, 0xA114, {BitNumberRow(681, 4, 5)}),
      Flagged(0x62, 0xA110, {BitNumberRow(682, 8, 7)}),
      Flagged(0x62, 0xA10B, {ByteRow(683, 3).ShiftMask(1, 0x07)}),
      // rows 684-685
      Flagged(0x62, 0xA111, {
                              BitNumberRow(684, 5, 7),
                              ByteRow(685, 5).ShiftMask(5, 0x03),
                          }),
      Flagged(0x62, 0xA112, {WordRow(686, 3).Scale(0.125L)}),
      // rows 687-697
      Flagged(0x62, 0xA10A, {
                              BitNumberRow(687, 3, 7),
                              ByteRow(688, 3).ShiftMask(3, 0x0F),
                              BitNumberRow(689, 4, 7),
                              ByteRow(690, 4).ShiftMask(4, 0x07),
                              ByteRow(691, 4).ShiftMask(1, 0x03),
                              ByteRow(692, 6).ShiftMask(6, 0x03),
                              ByteRow(693, 6).ShiftMask(2, 0x03),
                              ByteRow(694, 5),
                              ByteRow(695, 6).ShiftMask(4, 0x03),
                              BitNumberRow(696, 6, 0),
                              BitNumberRow(697, 3, 4),
                          }),
      // rows 698-702
      Flagged(0x62, 0xA102, {
                              BitNumberRow(698, 3, 7),
                              ByteRow(699, 3).ShiftMask(3, 0x07),
                              BitRow(700, 3, 0x07),
                              BitNumberRow(701, 4, 0),
                              ByteRow(702, 4).ShiftMask(5, 0x07),
                          }),
      // rows 703-711
      Flagged(0x62, 0xA101, {
                              BitNumberRow(703, 5, 0),
                              WordRow(704, 3),
                              BitNumberRow(705, 6, 7),
                              ByteRow(706, 6).ShiftMask(6, 0x03),
                              BitNumberRow(707, 7, 7),
                              ByteRow(708, 7).ShiftMask(1, 0x07),
                              ByteRow(709, 8).ShiftMask(6, 0x03),
                              ByteRow(710, 8).ShiftMask(3, 0x0F),
                              BitNumberRow(711, 5, 7),
                          }),
      // rows 712-720
      Flagged(0x62, 0xA103, {
                              WordRow(712, 3).ShiftMask(6, 0x3FF).Scale(0.1L).Sub(40),
                              ByteRow(713, 4).ShiftMask(5, 0x07),
                              ByteRow(714, 5).Scale(0.5L),
                              BitNumberRow(715, 6, 7),
                              BitNumberRow(716, 6, 3),
                              WordRow(717, 7),
                              BitNumberRow(718, 9, 0),
                              BitNumberRow(719, 10, 7),
                              BitNumberRow(720, 10, 6),
                          }),
      // rows 721-725
      Flagged(0x62, 0xA104, {
                              BitNumberRow(721, 3, 7),
                              BitNumberRow(722, 3, 6),
                              BitNumberRow(723, 3, 5),
                              BitNumberRow(724, 3, 4),
                              BitNumberRow(725, 3, 3),
                          }),
      // rows 726-727
      Flagged(0x61, 0x45, {
                              ByteRow(726, 4).ShiftMask(2, 0x03),
                              ByteRow(727, 4).ShiftMask(4, 0x03),
                          }),
      // rows 728-731
      Flagged(0x61, 0x44, {
                              BitNumberRow(728, 2, 7),
                              ByteRow(729, 2).ShiftMask(3, 0x0F),
                              BitNumberRow(730, 3, 7),
                              ByteRow(731, 3).ShiftMask(3, 0x0F),
                          }),
      // rows 732-747
      Flagged(0x61, 0x12, {
                              BitNumberRow(732, 2, 7),
                              BitNumberRow(733, 2, 6),
                              BitNumberRow(734, 2, 5),
                              BitNumberRow(735, 2, 4),
                              BitNumberRow(736, 2, 3),
                              ByteRow(737, 3),
                              ByteRow(738, 4),
                              ByteRow(739, 5),
                              ByteRow(740, 6),
                              ByteRow(741, 7),
                              ByteRow(742, 8),
                              SignedByteRow(743, 9, RowForm::S255).Scale(0.1L).Sub(40),
                              ByteRow(744, 10),
                              ByteRow(745, 11),
                              ByteRow(746, 12),
                              WordRow(747, 13),
                          }),
      // rows 748-753
      Flagged(0x61, 0x13, {
                              ByteRow(748, 2),
                              ByteRow(749, 3),
                              SignedByteRow(750, 4, RowForm::S255).Scale(0.1L).Sub(40),
                              WordRow(751, 5),
                              WordRow(752, 7),
                              ByteRow(753, 9),
                          }),
      // rows 754-763
      Flagged(0x61, 0x21, {
                              BitNumberRow(754, 2, 7),
                              ByteRow(755, 3),
                              ByteRow(756, 4),
                              ByteRow(757, 5),
                              ByteRow(758, 6),
                              ByteRow(759, 7),
                              ByteRow(760, 8),
                              WordRow(761, 9),
                              WordRow(762, 11),
                              WordRow(763, 13),
                          }),
      // rows 764-772
      Flagged(0x61, 0x1B, {
                              BitNumberRow(764, 2, 7),
                              BitNumberRow(765, 2, 6),
                              BitNumberRow(766, 2, 5),
                              ByteRow(767, 3),
                              ByteRow(768, 4),
                              ByteRow(769, 5).Times(50),
                              ByteRow(770, 6),
                              ByteRow(771, 7),
                              ByteRow(772, 8),
                          }),
      // rows 773-783
      Flagged(0x61, 0x1C, {
                              BitNumberRow(773, 2, 7),
                              BitNumberRow(774, 2, 6),
                              BitNumberRow(775, 2, 5),
                              BitNumberRow(776, 2, 4),
                              BitNumberRow(777, 2, 3),
                              BitNumberRow(778, 3, 7),
                              ByteRow(779, 4),
                              BitNumberRow(780, 5, 7),
                              BitNumberRow(781, 6, 7),
                              ByteRow(782, 7),
                              WordRow(783, 8),
                          }),
      // rows 784-790
      Flagged(0x61, 0x1D, {
                              ByteRow(784, 2),
                              ByteRow(785, 3),
                              ByteRow(786, 4),
                              ByteRow(787, 5),
                              ByteRow(788, 6),
                              ByteRow(789, 7),
                              ByteRow(790, 8),
                          }),
      // rows 791-796
      Flagged(0x61, 0x33, {
                              ByteRow(791, 2),
                              ByteRow(792, 3),
                              ByteRow(793, 4),
                              ByteRow(794, 5),
                              ByteRow(795, 6),
                              ByteRow(796, 7),
                          }),
      // rows 797-799
      Flagged(0x61, 0x34, {
                              BitNumberRow(797, 2, 7),
                              BitNumberRow(798, 2, 6),
                              ByteRow(799, 3),
                          }),
  };
  // An identifier shared with v.2 does not mean the same layout. 61 03 fills row 216 here and row
  // 237 there, and 61 44 fills four rows here, 728-731, but 36 rows there, 317-352. Blocks must
  // not be moved between the two tables without checking each position and row.
  return blocks;
}

// v.1 holds 265 identifiers, one block each: the block of an answer is found through an index
// sorted by identifier rather than by testing every block in turn.
void ReadClimateCanV1Identifier(DecoderContext& context, const Answer& answer,
                                std::span<const RowBlock>) {
  // The index holds pairs of identifier and position in the block vector. It is a static local, so
  // sorting is paid for once, on the first answer 62, and later answers only search. Storing
  // positions instead of copies leaves the formulas in one place.
  static const std::vector<std::pair<std::uint16_t, std::size_t>> index = [] {
    std::vector<std::pair<std::uint16_t, std::size_t>> list;
    // A reference is enough, as the table is static and outlives the index built from it.
    const std::vector<RowBlock>& blocks = ClimateCanV1Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // The identifier is narrowed to 16 bits to match the key formed from two answer bytes. The
      // identifiers in this table fit, the largest being F467.
      list.emplace_back(static_cast<std::uint16_t>(blocks[i].identifier), i);
    }
    // Pairs are compared by identifier first and by position second, which is the order the binary
    // search below relies on. Without the sort, lower_bound would miss identifiers, because the
    // table follows the row numbers.
    std::sort(list.begin(), list.end());
    return list;
  }();
  // b1 is the high byte and b2 the low byte: 0x42 and 0x1C give 421C, the block of row 0. The
  // shift is done as int, so the result is cast back to the 16-bit key type.
  const std::uint16_t identifier = static_cast<std::uint16_t>(answer.b(1) << 8 | answer.b(2));
  // Searching for the identifier with position 0 finds the first pair of that identifier, whatever
  // its position, since no position is below 0. If two blocks had the same identifier, only the
  // earlier one would be decoded. For 265 entries the search needs about nine comparisons.
  const auto found = std::lower_bound(index.begin(), index.end(),
                                      std::pair<std::uint16_t, std::size_t>{identifier, 0});
  // lower_bound returns the next larger entry when the identifier is absent, or the end when there
  // is none. Both must be tested, and the end first, because it cannot be dereferenced. An unknown
  // identifier leaves the context as it was.
  if (found == index.end() || found->first != identifier) return;
  // DecodeBlocks receives a span of exactly one block, so it does the decoding without walking the
  // table. The span points into the static vector and owns nothing. The blocks passed in by the
  // caller are ignored, which is why the third parameter has no name.
  DecodeBlocks(context, answer, std::span<const RowBlock>(&ClimateCanV1Blocks()[found->second], 1));
}

// v.3 is asked for its codes with 18 00 FF 00, whose answer is 58: it lists that answer as well
// as 59, both with the empty-list line.
constexpr AnswerRoute ClimateCanV1Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadClimateCanV1Identifier}, {0x59, ListCodes59}};
// v.2 sends both 61 and 62 through the general block reader. Its table holds only blocks for 61,
// so the 62 route finds nothing to fill there.
constexpr AnswerRoute ClimateCanV2Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};
// The table of this version has blocks for both 61 and 62, so both routes are needed. The two code
// answers go to different listers, ListCodes59 and ListCodes58, and must not share one.
constexpr AnswerRoute ClimateCanV3Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}, {0x58, ListCodes58}};

}  // namespace

std::span<const RegisteredDecoder> RenaultDecoders() {
  // The list is put together once, in the order engines, gearboxes, climate, chassis, body. Since
  // the vector is static and is not changed after the lambda returns, the span handed out below
  // stays valid.
  static const std::vector<RegisteredDecoder> decoders = [] {
    // An entry ties together a name, the routes that pick a reader and the table passed along with
    // them. Routes and table must fit: the climate v.1 routes lead to a reader that uses the v.1
    // table directly, so pairing them with another table would have no effect on answer 62.
    std::vector<RegisteredDecoder> list = {
      // Engine controllers.
      {"DecodeRenaultEms3132", Ems313xRoutes, Ems3132Blocks()},
      {"DecodeRenaultEms3134", Ems313xRoutes, Ems3134Blocks()},
      {"DecodeRenaultEms3130Can", Ems3130CanRoutes, Ems3130CanBlocks()},
      {"DecodeRenaultEms3132V2", BlocksAndCodes57Routes, Ems3132V2Blocks()},
      {"DecodeRenaultEms3134V2", BlocksAndCodes57Routes, Ems3134V2Blocks()},
      // Automatic gearboxes.
      {"DecodeRenaultAutoGearbox", BlocksAndCodes57Routes, AutoGearboxBlocks()},
      {"DecodeRenaultAutoGearboxCan", BlocksAndCodes57Routes, AutoGearboxCanBlocks()},
      // Climate control.
      {"DecodeRenaultClimateCanV1", ClimateCanV1Routes, ClimateCanV1Blocks()},
      {"DecodeRenaultClimateCanV2", ClimateCanV2Routes, ClimateCanV2Blocks()},
      {"DecodeRenaultClimateCanV3", ClimateCanV3Routes, ClimateCanV3Blocks()},
    };
    // The chassis entries are obtained at first use, when the list is built, so their order in the
    // final list does not depend on the order in which static objects of the program are set up.
    const auto chassis = RenaultChassisDecoders();
    // insert copies the entries to the end of the list. It may move the entries already there,
    // which does no harm at this point because no span of the list has been given out yet.
    list.insert(list.end(), chassis.begin(), chassis.end());
    const auto body = RenaultBodyDecoders();
    // The body entries come last and must be added before the return, for the same reason: growing
    // the list later would leave earlier spans pointing at freed storage.
    list.insert(list.end(), body.begin(), body.end());
    return list;
  }();
  // The vector converts to a read-only span, so callers can walk the entries but can neither
  // change nor free them.
  return decoders;
}

}  // namespace kovir
