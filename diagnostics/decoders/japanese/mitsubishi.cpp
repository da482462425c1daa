/*
 * Describes, as tables of row formulas, how answers starting with 0x61 become numbered parameter
 * rows for six control unit types. Each table function pairs the answer's first two bytes with
 * formulas over its bytes, where b[0] is the 0x61, b[1] the local identifier and b[2] the first
 * value byte. The tables are built on first use, kept as function statics and returned by
 * reference. MitsubishiDecoders binds each one to its type number and to the shared routes. Row
 * numbers are the contract with the type's parameter list, so a formula's place in a run matters
 * as much as its arithmetic.
 */
#include "diagnostics/decoders/japanese/mitsubishi.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Every Mitsubishi unit reads its 61 blocks and lists answer 58; an answer 58 that lists no code
// shows an empty list.
constexpr auto& MitsubishiRoutes = BlocksAndCodes58Routes;

// Rows first, first + 1, ... := b[k] & mask, for each (k, mask) in the order given.
struct MaskOf {
  // Position counted from the start of the answer, so 2 is the first byte after the local
  // identifier.
  int k;
  // The bit stays in place: a row with mask 64 holds 0 or 64, not 0 or 1.
  std::uint8_t mask;
};
// Appends one row per pair, so list order is row order. Starting at 29, {5, 1}, {2, 8} gives row
// 29 = b[5] & 1 and row 30 = b[2] & 8; a pair inserted in the middle would renumber all rows after
// it.
void AddMaskRows(std::vector<RowFormula>& rows, int firstRow, std::initializer_list<MaskOf> masks) {
  for (const MaskOf& m : masks) rows.push_back(Row(firstRow++, Flag(m.k, m.mask)));
}

// ---------------------------------------------------------------------------------------------
// Engine 1900. Rows 8 and 12 both read b[4] with the same scale.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Engine1900Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r04;
    // B(0) inside ForEachPosition is relative to the listed position, so this part yields rows 8,
    // 9 and 10 from b[4], b[5] and b[6]. Rows 11 to 13 then read b[2], b[4] and b[3]. A byte of
    // 255 gives the full scale, 4.98048.
    AddRun(r04, 8, {ForEachPosition({4, 5, 6}, B(0).Scale(4.98048L).Over(255)),
                    B(2).Scale(4.98048L).Over(255),
                    B(4).Scale(4.98048L).Over(255),
                    B(3).Scale(4.98048L).Over(255)});

    std::vector<RowFormula> r1d;
    // The source byte changes back and forth along the rows, hence explicit pairs instead of one
    // Flags list.
    AddMaskRows(r1d, 29, {{5, 1}, {2, 8}, {2, 4}, {2, 64}, {2, 16}, {2, 128}, {3, 1}, {2, 2},
                          {5, 2}});
    std::vector<RowFormula> r1e;
    AddRun(r1e, 38, {Flags(2, {1, 32, 4, 2, 8})});

    // Run numbers its formulas upwards from the given row, and chained steps apply from left to
    // right. In 61 07 a byte of 128 gives 128 * 99.45 / 255 - 49.92 = 0, so lower bytes come out
    // negative. Bytes are not always read in ascending order: 61 02 takes row 4 from b[3] and row
    // 5 from b[2].
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, Run(0, {W(4).Over(8), B(2).Scale(18.68L).Over(255),
                                    B(6).Scale(1992.19L).Over(255), B(3).Times(2)})),
        Flagged(0x61, 0x02, Run(4, {B(3).Minus(40), B(2).Minus(40)})),
        Flagged(0x61, 0x03, Run(6, {W(2).Scale(0.49L).Over(255), B(6).Scale(159.38L).Over(255)})),
        Flagged(0x61, 0x04, r04),
        Flagged(0x61, 0x05, Run(14, {B(2).Minus(20), B(3).Scale(65.28L).Over(255), B(5).Minus(20),
                                     B(6).Minus(20)})),
        Flagged(0x61, 0x07, Run(18, {B(4).Scale(99.45L).Over(255).Sub(49.92L),
                                     B(6).Scale(99.45L).Over(255).Sub(49.92L),
                                     B(3).Scale(99.45L).Over(255).Sub(49.92L),
                                     B(5).Scale(99.45L).Over(255).Sub(49.92L)})),
        Flagged(0x61, 0x08, Run(22, {B(3).Scale(89.65L).Over(255), B(4).Times(100).Over(255)})),
        Flagged(0x61, 0x0F, {Row(24, B(2).Times(100).Over(255))}),
        Flagged(0x61, 0x12, Run(25, {B(4).Times(100).Over(255), W(2).Scale(0.31L).Over(255)})),
        Flagged(0x61, 0x1A, Run(27, {B(3).Times(100).Over(255), B(2).Times(100).Over(255)})),
        Flagged(0x61, 0x1D, r1d),
        Flagged(0x61, 0x1E, r1e),
    };
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Gearboxes 1930, 1931.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Gearbox1930Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r02 =
        Run(2, {W(3).Over(2), W(5).Over(2), B(7).Minus(40), B(8).Scale(33.15L).Over(255),
                B(9).Times(714).Over(255), B(10).Minus(51)});
    // Seven flags fill rows 8 to 14. Mask 64 of b[11] has no row, so 128 lands on row 14.
    AddRun(r02, 8, {Flags(11, {1, 2, 4, 8, 16, 32, 128})});

    std::vector<RowFormula> r03;
    // The scale is inverted: byte 0 gives 100, 51 gives 80 and 255 gives 0.
    AddRun(r03, 15,
           {ForEachPosition({2, 3, 4, 5, 6, 7}, B(0).Times(100).Over(255).SubtractedFrom(100))});

    std::vector<RowFormula> r04;
    // Rows 21-22 come from b[2], 23-27 from b[3], and 28-35 from the eight bits of b[4], mask 1
    // first.
    AddRun(r04, 21, {Flags(2, {2, 8}), Flags(3, {2, 4, 8, 32, 128}), AllFlagsLowestFirst(4)});

    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, Run(0, {W(2).Over(2), B(4).Scale(4.98048L).Over(255)})),
        Flagged(0x61, 0x02, r02),
        Flagged(0x61, 0x03, r03),
        Flagged(0x61, 0x04, r04),
    };
  }();
  return blocks;
}

// The oil temperature curves of 1931 rows 1 and 2 over b[15], highest power first.
constexpr std::array<long double, 6> Gearbox1931Temperature = {
    2.344e-9L, -1.387e-6L, 0.0003193L, -0.03501L, 2.302L, -36.6L};
// Four coefficients make a cubic. At b[15] = 100 it gives 28.6 - 95.1 + 146 - 30.1 = 49.4; at 0
// just the last term, -30.1, remains.
constexpr std::array<long double, 4> Gearbox1931SecondTemperature = {
    0.0000286L, -0.00951L, 1.46L, -30.1L};

// Rows 16 and 18 both carry b[3] and 8, rows 26 and 27 both b[2] and 1.
const std::vector<RowBlock>& Gearbox1931Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r06;
    AddMaskRows(r06, 16, {{3, 8}, {2, 16}, {3, 8}});
    r06.push_back(Row(19, B(4).Plus(1)));

    std::vector<RowFormula> r07;
    // The second mask 1 keeps row 27 filled. Without it the three b[4] flags would move from rows
    // 28-30 to 27-29.
    AddRun(r07, 20, {Flags(2, {16, 32, 64, 128, 4, 8, 1, 1}), Flags(4, {1, 16, 64})});

    // Minus comes before Times, so b[2] = 0 gives row 4 = (0 - 2) * 32 = -64. Triple(29) spans
    // b[29] to b[31], high byte first, and its lower two bytes are the word of row 8.
    return std::vector<RowBlock>{
        Flagged(0x61, 0x03, Run(0, {B(15), B(15).Polynomial(Gearbox1931Temperature),
                                    B(15).Polynomial(Gearbox1931SecondTemperature),
                                    B(2).Times(32), B(2).Minus(2).Times(32), B(3).Times(64),
                                    B(3).Minus(2).Times(64), B(6).Over(100)})),
        Flagged(0x61, 0x10, Run(8, {W(30), Triple(29)})),
        Flagged(0x61, 0x05, Run(10, {W(8).Scale(0.001L), W(2).Scale(0.001L), W(8), W(2),
                                     Flag(15, 16), Flag(16, 16)})),
        Flagged(0x61, 0x06, r06),
        Flagged(0x61, 0x07, r07),
    };
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// ABS 1960.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Abs1960Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r01;
    // Four words, high byte first, each at its own position: bytes 0x04 0xD2 are 1234 and give
    // 12.34.
    AddRun(r01, 0, {ForEachPosition({2, 4, 6, 8}, W(0).Scale(0.01L))});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, r01)};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// All-wheel drive 1970. Its rows are not filled in row order: 61 16 fills rows 0-1, 61 01 rows
// 2, 3 and 6-9, 61 0D rows 4, 5 and 26-31.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd1970Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 2 and 3 show the same b[7] at two scales; row 6 holds b[2] whole, while rows 7-9 hold
    // its three lowest bits.
    std::vector<RowFormula> r01 = {Row(2, B(7).Scale(3.06L).Over(255)),
                                   Row(3, B(7).Times(3).Over(255)), Row(6, B(2))};
    AddRun(r01, 7, {Flags(2, {1, 2, 4})});

    std::vector<RowFormula> r07;
    // Eight consecutive words, the first four halved and the last four divided by 100, so the run
    // ends at row 22 with b[16] and b[17].
    AddRun(r07, 15, {ForEachPosition({2, 4, 6, 8}, W(0).Over(2)),
                     ForEachPosition({10, 12, 14, 16}, W(0).Over(100))});

    // Offsets are taken off before dividing, which lets unsigned words give negative rows: in 61
    // 04 a word of 4096 gives 0 and a word of 0 gives -2048. In 61 05 the word is low byte first,
    // so 0x34 0x12 is 4660, and its low byte b[2] also feeds row 13. 61 0D names each row because
    // its rows are not consecutive.
    return std::vector<RowBlock>{
        Flagged(0x61, 0x16,
                Run(0, {B(3).Scale(30.6L).Over(255).Sub(15.24L), B(3).Minus(128).Over(8)})),
        Flagged(0x61, 0x01, r01),
        Flagged(0x61, 0x0D, {Row(4, B(11)), Row(5, B(4)), Row(26, Flag(2, 1)),
                             Row(27, Flag(3, 1)), Row(28, B(5).Over(10)), Row(29, Flag(6, 1)),
                             Row(30, Triple(7).Over(10)), Row(31, B(10).Over(2).Sub(40))}),
        Flagged(0x61, 0x04, Run(10, {W(2).Minus(4096).Over(2), W(4).Minus(4096).Over(2), B(6)})),
        Flagged(0x61, 0x05, Run(13, {B(2).Times(100).Over(256), WL(2)})),
        Flagged(0x61, 0x07, r07),
        Flagged(0x61, 0x0A, Run(23, {W(2).Minus(32768).Over(100), B(4).Minus(128).Over(10),
                                     B(5).Minus(128).Over(10)})),
        Flagged(0x61, 0x13, Run(32, {Flag(2, 1), W(3).Over(64), W(5).Over(64)})),
        Flagged(0x61, 0x30, {Row(35, Triple(4).Over(10))}),
    };
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Instrument cluster 1990.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Cluster1990Blocks() {
  // Row 0 is zero at b[4] = 14 and negative below it. Row 1 is low byte first: 01 02 03 reads as 1
  // + 2 * 256 + 3 * 65536 = 197121.
  static const std::vector<RowBlock> blocks = {
      Flagged(0x61, 0xA3, {Row(0, B(4).Minus(14).Scale(0.88L))}),
      Flagged(0x61, 0xAD, {Row(1, TripleL(2))}),
  };
  return blocks;
}

}  // namespace

// The first call also builds all six block tables. The array is static because the returned span
// merely points at it; a plain local array would leave the caller with a dangling span.
std::span<const RegisteredDecoder> MitsubishiDecoders() {
  static const std::array<RegisteredDecoder, 6> decoders = {{
      {{1900}, "DecodeMitsubishiEngine1900", MitsubishiRoutes, Engine1900Blocks()},
      {{1930}, "DecodeMitsubishiGearbox1930", MitsubishiRoutes, Gearbox1930Blocks()},
      {{1931}, "DecodeMitsubishiGearbox1931", MitsubishiRoutes, Gearbox1931Blocks()},
      {{1960}, "DecodeMitsubishiAbs1960", MitsubishiRoutes, Abs1960Blocks()},
      {{1970}, "DecodeMitsubishi4wd1970", MitsubishiRoutes, Awd1970Blocks()},
      {{1990}, "DecodeMitsubishiCluster1990", MitsubishiRoutes, Cluster1990Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
