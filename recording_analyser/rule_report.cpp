/*
 * Turns one data set's array of rule results into grid rows and verdict lines, driven by two
 * tables included into the anonymous namespace. WriteRuleReport walks the grid table, then the
 * verdict table, reading both through Entry, while the layout of the data set supplies the first
 * row, the prefix and the header. LoadedRuleReports puts the finished reports in display order,
 * and the last two functions work from the counts a report yields.
 */
#include "recording_analyser/rule_report.h"

#include <limits>

#include "platform/number_format.h"

namespace kovir::recording_analyser {

namespace {

// As an upper limit it lets every finite value pass, and as a critical limit no value exceeds it.
constexpr long double kNoBound = std::numeric_limits<long double>::infinity();

struct RuleGridLine {
  const char* caption;  // after the set prefix
  int entry;
  int total;  // group count the entry is a percentage of; -1 for a time shown as it is
};

// A verdict: the note when low < value < high, the critical line when value > critical.
struct RuleVerdictLine {
  int entry;
  int total;  // -1: a time, tested only when not 0; else a percentage of this group count
  long double noteLow;
  long double noteHigh;
  const char* note;
  long double critical;
  const char* criticalText;
};

#include "recording_analyser/rule_report_tables.inc"

constexpr const char* NoValueText = "- - -";

// An index past the end reads as 0, so a short array acts like groups without samples; a negative
// index becomes a huge unsigned one and also gives 0.
long double Entry(std::span<const long double> results, int k) {
  return static_cast<std::size_t>(k) < results.size() ? results[k] : 0.0L;
}

}  // namespace

const RuleReportLayout& RuleReportLayoutOf(DataSetId set) {
  static const RuleReportLayout data1{"ДАТА1: ", 1, 60, true, "Результат анализа ДАТА1.",
                                      "Открытие файла ДАТА1(Завершено): "};
  static const RuleReportLayout data2{"ДАТА2: ", 61, 120, false, "Результат анализа ДАТА2.",
                                      "Открытие файла ДАТА2(Завершено): "};
  return set == DataSetId::Data1 ? data1 : data2;
}

RuleReport WriteRuleReport(std::span<const long double> results, DataSetId set, char decimalSeparator) {
  const RuleReportLayout& layout = RuleReportLayoutOf(set);
  RuleReport report;
  report.gridRowCount = layout.gridRowCount;
  report.clearsMemo = layout.clearsMemo;

  // Row numbers follow table order, so a line inserted into RuleGridLines moves every later row
  // down by one.
  int row = layout.baseRow;
  for (const RuleGridLine& line : RuleGridLines) {
    RuleGridRow gridRow{row++, std::string(layout.prefix) + line.caption, {}};
    const long double value = Entry(results, line.entry);
    if (line.total < 0) {
      gridRow.value = FormatGeneral(value, decimalSeparator);
    } else {
      const long double total = Entry(results, line.total);
      // The zero test guards the division; 1 sample of 3 gives 1 * 100 / 3 = 33.33...
      gridRow.value = total == 0 ? NoValueText : FormatGeneral(value * 100 / total, decimalSeparator);
    }
    report.rows.push_back(std::move(gridRow));
  }

  report.memoLines.emplace_back(layout.header);
  for (const RuleVerdictLine& line : RuleVerdictLines) {
    long double value = Entry(results, line.entry);
    if (line.total < 0) {
      // Where a note's range spans 0, a rule that never applied would otherwise write its note.
      if (value == 0) continue;
    } else {
      const long double total = Entry(results, line.total);
      if (total == 0) continue;
      value = value * 100 / total;
    }
    // The two tests are independent: a null text switches its own test off, and a value passing
    // both writes the note first.
    if (line.note != nullptr && value > line.noteLow && value < line.noteHigh) {
      report.memoLines.emplace_back(line.note);
    }
    if (line.criticalText != nullptr && value > line.critical) {
      report.memoLines.emplace_back(line.criticalText);
      ++report.criticalCount;
    }
  }
  return report;
}

std::vector<RuleReport> LoadedRuleReports(std::span<const long double> results1,
                                          std::optional<std::span<const long double>> results2,
                                          char decimalSeparator) {
  std::vector<RuleReport> reports{WriteRuleReport(results1, DataSetId::Data1, decimalSeparator)};
  if (results2) reports.push_back(WriteRuleReport(*results2, DataSetId::Data2, decimalSeparator));
  return reports;
}

std::string RuleReportStatus(DataSetId set, std::string_view fileName, int criticalCount) {
  std::string status(RuleReportLayoutOf(set).statusPrefix);
  if (criticalCount == 0) {
    status += fileName;
  } else {
    status += "Есть критические отклонения";
  }
  return status;
}

bool ShowsReportPage(DataSetId set, std::size_t memoLineCount) {
  return set == DataSetId::Data1 ? memoLineCount > 1 : memoLineCount > 0;
}

}  // namespace kovir::recording_analyser
