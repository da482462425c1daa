#pragma once

#include <optional>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// The controllers asked for trouble codes with "19 DA FF 00": answers 61 and 62 fill the rows of
// the blocks whose identifier they carry; answer 59 lists the codes of its counted four-byte
// records. Every other answer changes nothing.
inline constexpr AnswerRoute ChineseUdsRoutes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59Counted}};

// The data identifiers of the Delphi MT20 engine controllers, one answer 62 each. The Great Wall
// build scales rows 9, 10 and 20 otherwise than the Geely build and also sends 0x1193 (row 49),
// 0x11A6 (row 50) and bit 0 of 0x1100 (row 48).
enum class Mt20Build { GreatWall, Geely };

// Rows 0-11 of answer 61 01 of the controllers that Chery (A3/A5) and Great Wall (UECUS-2G) both
// fit: one layout, the two builds differing only in row 1's scale.
void AddA3A5LayoutRows(std::vector<RowFormula>& rows, long double row1Scale);
std::vector<RowBlock> Mt20IdentifierBlocks(Mt20Build build);

// (b[97] * 256 + b[98] * 1533) / 65535: a pair whose low byte weighs 1533 and whose high byte
// weighs only 256, as the engine controllers send it.
std::optional<long double> WeightedPair97(const Answer& answer);
inline RowFormula WeightedPair97Row(int row) { return Row(row, Hook(97, 98, WeightedPair97)); }

}  // namespace kovir
