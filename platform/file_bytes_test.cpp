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
  for (const Case& c : {Case{folder / "missing.rec", "Файл не найден"},
                        Case{folder / "no-folder/missing.rec", "Путь не найден"},
                        Case{folder.Path(), "Доступ к файлу запрещен"}}) {
    try {
      ReadFileBytes(c.file);
      ADD_FAILURE() << c.file;
    } catch (const PlatformError& error) {
      // The reason, then the file the user must look at.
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

TEST(FileBytes, CopyRefusingExistingMakesANewFileWithEveryByte) {
  testing::TempFolder folder;
  const std::string bytes("\xc2\xf0\xe5\xec\xff;\r\n\0", 9);
  const auto source = folder.Write("record.tmp", bytes);
  CopyFileRefusingExisting(source, folder / "saved.txt");
  EXPECT_EQ(testing::TempFolder::Read(folder / "saved.txt"), bytes);
  EXPECT_EQ(testing::TempFolder::Read(source), bytes);
  CopyFileRefusingExisting(folder.Write("empty.tmp", ""), folder / "empty.txt");
  EXPECT_TRUE(std::filesystem::exists(folder / "empty.txt"));
  EXPECT_EQ(std::filesystem::file_size(folder / "empty.txt"), 0u);
  // Longer than one block of the copy.
  std::string longer;
  for (int i = 0; longer.size() < 200000; ++i) longer += std::to_string(i) + ";\r\n";
  CopyFileRefusingExisting(folder.Write("long.tmp", longer), folder / "long.txt");
  EXPECT_EQ(testing::TempFolder::Read(folder / "long.txt"), longer);
}

TEST(FileBytes, CopyRefusingExistingFailsAndLeavesWhatIsThere) {
  testing::TempFolder folder;
  const auto source = folder.Write("record.tmp", "new lines");
  const auto existing = folder.Write("saved.txt", "the user's file");
  EXPECT_THROW(CopyFileRefusingExisting(source, existing), PlatformError);
  EXPECT_EQ(testing::TempFolder::Read(existing), "the user's file");

  // A link, even one that points nowhere, is a name that is taken; its target is not written.
  const auto pointedTo = folder.Write("pointed.txt", "behind the link");
  std::filesystem::create_symlink(pointedTo, folder / "link.txt");
  std::filesystem::create_symlink(folder / "nowhere.txt", folder / "dangling.txt");
  EXPECT_THROW(CopyFileRefusingExisting(source, folder / "link.txt"), PlatformError);
  EXPECT_THROW(CopyFileRefusingExisting(source, folder / "dangling.txt"), PlatformError);
  EXPECT_EQ(testing::TempFolder::Read(pointedTo), "behind the link");
  EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.txt"));

  std::filesystem::create_directories(folder / "folder.txt");
  EXPECT_THROW(CopyFileRefusingExisting(source, folder / "folder.txt"), PlatformError);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "folder.txt"));

  // No source: nothing is created.
  EXPECT_THROW(CopyFileRefusingExisting(folder / "missing.tmp", folder / "new.txt"), PlatformError);
  EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
  EXPECT_THROW(CopyFileRefusingExisting(source, folder / "no-folder/new.txt"), PlatformError);
}

}  // namespace
}  // namespace kovir
