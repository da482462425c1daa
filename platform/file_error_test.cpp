#include "platform/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/temp_folder.h"

namespace kovir {
namespace {

TEST(FileError, ErrnoValuesReadAsThePlatformTexts) {
  testing::TempFolder folder;
  struct Case {
    int errorNumber;
    std::filesystem::path path;
    std::string expected;
  };
  const Case cases[] = {
      {ENOENT, folder / "setup.ini", "File not found"},
      {ENOENT, folder / "ini" / "setup.ini", "Path not found"},
      {ENOENT, "", "File not found"},
      {ENOENT, "setup.ini", "File not found"},  // in the working folder, which exists
      {ENOTDIR, folder / "setup.ini" / "x", "Path not found"},
      {EACCES, folder / "setup.ini", "File access denied"},
      {EPERM, folder / "setup.ini", "File access denied"},
      {EROFS, folder / "setup.ini", "File access denied"},
      {EISDIR, folder.Path(), "File access denied"},
      {EMFILE, "", "Too many open files"},
      {ENFILE, "", "Too many open files"},
      {ENOSPC, "", "Disk full"},
      {EDQUOT, "", "Disk full"},
      {EIO, folder / "setup.ini", "I/O error " + std::to_string(EIO)},
      {0, "", "I/O error 0"},
      {-7, "", "I/O error -7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorText(c.errorNumber, c.path), c.expected)
        << "errno " << c.errorNumber << " for '" << c.path.string() << "'";
  }
}

TEST(FileError, MissingFileInAFileInsteadOfAFolderIsAMissingPath) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder.Write("LOG", "not a folder");
  EXPECT_EQ(FileErrorText(ENOENT, file / "session.log"), "Path not found");
}

TEST(FileError, MessageKeepsThePlatformTextAndNamesTheFullPathOnTheNextLine) {
  testing::TempFolder folder;
  EXPECT_EQ(FileErrorMessage(ENOENT, folder / "DATA_ECU" / "100.err"),
            "Path not found\n" + (folder / "DATA_ECU" / "100.err").string());
  EXPECT_EQ(FileErrorMessage(ENOENT, folder / "100.err"),
            "File not found\n" + (folder / "100.err").string());
  EXPECT_EQ(FileErrorMessage("Read beyond end of file", folder / "a" / ".." / "rec.apm"),
            "Read beyond end of file\n" + (folder / "rec.apm").string());
  // A path relative to the working folder is shown as the full path the user can look for.
  EXPECT_EQ(FileErrorMessage(ENOSPC, "LOG/x.log"),
            "Disk full\n" + (std::filesystem::current_path() / "LOG/x.log").string());
}

TEST(FileError, PortMessageGivesTheReasonThenTheDevice) {
  EXPECT_EQ(PortErrorMessage("No such file or directory", "/dev/ttyUSB7"),
            "No such file or directory\n/dev/ttyUSB7");
}

TEST(FileError, UnableToWriteNamesThePath) {
  EXPECT_EQ(UnableToWriteText("ini/setup.ini"), "Unable to write to ini/setup.ini");
  EXPECT_EQ(UnableToWriteText("/home/user/.config/kovir/registry.ini"),
            "Unable to write to /home/user/.config/kovir/registry.ini");
  EXPECT_EQ(UnableToWriteText(""), "Unable to write to ");
}

}  // namespace
}  // namespace kovir
