/*
 * Turns computed results into the text of two-column grids and page captions. Both grids start
 * from a shared header row, then pair each result with the table row of the same index, whose
 * description becomes the label and whose key decides the number format. Captions use the same
 * general number format, so a value reads alike in a caption and among the computed results.
 */
#include "session_analyser/result_grids.h"

#include "platform/number_format.h"
#include "session_analyser/name_tables.h"

namespace kovir::session_analyser {

namespace {

// Needs at least one row, since the header is written without a check.
std::vector<GridRow> Grid(std::size_t rows) {
  std::vector<GridRow> grid(rows);
  grid[0] = {std::string(GridHeaderName), std::string(GridHeaderValue)};
  return grid;
}

// MIN and MAX are values a sample held: they read as recorded. Every other result is computed (a
// mean, a difference, a share, a time) and keeps the general format of 15 digits.
bool IsRecordedExtreme(std::string_view key) {
  // Only the end of the key counts: UBATMINHH matches, while UBMINHHU1, a time, doesn't. An empty
  // key matches nothing and takes the general format.
  return key.ends_with("MIN") || key.ends_with("MAX") || key.ends_with("MINHH") || key.ends_with("MAXHH");
}

std::string ResultText(const TRecordAnalizOut& name, long double value, char decimalSeparator) {
  return IsRecordedExtreme(name.key) ? FormatShortestFloat(value, decimalSeparator) : GridNumber(value, decimalSeparator);
}

}  // namespace

std::string GridNumber(long double value, char decimalSeparator) {
  return FormatGeneral(value, decimalSeparator, 15);
}

std::vector<GridRow> FullAnalysisGrid(const AnalysisResults& results, char decimalSeparator) {
  std::vector<GridRow> grid = Grid(FullAnalysisGridRows);
  for (std::size_t row = 1; row < FullAnalysisGridRows; ++row) {
    // The first 21 table rows caption the parameters themselves, so the grid starts at index 21
    // and ends at 220.
    const TRecordAnalizOut& name = AnalysisNames[row + 20];
    grid[row] = {std::string(name.description), ResultText(name, results[row + 20], decimalSeparator)};
  }
  return grid;
}

std::vector<GridRow> ProcessingGrid(const AnalysisResults& results, char decimalSeparator) {
  std::vector<GridRow> grid = Grid(ProcessingGridRows);
  for (std::size_t row = 1; row < ProcessingGridRows; ++row) {
    // The header takes grid row 0, which puts each result one row lower than its index.
    const TRecordAnalizOut& name = ProcessingNames[row - 1];
    grid[row] = {std::string(name.description), ResultText(name, results[row - 1], decimalSeparator)};
  }
  return grid;
}

std::string AnalysisRangeCaption(std::int32_t startRecord, std::int32_t endRecord) {
  // Record numbers are whole, so no decimal separator is needed here.
  return "Анализ (от " + std::to_string(startRecord) + " до " + std::to_string(endRecord) + ") записи";
}

std::string ProcessingRangeCaption(double startValue, double endValue, char decimalSeparator) {
  return "Обработка (от " + GridNumber(startValue, decimalSeparator) + " до " + GridNumber(endValue, decimalSeparator) +
         ") значения";
}

std::string ValueCaption(double roundedValue, char decimalSeparator) {
  return "Значение " + GridNumber(roundedValue, decimalSeparator);
}

}  // namespace kovir::session_analyser
