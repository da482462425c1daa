/*
 * Turns the parameter table into the list the user sees. BuildListGrid picks the ticked rows and
 * gives them names and first texts, RefreshListGrid then renews the texts, and LimitColourOf
 * judges a finished cell by reading its text back as a number. That is why the same decimal
 * separator must be passed to the refresh and to the colouring. The tick setters work on the table
 * itself and write the choice to the ini file.
 */
#include "diagnostics/views/parameter_list.h"

#include <algorithm>

#include "platform/number_format.h"

namespace kovir {

namespace {

// The count comes from the caller, so it is held to 0..ParamTableSize: a negative count walks no
// rows, and too large a one stops at the table's end.
std::int32_t RowsInUse(std::int32_t paramCount) {
  return std::clamp<std::int32_t>(paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
}

// A digit count above 32 counts as none.
std::string Hexadecimal(std::int64_t value, std::int32_t minDigits) {
  // A negative count must be caught before the cast, which would turn -1 into a huge width.
  const std::size_t width = minDigits > 32 || minDigits < 0 ? 0 : static_cast<std::size_t>(minDigits);
  return UpperHex(static_cast<std::uint64_t>(value), width);
}

std::size_t TickedCount(const ParamTable& params, std::int32_t paramCount) {
  std::size_t count = 0;
  for (std::int32_t r = 0; r < RowsInUse(paramCount); ++r) {
    if (params[static_cast<std::size_t>(r)].selected) ++count;
  }
  return count;
}

}  // namespace

std::optional<std::string> ValueText(const TRecord& row, char decimalSeparator) {
  switch (row.displayKind) {
    case 0:
      // The shortest digits that stand for the float: 13.6f shows as 13.6.
      return FormatShortestFloat(row.value, decimalSeparator);
    case 1:
      return row.value == 0.0f ? "НЕТ" : "ДА";
    case 2:
      // Halves go to the even neighbour: with max 4, 26.5 gives 26 and shows 001A, 27.5 gives 28
      // and shows 001C.
      return Hexadecimal(Round(static_cast<long double>(row.value)), row.max);
    default:
      return std::nullopt;
  }
}

ListGrid BuildListGrid(const ParamTable& params, std::int32_t paramCount, char decimalSeparator) {
  ListGrid grid;
  for (std::int32_t r = 0; r < RowsInUse(paramCount); ++r) {
    const TRecord& row = params[static_cast<std::size_t>(r)];
    if (!row.selected) continue;
    ListGridRow line{static_cast<std::size_t>(r), row.name, {}};
    if (row.displayKind == 0 || row.displayKind == 1) {
      line.value = ValueText(row, decimalSeparator).value_or("");
    }
    grid.rows.push_back(std::move(line));
  }
  return grid;
}

void RefreshListGrid(ListGrid& grid, const ParamTable& params, std::int32_t paramCount,
                     bool usesReceivedFlags, char decimalSeparator) {
  if (grid.rows.size() != TickedCount(params, paramCount)) {
    grid = BuildListGrid(params, paramCount, decimalSeparator);
  }
  std::size_t n = 0;
  for (std::int32_t r = 0; r < RowsInUse(paramCount) && n < grid.rows.size(); ++r) {
    const TRecord& row = params[static_cast<std::size_t>(r)];
    if (!row.selected) continue;
    ListGridRow& line = grid.rows[n++];
    line.parameter = static_cast<std::size_t>(r);
    // Checked before the display kind, so a row without an answer shows the dashes whatever its
    // kind.
    if (usesReceivedFlags && !row.received) {
      line.value = NotReceivedText;
    } else if (auto text = ValueText(row, decimalSeparator)) {
      // An unknown display kind has no text, and the cell keeps what it showed before.
      line.value = *text;
    }
  }
}

LimitColour LimitColourOf(const ListGridRow& row, const std::vector<ToleranceRow>& tolerances,
                          bool limitsOn, char decimalSeparator) {
  // Limits are looked up by table row, not by the line's place in the grid.
  if (!limitsOn || row.parameter >= tolerances.size()) return LimitColour::Default;
  const ToleranceRow& limit = tolerances[row.parameter];
  if (limit.active != 1 || row.value.empty()) return LimitColour::Default;
  // Texts that are no number ("ДА", "- - -", hexadecimal) cannot be compared: they show as
  // inside the limits.
  const auto value = TryStrToFloat(row.value, decimalSeparator);
  if (!value) return LimitColour::Inside;
  // Both bounds belong to the range: with 10 to 20, 20 is inside and 21 outside. The negated
  // comparison also sends a NaN outside, since it fails every comparison.
  if (*value < limit.minimum || !(*value <= limit.maximum)) return LimitColour::Outside;
  return LimitColour::Inside;
}

void StoreSelection(IniFile& paramon, std::int32_t ecuType, const ParamTable& params,
                    std::int32_t paramCount) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (std::int32_t r = 0; r < RowsInUse(paramCount); ++r) {
    // Unticked rows are written as 0 rather than left out.
    keys.emplace_back(std::to_string(r), params[static_cast<std::size_t>(r)].selected ? "1" : "0");
  }
  paramon.WriteStrings(std::to_string(ecuType), keys);
}

void SetAllParametersSelected(IniFile& paramon, std::int32_t ecuType, ParamTable& params,
                         std::int32_t paramCount, bool selected) {
  for (std::int32_t r = 0; r < RowsInUse(paramCount); ++r) {
    params[static_cast<std::size_t>(r)].selected = selected;
  }
  // Stored once after the loop, so the section is written with the final ticks.
  StoreSelection(paramon, ecuType, params, paramCount);
}

}  // namespace kovir
