#include "session_analyser/session_views.h"

#include "analyser_views/line_data.h"
#include "analyser_views/processing_methods.h"
#include "analyser_views/y_of_x.h"
#include "platform/number_format.h"
#include "session_analyser/chart_sample_table.h"
#include "session_analyser/name_tables.h"

namespace kovir::session_analyser {

namespace {

std::string Number(long double value, char decimalSeparator) { return FormatGeneral(value, decimalSeparator, 15); }

// The offered methods: items 0 .. 7 of the method list.
bool OfferedMethod(int method) { return method >= 0 && method < static_cast<int>(MethodListSize); }

}  // namespace

SampleSpan ReadableSamples(const SampleTable& table, std::int32_t start, std::int32_t end) {
  const ChartSampleTable set(table);
  const analyser_views::RowSpan rows = analyser_views::ReadableRows(set, start, end);
  if (rows.Empty()) return SampleSpan{};
  return SampleSpan{rows.first, rows.last};
}

std::optional<std::size_t> SampleTableYOfXSource::ItemColumn(int item) const {
  const std::int32_t slot = SlotOfParameterEntry(item);
  if (slot < 0) return std::nullopt;
  return static_cast<std::size_t>(slot);
}

analyser_views::ChartPoints SixLineSeries(const SampleTable& table, int entry) {
  const std::int32_t slot = SlotOfParameterEntry(entry);
  if (slot < 0) return {};
  return analyser_views::EveryRowLinePoints(ChartSampleTable(table), static_cast<std::size_t>(slot));
}

YOfXDrawing DrawingFor(const SampleTable& table, std::int32_t start, std::int32_t end, int xEntry, int yEntry,
                       int method) {
  return YOfXDrawing{ReadableSamples(table, start, end), xEntry, yEntry, method};
}

analyser_views::ChartPoints YOfXSeries(const SampleTable& table, const YOfXDrawing& drawing) {
  const std::int32_t xSlot = SlotOfParameterEntry(drawing.xEntry);
  const std::int32_t ySlot = SlotOfParameterEntry(drawing.yEntry);
  if (xSlot < 0 || ySlot < 0 || !OfferedMethod(drawing.method)) return {};
  const ChartSampleTable set(table);
  const auto x = static_cast<std::size_t>(xSlot);
  const auto y = static_cast<std::size_t>(ySlot);
  if (drawing.method == 0) return analyser_views::YOfXLine(set, drawing.samples.first, drawing.samples.last, x, y);
  analyser_views::ChartPoints pairs =
      analyser_views::CollectPairs(set, drawing.samples.first, drawing.samples.last, x, y);
  return analyser_views::ApplyProcessingMethod(drawing.method, pairs);
}

std::vector<GridRow> RecordValuesGrid(const SampleTable& table, std::int32_t record, char decimalSeparator) {
  std::vector<GridRow> grid(RecordValuesGridRows);
  grid[0] = {std::string(GridHeaderName), std::string(GridHeaderValue)};
  const bool loaded = record >= 0 && record <= table.LastSampleIndex();
  const auto value = [&](std::int32_t slot) {
    return loaded ? Number(table.Value(record, slot), decimalSeparator) : std::string();
  };
  for (std::int32_t slot = 0; slot <= 20; ++slot) {
    grid[static_cast<std::size_t>(slot) + 1] = {std::string(AnalysisNames[static_cast<std::size_t>(slot)].description),
                                                value(slot)};
  }
  grid[22] = {std::string(AnalysisNames[21].description),
              Number(static_cast<long double>(record) / 4, decimalSeparator)};
  grid[23] = {std::string(ParameterList[21].text), value(SampleTable::IdleFlagSlot)};
  return grid;
}

std::string RecordPageCaption(std::int32_t record) { return "Запись № " + std::to_string(record); }

std::string SkippedRecordsText(std::uint64_t count) { return "Пропущено неверных записей: " + std::to_string(count); }

}  // namespace kovir::session_analyser
