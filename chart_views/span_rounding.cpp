#include "chart_views/span_rounding.h"

#include <cmath>
#include <limits>

#include "platform/number_format.h"

namespace kovir::chart_views {

namespace {

// The decimals kept for a span digit, and 10 to their power, both exact.
int Decimals(std::int32_t digit) {
  switch (digit) {
    case 0: return 0;
    case -1: return 1;
    case -2: return 2;
    default: return 3;
  }
}

constexpr double Powers[] = {1, 10, 100, 1000};

}  // namespace

std::int32_t AxisSpan(long double minimum, long double maximum) {
  const long double span = static_cast<long double>(Round(maximum)) - static_cast<long double>(Round(minimum));
  if (span > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (span < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(span);
}

std::int32_t SpanDigit(std::int32_t span) {
  if (span > 50) return 0;
  if (span > 10) return -1;
  if (span > 2) return -2;
  return -3;
}

double SpanStep(std::int32_t digit) {
  switch (Decimals(digit)) {
    case 0: return 1;
    case 1: return 0.1;
    case 2: return 0.01;
    default: return 0.001;
  }
}

double RoundBySpan(double x, std::int32_t digit) {
  const long double q = static_cast<long double>(x) / SpanStep(digit) + 0.5L;
  constexpr long double Limit = 9223372036854775808.0L;  // 2^63: beyond it no 64-bit integer
  if (!(std::fabs(q) < Limit)) return x;
  const auto n = static_cast<std::int64_t>(std::floor(q));
  const double power = Powers[Decimals(digit)];
  // Below 2^53 n is exact as a double, and one division of exact doubles gives the double
  // nearest n / 10^decimals. Beyond it the doubles are further apart than a thousandth.
  constexpr std::int64_t Exact = std::int64_t{1} << 53;
  if (n > -Exact && n < Exact) return static_cast<double>(n) / power;
  return static_cast<double>(static_cast<long double>(n) / power);
}

}  // namespace kovir::chart_views
