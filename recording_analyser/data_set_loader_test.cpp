/*
 * Checks how recording files become two data sets with column keys, list items and notes.
 * Recordings are encoded in memory so that a key and value tell their own column and sample,
 * written to a temporary folder, loaded, and compared with the expected lists, counts and cells.
 * Order matters: a ДАТА1 load takes the ДАТА2 items out of the comparison list, so tests that need
 * both load ДАТА1 first. Several tests patch single bytes of encoded records and so depend on the
 * 48-byte record layout. The last tests look at the list selection and at the clock found in
 * column 0.
 */
#include "recording_analyser/data_set_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recordfile/record_analiz_file.h"
#include "testing/noise_file.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using kovir::testing::TempFolder;

// A recording of `columns` columns keyed "<prefix>0", "<prefix>1", ... over `samples` samples,
// value = 100 * sample + column.
std::string NumberedRecordingBytes(const std::string& prefix, int columns, int samples = 3) {
  std::string bytes;
  // Records go out sample by sample, so column c of sample s starts at byte (s * columns + c) *
  // RecordSize. The tests that patch bytes rely on this order.
  for (int sample = 0; sample < samples; ++sample) {
    for (int column = 0; column < columns; ++column) {
      TRecordAnalizFile record;
      record.time = sample;
      record.key = prefix;
      record.key += std::to_string(column);
      // Sample 2, column 12 gives 212. With fewer than 100 columns no two cells share a value, so
      // a swapped row or column shows up in a comparison.
      record.value = 100.0L * sample + column;
      record.slot = column;
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  return bytes;
}

// Captions that show which key they came from.
std::string TestCaption(std::string_view key) { return "<" + std::string(key) + ">"; }

// The prefix stands outside the caption's brackets: Items("ДАТА1: ", "A", 2) gives "ДАТА1: <A0>"
// and "ДАТА1: <A1>". An empty prefix gives the form of the ДАТА1 list.
std::vector<std::string> Items(const char* prefix, const std::string& keyPrefix, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(prefix + TestCaption(keyPrefix + std::to_string(i)));
  return items;
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DataSetLoaderTest : public ::testing::Test {
 protected:
  // Must stay the first member: the paths below are initialised in declaration order and call
  // Write on it. Each test gets a fixture of its own, so files written by one test do not reach
  // another.
  TempFolder folder;
  const std::filesystem::path data1File = folder.Write("data1.apm", NumberedRecordingBytes("A", 13));
  const std::filesystem::path data2File = folder.Write("data2.apm", NumberedRecordingBytes("B", 9, 5));
  const std::filesystem::path otherData2File = folder.Write("other.apm", NumberedRecordingBytes("C", 9, 2));
  // One byte short of a single 48-byte record, so a load runs into the end of the file before it
  // has one whole record.
  const std::filesystem::path shortFile = folder.Write("short.apm", std::string(47, '\0'));
};

TEST_F(DataSetLoaderTest, Data1OfThirteenColumnsGivesThirteenItemsInEveryList) {
  DataSetLoader loader({}, TestCaption);
  const LoadResult result = loader.LoadData1(data1File);
  EXPECT_EQ(result.status, LoadStatus::Loaded);
  // Rows count from 0, so three samples end at row 2.
  EXPECT_EQ(result.lastRow, 2);
  EXPECT_TRUE(result.notes.empty());
  EXPECT_EQ(loader.ComparisonListItems(), Items("ДАТА1: ", "A", 13));
  EXPECT_EQ(loader.Data1ListItems(), Items("", "A", 13));
  EXPECT_EQ(loader.Data1ColumnCount(), 13);
  EXPECT_EQ(loader.Data1ItemCount(), 13);
  EXPECT_EQ(loader.Data2ColumnCount(), 0);
  ASSERT_EQ(loader.Data1ColumnKeys().size(), 13u);
  EXPECT_EQ(loader.Data1ColumnKeys()[12].key, "A12");
  EXPECT_EQ(loader.Data1().LastRow(), 2);
  EXPECT_EQ(loader.Data1().table.Value(2, 12), 212.0L);
  EXPECT_EQ(loader.Data1ItemColumn(5), 5u);
}

TEST_F(DataSetLoaderTest, ModulSetEntryAddsAFourteenthColumnAndItem) {
  // Operation 1 adds the first operand, here -40, to each value of column A3. The recorded columns
  // take places 0 to 12, so the derived one lands in column 13.
  DataSetLoader loader({{"A3", "A3-40", 1, -40, 0}}, TestCaption);
  loader.LoadData1(data1File);
  EXPECT_EQ(loader.Data1ColumnCount(), 14);
  EXPECT_EQ(loader.Data1ItemCount(), 14);
  ASSERT_EQ(loader.ComparisonListItems().size(), 14u);
  EXPECT_EQ(loader.ComparisonListItems()[13], "ДАТА1: <A3-40>");
  EXPECT_EQ(loader.Data1ListItems()[13], "<A3-40>");
  EXPECT_EQ(loader.Data1ColumnKeys()[13].key, "A3-40");
  // Row 0 gives 3 - 40 = -37. The long double literal matters: in size_t arithmetic the negative
  // result would wrap round.
  for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(loader.Data1().table.Value(row, 13), 100.0L * row + 3 - 40);
  ASSERT_EQ(loader.Data1DerivedColumns().size(), 1u);
  EXPECT_EQ(loader.Data1DerivedColumns()[0].sourceColumn, 3u);
}

TEST_F(DataSetLoaderTest, Data2OfNineAfterData1OfThirteenGivesTwentyTwoItemsAndAgain) {
  DataSetLoader loader({}, TestCaption);
  loader.LoadData1(data1File);
  const LoadResult first = loader.LoadData2(data2File);
  EXPECT_EQ(first.status, LoadStatus::Loaded);
  EXPECT_EQ(first.lastRow, 4);
  EXPECT_EQ(loader.ComparisonListItems(), Concat(Items("ДАТА1: ", "A", 13), Items("ДАТА2: ", "B", 9)));
  EXPECT_EQ(loader.Data2ColumnCount(), 9);
  EXPECT_EQ(loader.Data1ListItems().size(), 13u);
  // Items 0 to 12 belong to ДАТА1, so item 13 is the first of ДАТА2 and its column number starts
  // again at 0.
  EXPECT_EQ(loader.ComparisonItemColumn(13).dataSet, DataSetId::Data2);
  EXPECT_EQ(loader.ComparisonItemColumn(13).column, 0u);
  EXPECT_EQ(loader.ComparisonItemColumn(12).dataSet, DataSetId::Data1);

  // The second ДАТА2 load replaces the "ДАТА2: " items of the first.
  loader.LoadData2(otherData2File);
  EXPECT_EQ(loader.ComparisonListItems(), Concat(Items("ДАТА1: ", "A", 13), Items("ДАТА2: ", "C", 9)));
  EXPECT_EQ(loader.Data2ColumnCount(), 9);
  // The second file has two samples against five in the first. Row 1 as the last row shows that
  // the longer recording's row count does not survive the replacement.
  EXPECT_EQ(loader.Data2().LastRow(), 1);
}

TEST_F(DataSetLoaderTest, Data1LoadMarksData2AsNotLoadedButKeepsItsTable) {
  DataSetLoader loader({}, TestCaption);
  loader.LoadData1(data1File);
  loader.LoadData2(data2File);
  loader.LoadData1(data1File);
  EXPECT_EQ(loader.ComparisonListItems(), Items("ДАТА1: ", "A", 13));
  EXPECT_EQ(loader.Data2ColumnCount(), 0);
  // Row 4 is the last of the five samples in data2.apm, so the table is still whole although its
  // columns no longer count or appear in the list.
  EXPECT_EQ(loader.Data2().table.Key(4, 8), "B8");
  EXPECT_THROW(loader.ComparisonItemColumn(13), std::out_of_range);
}

TEST_F(DataSetLoaderTest, FailedLoadLeavesBothDataSetsAndTheirListsAsTheyWere) {
  DataSetLoader loader({{"A3", "A3-40", 1, -40, 0}}, TestCaption);
  loader.LoadData1(data1File);
  loader.LoadData2(data2File);
  const std::vector<std::string> comparison = loader.ComparisonListItems();
  const std::vector<std::string> data1Items = loader.Data1ListItems();

  // The four combinations run on one loader, so anything a failed load left behind would also
  // disturb the loads after it.
  for (const auto& load : {&DataSetLoader::LoadData1, &DataSetLoader::LoadData2}) {
    for (const auto& file : {shortFile, folder / "missing.apm"}) {
      // The empty progress callback has to be passed: default arguments do not apply to a call
      // through a member pointer.
      EXPECT_THROW((loader.*load)(file, {}), PlatformError) << file;
      // The running mark has to be cleared on the way out of an exception too. Otherwise the next
      // load would return Busy instead of throwing.
      EXPECT_FALSE(loader.Loading());
      EXPECT_EQ(loader.ComparisonListItems(), comparison);
      EXPECT_EQ(loader.Data1ListItems(), data1Items);
      EXPECT_EQ(loader.Data1ColumnCount(), 14);
      EXPECT_EQ(loader.Data1ItemCount(), 14);
      EXPECT_EQ(loader.Data2ColumnCount(), 9);
      EXPECT_EQ(loader.Data1ColumnKeys().size(), 14u);
      EXPECT_EQ(loader.Data1().LastRow(), 2);
      // Column 13 is the derived one: 203 from row 2 of A3, less 40. A failed load must keep
      // computed cells as well as recorded ones.
      EXPECT_EQ(loader.Data1().table.Value(2, 13), 203.0L - 40);
      EXPECT_EQ(loader.Data2().LastRow(), 4);
      EXPECT_EQ(loader.Data2().table.Key(4, 8), "B8");
    }
  }
  // The loop above has already required the exception for this file, so this block only compares
  // its text.
  try {
    loader.LoadData1(shortFile);
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()), FileErrorMessage(ReadBeyondEndOfFileText, shortFile));
  }
}

// Files that are no recording, whatever their size: each is refused with "В файле нет ни одной
// правильной записи" and the file's name, in both data sets, and what was loaded stays.
struct NotARecording {
  const char* name;
  std::string head;          // the bytes before the noise
  std::uint64_t noiseBytes;  // deterministic noise after them
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const NotARecording& c, std::ostream* os) { *os << c.name; }

// A recording's first sample (13 right records) with one byte of its last record changed.
std::string FirstSampleWithLastRecord(std::size_t offset, char byte) {
  // Thirteen records make 624 bytes and the last starts at 576, so offset 44 changes byte 620.
  std::string bytes = NumberedRecordingBytes("A", 13, 1);
  bytes[bytes.size() - RecordSize + offset] = byte;
  return bytes;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from DataSetLoaderTest.
class NotARecordingTest : public DataSetLoaderTest, public ::testing::WithParamInterface<NotARecording> {};

TEST_P(NotARecordingTest, IsRefusedAndTheLoadedDataSetsStay) {
  DataSetLoader loader({}, TestCaption);
  loader.LoadData1(data1File);
  loader.LoadData2(data2File);
  const std::vector<std::string> comparison = loader.ComparisonListItems();
  const auto file = folder / "not a recording.apm";
  testing::WriteNoiseFile(file, GetParam().head, GetParam().noiseBytes, 20261215);
  for (const auto& load : {&DataSetLoader::LoadData1, &DataSetLoader::LoadData2}) {
    try {
      (loader.*load)(file, {});
      // Without this line a load that accepted the file would pass unnoticed. The failure is not
      // fatal, so the checks after the catch still run and show what the load changed.
      ADD_FAILURE() << "read as a recording";
    } catch (const PlatformError& error) {
      EXPECT_EQ(std::string(error.what()), FileErrorMessage(NoValidRecordText, file));
    }
    EXPECT_EQ(loader.ComparisonListItems(), comparison);
    EXPECT_EQ(loader.Data1().LastRow(), 2);
    EXPECT_EQ(loader.Data1().table.Key(2, 12), "A12");
    EXPECT_EQ(loader.Data1().table.Value(2, 12), 212.0L);
    EXPECT_EQ(loader.Data2().LastRow(), 4);
    EXPECT_EQ(loader.Data2().table.Key(4, 8), "B8");
  }
}

// The cases without noise are exactly 13 whole records long, so their refusal can only come from
// the changed byte and not from a broken length. The case with a right sample before the noise
// shows that one good sample does not make a file a recording. GoogleTest needs the names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, NotARecordingTest,
    ::testing::Values(
        NotARecording{"FiveKilobytesOfNoise", "", 5000},
        NotARecording{"TwoHundredFiftyMegabytesOfNoise", "", std::uint64_t{250} << 20},
        NotARecording{"ARightSampleThenNoise", NumberedRecordingBytes("A", 13, 1), 5000},
        // Right records but for one byte of the last: its Valid byte 0, or a reserved byte set.
        NotARecording{"LastRecordNotMarkedValid", FirstSampleWithLastRecord(44, '\0'), 0},
        NotARecording{"LastRecordWithAByteAfterItsKeyField", FirstSampleWithLastRecord(22, '\x01'), 0},
        NotARecording{"LastRecordWithAByteAfterItsValue", FirstSampleWithLastRecord(35, '\x01'), 0},
        NotARecording{"LastRecordWithAByteAfterItsValidByte", FirstSampleWithLastRecord(47, '\x01'), 0}),
    [](const ::testing::TestParamInfo<NotARecording>& info) { return std::string(info.param.name); });

// What a writer may leave as it likes stays free: the key's bytes after its length, the check
// word, a key length above 10 (read as 10), a slot outside the table (skipped).
TEST_F(DataSetLoaderTest, BytesNoRightRecordFixesStillLoad) {
  // The changes below fall into four different records of the first sample, so the effect of one
  // cannot hide another. Sample 1 stays untouched, and its last cell is checked at the end.
  std::string bytes = NumberedRecordingBytes("A", 13, 2);
  bytes[20] = 'z';                               // the key field's last byte, after "A0"
  bytes[RecordSize + 40] = '\x5A';              // a check word of another writer
  bytes[RecordSize + 43] = '\x7F';
  bytes[2 * RecordSize + 10] = static_cast<char>(200);  // key length above 10
  // The slot is little-endian at bytes 36 to 39, so this sets its sign bit: slot 3 becomes
  // -2147483645.
  bytes[3 * RecordSize + 39] = '\x80';          // slot below 0
  DataSetLoader loader({}, TestCaption);
  EXPECT_EQ(loader.LoadData1(folder.Write("free.apm", bytes)).status, LoadStatus::Loaded);
  EXPECT_EQ(loader.Data1().LastRow(), 1);
  // The length byte still says 2, so the 'z' at the end of the key field must not become part of
  // the key.
  EXPECT_EQ(loader.Data1().table.Key(0, 0), "A0");
  EXPECT_EQ(loader.Data1().table.Value(1, 12), 112.0L);
}

TEST_F(DataSetLoaderTest, LoadStartedWhileALoadRunsIsRefused) {
  DataSetLoader loader({}, TestCaption);
  std::vector<LoadStatus> nested;
  // The callback runs inside the outer load, which makes both inner calls overlap it without a
  // second thread. They name a file with C keys, so any effect they had would show in the lists.
  const LoadResult outer = loader.LoadData1(data1File, [&](const LoadProgress&) {
    EXPECT_TRUE(loader.Loading());
    nested.push_back(loader.LoadData1(otherData2File).status);
    nested.push_back(loader.LoadData2(otherData2File).status);
  });
  EXPECT_EQ(outer.status, LoadStatus::Loaded);
  EXPECT_FALSE(loader.Loading());
  // An empty list would let the loop below pass without checking anything, so the callback must
  // have run at least once.
  ASSERT_FALSE(nested.empty());
  for (const LoadStatus status : nested) EXPECT_EQ(status, LoadStatus::Busy);
  EXPECT_EQ(loader.ComparisonListItems(), Items("ДАТА1: ", "A", 13));
  EXPECT_EQ(loader.Data2ColumnCount(), 0);
}

TEST_F(DataSetLoaderTest, ProgressNamesTheDataSetAndEndsAtAHundredPercent) {
  DataSetLoader loader({}, TestCaption);
  std::vector<LoadProgress> reports;
  loader.LoadData1(data1File);
  loader.LoadData2(data2File, [&](const LoadProgress& progress) { reports.push_back(progress); });
  // Stops the test before front() and back(), which are undefined on an empty vector. Two reports
  // are the least that can show both 0 and 100 percent.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front().Percent(), 0);
  EXPECT_EQ(reports.back().Percent(), 100);
  // Nine columns over five samples make 45 records.
  EXPECT_EQ(reports.back().recordCount, 45u);
  for (const LoadProgress& progress : reports) EXPECT_EQ(progress.dataSet, DataSetId::Data2);
}

TEST_F(DataSetLoaderTest, SkippedRecordsAreToldInTheNotes) {
  std::string bytes = NumberedRecordingBytes("A", 3, 1);
  // Cutting the first 48 bytes drops the record of column 0 and leaves that of column 1, whose
  // slot and key length are then overwritten.
  std::string outside = NumberedRecordingBytes("X", 2, 1).substr(48);  // one record, slot 1
  // Low byte first, 0xBD and 0x02 make 0x02BD = 701, one past the last slot of the table.
  outside[36] = static_cast<char>(0xBD);                        // slot 701
  outside[37] = static_cast<char>(0x02);
  outside[10] = static_cast<char>(12);                          // key length 12
  // Each copy has both a bad slot and a long key, so two copies bring both counts to 2: a skipped
  // record still counts towards the note on key lengths.
  bytes += outside + outside;
  DataSetLoader loader({}, TestCaption);
  const LoadResult result = loader.LoadData1(folder.Write("outside.apm", bytes));
  EXPECT_EQ(result.counts.slotOutsideTable, 2u);
  EXPECT_EQ(result.notes, (std::vector<std::string>{
                              "ДАТА1: пропущено записей с номером столбца вне 0..700: 2",
                              "ДАТА1: записей с длиной ключа больше 10 (ключ прочитан по 10 символов): 2"}));
  EXPECT_EQ(loader.Data1ColumnCount(), 3);
  // The row note is checked on counts filled in by hand, since a file that causes it would need
  // more than 65536 samples. Counts left at 0 give no note, so exactly one line is expected.
  RecordingReadCounts rows;
  rows.rowOutsideTable = 7;
  EXPECT_EQ(ReadNotes(DataSetId::Data2, rows),
            (std::vector<std::string>{"ДАТА2: пропущено записей после 65536-го отсчета: 7"}));
}

TEST_F(DataSetLoaderTest, Data2ColumnWhoseRowZeroKeyWasEmptiedIsNotListed) {
  std::string bytes = NumberedRecordingBytes("B", 3, 1);
  // A second record for a cell already filled: it has the same time and slot as B1, and the later
  // record wins.
  std::string emptyKey = NumberedRecordingBytes("B", 2, 1).substr(48);  // column 1 again
  emptyKey[10] = 0;                                               // with an empty key
  bytes += emptyKey;
  DataSetLoader loader({}, TestCaption);
  loader.LoadData1(data1File);
  loader.LoadData2(folder.Write("empty-key.apm", bytes));
  EXPECT_EQ(loader.Data2ColumnCount(), 2);
  EXPECT_EQ(loader.ComparisonListItems().back(), "ДАТА2: <B2>");
  // Item and column numbers part here: after the 13 ДАТА1 items, item 13 is column 0 and item 14
  // is column 2, because the nameless column 1 takes no item. Code that goes from an item to a
  // column must ask the loader instead of subtracting.
  EXPECT_EQ(loader.ComparisonItemColumn(14).column, 2u);
}

TEST_F(DataSetLoaderTest, ListsUseTheCaptionTablesUnlessTold) {
  DataSetLoader loader;
  loader.LoadData1(folder.Write("kd.apm", NumberedRecordingBytes("KD100-00", 2, 1)));
  EXPECT_EQ(loader.ComparisonListItems()[1], "ДАТА1: " + GetParameterCaption("KD100-001"));
  loader.LoadData1(folder.Write("zz.apm", NumberedRecordingBytes("ZZZ", 1, 1)));
  // A key without a caption is listed as the key itself.
  EXPECT_EQ(loader.ComparisonListItems()[0], "ДАТА1: ZZZ0");
}

TEST(ListSelection, ListsSelectTheFirstParameterOrWhatTheyCan) {
  const struct {
    int itemCount;
    int selected;
  } afterData1[] = {{0, -1}, {1, 0}, {2, 1}, {22, 1}};
  // The four rows agree with the smaller of 1 and itemCount - 1: item 1 where there is one, else
  // item 0, else -1 for an empty list.
  for (const auto& c : afterData1) EXPECT_EQ(SelectionAfterData1Load(c.itemCount), c.selected) << c.itemCount;

  const struct {
    int selected;
    int data1Items;
    int itemCount;
    int expected;
  } afterData2[] = {
      {3, 13, 22, 3},    // a ДАТА1 item stays
      {20, 13, 22, 20},  // the same place of the new ДАТА2
      {20, 13, 17, 1},   // the new ДАТА2 has no such column
      {-1, 13, 22, 1},   // nothing selected
      {0, 1, 1, 0},
  };
  // Selection 20 behind 13 ДАТА1 items is place 7 of ДАТА2. With 22 items the new ДАТА2 has nine
  // places and the selection stays; with 17 it has four, so the selection falls back to item 1.
  for (const auto& c : afterData2) {
    EXPECT_EQ(SelectionAfterData2Load(c.selected, c.data1Items, c.itemCount), c.expected) << c.selected;
  }
}

// The time column of a recording and the clock its load finds: the usual step in ticks (the most
// common one), or none (0) for a column that is no clock of the diagnostic program.
struct TimeColumn {
  const char* name;
  int ecuType;                     // the column is keyed KD<type>-000; -1 for another key
  std::vector<long double> times;
  std::int64_t usualStep;
};
void PrintTo(const TimeColumn& c, std::ostream* os) { *os << c.name; }

class TimeColumnTest : public ::testing::TestWithParam<TimeColumn> {};

TEST_P(TimeColumnTest, LoadFindsTheClocksUsualStep) {
  TempFolder folder;
  // The case with another key borrows type 100, so its time column KX100-000 differs from the
  // right key KD100-000 by one letter only.
  const std::string type = std::to_string(GetParam().ecuType < 0 ? 100 : GetParam().ecuType);
  const std::string prefix = GetParam().ecuType < 0 ? "KX" + type : "KD" + type;
  std::string bytes;
  for (std::size_t sample = 0; sample < GetParam().times.size(); ++sample) {
    for (int column = 0; column < 2; ++column) {
      TRecordAnalizFile record;
      record.time = static_cast<long double>(sample);
      record.key = prefix + (column == 0 ? "-000" : "-001");
      // The times under test go in as the values of column 0, while record.time is just the sample
      // number. Column 1 is a constant companion.
      record.value = column == 0 ? GetParam().times[sample] : 1;
      record.slot = column;
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  DataSetLoader loader;
  loader.LoadData1(folder.Write("time.apm", bytes));
  // Writes the same bytes under the same name again, so both data sets must come to the same
  // clock.
  loader.LoadData2(folder.Write("time.apm", bytes));
  for (const DataSet* set : {&loader.Data1(), &loader.Data2()}) {
    EXPECT_EQ(TimeColumnUsualStep(set->table), GetParam().usualStep);
    EXPECT_EQ(set->timeInTicks, GetParam().usualStep > 0);
    // The step in ticks is compared only where a clock was found; for the other cases the test
    // asks nothing of it.
    if (set->timeInTicks) {
      EXPECT_EQ(set->usualStepTicks, GetParam().usualStep);
    }
  }
}

// One tick is 0.25. The silence in the second case is a step of 16 ticks among steps of 1 and must
// not win. RateChangingMidRecording has three steps of 1 and four of 2, so 2 wins. Where steps are
// equally common the smallest is expected: 2, 3, 2, 3 gives 2, and 1, 2, 3, 2, 3, 1 gives 1.
// AnotherKey repeats the times of EveryTick, so only its key makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Recordings, TimeColumnTest,
    ::testing::Values(
        TimeColumn{"EveryTick", 100, {0, 0.25L, 0.5L, 0.75L}, 1},
        TimeColumn{"EveryTickWithASilence", 100, {0, 0.25L, 0.5L, 4.5L, 4.75L}, 1},
        TimeColumn{"EverySecondTickWithASilence", 2001, {0, 0.5L, 1, 5, 5.5L, 6}, 2},
        TimeColumn{"EveryThirdTick", 100, {0, 0.75L, 1.5L, 2.25L}, 3},
        TimeColumn{"MostlyTwoTicksSometimesThree", 100, {0, 0.5L, 1, 1.75L, 2.25L, 2.75L}, 2},
        TimeColumn{"TwoAndThreeTicksAsOften", 100, {0, 0.5L, 1.25L, 1.75L, 2.5L}, 2},
        TimeColumn{"OneTwoThreeTicksMixed", 100, {0, 0.25L, 0.75L, 1.5L, 2, 2.75L, 3}, 1},
        TimeColumn{"RateChangingMidRecording", 100, {0, 0.25L, 0.5L, 0.75L, 1.25L, 1.75L, 2.25L, 2.75L}, 2},
        TimeColumn{"StepsNotInTicks", 100, {0, 0.3L, 0.6L, 0.9L}, 0},
        TimeColumn{"TimeGoingBack", 100, {0, 0.25L, 0, 0.25L}, 0},
        TimeColumn{"AnotherKey", -1, {0, 0.25L, 0.5L, 0.75L}, 0}),
    [](const ::testing::TestParamInfo<TimeColumn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir::recording_analyser
