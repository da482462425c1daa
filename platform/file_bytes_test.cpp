/*
 * Runs the reading, saving, copying and moving functions on real files and compares the bytes on
 * disk and, in several tests, the exact text of the PlatformError raised. Each test works in a
 * TempFolder of its own, so the order of the tests does not matter. The save decisions and the
 * write failures go through both SaveFileBytes and SaveFileCopy. Failure tests also look at what
 * stays behind: the earlier file, a link's target and the temporary name.
 */
#include "platform/file_bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <tuple>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

TEST(FileBytes, ReadsEveryByteOrRaisesTheFileError) {
  testing::TempFolder folder;
  // The length is given because the text holds a zero byte, where a plain literal would end: a, 0,
  // CR, LF and 0xff make 5 bytes.
  const std::string bytes("a\0\r\n\xff", 5);
  EXPECT_EQ(ReadFileBytes(folder.Write("data.bin", bytes)), bytes);
  struct Case {
    std::filesystem::path file;
    const char* text;
  };
  // Opening either missing path fails with ENOENT; FileErrorText tells them apart by asking
  // whether the parent folder exists. The folder itself is caught as EISDIR before any open, and
  // that code shares the access-denied text.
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
  // Here the temporary file cannot be created: open gives ENOENT, and as only EEXIST leads to
  // another name, the first attempt ends the save.
  EXPECT_THROW(WriteFileBytesReplacing(folder / "no-folder/x.akd", "x"), PlatformError);
  std::filesystem::create_directories(folder / "folder.akd");
  EXPECT_THROW(WriteFileBytesReplacing(folder / "folder.akd", "x"), PlatformError);
}

TEST(FileBytes, TemporaryFileNeverTakesTheNameOfAnExistingFile) {
  testing::TempFolder folder;
  folder.Write("saved.akd.part", "someone else's");
  // Exclusive creation of saved.akd.part fails with EEXIST, so the bytes go through
  // saved.akd.1.part, which the rename then turns into saved.akd.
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
  // With an empty source the first read returns 0 and the loop ends at once; the target exists
  // because it was created before the loop.
  CopyFileRefusingExisting(folder.Write("empty.tmp", ""), folder / "empty.txt");
  EXPECT_TRUE(std::filesystem::exists(folder / "empty.txt"));
  EXPECT_EQ(std::filesystem::file_size(folder / "empty.txt"), 0u);
  // Longer than one block of the copy.
  std::string longer;
  // At 65536 bytes a block, 200000 bytes take at least four reads. Each line carries its own
  // number, so a lost, repeated or swapped block changes the content.
  for (int i = 0; longer.size() < 200000; ++i) longer += std::to_string(i) + ";\r\n";
  CopyFileRefusingExisting(folder.Write("long.tmp", longer), folder / "long.txt");
  EXPECT_EQ(testing::TempFolder::Read(folder / "long.txt"), longer);
}

TEST(FileBytes, CopyRefusingExistingFailsAndLeavesWhatIsThere) {
  testing::TempFolder folder;
  const auto source = folder.Write("record.tmp", "new lines");
  const auto existing = folder.Write("saved.txt", "the user's file");
  // The exclusive open fails with EEXIST before the copy reaches the steps that unlink the target
  // on failure, so the user's file is not removed by the cleanup.
  EXPECT_THROW(CopyFileRefusingExisting(source, existing), PlatformError);
  EXPECT_EQ(testing::TempFolder::Read(existing), "the user's file");

  // A link, even one that points nowhere, is a name that is taken; its target is not written.
  const auto pointedTo = folder.Write("pointed.txt", "behind the link");
  std::filesystem::create_symlink(pointedTo, folder / "link.txt");
  std::filesystem::create_symlink(folder / "nowhere.txt", folder / "dangling.txt");
  // O_EXCL does not follow a link in the last part of the path, so both links count as taken
  // names; a copy that followed the second one would create nowhere.txt.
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

// The two ways a save puts a file in place: bytes from memory, or a copy of a file in blocks.
enum class SaveWay { Bytes, Copy };

// Runs one save by the chosen way. For Copy the bytes first go into source.tmp in the folder, so a
// test must not use that name for a file of its own; for Bytes the folder is unused.
void SaveBy(SaveWay way, const std::filesystem::path& target, const std::string& bytes,
            ExistingFile existing, const testing::TempFolder& folder) {
  if (way == SaveWay::Bytes) {
    SaveFileBytes(target, bytes, existing);
  } else {
    SaveFileCopy(folder.Write("source.tmp", bytes), target, existing);
  }
}

// What is at the chosen name before the save.
enum class AtTheName { Nothing, File, Link, DanglingLink, Folder };

struct DecisionCase {
  const char* name;
  AtTheName before;
  ExistingFile existing;
  const char* reason;  // nullptr: saved
};

class SaveDecision
    : public ::testing::TestWithParam<std::tuple<SaveWay, DecisionCase>> {};

TEST_P(SaveDecision, AnExistingFileIsReplacedOnlyWhenTheUserAgreed) {
  const auto& [way, c] = GetParam();
  testing::TempFolder folder;
  const std::filesystem::path target = folder / "saved.akd";
  const auto pointedTo = folder.Write("pointed.akd", "behind the link");
  switch (c.before) {
    case AtTheName::Nothing:
      break;
    case AtTheName::File:
      folder.Write("saved.akd", "the user's own file");
      break;
    case AtTheName::Link:
      std::filesystem::create_symlink(pointedTo, target);
      break;
    case AtTheName::DanglingLink:
      std::filesystem::create_symlink(folder / "nowhere.akd", target);
      break;
    case AtTheName::Folder:
      std::filesystem::create_directory(target);
      break;
  }
  const std::string bytes("new\0\xff\r\n", 7);
  if (c.reason == nullptr) {
    SaveBy(way, target, bytes, c.existing, folder);
    EXPECT_EQ(testing::TempFolder::Read(target), bytes);
    if (c.before == AtTheName::Link) {
      // is_symlink looks at the name itself, while reading goes through it. Both checks hold only
      // if SaveTarget resolved the link and the rename landed on pointed.akd; a rename onto
      // saved.akd would have replaced the link.
      EXPECT_TRUE(std::filesystem::is_symlink(target)) << "the link stays, its file is written";
      EXPECT_EQ(testing::TempFolder::Read(pointedTo), bytes);
    }
  } else {
    try {
      SaveBy(way, target, bytes, c.existing, folder);
      ADD_FAILURE() << "saved over what was there";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), std::string(c.reason) + "\n" + target.string());
    }
    if (c.before == AtTheName::File) {
      EXPECT_EQ(testing::TempFolder::Read(target), "the user's own file");
    }
    EXPECT_EQ(testing::TempFolder::Read(pointedTo), "behind the link");
    // Keep checks with symlink_status, which sees a dangling link as an existing name; a check
    // that followed the link would find nothing and let the save go on.
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.akd"));
    if (c.before == AtTheName::Folder) {
      EXPECT_TRUE(std::filesystem::is_empty(target));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "saved.akd.part")) << "no temporary file left";
}

// Two ways times nine cases gives 18 tests. A folder is refused under both choices but for
// different reasons: Keep finds the name taken (EEXIST), while Replace reaches the folder check
// (EISDIR).
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDecision,
    ::testing::Combine(
        ::testing::Values(SaveWay::Bytes, SaveWay::Copy),
        ::testing::Values(
            DecisionCase{"NewNameKept", AtTheName::Nothing, ExistingFile::Keep, nullptr},
            DecisionCase{"NewNameReplace", AtTheName::Nothing, ExistingFile::Replace, nullptr},
            DecisionCase{"FileKept", AtTheName::File, ExistingFile::Keep, "Файл уже существует"},
            DecisionCase{"FileReplaced", AtTheName::File, ExistingFile::Replace, nullptr},
            DecisionCase{"LinkKept", AtTheName::Link, ExistingFile::Keep, "Файл уже существует"},
            DecisionCase{"LinkFollowed", AtTheName::Link, ExistingFile::Replace, nullptr},
            DecisionCase{"DanglingLinkKept", AtTheName::DanglingLink, ExistingFile::Keep,
                         "Файл уже существует"},
            DecisionCase{"FolderKept", AtTheName::Folder, ExistingFile::Keep,
                         "Файл уже существует"},
            DecisionCase{"FolderNeverReplaced", AtTheName::Folder, ExistingFile::Replace,
                         "Доступ к файлу запрещен"})),
    [](const ::testing::TestParamInfo<std::tuple<SaveWay, DecisionCase>>& info) {
      return std::string(std::get<0>(info.param) == SaveWay::Bytes ? "Bytes" : "Copy") +
             std::get<1>(info.param).name;
    });

// The disk fills while the new file is written: the reason and the path are told, and the
// user's earlier file is whole.
TEST(FileBytes, SaveThatFailsMidwayKeepsTheEarlierFile) {
  for (const SaveWay way : {SaveWay::Bytes, SaveWay::Copy}) {
    testing::TempFolder folder;
    const std::string source(100000, 'n');
    // Written before the limit is set, since its 100000 bytes are far above the 1000 allowed
    // during the save.
    const auto sourceFile = folder.Write("source.tmp", source);
    const auto target = folder.Write("saved.txt", "the user's own file");
    try {
      const testing::FileSizeLimit fullDisk(1000);
      if (way == SaveWay::Bytes) {
        SaveFileBytes(target, source, ExistingFile::Replace);
      } else {
        SaveFileCopy(sourceFile, target, ExistingFile::Replace);
      }
      ADD_FAILURE() << "wrote past the limit";
    } catch (const PlatformError& error) {
      // EFBIG has no case of its own in SystemErrorText, so its wording comes from strerror_r;
      // asking the function keeps the test free of a text that may vary with the system.
      EXPECT_EQ(error.what(), SystemErrorText(EFBIG) + "\n" + target.string());
    }
    EXPECT_EQ(testing::TempFolder::Read(target), "the user's own file");
    EXPECT_FALSE(std::filesystem::exists(folder / "saved.txt.part"));
  }
}

TEST(FileBytes, SaveOntoAFullDeviceTellsDiskFullAndLeavesTheDevice) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const SaveWay way : {SaveWay::Bytes, SaveWay::Copy}) {
    testing::TempFolder folder;
    try {
      // stat shows something other than a regular file, so the save opens the device itself. The
      // write fails with ENOSPC, and as direct_ is set the destructor has no temporary file to
      // unlink.
      SaveBy(way, "/dev/full", "records", ExistingFile::Replace, folder);
      ADD_FAILURE() << "wrote to a full device";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), std::string("Диск заполнен\n/dev/full"));
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_FALSE(std::filesystem::exists("/dev/full.part"));
  }
}

TEST(FileBytes, SaveIntoAFolderTheUserMayNotWriteKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes any folder";
  testing::TempFolder folder;
  const auto target = folder.Write("locked/saved.akd", "the user's own file");
  // Read and execute without write: the existing file can still be reached, but creating
  // saved.akd.part beside it fails with EACCES. Replacing needs write permission on the folder,
  // not on the file.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
  try {
    SaveFileBytes(target, "new", ExistingFile::Replace);
    ADD_FAILURE() << "wrote into a read-only folder";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Доступ к файлу запрещен\n" + target.string());
  }
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(testing::TempFolder::Read(target), "the user's own file");
}

// A file that takes the name while the new one is written, when the user was never asked about
// it, stays; the new file is left for the save to remove.
TEST(FileBytes, MoveIntoPlaceKeepsANameTakenMeanwhile) {
  testing::TempFolder folder;
  const auto written = folder.Write("saved.txt.part", "new");
  const auto target = folder.Write("saved.txt", "appeared meanwhile");
  // EEXIST is the answer on each route for Keep: from renameat2, from link on a file system
  // without the exclusive rename, or from the last check of the name.
  EXPECT_EQ(MoveIntoPlace(written, target, ExistingFile::Keep), EEXIST);
  EXPECT_EQ(testing::TempFolder::Read(target), "appeared meanwhile");
  EXPECT_EQ(testing::TempFolder::Read(written), "new");
  EXPECT_EQ(MoveIntoPlace(written, target, ExistingFile::Replace), 0);
  EXPECT_EQ(testing::TempFolder::Read(target), "new");
  EXPECT_FALSE(std::filesystem::exists(written));
}

}  // namespace
}  // namespace kovir
