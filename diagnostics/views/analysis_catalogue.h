#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kovir {

// One statistic of the tolerance analysis: its analysis key (at most 10 characters, the key of
// the analysis file's records for rows 0..21), the parameter code it is computed from, and the
// caption of its line in the analysis grid.
struct AnalysisCatalogueRow {
  std::string_view key;
  std::string_view source;
  std::string_view caption;
};

inline constexpr std::size_t AnalysisCatalogueSize = 221;

// The fixed catalogue, indexed by the row of the analysis table and of the statistics: rows
// 0..20 the current values, 21..23 the times, then minima, maxima, means, band times, changes,
// shares and oscillation times.
extern const std::array<AnalysisCatalogueRow, AnalysisCatalogueSize> AnalysisCatalogue;

// The row that binds the ECU's idle flag: never shown, holds no statistic.
inline constexpr std::size_t IdleFlagRow = 299;
inline constexpr std::string_view IdleFlagKey = "PRIZHH";

// The parameter codes the analysis binds, the idle flag's last.
inline constexpr std::array<std::string_view, 22> AnalysisSourceCodes = {
    "TOG",  "UBAT", "FREQ", "UOZ",    "UOZDET", "DLIV",    "DROS", "EDROS",
    "SPEED", "UDK1", "UDK2", "MAF",   "MAP",    "MOMPOS",  "KKDV", "DKDV",
    "GFREQHH", "TVV", "LABD", "TATE", "LOAD",   "PRIZHH"};

}  // namespace kovir
