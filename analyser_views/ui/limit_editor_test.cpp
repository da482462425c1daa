/*
 * Checks which keys the editor accepts, how stepping treats odd or extreme texts, and when a
 * change is reported.
 */
#include "analyser_views/ui/limit_editor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace kovir::analyser_views {
namespace {

TEST(LimitEditor, TypingKeepsDigitsSignsAndTheCommaOnly) {
  LimitEditor editor;
  editor.SetText("");
  QTest::keyClicks(&editor, "-1a2,5x");
  EXPECT_EQ(editor.Text(), "-12,5");
}

TEST(LimitEditor, ArrowsStepTheIntegerAndCountANonIntegerAsZero) {
  LimitEditor editor;
  editor.SetText("5");
  editor.stepBy(1);
  EXPECT_EQ(editor.Text(), "6");
  // "12,5" is no integer, so it counts as 0 and the step gives 1.
  editor.SetText("12,5");
  editor.stepBy(1);
  EXPECT_EQ(editor.Text(), "1");
  editor.SetText("-");
  editor.stepBy(-1);
  EXPECT_EQ(editor.Text(), "-1");
  editor.SetText("2147483647");
  editor.stepBy(1);
  EXPECT_EQ(editor.Text(), "2147483647");
}

TEST(LimitEditor, ATextSetByTheProgramIsReportedLikeATypedOneButNotTheSameTextTwice) {
  LimitEditor editor;
  QSignalSpy changes(&editor, &LimitEditor::TextChanged);
  editor.SetText("-5");
  editor.SetText("-5");
  // The key is appended to "-5", giving the second report; the repeated SetText gave none.
  QTest::keyClick(&editor, Qt::Key_0);
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes.at(0).at(0).toString(), "-5");
  EXPECT_EQ(changes.at(1).at(0).toString(), "-50");
}

TEST(LimitEditor, HoldsAnyThirtyTwoBitIntegerAndStartsAtZero) {
  LimitEditor editor;
  EXPECT_EQ(editor.Text(), "0");
  editor.SetText("-2147483648");
  EXPECT_EQ(editor.Value(), -2147483648LL);
  // A line edit does not validate text set by the program, so the letter gets in here although
  // typing would refuse it.
  editor.SetText("12a");
  EXPECT_EQ(editor.Value(), 0);
}

}  // namespace
}  // namespace kovir::analyser_views
