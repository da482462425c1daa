/*
 * Runs real editors and a check box against a real axis controller with three chart models. Typing
 * reaches the chart's axis at once through the editor's signal, while what the controller writes
 * back to the widgets is checked after the manual clock has been moved on. Messages from the
 * controller are gathered in `errors`.
 */
#include "chart_views/ui/axis_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "chart_views/ui/limit_editor.h"
#include "testing/manual_clock.h"

namespace kovir::chart_views {
namespace {

// The order of the members matters: the controller is given the clock and the charts, and
// `controls` calls the controller in its destructor, so each is declared after what it uses and
// destroyed before it.
class AxisControlsTest : public ::testing::Test {
 protected:
  AxisControlsTest() {
    controls.Bind(AxisEditor::SpinEdit1, &spinEdit1);
    controls.Bind(AxisEditor::SpinEdit2, &spinEdit2);
    controls.Bind(AutoBox::CheckBox1, &checkBox1);
    controls.Bind(AxisEditor::SpinEdit5, &spinEdit5);
    chart1.Axis(AxisSide::Left).Fit(DataRange{812.7, 4567.2});
    chart1.Axis(AxisSide::Bottom).Fit(DataRange{0, 100});
  }
  testing::ManualClock clock;
  ChartModel chart1{0}, chart2{0}, chart3{0};
  std::vector<std::string> errors;
  AxisSyncController controller{SyncedCharts::Chart1To3, {&chart1, &chart2, &chart3, nullptr}, clock,
                                [this](const std::string& message) { errors.push_back(message); }};
  AxisControls controls{controller};
  LimitEditor spinEdit1;
  LimitEditor spinEdit2;
  LimitEditor spinEdit5;  // bottom axis, lower limit
  QCheckBox checkBox1;
};

// The left axis has already been fitted to 812.7 .. 4567.2, but the clock has not moved, so the
// editor still shows the "0" it got when bound.
TEST_F(AxisControlsTest, WidgetsShowTheControllersStateWhenBound) {
  EXPECT_EQ(spinEdit1.Text(), "0");
  EXPECT_TRUE(checkBox1.isChecked());
  EXPECT_EQ(spinEdit1.objectName(), "SpinEdit1");
}

TEST_F(AxisControlsTest, TypingRunsTheEditorsHandlerAndTheSyncUnchecksTheBox) {
  // Emptied first, so that the keys make up the whole text "-5".
  spinEdit2.SetText("");
  QTest::keyClicks(&spinEdit2, "-5");
  EXPECT_EQ(chart1.Axis(AxisSide::Left).Minimum(), -5);
  clock.AdvanceMs(100);
  EXPECT_FALSE(checkBox1.isChecked());
  EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox1));
}

TEST_F(AxisControlsTest, TheSyncWritesTheEditorsWithoutRunningTheirHandlersTwice) {
  checkBox1.setChecked(false);
  EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox1));
  chart1.Axis(AxisSide::Left).Fit(DataRange{812.7, 4567.2});
  checkBox1.setChecked(true);
  clock.AdvanceMs(100);
  EXPECT_EQ(spinEdit1.Text(), "4568");  // outward, so that every point stays inside
  // The lower limit goes down, 812.7 to 812; rounding to the nearest would give 813 and leave the
  // lowest point outside.
  EXPECT_EQ(spinEdit2.Text(), "812");
  EXPECT_TRUE(checkBox1.isChecked());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AxisControlsTest, ABottomLimitTypedKeyByKeyKeepsItsCommaUntilTheFractionComes) {
  struct Case {
    const char* name;
    const char* keys;
    bool leave;  // then Return, as the user leaves the editor
    const char* shown;
    double bottomMinimum;
  };
  const Case cases[] = {
      {"a fraction is rounded to the even integer", "12,5", false, "12", 12},
      {"a fraction above the half rounds up", "13,6", false, "14", 14},
      {"a sign and then a digit", "-5", false, "-5", -5},
      {"the comma waits for its fraction", "7,", false, "7,", 7},
      {"the comma alone is read on leaving", "7,", true, "7", 7},
  };
  for (const Case& c : cases) {
    spinEdit5.SetText("");
    // One key at a time, so the handler also sees each unfinished text: "12,5" passes through "1",
    // "12" and "12,".
    for (const char* key = c.keys; *key != '\0'; ++key) QTest::keyClicks(&spinEdit5, QString(QChar(*key)));
    if (c.leave) QTest::keyClick(&spinEdit5, Qt::Key_Return);
    EXPECT_EQ(spinEdit5.Text(), c.shown) << c.name;
    EXPECT_EQ(chart1.Axis(AxisSide::Bottom).Minimum(), c.bottomMinimum) << c.name;
  }
  // The unfinished texts on the way, such as a lone "-" or "7,", must not be reported either.
  EXPECT_TRUE(errors.empty());
}

TEST_F(AxisControlsTest, ATextThatIsNoNumberIsReported) {
  // Setting the text from code runs the handler as typing does, within this call, so the clock
  // need not move.
  spinEdit1.SetText("+");
  EXPECT_EQ(errors, std::vector<std::string>{"'+' is not a valid floating point value"});
}

}  // namespace
}  // namespace kovir::chart_views
