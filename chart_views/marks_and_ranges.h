#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovir::chart_views {

// The record marks, value marks, processing ranges and limit bounds that the charts' popup items
// and the range spin edits set. Nothing here redraws: a new choice takes effect the next time a
// view plots or a statistic runs.

// The record marks `AnalysisStartRecord` and `AnalysisEndRecord` and the caption of `N3`, which
// shows them. A negative mark is not set. Each window says where its marks start: both at record
// 0 (AtFirstRecord), or both not set (NotSet). Marks are stored without any check against each
// other or the loaded rows.
class RecordMarks {
 public:
  static RecordMarks AtFirstRecord() { return RecordMarks(0); }
  static RecordMarks NotSet() { return RecordMarks(-1); }

  // "Стартовая позиция" (`TForm1.N1Click`) and "Конечная позиция" (`TForm1.N2Click`) at the
  // bottom-axis value under the pointer: the mark takes RecordAtCursor and N3Caption shows it.
  // False, and nothing changes, when the pointer is at no record.
  bool MarkStart(double bottomAxisValue);
  bool MarkEnd(double bottomAxisValue);
  void SetStart(std::int32_t record);
  void SetEnd(std::int32_t record);

  std::int32_t AnalysisStartRecord() const { return start_; }
  std::int32_t AnalysisEndRecord() const { return end_; }
  // Whether "Анализ (от CT до КН)" analyses the marked records (RecordMarksAllowAnalysis).
  bool AllowAnalysis() const;
  // "Анализ (от CT до КН)" until a mark is set; then "Анализ (от 57 до 0)", with an empty place
  // for a mark that is not set ("Анализ (от 57 до  )", "Анализ (от  до 90)").
  const std::string& N3Caption() const { return caption_; }

 private:
  explicit RecordMarks(std::int32_t unset) : start_(unset), end_(unset) {}
  std::int32_t start_;
  std::int32_t end_;
  std::string caption_ = "Анализ (от CT до КН)";
};

// The record marks allow an analysis when both are set (not negative) and the start lies
// before the end.
bool RecordMarksAllowAnalysis(std::int32_t startRecord, std::int32_t endRecord);

// The value marks `ProcessingStartValue` and `ProcessingEndValue` of the Y=F(x) charts, shared by
// `Chart2` (`N5`, `N6`, from ValueAtCursor) and `Chart3` (`N11`, `N12`, from
// BottomAxisValueAtCursor). Both start at 0; a mark keeps its sign.
struct ValueMarks {
  double ProcessingStartValue = 0;
  double ProcessingEndValue = 0;
  // The caption the picking chart gives its statistics item (`N7` or `N13`; the other chart's
  // item keeps its text): "Обработка (от S до E)", in the general number format with the comma.
  std::string ProcessingCaption() const;
};

enum class ValueMark { Start, End };

// "Начальное значение" and "Конечное значение" (`N5`, `N6` on `Chart2`, `N11`, `N12` on `Chart3`).
// On `Chart2` (chart2 true) the mark takes ValueAtCursor of the bottom-axis value under the
// pointer, read through the first shown line of the chart; with none shown there is no value:
// the mark stays and the platform's conversion error for the empty text comes back. On `Chart3`
// it takes BottomAxisValueAtCursor (anyLineShown is not asked). A mark keeps its sign. On
// success the caption of the chart's `N7` / `N13` is marks.ProcessingCaption().
std::optional<std::string> SetValueMark(ValueMarks& marks, ValueMark which, bool chart2, bool anyLineShown,
                                        double bottomAxisValue);

// A spin edit's value as its change handler reads it: none while a number is still being typed
// (an empty text or "-" alone); otherwise the text as a 32-bit integer, and 0 for a text that is
// not one ("12a").
std::optional<std::int32_t> SpinEditValue(std::string_view text);

// Whether a range start may go below record 0: held at 0 or above, or kept as typed (the views'
// loops begin at record 0 all the same).
enum class RangeStartRule { KeptAtZeroOrAbove, AsTyped };

// One processing range of rows (`ProcessingRangeStart1` / `ProcessingRangeEnd1` with `SpinEdit19`
// and `SpinEdit20`, range 2 with `SpinEdit21` and `SpinEdit22`, or the one range
// `ProcessingRangeStart` and `ProcessingRangeEnd`). Both ends inclusive; an end below the start
// is an empty range. The popup items set an end to RecordAtCursor and write it into its spin
// edit, whose change handler then reads it back.
struct ProcessingRange {
  std::int32_t start = 0;
  std::int32_t end = 0;

  // The start spin edit's change handler. Returns the text the spin edit must show instead when
  // the start was held at 0 ("0"), so that the window writes it back.
  std::optional<std::string> StartEdited(std::string_view text, RangeStartRule rule);
  // The end spin edit's change handler: any value, negative ones included.
  void EndEdited(std::string_view text);
  // A popup item's end (start or not) at the bottom-axis value under the pointer: the record
  // there, which the window writes into the end's spin edit; none, and nothing changes, when the
  // pointer is at no record.
  std::optional<std::int32_t> SetFromCursor(bool start, double bottomAxisValue);
};

// A limit bound's spin edit (`SpinEditLimMin_1`, `SpinEditLimMax_1`): the bound takes the value,
// unclamped; `LimitMin` may exceed `LimitMax`.
void LimitBoundEdited(std::int32_t& bound, std::string_view text);

}  // namespace kovir::chart_views
