/*
 * Checks the marks, ranges and bounds without any window: each test feeds pointer values or typed
 * text and reads back the stored numbers and captions. The steps inside a test build on each
 * other, because a caption is put together from both marks and an edit that yields no value must
 * leave what the step before it stored.
 */
#include "chart_views/marks_and_ranges.h"

#include <gtest/gtest.h>

namespace kovir::chart_views {
namespace {

TEST(RecordMarks, MarksStartingAtTheFirstRecordShowTheEndMarkZero) {
  RecordMarks marks = RecordMarks::AtFirstRecord();
  EXPECT_EQ(marks.N3Caption(), "Анализ (от CT до КН)");
  EXPECT_TRUE(marks.MarkStart(57.4));
  EXPECT_EQ(marks.AnalysisStartRecord(), 57);
  // The end was never marked, but 0 is not negative, so it counts as set and the caption prints
  // it.
  EXPECT_EQ(marks.AnalysisEndRecord(), 0);
  EXPECT_EQ(marks.N3Caption(), "Анализ (от 57 до 0)");
}

TEST(RecordMarks, MarksNotSetLeaveAnEmptyPlaceInTheCaption) {
  RecordMarks startOnly = RecordMarks::NotSet();
  startOnly.MarkStart(57);
  EXPECT_EQ(startOnly.N3Caption(), "Анализ (от 57 до  )");
  RecordMarks endOnly = RecordMarks::NotSet();
  endOnly.MarkEnd(90);
  EXPECT_EQ(endOnly.AnalysisStartRecord(), -1);
  EXPECT_EQ(endOnly.N3Caption(), "Анализ (от  до 90)");
  // Marking the start now rebuilds the whole caption from both marks, so the 90 marked earlier
  // reappears.
  endOnly.MarkStart(57);
  EXPECT_EQ(endOnly.N3Caption(), "Анализ (от 57 до 90)");
}

TEST(RecordMarks, APointerLeftOfZeroMarksNoRecord) {
  RecordMarks marks = RecordMarks::AtFirstRecord();
  // A mark made first gives the caption a text of its own, so a refused mark that still rebuilt or
  // reset anything would show.
  marks.MarkEnd(30);
  EXPECT_FALSE(marks.MarkStart(-12));
  EXPECT_FALSE(marks.MarkEnd(-12));
  EXPECT_EQ(marks.AnalysisStartRecord(), 0);
  EXPECT_EQ(marks.AnalysisEndRecord(), 30);
  EXPECT_EQ(marks.N3Caption(), "Анализ (от 0 до 30)");
}

TEST(RecordMarks, MarksAreKeptInAnyOrder) {
  RecordMarks marks = RecordMarks::AtFirstRecord();
  marks.MarkStart(90);
  marks.MarkEnd(10);
  EXPECT_EQ(marks.N3Caption(), "Анализ (от 90 до 10)");
}

TEST(ValueMarks, CaptionInTheGeneralFormatWithTheCommaAndTheSign) {
  ValueMarks marks;
  marks.ProcessingStartValue = 1234.568;
  EXPECT_EQ(marks.ProcessingCaption(), "Обработка (от 1234,568 до 0)");
  marks.ProcessingStartValue = -5.5;
  marks.ProcessingEndValue = 1.2e-6;
  EXPECT_EQ(marks.ProcessingCaption(), "Обработка (от -5,5 до 1,2E-6)");
}

TEST(SpinEditValue, TypingInProgressIntegerOrZero) {
  EXPECT_EQ(SpinEditValue(""), std::nullopt);
  EXPECT_EQ(SpinEditValue("-"), std::nullopt);
  EXPECT_EQ(SpinEditValue("-5"), -5);
  EXPECT_EQ(SpinEditValue("12a"), 0);
  EXPECT_EQ(SpinEditValue("12,5"), 0);
  // Past the 32-bit range, hence 0 like any other text that is not an integer.
  EXPECT_EQ(SpinEditValue("99999999999"), 0);
}

TEST(ProcessingRange, ANegativeStartIsHeldAtZeroWhereStartsAreKeptAtZero) {
  ProcessingRange range{10, 20};
  EXPECT_EQ(range.StartEdited("-5", RangeStartRule::KeptAtZeroOrAbove), "0");
  EXPECT_EQ(range.start, 0);
  // Zero is within the rule, so a "0" written back into the spin edit asks for no further
  // correction.
  EXPECT_EQ(range.StartEdited("0", RangeStartRule::KeptAtZeroOrAbove), std::nullopt);
  EXPECT_EQ(range.StartEdited("7", RangeStartRule::KeptAtZeroOrAbove), std::nullopt);
  EXPECT_EQ(range.start, 7);
}

TEST(ProcessingRange, ANegativeStartIsKeptAsTypedWhereStartsAreAsTyped) {
  ProcessingRange range;
  EXPECT_EQ(range.StartEdited("-5", RangeStartRule::AsTyped), std::nullopt);
  EXPECT_EQ(range.start, -5);
}

TEST(ProcessingRange, EndsTakeAnyValueAndTypingInProgressChangesNothing) {
  ProcessingRange range{3, 20};
  range.EndEdited("-5");
  EXPECT_EQ(range.end, -5);
  range.EndEdited("-");
  // The start is 3 here, so the hold at zero has nothing to do and the unfinished text leaves it
  // alone.
  range.StartEdited("-", RangeStartRule::KeptAtZeroOrAbove);
  range.EndEdited("");
  EXPECT_EQ(range.start, 3);
  EXPECT_EQ(range.end, -5);
  // Unlike "-", this text counts as a finished entry: it replaces the -5 with 0.
  range.EndEdited("12a");
  EXPECT_EQ(range.end, 0);
}

TEST(LimitBoundEdited, TakesTheValueUnclamped) {
  std::int32_t limitMin = 4;
  LimitBoundEdited(limitMin, "-");
  EXPECT_EQ(limitMin, 4);
  LimitBoundEdited(limitMin, "-40");
  EXPECT_EQ(limitMin, -40);
  LimitBoundEdited(limitMin, "x");
  EXPECT_EQ(limitMin, 0);
}

}  // namespace
}  // namespace kovir::chart_views
