#pragma once

// What a simulated ECU answers to a command of the user, shaped as the protocol gives it and as the
// decoder of the type reads it: the positive answer repeats the service's identifier bytes (and a
// control's option), and the rest is the ECU's own report, a state or a status, never the bytes the
// tester wrote. Written apart from the engine's pairing so that tests hold the engine to it.

#include <cstdint>
#include <vector>

namespace kovir::testing {

// What the positive answer to `request` repeats of it: the service + 0x40, then
// - 10 (session), 11 (reset: its type), 1A (identification option), 21 and 3B (local identifier),
//   31 by local identifier (the routine): one byte;
// - 22 and 2E (the two-byte identifier), 30 (the local identifier and the control option): two;
// - 2F (the two-byte identifier and the control option), 31 in its identifier form (the
//   sub-function 01-03 and the two-byte identifier): three;
// - 14 (the group of codes cleared): all of it;
// - anything else: nothing.
std::vector<std::uint8_t> PositiveAnswerHead(const std::vector<std::uint8_t>& request);

// The positive answer of an ECU of `ecuType` to the command `request`, with `state` as what the ECU
// reports of the device or routine:
// - a control (30, 2F): the head and the device's state: 01 where the value written is 00, else 00,
//   so never the value written, and for a switching key the other key's value;
// - the body unit 140's routines (31 10): 71 10 and the unit's four state bytes, `state`, 00, 01,
//   01 (rows 25-39 read them), never the options written;
// - a routine in its identifier form (31 01 00 0N, the comfort unit 143): 71 01 00 0N, followed by
//   `status` when it is given (a status byte unlike the value written);
// - every other command: the head alone.
std::vector<std::uint8_t> CommandAnswer(std::int32_t ecuType,
                                        const std::vector<std::uint8_t>& request,
                                        std::uint8_t state = 0, int status = -1);

}  // namespace kovir::testing
