#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kovir {
namespace {

// Sets KOVIR_HOME for one test and puts the previous value back afterwards.
class ProgramHome {
 public:
  explicit ProgramHome(const char* value) {
    if (const char* previous = std::getenv("KOVIR_HOME")) previous_ = previous;
    if (value != nullptr) {
      setenv("KOVIR_HOME", value, 1);
    } else {
      unsetenv("KOVIR_HOME");
    }
  }
  ~ProgramHome() {
    if (previous_) {
      setenv("KOVIR_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("KOVIR_HOME");
    }
  }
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

TEST(ProgramFolder, BarePortNamesGetTheDeviceFolder) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"ttyS1", "/dev/ttyS1"},
      {"/dev/pts/3", "/dev/pts/3"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"", ""},
      {"COM1", "/dev/COM1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialDevicePath(c.name), c.expected) << "port '" << c.name << "'";
  }
}

}  // namespace
}  // namespace kovir
