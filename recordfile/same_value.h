#pragma once

#include <cmath>

namespace kovir::testing {

// Two readings of a value are the same when they are equal with the same sign, or both NaN.
inline bool SameValue(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace kovir::testing
