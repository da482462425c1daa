#pragma once

#include <array>
#include <cstdint>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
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

// The steps that decoders' routes name (AnswerStep): each takes the answer of one service.
// The row blocks that match the answer (DecodeBlocks).
void ReadRowBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks);
// Answers 58 and 57: the listing with the empty-list line, or without it.
void ListCodes58(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks);
void ListCodes58NoEmptyLine(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks);
// Answer 59 of the CAN ECUs (record count from the length), with or without the empty-list line.
void ListCodes59(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks);
void ListCodes59NoEmptyLine(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks);
// Answer 59 with a count in b[1].
void ListCodes59Counted(DecoderContext& context, const Answer& answer,
                        std::span<const RowBlock> blocks);
// Answer 5A into the labels of the LADA options, or of the Korean options.
void ShowIdentification5A(DecoderContext& context, const Answer& answer,
                          std::span<const RowBlock> blocks);
void ShowKoreanIdentification5A(DecoderContext& context, const Answer& answer,
                                std::span<const RowBlock> blocks);
// Answers 70 and 6F.
void ShowActuatorState(DecoderContext& context, const Answer& answer,
                       std::span<const RowBlock> blocks);

// The plain live-data decoder: answer 61 through the row blocks, answer 58 listed without the
// empty-list line (so a list of no code empties the shown list); every other answer, negative
// ones included, changes nothing.
inline constexpr AnswerRoute BlocksAndCodes58Routes[] = {{0x61, ReadRowBlocks},
                                                         {0x58, ListCodes58NoEmptyLine}};
// Answers 61 through the row blocks and the codes of answer 57 with the empty-list line (the
// European engines, gearboxes and ABS units of that kind).
inline constexpr AnswerRoute BlocksAndCodes57Routes[] = {{0x61, ReadRowBlocks},
                                                         {0x57, ListCodes58}};

}  // namespace kovir
