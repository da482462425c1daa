#include "diagnostics/decoders/european/unit_renault.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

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
  static const std::vector<RowBlock> blocks = [] {
    RowBlock a9{0x61, 0xA9, {}};
    auto& r9 = a9.rows;
    // The temperature falls as the byte rises: (255 - b13) * 3.7 + 103.
    AddRun(r9, 0, {B(13).Minus(255).Times(-1).Scale(3.7L).Add(103)});
    AddRun(r9, 1, {B(5).Scale(3.7L).Add(103)});
    // (b4 * 32 / 100 + 80) / 100, as one exact integer over 10000.
    AddRun(r9, 2, {B(4).Plus(250).Times(32).Over(10000)});
    AddRun(r9, 3, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(r9, 5, {W(2)});
    AddRun(r9, 6, {B(9).Scale(9.76L).Over(1000), B(10).Scale(9.76L).Over(1000)});
    AddRun(r9, 8, {B(15).Scale(0.375L)});
    AddRun(r9, 9, {B(6), B(12), B(11), B(14)});
    AddRun(r9, 13, {W(22), W(24), W(28), W(30), W(26)});

    RowBlock aa{0x61, 0xAA, {}};
    auto& ra = aa.rows;
    AddRun(ra, 18, {W(7).Times(2).Over(500)});
    AddRun(ra, 19, {W(12).Over(10)});
    AddRun(ra, 20, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(ra, 21, {B(11), B(4), B(5), B(6)});
    AddRun(ra, 25, {W(10)});
    AddRun(ra, 26, {B(14)});

    RowBlock ab{0x61, 0xAB, {}};
    AddRun(ab.rows, 27,
           {W(4), B(6), B(7).Times(196).Over(5), B(8).Times(196).Over(5), B(9).Times(16), B(10),
            B(11)});
    return std::vector<RowBlock>{a9, aa, ab};
  }();
  return blocks;
}

// The EMS3134 (first version): the EMS3132 and six more values at the end of 61 AB.
const std::vector<RowBlock>& Ems3134Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list = Ems3132Blocks();
    RowBlock ab{0x61, 0xAB, {}};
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
void DecodeEms313x(DecoderContext& context, const Answer& answer,
                   std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer, WithoutEmptyLine);
      return;
    case 0x57:
      ListTroubleCodes57(context, answer, WithoutEmptyLine);
      return;
    default:
      return;
  }
}

// The EMS3130 on CAN: one answer 62 per data identifier, rows 0-288 (rows 106-109, 122-123,
// 140-147 and 152-153 have no identifier); codes in answer 59.
RowBlock Did(std::uint16_t identifier, std::initializer_list<RowFormula> rows) {
  return RowBlock{0x62, identifier, std::vector<RowFormula>(rows)};
}

const std::vector<RowBlock>& Ems3130CanBlocks() {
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
  return blocks;
}

// An empty or all-skipped list of answer 59 shows no line: the shown list is emptied.
void DecodeEms3130Can(DecoderContext& context, const Answer& answer) {
  switch (answer.b(0)) {
    case 0x62:
      DecodeBlocks(context, answer, Ems3130CanBlocks());
      return;
    case 0x59:
      ListUdsTroubleCodes(context, answer, WithoutEmptyLine);
      return;
    default:
      return;
  }
}

// The EMS3132 v.2: fourteen answers 61 A2 .. 61 AF, rows 0-427.
const std::vector<RowBlock>& Ems3132V2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    AddRun(a2, 0,
           {Bit(5, 2), Bit(4, 1), B(18), Bit(6, 7), Bit(5, 3), Bit(6, 2), Bit(2, 1), Bit(6, 1)});
    AddRun(a2, 8, {B(19).Times(2).Add(-100)});
    AddRun(a2, 9, {Bit(3, 1), Bit(3, 7), Bit(3, 5), Bit(4, 5), Bit(3, 2), B(6), Bytes(2, 5)});
    AddRun(a2, 19,
           {B(8), B(7), Bit(2, 7), Bit(2, 0), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0), Bit(2, 3),
            Bit(6, 6)});
    AddRun(a2, 29, {B(12).Scale(0.4L)});
    AddRun(a2, 30, {Bit(2, 5), Bit(2, 6), Bit(3, 3), Bit(5, 7)});
    AddRun(a2, 34, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 35, {Bit(6, 3)});
    AddRun(a2, 36, {W(9)});
    AddRun(a2, 37, {Bit(4, 7), Bit(4, 6), Bit(2, 2), Bit(4, 0)});
    AddRun(a2, 41, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    AddRun(a2, 43, {B(17).Scale(0.032L).Add(8)});
    AddRun(a2, 44, {B(13).Scale(9.76L), B(14).Scale(9.76L)});

    auto& a3 = block(0xA3);
    AddRun(a3, 46, {B(6), Bytes(2, 5), B(8), B(10), B(7), B(9)});
    AddRun(a3, 55, {B(15).Scale(0.2L)});
    AddRun(a3, 56, {B(14).Times(20)});
    AddRun(a3, 57, {W(11)});
    AddRun(a3, 58, {B(13)});

    auto& a4 = block(0xA4);
    AddRun(a4, 59, {B(17).Scale(0.375L).Add(-23.625L)});
    AddRun(a4, 60,
           {B(5), B(6), Bytes(2, 4), Bit(3, 7), Bit(3, 3), Bit(3, 4), Bit(4, 2), Bit(4, 3)});
    AddRun(a4, 70,
           {Bit(3, 6), Bit(2, 3), Bit(2, 6), Bit(2, 7), Bit(4, 5), Bit(3, 1), Bit(2, 1), Bit(2, 0),
            Bit(2, 2), B(14)});
    AddRun(a4, 80, {B(11), B(10), B(8), B(9), B(7), Bit(2, 5), Bit(2, 4)});
    AddRun(a4, 87, {W(12)});
    AddRun(a4, 88, {W(15).Times(4).Over(1000)});

    auto& a5 = block(0xA5);
    AddRun(a5, 89, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a5, 99, {B(7)});
    AddRun(a5, 100, {W(12)});

    auto& a6 = block(0xA6);
    AddRun(a6, 101, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 111, {B(9), B(7), B(16)});
    AddRun(a6, 114, {W(12)});
    AddRun(a6, 115, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    AddRun(a7, 117, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a7, 127, {B(7), B(18)});
    AddRun(a7, 129, {B(15).Scale(0.392L)});
    AddRun(a7, 130, {W(16)});
    AddRun(a7, 131, {W(12)});

    auto& a8 = block(0xA8);
    AddRun(a8, 132, {B(4), B(5), B(2), B(3), Bytes(6, 8), Bit(9, 7), Bit(9, 5), Bit(9, 4)});
    AddRun(a8, 142, {Bit(9, 7), Bit(9, 6)});

    auto& a9 = block(0xA9);
    AddRun(a9, 144, {SW(16), SW(18), SW(20), W(22), W(24), B(14)});
    AddRun(a9, 150, {B(6).Scale(0.4L)});
    AddRun(a9, 151, {B(13).Scale(3.7L).SubtractedFrom(1043.5L)});
    AddRun(a9, 152, {B(5).Scale(3.7L).Add(103)});
    AddRun(a9, 153, {W(2)});
    AddRun(a9, 154, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(a9, 156, {B(4).Scale(0.032L).Add(8)});
    AddRun(a9, 157, {B(9).Scale(9.76L), B(10).Scale(9.76L)});
    AddRun(a9, 159, {B(12)});
    AddRun(a9, 160, {B(15).Scale(0.375L)});
    AddRun(a9, 161, {B(11)});

    auto& aa = block(0xAA);
    AddRun(aa, 162, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(aa, 163, {B(10)});
    AddRun(aa, 164, {W(12).Over(100)});
    AddRun(aa, 165, {B(4), B(6), B(5), B(11)});
    AddRun(aa, 169, {W(2)});
    AddRun(aa, 170, {W(7).Scale(0.004L)});
    AddRun(aa, 171, {B(14).Over(255)});

    auto& ab = block(0xAB);
    AddRun(ab, 172, {B(9).Times(16)});
    AddRun(ab, 173, {B(6), B(11), B(10)});
    AddRun(ab, 176, {B(8).Scale(0.392L)});
    AddRun(ab, 177, {W(4)});
    AddRun(ab, 178, {W(2)});
    AddRun(ab, 179, {SB255(7).Scale(0.392L)});

    auto& ac = block(0xAC);
    AddRun(ac, 180, {Bytes(2, 5), Bit(4, 7), Bits(2, 7, 4), Bit(3, 7)});
    AddRun(ac, 190,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(5, 6), Bit(3, 5), Bit(3, 6), Bit(4, 5),
            Bit(5, 7), Bit(3, 4)});
    AddRun(ac, 200, {Bit(3, 3), Bit(3, 0), Bit(3, 1), Bit(2, 3), Bit(2, 2), Bit(4, 0)});

    auto& ad = block(0xAD);
    AddRun(ad, 206, {B(17)});
    AddRun(ad, 207, {W(22)});
    AddRun(ad, 208, {W(10)});
    AddRun(ad, 209,
           {Bit(9, 1), Bit(9, 5), Bit(9, 4), Bit(9, 0), Bit(9, 6), Bit(9, 2), Bit(9, 7), Bit(5, 6),
            Bit(2, 6), Bit(5, 4)});
    AddRun(
        ad, 219,
        {Bit(2, 4), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5), Bit(2, 0), Bit(2, 1), Bytes(2, 4)});
    AddRun(ad, 229, {B(5), B(9), B(8), B(6), B(7), Bits(3, 7, 4), B(19)});
    AddRun(ad, 239, {SB255(15), SB255(16), SB255(14)});
    AddRun(ad, 242, {Bits(8, 6, 4), Bits(8, 0, 2), Bit(8, 7), Bits(6, 6, 4)});
    AddRun(ad, 252, {Bits(6, 0, 2), Bit(6, 7), Bits(7, 6, 4), Bits(7, 0, 2)});
    AddRun(ad, 262, {Bit(7, 7)});
    AddRun(ad, 263, {B(13).Times(16).Over(1000)});
    AddRun(ad, 264, {Bit(4, 6), Bit(4, 4), Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1)});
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
    AddRun(ae, 295, {Bits(5, 6, 4), Bit(5, 0), Bit(5, 1), Bit(5, 7), Bits(4, 2, 4), Bit(3, 2)});
    AddRun(ae, 305,
           {Bit(3, 1), Bit(3, 4), Bit(7, 7), Bit(3, 3), Bits(3, 5, 7), Bit(3, 0), Bit(7, 5),
            Bit(7, 6)});
    AddRun(ae, 315, {B(3), B(7), Bit(4, 0)});

    auto& af = block(0xAF);
    AddRun(af, 318,
           {Bit(16, 6), Bit(16, 5), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(10, 7), Bit(7, 1),
            Bit(7, 6), Bit(7, 4), Bit(7, 7)});
    AddRun(af, 328,
           {Bit(7, 5), Bit(10, 5), Bit(10, 6), Bit(19, 3), Bit(19, 4), Bit(19, 2), Bit(19, 5),
            Bit(19, 6), Bit(4, 1), Bit(4, 4)});
    AddRun(af, 338, {Bit(19, 7), Bit(19, 1), Bits(13, 7, 2), Bit(22, 7), B(4)});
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
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    AddRun(a2, 0, {Bit(5, 2), B(18), Bit(6, 7), Bit(5, 3), Bit(23, 1), Bit(22, 1)});
    AddRun(a2, 6, {B(19).Times(2).Add(-100)});
    AddRun(a2, 7, {Bit(3, 7), Bit(3, 6), Bit(4, 5), B(6), B(22), B(2), B(3), B(23), B(4), B(5)});
    AddRun(a2, 17,
           {B(8), B(7), Bit(23, 6), Bit(2, 7), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0),
            Bit(3, 5), Bit(3, 4)});
    AddRun(a2, 27,
           {Bit(3, 2), Bit(3, 1), Bit(2, 3), Bit(2, 0), Bit(2, 5), Bit(6, 6), Bit(2, 1), Bit(2, 6),
            Bit(2, 4)});
    AddRun(a2, 36, {B(20).Scale(0.4L), B(21).Scale(0.4L)});
    AddRun(a2, 38, {B(12).Scale(0.4686L)});
    AddRun(a2, 39, {Bit(3, 3), Bit(5, 7)});
    AddRun(a2, 41, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 42, {Bit(6, 3)});
    AddRun(a2, 43, {W(9)});
    AddRun(a2, 44, {Bit(4, 7), Bit(4, 6), Bit(22, 0), Bit(2, 2), Bit(4, 0)});
    AddRun(a2, 49, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    AddRun(a2, 51, {B(17).Scale(0.032L).Add(8)});
    AddRun(a2, 52, {B(13).Scale(9.76L), B(14).Scale(9.76L)});
    AddRun(a2, 54,
           {Bit(23, 0), Bits(4, 4, 2), Bit(22, 3), Bit(22, 2), Bit(22, 4), Bit(22, 5), Bit(5, 6),
            Bit(5, 5)});
    AddRun(a2, 64, {Bit(5, 4), Bit(5, 1), Bit(5, 0)});

    auto& a3 = block(0xA3);
    AddRun(a3, 67, {B(6), B(17), B(2), B(3), B(18), B(4), B(5), B(8), B(10), B(7)});
    AddRun(a3, 77, {B(9)});
    AddRun(a3, 78, {B(15).Scale(0.2L)});
    AddRun(a3, 79, {B(14).Times(20)});
    AddRun(a3, 80, {W(11)});
    AddRun(a3, 81, {B(16).Scale(0.0196L)});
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
    AddRun(a5, 112, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(
        a5, 122,
        {B(9), B(7), Bit(15, 6), Bit(15, 7), Bit(15, 2), Bits(15, 5, 3), Bit(15, 1), Bit(15, 0)});
    AddRun(a5, 132, {W(12)});
    AddRun(a5, 133, {W(17)});
    AddRun(a5, 134, {B(17).Over(2.55L), B(19).Over(2.55L)});
    AddRun(a5, 136, {W(20).Over(1024)});
    AddRun(a5, 137, {Bit(4, 5)});
    AddRun(a5, 138, {W(22).Times(100).Over(65535)});

    auto& a6 = block(0xA6);
    AddRun(a6, 139, {B(24).Scale(0.3906L), B(25).Scale(0.3906L)});
    AddRun(a6, 141, {B(22).Scale(0.0196L)});
    AddRun(a6, 142, {B(23).Scale(0.4686L)});
    AddRun(a6, 143, {B(21), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 153, {B(9), B(7)});
    AddRun(a6, 155, {B(15).Scale(0.39L), B(19).Scale(0.39L), B(20).Scale(0.39L)});
    AddRun(a6, 158, {B(16)});
    AddRun(a6, 159, {W(12)});
    AddRun(a6, 160, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    AddRun(a7, 162, {W(19).Scale(0.0018L)});
    AddRun(a7, 163, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(22), B(10), B(21)});
    AddRun(a7, 173, {B(8), B(9), B(7)});
    AddRun(a7, 176, {B(15).Scale(0.392L)});
    AddRun(a7, 177, {W(16)});
    AddRun(a7, 178, {W(12)});
    AddRun(a7, 179, {Bit(4, 7), Bit(4, 6), Bit(4, 4)});

    auto& a8 = block(0xA8);
    AddRun(a8, 182, {B(10), B(4), B(5), B(11), B(2), B(3), Bytes(6, 9)});
    AddRun(a8, 192, {Bit(9, 5), Bit(9, 4), Bit(9, 7), Bit(9, 6)});
    AddRun(a8, 196,
           {W(12).Scale(0.001526L).Add(-50), W(14).Scale(0.001526L).Add(-50),
            W(16).Scale(0.001526L).Add(-50), W(18).Scale(0.001526L).Add(-50),
            W(20).Scale(0.001526L).Add(-50)});
    AddRun(a8, 201, {B(22).Scale(0.39215L).Add(-50)});

    auto& a9 = block(0xA9);
    AddRun(a9, 202, {SW(16), SW(18), SW(20), W(22), W(24)});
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
    AddRun(aa, 225, {W(18).Times(256).Over(3.6L)});
    AddRun(aa, 226, {W(12).Over(100)});
    AddRun(aa, 227, {B(4), B(24), B(23), Bit(24, 7), Bit(24, 6), Bit(23, 7), Bit(23, 6)});
    AddRun(aa, 234, {B(16).Scale(0.4L)});
    AddRun(aa, 235, {B(10).Scale(0.39L)});
    AddRun(aa, 236, {B(17).Scale(0.4L)});
    AddRun(aa, 237, {B(14).Scale(0.39L), B(15).Scale(0.39L)});
    AddRun(aa, 239, {B(11)});
    AddRun(aa, 240, {W(2)});
    AddRun(aa, 241, {W(7).Scale(0.004L)});

    auto& ab = block(0xAB);
    AddRun(ab, 242, {B(25), B(12), B(10), B(11), B(9)});
    AddRun(ab, 247,
           {B(14).Scale(0.3906L), B(23).Scale(0.3906L), B(13).Scale(0.3906L), B(22).Scale(0.3906L),
            B(15).Scale(0.3906L), B(24).Scale(0.3906L)});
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
    AddRun(
        ad, 296,
        {B(22), Bit(9, 5), Bits(9, 0, 2), Bit(9, 7), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5)});
    AddRun(ad, 306, {Bit(2, 0), Bit(2, 1), Bytes(2, 5), B(9), B(8), B(6), B(7)});
    AddRun(ad, 316, {Bits(3, 7, 4), B(19)});
    AddRun(ad, 321, {SB255(15), SB255(16), SB255(14)});
    AddRun(ad, 324, {Bit(8, 5), Bits(8, 0, 2), Bit(8, 7), Bit(6, 5), Bits(6, 0, 2), Bit(6, 7)});
    AddRun(ad, 334, {Bit(7, 5), Bits(7, 0, 2), Bit(7, 7)});
    AddRun(ad, 339, {B(13).Times(16).Over(1000)});
    AddRun(ad, 340, {B(23).Times(16).Over(1000)});
    AddRun(ad, 341, {Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1), Bit(2, 3), B(18)});
    AddRun(ad, 347, {B(12).Scale(0.392L)});
    AddRun(ad, 348,
           {Bit(4, 4), Bit(4, 6), Bit(4, 3), Bit(4, 2), Bits(3, 3, 0), Bit(6, 6), Bit(6, 4)});
    AddRun(ad, 358,
           {Bit(6, 3), Bit(7, 6), Bit(7, 4), Bit(7, 3), Bit(8, 6), Bit(8, 4), Bit(8, 3), Bit(9, 6),
            Bit(9, 4), Bit(9, 3)});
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
    AddRun(af, 477, {Bit(5, 5), Bit(5, 4), Bit(5, 7), Bit(2, 5), Bits(2, 2, 4), Bits(11, 7, 5)});
    AddRun(af, 487,
           {Bit(11, 4), Bit(8, 5), Bit(17, 5), Bit(14, 6), Bit(8, 7), Bit(8, 6), Bit(11, 3),
            Bit(11, 2), Bit(17, 0)});
    return list;
  }();
  return blocks;
}

// The second-version engines: answers 61 and the codes of answer 57 with the empty-list line.
void DecodeEms313xV2(DecoderContext& context, const Answer& answer,
                     std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x57:
      ListTroubleCodes57(context, answer);
      return;
    default:
      return;
  }
}

}  // namespace

void DecodeRenaultEms3132(DecoderContext& context, const Answer& answer) {
  DecodeEms313x(context, answer, Ems3132Blocks());
}

void DecodeRenaultEms3134(DecoderContext& context, const Answer& answer) {
  DecodeEms313x(context, answer, Ems3134Blocks());
}

void DecodeRenaultEms3130Can(DecoderContext& context, const Answer& answer) {
  DecodeEms3130Can(context, answer);
}

void DecodeRenaultEms3132V2(DecoderContext& context, const Answer& answer) {
  DecodeEms313xV2(context, answer, Ems3132V2Blocks());
}

void DecodeRenaultEms3134V2(DecoderContext& context, const Answer& answer) {
  DecodeEms313xV2(context, answer, Ems3134V2Blocks());
}

namespace {
// The chassis units (airbag, power steering, all-wheel drive, ABS), at the end of this file.
std::span<const RegisteredDecoder> ChassisDecoders();
}  // namespace

std::span<const RegisteredDecoder> RenaultDecoders() {
  static const std::vector<RegisteredDecoder> decoders = [] {
    std::vector<RegisteredDecoder> list = {
      // Engine controllers.
      {"DecodeRenaultEms3132", DecodeRenaultEms3132, Ems3132Blocks()},
      {"DecodeRenaultEms3134", DecodeRenaultEms3134, Ems3134Blocks()},
      {"DecodeRenaultEms3130Can", DecodeRenaultEms3130Can, Ems3130CanBlocks()},
      {"DecodeRenaultEms3132V2", DecodeRenaultEms3132V2, Ems3132V2Blocks()},
      {"DecodeRenaultEms3134V2", DecodeRenaultEms3134V2, Ems3134V2Blocks()},
    };
    const auto chassis = ChassisDecoders();
    list.insert(list.end(), chassis.begin(), chassis.end());
    return list;
  }();
  return decoders;
}

// ---------------------------------------------------------------------------------------------
// Chassis units: the airbag unit 1632, the power-steering units 1660, 1661 and the LADA Vesta
// 1662, the all-wheel-drive units 1670/1671 and the ABS units 1690-1692.
// ---------------------------------------------------------------------------------------------

namespace {

// Rows first.. := b[k]/25 for each k in turn.
RunItems Over25(std::initializer_list<int> bytes) {
  std::vector<RowFormula> list;
  for (int k : bytes) list.push_back(B(k).Over(25));
  return RunItems(std::move(list));
}

// Rows first.. := b[k]*25 for each k in turn.
RunItems Times25(std::initializer_list<int> bytes) {
  std::vector<RowFormula> list;
  for (int k : bytes) list.push_back(B(k).Times(25));
  return RunItems(std::move(list));
}

// The airbag unit answers 61 04 - 61 0B unconditionally; 61 0D and 61 0C carry a record selector
// in b2 and b3 that the decoder checks before choosing one of the selected tables below. Every
// written row is flagged received.
const std::vector<RowBlock>& AirbagCanBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock b04{0x61, 0x04, {}, 0, 12};
    AddRun(b04.rows, 0, {Over25({6, 4, 12, 13, 16, 17, 30, 31, 32, 10, 11, 26, 27})});

    RowBlock b06{0x61, 0x06, {}, 13, 24};
    AddRun(b06.rows, 13,
           {Times25({10, 11, 12, 13}), SB255(5).Scale(0.78L), SB255(6).Scale(0.78L),
            SB255(3).Scale(0.52L), SB255(4).Scale(0.52L), B(9).Over(10), Times25({15, 16, 14})});

    RowBlock b08{0x61, 0x08, {}, 25, 50};
    AddRun(b08.rows, 25,
           {Bit(2, 4), Bit(2, 2), Bit(3, 3), Bit(3, 2), Bit(4, 0), Bit(4, 1), Bit(3, 6), Bit(3, 7),
            Bit(9, 4), Bit(9, 2), Bit(10, 2), Bit(10, 3), Bit(11, 0), Bit(11, 1), Bit(10, 7),
            Bit(10, 6), Bit(3, 0), Bit(3, 1), Bit(5, 3), Bit(5, 2), Bit(5, 6), Bit(12, 6),
            Bit(10, 0), Bit(10, 1), Bit(12, 2), Bit(12, 3)});

    RowBlock b09{0x61, 0x09, {}, 51, 75};
    AddRun(b09.rows, 51,
           {Bit(4, 0), Bit(4, 1), Bit(4, 2), Bit(3, 2), Bit(3, 3), Bit(3, 0), Bit(3, 1),
            Bit(11, 2), Bit(9, 1), Bit(10, 5), Bit(10, 4), Bit(10, 2), Bit(10, 3), Bit(10, 0),
            Bit(10, 1), Bit(5, 1), Bit(5, 2), Bit(5, 0), Bit(7, 0), Bit(2, 1), Bit(11, 1),
            Bit(11, 0), Bit(12, 2), Bit(12, 1), Bit(12, 0)});

    RowBlock b0b{0x61, 0x0B, {}, 76, 88};
    AddRun(b0b.rows, 76,
           {Bit(2, 4), Bit(2, 2), Bit(3, 2), Bit(3, 3), Bit(4, 0), Bit(4, 1), Bit(3, 6), Bit(3, 7),
            Bit(3, 0), Bit(5, 6), Bit(3, 1), Bit(5, 2), Bit(5, 3)});
    return std::vector<RowBlock>{b04, b06, b08, b09, b0b};
  }();
  return blocks;
}

// 61 0D, record 0 (b3 = 0) at rows 89-95 or record 1 (b3 = 1) at rows 96-102.
const RowBlock& AirbagRecordBlock(int first) {
  static const std::array<RowBlock, 2> blocks = [] {
    std::array<RowBlock, 2> list;
    for (int i = 0; i < 2; ++i) {
      const int row = 89 + 7 * i;
      list[i] = RowBlock{0x61, 0x0D, {}, static_cast<std::int16_t>(row),
                         static_cast<std::int16_t>(row + 6)};
      AddRun(list[i].rows, row, {W(2), W(4), W(6), W(10), W(8), W(12), W(2)});
    }
    return list;
  }();
  return blocks[first == 89 ? 0 : 1];
}

// 61 0C, record 0 only: rows 103-106.
const RowBlock& AirbagSensorBlock() {
  static const RowBlock block = [] {
    RowBlock b{0x61, 0x0C, {}, 103, 106};
    AddRun(b.rows, 103, {W(2), W(4).Over(6554), W(6).Over(6554), W(2)});
    return b;
  }();
  return block;
}

// Every table of the airbag unit, for the registry.
const std::vector<RowBlock>& AirbagAllBlocks() {
  static const std::vector<RowBlock> blocks = [] {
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
    RowBlock b{0x61, 0x01, {}};
    AddRun(b.rows, 0,
           {SW(4).Over(10), W(6), SB255(13), SW(17).Over(10), B(25), B(26),
            B(10).ShiftMask(5, 0x03), B(28), SW(8).Over(100), SW(11), SW(2).Over(256), B(27),
            B(15), SW(23).Over(10), B(16), Bit(30, 7), Bit(39, 7), Bit(31, 7), Bit(32, 7),
            Bit(33, 7), Bit(34, 7), Bit(35, 7), Bit(36, 7), Bit(37, 7), Bit(38, 7), Bit(29, 7),
            SB255(24), W(21), Bit(10, 7), SB255(14)});
    return std::vector<RowBlock>{b};
  }();
  return blocks;
}

// 1661 (Logan, K-line): 61 C1, rows 0-10.
const std::vector<RowBlock>& LoganPowerSteeringBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock b{0x61, 0xC1, {}};
    AddRun(b.rows, 0,
           {B(4).Minus(128), W(6).Times(916).Over(10000), SB255(2), B(3).Minus(128), SB255(5),
            W(8).Times(916).Over(10000), Bit(14, 7), Bytes(10, 13)});
    return std::vector<RowBlock>{b};
  }();
  return blocks;
}

// 1662 (LADA Vesta): one data identifier per value (0x0102 three).
const std::vector<RowBlock>& LadaVestaPowerSteeringBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    const RowFormula word10 = W(3).Over(10).Sub(3276.7L);
    const RowFormula bit0 = Masked(3, 0x01);
    const RowFormula bits2 = Masked(3, 0x03);
    const RowFormula half12 = B(3).Over(2).Add(12);
    const RowFormula offset128 = B(3).Minus(128);
    const RowFormula double51 = B(3).Times(2).Sub(51);
    const RowFormula tenths21 = W(3).Over(10).Sub(21);
    struct Entry {
      std::int32_t identifier;
      int row;
      RowFormula formula;
    };
    const Entry entries[] = {
        {0x0100, 0, W(3).Sub(3277.7L)},   {0x0101, 1, word10},
        {0x0103, 5, offset128},           {0x0104, 6, word10},
        {0x0112, 7, tenths21},            {0x0113, 8, offset128},
        {0x0115, 9, B(3)},                {0x0116, 10, B(3)},
        {0x0119, 11, Masked(3, 0x07)},    {0x011A, 12, bits2},
        {0x011D, 13, W(3).Minus(32767)},  {0x011E, 14, B(3)},
        {0x011F, 15, tenths21},           {0x012A, 16, bit0},
        {0x012C, 17, offset128},          {0x012D, 18, double51},
        {0x012E, 19, double51},           {0x012F, 20, W(3).Times(256).Over(65535)},
        {0x0131, 21, bit0},               {0x0151, 22, bit0},
        {0x015A, 23, bit0},               {0x0160, 24, B(3)},
        {0x0162, 25, B(3)},               {0x0164, 26, bits2},
        {0x0165, 27, bits2},              {0x0166, 28, bits2},
        {0x0168, 29, B(3)},               {0x0169, 30, B(3)},
        {0x0170, 31, half12},             {0x0171, 32, bit0},
        {0x0172, 33, half12},             {0x0173, 34, B(3).Over(2)},
        {0x017D, 35, bits2},              {0x0182, 36, bit0},
        {0x0185, 37, word10},             {0x0192, 38, L32Row(0, 3).Over(100)},
        {0x01BE, 39, bits2},              {0x0204, 40, W(3).Over(100)},
        {0x0501, 41, bits2},              {0x0503, 42, bits2},
    };
    std::vector<RowBlock> list;
    RowBlock flags{0x62, 0x0102, {}};
    AddRun(flags.rows, 2, {Masked(3, 0x01), Masked(3, 0x02), Masked(3, 0x04)});
    list.push_back(flags);
    for (const Entry& e : entries) {
      RowBlock b{0x62, e.identifier, {}};
      AddRun(b.rows, e.row, {e.formula});
      list.push_back(b);
    }
    return list;
  }();
  return blocks;
}

// The power-steering units are asked for their codes with "18 00 FF 00", whose answer is 58:
// each lists that answer with the empty-list line besides its own listing (57 or 59), or its
// codes would never show.
void DecodePowerSteering(DecoderContext& context, const Answer& answer,
                         std::span<const RowBlock> blocks, std::uint8_t listing) {
  switch (answer.b(0)) {
    case 0x61:
    case 0x62:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer);
      return;
    default:
      if (answer.b(0) != listing) return;
      if (listing == 0x57) {
        ListTroubleCodes57(context, answer);
      } else {
        ListUdsTroubleCodes(context, answer);
      }
      return;
  }
}

// The all-wheel-drive units answer 62 30xx. 65 identifiers share their layout between the two
// versions and differ only in the rows they fill; each lists its rows for v.2 (1670) and v.1
// (1671). Seven fields of 12-20 bits sit at the top of b3:b4 (b3:b4:b5 for 0x3049) and are taken
// from there.
struct AwdSharedIdentifier {
  std::int32_t identifier;
  std::vector<int> rowsV2;
  std::vector<int> rowsV1;
  std::vector<RowFormula> values;
};

const std::vector<AwdSharedIdentifier>& AwdSharedLayout() {
  static const std::vector<AwdSharedIdentifier> layout = {
      {0x3001, {0}, {0},
       {B(3).Scale(0.1L)}},
      {0x3002, {5}, {5},
       {B(3)}},
      {0x3004, {342, 343}, {365, 366},
       {B(3), B(4)}},
      {0x3005, {6, 7, 8}, {6, 7, 8},
       {B(3), B(4), B(5)}},
      {0x3006, {9, 10, 11, 12}, {9, 10, 11, 12},
       {B(3).Times(10), B(4).Times(10), B(5).Times(10), B(6).Times(10)}},
      {0x300C, {352}, {24},
       {B(3)}},
      {0x300D, {21}, {25},
       {B(3)}},
      {0x3011, {22, 23, 24}, {31, 32, 33},
       {SW(3).Scale(0.5L).Sub(400), B(5), B(6)}},
      {0x3021, {30}, {38},
       {SW(3)}},
      {0x3022, {31}, {39},
       {B(3)}},
      {0x3023, {32}, {40},
       {B(3)}},
      {0x3024, {33, 34}, {41, 42},
       {B(3), B(4)}},
      {0x3025, {35, 36, 37}, {43, 44, 45},
       {W(3), SW(5).Scale(0.5L), SW(7).Scale(0.001L)}},
      {0x3026, {38}, {46},
       {B(3)}},
      {0x3028, {39}, {48},
       {B(3)}},
      {0x3029, {40}, {49},
       {SW(3)}},
      {0x302B, {41}, {50},
       {B(3)}},
      {0x302C, {42, 43}, {51, 52},
       {B(3).Times(10), B(4).Scale(0.1L)}},
      {0x3030, {1, 2, 3, 4, 206}, {1, 2, 3, 4, 215},
       {B(3).Scale(0.1L), B(4).Scale(0.1L), B(5).Times(2).Sub(100), B(6).Times(2).Sub(100), B(3).ShiftMask(7, 0x0F)}},
      {0x3031, {44, 45, 46, 47, 48, 49, 50, 51, 340}, {53, 54, 55, 56, 57, 58, 59, 60, 363},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10), B(3)}},
      {0x3032, {52, 53, 54, 55, 56, 57, 58, 59, 341}, {61, 62, 63, 64, 65, 66, 67, 68, 364},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10), B(3)}},
      {0x3033, {60, 61, 62, 63, 64, 65, 66, 67}, {69, 70, 71, 72, 73, 74, 75, 76},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x3034, {68, 69, 207}, {77, 78, 216},
       {W(3), W(5), B(3).ShiftMask(7, 0x0F)}},
      {0x3035, {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 208}, {79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 217},
       {B(3).Times(10), B(4).Times(10), B(5).Times(10), B(6).Times(10), B(7).Times(10), B(8).Times(10), B(9).Times(10), B(10).Times(10), B(11), B(12), B(13), B(14), W(3).ShiftMask(4, 0xFFF)}},
      {0x3036, {82, 83, 84, 85, 86, 87}, {91, 92, 93, 94, 95, 96},
       {B(3).Times(10), B(4).Times(10), B(5).Times(2).Sub(100), B(6).Times(2).Sub(100), B(7), B(8)}},
      {0x3037, {88, 89, 90, 91, 92, 93, 94, 95, 209}, {97, 98, 99, 100, 101, 102, 103, 104, 218},
       {B(3).Times(100), B(4).Times(100), B(5).Times(100), B(6).Times(100), B(7).Times(100), B(8).Times(100), B(9).Times(100), B(10).Times(100), B(3)}},
      {0x3038, {297, 322, 323, 324, 325, 326, 327, 328, 329}, {316, 341, 342, 343, 344, 345, 346, 347, 348},
       {B(3), B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x3039, {96, 97, 210}, {105, 106, 219},
       {B(3), B(4), B(3).ShiftMask(7, 0x03)}},
      {0x303A, {98, 99, 211}, {107, 108, 220},
       {B(3), B(4), B(3).ShiftMask(7, 0x03)}},
      {0x303B, {205}, {214},
       {B(3)}},
      {0x303C, {278}, {297},
       {B(3)}},
      {0x303D, {280, 281, 282, 283, 284, 285, 286, 287}, {299, 300, 301, 302, 303, 304, 305, 306},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x303E, {330, 331, 332, 333, 334, 335, 336, 337}, {349, 350, 351, 352, 353, 354, 355, 356},
       {B(3), B(4), B(5), B(6), B(7), B(8), B(9), B(10)}},
      {0x303F, {344, 345}, {367, 368},
       {B(3), B(4)}},
      {0x3040, {100}, {109},
       {B(3)}},
      {0x3041, {101, 212}, {110, 221},
       {B(3), B(3)}},
      {0x3042, {102}, {111},
       {B(3)}},
      {0x3043, {103, 104, 105, 213}, {112, 113, 114, 222},
       {W(3), W(5), B(7), B(3).ShiftMask(7, 0x1F)}},
      {0x3044, {106, 107, 108, 109, 110, 111, 112, 214}, {115, 116, 117, 118, 119, 120, 121, 223},
       {W(3).Scale(0.01L), W(5).Scale(0.01L), W(7).Scale(0.01L), W(9).Scale(0.01L), W(11).Scale(0.01L), W(13).Scale(0.01L), W(15).Scale(0.01L), W(3).ShiftMask(2, 0x3FFF)}},
      {0x3045, {113, 215}, {122, 224},
       {B(3), Bit(3, 7)}},
      {0x3046, {114, 216}, {123, 225},
       {W(3), B(3).ShiftMask(7, 0x03)}},
      {0x3048, {115, 116, 117, 217}, {124, 125, 126, 226},
       {B(3), W(4), B(6), B(3).ShiftMask(7, 0x0F)}},
      {0x3049, {118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 218}, {127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 227},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(19), W(21), TripleRow(0, 3).ShiftMask(4, 0xFFFFF)}},
      {0x304A, {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 219}, {137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 228},
       {SW(3).Scale(0.01L), SW(5).Scale(0.01L), SW(7).Scale(0.01L), SW(9).Scale(0.01L), SW(11).Scale(0.01L), SW(13).Scale(0.01L), SW(15).Scale(0.01L), SW(17).Scale(0.01L), SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(23).Scale(0.01L), SW(25).Scale(0.01L), TripleRow(0, 3)}},
      {0x304B, {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 220}, {149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 229},
       {SW(3).Scale(0.01L), SW(5).Scale(0.01L), SW(7).Scale(0.01L), SW(9).Scale(0.01L), SW(11).Scale(0.01L), SW(13).Scale(0.01L), SW(15).Scale(0.01L), SW(17).Scale(0.01L), SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(23).Scale(0.01L), SW(25).Scale(0.01L), TripleRow(0, 3)}},
      {0x304C, {152, 153, 154, 155, 156, 157, 158, 221}, {161, 162, 163, 164, 165, 166, 167, 230},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(3).ShiftMask(2, 0x3FFF)}},
      {0x304D, {159, 225}, {168, 234},
       {W(3), B(3).ShiftMask(7, 0x03)}},
      {0x304E, {160, 222}, {169, 231},
       {B(3), Bit(3, 7)}},
      {0x304F, {161, 162, 223}, {170, 171, 232},
       {W(3), W(5), B(3).ShiftMask(7, 0x0F)}},
      {0x3050, {338, 339}, {361, 362},
       {B(3), B(3)}},
      {0x3051, {241, 242, 243, 244, 245, 246, 247, 248}, {254, 255, 256, 257, 258, 259, 260, 261},
       {W(3).ShiftMask(4, 0xFFF), SW(3), W(5), W(7), W(9), B(11), B(12), W(13).Scale(0.01L)}},
      {0x3052, {171, 172, 173}, {180, 181, 182},
       {B(3).Scale(0.1L), B(4).Scale(0.1L), B(5).Scale(0.01L)}},
      {0x3053, {163, 164, 165, 166, 167, 168, 169, 170}, {172, 173, 174, 175, 176, 177, 178, 179},
       {W(3), W(8), B(5), W(6), W(10).Scale(0.01L), W(16), W(14), W(12).Scale(0.01L)}},
      {0x3054, {174, 175}, {183, 184},
       {SW(3), SW(5)}},
      {0x3055, {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190}, {185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199},
       {W(3), W(5), W(7), W(9), W(11).Scale(0.01L), W(13).Scale(0.01L), W(15).Scale(0.01L), W(17).Scale(0.01L), SW(19).Scale(0.01L), SW(21).Scale(0.01L), SW(27).Scale(0.01L), SW(29).Scale(0.01L), W(31), SW(23).Scale(0.01L), SW(25).Scale(0.01L)}},
      {0x3056, {191}, {200},
       {B(3)}},
      {0x3057, {269, 270, 271, 272, 273, 274, 275, 276, 277}, {288, 289, 290, 291, 292, 293, 294, 295, 296},
       {W(3).ShiftMask(6, 0x3FF), B(3), B(4), B(5), B(6).Scale(0.005L), B(7).Scale(0.001L), W(8), B(10), W(11)}},
      {0x3058, {298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312}, {317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(19), W(21), W(23), SW(25), SW(27), SW(29), B(3).Times(256)}},
      {0x3059, {313, 314, 315, 316, 317, 318, 319, 320, 321}, {332, 333, 334, 335, 336, 337, 338, 339, 340},
       {W(3), W(5), W(7), W(9), W(11), W(13), W(15), W(17), W(3)}},
      {0x305A, {192, 193, 194, 195, 196, 197, 198, 199, 200}, {201, 202, 203, 204, 205, 206, 207, 208, 209},
       {SW(3).Scale(0.0001L), SW(5).Scale(0.0001L), SW(7).Scale(0.0001L), SW(9).Scale(0.0001L), SW(11).Scale(0.0001L), B(13).Scale(0.01L), B(14).Scale(0.01L), B(15).Scale(0.01L), B(16).Scale(0.01L)}},
      {0x305B, {249, 288, 289, 290, 291, 292, 293, 294, 295, 296}, {262, 307, 308, 309, 310, 311, 312, 313, 314, 315},
       {W(3).ShiftMask(7, 0x1FF), B(3), B(4).Scale(0.5L), Bit(5, 7), B(6).Times(10), B(7).Scale(0.5L), B(8), B(9).Scale(0.1L), B(10), B(11)}},
      {0x305C, {231, 232, 233, 234, 235, 236, 237, 238, 239, 240}, {240, 241, 242, 243, 244, 245, 246, 247, 248, 249},
       {B(3).ShiftMask(7, 0x0F), B(7).ShiftMask(7, 0x0F), B(11).ShiftMask(7, 0x0F), B(15).ShiftMask(7, 0x0F), B(19).ShiftMask(7, 0x0F), B(23).ShiftMask(7, 0x0F), B(27).ShiftMask(7, 0x0F), B(31).ShiftMask(7, 0x0F), B(35).ShiftMask(7, 0x0F), B(39).ShiftMask(7, 0x0F)}},
      {0x305D, {226, 227, 228, 229, 230}, {235, 236, 237, 238, 239},
       {B(3).ShiftMask(7, 0x03), B(5).ShiftMask(7, 0x03), B(7).ShiftMask(7, 0x03), B(9).ShiftMask(7, 0x03), B(11).ShiftMask(7, 0x03)}},
      {0x305E, {201, 202, 203, 204}, {210, 211, 212, 213},
       {B(3).Times(5), B(4).Times(5), W(5).Scale(0.0417L), W(7).Scale(0.0417L)}},
      {0x305F, {279}, {298},
       {Bit(3, 7)}},
  };
  return layout;
}

// One block per identifier, the values placed at the rows of one version; v.1 flags every row it
// writes.
RowBlock AwdBlock(std::int32_t identifier, const std::vector<int>& rows,
                  const std::vector<RowFormula>& values, bool flagged) {
  RowBlock block{0x62, identifier, {}};
  for (std::size_t i = 0; i < values.size() && i < rows.size(); ++i) {
    RowFormula f = values[i];
    f.row = static_cast<std::int16_t>(rows[i]);
    block.rows.push_back(f);
  }
  if (flagged && !rows.empty()) {
    block.receivedFirst = static_cast<std::int16_t>(*std::min_element(rows.begin(), rows.end()));
    block.receivedLast = static_cast<std::int16_t>(*std::max_element(rows.begin(), rows.end()));
  }
  return block;
}

// Rows first.. := the formulas, for one identifier.
RowBlock AwdRun(std::int32_t identifier, int first, std::initializer_list<RunItems> run,
                bool flagged) {
  RowBlock block{0x62, identifier, {}};
  AddRun(block.rows, first, run);
  if (flagged) {
    block.receivedFirst = static_cast<std::int16_t>(first);
    block.receivedLast = static_cast<std::int16_t>(first + block.rows.size() - 1);
  }
  return block;
}

// 0x302D: nineteen bits in both versions; v.1 adds six more of b6.
RunItems Awd302DBits() {
  return RunItems({Bit(3, 0), Bit(3, 1), Bit(3, 2), Bit(3, 3), Bit(3, 4), Bit(3, 5), Bit(3, 6),
                   Bit(3, 7), Bit(4, 0), Bit(4, 1), Bit(4, 2), Bit(4, 3), Bit(4, 4), Bit(4, 7),
                   Bit(5, 0), Bit(5, 4), Bit(5, 5), Bit(5, 7), Bit(6, 0)});
}

const std::vector<RowBlock>& AwdV2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    for (const AwdSharedIdentifier& e : AwdSharedLayout()) {
      list.push_back(AwdBlock(e.identifier, e.rowsV2, e.values, false));
    }
    list.push_back(AwdRun(0x3008, 224, {SB255(3)}, false));
    list.push_back(AwdRun(0x300A, 13, {W(3).Over(8)}, false));
    list.push_back(AwdRun(0x300B, 14,
                          {W(3).Over(8), SW(5).Scale(0.5L).Sub(400), SW(7).Scale(0.5L).Sub(400),
                           B(9), B(10), SW(11).Sub(40), SW(13).Sub(40)},
                          false));
    list.push_back(AwdRun(0x3010, 346, {B(3).Times(6), B(5), B(6), B(7), B(4)}, false));
    list.push_back(AwdRun(0x3012, 25, {B(3).Times(10), B(4), B(6), B(5)}, false));
    list.push_back(AwdRun(0x3013, 351, {W(3).Over(8)}, false));
    list.push_back(AwdRun(0x3020, 29, {B(3).Times(2).Sub(60)}, false));
    list.push_back(AwdRun(0x302D, 250, {Awd302DBits()}, false));
    return list;
  }();
  return blocks;
}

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
    list.push_back(AwdRun(0x302D, 263,
                          {Awd302DBits(), Bit(6, 1), Bit(6, 6), Bit(6, 3), Bit(6, 4), Bit(6, 5),
                           Bit(6, 2)},
                          true));
    // v.1 alone.
    list.push_back(AwdRun(0x3009, 13, {B(3), B(4), B(5)}, true));
    list.push_back(AwdRun(0x300F, 26, {B(3)}, true));
    list.push_back(AwdRun(0x3027, 47, {B(3)}, true));
    list.push_back(AwdRun(0x302A, 358, {B(3).Scale(0.1L).Sub(5)}, true));
    list.push_back(AwdRun(0x302E, 250, {Bit(3, 0), Bit(3, 1), Bit(3, 2), B(3).ShiftMask(5, 0x07)},
                          true));
    list.push_back(AwdRun(0x302F, 359, {B(3), B(4)}, true));
    list.push_back(AwdRun(0xF194, 357, {W(3)}, true));
    return list;
  }();
  return blocks;
}

// The UDS units (all-wheel drive, CAN ABS): answers 62 and the codes of answer 59.
void DecodeAwd(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x62:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x59:
      ListUdsTroubleCodes(context, answer);
      return;
    default:
      return;
  }
}

// 1690 (K-line ABS): five local identifiers, no received flags.
const std::vector<RowBlock>& AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock e0{0x61, 0xE0, {}};
    AddRun(e0.rows, 0, {B(2)});
    RowBlock c0{0x61, 0xC0, {}};
    AddRun(c0.rows, 1, {W(8).Over(100), W(6).Over(100), W(4).Over(100), W(2).Over(100),
                        W(10).Over(100)});
    RowBlock c2{0x61, 0xC2, {}};
    AddRun(c2.rows, 6, {Bit(3, 7), Bit(3, 6), Bit(3, 5), B(2).Scale(0.08L)});
    RowBlock d1{0x61, 0xD1, {}};
    AddRun(d1.rows, 10, {B(2)});
    RowBlock b02{0x61, 0x02, {}};
    AddRun(b02.rows, 11, {W(2), W(6), W(4), B(8)});
    return std::vector<RowBlock>{e0, c0, c2, d1, b02};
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
  int firstV1;
  int firstV2;
  std::vector<RowFormula> values;
};

const std::vector<AbsCanIdentifier>& AbsCanLayout() {
  static const std::vector<AbsCanIdentifier> layout = {
      {0x012F, 0, 0, {B(3).Scale(0.1L)}},
      {0x4B0B, 1, 1, {B(3).Scale(0.02L).Sub(2.54L)}},
      {0x4B00, 2, 2, {W(3).Scale(0.01L)}},
      {0x4B01, 3, 3, {W(3).Scale(0.01L)}},
      {0x4B02, 4, 4, {W(3).Scale(0.01L)}},
      {0x4B03, 5, 5, {W(3).Scale(0.01L)}},
      {0x4B04, 6, 6, {W(3).Scale(0.01L)}},
      {0x4B06, 7, 7, {U32Row(0, 3).ShiftMask(20, 0xFFF).Times(10), Bit(3, 7)}},
      {0x4B09, 9, 9, {U32Row(0, 3).ShiftMask(20, 0xFFF).Scale(0.01L), Bit(3, 7)}},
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

std::vector<RowBlock> AbsCanBlocks(bool second) {
  std::vector<RowBlock> list;
  for (const AbsCanIdentifier& e : AbsCanLayout()) {
    const int first = second ? e.firstV2 : e.firstV1;
    if (first < 0) continue;
    RowBlock block{0x62, e.identifier, {}};
    AddRun(block.rows, first, {RunItems(e.values)});
    if (second) {
      block.receivedFirst = static_cast<std::int16_t>(first);
      block.receivedLast = static_cast<std::int16_t>(first + e.values.size() - 1);
    }
    list.push_back(block);
  }
  return list;
}

const std::vector<RowBlock>& AbsCanV1Blocks() {
  static const std::vector<RowBlock> blocks = AbsCanBlocks(false);
  return blocks;
}

const std::vector<RowBlock>& AbsCanV2Blocks() {
  static const std::vector<RowBlock> blocks = AbsCanBlocks(true);
  return blocks;
}

}  // namespace

void DecodeRenaultAirbagCan(DecoderContext& context, const Answer& answer) {
  switch (answer.b(0)) {
    case 0x61:
      if (answer.b(1) == 0x0D) {
        // Only records 0 and 1 of 61 0D are known; anything else writes nothing.
        if (answer.Length() < 4 || answer.b(2) != 0 || answer.b(3) > 1) return;
        DecodeBlocks(context, answer, std::span(&AirbagRecordBlock(answer.b(3) == 0 ? 89 : 96), 1));
      } else if (answer.b(1) == 0x0C) {
        if (answer.Length() < 4 || answer.b(2) != 0 || answer.b(3) != 0) return;
        DecodeBlocks(context, answer, std::span(&AirbagSensorBlock(), 1));
      } else {
        DecodeBlocks(context, answer, AirbagCanBlocks());
      }
      return;
    case 0x59:
      ListUdsTroubleCodes(context, answer);
      return;
    default:
      return;
  }
}

void DecodeRenaultPowerSteering(DecoderContext& context, const Answer& answer) {
  DecodePowerSteering(context, answer, PowerSteeringBlocks(), 0x57);
}

void DecodeRenaultLoganPowerSteering(DecoderContext& context, const Answer& answer) {
  DecodePowerSteering(context, answer, LoganPowerSteeringBlocks(), 0x59);
}

void DecodeLadaVestaPowerSteering(DecoderContext& context, const Answer& answer) {
  DecodePowerSteering(context, answer, LadaVestaPowerSteeringBlocks(), 0x59);
}

void DecodeRenaultAwdV2(DecoderContext& context, const Answer& answer) {
  DecodeAwd(context, answer, AwdV2Blocks());
}

void DecodeRenaultAwdV1(DecoderContext& context, const Answer& answer) {
  DecodeAwd(context, answer, AwdV1Blocks());
}

void DecodeRenaultAbs(DecoderContext& context, const Answer& answer) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, AbsBlocks());
      return;
    case 0x57:
      ListTroubleCodes57(context, answer);
      return;
    default:
      return;
  }
}

void DecodeRenaultAbsCanV1(DecoderContext& context, const Answer& answer) {
  DecodeAwd(context, answer, AbsCanV1Blocks());
}

// v.2 is asked for codes with "18 00 FF 00": its answer 58 is listed besides 59.
void DecodeRenaultAbsCanV2(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x58) {
    ListTroubleCodes(context, answer);
    return;
  }
  DecodeAwd(context, answer, AbsCanV2Blocks());
}

namespace {

std::span<const RegisteredDecoder> ChassisDecoders() {
  static const std::vector<RegisteredDecoder> decoders = {
      {"DecodeRenaultAirbagCan", DecodeRenaultAirbagCan, AirbagAllBlocks()},
      {"DecodeRenaultPowerSteering", DecodeRenaultPowerSteering, PowerSteeringBlocks()},
      {"DecodeRenaultLoganPowerSteering", DecodeRenaultLoganPowerSteering,
       LoganPowerSteeringBlocks()},
      {"DecodeLadaVestaPowerSteering", DecodeLadaVestaPowerSteering,
       LadaVestaPowerSteeringBlocks()},
      {"DecodeRenaultAwdV2", DecodeRenaultAwdV2, AwdV2Blocks()},
      {"DecodeRenaultAwdV1", DecodeRenaultAwdV1, AwdV1Blocks()},
      {"DecodeRenaultAbs", DecodeRenaultAbs, AbsBlocks()},
      {"DecodeRenaultAbsCanV1", DecodeRenaultAbsCanV1, AbsCanV1Blocks()},
      {"DecodeRenaultAbsCanV2", DecodeRenaultAbsCanV2, AbsCanV2Blocks()},
  };
  return decoders;
}

}  // namespace

}  // namespace kovir
