/*
 * Describes as data how the answers of Renault engine controllers become numbered rows, and joins
 * these controllers with the gearbox, climate, chassis, body and Lada decoders in one list. Each
 * table groups row formulas by the identifier an answer carries; a formula names bytes counted
 * from the start of the answer and the arithmetic applied to them. A controller's routes pair the
 * first byte of an answer with either the table reader or a trouble-code listing. The tables are
 * built on first use and stay unchanged for the rest of the program.
 */
#include "diagnostics/decoders/european/renault.h"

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
#include "diagnostics/decoders/common/row_runs.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Engine controllers: EMS3132 and EMS3134 on the K-line (first and second version) and EMS3130
// on CAN. None of them flags rows received.
// ---------------------------------------------------------------------------------------------

// The EMS3132 (first version): answers 61 A9, 61 AA and 61 AB, rows 0-33.
const std::vector<RowBlock>& Ems3132Blocks() {
  // The lambda runs once, on the first call, and later calls return the same vector. The reference
  // therefore stays valid for the life of the program, and Ems3134Blocks can copy from it.
  static const std::vector<RowBlock> blocks = [] {
    // Bytes 0 and 1 of an answer are 61 and the identifier, so data begins at byte 2. Row 0 gives
    // 103 for b13 = 255 and 255 * 3.7 + 103 = 1046.5 for b13 = 0, while row 1 rises from 103 as b5
    // grows.
    std::vector<RowFormula> r9;
    // The temperature falls as the byte rises: (255 - b13) * 3.7 + 103.
    AddRun(r9, 0, {B(13).Minus(255).Times(-1).Scale(3.7L).Add(103), B(5).Scale(3.7L).Add(103)});
    // (b4 * 32 / 100 + 80) / 100, as one exact integer over 10000.
    AddRun(r9, 2,
           {B(4).Plus(250).Times(32).Over(10000), B(8).Scale(0.625L).Add(-40),
            B(7).Scale(0.625L).Add(-40), W(2), B(9).Scale(9.76L).Over(1000),
            B(10).Scale(9.76L).Over(1000), B(15).Scale(0.375L), B(6), B(12), B(11)});
    // Rows 12-17 follow the display order, not the byte order: the word at 26 closes the run,
    // after those at 28 and 30. Sorting the entries by byte would swap the values between rows.
    AddRun(r9, 12, {B(14), W(22), W(24), W(28), W(30), W(26)});

    std::vector<RowFormula> ra;
    // Rows 18-26. Times(2).Over(500) is a factor of 0.004, so a word of 1000 gives 4. Row 20 is 0
    // at b9 = 63, since 63 * 0.375 = 23.625, and reaches 72 at 255.
    AddRun(ra, 18, {W(7).Times(2).Over(500),
                    W(12).Over(10),
                    B(9).Scale(0.375L).Add(-23.625L),
                    B(11),
                    B(4),
                    B(5),
                    B(6),
                    W(10),
                    B(14)});

    std::vector<RowFormula> ab;
    // Rows 27-33. The fraction 196/5 is 39.2, so a byte of 10 gives 1960 / 5 = 392. Ems3134Blocks
    // goes on at row 34, so a row added at the end of this run would collide with its first one.
    AddRun(ab, 27,
           {W(4), B(6), B(7).Times(196).Over(5), B(8).Times(196).Over(5), B(9).Times(16), B(10),
            B(11)});
    return std::vector<RowBlock>{
        Local(0xA9, std::move(r9)),
        Local(0xAA, std::move(ra)),
        Local(0xAB, std::move(ab))};
  }();
  return blocks;
}

// The EMS3134 (first version): the EMS3132 and six more values at the end of 61 AB.
const std::vector<RowBlock>& Ems3134Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // This is a copy, so appending to it leaves the EMS3132 table as it was. A change to a formula
    // there reaches this engine as well.
    std::vector<RowBlock> list = Ems3132Blocks();
    std::vector<RowFormula> ab;
    // Rows 34-39. Byte 18 stands between bytes 20 and 21 and has its own factor: 100 gives 470
    // there, while the 39/10 of its neighbours gives 390.
    AddRun(ab, 34,
           {B(16).Times(4), B(17).Times(4), B(19).Times(39).Over(10), B(20).Times(39).Over(10),
            B(18).Times(47).Over(10), B(21).Times(39).Over(10)});
    // The list now holds two blocks for AB, the copied one with rows 27-33 and this one with rows
    // 34-39. An AB answer has to pass through both to fill its rows.
    list.push_back(Local(0xAB, std::move(ab)));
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
const std::vector<RowBlock>& Ems3130CanBlocks() {
  // Byte 0 is 62 and bytes 1-2 are the identifier, so values begin at byte 3. Three answers fill
  // several rows, with the last value of the answer first: 2102 fills rows 102-105 from bytes 12,
  // 9, 6 and 3, 2104 fills rows 110-113 from the words at 9 down to 3, and 24C5 fills rows 217-233
  // from the words at 35 down to 3. Row 0 shows an offset scale: a word of 2980 gives 298 - 273 =
  // 25. The number in Row or Run places a value, not its position in this list.
  static const std::vector<RowBlock> blocks = {
      Did(0x2001, {Row(0, W(3).Scale(0.1L).Add(-273))}),
      Did(0x2002, {Row(1, W(3).Over(4))}),
      Did(0x2003, {Row(2, W(3).Over(100))}),
      Did(0x2004, {Row(3, W(3).Over(32).Add(-12800))}),
      Did(0x2005, {Row(4, W(3).Over(100))}),
      Did(0x2006, {Row(5, Triple(3))}),
      Did(0x2007, {Row(6, W(3).Over(10).Add(-2730))}),
      Did(0x2009, {Row(7, W(3))}),
      Did(0x200B, {Row(8, W(3))}),
      Did(0x200C, {Row(9, W(3))}),
      Did(0x200D, {Row(10, W(3).Over(100))}),
      Did(0x200E, {Row(11, Bit(3, 0))}),
      Did(0x200F, {Row(12, B(3).ShiftMask(1, 0x03))}),
      Did(0x2010, {Row(13, B(3))}),
      Did(0x2014, {Row(14, Bit(3, 0))}),
      Did(0x2016, {Row(15, Bit(3, 0))}),
      Did(0x2021, {Row(16, W(3))}),
      Did(0x2022, {Row(17, W(3))}),
      Did(0x2023, {Row(18, W(3))}),
      Did(0x2024, {Row(19, W(3).Over(4))}),
      Did(0x2026, {Row(20, B(3).ShiftMask(1, 0x03))}),
      Did(0x2027, {Row(21, B(3).ShiftMask(1, 0x03))}),
      Did(0x2028, {Row(22, B(3).ShiftMask(1, 0x03))}),
      Did(0x202D, {Row(23, Bit(3, 0))}),
      Did(0x202E, {Row(24, W(3).Over(800))}),
      Did(0x2030, {Row(25, W(3).Over(50))}),
      Did(0x2031, {Row(26, W(3).Over(50))}),
      Did(0x2033, {Row(27, W(3).Over(100))}),
      Did(0x2035, {Row(28, B(3))}),
      Did(0x2036, {Row(29, B(3))}),
      Did(0x2037, {Row(30, W(3).Over(32).Add(-12800))}),
      Did(0x2039, {Row(31, W(3))}),
      Did(0x203A, {Row(32, Bit(3, 0))}),
      Did(0x203B, {Row(33, Bit(3, 0))}),
      Did(0x203C, {Row(34, Bit(3, 0))}),
      Did(0x203D, {Row(35, Bit(3, 0))}),
      Did(0x203E, {Row(36, Bit(3, 0))}),
      Did(0x203F, {Row(37, Bit(3, 0))}),
      Did(0x2041, {Row(38, Bit(3, 0))}),
      Did(0x2042, {Row(39, Bit(3, 0))}),
      Did(0x2043, {Row(40, Bit(3, 0))}),
      Did(0x2044, {Row(41, W(3).Over(800))}),
      Did(0x2046, {Row(42, B(3).ShiftMask(1, 0x03))}),
      Did(0x2047, {Row(43, Bit(3, 0))}),
      Did(0x2048, {Row(44, B(3).ShiftMask(2, 0x07))}),
      Did(0x2049, {Row(45, Bit(3, 0))}),
      Did(0x204B, {Row(46, B(3).ShiftMask(2, 0x07))}),
      Did(0x204C, {Row(47, B(3).ShiftMask(2, 0x07))}),
      Did(0x2051, {Row(48, Bit(3, 0))}),
      Did(0x2057, {Row(49, W(3).Times(10))}),
      Did(0x205A, {Row(50, B(3))}),
      Did(0x205B, {Row(51, Bit(3, 0))}),
      Did(0x205C, {Row(52, B(3).ShiftMask(1, 0x03))}),
      Did(0x205D, {Row(53, Bit(3, 0))}),
      Did(0x205F, {Row(54, W(3).Over(4))}),
      Did(0x2061, {Row(55, W(3).Over(32).Add(-12800))}),
      Did(0x2062, {Row(56, W(3).Over(32).Add(-12800))}),
      Did(0x2063, {Row(57, W(3).Over(32).Add(-12800))}),
      Did(0x2064, {Row(58, W(3).Over(32).Add(-12800))}),
      Did(0x2065, {Row(59, W(3).Over(32).Add(-12800))}),
      Did(0x2066, {Row(60, W(3).Over(32))}),
      Did(0x2067, {Row(61, W(3).Over(32))}),
      Did(0x2068, {Row(62, W(3).Over(32))}),
      Did(0x2069, {Row(63, W(3).Over(32))}),
      Did(0x206D, {Row(64, Bit(3, 0))}),
      Did(0x206E, {Row(65, Bit(3, 0))}),
      Did(0x206F, {Row(66, B(3))}),
      Did(0x2070, {Row(67, Bit(3, 0))}),
      Did(0x2071, {Row(68, B(3))}),
      Did(0x2072, {Row(69, B(3))}),
      Did(0x2074, {Row(70, Bit(3, 0))}),
      Did(0x2075, {Row(71, Bit(3, 0))}),
      Did(0x2076, {Row(72, Bit(3, 0))}),
      Did(0x2077, {Row(73, Bit(3, 0))}),
      Did(0x207A, {Row(74, B(3))}),
      Did(0x207B, {Row(75, B(3))}),
      Did(0x207C, {Row(76, B(3))}),
      Did(0x207D, {Row(77, B(3))}),
      Did(0x207E, {Row(78, B(3))}),
      Did(0x207F, {Row(79, Bit(3, 0))}),
      Did(0x2081, {Row(80, Bit(3, 0))}),
      Did(0x2082, {Row(81, Bit(3, 0))}),
      Did(0x2083, {Row(82, Bit(3, 0))}),
      Did(0x2084, {Row(83, Bit(3, 0))}),
      Did(0x2085, {Row(84, Bit(3, 0))}),
      Did(0x2087, {Row(85, Bit(3, 0))}),
      Did(0x2088, {Row(86, Bit(3, 0))}),
      Did(0x2089, {Row(87, Bit(3, 0))}),
      Did(0x2090, {Row(88, B(3))}),
      Did(0x2091, {Row(89, B(3))}),
      Did(0x2092, {Row(90, Bit(3, 0))}),
      Did(0x2093, {Row(91, B(3).ShiftMask(1, 0x03))}),
      Did(0x2094, {Row(92, Bit(3, 0))}),
      Did(0x2095, {Row(93, Bit(3, 0))}),
      Did(0x2096, {Row(94, B(3).ShiftMask(1, 0x03))}),
      Did(0x2097, {Row(95, B(3).ShiftMask(1, 0x03))}),
      Did(0x2098, {Row(96, W(3).Over(4))}),
      Did(0x2099, {Row(97, B(3).Over(2.55L))}),
      Did(0x209A, {Row(98, W(3).Over(32).Add(-32768))}),
      Did(0x209B, {Row(99, Bit(3, 0))}),
      Did(0x209D, {Row(100, B(3))}),
      Did(0x2101, {Row(101, B(3))}),
      Did(0x2102, Run(102, {Triple(12), Triple(9), Triple(6), Triple(3)})),
      Did(0x2104, Run(110, {W(9), W(7), W(5), W(3)})),
      Did(0x2105, {Row(114, B(3).ShiftMask(2, 0x07))}),
      Did(0x2106, {Row(115, B(3).ShiftMask(2, 0x07))}),
      Did(0x2107, {Row(116, Triple(3))}),
      Did(0x2108, {Row(117, Triple(3))}),
      Did(0x2109, {Row(118, W(3))}),
      Did(0x210A, {Row(119, W(3))}),
      Did(0x210B, {Row(120, W(3).Over(65535))}),
      Did(0x210C, {Row(121, W(3).Over(65535))}),
      Did(0x210F, {Row(124, B(3).ShiftMask(1, 0x03))}),
      Did(0x2110, {Row(125, Triple(3))}),
      Did(0x2111, {Row(126, Bit(3, 0))}),
      Did(0x2112, {Row(127, Bit(3, 0))}),
      Did(0x2113, {Row(128, W(3).Over(10).Add(-2730))}),
      Did(0x2114, {Row(129, Bit(3, 0))}),
      Did(0x2115, {Row(130, Bit(3, 0))}),
      Did(0x211D, {Row(131, Bit(3, 0))}),
      Did(0x211E, {Row(132, Bit(3, 0))}),
      Did(0x2141, {Row(133, W(3))}),
      Did(0x2142, {Row(134, Bit(3, 0))}),
      Did(0x2143, {Row(135, W(3))}),
      Did(0x2144, {Row(136, W(3))}),
      Did(0x2145, {Row(137, W(3))}),
      Did(0x2146, {Row(138, W(3))}),
      Did(0x2147, {Row(139, B(3).ShiftMask(1, 0x03))}),
      Did(0x2154, {Row(148, W(3))}),
      Did(0x2155, {Row(149, W(3))}),
      Did(0x2156, {Row(150, B(3).ShiftMask(2, 0x07))}),
      Did(0x2157, {Row(151, W(3).Over(4))}),
      Did(0x215A, {Row(154, W(3))}),
      Did(0x215B, {Row(155, Bit(3, 0))}),
      Did(0x215C, {Row(156, W(3).Minus(32768))}),
      Did(0x215D, {Row(157, W(3).Minus(32768))}),
      Did(0x215E, {Row(158, Triple(3).Over(3.6L))}),
      Did(0x215F, {Row(159, Bit(3, 0))}),
      Did(0x2161, {Row(160, Bit(3, 0))}),
      Did(0x2162, {Row(161, W(3))}),
      Did(0x2163, {Row(162, W(3).Over(50))}),
      Did(0x2187, {Row(163, Bit(3, 0))}),
      Did(0x2188, {Row(164, Bit(3, 0))}),
      Did(0x2190, {Row(165, B(3))}),
      Did(0x2201, {Row(166, W(3))}),
      Did(0x2202, {Row(167, W(3))}),
      Did(0x2221, {Row(168, Bit(3, 0))}),
      Did(0x2222, {Row(169, Bit(3, 0))}),
      Did(0x2223, {Row(170, Bit(3, 0))}),
      Did(0x2224, {Row(171, Bit(3, 0))}),
      Did(0x2225, {Row(172, Bit(3, 0))}),
      Did(0x2226, {Row(173, Bit(3, 0))}),
      Did(0x2227, {Row(174, Bit(3, 0))}),
      Did(0x2228, {Row(175, Bit(3, 0))}),
      Did(0x2229, {Row(176, Bit(3, 0))}),
      Did(0x222A, {Row(177, W(3).Over(10))}),
      Did(0x222C, {Row(178, B(3).ShiftMask(1, 0x03))}),
      Did(0x222D, {Row(179, B(3).ShiftMask(1, 0x03))}),
      Did(0x222E, {Row(180, B(3).ShiftMask(1, 0x03))}),
      Did(0x2241, {Row(181, Bit(3, 0))}),
      Did(0x2242, {Row(182, W(3).Over(50))}),
      Did(0x2243, {Row(183, W(3).Over(50))}),
      Did(0x2244, {Row(184, W(3).Over(50))}),
      Did(0x2245, {Row(185, W(3).Over(50))}),
      Did(0x2401, {Row(186, W(3))}),
      Did(0x2402, {Row(187, W(3))}),
      Did(0x240B, {Row(188, W(3))}),
      Did(0x2414, {Row(189, W(3).Over(20))}),
      Did(0x2415, {Row(190, W(3).Over(20))}),
      Did(0x2416, {Row(191, W(3).Over(20))}),
      Did(0x2418, {Row(192, W(3))}),
      Did(0x2419, {Row(193, W(3))}),
      Did(0x242F, {Row(194, W(3).Over(20))}),
      Did(0x243F, {Row(195, W(3).Over(10).Add(-2730))}),
      Did(0x2448, {Row(196, W(3))}),
      Did(0x2449, {Row(197, W(3))}),
      Did(0x244A, {Row(198, W(3))}),
      Did(0x244B, {Row(199, B(3).Over(2.5499L))}),
      Did(0x244C, {Row(200, B(3).Over(2.5499L))}),
      Did(0x244D, {Row(201, W(3).Over(10).Add(-2730))}),
      Did(0x2457, {Row(202, W(3).Over(20))}),
      Did(0x2458, {Row(203, W(3).Over(20))}),
      Did(0x2459, {Row(204, W(3).Over(20))}),
      Did(0x245A, {Row(205, W(3).Over(20))}),
      Did(0x245B, {Row(206, W(3).Over(20))}),
      Did(0x245C, {Row(207, W(3).Over(20))}),
      Did(0x245D, {Row(208, Bit(3, 0))}),
      Did(0x245E, {Row(209, W(3).Over(16384))}),
      Did(0x246F, {Row(210, Triple(3).Scale(0.01L).Add(-83886.08L))}),
      Did(0x2493, {Row(211, B(3).ShiftMask(1, 0x03))}),
      Did(0x2494, {Row(212, B(3).ShiftMask(1, 0x03))}),
      Did(0x24BF, {Row(213, Bit(3, 0))}),
      Did(0x24C1, {Row(214, W(3))}),
      Did(0x24C3, {Row(215, W(3).Over(655.35L).Add(-32767))}),
      Did(0x24C4, {Row(216, W(3))}),
      Did(0x24C5,
          Run(217, {W(35).Over(16777228.603L), W(33).Over(16777228.603L), W(31).Over(16777228.603L),
                    W(29).Over(16777228.603L), W(27).Over(16777228.603L), W(25).Over(16777228.603L),
                    W(23).Over(16777228.603L), W(21).Over(16777228.603L), W(19).Over(16777228.603L),
                    W(17).Over(16777228.603L), W(15).Over(16777228.603L), W(13).Over(16777228.603L),
                    W(11).Over(16777228.603L), W(9).Over(16777228.603L), W(7).Over(16777228.603L),
                    W(5).Over(16777228.603L), W(3).Over(16777228.603L)})),
      Did(0x24C9, {Row(234, W(3).Over(20))}),
      Did(0x24D7, {Row(235, W(3))}),
      Did(0x24E1, {Row(236, W(3))}),
      Did(0x24E5, {Row(237, B(3).Over(2.55L))}),
      Did(0x2501, {Row(238, Bit(3, 0))}),
      Did(0x2502, {Row(239, W(3))}),
      Did(0x2503, {Row(240, Bit(3, 0))}),
      Did(0x2504, {Row(241, W(3))}),
      Did(0x2505, {Row(242, W(3))}),
      Did(0x2506, {Row(243, B(3).ShiftMask(1, 0x03))}),
      Did(0x2507, {Row(244, B(3).ShiftMask(1, 0x03))}),
      Did(0x2804, {Row(245, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x2807, {Row(246, B(3).Over(2.666L).Add(-63))}),
      Did(0x281B, {Row(247, Bit(3, 0))}),
      Did(0x281C, {Row(248, Bit(3, 0))}),
      Did(0x2822, {Row(249, W(3).Over(655.35L))}),
      Did(0x2841, {Row(250, W(3))}),
      Did(0x2842, {Row(251, W(3))}),
      Did(0x2843, {Row(252, W(3))}),
      Did(0x2844, {Row(253, W(3))}),
      Did(0x2847, {Row(254, W(3))}),
      Did(0x2848, {Row(255, W(3))}),
      Did(0x2849, {Row(256, W(3))}),
      Did(0x284A, {Row(257, W(3))}),
      Did(0x284D, {Row(258, B(3))}),
      Did(0x284E, {Row(259, B(3))}),
      Did(0x2850, {Row(260, W(3).Over(98304.251L).Add(65535.167L))}),
      Did(0x2851, {Row(261, B(3).Over(384).Add(256))}),
      Did(0x2852, {Row(262, B(3).Times(4).Add(-512))}),
      Did(0x2854, {Row(263, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x2855, {Row(264, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x2856, {Row(265, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x2857, {Row(266, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x285A, {Row(267, B(3).Times(3))}),
      Did(0x285B, {Row(268, B(3).Times(3))}),
      Did(0x285C, {Row(269, B(3).Times(3))}),
      Did(0x285D, {Row(270, B(3).Times(3))}),
      Did(0x2861, {Row(271, Bit(3, 0))}),
      Did(0x2862, {Row(272, Bit(3, 0))}),
      Did(0x2866, {Row(273, Bit(3, 0))}),
      Did(0x2867, {Row(274, W(3))}),
      Did(0x2869, {Row(275, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x286A, {Row(276, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x286B, {Row(277, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x286C, {Row(278, Triple(3).ShiftMask(17, 0x1FFFF).Times(4))}),
      Did(0x286D, {Row(279, B(3).Times(3))}),
      Did(0x286E, {Row(280, B(3).Times(3))}),
      Did(0x286F, {Row(281, B(3).Times(3))}),
      Did(0x2870, {Row(282, B(3).Times(3))}),
      Did(0x2872, {Row(283, W(3).Over(1000))}),
      Did(0x2873, {Row(284, W(3).Over(98304.251L).Add(65535.167L))}),
      Did(0x2874, {Row(285, W(3))}),
      Did(0x2C03, {Row(286, B(3).ShiftMask(2, 0x07))}),
      Did(0x2C04, {Row(287, B(3).ShiftMask(2, 0x07))}),
      Did(0x2C2C, {Row(288, Bit(3, 0))}),
  };
  return blocks;
}

// An empty or all-skipped list of answer 59 shows no line: the shown list is emptied.
constexpr AnswerRoute Ems3130CanRoutes[] = {{0x62, ReadRowBlocks},
                                            {0x59, ListCodes59NoEmptyLine}};

// The EMS3132 v.2: fourteen answers 61 A2 .. 61 AF, rows 0-427.
const std::vector<RowBlock>& Ems3132V2Blocks() {
  // Row numbers run on from one answer to the next without a gap. Each AddRun states its first
  // row, which must be the previous start plus the number of rows the previous run filled;
  // otherwise rows overlap or stay empty.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    std::vector<RowFormula> a2;
    // Rows 0-9. The first argument of Bit is the byte and the second the bit, from 0 to 7. Row 8
    // has an offset: b19 = 0 gives -100, 50 gives 0 and 255 gives 410.
    AddRun(a2, 0,
           {Bit(5, 2), Bit(4, 1), B(18), Bit(6, 7), Bit(5, 3), Bit(6, 2), Bit(2, 1), Bit(6, 1),
            B(19).Times(2).Add(-100), Bit(3, 1)});
    // Bytes(2, 5) stands for four rows, one for each of bytes 2 to 5. The seven entries therefore
    // fill ten rows, 10-19, and the next run starts at 20.
    AddRun(a2, 10, {Bit(3, 7), Bit(3, 5), Bit(4, 5), Bit(3, 2), B(6), Bytes(2, 5), B(8)});
    AddRun(a2, 20,
           {B(7), Bit(2, 7), Bit(2, 0), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0), Bit(2, 3),
            Bit(6, 6), B(12).Scale(0.4L)});
    // Rows 30-39. Row 34 uses the scale that b5 has in answer A9: a byte of 240 gives 888 + 103 =
    // 991.
    AddRun(a2, 30,
           {Bit(2, 5), Bit(2, 6), Bit(3, 3), Bit(5, 7), B(11).Scale(3.7L).Add(103), Bit(6, 3), W(9),
            Bit(4, 7), Bit(4, 6), Bit(2, 2)});
    // Rows 40-45. Rows 41 and 42 run from -40 through 0 at a byte of 64 up to 119.375 at 255. Row
    // 43 starts at 8, so b17 = 125 gives 4 + 8 = 12.
    AddRun(a2, 40,
           {Bit(4, 0), B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40),
            B(17).Scale(0.032L).Add(8), B(13).Scale(9.76L), B(14).Scale(9.76L)});
    // The formulas are moved out of a2 here, so each run for this answer has to be added before
    // this line. The same holds for the other answers below.
    list.push_back(Local(0xA2, std::move(a2)));

    std::vector<RowFormula> a3;
    AddRun(a3, 46, {B(6), Bytes(2, 5), B(8), B(10), B(7), B(9), B(15).Scale(0.2L)});
    // Rows 56-58. Row 56 multiplies its byte by 20, so b14 = 45 gives 900.
    AddRun(a3, 56, {B(14).Times(20), W(11), B(13)});
    list.push_back(Local(0xA3, std::move(a3)));

    std::vector<RowFormula> a4;
    AddRun(a4, 59,
           {B(17).Scale(0.375L).Add(-23.625L), B(5), B(6), Bytes(2, 4), Bit(3, 7), Bit(3, 3),
            Bit(3, 4), Bit(4, 2)});
    AddRun(a4, 69,
           {Bit(4, 3), Bit(3, 6), Bit(2, 3), Bit(2, 6), Bit(2, 7), Bit(4, 5), Bit(3, 1), Bit(2, 1),
            Bit(2, 0), Bit(2, 2)});
    // Rows 79-88. The last one multiplies the word at 15 by 4 and divides by 1000, so a word of
    // 1000 gives 4.
    AddRun(a4, 79,
           {B(14), B(11), B(10), B(8), B(9), B(7), Bit(2, 5), Bit(2, 4), W(12),
            W(15).Times(4).Over(1000)});
    list.push_back(Local(0xA4, std::move(a4)));

    std::vector<RowFormula> a5;
    // Rows 89-98. Answers A4 to A7 share a sequence: bytes 5, 6, 2 to 4, then 14, 11, 10, 8, 9 and
    // 7. Each answer writes it to rows of its own, so a value read from A5 does not replace the
    // one read from A4.
    AddRun(a5, 89, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a5, 99, {B(7), W(12)});
    list.push_back(Local(0xA5, std::move(a5)));

    std::vector<RowFormula> a6;
    AddRun(a6, 101, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 111, {B(9), B(7), B(16), W(12), B(17).Scale(9.76L), B(18).Scale(9.76L)});
    list.push_back(Local(0xA6, std::move(a6)));

    std::vector<RowFormula> a7;
    AddRun(a7, 117, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    // Rows 127-131. The factor 0.392 brings a full byte to 99.96.
    AddRun(a7, 127, {B(7), B(18), B(15).Scale(0.392L), W(16), W(12)});
    list.push_back(Local(0xA7, std::move(a7)));

    std::vector<RowFormula> a8;
    // Rows 132-141. Bytes 4 and 5 come before bytes 2 and 3, and Bytes(6, 8) adds three rows,
    // which makes ten out of eight entries.
    AddRun(a8, 132, {B(4), B(5), B(2), B(3), Bytes(6, 8), Bit(9, 7), Bit(9, 5), Bit(9, 4)});
    AddRun(a8, 142, {Bit(9, 7), Bit(9, 6)});
    list.push_back(Local(0xA8, std::move(a8)));

    std::vector<RowFormula> a9;
    // Rows 144-153. The words at 16, 18 and 20 are read as signed, those at 22, 24 and 2 as
    // unsigned. Row 151 falls as its byte rises: b13 = 0 gives 1043.5, and 100 gives 1043.5 - 370
    // = 673.5.
    AddRun(a9, 144,
           {SW(16), SW(18), SW(20), W(22), W(24), B(14), B(6).Scale(0.4L),
            B(13).Scale(3.7L).SubtractedFrom(1043.5L), B(5).Scale(3.7L).Add(103), W(2)});
    AddRun(a9, 154,
           {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40), B(4).Scale(0.032L).Add(8),
            B(9).Scale(9.76L), B(10).Scale(9.76L), B(12), B(15).Scale(0.375L), B(11)});
    list.push_back(Local(0xA9, std::move(a9)));

    std::vector<RowFormula> aa;
    // Rows 162-171. The 0.004 on the word at 7 equals the 2/500 used for the same word in the
    // first-version table. Row 171 turns b14 into a fraction from 0 to 1.
    AddRun(aa, 162, {B(9).Scale(0.375L).Add(-23.625L),
                     B(10),
                     W(12).Over(100),
                     B(4),
                     B(6),
                     B(5),
                     B(11),
                     W(2),
                     W(7).Scale(0.004L),
                     B(14).Over(255)});
    list.push_back(Local(0xAA, std::move(aa)));

    std::vector<RowFormula> ab;
    AddRun(ab, 172, {B(9).Times(16),
                     B(6),
                     B(11),
                     B(10),
                     B(8).Scale(0.392L),
                     W(4),
                     W(2),
                     SB255(7).Scale(0.392L)});
    list.push_back(Local(0xAB, std::move(ab)));

    std::vector<RowFormula> ac;
    // Rows 180-189. Bits(2, 7, 4) stands for bits 7, 6, 5 and 4 of byte 2, one row each with both
    // ends included. With four rows from Bytes(2, 5) and two single bits the run makes ten.
    AddRun(ac, 180, {Bytes(2, 5), Bit(4, 7), Bits(2, 7, 4), Bit(3, 7)});
    AddRun(ac, 190,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(5, 6), Bit(3, 5), Bit(3, 6), Bit(4, 5),
            Bit(5, 7), Bit(3, 4)});
    AddRun(ac, 200, {Bit(3, 3), Bit(3, 0), Bit(3, 1), Bit(2, 3), Bit(2, 2), Bit(4, 0)});
    list.push_back(Local(0xAC, std::move(ac)));

    std::vector<RowFormula> ad;
    AddRun(ad, 206,
           {B(17), W(22), W(10), Bit(9, 1), Bit(9, 5), Bit(9, 4), Bit(9, 0), Bit(9, 6), Bit(9, 2),
            Bit(9, 7)});
    AddRun(ad, 216, {Bit(5, 6), Bit(2, 6), Bit(5, 4)});
    AddRun(
        ad, 219,
        {Bit(2, 4), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5), Bit(2, 0), Bit(2, 1), Bytes(2, 4)});
    AddRun(ad, 229, {B(5), B(9), B(8), B(6), B(7), Bits(3, 7, 4), B(19)});
    // Rows 239-248. The order of the two bit numbers gives the direction: Bits(8, 6, 4) goes down
    // from bit 6 and Bits(8, 0, 2) goes up from bit 0, three rows each. Exchanging the ends would
    // keep the count but reverse the rows.
    AddRun(ad, 239, {SB255(15), SB255(16), SB255(14), Bits(8, 6, 4), Bits(8, 0, 2), Bit(8, 7)});
    AddRun(ad, 249, {Bits(6, 6, 4), Bits(6, 0, 2), Bit(6, 7), Bits(7, 6, 4)});
    // Rows 259-268. Row 263 multiplies b13 by 16 before dividing by 1000, so a byte of 250 gives
    // 4.
    AddRun(ad, 259,
           {Bits(7, 0, 2), Bit(7, 7), B(13).Times(16).Over(1000), Bit(4, 6), Bit(4, 4), Bit(4, 7),
            Bit(4, 5), Bit(4, 0)});
    AddRun(ad, 269,
           {Bit(4, 1), B(20).Scale(0.1664L), B(21).Scale(0.1664L), Bit(2, 3), B(18),
            B(12).Scale(0.39L)});
    list.push_back(Local(0xAD, std::move(ad)));

    std::vector<RowFormula> ae;
    AddRun(
        ae, 275,
        {B(2), B(6), B(4), B(5), Bit(4, 1), Bit(4, 5), Bit(4, 6), Bit(2, 7), Bit(2, 3), Bit(2, 5)});
    AddRun(ae, 285,
           {Bit(2, 4), Bit(2, 2), Bit(2, 1), Bit(2, 6), Bit(2, 0), Bit(6, 4), Bit(6, 6), Bit(6, 7),
            Bit(6, 5), Bit(4, 7)});
    // Rows 295-304. Two groups of three bits and four single bits make the ten rows, though only
    // six entries are written.
    AddRun(ae, 295, {Bits(5, 6, 4), Bit(5, 0), Bit(5, 1), Bit(5, 7), Bits(4, 2, 4), Bit(3, 2)});
    AddRun(ae, 305,
           {Bit(3, 1), Bit(3, 4), Bit(7, 7), Bit(3, 3), Bits(3, 5, 7), Bit(3, 0), Bit(7, 5),
            Bit(7, 6)});
    AddRun(ae, 315, {B(3), B(7), Bit(4, 0)});
    list.push_back(Local(0xAE, std::move(ae)));

    std::vector<RowFormula> af;
    // Answer AF is read as three interleaved series of bytes, each with a step of three: 4 to 22,
    // 3 to 21 and 2 to 20. Rows 318-346 take single bits from the first series. The bits of the
    // other two come after the rows that show whole bytes.
    AddRun(af, 318,
           {Bit(16, 6), Bit(16, 5), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(10, 7), Bit(7, 1),
            Bit(7, 6), Bit(7, 4), Bit(7, 7)});
    AddRun(af, 328,
           {Bit(7, 5), Bit(10, 5), Bit(10, 6), Bit(19, 3), Bit(19, 4), Bit(19, 2), Bit(19, 5),
            Bit(19, 6), Bit(4, 1), Bit(4, 4)});
    // Rows 338-347. Bits(13, 7, 2) fills six rows, 340-345. B(4) in row 347 already belongs to the
    // whole-byte rows, which go on in the next run.
    AddRun(af, 338, {Bit(19, 7), Bit(19, 1), Bits(13, 7, 2), Bit(22, 7), B(4)});
    // With row 347 before them, rows 348-353 finish bytes 4 to 22 in steps of three. Rows 354-360
    // hold bytes 3 to 21 and rows 361-367 bytes 2 to 20, so each of bytes 2-22 appears whole
    // exactly once.
    AddRun(af, 348, {B(7), B(10), B(13), B(16), B(19), B(22), B(3), B(6), B(9), B(12)});
    AddRun(af, 358, {B(15), B(18), B(21), B(2), B(5), B(8), B(11), B(14), B(17), B(20)});
    // Rows 368-397, in this run and the next two, take single bits from the series of bytes 3, 6,
    // 9 and so on to 21.
    AddRun(af, 368,
           {Bit(18, 2), Bit(18, 3), Bit(18, 1), Bit(21, 7), Bit(6, 6), Bit(3, 1), Bit(3, 5),
            Bit(3, 2), Bit(3, 3), Bit(6, 4)});
    AddRun(af, 378,
           {Bit(6, 7), Bit(6, 5), Bit(9, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4),
            Bit(3, 4), Bit(9, 7), Bit(9, 6)});
    AddRun(af, 388,
           {Bit(15, 5), Bit(18, 4), Bit(18, 7), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3),
            Bit(12, 2), Bit(18, 6), Bit(6, 1)});
    // Rows 398-427, from here to the end of the answer, take their bits from bytes 2, 5, 8, 11,
    // 14, 17 and 20.
    AddRun(af, 398,
           {Bit(5, 6), Bit(17, 4), Bit(17, 2), Bit(17, 3), Bit(17, 1), Bit(5, 5), Bit(2, 1),
            Bit(5, 4), Bit(5, 7), Bit(2, 5)});
    AddRun(af, 408,
           {Bit(2, 2), Bit(2, 3), Bit(8, 5), Bit(2, 4), Bits(11, 7, 4), Bit(17, 5), Bit(14, 6)});
    AddRun(af, 418,
           {Bit(8, 7), Bit(8, 6), Bit(17, 7), Bit(14, 5), Bit(11, 3), Bit(11, 2), Bit(17, 6),
            Bit(5, 1), Bit(17, 0), Bit(20, 7)});
    list.push_back(Local(0xAF, std::move(af)));
    return list;
  }();
  return blocks;
}

// The EMS3134 v.2: the same fourteen answers, rows 0-495.
const std::vector<RowBlock>& Ems3134V2Blocks() {
  // This table is written out in full instead of extending the EMS3132 v.2 table, because the same
  // byte often lands on another row or has another factor. Byte 12 of A2, for one, is scaled by
  // 0.4 there and by 0.4686 here. A change in one table does not reach the other.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    std::vector<RowFormula> a2;
    AddRun(a2, 0,
           {Bit(5, 2), B(18), Bit(6, 7), Bit(5, 3), Bit(23, 1), Bit(22, 1),
            B(19).Times(2).Add(-100), Bit(3, 7), Bit(3, 6), Bit(4, 5)});
    // Rows 10-19. Bytes 22 and 23 stand among bytes 2 to 6, so the bytes are named singly here
    // instead of through one Bytes range.
    AddRun(a2, 10, {B(6), B(22), B(2), B(3), B(23), B(4), B(5), B(8), B(7), Bit(23, 6)});
    AddRun(a2, 20,
           {Bit(2, 7), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0), Bit(3, 5), Bit(3, 4), Bit(3, 2),
            Bit(3, 1), Bit(2, 3)});
    AddRun(a2, 30,
           {Bit(2, 0), Bit(2, 5), Bit(6, 6), Bit(2, 1), Bit(2, 6), Bit(2, 4), B(20).Scale(0.4L),
            B(21).Scale(0.4L), B(12).Scale(0.4686L), Bit(3, 3)});
    AddRun(a2, 40,
           {Bit(5, 7), B(11).Scale(3.7L).Add(103), Bit(6, 3), W(9), Bit(4, 7), Bit(4, 6),
            Bit(22, 0), Bit(2, 2), Bit(4, 0), B(16).Scale(0.625L).Add(-40)});
    // Rows 50-59. Bits(4, 4, 2) means bits 4, 3 and 2 of byte 4; the first number is the byte,
    // although it equals the first bit here. It fills rows 55-57.
    AddRun(a2, 50,
           {B(15).Scale(0.625L).Add(-40), B(17).Scale(0.032L).Add(8), B(13).Scale(9.76L),
            B(14).Scale(9.76L), Bit(23, 0), Bits(4, 4, 2), Bit(22, 3), Bit(22, 2)});
    AddRun(a2, 60, {Bit(22, 4), Bit(22, 5), Bit(5, 6), Bit(5, 5), Bit(5, 4), Bit(5, 1), Bit(5, 0)});
    list.push_back(Local(0xA2, std::move(a2)));

    std::vector<RowFormula> a3;
    AddRun(a3, 67, {B(6), B(17), B(2), B(3), B(18), B(4), B(5), B(8), B(10), B(7)});
    // Rows 77-83. Row 81 brings a full byte to 255 * 0.0196 = 4.998.
    AddRun(a3, 77,
           {B(9), B(15).Scale(0.2L), B(14).Times(20), W(11), B(16).Scale(0.0196L), B(13),
            Bit(18, 7)});
    list.push_back(Local(0xA3, std::move(a3)));

    std::vector<RowFormula> a4;
    AddRun(a4, 84,
           {B(17).Scale(0.375L).Add(-23.625L), B(5), B(6), Bytes(2, 4), Bit(3, 3), Bit(3, 4),
            Bit(4, 2), Bit(4, 3)});
    AddRun(a4, 94,
           {Bit(3, 6), Bit(3, 0), Bit(2, 6), Bit(2, 7), Bit(3, 1), Bit(2, 1), Bit(2, 0), B(14),
            B(11), B(10)});
    AddRun(a4, 104,
           {B(8), B(9), B(7), Bit(2, 5), Bit(2, 4), W(12), W(15).Times(4).Over(1000), Bit(2, 2)});
    list.push_back(Local(0xA4, std::move(a4)));

    std::vector<RowFormula> a5;
    AddRun(a5, 112, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    // Rows 122-131. Byte 15, shown whole in row 112, is taken apart here into its eight bits, with
    // bits 6 and 7 first and bit 2 ahead of bits 5 to 3.
    AddRun(
        a5, 122,
        {B(9), B(7), Bit(15, 6), Bit(15, 7), Bit(15, 2), Bits(15, 5, 3), Bit(15, 1), Bit(15, 0)});
    // Rows 132-138. Dividing by 2.55 makes a byte of 255 into 100, and row 138 does the same for a
    // word: 65535 * 100 / 65535 = 100. Row 136 divides by 1024, so a word of 2048 gives 2.
    AddRun(a5, 132, {W(12),
                     W(17),
                     B(17).Over(2.55L),
                     B(19).Over(2.55L),
                     W(20).Over(1024),
                     Bit(4, 5),
                     W(22).Times(100).Over(65535)});
    list.push_back(Local(0xA5, std::move(a5)));

    std::vector<RowFormula> a6;
    AddRun(a6, 139,
           {B(24).Scale(0.3906L), B(25).Scale(0.3906L), B(22).Scale(0.0196L), B(23).Scale(0.4686L),
            B(21), B(5), B(6), Bytes(2, 4)});
    AddRun(a6, 149,
           {B(14), B(11), B(10), B(8), B(9), B(7), B(15).Scale(0.39L), B(19).Scale(0.39L),
            B(20).Scale(0.39L), B(16)});
    AddRun(a6, 159, {W(12), B(17).Scale(9.76L), B(18).Scale(9.76L)});
    list.push_back(Local(0xA6, std::move(a6)));

    std::vector<RowFormula> a7;
    // Rows 162-171. The shared sequence of bytes is interrupted here: byte 22 stands between bytes
    // 11 and 10, and byte 21 opens the next run before byte 8.
    AddRun(a7, 162, {W(19).Scale(0.0018L), B(5), B(6), Bytes(2, 4), B(14), B(11), B(22), B(10)});
    AddRun(a7, 172,
           {B(21), B(8), B(9), B(7), B(15).Scale(0.392L), W(16), W(12), Bit(4, 7), Bit(4, 6),
            Bit(4, 4)});
    list.push_back(Local(0xA7, std::move(a7)));

    std::vector<RowFormula> a8;
    AddRun(a8, 182, {B(10), B(4), B(5), B(11), B(2), B(3), Bytes(6, 9)});
    // Rows 192-201. The five words and the last byte are centred scales: 0 gives -50, and the full
    // value gives about 50, from 65535 * 0.001526 - 50 = 50.006 or 255 * 0.39215 - 50 = 49.998.
    AddRun(a8, 192,
           {Bit(9, 5), Bit(9, 4), Bit(9, 7), Bit(9, 6), W(12).Scale(0.001526L).Add(-50),
            W(14).Scale(0.001526L).Add(-50), W(16).Scale(0.001526L).Add(-50),
            W(18).Scale(0.001526L).Add(-50), W(20).Scale(0.001526L).Add(-50),
            B(22).Scale(0.39215L).Add(-50)});
    list.push_back(Local(0xA8, std::move(a8)));

    std::vector<RowFormula> a9;
    // Rows 202-211. Only bit 7 of byte 13 is shown, in row 208, where the EMS3132 v.2 computes a
    // value from the whole byte. Byte 12 differs in the same way in row 217.
    AddRun(a9, 202,
           {SW(16), SW(18), SW(20), W(22), W(24), B(14), Bit(13, 7), B(6).Scale(0.4686L),
            B(5).Scale(3.7L).Add(103), W(2)});
    AddRun(a9, 212,
           {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40), B(4).Scale(0.032L).Add(8),
            B(9).Scale(9.76L), B(10).Scale(9.76L), Bit(12, 7), B(15).Scale(0.375L), B(11)});
    list.push_back(Local(0xA9, std::move(a9)));

    std::vector<RowFormula> aa;
    // Rows 220-229. Row 225 multiplies its word by 256 and divides by 3.6, so a word of 9 gives
    // 2304 / 3.6 = 640.
    AddRun(aa, 220,
           {SW(21).Scale(0.06L), B(6), B(5), B(9).Scale(0.375L).Add(-23.625L), B(20).Scale(0.3906L),
            W(18).Times(256).Over(3.6L), W(12).Over(100), B(4), B(24), B(23)});
    // Rows 230-239. Bytes 24 and 23 appear whole in rows 228 and 229, and their two top bits are
    // shown again here as separate rows.
    AddRun(aa, 230,
           {Bit(24, 7), Bit(24, 6), Bit(23, 7), Bit(23, 6), B(16).Scale(0.4L), B(10).Scale(0.39L),
            B(17).Scale(0.4L), B(14).Scale(0.39L), B(15).Scale(0.39L), B(11)});
    AddRun(aa, 240, {W(2), W(7).Scale(0.004L)});
    list.push_back(Local(0xAA, std::move(aa)));

    std::vector<RowFormula> ab;
    AddRun(ab, 242,
           {B(25), B(12), B(10), B(11), B(9), B(14).Scale(0.3906L), B(23).Scale(0.3906L),
            B(13).Scale(0.3906L), B(22).Scale(0.3906L), B(15).Scale(0.3906L)});
    // Rows 252-261. Neighbouring bytes have slightly different factors, 0.4, 0.39, 0.4686 and
    // 0.392, so a full byte gives 102, 99.45, 119.493 or 99.96.
    AddRun(ab, 252,
           {B(24).Scale(0.3906L), B(16).Scale(0.4L), B(19).Scale(0.39L), B(17).Scale(0.4L),
            B(20).Scale(0.39L), B(18).Scale(0.4686L), B(21).Scale(0.39L), B(8).Scale(0.392L), W(4),
            W(2)});
    AddRun(ab, 262, {Bit(7, 7), Bit(6, 7)});
    list.push_back(Local(0xAB, std::move(ab)));

    std::vector<RowFormula> ac;
    AddRun(ac, 264, {Bytes(2, 5), Bits(2, 7, 4), Bit(3, 7), Bit(5, 1)});
    AddRun(ac, 274,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(3, 6), Bit(4, 5), Bit(3, 4), Bit(3, 3),
            Bit(3, 0), Bit(3, 1)});
    AddRun(ac, 284,
           {Bit(2, 3), Bit(2, 2), Bit(4, 0), Bit(5, 3), Bit(5, 2), Bits(5, 6, 4), Bit(3, 5)});
    list.push_back(Local(0xAC, std::move(ac)));

    std::vector<RowFormula> ad;
    AddRun(ad, 293, {B(17), W(24), W(10)});
    AddRun(
        ad, 296,
        {B(22), Bit(9, 5), Bits(9, 0, 2), Bit(9, 7), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5)});
    AddRun(ad, 306, {Bit(2, 0), Bit(2, 1), Bytes(2, 5), B(9), B(8), B(6), B(7)});
    // This run fills twelve rows, 316-327, unlike the runs of ten around it: four bits, byte 19,
    // three signed bytes, one bit and three more bits. The next start is therefore 328 and has to
    // be counted, not assumed.
    AddRun(ad, 316,
           {Bits(3, 7, 4), B(19), SB255(15), SB255(16), SB255(14), Bit(8, 5), Bits(8, 0, 2)});
    AddRun(ad, 328, {Bit(8, 7), Bit(6, 5), Bits(6, 0, 2), Bit(6, 7), Bit(7, 5), Bits(7, 0, 2)});
    AddRun(ad, 338,
           {Bit(7, 7), B(13).Times(16).Over(1000), B(23).Times(16).Over(1000), Bit(4, 7), Bit(4, 5),
            Bit(4, 0), Bit(4, 1), Bit(2, 3), B(18), B(12).Scale(0.392L)});
    // Rows 348-357. Bits(3, 3, 0) gives the lower four bits of byte 3 in rows 352-355; the upper
    // four are in rows 316-319.
    AddRun(ad, 348,
           {Bit(4, 4), Bit(4, 6), Bit(4, 3), Bit(4, 2), Bits(3, 3, 0), Bit(6, 6), Bit(6, 4)});
    AddRun(ad, 358,
           {Bit(6, 3), Bit(7, 6), Bit(7, 4), Bit(7, 3), Bit(8, 6), Bit(8, 4), Bit(8, 3), Bit(9, 6),
            Bit(9, 4), Bit(9, 3)});
    // A single entry, but eight rows, 368-375, one for each bit of byte 3 from 7 down to 0. This
    // is why AE begins at 376.
    AddRun(ad, 368, {Bits(3, 7, 0)});
    list.push_back(Local(0xAD, std::move(ad)));

    std::vector<RowFormula> ae;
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
    list.push_back(Local(0xAE, std::move(ae)));

    std::vector<RowFormula> af;
    // AF has the same three interleaved byte series as on the EMS3132 v.2, with fewer bits shown
    // from the first. Rows 407-428 take bits from bytes 4, 7, 10 and so on to 22.
    AddRun(af, 407,
           {Bit(7, 6), Bit(7, 4), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(7, 7), Bit(22, 7), Bit(7, 5),
            Bit(13, 7), Bit(13, 6)});
    AddRun(af, 417,
           {Bit(13, 5), Bit(13, 4), Bit(10, 5), Bit(4, 4), Bit(10, 7), Bit(10, 6), Bit(16, 6),
            Bit(13, 3), Bit(13, 2), Bit(19, 4)});
    // Two bits end the first group, then whole bytes start at row 429: bytes 4 to 22 in rows
    // 429-435, 3 to 21 in rows 436-442 and 2 to 20 in rows 443-449, each series with a step of
    // three.
    AddRun(af, 427, {Bit(19, 2), Bit(19, 5), B(4), B(7), B(10), B(13), B(16), B(19), B(22), B(3)});
    AddRun(af, 437, {B(6), B(9), B(12), B(15), B(18), B(21), B(2), B(5), B(8), B(11)});
    // Rows 447-449 finish the whole bytes. From row 450 to row 472 the bits come from the series 3
    // to 21, and from row 473 to the end from the series 2 to 20.
    AddRun(af, 447,
           {B(14), B(17), B(20), Bit(6, 6), Bit(6, 4), Bit(3, 5), Bit(3, 2), Bit(3, 3), Bit(6, 7),
            Bit(21, 7)});
    AddRun(af, 457,
           {Bit(6, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4), Bit(9, 5), Bit(3, 4),
            Bit(9, 7), Bit(9, 6), Bit(18, 4)});
    AddRun(af, 467,
           {Bit(18, 2), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3), Bit(12, 2), Bit(5, 6),
            Bit(17, 4), Bit(17, 2), Bit(20, 7)});
    // Rows 477-486. Four single bits and two groups of three make ten, which leaves nine rows,
    // 487-495, for the last run.
    AddRun(af, 477, {Bit(5, 5), Bit(5, 4), Bit(5, 7), Bit(2, 5), Bits(2, 2, 4), Bits(11, 7, 5)});
    AddRun(af, 487,
           {Bit(11, 4), Bit(8, 5), Bit(17, 5), Bit(14, 6), Bit(8, 7), Bit(8, 6), Bit(11, 3),
            Bit(11, 2), Bit(17, 0)});
    list.push_back(Local(0xAF, std::move(af)));
    return list;
  }();
  return blocks;
}

}  // namespace

// Returns a view of one list holding the five engine entries, types 1600 to 1604, followed by the
// entries of the other Renault groups. The vector is filled completely before the view is made and
// is not changed later, so the view stays valid. The first call also builds the engine tables.
std::span<const RegisteredDecoder> RenaultDecoders() {
  static const std::vector<RegisteredDecoder> decoders = [] {
    std::vector<RegisteredDecoder> list = {
      // Engine controllers.
      {{1600}, "DecodeRenaultEms3132", Ems313xRoutes, Ems3132Blocks()},
      {{1601}, "DecodeRenaultEms3134", Ems313xRoutes, Ems3134Blocks()},
      {{1602}, "DecodeRenaultEms3130Can", Ems3130CanRoutes, Ems3130CanBlocks()},
      {{1603}, "DecodeRenaultEms3132V2", BlocksAndCodes57Routes, Ems3132V2Blocks()},
      {{1604}, "DecodeRenaultEms3134V2", BlocksAndCodes57Routes, Ems3134V2Blocks()},
    };
    // The result is kept in a variable so that begin() and end() belong to the same object. The
    // groups below are added in the same way, each behind the entries already in the list.
    const auto gearboxes = RenaultGearboxDecoders();
    list.insert(list.end(), gearboxes.begin(), gearboxes.end());
    const auto climate = RenaultClimateDecoders();
    list.insert(list.end(), climate.begin(), climate.end());
    const auto chassis = RenaultChassisDecoders();
    list.insert(list.end(), chassis.begin(), chassis.end());
    const auto body = RenaultBodyDecoders();
    list.insert(list.end(), body.begin(), body.end());
    const auto lada = RenaultLadaDecoders();
    list.insert(list.end(), lada.begin(), lada.end());
    return list;
  }();
  return decoders;
}

}  // namespace kovir
