#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart_views/chart_point.h"
#include "chart_views/parameter_views.h"
#include "session_analyser/chart_sample_table.h"
#include "platform/number_format.h"
#include "session_analyser/result_grids.h"
#include "session_analyser/sample_table.h"

namespace kovir::session_analyser {

// What the session analyser's views draw from the sample table, computed in full before a chart
// is touched.

// The sample table as the shared Y=F(x) views read it: the only data set.
class SampleTableYOfXSource final : public chart_views::YOfXSource {
 public:
  explicit SampleTableYOfXSource(const SampleTable& table) : set_(table) {}
  const chart_views::DataSetView& Data1() const override { return set_; }
  const chart_views::DataSetView* Data2() const override { return nullptr; }

 private:
  ChartSampleTable set_;
};

// The parameter an entry of the parameter list stands for: the slot it reads; none for an entry
// outside the list.
chart_views::ParameterColumn ParameterOfEntry(int entry);
// The same as a series of the only data set, for the six-line view's lists.
chart_views::ChosenSeriesId SeriesOfEntry(int entry);

// A line of the six-line view: the value of the series' slot in every sample 0 .. the last, X the
// sample number; nothing without a series or for one of a second data set (the table is the only
// one).
chart_views::ChartPoints SixLineSeries(const SampleTable& table, chart_views::ChosenSeriesId series);

// "Значения записи": the header and 23 rows, rows 1..21 the parameters of slots 0..20 of the
// record, row 22 "Общее время тестирования, сек" with the record's time (record / 4), row 23
// "Признак холостого хода" with its idle flag (slot 22). A record past the last loaded sample
// holds no sample of this file: its value cells stay empty.
inline constexpr std::size_t RecordValuesGridRows = 24;
std::vector<GridRow> RecordValuesGrid(const SampleTable& table, std::int32_t record, char decimalSeparator = NumberTextSeparator);
// "Запись № 8": the caption of the record page.
std::string RecordPageCaption(std::int32_t record);

// The message after a load that met records with no cell in the table.
std::string SkippedRecordsText(std::uint64_t count);

}  // namespace kovir::session_analyser
