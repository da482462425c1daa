#include "diagnostics/views/gauge_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ostream>

namespace kovir {
namespace {

struct LayoutCase {
  const char* name;
  int width;
  int height;
  int gaugeWidth;
  int gaugeHeight;
  int perRow;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name << " (" << c.width << "x" << c.height << ")";
}

class GaugeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Sizes from the panel's client size, halves to even, capped at 252 x 226; gauges placed row by
// row from the top-left corner.
TEST_P(GaugeLayoutTest, SizesAndPlaces) {
  const LayoutCase& c = GetParam();
  std::array<GaugePlace, GaugeCount> current{};
  for (std::size_t k = 0; k < GaugeCount; ++k) current[k] = {7, 8, 90, 80};
  const auto places = LayOutGauges(c.width, c.height, current);
  for (int k = 0; k < static_cast<int>(GaugeCount); ++k) {
    SCOPED_TRACE("gauge " + std::to_string(k + 1));
    const GaugePlace& place = places[static_cast<std::size_t>(k)];
    if (k >= c.perRow * 3) {
      // No room on a narrow panel: moved below it, left and size as they were.
      EXPECT_EQ(place, (GaugePlace{7, GaugeParkedTop, 90, 80}));
      continue;
    }
    EXPECT_EQ(place, (GaugePlace{(k % c.perRow) * c.gaugeWidth, (k / c.perRow) * c.gaugeHeight,
                                 c.gaugeWidth, c.gaugeHeight}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    PanelSizes, GaugeLayoutTest,
    ::testing::Values(LayoutCase{"Narrow600x400", 600, 400, 200, 133, 3},
                      LayoutCase{"Wide1100x900Capped", 1100, 900, 252, 226, 4},
                      LayoutCase{"Wide1200x600", 1200, 600, 252, 200, 4},
                      LayoutCase{"Narrow900x600", 900, 600, 252, 200, 3},
                      LayoutCase{"JustBelowWide999", 999, 300, 252, 100, 3},
                      LayoutCase{"ExactlyWide1000", 1000, 300, 250, 100, 4},
                      // 1002 / 4 = 250.5 goes to the even neighbour; 502 / 3 = 167.3.
                      LayoutCase{"QuarterHalfToEven", 1002, 502, 250, 167, 4},
                      LayoutCase{"ThirdOf250", 250, 250, 83, 83, 3},
                      LayoutCase{"Empty", 0, 0, 0, 0, 3}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(GaugeLayout, RoundingHalvesToEven) {
  // A third is never a half; a quarter is: 1002 / 4 = 250.5 -> 250, 1006 / 4 = 251.5 -> 252.
  EXPECT_EQ(LayOutGauges(1002, 300, {})[1].left, 250);
  EXPECT_EQ(LayOutGauges(1006, 300, {})[1].left, 252);
}

// Every number of a scale reads differently from the others, whole where the steps are whole.
TEST(GaugeLayout, ScaleNumbersCarryTheDecimalsThatTellThemApart) {
  using Texts = std::vector<std::string>;
  const struct {
    const char* name;
    double start, end;
    Texts texts;
  } cases[] = {
      {"battery 8..16", 8, 16, {"8", "8,8", "9,6", "10,4", "11,2", "12", "12,8", "13,6", "14,4", "15,2", "16"}},
      {"percent 0..100", 0, 100, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {"coolant -40..150", -40, 150, {"-40", "-21", "-2", "17", "36", "55", "74", "93", "112", "131", "150"}},
      {"lambda 0..1", 0, 1, {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"}},
      {"negative -1..0", -1, 0, {"-1", "-0,9", "-0,8", "-0,7", "-0,6", "-0,5", "-0,4", "-0,3", "-0,2", "-0,1", "0"}},
      {"widest 32-bit", -2147483647, 2147483647,
       {"-2147483647", "-1717986917,6", "-1288490188,2", "-858993458,8", "-429496729,4", "0", "429496729,4",
        "858993458,8", "1288490188,2", "1717986917,6", "2147483647"}},
      {"finer than thousandths", 0, 0.0002,
       {"0", "0,00002", "0,00004", "0,00006", "0,00008", "0,0001", "0,00012", "0,00014", "0,00016", "0,00018",
        "0,0002"}},
  };
  for (const auto& c : cases) EXPECT_EQ(GaugeScaleTexts(c.start, c.end, 10, ','), c.texts) << c.name;
  // A scale without length has one number.
  EXPECT_EQ(GaugeScaleTexts(5, 5, 10, ','), Texts(11, "5"));
}

}  // namespace
}  // namespace kovir
