#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kovir::session_analyser {

// One row of a result-name table: the label a result grid shows, and the short upper-case name
// of the same quantity ("UDK1MIN"), which no view shows.
struct TRecordAnalizOut {
  std::string_view description;
  std::string_view key;
};

inline constexpr std::size_t NameTableRows = 501;

// The labels of the recorded parameters and of the results of the full analysis: rows 0..20 the
// parameters in slot order, rows 21..220 result r of AnalyzeSampleRange, row 299 the idle flag
// key "PRIZHH" without a description; every other row two empty texts.
extern const std::array<TRecordAnalizOut, NameTableRows> AnalysisNames;
// The labels of the processing statistics: rows 0..92 result r of ComputeStatsAtValue and
// ComputeStatsInRange, rows 93..250 further labels no view shows, row 299 "PRIZHH"; every other
// row two empty texts. Some labelled rows have an empty key.
extern const std::array<TRecordAnalizOut, NameTableRows> ProcessingNames;

// One entry of the parameter list the twelve parameter boxes offer, and the sample-table slot
// it reads. Entry 21, the idle flag, reads slot 22; slot 21 ("ALLTIME") is offered by none.
struct ParameterListEntry {
  std::string_view text;
  std::int32_t slot;
  std::string_view key;  // the key of that slot in an analysis file
};
inline constexpr std::size_t ParameterListSize = 22;
extern const std::array<ParameterListEntry, ParameterListSize> ParameterList;

// The slot a parameter-list entry reads; -1 for an entry outside the list (a box with nothing
// chosen).
std::int32_t SlotOfParameterEntry(int entry);

// The processing methods of the extended Y=F(x) view, entry 0 the data as they are.
inline constexpr std::size_t MethodListSize = 8;
extern const std::array<std::string_view, MethodListSize> MethodList;

// The header row every result grid keeps.
inline constexpr std::string_view GridHeaderName = "Название параметра";
inline constexpr std::string_view GridHeaderValue = "Значение";

}  // namespace kovir::session_analyser
