/*
 * Checks the record grid's numbering, captions and values on small data sets whose cells encode
 * their own position. NumberedDataSet and ColumnKeysOf prepare the inputs, while Labels and
 * GridValues flatten the grid into string lists to compare. Expected captions come from
 * GetParameterCaption itself, so the tests cover which key is captioned, not the caption's
 * wording.
 */
#include "recording_analyser/record_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_analyser/captions/parameter_captions.h"
#include "recording_analyser/rule_test_data.h"

namespace kovir::recording_analyser {
namespace {

using testing::GridValues;
using testing::MakeDataSet;
using testing::Sample;
using testing::TestDataSet;

// Rows of `rowCount` samples: column k of row r holds r * 10 + k.
TestDataSet NumberedDataSet(const std::vector<std::string>& keys, int rowCount) {
  std::vector<Sample> samples;
  for (int r = 0; r < rowCount; ++r) {
    Sample sample;
    // Column 0 is the time, so key k lands in column k + 1: row 8 of the first key holds 81.
    for (std::size_t k = 0; k < keys.size(); ++k) sample.push_back({keys[k], r * 10.0L + static_cast<long double>(k + 1)});
    samples.push_back(sample);
  }
  return MakeDataSet(samples);
}

// Takes the keys from row 0, including the time column's.
std::vector<TRecordAnalizOut> ColumnKeysOf(const TestDataSet& data) {
  std::vector<TRecordAnalizOut> keys;
  for (std::int32_t c = 0; c < data.columnCount; ++c) keys.push_back({std::string(data.set.table.Key(0, c)), {}});
  return keys;
}

// Row number and label are joined so that one comparison catches a wrong number as well as a wrong
// caption.
std::vector<std::string> Labels(const StatsGrid& grid) {
  std::vector<std::string> labels;
  for (const StatsGridRow& row : grid.rows) labels.push_back(std::to_string(row.row) + " " + row.label);
  return labels;
}

std::string D(const char* prefix, const char* key) { return std::string(prefix) + GetParameterCaption(key); }

TEST(RecordValues, Record8OfFourColumnsShowsTheTimeAndTheStoredValues) {
  const TestDataSet data1 = NumberedDataSet({"UBAT", "FREQ", "TOG"}, 12);
  const DataSet none;
  // Four columns are the time and three keys; the time reads 8 / 4 = 2, and the empty second set
  // adds no rows.
  const StatsGrid grid = RecordValuesGrid(data1.set, ColumnKeysOf(data1), 4, none, 0, 8, ',');
  EXPECT_EQ(grid.rowCount, 5);
  EXPECT_EQ(Labels(grid), (std::vector<std::string>{"1 " + D("D1: ", "TIME"), "2 " + D("D1: ", "UBAT"),
                                                   "3 " + D("D1: ", "FREQ"), "4 " + D("D1: ", "TOG")}));
  EXPECT_EQ(GridValues(grid), (std::vector<std::string>{"2", "81", "82", "83"}));
}

TEST(RecordValues, ARecordedFloatReadsAsRecorded) {
  // 13.7F widened to long double is not exactly 13,7, so printing all its digits would show the
  // difference; the shortest text that identifies the float gives back the recorded number.
  const TestDataSet data1 = MakeDataSet({{{"UBAT", 13.7F}, {"DLIV", 2.496F}}, {{"UBAT", 0.1F}, {"DLIV", 1e-6F}}});
  const DataSet none;
  EXPECT_EQ(GridValues(RecordValuesGrid(data1.set, ColumnKeysOf(data1), 3, none, 0, 0, ',')),
            (std::vector<std::string>{"0", "13,7", "2,496"}));
  EXPECT_EQ(GridValues(RecordValuesGrid(data1.set, ColumnKeysOf(data1), 3, none, 0, 1, ',')),
            (std::vector<std::string>{"0,25", "0,1", "1E-6"}));
}

TEST(RecordValues, Data2RowsFollowWithTheirOwnCaptionsAndTheGridHoldsBothSets) {
  const TestDataSet data1 = NumberedDataSet({"UBAT"}, 10);
  const TestDataSet data2 = NumberedDataSet({"SPEED", "TOG", "FREQ"}, 10);
  // 2 + 4 columns and row 0 make 7 rows. Both sets are read at the same record 3, hence 0,75 and
  // 31 appear twice.
  const StatsGrid grid = RecordValuesGrid(data1.set, ColumnKeysOf(data1), 2, data2.set, 4, 3, ',');
  EXPECT_EQ(grid.rowCount, 7);
  EXPECT_EQ(Labels(grid), (std::vector<std::string>{"1 " + D("D1: ", "TIME"), "2 " + D("D1: ", "UBAT"),
                                                   "3 " + D("D2: ", "TIME"), "4 " + D("D2: ", "SPEED"),
                                                   "5 " + D("D2: ", "TOG"), "6 " + D("D2: ", "FREQ")}));
  EXPECT_EQ(GridValues(grid), (std::vector<std::string>{"0,75", "31", "0,75", "31", "32", "33"}));
}

TEST(RecordValues, RecordPastASetsLastLoadedRowLeavesThatSetsValuesEmpty) {
  TestDataSet data1 = NumberedDataSet({"UBAT"}, 10);
  const TestDataSet data2 = NumberedDataSet({"SPEED"}, 4);
  // An earlier, longer recording left values behind in the table past the loaded rows.
  data1.set.table.Set(20, 1, "UBAT", 99);
  // Record 5 is loaded in ДАТА1 only, ДАТА2 ending at record 3: its two rows stay, with empty
  // values, the computed time included.
  const StatsGrid past2 = RecordValuesGrid(data1.set, ColumnKeysOf(data1), 2, data2.set, 2, 5, ',');
  EXPECT_EQ(GridValues(past2), (std::vector<std::string>{"1,25", "51", "", ""}));
  const StatsGrid pastBoth = RecordValuesGrid(data1.set, ColumnKeysOf(data1), 2, data2.set, 2, 20, ',');
  EXPECT_EQ(pastBoth.rowCount, 5);
  EXPECT_EQ(GridValues(pastBoth), (std::vector<std::string>{"", "", "", ""}));
  // A record far outside the tables must give empty texts too, without a cell being read.
  const StatsGrid outsideTables = RecordValuesGrid(data1.set, ColumnKeysOf(data1), 2, data2.set, 0, 70000, ',');
  EXPECT_EQ(GridValues(outsideTables), (std::vector<std::string>{"", ""}));
}

TEST(RecordValues, PageCaptionNamesTheRecord) { EXPECT_EQ(RecordPageCaption(8), "Запись № 8"); }

}  // namespace
}  // namespace kovir::recording_analyser
