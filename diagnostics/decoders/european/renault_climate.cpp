/*
 * Turns the answers of three climate control units on CAN into numbered rows, by tables of blocks
 * rather than by code for each value. A block ties one identifier to the rows its answer fills and
 * to the formula of each row. A route list picks the reader by the kind of answer (61, 62, 59 or
 * 58), and the registered decoder joins that list to the version's table. v.2 and v.3 join shared
 * runs of one-value answers with long lists of their own, while v.1 looks its block up in a sorted
 * index. The tables are built on first use and stay unchanged afterwards, which the spans and the
 * index positions rely on.
 */
#include "diagnostics/decoders/european/renault.h"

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
  // Both runs collect into one list because a single answer carries all 23 rows. Split over two
  // blocks with the same identifier, only the earlier block would be read, since the v.1 reader
  // decodes a single block for each answer.
  std::vector<RowFormula> rows;
  // Bits takes one row for each bit it names, from the first bit given to the last. Rows therefore
  // count up while bits count down: b3.7 to b3.0 fill 162-169, then b4.6 to b4.2 fill 170-174.
  AddRun(rows, 162, {Bits(3, 7, 0), Bits(4, 6, 2)});
  // The start row is written by hand as 162 + 8 + 5 = 175, so it has to move if the run above
  // changes length. Here b4.0 goes to 175, b5.6 to b5.0 to 176-182, b6.7 to 183 and b6.6 to 184.
  // Row 185 belongs to 62 40 04, so this run cannot grow without colliding with it.
  AddRun(rows, 175, {Bit(4, 0), Bits(5, 6, 0), Bit(6, 7), Bit(6, 6)});
  // The move lets Did take over the list instead of copying it, so rows must not be used after
  // this point.
  return Did(0x4007, std::move(rows));
}

// v.1: one data identifier per row, rows 0-286 (62 40 07 fills 162-184); rows 287 and 288 are
// never written. Row 191 takes the top ten bits of b3:b4.
const std::vector<RowBlock>& ClimateCanV1Blocks() {
  // Offsets count from the start of the answer: b1 and b2 hold the identifier, so the value begins
  // at b3. Steps of a formula apply from left to right: row 148 with b3 = 100 gives 100 * 25 / 100
  // + 1150 = 1175, and row 87 with b3:b4 = 4200 gives 4200 / 10 - 400 = 20. Row 191 with b3:b4 =
  // 0x8040 shifts right by 6 and gives 0x201 = 513. The entries follow the row numbers, not the
  // identifiers, so a search needs the separate index. Listing an identifier twice would leave the
  // later block unread.
  static const std::vector<RowBlock> blocks = {
      Did(0x421C, {Row(0, B(3).Over(100))}),
      Did(0x421D, {Row(1, B(3))}),
      Did(0x421A, {Row(2, B(3))}),
      Did(0x402B, {Row(3, Bit(3, 7))}),
      Did(0x4030, {Row(4, Bit(3, 7))}),
      Did(0x40B8, {Row(5, Bit(3, 7))}),
      Did(0x40B7, {Row(6, Bit(3, 7))}),
      Did(0x421B, {Row(7, Bit(3, 7))}),
      Did(0x434A, {Row(8, B(3))}),
      Did(0x402A, {Row(9, Bit(3, 7))}),
      Did(0x4019, {Row(10, B(3))}),
      Did(0x4219, {Row(11, B(3))}),
      Did(0x421E, {Row(12, B(3))}),
      Did(0x421F, {Row(13, B(3))}),
      Did(0x4220, {Row(14, B(3))}),
      Did(0x4221, {Row(15, B(3))}),
      Did(0x4222, {Row(16, B(3))}),
      Did(0x4223, {Row(17, B(3))}),
      Did(0x4224, {Row(18, B(3))}),
      Did(0x4225, {Row(19, B(3))}),
      Did(0x4226, {Row(20, B(3))}),
      Did(0x4227, {Row(21, B(3))}),
      Did(0x4228, {Row(22, B(3))}),
      Did(0x4229, {Row(23, B(3))}),
      Did(0x422A, {Row(24, B(3))}),
      Did(0x422B, {Row(25, B(3))}),
      Did(0x422C, {Row(26, B(3))}),
      Did(0x422D, {Row(27, B(3))}),
      Did(0x422E, {Row(28, B(3))}),
      Did(0x4200, {Row(29, B(3))}),
      Did(0x4201, {Row(30, B(3))}),
      Did(0x4202, {Row(31, B(3))}),
      Did(0x40BD, {Row(32, B(3))}),
      Did(0x4203, {Row(33, W(3))}),
      Did(0x4204, {Row(34, B(3))}),
      Did(0x4206, {Row(35, B(3))}),
      Did(0x4207, {Row(36, B(3))}),
      Did(0x4208, {Row(37, B(3))}),
      Did(0x4209, {Row(38, B(3))}),
      Did(0x4214, {Row(39, B(3))}),
      Did(0x4305, {Row(40, B(3))}),
      Did(0x4306, {Row(41, B(3))}),
      Did(0x420A, {Row(42, B(3))}),
      Did(0x420B, {Row(43, B(3))}),
      Did(0x420C, {Row(44, B(3))}),
      Did(0x420D, {Row(45, B(3))}),
      Did(0x420E, {Row(46, B(3))}),
      Did(0x4215, {Row(47, B(3))}),
      Did(0x4216, {Row(48, W(3))}),
      Did(0x420F, {Row(49, W(3))}),
      Did(0x4210, {Row(50, B(3))}),
      Did(0x4348, {Row(51, B(3))}),
      Did(0x4211, {Row(52, B(3))}),
      Did(0x4212, {Row(53, B(3))}),
      Did(0x4213, {Row(54, B(3))}),
      Did(0x4217, {Row(55, B(3))}),
      Did(0x4218, {Row(56, B(3))}),
      Did(0x4265, {Row(57, Bit(3, 7))}),
      Did(0x424F, {Row(58, Bit(3, 7))}),
      Did(0x4018, {Row(59, Bit(3, 7))}),
      Did(0x4017, {Row(60, Bit(3, 7))}),
      Did(0x4247, {Row(61, B(3).Over(100))}),
      Did(0x432C, {Row(62, Bit(3, 7))}),
      Did(0x426C, {Row(63, W(3).Over(10))}),
      Did(0x426B, {Row(64, B(3).Times(25))}),
      Did(0x434B, {Row(65, W(3).Over(100))}),
      Did(0x432D, {Row(66, B(3))}),
      Did(0x4249, {Row(67, B(3).Times(5))}),
      Did(0x432E, {Row(68, Bit(3, 7))}),
      Did(0x432F, {Row(69, B(3))}),
      Did(0x4241, {Row(70, Bit(3, 7))}),
      Did(0x4330, {Row(71, B(3))}),
      Did(0x423F, {Row(72, Bit(3, 7))}),
      Did(0x4240, {Row(73, B(3).Times(5).Over(10))}),
      Did(0x4246, {Row(74, Bit(3, 7))}),
      Did(0x4271, {Row(75, B(3))}),
      Did(0x4268, {Row(76, B(3))}),
      Did(0x4331, {Row(77, B(3))}),
      Did(0x4266, {Row(78, B(3))}),
      Did(0x4263, {Row(79, B(3).Times(100))}),
      Did(0x4270, {Row(80, B(3))}),
      Did(0xF467, {Row(81, B(3).Minus(40))}),
      Did(0x426D, {Row(82, B(3))}),
      Did(0xF40C, {Row(83, W(3).Times(125).Over(1000))}),
      Did(0x426E, {Row(84, B(3))}),
      Did(0x4346, {Row(85, B(3))}),
      Did(0x426F, {Row(86, B(3))}),
      Did(0x400A, {Row(87, W(3).Over(10).Sub(400))}),
      Did(0x4269, {Row(88, B(3).Minus(40))}),
      Did(0x4347, {Row(89, W(3).Over(4).Sub(200))}),
      Did(0x4231, {Row(90, B(3))}),
      Did(0x423C, {Row(91, W(3).Over(10))}),
      Did(0x4009, {Row(92, W(3).Over(10).Sub(400))}),
      Did(0x4232, {Row(93, B(3))}),
      Did(0x423D, {Row(94, B(3).Times(50))}),
      Did(0x400B, {Row(95, B(3).Times(5))}),
      Did(0x4332, {Row(96, B(3))}),
      Did(0x426A, {Row(97, B(3).Times(4).Over(10))}),
      Did(0x4245, {Row(98, W(3).Times(5).Over(1000))}),
      Did(0x4343, {Row(99, Bit(3, 7))}),
      Did(0x4341, {Row(100, B(3))}),
      Did(0x4264, {Row(101, B(3))}),
      Did(0x4342, {Row(102, Bit(3, 7))}),
      Did(0x4230, {Row(103, B(3))}),
      Did(0x4244, {Row(104, W(3).Times(5).Over(1000))}),
      Did(0x4344, {Row(105, W(3))}),
      Did(0x423B, {Row(106, B(3).Times(5).Over(10))}),
      Did(0x4233, {Row(107, B(3))}),
      Did(0x4272, {Row(108, B(3).Times(50))}),
      Did(0x4333, {Row(109, B(3))}),
      Did(0x4334, {Row(110, Bit(3, 7))}),
      Did(0x4262, {Row(111, B(3))}),
      Did(0x4335, {Row(112, B(3))}),
      Did(0xD001, {Row(113, B(3).Over(10))}),
      Did(0x4267, {Row(114, Bit(3, 7))}),
      Did(0x4336, {Row(115, B(3))}),
      Did(0x424E, {Row(116, B(3))}),
      Did(0x423E, {Row(117, B(3).Times(50))}),
      Did(0xD003, {Row(118, W(3).Over(100))}),
      Did(0x4345, {Row(119, B(3))}),
      Did(0x4251, {Row(120, B(3))}),
      Did(0x4252, {Row(121, B(3))}),
      Did(0x4253, {Row(122, Bit(3, 7))}),
      Did(0x4303, {Row(123, Bit(3, 7))}),
      Did(0x4254, {Row(124, B(3))}),
      Did(0x4015, {Row(125, Bit(3, 7))}),
      Did(0x4248, {Row(126, B(3))}),
      Did(0x425C, {Row(127, B(3))}),
      Did(0x4255, {Row(128, B(3))}),
      Did(0x4013, {Row(129, Bit(3, 7))}),
      Did(0x4337, {Row(130, B(3))}),
      Did(0x422F, {Row(131, B(3))}),
      Did(0x425D, {Row(132, Bit(3, 7))}),
      Did(0x4261, {Row(133, B(3))}),
      Did(0x4338, {Row(134, B(3))}),
      Did(0x4256, {Row(135, Bit(3, 7))}),
      Did(0x4257, {Row(136, B(3))}),
      Did(0x4258, {Row(137, B(3))}),
      Did(0x4236, {Row(138, B(3))}),
      Did(0x4340, {Row(139, Bit(3, 7))}),
      Did(0x425E, {Row(140, Bit(3, 7))}),
      Did(0x428B, {Row(141, Bit(3, 7))}),
      Did(0x428C, {Row(142, Bit(3, 7))}),
      Did(0x428D, {Row(143, Bit(3, 7))}),
      Did(0x428E, {Row(144, Bit(3, 7))}),
      Did(0x424A, {Row(145, B(3))}),
      Did(0x4237, {Row(146, B(3))}),
      Did(0x4339, {Row(147, B(3))}),
      Did(0x425F, {Row(148, B(3).Times(25).Over(100).Add(1150))}),
      Did(0x4259, {Row(149, B(3))}),
      Did(0x4260, {Row(150, B(3))}),
      Did(0x425A, {Row(151, Bit(3, 7))}),
      Did(0x4235, {Row(152, B(3))}),
      Did(0x4238, {Row(153, B(3))}),
      Did(0x433B, {Row(154, Bit(3, 7))}),
      Did(0x425B, {Row(155, B(3))}),
      Did(0x424C, {Row(156, Bit(3, 7))}),
      Did(0x424D, {Row(157, Bit(3, 7))}),
      Did(0x4002, {Row(158, Bit(3, 7))}),
      Did(0x4001, {Row(159, Bit(3, 7))}),
      Did(0x4006, {Row(160, B(3))}),
      Did(0x4005, {Row(161, B(3))}),
      Climate4007(),
      Did(0x4004, {Row(185, B(3))}),
      Did(0x4250, {Row(186, B(3))}),
      Did(0x4003, {Row(187, Bit(3, 7))}),
      Did(0x432B, {Row(188, Bit(3, 7))}),
      Did(0x424B, {Row(189, B(3))}),
      Did(0x4243, {Row(190, Bit(3, 7))}),
      Did(0xF012, {Row(191, W(3).ShiftMask(6, 0x3FF))}),
      Did(0x4010, {Row(192, B(3).Times(5))}),
      Did(0x400C, {Row(193, B(3).Minus(40))}),
      Did(0x4008, {Row(194, B(3).Minus(40))}),
      Did(0x400D, {Row(195, B(3).Minus(40))}),
      Did(0x400F, {Row(196, B(3).Minus(40))}),
      Did(0x4012, {Row(197, B(3).Minus(100))}),
      Did(0x4031, {Row(198, B(3))}),
      Did(0x427F, {Row(199, Bit(3, 7))}),
      Did(0x4280, {Row(200, Bit(3, 7))}),
      Did(0x4281, {Row(201, Bit(3, 7))}),
      Did(0x4282, {Row(202, Bit(3, 7))}),
      Did(0x4283, {Row(203, Bit(3, 7))}),
      Did(0x4284, {Row(204, Bit(3, 7))}),
      Did(0x4285, {Row(205, Bit(3, 7))}),
      Did(0x4286, {Row(206, Bit(3, 7))}),
      Did(0xF0D0, {Row(207, Triple(3))}),
      Did(0x4277, {Row(208, Bit(3, 7))}),
      Did(0x4278, {Row(209, Bit(3, 7))}),
      Did(0x4279, {Row(210, Bit(3, 7))}),
      Did(0x427A, {Row(211, Bit(3, 7))}),
      Did(0x4317, {Row(212, Bit(3, 7))}),
      Did(0x4318, {Row(213, Bit(3, 7))}),
      Did(0x4319, {Row(214, Bit(3, 7))}),
      Did(0x431A, {Row(215, Bit(3, 7))}),
      Did(0x4349, {Row(216, B(3))}),
      Did(0x428F, {Row(217, Bit(3, 7))}),
      Did(0x4290, {Row(218, Bit(3, 7))}),
      Did(0x4291, {Row(219, Bit(3, 7))}),
      Did(0x4292, {Row(220, Bit(3, 7))}),
      Did(0x4307, {Row(221, Bit(3, 7))}),
      Did(0x4308, {Row(222, Bit(3, 7))}),
      Did(0x4309, {Row(223, Bit(3, 7))}),
      Did(0x430A, {Row(224, Bit(3, 7))}),
      Did(0x430B, {Row(225, Bit(3, 7))}),
      Did(0x430C, {Row(226, Bit(3, 7))}),
      Did(0x430D, {Row(227, Bit(3, 7))}),
      Did(0x430E, {Row(228, Bit(3, 7))}),
      Did(0x430F, {Row(229, Bit(3, 7))}),
      Did(0x4310, {Row(230, Bit(3, 7))}),
      Did(0x4311, {Row(231, Bit(3, 7))}),
      Did(0x4312, {Row(232, Bit(3, 7))}),
      Did(0x4313, {Row(233, Bit(3, 7))}),
      Did(0x4314, {Row(234, Bit(3, 7))}),
      Did(0x4315, {Row(235, Bit(3, 7))}),
      Did(0x4316, {Row(236, Bit(3, 7))}),
      Did(0x4327, {Row(237, Bit(3, 7))}),
      Did(0x4328, {Row(238, Bit(3, 7))}),
      Did(0x4329, {Row(239, Bit(3, 7))}),
      Did(0x432A, {Row(240, Bit(3, 7))}),
      Did(0x4273, {Row(241, Bit(3, 7))}),
      Did(0x4274, {Row(242, Bit(3, 7))}),
      Did(0x4275, {Row(243, Bit(3, 7))}),
      Did(0x4276, {Row(244, Bit(3, 7))}),
      Did(0x4020, {Row(245, W(3))}),
      Did(0x431B, {Row(246, Bit(3, 7))}),
      Did(0x431C, {Row(247, Bit(3, 7))}),
      Did(0x431D, {Row(248, Bit(3, 7))}),
      Did(0x431E, {Row(249, Bit(3, 7))}),
      Did(0x4297, {Row(250, Bit(3, 7))}),
      Did(0x4298, {Row(251, Bit(3, 7))}),
      Did(0x4299, {Row(252, Bit(3, 7))}),
      Did(0x429A, {Row(253, Bit(3, 7))}),
      Did(0x4287, {Row(254, Bit(3, 7))}),
      Did(0x4288, {Row(255, Bit(3, 7))}),
      Did(0x4289, {Row(256, Bit(3, 7))}),
      Did(0x428A, {Row(257, Bit(3, 7))}),
      Did(0x431F, {Row(258, Bit(3, 7))}),
      Did(0x4320, {Row(259, Bit(3, 7))}),
      Did(0x4321, {Row(260, Bit(3, 7))}),
      Did(0x4322, {Row(261, Bit(3, 7))}),
      Did(0x429B, {Row(262, Bit(3, 7))}),
      Did(0x429C, {Row(263, Bit(3, 7))}),
      Did(0x429D, {Row(264, Bit(3, 7))}),
      Did(0x429E, {Row(265, Bit(3, 7))}),
      Did(0x4304, {Row(266, Bit(3, 7))}),
      Did(0x427B, {Row(267, Bit(3, 7))}),
      Did(0x427C, {Row(268, Bit(3, 7))}),
      Did(0x427D, {Row(269, Bit(3, 7))}),
      Did(0x427E, {Row(270, Bit(3, 7))}),
      Did(0x4323, {Row(271, Bit(3, 7))}),
      Did(0x4324, {Row(272, Bit(3, 7))}),
      Did(0x4325, {Row(273, Bit(3, 7))}),
      Did(0x4326, {Row(274, Bit(3, 7))}),
      Did(0x433C, {Row(275, Bit(3, 7))}),
      Did(0x433D, {Row(276, Bit(3, 7))}),
      Did(0x433F, {Row(277, Bit(3, 7))}),
      Did(0x433E, {Row(278, Bit(3, 7))}),
      Did(0x429F, {Row(279, Bit(3, 7))}),
      Did(0x4300, {Row(280, Bit(3, 7))}),
      Did(0x4301, {Row(281, Bit(3, 7))}),
      Did(0x4302, {Row(282, Bit(3, 7))}),
      Did(0x4293, {Row(283, Bit(3, 7))}),
      Did(0x4294, {Row(284, Bit(3, 7))}),
      Did(0x4295, {Row(285, Bit(3, 7))}),
      Did(0x4296, {Row(286, Bit(3, 7))}),
  };
  // Returned by reference to a function static, so each caller sees the same table at the same
  // address. The lookup depends on this, because it stores positions in the table and later takes
  // the address of a block from it.
  return blocks;
}

// Chains several lists of blocks into one table, keeping the order of the parts and of the blocks
// inside each part. It neither sorts nor drops duplicates, so the callers must see to it that an
// identifier and a row appear in just one part. An empty part adds nothing.
std::vector<RowBlock> Joined(std::initializer_list<std::vector<RowBlock>> parts) {
  // The result is a new vector that owns its blocks, so the temporary lists passed in may
  // disappear once the call ends.
  std::vector<RowBlock> blocks;
  // The elements of an initializer_list are const, so the blocks are copied here and cannot be
  // moved out. The cost arises once for each table, as the v.2 and v.3 tables keep the joined
  // result in a static.
  for (const auto& part : parts) blocks.insert(blocks.end(), part.begin(), part.end());
  // Handed back by value, which lets the callers store it in a static or pass it on as a part of
  // another Joined call.
  return blocks;
}

// Answers 61 of one value b2 each, one block a local identifier, on rows first, first + 1, ...
std::vector<RowBlock> OneByteAnswers(int first, std::initializer_list<std::uint8_t> identifiers) {
  // The row of a value follows from the place of its identifier in the list, not from the
  // identifier itself. Reordering the list, or adding an identifier in the middle, therefore moves
  // the values to other rows. A row that is filled by another kind of answer has to be skipped by
  // starting a new call after it.
  std::vector<RowBlock> blocks;
  // Kept apart from first so that it can count on through the list. With first = 269 and the
  // identifiers 71, 72 and 73, the values land on rows 269, 270 and 271.
  int row = first;
  // The order of the list is the order of the rows, and it is often not ascending by identifier:
  // from row 237 on, v.2 lists 03, 0B, 05, 11, 07.
  for (const std::uint8_t identifier : identifiers) {
    // In an answer 61 the local identifier is the single byte b1, so the value starts at b2, one
    // byte earlier than in an answer 62. The postfix increment gives this block the current row
    // and leaves the next one for the following identifier. Flagged, unlike the Did of v.1, makes
    // the block mark its row as received.
    blocks.push_back(Flagged(0x61, identifier, Run(row++, {B(2)})));
  }
  // An empty identifier list gives an empty result, which Joined accepts as a part that adds
  // nothing.
  return blocks;
}

// The one-value answers v.2 and v.3 share, on the same rows counted from their first (v.2 237,
// v.3 216); rows first + 5 and first + 9 come from answers 14 and 08, and row first + 20 from
// an answer of each version's own (v.2 1B, v.3 7C).
std::vector<RowBlock> OneByteAnswersOfV2AndV3(int first, std::uint8_t identifierOfRow20) {
  // Three runs leave gaps at first + 5 and first + 9, which the lists of several values fill with
  // answers 14 and 08. For v.2, with first = 237, the runs cover 237-241, 243-245 and 247-260, so
  // the gaps are 242 and 246. For v.3, with first = 216, they cover 216-220, 222-224 and 226-239,
  // with gaps at 221 and 225. The identifier of first + 20 is a parameter because 1B is a
  // one-value answer in v.2, while in v.3 it carries several values from row 764 on. A change here
  // shifts rows in both versions.
  return Joined({OneByteAnswers(first, {0x03, 0x0B, 0x05, 0x11, 0x07}),
                 OneByteAnswers(first + 6, {0x09, 0x0E, 0x04}),
                 OneByteAnswers(first + 10, {0x0A, 0x06, 0x02, 0x0C, 0x16, 0x17, 0x1A, 0x19, 0x0D,
                                             0x0F, identifierOfRow20, 0x1E, 0x2B, 0x2C})});
}

// v.2: rows 0-383, each from exactly one local identifier: the answers of several values here,
// the one-value answers before them. Rows 223 and 233 take the top eleven and ten bits of their
// 16-bit values.
std::vector<RowBlock> ClimateCanV2SeveralValueBlocks() {
  // Run numbers its formulas from the given start: a Bits takes one row for each bit, the other
  // formulas here one row each. Answer 26 shows the sum: it starts at 8, its bits make 68 rows,
  // and answer 25 begins at 76. Bits may also count upwards, so Bits(12, 3, 4) gives b12.3 first
  // and then b12.4. A formula added to a run pushes its later rows along and can overlap the next
  // start. Row 223 with b16:b17 = 0x3200 gives 0x190 = 400, scaled to 40; row 233 with b2:b3 =
  // 0x9600 gives 600, scaled and shifted to 20.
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

// Builds the v.2 table once, on the first call, from 27 one-value blocks and 12 blocks of several
// values, and hands out the same table from then on. Rows 0-383 come out complete only because the
// starts given here match the gaps between the longer runs.
const std::vector<RowBlock>& ClimateCanV2Blocks() {
  // The one-value runs fit around the longer ones. The shared run ends at 260, answer 46 takes
  // 261-268, answers 71 to 73 take 269-271, and answer 43 goes on at 272. The last two, 15 and 74,
  // take 382 and 383, right after answer 45, whose 29 rows from 353 end at 381. Changing the
  // length of a run means checking the start that follows it, in whichever of the two lists it
  // stands.
  static const std::vector<RowBlock> blocks =
      Joined({OneByteAnswersOfV2AndV3(237, 0x1B), OneByteAnswers(269, {0x71, 0x72, 0x73}),
              OneByteAnswers(382, {0x15, 0x74}), ClimateCanV2SeveralValueBlocks()});
  // The reference stays valid for the whole run of the program, so the decoder entry built from it
  // does not depend on any shorter-lived object.
  return blocks;
}

// v.3: rows 0-800, each from exactly one local identifier or data identifier A1xx: the answers
// of several values here, the one-value answers before them. Row 221 takes the top 22 bits of
// b2:b3:b4, row 712 the top ten bits of b3:b4.
std::vector<RowBlock> ClimateCanV3SeveralValueBlocks() {
  // Both kinds of answer stand in one list, and they differ in where the values start: a 61 has
  // its identifier in b1 and values from b2, a 62 has it in b1:b2 and values from b3. Bytes gives
  // one row for each byte, so Bytes(2, 8) from row 784 ends at 790 and answer 33 starts at 791.
  // Row 221 drops the two lowest bits of its 24: b2:b3:b4 = 0x000FA0 is 4000 and gives 1000. The
  // starts skip the rows of the one-value answers, such as 339-351, 649, 658-659 and 800.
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

// Works as the v.2 table does: built on the first call and shared afterwards. The layout is
// specific to v.3, as the same local identifier can carry other values on other rows: answer 21
// starts at row 215 in v.2 and at row 754 here.
const std::vector<RowBlock>& ClimateCanV3Blocks() {
  // Each start fills a hole between the runs of several values. Answer 66 ends at 338, so the 13
  // identifiers from 15 to 2E take 339-351, and answer 50 follows at 352. Row 649 lies between
  // answers 3B and 4D, rows 658 and 659 between answers 58 and 59, and row 800 comes after answer
  // 34, whose three rows start at 797. An identifier added to the list of 13 would run into row
  // 352.
  static const std::vector<RowBlock> blocks = Joined(
      {OneByteAnswersOfV2AndV3(216, 0x7C),
       OneByteAnswers(339, {0x15, 0x74, 0x4B, 0x75, 0x2D, 0x18, 0x79, 0x7D, 0x7E, 0x6C, 0x6F, 0x2A,
                            0x2E}),
       OneByteAnswers(649, {0x2F}), OneByteAnswers(658, {0x76, 0x77}), OneByteAnswers(800, {0x22}),
       ClimateCanV3SeveralValueBlocks()});
  // The table must not be changed after this, since the callers share it by reference.
  return blocks;
}

// v.1 holds 265 identifiers, one block each: the block of an answer is found through an index
// sorted by identifier rather than by testing every block in turn.
void ReadClimateCanV1Identifier(DecoderContext& context, const Answer& answer,
                                std::span<const RowBlock>) {
  // The index is built by the first 62 answer that v.1 reads and is reused for the later ones;
  // initialisation of a function static runs once, even with several threads. The block span
  // handed in by the route stays unnamed and unused, because the index holds positions in the v.1
  // table alone. Sending another version's answers through this reader would therefore decode them
  // with v.1 rows.
  static const std::vector<std::pair<std::uint16_t, std::size_t>> index = [] {
    // Each entry pairs an identifier with its position in the table. Identifier first matters, as
    // pairs compare by their first member before the second.
    std::vector<std::pair<std::uint16_t, std::size_t>> list;
    // Calling the function, not a global, ensures that the table is complete before it is indexed,
    // whichever of the two is asked for first.
    const std::vector<RowBlock>& blocks = ClimateCanV1Blocks();
    // The position is not the row number. The two agree up to 161, but the block of 62 40 07 sits
    // at position 162 and fills 23 rows, so row 185 is at position 163.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // The cast brings the key to the same 16-bit type that the lookup builds from the answer, so
      // that both sides compare alike.
      list.emplace_back(static_cast<std::uint16_t>(blocks[i].identifier), i);
    }
    // The binary search below needs this order, as the table itself starts with 421C, 421D, 421A.
    // After sorting, the first entry is 4001 with position 159 and the last is F467 with position
    // 81. The table is left untouched.
    std::sort(list.begin(), list.end());
    // Stored in the const static above, so the order stays as sorted and the index needs no lock
    // when it is read.
    return list;
  }();
  // The high byte comes first: an answer 62 42 1C has b1 = 0x42 and b2 = 0x1C, which gives 0x421C.
  // The shift binds tighter than the bitwise or, so no brackets are needed.
  const std::uint16_t identifier = static_cast<std::uint16_t>(answer.b(1) << 8 | answer.b(2));
  // Position 0 is the smallest there is, so the search stops at the first entry of this identifier
  // whatever its position. A larger number here could step past the entry: 421C is at position 0
  // and would be missed.
  const auto found = std::lower_bound(index.begin(), index.end(),
                                      std::pair<std::uint16_t, std::size_t>{identifier, 0});
  // The test for the end comes first because it guards the access to found. An identifier above
  // F467, such as F4FF, reaches the end. One that falls between two entries lands on the next
  // higher: 4011 stops at 4012, and without the comparison its value would be written to row 197.
  // Unlisted identifiers leave the rows as they are.
  if (found == index.end() || found->first != identifier) return;
  // Passes on a span of exactly one block, so DecodeBlocks has no other block to test. The span
  // points into the static table and copies nothing; found->second is in range because it was
  // taken from that same table.
  DecodeBlocks(context, answer, std::span<const RowBlock>(&ClimateCanV1Blocks()[found->second], 1));
}

// v.3 is asked for its codes with 18 00 FF 00, whose answer is 58: it lists that answer as well
// as 59, both with the empty-list line.
constexpr AnswerRoute ClimateCanV1Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadClimateCanV1Identifier}, {0x59, ListCodes59}};
// ReadRowBlocks serves v.2 and v.3 alike and is not bound to one table, so it works on the blocks
// registered with the decoder. Routes and table therefore have to be paired correctly in the list
// of decoders below.
constexpr AnswerRoute ClimateCanV2Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};
// The 62 route is what brings the A1xx blocks into use, which share one table with the 61 blocks.
// The 58 route is found in v.3 alone; without it the answer to its code request would have no
// reader here.
constexpr AnswerRoute ClimateCanV3Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}, {0x58, ListCodes58}};

}  // namespace

// Gives the decoders of the three versions as a view on a list that lives until the program ends.
// The caller may keep the span but does not own the entries.
std::span<const RegisteredDecoder> RenaultClimateDecoders() {
  // The first call builds the row tables of all three versions, as each entry asks for its own;
  // the v.1 index is not built until an answer needs it. Each entry must keep routes and blocks of
  // the same version together: v.2 and v.3 share identifiers with different rows, so a mix-up
  // would still decode, but onto wrong rows.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1650}, "DecodeRenaultClimateCanV1", ClimateCanV1Routes, ClimateCanV1Blocks()},
      {{1651}, "DecodeRenaultClimateCanV2", ClimateCanV2Routes, ClimateCanV2Blocks()},
      {{1652}, "DecodeRenaultClimateCanV3", ClimateCanV3Routes, ClimateCanV3Blocks()},
  };
  // The vector converts to a span without copying its entries. This holds only because it is
  // static; a local vector would leave the span dangling.
  return decoders;
}

}  // namespace kovir
