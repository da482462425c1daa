/*
 * Turns a pointer position or the text of a spin edit into a stored mark, range end or bound,
 * along with the caption or correction the window shows. Pointer input goes through the cursor
 * picking functions, typed input through SpinEditValue, and an empty result from RecordAtCursor or
 * SpinEditValue leaves the stored number in place. The marks of a pair may be stored in either
 * order; RecordMarksAllowAnalysis judges the order later.
 */
#include "chart_views/marks_and_ranges.h"

#include "chart_views/cursor_picking.h"
#include "platform/number_format.h"

namespace kovir::chart_views {

std::optional<std::string> SetValueMark(ValueMarks& marks, ValueMark which, bool chart2, bool anyLineShown,
                                        double bottomAxisValue) {
  if (chart2 && !anyLineShown) return std::string("'' is not a valid floating point value");
  const double value = chart2 ? ValueAtCursor(bottomAxisValue) : BottomAxisValueAtCursor(bottomAxisValue);
  (which == ValueMark::Start ? marks.ProcessingStartValue : marks.ProcessingEndValue) = value;
  return std::nullopt;
}

std::optional<std::int32_t> ProcessingRange::SetFromCursor(bool start, double bottomAxisValue) {
  const auto record = RecordAtCursor(bottomAxisValue);
  // The parameter hides the field of the same name, so the field needs this->.
  if (record) (start ? this->start : end) = *record;
  return record;
}

bool RecordMarks::MarkStart(double bottomAxisValue) {
  const auto record = RecordAtCursor(bottomAxisValue);
  if (!record) return false;
  SetStart(*record);
  return true;
}

bool RecordMarks::MarkEnd(double bottomAxisValue) {
  const auto record = RecordAtCursor(bottomAxisValue);
  if (!record) return false;
  SetEnd(*record);
  return true;
}

void RecordMarks::SetStart(std::int32_t record) {
  start_ = record;
  // Both branches bring their own closing bracket.
  caption_ = "Анализ (от " + std::to_string(record) + " до " + (end_ >= 0 ? std::to_string(end_) + ")" : " )");
}

void RecordMarks::SetEnd(std::int32_t record) {
  end_ = record;
  caption_ = "Анализ (от " + (start_ >= 0 ? std::to_string(start_) + " до " : " до ") + std::to_string(record) + ")";
}

bool RecordMarks::AllowAnalysis() const { return RecordMarksAllowAnalysis(start_, end_); }

bool RecordMarksAllowAnalysis(std::int32_t startRecord, std::int32_t endRecord) {
  // Equal marks allow no analysis: 5 and 5 fail, 5 and 6 pass.
  return startRecord >= 0 && endRecord >= 0 && startRecord < endRecord;
}

std::string ValueMarks::ProcessingCaption() const {
  return "Обработка (от " + NumberText(ProcessingStartValue) + " до " + NumberText(ProcessingEndValue) +
         ")";
}

std::optional<std::int32_t> SpinEditValue(std::string_view text) {
  if (text.empty() || text == "-") return std::nullopt;
  // A number too large for 32 bits also becomes 0, not the nearest bound.
  return TryStrToInt(text).value_or(0);
}

std::optional<std::string> ProcessingRange::StartEdited(std::string_view text, RangeStartRule rule) {
  if (const auto value = SpinEditValue(text)) start = *value;
  // Tests the stored start, not the text, so a negative start left from before is raised to 0 even
  // while the text is empty or "-".
  if (rule == RangeStartRule::KeptAtZeroOrAbove && start < 0) {
    start = 0;
    return std::string("0");
  }
  return std::nullopt;
}

void ProcessingRange::EndEdited(std::string_view text) {
  if (const auto value = SpinEditValue(text)) end = *value;
}

void LimitBoundEdited(std::int32_t& bound, std::string_view text) {
  if (const auto value = SpinEditValue(text)) bound = *value;
}

}  // namespace kovir::chart_views
