/*
 * Checks how the start-up settings move between an ini file, a settings store and a
 * StartupSettings value, and which captions go with each stored adapter number. The fixture tests
 * work in a temporary folder and open the ini and the store from paths inside it, so opening them
 * again after a save shows what reached the disk. The read tests follow the order ini, then
 * fallback key, then default; the save tests follow the order ini, then store, and cover an ini
 * that cannot be written. The caption tests need no folder.
 */
#include "diagnostics/engine/startup_settings.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

class StartupSettingsTest : public ::testing::Test {
 protected:
  IniFile SetupIni() const { return IniFile(home / "ini/setup.ini"); }
  SettingsStore Store() const { return SettingsStore(home / "config/registry.ini"); }

  // GoogleTest builds a new fixture object for each test, so no test finds files that another one
  // left.
  TempFolder home;
};

TEST_F(StartupSettingsTest, FirstStartWithNothingStoredUsesTheDefaults) {
  SettingsStore store = Store();
  const StartupSettings settings = ReadStartupSettings(SetupIni(), store);
  // The one numeric default here that is not 0. A default StartupSettings saved to a bare folder
  // gives the same 100.
  EXPECT_EQ(settings.ecuType, 100);
  EXPECT_EQ(settings.userEcuIndex, 0);
  EXPECT_EQ(settings.portName, "");
  EXPECT_EQ(settings.adapterType, AdapterKind::KLine);
  EXPECT_EQ(settings.longKeepAlive, 0);
  EXPECT_EQ(settings.elmVariant, 0);
}

TEST_F(StartupSettingsTest, IniValuesWinAndMinusOneOrEmptyFallsBackToTheStore) {
  home.Write("ini/setup.ini",
             "[SETUP]\r\nTYPE_BLOK=-1\r\nCOM_NAME=\r\nTYPE_ADAPTER=2\r\nTIMES_ON=1\r\n");
  SettingsStore store = Store();
  const std::string fallback = std::string(FallbackSettingsKey) + "\\SETUP";
  store.WriteInteger(fallback, "TYPE_BLOK", 1600);
  store.WriteString(fallback, "COM_NAME", "ttyUSB1");
  // Differs from the 2 in the ini on purpose: reading Elm327 below proves that a usable ini value
  // hides the stored one.
  store.WriteInteger(fallback, "TYPE_ADAPTER", 1);
  // The ini has no TYPE_ELM327, so this text is what the read finds for a number. It must end as
  // the default 0, not as an error.
  store.WriteString(fallback, "TYPE_ELM327", "not a number");
  const StartupSettings settings = ReadStartupSettings(SetupIni(), store);
  EXPECT_EQ(settings.ecuType, 1600);
  EXPECT_EQ(settings.portName, "ttyUSB1");
  EXPECT_EQ(settings.adapterType, AdapterKind::Elm327);
  EXPECT_EQ(settings.longKeepAlive, 1) << "honoured although nothing writes it";
  EXPECT_EQ(settings.elmVariant, 0);
}

TEST_F(StartupSettingsTest, UserEcuIndexOutsideTheListIsNotUsed) {
  // 101 is the first number above the range and -7 lies below it. The 100 further down is the last
  // one accepted, which matches the rows 0..100 of the user ECU list.
  for (const char* stored : {"101", "-7", "100000"}) {
    home.Write("ini/setup.ini", std::string("[SETUP]\r\nTYPE_USER_BLOK=") + stored + "\r\n");
    SettingsStore store = Store();
    EXPECT_EQ(ReadStartupSettings(SetupIni(), store).userEcuIndex, 0) << stored;
  }
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_USER_BLOK=100\r\n");
  SettingsStore store = Store();
  EXPECT_EQ(ReadStartupSettings(SetupIni(), store).userEcuIndex, 100);
}

TEST_F(StartupSettingsTest, ClosingWritesFourKeysToTheIniAndTheStoreWithTheVersion) {
  // The comment line, the TIMES_ON key and the second section are there to show that a save
  // changes single keys and does not rebuild the file.
  home.Write("ini/setup.ini", "; kept\r\n[SETUP]\r\nTIMES_ON=1\r\n[OTHER]\r\nX=1\r\n");
  IniFile ini = SetupIni();
  SettingsStore store = Store();
  StartupSettings settings;
  settings.ecuType = 1540;
  settings.userEcuIndex = 2;
  settings.portName = "ttyUSB0";
  settings.adapterType = AdapterKind::Pln;
  settings.longKeepAlive = 1;
  // Set to a value other than the default, so that a save writing it would add a fifth key to the
  // section list checked below.
  settings.elmVariant = 1;
  SaveStartupSettings(ini, store, settings);

  const IniFile written = SetupIni();
  // The key that was already there stays first and the four saved ones follow in the order they
  // are written.
  EXPECT_EQ(written.ReadSection("SETUP"), (std::vector<std::string>{
                                              "TIMES_ON", "TYPE_BLOK", "TYPE_USER_BLOK",
                                              "COM_NAME", "TYPE_ADAPTER"}));
  EXPECT_EQ(written.ReadInteger("SETUP", "TYPE_BLOK", 0), 1540);
  EXPECT_EQ(written.ReadString("SETUP", "COM_NAME", ""), "ttyUSB0");
  EXPECT_EQ(written.ReadInteger("OTHER", "X", 0), 1);
  EXPECT_NE(testing::TempFolder::Read(home / "ini/setup.ini").find("; kept"), std::string::npos);

  const SettingsStore reread = Store();
  const std::string key = std::string(ProgramSettingsKey) + "\\SETUP";
  EXPECT_EQ(reread.ReadInteger(key, "TYPE_BLOK"), 1540);
  EXPECT_EQ(reread.ReadInteger(key, "TYPE_USER_BLOK"), 2);
  EXPECT_EQ(reread.ReadString(key, "COM_NAME"), "ttyUSB0");
  EXPECT_EQ(reread.ReadInteger(key, "TYPE_ADAPTER"), 1);
  EXPECT_EQ(reread.ReadInteger(std::string(ProgramSettingsKey) + "\\VERSIA", "VERSIA"), 20);
  EXPECT_FALSE(reread.ReadInteger(key, "TIMES_ON").has_value());
  // The fallback key is a source for reading only: a save must not fill it.
  EXPECT_FALSE(reread.ReadInteger(std::string(FallbackSettingsKey) + "\\SETUP", "TYPE_BLOK"));
}

TEST_F(StartupSettingsTest, UnwritableIniStopsTheSaveBeforeTheStore) {
  // The folder does not exist, so the ini cannot be created and the save fails at its first step.
  IniFile ini(home / "missing-folder/setup.ini");
  SettingsStore store = Store();
  try {
    SaveStartupSettings(ini, store, StartupSettings{});
    FAIL();
  } catch (const PlatformError& error) {
    // rfind with position 0 tests for a prefix; the path and the reason after it are left
    // unchecked here.
    EXPECT_EQ(std::string(error.what()).rfind("Не удается записать файл ", 0), 0u);
  }
  // A version found in a newly opened store would mean the store was written although the ini was
  // not.
  EXPECT_FALSE(Store().ReadInteger(std::string(ProgramSettingsKey) + "\\VERSIA", "VERSIA"));
}

// A first start on a bare program folder: the settings of the run can be saved at close.
TEST_F(StartupSettingsTest, WritableFoldersAreMadeAndTheDataFoldersAreNot) {
  CreateWritableFolders(home.Path());
  EXPECT_TRUE(std::filesystem::is_directory(home / "ini"));
  EXPECT_TRUE(std::filesystem::is_directory(home / "LOG"));
  EXPECT_FALSE(std::filesystem::exists(home / "DATA_ECU"));
  EXPECT_FALSE(std::filesystem::exists(home / "USER_ECU"));
  IniFile ini = SetupIni();
  SettingsStore store = Store();
  // Works because the ini folder now exists; the same call throws when the folder is missing.
  EXPECT_NO_THROW(SaveStartupSettings(ini, store, StartupSettings{}));
  EXPECT_EQ(SetupIni().ReadInteger("SETUP", "TYPE_BLOK", 0), 100);
}

TEST_F(StartupSettingsTest, FileInPlaceOfAFolderIsLeftAloneAndTheSaveNamesTheFile) {
  // A plain file takes the name of the folder. Creating the folders must neither replace it nor
  // throw; the trouble shows at the save.
  home.Write("ini", "the user's file");
  home.Write("LOG/old.log", "kept");
  CreateWritableFolders(home.Path());
  EXPECT_EQ(TempFolder::Read(home / "ini"), "the user's file");
  EXPECT_EQ(TempFolder::Read(home / "LOG/old.log"), "kept");
  IniFile ini = SetupIni();
  SettingsStore store = Store();
  try {
    SaveStartupSettings(ini, store, StartupSettings{});
    FAIL() << "saved into a file";
  } catch (const PlatformError& error) {
    // The reason is "path not found" although "ini" exists, since a path cannot lead through a
    // plain file.
    EXPECT_EQ(std::string(error.what()),
              "Не удается записать файл " + (home / "ini/setup.ini").string() + "\nПуть не найден");
  }
}

TEST_F(StartupSettingsTest, AdapterDialogPreselection) {
  SettingsStore store = Store();
  EXPECT_EQ(PreselectedAdapterType(SetupIni(), store), 0);
  store.WriteInteger(std::string(AdapterFallbackKey) + "\\SETUP", "TYPE_ADAPTER", 2);
  EXPECT_EQ(PreselectedAdapterType(SetupIni(), store), 2);
  // The store still holds 2, so getting 1 shows that the ini is asked first.
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_ADAPTER=1\r\n");
  EXPECT_EQ(PreselectedAdapterType(SetupIni(), store), 1);
}

TEST(AdapterCaptions, OneCaptionPairPerAdapterKind) {
  EXPECT_EQ(AdapterCaptionsFor(AdapterKindFromStored(0)).menuCaption, "Адаптер: К-линия");
  EXPECT_EQ(AdapterCaptionsFor(AdapterKindFromStored(0)).statusCaption, "К-линия");
  EXPECT_EQ(AdapterCaptionsFor(AdapterKindFromStored(1)).menuCaption, "Адаптер: \"КОВИР ПЛН-мини/ПЛН-Экспресс\"");
  EXPECT_EQ(AdapterCaptionsFor(AdapterKindFromStored(1)).statusCaption, "ПЛН");
  EXPECT_EQ(AdapterCaptionsFor(AdapterKindFromStored(2)).menuCaption, "Адаптер: ELM327");
  // A stored number outside 0..2 is no error: it converts to a kind without captions, and both
  // texts come out empty.
  EXPECT_TRUE(AdapterCaptionsFor(AdapterKindFromStored(5)).menuCaption.empty());
  EXPECT_TRUE(AdapterCaptionsFor(AdapterKindFromStored(-1)).statusCaption.empty());
}

TEST(AdapterCaptions, TheAdapterDialogNamesOnlyThePlnMini) {
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(0)).menuCaption, "Адаптер: К-линия");
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(0)).statusCaption, "К-линия");
  // The stored number 1 gives two adapter names in AdapterCaptionsFor but a single one here, so
  // the two functions cannot share one table.
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(1)).menuCaption, "Адаптер: \"КОВИР ПЛН-мини\"");
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(1)).statusCaption, "ПЛН-мини");
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(2)).menuCaption, "Адаптер: ELM327");
  EXPECT_EQ(ChosenAdapterCaptionsFor(AdapterKindFromStored(2)).statusCaption, "ELM327");
  EXPECT_TRUE(ChosenAdapterCaptionsFor(AdapterKindFromStored(3)).menuCaption.empty());
  EXPECT_TRUE(ChosenAdapterCaptionsFor(AdapterKindFromStored(-1)).statusCaption.empty());
}

}  // namespace
}  // namespace kovir
