/*
 * Writes small recordings to a temporary folder, reads them back with ReadRecording and compares
 * the resulting table, counts, row clock and error texts with values worked out by hand. Record
 * fills in one record, Bytes encodes a list of them into the contents of a file, and
 * DiagnosticRecording supplies a regular grid of samples and slots. Where a state has to be set
 * byte by byte, the tests patch the encoded string at the field's offset before it is written.
 * Cases that depend on the data set run for both Data1 and Data2, and the tests of DataTable and
 * LastRowIndex need no file.
 */
#include "recording_analyser/recording_reader.h"

#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "platform/extended_float.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using kovir::testing::TempFolder;

// Sets valid to 1 and computes the check word from the value, so the encoded record has the form
// the reader demands and a test varies only time, key, value and slot.
TRecordAnalizFile Record(long double time, std::string key, long double value, std::int32_t slot) {
  TRecordAnalizFile record;
  record.time = time;
  record.key = std::move(key);
  record.value = value;
  record.slot = slot;
  record.checkWord = RecordCheckWord(value);
  record.valid = 1;
  return record;
}

// Records follow each other with no header or separator, so record i starts at byte 48 * i. The
// tests that patch bytes count on this: within a record the key length is at 10, the key text at
// 11, the value at 24 and the slot at 36.
std::string Bytes(const std::vector<TRecordAnalizFile>& records) {
  std::string bytes;
  for (const TRecordAnalizFile& record : records) {
    const RecordBytes encoded = EncodeRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return bytes;
}

// A recording of the diagnostic program: per sample its time record in slot 0 and one record per
// parameter, keys "KD100-000".."KD100-00c", value = 100 * sample + slot.
std::vector<TRecordAnalizFile> DiagnosticRecording(int samples, int columns) {
  std::vector<TRecordAnalizFile> records;
  for (int sample = 0; sample < samples; ++sample) {
    for (int slot = 0; slot < columns; ++slot) {
      char key[16];
      // The slot is written as three hexadecimal digits, so slot 10 gives "KD100-00A". Nine
      // characters fit the ten a record's key can hold.
      std::snprintf(key, sizeof key, "KD100-%03X", slot);
      records.push_back(Record(sample, key, 100.0L * sample + slot, slot));
    }
  }
  return records;
}

TEST(RecordingReader, FortyRecordsOfTenSamplesFillRowsZeroToNineOfColumnsZeroToThree) {
  TempFolder folder;
  const Recording recording =
      ReadRecording(folder.Write("a.apm", Bytes(DiagnosticRecording(10, 4))), DataSetKind::Data1);
  // Nine rows follow the first, and 9 * 0.25 = 2.25 has an exact binary form, so comparing for
  // equality is sound.
  EXPECT_EQ(recording.rowClock, 2.25L);
  EXPECT_EQ(LastRowIndex(recording.rowClock), 9);
  EXPECT_EQ(recording.counts.records, 40u);
  ASSERT_EQ(recording.table.RowCount(), 10u);
  ASSERT_EQ(recording.table.ColumnCount(), 4u);
  for (std::size_t row = 0; row < 10; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      EXPECT_EQ(recording.table.Value(row, column), 100.0L * row + column) << row << "," << column;
      // Appending the decimal column number matches the hexadecimal key only while columns stay
      // below 10; a wider grid needs another expected text.
      EXPECT_EQ(recording.table.Key(row, column), std::string("KD100-00").append(std::to_string(column)));
    }
  }
  EXPECT_EQ(recording.table.Values(3).size(), 10u);
  // Row 10 and column 4 are the first ones past the table; reading there yields an empty cell
  // instead of an error.
  EXPECT_EQ(recording.table.Key(10, 0), "");
  EXPECT_EQ(recording.table.Value(10, 0), 0.0L);
  EXPECT_EQ(recording.table.Key(0, 4), "");
}

// The length 48 is passed explicitly because the literal contains zero bytes, at which a plain C
// string would end. The key length and the key text are separate literals because a \x escape
// takes in every hexadecimal digit that follows, and A and B are such digits.
TEST(RecordingReader, ReadsTheFieldsAtTheirByteOffsets) {
  // Time 1.0 (mantissa 8000000000000000, exponent 3FFF), key "AB", value -40.5 (mantissa
  // A200000000000000, exponent 4004, sign), slot 7.
  const std::string bytes(
      "\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F"  // Time
      "\x02" "ABzzzzzzzz"                         // Key, the bytes after its length are of no meaning
      "\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\xA2\x04\xC0"  // Value
      "\x00\x00"
      "\x07\x00\x00\x00"                          // Slot
      "\x12\x34\x00\x00" "\x01" "\x00\x00\x00",
      48);
  TempFolder folder;
  const Recording recording = ReadRecording(folder.Write("a.apm", bytes), DataSetKind::Data1);
  EXPECT_EQ(recording.table.Key(0, 7), "AB");
  // Exponent 4004 less the bias 3FFF is 5, and the top mantissa byte A2 stands for 1.265625, so
  // the value is 1.265625 * 32 = 40.5, negative by the sign bit that turns 4004 into C004.
  EXPECT_EQ(recording.table.Value(0, 7), -40.5L);
  // Writing slot 7 creates columns 0 to 6 as well, all of them empty, which makes eight.
  EXPECT_EQ(recording.table.ColumnCount(), 8u);
  EXPECT_EQ(recording.rowClock, 0.0L);
}

// The empty file and the 47-byte one both hold zero whole records, so they fail with the same
// text; one more byte would make the second a readable recording.
TEST(RecordingReader, FileErrorsRaiseThePlatformTexts) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "folder.apm");
  const struct {
    const char* name;
    std::filesystem::path file;
    std::string text;
  } cases[] = {
      {"missing", folder / "none.apm", FileNotFoundText},
      {"missing folder", folder / "none/a.apm", PathNotFoundText},
      {"empty", folder.Write("empty.apm", ""), ReadBeyondEndOfFileText},
      {"47 bytes", folder.Write("short.apm", Bytes(DiagnosticRecording(1, 1)).substr(0, 47)), ReadBeyondEndOfFileText},
      {"a folder", folder / "folder.apm", FileErrorText(EISDIR, folder / "folder.apm")},
  };
  for (const auto& c : cases) {
    for (const DataSetKind kind : {DataSetKind::Data1, DataSetKind::Data2}) {
      try {
        ReadRecording(c.file, kind);
        // ADD_FAILURE records the failure without throwing or returning, so the remaining cases
        // still run.
        ADD_FAILURE() << c.name << ": no error";
      } catch (const PlatformError& error) {
        // The platform's text, then the file on the next line.
        EXPECT_EQ(std::string(error.what()), FileErrorMessage(c.text, c.file)) << c.name;
      }
    }
  }
}

// Another file chosen by mistake holds whole records of garbage: it is refused like an
// unreadable one instead of showing as a data set of zeros.
TEST(RecordingReader, FileWithoutOneValidRecordIsRefused) {
  TempFolder folder;
  // The seed is fixed and the output of mt19937 is laid down by the standard, so the 100 records
  // of noise are the same on each run.
  std::mt19937 random(20261213);
  std::string noise(4800, '\0');
  for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
  std::string badSlots = Bytes(DiagnosticRecording(3, 2));
  // Setting the top byte of the little-endian slot to 80 makes it negative and leaves the rest of
  // the record as it was. These records therefore pass the form check and are skipped one by one;
  // the refusal comes only at the end, when validRecords is still 0. The noise is refused earlier,
  // at the first record without the form.
  for (std::size_t at = 36; at < badSlots.size(); at += 48) badSlots[at + 3] = '\x80';  // < 0
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"4800 random bytes", noise}, {"every slot negative", badSlots}};
  for (const auto& c : cases) {
    const auto file = folder.Write("bad.apm", c.bytes);
    for (const DataSetKind kind : {DataSetKind::Data1, DataSetKind::Data2}) {
      try {
        ReadRecording(file, kind);
        ADD_FAILURE() << c.name << ": read as a recording";
      } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), FileErrorMessage(NoValidRecordText, file)) << c.name;
      }
    }
  }
  // One valid record among garbage is a recording: the rest is skipped and counted.
  const auto mixed = folder.Write("mixed.apm", badSlots + Bytes({Record(0, "T", 1, 0)}));
  // The six bad records are skipped but their times still begin rows. The last record's time 0 is
  // not above the first time, so it lands in row 2 and is the one valid record of seven.
  EXPECT_EQ(ReadRecording(mixed, DataSetKind::Data1).counts.validRecords, 1u);
}

TEST(RecordingReader, OneRecordWithAnEmptyKeyGivesOneRowAlsoForData1) {
  TempFolder folder;
  // The 20 bytes appended are less than one record, so they count as trailing bytes and are never
  // checked for the record form.
  const auto file = folder.Write("a.apm", Bytes({Record(5, "", 12.5L, 2)}) + std::string(20, 'x'));
  for (const DataSetKind kind : {DataSetKind::Data1, DataSetKind::Data2}) {
    const Recording recording = ReadRecording(file, kind);
    // The first record's time is the reference for beginning rows, so a recording that starts at 5
    // still starts in row 0.
    EXPECT_EQ(LastRowIndex(recording.rowClock), 0);
    EXPECT_EQ(recording.table.RowCount(), 1u);
    EXPECT_EQ(recording.table.Value(0, 2), 12.5L);
    EXPECT_EQ(recording.table.Key(0, 2), "");
    EXPECT_EQ(recording.counts.trailingBytes, 20u);
  }
}

// The third record hits the cell that already holds "P" and 1. Data1 skips it before anything is
// written. Data2 writes it with NoKey, which clears the cell's key bit and stores 2, so the old
// key must not show through.
TEST(RecordingReader, EmptyKeyLeavesTheData1CellButEmptiesTheData2Cell) {
  TempFolder folder;
  const auto file = folder.Write("a.apm", Bytes({Record(0, "T", 0, 0), Record(0, "P", 1, 1), Record(0, "", 2, 1)}));
  const Recording data1 = ReadRecording(file, DataSetKind::Data1);
  EXPECT_EQ(data1.table.Key(0, 1), "P");
  EXPECT_EQ(data1.table.Value(0, 1), 1.0L);
  const Recording data2 = ReadRecording(file, DataSetKind::Data2);
  EXPECT_EQ(data2.table.Key(0, 1), "");
  EXPECT_EQ(data2.table.Value(0, 1), 2.0L);
}

// A row begins when the time differs from the one that began the current row and is greater than
// the first time. For 0, 1, 2, 1 the last time passes both tests and begins row 3, although row 1
// had the same time. Comparisons with NaN are false for "greater", so a NaN begins no row, and a
// NaN as first time keeps every record in row 0.
TEST(RecordingReader, RowsFollowTheChangesOfTime) {
  const struct {
    const char* name;
    std::vector<long double> times;  // one record per time, all in slot 0
    std::vector<int> rows;           // the row each record lands in
  } cases[] = {
      {"one row per step, whatever its size", {0, 1, 5, 100}, {0, 1, 2, 3}},
      {"equal time stays in its row", {0, 0, 1, 1, 1, 2}, {0, 0, 1, 1, 1, 2}},
      {"below the first time begins no row", {3, 2, 1, 4, 2}, {0, 0, 0, 1, 1}},
      {"equal to the first time begins no row", {3, 4, 3, 5}, {0, 1, 1, 2}},
      {"back to an earlier time above the first", {0, 1, 2, 1}, {0, 1, 2, 3}},
      {"negative times", {-2, -1.5, -1.5, -1}, {0, 1, 1, 2}},
      {"not a number begins no row", {0, NAN, 1, NAN}, {0, 0, 1, 1}},
      {"first time not a number: no row ever", {NAN, 1, 2}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<TRecordAnalizFile> records;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      // Record i goes to slot i, so each record keeps a cell of its own even when several share a
      // row, and column i tells where it landed.
      records.push_back(Record(c.times[i], "K", static_cast<long double>(i), static_cast<std::int32_t>(i)));
    }
    TempFolder folder;
    const Recording recording = ReadRecording(folder.Write("a.apm", Bytes(records)), DataSetKind::Data1);
    // Row numbers never decrease during a reading, so the row of the last record is also the last
    // row.
    EXPECT_EQ(LastRowIndex(recording.rowClock), c.rows.back()) << c.name;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(recording.table.Key(static_cast<std::size_t>(c.rows[i]), i), "K") << c.name << " record " << i;
    }
  }
}

TEST(RecordingReader, LaterRecordOfARowReplacesTheCell) {
  TempFolder folder;
  const auto file = folder.Write("a.apm", Bytes({Record(0, "A", 1, 0), Record(0, "B", 2, 0), Record(1, "A", 3, 0)}));
  const Recording recording = ReadRecording(file, DataSetKind::Data1);
  EXPECT_EQ(recording.table.Key(0, 0), "B");
  EXPECT_EQ(recording.table.Value(0, 0), 2.0L);
  EXPECT_EQ(recording.table.Key(1, 0), "A");
  // The column's key is the first one written and stays "A" although "B" replaced it in row 0;
  // that cell is kept in otherKeys instead.
  EXPECT_EQ(recording.table.ColumnKey(0), recording.table.Find("A"));
}

// Row 3 is written twice, first with "B", which puts it in otherKeys, then with the column's own
// key "A". The second write has to erase the entry as well as set the key bit, leaving "A" and the
// value 5.
TEST(RecordingReader, CellsKeepTheirOwnKeyWhenASlotChangesItsParameter) {
  TempFolder folder;
  const auto file = folder.Write(
      "a.apm", Bytes({Record(0, "A", 1, 3), Record(1, "B", 2, 3), Record(2, "A", 3, 3), Record(3, "B", 4, 3),
                      Record(3, "A", 5, 3)}));
  const Recording recording = ReadRecording(file, DataSetKind::Data2);
  const std::vector<std::string> keys = {"A", "B", "A", "A"};
  for (std::size_t row = 0; row < keys.size(); ++row) EXPECT_EQ(recording.table.Key(row, 3), keys[row]) << row;
  EXPECT_EQ(recording.table.Value(3, 3), 5.0L);
}

TEST(RecordingReader, SlotsOutsideTheTableAreSkippedAndCounted) {
  TempFolder folder;
  const auto file = folder.Write(
      "a.apm", Bytes({Record(0, "T", 0, 0), Record(0, "A", 1, -1), Record(0, "B", 2, 701), Record(0, "C", 3, 700),
                      Record(0, "D", 4, 2147483647), Record(1, "E", 5, -2147483647 - 1)}));
  const Recording recording = ReadRecording(file, DataSetKind::Data1);
  // Slots -1, 701 and the two extremes of a 32-bit integer are skipped. The reader compares as
  // unsigned, so -1 becomes 4294967295 and a single test against 700 catches both ends.
  EXPECT_EQ(recording.counts.slotOutsideTable, 4u);
  EXPECT_EQ(recording.counts.rowOutsideTable, 0u);
  EXPECT_EQ(recording.table.ColumnCount(), 701u);
  EXPECT_EQ(recording.table.Key(0, 700), "C");
  EXPECT_EQ(recording.table.Value(0, 700), 3.0L);
  // The skipped record still began its row.
  EXPECT_EQ(LastRowIndex(recording.rowClock), 1);
  // No cell was stored in row 1; the row count comes from Finish, which is given the last row plus
  // one.
  EXPECT_EQ(recording.table.RowCount(), 2u);
}

TEST(RecordingReader, SamplesAfterRow65535AreSkippedAndCounted) {
  std::vector<TRecordAnalizFile> records;
  for (int sample = 0; sample < 65538; ++sample) records.push_back(Record(sample, "T", sample, 0));
  records.push_back(Record(1, "T", -1, 0));  // an earlier time still begins a row: no room
  TempFolder folder;
  const Recording recording = ReadRecording(folder.Write("a.apm", Bytes(records)), DataSetKind::Data1);
  EXPECT_EQ(LastRowIndex(recording.rowClock), 65535);
  EXPECT_EQ(recording.table.RowCount(), 65536u);
  EXPECT_EQ(recording.table.Value(65535, 0), 65535.0L);
  // Samples 65536 and 65537 find no row left, and the extra record makes the third. Once the rows
  // have run out, no later record is stored, whatever its time.
  EXPECT_EQ(recording.counts.rowOutsideTable, 3u);
}

TEST(RecordingReader, KeyLengthAboveTenIsReadAsTenCharacters) {
  std::string bytes = Bytes({Record(0, "ABCDEFGHIJ", 1, 0), Record(0, "ABCDEFGHIJ", 2, 1)});
  // The values 200 and 11 test a length far beyond the limit and the first one above it. The
  // length byte alone changes; the ten characters behind it stay.
  bytes[10] = static_cast<char>(200);
  bytes[48 + 10] = static_cast<char>(11);
  TempFolder folder;
  const Recording recording = ReadRecording(folder.Write("a.apm", bytes), DataSetKind::Data1);
  EXPECT_EQ(recording.table.Key(0, 0), "ABCDEFGHIJ");
  EXPECT_EQ(recording.table.Key(0, 1), "ABCDEFGHIJ");
  EXPECT_EQ(recording.counts.clampedKeys, 2u);
}

TEST(RecordingReader, BytesBehindTheKeyLengthDoNotMakeAnotherKey) {
  std::string bytes = Bytes({Record(0, "AB", 1, 0), Record(1, "AB", 2, 0)});
  // The key text starts at byte 11, so "AB" fills 11 and 12, and byte 13 is the first that does
  // not belong to the key.
  bytes[48 + 13] = 'Q';  // after "AB" in the second record
  TempFolder folder;
  const Recording recording = ReadRecording(folder.Write("a.apm", bytes), DataSetKind::Data1);
  // Comparing key numbers is stricter than comparing texts: it shows that the stray byte did not
  // cause a second key to be numbered.
  EXPECT_EQ(recording.table.CellKey(0, 0), recording.table.CellKey(1, 0));
  EXPECT_EQ(recording.table.Key(1, 0), "AB");
}

TEST(RecordingReader, CyrillicKeysAreReadFromCodePage1251) {
  TempFolder folder;
  // The word has 7 letters but takes 14 bytes in UTF-8, more than the ten a key field holds, so it
  // can come back whole only if the file keeps one byte per letter.
  const auto file = folder.Write("a.apm", Bytes({Record(0, "Обороты", 800, 0), Record(1, "Обороты", 900, 0)}));
  const Recording recording = ReadRecording(file, DataSetKind::Data1);
  EXPECT_EQ(recording.table.Key(0, 0), "Обороты");
  EXPECT_EQ(recording.table.Key(1, 0), "Обороты");
}

TEST(RecordingReader, ExtendedValuesKeepTheirSixtyFourBitMantissa) {
  const long double fine = 1.0L + std::ldexp(1.0L, -62);  // no double holds it
  TempFolder folder;
  const Recording recording =
      ReadRecording(folder.Write("a.apm", Bytes({Record(0, "A", fine, 0)})), DataSetKind::Data1);
  EXPECT_EQ(recording.table.Value(0, 0), fine);
  // Makes sure the chosen value is a real probe: it must change when rounded to double, or the
  // check above would also pass for a reader that went through double.
  EXPECT_NE(static_cast<long double>(static_cast<double>(fine)), fine);
}

TEST(RecordingReader, EveryValueEncodingReadsAsTheRecordFileDecoderReadsIt) {
  const std::vector<ExtendedBytes> encodings = {
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F},           // 1
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                    // +0
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80},                 // -0
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},                    // smallest denormal
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0},                 // pseudo-denormal
      {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F},           // unnormal: integer bit missing
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},           // +infinity
      {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF},           // NaN
      {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F},              // pseudo-infinity
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F},  // largest finite
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00},           // smallest normal
  };
  // The values are patched into finished records because several of these encodings are not ones a
  // long double normally takes. All records share time 0, so they fill row 0 side by side.
  std::string bytes = Bytes(std::vector<TRecordAnalizFile>(encodings.size(), Record(0, "V", 0, 0)));
  for (std::size_t i = 0; i < encodings.size(); ++i) {
    // Only the low byte of the slot is set, which is enough for up to 256 encodings as the other
    // three bytes are zero.
    bytes[i * RecordSize + 36] = static_cast<char>(i);  // one column per encoding
    std::copy(encodings[i].begin(), encodings[i].end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * RecordSize + 24));
  }
  TempFolder folder;
  const Recording recording = ReadRecording(folder.Write("a.apm", bytes), DataSetKind::Data1);
  for (std::size_t i = 0; i < encodings.size(); ++i) {
    // The expected value comes from the decoder and not from a constant, so the two ways of
    // reading must agree on the irregular encodings too.
    const long double expected = DecodeExtended(encodings[i]);
    const long double value = recording.table.Value(0, i);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value)) << i;
    } else {
      EXPECT_EQ(value, expected) << i;
      // Equality treats -0 and +0 as the same, so the sign is compared separately; NaN never
      // equals itself and has its own branch.
      EXPECT_EQ(std::signbit(value), std::signbit(expected)) << i;
    }
  }
}

TEST(RecordingReader, ProgressEndsWithEveryRecord) {
  TempFolder folder;
  const auto file = folder.Write("a.apm", Bytes(DiagnosticRecording(20000, 10)));
  std::vector<std::uint64_t> reports;
  const Recording recording = ReadRecording(file, DataSetKind::Data1, [&](std::uint64_t read, std::uint64_t count) {
    EXPECT_EQ(count, 200000u);
    reports.push_back(read);
  });
  // One report comes before the first record and one after the last, and 200000 records exceed the
  // 65536 between reports, so at least one falls in between.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front(), 0u);
  EXPECT_EQ(reports.back(), 200000u);
  // Equal neighbours are allowed, since the closing report may repeat the count of the last block.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(LastRowIndex(recording.rowClock), 19999);
}

TEST(RecordingReader, TableHoldsAboutSeventeenBytesPerCell) {
  TempFolder folder;
  const Recording recording =
      ReadRecording(folder.Write("a.apm", Bytes(DiagnosticRecording(4000, 90))), DataSetKind::Data1);
  const std::size_t cells = 4000u * 90u;
  EXPECT_GE(recording.table.MemoryBytes(), cells * sizeof(long double));
  // A cell takes its long double and one key bit. The two further bytes per cell and the 64 KiB
  // leave room for spare capacity and for the columns and keys: here the first sample of 90
  // records reserves 360000 / 90 + 1 = 4001 rows, one more than needed.
  EXPECT_LE(recording.table.MemoryBytes(), cells * (sizeof(long double) + 2) + 64 * 1024);
}

TEST(DataTable, CellsOutsideTheTableAreEmpty) {
  DataTable table;
  // Column 1 now holds rows 0 to 2, of which rows 0 and 1 are zeroed and carry no key, while
  // column 0 exists but holds nothing.
  table.Set(2, 1, "A", 5);
  EXPECT_EQ(table.Key(2, 1), "A");
  EXPECT_EQ(table.Key(1, 1), "");
  EXPECT_EQ(table.Key(2, 0), "");
  EXPECT_EQ(table.Value(99, 99), 0.0L);
  EXPECT_TRUE(table.Values(99).empty());
  // The range is checked before the table is touched, so the refused writes leave the three cells
  // counted at the end unchanged.
  EXPECT_THROW(table.Set(DataTableRows, 0, "A", 1), std::out_of_range);
  EXPECT_THROW(table.Set(0, DataTableColumns, "A", 1), std::out_of_range);
  table.Finish(5);
  EXPECT_EQ(table.RowCount(), 5u);
  EXPECT_EQ(table.Values(1).size(), 3u) << "a column holds the rows up to its last cell";
  EXPECT_TRUE(table.Values(0).empty());
  EXPECT_EQ(table.Value(4, 1), 0.0L);
  EXPECT_EQ(table.CellsHeld(), 3u);
}

// A recording of 3 MB whose time column fills every row and whose last slot holds one record in
// the last row: the columns between them hold nothing and take no memory.
TEST(RecordingReader, SparseRecordingTakesMemoryOnlyForTheRowsItsColumnsHold) {
  std::vector<TRecordAnalizFile> records;
  for (int row = 0; row < 65536; ++row) records.push_back(Record(row, "T", row, 0));
  // This record has the same time as the one before it, so it joins row 65535 and does not begin
  // another.
  records.push_back(Record(65535, "LAST", 1, HighestRecordedSlot));
  TempFolder folder;
  for (const DataSetKind kind : {DataSetKind::Data1, DataSetKind::Data2}) {
    const Recording recording = ReadRecording(folder.Write("a.apm", Bytes(records)), kind);
    EXPECT_EQ(recording.table.RowCount(), 65536u);
    EXPECT_EQ(recording.table.Key(65535, HighestRecordedSlot), "LAST");
    EXPECT_EQ(recording.table.Key(65535, 350), "");
    // Two columns of 65536 cells take 2 MiB at 16 bytes a cell, whereas 701 full columns would
    // take 701 MiB.
    EXPECT_LT(recording.table.MemoryBytes(), 4u << 20);
  }
}

// Every slot written in the first and the last row makes every column 65536 rows long: 700 MiB
// from a file of 3 MB. The load is refused before that memory is taken.
TEST(RecordingReader, RecordsFarApartInTheTableAreRefused) {
  // The 66937 records allow 16 cells each, 1070992 in all, so the larger MinCellBudget of 2097152
  // applies. After the time rows the table holds 65536 + 700 = 66236 cells, and in the last row
  // each slot from 1 on adds 65535 more. Slots 1 to 30 still fit; slot 31 would bring the total to
  // 2097821 and is refused.
  std::vector<TRecordAnalizFile> records;
  for (int slot = 0; slot <= HighestRecordedSlot; ++slot) records.push_back(Record(0, "K", slot, slot));
  for (int row = 1; row < 65536; ++row) records.push_back(Record(row, "T", row, 0));
  for (int slot = 0; slot <= HighestRecordedSlot; ++slot) records.push_back(Record(65535, "K", slot, slot));
  TempFolder folder;
  const auto file = folder.Write("a.apm", Bytes(records));
  try {
    ReadRecording(file, DataSetKind::Data2);
    FAIL() << "a sparse recording was loaded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), SparseRecordingText(file, MinCellBudget * sizeof(long double) >> 20));
  }
}

TEST(RecordingReader, LastRowIsTheRowClockTimesFourRounded) {
  const struct {
    long double clock;
    std::int32_t last;
  } cases[] = {{0, 0}, {0.25L, 1}, {2.25L, 9}, {16383.75L, 65535}, {-1, 0}, {NAN, 0}};
  // The clock -1 gives -4 and NaN fails every comparison, so both fall to row 0 through the same
  // negated test.
  for (const auto& c : cases) EXPECT_EQ(LastRowIndex(c.clock), c.last) << static_cast<double>(c.clock);
}

}  // namespace
}  // namespace kovir::recording_analyser
