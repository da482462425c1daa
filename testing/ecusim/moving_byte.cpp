/*
 * Computes the value of a moving byte from the elapsed time alone, keeping no state, so times may
 * be asked for in any order.
 */
#include "testing/ecusim/moving_byte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovir::testing {

namespace {

std::uint8_t Between(std::uint8_t from, std::uint8_t to, double share) {
  // The difference is a signed int, so falling works too: B8 to A0 at half is 184 - 12 = 0xAC.
  const double value = from + (to - from) * share;
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

std::uint8_t MovingByteValue(const MovingByte& moving, std::chrono::milliseconds elapsed) {
  if (elapsed.count() <= 0 || moving.time.count() <= 0) return moving.from;
  const auto time = moving.time.count();
  switch (moving.motion) {
    case ByteMotion::Rise:
    case ByteMotion::Fall:
      if (elapsed >= moving.time) return moving.to;
      return Between(moving.from, moving.to, static_cast<double>(elapsed.count()) / time);
    case ByteMotion::Wave: {
      // The remainder keeps the phase below 1; a quarter period gives share 0.5, half a period 1.
      const double phase = static_cast<double>(elapsed.count() % time) / time;
      return Between(moving.from, moving.to, (1 - std::cos(2 * std::numbers::pi * phase)) / 2);
    }
    case ByteMotion::Toggle:
      return (elapsed.count() / time) % 2 == 0 ? moving.from : moving.to;
  }
  return moving.from;
}

}  // namespace kovir::testing
