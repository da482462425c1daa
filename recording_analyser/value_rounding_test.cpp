/*
 * Checks value rounding through a table of named cases, and the axis span and the step with plain
 * tests, using spans next to the limits where the number of decimals changes.
 */
#include "recording_analyser/value_rounding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kovir::recording_analyser {
namespace {

struct RoundingCase {
  std::string name;
  std::int32_t span;
  double value;
  double expected;
};

// GoogleTest finds this by argument lookup, so a failing case prints its name instead of raw
// bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

// With one decimal -1.24 becomes floor(-12.4 + 0.5) = -12, hence -1.2; with none -2.5 becomes
// floor(-2.0) = -2, so halves move up and not away from zero.
const RoundingCase RoundingCases[] = {
    {"Span60RoundsDown", 60, 12.4, 12},
    {"Span60RoundsUp", 60, 12.6, 13},
    {"Span40KeepsOneDecimalLow", 40, 12.4, 12.4},
    {"Span40KeepsOneDecimalHigh", 40, 12.6, 12.6},
    {"Span40RoundsToOneDecimal", 40, 12.46, 12.5},
    {"Span11KeepsOneDecimal", 11, 3.14, 3.1},
    {"Span10KeepsTwoDecimals", 10, 3.14159, 3.14},
    {"Span3KeepsTwoDecimals", 3, 3.146, 3.15},
    {"Span2KeepsThreeDecimals", 2, 3.14159, 3.142},
    {"NegativeSpanKeepsThreeDecimals", -5, 0.0004, 0},
    {"NegativeValueNearestBelowHalf", 40, -1.24, -1.2},
    {"NegativeValueNearestAboveHalf", 40, -1.26, -1.3},
    {"HalfGoesUp", 60, 2.5, 3},
    {"NegativeHalfGoesUp", 60, -2.5, -2},
};

class RoundForSpanTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundForSpanTest, Value) {
  const RoundingCase& c = GetParam();
  // Exact equality holds because n / 10^decimals gives the double nearest the decimal literal.
  EXPECT_EQ(RoundForSpan(c.value, c.span), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, RoundForSpanTest, ::testing::ValuesIn(RoundingCases),
                         [](const auto& info) { return info.param.name; });

TEST(AxisSpan, RoundsBothEndsHalvesToEven) {
  EXPECT_EQ(AxisSpan(0, 60), 60);
  EXPECT_EQ(AxisSpan(0.5L, 50.5L), 50);  // 0 and 50
  EXPECT_EQ(AxisSpan(1.5L, 52.5L), 50);  // 2 and 52
  EXPECT_EQ(AxisSpan(10, 5), -5);
}

TEST(StepForSpan, Table) {
  EXPECT_EQ(StepForSpan(51), 1.0);
  EXPECT_EQ(StepForSpan(50), 0.1);
  EXPECT_EQ(StepForSpan(10), 0.01);
  EXPECT_EQ(StepForSpan(2), 0.001);
}

}  // namespace
}  // namespace kovir::recording_analyser
