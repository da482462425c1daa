#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart_views/marks_and_ranges.h"
#include "platform/number_format.h"
#include "session_analyser/sample_range_analysis.h"

namespace kovir::session_analyser {

// What the result grids show: two columns, row 0 the header ("Название параметра",
// "Значение"), numbers in the general format with up to 15 significant digits.
using GridRow = std::array<std::string, 2>;

// A number as the grids and views show it: the general format, up to 15 significant digits.
std::string GridNumber(long double value, char decimalSeparator);

// The full-analysis grid ("Анализ все данных", "Анализ (от CT до КН)"): 201 rows; row r
// (1..200) is AnalysisNames row r + 20 and result r + 20.
inline constexpr std::size_t FullAnalysisGridRows = 201;
std::vector<GridRow> FullAnalysisGrid(const AnalysisResults& results, char decimalSeparator = NumberTextSeparator);

// The processing grid ("Обработка (от СТ до КН)", "Значение"): 94 rows; row r (1..93) is
// ProcessingNames row r − 1 and result r − 1.
inline constexpr std::size_t ProcessingGridRows = 94;
std::vector<GridRow> ProcessingGrid(const AnalysisResults& results, char decimalSeparator = NumberTextSeparator);

// The record marks allow an analysis when both are set and the start lies before the end (the
// rule of both analysers' record menus).
using chart_views::RecordMarksAllowAnalysis;
// "Анализ (от 10 до 20) записи": the caption of the marked-range page.
std::string AnalysisRangeCaption(std::int32_t startRecord, std::int32_t endRecord);
// "Обработка (от 1000 до 2000) значения": the caption of the processing page.
std::string ProcessingRangeCaption(double startValue, double endValue, char decimalSeparator = NumberTextSeparator);
// "Значение 1500": the caption of the value page, with the rounded value the statistics took.
std::string ValueCaption(double roundedValue, char decimalSeparator = NumberTextSeparator);

}  // namespace kovir::session_analyser
