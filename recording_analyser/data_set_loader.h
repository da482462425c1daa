#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recording_analyser/derived_parameters.h"
#include "recording_analyser/recording_reader.h"

namespace kovir::recording_analyser {

// A pair of texts; in Data1ColumnKeys the first is the key of a ДАТА1 column, the second is not
// used.
struct TRecordAnalizOut {
  std::string key;
  std::string text;
};

enum class DataSetId { Data1, Data2 };

// One loaded recording: Data1Table with Data1RowClock, or Data2Table with Data2RowClock.
struct DataSet {
  DataTable table;
  long double rowClock = 0;
  // Whether column 0 is the recording's clock (TimeColumnRunsInTicks), found by the load.
  bool timeInTicks = false;
  // The clock's usual step between samples in ticks (TimeColumnUsualStep), found by the load
  // with timeInTicks; the steps between 1 s and 3 s are judged against it (IsSampleGap).
  std::int64_t usualStepTicks = 1;
  // The index of the last loaded row: round(rowClock * 4); 0 before the first load.
  std::int32_t LastRow() const { return LastRowIndex(rowClock); }
};

// A recording's tick: the diagnostic program samples on 250-ms ticks.
inline constexpr long double TickSeconds = 0.25L;
// Steps longer than this many ticks count as this many (a step read from a file may be any value).
inline constexpr long double MaxStepTicks = 1e15L;

// A step of the time column in whole ticks (rounded), 0 for a step that is not positive or not a
// number, at most MaxStepTicks.
std::int64_t TicksOfTimeStep(long double step);

// The usual step between the samples of a recording's clock, in ticks (chart_views::SampleRhythm:
// the most common step, the shortest of equally common ones), or 0 when column 0 is no such
// clock. Column 0 is the recording's clock when it is keyed as the diagnostic program keys its
// time column ("KD<type>-000") and every step is a whole number of 0.25-s ticks, however the
// steps mix: the program samples every tick while the ECU answers every tick and more rarely
// when it is slower or its rows take several requests, and the rate may change mid-recording.
// The times of such a recording jump where it took no sample.
std::int64_t TimeColumnUsualStep(const DataTable& table);
// Whether column 0 of a table is a recording's clock: TimeColumnUsualStep finds a usual step.
bool TimeColumnRunsInTicks(const DataTable& table);

// The column a parameter-list item stands for.
struct ItemColumn {
  DataSetId dataSet = DataSetId::Data1;
  std::size_t column = 0;
};

// How far a load has read its recording, for the progress bar.
struct LoadProgress {
  DataSetId dataSet = DataSetId::Data1;
  std::uint64_t recordsRead = 0;
  std::uint64_t recordCount = 0;
  // 0..100, rounded down.
  int Percent() const { return recordCount == 0 ? 0 : static_cast<int>(recordsRead * 100 / recordCount); }
};
using LoadProgressCallback = std::function<void(const LoadProgress&)>;

enum class LoadStatus {
  Loaded,  // the new data set, its lists and counters are in place
  Busy,    // another load was still running; nothing was done
};

struct LoadResult {
  LoadStatus status = LoadStatus::Busy;
  std::int32_t lastRow = 0;            // of the loaded data set
  std::vector<std::string> notes;      // lines for the actions window (Memo1)
  RecordingReadCounts counts;
};

// The caption of a column key in the parameter lists.
using CaptionLookup = std::function<std::string(std::string_view key)>;

// The two data sets of the recording analyser, their counters and the parameter lists that
// name their columns.
//
// Every load reads into a fresh table and takes effect only when the reading succeeded: a file
// error (PlatformError, raised to the caller) leaves the previous data set, its counters and its
// list items as they were. While a load runs (the progress callback lets the window handle its
// events), a further load is refused with LoadStatus::Busy.
class DataSetLoader {
 public:
  // `caption` defaults to GetParameterCaption.
  explicit DataSetLoader(std::vector<TDerivedParameter> derivedParameters = {}, CaptionLookup caption = {});

  // ДАТА1: reads the recording (records with an empty key are not stored), adds the derived
  // columns, lists the named columns with their captions, sets Data1ColumnCount, Data1ItemCount
  // and Data1ColumnKeys, and marks ДАТА2 as not loaded (Data2ColumnCount 0, no "ДАТА2: " items;
  // the ДАТА2 table itself stays).
  LoadResult LoadData1(const std::filesystem::path& file, const LoadProgressCallback& progress = {});
  // ДАТА2: reads the recording (every record stored), replaces the "ДАТА2: " items of the
  // comparison lists with those of its named columns and sets Data2ColumnCount.
  LoadResult LoadData2(const std::filesystem::path& file, const LoadProgressCallback& progress = {});
  bool Loading() const { return loading_; }

  const DataSet& Data1() const { return data1_; }
  const DataSet& Data2() const { return data2_; }
  // Named columns (a non-empty key in row 0) of each set, for ДАТА1 derived columns included;
  // Data2ColumnCount 0 means no ДАТА2 has been loaded since the last ДАТА1.
  std::int32_t Data1ColumnCount() const { return data1ColumnCount_; }
  std::int32_t Data2ColumnCount() const { return data2ColumnCount_; }
  // The number of "ДАТА1: " items at the head of the comparison lists.
  std::int32_t Data1ItemCount() const { return data1ItemCount_; }
  // Entry c: the key of ДАТА1 column c (empty for a column that is not named); one entry per
  // column of Data1Table.
  const std::vector<TRecordAnalizOut>& Data1ColumnKeys() const { return data1ColumnKeys_; }
  const std::vector<DerivedColumn>& Data1DerivedColumns() const { return data1Derived_; }
  const std::vector<TDerivedParameter>& DerivedParameterTable() const { return derivedParameters_; }

  // ComboBox1 to ComboBox6 and CB4_1 to CB4_3: "ДАТА1: " + caption for each named ДАТА1 column,
  // then "ДАТА2: " + caption for each named ДАТА2 column.
  const std::vector<std::string>& ComparisonListItems() const { return comparisonItems_; }
  // ComboBox7 to ComboBox11, ComboBox15 and CB_Lim_1: the caption of each named ДАТА1 column.
  const std::vector<std::string>& Data1ListItems() const { return data1Items_; }
  // The column an item stands for. Item i is column i as long as the named columns of a set lie
  // together from column 0, as in every recording of the diagnostic program.
  ItemColumn ComparisonItemColumn(std::size_t item) const;
  std::size_t Data1ItemColumn(std::size_t item) const { return data1ItemColumns_.at(item); }

 private:
  std::vector<TDerivedParameter> derivedParameters_;
  CaptionLookup caption_;
  bool loading_ = false;

  DataSet data1_;
  DataSet data2_;
  std::int32_t data1ColumnCount_ = 0;
  std::int32_t data2ColumnCount_ = 0;
  std::int32_t data1ItemCount_ = 0;
  std::vector<TRecordAnalizOut> data1ColumnKeys_;
  std::vector<DerivedColumn> data1Derived_;
  std::vector<std::string> comparisonItems_;
  std::vector<std::string> data1Items_;
  std::vector<std::size_t> data1ItemColumns_;
  std::vector<std::size_t> data2ItemColumns_;
};

// The item a parameter list selects after a ДАТА1 load: item 1 (item 0 is the time column), or
// the only item of a list of one, or none (-1).
int SelectionAfterData1Load(int itemCount);
// The item a comparison list selects after a ДАТА2 load replaced its "ДАТА2: " items: a ДАТА1
// item stays selected; a ДАТА2 item stays at its place when the new ДАТА2 has one there, else
// the list falls back to its selection after a ДАТА1 load.
int SelectionAfterData2Load(int selected, int data1ItemCount, int itemCount);

// The lines the actions window shows about records a load skipped or clamped (none when the
// recording fitted).
std::vector<std::string> ReadNotes(DataSetId dataSet, const RecordingReadCounts& counts);

}  // namespace kovir::recording_analyser
