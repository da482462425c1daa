/*
 * Turns the parameter table into the texts and colours of the big-value view. Fill and refresh
 * each pick their rows anew through the same selection, so their results line up place by place
 * only while the ticks and the parameter count stay unchanged between the two calls.
 */
#include "diagnostics/views/big_values.h"

#include <algorithm>

#include "platform/number_format.h"

namespace kovir {

std::vector<std::size_t> FirstSelectedRows(const ParamTable& params, std::int32_t paramCount,
                                           std::size_t limit) {
  std::vector<std::size_t> rows;
  // Clamping first turns a negative count into an empty range and keeps one that is too large
  // inside the table.
  const std::int32_t count =
      std::clamp<std::int32_t>(paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t r = 0; r < count && rows.size() < limit; ++r) {
    if (params[static_cast<std::size_t>(r)].selected) rows.push_back(static_cast<std::size_t>(r));
  }
  return rows;
}

bool OutsideLimits(float value, const ToleranceRow& limits) {
  const auto widened = static_cast<long double>(value);
  // A NaN fails both comparisons, so the negated second test is what puts it outside; written as
  // value > maximum it would pass as inside.
  return widened < limits.minimum || !(widened <= limits.maximum);
}

bool LimitsColourRow(std::size_t row, const std::vector<ToleranceRow>& tolerances, bool limitsOn) {
  // The size test must come before the indexing, as the limits may have fewer rows than the
  // parameter table.
  return limitsOn && row < tolerances.size() && tolerances[row].active == 1;
}

std::string BigValueText(const TRecord& row, char decimalSeparator) {
  return row.read ? FormatShortestFloat(row.value, decimalSeparator) : std::string(NoBigValueText);
}

BigValueFill FillBigValues(const ParamTable& params, std::int32_t paramCount,
                           char decimalSeparator) {
  BigValueFill fill;
  for (const std::size_t row : FirstSelectedRows(params, paramCount, BigValuePlaceCount)) {
    fill.places.push_back({row, params[row].name, BigValueText(params[row], decimalSeparator)});
  }
  fill.switchToList = fill.places.empty();
  return fill;
}

std::vector<BigValueRefresh> RefreshBigValues(const ParamTable& params, std::int32_t paramCount,
                                              const std::vector<ToleranceRow>& tolerances,
                                              bool limitsOn, char decimalSeparator) {
  std::vector<BigValueRefresh> places;
  for (const std::size_t row : FirstSelectedRows(params, paramCount, BigValuePlaceCount)) {
    BigValueRefresh place;
    place.value = BigValueText(params[row], decimalSeparator);
    if (LimitsColourRow(row, tolerances, limitsOn)) {
      place.nameColour = FontColour::Green;
      if (params[row].read && OutsideLimits(params[row].value, tolerances[row])) {
        place.valueColour = FontColour::Red;
      }
    }
    places.push_back(std::move(place));
  }
  return places;
}

}  // namespace kovir
