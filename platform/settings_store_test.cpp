/*
 * Runs the settings store against real files in temporary folders. Most tests write through one
 * store and read through another opened on the same path, so a value counts as kept only when a
 * fresh object finds it. Where the layout matters, the file's bytes are compared as well. The last
 * test touches no store file: it changes environment variables and compares the default path, with
 * a guard object putting the old values back.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

constexpr const char* SetupKey = "SOFTWARE\\KOVIR_MEV_SOFT\\KOVIR_DIAGNOSTICS\\SETUP";

TEST(SettingsStore, SetupValuesWrittenAreReadBackFromTheReopenedStore) {
  TempFolder folder;
  const auto file = folder / "registry.ini";
  {
    // The inner block destroys this store before the path is opened again, so the checks below go
    // through a fresh object.
    SettingsStore store(file);
    store.CreateKey(SetupKey);
    store.WriteString(SetupKey, "Port", "/dev/ttyUSB0");
    store.WriteInteger(SetupKey, "TYPE_BLOK", 12);
    store.WriteString(SetupKey, "Язык", "Русский");
  }
  const SettingsStore reopened(file);
  // Names are found whatever their case, Cyrillic included, while the file keeps the spelling they
  // were written with: "Port" is found as "PORT".
  EXPECT_TRUE(reopened.KeyExists("software\\kovir_mev_soft\\kovir_diagnostics\\setup"));
  EXPECT_EQ(reopened.ReadString(SetupKey, "PORT"), "/dev/ttyUSB0");
  EXPECT_EQ(reopened.ReadInteger(SetupKey, "type_blok"), 12);
  EXPECT_EQ(reopened.ReadString(SetupKey, "ЯЗЫК"), "Русский");
  // The store is UTF-8 on disk, one section per key path.
  EXPECT_EQ(TempFolder::Read(file),
            "[SOFTWARE\\KOVIR_MEV_SOFT\\KOVIR_DIAGNOSTICS\\SETUP]\r\n"
            "Port=/dev/ttyUSB0\r\n"
            "TYPE_BLOK=12\r\n"
            "Язык=Русский\r\n");
}

TEST(SettingsStore, OpeningAKeyCreatesItEmptyOnce) {
  TempFolder folder;
  SettingsStore store(folder / "registry.ini");
  EXPECT_FALSE(store.KeyExists(SetupKey));
  store.CreateKey(SetupKey);
  EXPECT_TRUE(store.KeyExists(SetupKey));
  // The key reaches the disk at once, as a bare section, while the store is still open.
  EXPECT_EQ(TempFolder::Read(store.Path()),
            "[SOFTWARE\\KOVIR_MEV_SOFT\\KOVIR_DIAGNOSTICS\\SETUP]\r\n");

  store.WriteInteger(SetupKey, "Speed", 10400);
  // Creating a key that exists, here spelled in lower case, must not empty it: Speed still reads
  // 10400.
  store.CreateKey("software\\kovir_mev_soft\\kovir_diagnostics\\setup");
  EXPECT_EQ(SettingsStore(store.Path()).ReadInteger(SetupKey, "Speed"), 10400);
}

TEST(SettingsStore, MissingOrNonNumericValuesGiveNoInteger) {
  TempFolder folder;
  const SettingsStore store(folder.Write("registry.ini",
                                         "[K]\r\n"
                                         "Number=42\r\n"
                                         "Hex=$10\r\n"
                                         "Text=abc\r\n"
                                         "Empty=\r\n"));
  // A leading $ marks hexadecimal, so $10 is 1 * 16 + 0 = 16.
  const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
      {"Number", 42}, {"Hex", 16}, {"Text", std::nullopt}, {"Empty", std::nullopt},
      {"Missing", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(store.ReadInteger("K", name), expected) << name;
  }
  EXPECT_EQ(store.ReadInteger("Missing key", "Number"), std::nullopt);
  // ReadString tells an empty value from a missing one; ReadInteger gives nullopt for both.
  EXPECT_EQ(store.ReadString("K", "Empty"), "");
  EXPECT_EQ(store.ReadString("K", "Missing"), std::nullopt);
}

TEST(SettingsStore, FirstWriteMakesTheFolderOfTheStore) {
  TempFolder folder;
  const auto file = folder / "config" / "kovir" / "registry.ini";
  SettingsStore store(file);
  store.WriteString(SetupKey, "Port", "/dev/ttyS0");
  EXPECT_EQ(SettingsStore(file).ReadString(SetupKey, "Port"), "/dev/ttyS0");

  SettingsStore other(folder / "keys" / "registry.ini");
  // Creating a key, with no value written, must make the folder too.
  other.CreateKey(SetupKey);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "keys" / "registry.ini"));
}

TEST(SettingsStore, StoreThatCannotBeWrittenRaisesUnableToWrite) {
  TempFolder folder;
  // A plain file stands where the path needs a folder, so the write fails whatever rights the user
  // running the test has.
  folder.Write("plain-file", "x");
  const auto file = folder / "plain-file" / "kovir" / "registry.ini";
  SettingsStore store(file);
  EXPECT_THROW(
      {
        try {
          store.WriteInteger(SetupKey, "Speed", 1);
        } catch (const PlatformError& error) {
          EXPECT_EQ(std::string(error.what()), UnableToWriteText(file) + "\nПуть не найден");
          // EXPECT_THROW checks only the type, so the message is compared inside and the error
          // thrown on; without this the outer check would see no exception.
          throw;
        }
      },
      PlatformError);
  // The value that failed to reach the disk must not be readable from the store either.
  EXPECT_EQ(store.ReadInteger(SetupKey, "Speed"), std::nullopt);
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The text is copied before the variable changes, because setenv and unsetenv may invalidate
    // the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // No old value means the variable was unset, which differs from set but empty, so it is
    // removed again.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DefaultPathCase {
  const char* configHome;  // nullptr: unset
  const char* expected;
};

TEST(SettingsStore, DefaultStoreLivesInTheUsersConfigFolder) {
  const ScopedVariable home("HOME", "/home/mechanic");
  const std::vector<DefaultPathCase> cases = {
      {"/tmp/config", "/tmp/config/kovir/registry.ini"},
      {"", "/home/mechanic/.config/kovir/registry.ini"},
      {nullptr, "/home/mechanic/.config/kovir/registry.ini"},
  };
  for (const DefaultPathCase& c : cases) {
    // The guard ends with each pass, so no case sees the value set by the one before.
    const ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(SettingsStore::DefaultPath(), std::filesystem::path(c.expected))
        << (c.configHome ? c.configHome : "(unset)");
  }
}

}  // namespace
}  // namespace kovir
