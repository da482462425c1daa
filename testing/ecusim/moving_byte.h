#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovir::testing {

// How a byte of an answer changes while the simulated engine runs.
enum class ByteMotion {
  Rise,    // from the first value to the second over the time, then stays (a warming engine)
  Fall,    // the same downwards
  Wave,    // a slow wave between the two values, starting at the first; the time is one period
  Toggle,  // the first value for the time, then the second for the time, and again (a trouble
           // code that comes and goes)
};

// One byte of a scripted answer that moves with time: b[position] of the answer to `request`
// (position 0 is the service identifier).
struct MovingByte {
  std::vector<std::uint8_t> request;
  std::size_t position = 0;
  ByteMotion motion = ByteMotion::Rise;
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::chrono::milliseconds time{1000};
  std::size_t lineNumber = 0;  // where the script says it, for reports
};

// The byte's value `elapsed` after the simulated ECU started; before the start it is `from`.
std::uint8_t MovingByteValue(const MovingByte& moving, std::chrono::milliseconds elapsed);

}  // namespace kovir::testing
