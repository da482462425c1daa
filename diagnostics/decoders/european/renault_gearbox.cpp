/*
 * Turns the answers 61 of two automatic gearbox units into numbered result rows and registers the
 * tables as decoders 1630 (K-line) and 1631 (CAN). A block ties an answer identifier to row
 * formulas, and each formula names the answer bytes it reads and the arithmetic on them. The
 * K-line table is written out in full; the CAN table copies ranges of it through From1630 and adds
 * its own rows between them. A changed K-line formula or row number therefore also affects the CAN
 * unit. Both tables are built on first use, and the CAN table needs the K-line one, so that
 * dependency must stay one-way.
 */
#include "diagnostics/decoders/european/renault.h"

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
// Automatic gearboxes: the K-line unit (answers 61 C1-CC) and the CAN unit (61 A0-A9, AC, AD),
// which carries the K-line layouts under other identifiers and numbers its rows in another
// order. Mostly status bits, each stored as 0 or 1; every byte is unsigned. Neither flags rows
// received; both list answer 57 with the empty-list line.
// ---------------------------------------------------------------------------------------------

// bN*100/256, the product exact.
constexpr RowFormula PercentOf256(int k) { return B(k).Times(100).Over(256); }
// bN*2 - 100 as one exact integer: (bN - 50) * 2.
constexpr RowFormula TwiceLess100(int k) { return B(k).Minus(50).Times(2); }

// The K-line gearbox: twelve answers 61, rows 0-682, in the order the identifiers are tested.
const std::vector<RowBlock>& AutoGearboxBlocks() {
  // The lambda runs once, on the first call, and C++ guards the initialization against concurrent
  // callers. Later calls return the same vector, which is why From1630 can hand out references
  // into it.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    std::vector<RowFormula> c1;
    // The number after the list is the row of the first formula, and the rest follow by position:
    // here Bit(12, 2) is row 0 and Bit(14, 4) is row 9. Inserting or removing a formula shifts the
    // rest of its run, and the CAN table selects these rows by number.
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
    AddRun(c1, 40,
           {Bit(3, 7), Bit(4, 7), Bit(9, 7), Bit(10, 7), Bit(5, 7), Bit(6, 7), Bit(8, 7), B(19),
            B(11), B(12)});
    // PercentOf256 divides by 256, not 255, so a raw 128 gives 50 and the largest byte, 255, gives
    // about 99.61; 100 is not reached.
    AddRun(c1, 50,
           {B(13), B(14), B(15), B(16), B(17), B(18), Bit(16, 6), Bit(14, 6), PercentOf256(20),
            PercentOf256(22)});
    // FieldAt shifts first and masks afterwards, so (2, 3, 0x0F) takes bits 3-6 of byte 2: 0x58
    // shifted by 3 is 11. Bit 7 of that byte has its own row 66, which reads the same bit as row
    // 28.
    AddRun(c1, 60,
           {PercentOf256(23), Bit(16, 2), Bit(18, 7), Bit(16, 0), Bit(13, 4), Bit(14, 5), Bit(2, 7),
            FieldAt(2, 3, 0x0F), Bit(17, 5), Bit(11, 3)});
    AddRun(c1, 70,
           {Bit(21, 0), Bit(11, 4), Bit(15, 4), Bit(16, 1), B(24).Scale(0.1L), Bit(12, 3),
            Bit(13, 7), Bit(13, 6), Bit(17, 0), Bit(14, 2)});
    AddRun(c1, 80,
           {Bit(15, 5), Bit(18, 4), Bit(16, 7), Bit(15, 6), Bit(17, 7), Bit(12, 1), Bit(15, 7),
            Bit(13, 5), Bit(13, 1), Bit(14, 7)});
    AddRun(c1, 90,
           {Bit(13, 3), Bit(14, 3), Bit(17, 1), Bit(11, 7), Bit(12, 7), Bit(12, 6), Bit(21, 7),
            Bit(18, 5), Bit(25, 7), B(26)});
    AddRun(c1, 100, {B(27), W(28)});
    list.push_back(Local(0xC1, std::move(c1)));

    std::vector<RowFormula> cc;
    AddRun(cc, 102,
           {Bit(12, 7), Bit(13, 7), Bit(16, 7), Bit(17, 7), Bit(7, 6), Bit(7, 7), Bit(8, 7),
            Bit(9, 7)});
    AddRun(cc, 110,
           {Bit(2, 7), Bit(7, 1), B(7), PercentOf256(5), Bit(7, 4), Bit(2, 7), FieldAt(2, 3, 0x0F),
            B(3).Times(32), Bit(7, 0), Bit(7, 3)});
    // Row 121 can go negative: a raw 0 gives -50 and 50 gives 0. Row 122 counts in steps of 32, so
    // its largest value is 255 * 32 = 8160.
    AddRun(cc, 120, {Bit(7, 5), B(6).Minus(50), B(4).Times(32)});
    list.push_back(Local(0xCC, std::move(cc)));

    std::vector<RowFormula> c2;
    // Many rows of this answer come in pairs, the second read ten bytes after the first: row 123
    // is bit 6 of byte 16, row 124 bit 6 of byte 26. When one half of a pair changes, check the
    // other.
    AddRun(c2, 123,
           {Bit(16, 6), Bit(26, 6), Bit(7, 3), Bit(17, 3), Bit(9, 7), Bit(19, 7), Bit(15, 4),
            Bit(25, 4), Bit(15, 3), Bit(25, 3)});
    AddRun(c2, 133,
           {Bit(8, 2), Bit(18, 2), Bit(8, 6), Bit(18, 6), Bit(12, 6), Bit(22, 6), Bit(12, 7),
            Bit(22, 7), Bit(14, 1), Bit(24, 1)});
    AddRun(c2, 143,
           {Bit(14, 6), Bit(24, 6), Bit(12, 0), Bit(22, 0), Bit(12, 1), Bit(22, 1), Bit(12, 2),
            Bit(22, 2), Bit(12, 3), Bit(22, 3)});
    AddRun(c2, 153,
           {Bit(12, 4), Bit(22, 4), Bit(12, 5), Bit(22, 5), Bit(8, 5), Bit(18, 5), Bit(8, 4),
            Bit(18, 4), Bit(8, 7), Bit(18, 7)});
    AddRun(c2, 163,
           {Bit(11, 6), Bit(21, 6), Bit(11, 7), Bit(21, 7), Bit(14, 2), Bit(24, 2), Bit(14, 7),
            Bit(24, 7), Bit(11, 0), Bit(21, 0)});
    AddRun(c2, 173,
           {Bit(11, 1), Bit(21, 1), Bit(11, 2), Bit(21, 2), Bit(11, 3), Bit(21, 3), Bit(11, 4),
            Bit(21, 4), Bit(11, 5), Bit(21, 5)});
    AddRun(c2, 183,
           {Bit(7, 5), Bit(17, 5), Bit(7, 4), Bit(17, 4), Bit(16, 3), Bit(26, 3), Bit(16, 4),
            Bit(26, 4), B(7), B(17)});
    AddRun(c2, 193,
           {Bit(13, 4), Bit(23, 4), Bit(13, 3), Bit(23, 3), Bit(15, 2), Bit(25, 2), Bit(16, 0),
            Bit(26, 0), Bit(9, 3), Bit(19, 3)});
    AddRun(c2, 203,
           {Bit(7, 0), Bit(17, 0), Bit(13, 6), Bit(23, 6), Bit(9, 1), Bit(19, 1), Bit(9, 0),
            Bit(19, 0), Bit(27, 6), Bit(28, 6)});
    AddRun(c2, 213,
           {Bit(27, 7), Bit(28, 7), Bit(9, 2), Bit(19, 2), B(9), B(19), Bit(13, 0), Bit(23, 0),
            Bit(15, 0), Bit(25, 0)});
    AddRun(c2, 223,
           {Bit(14, 3), Bit(24, 3), Bit(7, 7), Bit(17, 7), Bit(14, 4), Bit(24, 4), Bit(7, 6),
            Bit(17, 6), Bit(15, 1), Bit(25, 1)});
    // The pairs do not always stand side by side. Bit 2 of byte 7 is row 238 while its partner in
    // byte 17 is row 241, and the pair for bit 3 of bytes 10 and 20 runs over into the next run.
    AddRun(c2, 233,
           {Bit(10, 7), Bit(20, 7), Bit(10, 0), Bit(20, 0), Bit(2, 7), Bit(7, 2), B(14), B(24),
            Bit(17, 2), Bit(10, 3)});
    AddRun(c2, 243,
           {Bit(20, 3), Bit(10, 2), Bit(20, 2), Bit(10, 4), Bit(20, 4), Bit(10, 1), Bit(20, 1),
            B(10), B(20), Bit(13, 2)});
    AddRun(c2, 253,
           {Bit(23, 2), Bit(16, 1), Bit(26, 1), Bit(16, 2), Bit(26, 2), Bit(16, 5), Bit(26, 5)});
    AddRun(c2, 260,
           {Bit(14, 0), Bit(24, 0), B(6), PercentOf256(3), Bit(9, 6), Bit(19, 6), Bit(13, 1), Bit(23, 1),
            Bit(2, 7), FieldAt(2, 3, 0x0F)});
    AddRun(c2, 270,
           {B(5).Times(32), Bit(9, 5), Bit(19, 5), B(16), B(26), B(8), B(18), B(11), B(21), B(12)});
    AddRun(c2, 280,
           {B(22), Bit(13, 5), Bit(23, 5), Bit(9, 4), Bit(19, 4), B(13), B(23), Bit(14, 5),
            Bit(24, 5), Bit(15, 5)});
    AddRun(c2, 290,
           {Bit(25, 5), Bit(15, 6), Bit(25, 6), Bit(10, 6), Bit(20, 6), Bit(10, 5), Bit(20, 5),
            B(4).Times(32), Bit(15, 7), Bit(25, 7)});
    AddRun(c2, 300,
           {B(15), B(25), Bit(27, 4), Bit(27, 3), Bit(27, 5), Bit(27, 2), Bit(28, 2), Bit(28, 3),
            Bit(28, 4), Bit(28, 5)});
    AddRun(c2, 310,
           {B(30), Bit(30, 6), Bit(30, 5), Bit(30, 4), Bit(30, 3), Bit(30, 2), Bit(30, 1),
            Bit(30, 0), B(29), Bit(29, 7)});
    AddRun(c2, 320,
           {Bit(29, 6), Bit(29, 4), Bit(29, 3), Bit(29, 2), Bit(29, 1), Bit(29, 0), Bit(29, 5),
            B(27), B(28), Bit(18, 3)});
    AddRun(c2, 330,
           {Bit(8, 3), B(31), Bit(31, 3), Bit(31, 2), Bit(31, 1), Bit(31, 0), B(32), Bit(32, 3),
            Bit(32, 2), Bit(32, 1)});
    AddRun(c2, 340,
           {Bit(32, 0), Bit(32, 1), Bit(32, 0), B(33), Bit(33, 2), B(34), Bit(34, 2), Bit(33, 3),
            Bit(34, 3), B(37)});
    AddRun(c2, 350,
           {B(35), B(36), Bit(33, 7), Bit(34, 7), Bit(35, 0), Bit(36, 0), Bit(8, 0), Bit(8, 1),
            Bit(18, 1), Bit(18, 0)});
    list.push_back(Local(0xC2, std::move(c2)));

    std::vector<RowFormula> c3;
    // TwiceLess100 spans -100 to 410 with zero at a raw 50; a raw 100 gives (100 - 50) * 2 = 100.
    AddRun(c3, 360,
           {Bit(5, 7), Bit(5, 6), Bit(12, 1), Bit(12, 2), Bit(12, 3), Bit(5, 5), Bit(5, 2),
            Bit(5, 3), Bit(5, 4), TwiceLess100(15)});
    AddRun(c3, 370,
           {TwiceLess100(14), B(5), B(12), Bit(2, 7), Bit(3, 7), B(10), B(4), PercentOf256(13),
            PercentOf256(11), B(6).Scale(0.05L)});
    AddRun(c3, 380,
           {Bit(2, 7), FieldAt(2, 3, 0x0F), B(8).Minus(50), B(16).Minus(50), B(7).Scale(19.6L),
            B(9).Scale(19.6L), Bit(12, 0), Bit(10, 7), Bit(10, 4), Bit(10, 2)});
    AddRun(c3, 390,
           {Bit(10, 1), Bit(10, 0), B(17), B(18), B(19), B(20), Bit(3, 7), FieldAt(3, 3, 0x0F),
            B(21).Scale(19.6L), B(22).Scale(19.6L)});
    list.push_back(Local(0xC3, std::move(c3)));

    std::vector<RowFormula> c4;
    AddRun(c4, 400,
           {B(11), B(4), B(25), Bit(4, 7), B(13), Bit(4, 6), Bit(11, 7), Bit(2, 7), Bit(4, 0),
            Bit(4, 1)});
    AddRun(c4, 410,
           {Bit(4, 2), Bit(4, 3), Bit(4, 4), Bit(4, 5), B(3), B(5), B(26), B(14), B(12),
            FieldAt(11, 3, 0x0F)});
    // Row 420 reads bits 5-6 of byte 11, the upper two of the four bits that row 419 reads, so the
    // two rows overlap: 0x60 gives 12 in row 419 and 3 in row 420. Rows 427 and 428 double a
    // 16-bit word and divide by 1000, so 1500 becomes 3.
    AddRun(c4, 420,
           {FieldAt(11, 5, 0x03), B(6).Scale(0.1L), B(24), Bit(2, 7), FieldAt(2, 3, 0x0F),
            B(23).Minus(50), B(22).Minus(50), W(9).Times(2).Over(1000), W(7).Times(2).Over(1000),
            B(15)});
    AddRun(c4, 430,
           {B(16), B(17), B(18), B(19), B(20), B(21), Bit(3, 7), Bit(3, 6), Bit(3, 5), Bit(3, 4)});
    AddRun(c4, 440,
           {Bit(3, 3), Bit(3, 1), Bit(3, 0), Bit(5, 6), Bit(5, 4), Bit(5, 2), Bit(5, 1), Bit(26, 7),
            Bit(26, 6), Bit(26, 5)});
    AddRun(c4, 450, {Bit(26, 4), Bit(26, 3), Bit(26, 2), Bit(26, 1), Bit(26, 0)});
    list.push_back(Local(0xC4, std::move(c4)));

    std::vector<RowFormula> c5;
    AddRun(c5, 455, {Bit(15, 0), Bit(26, 6), B(27), Bit(25, 7), Bit(25, 6)});
    AddRun(c5, 460,
           {Bit(26, 5), B(13), TwiceLess100(9), TwiceLess100(8), Bit(15, 1), Bit(15, 2), Bit(14, 1),
            Bit(2, 7), Bit(3, 7), B(23)});
    AddRun(c5, 470,
           {B(24), B(26), B(25), B(15), B(14), Bit(25, 3), Bit(25, 2), Bit(26, 7), Bit(15, 5),
            Bit(14, 0)});
    AddRun(c5, 480,
           {Bit(26, 4), FieldAt(26, 1, 0x03), Bit(25, 1), Bit(25, 0), Bit(14, 3), Bit(26, 3), B(4),
            PercentOf256(11), PercentOf256(10), Bit(25, 4)});
    AddRun(c5, 490,
           {B(16).Scale(0.1L), B(18).Scale(0.05L), Bit(14, 2), B(12), Bit(15, 3), Bit(2, 7),
            FieldAt(2, 3, 0x0F), B(5).Times(32), B(6).Times(32), Bit(25, 5)});
    // Rows 502 and 503 are fractions from 0 to 1, a raw 255 giving exactly 1, unlike the
    // percentages over 256 in rows 487 and 488.
    AddRun(c5, 500,
           {B(21).Minus(50), B(22).Minus(50), B(20).Over(255), B(19).Over(255), B(7).Times(32),
            Bit(14, 7), Bit(3, 7), FieldAt(3, 3, 0x0F), B(17).Scale(0.05L)});
    list.push_back(Local(0xC5, std::move(c5)));

    std::vector<RowFormula> c6;
    AddRun(c6, 509,
           {Bit(18, 3), B(17), B(7), B(12), Bit(18, 5), B(24), Bit(24, 1), Bit(24, 0), Bit(24, 4),
            Bit(24, 6)});
    AddRun(c6, 519, {Bit(24, 7)});
    AddRun(c6, 520,
           {B(21), B(23).Times(2), Bit(2, 7), B(18), B(19), B(20), PercentOf256(3), Bit(19, 5),
            Bit(2, 7), FieldAt(2, 3, 0x0F)});
    AddRun(c6, 530,
           {Bit(19, 4), B(6).Times(32), Bit(18, 6), Bit(18, 7), Bit(19, 0), B(11).Times(32),
            B(10).Times(32), Bit(18, 0), Bit(19, 6), Bit(18, 1)});
    AddRun(c6, 540,
           {Bit(18, 2), B(16).Times(32), Bit(18, 4), B(15).Times(32), Bit(19, 1), Bit(19, 2),
            Bit(19, 3), Bit(19, 7), Bit(24, 2), Bit(24, 3)});
    // Rows 551-553 read 16-bit words in steps of an eighth: a raw 8000 gives 1000. The CAN unit
    // takes this answer's rows only up to 554, so the bits of bytes 20 and 22 from row 555 on stay
    // with the K-line unit.
    AddRun(c6, 550,
           {B(22), W(4).Scale(0.125L), W(8).Scale(0.125L), W(13).Scale(0.125L), Bit(24, 5),
            Bit(20, 7), Bit(20, 6), Bit(20, 5), Bit(20, 4), Bit(20, 3)});
    AddRun(c6, 560,
           {Bit(20, 2), Bit(20, 1), Bit(20, 0), Bit(22, 7), Bit(22, 6), Bit(22, 5), Bit(22, 4),
            Bit(22, 3), Bit(22, 2), Bit(22, 0)});
    list.push_back(Local(0xC6, std::move(c6)));

    std::vector<RowFormula> c7;
    // Row 572 is scaled in two steps, a half and then a twentieth, which makes one fortieth in
    // all: a raw 200 gives 100, then 5.
    AddRun(c7, 570,
           {B(11), B(7).Times(2), B(6).Scale(0.5L).Over(20), Bit(21, 4), Bit(2, 7), B(20), B(21),
            B(22), Bit(21, 5), B(26)});
    AddRun(c7, 580,
           {B(15), Bit(21, 1), Bit(21, 2), PercentOf256(8), PercentOf256(9), B(12).Scale(0.1L),
            B(14).Scale(0.1L), B(13).Scale(0.05L), B(10), B(24).Times(8)});
    AddRun(c7, 590,
           {B(23), Bit(2, 7), FieldAt(2, 3, 0x0F), B(3).Times(32), Bit(21, 6), B(4).Times(32),
            B(25), B(19).Minus(50), B(17).Over(255), B(18).Over(255)});
    AddRun(c7, 600, {B(5).Times(32), TwiceLess100(16)});
    list.push_back(Local(0xC7, std::move(c7)));

    std::vector<RowFormula> c8;
    AddRun(c8, 602,
           {Bit(6, 5), Bit(8, 5), Bit(8, 3), Bit(8, 4), Bit(7, 6), Bit(6, 1), TwiceLess100(20),
            TwiceLess100(18)});
    AddRun(c8, 610,
           {TwiceLess100(19), Bit(9, 5), Bit(7, 5), Bit(5, 1), Bit(7, 7), Bit(7, 0), Bit(2, 7),
            B(7), B(6), B(5)});
    AddRun(c8, 620,
           {B(8), B(9), Bit(8, 0), Bit(6, 3), Bit(6, 2), Bit(7, 4), Bit(7, 3), PercentOf256(11),
            Bit(5, 2), Bit(2, 7)});
    AddRun(c8, 630,
           {FieldAt(2, 3, 0x0F), Bit(7, 1), Bit(7, 2), Bit(5, 3), Bit(9, 4), B(17).Minus(50),
            W(23).Scale(0.125L), W(21).Scale(0.125L), B(14).Times(32), B(3)});
    AddRun(c8, 640,
           {B(4), Bit(8, 1), FieldAt(9, 3, 0x03), Bit(9, 1), W(12).Scale(0.01L),
            W(15).Scale(0.125L), Bit(5, 0), Bit(6, 7)});
    list.push_back(Local(0xC8, std::move(c8)));

    std::vector<RowFormula> c9;
    AddRun(c9, 648,
           {B(4), B(9).Times(2), B(24), Bit(4, 7), Bit(2, 7), Bit(3, 7), B(17), B(18), B(23),
            B(21)});
    AddRun(c9, 658, {B(25), B(5)});
    // Rows 660 and 662 overlap in the same way as rows 419 and 420: the first takes bits 3-6 of
    // byte 4, the second only bits 5-6.
    AddRun(c9, 660,
           {FieldAt(4, 3, 0x0F), PercentOf256(10), FieldAt(4, 5, 0x03), B(12).Scale(0.1L),
            B(13).Scale(0.05L), B(11), B(19), B(22), Bit(2, 7), FieldAt(2, 3, 0x0F)});
    AddRun(c9, 670,
           {B(6).Times(32), B(7).Times(32), B(20), B(15).Over(255), B(16).Over(255), B(8).Times(32),
            TwiceLess100(14), Bit(3, 7), FieldAt(3, 3, 0x0F)});
    list.push_back(Local(0xC9, std::move(c9)));

    // The bytes are out of order on purpose of the row numbering: row 680 is byte 4 and row 681 is
    // byte 3. The CAN unit lists the same three bytes as 4, 3, 2 and so writes them out itself.
    list.push_back(Local(0xCA, Run(679, {B(2), B(4), B(3)})));

    list.push_back(Local(0xCB, Run(682, {Bit(2, 7)})));
    return list;
  }();
  return blocks;
}

// The rows of one K-line gearbox answer.
const std::vector<RowFormula>& From1630(std::uint8_t id) {
  // A linear search over the twelve blocks is enough, as it runs only while the CAN table is being
  // built. The reference returned points into the static K-line table and stays valid.
  for (const RowBlock& block : AutoGearboxBlocks()) {
    if (block.identifier == id) return block.rows;
  }
  // An identifier without a block yields an empty list with static lifetime, so the returned
  // reference never dangles. No error is raised here, so a mistyped identifier is not reported by
  // this function.
  static const std::vector<RowFormula> none;
  return none;
}

// The CAN gearbox: twelve answers 61, rows 0-646. A line "rows 8-24 := CC rows 106-122" takes the
// K-line unit's formulas of those rows at the same byte positions.
const std::vector<RowBlock>& AutoGearboxCanBlocks() {
  // The first call also builds the K-line table through From1630. In a copied range both ends
  // count: 106 to 122 is 17 rows, which fill rows 8-24, and the next run must start at 25. Check
  // this sum whenever a range changes.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    list.push_back(Local(0xAC, Run(0, {B(4), B(3), B(2)})));

    list.push_back(Local(0xAD, Run(3, {Bit(2, 7)})));

    std::vector<RowFormula> a9;
    // Written out because the last two bits are swapped against K-line rows 104 and 105: byte 17
    // comes before byte 16 here. From K-line row 106 on the order agrees and the range can be
    // copied.
    AddRun(a9, 4, {Bit(12, 7), Bit(13, 7), Bit(17, 7), Bit(16, 7)});
    AddRowsOf(a9, 8, From1630(0xCC), 106, 122);
    AddRun(a9, 25, {W(18), W(10), W(14)});
    list.push_back(Local(0xA9, std::move(a9)));

    std::vector<RowFormula> a1;
    // The gaps between the copied ranges are K-line rows that the CAN unit does not list at those
    // places: 127-128, 133-134, 203-204 and 223-226. Joining two ranges would bring them in and
    // shift all later rows of the block.
    AddRowsOf(a1, 28, From1630(0xC2), 123, 126);
    AddRowsOf(a1, 32, From1630(0xC2), 129, 132);
    AddRowsOf(a1, 36, From1630(0xC2), 135, 202);
    AddRowsOf(a1, 104, From1630(0xC2), 205, 222);
    AddRowsOf(a1, 122, From1630(0xC2), 227, 302);
    // These are K-line rows 305, 306 and 308; their neighbours 303, 304, 307 and 309 are left out,
    // so no single range fits.
    AddRun(a1, 198, {Bit(27, 2), Bit(28, 2), Bit(28, 4)});
    AddRowsOf(a1, 201, From1630(0xC2), 310, 328);
    // Rows 220-223 read bits that the C2 list does not use. Rows 224-229 do occur there, but here
    // bytes 31 and 32 alternate, while C2 lists byte 31 completely before byte 32.
    AddRun(a1, 220,
           {Bit(13, 7), Bit(23, 7), Bit(7, 1), Bit(17, 1), B(31), B(32), Bit(31, 2), Bit(32, 2),
            Bit(31, 3), Bit(32, 3)});
    AddRun(a1, 230,
           {Bit(30, 7), B(33), B(34), B(37), Bit(33, 3), Bit(34, 3), Bit(35, 0), Bit(36, 0)});
    AddRowsOf(a1, 238, From1630(0xC2), 350, 353);
    list.push_back(Local(0xA1, std::move(a1)));

    std::vector<RowFormula> a2;
    AddRowsOf(a2, 242, From1630(0xC3), 360, 397);
    // Two extra bits come before the scaled bytes 21 and 22. Those two are K-line rows 398 and
    // 399, so the copy above stops at 397.
    AddRun(a2, 280, {Bit(12, 4), Bit(12, 5), B(21).Scale(19.6L), B(22).Scale(19.6L)});
    list.push_back(Local(0xA2, std::move(a2)));

    std::vector<RowFormula> a3;
    // K-line rows 400 and 401 read bytes 11 and 4. Here byte 10 takes the second place, and
    // copying starts at 402.
    AddRun(a3, 284, {B(11), B(10)});
    AddRowsOf(a3, 286, From1630(0xC4), 402, 454);
    AddRun(a3, 339, {B(27), Bit(27, 0)});
    list.push_back(Local(0xA3, std::move(a3)));

    std::vector<RowFormula> a4;
    AddRowsOf(a4, 341, From1630(0xC5), 455, 508);
    list.push_back(Local(0xA4, std::move(a4)));

    std::vector<RowFormula> a5;
    AddRowsOf(a5, 395, From1630(0xC6), 509, 554);
    AddRun(a5, 441, {B(25)});
    list.push_back(Local(0xA5, std::move(a5)));

    std::vector<RowFormula> a6;
    AddRowsOf(a6, 442, From1630(0xC7), 570, 601);
    list.push_back(Local(0xA6, std::move(a6)));

    std::vector<RowFormula> a7;
    // Bit 0 of byte 5 is K-line row 646, moved here to the front of the block. Row 647 follows the
    // copied range as row 519, and byte 10 is an addition.
    AddRun(a7, 474, {Bit(5, 0)});
    AddRowsOf(a7, 475, From1630(0xC8), 602, 645);
    AddRun(a7, 519, {Bit(6, 7), B(10)});
    list.push_back(Local(0xA7, std::move(a7)));

    std::vector<RowFormula> a8;
    AddRowsOf(a8, 521, From1630(0xC9), 648, 678);
    list.push_back(Local(0xA8, std::move(a8)));

    std::vector<RowFormula> a0;
    // These are K-line rows 0, 1, 4 and 5. Rows 2, 3 and 6 are dropped, as are 17, 19, 20 and 39
    // further on; row 18 is written out below as row 566.
    AddRun(a0, 552, {Bit(12, 2), Bit(14, 1), Bit(12, 5), Bit(12, 4)});
    AddRowsOf(a0, 556, From1630(0xC1), 7, 16);
    AddRun(a0, 566, {Bit(11, 0)});
    AddRowsOf(a0, 567, From1630(0xC1), 21, 38);
    AddRowsOf(a0, 585, From1630(0xC1), 40, 97);
    // The whole of byte 25 stands where the K-line unit has only its bit 7, row 98, so the copy is
    // split around that row.
    AddRun(a0, 643, {B(25)});
    AddRowsOf(a0, 644, From1630(0xC1), 99, 101);
    list.push_back(Local(0xA0, std::move(a0)));
    return list;
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> RenaultGearboxDecoders() {
  // The vector is static because the returned span only points at its elements. Building it calls
  // both table functions; their order does not matter, since the CAN table fetches the K-line one
  // by itself.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1630}, "DecodeRenaultAutoGearbox", BlocksAndCodes57Routes, AutoGearboxBlocks()},
      {{1631}, "DecodeRenaultAutoGearboxCan", BlocksAndCodes57Routes, AutoGearboxCanBlocks()},
  };
  return decoders;
}

}  // namespace kovir
