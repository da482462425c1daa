#pragma once

#include <ostream>
#include <span>
#include <string>

namespace kovir::testing {

// decode --ecu N [--err FILE] HEX [HEX ...]: feeds each answer (hexadecimal bytes, blanks
// allowed) in turn to the decoder of ECU type N and prints, after the last one, every row that
// was written ("row <k> = <value>", " received" when flagged), the shown trouble-code lines,
// the identification texts that were set, and the actuator value and command code when they
// changed. --help prints the usage. Returns the process exit code: 0, 1 when the ECU type has no
// decoder (its message on `err`), 2 for bad arguments.
int RunDecodeTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace kovir::testing
