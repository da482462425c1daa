#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/param_table.h"
#include "platform/ini_file.h"

namespace kovir {

// The text a parameter shows in the list: a number in the general format (the float widened, so
// 13.6 reads 13.6000003814697), "ДА"/"НЕТ", or hexadecimal with at least `max` digits (a
// negative value as sixteen digits of two's complement). Nothing for an unknown display kind.
std::optional<std::string> ValueText(const TRecord& row, char decimalSeparator);

inline constexpr const char* NotReceivedText = "- - -";
// Every row's value when the list is filled, and while no answer has been read in the session.
inline constexpr const char* AwaitingValueText = "-- -- -- --";

// The list grid: one data row per ticked parameter, in row order.
struct ListGridRow {
  std::size_t parameter;  // the ParamTable row shown
  std::string name;
  std::string value;
};
struct ListGrid {
  std::vector<ListGridRow> rows;
};

// The grid for the ticked rows 0..paramCount-1: names, and the value texts of kinds 0 and 1
// (hexadecimal cells stay empty until the next refresh).
ListGrid BuildListGrid(const ParamTable& params, std::int32_t paramCount, char decimalSeparator);

// One refresh of the value column. When the grid no longer has one row per ticked parameter it
// is rebuilt first, so no value is ever written beside the wrong name or outside the grid.
void RefreshListGrid(ListGrid& grid, const ParamTable& params, std::int32_t paramCount,
                     bool usesReceivedFlags, char decimalSeparator);

// The colour of a grid row under the warning limits.
enum class LimitColour { Default, Inside, Outside };
LimitColour LimitColourOf(const ListGridRow& row, const std::vector<ToleranceRow>& tolerances,
                          bool limitsOn, char decimalSeparator);

// The parameter choice: every change is stored in ini/paramon.ini at once, section = ECU type,
// key = row, 1 ticked, 0 not.
void StoreSelection(IniFile& paramon, std::int32_t ecuType, const ParamTable& params,
                    std::int32_t paramCount);
void SetAllParametersSelected(IniFile& paramon, std::int32_t ecuType, ParamTable& params,
                         std::int32_t paramCount, bool selected);

}  // namespace kovir
