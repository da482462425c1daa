/*
 * Writes recordings through RecordFileWriter into a temporary folder and checks what is on disk
 * afterwards, byte for byte and by file name. ApmRecords makes the input, Encoded gives the bytes
 * a file of those records must hold, and ReadAll takes them back through the reader. The Replace
 * tests look at the folder before and after Finish(), since the target may change only there. The
 * Append tests reopen, overfill or damage a file and expect it to end on a whole record. The last
 * ones check which error is raised and with what text.
 */
#include "recordfile/record_file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/extended_float.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_reader.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::FileSizeLimit;
using kovir::testing::TempFolder;
namespace fs = std::filesystem;

// The records of an .apm recording of ECU type 100: per sample its time record (Slot 0, Value
// the sample's seconds) and one record per parameter (Slot = column).
std::vector<TRecordAnalizFile> ApmRecords(int samples, int paramCount) {
  // Gives samples * (paramCount + 1) records, because column 0 is the time record: ApmRecords(3,
  // 2) makes 9. Within a sample the records stand in column order, so column c of sample s is at
  // index s * (paramCount + 1) + c.
  std::vector<TRecordAnalizFile> records;
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (int s = 0; s < samples; ++s) {
    for (int column = 0; column <= paramCount; ++column) {
      TRecordAnalizFile record;
      record.time = s;
      // The column becomes three upper-case hexadecimal digits, highest first: column 22 gives
      // "KD100-016". Keys stay distinct up to column 4095.
      record.key = std::string("KD100-") + Hex[(column >> 8) & 15] + Hex[(column >> 4) & 15] +
                   Hex[column & 15];
      // Quarter seconds and small whole numbers are exact in binary, so the tests can compare
      // values read back with == and need no tolerance. Sample 2, column 1 holds 201.
      record.value = column == 0 ? s * 0.25L : s * 100.0L + column;
      record.slot = column;
      // Computed from the value just set, so it has to come after it.
      record.checkWord = RecordCheckWord(record.value);
      record.valid = 1;
      records.push_back(record);
    }
  }
  return records;
}

// Joins the encoded records with nothing between them: a record file has no header or separator,
// so this is the whole expected content.
std::string Encoded(std::span<const TRecordAnalizFile> records) {
  std::string content;
  for (const TRecordAnalizFile& record : records) {
    const RecordBytes bytes = EncodeRecord(record);
    content.append(bytes.begin(), bytes.end());
  }
  return content;
}

// Reads until Next() gives nothing, and only then asks for the trailing bytes: a file that ends in
// part of a record fails the calling test here, though the whole records are still returned.
std::vector<TRecordAnalizFile> ReadAll(const fs::path& file) {
  RecordFileReader reader(file);
  std::vector<TRecordAnalizFile> records;
  while (auto record = reader.Next()) records.push_back(*record);
  EXPECT_EQ(reader.TrailingBytes(), 0u);
  return records;
}

// Sorted because directory_iterator promises no order. The tests use the full list to notice a
// temporary file left behind.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Finish() is what puts the records under the target's name; without it the writer's destructor
// would drop them.
void WriteReplacing(const fs::path& file, const std::vector<TRecordAnalizFile>& records) {
  RecordFileWriter writer(file, RecordFileWriter::Mode::Replace);
  writer.Append(records);
  writer.Finish();
}

// 3 samples of 3 records (time and two parameters) at 48 bytes each make 432 bytes.
TEST(RecordFileWriter, ThreeSamplesOfTwoParametersMakeA432ByteApm) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(3, 2);
  WriteReplacing(folder / "rec.apm", records);

  const std::string content = TempFolder::Read(folder / "rec.apm");
  EXPECT_EQ(content.size(), 432u);
  EXPECT_EQ(content, Encoded(records));

  const std::vector<TRecordAnalizFile> back = ReadAll(folder / "rec.apm");
  // ASSERT, not EXPECT, because the loop below indexes up to back[8].
  ASSERT_EQ(back.size(), 9u);
  const long double times[] = {0, 1, 2};
  const long double seconds[] = {0, 0.25L, 0.5L};
  for (int s = 0; s < 3; ++s) {
    const TRecordAnalizFile& timeRecord = back[s * 3];
    EXPECT_EQ(timeRecord.key, "KD100-000");
    EXPECT_EQ(timeRecord.slot, 0);
    EXPECT_EQ(timeRecord.time, times[s]);
    EXPECT_EQ(timeRecord.value, seconds[s]);
    EXPECT_EQ(back[s * 3 + 2].key, "KD100-002");
    EXPECT_EQ(back[s * 3 + 2].slot, 2);
  }
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"rec.apm"});
}

// The batch goes in with one call and the other file with 11000 calls; at 48 bytes a record both
// must come to the same 528000 bytes, so the way records are grouped must not show in the file.
TEST(RecordFileWriter, RecordsGivenOneByOneAndInLargeBatchesWriteTheSameFile) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(1000, 10);  // 11000 records
  WriteReplacing(folder / "batch.apm", records);
  {
    RecordFileWriter writer(folder / "single.apm", RecordFileWriter::Mode::Replace);
    for (const TRecordAnalizFile& record : records) writer.Append(record);
    writer.Finish();
  }
  const std::string expected = Encoded(records);
  EXPECT_EQ(TempFolder::Read(folder / "batch.apm"), expected);
  EXPECT_EQ(TempFolder::Read(folder / "single.apm"), expected);
}

TEST(RecordFileWriter, EncodedRecordsWriteTheSameFileAsTheRecordsThemselves) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(1000, 10);  // more than one write
  std::vector<RecordBytes> encoded;
  for (const TRecordAnalizFile& record : records) encoded.push_back(EncodeRecord(record));
  RecordFileWriter writer(folder / "encoded.apm", RecordFileWriter::Mode::Replace);
  writer.Append(std::span<const RecordBytes>(encoded));
  writer.Finish();
  EXPECT_EQ(TempFolder::Read(folder / "encoded.apm"), Encoded(records));
}

// RecordCheckWord takes either the value or its ten encoded bytes. Both must agree, or a record
// built from bytes would carry a different check word than one built from the number. The values
// cover zero, a negative, an inexact fraction and a large magnitude.
TEST(RecordFileWriter, CheckWordFromTheValueBytesIsTheCheckWordOfTheValue) {
  for (long double value : {0.0L, 0.25L, -1.5L, 13.6000003814697L, 1e300L}) {
    const ExtendedBytes bytes = EncodeExtended(value);
    EXPECT_EQ(RecordCheckWord(std::span<const std::uint8_t, 10>(bytes)), RecordCheckWord(value));
  }
}

// The earlier file is longer on purpose: 60 records (2880 bytes) give way to 2 (96 bytes), so any
// rest of the old content would show.
TEST(RecordFileWriter, SavingOverAnExistingFileReplacesItWhole) {
  TempFolder folder;
  WriteReplacing(folder / "rec.apm", ApmRecords(10, 5));
  const std::vector<TRecordAnalizFile> records = ApmRecords(1, 1);
  WriteReplacing(folder / "rec.apm", records);
  EXPECT_EQ(TempFolder::Read(folder / "rec.apm"), Encoded(records));
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"rec.apm"});
}

// The inner scope ends the writer without Finish(), as an error during a recording would. The
// checks inside it see the target while records are pending, those after it see that the temporary
// file went with the writer.
TEST(RecordFileWriter, UnfinishedReplaceLeavesTheEarlierFileUntouched) {
  TempFolder folder;
  const fs::path file = folder.Write("rec.apm", "the user's earlier recording");
  {
    RecordFileWriter writer(file, RecordFileWriter::Mode::Replace);
    writer.Append(ApmRecords(3, 2));
    // The records go to a file of their own beside the target until Finish().
    EXPECT_EQ(FileNames(folder.Path()).size(), 2u);
    EXPECT_EQ(TempFolder::Read(file), "the user's earlier recording");
  }
  EXPECT_EQ(TempFolder::Read(file), "the user's earlier recording");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"rec.apm"});
}

TEST(RecordFileWriter, UnfinishedReplaceOfANewNameLeavesNoFile) {
  TempFolder folder;
  {
    RecordFileWriter writer(folder / "rec.apm", RecordFileWriter::Mode::Replace);
    writer.Append(ApmRecords(3, 2));
  }
  EXPECT_TRUE(FileNames(folder.Path()).empty());
}

// With "rec.apm.part" already taken by another file, the writer has to get by without that name:
// it may neither write to it nor remove it when done.
TEST(RecordFileWriter, FileNamedLikeTheTemporaryOneIsNotTouched) {
  TempFolder folder;
  folder.Write("rec.apm.part", "someone's file");
  const std::vector<TRecordAnalizFile> records = ApmRecords(2, 2);
  WriteReplacing(folder / "rec.apm", records);
  EXPECT_EQ(TempFolder::Read(folder / "rec.apm"), Encoded(records));
  EXPECT_EQ(TempFolder::Read(folder / "rec.apm.part"), "someone's file");
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"rec.apm", "rec.apm.part"}));
}

// Saving through a symbolic link must change the file it points to. Renaming a temporary file onto
// the link itself would turn the link into a regular file and leave real.apm with its old text.
TEST(RecordFileWriter, ReplacedFileKeepsItsPermissionsAndItsLink) {
  TempFolder folder;
  const fs::path real = folder.Write("real.apm", "old");
  // Mode 0640, which differs from the 0644 or 0600 that new files commonly get, so permissions not
  // carried over would be noticed.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, folder / "link.apm");

  const std::vector<TRecordAnalizFile> records = ApmRecords(1, 2);
  WriteReplacing(folder / "link.apm", records);

  EXPECT_TRUE(fs::is_symlink(folder / "link.apm"));
  EXPECT_EQ(TempFolder::Read(real), Encoded(records));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Covers creation by the first writer, then a second writer that reopens the file and appends
// twice. The batches are records 0-22, 23-45 and 46-68.
TEST(RecordFileWriter, AppendCreatesTheFileAndAddsEachBatchAtTheEnd) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(3, 22);  // 23 records per sample
  const std::span<const TRecordAnalizFile> all(records);
  {
    RecordFileWriter writer(folder / "rec_anz.tmp", RecordFileWriter::Mode::Append);
    writer.Append(all.first(23));
    writer.Finish();
  }
  EXPECT_EQ(fs::file_size(folder / "rec_anz.tmp"), 23 * RecordSize);
  {
    RecordFileWriter writer(folder / "rec_anz.tmp", RecordFileWriter::Mode::Append);
    writer.Append(all.subspan(23, 23));
    writer.Append(all.subspan(46));
    writer.Finish();
  }
  EXPECT_EQ(TempFolder::Read(folder / "rec_anz.tmp"), Encoded(records));
}

// The disk fills in the middle of the second append: its part-record goes, the file ends on the
// last whole record, and the records appended once there is room again read back in place.
TEST(RecordFileWriter, AppendOnAFullDiskCutsBackToTheLastWholeRecord) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(1, 4);  // 5 records
  const std::span<const TRecordAnalizFile> all(records);
  const fs::path file = folder / "rec_anz.tmp";
  RecordFileWriter writer(file, RecordFileWriter::Mode::Append);
  writer.Append(all.first(2));
  {
    // The limit is 2 * 48 + 20 = 116 bytes: the 96 bytes already written stay, and of the next two
    // records just 20 bytes fit, which ends the file inside a record. The scope lifts the limit
    // again before the next append.
    const FileSizeLimit fullDisk(2 * RecordSize + 20);
    EXPECT_THROW(writer.Append(all.subspan(2, 2)), PlatformError);
  }
  EXPECT_EQ(fs::file_size(file), 2 * RecordSize);
  // Starts again at record 2, as nothing of the failed batch was kept. The same writer goes on
  // being used after the exception.
  writer.Append(all.subspan(2));
  writer.Finish();
  EXPECT_EQ(TempFolder::Read(file), Encoded(records));
}

TEST(RecordFileWriter, AppendToAFileEndingInPartOfARecordStartsAfterTheLastWholeOne) {
  TempFolder folder;
  const std::vector<TRecordAnalizFile> records = ApmRecords(1, 2);  // 3 records
  const std::span<const TRecordAnalizFile> all(records);
  // 2 * 48 + 30 = 126 bytes: two whole records and 30 filler bytes, too few for a third. Opening
  // must cut the 30, otherwise the next record would start at offset 126 instead of 96 and read
  // back shifted.
  const fs::path file = folder.Write("rec_anz.tmp", Encoded(all.first(2)) + std::string(30, '\x55'));
  RecordFileWriter writer(file, RecordFileWriter::Mode::Append);
  EXPECT_EQ(writer.CutBytes(), 30u);
  writer.Append(all.subspan(2));
  writer.Finish();
  EXPECT_EQ(TempFolder::Read(file), Encoded(records));
}

// Opening alone must raise, in either mode, so reaching ADD_FAILURE fails the test. The text has
// to name the path the caller gave, even in Replace mode, where a temporary file is written first.
// The empty listing at the end shows that the missing folder was not created.
TEST(RecordFileWriter, MissingFolderRaisesPathNotFoundInBothModes) {
  TempFolder folder;
  for (const auto mode : {RecordFileWriter::Mode::Replace, RecordFileWriter::Mode::Append}) {
    try {
      RecordFileWriter writer(folder / "missing" / "rec.apm", mode);
      ADD_FAILURE() << "opened a file in a missing folder";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), FileErrorMessage(PathNotFoundText, folder / "missing" / "rec.apm"));
    }
  }
  EXPECT_TRUE(FileNames(folder.Path()).empty());
}

// The constructor already refuses, before a record is given, and the folder's content is still
// there afterwards.
TEST(RecordFileWriter, FolderInPlaceOfTheFileIsNotReplaced) {
  TempFolder folder;
  fs::create_directory(folder / "rec.apm");
  folder.Write("rec.apm/inside.txt", "kept");
  try {
    RecordFileWriter writer(folder / "rec.apm", RecordFileWriter::Mode::Replace);
    ADD_FAILURE() << "opened a folder for writing";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), FileErrorMessage(EISDIR, folder / "rec.apm"));
  }
  EXPECT_EQ(TempFolder::Read(folder / "rec.apm" / "inside.txt"), "kept");
}

TEST(RecordFileWriter, FullDiskRaisesDiskFull) {
  // Linux's /dev/full fails each write with "no space left"; systems without the device skip the
  // test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  const std::vector<TRecordAnalizFile> records = ApmRecords(1, 2);
  try {
    // Append mode writes to the device itself, while Replace would need a temporary file beside it
    // in /dev. The error may come from Append() or Finish(), so both are in the try block.
    RecordFileWriter writer("/dev/full", RecordFileWriter::Mode::Append);
    writer.Append(records);
    writer.Finish();
    ADD_FAILURE() << "wrote to a full disk";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), FileErrorMessage(DiskFullText, "/dev/full"));
  }
}

// Misuse by the caller raises std::logic_error, not the PlatformError kept for file failures, so
// handlers of file errors do not hide it.
TEST(RecordFileWriter, AppendAfterFinishIsAProgramError) {
  TempFolder folder;
  RecordFileWriter writer(folder / "rec.apm", RecordFileWriter::Mode::Replace);
  writer.Finish();
  EXPECT_EQ(fs::file_size(folder / "rec.apm"), 0u);  // no sample recorded: an empty file
  EXPECT_THROW(writer.Append(TRecordAnalizFile{}), std::logic_error);
}

}  // namespace
}  // namespace kovir
