#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// Where the report of each data set goes: ДАТА1 starts the grid block at row 1 and a new
// report, ДАТА2 adds its block from row 61 and appends its report to the one of ДАТА1.
struct RuleReportLayout {
  std::string_view prefix;        // "ДАТА1: " / "ДАТА2: " before every grid caption
  int baseRow = 1;                // grid row of report line 1
  int gridRowCount = 60;          // StringGrid6.RowCount after the report
  bool clearsMemo = true;         // Memo2 cleared before the header line
  std::string_view header;        // first line the report adds to Memo2
  std::string_view statusPrefix;  // panel 0 of the status bar
};
const RuleReportLayout& RuleReportLayoutOf(DataSetId set);

struct RuleGridRow {
  int row = 0;
  std::string caption;  // column 0
  std::string value;    // column 1
};

// The report of one data set's rule results (StringGrid6 rows and Memo2 lines).
struct RuleReport {
  int gridRowCount = 0;
  std::vector<RuleGridRow> rows;        // 55 rows from the layout's base row
  bool clearsMemo = true;
  std::vector<std::string> memoLines;   // the header line, then the verdicts in table order
  int criticalCount = 0;                // verdicts beginning "Критическая ошибка!"
};

// Grid values are the entries (times in seconds) or percentages of their group's sample count,
// in the general number format with `decimalSeparator`; a percentage of a group that counted
// no samples shows "- - -". A time verdict is tested only when its entry is not 0, a percentage
// verdict only when its group counted samples; a value exactly at a limit gives no line.
RuleReport WriteRuleReport(std::span<const long double> results, DataSetId set, char decimalSeparator);

// What `StringGrid6` and `Memo2` hold after a load: the report of ДАТА1 and, when ДАТА2 is loaded
// (`results2` given), the report of ДАТА2 below it, in that order. Nothing of a file loaded before
// stays: a ДАТА1 load drops the report of ДАТА2, a second ДАТА2 load replaces the first one's.
std::vector<RuleReport> LoadedRuleReports(std::span<const long double> results1,
                                          std::optional<std::span<const long double>> results2,
                                          char decimalSeparator);

// Panel 0 of the status bar after the load that produced the report.
std::string RuleReportStatus(DataSetId set, std::string_view fileName, int criticalCount);

// Whether the load shows the page "Отчет": after ДАТА1 when the report wrote a verdict (Memo2
// holds more than its header), after ДАТА2 always (its header line is in Memo2).
bool ShowsReportPage(DataSetId set, std::size_t memoLineCount);

}  // namespace kovir::recording_analyser
