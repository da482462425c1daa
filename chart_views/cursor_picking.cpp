/*
 * Turns the bottom axis value under the pointer into a rounded value, a record number or a
 * message. Two roundings feed the record lookups: three decimals for RecordAtCursor, 15
 * significant digits for OffsetStartAtCursor. Both then pass through NonNegativeRecord.
 */
#include "chart_views/cursor_picking.h"

#include <cmath>
#include <charconv>
#include <limits>
#include <string>

#include "platform/number_format.h"

namespace kovir::chart_views {
namespace {

std::optional<std::int32_t> NonNegativeRecord(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const std::int64_t record = Round(value);
  // The range is checked in 64 bits, before narrowing could wrap. A value of -0.4 has already
  // become 0 here and is accepted.
  if (record < 0 || record > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(record);
}

}  // namespace

double ValueAtCursor(double bottomAxisValue) {
  if (!std::isfinite(bottomAxisValue)) return bottomAxisValue;
  // The exact decimal expansion far enough to see whether the part after the third decimal is a
  // half or more; the label rounds a half away from zero.
  // (to_chars and from_chars use '.' whatever the process's locale.)
  char text[400];
  // The largest double has 309 digits before the point; with the point and 30 decimals that still
  // fits the buffer.
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(bottomAxisValue), std::chars_format::fixed, 30);
  std::string digits(text, written.ptr);
  const std::size_t point = digits.find('.');
  const bool roundUp = digits[point + 4] >= '5';
  digits.resize(point + 4);
  if (roundUp) {
    std::size_t i = digits.size();
    // Carries the round-up leftwards past the point: 9.9996 is cut to 9.999, its nines turn to 0,
    // and a leading 1 makes 10.000.
    while (i-- > 0) {
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  double magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The digits were made from the magnitude, so the sign is put back here.
  return std::signbit(bottomAxisValue) ? -magnitude : magnitude;
}

double BottomAxisValueAtCursor(double bottomAxisValue) {
  if (!std::isfinite(bottomAxisValue)) return bottomAxisValue;
  const auto value = TryStrToFloat(FormatGeneral(bottomAxisValue, '.', 15), '.');
  return value ? static_cast<double>(*value) : bottomAxisValue;
}

std::optional<std::int32_t> RecordAtCursor(double bottomAxisValue) {
  return NonNegativeRecord(ValueAtCursor(bottomAxisValue));
}

std::optional<std::int32_t> OffsetStartAtCursor(double bottomAxisValue) {
  return NonNegativeRecord(BottomAxisValueAtCursor(bottomAxisValue));
}

std::string NoValueAtOrAboveText(double roundedValue, char decimalSeparator) {
  return "Нет значений X не меньше " + FormatGeneral(roundedValue, decimalSeparator, 15);
}

}  // namespace kovir::chart_views
