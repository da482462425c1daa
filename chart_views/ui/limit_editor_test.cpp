/*
 * Drives LimitEditor with simulated keys and with calls to SetText and stepBy, then checks the
 * text it keeps, the integer it reads from that text and the TextChanged signals it sends.
 */
#include "chart_views/ui/limit_editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

namespace kovir::chart_views {
namespace {

TEST(LimitEditor, TypingKeepsDigitsSignsAndTheCommaOnly) {
  LimitEditor editor;
  // Clears the starting "0", which would otherwise stay in front of the typed keys.
  editor.SetText("");
  QTest::keyClicks(&editor, "-1a2,5x");
  EXPECT_EQ(editor.Text(), "-12,5");
}

TEST(LimitEditor, ArrowsStepTheIntegerAndCountANonIntegerAsZero) {
  LimitEditor editor;
  editor.SetText("5");
  editor.stepBy(1);
  EXPECT_EQ(editor.Text(), "6");
  editor.SetText("12,5");
  // The text "12,5" is no integer, so the step starts from 0 and gives 1, not 13.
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
  // The second SetText above finds its text already shown and sends nothing; this key adds a 0
  // after "-5".
  QTest::keyClick(&editor, Qt::Key_0);
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes.at(0).at(0).toString(), "-5");
  EXPECT_EQ(changes.at(1).at(0).toString(), "-50");
}

TEST(LimitEditor, ATextEndingInTheCommaIsReportedWhenTheUserLeaves) {
  LimitEditor editor;
  editor.SetText("");
  QSignalSpy changes(&editor, &LimitEditor::TextChanged);
  QTest::keyClicks(&editor, "12,");
  // The keys give "1", "12" and "12,"; the last is held back, which leaves two signals.
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes.at(1).at(0).toString(), "12");
  QTest::keyClick(&editor, Qt::Key_Return);
  ASSERT_EQ(changes.count(), 3);
  EXPECT_EQ(changes.at(2).at(0).toString(), "12,");
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_EQ(changes.count(), 3);  // nothing new to report
}

TEST(LimitEditor, ASixDigitLimitWithItsSignFitsWhenTheEditorHasItsMinimumWidth) {
  QWidget strip;
  auto* layout = new QVBoxLayout(&strip);
  auto* editor = new LimitEditor(&strip);
  layout->addWidget(editor);
  // One pixel is less than the layout allows, so the editor's own minimum width decides.
  strip.resize(1, strip.sizeHint().height());
  strip.show();
  editor->SetText("-999999");
  const QLineEdit* line = editor->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance("-999999"));
}

TEST(LimitEditor, HoldsAnyThirtyTwoBitIntegerAndStartsAtZero) {
  LimitEditor editor;
  EXPECT_EQ(editor.Text(), "0");
  editor.SetText("-2147483648");
  EXPECT_EQ(editor.Value(), -2147483648LL);
  editor.SetText("12a");
  EXPECT_EQ(editor.Value(), 0);
}

}  // namespace
}  // namespace kovir::chart_views
