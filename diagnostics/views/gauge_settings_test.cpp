/*
 * Checks how ticked rows of a parameter table become gauges: SetUpGauges gives a gauge its
 * caption, unit, scale and starting values, and RefreshGauges gives the value and font colour to
 * show afterwards. The fixture fills twenty rows whose texts and numbers are computed from the row
 * number, so a gauge filled from the wrong row shows up in the comparison. Tests tick rows, call
 * one or both functions and compare the gauge at a position with the row expected there. Two
 * parameterised suites share the fixture, one for colours by limits and one for rows that were not
 * read.
 */
#include "diagnostics/views/gauge_settings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kovir {
namespace {

class GaugeSettingsTest : public ::testing::Test {
 protected:
  // Row 7, for example, becomes P7, C7 and U7 with the range -7 to 107 and the value 14. No row is
  // ticked here; the tests tick their own.
  GaugeSettingsTest() {
    for (int r = 0; r < 20; ++r) {
      params[r].name = "P" + std::to_string(r);
      params[r].code = "C" + std::to_string(r);
      params[r].unit = "U" + std::to_string(r);
      params[r].min = -r;
      params[r].max = 100 + r;
      params[r].value = static_cast<float>(r) * 2;
      params[r].read = true;  // as an answer leaves it
    }
  }
  ParamTable params;
  std::vector<ToleranceRow> tolerances = std::vector<ToleranceRow>(ParamTableSize);
};

TEST_F(GaugeSettingsTest, ThirteenTickedRowsSetUpTwelveGauges) {
  // One row more than there are gauges, so row 13 has to be left out. Row 0 stays unticked, which
  // makes position k hold row k + 1 and exposes a mix-up of position and row number.
  for (int r = 1; r <= 13; ++r) params[r].selected = true;
  const GaugeSetUp setUp = SetUpGauges(params, 20);
  EXPECT_FALSE(setUp.switchToList);
  ASSERT_EQ(setUp.gauges.size(), GaugeCount);
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const GaugeSettings& gauge = setUp.gauges[k];
    const std::size_t r = k + 1;
    EXPECT_EQ(gauge.parameter, r);
    EXPECT_EQ(gauge.caption, "C" + std::to_string(r));
    EXPECT_EQ(gauge.unit, "U" + std::to_string(r));
    EXPECT_EQ(gauge.scaleMin, -static_cast<int>(r));
    EXPECT_EQ(gauge.scaleMax, 100 + static_cast<int>(r));
    // At set-up the limits span the whole scale and both remembered extremes start at the current
    // value: for row 5 that is -5, 105 and twice 10.
    EXPECT_EQ(gauge.lowerLimit, gauge.scaleMin);
    EXPECT_EQ(gauge.upperLimit, gauge.scaleMax);
    EXPECT_EQ(gauge.value, params[r].value);
    EXPECT_EQ(gauge.rememberedMax, params[r].value);
    EXPECT_EQ(gauge.rememberedMin, params[r].value);
  }
  // The refresh must stop at the same number, or its list would be longer than the gauges it is
  // meant for.
  EXPECT_EQ(RefreshGauges(params, 20, tolerances, false).size(), GaugeCount);
}

TEST_F(GaugeSettingsTest, FewTickedRowsLeaveTheOtherGaugesHidden) {
  params[3].selected = params[9].selected = true;
  const GaugeSetUp setUp = SetUpGauges(params, 20);
  ASSERT_EQ(setUp.gauges.size(), 2u);
  EXPECT_EQ(setUp.gauges[1].parameter, 9u);
  // With a count of 3 just rows 0 to 2 take part. The ticked rows 3 and 9 lie beyond it, so no
  // gauge is left and the list is asked for.
  EXPECT_TRUE(SetUpGauges(params, 3).switchToList);
}

TEST_F(GaugeSettingsTest, RefreshKeepsTheValueOfAnUnknownDisplayKind) {
  for (int r = 0; r < 4; ++r) {
    params[r].selected = true;
    params[r].displayKind = static_cast<std::uint8_t>(r);
  }
  const auto gauges = RefreshGauges(params, 20, tolerances, false);
  ASSERT_EQ(gauges.size(), 4u);
  EXPECT_EQ(gauges[0].value, std::optional<float>(0));
  EXPECT_EQ(gauges[1].value, std::optional<float>(2));  // yes/no: the number itself
  EXPECT_EQ(gauges[2].value, std::optional<float>(4));  // hexadecimal: the number itself
  // The unknown kind still takes its place in the list, but the row's value 6 is not passed on.
  EXPECT_EQ(gauges[3].value, std::nullopt);
}

struct GaugeColourCase {
  const char* name;
  bool limitsOn;
  std::uint8_t active;
  float value;
  FontColour colour;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages.
void PrintTo(const GaugeColourCase& c, std::ostream* out) { *out << c.name; }

class GaugeColours : public GaugeSettingsTest,
                     public ::testing::WithParamInterface<GaugeColourCase> {};

// Limits 10 to 20. Every refresh sets a colour, the default one included, so a gauge does not
// stay red once colouring is off or its row has no active limits.
TEST_P(GaugeColours, ByLimits) {
  const GaugeColourCase& c = GetParam();
  params[6].selected = true;
  params[6].value = c.value;
  // The row's own range, -6 to 106, contains all the values tried here, so a red can come from
  // these limits alone.
  tolerances[6] = {c.active, 10, 20};
  const auto gauges = RefreshGauges(params, 20, tolerances, c.limitsOn);
  ASSERT_EQ(gauges.size(), 1u);
  EXPECT_EQ(gauges[0].fontColour, c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GaugeColours,
    ::testing::Values(GaugeColourCase{"AboveMaximumIsRed", true, 1, 21, FontColour::Red},
                      GaugeColourCase{"BelowMinimumIsRed", true, 1, 9, FontColour::Red},
                      GaugeColourCase{"InsideIsGreen", true, 1, 15, FontColour::Green},
                      GaugeColourCase{"AtMaximumIsGreen", true, 1, 20, FontColour::Green},
                      GaugeColourCase{"ColouringOffIsDefault", false, 1, 21, FontColour::Default},
                      GaugeColourCase{"NotActiveIsDefault", true, 0, 21, FontColour::Default}),
    [](const ::testing::TestParamInfo<GaugeColourCase>& info) {
      return std::string(info.param.name);
    });

// Another row takes gauge 1's place: its colour comes from the new row's limits alone.
TEST_F(GaugeSettingsTest, GaugeTakenByAnotherRowLosesTheRedOfTheFormerRow) {
  params[2].selected = true;
  params[2].value = 50;
  tolerances[2] = {1, 10, 20};
  // The same 50 as in row 2, but without limits set for row 7: a red after the change could come
  // only from row 2.
  params[7].value = 50;
  EXPECT_EQ(RefreshGauges(params, 20, tolerances, true)[0].fontColour, FontColour::Red);
  params[2].selected = false;
  params[7].selected = true;
  EXPECT_EQ(RefreshGauges(params, 20, tolerances, true)[0].fontColour, FontColour::Default);
}


// A gauge shows a value only once an answer of the session in progress has written its row:
// the zero of the start is neither a reading nor inside or outside the limits.
struct GaugeReadingCase {
  const char* name;
  bool read;
  float value;
  std::optional<float> shown;  // the refresh's value
  FontColour colour;           // limits 10 to 20, colouring on
};

void PrintTo(const GaugeReadingCase& c, std::ostream* out) { *out << c.name; }

class GaugeReading : public GaugeSettingsTest,
                     public ::testing::WithParamInterface<GaugeReadingCase> {};

TEST_P(GaugeReading, SetUpAndRefreshGiveAValueOnlyOnceTheRowWasRead) {
  const GaugeReadingCase& c = GetParam();
  // Row 4 stays read in all cases and serves as the control: its gauge must show 8 whatever
  // happens to row 8 beside it.
  params[4].selected = params[8].selected = true;
  params[8].read = c.read;
  params[8].value = c.value;
  tolerances[8] = {1, 10, 20};
  const GaugeSetUp setUp = SetUpGauges(params, 20);
  ASSERT_EQ(setUp.gauges.size(), 2u);
  EXPECT_TRUE(setUp.gauges[0].read);
  EXPECT_EQ(setUp.gauges[1].read, c.read);
  EXPECT_EQ(setUp.gauges[1].caption, "C8") << "caption, unit and scale stand without a reading";
  EXPECT_EQ(setUp.gauges[1].scaleMax, 108);
  const auto gauges = RefreshGauges(params, 20, tolerances, true);
  ASSERT_EQ(gauges.size(), 2u);
  EXPECT_EQ(gauges[0].value, std::optional<float>(8));
  EXPECT_EQ(gauges[1].read, c.read);
  EXPECT_EQ(gauges[1].value, c.shown);
  EXPECT_EQ(gauges[1].fontColour, c.colour);
}

// The two cases with the value 0 differ in `read` alone: unread gives no value and the default
// colour, read gives 0, which is below 10 and therefore red.
INSTANTIATE_TEST_SUITE_P(
    Rows, GaugeReading,
    ::testing::Values(
        GaugeReadingCase{"NotReadHasNoValue", false, 0, std::nullopt, FontColour::Default},
        GaugeReadingCase{"NotReadHidesAnEarlierSessionsValue", false, 15, std::nullopt,
                         FontColour::Default},
        GaugeReadingCase{"ReadAsZeroShowsZero", true, 0, 0.0f, FontColour::Red},
        GaugeReadingCase{"ReadShowsItsValue", true, 15, 15.0f, FontColour::Green}),
    [](const ::testing::TestParamInfo<GaugeReadingCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kovir
