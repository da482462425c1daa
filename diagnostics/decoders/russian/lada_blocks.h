#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// Block shapes shared by the LADA decoders on CAN.

// A 62 block told apart by the low identifier byte b[2] alone, flagging every row it writes.
inline RowBlock LowByteBlock(std::uint8_t identifier, std::vector<RowFormula> rows) {
  RowBlock block = Flagged(0x62, identifier, std::move(rows));
  block.match = IdentifierMatch::LowByte;
  return block;
}

// A data identifier that carries one value, from b[3].
inline RowBlock SingleValueBlock(std::int32_t identifier, const RowFormula& formula) {
  return Flagged(0x62, static_cast<std::uint16_t>(identifier), {formula});
}

}  // namespace kovir
