#pragma once

#include <cstdint>

// What the simulated ECU and the simulated adapters read and answer alike.
namespace kovir::testing {

// The negative answer [0x7F][service][0x11] of an ECU that does not support the service asked.
inline constexpr std::uint8_t NegativeAnswer = 0x7F;
inline constexpr std::uint8_t ServiceNotSupported = 0x11;

// A hexadecimal digit of either case as its value, -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace kovir::testing
