/*
 * Checks the fill and the refresh of the big-value view on a small parameter table: which ticked
 * rows reach the places, how their values are written, and when limits colour them. The fixture
 * supplies eight rows that count as read, and the tests tick rows and override values, limits or
 * read flags before calling the functions. Two parameterised suites build on it, one for the
 * colour rules and one for rows not yet read.
 */
#include "diagnostics/views/big_values.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kovir {
namespace {

// GoogleTest builds a new fixture for each test, so ticks and changed rows do not carry over from
// one test to the next.
class BigValuesTest : public ::testing::Test {
 protected:
  BigValuesTest() {
    for (int r = 0; r < 8; ++r) {
      params[r].name = "P" + std::to_string(r);
      // Row r holds r + 0.5, which a float stores exactly, so row 1 reads as 1,5 with no rounding.
      params[r].value = static_cast<float>(r) + 0.5f;
      params[r].read = true;  // as an answer leaves it
    }
  }
  // Adds to the ticks already set; it clears none.
  void Tick(std::initializer_list<int> rows) {
    for (const int r : rows) params[r].selected = true;
  }
  ParamTable params;
  std::vector<ToleranceRow> tolerances = std::vector<ToleranceRow>(ParamTableSize);
};

TEST_F(BigValuesTest, FiveTickedRowsFillPlacesAToDWithTheFirstFour) {
  // Row 7 is the fifth tick and falls beyond the limit of four places.
  Tick({1, 2, 4, 6, 7});
  const BigValueFill fill = FillBigValues(params, 8, ',');
  EXPECT_FALSE(fill.switchToList);
  ASSERT_EQ(fill.places.size(), 4u);
  const std::array<std::size_t, 4> rows = {1, 2, 4, 6};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(fill.places[k].parameter, rows[k]);
    EXPECT_EQ(fill.places[k].name, "P" + std::to_string(rows[k]));
  }
  EXPECT_EQ(fill.places[0].value, "1,5");
}

TEST_F(BigValuesTest, BeforeAnythingWasReadThePlacesShowNoValue) {
  Tick({1, 2});
  params[2].value = 0;
  // Row 1 still holds 1.5 and row 2 holds 0, so both a leftover number and a zero must give way to
  // the dash.
  params[1].read = params[2].read = false;  // as the session's start leaves them
  const BigValueFill fill = FillBigValues(params, 8, ',');
  ASSERT_EQ(fill.places.size(), 2u);
  EXPECT_EQ(fill.places[0].name, "P1");
  EXPECT_EQ(fill.places[0].value, "—");
  EXPECT_EQ(fill.places[1].value, "—") << "a zero nobody read is no value";
}

TEST_F(BigValuesTest, OneTickedRowFillsPlaceAOnly) {
  Tick({3});
  const BigValueFill fill = FillBigValues(params, 8, '.');
  ASSERT_EQ(fill.places.size(), 1u);
  EXPECT_EQ(fill.places[0].name, "P3");
  EXPECT_EQ(fill.places[0].value, "3.5");
}

TEST_F(BigValuesTest, NothingTickedGivesWayToTheList) {
  EXPECT_TRUE(FillBigValues(params, 8, '.').switchToList);
  // Ticked rows beyond the type's parameter count are not its parameters.
  Tick({5});
  // A count of 5 covers rows 0 to 4, so the tick on row 5 is just out of range.
  EXPECT_TRUE(FillBigValues(params, 5, '.').switchToList);
  // A negative count is clamped to 0 and selects nothing.
  EXPECT_TRUE(FillBigValues(params, -1, '.').switchToList);
}

TEST_F(BigValuesTest, EveryDisplayKindShowsItsNumber) {
  Tick({0, 1, 2});
  params[0].displayKind = 1;  // yes/no: the number, not "ДА"/"НЕТ"
  params[0].value = 1;
  params[1].displayKind = 2;  // hexadecimal: the number, not its digits
  params[1].value = 26;
  params[2].value = 13.6f;  // as sent, not widened to 13.6000003814697
  const BigValueFill fill = FillBigValues(params, 8, ',');
  EXPECT_EQ(fill.places[0].value, "1");
  EXPECT_EQ(fill.places[1].value, "26");
  EXPECT_EQ(fill.places[2].value, "13,6");
  const auto refresh = RefreshBigValues(params, 8, tolerances, false, ',');
  EXPECT_EQ(refresh[0].value, "1");
  EXPECT_EQ(refresh[1].value, "26");
}

struct ColourCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  bool limitsOn;
  std::uint8_t active;
  float value;
  FontColour nameColour;
  FontColour valueColour;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColourCase.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class BigValueColours : public BigValuesTest,
                        public ::testing::WithParamInterface<ColourCase> {};

// Limits 10 to 20 on the row shown in place A.
TEST_P(BigValueColours, ByLimits) {
  const ColourCase& c = GetParam();
  Tick({4});
  params[4].value = c.value;
  tolerances[4] = {c.active, 10, 20};
  const auto places = RefreshBigValues(params, 8, tolerances, c.limitsOn, '.');
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].nameColour, c.nameColour);
  EXPECT_EQ(places[0].valueColour, c.valueColour);
}

constexpr FontColour Black = FontColour::Default;
// Both limits are inclusive: 10 and 20 colour only the name, while 9.5 and 21 turn the value red
// as well. Active is compared with exactly 1, so 255 counts as not active, just like 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, BigValueColours,
    ::testing::Values(
        ColourCase{"AboveMaximumIsRed", true, 1, 21, FontColour::Green, FontColour::Red},
        ColourCase{"AtMaximumStaysBlack", true, 1, 20, FontColour::Green, Black},
        ColourCase{"AtMinimumStaysBlack", true, 1, 10, FontColour::Green, Black},
        ColourCase{"BelowMinimumIsRed", true, 1, 9.5f, FontColour::Green, FontColour::Red},
        ColourCase{"NoNumberIsRed", true, 1, std::numeric_limits<float>::quiet_NaN(),
                   FontColour::Green, FontColour::Red},
        ColourCase{"ColouringOffStaysBlack", false, 1, 21, Black, Black},
        ColourCase{"LimitsNotActiveStayBlack", true, 0, 21, Black, Black},
        ColourCase{"LimitsUnsetStayBlack", true, 255, 21, Black, Black}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// The colours follow the row each place shows, not the place's index.
TEST_F(BigValuesTest, ColoursUseTheLimitsOfTheRowShown) {
  Tick({2, 5});
  params[2].value = 15;
  params[5].value = 15;
  tolerances[1] = {1, 0, 1};  // place B is not row 1
  // 15 lies above this maximum of 10, so place B, showing row 5, gets a green name and a red
  // value.
  tolerances[5] = {1, 0, 10};
  const auto places = RefreshBigValues(params, 8, tolerances, true, '.');
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].nameColour, FontColour::Default);
  EXPECT_EQ(places[1].nameColour, FontColour::Green);
  EXPECT_EQ(places[1].valueColour, FontColour::Red);
  // A table shorter than the row (no limits read) colours nothing.
  EXPECT_EQ(RefreshBigValues(params, 8, {}, true, '.')[1].nameColour, FontColour::Default);
}


// Whether an answer of the session in progress wrote the row decides whether its number shows:
// the zero of the start, or a value an earlier session left, is no reading.
struct ReadingCase {
  const char* name;
  bool read;
  float value;
  const char* text;
  FontColour valueColour;  // limits 10 to 20, colouring on
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class BigValueReading : public BigValuesTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(BigValueReading, FillAndRefreshShowTheNumberOnlyOnceTheRowWasRead) {
  const ReadingCase& c = GetParam();
  Tick({3, 5});
  params[5].read = c.read;
  params[5].value = c.value;
  tolerances[5] = {1, 10, 20};
  const BigValueFill fill = FillBigValues(params, 8, ',');
  ASSERT_EQ(fill.places.size(), 2u);
  EXPECT_EQ(fill.places[0].value, "3,5") << "a row read beside it shows its number";
  EXPECT_EQ(fill.places[1].name, "P5") << "the name shows whether or not the row was read";
  EXPECT_EQ(fill.places[1].value, c.text);
  const auto places = RefreshBigValues(params, 8, tolerances, true, ',');
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1].value, c.text);
  // The name's colour depends on the limits alone, so it is green even while the value is a dash.
  EXPECT_EQ(places[1].nameColour, FontColour::Green);
  EXPECT_EQ(places[1].valueColour, c.valueColour);
}

// The first and third cases share the value 0, which lies below 10: unread it gives an uncoloured
// dash, read it gives 0 in red.
INSTANTIATE_TEST_SUITE_P(
    Rows, BigValueReading,
    ::testing::Values(
        ReadingCase{"NotReadShowsADash", false, 0, "—", FontColour::Default},
        ReadingCase{"NotReadHidesAnEarlierSessionsValue", false, 15, "—", FontColour::Default},
        ReadingCase{"ReadAsZeroShowsZero", true, 0, "0", FontColour::Red},
        ReadingCase{"ReadShowsItsNumber", true, 13.6f, "13,6", Black}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
