#include "diagnostics/views/analysis_report.h"

#include "platform/cp1251.h"
#include "platform/file_bytes.h"

namespace kovir {

namespace {

constexpr std::size_t WarmIdleTimeRow = 23;
constexpr double ShortestWarmIdleSeconds = 60;

// One verdict of the report: its line is added when the statistic is above the threshold and
// the group's parameter is bound.
struct ReportVerdict {
  std::size_t groupRow;
  std::size_t statisticRow;
  double threshold;
  const char* line;
};

// The texts are those the customers' reports have always carried, spelling included.
constexpr ReportVerdict ReportVerdicts[] = {
    {8, 199, 5, "--- Очень бедная смесь на холостом ходу - проверьте отсутствие подсоса воздуха ---"},  // UDK1: idle share below 0.05 V, %
    {8, 203, 5, "--- Очень богатая смесь на холостом ходу - проверьте форсунки и регулятор давления топлива ---"},  // UDK1: idle share 0.95 V and above, %
    {3, 158, 10, "--- Отклонение от нормы: присутствуют колебания УОЗ на холостом ходу ---"},  // UOZ: ignition jumps over 4°, warm, count
    {3, 153, 20, "--- Отклонение от нормы: большая амплетуда колебаний УОЗ на холостом ходу ---"},  // UOZ: ignition deviation time, warm, s
    {3, 171, 10, "--- Отклонение от нормы: скачки УОЗ на холостом ходу ---"},  // UOZ: idle changes over 10 to 30 %, count
    {3, 177, 5, "--- Отклонение от нормы: большие скачки УОЗ на холостом ходу ---"},  // UOZ: idle changes over 30 %, count
    {3, 61, 20, "--- Отклонение от нормы: УОЗ на холостом ходу часто близка к минимальному значению---"},  // UOZ: low-band time, s
    {3, 62, 20, "--- Отклонение от нормы: УОЗ на холостом ходу часто близка к максимальному значению ---"},  // UOZ: high-band time, s
    {1, 154, 10, "--- Отклонение от нормы: присутствуют колебания напряжения в бортовой сети на холостом ходу ---"},  // UBAT: voltage step time, warm, s
    {1, 59, 20, "--- Отклонение от нормы: напряжение в бортовой сети на холостом ходу часто близка к минимальному значению---"},  // UBAT: low-band time, s
    {1, 60, 20, "--- Отклонение от нормы: напряжение в бортовой сети на холостом ходу часто близка к максимальному значению ---"},  // UBAT: high-band time, s
    {1, 173, 10, "--- Отклонение от нормы: скачки напряжения в бортовой сети на холостом ходу ---"},  // UBAT: idle changes over 10 to 30 %, count
    {1, 179, 5, "--- Отклонение от нормы: большие скачки напряжения в бортовой сети на холостом ходу ---"},  // UBAT: idle changes over 30 %, count
    {10, 65, 20, "--- Отклонение от нормы: массовый расход воздуха на холостом ходу часто близка к минимальному значению---"},  // MAF: low-band time, s
    {10, 66, 20, "--- Отклонение от нормы: массовый расход воздуха на холостом ходу часто близка к максимальному значению ---"},  // MAF: high-band time, s
    {10, 176, 10, "--- Отклонение от нормы: скачки массового расхода воздуха на холостом ходу ---"},  // MAF: idle changes over 10 to 30 %, count
    {10, 182, 5, "--- Отклонение от нормы: большие скачки массового расхода воздуха на холостом ходу ---"},  // MAF: idle changes over 30 %, count
    {4, 156, 10, "--- Отклонение от нормы: присутствуют колебания длительности впрыска на холостом ходу ---"},  // DLIV: injection step time, warm, s
    {4, 69, 20, "--- Отклонение от нормы: длительность впрыска на холостом ходу часто близка к минимальному значению---"},  // DLIV: low-band time, s
    {4, 70, 20, "--- Отклонение от нормы: длительность впрыска на холостом ходу часто близка к максимальному значению ---"},  // DLIV: high-band time, s
    {4, 174, 10, "--- Отклонение от нормы: скачки длительности впрыска на холостом ходу ---"},  // DLIV: idle changes over 10 to 30 %, count
    {4, 180, 5, "--- Отклонение от нормы: большие скачки длительности впрыска на холостом ходу ---"},  // DLIV: idle changes over 30 %, count
};

}  // namespace

std::string AnalysisGridLine(const AnalysisGridRow& row) {
  std::string line;
  for (const std::string* cell : {&row.caption, &row.value, &row.minimum, &row.maximum, &row.verdict}) {
    line += *cell;
    line += ';';
  }
  return line;
}

void WriteAnalysisGridText(const std::filesystem::path& file, const AnalysisGrid& grid,
                           ExistingFile existing) {
  std::string text;
  for (const AnalysisGridRow& row : grid.rows) text += Utf8ToCp1251(AnalysisGridLine(row)) + "\r\n";
  SaveFileBytes(file, text, existing);
}

std::vector<std::string> BuildAnalysisReport(const AnalysisGrid& grid, const AnalysisTable& table,
                                             const std::array<double, AnalysisTableSize>& stats) {
  std::vector<std::string> lines;
  for (const AnalysisGridRow& row : grid.rows) lines.push_back(AnalysisGridLine(row));
  lines.emplace_back(ReportHeadingLine);
  if (stats[WarmIdleTimeRow] < ShortestWarmIdleSeconds) {
    lines.emplace_back(ShortIdleLine);
    return lines;
  }
  for (const ReportVerdict& verdict : ReportVerdicts) {
    if (table[verdict.groupRow].Bound() && stats[verdict.statisticRow] > verdict.threshold) {
      lines.emplace_back(verdict.line);
    }
  }
  return lines;
}

}  // namespace kovir
