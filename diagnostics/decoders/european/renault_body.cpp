// Body electronics, the EMM and the instrument clusters of the Renault unit: the Logan body unit
// 1640 on the K-line, the CAN body units 1641, 1643 and 1644, the EMM 1642 and the clusters
// 1680, 1681, 1683 and 1684 (the LADA cluster 1682 is in renault_lada.cpp).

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
#include "diagnostics/decoders/european/renault.h"

namespace kovir {

namespace {

// bN.7 for each N in turn.
RunItems TopBits(std::initializer_list<int> bytes) {
  std::vector<RowFormula> list;
  // The order of the list is the order of the rows, because the enclosing Run numbers its items
  // one after another. In answer 61 59 the run starts at 338 with four plain values, so
  // TopBits({9, 13, 17, 21}) fills rows 342 to 345.
  for (int k : bytes) list.push_back(Bit(k, 7));
  // The items go back as one RunItems, so a caller can place them among single formulas in a Run
  // list and the numbering carries on through them.
  return RunItems(std::move(list));
}
// The same formula over each source in turn (a list followed by "each ...").
RunItems Each(std::initializer_list<RowFormula> sources, long double divisor,
              std::int64_t factor = 1) {
  std::vector<RowFormula> list;
  // The value is multiplied first and divided afterwards. The divisor comes before the factor in
  // the argument list, so Each({...}, 100) turns a raw 1234 into 12.34, while Each({...}, 1, 10)
  // turns it into 12340. Swapping the two numbers still compiles and gives wrong values.
  for (RowFormula f : sources) list.push_back(f.Times(factor).Over(divisor));
  return RunItems(std::move(list));
}

// ---------------------------------------------------------------------------------------------
// 1640, the Logan body unit on the K-line: answers 61 A2, D1, D0, 94, DC, DB, DD and DE, rows
// 0-180, no row flagged received.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& LoganBodyBlocks() {
  // The first argument of each Run is the first row it fills, and the runs here join without a
  // gap: A2 fills rows 0-1, D1 rows 2-32, D0 rows 33-57, 94 rows 58-95. Bits(2, 4, 2) counts as
  // three rows, for bits 4, 3 and 2. A formula inserted in the middle of a run moves the rows
  // after it and runs into the first row of the next one.
  static const std::vector<RowBlock> blocks = {
      Local(0xA2, Run(0, {B(8), Bit(2, 7)})),
      Local(0xD1, Run(2, {B(46).Scale(0.098L), B(12), B(52).Scale(0.9L), B(13),
                          B(48).Scale(0.84L), B(55).Times(6), B(49).Times(25), B(47),
                          B(14).Times(6), B(20), B(21), B(42), B(45), B(38), B(53),
                          B(57).Times(100), B(56).Times(100), B(43).Over(2), B(37).Times(6),
                          B(15).Times(6), B(2).Times(100), B(22).Times(12), B(51), B(40),
                          B(6).Scale(0.84L), B(7).Scale(0.8L), B(11), B(10).Times(12),
                          B(41).Times(10), B(5).Scale(0.42L), B(44)})),
      Local(0xD0, Run(33, {Bit(3, 6), Bit(2, 7), Bit(5, 1), Bit(2, 1), Bit(5, 7), Bit(3, 3),
                           Bit(2, 0), Bit(2, 3), Bit(5, 2), Bit(4, 2), Bit(4, 6), Bit(5, 3),
                           Bit(5, 4), Bit(2, 2), Bit(4, 5), Bit(3, 4), Bit(4, 4), Bit(4, 3),
                           Bit(5, 0), Bit(3, 1), Bit(3, 7), Bit(5, 6), Bit(5, 5), Bit(4, 0),
                           Bit(4, 1)})),
      Local(0x94, Run(58, {B(18), B(17), B(6), B(13), B(15), B(14), B(12), Bit(4, 3),
                           Bits(2, 4, 2), Bit(4, 6), Bit(5, 0), Bit(4, 2), Bit(3, 4),
                           Bit(3, 5), Bit(4, 1), Bit(2, 1), Bit(2, 0), Bit(5, 1), Bit(4, 7),
                           Bit(2, 7), Bit(10, 1), Bit(10, 3), Bits(8, 4, 2), Bit(10, 7),
                           Bit(10, 6), Bit(10, 2), Bit(11, 0), Bit(9, 4), Bit(9, 5),
                           Bit(11, 1), Bit(8, 7), Bit(8, 6), Bit(2, 6), B(7)})),
      Local(0xDC, Run(96, {Bit(2, 6), Bit(3, 0), Bit(4, 5), Bit(2, 1), Bit(2, 2), Bit(3, 2),
                           Bit(5, 0), Bit(6, 7), Bit(4, 2), Bit(4, 3), Bit(6, 3), Bit(6, 6),
                           Bit(4, 1), Bit(4, 0), Bit(2, 5), Bit(4, 7), Bit(4, 6), Bit(4, 4),
                           Bit(6, 1), Bit(6, 2), Bit(5, 7), Bit(2, 7), Bit(7, 1), Bit(2, 0)})),
      Local(0xDB, Run(120, {Bit(4, 5), Bit(4, 4), Bit(16, 2), Bit(16, 0), Bit(16, 1),
                            Bits(3, 0, 3), Bit(4, 0), Bit(3, 7), Bit(4, 6), Bit(4, 7),
                            Bit(16, 4), Bit(16, 5), Bit(2, 5), Bit(15, 3), Bit(15, 0),
                            Bit(4, 2), Bit(4, 1), Bit(4, 3), Bit(15, 2), FieldAt(3, 6, 0x03),
                            Bit(2, 1), Bit(2, 2), Bit(6, 7), Bit(17, 7), B(23), B(24), W(21),
                            B(12), B(11), B(10), Bit(5, 7), Bit(2, 3), Bit(2, 4), Bit(15, 1),
                            Bit(2, 0), Bit(15, 4), Bit(15, 6), Bit(15, 5)})),
      Local(0xDD, Run(161, {Bit(7, 0), Bit(2, 6), Bit(2, 3), Bit(2, 5), Bit(2, 4),
                            Bits(2, 0, 2), Bit(4, 1), Bit(3, 0), Bit(3, 5), Bit(3, 2),
                            Bit(3, 3), Bit(4, 7), Bit(2, 7), Bit(4, 4), Bit(3, 7)})),
      Local(0xDE, Run(178, {B(14).Times(20).Over(255), B(7).Over(76), W(3)})),
  };
  // The list is a function-local static, built on the first call, so the reference stays valid
  // until the program ends.
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// 1641, the body unit on CAN: 51 answers 61, rows 0-400, no row flagged received. Answers 61 5B
// and 61 5E also carry the unit's two configuration options.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& BodyCanBlocks() {
  // Blocks are ordered by row and not by answer number, which is why 24 stands before 23 and 25.
  // The rows run from 0 to 400 without a gap, so each starting number is the previous one plus the
  // number of values before it: 0x23 starts at 27 and gives 22 values, so 0x25 starts at 49. Bits
  // and Bytes count once per bit or byte.
  static const std::vector<RowBlock> blocks = {
      Local(0x0E, Run(0, {Bit(2, 7)})),
      Local(0x06, Run(1, {W(7), Bit(10, 7)})),
      Local(0x0C, Run(3, {W(2).Over(100)})),
      Local(0x24, Run(4, {W(2).Over(100), W(4).Over(100), B(6).Times(10), W(7).Over(100),
                          W(9).Over(100), B(11), B(12), W(13).Over(100), Bit(15, 7),
                          B(19).Over(100), B(21), B(22).Times(10), W(23), Bytes(25, 27),
                          B(28).Times(10), W(29).Over(100), W(31).Over(6000), W(33).Over(100),
                          B(35).Times(10), B(36).Over(100), B(37).Times(10)})),
      Local(0x23, Run(27, {Bits(2, 7, 3), Bit(2, 1), Bit(2, 0), Bit(3, 7), Bit(3, 6),
                           W(4).Over(6000), Bits(6, 7, 0), Bits(7, 7, 5), B(8)})),
      Local(0x25, Run(49, {Bits(2, 7, 2), Bits(3, 7, 3), Bit(4, 7), Bit(4, 6),
                           Bits(5, 7, 2)})),
      Local(0x21, Run(68, {Bits(2, 7, 3), Bit(3, 7), Bit(3, 6), Bits(4, 7, 2), Bit(6, 7),
                           Bit(6, 6), Bit(7, 7), Bit(7, 6), Bit(8, 7), Bit(9, 7), Bit(10, 7),
                           Bits(10, 5, 0), Bits(11, 6, 1)})),
      Local(0x0F, Run(100, {Bit(2, 7)})),
      Local(0x1D, Run(101, {Bits(2, 7, 3)})),
      Local(0x28, Run(106, {W(2).Over(100), B(4).Times(10), W(5).Over(100), Bit(7, 7),
                            W(11).Over(100), W(14).Over(100), B(18).Times(10), B(19), B(20),
                            Each({W(21), W(23), W(25), W(27)}, 100),
                            Each({B(29), B(30), B(31)}, 100)})),
      Local(0x27, Run(122, {Bits(2, 7, 3), Bit(2, 1), Bit(2, 0), Bit(3, 7), Bit(3, 6), B(4),
                            B(5).Times(10), B(6).Times(5).Over(10), W(8).Over(100),
                            W(10).Times(125).Over(1000)})),
      Local(0x29, Run(136, {Bits(2, 7, 5)})),
      Local(0x26, Run(139, {Bits(2, 7, 5), Bits(3, 7, 5), B(4), B(5), Bits(6, 7, 5), B(7),
                            Bit(8, 6), Bit(8, 5), Bit(9, 6), Bytes(10, 15), Bits(22, 7, 4)})),
      Local(0x5C, Run(164, {W(2).Over(100), B(4).Times(10), B(5).Times(10), W(6).Over(100)})),
      Local(0x5B, Run(168, {Bits(2, 7, 3)})),
      Local(0x5A, Run(173, {Bits(2, 7, 1)})),
      Local(0x49, Run(180, {Each({W(2), W(4), W(6)}, 1, 10), B(8), W(9).Over(100),
                            W(11).Over(100), B(13).Times(10), W(14).Times(10), B(16).Times(10),
                            B(17).Times(10),
                            Each({W(18), W(20), W(22), W(24), W(26), W(28), W(30), W(32)},
                                 100)})),
      Local(0x48, Run(198, {Bit(2, 7), Bit(2, 6)})),
      Local(0x03, Run(200, {B(2), W(3).Over(100), W(5).Over(100), W(7).Times(10)})),
      Local(0x05, Run(204, {Bit(2, 7)})),
      Local(0x02, Run(205, {Bit(2, 7), Bit(2, 6), B(3), B(4)})),
      Local(0x4E, Run(209, {B(2)})),
      Local(0x13, Run(210, {W(2).Over(100), W(4).Over(100), B(6), B(7), W(8).Over(100),
                            W(10).Over(100)})),
      Local(0x12, Run(216, {Bit(2, 7)})),
      Local(0x11, Run(217, {Bit(2, 7)})),
      Local(0x15, Run(218, {Each({W(4), W(6), W(8), W(10)}, 1, 10), W(12), W(14),
                            W(16).Times(10), Each({W(19), W(21), W(23)}, 1, 10), W(25), W(27),
                            W(29), W(31), W(33), W(35), W(37), W(39), B(41).Minus(40),
                            B(42).Minus(40), B(43).Minus(40), W(44).Times(10), W(46),
                            W(48)})),
      Local(0x38, Run(242, {Bits(2, 7, 4)})),
      Local(0x14, Run(246, {Bit(2, 7), Bits(2, 5, 1), W(3), B(5), W(6), B(8), B(9),
                            Bit(11, 7), Bit(11, 6), W(12), W(14)})),
      Local(0x5D, Run(261, {Each({W(2), W(4), W(6), W(8), W(10)}, 1, 10), W(12), B(14),
                            Each({W(15), W(17), W(19), W(21)}, 1, 10)})),
      Local(0x5E, Run(272, {Bits(2, 7, 5), W(3), W(5), W(7),
                            Each({W(9), W(11), W(13), W(15), W(17)}, 1, 10)})),
      Local(0x33, Run(283, {W(2).Over(100)})),
      Local(0x31, Run(284, {Bits(2, 7, 4), B(3), B(4), B(85), Bit(86, 7), B(90), Bit(91, 7),
                            Bit(92, 7)})),
      Local(0x43, Run(295, {Bit(2, 7), B(6)})),
      Local(0x42, Run(297, {W(2).Over(6000)})),
      Local(0x44, Run(298, {Bit(2, 7), Bit(2, 6), B(3), B(4), Bit(5, 7), W(6)})),
      Local(0x41, Run(304, {B(2), Bits(3, 7, 0), Bytes(4, 7)})),
      Local(0x19, Run(317, {B(2).Times(10), Bit(3, 7), W(7).Over(100), B(9), B(10),
                            B(11).Times(10)})),
      Local(0x18, Run(323, {Bits(2, 7, 5)})),
      Local(0x2C, Run(326, {Bits(2, 7, 5)})),
      Local(0x58, Run(329, {Bit(2, 7), B(3).Times(10), W(4).Over(100), W(6).Times(10),
                            W(8).Over(100), W(10).Times(10), B(12)})),
      Local(0x57, Run(336, {W(2).Over(100), Bit(4, 7)})),
      Local(0x59, Run(338, {B(2), W(3), W(5), W(7), TopBits({9, 13, 17, 21})})),
      Local(0x56, Run(346, {Bits(2, 7, 0), Bit(3, 7), W(7), W(9), W(11), B(13),
                            TopBits({14, 15, 16, 17, 18, 19, 20})})),
      Local(0x53, Run(366, {B(2).Times(10)})),
      Local(0x51, Run(367, {Bit(2, 7), Bytes(3, 7), Bit(8, 7)})),
      Local(0x3E, Run(374, {Bit(2, 7)})),
      Local(0x3B, Run(375, {B(2), B(3), Bit(4, 7), Bit(4, 6), B(5)})),
      Local(0x1C, Run(380, {B(2).Times(10), W(3).Over(100), Bit(5, 7), B(9).Times(10)})),
      Local(0x1B, Run(384, {Bit(2, 7), Bit(2, 6)})),
      Local(0x1A, Run(386, {Bits(2, 7, 1)})),
      Local(0x4A, Run(393, {Bits(2, 7, 3), W(3), Bit(5, 7), Bit(5, 6)})),
  };
  return blocks;
}

// Answers 61 5B and 61 5E carry an option each (b2.4 and b2.7): whichever request drew them,
// they give the configuration panel its value and end the pending command.
void StoreBodyCanOption(DecoderContext& context, const Answer& answer) {
  // Bytes are counted from b0, the 61 itself, so three bytes are needed before b2 can be read. A
  // shorter answer stores nothing and leaves the pending command as it is.
  if (answer.Length() < 3) return;
  // The value -1 means that the answer carries no option. It has to be a signed type for that, and
  // it is cast only after the test below.
  int entry = -1;
  int bit = 0;
  if (answer.b(1) == 0x5B) {
    // Entry 0 is b2.4 of answer 61 5B. The same bit is also shown as row 171, the fourth of the
    // five bits that start at row 168.
    entry = 0;
    bit = 4;
  } else if (answer.b(1) == 0x5E) {
    // Entry 1 is b2.7 of answer 61 5E, the bit that row 272 shows as well.
    entry = 1;
    bit = 7;
  }
  // Every other answer 61 of this unit leaves here, so ordinary live data neither changes the
  // panel nor ends a command that is still waiting.
  if (entry < 0) return;
  // The stored value is 0 or 1. With 61 5B and b2 = 0x10, (0x10 >> 4) & 1 gives 1 for entry 0;
  // with 61 5E and b2 = 0x7F, bit 7 is clear and entry 1 becomes 0.
  context.StoreConfigurationValue(static_cast<std::size_t>(entry), (answer.b(2) >> bit) & 1);
  // The command ends only after the value has been handed over, so whoever waits for the command
  // finds the panel already up to date.
  context.FinishCommand();
}

// ---------------------------------------------------------------------------------------------
// 1642, the EMM on CAN: one data identifier 0x80xx per row, rows 0-48, each flagged received.
// ---------------------------------------------------------------------------------------------

struct IdentifierRow {
  // The two identifier bytes follow the 62 as b1 and b2, so the data of such an answer starts at
  // b3. That is why the formulas in these tables begin at byte 3.
  std::uint16_t identifier;
  RowFormula formula;  // its row set
};

// One block a data identifier, flagging its rows when `flagged`.
std::vector<RowBlock> IdentifierBlocks(std::span<const IdentifierRow> table, bool flagged) {
  // Each table entry becomes a block of its own holding a single formula, in table order. Entries
  // with the same identifier are not merged, and the row number comes from the formula and not
  // from the position in the table, so entries can be reordered freely.
  std::vector<RowBlock> blocks;
  for (const IdentifierRow& e : table) {
    // Flagged is given the service byte 62 because it also builds blocks for answers 61 elsewhere
    // in this unit; Did needs only the identifier. The two differ in whether the rows are marked
    // as received.
    blocks.push_back(flagged ? Flagged(0x62, e.identifier, {e.formula})
                             : Did(e.identifier, {e.formula}));
  }
  return blocks;
}

const std::vector<RowBlock>& EmmCanBlocks() {
  // Rows are written out one by one because the identifiers follow no row order. The scalings work
  // on the raw number: Times(5).Over(10) makes 25 into 12.5, Times(125).Over(1000) makes 80 into
  // 10, and Minus(40) makes 0 into -40, so those rows can be negative.
  static const IdentifierRow table[] = {
      {0x8000, Row(0, Triple(3))},
      {0x8030, Row(1, B(3))},
      {0x8037, Row(2, Bit(3, 7))},
      {0x8062, Row(3, B(3))},
      {0x8057, Row(4, W(3).Scale(0.39063L))},
      {0x8032, Row(5, B(3))},
      {0x8036, Row(6, Bit(3, 7))},
      {0x8033, Row(7, B(3))},
      {0x8025, Row(8, B(3))},
      {0x8047, Row(9, B(3))},
      {0x8064, Row(10, B(3).Times(5).Over(10))},
      {0x8071, Row(11, B(3).Times(5).Over(10))},
      {0x8013, Row(12, B(3))},
      {0x8012, Row(13, B(3))},
      {0x8019, Row(14, B(3))},
      {0x8022, Row(15, B(3))},
      {0x8026, Row(16, B(3))},
      {0x8031, Row(17, B(3))},
      {0x8072, Row(18, B(3))},
      {0x8035, Row(19, B(3).Minus(40))},
      {0x8027, Row(20, B(3))},
      {0x8007, Row(21, B(3))},
      {0x8008, Row(22, B(3))},
      {0x8034, Row(23, B(3).Minus(40))},
      {0x8067, Row(24, B(3))},
      {0x8006, Row(25, B(3))},
      {0x8068, Row(26, B(3))},
      {0x8041, Row(27, B(3))},
      {0x8061, Row(28, Triple(3).Over(100))},
      {0x8014, Row(29, B(3))},
      {0x8060, Row(30, B(3))},
      {0x8021, Row(31, B(3))},
      {0x8065, Row(32, W(3).Times(125).Over(1000))},
      {0x8015, Row(33, B(3))},
      {0x8023, Row(34, B(3))},
      {0x8024, Row(35, B(3))},
      {0x8029, Row(36, B(3))},
      {0x8045, Row(37, B(3))},
      {0x8046, Row(38, B(3))},
      {0x8003, Row(39, B(3))},
      {0x8009, Row(40, Bit(3, 7))},
      {0x8070, Row(41, Bit(3, 7))},
      {0x8010, Row(42, B(3))},
      {0x8004, Row(43, B(3))},
      {0x8002, Row(44, B(3).ShiftMask(7, 0x0F))},  // bit 7 alone
      {0x8017, Row(45, W(3).Scale(0.01L))},
      {0x8005, Row(46, B(3))},
      {0x8049, Row(47, W(3).Scale(0.0625L))},
      {0x8011, Row(48, W(3).Scale(0.125L))},
  };
  // The table above has to be initialised before this line reads it, which the order of the two
  // statics ensures. Passing true marks each row as received.
  static const std::vector<RowBlock> blocks = IdentifierBlocks(table, true);
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// 1643 and 1644, the body unit on CAN v.2 and v.3: answers 61 27, C0, C1, 01, 13, 10 and 11, every
// row flagged received. v.3 is v.2 with rows added at the ends of four answers, six v.2 values
// left out and one changed; it takes the v.2 formulas by row, so both read one table.
// ---------------------------------------------------------------------------------------------

struct BodyCanV2Answer {
  // The byte after 61, by which V2Rows finds the entry.
  std::uint8_t id;
  // The formulas already carry their v.2 row numbers, given by Run. The v.3 list relies on this
  // when it picks ranges of them by row.
  std::vector<RowFormula> rows;
};

// Both body units are built from this layout, so a formula corrected here changes v.2 and, unless
// v.3 leaves the row out or replaces it, v.3 too. Adding, removing or moving a value also shifts
// the row numbers that BodyCanV3Blocks names, and these must then be changed with it.
const std::vector<BodyCanV2Answer>& BodyCanV2Layout() {
  // The rows are 0-7 for 27, 8-12 for C0, 13-32 for C1, 33-122 for 01, 123-140 for 13, 141-258 for
  // 10 and 259-294 for 11. Offsets are added after the scaling: in C0, B(4).Scale(0.01L).Add(2)
  // turns a raw 50 into 2.5, and in 10, B(18).Over(2).Sub(80) turns 160 into 0.
  static const std::vector<BodyCanV2Answer> layout = {
      {0x27, Run(0, {W(2).Scale(0.001L), B(6), B(5), B(4), W(7).Scale(0.001L),
                     W(9).Scale(0.001L), W(13).Scale(0.1L), W(11).Scale(0.01L)})},
      {0xC0, Run(8, {B(4).Scale(0.01L).Add(2), Bit(5, 0), Bit(5, 1), FieldAt(3, 1, 0x03),
                     FieldAt(2, 1, 0x03)})},
      {0xC1, Run(13, {B(3).Times(625).Over(10000), Bit(9, 0), Bit(9, 4), B(4).Times(100),
                      Bit(10, 6), Bit(10, 7), Bit(8, 1), Bit(9, 3), Bit(9, 6), B(7), B(6), B(5),
                      Bit(9, 5), FieldAt(9, 2, 0x03), Bit(9, 7), Bit(10, 0), Bit(10, 1),
                      Bit(10, 2), Bit(8, 0), B(2).Minus(40)})},
      {0x01, Run(33, {Bit(8, 5), Bit(29, 3), FieldAt(9, 1, 0x03), Bit(2, 7), Bit(29, 7),
                      FieldAt(29, 6, 0x03), Bit(29, 4), Bit(12, 3), FieldAt(12, 5, 0x03),
                      FieldAt(3, 2, 0x07), Bit(13, 3), FieldAt(8, 4, 0x0F), Bit(3, 7),
                      Bit(10, 5), Bit(3, 4), FieldAt(15, 4, 0x03), Bit(3, 5), Bit(27, 7),
                      Bit(13, 5), Bit(21, 5), Bit(10, 4), FieldAt(10, 3, 0x0F), B(11),
                      Bit(10, 7), Bit(20, 6), Bit(13, 0), Bit(18, 2), Bit(18, 0), B(19).Over(10),
                      B(14), Bit(13, 2), FieldAt(2, 4, 0x0F), Bit(2, 5), Bit(22, 6),
                      B(16).Over(100).Add(200), B(5), B(6), Bit(15, 0), Bit(2, 6), Bit(20, 7),
                      Bit(20, 1), Bit(20, 3), Bit(22, 4), Bit(20, 0), B(7), FieldAt(21, 4, 0x0F),
                      Bit(13, 4), Bit(22, 5), Bit(3, 6), Bit(20, 5), Bit(3, 3), B(4),
                      FieldAt(27, 3, 0x0F), B(28).Times(10), W(23), FieldAt(26, 3, 0x0F), B(25),
                      FieldAt(9, 4, 0x07), Bit(9, 7), Bit(15, 5), Bit(15, 7), Bit(15, 2),
                      FieldAt(22, 3, 0x0F), Bit(20, 4), Bit(22, 7), Bit(8, 7), Bit(8, 6),
                      Bit(18, 7), Bit(26, 7), FieldAt(29, 2, 0x07), B(30), B(31), B(34), B(38),
                      FieldAt(41, 3, 0x0F), B(32), B(33), Bits(12, 2, 0), B(17), Bytes(35, 37),
                      Bit(13, 1), B(39), B(40), Bit(41, 7), Bit(42, 7), FieldAt(43, 3, 0x0F)})},
      {0x13, Run(123, {B(2), B(3), B(5), Bit(10, 7), Bit(8, 7), Bit(9, 7), Bit(6, 6), Bit(6, 2),
                       Bit(6, 0), Bit(7, 7), Bit(6, 4), Bit(6, 5), Bit(6, 3), Bit(6, 1),
                       Bit(6, 7), B(4), Bit(7, 6), Bit(11, 7)})},
      {0x10, Run(141, {Bit(2, 2), Bit(12, 4), Bit(12, 6), B(22).Scale(390.625L).Over(1000),
                       Bit(25, 6), Bit(11, 4), Bit(9, 3), B(21).Times(78).Over(1000),
                       Bit(12, 7), Bit(27, 6), Bit(3, 3), Bit(25, 5), Bits(15, 7, 0),
                       Bit(26, 4), Bit(3, 4), Bit(29, 1), Bit(29, 0), Bit(2, 0), Bit(3, 5),
                       Bit(2, 1), Bit(3, 6), Bit(3, 7), Bit(26, 5), Bit(26, 3), Bit(26, 0),
                       Bit(16, 7), B(17).Minus(40), B(23).Times(32), Bit(9, 7), Bit(29, 3),
                       Bit(30, 6), B(18).Over(2).Sub(80), Bit(26, 1), Bit(25, 3), Bit(5, 4),
                       Bit(11, 2), Bit(4, 0), Bit(4, 3), Bit(4, 1), Bit(4, 2), Bit(2, 6),
                       Bit(8, 6), B(19).Minus(40), Bit(11, 6), Bit(16, 5), Bit(2, 7), Bit(25, 0),
                       Bit(25, 1), Bit(5, 7), Bits(10, 7, 4), Bit(3, 2), Bit(3, 1), Bit(25, 4),
                       Bit(27, 3), B(20).Times(100), Bit(29, 2), Bit(30, 5), Bit(26, 6),
                       Bit(2, 3), B(14).Minus(40), Bit(13, 6), Bit(13, 7), Bit(13, 5),
                       Bit(11, 3), Bit(4, 5), Bit(8, 2), Bit(9, 5), Bit(9, 4), Bit(25, 7),
                       Bit(11, 1), Bits(8, 3, 5), Bit(9, 2), Bit(8, 0), FieldAt(24, 4, 0x07),
                       Bit(8, 1), Bit(27, 4), Bit(4, 6), Bit(3, 0), Bit(11, 0), Bit(4, 7),
                       Bit(11, 7), Bit(26, 2), Bit(11, 5), Bit(27, 7), Bit(4, 4), Bit(2, 4),
                       Bit(2, 5), Bit(29, 4), Bit(30, 7), W(6).Over(100), Bit(9, 1), Bit(27, 2),
                       Bit(27, 1), Bit(8, 7), Bits(5, 3, 0), Bit(9, 0), Bit(12, 5), Bit(10, 3),
                       Bit(10, 2), Bit(32, 7), B(31), Bit(29, 5), Bit(29, 7)})},
      {0x11, Run(259, {Bit(4, 6), Bit(5, 7), Bit(2, 5), Bit(38, 5), Bit(3, 0), Bit(7, 7),
                       Bit(8, 7), FieldAt(38, 4, 0x03), Bit(4, 0), Bit(2, 3), Bit(2, 4),
                       TopBits({9, 13, 17, 21}), Bit(2, 7), Bit(2, 0), Bit(3, 7), Bit(3, 5),
                       Bit(3, 6), Bit(4, 3), Bit(4, 4), FieldAt(39, 3, 0x0F), B(25), B(28),
                       Bit(4, 7), Bit(4, 5), Bit(2, 1), Bit(2, 2), W(36), Bit(4, 1), Bit(40, 7),
                       Bit(4, 2), W(26).ShiftMask(9, 0x7F), Bit(3, 4), Bit(38, 7)})},
  };
  return layout;
}

// Looks the answer up by a plain search through the layout, which is short and is read only while
// the v.3 list is being built.
const std::vector<RowFormula>& V2Rows(std::uint8_t id) {
  for (const BodyCanV2Answer& a : BodyCanV2Layout()) {
    // The reference points into the static layout, so it outlives this call.
    if (a.id == id) return a.rows;
  }
  // An id that is not in the layout gives an empty list. It is static because the function returns
  // a reference, and a local vector would be gone by the time the caller read it.
  static const std::vector<RowFormula> none;
  return none;
}

const std::vector<RowBlock>& BodyCanV2Blocks() {
  // The lambda is called on the spot and its result initialises the static, so the loop runs once
  // however often the function is called.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // The v.2 list is the layout taken over as it stands: one block an answer, with the row
    // numbers it already has.
    for (const BodyCanV2Answer& a : BodyCanV2Layout()) list.push_back(Flagged(0x61, a.id, a.rows));
    return list;
  }();
  return blocks;
}

// The v.3 rows run from 0 to 320. Each AddRowsOf names the first new row, then the first and last
// v.2 rows to take, and renumbers them as it copies. Since every added row pushes back what
// follows, the distance between v.2 and v.3 numbers changes from answer to answer, and all later
// starting numbers depend on the earlier ones.
const std::vector<RowBlock>& BodyCanV3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // These three answers are the same in both versions, so rows 0-32 keep their numbers.
    for (std::uint8_t id : {0x27, 0xC0, 0xC1}) list.push_back(Flagged(0x61, id, V2Rows(id)));

    std::vector<RowFormula> a01;
    // Rows 33-122 also keep their v.2 numbers; the difference starts with the row added next.
    AddRowsOf(a01, 33, V2Rows(0x01), 33, 122);
    // The new row 123 takes the number that v.2 gives to the first row of answer 13, so from there
    // on the two versions no longer agree on row numbers.
    AddRun(a01, 123, {B(44)});
    list.push_back(Flagged(0x61, 0x01, std::move(a01)));

    std::vector<RowFormula> a13;
    // One row further on than in v.2, because of row 123: v.2 row 123 becomes 124 and v.2 row 140
    // becomes 141.
    AddRowsOf(a13, 124, V2Rows(0x13), 123, 140);
    // Ten values that v.2 does not read, in rows 142-151, directly after the copied ones.
    AddRun(a13, 142,
           {Bit(12, 7), FieldAt(12, 3, 0x0F), Bit(13, 7), FieldAt(13, 3, 0x0F), Bit(14, 7),
            FieldAt(14, 3, 0x0F), Bit(15, 7), FieldAt(15, 4, 0x07), FieldAt(15, 1, 0x03),
            FieldAt(16, 4, 0x0F)});
    // Rows 152 and 153 close answer 13, so answer 10 begins at 154.
    AddRun(a13, 152, {Bit(16, 7), FieldAt(17, 5, 0x07)});
    list.push_back(Flagged(0x61, 0x13, std::move(a13)));

    std::vector<RowFormula> a10;
    // Thirteen rows further on than in v.2: 141 becomes 154 and 210 becomes 223. The copy stops at
    // 210 because v.2 rows 211-213, bits 6, 7 and 5 of b13, are not part of v.3.
    AddRowsOf(a10, 154, V2Rows(0x10), 141, 210);
    // With three rows left out, the distance falls from thirteen to ten: v.2 row 214 becomes 224
    // and 256 becomes 266. The last two v.2 rows of this answer, 257 and 258, are left out as
    // well.
    AddRowsOf(a10, 224, V2Rows(0x10), 214, 256);
    // New rows 267-269, read from b32, a byte from which v.2 takes bit 7 alone.
    AddRun(a10, 267, {FieldAt(32, 5, 0x03), Bit(32, 3), Bit(32, 2)});
    list.push_back(Flagged(0x61, 0x10, std::move(a10)));

    std::vector<RowFormula> a11;
    // Eleven rows further on: 259 becomes 270 and 280 becomes 291. The copy stops before v.2 row
    // 281, which has a different formula here.
    AddRowsOf(a11, 270, V2Rows(0x11), 259, 280);
    // Row 292 stands in place of v.2 row 281. Here the whole of b39 is shown, where v.2 takes a
    // masked field of it.
    AddRun(a11, 292, {B(39)});
    // The copy resumes after the replaced row with the distance still eleven: 282 becomes 293 and
    // 293 becomes 304. The last v.2 row, 294, is b38.7 and is left out.
    AddRowsOf(a11, 293, V2Rows(0x11), 282, 293);
    // Rows 305 and 306 are whole bytes. The fourteen top bits that follow, one in every fourth
    // byte from b46 to b98, fill rows 307-320.
    AddRun(a11, 305, {B(44), B(45),
                      TopBits({46, 50, 54, 58, 62, 66, 70, 74, 78, 82, 86, 90, 94, 98})});
    list.push_back(Flagged(0x61, 0x11, std::move(a11)));
    return list;
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// 1680 and 1683, the cluster on CAN v.1: one answer 62 per data identifier, no row flagged
// received. Eleven identifiers carry the options of the configuration panel.
// ---------------------------------------------------------------------------------------------

struct ClusterOption {
  // Compared with b1 and b2 of the answer, high byte first.
  std::uint16_t identifier;
  // The row of the ordinary list that shows the same masked value, so the row and the panel agree.
  std::int16_t row;
  std::uint8_t entry;  // of ConfigValues
  std::uint8_t mask;   // of b3
};

// One table serves two readers: ClusterCanV1Blocks makes a row block from each entry, and
// StoreClusterOption uses the same entry to fill the panel. An option added here therefore needs
// no line in the list of single rows, and one there as well would describe the row twice. The
// array size has to be raised along with it.
constexpr std::array<ClusterOption, 11> ClusterOptions = {{
    {0x0104, 3, 0, 0x01},
    {0x0105, 4, 1, 0x03},
    {0x0106, 5, 2, 0x03},
    {0x0109, 8, 3, 0x01},
    {0x010F, 13, 4, 0x01},
    {0x0117, 20, 5, 0x03},
    {0x0121, 23, 6, 0x01},
    {0x0122, 24, 7, 0x03},
    {0x0118, 39, 8, 0x01},
    {0x0119, 40, 9, 0x1F},
    {0x011B, 41, 10, 0x01},
}};

// Rows first.. := b3.bit for each bit in turn.
RunItems BitsOf3(std::initializer_list<int> bits) {
  std::vector<RowFormula> list;
  // The bits are taken in the order given, and the enclosing Run supplies the row numbers: in
  // identifier 200A, BitsOf3({0, 1, 2}) puts b3.0 in row 98, b3.1 in row 99 and b3.2 in row 100.
  for (int bit : bits) list.push_back(Bit(3, bit));
  return RunItems(std::move(list));
}

// The list is put together from three kinds of source: the option table, a table of single rows,
// and runs for the identifiers that carry several values. The row numbers are not in identifier
// order; 010E, for instance, gives row 151 between rows 12 and 14.
const std::vector<RowBlock>& ClusterCanV1Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    for (const ClusterOption& o : ClusterOptions) {
      // The mask is the one the panel value is cut with, so bits outside the option never show up
      // in the row either.
      list.push_back(Did(o.identifier, {Row(o.row, B(3).Masked(o.mask))}));
    }
    static const IdentifierRow single[] = {
        {0x0101, Row(0, B(3).Masked(0x1F))},   {0x0102, Row(1, B(3).Masked(0x03))},
        {0x0103, Row(2, B(3).Masked(0x07))},   {0x0107, Row(6, B(3).Masked(0x01))},
        {0x0108, Row(7, B(3).Masked(0x03))},   {0x010A, Row(9, B(3).Masked(0x01))},
        {0x010B, Row(10, B(3).Masked(0x01))},  {0x010C, Row(11, B(3).Masked(0x01))},
        {0x010D, Row(12, B(3).Masked(0x03))},  {0x010E, Row(151, B(3).Masked(0x07))},
        {0x0110, Row(14, B(3).Masked(0x01))},  {0x0111, Row(15, B(3).Masked(0x01))},
        {0x0112, Row(16, B(3).Masked(0x01))},  {0x0113, Row(17, B(3).Masked(0x01))},
        {0x0114, Row(148, B(3).Masked(0x01))}, {0x0115, Row(18, B(3).Masked(0x03))},
        {0x0116, Row(19, B(3).Masked(0x01))},  {0x011A, Row(42, B(3).Masked(0x01))},
        {0x011D, Row(21, B(3).Masked(0x0F))},  {0x0120, Row(22, B(3).Masked(0x01))},
        {0x0123, Row(25, B(3).Masked(0x01))},  {0x0124, Row(26, B(3).Masked(0x01))},
        {0x0125, Row(27, B(3).Masked(0x07))},  {0x0126, Row(149, B(3).Masked(0x01))},
        {0x0128, Row(28, B(3))},               {0x0129, Row(29, B(3).Masked(0x07))},
        {0x012A, Row(30, B(3).Masked(0x01))},  {0x012B, Row(31, B(3).Masked(0x01))},
        {0x012C, Row(43, B(3).Times(100))},    {0x012D, Row(153, B(3).Masked(0x01))},
        {0x0149, Row(150, B(3).Masked(0x01))}, {0x014D, Row(152, B(3).Masked(0x01))},
        {0x0205, Row(32, B(3).Minus(40))},     {0x0206, Row(33, B(3))},
        {0x0208, Row(35, B(3))},               {0x0305, Row(36, B(3).Over(10))},
        {0x031E, Row(37, B(3).Over(10))},      {0x0320, Row(38, B(3).Masked(0x01))},
        {0x2001, Row(86, B(3).ShiftMask(1, 0x03))}, {0x2002, Row(87, B(3).ShiftMask(1, 0x03))},
        {0x2003, Row(88, B(3).ShiftMask(1, 0x03))}, {0x2005, Row(94, W(3))},
        {0x2006, Row(95, W(3))},               {0x2007, Row(96, Bit(3, 0))},
        {0x2008, Row(147, B(3).Masked(0x03))}, {0x2009, Row(97, B(3).ShiftMask(1, 0x03))},
        {0x200D, Row(108, Bit(3, 0))},      {0x200E, Row(109, W(3))},
        {0x20F3, Row(140, Bit(3, 0))},      {0x2101, Row(44, W(3))},
        {0x2102, Row(45, W(3).Times(50))},     {0x2104, Row(46, Triple(3))},
        {0x2201, Row(47, W(3).Over(100))},     {0x2202, Row(48, W(3).Over(100))},
        {0x2203, Row(49, W(3).Over(100))},     {0x2205, Row(50, W(3).Over(100))},
        {0x2402, Row(60, B(3))},               {0x2403, Row(61, B(3))},
        {0x2404, Row(62, B(3))},               {0x2408, Row(65, B(3))},
        {0x2409, Row(66, B(3))},               {0x240B, Row(63, B(3))},
        {0x240C, Row(64, B(3))},
    };
    // Passing false builds plain blocks, which leave the received flag of the rows alone.
    const std::vector<RowBlock> singles = IdentifierBlocks(single, false);
    list.insert(list.end(), singles.begin(), singles.end());
    // 0x0314-0x031B: rows 155-162, b3 each.
    for (int i = 0; i < 8; ++i) {
      // Identifier and row advance together: i = 0 gives 0314 and row 155, i = 7 gives 031B and
      // row 162. The cast is there because the sum is an int.
      list.push_back(Did(static_cast<std::uint16_t>(0x0314 + i), {Row(155 + i, B(3))}));
    }
    // Row 154: the four bytes as a signed number, /256.
    list.push_back(Did(0x0207, {Row(34, Triple(3)), Row(154, L32(3).Over(256))}));
    // The words are listed from the last to the first, so row 89 shows b11:b12 and row 93 shows
    // b3:b4. The 1684 cluster lists the same identifier the other way round.
    list.push_back(Did(0x2004, Run(89, {W(11), W(9), W(7), W(5), W(3)})));
    list.push_back(Did(0x200A, Run(98, {BitsOf3({0, 1, 2})})));
    list.push_back(Did(0x200B, Run(103, {Bits(3, 7, 3)})));
    // Row 101 is b5 less 40 and row 102 is the word before it, so the rows run against the byte
    // order.
    list.push_back(Did(0x200C, Run(101, {B(5).Minus(40), W(3)})));
    // Rows 110-127. The bits of b6 are not in falling order: b6.1 comes before b6.2, and the
    // sequence has to stay that way for each row to keep its meaning.
    list.push_back(Did(0x20F0, Run(110, {Bit(6, 6), Bit(6, 5), Bit(6, 4), Bit(6, 3), Bit(6, 1),
                                         Bit(6, 2), Bit(6, 0), Bit(5, 1), Bit(5, 0),
                                         Bits(4, 6, 0), Bit(3, 1), Bit(3, 0)})));
    // Bits counts upwards when its second number is the larger: row 128 is b4.3, row 132 is b4.7,
    // and b3.3 to b3.7 follow in rows 133-137.
    list.push_back(Did(0x20F1, Run(128, {Bits(4, 3, 7), Bits(3, 3, 7)})));
    list.push_back(Did(0x20F2, Run(138, {Bit(3, 3), Bit(3, 5)})));
    list.push_back(Did(0x20F4, Run(141, {Bits(3, 0, 3)})));
    // Rows 52-59 with b3.0 first, the reverse of the bit lists that start at 7.
    list.push_back(Did(0x2401, Run(52, {Bits(3, 0, 7)})));
    list.push_back(Did(0x2405, Run(67, {Bits(3, 0, 6)})));
    list.push_back(Did(0x2406, Run(74, {Bit(3, 0), Bit(3, 1)})));
    list.push_back(Did(0x2407, Run(76, {Bits(3, 0, 3)})));
    // Row 85 takes b3.1 once more, the value of row 84, as the unit has always shown it.
    list.push_back(Did(0x240A, Run(80, {Bits(4, 5, 7), Bit(3, 0), Bit(3, 1), Bit(3, 1)})));
    return list;
  }();
  return blocks;
}

// A configuration identifier gives the panel its option value, then ends the pending command.
void StoreClusterOption(DecoderContext& context, const Answer& answer) {
  if (answer.Length() < 4) return;  // no value carried
  // The high byte comes first: an answer 62 01 04 gives 0x01 << 8 | 0x04 = 0x0104. The shift is
  // done in int, hence the cast back to 16 bits.
  const std::uint16_t identifier = static_cast<std::uint16_t>(answer.b(1) << 8 | answer.b(2));
  for (const ClusterOption& o : ClusterOptions) {
    // An identifier that matches no entry runs through the whole table and falls out of the loop,
    // so ordinary data leaves both the panel and the pending command untouched.
    if (o.identifier != identifier) continue;
    // Only the bits of the option are stored. For identifier 0119, with mask 0x1F, a b3 of 0xE5
    // gives 5 for entry 9.
    context.StoreConfigurationValue(o.entry, answer.b(3) & o.mask);
    context.FinishCommand();
    // Each identifier stands in the table once, so there is nothing more to find after the first
    // match.
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// 1681, the cluster on CAN v.2: answer 61 01 (rows 0-62 but 13 and 14) and nineteen answers 62
// (rows 63-81); no row flagged received.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& ClusterCanV2Blocks() {
  // Answer 61 01 gives a single large block, and the answers 62 are appended to the same list. One
  // list can hold both kinds because a block carries the service it belongs to.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    // Runs joins two runs into one block for the same answer. The first fills rows 0-12 and the
    // second starts at 15, which is how rows 13 and 14 stay unused; a single Run would number
    // straight through them.
    list.push_back(Local(
        0x01,
        Runs({Run(0, {W(5).Over(100), W(7).Over(100), Triple(9), W(12).Over(8),
                    B(14).Times(8).Over(10), B(15).Minus(40), Bit(25, 1), W(38).Over(10),
                    B(40).Minus(40), Bit(42, 7), FieldAt(17, 7, 0x1F),
                    W(17).ShiftMask(11, 0x1FF).Add(650),
                    W(18).ShiftMask(10, 0x1FF).Times(10).Sub(500)}),
              Run(15, {FieldAt(21, 6, 0x0F), Bits(23, 7, 0), Bits(24, 7, 0), Bits(25, 7, 2),
                     FieldAt(28, 7, 0x1F), FieldAt(31, 7, 0x1F), Bit(31, 2),
                     FieldAt(31, 1, 0x03), Bit(35, 6), Bit(35, 7), Bits(35, 5, 0),
                     Bits(36, 7, 5), Bit(42, 5), Bit(42, 4), Bit(42, 6), W(43), W(45),
                     Bit(41, 7), Bits(26, 7, 4)})})));
    // The rows 63-81 are spread over the identifiers in no fixed order, so each entry names its
    // own.
    static const IdentifierRow single[] = {
        {0x0101, Row(70, B(3))}, {0x0104, Row(73, B(3))},  {0x0105, Row(74, B(3))},
        {0x0106, Row(63, B(3))}, {0x0109, Row(79, B(3))},  {0x010A, Row(64, B(3))},
        {0x010B, Row(65, B(3))}, {0x010E, Row(71, B(3))},  {0x010F, Row(66, B(3))},
        {0x0117, Row(77, B(3))}, {0x0118, Row(78, B(3))},  {0x0121, Row(80, B(3))},
        {0x0130, Row(81, B(3))}, {0x0201, Row(67, W(3))},  {0x0202, Row(68, W(3))},
        {0x0203, Row(76, B(3))}, {0x0205, Row(72, Triple(3))}, {0x0206, Row(75, B(3))},
        {0x2601, Row(69, W(3))},
    };
    // These rows are not flagged as received, in line with the block for 61 01 above.
    const std::vector<RowBlock> singles = IdentifierBlocks(single, false);
    list.insert(list.end(), singles.begin(), singles.end());
    return list;
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// 1684, the cluster on CAN v.4: 135 data identifiers, rows 0-309 but 55, 117, 118, 289, 300 and
// 305; every row written is flagged received.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& ClusterCanV4Blocks() {
  // Identifiers with a single value are kept in a table, and those with several values are added
  // as runs afterwards. Both parts share one row numbering, so a new run has to be checked against
  // the table too: the run for 2405 ends at row 69, while rows 57-62 just before it come from the
  // table.
  static const std::vector<RowBlock> blocks = [] {
    static const IdentifierRow single[] = {
        {0x0101, Row(210, B(3))}, {0x0102, Row(211, B(3))}, {0x0103, Row(224, B(3))},
        {0x0104, Row(216, B(3))}, {0x0105, Row(135, B(3))}, {0x0106, Row(166, B(3))},
        {0x0107, Row(165, B(3))}, {0x0108, Row(223, B(3))}, {0x0109, Row(214, B(3))},
        {0x010A, Row(0, B(3))},   {0x010D, Row(122, B(3))}, {0x010E, Row(123, B(3))},
        {0x010F, Row(1, B(3))},   {0x0117, Row(124, B(3))}, {0x011B, Row(125, B(3))},
        {0x011D, Row(228, B(3))}, {0x0120, Row(126, B(3))}, {0x0122, Row(127, B(3))},
        {0x012B, Row(292, B(3))}, {0x012C, Row(128, B(3).Times(100))},
        {0x012E, Row(129, B(3))}, {0x0130, Row(167, B(3))}, {0x0136, Row(217, B(3))},
        {0x0138, Row(204, B(3))}, {0x0139, Row(203, B(3))}, {0x020B, Row(288, W(3))},
        {0x020C, Row(201, W(3))}, {0x020D, Row(200, W(3))}, {0x020E, Row(199, W(3))},
        {0x020F, Row(198, W(3))}, {0x022A, Row(301, B(3))}, {0x022B, Row(302, B(3))},
        {0x013A, Row(202, B(3))}, {0x013B, Row(196, B(3))},
        {0x013C, Row(197, B(3).Times(100))}, {0x013F, Row(195, B(3))},
        {0x0141, Row(215, B(3))}, {0x0144, Row(304, B(3))}, {0x0145, Row(282, B(3))},
        {0x0146, Row(133, B(3))}, {0x0147, Row(238, B(3))}, {0x014A, Row(229, B(3))},
        {0x014B, Row(283, B(3))}, {0x014C, Row(284, B(3))}, {0x014E, Row(294, B(3))},
        {0x014F, Row(295, B(3))}, {0x0150, Row(303, B(3))}, {0x01C0, Row(308, W(3))},
        {0x01C1, Row(309, W(3))}, {0x0201, Row(208, W(3))}, {0x0202, Row(207, W(3))},
        {0x0203, Row(206, W(3))}, {0x0204, Row(205, W(3))},
        {0x0205, Row(193, B(3).Minus(40))}, {0x0206, Row(192, B(3))},
        {0x0207, Row(134, Triple(3))}, {0x0208, Row(194, B(3))},
        {0x0305, Row(121, B(3).Over(10))}, {0x0314, Row(36, B(3))},
        {0x0315, Row(37, B(3))}, {0x0316, Row(38, B(3))}, {0x0317, Row(39, B(3))},
        {0xF010, Row(290, W(3))}, {0xF180, Row(285, B(3).ShiftMask(7, 0x1F))},
        {0x0318, Row(40, B(3))}, {0x0319, Row(41, B(3))}, {0x031A, Row(42, B(3))},
        {0x031B, Row(43, B(3))}, {0x031C, Row(44, B(3))}, {0x031E, Row(45, B(3).Over(10))},
        {0x0320, Row(48, B(3))}, {0x2001, Row(102, B(3).ShiftMask(1, 0x03))},
        {0x2002, Row(103, B(3).ShiftMask(1, 0x03))},
        {0x2003, Row(104, B(3).ShiftMask(1, 0x03))}, {0x2005, Row(110, W(3))},
        {0x2006, Row(111, W(3))}, {0x2009, Row(112, B(3).ShiftMask(2, 0x07))},
        {0x20C0, Row(184, B(3).ShiftMask(1, 0x03))}, {0x20C1, Row(185, B(3))},
        {0x20F5, Row(209, B(3).ShiftMask(1, 0x03))}, {0x2104, Row(51, Triple(3))},
        {0x2105, Row(227, B(3).ShiftMask(3, 0x0F))}, {0x2201, Row(52, W(3).Over(100))},
        {0x2202, Row(53, W(3).Over(100))}, {0x2203, Row(54, W(3).Over(100))},
        {0x2205, Row(56, W(3).Over(100))}, {0x2401, Row(57, B(3))},
        {0x2402, Row(58, B(3))}, {0x2403, Row(59, B(3))}, {0x2404, Row(60, B(3))},
        {0x2408, Row(61, B(3))}, {0x2409, Row(62, B(3))}, {0x2606, Row(119, B(3))},
        {0x2607, Row(120, B(3))}, {0xF1A0, Row(287, Bit(3, 7))},
        // The top four bits of b3 (of the 24 bits b3:b4:b5 shifted right by 20).
        {0x2101, Row(49, B(3).ShiftMask(4, 0x0F).Over(100))},
        {0x2102, Row(50, B(3).ShiftMask(4, 0x0F).Times(10).Over(1000))},
        // A 10-bit field of the answer: the top ten bits of b3:b4 (shifted by the full width
        // of the word it would always be 0).
        {0xF012, Row(291, W(3).ShiftMask(6, 0x3FF))},
        {0xF196, Row(286, W(3).ShiftMask(6, 0x3FF))},
    };
    // The list starts as the flagged blocks of the table and is not const, since the runs below
    // are appended to it.
    std::vector<RowBlock> list = IdentifierBlocks(single, true);
    // A short form for the runs, so that each is added with service 62 and the received flag. It
    // captures the list by reference; a copy would lose the blocks.
    const auto add = [&list](std::uint16_t identifier, std::vector<RowFormula> rows) {
      list.push_back(Flagged(0x62, identifier, std::move(rows)));
    };
    add(0x0302, Run(2, {B(3).Over(100), B(4).Over(100)}));
    add(0x0303, Run(4, {B(3).Over(100), B(4).Over(100)}));
    add(0x0304, Run(6, {B(3).Over(100), B(4).Over(100)}));
    add(0x0306, Run(8, {B(3), B(4), B(5)}));
    add(0x0307, Run(11, {B(3), B(4), B(5)}));
    // The word behind the byte comes first: row 14 is b4:b5 and row 15 is b3. The same holds for
    // 0309.
    add(0x0308, Run(14, {W(4), B(3)}));
    add(0x0309, Run(16, {W(4), B(3)}));
    for (int i = 0; i < 9; ++i) {  // 0x030A-0x0312: rows 18-35 in pairs
      // Here the byte comes first and the word second, the opposite of 0308 and 0309. Two rows are
      // used for each identifier: i = 0 gives 030A with rows 18 and 19, i = 8 gives 0312 with rows
      // 34 and 35.
      add(static_cast<std::uint16_t>(0x030A + i), Run(18 + 2 * i, {B(3), W(4)}));
    }
    add(0x031D, Run(130, {B(3), B(4).Over(10), B(5).Over(10)}));
    add(0x031F, Run(46, {B(3).Over(10), B(4).Times(10)}));
    // The second data byte goes to row 212 and the first to row 213.
    add(0x0301, Run(212, {B(4), B(3)}));
    // Rows 105-109 follow the order of the words in the answer.
    add(0x2004, Run(105, {W(3), W(5), W(7), W(9), W(11)}));
    // The subtraction follows the division: a raw word of 4000 at b6 gives 4000 / 10 - 400 = 0,
    // and smaller values come out negative.
    add(0x200C, Run(113, {W(6).Over(10).Sub(400), Triple(3)}));
    add(0x200E, Run(115, {W(3), W(5)}));
    add(0x2405, Run(63, {FieldAt(3, 1, 0x03), Bits(3, 2, 7)}));
    add(0x2406, Run(70, {Bit(3, 0), Bit(3, 1)}));
    add(0x2407, Run(72, {Bit(3, 0), Bit(3, 1)}));
    // Rows 74-101. The first two are b3.1 and then b3.0, after which the remaining bits of b3 run
    // down from 7 to 2. The last four, from b6, pass over b6.4.
    add(0x240A, Run(74, {Bit(3, 1), Bit(3, 0), Bits(3, 7, 2), Bits(4, 7, 0), Bits(5, 7, 0),
                         Bit(6, 7), Bit(6, 6), Bit(6, 5), Bit(6, 3)}));
    add(0x240E, Run(239, {Bits(3, 7, 3), Bit(3, 1)}));
    add(0x240F, Run(298, {W(3), W(5)}));
    add(0x2410, Run(306, {W(7).Over(100), W(9).Over(100)}));
    // One field from every other byte, b3 to b11, in rows 218-222; the bytes between them are not
    // read.
    add(0x2701, Run(218, {FieldAt(3, 7, 0x03), FieldAt(5, 7, 0x03), FieldAt(7, 7, 0x03),
                          FieldAt(9, 7, 0x03), FieldAt(11, 7, 0x03)}));
    add(0x2702, Run(225, {FieldAt(3, 7, 0x03), FieldAt(5, 7, 0x03)}));
    add(0x010B, Run(168, {Bits(3, 7, 0), Bits(4, 7, 0)}));
    // Rows 136-164: eight bits each from b3, b4 and b5, then five from b6, which makes 29.
    add(0x010C, Run(136, {Bits(3, 7, 0), Bits(4, 7, 0), Bits(5, 7, 0), Bits(6, 7, 3)}));
    add(0x010C, {Row(296, B(3).ShiftMask(7, 0x3F))});
    add(0x010C, {Row(297, B(3).ShiftMask(7, 0x3F))});
    // Rows 230-237. After the four upper bits the order is 2, 3, 1, 0, so row 234 is b3.2 and row
    // 235 is b3.3.
    add(0x0118, Run(230, {Bits(3, 7, 4), Bit(3, 2), Bit(3, 3), Bit(3, 1), Bit(3, 0)}));
    // Rows 245-281. Bit 4 is passed over in both b3 and b6, which is why each of these bytes is
    // split into two ranges; one range from 7 to 0 would push every later row back by one.
    add(0x0137, Run(245, {Bits(3, 7, 5), Bits(3, 3, 0), Bits(4, 7, 0), Bits(5, 7, 0),
                          Bits(6, 7, 5), Bits(6, 3, 0), Bits(7, 7, 1)}));
    add(0x0137, {Row(293, B(3).ShiftMask(7, 0x3F))});
    add(0x013E, Run(186, {Bits(3, 7, 3), Bit(4, 0)}));
    return list;
  }();
  return blocks;
}

// Answers 58 of the units asked for their codes with "18 00 FF 00" are listed with the
// empty-list line, as 59 is.
// Answer 61 of the CAN body unit: its blocks, and the option that answers 61 5B and 61 5E carry.
void ReadBodyCanOption(DecoderContext& context, const Answer& answer,
                       std::span<const RowBlock> blocks) {
  // This handler takes each answer 61 of the unit, whether it carries an option or not. The rows
  // are decoded first, so they are already current when the store step ends the pending command.
  DecodeBlocks(context, answer, blocks);
  StoreBodyCanOption(context, answer);
}

// A configuration write confirmed ("3B2F.." or "3B58.."): the write is not sent again.
void ConfirmConfigurationWrite(DecoderContext& context, const Answer& answer,
                               std::span<const RowBlock>) {
  // The byte after 7B repeats the identifier that was written, so two bytes are enough. A
  // confirmation with another identifier does not end the command. No value is stored here: the
  // panel is filled from the answers 61 5B and 61 5E, whose identifiers differ from those of the
  // writes.
  if (answer.Length() >= 2 && (answer.b(1) == 0x2F || answer.b(1) == 0x58)) {
    context.FinishCommand();
  }
}

// A write or a reset confirmed; nothing is shown.
void EndCommand(DecoderContext& context, const Answer&, std::span<const RowBlock>) {
  // No byte of the answer is looked at, so its length does not matter.
  context.FinishCommand();
}

// Answer 62 of the first CAN cluster: its blocks and its option.
void ReadClusterOption(DecoderContext& context, const Answer& answer,
                       std::span<const RowBlock> blocks) {
  // The rows come first and the option second, as for the CAN body unit; an answer that carries no
  // option is simply decoded.
  DecodeBlocks(context, answer, blocks);
  StoreClusterOption(context, answer);
}

// A route pairs the first byte of an answer with its handler. The codes may come in either of two
// forms here, 58 or 59, and each has its own lister.
constexpr AnswerRoute LoganBodyRoutes[] = {
    {0x61, ReadRowBlocks}, {0x58, ListCodes58}, {0x59, ListCodes59}};
// Answers 61 go to ReadBodyCanOption and not straight to ReadRowBlocks. With the plain handler the
// rows would still appear, but the panel would get no values and reading an option would not end
// its command.
constexpr AnswerRoute BodyCanRoutes[] = {
    {0x61, ReadBodyCanOption}, {0x59, ListCodes59}, {0x7B, ConfirmConfigurationWrite}};
// The EMM and the fourth CAN cluster: answers 62, codes in 58 or 59.
constexpr AnswerRoute Blocks62AndCodesRoutes[] = {
    {0x62, ReadRowBlocks}, {0x58, ListCodes58}, {0x59, ListCodes59}};
// These units send their codes in answer 57, which is given to the lister used for answers 58.
constexpr AnswerRoute BodyCanV2V3Routes[] = {{0x61, ReadRowBlocks}, {0x57, ListCodes58}};
// The command can end in three ways: by 6E, the reply to a write, by 51, the reply to a reset, or
// by an answer 62 whose identifier is in ClusterOptions.
constexpr AnswerRoute ClusterCanV1Routes[] = {{0x6E, EndCommand},
                                              {0x51, EndCommand},
                                              {0x62, ReadClusterOption},
                                              {0x59, ListCodes59}};
// Both 61 and 62 use the plain block reader, since the block list of this cluster holds both kinds
// and there are no options to store.
constexpr AnswerRoute ClusterCanV2Routes[] = {{0x51, EndCommand},
                                              {0x61, ReadRowBlocks},
                                              {0x62, ReadRowBlocks},
                                              {0x58, ListCodes58},
                                              {0x59, ListCodes59}};

}  // namespace

// The first call builds the block lists of all the units here, and later calls return the same
// table. Building on demand also means that a caller running during static initialisation in
// another source file does not meet half-built lists. Each entry ties unit numbers to a name, a
// route table and a block list; 1680 and 1683 share one entry and so behave alike.
std::span<const RegisteredDecoder> RenaultBodyDecoders() {
  static const std::vector<RegisteredDecoder> decoders = {
      {{1640}, "DecodeRenaultLoganBody", LoganBodyRoutes, LoganBodyBlocks()},
      {{1641}, "DecodeRenaultBodyCan", BodyCanRoutes, BodyCanBlocks()},
      {{1642}, "DecodeRenaultEmmCan", Blocks62AndCodesRoutes, EmmCanBlocks()},
      {{1643}, "DecodeRenaultBodyCanV2", BodyCanV2V3Routes, BodyCanV2Blocks()},
      {{1644}, "DecodeRenaultBodyCanV3", BodyCanV2V3Routes, BodyCanV3Blocks()},
      {{1680, 1683}, "DecodeRenaultClusterCanV1", ClusterCanV1Routes, ClusterCanV1Blocks()},
      {{1681}, "DecodeRenaultClusterCanV2", ClusterCanV2Routes, ClusterCanV2Blocks()},
      {{1684}, "DecodeRenaultClusterCanV4", Blocks62AndCodesRoutes, ClusterCanV4Blocks()},
  };
  // The span points into the static vector, so it stays valid after the return; the vector must
  // not become an ordinary local.
  return decoders;
}

}  // namespace kovir
