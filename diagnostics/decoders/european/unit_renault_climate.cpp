/*
 * Turns the answers of three climate control versions on CAN into numbered rows. Each version has
 * a table of row blocks, and a block ties an answer byte and an identifier to the rows it fills
 * and the formulas that compute them. An answer goes by its first byte through the version's
 * routes, either to a block reader or to a code lister. v.2 and v.3 build their tables from small
 * helpers that number rows by counting, while v.1 names almost every row outright and finds its
 * block through a sorted index. The tables are function-local statics, built on first use and then
 * shared by the registration entries and the v.1 reader.
 */
#include "diagnostics/decoders/european/unit_renault.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/row_runs.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Climate control on CAN, v.1 (answers 62), v.2 (answers 61) and v.3 (answers 61 and 62 A1xx);
// all three list their codes from answer 59 with the empty-list line. v.2 and v.3 flag every row
// they write as received, v.1 flags none.
// ---------------------------------------------------------------------------------------------

// v.1, 62 40 07: rows 162-184 from the status bits of b3-b6 (b4.7, b4.1, b5.7 and b6.5-b6.0
// unused).
RowBlock Climate4007() {
  // This block is built by hand because the one answer fills 23 rows, while every other block of
  // v.1 fills a single row.
  std::vector<RowFormula> rows;
  // Rows are counted on from 162 in the order of the entries: b3 gives 162-169, b4.6-b4.2 give
  // 170-174, b4.0 gives 175, b5.6-b5.0 give 176-182, b6.7 gives 183 and b6.6 gives 184. That is 8
  // + 5 + 1 + 7 + 1 + 1 = 23 rows, which ends just before row 185 of the next block in the table.
  // Adding or dropping a bit moves every row after it, so the unused bits are left out of the list
  // rather than given a row.
  AddRun(rows, 162, {Bits(3, 7, 0), Bits(4, 6, 2), Bit(4, 0), Bits(5, 6, 0), Bit(6, 7), Bit(6, 6)});
  // The rows are moved into the block, so the local vector must not be read after this line.
  return RowBlock{0x62, 0x4007, std::move(rows)};
}

// v.1: one data identifier per row, rows 0-286 (62 40 07 fills 162-184); rows 287 and 288 are
// never written. Row 191 takes the top ten bits of b3:b4.
const std::vector<RowBlock>& ClimateCanV1Blocks() {
  // In an answer 62 the identifier takes b1 and b2, so b3 is the first value byte and every
  // formula here starts there. Arithmetic follows the order of the chain: row 148 with b3 = 200
  // gives 200 * 25 / 100 + 1150 = 1200, and row 87 with a word of 4200 gives 4200 / 10 - 400 = 20.
  // Row 191 with b3:b4 = 12 80 gives 0x1280 >> 6 = 74. Row numbers are written out, so the order
  // of the entries does not affect which row a value lands on, but an identifier may stand here
  // only once, because the reader decodes a single block for each answer.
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
  // The reference stays valid for the rest of the program, which both the registration entry and
  // the v.1 reader depend on. The reader also keeps positions into this vector, so it must not be
  // changed after it is built.
  return blocks;
}

// Puts several block lists into one, keeping the order of the parts and the order inside each
// part. An empty part adds nothing. Nothing is checked on the way, so two parts that claim the
// same identifier or the same row would both end up in the result.
std::vector<RowBlock> Joined(std::initializer_list<std::vector<RowBlock>> parts) {
  std::vector<RowBlock> blocks;
  // The elements of an initializer list are const, so the blocks are copied here and cannot be
  // moved out. The cost is paid while the static tables are being built, not for each answer.
  for (const auto& part : parts) blocks.insert(blocks.end(), part.begin(), part.end());
  return blocks;
}

// Answers 61 of one value b2 each, one block a local identifier, on rows first, first + 1, ...
std::vector<RowBlock> OneByteAnswers(int first, std::initializer_list<std::uint8_t> identifiers) {
  std::vector<RowBlock> blocks;
  // The row follows from the place in the list alone, so the order of the identifiers is part of
  // the data. Starting at 269 with 71, 72, 73 puts them on rows 269, 270 and 271. Inserting an
  // identifier in the middle would shift every later one by a row.
  int row = first;
  for (const std::uint8_t identifier : identifiers) {
    // The local identifier of an answer 61 takes one byte, b1, so the value starts at b2 and not
    // at b3 as in an answer 62. The row is raised after use, so the first identifier lands exactly
    // on the first row.
    blocks.push_back(Flagged(0x61, identifier, Run(row++, {B(2)})));
  }
  return blocks;
}

// The one-value answers v.2 and v.3 share, on the same rows counted from their first (v.2 237,
// v.3 216); rows first + 5 and first + 9 come from answers 14 and 08, and row first + 20 from
// an answer of each version's own (v.2 1B, v.3 7C).
std::vector<RowBlock> OneByteAnswersOfV2AndV3(int first, std::uint8_t identifierOfRow20) {
  // The list is cut into three runs because a run cannot skip a row: five identifiers fill first
  // to first + 4, three fill first + 6 to first + 8, and fourteen fill first + 10 to first + 23.
  // For v.2, with first = 237, that is 237-241, 243-245 and 247-260, leaving 242 and 246 to the
  // answers 14 and 08. The identifier passed in is the eleventh of the last run, so it gets row
  // 237 + 20 = 257, or 216 + 20 = 236 for v.3.
  return Joined({OneByteAnswers(first, {0x03, 0x0B, 0x05, 0x11, 0x07}),
                 OneByteAnswers(first + 6, {0x09, 0x0E, 0x04}),
                 OneByteAnswers(first + 10, {0x0A, 0x06, 0x02, 0x0C, 0x16, 0x17, 0x1A, 0x19, 0x0D,
                                             0x0F, identifierOfRow20, 0x1E, 0x2B, 0x2C})});
}

// v.2: rows 0-383, each from exactly one local identifier: the answers of several values here,
// the one-value answers before them. Rows 223 and 233 take the top eleven and ten bits of their
// 16-bit values.
std::vector<RowBlock> ClimateCanV2SeveralValueBlocks() {
  // Each run starts at a fixed row and counts on, with Bits taking one row for each bit and the
  // other entries one row each. Answer 26 has 17 entries but 68 rows, 8-75, so the next run starts
  // at 76. A new entry shifts the rest of its run and collides with the run after it unless the
  // start rows are moved too. Bits counts from its first bit number to its second, so Bits(12, 3,
  // 4) goes upwards. Row 233 with b2:b3 = 96 00 gives 0x9600 >> 6 = 600, then 600 * 0.1 - 40 = 20.
  return {
      Flagged(0x61, 0x27, Run(0, {FieldAt(2, 6, 0x03), FieldAt(5, 6, 0x03), FieldAt(6, 6, 0x03),
          FieldAt(8, 6, 0x03), FieldAt(11, 6, 0x03), FieldAt(12, 6, 0x03), FieldAt(16, 6, 0x03),
          FieldAt(17, 6, 0x03)})),
      Flagged(0x61, 0x26, Run(8, {Bits(2, 5, 0), Bits(3, 7, 0), Bit(4, 7), Bits(4, 4, 0),
          Bits(5, 7, 2), Bit(6, 6), Bits(8, 6, 1), Bits(9, 5, 6), Bits(12, 6, 5), Bits(12, 2, 0),
          Bit(13, 7), Bits(13, 4, 0), Bits(14, 7, 0), Bits(15, 7, 6), Bits(15, 3, 0),
          Bits(16, 7, 2), Bits(12, 3, 4)})),
      Flagged(0x61, 0x25, Run(76, {Bits(2, 5, 0), Bits(3, 7, 0), Bit(4, 7), Bits(4, 4, 0),
          Bits(5, 7, 2), Bit(6, 6), Bits(8, 6, 1), Bits(9, 6, 5), Bits(12, 6, 5), Bit(12, 0),
          Bit(13, 7), Bits(12, 2, 1), Bits(13, 4, 3), Bits(13, 1, 0), Bit(13, 2), Bits(14, 3, 0),
          Bits(14, 7, 6), Bit(15, 3), Bits(14, 5, 4), Bit(15, 2), Bits(15, 7, 6), Bits(15, 1, 0),
          Bits(16, 7, 2), Bits(12, 3, 4)})),
      Flagged(0x61, 0x28, Run(144, {Bits(2, 1, 0), Bits(3, 5, 0), Bits(4, 7, 2), Bits(6, 7, 4),
          FieldAt(7, 5, 0x07), Bit(8, 7), Bits(8, 1, 0), FieldAt(9, 3, 0x0F), Bit(10, 7),
          FieldAt(10, 6, 0x03), Bit(11, 7), FieldAt(11, 2, 0x3F), Bits(15, 7, 6), Bits(13, 3, 0),
          Bits(14, 7, 6), FieldAt(14, 5, 0x07), Bits(14, 1, 0), Bit(9, 7), Bits(13, 7, 4),
          Bits(12, 3, 2), Bits(12, 0, 1), Bits(2, 7, 2), Bits(3, 7, 6), Bits(4, 1, 0),
          Bits(5, 7, 0), Bits(6, 3, 0), Bits(7, 7, 6)})),
      Flagged(0x61, 0x21, Run(215, {FieldAt(3, 6, 0x03).Scale(0.1L).Sub(40), B(4).Scale(0.5L),
          W(5).Times(5).Over(1024), W(7).Times(5).Over(1024), Bit(10, 1), B(12), B(13).Scale(0.1L),
          B(15), W(16).ShiftMask(5, 0x7FF).Scale(0.1L), B(17), Bits(18, 4, 2),
          FieldAt(18, 2, 0x3F).Scale(0.1L).Sub(40), FieldAt(10, 6, 0x03), B(20).Scale(0.5L),
          FieldAt(11, 6, 0x03), FieldAt(14, 6, 0x03),
          W(2).ShiftMask(6, 0x3FF).Scale(0.1L).Sub(40)})),
      Flagged(0x61, 0x30, Run(234, {W(2), W(4), W(6)})),
      Flagged(0x61, 0x14, Run(242, {W(2)})),
      Flagged(0x61, 0x08, Run(246, {B(2).Over(100)})),
      Flagged(0x61, 0x46, Run(261, {Bit(2, 7), Flag(2, 0x7F), W(3), W(5), Flag(7, 0x03),
          Bits(8, 4, 3), Bit(7, 1)})),
      Flagged(0x61, 0x43, Run(272, {Bit(3, 6), B(2).Times(50), FieldAt(3, 5, 0x03),
          FieldAt(3, 3, 0x03), FieldAt(3, 1, 0x03), Bit(4, 7), FieldAt(4, 3, 0x0F), Bit(5, 7),
          Bits(5, 3, 0), Bit(6, 7), Bit(7, 5), Bit(10, 7), FieldAt(10, 3, 0x03),
          FieldAt(10, 1, 0x03), Bit(11, 7), Bit(11, 2), B(11), B(13).Minus(40), B(14).Scale(0.4L),
          Bit(15, 1), Flag(15, 0x03), FieldAt(16, 6, 0x03), Bit(16, 2),
          FieldAt(16, 2, 0x3F).Scale(0.1L), B(17).Times(25), B(18).Minus(40), Flag(19, 0x03),
          FieldAt(20, 6, 0x03), Bit(20, 4), W(20).Scale(0.125L), B(6).Times(25), Flag(22, 0x1F),
          FieldAt(23, 3, 0x1F), FieldAt(24, 6, 0x03), FieldAt(24, 4, 0x07), Bit(24, 1),
          FieldAt(25, 5, 0x07), FieldAt(26, 6, 0x03), FieldAt(22, 3, 0x07), Bit(26, 3),
          Flag(24, 0x07), FieldAt(26, 1, 0x03)})),
      Flagged(0x61, 0x44, Run(317, {Bit(2, 7), FieldAt(2, 6, 0x03),
          FieldAt(2, 5, 0x07).Scale(0.1L).Sub(40), FieldAt(3, 2, 0x3F), FieldAt(4, 3, 0x1F),
          FieldAt(5, 6, 0x03).Scale(0.1L).Sub(40), FieldAt(6, 4, 0x0F).Times(10),
          FieldAt(8, 6, 0x03), FieldAt(8, 4, 0x0F), Bit(9, 7), Bit(9, 0), Bit(10, 7),
          B(10).Times(25), Flag(11, 0x1F), FieldAt(12, 3, 0x1F), FieldAt(13, 5, 0x07).Times(10),
          FieldAt(14, 2, 0x07), Bit(15, 7), FieldAt(15, 4, 0x0F), Flag(15, 0x03),
          FieldAt(16, 6, 0x03), FieldAt(16, 4, 0x03), FieldAt(16, 2, 0x03), Flag(16, 0x7F),
          B(17).Scale(0.3L), FieldAt(18, 1, 0x03), Bit(19, 7), FieldAt(19, 5, 0x03),
          FieldAt(19, 4, 0x0F).Scale(0.5L).Sub(30), FieldAt(20, 1, 0x03), Bit(21, 7),
          FieldAt(21, 6, 0x03).Scale(0.1L).Sub(40), FieldAt(22, 4, 0x0F).Scale(0.1L).Sub(40),
          FieldAt(7, 1, 0x07), FieldAt(24, 6, 0x03), Bit(23, 0)})),
      Flagged(0x61, 0x45, Run(353, {Bit(2, 7), FieldAt(2, 5, 0x03), FieldAt(2, 3, 0x0F), Bit(3, 7),
          FieldAt(3, 4, 0x03), B(3), FieldAt(4, 2, 0x03), Flag(4, 0x03), FieldAt(5, 6, 0x03),
          FieldAt(5, 2, 0x03), Flag(5, 0x0F), FieldAt(6, 4, 0x07), FieldAt(6, 1, 0x0F),
          FieldAt(7, 5, 0x03), FieldAt(7, 3, 0x07), Flag(7, 0x07), FieldAt(8, 5, 0x07),
          FieldAt(8, 1, 0x03), Bit(9, 7), FieldAt(9, 1, 0x3F), FieldAt(10, 3, 0x1F),
          FieldAt(11, 5, 0x03), FieldAt(12, 5, 0x03), Bit(12, 7), FieldAt(12, 3, 0x03),
          FieldAt(12, 1, 0x03), Bit(13, 7), FieldAt(13, 5, 0x03), Bit(11, 2)})),
  };
}

// The whole table of v.2. The numbers the runs of several values leave open are filled by the
// one-value lists, so both halves have to be changed together when a row moves.
const std::vector<RowBlock>& ClimateCanV2Blocks() {
  // The one-value lists fill 237-260 except 242 and 246, then 269-271 between the answers 46 and
  // 43, and finally 382 and 383 after answer 45, whose 29 rows end at 381. The order of the parts
  // does not set any row number, since every part carries its own first row.
  static const std::vector<RowBlock> blocks =
      Joined({OneByteAnswersOfV2AndV3(237, 0x1B), OneByteAnswers(269, {0x71, 0x72, 0x73}),
              OneByteAnswers(382, {0x15, 0x74}), ClimateCanV2SeveralValueBlocks()});
  // Returned by reference to the static, so the blocks are not copied again for each caller and
  // the registration entry can keep pointing at them.
  return blocks;
}

// v.3: rows 0-800, each from exactly one local identifier or data identifier A1xx: the answers
// of several values here, the one-value answers before them. Row 221 takes the top 22 bits of
// b2:b3:b4, row 712 the top ten bits of b3:b4.
std::vector<RowBlock> ClimateCanV3SeveralValueBlocks() {
  // Answers 61 and 62 are mixed, and their value bytes start at different places: b2 after a local
  // identifier, b3 after an A1xx one. Bytes takes one row for each byte, so in answer 12 the
  // entries take 5 + 6 + 1 + 3 + 1 = 16 rows, 732-747, and answer 13 goes on at 748. Runs stand
  // mostly in row order, not identifier order. Bits(2, 0, 2) in answer 51 counts upwards, giving
  // rows 405-407 to b2.0, b2.1 and b2.2. Row 221 with b2:b3:b4 = 00 01 90 gives 400 >> 2 = 100,
  // and row 712 scales its ten bits as row 233 of v.2 does.
  return {
      Flagged(0x61, 0x53, Run(0, {FieldAt(8, 6, 0x03), FieldAt(10, 6, 0x03), FieldAt(11, 6, 0x03),
          FieldAt(2, 6, 0x03), FieldAt(4, 6, 0x03), FieldAt(5, 6, 0x03), FieldAt(3, 6, 0x03),
          FieldAt(6, 6, 0x03), FieldAt(7, 6, 0x03), FieldAt(9, 6, 0x03), FieldAt(12, 6, 0x03),
          FieldAt(13, 6, 0x03), FieldAt(15, 6, 0x03), FieldAt(17, 6, 0x03)})),
      Flagged(0x61, 0x26, Run(14, {Bits(2, 3, 0), Bits(3, 7, 0), Bit(4, 7), Bits(4, 4, 0),
          Bits(8, 6, 1), Bits(12, 6, 5), Bits(13, 2, 1), Bits(15, 7, 6), Bits(6, 5, 4), Bit(6, 6),
          Bits(6, 1, 0), Bit(8, 0), Bits(9, 4, 0)})),
      Flagged(0x61, 0x25, Run(55, {Bits(2, 3, 0), Bits(3, 7, 0), Bit(4, 7), Bits(4, 4, 0),
          Bit(6, 6), Bits(8, 6, 1), Bits(12, 6, 5), Bits(13, 1, 2), Bits(15, 7, 6), Bits(6, 5, 4),
          Bits(6, 1, 0), Bit(8, 0), Bits(9, 4, 0)})),
      Flagged(0x61, 0x28, Run(96, {Bits(2, 1, 0), Bits(3, 5, 0), Bits(4, 7, 2), Bits(6, 7, 4),
          FieldAt(7, 5, 0x07), Bit(8, 7), FieldAt(9, 3, 0x0F), Bits(15, 7, 6), Bits(13, 3, 0),
          Bits(14, 7, 6), FieldAt(14, 5, 0x07), Bits(14, 1, 0), Bits(12, 3, 2), Bits(12, 0, 1),
          Bits(2, 6, 2), Bits(3, 7, 6), Bits(4, 1, 0), Bits(5, 7, 0), Bits(6, 3, 0), Bits(7, 7, 6),
          Bit(2, 7)})),
      Flagged(0x61, 0x52, Run(156, {Bits(2, 7, 6), B(2).Scale(0.5L),
          FieldAt(3, 6, 0x03).Scale(0.1L).Sub(40), FieldAt(4, 4, 0x0F).Scale(0.1L).Sub(40),
          W(6).Times(5).Over(1024), W(8).Times(5).Over(1024), B(10).Scale(0.5L), B(11).Scale(0.1L),
          FieldAt(12, 5, 0x07).Scale(0.1L).Sub(40), FieldAt(13, 1, 0x7F), Bits(14, 2, 1),
          B(14).Scale(0.5L), Bit(15, 0), Bit(16, 7), B(16).Times(5), B(19), B(18), Bit(20, 6),
          FieldAt(20, 5, 0x07), Bits(21, 6, 5), B(21).Scale(0.5L), B(22).Scale(0.5L),
          FieldAt(24, 6, 0x03), Bit(24, 0), Bits(25, 7, 6), FieldAt(25, 5, 0x07), Bits(25, 1, 0),
          B(26).Scale(0.5L), Bit(27, 7), Flag(27, 0x03), FieldAt(28, 6, 0x03), Bit(29, 7),
          FieldAt(29, 1, 0x7F).Scale(0.1L).Sub(40), Bit(31, 6), Bits(17, 2, 0), Bit(18, 7),
          Bit(22, 4), Bits(23, 3, 0), Bit(24, 7), Bit(31, 0), Bits(32, 7, 6), FieldAt(32, 4, 0x07),
          FieldAt(32, 1, 0x03)})),
      Flagged(0x61, 0x54, Run(210, {W(2), W(4), W(6), W(8), W(10), W(12)})),
      Flagged(0x61, 0x14, Run(221, {Triple(2).ShiftMask(2, 0x3FFFFF)})),
      Flagged(0x61, 0x08, Run(225, {B(2).Over(100)})),
      Flagged(0x61, 0x46, Run(240, {Bit(2, 7), Flag(2, 0x7F), W(3), W(5), Flag(7, 0x03),
          Bit(8, 3), Bit(7, 1), Bit(8, 2)})),
      Flagged(0x61, 0x61, Run(248, {Bit(2, 7), Bit(3, 7), Bit(4, 7), Bit(4, 0), Bit(2, 0)})),
      Flagged(0x61, 0x65, Run(253, {B(3), Bit(4, 7), Bits(4, 5, 4), FieldAt(4, 3, 0x0F), Bit(5, 7),
          FieldAt(5, 3, 0x0F), Bits(6, 6, 7), Bits(6, 5, 0), Bits(7, 7, 0), Bits(8, 7, 0), B(2),
          Bit(9, 7), FieldAt(9, 6, 0x03), Bit(9, 2)})),
      Flagged(0x61, 0x66, Run(288, {Bit(2, 7), FieldAt(2, 3, 0x0F), Bit(3, 7), Bits(3, 2, 0),
          Bit(4, 7), Bits(4, 5, 4), Bit(4, 6), Bits(4, 3, 0), Bits(5, 7, 0), Bits(6, 7, 0),
          Bits(7, 7, 0), Bits(8, 7, 0), Bits(9, 7, 3)})),
      Flagged(0x61, 0x50, Run(352, {Bits(2, 7, 0), Bits(3, 7, 0), Bits(4, 7, 0), Bits(5, 7, 0),
          Bits(6, 7, 0), Bits(7, 7, 0)})),
      Flagged(0x61, 0x51, Run(400, {Bits(2, 7, 3), Bits(2, 0, 2), Bits(3, 7, 0), Bits(4, 7, 0),
          Bits(5, 7, 0), Bits(6, 7, 0), Bits(7, 7, 0)})),
      Flagged(0x61, 0x55, Run(448, {FieldAt(2, 4, 0x07), Bit(4, 2)})),
      Flagged(0x61, 0x56, Run(450, {FieldAt(4, 4, 0x0F), Bit(6, 7), Bit(2, 3),
          FieldAt(8, 2, 0x07)})),
      Flagged(0x61, 0x57, Run(454, {Bit(3, 7), FieldAt(4, 5, 0x03), Bit(2, 1)})),
      Flagged(0x61, 0x5A, Run(457, {B(3).Minus(40), B(4).Scale(0.4L), Bit(7, 1)})),
      Flagged(0x61, 0x5B, Run(460, {FieldAt(2, 1, 0x7F).Scale(0.1L), Bit(4, 7), FieldAt(4, 5, 0x07),
          Bit(6, 7), Bit(7, 2), Bit(7, 7), B(9).Times(25)})),
      Flagged(0x61, 0x5C, Run(467, {B(2).Minus(40), FieldAt(5, 5, 0x03)})),
      Flagged(0x61, 0x5E, Run(469, {Bits(2, 7, 0), Bits(3, 7, 1), Bit(4, 7),
          B(5).Scale(0.5L).Add(10), B(6).Scale(0.5L).Add(10), Bit(3, 0), FieldAt(4, 3, 0x0F),
          Bit(7, 7), FieldAt(7, 4, 0x03)})),
      Flagged(0x61, 0x6D, Run(491, {FieldAt(2, 2, 0x07)})),
      Flagged(0x61, 0x6E, Run(492, {Bit(5, 0), Bit(6, 7), Bit(6, 0), Bit(9, 7)})),
      Flagged(0x61, 0x70, Run(496, {B(2).Times(50), Bit(3, 7), Bit(3, 0), Bit(4, 7),
          FieldAt(4, 6, 0x03), Bits(4, 4, 2), FieldAt(4, 1, 0x03), Bit(5, 7), FieldAt(5, 6, 0x03),
          Bit(6, 7), FieldAt(6, 3, 0x0F), Bit(7, 7), FieldAt(7, 5, 0x03), FieldAt(7, 3, 0x07),
          Bit(7, 0)})),
      Flagged(0x61, 0x43, Run(513, {FieldAt(2, 5, 0x03), FieldAt(2, 3, 0x07), B(3), Bit(4, 7),
          FieldAt(4, 3, 0x03), FieldAt(5, 3, 0x0F), Bit(6, 7), FieldAt(6, 5, 0x07), Bit(7, 7),
          FieldAt(7, 1, 0x3F), FieldAt(8, 3, 0x03), FieldAt(8, 1, 0x03), Bit(9, 7), Bit(5, 7),
          Bit(9, 5), FieldAt(9, 3, 0x03)})),
      Flagged(0x61, 0x5F, Run(529, {Bits(2, 7, 0), Bit(3, 7), FieldAt(3, 3, 0x0F), Bit(4, 7),
          Bits(4, 3, 0), Bits(5, 7, 0), Bits(6, 7, 2), FieldAt(6, 1, 0x0F), Bits(7, 5, 4),
          FieldAt(7, 3, 0x0F), Bit(8, 7), Bits(8, 3, 0), Bits(9, 7, 4), FieldAt(9, 3, 0x1F),
          FieldAt(10, 4, 0x0F), Bit(11, 7), Bit(11, 0), Bits(12, 7, 4), FieldAt(12, 3, 0x0F),
          Bits(13, 7, 5), FieldAt(13, 4, 0x07), FieldAt(13, 1, 0x03), Bit(14, 7),
          FieldAt(14, 3, 0x0F), Bit(15, 7), FieldAt(15, 4, 0x07)})),
      Flagged(0x61, 0x3D, Run(589, {Bit(3, 0), Bit(4, 1), Bit(6, 7)})),
      Flagged(0x61, 0x32, Run(592, {Bit(2, 7), FieldAt(2, 2, 0x3F).Scale(0.1L).Sub(40), Bit(5, 7),
          FieldAt(5, 2, 0x3F).Scale(0.1L).Sub(40), FieldAt(8, 4, 0x03)})),
      Flagged(0x61, 0x41, Run(597, {B(2).Times(25), Bit(3, 6), FieldAt(3, 5, 0x03),
          FieldAt(3, 3, 0x03), FieldAt(3, 1, 0x03), Bit(4, 7), FieldAt(4, 3, 0x0F), Bits(5, 3, 1),
          Bit(6, 3), Bit(5, 7)})),
      Flagged(0x61, 0x42, Run(609, {Bit(4, 7), FieldAt(6, 3, 0x03)})),
      Flagged(0x61, 0x38, Run(611, {B(2).Minus(40), B(3).Scale(0.4L), Bit(4, 7)})),
      Flagged(0x61, 0x36, Run(614, {Bit(2, 7), FieldAt(3, 5, 0x03), FieldAt(3, 3, 0x0F), Bit(4, 1),
          FieldAt(4, 1, 0x7F).Scale(0.1L), B(9).Times(25)})),
      Flagged(0x61, 0x37, Run(620, {B(2).Minus(40), Bit(9, 7)})),
      Flagged(0x61, 0x3E, Run(622, {Bit(2, 7), FieldAt(2, 5, 0x03)})),
      Flagged(0x61, 0x3F, Run(624, {FieldAt(2, 5, 0x03), FieldAt(2, 3, 0x07), B(3), Bit(4, 7),
          FieldAt(4, 3, 0x03), FieldAt(4, 1, 0x03), Bit(5, 7), FieldAt(5, 3, 0x0F), Bit(6, 7),
          FieldAt(8, 3, 0x03), FieldAt(8, 1, 0x03), Bit(9, 7), Bit(7, 0)})),
      Flagged(0x61, 0x31, Run(637, {Bit(6, 7), B(7).Times(25), B(2).Scale(0.390625L)})),
      Flagged(0x61, 0x3C, Run(640, {B(7).Scale(0.3L)})),
      Flagged(0x61, 0x3A, Run(641, {FieldAt(4, 3, 0x1F)})),
      Flagged(0x61, 0x3B, Run(642, {Bit(2, 7), FieldAt(2, 3, 0x03), FieldAt(3, 6, 0x03).Times(10),
          FieldAt(4, 3, 0x07), FieldAt(5, 5, 0x07), FieldAt(7, 5, 0x07), Bit(9, 7)})),
      Flagged(0x61, 0x4D, Run(650, {Bit(5, 2)})),
      Flagged(0x61, 0x4E, Run(651, {FieldAt(5, 5, 0x03)})),
      Flagged(0x61, 0x4F, Run(652, {W(2).Scale(0.01L), Triple(4).Scale(0.1L), Bit(8, 5)})),
      Flagged(0x61, 0x24, Run(655, {FieldAt(2, 1, 0x7F).Scale(0.3L).Sub(50), B(4).Scale(0.4L)})),
      Flagged(0x61, 0x58, Run(657, {Triple(2)})),
      Flagged(0x61, 0x59, Run(660, {Triple(2)})),
      Flagged(0x62, 0xA106, Run(661, {Triple(4), Bit(10, 7), FieldAt(3, 3, 0x0F),
          FieldAt(8, 3, 0x03), Bit(8, 7)})),
      Flagged(0x62, 0xA107, Run(666, {Bit(3, 7), Bit(5, 0), FieldAt(3, 1, 0x03)})),
      Flagged(0x62, 0xA108, Run(669, {Bit(6, 7)})),
      Flagged(0x62, 0xA10C, Run(670, {FieldAt(3, 5, 0x03), FieldAt(3, 3, 0x03)})),
      Flagged(0x62, 0xA10D, Run(672, {FieldAt(4, 1, 0x03)})),
      Flagged(0x62, 0xA10E, Run(673, {Bit(9, 7), Bit(9, 5)})),
      Flagged(0x62, 0xA10F, Run(675, {Bit(3, 7), FieldAt(3, 1, 0x0F), FieldAt(4, 5, 0x07)})),
      Flagged(0x62, 0xA113, Run(678, {B(3), Triple(5)})),
      Flagged(0x62, 0xA109, Run(680, {B(7)})),
      Flagged(0x62, 0xA114, Run(681, {Bit(4, 5)})),
      Flagged(0x62, 0xA110, Run(682, {Bit(8, 7)})),
      Flagged(0x62, 0xA10B, Run(683, {FieldAt(3, 1, 0x07)})),
      Flagged(0x62, 0xA111, Run(684, {Bit(5, 7), FieldAt(5, 5, 0x03)})),
      Flagged(0x62, 0xA112, Run(686, {W(3).Scale(0.125L)})),
      Flagged(0x62, 0xA10A, Run(687, {Bit(3, 7), FieldAt(3, 3, 0x0F), Bit(4, 7),
          FieldAt(4, 4, 0x07), FieldAt(4, 1, 0x03), FieldAt(6, 6, 0x03), FieldAt(6, 2, 0x03), B(5),
          FieldAt(6, 4, 0x03), Bit(6, 0), Bit(3, 4)})),
      Flagged(0x62, 0xA102, Run(698, {Bit(3, 7), FieldAt(3, 3, 0x07), Flag(3, 0x07), Bit(4, 0),
          FieldAt(4, 5, 0x07)})),
      Flagged(0x62, 0xA101, Run(703, {Bit(5, 0), W(3), Bit(6, 7), FieldAt(6, 6, 0x03), Bit(7, 7),
          FieldAt(7, 1, 0x07), FieldAt(8, 6, 0x03), FieldAt(8, 3, 0x0F), Bit(5, 7)})),
      Flagged(0x62, 0xA103, Run(712, {W(3).ShiftMask(6, 0x3FF).Scale(0.1L).Sub(40),
          FieldAt(4, 5, 0x07), B(5).Scale(0.5L), Bit(6, 7), Bit(6, 3), W(7), Bit(9, 0),
          Bits(10, 7, 6)})),
      Flagged(0x62, 0xA104, Run(721, {Bits(3, 7, 3)})),
      Flagged(0x61, 0x45, Run(726, {FieldAt(4, 2, 0x03), FieldAt(4, 4, 0x03)})),
      Flagged(0x61, 0x44, Run(728, {Bit(2, 7), FieldAt(2, 3, 0x0F), Bit(3, 7),
          FieldAt(3, 3, 0x0F)})),
      Flagged(0x61, 0x12, Run(732, {Bits(2, 7, 3), Bytes(3, 8), SB255(9).Scale(0.1L).Sub(40),
          Bytes(10, 12), W(13)})),
      Flagged(0x61, 0x13, Run(748, {Bytes(2, 3), SB255(4).Scale(0.1L).Sub(40), W(5), W(7), B(9)})),
      Flagged(0x61, 0x21, Run(754, {Bit(2, 7), Bytes(3, 8), W(9), W(11), W(13)})),
      Flagged(0x61, 0x1B, Run(764, {Bits(2, 7, 5), Bytes(3, 4), B(5).Times(50), Bytes(6, 8)})),
      Flagged(0x61, 0x1C, Run(773, {Bits(2, 7, 3), Bit(3, 7), B(4), Bit(5, 7), Bit(6, 7), B(7),
          W(8)})),
      Flagged(0x61, 0x1D, Run(784, {Bytes(2, 8)})),
      Flagged(0x61, 0x33, Run(791, {Bytes(2, 7)})),
      Flagged(0x61, 0x34, Run(797, {Bits(2, 7, 6), B(3)})),
  };
}

// The whole table of v.3, with both kinds of answer in one list. Because a block carries its
// answer byte as well as its identifier, one reader can serve the 61 and the 62 route from the
// same table.
const std::vector<RowBlock>& ClimateCanV3Blocks() {
  // The one-value lists fill the gaps between the runs: 216-239 except 221 and 225, then 339-351
  // between the answers 66 and 50, 649 after answer 3B, 658 and 659 between 58 and 59, and 800 at
  // the very end. The list from 339 holds thirteen identifiers, and a fourteenth would land on
  // 352, the first row of answer 50.
  static const std::vector<RowBlock> blocks = Joined(
      {OneByteAnswersOfV2AndV3(216, 0x7C),
       OneByteAnswers(339, {0x15, 0x74, 0x4B, 0x75, 0x2D, 0x18, 0x79, 0x7D, 0x7E, 0x6C, 0x6F, 0x2A,
                            0x2E}),
       OneByteAnswers(649, {0x2F}), OneByteAnswers(658, {0x76, 0x77}), OneByteAnswers(800, {0x22}),
       ClimateCanV3SeveralValueBlocks()});
  // As with the other two tables, callers get the static itself. It has to outlive every span
  // taken of it, so it cannot become an ordinary local.
  return blocks;
}

// v.1 holds 265 identifiers, one block each: the block of an answer is found through an index
// sorted by identifier rather than by testing every block in turn.
void ReadClimateCanV1Identifier(DecoderContext& context, const Answer& answer,
                                std::span<const RowBlock>) {
  // The index is built when the first answer 62 of v.1 arrives and is reused for every later one.
  // C++ guarantees that a function-local static is initialised once, even if several threads reach
  // it together. The blocks handed in by the route are left unnamed and unread: the positions in
  // the index belong to ClimateCanV1Blocks, so that same table must be the one read below.
  static const std::vector<std::pair<std::uint16_t, std::size_t>> index = [] {
    std::vector<std::pair<std::uint16_t, std::size_t>> list;
    const std::vector<RowBlock>& blocks = ClimateCanV1Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Each entry pairs an identifier with the position of its block. The position is not the row
      // number: rows 162-184 share the one block at position 162, so the block of row 185 stands
      // at 163 and the block of row 286 at 264. The identifiers of v.1 have four hex digits, so
      // the cast to 16 bits loses nothing.
      list.emplace_back(static_cast<std::uint16_t>(blocks[i].identifier), i);
    }
    // Pairs compare by identifier first and by position second. The binary search below needs
    // exactly this order, whereas the table itself is ordered by row.
    std::sort(list.begin(), list.end());
    return list;
  }();
  // The identifier comes high byte first: an answer 62 40 07 has b1 = 40 and b2 = 07, which gives
  // 0x4007. The shift binds tighter than the bitwise or, so no brackets are needed around it.
  const std::uint16_t identifier = static_cast<std::uint16_t>(answer.b(1) << 8 | answer.b(2));
  // Position 0 is the smallest there is, so the search pair sorts before or level with any entry
  // of the same identifier, and the search stops at the first of them. For 0x4007 it stops at the
  // entry that holds position 162.
  const auto found = std::lower_bound(index.begin(), index.end(),
                                      std::pair<std::uint16_t, std::size_t>{identifier, 0});
  // The search gives the first entry that is not smaller, which need not be a match: 0x4016 is not
  // in the table and stops at 0x4017. Anything above 0xF467, the highest identifier here, stops at
  // the end. The test for the end has to come first, because the end must not be dereferenced. An
  // unknown identifier writes no row.
  if (found == index.end() || found->first != identifier) return;
  // The one matching block is passed on as a span of length one, so the shared block decoder does
  // the actual work and v.1 differs from the other versions only in how the block is found. The
  // span points into the static table, so nothing is copied.
  DecodeBlocks(context, answer, std::span<const RowBlock>(&ClimateCanV1Blocks()[found->second], 1));
}

// v.3 is asked for its codes with 18 00 FF 00, whose answer is 58: it lists that answer as well
// as 59, both with the empty-list line.
constexpr AnswerRoute ClimateCanV1Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadClimateCanV1Identifier}, {0x59, ListCodes59}};
// All identifiers of v.2 go through the general block reader, which works from the blocks
// registered with the decoder, so this version needs no reader of its own.
constexpr AnswerRoute ClimateCanV2Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};
// A positive answer carries the request's service number plus 0x40, so 18 is answered by 58 and 19
// by 59. Each needs a lister of its own. Without the entry for 58 this version's code list would
// have no route.
constexpr AnswerRoute ClimateCanV3Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}, {0x58, ListCodes58}};

}  // namespace

// Hands out the three climate decoders for the Renault list. The first call builds all three block
// tables, because each entry below asks for its table while the list is being initialised. Later
// calls only return the finished list.
std::span<const RegisteredDecoder> RenaultClimateDecoders() {
  // The list is static because the function returns a span, which does not own its elements and
  // would dangle if they were locals. Each entry joins a number, a name, the routes and the blocks
  // of one version. Routes and blocks have to be of the same version, since the general reader
  // looks up identifiers in the blocks registered beside it: v.3 routes with v.2 blocks would put
  // shared identifiers on the wrong rows, such as answer 03 on 237 instead of 216.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1650}, "DecodeRenaultClimateCanV1", ClimateCanV1Routes, ClimateCanV1Blocks()},
      {{1651}, "DecodeRenaultClimateCanV2", ClimateCanV2Routes, ClimateCanV2Blocks()},
      {{1652}, "DecodeRenaultClimateCanV3", ClimateCanV3Routes, ClimateCanV3Blocks()},
  };
  return decoders;
}

}  // namespace kovir
