/*
 * Checks the parameter list from single value texts up to the stored tick choice. The grid tests
 * share a fixture of six named rows whose values tell them apart; each test ticks the rows it
 * needs, builds a grid, and then refreshes or colours it. The last test works on a real ini file
 * in a temporary folder and reads it back through a second reader.
 */
#include "diagnostics/views/parameter_list.h"

#include <gtest/gtest.h>

#include "testing/temp_folder.h"

namespace kovir {
namespace {

// `max` matters for the hexadecimal kind alone, where it is the least number of digits, so the
// other cases leave it at 0.
TRecord Row(std::uint8_t kind, float value, std::int32_t max = 0) {
  TRecord row;
  row.displayKind = kind;
  row.value = value;
  row.max = max;
  return row;
}

TEST(ValueTexts, ByDisplayKind) {
  struct Case {
    TRecord row;
    char separator;
    std::optional<std::string> text;
  };
  // The rounding cases sit on halves, 26.5 and 27.5, to pin rounding to even. A `max` of 40 is
  // above the limit of 32 and pads nothing, giving 1A. For kind 1 anything but zero is "ДА",
  // negative and fractional values included. Kind 7 is unknown and has no text.
  for (const Case& c : {Case{Row(2, 26.5f, 4), '.', "001A"}, Case{Row(2, 27.5f, 4), '.', "001C"},
                        Case{Row(2, 26, 40), '.', "1A"}, Case{Row(2, -1, 4), '.', "FFFFFFFFFFFFFFFF"},
                        Case{Row(2, 0, 0), '.', "0"}, Case{Row(1, 0), '.', "НЕТ"},
                        Case{Row(1, 0.5f), '.', "ДА"}, Case{Row(1, -3), '.', "ДА"},
                        Case{Row(0, 13.6f), '.', "13.6"},
                        Case{Row(0, 13.6f), ',', "13,6"},
                        Case{Row(0, 0.1f), ',', "0,1"}, Case{Row(0, 2.496f), ',', "2,496"}, Case{Row(0, 800), ',', "800"},
                        Case{Row(7, 1), '.', std::nullopt}}) {
    EXPECT_EQ(ValueText(c.row, c.separator), c.text) << c.row.value;
  }
}

class ListGridTest : public ::testing::Test {
 protected:
  ListGridTest() {
    for (int r = 0; r < 6; ++r) {
      params[r].name = "P" + std::to_string(r);
      // Ten times the row number, so a text in the wrong line shows which row it came from: 40 can
      // only be P4.
      params[r].value = static_cast<float>(r * 10);
    }
  }
  ParamTable params;
};

TEST_F(ListGridTest, GridHasOneRowPerTickedParameterInRowOrder) {
  params[1].selected = params[4].selected = true;
  params[4].displayKind = 2;
  const ListGrid grid = BuildListGrid(params, 6, '.');
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_EQ(grid.rows[0].name, "P1");
  EXPECT_EQ(grid.rows[0].value, "10");
  EXPECT_EQ(grid.rows[1].name, "P4");
  EXPECT_EQ(grid.rows[1].value, "") << "hexadecimal cells wait for the refresh";
  // With a count of 0 the ticks on rows 1 and 4 are not looked at.
  EXPECT_TRUE(BuildListGrid(params, 0, '.').rows.empty());
}

TEST_F(ListGridTest, RefreshMarksRowsNotYetReceived) {
  params[1].selected = params[2].selected = true;
  // Only P2 has been received; P1 is ticked too but must show the dashes.
  params[2].received = true;
  ListGrid grid = BuildListGrid(params, 6, '.');
  RefreshListGrid(grid, params, 6, true, '.');
  EXPECT_EQ(grid.rows[0].value, "- - -");
  EXPECT_EQ(grid.rows[1].value, "20");
  // Without received flags the same grid shows P1's table value, so the dashes do not stick.
  RefreshListGrid(grid, params, 6, false, '.');
  EXPECT_EQ(grid.rows[0].value, "10");
}

// More ticked rows than grid rows: the grid is rebuilt, never written past its end or beside
// another parameter's name.
TEST_F(ListGridTest, RefreshRebuildsAGridThatNoLongerFitsTheSelection) {
  params[1].selected = true;
  ListGrid grid = BuildListGrid(params, 6, '.');
  // Ticks the whole table, yet the count of 6 keeps the rebuilt grid to P0..P5.
  for (auto& row : params) row.selected = true;
  RefreshListGrid(grid, params, 6, false, '.');
  ASSERT_EQ(grid.rows.size(), 6u);
  EXPECT_EQ(grid.rows[5].name, "P5");
  EXPECT_EQ(grid.rows[5].value, "50");
}

TEST_F(ListGridTest, WarningLimitColours) {
  std::vector<ToleranceRow> limits(ParamTableSize);
  // Active, minimum 10, maximum 20. The other entries stay as constructed, which the inactive row
  // below relies on.
  limits[5] = ToleranceRow{1, 10, 20};
  params[5].selected = true;
  struct Case {
    const char* value;
    bool on;
    LimitColour colour;
  };
  // The upper bound 20 itself is inside. An empty cell takes the default colour, while "ДА" is
  // text without a number and counts as inside.
  for (const Case& c : {Case{"15", true, LimitColour::Inside}, Case{"9", true, LimitColour::Outside},
                        Case{"21", true, LimitColour::Outside}, Case{"20", true, LimitColour::Inside},
                        Case{"15", false, LimitColour::Default}, Case{"", true, LimitColour::Default},
                        Case{"ДА", true, LimitColour::Inside}}) {
    const ListGridRow row{5, "P5", c.value};
    EXPECT_EQ(LimitColourOf(row, limits, c.on, '.'), c.colour) << c.value;
  }
  const ListGridRow inactive{4, "P4", "100"};
  EXPECT_EQ(LimitColourOf(inactive, limits, true, '.'), LimitColour::Default);
}

TEST_F(ListGridTest, SelectionIsStoredPerEcuType) {
  testing::TempFolder home;
  // A section of another ECU type is there beforehand, to show that storing type 100 leaves it
  // alone.
  home.Write("ini/paramon.ini", "[101]\r\n0=1\r\n");
  IniFile paramon(home / "ini/paramon.ini");
  params[2].selected = true;
  StoreSelection(paramon, 100, params, 3);
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(paramon.ReadInteger("100", "2", -1), 1);
  EXPECT_EQ(paramon.ReadInteger("100", "0", -1), 0);
  SetAllParametersSelected(paramon, 100, params, 3, true);
  EXPECT_TRUE(params[0].selected);
  // A fresh reader sees only what reached the disk, not what the first object may hold in memory.
  const IniFile reread(home / "ini/paramon.ini");
  EXPECT_EQ(reread.ReadInteger("100", "0", -1), 1);
  EXPECT_EQ(reread.ReadInteger("101", "0", -1), 1) << "other types are not touched";
}

}  // namespace
}  // namespace kovir
