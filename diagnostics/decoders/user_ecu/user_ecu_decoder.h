#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/param_table.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/user_ecu_list.h"

namespace kovir {

// The user-defined ECU has no compiled tables: its formula file says which answer
// bytes give which parameter, and its trouble codes are listed from its text file. Its decoder
// takes every answer, as the other decoders take theirs, from the definition the context
// carries.

// The user ECU in force: its list entry, its formula rows and how many of them count.
struct UserEcuDefinition {
  const TRecordUserECU& entry;
  const UserEcuParams& formulas;
  std::int32_t paramCount;
};
// The definition of the user ECU chosen in `selected` (an index outside the list takes the
// nearest row).
UserEcuDefinition UserEcuOf(const SelectedEcu& selected);

// "DecodeUserEcu": with no definition in the context it decodes nothing.
std::span<const RegisteredDecoder> UserEcuDecoders();

// Rows 0..paramCount-1: a row whose prefix the answer begins with takes
// (k2 + k4·k5 − k4·x) / (k3·x − k1 + k3·k5) of its value x. A row whose answer is too short
// for its prefix or its value, whose data type is unknown, or whose result is not a finite
// float (a zero denominator) keeps its value. A row written is received, as a compiled
// decoder's row is: the list shows its value, not "- - -"; a row not written keeps its flag.
void DecodeUserEcuParameters(std::span<const std::uint8_t, PayloadSize> payload,
                             std::uint8_t payloadLength, const UserEcuParams& formulas,
                             std::int32_t paramCount, DecoderContext& context);

// The list of an answer 58 when the entry lists its codes itself (CodeListMode 0): for every
// code the answer carries, every text line that begins with its four digits, in the text
// file's order; no status letters, no line for a code without text. Nothing (the shown list
// stays) for any other answer or entry.
std::optional<std::vector<std::string>> ListUserEcuTroubleCodes(
    std::span<const std::uint8_t, PayloadSize> payload, std::uint8_t payloadLength,
    const TRecordUserECU& entry, const DtcTextTable& texts);

}  // namespace kovir
