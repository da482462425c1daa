#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

TEST(FileBytes, ReadsEveryByteOrRaisesTheFileError) {
  testing::TempFolder folder;
  const std::string bytes("a\0\r\n\xff", 5);
  EXPECT_EQ(ReadFileBytes(folder.Write("data.bin", bytes)), bytes);
  struct Case {
    std::filesystem::path file;
    const char* text;
  };
  for (const Case& c : {Case{folder / "missing.rec", "File not found"},
                        Case{folder / "no-folder/missing.rec", "Path not found"},
                        Case{folder.Path(), "File access denied"}}) {
    try {
      ReadFileBytes(c.file);
      ADD_FAILURE() << c.file;
    } catch (const PlatformError& error) {
      // The platform's text, then the file the user must look at.
      EXPECT_EQ(error.what(), c.text + ("\n" + c.file.lexically_normal().string())) << c.file;
    }
  }
}

TEST(FileBytes, CopyReplacesTheTargetAndLeavesNoTemporaryFile) {
  testing::TempFolder folder;
  const auto source = folder.Write("rec_anz.tmp", std::string("\x01\x00\xff", 3));
  const auto target = folder.Write("saved.akd", "older and longer content");
  CopyFileReplacing(source, target);
  EXPECT_EQ(testing::TempFolder::Read(target), std::string("\x01\x00\xff", 3));
  folder.Write("rec_anz.tmp", "second");
  CopyFileReplacing(source, target);
  EXPECT_EQ(testing::TempFolder::Read(target), "second");
  EXPECT_FALSE(std::filesystem::exists(folder / "saved.akd.part"));
}

TEST(FileBytes, FailedCopyLeavesAnExistingTargetWhole) {
  testing::TempFolder folder;
  const auto target = folder.Write("saved.akd", "keep me");
  EXPECT_THROW(CopyFileReplacing(folder / "missing.tmp", target), PlatformError);
  EXPECT_EQ(testing::TempFolder::Read(target), "keep me");
  EXPECT_THROW(WriteFileBytesReplacing(folder / "no-folder/x.akd", "x"), PlatformError);
  std::filesystem::create_directories(folder / "folder.akd");
  EXPECT_THROW(WriteFileBytesReplacing(folder / "folder.akd", "x"), PlatformError);
}

TEST(FileBytes, TemporaryFileNeverTakesTheNameOfAnExistingFile) {
  testing::TempFolder folder;
  folder.Write("saved.akd.part", "someone else's");
  WriteFileBytesReplacing(folder / "saved.akd", "new");
  EXPECT_EQ(testing::TempFolder::Read(folder / "saved.akd.part"), "someone else's");
  EXPECT_EQ(testing::TempFolder::Read(folder / "saved.akd"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / "saved.akd.1.part"));
}

}  // namespace
}  // namespace kovir
