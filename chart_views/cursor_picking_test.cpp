/*
 * Checks what is read from an axis value under the pointer: the value as labelled, the value in 15
 * digits, the record, the offset start and the message text. Records are tested from a table of
 * named cases; the other functions have one plain test each.
 */
#include "chart_views/cursor_picking.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "testing/case_name.h"

namespace kovir::chart_views {
namespace {

// One axis value and the record expected for it; nullopt means that no record is marked.
struct RecordCase {
  const char* name;
  double x;
  std::optional<std::int32_t> record;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordUnderThePointer : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordUnderThePointer, IsTheNearestRecordHalvesToEven) {
  EXPECT_EQ(RecordAtCursor(GetParam().x), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RecordUnderThePointer,
    ::testing::Values(RecordCase{"FiftySevenPointFour", 57.4, 57}, RecordCase{"TwoAndAHalf", 2.5, 2},
                      RecordCase{"ThreeAndAHalf", 3.5, 4}, RecordCase{"TwelveAndAHalf", 12.5, 12},
                      RecordCase{"ThirteenAndAHalf", 13.5, 14},
                      // The labels show three decimals: 3.4996 reads 3.5, which rounds to 4.
                      RecordCase{"AsTheLabelShowsIt", 3.4996, 4}, RecordCase{"Zero", 0, 0},
                      RecordCase{"JustLeftOfZero", -0.4, 0}, RecordCase{"LeftOfZeroMarksNoRecord", -12, std::nullopt},
                      RecordCase{"BeyondTheMarksRange", 3e9, std::nullopt},
                      RecordCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

TEST(ValueAtCursor, ReadsAsTheLabelsWithThreeDecimalsAndKeepsTheSign) {
  EXPECT_EQ(ValueAtCursor(1234.5678), 1234.568);
  EXPECT_EQ(ValueAtCursor(-1234.5678), -1234.568);
  // The carry runs through all the nines and adds a digit in front.
  EXPECT_EQ(ValueAtCursor(9.9996), 10);
  EXPECT_EQ(ValueAtCursor(0.0625), 0.063);  // a half goes away from zero
  EXPECT_EQ(ValueAtCursor(-0.0625), -0.063);
  // Less than half a thousandth reads as 0 here, while BottomAxisValueAtCursor keeps the same
  // value.
  EXPECT_EQ(ValueAtCursor(1.2e-6), 0);
  // A number with 301 digits before the point must come through the decimal text unchanged.
  EXPECT_EQ(ValueAtCursor(1e300), 1e300);
}

TEST(BottomAxisValueAtCursor, KeepsFifteenSignificantDigitsSignAndExponent) {
  EXPECT_EQ(BottomAxisValueAtCursor(1234.5678), 1234.5678);
  EXPECT_EQ(BottomAxisValueAtCursor(1.2e-6), 1.2e-6);
  EXPECT_EQ(BottomAxisValueAtCursor(-20), -20);
  // The sum is 0.30000000000000004 as a double; 15 digits drop the tail.
  EXPECT_EQ(BottomAxisValueAtCursor(0.1 + 0.2), 0.3);
}

TEST(OffsetStartAtCursor, RoundsTheValueAndRefusesALeftOfZero) {
  EXPECT_EQ(OffsetStartAtCursor(123.4), 123);
  // The half goes to the even neighbour, 8.
  EXPECT_EQ(OffsetStartAtCursor(7.5), 8);
  EXPECT_EQ(OffsetStartAtCursor(20), 20);
  EXPECT_EQ(OffsetStartAtCursor(-3.5), std::nullopt);
  EXPECT_EQ(OffsetStartAtCursor(1.2e-6), 0);
}

TEST(NoValueAtOrAboveText, NamesTheRoundedValueWithItsSign) {
  // The default separator gives the comma.
  EXPECT_EQ(NoValueAtOrAboveText(20.1), "Нет значений X не меньше 20,1");
  EXPECT_EQ(NoValueAtOrAboveText(-3, ','), "Нет значений X не меньше -3");
  EXPECT_EQ(NoValueAtOrAboveText(5000, '.'), "Нет значений X не меньше 5000");
}

}  // namespace
}  // namespace kovir::chart_views
