/*
 * Checks how typed port names are translated, where each setting is read from, and what accepting
 * a choice stores, applies or refuses. The tests work on real files in a temporary folder and
 * mostly read results back through newly made objects, so they see what reached the disk. A pseudo
 * terminal stands in for the serial port, because the port check turns away paths that are no
 * terminal.
 */
#include "diagnostics/views/adapter_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

// GoogleTest makes a new fixture for each test, so every test starts with its own folder and
// terminal. The terminal is held as a member to keep its slave path usable for the whole test.
class AdapterChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    terminal = testing::PseudoTerminal::Open(error);
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use terminal
    // without checking it.
    ASSERT_TRUE(terminal) << error;
  }
  // Builds a new object at each call; one made after a save therefore reads the saved file.
  IniFile DialogIni() const { return IniFile(AdapterChoiceFile(home.Path())); }
  SettingsStore Store() const { return SettingsStore(home / "config/registry.ini"); }
  static std::string Key() { return std::string(ProgramSettingsKey) + "\\SETUP"; }

  std::optional<testing::PseudoTerminal> terminal;
  TempFolder home;
};

// Covers both ends of the range, 1 and 256, their neighbours 0 and 257, a sign, empty text and a
// number too big for 32 bits.
TEST(TypedPortName, PortNumbersNameTheBuiltInPortsAndOtherTextStays) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"1", "/dev/ttyS0"},      {"12", "/dev/ttyS11"},        {"256", "/dev/ttyS255"},
      {"0", "0"},               {"257", "257"},               {"ttyUSB0", "ttyUSB0"},
      {"/dev/pts/3", "/dev/pts/3"}, {"-1", "-1"},             {"", ""},
      {"99999999999", "99999999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedPortName(c.typed), c.expected) << "typed '" << c.typed << "'";
  }
}

TEST_F(AdapterChoiceTest, DialogReadsItsOwnFileWithTheStoreAsFallback) {
  {
    // Neither file exists yet, so these are the values a first start shows.
    const AdapterChoice first = ReadAdapterChoice(DialogIni(), Store());
    EXPECT_EQ(first.comName, "");
    EXPECT_EQ(first.adapterType, AdapterKind::KLine);
    EXPECT_EQ(first.elmVariant, 0);
    EXPECT_EQ(first.logFile, 0);
    EXPECT_EQ(first.timesOn, 0);
  }
  // Three ways into the fallback: COM_NAME is empty, TYPE_ADAPTER is -1 and TYPE_ELM327 is
  // missing. TIMES_ON=2 is neither 1 nor a reason to ask the store.
  home.Write("setup.ini",
             "[SETUP]\r\nCOM_NAME=\r\nTYPE_ADAPTER=-1\r\nLOG_FILE=1\r\nTIMES_ON=2\r\n");
  // The main window's file is not the dialog's.
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=/dev/ttyS3\r\nTYPE_ELM327=3\r\n");
  SettingsStore store = Store();
  store.WriteString(Key(), "COM_NAME", "/dev/ttyUSB1");
  store.WriteInteger(Key(), "TYPE_ADAPTER", 2);
  store.WriteInteger(Key(), "TYPE_ELM327", 1);
  // Would turn the box on if the store were consulted for it; the last check expects 0.
  store.WriteInteger(Key(), "TIMES_ON", 1);
  const AdapterChoice choice = ReadAdapterChoice(DialogIni(), store);
  EXPECT_EQ(choice.comName, "/dev/ttyUSB1");
  EXPECT_EQ(choice.adapterType, AdapterKind::Elm327);
  EXPECT_EQ(choice.elmVariant, 1);
  EXPECT_EQ(choice.logFile, 1);
  EXPECT_EQ(choice.timesOn, 0) << "the delay box follows the dialog's file only";
}

TEST_F(AdapterChoiceTest, OkStoresTheTerminalsPathInTheFileAndTheStoreAndApplies) {
  // The adapter kind differs from the KLine that StartupSettings starts with, so the check below
  // proves it was copied.
  AdapterChoice choice{.comIndex = -1, .comName = "", .adapterType = AdapterKind::Pln, .logFile = 0,
                       .timesOn = 1, .elmVariant = 3};
  IniFile ini = DialogIni();
  SettingsStore store = Store();
  StartupSettings settings;
  AcceptAdapterChoice(true, terminal->SlavePath(), choice, ini, store, settings);
  EXPECT_EQ(settings.portName, terminal->SlavePath());
  EXPECT_EQ(settings.adapterType, AdapterKind::Pln);
  EXPECT_EQ(settings.elmVariant, 3);
  EXPECT_EQ(settings.longKeepAlive, 1);
  const IniFile written = DialogIni();
  // Comparing vectors fixes the order of the keys as well as their presence. The store's order
  // further down differs: there TYPE_ELM327 comes before LOG_FILE.
  EXPECT_EQ(written.ReadSection("SETUP"),
            (std::vector<std::string>{"COM", "COM_NAME", "TYPE_ADAPTER", "LOG_FILE", "TIMES_ON",
                                      "TYPE_ELM327"}));
  EXPECT_EQ(written.ReadString("SETUP", "COM_NAME", ""), terminal->SlavePath());
  // The default 0 differs from the expected -1, so a missing key would fail the test.
  EXPECT_EQ(written.ReadInteger("SETUP", "COM", 0), -1);
  EXPECT_EQ(written.ReadInteger("SETUP", "TYPE_ELM327", 0), 3);
  // The store is itself an ini file in UTF-8, with the whole key as section name, so its keys can
  // be listed the same way.
  const IniFile storeFile(home / "config/registry.ini", IniFile::Encoding::Utf8);
  EXPECT_EQ(storeFile.ReadSection(Key()),
            (std::vector<std::string>{"COM", "COM_NAME", "TYPE_ADAPTER", "TYPE_ELM327",
                                      "LOG_FILE", "TIMES_ON"}));
  EXPECT_EQ(Store().ReadString(Key(), "COM_NAME"), terminal->SlavePath());
  // The main window's own setup.ini must not be created by this dialog.
  EXPECT_FALSE(std::filesystem::exists(home / "ini/setup.ini"));
}

TEST_F(AdapterChoiceTest, TextThatIsNoTerminalIsRefusedAndNothingIsStoredOrApplied) {
  const std::string regular = home.Write("notes.txt", "text").string();
  // In turn: a regular file outside /dev, a path that leaves /dev through "..", a file in the
  // test's folder, a device that is no terminal, and empty typed text.
  for (const std::string& typed :
       {std::string("/etc/passwd"), std::string("/dev/../etc/passwd"), regular,
        std::string("/dev/null"), std::string("")}) {
    AdapterChoice choice;
    choice.adapterType = AdapterKind::Elm327;
    IniFile ini = DialogIni();
    SettingsStore store = Store();
    StartupSettings settings;
    // A port set beforehand shows that a refusal keeps the old one and does not blank it.
    settings.portName = "/dev/ttyUSB0";
    EXPECT_THROW(AcceptAdapterChoice(true, typed, choice, ini, store, settings), PlatformError)
        << "typed '" << typed << "'";
    EXPECT_EQ(settings.portName, "/dev/ttyUSB0");
    EXPECT_EQ(settings.adapterType, AdapterKind::KLine);
    EXPECT_EQ(choice.comName, "");
    EXPECT_FALSE(std::filesystem::exists(AdapterChoiceFile(home.Path())));
    EXPECT_FALSE(std::filesystem::exists(home / "config/registry.ini"));
  }
}

// Differs from the refused empty text only in typedByHand being false: an empty list choice is
// accepted and replaces the earlier port.
TEST_F(AdapterChoiceTest, NoPortChosenFromTheListLeavesThePortEmpty) {
  AdapterChoice choice;
  IniFile ini = DialogIni();
  SettingsStore store = Store();
  StartupSettings settings;
  settings.portName = "/dev/ttyUSB0";
  AcceptAdapterChoice(false, "", choice, ini, store, settings);
  EXPECT_EQ(settings.portName, "");
  // "x" would come back if the key were missing, so "" proves it was written empty.
  EXPECT_EQ(DialogIni().ReadString("SETUP", "COM_NAME", "x"), "");
}

TEST_F(AdapterChoiceTest, UnwritableFileStopsBeforeTheStoreAndTheProgram) {
  // A directory at the file's path makes the write fail even for root, whom permission bits would
  // not stop.
  std::filesystem::create_directories(AdapterChoiceFile(home.Path()));  // a folder in its place
  AdapterChoice choice;
  choice.adapterType = AdapterKind::Pln;
  IniFile ini = DialogIni();
  SettingsStore store = Store();
  StartupSettings settings;
  try {
    AcceptAdapterChoice(true, terminal->SlavePath(), choice, ini, store, settings);
    FAIL() << "the choice was saved";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Не удается записать файл " + AdapterChoiceFile(home.Path()).string() +
                  "\nДоступ к файлу запрещен");
  }
  // The settings still hold their initial values, and no store file exists, because the exception
  // left before either was reached.
  EXPECT_EQ(settings.portName, "");
  EXPECT_EQ(settings.adapterType, AdapterKind::KLine);
  EXPECT_FALSE(std::filesystem::exists(home / "config/registry.ini"));
}

}  // namespace
}  // namespace kovir
