/*
 * Runs the choice of an ECU type against real files in a temporary folder and checks what ends up
 * in a SelectedEcu. A test writes parameter rows, trouble code texts, ini files or user ECU lists,
 * then calls ChooseEcu or StartUpSelection and looks at the type, row count, tables and ticks left
 * behind. For the user-defined ECU, ChooseNode has to run before ChooseEcu, because it reads the
 * list that the chooser's item number is looked up in. Several tests choose twice on the same
 * object, since what a second choice keeps or replaces of the first is the point.
 */
#include "diagnostics/engine/ecu_selection.h"

#include <gtest/gtest.h>

#include "diagnostics/engine/ecu_profile.h"
#include "platform/cp1251.h"
#include "platform/platform_error.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::ParamRecordBytes;
using testing::TempFolder;

// Lines ended by LF ended by CR LF instead.
std::string WithCrLf(const std::string& text) {
  std::string crLf;
  // The text passed in must have bare LF ends: a line already ended by CR LF would come out with
  // CR CR LF.
  for (const char c : text) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crLf;
}

// Each test gets its own folder and a default SelectedEcu, so no test sees another's files or
// selection.
class EcuSelectionTest : public ::testing::Test {
 protected:
  // ChooseEcu writes paramon.ini into this folder for rows that have no key, and that write fails
  // when the folder is missing.
  EcuSelectionTest() { std::filesystem::create_directories(home / "ini"); }

  // A data set of `rows` records named "<prefix> 0", "<prefix> 1", ...
  void WriteDataFiles(std::int32_t type, int rows, const std::string& prefix) {
    // Rows carry their number in the name, so a check of one row tells both which data set it came
    // from and that it sits in the right place: prefix "Jan" with 88 rows ends at "Jan 87".
    std::string rec;
    for (int r = 0; r < rows; ++r) {
      rec += ParamRecordBytes({prefix + " " + std::to_string(r), 0, "", "", 0, 0, "2101"});
    }
    home.Write("DATA_ECU/" + std::to_string(type) + ".rec", rec);
    home.Write("DATA_ECU/" + std::to_string(type) + ".err", "0100 " + prefix + "\r\n");
  }

  TempFolder home;
  SelectedEcu selected;
};

TEST_F(EcuSelectionTest, NodeWithoutTypeSelectsNothing) {
  // Type 0 returns before any profile or file is looked up, so the test needs no data files.
  EXPECT_EQ(ChooseEcu(selected, home.Path(), 0, -1, ','), SelectionOutcome::NothingSelected);
  EXPECT_EQ(selected.ecuType, 0);
}

TEST_F(EcuSelectionTest, MissingParamonTicksEveryRowAndWritesOneKeyPerRow) {
  WriteDataFiles(100, 88, "Jan");
  // Set beforehand so that the check below proves the choice clears it; the default is already
  // false.
  selected.chartChoiceActive = true;
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(selected.paramCount, 88);
  EXPECT_FALSE(selected.chartChoiceActive);
  EXPECT_EQ(selected.params[87].name, "Jan 87");
  EXPECT_EQ(selected.dtcTexts, (DtcTextTable{"0100 Jan"}));
  for (int row = 0; row < 88; ++row) EXPECT_TRUE(selected.params[row].selected) << row;
  // Opened anew from disk, so the 88 keys counted here were really written and not just held by
  // ChooseEcu's own IniFile.
  const IniFile paramon(home / "ini/paramon.ini");
  EXPECT_EQ(paramon.ReadSection("100").size(), 88u);
  EXPECT_EQ(paramon.ReadInteger("100", "87", -1), 1);
}

TEST_F(EcuSelectionTest, ParamonValuesUntickTickOrLeaveRows) {
  WriteDataFiles(100, 88, "Jan");
  // Loading ticks all 88 rows first, and these keys are applied on top. Only 0 and 1 set a tick; 2
  // changes nothing, while x reads as the default -1 and so joins rows 4 to 87 in the keys to be
  // written as 1.
  home.Write("ini/paramon.ini", "[100]\r\n0=0\r\n1=1\r\n2=2\r\n3=x\r\n");
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  EXPECT_FALSE(selected.params[0].selected);
  EXPECT_TRUE(selected.params[1].selected);
  EXPECT_TRUE(selected.params[2].selected) << "2 leaves the row ticked as the list set it";
  EXPECT_TRUE(selected.params[3].selected) << "a value that is no number counts as missing";
}

TEST_F(EcuSelectionTest, WarningLimitsWithoutASectionGetTheDefaults) {
  WriteDataFiles(100, 88, "Jan");
  // Only row 1 has a section, so row 0 shows the defaults. The comma in 0,5 is understood because
  // ChooseEcu is given ',' as the decimal separator.
  home.Write("ini/d100.ini", "[1]\r\nAKTIVE=1\r\nMIN=0,5\r\nMAX=4500\r\n");
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  // The missing flag is read as -1 and cut to a byte: -1 & 0xFF = 255.
  EXPECT_EQ(selected.tolerances[0].active, 255);
  EXPECT_EQ(selected.tolerances[0].minimum, -99999);
  EXPECT_EQ(selected.tolerances[0].maximum, 99999);
  EXPECT_EQ(selected.tolerances[1].active, 1);
  EXPECT_EQ(selected.tolerances[1].minimum, 0.5L);
  EXPECT_EQ(selected.tolerances[1].maximum, 4500);
}

// A type whose files fail to load must not show its texts beside the rows of the type before.
TEST_F(EcuSelectionTest, FailedLoadLeavesThePreviousSelectionWhollyInForce) {
  WriteDataFiles(100, 88, "Jan");
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  // With the texts present and only the .rec missing, the load fails halfway. ReadForType gathers
  // everything in a PendingLoad before PutInForce touches the selection, so the texts already read
  // are dropped with it.
  home.Write("DATA_ECU/101.err", "0100 only the texts\r\n");
  try {
    ChooseEcu(selected, home.Path(), 101, -1, ',');
    // Reached only if nothing was thrown; FAIL also leaves the test, so the checks below never run
    // on a selection that wrongly succeeded.
    FAIL() << "101.rec is missing";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Файл не найден\n" + (home / "DATA_ECU/101.rec").string());
  }
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(selected.paramCount, 88);
  EXPECT_EQ(selected.profile.ecuCaption, "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  EXPECT_EQ(selected.dtcTexts, (DtcTextTable{"0100 Jan"}));
  EXPECT_EQ(selected.params[0].name, "Jan 0");
}

// 101.rec holds 40 records and part of a 41st: the type has those 40 rows, and none of the 88
// rows of type 100 is left behind to be polled or shown.
TEST_F(EcuSelectionTest, ShorterParamFileLeavesNoRowOfThePreviousType) {
  WriteDataFiles(100, 88, "Jan");
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  WriteDataFiles(101, 40, "Short");
  // The 100 extra bytes are too few for a record: they must give one warning and no 41st row.
  home.Write("DATA_ECU/101.rec", TempFolder::Read(home / "DATA_ECU/101.rec") + std::string(100, 'x'));
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 101, -1, ','), SelectionOutcome::Loaded);
  EXPECT_EQ(selected.paramCount, 40);
  EXPECT_EQ(selected.params[39].name, "Short 39");
  // Checked to the end of the table, not just to row 87, because the load has to replace the whole
  // table and tick only the rows below paramCount.
  for (std::size_t row = 40; row < ParamTableSize; ++row) {
    EXPECT_EQ(selected.params[row].name, "") << row;
    EXPECT_EQ(selected.params[row].request, "") << row;
    EXPECT_FALSE(selected.params[row].selected) << row;
  }
  ASSERT_EQ(selected.loadWarnings.size(), 1u);
  EXPECT_NE(selected.loadWarnings[0].find("101.rec"), std::string::npos);
}

TEST_F(EcuSelectionTest, AutodetectionTypeLoadsNothing) {
  WriteDataFiles(100, 88, "Jan");
  ASSERT_EQ(ChooseEcu(selected, home.Path(), 100, -1, ','), SelectionOutcome::Loaded);
  EXPECT_EQ(ChooseEcu(selected, home.Path(), 117, -1, ','), SelectionOutcome::Autodetect);
  EXPECT_EQ(selected.ecuType, 117);
  EXPECT_EQ(selected.paramCount, 0);
  EXPECT_EQ(selected.profile.autodetectMode, 1);
  // The old rows and texts stay in the tables, since PutInForce returns before it applies data
  // files. The row count of 0 is what keeps them out of use.
  EXPECT_EQ(selected.params[0].name, "Jan 0");
  EXPECT_EQ(selected.dtcTexts, (DtcTextTable{"0100 Jan"}));
}

TEST_F(EcuSelectionTest, UnwritableParamonStopsAfterTheFilesAreInForce) {
  WriteDataFiles(100, 88, "Jan");
  // Without the folder all 88 keys are missing and cannot be written. The exception leaves
  // ChooseEcu after PutInForce but before the warning limits are read.
  std::filesystem::remove_all(home / "ini");
  EXPECT_THROW(ChooseEcu(selected, home.Path(), 100, -1, ','), PlatformError);
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(selected.params[0].name, "Jan 0");
}

TEST_F(EcuSelectionTest, UserEcuChooserOnlyForAUserNode) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;3;0;;;\r\n");
  ChooseNode(selected, home.Path(), UserDefinedEcuType);
  EXPECT_TRUE(selected.userChooserVisible);
  EXPECT_EQ(selected.userEcus.names, (std::vector<std::string>{"Mine"}));
  // An ordinary node only hides the chooser; the list read for the user node is not cleared.
  ChooseNode(selected, home.Path(), 1540);
  EXPECT_FALSE(selected.userChooserVisible);
}

// A user ECU's text files read as they were written: in UTF-8 (as an editor on Linux writes
// them), with or without the byte order mark, with LF or CR LF, or in code page 1251; its label,
// its chooser's item, its codes and its formulas read the same whichever.
TEST_F(EcuSelectionTest, UserEcuTextFilesReadTheSameInUtf8AndInCodePage1251) {
  const std::string list = "0;Мой блок;16;0;0;0;2;0;18 00 FF 00;14 00 00;\n";
  // The comma in -0,25 must be read as a decimal mark although ReadUserEcuParams is given no
  // separator.
  const std::string formulas = "0;21 01;2;0;-1;-40;0;-1;0;2;6101;\n1;21 01;3;1;-1;0;0;-0,25;0;2;6101;\n";
  const std::string codes = "0115 Датчик температуры охлаждающей жидкости\n0116 Обрыв цепи «ДТОЖ»\n";
  struct Form {
    const char* name;
    std::string (*write)(const std::string& utf8Lf);
  };
  // Three encodings, each with both line ends. The byte order mark lands directly before the index
  // 0 of the first line, where it would spoil that field if it were not skipped.
  const std::vector<Form> forms = {
      {"UTF-8, LF", [](const std::string& t) { return t; }},
      {"UTF-8, CR LF", [](const std::string& t) { return WithCrLf(t); }},
      {"UTF-8 with its mark, LF", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"UTF-8 with its mark, CR LF",
       [](const std::string& t) { return "\xEF\xBB\xBF" + WithCrLf(t); }},
      {"code page 1251, CR LF", [](const std::string& t) { return Utf8ToCp1251(WithCrLf(t)); }},
      {"code page 1251, LF", [](const std::string& t) { return Utf8ToCp1251(t); }},
  };
  // Written once, outside the loop, because the .rec holds binary records and does not vary with
  // the text form.
  home.Write("USER_ECU/0.rec", ParamRecordBytes({"Температура ОЖ", 0, "TOJ", "°C", 150, -40, ""}) +
                                  ParamRecordBytes({"Обороты двигателя", 0, "N", "об/мин", 8000, 0, ""}));
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    home.Write("USER_ECU/list.txt", form.write(list));
    home.Write("USER_ECU/0.dt", form.write(formulas));
    home.Write("USER_ECU/0.err", form.write(codes));
    // A fresh selection for each form, so values left from the form before cannot make a check
    // pass.
    SelectedEcu chosen;
    ChooseNode(chosen, home.Path(), UserDefinedEcuType);
    ASSERT_EQ(ChooseEcu(chosen, home.Path(), UserDefinedEcuType, 0, ','), SelectionOutcome::Loaded);
    EXPECT_EQ(chosen.userEcus.names, (std::vector<std::string>{"Мой блок"}));
    EXPECT_EQ(chosen.profile.ecuCaption, "ЭБУ: Пользовательский блок - Мой блок");
    EXPECT_EQ(chosen.dtcTexts, (DtcTextTable{"0115 Датчик температуры охлаждающей жидкости",
                                             "0116 Обрыв цепи «ДТОЖ»"}));
    EXPECT_EQ(chosen.paramCount, 2);
    EXPECT_EQ(chosen.userEcuParams[0].row, 0);
    EXPECT_EQ(chosen.userEcuParams[0].k2, -40.0);
    EXPECT_EQ(chosen.userEcuParams[1].k4, -0.25);
    EXPECT_EQ(chosen.userEcuParams[1].prefix, "6101");
    EXPECT_EQ(chosen.params[1].name, "Обороты двигателя");
  }
}

TEST_F(EcuSelectionTest, UserEcuLoadsItsFormulaAndDataFiles) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;3;0;;;\r\n");
  home.Write("USER_ECU/0.dt", "0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n");
  home.Write("USER_ECU/0.err", "0100 A\r\n");
  home.Write("USER_ECU/0.rec", ParamRecordBytes({"U0", 0, "", "", 0, 0, "2101"}) +
                                  ParamRecordBytes({"U1", 0, "", "", 0, 0, "2101"}) +
                                  ParamRecordBytes({"U2", 0, "", "", 0, 0, "2101"}));
  ChooseNode(selected, home.Path(), UserDefinedEcuType);
  // The list has one item, so 5 is out of range and is turned down before any file is read.
  EXPECT_EQ(ChooseEcu(selected, home.Path(), UserDefinedEcuType, 5, ','), SelectionOutcome::NothingSelected)
      << "no such user ECU";
  ASSERT_EQ(ChooseEcu(selected, home.Path(), UserDefinedEcuType, 0, ','), SelectionOutcome::Loaded);
  // The count comes from the list entry, limited by the records in the .rec; the single formula
  // line in the .dt does not lower it.
  EXPECT_EQ(selected.paramCount, 3);
  EXPECT_EQ(selected.userEcuParams[0].prefix, "6101");
  EXPECT_EQ(selected.params[0].name, "U0");
  EXPECT_EQ(selected.profile.ecuCaption, "ЭБУ: Пользовательский блок - Mine");
}

// A bad line of list.txt makes no item, so the second item is the line of index 7, not 1.
TEST_F(EcuSelectionTest, UserEcuItemOpensTheIndexItsLineGives) {
  home.Write("USER_ECU/list.txt", "3;First;16;0;0;0;1;0;;;\r\nbad line\r\n7;Second;17;0;0;0;2;0;;;\r\n");
  // Files exist only under 3 and 7, so taking the item number for the index would look for files
  // that are not there.
  for (const int index : {3, 7}) {
    home.Write("USER_ECU/" + std::to_string(index) + ".dt", "0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n");
    home.Write("USER_ECU/" + std::to_string(index) + ".err", "0100 A\r\n");
    home.Write("USER_ECU/" + std::to_string(index) + ".rec",
               ParamRecordBytes({"U" + std::to_string(index), 0, "", "", 0, 0, "2101"}) +
                   ParamRecordBytes({"second", 0, "", "", 0, 0, "2101"}));
  }
  ChooseNode(selected, home.Path(), UserDefinedEcuType);
  ASSERT_EQ(selected.userEcus.names, (std::vector<std::string>{"First", "Second"}));
  ASSERT_EQ(ChooseEcu(selected, home.Path(), UserDefinedEcuType, 1, ','), SelectionOutcome::Loaded);
  EXPECT_EQ(selected.userEcuIndex, 7);
  EXPECT_EQ(selected.paramCount, 2);
  EXPECT_EQ(selected.params[0].name, "U7");
  // Works without another ChooseNode, because loading a user ECU leaves the list in place.
  ASSERT_EQ(ChooseEcu(selected, home.Path(), UserDefinedEcuType, 0, ','), SelectionOutcome::Loaded);
  EXPECT_EQ(selected.userEcuIndex, 3);
  EXPECT_EQ(selected.params[0].name, "U3");
}

TEST_F(EcuSelectionTest, StartUpLoadsTheStoredType) {
  WriteDataFiles(100, 88, "Jan");
  // Default settings name type 100, and a folder without list.txt adds no message. Ticks come from
  // the load itself, as start-up does not read paramon.ini.
  const auto messages = StartUpSelection(selected, home.Path(), StartupSettings{});
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(selected.paramCount, 88);
  EXPECT_EQ(selected.params[0].name, "Jan 0");
  EXPECT_TRUE(selected.params[0].selected);
}

TEST_F(EcuSelectionTest, StartUpWithMissingFilesReportsAndKeepsNoRows) {
  home.Write("USER_ECU/list.txt", "bad line\r\n");
  StartupSettings settings;
  settings.ecuType = 1600;
  const auto messages = StartUpSelection(selected, home.Path(), settings);
  // The list's warning comes first and the load failure after it; the failure is returned as text,
  // not thrown.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("list.txt"), std::string::npos);
  // The folder DATA_ECU itself was never made here, hence a path not found; the earlier test has
  // the folder and lacks just the file.
  EXPECT_EQ(messages[1], "Путь не найден\n" + (home / "DATA_ECU/1600.err").string());
  EXPECT_EQ(selected.ecuType, 1600);
  EXPECT_EQ(selected.paramCount, 0);
}

TEST_F(EcuSelectionTest, StartUpInAutodetectionLoadsNothing) {
  StartupSettings settings;
  settings.ecuType = 117;
  // No data files exist for 117, so an attempt to load them would show up as a message.
  EXPECT_TRUE(StartUpSelection(selected, home.Path(), settings).empty());
  EXPECT_EQ(selected.profile.autodetectMode, 1);
}

}  // namespace
}  // namespace kovir
