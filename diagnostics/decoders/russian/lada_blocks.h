#pragma once

#include <cstdint>

#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// Block shapes shared by the LADA decoders on CAN.

// A 62 block told apart by the low identifier byte b[2] alone.
inline RowBlock LowByteBlock(std::uint8_t identifier, int receivedFirst, int receivedLast) {
  RowBlock block{0x62,
                 identifier,
                 {},
                 static_cast<std::int16_t>(receivedFirst),
                 static_cast<std::int16_t>(receivedLast)};
  block.match = IdentifierMatch::LowByte;
  return block;
}

// A data identifier that carries one value, from b[3].
inline RowBlock SingleValueBlock(std::int32_t identifier, const RowFormula& formula) {
  return RowBlock{0x62, identifier, {formula}, formula.row, formula.row};
}

}  // namespace kovir
