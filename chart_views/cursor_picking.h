#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/number_format.h"

namespace kovir::chart_views {

// What the charts' popup items read under the mouse pointer. Each takes the bottom axis's value
// at the pointer (the chart view maps the pixel to it) and uses it as a number: its sign and
// exponent are kept, never lost through a label text.

// The value as the bottom axis's labels show it: rounded to three decimals, a half away from
// zero (1234.5678 gives 1234.568). `ValueAtCursor` of `Chart2`'s value marks, which read the
// axis of the first shown line of `Series7` .. `Series9`: with none shown there is no value, the
// mark and the caption stay, and the window shows the platform's conversion error for the empty
// text ("'' is not a valid floating point value").
double ValueAtCursor(double bottomAxisValue);

// The value in the general number format's 15 significant digits (1.2e-6 stays 1.2e-6).
// `BottomAxisValueAtCursor` of `Chart3`'s value marks and the single-value statistics.
double BottomAxisValueAtCursor(double bottomAxisValue);

// The record under the pointer on `Chart1` (`RecordAtCursor`): the value as the labels show it,
// rounded to the nearest integer, halves to even (2.5 gives 2, 3.5 gives 4, 57.4 gives 57). None
// left of record 0 (X = -12 marks no record) or beyond the 32-bit range of a record mark.
std::optional<std::int32_t> RecordAtCursor(double bottomAxisValue);

// The start record that the offset view's popup items (`N15`, `N23`, `N31`) give a graph: the
// value in 15 significant digits, rounded half to even; none below 0 (X = -3.5 changes nothing).
std::optional<std::int32_t> OffsetStartAtCursor(double bottomAxisValue);

// The message of the single-value statistics ("Значение") when no X of the data lies at or above
// the rounded value under the pointer: "Нет значений X не меньше 20,1".
std::string NoValueAtOrAboveText(double roundedValue, char decimalSeparator = NumberTextSeparator);

}  // namespace kovir::chart_views
