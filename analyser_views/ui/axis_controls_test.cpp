/*
 * Runs the controls with real widgets, three charts and a manual clock. A change made in an editor
 * or box must reach the controller or chart at once, while the controller's sync, which the tests
 * run by advancing the clock 100 ms, must bring the widgets back in line with it.
 */
#include "analyser_views/ui/axis_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "analyser_views/ui/limit_editor.h"
#include "testing/manual_clock.h"

namespace kovir::analyser_views {
namespace {

class AxisControlsTest : public ::testing::Test {
 protected:
  AxisControlsTest() {
    controls.Bind(AxisEditor::SpinEdit1, &spinEdit1);
    controls.Bind(AxisEditor::SpinEdit2, &spinEdit2);
    controls.Bind(AutoBox::CheckBox1, &checkBox1);
    chart1.Axis(AxisSide::Left).Fit(DataRange{812.7, 4567.2});
  }
  // Members are built in this order, so what the controller is handed stands above it, and the
  // controller above the controls.
  testing::ManualClock clock;
  ChartModel chart1{0}, chart2{0}, chart3{0};
  std::vector<std::string> errors;
  AxisSyncController controller{AnalyserKind::Session, {&chart1, &chart2, &chart3, nullptr}, clock,
                                [this](const std::string& message) { errors.push_back(message); }};
  AxisControls controls{controller};
  LimitEditor spinEdit1;
  LimitEditor spinEdit2;
  QCheckBox checkBox1;
};

TEST_F(AxisControlsTest, WidgetsShowTheControllersStateWhenBound) {
  EXPECT_EQ(spinEdit1.Text(), "0");
  EXPECT_TRUE(checkBox1.isChecked());
  EXPECT_EQ(spinEdit1.objectName(), "SpinEdit1");
}

TEST_F(AxisControlsTest, TypingRunsTheEditorsHandlerAndTheSyncUnchecksTheBox) {
  // A new editor holds "0", which would otherwise stay among the typed keys.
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
  // The limits arrive rounded to the nearest integer, 4567.2 as 4567 and 812.7 as 813, the upper
  // one in SpinEdit1.
  EXPECT_EQ(spinEdit1.Text(), "4567");
  EXPECT_EQ(spinEdit2.Text(), "813");
  EXPECT_TRUE(checkBox1.isChecked());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AxisControlsTest, ATextThatIsNoNumberIsReported) {
  spinEdit1.SetText("+");
  EXPECT_EQ(errors, std::vector<std::string>{"'+' is not a valid floating point value"});
}

}  // namespace
}  // namespace kovir::analyser_views
