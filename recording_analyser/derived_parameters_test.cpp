/*
 * Checks how derived parameter records are encoded, read back and turned into extra table columns.
 * The file tests encode entries with EncodeDerivedParameter, write the bytes to a temporary folder
 * and compare what ReadDerivedParameters returns: its table, its count, and its optional warning
 * and file error. The other tests run DerivedValue on single values, or AddDerivedColumns on an
 * in-memory DataTable that was given its row count with Finish beforehand.
 */
#include "recording_analyser/derived_parameters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using kovir::testing::TempFolder;

// A numbered key ("K3"); built by appending, as prepending to a temporary string draws a false
// -Wrestrict warning from GCC 12.
std::string Numbered(const char* prefix, std::size_t number) {
  std::string key = prefix;
  key += std::to_string(number);
  return key;
}

// Records follow one another with no header or separator, so with 216-byte records the second one
// starts at byte 216.
std::string ModulSet(const std::vector<TDerivedParameter>& parameters) {
  std::string bytes;
  for (const TDerivedParameter& parameter : parameters) bytes += EncodeDerivedParameter(parameter);
  return bytes;
}

TEST(DerivedParameters, RecordFieldsStandAtTheirByteOffsets) {
  const std::string record = EncodeDerivedParameter({"KD100-003", "TOG-40", 1, -40, 0});
  // Fatal, because substr throws when its start lies beyond the end of a shorter record.
  ASSERT_EQ(record.size(), 216u);
  // A key is stored as a length byte and then its characters: 1 + 9 bytes here. The explicit count
  // is essential for the numbers below, whose literals begin with zero bytes and would otherwise
  // end there.
  EXPECT_EQ(record.substr(4, 10), std::string("\x09KD100-003", 10));
  EXPECT_EQ(record.substr(15, 7), std::string("\x06TOG-40", 7));
  // Operation 1: mantissa 8000000000000000, exponent 3FFF.
  EXPECT_EQ(record.substr(120, 10), std::string("\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 10));
  // Operand1 -40: mantissa A000000000000000, exponent 4004, sign.
  EXPECT_EQ(record.substr(136, 10), std::string("\x00\x00\x00\x00\x00\x00\x00\xA0\x04\xC0", 10));
  // Operand2 is 0, which in the 80-bit format is ten zero bytes, with no exponent bits set.
  EXPECT_EQ(record.substr(152, 10), std::string(10, '\0'));
}

// The 215 trailing bytes are one short of a record, so they are dropped without a warning or an
// error.
TEST(DerivedParameters, ThreeRecordsAndAnIncompleteFourthGiveEntriesZeroToTwo) {
  TempFolder folder;
  const std::vector<TDerivedParameter> written = {
      {"KD100-003", "TOG-40", 1, -40, 0}, {"KD100-002", "Обороты/1000", 2, 1, 1000}, {"A_TOG", "X", 3, 0, 0}};
  const auto file = folder.Write("modul.set", ModulSet(written) + std::string(215, '\x01'));
  const DerivedParameterSet set = ReadDerivedParameters(file);
  // The count is the index of the last entry, not the number of entries: 2 for three entries, and
  // -1 when there are none.
  EXPECT_EQ(set.DerivedParameterCount(), 2);
  ASSERT_EQ(set.table.size(), 3u);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(set.table[i].sourceKey, written[i].sourceKey);
    EXPECT_EQ(set.table[i].newKey, written[i].newKey);
    EXPECT_EQ(set.table[i].operation, written[i].operation);
    EXPECT_EQ(set.table[i].operand1, written[i].operand1);
    EXPECT_EQ(set.table[i].operand2, written[i].operand2);
  }
  EXPECT_FALSE(set.fileError);
  EXPECT_FALSE(set.warning);
}

TEST(DerivedParameters, MissingOrEmptyFileGivesNoEntryAndNoMessage) {
  TempFolder folder;
  // The first path is never written. The other two files go into subfolders so that they do not
  // create it: one holds 0 bytes, the other 215, one less than a record.
  for (const auto& file : {folder / "modul.set", folder.Write("empty/modul.set", ""),
                           folder.Write("short/modul.set", std::string(215, 'x'))}) {
    const DerivedParameterSet set = ReadDerivedParameters(file);
    EXPECT_EQ(set.DerivedParameterCount(), -1) << file;
    EXPECT_FALSE(set.fileError) << file;
    EXPECT_FALSE(set.warning) << file;
  }
}

TEST(DerivedParameters, MoreThan501RecordsReadTheFirst501AndWarn) {
  std::vector<TDerivedParameter> written;
  // The factor 1.0L makes the operand a long double before it enters the braces, where a
  // conversion from std::size_t would be a narrowing error.
  for (std::size_t i = 0; i < 503; ++i) written.push_back({Numbered("S", i), Numbered("N", i), 1, 1.0L * i, 0});
  TempFolder folder;
  const DerivedParameterSet set = ReadDerivedParameters(folder.Write("modul.set", ModulSet(written)));
  // Entries 0 to 500 are kept, so the last index is 500 and the last key is S500; records 501 and
  // 502 are left out.
  EXPECT_EQ(set.DerivedParameterCount(), 500);
  EXPECT_EQ(set.table.back().sourceKey, "S500");
  ASSERT_TRUE(set.warning);
  EXPECT_EQ(*set.warning, "modul.set: записей 503, используются первые 501");
  EXPECT_FALSE(set.fileError);
}

TEST(DerivedParameters, UnreadableFileLeavesNoDerivedParameters) {
  TempFolder folder;
  // A directory with the file's name can be found but not read as a file, which gives EISDIR.
  // Unlike a missing file, this must be reported.
  std::filesystem::create_directories(folder / "modul.set");
  const DerivedParameterSet set = ReadDerivedParameters(folder / "modul.set");
  EXPECT_EQ(set.DerivedParameterCount(), -1);
  ASSERT_TRUE(set.fileError);
  EXPECT_EQ(*set.fileError, FileErrorMessage(EISDIR, folder / "modul.set"));
}

TEST(DerivedParameters, KeyLengthBytesAreClampedToTheirFields) {
  // Both keys fill their fields completely, 10 and 104 characters, so a clamped length gives back
  // exactly the original key. Unclamped, the 255 set below would run from byte 16 to byte 270,
  // past the 216-byte record.
  std::string record = EncodeDerivedParameter({"ABCDEFGHIJ", std::string(104, 'N'), 1, 0, 0});
  record[4] = static_cast<char>(11);    // one more than SourceKey holds
  record[15] = static_cast<char>(255);  // far beyond byte 119
  TempFolder folder;
  const DerivedParameterSet set = ReadDerivedParameters(folder.Write("modul.set", record));
  ASSERT_EQ(set.table.size(), 1u);
  EXPECT_EQ(set.table[0].sourceKey, "ABCDEFGHIJ");
  EXPECT_EQ(set.table[0].newKey, std::string(104, 'N'));
}

// Operation 1 adds operand1; operation 2 multiplies by operand1 and divides by operand2, as in 10
// * 3 / 4 = 7.5. The operation is itself a floating-point number, so 1.5 must match neither.
TEST(DerivedParameters, OperationsGiveTheirValues) {
  const struct {
    const char* name;
    TDerivedParameter parameter;
    long double source;
    std::optional<long double> value;
  } cases[] = {
      {"add -40", {"S", "N", 1, -40, 0}, 90, 50.0L},
      {"divide by 1000", {"S", "N", 2, 1, 1000}, 2500, 2.5L},
      {"multiply and divide", {"S", "N", 2, 3, 4}, 10, 7.5L},
      {"divisor 0 gives no value", {"S", "N", 2, 1, 0}, 10, std::nullopt},
      {"operation 3 gives no value", {"S", "N", 3, 1, 1}, 10, std::nullopt},
      {"operation 1.5 gives no value", {"S", "N", 1.5L, 1, 1}, 10, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DerivedValue(c.parameter, c.source), c.value) << c.name;
}

// 13 recorded columns 0..12 over `rows` rows, keys "K0".."K12", value = 10 * row + column.
DataTable RecordedTable(std::size_t rows) {
  DataTable table;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < 13; ++column) {
      table.Set(row, column, Numbered("K", column), 10.0L * row + column);
    }
  }
  table.Finish(rows);
  return table;
}

TEST(DerivedParameters, ColumnThreeMinusFortyBecomesColumnThirteenInEveryRow) {
  DataTable table = RecordedTable(5);
  const std::vector<DerivedColumn> derived = AddDerivedColumns(table, {{"K3", "K3-40", 1, -40, 0}});
  ASSERT_EQ(derived.size(), 1u);
  EXPECT_EQ(derived[0].column, 13u);
  EXPECT_EQ(derived[0].sourceColumn, 3u);
  EXPECT_EQ(table.ColumnCount(), 14u);
  for (std::size_t row = 0; row < 5; ++row) {
    EXPECT_EQ(table.Key(row, 13), "K3-40");
    EXPECT_EQ(table.Value(row, 13), 10.0L * row + 3 - 40) << row;
  }
}

// Columns are ordered by source column first and by entry second: B comes from column 1, then A
// and C from column 5. The entry for NONE matches no recorded key and makes no column.
TEST(DerivedParameters, DerivedColumnsFollowSourceColumnsThenEntries) {
  DataTable table = RecordedTable(2);
  const std::vector<TDerivedParameter> parameters = {
      {"K5", "A", 2, 1, 1000}, {"K1", "B", 1, 1, 0}, {"K5", "C", 3, 0, 0}, {"NONE", "D", 1, 1, 0}};
  const std::vector<DerivedColumn> derived = AddDerivedColumns(table, parameters);
  ASSERT_EQ(derived.size(), 3u);
  const std::vector<std::string> keys = {"B", "A", "C"};
  // Row 1 holds 11 in column 1 and 15 in column 5. Operation 3 yields no value, yet its column
  // exists and reads 0.
  const std::vector<long double> values = {10 + 1 + 1, (10 + 5) / 1000.0L, 0};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(table.Key(1, 13 + i), keys[i]);
    EXPECT_EQ(table.Value(1, 13 + i), values[i]) << keys[i];
  }
  EXPECT_EQ(table.ColumnCount(), 16u);
}

TEST(DerivedParameters, RowWithoutTheSourceKeyKeepsTheLayoutOfRowZero) {
  DataTable table = RecordedTable(3);
  table.Set(1, 2, "OTHER", 7);  // row 1 has another parameter in column 2
  AddDerivedColumns(table, {{"K2", "A", 1, 100, 0}, {"K4", "B", 1, 200, 0}});
  // Row 1 has no K2, so its cell in A's column stays blank. B must not move left into it, as a
  // derived column keeps one position in all rows.
  EXPECT_EQ(table.Key(1, 13), "");
  EXPECT_EQ(table.Value(1, 13), 0.0L);
  EXPECT_EQ(table.Key(1, 14), "B");
  EXPECT_EQ(table.Value(1, 14), 10 + 4 + 200.0L);
  EXPECT_EQ(table.Key(2, 13), "A");
  EXPECT_EQ(table.Value(2, 13), 20 + 2 + 100.0L);
}

TEST(DerivedParameters, NoEntryMeansNoDerivedColumn) {
  DataTable table = RecordedTable(2);
  EXPECT_TRUE(AddDerivedColumns(table, {}).empty());
  EXPECT_EQ(table.ColumnCount(), 13u);
}

// New keys interned while the entries are matched must not disturb the key being matched: two
// entries on one recorded key, and 501 on one key, each make their own column.
TEST(DerivedParameters, EveryEntryOnOneRecordedKeyMakesItsColumn) {
  const struct {
    const char* name;
    std::size_t entries;
  } cases[] = {{"two entries", 2}, {"a full table", MaxDerivedParameters}};
  for (const auto& c : cases) {
    DataTable table;
    table.Set(0, 0, "K", 48);
    table.Set(1, 0, "K", 49);
    table.Finish(2);
    std::vector<TDerivedParameter> parameters;
    for (std::size_t i = 0; i < c.entries; ++i) parameters.push_back({"K", Numbered("Derived", i), 1, 1, 0});
    const std::vector<DerivedColumn> derived = AddDerivedColumns(table, parameters);
    ASSERT_EQ(derived.size(), c.entries) << c.name;
    for (std::size_t i = 0; i < c.entries; ++i) {
      // Column 0 is the recorded one, so entry i lands in column 1 + i; row 1 holds 49, and adding
      // 1 gives 50.
      EXPECT_EQ(table.Key(1, 1 + i), Numbered("Derived", i)) << c.name;
      EXPECT_EQ(table.Value(1, 1 + i), 50.0L) << c.name;
    }
  }
}

TEST(DerivedParameters, ColumnsBeyondTheTableAreCountedNotAdded) {
  DataTable table = RecordedTable(1);
  // There are as many entries as the table has columns, but 13 are already taken, so the last 13
  // entries find no room. The repeated new key N does not merge entries: each one that fits gets
  // its own column.
  std::vector<TDerivedParameter> parameters(DataTableColumns, {"K0", "N", 1, 1, 0});
  std::size_t notAdded = 0;
  const std::vector<DerivedColumn> derived = AddDerivedColumns(table, parameters, &notAdded);
  EXPECT_EQ(derived.size(), DataTableColumns - 13);
  EXPECT_EQ(notAdded, 13u);
  EXPECT_EQ(table.ColumnCount(), DataTableColumns);
}

}  // namespace
}  // namespace kovir::recording_analyser
