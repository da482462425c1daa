#pragma once

#include <optional>
#include <span>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// The K-line units of the Chinese makes: answers 61 fill the rows of the blocks whose local
// identifier they carry; answer 58 lists the trouble codes without the empty-list line. Every
// other answer (negative answers included) changes nothing.
void DecodeChineseKwpAnswer(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks);

// (b[97] * 256 + b[98] * 1533) / 65535: a pair whose low byte weighs 1533 and whose high byte
// weighs only 256, as the engine controllers send it.
std::optional<long double> WeightedPair97(const Answer& answer);
inline RowFormula WeightedPair97Row(int row) { return HookRow(row, 97, 98, WeightedPair97); }

}  // namespace kovir
