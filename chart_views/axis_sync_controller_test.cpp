/*
 * Checks the controller against real chart models with no series, whose axes are fitted by hand,
 * on a clock that moves only when a test advances it. A test puts axes, boxes or flags in a known
 * state, acts through the controller, and reads what changed at once; it then advances 100 ms and
 * reads what the pending action did. The order matters, because the slot holds one code and an
 * action posted before a tick can be replaced by the next post. Callbacks append errors and editor
 * writes to vectors, so a test can also check how often and in what order they happened.
 */
#include "chart_views/axis_sync_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/manual_clock.h"

namespace kovir::chart_views {
namespace {

using enum AxisSide;

// Charts whose axes the tests fit by hand, as if their series had just been drawn.
class AxisSyncTest : public ::testing::Test {
 protected:
  // A three-chart controller gets a null fourth chart even though the fixture still has the
  // object. The callbacks capture the fixture and append to its vectors, which are declared before
  // the controller and so exist when it is constructed. The empty second display function leaves
  // box changes unrecorded.
  explicit AxisSyncTest(SyncedCharts synced = SyncedCharts::Chart1To4)
      : controller(synced, {&chart1, &chart2, &chart3, synced == SyncedCharts::Chart1To4 ? &chart4 : nullptr}, clock,
                   [this](const std::string& message) { errors.push_back(message); },
                   ControlsDisplay{[this](AxisEditor e, const std::string& text) { shown.push_back(EditorRow(e).name + ("=" + text)); },
                                   {}}) {}

  // Goes straight to the axis, past the model's own refit, which would find no series to take a
  // range from.
  void Fit(ChartModel& chart, AxisSide side, double low, double high) { chart.Axis(side).Fit(DataRange{low, high}); }
  // 100 ms pass: Timer1 ticks once if it runs.
  void Tick() { clock.AdvanceMs(100); }

  // The clock and the charts must stay declared above the controller: members are destroyed in
  // reverse order, and the controller refers to both for as long as it lives.
  testing::ManualClock clock;
  ChartModel chart1{0}, chart2{0}, chart3{0}, chart4{0};
  std::vector<std::string> errors;
  std::vector<std::string> shown;
  AxisSyncController controller;
};

// The comma is the decimal separator here. The two halves together pin the rule: 12,5 goes down to
// 12, where rounding halves up would give 13, and 13,5 goes up to 14, where cutting off the
// fraction would give 13.
TEST_F(AxisSyncTest, AHalfIsRoundedToEvenInTheEditor) {
  Fit(chart1, Left, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit1, "12,5");
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit1), "12");
  EXPECT_EQ(chart1.Axis(Left).Maximum(), 12);
  controller.EditorTextChanged(AxisEditor::SpinEdit1, "13,5");
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit1), "14");
  EXPECT_TRUE(errors.empty());
}

// A lone minus is what the editor holds while a negative limit is being typed. SpinEdit2 has no
// step before it looks at its text, so even the automatic minimum survives.
TEST_F(AxisSyncTest, AMinusSignAloneChangesNothing) {
  Fit(chart1, Left, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit2, "-");
  EXPECT_TRUE(chart1.Axis(Left).AutomaticMinimum());
  EXPECT_EQ(controller.PendingAxisSync(), 0);
  EXPECT_FALSE(controller.Timer1Enabled());
}

TEST_F(AxisSyncTest, ANegativeLowerLimitIsHeldAndTheAutoBoxUncheckedAHundredMsLater) {
  Fit(chart1, Left, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit2, "-5");
  EXPECT_EQ(chart1.Axis(Left).Minimum(), -5);
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMinimum());
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox1));
  // One millisecond short of the period, so the box must still be checked; the next millisecond
  // completes the 100 and runs the tick.
  clock.AdvanceMs(99);
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox1));
  clock.AdvanceMs(1);
  EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox1));
  // Only the minimum was typed, but unchecking the box takes both ends of the axis out of
  // automatic.
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMaximum());
  EXPECT_EQ(chart1.Axis(Left).Minimum(), -5);
  EXPECT_FALSE(controller.Timer1Enabled());
  EXPECT_EQ(controller.PendingAxisSync(), 0);
}

// The first half leaves the axis held through the posted code; the second half starts again from
// an automatic axis, so that the empty text alone is seen at work. The minimum stays at 3 because
// the end is frozen where it was, not set from the editor.
TEST_F(AxisSyncTest, EmptyingABottomEditorOfChart1MakesItsEndNonAutomaticAndNothingElse) {
  Fit(chart1, Bottom, 3, 70);
  controller.EditorTextChanged(AxisEditor::SpinEdit5, "7");
  controller.EditorTextChanged(AxisEditor::SpinEdit5, "");
  Tick();
  ASSERT_TRUE(controller.BoxChecked(AutoBox::CheckBox3) == false);  // the "7" posted code 4
  // SpinEdit5 is empty at this point, and emptying it again would run no handler. Checking the box
  // and letting the copy run puts a number back into it.
  controller.BoxToggled(AutoBox::CheckBox3, true);
  Tick();
  Fit(chart1, Bottom, 3, 70);
  // The copy has held the ends, so they are made automatic again; otherwise the check below would
  // pass without the handler doing anything.
  chart1.Axis(Bottom).SetAutomatic(true);
  controller.EditorTextChanged(AxisEditor::SpinEdit5, "");
  EXPECT_FALSE(chart1.Axis(Bottom).AutomaticMinimum());
  EXPECT_EQ(chart1.Axis(Bottom).Minimum(), 3);
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox3));
  EXPECT_FALSE(controller.Timer1Enabled());
}

// SpinEdit15 is not among the editors that make their end non-automatic before reading the text,
// unlike SpinEdit5 in the test above.
TEST_F(AxisSyncTest, EmptyingAnEditorWithoutTheExtraStepChangesNothing) {
  Fit(chart3, Bottom, 3, 70);
  controller.EditorTextChanged(AxisEditor::SpinEdit15, "");
  EXPECT_TRUE(chart3.Axis(Bottom).AutomaticMinimum());
}

// The held range keeps every point the automatic one showed: the ends go outward to whole numbers.
TEST_F(AxisSyncTest, CheckingCheckBox1CopiesChart1OutwardAsTextAndHoldsTheEnds) {
  // Boxes start checked, and setting a box to the state it has runs no handler, so it is unchecked
  // first.
  controller.BoxToggled(AutoBox::CheckBox1, false);
  Fit(chart1, Left, 812.7, 4567.2);
  controller.BoxToggled(AutoBox::CheckBox1, true);
  EXPECT_TRUE(chart1.Axis(Left).AutomaticMinimum());
  Tick();
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit1), "4568");
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit2), "812");
  EXPECT_EQ(chart1.Axis(Left).Minimum(), 812);
  EXPECT_EQ(chart1.Axis(Left).Maximum(), 4568);
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMinimum());
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMaximum());
  // The copy's own writes run the editors' handlers, which hold the ends and post codes that would
  // uncheck the box. The tick clears the slot when it finishes, so those codes never run and the
  // box stays checked over a held axis.
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox1));
  EXPECT_FALSE(controller.Timer1Enabled());
  EXPECT_EQ(controller.PendingAxisSync(), 0);
}

// Chart2 is copied through integers rather than text, yet 812.7 to 4567.2 must give the same 812
// to 4568 as on Chart1.
TEST_F(AxisSyncTest, CheckingCheckBox4CopiesChart2AsCeilingAndFloor) {
  controller.BoxToggled(AutoBox::CheckBox4, false);
  Fit(chart2, Left, 812.7, 4567.2);
  controller.BoxToggled(AutoBox::CheckBox4, true);
  Tick();
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit7), "4568");
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit8), "812");
  EXPECT_EQ(chart2.Axis(Left).Minimum(), 812);
  EXPECT_EQ(chart2.Axis(Left).Maximum(), 4568);
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox4));
}

// The order is left, bottom, right, with the upper limit before the lower. The six limits differ
// from each other and from the editors' starting 0, so each write is a real change and a swapped
// pair would show. Taking the first six entries relies on at least six writes having been made.
TEST_F(AxisSyncTest, ACopyWritesTheLimitsInTheirOrder) {
  Fit(chart1, Left, 1, 2);
  Fit(chart1, Bottom, 3, 4);
  Fit(chart1, Right, 5, 6);
  controller.Post(1);
  Tick();
  const std::vector<std::string> firstWrites(shown.begin(), shown.begin() + 6);
  EXPECT_EQ(firstWrites, (std::vector<std::string>{"SpinEdit1=2", "SpinEdit2=1", "SpinEdit6=4", "SpinEdit5=3",
                                                   "SpinEdit3=6", "SpinEdit4=5"}));
}

// Rounding to the nearest whole number would turn both 0.3 and 0.45 into 0 and leave an axis
// without extent; going outward gives 0 to 1. The lower editor ends on the 0 it started with, and
// its end must be held all the same.
TEST_F(AxisSyncTest, SmallFittedLimitsAreHeldBetweenTheWholeNumbersAroundThem) {
  controller.BoxToggled(AutoBox::CheckBox1, false);
  Fit(chart1, Left, 0.3, 0.45);
  controller.BoxToggled(AutoBox::CheckBox1, true);
  Tick();
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit1), "1");
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit2), "0");
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMaximum());
  EXPECT_EQ(chart1.Axis(Left).Maximum(), 1);
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMinimum());
  EXPECT_EQ(chart1.Axis(Left).Minimum(), 0);
}

// A battery recorded from 13,1 V up to 14,2 V: held at 13..15, not at 13..14, so that no record is
// drawn above the frame; data on whole numbers keeps its ends. Chart4's copy follows the same rule.
TEST_F(AxisSyncTest, AutoEndsCopiedAsTextContainEveryPlottedValue) {
  // The negative case separates rounding down from cutting off the fraction: -40.5 must become
  // -41, since -40 would hide the lowest value. The last case checks that a tiny fraction counts:
  // 5.999999 goes up to 6 and 2.000001 down to 2.
  const struct {
    const char* name;
    double low, high;
    const char* upperText;
    const char* lowerText;
  } cases[] = {
      {"battery voltage", 13.1, 14.2, "15", "13"},
      {"whole ends", 13, 14, "14", "13"},
      {"negative temperature", -40.5, 119.5, "120", "-41"},
      {"just above a whole number", 2.000001, 5.999999, "6", "2"},
  };
  for (const auto& c : cases) {
    // The previous round's copy left these ends held, so they are made automatic again before the
    // new range is fitted.
    chart1.Axis(Left).SetAutomatic(true);
    chart4.Axis(Left).SetAutomatic(true);
    Fit(chart1, Left, c.low, c.high);
    Fit(chart4, Left, c.low, c.high);
    controller.Post(1);
    Tick();
    EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit1), c.upperText) << c.name;
    EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit2), c.lowerText) << c.name;
    EXPECT_LE(chart1.Axis(Left).Minimum(), c.low) << c.name;
    EXPECT_GE(chart1.Axis(Left).Maximum(), c.high) << c.name;
    // Chart4's code is posted only after Chart1's tick, because with one slot the second post
    // would replace the first.
    controller.Post(17);
    Tick();
    EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit4LMax), c.upperText) << c.name;
    EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit4LMin), c.lowerText) << c.name;
    EXPECT_LE(chart4.Axis(Left).Minimum(), c.low) << c.name;
    EXPECT_GE(chart4.Axis(Left).Maximum(), c.high) << c.name;
  }
  EXPECT_TRUE(errors.empty());
}

// Code 2 would have unchecked CheckBox1; code 7 replaces it before the tick, so the box stays
// checked although a limit was typed.
TEST_F(AxisSyncTest, TwoPostsBeforeATickRunOnlyTheLater) {
  Fit(chart1, Left, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit2, "-5");  // code 2: uncheck CheckBox1
  controller.Post(7);
  Tick();
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox1));
  EXPECT_EQ(controller.PendingAxisSync(), 0);
}

// The posts come at 0 and 60 ms and the tick at 100 ms. If the second post restarted the period,
// the box would still be checked here and change only at 160 ms.
TEST_F(AxisSyncTest, APostWhileTheTimerRunsDoesNotRestartItsPeriod) {
  controller.Post(2);
  clock.AdvanceMs(60);
  controller.Post(2);
  clock.AdvanceMs(40);
  EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox1));
  EXPECT_FALSE(controller.Timer1Enabled());
}

// The fitted minimum is 10, so the expected 0 can only come from SpinEdit15's untouched starting
// text: unchecking applies both editors, not just the one that was changed.
TEST_F(AxisSyncTest, UncheckingCheckBox9SetsChart3sBottomAxisFromItsEditors) {
  Fit(chart3, Bottom, 10, 100);
  controller.SetEditorText(AxisEditor::SpinEdit16, "50");
  controller.BoxToggled(AutoBox::CheckBox9, false);
  EXPECT_EQ(chart3.Axis(Bottom).Minimum(), 0);
  EXPECT_EQ(chart3.Axis(Bottom).Maximum(), 50);
  EXPECT_TRUE(errors.empty());
}

// The editor keeps 200 although the axis did not take it, and unchecking the box then tries to
// apply it. The refusal ends the handling at the minimum, so the 0 in SpinEdit16 is never applied
// and the maximum stays at 100, while the switch to non-automatic made earlier remains.
TEST_F(AxisSyncTest, UncheckingCheckBox9WithAMinimumAboveTheMaximumIsRefused) {
  Fit(chart3, Bottom, 10, 100);
  controller.SetEditorText(AxisEditor::SpinEdit15, "200");  // not applied: 200 is not below 100
  controller.BoxToggled(AutoBox::CheckBox9, false);
  EXPECT_EQ(errors, std::vector<std::string>{"Axis Minimum Value must be <= Maximum"});
  EXPECT_EQ(chart3.Axis(Bottom).Maximum(), 100);
  EXPECT_FALSE(chart3.Axis(Bottom).AutomaticMaximum());
  EXPECT_FALSE(controller.AutoFlag(9));
}

TEST_F(AxisSyncTest, ATextThatIsNoNumberIsReportedOnceWithThePlatformText) {
  Fit(chart1, Bottom, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit6, "1,2,3");
  EXPECT_EQ(errors, std::vector<std::string>{"'1,2,3' is not a valid floating point value"});
  EXPECT_FALSE(chart1.Axis(Bottom).AutomaticMaximum());  // the extra first step ran
  EXPECT_EQ(chart1.Axis(Bottom).Maximum(), 100);
}

// The text is a valid number, so it passes the first reading and fails only as an integer, being
// below -2147483648; hence the integer message rather than the floating point one.
TEST_F(AxisSyncTest, ALimitBeyondTheIntegerRangeIsWrittenThenRefusedOnce) {
  Fit(chart1, Left, 0, 100);
  controller.EditorTextChanged(AxisEditor::SpinEdit2, "-3000000000");
  EXPECT_EQ(errors, std::vector<std::string>{"'-3000000000' is not a valid integer value"});
  EXPECT_EQ(chart1.Axis(Left).Minimum(), 0);
}

// The fitted maximum of 1e10 exceeds 2147483647, so the copy fails while writing its first editor.
// The second tick shows that the failure is not repeated.
TEST_F(AxisSyncTest, AFailingTickStillStopsTheTimerAndClearsTheSlot) {
  Fit(chart1, Left, 0, 1e10);
  controller.Post(1);
  Tick();
  EXPECT_EQ(errors, std::vector<std::string>{"'10000000000' is not a valid integer value"});
  EXPECT_FALSE(controller.Timer1Enabled());
  EXPECT_EQ(controller.PendingAxisSync(), 0);
  Tick();
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AxisSyncTest, TheReCheckTurnsBoxesBackOnByTheirFlags) {
  controller.ResetAfterLoad();
  controller.BoxToggled(AutoBox::CheckBox6, false);  // flag 6 false
  // Sets the flag without touching the box, which makes the two disagree; the re-check run by code
  // 7 settles it in favour of the flag. That post also replaces the code 8 left by the load.
  controller.SetAutoFlag(6, true);
  controller.Post(7);
  Tick();
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox6));
  EXPECT_TRUE(chart2.Axis(Right).AutomaticMinimum());
}

TEST_F(AxisSyncTest, ALoadChecksTheBoxesSetsEveryFlagAndPostsCode8) {
  Fit(chart1, Right, 1.5, 9.5);
  Fit(chart3, Right, 1.5, 9.5);
  controller.BoxToggled(AutoBox::CheckBox2, false);
  controller.BoxToggled(AutoBox::CheckBox8, false);  // held at 1,5 .. 9,5
  controller.ResetAfterLoad();
  // The load checks CheckBox2 directly but leaves CheckBox8 alone and sets only its flag, so that
  // box comes back on with the tick.
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox2));
  EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox8));
  EXPECT_EQ(controller.PendingAxisSync(), 8);
  for (int flag = 1; flag <= 12; ++flag) EXPECT_TRUE(controller.AutoFlag(flag)) << flag;
  Tick();
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit3), "10");  // text, outward: 9,5 -> 10
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit4), "1");   // and 1,5 -> 1
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit13), "10");  // ceiling
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit14), "1");   // floor
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox8));          // re-checked by its flag
  // The copy's editor writes hold the ends, so an automatic minimum here means the re-check ran
  // after the copy.
  EXPECT_TRUE(chart3.Axis(Right).AutomaticMinimum());
}

TEST_F(AxisSyncTest, RefreshChart1PostsOnlyForCheckedBoxes) {
  for (const AutoBox box : {AutoBox::CheckBox1, AutoBox::CheckBox2, AutoBox::CheckBox3}) controller.BoxToggled(box, false);
  controller.RefreshChart1AutoAxes();
  EXPECT_FALSE(controller.Timer1Enabled());
  controller.SetBoxChecked(AutoBox::CheckBox3, true);
  Tick();
  // Changes the axis without the controller, so CheckBox3 stays checked over a non-automatic axis,
  // the state a refresh has to repair. The left axis stays as it is because its box is unchecked.
  chart1.Axis(Bottom).SetAutomatic(false);
  controller.RefreshChart1AutoAxes();
  EXPECT_TRUE(chart1.Axis(Bottom).AutomaticMinimum());
  EXPECT_FALSE(chart1.Axis(Left).AutomaticMinimum());
  EXPECT_EQ(controller.PendingAxisSync(), 1);
}

TEST_F(AxisSyncTest, ReapplyAutoBoxesTakesTheBoxStatesIntoTheFlags) {
  controller.BoxToggled(AutoBox::CB4_R_A, false);
  // Makes flag 11 disagree with its unchecked box. Here the box wins: flag 11 is cleared, and flag
  // 10, false from the start, becomes true from the checked CB4_L_A.
  controller.SetAutoFlag(11, true);
  chart4.Axis(Left).SetAutomatic(false);
  controller.ReapplyAutoBoxes(4);
  EXPECT_TRUE(chart4.Axis(Left).AutomaticMaximum());
  EXPECT_FALSE(controller.AutoFlag(11));
  EXPECT_TRUE(controller.AutoFlag(10));
  EXPECT_EQ(controller.PendingAxisSync(), 17);
}

struct CursorCase {
  const char* name;
  AxisEnd end;
  double value;
  double expectedLimit;
};

// 123.5 and 122.5 go to the even neighbours 124 and 122. The tiny value guards the exponent:
// 1.2e-6 must give 0, while its digits read without the exponent would give 1.
TEST_F(AxisSyncTest, CursorItemsRoundTheBottomAxisValueHalfToEven) {
  for (const CursorCase& c : {CursorCase{"lower", AxisEnd::Lower, 123.5, 124}, CursorCase{"lower", AxisEnd::Lower, 122.5, 122},
                              CursorCase{"negative", AxisEnd::Lower, -20, -20},
                              CursorCase{"tiny", AxisEnd::Lower, 1.2e-6, 0}, CursorCase{"upper", AxisEnd::Upper, 400.5, 400}}) {
    Fit(chart2, Bottom, -100, 1000);
    // Each round leaves the box unchecked and the ends held, so both are restored before the next
    // one.
    controller.BoxToggled(AutoBox::CheckBox5, true);
    chart2.Axis(Bottom).SetAutomatic(true);
    controller.BottomLimitFromCursor(2, c.end, c.value);
    const AxisModel& bottom = chart2.Axis(Bottom);
    EXPECT_EQ(c.end == AxisEnd::Lower ? bottom.Minimum() : bottom.Maximum(), c.expectedLimit) << c.name;
    EXPECT_EQ(controller.EditorText(c.end == AxisEnd::Lower ? AxisEditor::SpinEdit9 : AxisEditor::SpinEdit10),
              std::to_string(static_cast<long>(c.expectedLimit)))
        << c.name;
    EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox5)) << c.name;
    EXPECT_FALSE(bottom.AutomaticMinimum()) << c.name;
    EXPECT_FALSE(bottom.AutomaticMaximum()) << c.name;
    EXPECT_EQ(controller.PendingAxisSync(), 7) << c.name;
    // Code 7 re-checks boxes whose flags are true, so the box would come back on here if the
    // cursor item had not cleared its flag.
    Tick();
    EXPECT_FALSE(controller.BoxChecked(AutoBox::CheckBox5)) << c.name;  // its flag is false
  }
  EXPECT_TRUE(errors.empty());
}

// Both comparisons are strict: 100 equals the minimum and is not above it, and 1000.2 is not below
// the maximum of 1000.
TEST_F(AxisSyncTest, AnUpperCursorItemAtOrBelowTheMinimumChangesNothing) {
  Fit(chart1, Bottom, 100, 1000);
  // Flags start false, so this one is set first; otherwise the check below could not tell a flag
  // left alone from a cleared one.
  controller.SetAutoFlag(3, true);
  controller.BottomLimitFromCursor(1, AxisEnd::Upper, 100);
  controller.BottomLimitFromCursor(1, AxisEnd::Lower, 1000.2);
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CheckBox3));
  EXPECT_TRUE(controller.AutoFlag(3));
  EXPECT_TRUE(chart1.Axis(Bottom).AutomaticMaximum());
  EXPECT_EQ(controller.EditorText(AxisEditor::SpinEdit6), "0");
  EXPECT_FALSE(controller.Timer1Enabled());
}

class ThreeChartAxisSyncTest : public AxisSyncTest {
 protected:
  ThreeChartAxisSyncTest() : AxisSyncTest(SyncedCharts::Chart1To3) {}
};

// Posts, box refreshes and typing aimed at Chart4 are all ignored. Flag 10 reads false even after
// a load has set every flag the window has, and the load's code 8 runs on three charts without an
// error.
TEST_F(ThreeChartAxisSyncTest, HasNineBoxesAndCodesUpToThirteen) {
  EXPECT_FALSE(controller.Has(AxisEditor::SpinEdit4LMax));
  EXPECT_FALSE(controller.Has(AutoBox::CB4_L_A));
  controller.Post(17);
  EXPECT_EQ(controller.PendingAxisSync(), 0);
  controller.ReapplyAutoBoxes(4);
  controller.EditorTextChanged(AxisEditor::SpinEdit4LMax, "5");
  EXPECT_EQ(controller.PendingAxisSync(), 0);
  controller.ResetAfterLoad();
  EXPECT_TRUE(controller.AutoFlag(9));
  EXPECT_FALSE(controller.AutoFlag(10));
  EXPECT_EQ(controller.PendingAxisSync(), 8);
  Tick();
  EXPECT_TRUE(errors.empty());
}

TEST_F(ThreeChartAxisSyncTest, CheckBox9ReadsItsEditorsAsWithFourCharts) {
  Fit(chart3, Bottom, 10, 100);
  controller.SetEditorText(AxisEditor::SpinEdit16, "50");
  controller.BoxToggled(AutoBox::CheckBox9, false);
  EXPECT_EQ(chart3.Axis(Bottom).Maximum(), 50);
}

// The controller is told to sync four charts but gets a null fourth, so the handlers must go by
// the chart itself and not just by the number of synced charts. The box keeps its state too: a
// click on it is dropped before anything is written.
TEST(AxisSyncWithoutChart4, HandlersOfTheMissingChartDoNothing) {
  testing::ManualClock clock;
  ChartModel chart1{0}, chart2{0}, chart3{0};
  AxisSyncController controller(SyncedCharts::Chart1To4, {&chart1, &chart2, &chart3, nullptr}, clock, {});
  controller.Post(17);
  controller.Post(14);
  controller.RefreshChart4AutoAxes();
  controller.BottomLimitFromCursor(4, AxisEnd::Lower, 5);
  controller.BoxToggled(AutoBox::CB4_B_A, false);
  EXPECT_EQ(controller.PendingAxisSync(), 0);
  EXPECT_FALSE(controller.Timer1Enabled());
  EXPECT_TRUE(controller.BoxChecked(AutoBox::CB4_B_A));
}

TEST(AxisSyncTables, EveryEditorAndBoxKnowsItsAxis) {
  EXPECT_EQ(EditorOf(3, AxisSide::Left, AxisEnd::Upper), AxisEditor::SpinEdit17);
  EXPECT_EQ(EditorOf(4, AxisSide::Bottom, AxisEnd::Lower), AxisEditor::SpinEdit4BMin);
  EXPECT_EQ(BoxOf(2, AxisSide::Right), AutoBox::CheckBox6);
  EXPECT_EQ(ChartSyncCode(3), 13);
  // The rows must stand in the order of the enumerators, as each is looked up by its enumerator's
  // value. Box flags count from 1, so CheckBox6, at index 5, has flag 6.
  for (int i = 0; i < AxisEditorCount; ++i) EXPECT_EQ(static_cast<int>(EditorRow(static_cast<AxisEditor>(i)).editor), i);
  for (int i = 0; i < AutoBoxCount; ++i) EXPECT_EQ(BoxRow(static_cast<AutoBox>(i)).flag, i + 1);
}

}  // namespace
}  // namespace kovir::chart_views
