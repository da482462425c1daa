/*
 * Checks the limits dialog's data functions against the ECU catalogue and real files in a
 * temporary folder. The limit tests save or hand-write ini/d100.ini, then read it back through
 * ReadShownLimits, the raw file text or ReadToleranceLimits, so that the dialog and the limit
 * table are held to one file format. Error cases check the message, the untouched file, or just
 * the exception type.
 */
#include "diagnostics/views/warning_limits.h"

#include <gtest/gtest.h>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_selection.h"
#include "platform/platform_error.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

TEST(DopuskiEcuTypes, EveryNamedTypeFrom100To3000InIncreasingOrder) {
  const std::vector<DopuskiEcu> types = DopuskiEcuTypes();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front().type, 100);
  EXPECT_EQ(types.front().name, GetEcuName(100));
  std::size_t named = 0;
  // Counts the named types by asking GetEcuName for each number, independently of the list under
  // test. A type left out or added makes the sizes differ, and the strict comparison below also
  // rules out duplicates.
  for (std::int32_t type = 100; type <= 3000; ++type) named += GetEcuName(type).empty() ? 0 : 1;
  EXPECT_EQ(types.size(), named);
  for (std::size_t i = 1; i < types.size(); ++i) EXPECT_LT(types[i - 1].type, types[i].type);
  for (const DopuskiEcu& ecu : types) EXPECT_FALSE(ecu.name.empty()) << ecu.type;
}

TEST(ParameterNamesOfType, NamesInFileOrder) {
  TempFolder home;
  std::string rec;
  // Sorting by bytes would put UBAT first, since Latin letters precede Cyrillic ones in UTF-8, so
  // expecting it last pins the file order.
  for (const char* name : {"Обороты", "Температура", "UBAT"}) {
    rec += kovir::testing::ParamRecordBytes({.name = name, .displayKind = 0, .code = "",
                                             .unit = "", .max = 0, .min = 0, .request = ""});
  }
  home.Write("DATA_ECU/1680.rec", rec);
  EXPECT_EQ(ParameterNamesOfType(home.Path(), 1680),
            (std::vector<std::string>{"Обороты", "Температура", "UBAT"}));
}

TEST(ParameterNamesOfType, MissingFileRaisesTheFileError) {
  TempFolder home;
  // Creates DATA_ECU with another type's file, so only 101.rec is missing and not the whole
  // folder.
  home.Write("DATA_ECU/100.rec", "");
  try {
    ParameterNamesOfType(home.Path(), 101);
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), "Файл не найден\n" + (home / "DATA_ECU/101.rec").string());
  }
}

class WarningLimitFileTest : public ::testing::Test {
 protected:
  // The ini folder is there before each test body runs, so a first save only has to create the
  // file.
  WarningLimitFileTest() { std::filesystem::create_directories(home / "ini"); }
  // Each call builds a new IniFile on ini/d100.ini, so a check made after a save does not go
  // through the object that wrote it.
  IniFile Limits() const { return IniFile(WarningLimitFile(home.Path(), 100)); }
  TempFolder home;
};

TEST_F(WarningLimitFileTest, ParameterNeverSavedShowsNothingAndLoadsTheDefaults) {
  // The file exists but has only section 1, so parameter 0 is missing by its section and not
  // because the file is absent.
  home.Write("ini/d100.ini", "[1]\r\nAKTIVE=1\r\n");
  const ShownLimits shown = ReadShownLimits(Limits(), 0, ',');
  EXPECT_FALSE(shown.active.has_value());
  EXPECT_FALSE(shown.minimum.has_value());
  EXPECT_FALSE(shown.maximum.has_value());
  std::vector<ToleranceRow> table;
  // The limit table has no empty state: the same missing AKTIVE arrives there as 255, with the
  // widest limits as defaults, where the dialog gets empty optionals.
  ReadToleranceLimits(Limits(), 2, ',', table);
  EXPECT_EQ(table[0].active, 255);
  EXPECT_EQ(table[0].minimum, -99999);
  EXPECT_EQ(table[0].maximum, 99999);
}

TEST_F(WarningLimitFileTest, SavedLimitsAreWrittenInTheParametersSection) {
  IniFile limits = Limits();
  SaveWarningLimits(limits, 3, true, "10", "20", ',');
  // Compares the whole file, which fixes the key order, the CR LF endings and whole numbers
  // written without a decimal part.
  EXPECT_EQ(TempFolder::Read(home / "ini/d100.ini"), "[3]\r\nAKTIVE=1\r\nMIN=10\r\nMAX=20\r\n");
  const ShownLimits shown = ReadShownLimits(Limits(), 3, ',');
  EXPECT_EQ(shown.active, true);
  EXPECT_EQ(shown.minimum, "10");
  EXPECT_EQ(shown.maximum, "20");
  std::vector<ToleranceRow> table;
  // Section 3 must land in row 3, the fourth row, because sections are named by the 0-based
  // parameter index.
  ReadToleranceLimits(Limits(), 4, ',', table);
  EXPECT_EQ(table[3].active, 1);
  EXPECT_EQ(table[3].minimum, 10);
  EXPECT_EQ(table[3].maximum, 20);
}

// The file keeps the separator of the regional settings; the dialog's boxes show and take the
// decimal comma whatever the file uses.
TEST_F(WarningLimitFileTest, FractionalLimitUsesTheLocaleSeparatorInTheFileAndTheCommaInTheBoxes) {
  struct Case {
    const char* settings;
    char separator;
    const char* fileMinimum;
    const char* fileMaximum;
  };
  const Case cases[] = {
      {"Russian", ',', "12,5", "14,75"},
      {"a decimal point", '.', "12.5", "14.75"},
  };
  for (const Case& c : cases) {
    // Both cases share d100.ini, so the second save replaces the values the first left in section
    // 0.
    IniFile limits = Limits();
    SaveWarningLimits(limits, 0, false, "12,5", "14,75", c.separator);
    const IniFile saved = Limits();
    EXPECT_EQ(saved.ReadString("0", "AKTIVE", ""), "0") << c.settings;
    EXPECT_EQ(saved.ReadString("0", "MIN", ""), c.fileMinimum) << c.settings;
    EXPECT_EQ(saved.ReadString("0", "MAX", ""), c.fileMaximum) << c.settings;
    const ShownLimits shown = ReadShownLimits(saved, 0, c.separator);
    EXPECT_EQ(shown.active, false) << c.settings;
    EXPECT_EQ(shown.minimum, "12,5") << c.settings;
    EXPECT_EQ(shown.maximum, "14,75") << c.settings;
    // The point is refused even when the file itself uses one: the separator argument governs the
    // file, not the typed text.
    EXPECT_THROW(SaveWarningLimits(limits, 0, true, "12.5", "20", c.separator), PlatformError) << c.settings;
  }
}

TEST_F(WarningLimitFileTest, LimitThatIsNotANumberWritesNothingAtAll) {
  home.Write("ini/d100.ini", "[2]\r\nAKTIVE=0\r\nMIN=1\r\nMAX=2\r\n");
  IniFile limits = Limits();
  try {
    // The minimum is valid and only the maximum is bad, so a save that wrote each value as soon as
    // it was converted would already have changed MIN.
    SaveWarningLimits(limits, 2, true, "10", "abc", ',');
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), "'abc' is not a valid floating point value");
  }
  // An empty box counts as a text that is not a number, not as a request for the default limit.
  EXPECT_THROW(SaveWarningLimits(limits, 2, true, "", "20", ','), PlatformError);
  EXPECT_EQ(TempFolder::Read(home / "ini/d100.ini"), "[2]\r\nAKTIVE=0\r\nMIN=1\r\nMAX=2\r\n");
}

TEST_F(WarningLimitFileTest, OtherCheckValueLeavesTheBoxButShowsTheLimits) {
  // 5 is neither on, off nor the never-saved value, so reading goes on to the limits; MIN cannot
  // be converted and MAX is missing, and both fall back to their defaults.
  home.Write("ini/d100.ini", "[0]\r\nAKTIVE=5\r\nMIN=abc\r\n");
  const ShownLimits shown = ReadShownLimits(Limits(), 0, ',');
  EXPECT_FALSE(shown.active.has_value());
  EXPECT_EQ(shown.minimum, "-99999");
  EXPECT_EQ(shown.maximum, "99999");
}

TEST_F(WarningLimitFileTest, UnwritableFileRaisesTheWriteError) {
  std::filesystem::remove_all(home / "ini");
  // A plain file named ini takes the folder's place, so d100.ini cannot be created under it. The
  // IniFile is built outside EXPECT_THROW, so the error has to come from the save.
  home.Write("ini", "a file where the folder should be");
  IniFile limits = Limits();
  EXPECT_THROW(SaveWarningLimits(limits, 0, true, "1", "2", ','), PlatformError);
}

}  // namespace
}  // namespace kovir
