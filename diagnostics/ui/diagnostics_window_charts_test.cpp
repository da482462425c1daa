/*
 * Tests of the live charts in the diagnostics window: five separate charts, one common chart of
 * six lines, and a chart of one parameter against another. A simulated ECU answers with chosen
 * bytes, the program decodes them into row values, and a presentation tick carries those values to
 * the labels and chart lines. Tests that check values therefore have the answer decoded before
 * they tick. Qt lays out and redraws from its event loop, so checks on sizes, axes and series wait
 * for it, while the charts' own state is read at once.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <cmath>
#include <gtest/gtest.h>

#include "chart_views/ui/chart_view.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/parameter_choice_dialog.h"
#include "diagnostics/ui/window_test_options.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using chart_views::AxisSide;
using chart_views::ChartView;
using chart_views::VerticalAxis;
using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ProcessEventsUntil;
using kovir::testing::TempFolder;

constexpr int RowCount = 88;  // the parameter count of ECU type 100

// Holds what a window under test needs around it: the program folder, the simulated session and
// the message list. Tests keep the window as a local variable, so it is destroyed before these
// members.
class DiagnosticsLiveCharts : public ::testing::Test {
 protected:
  // Writes the program folder before a test opens a window on it. The rows have different scales,
  // 0..100 for row 0 up to 0..8800 for row 87.
  DiagnosticsLiveCharts() {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    for (int r = 0; r < RowCount; ++r) {
      rows.push_back({.name = "Параметр " + std::to_string(r), .displayKind = 0, .code = "",
                      .unit = "", .max = 100 * (r + 1), .min = 0, .request = "2101"});
    }
    home.Write("DATA_ECU/100.rec", ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
  }

  // The views tick only when the test ticks them, unless a test runs them on the session's clock.
  DiagnosticsWindowOptions Options(
      SimulatedEcuSession::ViewTimers viewTimers = SimulatedEcuSession::ViewTimers::TestTicks) {
    // The session is attached to the options before a window is built from them, and `viewTimers`
    // settles there who drives the views' ticks.
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options, viewTimers);
    return options;
  }

  // Opens the parameter panel with exactly `rows` ticked.
  static void TickOnly(DiagnosticsWindow& form, const std::vector<int>& rows) {
    form.modeMenu_->Key_ReadParametrsClick();
    // Ticks already on the list are cleared first; otherwise they would stay beside `rows`, and
    // since charts take ticked rows in row order, they could shift which row lands on which chart.
    form.parameterChoice_->Key_UnSelectAllClick();
    for (int r : rows) form.parameterChoice_->CheckListBox1->item(r)->setCheckState(Qt::Checked);
  }
  static const ParamTable& Params(const DiagnosticsWindow& form) {
    return form.Program().Selection().params;
  }
  // The ECU answers `block` from now on, and the session runs until the program has decoded it.
  // The rows of type 100 the tests read: row 0 is b10 - 40, row 1 (b11 - 128) / 256 - 0,5, row 2
  // b12.
  bool Answer(const JanuaryBlock01& block) {
    // Returns whether the decoding was reached, so callers wrap it in ASSERT_TRUE; a tick after a
    // failed answer would show old values.
    return session.AnswerUntilDecoded(block);
  }
  // Ticks of the presentation cycle with moving values: before each, the ECU answers with bytes
  // 10 to 17 (rows 0 to 7) each on a wave of its own.
  void RunTicks(DiagnosticsWindow& form, int count) {
    // `phase` lives in the fixture, so a second call carries the waves on from where the first
    // stopped instead of repeating them.
    for (int i = 0; i < count; ++i) {
      ++phase;
      JanuaryBlock01 block;
      for (int r = 0; r < 8; ++r) {
        // The shift 7 * r and the divisor 6 + r keep the rows from moving together. With amplitude
        // 100 around 128 the byte stays within 28..228, so the cast cannot overflow. At phase 1,
        // row 0 gets sin(1/6) = 0,166, byte 145 and value 105.
        const double wave = std::sin((phase + 7 * r) / (6.0 + r));
        block.Byte(static_cast<std::size_t>(10 + r),
                   static_cast<std::uint8_t>(std::lround(128 + 100 * wave)));
      }
      ASSERT_TRUE(Answer(block));
      // The tick comes after the decoding, so each tick plots the values of the answer just given.
      form.Timer4Timer();
    }
  }
  template <typename T>
  static T* Find(DiagnosticsWindow& form, const char* name) {
    // Searches all descendants by object name and gives null when none has that name and type.
    // Callers that use the result at once, as Text does, need a name that exists.
    return form.findChild<T*>(QString::fromUtf8(name));
  }
  static std::string Text(DiagnosticsWindow& form, const char* label) {
    return Find<QLabel>(form, label)->text().toStdString();
  }

  TempFolder home;
  // The session's first answer comes before the charts are shown; while the session runs on,
  // only the test's own ticks reach the views.
  SimulatedEcuSession session{home};
  std::vector<std::string> messages;
  int phase = 0;
};

// More rows are ticked than either mode can hold: rows 1 to 5 go to the separate charts, rows 1 to
// 6 to the common one, and row 7 is on neither. Row 0 is left unticked so that chart k shows row
// k.
TEST_F(DiagnosticsLiveCharts, SevenTickedRowsFillFiveChartsAndSixLinesAndNoMore) {
  WindowWithProgram form1(Options());
  form1.show();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {1, 2, 3, 4, 5, 6, 7});
  form1.parameterChoice_->Key_GraficClick();
  // isHidden reads the widget's own hidden state, whereas isVisible would also depend on its
  // parents being shown.
  EXPECT_FALSE(form1.chartsView_->isHidden());
  EXPECT_TRUE(form1.listView_->isHidden());
  for (int k = 1; k <= 5; ++k) {
    EXPECT_FALSE(Find<QWidget>(form1, ("Panel5" + std::to_string(k)).c_str())->isHidden()) << k;
    EXPECT_EQ(Text(form1, ("LabelHead" + std::to_string(k)).c_str()), "Параметр " + std::to_string(k));
  }
  // (128 - 128) / 256 - 0,5 gives -0,5, and the label must write it with a decimal comma.
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(11, 128)));  // row 1 -0,5
  form1.Timer4Timer();
  EXPECT_EQ(Text(form1, "LabelVal1"), "-0,5");

  Find<QRadioButton>(form1, "RadioButton4")->click();
  EXPECT_FALSE(Find<QWidget>(form1, "Panel_Graf_One")->isHidden());
  EXPECT_TRUE(Find<QWidget>(form1, "Panel_Graf")->isHidden());
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(Text(form1, ("Label_Graf_L" + std::to_string(k) + "N").c_str()), "Параметр " + std::to_string(k));
  }
  RunTicks(form1, 1);
  // One point, although two ticks have run: the earlier one came while the separate charts were
  // shown and must not count in the common line.
  EXPECT_EQ(form1.chartsView_->Charts().CommonLine(6).size(), 1u);
  for (int k = 1; k <= 6; ++k) {
    // Lines are numbered from 1 but a chart's series from 0, hence k - 1. Only one tick has
    // reached these lines, so the front point must equal the row's current value.
    EXPECT_EQ(form1.chartsView_->Charts().Chart(6).Points(static_cast<std::size_t>(k - 1)).front().y, Params(form1)[k].value);
  }

  // "ГРАФИК" from the common chart goes back to the separate charts.
  form1.parameterChoice_->Key_GraficClick();
  EXPECT_TRUE(Find<QRadioButton>(form1, "RadioButton3")->isChecked());
  EXPECT_EQ(form1.chartsView_->Charts().Mode(), ChartMode::Separate);
  EXPECT_FALSE(Find<QWidget>(form1, "Panel_Graf")->isHidden());
  EXPECT_TRUE(Find<QWidget>(form1, "Panel_Graf_One")->isHidden());
}

// Needs no answer from the ECU, as only the layout is checked. The ticked rows are not neighbours,
// yet they must fill the first two panels without a gap.
TEST_F(DiagnosticsLiveCharts, TwoRowsShowTwoHalfHeightChartsAndNoneShowsTheList) {
  WindowWithProgram form1(Options());
  form1.show();
  TickOnly(form1, {0, 9});
  form1.parameterChoice_->Key_GraficClick();
  QWidget* first = Find<QWidget>(form1, "Panel51");
  QWidget* second = Find<QWidget>(form1, "Panel52");
  EXPECT_FALSE(first->isHidden());
  EXPECT_FALSE(second->isHidden());
  for (const char* hidden : {"Panel53", "Panel54", "Panel55"}) EXPECT_TRUE(Find<QWidget>(form1, hidden)->isHidden());
  // Heights mean nothing until the layout has run. The tolerance of 2 pixels allows for an uneven
  // split of the space.
  ASSERT_TRUE(ProcessEventsUntil([&] { return first->height() > 50; }));
  EXPECT_NEAR(first->height(), second->height(), 2);

  form1.parameterChoice_->Key_UnSelectAllClick();
  form1.parameterChoice_->Key_GraficClick();
  EXPECT_TRUE(form1.chartsView_->isHidden());
  EXPECT_FALSE(form1.listView_->isHidden());
  // The fallback to the list stays within the parameter panel and does not return to the mode
  // menu.
  EXPECT_TRUE(form1.modeMenu_->isHidden());
}

TEST_F(DiagnosticsLiveCharts, EachSeriesShowsTheNewestSixtyTicksAndTheTimeAxisFollows) {
  WindowWithProgram form1(Options());
  form1.show();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {2});
  form1.parameterChoice_->Key_GraficClick();
  RunTicks(form1, 70);
  auto* chart1 = Find<ChartView>(form1, "Chart1");
  // Ticks are numbered from 0, so 70 of them end at 69, and the newest sixty run from 10 to 69.
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart1->ValueAxis(AxisSide::Bottom)->min() == 10; }));
  EXPECT_EQ(chart1->ValueAxis(AxisSide::Bottom)->max(), 69);
  EXPECT_EQ(chart1->LineSeries(0)->count(), 60);
  // The drawn series is cut to sixty points, but the stored line keeps all 70.
  EXPECT_EQ(form1.chartsView_->Charts().SeparateLine(1).size(), 70u);
  EXPECT_FALSE(chart1->ValueAxis(AxisSide::Bottom)->labelsVisible());

  // A selection change while the lines follow the selection starts the charts again.
  form1.parameterChoice_->CheckListBox1->item(4)->setCheckState(Qt::Checked);
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart1->LineSeries(0)->count() == 0; }));
  // With no points the axis returns to its starting range of 0 to 60.
  EXPECT_EQ(chart1->ValueAxis(AxisSide::Bottom)->min(), 0);
  EXPECT_EQ(chart1->ValueAxis(AxisSide::Bottom)->max(), 60);
}

// Covers the change from charts that follow the ticks to charts chosen by hand. Opening the
// chooser is enough to put row 0 on all five charts, in place of the ticked rows 5, 6 and 7.
TEST_F(DiagnosticsLiveCharts, HandChoiceThroughThePopupAndTheChooser) {
  WindowWithProgram form1(Options(SimulatedEcuSession::ViewTimers::SessionClock));
  form1.show();
  TickOnly(form1, {5, 6, 7});
  form1.parameterChoice_->Key_GraficClick();
  Find<QAction>(form1, "N23")->trigger();
  auto* dialog = form1.findChild<ParameterChoiceDialog*>("Form_SelParm");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Выбор параметра");
  EXPECT_EQ(dialog->ListBox1->count(), RowCount);
  EXPECT_EQ(dialog->ListBox1->currentRow(), 0);
  EXPECT_EQ(dialog->ComboBox1->currentText().toStdString(), "Число графиков: 5");
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(Text(form1, ("LabelHead" + std::to_string(k)).c_str()), "Параметр 0") << k;
  }

  dialog->ListBox1->setCurrentRow(11);
  // Index 1 stands for two charts, as the list starts at one: panel 52 stays and panel 53 goes.
  dialog->ComboBox1->setCurrentIndex(1);
  dialog->BitBtn1->click();
  EXPECT_FALSE(dialog->isVisible());
  // The re-setup runs on the program's timers, on the session's clock.
  ASSERT_TRUE(session.AdvanceUntil([&] { return Find<QWidget>(form1, "Panel53")->isHidden(); }));
  EXPECT_FALSE(Find<QWidget>(form1, "Panel52")->isHidden());
  EXPECT_EQ(form1.chartsView_->Charts().ChartLineParam(3), 11);
  EXPECT_EQ(Text(form1, "LabelHead3"), "Параметр 11");
  EXPECT_TRUE(form1.Program().Selection().chartChoiceActive);
}

TEST_F(DiagnosticsLiveCharts, RightAxisBoxMovesTheLineAtOnceAndKeepsItAfterARestart) {
  WindowWithProgram form1(Options());
  form1.show();
  TickOnly(form1, {0, 1, 2});
  form1.parameterChoice_->Key_GraficClick();
  Find<QRadioButton>(form1, "RadioButton4")->click();
  auto* chart6 = Find<ChartView>(form1, "Chart6");
  Find<QCheckBox>(form1, "CB_GrafAll_2")->click();
  // The box numbered 2 governs series 1, counted from 0. The charts' state changes within the
  // click; the Qt series moves to the right axis later, from the event loop, and is waited for.
  EXPECT_EQ(form1.chartsView_->Charts().Chart(6).VerticalAxisOf(1), VerticalAxis::Right);
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return chart6->LineSeries(1)->attachedAxes().contains(chart6->ValueAxis(AxisSide::Right)); }));
  // Ticking another row starts the charts again, which must not reset the axis choice.
  form1.parameterChoice_->CheckListBox1->item(3)->setCheckState(Qt::Checked);
  EXPECT_TRUE(form1.chartsView_->Charts().RightAxis(2));
  EXPECT_TRUE(Find<QCheckBox>(form1, "CB_GrafAll_2")->isChecked());
}

TEST_F(DiagnosticsLiveCharts, ValueLabelLosesItsWarningColourWhenColouringIsSwitchedOff) {
  // Warning limits 0 to 5 on row 2, saved before; the parameter panel reads them when it opens.
  home.Write("ini/d100.ini", "[2]\r\nAKTIVE=1\r\nMIN=0\r\nMAX=5\r\n");
  // The window is created after the limits are written, so they are there when TickOnly opens the
  // panel.
  WindowWithProgram form1(Options());
  form1.show();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {2});
  form1.parameterChoice_->Key_GraficClick();
  ASSERT_EQ(form1.Program().Selection().tolerances[2].active, 1);
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(12, 9)));  // row 2 9
  // N27Click toggles the colouring: the first call turns it on, the second off. The label takes
  // its colour at a tick, so each call is followed by one. The value 9 lies above the limit of 5
  // and turns red, then white.
  form1.N27Click();
  form1.Timer4Timer();
  EXPECT_NE(Find<QLabel>(form1, "LabelVal1")->styleSheet().indexOf("#ff0000"), -1);
  form1.N27Click();
  form1.Timer4Timer();
  EXPECT_NE(Find<QLabel>(form1, "LabelVal1")->styleSheet().indexOf("#ffffff"), -1);
}

TEST_F(DiagnosticsLiveCharts, XYChartTakesItsAxesFromTheTwoLists) {
  WindowWithProgram form1(Options());
  form1.show();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {0, 1});
  form1.parameterChoice_->Key_GraficClick();
  Find<QRadioButton>(form1, "RadioButton5")->click();
  // The list whose name ends in x gives the vertical axis and the one ending in y the horizontal.
  // Both offer all 88 rows, not just the ticked ones, and start on the first two ticked.
  auto* vertical = Find<QComboBox>(form1, "CB_Graf_efx_x");
  auto* horizontal = Find<QComboBox>(form1, "CB_Graf_efx_y");
  EXPECT_EQ(vertical->count(), RowCount);
  EXPECT_EQ(vertical->currentIndex(), 0);
  EXPECT_EQ(horizontal->currentIndex(), 1);
  // Row 0 14, row 1 -0,75.
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 54).Byte(11, 64)));
  form1.Timer4Timer();
  auto* chart7 = Find<ChartView>(form1, "Chart7");
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart7->LineSeries(0)->count() == 1; }));
  // The point is (horizontal, vertical): row 1 is (64 - 128) / 256 - 0,5 = -0,75 and row 0 is 54 -
  // 40 = 14.
  EXPECT_EQ(chart7->LineSeries(0)->at(0), QPointF(-0.75, 14));
  EXPECT_EQ(chart7->ValueAxis(AxisSide::Bottom)->titleText().toStdString(), "Параметр 1");
  EXPECT_EQ(chart7->ValueAxis(AxisSide::Left)->titleText().toStdString(), "Параметр 0");
}

TEST_F(DiagnosticsLiveCharts, RightClickOnAChartOrALegendControlOpensItsLinesPopup) {
  WindowWithProgram form1(Options());
  form1.show();
  TickOnly(form1, {0, 1});
  form1.parameterChoice_->Key_GraficClick();
  const auto rightClick = [](QWidget* target) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // A chart gets it on its viewport, the widget that lies under the mouse in a scroll area.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
  };
  auto* chart2 = Find<ChartView>(form1, "Chart2");
  rightClick(chart2->viewport());
  auto* menu2 = Find<QMenu>(form1, "PMenu_GR_2");
  ASSERT_TRUE(ProcessEventsUntil([&] { return menu2->isVisible(); }));
  EXPECT_EQ(menu2->actions().front()->text().toStdString(), "Выбор параметра");
  menu2->hide();

  Find<QRadioButton>(form1, "RadioButton4")->click();
  rightClick(Find<QLabel>(form1, "Label_Graf_L6"));
  auto* menu6 = Find<QMenu>(form1, "PMenu_GR_6");
  ASSERT_TRUE(ProcessEventsUntil([&] { return menu6->isVisible(); }));
  menu6->hide();
}

TEST_F(DiagnosticsLiveCharts, ViewKeyAndMenuItem) {
  WindowWithProgram form1(Options());
  EXPECT_EQ(form1.parameterChoice_->Key_Grafic->text().toStdString(), "ГРАФИК");
  QAction* item = nullptr;
  QAction* previous = nullptr;
  for (QAction* menu : form1.menuBar()->actions()) {
    if (menu->menu() == nullptr) continue;
    // Starts anew for each menu, so `previous` is the entry directly before "График" in the same
    // menu. A separator between them would count as that entry and fail the text check.
    QAction* last = nullptr;
    for (QAction* action : menu->menu()->actions()) {
      if (action->text().toStdString() == "График") {
        item = action;
        previous = last;
      }
      last = action;
    }
  }
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->text().toStdString(), "Список");
}

TEST_F(DiagnosticsLiveCharts, SnapshotsOfTheThreeModesWithSixLinesRunning) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  // The window state and minimum size are cleared before the resize, as either could keep the
  // pictures from being 1024 by 768.
  form1.setWindowState(Qt::WindowNoState);
  form1.setMinimumSize(0, 0);
  form1.resize(1024, 768);
  form1.show();
  TickOnly(form1, {0, 1, 2, 3, 4, 5});
  form1.parameterChoice_->Key_GraficClick();
  RunTicks(form1, 80);
  auto* chart1 = Find<ChartView>(form1, "Chart1");
  // 80 ticks are more than the sixty a series shows, so the picture is taken with full lines, once
  // the chart has caught up.
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart1->LineSeries(0)->count() == 60; }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-charts-separate.png"));

  Find<QRadioButton>(form1, "RadioButton4")->click();
  Find<QCheckBox>(form1, "CB_GrafAll_2")->click();
  RunTicks(form1, 80);
  auto* chart6 = Find<ChartView>(form1, "Chart6");
  // Series 5 is the sixth line; waiting for it to fill shows that the common chart has its lines
  // to draw.
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart6->LineSeries(5)->count() == 60; }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-charts-common.png"));

  Find<QRadioButton>(form1, "RadioButton5")->click();
  RunTicks(form1, 80);
  auto* chart7 = Find<ChartView>(form1, "Chart7");
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart7->LineSeries(0)->count() > 20; }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-charts-yfx.png"));
}

}  // namespace
}  // namespace kovir::diagnostics
