/*
 * Checks how a program's base folder, the paths below it and a serial port's device path are
 * worked out. The folder tests set KOVIR_HOME through a scoped guard, because the environment is
 * shared by the whole process, and compare results with fixed paths or with the running
 * executable's own folder. The port tests open a pseudo-terminal before each case, so a real
 * terminal device exists without hardware, and turn refusals into text that can be compared.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/temp_folder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace kovir {
namespace {

// Sets KOVIR_HOME for one test and puts the previous value back afterwards.
class ProgramHome {
 public:
  explicit ProgramHome(const char* value) {
    // The value is copied into a string because the pointer from getenv may no longer hold it
    // after setenv or unsetenv.
    if (const char* previous = std::getenv("KOVIR_HOME")) previous_ = previous;
    if (value != nullptr) {
      setenv("KOVIR_HOME", value, 1);
    } else {
      unsetenv("KOVIR_HOME");
    }
  }
  ~ProgramHome() {
    // An empty optional means the variable was not set, which differs from set but empty: the
    // first is unset again, the second is put back as "".
    if (previous_) {
      setenv("KOVIR_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("KOVIR_HOME");
    }
  }
  // A copy would restore the variable a second time, possibly after another test has changed it.
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

 private:
  std::optional<std::string> previous_;
};

std::filesystem::path ExecutableFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

TEST(ProgramFolder, KovirHomeNamesTheFolder) {
  ProgramHome home("/opt/kovir");
  EXPECT_EQ(ProgramFolder(), std::filesystem::path("/opt/kovir"));
}

TEST(ProgramFolder, WithoutKovirHomeTheExecutablesFolderIsUsed) {
  // The cast gives both list elements the type const char*; a bare nullptr beside "" would leave
  // the list's type undeducible.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    ProgramHome home(value);
    EXPECT_EQ(ProgramFolder(), ExecutableFolder()) << (value ? "empty" : "unset");
  }
}

TEST(ProgramFolder, RelativePathsLandBelowTheFolderWithTheirCase) {
  ProgramHome home("/opt/kovir");
  struct Case {
    const char* relative;
    const char* expected;
  };
  // A ".." is dropped and does not remove the name before it: "ini/../../secret" keeps "ini" and
  // gives ini/secret. "..." is an ordinary name and stays.
  const Case cases[] = {
      {"ini\\setup.ini", "/opt/kovir/ini/setup.ini"},
      {"ini/setup.ini", "/opt/kovir/ini/setup.ini"},
      {"DATA_ECU\\Lada/January51.dat", "/opt/kovir/DATA_ECU/Lada/January51.dat"},
      {"USER_ECU", "/opt/kovir/USER_ECU"},
      {"LOG\\", "/opt/kovir/LOG"},
      {"BMP\\\\.\\logo.bmp", "/opt/kovir/BMP/logo.bmp"},
      {"", "/opt/kovir"},
      // Nothing leads out of the program folder.
      {"..\\..\\etc/passwd", "/opt/kovir/etc/passwd"},
      {"ini/../../secret", "/opt/kovir/ini/secret"},
      {"/etc/passwd", "/opt/kovir/etc/passwd"},
      {"\\\\server\\share", "/opt/kovir/server/share"},
      {"..", "/opt/kovir"},
      {"...", "/opt/kovir/..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramPath(c.relative), std::filesystem::path(c.expected))
        << "relative '" << c.relative << "'";
  }
}

TEST(ProgramFolder, PathsFollowTheExecutableWithoutKovirHome) {
  ProgramHome home(nullptr);
  EXPECT_EQ(ProgramPath("ini\\setup.ini"), ExecutableFolder() / "ini" / "setup.ini");
}

// A port name reaches the session only as a terminal device under /dev.
class SerialDevicePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    terminal = testing::PseudoTerminal::Open(error);
    // A fatal failure here makes GoogleTest skip the test body, so the tests may dereference the
    // optional unchecked.
    ASSERT_TRUE(terminal) << error;
  }

  // The message a refused name gives, or "" when the name is accepted.
  static std::string Refusal(const std::string& name) {
    try {
      SerialDevicePath(name);
    } catch (const PlatformError& error) {
      return error.what();
    }
    return "";
  }

  std::optional<testing::PseudoTerminal> terminal;
  testing::TempFolder folder;
};

TEST_F(SerialDevicePathTest, TerminalsUnderDevAreAcceptedByPathOrName) {
  const std::string path = terminal->SlavePath();
  // Must hold before the prefix is cut off below: "/dev/pts/7" leaves "7", from which the other
  // spellings are built.
  ASSERT_TRUE(path.starts_with("/dev/pts/")) << path;
  const std::string number = path.substr(std::string("/dev/pts/").size());
  // A link keeps its own name, as the stable names of USB adapters do.
  const std::string link = (folder / "by-id-adapter").string();
  std::filesystem::create_symlink(path, link);
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {path, path},
      {"pts/" + number, path},
      {"/dev/pts/../pts/" + number, path},
      {"/dev//pts/" + number, path},
      {"/dev/./pts/" + number, path},
      {link, link},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialDevicePath(c.name), c.expected) << "port '" << c.name << "'";
  }
}

TEST_F(SerialDevicePathTest, AnythingButATerminalUnderDevIsRefusedWithItsPath) {
  const std::filesystem::path regular = folder.Write("not-a-port", "text");
  struct Case {
    std::string name;
    std::string expected;
  };
  // The second line of each message shows the path as tried: a relative name gets "/dev/" in
  // front, so "null" becomes /dev/null and an empty name /dev/, while ".." is left unresolved. A
  // device that does not exist has its own first line.
  const Case cases[] = {
      {"/etc/passwd", std::string(NotASerialPortText) + "\n/etc/passwd"},
      {"/dev/../etc/passwd", std::string(NotASerialPortText) + "\n/dev/../etc/passwd"},
      {"../etc/passwd", std::string(NotASerialPortText) + "\n/dev/../etc/passwd"},
      {regular.string(), std::string(NotASerialPortText) + "\n" + regular.string()},
      {"/dev/null", std::string(NotASerialPortText) + "\n/dev/null"},
      {"null", std::string(NotASerialPortText) + "\n/dev/null"},
      {"/dev", std::string(NotASerialPortText) + "\n/dev"},
      {"", std::string(NotASerialPortText) + "\n/dev/"},
      {"ttyKOVIR-none", "Порт не найден\n/dev/ttyKOVIR-none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(c.name), c.expected) << "port '" << c.name << "'";
  }
}

}  // namespace
}  // namespace kovir
