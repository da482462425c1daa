/*
 * Writes small analysis files through AkdFile into a temporary folder, loads them into a
 * SampleTable and checks which cell every record reached; a few tests fill the table with Set
 * instead. Successive Sample calls lie 0.25 s apart starting at time 0, while Record states its
 * own time and slot. The refusal tests first load a good file, then a bad one into the same table,
 * and check that the good contents are still there. The parameterised tests take their cases from
 * small structs whose name field becomes the test's name. The cell values are whole numbers or
 * halves, which binary floats hold exactly, so they are compared without a tolerance.
 */
#include "session_analyser/sample_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "platform/platform_error.h"
#include "session_analyser/akd_test_file.h"
#include "testing/noise_file.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

using kovir::testing::TempFolder;
using testing::AkdFile;

// No row is held yet, so reads inside the table stop at the rowsHeld_ check, while row -1, slot 26
// and row 70000 already fail Inside. Both ways end at NoKey, whose text is the empty string the
// constructor stores as key number 0.
TEST(SampleTable, StartsEmptyWithEveryCellZero) {
  const SampleTable table;
  EXPECT_EQ(table.RowCount(), 65536);
  EXPECT_EQ(table.LastSampleIndex(), 0);
  EXPECT_EQ(table.LastSampleTime(), 0.0L);
  EXPECT_FALSE(table.HasKey(0, 0));
  EXPECT_EQ(table.Value(65535, 25), 0.0L);
  EXPECT_EQ(table.Value(-1, 0), 0.0L);
  EXPECT_EQ(table.Value(0, 26), 0.0L);
  EXPECT_EQ(table.Key(70000, 3), "");
}

// Seven samples of three keys make 21 records, and the last sample starts at 6 × 0.25 = 1.5 s,
// which is row 6.
TEST(SampleTable, SamplesEveryQuarterSecondFillRowsZeroToNMinusOne) {
  TempFolder folder;
  AkdFile file;
  for (int n = 0; n < 7; ++n) file.Sample({{"TOG", 80.0L + n}, {"UBAT", 13.5L}, {"PRIZHH", 1}});
  SampleTable table;
  const SampleTable::LoadCounts counts = table.Load(file.Write(folder / "seven.akd"));
  EXPECT_EQ(counts.records, 21u);
  EXPECT_EQ(counts.skipped, 0u);
  EXPECT_EQ(table.LastSampleIndex(), 6);
  EXPECT_EQ(table.LastSampleTime(), 1.5L);
  for (int n = 0; n < 7; ++n) {
    EXPECT_EQ(table.Value(n, 0), 80.0L + n) << n;
    EXPECT_EQ(table.Key(n, 0), "TOG");
    EXPECT_EQ(table.Key(n, 1), "UBAT");
    EXPECT_EQ(table.Value(n, 22), 1.0L);
  }
  // Two different kinds of empty: row 7 lies past the rows held, while slot 2 of row 0 is held but
  // was zeroed by HoldRows and never written.
  EXPECT_FALSE(table.HasKey(7, 0));
  EXPECT_FALSE(table.HasKey(0, 2));
}

// One Time and the row it must land in, -1 meaning no row. The name ends up in the test's name, so
// it must be unique and hold no spaces or punctuation.
struct TimeCase {
  const char* name;
  long double time;
  std::int32_t row;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimeCase; without it a failure would show the struct as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class SampleRowOfTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SampleRowOfTimeTest, RoundsTimesFourHalfToEven) {
  EXPECT_EQ(SampleRowOfTime(GetParam().time), GetParam().row);
}

// The eighths give the ties: 0.125 × 4 = 0.5 goes to 0, 0.375 × 4 = 1.5 to 2, 0.625 × 4 = 2.5 to
// 2, and -0.125 × 4 = -0.5 to 0. 16384 passes the range check made before rounding and is turned
// away only afterwards, as row 65536; infinity, NaN and 1e300 fail that first check and never
// reach the integer conversion.
INSTANTIATE_TEST_SUITE_P(
    Times, SampleRowOfTimeTest,
    ::testing::Values(TimeCase{"Zero", 0, 0}, TimeCase{"EighthGoesToRow0", 0.125L, 0},
                      TimeCase{"ThreeEighthsGoesToRow2", 0.375L, 2}, TimeCase{"FiveEighthsGoesToRow2", 0.625L, 2},
                      TimeCase{"QuarterIsRow1", 0.25L, 1}, TimeCase{"LastRow", 16383.75L, 65535},
                      TimeCase{"PastTheLastRow", 16384, -1}, TimeCase{"MinusAnEighthIsRow0", -0.125L, 0},
                      TimeCase{"MinusAQuarterIsNoRow", -0.25L, -1},
                      TimeCase{"Infinite", std::numeric_limits<long double>::infinity(), -1},
                      TimeCase{"NotANumber", std::numeric_limits<long double>::quiet_NaN(), -1},
                      TimeCase{"Huge", 1e300L, -1}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// The load compares the length byte and the text together. Only the first record matches and is
// moved from slot 5 to 22; "prizhh" differs in its text and "PRIZHH " in its length byte, 7
// instead of 6, so both keep the slot they were written with.
TEST(SampleTableLoad, IdleFlagKeyGoesToSlot22WhateverItsSlot) {
  TempFolder folder;
  AkdFile file;
  file.Record(0, "PRIZHH", 1, 5).Record(0, "prizhh", 2, 7).Record(0, "PRIZHH ", 3, 9);
  SampleTable table;
  table.Load(file.Write(folder / "flag.akd"));
  EXPECT_EQ(table.Value(0, 22), 1.0L);
  EXPECT_EQ(table.Key(0, 22), "PRIZHH");
  EXPECT_EQ(table.Value(0, 5), 0.0L);
  EXPECT_EQ(table.Value(0, 7), 2.0L);  // another case is another key
  EXPECT_EQ(table.Key(0, 7), "prizhh");
  EXPECT_EQ(table.Value(0, 9), 3.0L);  // and so is another length
}

// All four records have Time 0.25 and so share row 1. Overwriting replaces key and value together:
// slot 2 ends as "---" with 0, with nothing left of FREQ or 800.
TEST(SampleTableLoad, LaterRecordOverwritesEarlierInTheSameCell) {
  TempFolder folder;
  AkdFile file;
  file.Record(0.25L, "FREQ", 800, 2).Record(0.25L, "---", 0, 2).Record(0.25L, "UOZ", 12, 3);
  file.Record(0.25L, "UOZ", 14, 3);
  SampleTable table;
  table.Load(file.Write(folder / "twice.akd"));
  EXPECT_EQ(table.Key(1, 2), "---");
  EXPECT_TRUE(table.HasKey(1, 2));  // "---" is a key like any other
  EXPECT_EQ(table.Value(1, 2), 0.0L);
  EXPECT_EQ(table.Value(1, 3), 14.0L);
}

// "Last" means last in file order, not the greatest Time: 2.0 s fills row 8, then 0.5 s fills row
// 2 and sets the index. Rows above LastSampleIndex() can therefore hold samples.
TEST(SampleTableLoad, LastIndexComesFromTheLastRecordEvenWhenAnEarlierOneWasLater) {
  TempFolder folder;
  AkdFile file;
  file.Record(2.0L, "TOG", 90, 0).Record(0.5L, "TOG", 70, 0);
  SampleTable table;
  table.Load(file.Write(folder / "back.akd"));
  EXPECT_EQ(table.LastSampleTime(), 0.5L);
  EXPECT_EQ(table.LastSampleIndex(), 2);
  EXPECT_EQ(table.Value(8, 0), 90.0L);  // each record still lands in its own row
  EXPECT_EQ(table.Value(2, 0), 70.0L);
}

// 47 bytes is the longest piece that is still no record, one byte short of 48.
TEST(SampleTableLoad, TrailingPieceOf47BytesIsIgnored) {
  TempFolder folder;
  AkdFile file;
  file.Sample({{"TOG", 85}}).Sample({{"TOG", 86}});
  SampleTable table;
  const SampleTable::LoadCounts counts = table.Load(file.Write(folder / "tail.akd", 47));
  EXPECT_EQ(counts.records, 2u);
  EXPECT_EQ(counts.trailingBytes, 47u);
  EXPECT_EQ(table.LastSampleIndex(), 1);
  EXPECT_EQ(table.Value(1, 0), 86.0L);
}

// Of nine records only TOG at 0 s and UBAT at 0.5 s have a cell. Four of the seven skipped fail on
// their Time before the last one does too, and two on their slot, 26 and -1. A skipped record
// still counts in records, but its Time never becomes LastSampleTime().
TEST(SampleTableLoad, RecordsOutsideTheTableAreSkippedAndCounted) {
  TempFolder folder;
  AkdFile file;
  file.Record(0, "TOG", 90, 0)
      .Record(-1, "TOG", 1, 0)                                            // before row 0
      .Record(std::numeric_limits<long double>::quiet_NaN(), "TOG", 2, 0)  // no time at all
      .Record(std::numeric_limits<long double>::infinity(), "TOG", 3, 0)
      .Record(16384, "TOG", 4, 0)  // row 65536
      .Record(0.25L, "X", 5, 26)
      .Record(0.25L, "X", 6, -1)
      .Record(0.5L, "UBAT", 13, 1)
      .Record(99999, "PRIZHH", 1, 22);  // the last record is outside: the index stays with UBAT
  SampleTable table;
  const SampleTable::LoadCounts counts = table.Load(file.Write(folder / "outside.akd"));
  EXPECT_EQ(counts.records, 9u);
  EXPECT_EQ(counts.skipped, 7u);
  EXPECT_EQ(table.LastSampleTime(), 0.5L);
  EXPECT_EQ(table.LastSampleIndex(), 2);
  EXPECT_EQ(table.Value(0, 0), 90.0L);
  EXPECT_EQ(table.Value(2, 1), 13.0L);
  // Row 1 is held, because 0.25 s is a valid Time, yet both of its records were skipped for their
  // slot and must leave no trace in it.
  EXPECT_FALSE(table.HasKey(1, 25));
}

// 16383.75 × 4 = 65535. With a single record the Time never changes again, so it is the step after
// the read loop that notes the last sample's Time.
TEST(SampleTableLoad, LastRowOfTheTableIsKept) {
  TempFolder folder;
  AkdFile file;
  file.Record(16383.75L, "MAP", 101, 20);
  SampleTable table;
  table.Load(file.Write(folder / "last.akd"));
  EXPECT_EQ(table.LastSampleIndex(), 65535);
  EXPECT_EQ(table.Value(65535, 20), 101.0L);
}

// Load fills a fresh table and moves it over this one, so only two rows are held afterwards and
// row 5 reads as empty instead of showing 905.
TEST(SampleTableLoad, ShorterFileLeavesNothingOfTheLongerOne) {
  TempFolder folder;
  AkdFile longer;
  for (int n = 0; n < 10; ++n) longer.Sample({{"FREQ", 900.0L + n}});
  AkdFile shorter;
  shorter.Sample({{"FREQ", 1}}).Sample({{"FREQ", 2}});
  SampleTable table;
  table.Load(longer.Write(folder / "long.akd"));
  table.Load(shorter.Write(folder / "short.akd"));
  EXPECT_EQ(table.LastSampleIndex(), 1);
  EXPECT_EQ(table.Value(1, 2), 2.0L);
  EXPECT_EQ(table.Value(5, 2), 0.0L);
  EXPECT_FALSE(table.HasKey(5, 2));
}

TEST(SampleTableLoad, LoadingTheSameFileTwiceGivesTheSameTable) {
  TempFolder folder;
  AkdFile file;
  for (int n = 0; n < 5; ++n) file.Sample({{"UOZ", 10.0L + n}, {"PRIZHH", n % 2}});
  const auto path = file.Write(folder / "same.akd");
  SampleTable once;
  once.Load(path);
  SampleTable twice;
  twice.Load(path);
  twice.Load(path);
  // Runs to row 5, one past the last sample, so that rows which must be empty are compared as
  // well.
  for (int row = 0; row < 6; ++row) {
    for (int slot = 0; slot < SampleTable::Slots; ++slot) {
      EXPECT_EQ(once.Value(row, slot), twice.Value(row, slot));
      EXPECT_EQ(once.Key(row, slot), twice.Key(row, slot));
    }
  }
  EXPECT_EQ(once.LastSampleIndex(), twice.LastSampleIndex());
}

// The file has 6 + 299 = 305 records and the first sample takes 6 of them, so room is reserved for
// 305 / 6 + 1 = 51 rows while 300 are needed. The storage has to move during the load, and the row
// pointers must be taken again after each growth.
TEST(SampleTableLoad, RowsPastTheFirstSamplesRateKeepEveryValue) {
  // The first sample has every key, the later ones only one: the table outgrows the room the
  // first sample's rate gave it, and every row keeps what its records said.
  TempFolder folder;
  AkdFile file;
  file.Sample({{"TOG", 80}, {"UBAT", 13.5L}, {"FREQ", 820}, {"MAP", 35}, {"ALLTIME", 0}, {"PRIZHH", 1}});
  constexpr int Samples = 300;
  for (int n = 1; n < Samples; ++n) file.Sample({{"FREQ", 1000.0L + n}});
  SampleTable table;
  table.Load(file.Write(folder / "sparse.akd"));
  EXPECT_EQ(table.LastSampleIndex(), Samples - 1);
  EXPECT_EQ(table.Value(0, 0), 80.0L);
  EXPECT_EQ(table.Key(0, 22), "PRIZHH");
  EXPECT_EQ(table.Value(0, 2), 820.0L);
  // ASSERT stops at the first wrong row, where EXPECT could report hundreds of them.
  for (int n = 1; n < Samples; ++n) {
    ASSERT_EQ(table.Value(n, 2), 1000.0L + n) << "row " << n;
    ASSERT_EQ(table.Key(n, 2), "FREQ") << "row " << n;
    ASSERT_FALSE(table.HasKey(n, 0)) << "row " << n;
    ASSERT_EQ(table.Value(n, 0), 0.0L) << "row " << n;
  }
  EXPECT_FALSE(table.HasKey(Samples, 2));
}

TEST(SampleTableLoad, KeyIsItsLengthAndTextWhateverFollowsItInTheField) {
  TempFolder folder;
  AkdFile file;
  file.Record(0, "TOG", 1, 0).Record(0.25L, "TOG", 2, 0).Record(0.5L, "TOGX", 3, 0).Record(0.75L, "TOG", 4, 0);
  file.Record(1.0L, "ТОГ", 5, 1);  // three bytes of code page 1251 in the file
  const auto path = file.Write(folder / "junk.akd");
  {
    // Bytes past a key's length carry no meaning: the second record's field holds "TOGJUNK".
    std::string bytes = TempFolder::Read(path);
    // 48 skips the first record, and 14 is the byte right after the three letters of TOG in the
    // second. Four bytes replace four, so the file keeps its size and the later records stay in
    // place.
    bytes.replace(48 + 14, 4, "JUNK");
    folder.Write("junk.akd", bytes);
  }
  SampleTable table;
  table.Load(path);
  EXPECT_EQ(table.Key(0, 0), "TOG");
  EXPECT_EQ(table.Key(1, 0), "TOG");
  // Compares key numbers, not texts: the analyses look keys up by number, so two numbers for the
  // same text would split one parameter in two.
  EXPECT_EQ(table.CellKey(1, 0), table.CellKey(0, 0));
  EXPECT_EQ(table.Key(2, 0), "TOGX");
  EXPECT_EQ(table.Key(3, 0), "TOG");
  EXPECT_EQ(table.Value(3, 0), 4.0L);
  // These are Cyrillic letters that only look like the Latin TOG; the key must come back as the
  // text given to Record, though the file stores one byte per letter.
  EXPECT_EQ(table.Key(4, 1), "ТОГ");
}

struct FailingFile {
  const char* name;
  std::size_t bytes;  // written to the file; SIZE_MAX: the file does not exist
  const char* message;
};
void PrintTo(const FailingFile& c, std::ostream* os) { *os << c.name; }

class SampleTableLoadFailure : public ::testing::TestWithParam<FailingFile> {};

// Load replaces the table in its last step, after every check that can throw, so a failed load
// must leave the three good samples, their Time of 0.5 s and their keys as they were.
TEST_P(SampleTableLoadFailure, LeavesThePreviousTableAndTime) {
  TempFolder folder;
  AkdFile good;
  good.Sample({{"TOG", 91}}).Sample({{"TOG", 92}}).Sample({{"TOG", 93}});
  SampleTable table;
  table.Load(good.Write(folder / "good.akd"));

  const auto bad = folder / "bad.akd";
  if (GetParam().bytes != SIZE_MAX) folder.Write("bad.akd", std::string(GetParam().bytes, '\x01'));
  try {
    table.Load(bad);
    // Reached only when Load returns normally. An exception of another type is not caught here and
    // fails the test too.
    FAIL() << "the load did not fail";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), std::string(GetParam().message) + "\n" + bad.string());
  }
  EXPECT_EQ(table.LastSampleIndex(), 2);
  EXPECT_EQ(table.LastSampleTime(), 0.5L);
  EXPECT_EQ(table.Value(2, 0), 93.0L);
  EXPECT_EQ(table.Key(2, 0), "TOG");
}

// Zero and 47 bytes both hold no whole record, so they give the same message as a read past the
// end, before any record is looked at.
INSTANTIATE_TEST_SUITE_P(
    Files, SampleTableLoadFailure,
    ::testing::Values(FailingFile{"Missing", SIZE_MAX, "Файл не найден"},
                      FailingFile{"Empty", 0, "Чтение за концом файла"},
                      FailingFile{"ShorterThanOneRecord", 47, "Чтение за концом файла"},
                      // 104 records, each with the Slot 0x01010101.
                      FailingFile{"NoRecordInsideTheTable", 104 * 48, "В файле нет ни одной правильной записи"}),
    [](const ::testing::TestParamInfo<FailingFile>& info) { return std::string(info.param.name); });

// Files that are no analysis file, whatever their size: each is refused with "В файле нет ни
// одной правильной записи" and the file's name, and the file loaded before stays.
struct NotAnAnalysisFile {
  const char* name;
  int rightSamples;          // samples of right records before the noise
  std::int64_t changedByte;  // a byte of the last right record set to `byte`; -1: none
  char byte;
  std::uint64_t noiseBytes;  // deterministic noise after them
};
void PrintTo(const NotAnAnalysisFile& c, std::ostream* os) { *os << c.name; }

class NotAnAnalysisFileTest : public ::testing::TestWithParam<NotAnAnalysisFile> {};

// Like the test above, but with files that do hold whole records, so the refusal comes from their
// content. A right beginning does not help: records already taken went into a table that is
// dropped when Load throws.
TEST_P(NotAnAnalysisFileTest, IsRefusedAndTheLoadedFileStays) {
  TempFolder folder;
  AkdFile good;
  good.Sample({{"TOG", 91}, {"PRIZHH", 1}}).Sample({{"TOG", 92}, {"PRIZHH", 0}});
  SampleTable table;
  table.Load(good.Write(folder / "good.akd"));

  AkdFile right;
  for (int sample = 0; sample < GetParam().rightSamples; ++sample) right.Sample({{"TOG", 50}, {"PRIZHH", 1}});
  std::string head = TempFolder::Read(right.Write(folder / "right.akd"));
  // Counts from the start of the last record. Three samples of two keys are 6 × 48 = 288 bytes, so
  // changedByte 44 is byte 288 - 48 + 44 = 284. Cases without right samples have an empty head and
  // must keep changedByte at -1.
  if (GetParam().changedByte >= 0) head[head.size() - RecordSize + GetParam().changedByte] = GetParam().byte;
  const auto path = folder / "not a session.akd";
  kovir::testing::WriteNoiseFile(path, head, GetParam().noiseBytes, 20261215);
  try {
    table.Load(path);
    FAIL() << "a file that is no analysis file loaded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), "В файле нет ни одной правильной записи\n" + path.string());
  }
  EXPECT_EQ(table.LastSampleIndex(), 1);
  EXPECT_EQ(table.Key(1, 0), "TOG");
  EXPECT_EQ(table.Value(1, 0), 92.0L);
  EXPECT_EQ(table.Key(1, SampleTable::IdleFlagSlot), "PRIZHH");
}

// 5000 bytes make 104 whole records and 8 bytes over, enough to get past the check for an empty
// file. In the one-byte cases the five records before the last are right, which shows that the
// form is checked on every record, not just on the first.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAnAnalysisFileTest,
    ::testing::Values(NotAnAnalysisFile{"FiveKilobytesOfNoise", 0, -1, 0, 5000},
                      NotAnAnalysisFile{"TwoHundredFiftyMegabytesOfNoise", 0, -1, 0, std::uint64_t{250} << 20},
                      NotAnAnalysisFile{"RightSamplesThenNoise", 3, -1, 0, 5000},
                      // Right records but for one byte of the last: Valid 0, or a reserved byte set.
                      NotAnAnalysisFile{"LastRecordNotMarkedValid", 3, 44, '\0', 0},
                      NotAnAnalysisFile{"LastRecordWithAByteAfterItsKeyField", 3, 21, '\x01', 0},
                      NotAnAnalysisFile{"LastRecordWithAByteAfterItsValue", 3, 34, '\x01', 0},
                      NotAnAnalysisFile{"LastRecordWithAByteAfterItsValidByte", 3, 45, '\x01', 0}),
    [](const ::testing::TestParamInfo<NotAnAnalysisFile>& info) { return std::string(info.param.name); });

// Another file chosen by mistake: whole records, but none with a cell. It is refused with the
// file's name, and the file loaded before stays, rows and keys alike.
TEST(SampleTableLoad, FileWithoutOneRecordInsideTheTableIsRefusedWithItsName) {
  TempFolder folder;
  AkdFile good;
  good.Sample({{"TOG", 91}, {"PRIZHH", 1}}).Sample({{"TOG", 92}, {"PRIZHH", 0}});
  SampleTable table;
  table.Load(good.Write(folder / "good.akd"));

  AkdFile bad;
  // These records have the right form, unlike the noise above, so reading goes on to the end and
  // the file is refused there because nothing was stored. The first three have no row, the last
  // two no slot.
  bad.Record(-1, "TOG", 1, 0)
      .Record(std::numeric_limits<long double>::quiet_NaN(), "TOG", 2, 0)
      .Record(16384, "PRIZHH", 1, 22)
      .Record(0, "X", 5, 26)
      .Record(0.25L, "X", 6, -1);
  const auto path = bad.Write(folder / "not a session.akd");
  try {
    table.Load(path);
    FAIL() << "a file without one record inside the table loaded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), "В файле нет ни одной правильной записи\n" + path.string());
  }
  EXPECT_EQ(table.LastSampleIndex(), 1);
  EXPECT_EQ(table.LastSampleTime(), 0.25L);
  EXPECT_EQ(table.Value(0, 0), 91.0L);
  EXPECT_EQ(table.Value(1, 0), 92.0L);
  EXPECT_EQ(table.Key(1, 0), "TOG");
  EXPECT_EQ(table.Value(0, 22), 1.0L);
  EXPECT_EQ(table.Key(1, 22), "PRIZHH");

  // One record with a cell among them makes it a file like any other.
  bad.Record(0.5L, "UBAT", 13, 1);
  // The builder still holds the five earlier records, so this file has six: five skipped and UBAT
  // at 0.5 s stored in row 2. The empty cell at row 0 shows that the good file's table is now
  // gone.
  const SampleTable::LoadCounts counts = table.Load(bad.Write(folder / "one good.akd"));
  EXPECT_EQ(counts.skipped, 5u);
  EXPECT_EQ(table.LastSampleIndex(), 2);
  EXPECT_EQ(table.Value(2, 1), 13.0L);
  EXPECT_FALSE(table.HasKey(0, 0));
}

// The usual step follows the cells set: samples every fourth row (every second), then rows in
// between filled.
TEST(SampleTable, UsualStepAndGapsFollowTheCellsSet) {
  SampleTable table;
  // This call also stores 1 as the step found, so the 4 expected below appears only if Set makes
  // the table forget it.
  EXPECT_EQ(table.UsualSampleStep(), 1) << "no sample";
  // The steps are 4, 4 and 12 rows, so 4 is the most common one.
  for (const std::int32_t row : {0, 4, 8, 20}) table.Set(row, 0, "TOG", row);
  EXPECT_EQ(table.UsualSampleStep(), 4);
  EXPECT_FALSE(table.GapBefore(0)) << "the first sample";
  EXPECT_FALSE(table.GapBefore(4));
  EXPECT_FALSE(table.GapBefore(5)) << "no sample there";
  // Twelve rows are 3 s, which is a gap whatever the usual step is.
  EXPECT_TRUE(table.GapBefore(20)) << "twelve rows after the sample before";
  // Fills the eleven rows between 8 and 20, in another slot, as a cell in any slot makes a row a
  // sample. Twelve steps of 1 now outnumber the two steps of 4, so row 20 loses its gap and row 4,
  // a full second after row 0, gains one.
  for (std::int32_t row = 9; row < 20; ++row) table.Set(row, 3, "UBAT", 13);
  EXPECT_EQ(table.UsualSampleStep(), 1);
  EXPECT_FALSE(table.GapBefore(20));
  EXPECT_TRUE(table.GapBefore(4)) << "a step of four rows now misses a whole usual step";
  EXPECT_FALSE(table.GapBefore(-1));
  EXPECT_FALSE(table.GapBefore(70000));
}

// Reads outside the table give an empty cell, but writes must throw: the value would otherwise be
// lost unnoticed.
TEST(SampleTable, SetRefusesCellsOutsideTheTable) {
  SampleTable table;
  EXPECT_THROW(table.Set(65536, 0, "TOG", 1), std::out_of_range);
  EXPECT_THROW(table.Set(0, 26, "TOG", 1), std::out_of_range);
  EXPECT_THROW(table.Set(-1, 0, "TOG", 1), std::out_of_range);
}

TEST(SampleTable, KeysAreNumberedOnce) {
  SampleTable table;
  table.Set(0, 0, "TOG", 1);
  table.Set(5, 0, "TOG", 2);
  table.Set(5, 1, "UBAT", 3);
  EXPECT_EQ(table.CellKey(0, 0), table.CellKey(5, 0));
  EXPECT_EQ(table.FindKey("TOG"), table.CellKey(0, 0));
  EXPECT_EQ(table.FindKey("MAF"), SampleTable::NoKey);
  EXPECT_EQ(table.FindKey(""), SampleTable::NoKey);
  // The empty key, TOG and UBAT. Looking up MAF just before must not have given it a number, which
  // is what sets FindKey apart from Intern.
  EXPECT_EQ(table.KeyCount(), 3u);
  EXPECT_EQ(table.KeyText(table.FindKey("UBAT")), "UBAT");
}

}  // namespace
}  // namespace kovir::session_analyser
