/*
 * Checks RecordFileReader on files written to a temporary folder: the counts, the content and
 * order of the records, clamped key lengths, and the errors of opening and reading. Most files are
 * built from numbered records, whose fields follow from their position, so a skipped, repeated or
 * shifted record shows up as a wrong value. The sizes are chosen around the reader's block of 4096
 * records.
 */
#include "recordfile/record_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

// Record n of a test file: sample n / 3, slot n % 3, value n, so each record tells its place.
TRecordAnalizFile NumberedRecord(std::uint64_t n) {
  // Record 7, for example, has time 2, slot 1, key "KD100-001" and value 7.
  TRecordAnalizFile record;
  record.time = static_cast<long double>(n / 3);
  record.slot = static_cast<std::int32_t>(n % 3);
  record.key = "KD100-00" + std::to_string(n % 3);
  record.value = static_cast<long double>(n);
  record.checkWord = RecordCheckWord(record.value);
  record.valid = 1;
  return record;
}

std::string RecordFileContent(std::uint64_t records, std::size_t strayBytes = 0) {
  std::string content;
  content.reserve(records * RecordSize + strayBytes);
  for (std::uint64_t n = 0; n < records; ++n) {
    // The records go through EncodeRecord, so these tests rest on the encoder and the decoder
    // agreeing.
    const RecordBytes bytes = EncodeRecord(NumberedRecord(n));
    content.append(bytes.begin(), bytes.end());
  }
  content.append(strayBytes, '\x5A');
  return content;
}

// Reads every record, checking each is the numbered record of its place; returns how many.
std::uint64_t ReadAllNumbered(RecordFileReader& reader) {
  std::uint64_t n = 0;
  // Stops at the first nullopt. The caller compares the returned count, since a reader that ended
  // early would pass every check in the loop.
  while (const auto record = reader.Next()) {
    const TRecordAnalizFile expected = NumberedRecord(n);
    EXPECT_EQ(record->value, expected.value) << "record " << n;
    EXPECT_EQ(record->time, expected.time) << "record " << n;
    EXPECT_EQ(record->slot, expected.slot) << "record " << n;
    EXPECT_EQ(record->key, expected.key) << "record " << n;
    ++n;
  }
  return n;
}

// 47 is the longest tail that is still not a record, one byte short of 48.
TEST(RecordFileReader, FortyRecordsAndFortySevenStrayBytesReadAsFortyRecords) {
  TempFolder folder;
  RecordFileReader reader(folder.Write("rec.apm", RecordFileContent(40, 47)));
  EXPECT_EQ(reader.RecordCount(), 40u);
  EXPECT_EQ(reader.TrailingBytes(), 47u);
  EXPECT_EQ(ReadAllNumbered(reader), 40u);
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_EQ(reader.ClampedKeyCount(), 0u);
}

TEST(RecordFileReader, CountsWholeRecordsAndTrailingBytesOfAnySize) {
  struct Case {
    std::uint64_t records;
    std::size_t strayBytes;
  };
  const Case cases[] = {
      {0, 0},      // empty: no records; the caller decides that this is an error
      {0, 1},      // shorter than one record
      {0, 47},
      {1, 0},
      {3 * 3, 0},  // three samples of ECU type 100 with two parameters: 432 bytes
      {4095, 0},   // one record short of a whole block
      {4096, 0},
      {4097, 5},
      {3 * 4096 + 17, 0},
  };
  TempFolder folder;
  // 4097 records need a second block for a single record, and 3 * 4096 + 17 need four blocks, the
  // last holding 17.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records + " + std::to_string(c.strayBytes));
    RecordFileReader reader(folder.Write("rec.apm", RecordFileContent(c.records, c.strayBytes)));
    EXPECT_EQ(reader.RecordCount(), c.records);
    EXPECT_EQ(reader.TrailingBytes(), c.strayBytes);
    EXPECT_EQ(ReadAllNumbered(reader), c.records);
    EXPECT_FALSE(reader.Next().has_value());
  }
}

TEST(RecordFileReader, KeyLengthByteOf255ReadsATenCharacterKeyAndIsCounted) {
  std::string content = RecordFileContent(3);
  // Byte 10 of a record is its key length, after the ten bytes of the time, so this is byte 58 of
  // the file, in the second record.
  content[RecordSize + 10] = '\xFF';
  std::fill_n(content.begin() + RecordSize + 11, 13, 'Q');  // key field and the filler behind it
  // 11 is the smallest length that is clamped.
  content[2 * RecordSize + 10] = '\x0B';
  TempFolder folder;
  RecordFileReader reader(folder.Write("rec.apm", content));
  EXPECT_EQ(reader.Next()->key, "KD100-000");
  const auto clamped = reader.Next();
  EXPECT_EQ(clamped->key, "QQQQQQQQQQ");
  // The filler was overwritten right up to the value, which must still read as the second record's
  // own number.
  EXPECT_EQ(clamped->value, 1.0L);
  // Only the size is checked: the stored key has nine characters, and the tenth byte is what the
  // encoder left behind them.
  EXPECT_EQ(reader.Next()->key.size(), 10u);
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_EQ(reader.ClampedKeyCount(), 2u);
}

TEST(RecordFileReader, MissingFileOrFolderRaisesThePlatformText) {
  TempFolder folder;
  struct Case {
    std::filesystem::path path;
    const char* text;
  };
  // A missing file and a missing folder on the way to it must give different texts.
  const Case cases[] = {
      {folder / "missing.apm", FileNotFoundText},
      {folder / "missing" / "rec.apm", PathNotFoundText},
  };
  for (const Case& c : cases) {
    try {
      RecordFileReader reader(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), FileErrorMessage(c.text, c.path)) << c.path;
    }
  }
}

// The reader looks for a folder before it opens the stream, so the error is EISDIR whatever the
// stream would make of one.
TEST(RecordFileReader, FolderInPlaceOfAFileRaisesThePlatformText) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "rec.apm");
  try {
    RecordFileReader reader(folder / "rec.apm");
    ADD_FAILURE() << "opened a folder";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), FileErrorMessage(EISDIR, folder / "rec.apm"));
  }
}

TEST(RecordFileReader, FileCutShortWhileReadingRaisesAfterTheRecordsStillThere) {
  TempFolder folder;
  const std::filesystem::path file = folder.Write("rec.apm", RecordFileContent(5000));
  RecordFileReader reader(file);
  ASSERT_EQ(reader.RecordCount(), 5000u);
  // The reader measures the file when it is constructed, so the cut has to come after that. This
  // call also loads records 0 to 4095, which the cut cannot take back.
  ASSERT_TRUE(reader.Next().has_value());  // the first block is in memory now
  // Another program cuts the file after 4100 records and a half.
  std::filesystem::resize_file(file, 4100 * RecordSize + RecordSize / 2);

  // Starts at 1 for the record taken above. The first block gives 4095 more; the second asks for
  // 904 records and gets four and a half, or 216 bytes, trimmed to 192. Those four bring the count
  // to 4100, and the next call raises the error.
  std::uint64_t read = 1;
  try {
    while (reader.Next()) ++read;
    ADD_FAILURE() << "no error after " << read << " records";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), FileErrorMessage(ReadBeyondEndOfFileText, file));
  }
  EXPECT_EQ(read, 4100u);
  EXPECT_FALSE(reader.Next().has_value());  // the error is raised once
}

}  // namespace
}  // namespace kovir
