#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/views/analysis_table.h"
#include "platform/file_bytes.h"

namespace kovir {

// A line of the grid as the export and the report write it: caption;value;min;max;verdict;
std::string AnalysisGridLine(const AnalysisGridRow& row);

// The grid export: one line per data row, code page 1251, CR LF. Written beside the target and
// moved to its name; an earlier file of that name is replaced when `existing` says the user
// agreed to it, and otherwise kept. Raises PlatformError with the reason and the path.
void WriteAnalysisGridText(const std::filesystem::path& file, const AnalysisGrid& grid,
                           ExistingFile existing);

inline constexpr const char* ReportHeadingLine = "--- Анализ данных ---";
inline constexpr const char* ShortIdleLine =
    "--- Мало времени работы на холостом ходу при прогретом двигателе (более 80 градусов) для "
    "анализа ---";

// The report: the grid lines, the heading, then either the short-idle line (less than 60 s of
// warm idling) or the verdict of every threshold passed (strictly) by a bound group.
std::vector<std::string> BuildAnalysisReport(const AnalysisGrid& grid, const AnalysisTable& table,
                                             const std::array<double, AnalysisTableSize>& stats);

}  // namespace kovir
