/*
 * Loads a recording file into one of two data sets and builds the captioned column lists that go
 * with it. Each load reads into local objects, derives the clock step, item lists and notes from
 * them, and moves the results into the members at the end, so an error while reading leaves the
 * earlier state alone. The two sets share the comparison list, with ДАТА1 items at its head. A
 * ДАТА1 load drops the ДАТА2 items, so ДАТА2 has to be loaded after it to appear there. Free
 * functions judge whether column 0 is a clock and choose the list selection after a load.
 */
#include "recording_analyser/data_set_loader.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "chart_views/sample_rhythm.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recordfile/record_analiz_file.h"

namespace kovir::recording_analyser {

namespace {

constexpr const char* Data1ItemPrefix = "ДАТА1: ";
constexpr const char* Data2ItemPrefix = "ДАТА2: ";

const char* DataSetName(DataSetId dataSet) { return dataSet == DataSetId::Data1 ? "ДАТА1" : "ДАТА2"; }

// Marks a load as running for as long as it runs, also when it ends with an error.
class LoadingMark {
 public:
  explicit LoadingMark(bool& loading) : loading_(loading) { loading_ = true; }
  ~LoadingMark() { loading_ = false; }
  // A copy would clear the shared flag when destroyed, while the load was still running.
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  bool& loading_;
};

// The returned function holds a reference to `progress`, so it must not outlive the caller's
// callback. The loads pass it straight to ReadRecording. An empty callback gives an empty
// ReadProgress.
ReadProgress ForwardProgress(DataSetId dataSet, const LoadProgressCallback& progress) {
  if (!progress) return {};
  return [dataSet, &progress](std::uint64_t recordsRead, std::uint64_t recordCount) {
    progress(LoadProgress{dataSet, recordsRead, recordCount});
  };
}

// The named columns of a table: those whose cell in row 0 carries a key, in column order.
std::vector<std::size_t> NamedColumns(const DataTable& table) {
  // Row 0 alone decides: a key that first appears in a later row does not name its column. Gaps
  // are kept, so keys in columns 0 and 2 give {0, 2}, and list item 1 then stands for column 2.
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; column < table.ColumnCount(); ++column) {
    if (!table.Key(0, column).empty()) columns.push_back(column);
  }
  return columns;
}

}  // namespace

std::int64_t TicksOfTimeStep(long double step) {
  const long double ticks = std::nearbyint(step / TickSeconds);
  // Written as a negated comparison so that NaN also ends here. A step of 0.6 s is 2.4 ticks and
  // gives 2.
  if (!(ticks > 0)) return 0;
  // The limit is applied before the cast, since converting a floating value that does not fit
  // std::int64_t is undefined.
  return ticks < MaxStepTicks ? static_cast<std::int64_t>(ticks) : static_cast<std::int64_t>(MaxStepTicks);
}

std::int64_t TimeColumnUsualStep(const DataTable& table) {
  const std::string_view key = table.KeyText(table.ColumnKey(0));
  // Seven characters are "KD", at least one digit and "-000". The length is tested first because
  // key.size() - 4 would wrap on a shorter key.
  if (key.size() < 7 || key.substr(0, 2) != "KD" || key.substr(key.size() - 4) != "-000") return 0;
  if (!std::all_of(key.begin() + 2, key.end() - 4, [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const std::span<const long double> times = table.Values(0);
  chart_views::SampleRhythm rhythm;
  for (std::size_t row = 1; row < times.size(); ++row) {
    const long double step = times[row] - times[row - 1];
    // Refuses a time that repeats, runs backwards or is NaN, as well as a step of up to half a
    // tick. One such step disqualifies the whole column.
    if (!(step > TickSeconds / 2)) return 0;
    const long double ticks = step / TickSeconds;
    // The tolerance is a hundredth of a tick, 2.5 ms, which absorbs rounding in the stored times.
    // A step of 0.5 s is 2 ticks and passes; 0.6 s is 2.4 ticks and does not.
    if (std::fabs(ticks - std::nearbyint(ticks)) > 0.01L) return 0;
    rhythm.AddStep(TicksOfTimeStep(step));
  }
  // Times 0, 0.25, 0.5 and 1.0 give steps of 1, 1 and 2 ticks, so the usual step is 1.
  return rhythm.UsualStep();
}

bool TimeColumnRunsInTicks(const DataTable& table) { return TimeColumnUsualStep(table) > 0; }

DataSetLoader::DataSetLoader(std::vector<TDerivedParameter> derivedParameters, CaptionLookup caption)
    : derivedParameters_(std::move(derivedParameters)), caption_(std::move(caption)) {
  // Calling an empty std::function throws, so the default is filled in once here and the loads can
  // call caption_ without a check.
  if (!caption_) caption_ = [](std::string_view key) { return GetParameterCaption(key); };
}

LoadResult DataSetLoader::LoadData1(const std::filesystem::path& file, const LoadProgressCallback& progress) {
  LoadResult result;
  // The untouched result already says Busy. This test has to come before the mark: a refused call
  // that made its own mark would clear the flag of the running load on return.
  if (loading_) return result;
  const LoadingMark mark(loading_);

  Recording recording = ReadRecording(file, DataSetKind::Data1, ForwardProgress(DataSetId::Data1, progress));
  DataSet loaded;
  loaded.table = std::move(recording.table);
  loaded.rowClock = recording.rowClock;
  // Replaces the default of 1 in DataSet, so a table without a clock ends with usualStepTicks 0
  // and timeInTicks false.
  loaded.usualStepTicks = TimeColumnUsualStep(loaded.table);
  loaded.timeInTicks = loaded.usualStepTicks > 0;
  std::size_t derivedNotAdded = 0;
  // Has to run before the key table is sized and the named columns are collected, as both must
  // cover the derived columns too.
  std::vector<DerivedColumn> derived = AddDerivedColumns(loaded.table, derivedParameters_, &derivedNotAdded);

  std::vector<TRecordAnalizOut> columnKeys(loaded.table.ColumnCount());
  std::vector<std::string> data1Items;
  std::vector<std::string> comparisonItems;
  const std::vector<std::size_t> named = NamedColumns(loaded.table);
  for (const std::size_t column : named) {
    const std::string_view key = loaded.table.Key(0, column);
    // The key is a view into the table, so the list entry takes its own copy.
    columnKeys[column].key = std::string(key);
    const std::string caption = caption_(key);
    data1Items.push_back(caption);
    comparisonItems.push_back(Data1ItemPrefix + caption);
  }

  result.status = LoadStatus::Loaded;
  // `loaded` is read here, before it is moved into data1_ below.
  result.lastRow = loaded.LastRow();
  result.counts = recording.counts;
  result.notes = ReadNotes(DataSetId::Data1, recording.counts);
  if (derivedNotAdded > 0) {
    result.notes.push_back("ДАТА1: производных параметров не добавлено (нет места в таблице): " +
                           std::to_string(derivedNotAdded));
  }

  // Everything is ready: the new data set takes the place of the old one in one step.
  data1_ = std::move(loaded);
  data1Derived_ = std::move(derived);
  data1ColumnKeys_ = std::move(columnKeys);
  data1Items_ = std::move(data1Items);
  comparisonItems_ = std::move(comparisonItems);
  data1ItemColumns_ = named;
  // Cleared together with data2ColumnCount_, since the new comparison list has no ДАТА2 items for
  // these columns to match.
  data2ItemColumns_.clear();
  data1ColumnCount_ = static_cast<std::int32_t>(named.size());
  data1ItemCount_ = data1ColumnCount_;
  data2ColumnCount_ = 0;
  return result;
}

// Follows the same course as LoadData1, but adds no derived columns and leaves the ДАТА1 members
// alone apart from rebuilding the shared comparison list. Before any ДАТА1 load data1ItemCount_ is
// 0, and the list then holds ДАТА2 items alone.
LoadResult DataSetLoader::LoadData2(const std::filesystem::path& file, const LoadProgressCallback& progress) {
  LoadResult result;
  if (loading_) return result;
  const LoadingMark mark(loading_);

  Recording recording = ReadRecording(file, DataSetKind::Data2, ForwardProgress(DataSetId::Data2, progress));
  DataSet loaded;
  loaded.table = std::move(recording.table);
  loaded.rowClock = recording.rowClock;
  loaded.usualStepTicks = TimeColumnUsualStep(loaded.table);
  loaded.timeInTicks = loaded.usualStepTicks > 0;

  // The "ДАТА2: " items of an earlier ДАТА2 load go; the ДАТА1 items stay at the head.
  std::vector<std::string> comparisonItems(comparisonItems_.begin(),
                                           comparisonItems_.begin() + data1ItemCount_);
  const std::vector<std::size_t> named = NamedColumns(loaded.table);
  for (const std::size_t column : named) {
    comparisonItems.push_back(Data2ItemPrefix + caption_(loaded.table.Key(0, column)));
  }

  result.status = LoadStatus::Loaded;
  result.lastRow = loaded.LastRow();
  result.counts = recording.counts;
  result.notes = ReadNotes(DataSetId::Data2, recording.counts);

  data2_ = std::move(loaded);
  comparisonItems_ = std::move(comparisonItems);
  data2ItemColumns_ = named;
  data2ColumnCount_ = static_cast<std::int32_t>(named.size());
  return result;
}

ItemColumn DataSetLoader::ComparisonItemColumn(std::size_t item) const {
  if (item < data1ItemColumns_.size()) return {DataSetId::Data1, data1ItemColumns_[item]};
  // With three ДАТА1 items, item 4 is entry 1 of the ДАТА2 columns. An item past the end of the
  // list makes at() throw std::out_of_range.
  return {DataSetId::Data2, data2ItemColumns_.at(item - data1ItemColumns_.size())};
}

int SelectionAfterData1Load(int itemCount) {
  if (itemCount >= 2) return 1;
  return itemCount == 1 ? 0 : -1;
}

int SelectionAfterData2Load(int selected, int data1ItemCount, int itemCount) {
  if (selected >= 0 && selected < data1ItemCount) return selected;
  // The place is kept, not the parameter: the same index may now name another column. With 3 ДАТА1
  // items and 5 in all, item 4 stays, while item 5 falls back to item 1.
  if (selected >= data1ItemCount && selected < itemCount) return selected;
  return SelectionAfterData1Load(itemCount);
}

// Each kind of problem adds its own line, so one load can give up to three, in this order.
std::vector<std::string> ReadNotes(DataSetId dataSet, const RecordingReadCounts& counts) {
  std::vector<std::string> notes;
  const std::string name = DataSetName(dataSet);
  if (counts.slotOutsideTable > 0) {
    notes.push_back(name + ": пропущено записей с номером столбца вне 0.." + std::to_string(HighestRecordedSlot) +
                    ": " + std::to_string(counts.slotOutsideTable));
  }
  if (counts.rowOutsideTable > 0) {
    notes.push_back(name + ": пропущено записей после " + std::to_string(DataTableRows) +
                    "-го отсчета: " + std::to_string(counts.rowOutsideTable));
  }
  if (counts.clampedKeys > 0) {
    notes.push_back(name + ": записей с длиной ключа больше " + std::to_string(MaxKeyLength) +
                    " (ключ прочитан по 10 символов): " + std::to_string(counts.clampedKeys));
  }
  return notes;
}

}  // namespace kovir::recording_analyser
