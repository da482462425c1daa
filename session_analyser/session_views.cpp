/*
 * Turns list entries and sample records into what the views show. A list entry is mapped to a
 * table slot, the slot to a series, and the series to chart points; an empty optional passes down
 * that chain and ends as an empty line. The record grid and the texts are built separately, and
 * nothing here keeps state between calls.
 */
#include "session_analyser/session_views.h"

#include "chart_views/line_data.h"
#include "platform/number_format.h"
#include "session_analyser/chart_sample_table.h"
#include "session_analyser/name_tables.h"
#include "session_analyser/result_grids.h"

namespace kovir::session_analyser {

chart_views::ParameterColumn ParameterOfEntry(int entry) {
  const std::int32_t slot = SlotOfParameterEntry(entry);
  // Must precede the cast: a negative slot would become a huge unsigned column.
  if (slot < 0) return std::nullopt;
  return static_cast<std::size_t>(slot);
}

chart_views::ChosenSeriesId SeriesOfEntry(int entry) {
  const chart_views::ParameterColumn slot = ParameterOfEntry(entry);
  if (!slot) return std::nullopt;
  return chart_views::SeriesId{chart_views::DataSetChoice::First, *slot};
}

chart_views::ChartPoints SixLineSeries(const SampleTable& table, chart_views::ChosenSeriesId series) {
  if (!series || series->set != chart_views::DataSetChoice::First) return {};
  return chart_views::EveryRowLinePoints(ChartSampleTable(table), series->column);
}

std::vector<GridRow> RecordValuesGrid(const SampleTable& table, std::int32_t record, char decimalSeparator) {
  std::vector<GridRow> grid(RecordValuesGridRows);
  grid[0] = {std::string(GridHeaderName), std::string(GridHeaderValue)};
  // With last sample 4, record 8 gets empty value cells.
  const bool loaded = record >= 0 && record <= table.LastSampleIndex();
  const auto value = [&](std::int32_t slot) {
    return loaded ? FormatShortestFloat(table.Value(record, slot), decimalSeparator) : std::string();
  };
  for (std::int32_t slot = 0; slot <= 20; ++slot) {
    grid[static_cast<std::size_t>(slot) + 1] = {std::string(AnalysisNames[static_cast<std::size_t>(slot)].description),
                                                value(slot)};
  }
  // Needs no sample, so it is filled even when not loaded; the cast keeps quarters: record 3 gives
  // 0.75.
  grid[22] = {std::string(AnalysisNames[21].description),
              GridNumber(static_cast<long double>(record) / 4, decimalSeparator)};
  // Name index and slot differ here.
  grid[23] = {std::string(ParameterList[21].text), value(SampleTable::IdleFlagSlot)};
  return grid;
}

std::string RecordPageCaption(std::int32_t record) { return "Запись № " + std::to_string(record); }

std::string SkippedRecordsText(std::uint64_t count) { return "Пропущено неверных записей: " + std::to_string(count); }

}  // namespace kovir::session_analyser
