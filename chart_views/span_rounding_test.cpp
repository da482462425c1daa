/*
 * Checks the steps by which X values are rounded for matching: `AxisSpan` gives the width of an
 * axis, `SpanDigit` turns a width into a digit, and `RoundBySpan` rounds a value to that digit.
 * Each step is tested on its own with fixed inputs, so a failure points at one function. Doubles
 * are compared with `EXPECT_EQ` and no tolerance, because rounded values are meant to be equal bit
 * for bit when their decimals are.
 */
#include "chart_views/span_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

namespace kovir::chart_views {
namespace {

// The digits `SpanDigit` can return, each the power of ten of the rounding step.
constexpr std::int32_t Units = 0;
constexpr std::int32_t Tenths = -1;
constexpr std::int32_t Hundredths = -2;
constexpr std::int32_t Thousandths = -3;

struct SpanCase {
  std::int32_t span;
  std::int32_t digit;
  double step;
};
void PrintTo(const SpanCase& c, std::ostream* os) { *os << "span " << c.span; }

class SpanDigitTest : public ::testing::TestWithParam<SpanCase> {};

// `SpanStep` gets the expected digit, not the computed one, so a wrong digit fails the first check
// alone.
TEST_P(SpanDigitTest, FollowsTheWidthOfTheAxis) {
  EXPECT_EQ(SpanDigit(GetParam().span), GetParam().digit);
  EXPECT_EQ(SpanStep(GetParam().digit), GetParam().step);
}

// The spans sit in pairs on both sides of each limit: 51 and 50, 11 and 10, 3 and 2. The limit
// itself belongs to the finer digit. A negative span, from an axis whose maximum is below its
// minimum, falls through to thousandths.
INSTANTIATE_TEST_SUITE_P(Spans, SpanDigitTest,
                         ::testing::Values(SpanCase{60, 0, 1}, SpanCase{51, 0, 1}, SpanCase{50, -1, 0.1},
                                           SpanCase{11, -1, 0.1}, SpanCase{10, -2, 0.01}, SpanCase{3, -2, 0.01},
                                           SpanCase{2, -3, 0.001}, SpanCase{0, -3, 0.001},
                                           SpanCase{-40, -3, 0.001}),
                         [](const ::testing::TestParamInfo<SpanCase>& info) {
                           // A test name can't hold a minus sign, so -40 becomes `Minus40`.
                           return (info.param.span < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.span));
                         });

TEST(SpanStep, AnyOtherDigitIsThousandths) {
  EXPECT_EQ(SpanStep(1), 0.001);
  EXPECT_EQ(SpanStep(-7), 0.001);
}

// `rounded` is the exact double expected, the one nearest the decimal written in the table.
struct RoundCase {
  const char* name;
  double x;
  std::int32_t digit;
  double rounded;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundBySpanTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundBySpanTest, RoundsHalvesUpToTheSpanDigit) {
  EXPECT_EQ(RoundBySpan(GetParam().x, GetParam().digit), GetParam().rounded);
}

// Some values traced: 12.46 in tenths is floor(124.6 + 0.5) = 125, so 12.5; -1.26 is floor(-12.6 +
// 0.5) = -13, so -1.3; -2.5 in units is floor(-2.0) = -2, as halves go up and not away from zero.
// -1e19 in thousandths has a quotient near -1e22, beyond 2^63, and comes back as it is.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundBySpanTest,
    ::testing::Values(RoundCase{"UnitsRoundDown", 12.4, Units, 12},
                      RoundCase{"UnitsRoundUp", 12.6, Units, 13},
                      RoundCase{"TenthsKeepTheTenthLow", 12.4, Tenths, 12.4},
                      RoundCase{"TenthsKeepTheTenthHigh", 12.6, Tenths, 12.6},
                      RoundCase{"TenthsRoundToOneDecimal", 12.46, Tenths, 12.5},
                      RoundCase{"TenthsOfPi", 3.14, Tenths, 3.1},
                      RoundCase{"QuarterInTenthsIsTwoTenths", 0.25, Tenths, 0.2},
                      RoundCase{"NegativeNearestBelowHalf", -1.24, Tenths, -1.2},
                      RoundCase{"NegativeNearestAboveHalf", -1.26, Tenths, -1.3},
                      RoundCase{"Hundredths", 3.14159, Hundredths, 3.14},
                      RoundCase{"HundredthsRoundUp", 3.146, Hundredths, 3.15},
                      RoundCase{"ThousandthsOfPi", 3.14159, Thousandths, 3.142},
                      // The double nearest 0.013, not 13 times the 64-bit thousandth.
                      RoundCase{"Thousandths", 0.0126, Thousandths, 0.013},
                      RoundCase{"BelowHalfAThousandthIsZero", 0.0004, Thousandths, 0},
                      RoundCase{"TwoAndAHalfInUnitsIsThree", 2.5, Units, 3},
                      RoundCase{"MinusTwoAndAHalfIsMinusTwo", -2.5, Units, -2},
                      RoundCase{"MinusOnePointSevenIsMinusTwo", -1.7, Units, -2},
                      RoundCase{"MinusOnePointFourIsMinusOne", -1.4, Units, -1},
                      RoundCase{"MinusPointThreeIsZero", -0.3, Units, 0},
                      RoundCase{"MinusOneAndAHalfIsMinusOne", -1.5, Units, -1},
                      RoundCase{"Below1500AndAHalfIs1500", 1499.6, Units, 1500},
                      RoundCase{"Above1500Is1500", 1500.4, Units, 1500},
                      RoundCase{"HalfRoundsUp", 1500.5, Units, 1501},
                      RoundCase{"TooLargeToRoundStays", 1e300, Units, 1e300},
                      RoundCase{"TooLargeNegativeStays", -1e19, Thousandths, -1e19},
                      RoundCase{"InfinityStays", std::numeric_limits<double>::infinity(), Tenths,
                                std::numeric_limits<double>::infinity()}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// Kept out of the table because a NaN never passes `EXPECT_EQ`, even against itself.
TEST(RoundBySpan, NotANumberStaysNotANumber) {
  EXPECT_TRUE(std::isnan(RoundBySpan(std::numeric_limits<double>::quiet_NaN(), Units)));
}

TEST(RoundBySpan, EveryHundredthComesBackAsItsDecimalText) {
  for (int n = -2000; n <= 2000; ++n) {
    char text[32];
    // The sign is written apart from the digits: for n = -5 the whole part -5 / 100 is 0 and would
    // lose it, giving 0.05 for -0.05.
    std::snprintf(text, sizeof text, "%s%d.%02d", n < 0 ? "-" : "", std::abs(n) / 100, std::abs(n) % 100);
    const double decimal = std::strtod(text, nullptr);
    // The product n * 0.01 may miss the double nearest the decimal by a last bit; rounding must
    // bring it back to that double.
    EXPECT_EQ(RoundBySpan(n * 0.01, Hundredths), decimal) << text;
    // Rounding a value that is already rounded must change nothing.
    EXPECT_EQ(RoundBySpan(decimal, Hundredths), decimal) << text;
  }
}

TEST(AxisSpan, RoundsBothEndsHalfToEven) {
  EXPECT_EQ(AxisSpan(0, 60), 60);
  EXPECT_EQ(AxisSpan(0.5L, 50.5L), 50);  // 0 and 50
  // Tells the two rules apart: halves up would give 2 and 53, a span of 51.
  EXPECT_EQ(AxisSpan(1.5L, 52.5L), 50);  // 2 and 52
  EXPECT_EQ(AxisSpan(-0.5L, 2.5L), 2);
  EXPECT_EQ(AxisSpan(999.5L, 4000.4L), 3000);
  // The difference keeps its sign when the ends are reversed.
  EXPECT_EQ(AxisSpan(10, 5), -5);
}

// The difference is held to the range before it is converted, since converting a floating value
// outside the 32-bit range is undefined.
TEST(AxisSpan, HeldToThe32BitRange) {
  EXPECT_EQ(AxisSpan(0, 1e30L), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(AxisSpan(1e30L, 0), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace kovir::chart_views
