/*
 * Checks the way from parameter codes and a limit file to the analysis table, its grid and the
 * choice of polled parameters, along with the catalogue these rest on. The fixture's Build writes
 * a limit file if asked, builds the table and lays out the grid, leaving params, table, limits and
 * error for the test to inspect. The DopLimitFileTest cases call the limit file reader directly
 * with small files made record by record. Tests that call Build twice use the same tables again,
 * which is how leftovers of an earlier ECU type would show.
 */
#include "diagnostics/views/analysis_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "diagnostics/views/analysis_catalogue.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::DopRecordBytes;
using kovir::testing::TempFolder;

// A parameter table whose rows carry the given codes.
ParamTable WithCodes(const std::vector<std::string>& codes) {
  ParamTable params;
  for (std::size_t r = 0; r < codes.size(); ++r) params[r].code = codes[r];
  return params;
}

// Keeps the catalogue's order of codes, so a code's position is its parameter row; the idle flag
// comes last, at row 21.
std::vector<std::string> AllSourceCodes() {
  return {AnalysisSourceCodes.begin(), AnalysisSourceCodes.end()};
}

// Works on its own copy of the list. The codes behind the removed one move up a row.
std::vector<std::string> Without(std::vector<std::string> codes, const std::string& code) {
  std::erase(codes, code);
  return codes;
}

std::vector<std::size_t> GridTableRows(const AnalysisGrid& grid) {
  std::vector<std::size_t> rows;
  for (const AnalysisGridRow& row : grid.rows) rows.push_back(row.tableRow);
  return rows;
}

class AnalysisTableTest : public ::testing::Test {
 protected:
  AnalysisGrid Build(const std::vector<std::string>& codes, std::string_view dop = {},
                     bool writeDop = false) {
    // Without writeDop nothing is written or deleted, so a limit file from an earlier Build in the
    // same test is still read.
    if (writeDop) folder.Write("DATA_ECU/100.dop", dop);
    params = WithCodes(codes);
    error = BuildAnalysisTable(table, limits, params, static_cast<std::int32_t>(codes.size()),
                               DopLimitFile(folder.Path(), 100));
    // The comma is passed explicitly, so the expected texts do not depend on the machine's locale.
    return LayOutAnalysisGrid(table, ',');
  }

  // The result points into grid and is valid only as long as that grid; it is null if the key is
  // not shown. Keys are looked up in the fixture's table, so grid should come from the latest
  // Build.
  const AnalysisGridRow* RowWithKey(const AnalysisGrid& grid, std::string_view key) {
    for (const AnalysisGridRow& row : grid.rows) {
      if (table[row.tableRow].key == key) return &row;
    }
    return nullptr;
  }

  TempFolder folder;
  ParamTable params;
  AnalysisTable table{};
  DopLimitTable limits{};
  std::optional<std::string> error;
};

TEST(AnalysisCatalogueTest, HoldsTwoHundredTwentyOneRowsPerSourceCode) {
  std::map<std::string_view, int> perSource;
  for (const AnalysisCatalogueRow& row : AnalysisCatalogue) {
    ++perSource[row.source];
    // Keeps keys within the 15 name bytes of a limit record, without which no record could match
    // them.
    EXPECT_LE(row.key.size(), 10u) << row.key;
    EXPECT_FALSE(row.caption.empty()) << row.key;
  }
  const std::map<std::string_view, int> expected = {
      {"UOZ", 21},  {"UBAT", 20}, {"FREQ", 18},   {"DLIV", 18},   {"EDROS", 17}, {"UDK1", 15},
      {"UDK2", 15}, {"MAF", 15},  {"KKDV", 15},   {"MAP", 15},    {"GFREQHH", 10},
      {"LOAD", 10}, {"MOMPOS", 8}, {"TOG", 7},    {"DKDV", 7},    {"DROS", 3},   {"UOZDET", 3},
      {"SPEED", 1}, {"TVV", 1},   {"LABD", 1},    {"TATE", 1}};
  // The counts add up to the 221 catalogue rows, so a row moved to another source fails here even
  // though the total stays right.
  EXPECT_EQ(perSource, expected);
  EXPECT_EQ(AnalysisCatalogue.size(), 221u);
  std::set<std::string_view> keys;
  for (const AnalysisCatalogueRow& row : AnalysisCatalogue) keys.insert(row.key);
  // Limits are joined by key, so a repeated key would give one record's limits to two rows.
  EXPECT_EQ(keys.size(), 221u) << "keys are unique";
}

TEST(AnalysisCatalogueTest, CaptionsKeepTheirExactSpelling) {
  // "°С" ends in the Cyrillic letter С (U+0421).
  EXPECT_EQ(AnalysisCatalogue[0].caption, "Температура охлаждающей жидкости, \u00B0\u0421");
  EXPECT_EQ(AnalysisCatalogue[24].caption, "Напряжение на ДК1 (на ХХ) - MIN,В");
  EXPECT_EQ(AnalysisCatalogue[100].caption, "Нагрузка на двигатель - MIN,%");
  EXPECT_EQ(AnalysisCatalogue[48].caption,
            "Коэф.короткосрочной коррекции времени впрыска (на ХХ) - MIN");
  EXPECT_EQ(AnalysisCatalogue[21].key, "ALLTIME");
  // The total time hangs on the engine speed parameter and has no code of its own, so an ECU type
  // without FREQ loses it as well.
  EXPECT_EQ(AnalysisCatalogue[21].source, "FREQ");
  EXPECT_EQ(AnalysisCatalogue[220].key, "OTLMAPHH");
}

TEST_F(AnalysisTableTest, EverySourceCodeShowsAllRowsInCatalogueOrder) {
  const AnalysisGrid grid = Build(AllSourceCodes());
  ASSERT_EQ(grid.rows.size(), 221u);
  for (std::size_t n = 0; n < grid.rows.size(); ++n) {
    // With every source bound nothing is skipped, so grid position and table row agree.
    EXPECT_EQ(grid.rows[n].tableRow, n);
    EXPECT_EQ(grid.rows[n].caption, AnalysisCatalogue[n].caption);
    EXPECT_EQ(grid.rows[n].minimum, "---");
    EXPECT_EQ(grid.rows[n].maximum, "---");
  }
  EXPECT_EQ(table[IdleFlagRow].key, "PRIZHH");
  // The idle flag is bound by its own code, outside the catalogue; 21 is its place at the end of
  // the code list.
  EXPECT_EQ(table[IdleFlagRow].paramIndex, 21);
  EXPECT_FALSE(error);
}

TEST_F(AnalysisTableTest, WithoutMapItsRowsAreMissingAndTheOrderKept) {
  const AnalysisGrid grid = Build(Without(AllSourceCodes(), "MAP"));
  // The 15 rows fed by MAP, written out as numbers so that the expectation does not lean on the
  // catalogue. 221 - 15 = 206 rows remain.
  const std::set<std::size_t> missing = {20, 56, 57, 58, 75, 76, 102, 103, 104,
                                         215, 216, 217, 218, 219, 220};
  std::vector<std::size_t> expected;
  for (std::size_t k = 0; k < 221; ++k) {
    if (!missing.contains(k)) expected.push_back(k);
  }
  EXPECT_EQ(GridTableRows(grid), expected);
}

TEST_F(AnalysisTableTest, WithoutEngineSpeedNoTimeRowsAndNoSpeedStatistics) {
  const AnalysisGrid grid = Build(Without(AllSourceCodes(), "FREQ"));
  std::vector<std::size_t> expected;
  for (std::size_t k = 0; k < 221; ++k) {
    if (AnalysisCatalogue[k].source != "FREQ") expected.push_back(k);
  }
  EXPECT_EQ(GridTableRows(grid), expected);
  // Row 2 is the engine speed and rows 21 to 23 are times taken from the same source, so all four
  // lose their binding together.
  for (std::size_t k : {2u, 21u, 22u, 23u}) {
    EXPECT_EQ(table[k].paramIndex, AbsentParameter) << k;
  }
}

TEST_F(AnalysisTableTest, TheLastRowWithACodeIsBound) {
  // UBAT stands in rows 3 and 9, and row 9 must win. The idle flag's code is not in the list, so
  // its row stays absent.
  Build({"TOG", "X", "Y", "UBAT", "Z", "A", "B", "C", "D", "UBAT"});
  for (std::size_t k = 0; k < 221; ++k) {
    if (AnalysisCatalogue[k].source == "UBAT") {
      EXPECT_EQ(table[k].paramIndex, 9) << k;
    }
  }
  EXPECT_EQ(table[0].paramIndex, 0);
  EXPECT_EQ(table[IdleFlagRow].paramIndex, AbsentParameter);
}

TEST_F(AnalysisTableTest, LimitRecordShowsItsLimitsWithTheLocaleSeparator) {
  // Only the row whose key is exactly UBAT takes the limits; the other statistics fed by UBAT have
  // keys of their own and keep their dashes.
  const AnalysisGrid grid = Build(AllSourceCodes(), DopRecordBytes("UBAT", 12.5L, 14.5L), true);
  for (const AnalysisGridRow& row : grid.rows) {
    if (row.caption == "Напряжение в бортовой сети, В") {
      EXPECT_EQ(row.minimum, "12,5");
      EXPECT_EQ(row.maximum, "14,5");
    } else {
      EXPECT_EQ(row.minimum, "---") << row.caption;
      EXPECT_EQ(row.maximum, "---") << row.caption;
    }
  }
}

TEST_F(AnalysisTableTest, NoLowerLimitShowsDashesWhateverTheUpperLimit) {
  // The -999999 stored in the file equals NoMinLimit, so it reads as no limit. The two sides are
  // judged separately, and the upper limit still shows.
  const AnalysisGrid grid = Build(AllSourceCodes(), DopRecordBytes("FREQ", -999999, 900), true);
  const AnalysisGridRow* row = RowWithKey(grid, "FREQ");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->minimum, "---");
  EXPECT_EQ(row->maximum, "900");
}

TEST_F(AnalysisTableTest, TheLastMatchingRecordWinsAndRowsAbove200TakeNoLimits) {
  // Four cases in one file: a repeated key, a key whose table row lies above 200, and a name that
  // matches no row.
  const std::string dop = DopRecordBytes("TOG", 1, 2) + DopRecordBytes("TOG", 80, 95) +
                          DopRecordBytes("UDK1P40HH", 0, 5) + DopRecordBytes("NOSUCHKEY", 1, 2);
  const AnalysisGrid grid = Build(AllSourceCodes(), dop, true);
  EXPECT_EQ(RowWithKey(grid, "TOG")->minimum, "80");
  EXPECT_EQ(RowWithKey(grid, "TOG")->maximum, "95");
  EXPECT_EQ(RowWithKey(grid, "UDK1P40HH")->minimum, "---");
  // The record was read, so the dashes above come from the row range and not from a failed read.
  EXPECT_EQ(limits[2].name, "UDK1P40HH");
}

TEST_F(AnalysisTableTest, AnotherTypeWithoutLimitFileIsNotJudgedByTheFirstTypesLimits) {
  Build(AllSourceCodes(), DopRecordBytes("MAFMIN", 5, 9), true);
  // MAFMIN is table row 77. This confirms that the first limits were really in place before their
  // removal is tested.
  EXPECT_EQ(table[77].minLimit, 5);
  // Needed because the next Build does not touch the file and would otherwise read it again.
  std::filesystem::remove(folder / "DATA_ECU/100.dop");
  const AnalysisGrid grid = Build(AllSourceCodes());
  EXPECT_EQ(RowWithKey(grid, "MAFMIN")->minimum, "---");
  EXPECT_EQ(limits[0].name, "");
}

TEST_F(AnalysisTableTest, ShorterLimitFileLeavesNoRecordOfTheLongerOne) {
  Build(AllSourceCodes(), DopRecordBytes("TOG", 80, 95) + DopRecordBytes("UBAT", 12, 15), true);
  // The second file has 48 bytes where the first had 96, so the old UBAT record would survive in
  // limits[1] if the table were not cleared first.
  const AnalysisGrid grid = Build(AllSourceCodes(), DopRecordBytes("TOG", 80, 95), true);
  EXPECT_EQ(RowWithKey(grid, "UBAT")->minimum, "---");
}

TEST(DopLimitFileTest, TrailingPartialRecordIsIgnored) {
  TempFolder folder;
  // 48 + 40 = 88 bytes. The cut record still has its whole name and lower limit, so it would show
  // up if partial records were accepted.
  const auto file = folder.Write("a.dop", DopRecordBytes("TOG", 1, 2) + DopRecordBytes("UBAT", 3, 4).substr(0, 40));
  DopLimitTable limits{};
  EXPECT_FALSE(ReadDopLimitFile(file, limits));
  EXPECT_EQ(limits[0].name, "TOG");
  EXPECT_EQ(limits[1].name, "");
  EXPECT_EQ(limits[1].minLimit, NoMinLimit);
}

TEST(DopLimitFileTest, NameLengthAboveFifteenCountsAsFifteen) {
  TempFolder folder;
  // The last argument sets the length byte to 200 while the name holds 15 letters; taken
  // literally, it would pull the bytes of the limits into the name.
  std::string record = DopRecordBytes("ABCDEFGHIJKLMNO", 1, 2, 200);
  const auto file = folder.Write("a.dop", record);
  DopLimitTable limits{};
  EXPECT_FALSE(ReadDopLimitFile(file, limits));
  EXPECT_EQ(limits[0].name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(limits[0].minLimit, 1);
  EXPECT_EQ(limits[0].maxLimit, 2);
}

TEST(DopLimitFileTest, NamesAreCodePage1251) {
  TempFolder folder;
  const auto file = folder.Write("a.dop", DopRecordBytes("\xC4\xCA", 1, 2));
  DopLimitTable limits{};
  // Names are converted to UTF-8 on reading, since they are later compared with the UTF-8 keys of
  // the table.
  EXPECT_FALSE(ReadDopLimitFile(file, limits));
  EXPECT_EQ(limits[0].name, "ДК");
}

TEST(DopLimitFileTest, AtMost301RecordsAreRead) {
  TempFolder folder;
  std::string dop;
  // 305 records go in and reading stops after 301, so the last one kept is K300 with limits 300
  // and 301.
  for (int i = 0; i < 305; ++i) dop += DopRecordBytes("K" + std::to_string(i), i, i + 1);
  const auto file = folder.Write("a.dop", dop);
  DopLimitTable limits{};
  EXPECT_FALSE(ReadDopLimitFile(file, limits));
  EXPECT_EQ(limits[300].name, "K300");
  EXPECT_EQ(limits[300].maxLimit, 301);
}

TEST(DopLimitFileTest, FileThatCannotBeReadGivesOneErrorAndNoLimits) {
  TempFolder folder;
  // A directory under the file's name exists but cannot be read as a file, whatever rights the
  // test runs with.
  std::filesystem::create_directories(folder / "100.dop");
  DopLimitTable limits{};
  // Filled beforehand to show that the table is emptied even when reading fails.
  limits[0].name = "TOG";
  const auto error = ReadDopLimitFile(folder / "100.dop", limits);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("100.dop"), std::string::npos);
  EXPECT_EQ(limits[0].name, "");
}

TEST(DopLimitFileTest, MissingFileIsNoError) {
  TempFolder folder;
  DopLimitTable limits{};
  EXPECT_FALSE(ReadDopLimitFile(folder / "none.dop", limits));
}

TEST_F(AnalysisTableTest, NoParametersBindNothing) {
  // A count of 0 leaves every row absent, so the grid is empty although the table still has its
  // keys and captions.
  const AnalysisGrid grid = Build({});
  EXPECT_TRUE(grid.rows.empty());
}

TEST_F(AnalysisTableTest, AnalysisViewPollsAnalysedCodesAndRowsWithoutCode) {
  Build({"TOG", "", "SOMETHING", "PRIZHH", "ALLTIME", "MAFMIN"});
  // Rows 1 and 2 start with the opposite of what is expected, so the test sees the flag both set
  // and cleared.
  for (std::size_t r = 0; r < 6; ++r) params[r].selected = true;
  params[1].selected = false;
  SelectAnalysedParameters(params, 6, table);
  EXPECT_TRUE(params[0].selected);
  // The empty code matches the empty keys of the table's unused rows between the catalogue and the
  // idle flag.
  EXPECT_TRUE(params[1].selected);
  EXPECT_FALSE(params[2].selected);
  EXPECT_TRUE(params[3].selected);
  // Matched on the analysis key, not the source code.
  EXPECT_TRUE(params[4].selected);
  EXPECT_TRUE(params[5].selected);
}

}  // namespace
}  // namespace kovir
