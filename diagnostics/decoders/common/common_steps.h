#pragma once

#include <array>
#include <cstdint>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// Which identification option goes to which of the eight identification labels.
using IdentificationMap = std::array<std::uint8_t, 8>;
// The LADA engines' options (and the 62 answers of the CAN engines).
inline constexpr IdentificationMap LadaIdentification = {0x90, 0x91, 0x92, 0x94,
                                                         0x97, 0x98, 0x99, 0x9A};
// The Korean engines' options.
inline constexpr IdentificationMap KoreanIdentification = {0x90, 0x91, 0x92, 0x93,
                                                           0x94, 0x95, 0x97, 0x99};

// Answer 5A: the text b[2] .. b[length - 1] (code page 1251, shown up to a zero byte) into the
// label of option b[1]; an option not in the map changes nothing.
void ShowEcuIdentification(DecoderContext& context, const Answer& answer,
                           const IdentificationMap& map = LadaIdentification);
// Answer 62 with an identification identifier: the label chosen by b[2], the text from b[3].
void ShowEcuIdentification62(DecoderContext& context, const Answer& answer);

// Answers 70 and 6F: the reported state into the actuator value box, and the pending actuator
// command ends.
void ShowActuatorReply(DecoderContext& context, const Answer& answer);

// The plain live-data decoder: answer 61 through the row blocks, answer 58 listed without the
// empty-list line (so a list of no code empties the shown list); every other answer, negative
// ones included, changes nothing.
void DecodeBlocksAndCodes58(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks);

}  // namespace kovir
