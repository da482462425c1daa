#pragma once

#include <bitset>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "diagnostics/decoders/common/decoder_context.h"

namespace kovir::testing {

// decode --ecu N [--err FILE] HEX [HEX ...]: feeds each answer (hexadecimal bytes, blanks
// allowed) in turn to the decoder of ECU type N and prints, after the last one, every row that
// was written ("row <k> = <value>", " received" when flagged), the shown trouble-code lines,
// the identification texts that were set, the actuator value and command code when they
// changed, and the messages for the user. --help prints the usage. Returns the process exit
// code: 0, 1 when the ECU type has no decoder (its message on `err`), 2 for bad arguments.
int RunDecodeTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

// The output part of the tool: "row <k> = <value>[ received]", "memo1: ", "label<n>: ", "io: ",
// "command: " (the command the answers left, when not 0) and "message: <text>" lines, in that
// order.
void PrintDecoderOutput(std::ostream& out, const ParamTable& params,
                        const std::bitset<ParamTableSize>& written, const DecoderDisplay& display,
                        const DecoderResult& result);

}  // namespace kovir::testing
