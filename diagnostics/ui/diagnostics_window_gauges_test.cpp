// The big-value, gauge and measurement views of the main window: what their keys show, what the
// presentation cycle writes into them, and how they look at the window's sizes.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "chart_views/ui/chart_view.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/dial_gauge.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "diagnostics/views/gauge_settings.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ProcessEventsUntil;
using kovir::testing::TempFolder;

constexpr int RowCount = 88;  // the January ECU's parameter count

// Reads the WindowText role of the palette, the one a QLabel draws its text with, so the colour
// checks see what a view has set through the palette.
QColor FontColourOf(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

// Gives the tests below a temporary program folder, a simulated ECU session on it and a list of
// the messages shown. A test makes the window from Options(), starts the session, ticks rows, then
// alternates Answer() (new data decoded into the rows) with Tick() (the views redrawn). An answer
// alone is not expected to change a view that is already open: either a tick or a view key has to
// follow it.
class DiagnosticsGaugeViews : public ::testing::Test {
 protected:
  // Writes the program folder's files before a test makes its window. The members are constructed
  // before this body runs, so the session is made while the folder does not hold these files yet.
  DiagnosticsGaugeViews() {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    for (int r = 0; r < RowCount; ++r) {
      // The row number goes into both name and code, so a caption tells which row a view has
      // picked. Only row 2 gets display kind 1. The range 0 to 100 is what the gauges take as
      // their scale.
      rows.push_back({.name = "Параметр номер " + std::to_string(r),
                               .displayKind = static_cast<std::uint8_t>(r == 2 ? 1 : 0),
                               .code = "КОД" + std::to_string(r),
                               .unit = "об/мин",
                               .max = 100,
                               .min = 0,
                               .request = "2101"});
    }
    home.Write("DATA_ECU/100.rec", ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    // Warning limits 10 to 20 on row 0.
    home.Write("ini/d100.ini", "[0]\r\nAKTIVE=1\r\nMIN=10\r\nMAX=20\r\n");
  }

  // Attach comes last because it works on options that are already filled. A test may still change
  // the result before making its window, as the decimal comma test does.
  DiagnosticsWindowOptions Options() {
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
    return options;
  }

  // Opens the parameter panel with exactly the rows given ticked.
  static void TickOnly(DiagnosticsWindow& form, std::initializer_list<int> rows) {
    // A test may call this several times, so the panel's key is pressed only while the panel is
    // hidden.
    if (form.parameterPanel_->isHidden()) form.modeMenu_->Key_ReadParametrsClick();
    // Clears the ticks of an earlier call first, so that the given rows are the only ones. This
    // also acts on an open view: the big values give way to the list and the gauges are hidden.
    // Tests therefore tick rows before they press a view key.
    form.parameterChoice_->Key_UnSelectAllClick();
    for (const int r : rows) form.parameterChoice_->CheckListBox1->item(r)->setCheckState(Qt::Checked);
  }
  // The ECU answers `block` from now on, and the session runs until the program has decoded it
  // into the rows. The rows of type 100 the tests read: row 0 is b10 - 40, row 2 b12, row 8 half
  // of b18 signed (b18 - 255 from 128 on), row 10 b20 * 0,05 + 5,2, row 13 the word at 24 (low
  // byte first) * 0,1, row 14 the word at 26 / 6, row 15 the word at 28 / 50.
  bool Answer(const JanuaryBlock01& block) {
    // The result has to be asserted: without a decoded block the checks that follow would be made
    // on the values of the answer before.
    return session.AnswerUntilDecoded(block);
  }
  // One presentation tick with the session's data in (called directly: the program's own timer
  // runs on a clock that never moves).
  static void Tick(DiagnosticsWindow& form) { form.Timer4Timer(); }
  // An ASSERT in a void helper ends the helper only: the calling test is marked as failed but goes
  // on. The same holds for the two helpers below.
  static void ShowAt(DiagnosticsWindow& form, int width, int height) {
    form.showNormal();
    form.resize(width, height);
    // A resize may be carried out only when events are processed, so the size is waited for. The
    // panel's width above zero shows that the layout has run too.
    ASSERT_TRUE(ProcessEventsUntil([&] {
      return form.width() == width && form.height() == height && form.parameterPanel_->width() > 0;
    }));
  }
  // Waits until the layouts have given a data view that was just shown the whole view area.
  static void WaitForViewToFill(QWidget* view) {
    // The view's geometry and the parent's contentsRect are both in the parent's coordinates, so
    // they can be compared directly.
    ASSERT_TRUE(ProcessEventsUntil([&] {
      return view->isVisible() && view->geometry() == view->parentWidget()->contentsRect();
    })) << view->objectName().toStdString();
  }
  // Resizes the window so that the gauge panel gets the width asked for.
  static void GaugePanelWidth(DiagnosticsWindow& form, int width) {
    // What the window needs beside the gauge panel is taken as constant: with a window of 1500 and
    // a panel of 1100 it is 400, so a panel of 1200 asks for a window of 1600. The gauge view must
    // be shown and laid out before, or its width says nothing.
    const int around = form.width() - form.gaugesView_->width();
    form.resize(width + around, 900);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.gaugesView_->width() == width; }))
        << form.gaugesView_->width();
  }

  // Declared before the session, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the folder outlives the session.
  TempFolder home;
  // The session's first answer comes before any view is shown; while the session runs on, only
  // the test's own ticks reach the views.
  SimulatedEcuSession session{home};
  // Collects the texts the window would show in message boxes; tests compare it to prove that a
  // message came once or not at all.
  std::vector<std::string> messages;
};

TEST_F(DiagnosticsGaugeViews, KeysAndMenuItemsAreThere) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  EXPECT_EQ(form1.parameterChoice_->Key_Value->text().toStdString(), "ЗНАЧЕНИЯ");
  EXPECT_EQ(form1.parameterChoice_->Key_Monitor->text().toStdString(), "МОНИТОР");
  EXPECT_EQ(form1.N_Value->text().toStdString(), "Значения");
  EXPECT_EQ(form1.N_Value->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
  EXPECT_EQ(form1.N_Monitor->text().toStdString(), "Монитор");
  EXPECT_EQ(form1.N_Monitor->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  // The arrays count from 0 while the object names count from 1 or from A: index 4 is CB5B, index
  // 11 is Ab270Meter12 and index 3 is Label37D.
  EXPECT_EQ(form1.measurementsView_->CBB_Izmer[4]->objectName().toStdString(), "CB5B_Izmer");
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[11]->objectName().toStdString(), "Ab270Meter12");
  EXPECT_EQ(form1.bigValuesView_->Label37_V[3]->objectName().toStdString(), "Label37D_V");
  // Every measurement list: an empty item, then every parameter; the empty one chosen.
  for (QComboBox* list : form1.measurementsView_->CBB_Izmer) {
    // The empty item shifts the parameters by one: row r stands at index r + 1, so index 88 is row
    // 87. The later tests choose by this rule, for example index 1 for row 0 and index 9 for row
    // 8.
    ASSERT_EQ(list->count(), RowCount + 1);
    EXPECT_TRUE(list->itemText(0).isEmpty());
    EXPECT_EQ(list->itemText(RowCount).toStdString(), "Параметр номер 87");
    EXPECT_EQ(list->currentIndex(), 0);
  }
  // The measurement tests below rely on these preset limits, 0 and 5, where they leave the boxes
  // alone.
  EXPECT_EQ(form1.measurementsView_->Izmer_EDITA[0]->text().toStdString(), "0");
  EXPECT_EQ(form1.measurementsView_->Izmer_EDITB[0]->text().toStdString(), "5");
  EXPECT_TRUE(form1.measurementsView_->Izmer_EDITC[0]->isReadOnly());
  EXPECT_TRUE(form1.measurementsView_->CBA_Izmer[0]->isHidden());
}

TEST_F(DiagnosticsGaugeViews, BigValuesShowTheFirstFourTickedRows) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ShowAt(form1, 1024, 768);
  // Five rows for four places: the last one, row 15, must be left out.
  TickOnly(form1, {1, 2, 10, 14, 15});
  // Row 2, a yes/no row, 1 (it shows its number); row 10 13,6.
  const JanuaryBlock01 first = JanuaryBlock01().Byte(12, 1).Byte(20, 168);
  // Byte 20 holds 168, and 168 * 0,05 + 5,2 = 13,6. The block is decoded before the view key is
  // pressed, because the key itself must fill the labels: the first checks of the values come
  // without a tick.
  ASSERT_TRUE(Answer(first));
  form1.parameterChoice_->Key_ValueClick();
  EXPECT_FALSE(form1.bigValuesView_->isHidden());
  EXPECT_TRUE(form1.listView_->isHidden());
  const std::array<const char*, 4> names = {"Параметр номер 1", "Параметр номер 2",
                                            "Параметр номер 10", "Параметр номер 14"};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_FALSE(form1.bigValuesView_->Panel37Places[k]->isHidden());
    EXPECT_EQ(form1.bigValuesView_->Label37_N[k]->text().toStdString(), names[k]);
  }
  EXPECT_EQ(form1.bigValuesView_->Label37_V[1]->text().toStdString(), "1");
  EXPECT_EQ(form1.bigValuesView_->Label37_V[2]->text().toStdString(), "13,6");
  // Built on a copy of the first block, so bytes 12 and 20 keep their values and row 2 still reads
  // 1. The word 252 / 6 gives 42.
  ASSERT_TRUE(Answer(JanuaryBlock01(first).WordLowFirst(26, 252)));  // row 14 42
  Tick(form1);
  EXPECT_EQ(form1.bigValuesView_->Label37_V[3]->text().toStdString(), "42");
  EXPECT_EQ(form1.bigValuesView_->Label37_V[1]->text().toStdString(), "1") << "not ДА";
  EXPECT_EQ(form1.bigValuesView_->Label37_V[0]->font().bold(), true);
  EXPECT_EQ(form1.bigValuesView_->Label37_N[0]->font().pixelSize(), 24);
}

TEST_F(DiagnosticsGaugeViews, OneTickedRowFillsTheTopLeftQuarterOnly) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ShowAt(form1, 1024, 768);
  TickOnly(form1, {3});
  form1.parameterChoice_->Key_ValueClick();
  // The sizes below are compared with the view's own, which holds only after the layouts have
  // given it its final place.
  WaitForViewToFill(form1.bigValuesView_);
  EXPECT_TRUE(form1.bigValuesView_->Panel37Places[1]->isHidden());
  EXPECT_TRUE(form1.bigValuesView_->Panel37Places[2]->isHidden());
  EXPECT_TRUE(form1.bigValuesView_->Panel37Places[3]->isHidden());
  const QRect quarter = form1.bigValuesView_->Panel37Places[0]->geometry();
  // A tolerance of one pixel, since an odd width or height cannot be halved evenly.
  EXPECT_NEAR(quarter.width(), form1.bigValuesView_->width() / 2, 1);
  EXPECT_NEAR(form1.bigValuesView_->Panel370->height(), form1.bigValuesView_->height() / 2, 1);
  EXPECT_EQ(form1.bigValuesView_->Label37_N[0]->text().toStdString(), "Параметр номер 3");
}

// With no ticked row the gauge key must not open an empty panel: the list stays, and so does the
// parameter panel.
TEST_F(DiagnosticsGaugeViews, MonitorWithNothingTickedShowsTheList) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {});
  form1.parameterChoice_->Key_MonitorClick();
  EXPECT_TRUE(form1.gaugesView_->isHidden());
  EXPECT_FALSE(form1.listView_->isHidden());
  EXPECT_FALSE(form1.parameterPanel_->isHidden());
}

// The two views differ when the last tick goes: the gauge panel stays open with its gauges hidden,
// so that ticking rows can fill it again, while the big values close in favour of the list.
TEST_F(DiagnosticsGaugeViews, UnselectAllLeavesTheEmptyGaugePanelButLeavesTheBigValues) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {0, 1});
  form1.N_Monitor->trigger();  // "Монитор" in the menu
  ASSERT_FALSE(form1.gaugesView_->isHidden());
  EXPECT_FALSE(form1.gaugesView_->Ab270Meter[1]->isHidden());
  EXPECT_TRUE(form1.gaugesView_->Ab270Meter[2]->isHidden());
  form1.parameterChoice_->Key_UnSelectAllClick();
  EXPECT_FALSE(form1.gaugesView_->isHidden());
  EXPECT_TRUE(form1.listView_->isHidden());
  for (const DialGauge* gauge : form1.gaugesView_->Ab270Meter) EXPECT_TRUE(gauge->isHidden());
  // "ВЫДЕЛИТЬ ВСЕ" sets the gauges up again.
  form1.parameterChoice_->Key_SelectAllClick();
  for (const DialGauge* gauge : form1.gaugesView_->Ab270Meter) EXPECT_FALSE(gauge->isHidden());
  // All 88 rows are ticked now, and the first twelve get the gauges, so the last gauge shows row
  // 11.
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[11]->Caption().toStdString(), "КОД11");

  // Unticks everything while the gauge panel is open, which leaves that panel showing; the menu
  // item then has to replace it with the big values.
  TickOnly(form1, {0});
  form1.N_Value->trigger();  // "Значения" in the menu
  ASSERT_FALSE(form1.bigValuesView_->isHidden());
  form1.parameterChoice_->Key_UnSelectAllClick();
  EXPECT_TRUE(form1.bigValuesView_->isHidden());
  EXPECT_FALSE(form1.listView_->isHidden());
}

TEST_F(DiagnosticsGaugeViews, ThirteenTickedRowsFillTwelveGaugesByPanelWidth) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ShowAt(form1, 1024, 768);
  // The twelfth gauge shows row 13, whose word carries a fraction.
  const std::array<int, 13> ticked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
  // The same rows as in the array above, whose index is the gauge's: gauge 11 shows row 13, and
  // row 14, the thirteenth, gets none.
  TickOnly(form1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14});
  form1.parameterChoice_->Key_MonitorClick();
  WaitForViewToFill(form1.gaugesView_);
  // Four columns of 252 take 1008 pixels, so they fit into 1200.
  GaugePanelWidth(form1, 1200);
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const DialGauge* gauge = form1.gaugesView_->Ab270Meter[k];
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_EQ(gauge->Caption().toStdString(), "КОД" + std::to_string(ticked[k]));
    EXPECT_EQ(gauge->Unit().toStdString(), "об/мин");
    EXPECT_EQ(gauge->ScaleEnd(), 100);
    // Three rows share the panel's height, but a gauge grows to 226 at most. Gauge 5, for example,
    // stands in column 5 % 4 = 1 and row 5 / 4 = 1, so at 252 from the left and one row height
    // from the top.
    const int rowHeight = std::min(226, static_cast<int>(std::lround(form1.gaugesView_->height() / 3.0)));
    EXPECT_EQ(gauge->geometry(), QRect(static_cast<int>(k % 4) * 252,
                                       static_cast<int>(k / 4) * rowHeight, 252, rowHeight))
        << k;
  }
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-gauges-wide.png"));

  // At 900 only three columns fit (756 pixels; four need 1008). That gives nine places, and gauges
  // 9 to 11 are moved to a top of 1000, below the panel, instead of being hidden.
  GaugePanelWidth(form1, 900);
  for (std::size_t k = 9; k < GaugeCount; ++k) {
    EXPECT_EQ(form1.gaugesView_->Ab270Meter[k]->geometry().top(), 1000);
  }
  // Gauge 8 ends the third row: 8 % 3 = 2, so its left edge is at 504.
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[8]->geometry().left(), 2 * 252);
  // Still refreshed although out of sight.
  ASSERT_TRUE(Answer(JanuaryBlock01().WordLowFirst(24, 770)));  // row 13 77
  Tick(form1);
  // The word 770 * 0,1 gives 77, read from a gauge that lies out of sight: being moved away must
  // not stop its updates.
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[11]->Value(), 77);
  ASSERT_TRUE(Answer(JanuaryBlock01().WordLowFirst(24, 12345)));  // row 13 1234,5
  Tick(form1);
  // The value is far beyond the scale's end of 100, yet the text must show it whole and with its
  // fraction.
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[11]->ValueText().toStdString(), "1234,5");
}

TEST_F(DiagnosticsGaugeViews, WarningLimitsColourBigValuesAndGauges) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {0});
  // A toggle whose caption names what the next click will do: "Выключить" means that the colouring
  // is on now.
  form1.N27Click();  // colouring on
  ASSERT_EQ(form1.N27->text().toStdString(), "Выключить");
  form1.parameterChoice_->Key_ValueClick();
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 61)));  // row 0 21
  Tick(form1);
  // 61 - 40 = 21 is above the limit of 20, so the value turns red; the name keeps its green.
  EXPECT_EQ(FontColourOf(form1.bigValuesView_->Label37_V[0]), QColor(Qt::red));
  EXPECT_EQ(FontColourOf(form1.bigValuesView_->Label37_N[0]), QColor(0, 128, 0));
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 60)));  // row 0 20
  Tick(form1);
  // 60 - 40 = 20 is the limit itself and still counts as within it, so the value goes back to
  // black.
  EXPECT_EQ(FontColourOf(form1.bigValuesView_->Label37_V[0]), QColor(Qt::black));
  EXPECT_EQ(FontColourOf(form1.bigValuesView_->Label37_N[0]), QColor(0, 128, 0));

  form1.parameterChoice_->Key_MonitorClick();
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 61)));  // row 0 21
  Tick(form1);
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[0]->FontColour(), QColor(Qt::red));
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[0]->Overflow(), 0) << "the scale's limits are 0 and 100";
  form1.N27Click();  // "Включить": colouring off
  ASSERT_EQ(form1.N27->text().toStdString(), "Включить");
  // The colour is taken back when the value is next presented, so a tick is needed after switching
  // off. The row still reads 21 here.
  Tick(form1);
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[0]->FontColour(), DialGauge::DefaultFontColour());
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 141)));  // row 0 101
  Tick(form1);
  // 141 - 40 = 101 passes the scale's end of 100. Overflow follows the scale and not the warning
  // limits, so it is set with the colouring off.
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[0]->Overflow(), 1);
}

// A session's values stay its own: once it is stopped and the next one starts with a silent ECU,
// no view shows a number of the one before, neither when the start clears them nor on the ticks
// and view keys that follow while nothing has been read.
TEST_F(DiagnosticsGaugeViews, ANewSessionShowsNoValueOfTheOneBefore) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ShowAt(form1, 1024, 768);
  TickOnly(form1, {0, 2});
  // 130 - 40 = 90. Each of the three kinds of view is given a number first, so that the checks
  // after the restart cannot pass merely because a view was empty all along.
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 130).Byte(12, 1)));  // row 0 90, row 2 1
  form1.parameterChoice_->Key_ValueClick();
  Tick(form1);
  ASSERT_EQ(form1.bigValuesView_->Label37_V[0]->text().toStdString(), "90");
  ASSERT_EQ(form1.bigValuesView_->Label37_V[1]->text().toStdString(), "1");
  form1.parameterChoice_->Key_MonitorClick();
  Tick(form1);
  DialGauge* coolant = form1.gaugesView_->Ab270Meter[0];
  ASSERT_EQ(coolant->ValueLine().text.toStdString(), "90,0 об/мин");
  form1.parameterChoice_->Key_GraficClick();
  // Each tick adds one point to a chart, so three ticks give three points.
  for (int k = 0; k < 3; ++k) Tick(form1);
  const LiveCharts& charts = form1.chartsView_->Charts();
  // Charts() numbers its charts from 1 and the panel's arrays count from 0: Chart(1) belongs to
  // Chart[0] and LabelVal[0].
  ASSERT_EQ(charts.Chart(1).Points(0).size(), 3u);
  // The drawn series may follow the stored points only after events are processed, so its count is
  // waited for.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.chartsView_->Chart[0]->LineSeries(0)->count() == 3; }));
  ASSERT_EQ(form1.chartsView_->LabelVal[0]->text().toStdString(), "90");

  form1.ToolButton3Click();  // stop
  // The same button stops and starts, so the second click must wait until the link is down and
  // SpeedButton2 is enabled again.
  ASSERT_TRUE(session.AdvanceUntil([&] {
    return form1.Program().Engine().State().LinkActive == 0 && form1.SpeedButton2->isEnabled();
  }));
  // Must come before the second start: one answer of the ECU would put fresh numbers into the
  // views, and these could not be told from old ones.
  session.FallSilent();
  form1.ToolButton3Click();  // start again: the ECU answers nothing
  // Returns an empty text if the views hold no number, otherwise the first view that does, with
  // what it shows where it can. Comparing with "" thus puts the culprit into the failure message.
  const auto nothingShown = [&] {
    const std::string place = form1.bigValuesView_->Label37_V[0]->text().toStdString();
    if (place != "—" || form1.bigValuesView_->Label37_V[1]->text().toStdString() != "—") {
      return "big value " + place;
    }
    // Only the first two gauges are looked at, those of the ticked rows 0 and 2.
    for (int k = 0; k < 2; ++k) {
      const DialGauge* gauge = form1.gaugesView_->Ab270Meter[static_cast<std::size_t>(k)];
      if (gauge->HasValue() || gauge->ValueLine().text.toStdString() != "—" ||
          gauge->PointerFraction() != 0 || gauge->Overflow() != 0) {
        return "gauge " + gauge->ValueLine().text.toStdString();
      }
    }
    for (int chart = 1; chart <= SeparateChartCount; ++chart) {
      const std::size_t i = static_cast<std::size_t>(chart - 1);
      if (!charts.Chart(chart).Points(0).empty() || form1.chartsView_->Chart[i]->LineSeries(0)->count() != 0 ||
          !form1.chartsView_->LabelVal[i]->text().isEmpty()) {
        return "chart " + std::to_string(chart);
      }
    }
    // Written as std::string because the lambda's return type is deduced and has to be the same in
    // each return.
    return std::string();
  };
  // Checked as soon as the link is active, before the missing answer is reported: the start itself
  // must have cleared the views.
  ASSERT_TRUE(session.AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  EXPECT_EQ(nothingShown(), "") << "from the start on";
  ASSERT_TRUE(session.AdvanceUntil([&] {
    return form1.StatusPanel2->text().toStdString() == "Нет ответа от ЭБУ";
  }));
  // The views' ticks and keys while nothing is read bring no number back either.
  Tick(form1);
  EXPECT_EQ(nothingShown(), "") << "after a tick of the charts";
  // Setting the gauges up again reads the rows anew, so a value left in the rows would come back
  // here even though the gauges had been cleared.
  form1.parameterChoice_->Key_MonitorClick();
  Tick(form1);
  EXPECT_EQ(nothingShown(), "") << "after the gauges' set-up and a tick";
  EXPECT_EQ(coolant->Caption().toStdString(), "КОД0") << "the gauge itself stays";
  form1.parameterChoice_->Key_ValueClick();
  Tick(form1);
  EXPECT_EQ(nothingShown(), "") << "after the big values' fill and a tick";
  EXPECT_EQ(form1.bigValuesView_->Label37_N[0]->text().toStdString(), "Параметр номер 0");
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-values-cleared.png"));
  form1.parameterChoice_->Key_MonitorClick();
  WaitForViewToFill(form1.gaugesView_);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-gauges-cleared.png"));
}

TEST_F(DiagnosticsGaugeViews, MeasurementTimesTheRiseAndWritesOneLine) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {0});
  form1.parameterChoice_->Key_IzmerClick();
  EXPECT_FALSE(form1.measurementsView_->isHidden());
  EXPECT_TRUE(form1.listView_->isHidden());
  // Row 0, which reads below zero: 3, -1, 1, 2, 4 and 6 °C, one answer a tick.
  form1.measurementsView_->CBB_Izmer[0]->setCurrentIndex(1);
  // The 3 comes first to show that a value already between the limits starts nothing. The -1 arms
  // the measurement, 1, 2 and 4 are counted, and 6 passes the upper limit of 5 and ends it. Three
  // counted ticks give 0,75 s, so a quarter of a second each.
  for (const std::uint8_t b10 : {43, 39, 41, 42, 44, 46}) {
    ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, b10)));
    Tick(form1);
  }
  EXPECT_EQ(form1.measurementsView_->Memo5->toPlainText().toStdString(),
            "Параметр номер 0: от 0 до 5 за время 0,75 сек.");
  EXPECT_EQ(form1.measurementsView_->Izmer_EDITC[0]->text().toStdString(), "0,75");
  EXPECT_EQ(form1.measurementsView_->Measurements()[0].Phase, 2);

  // Another parameter: the count starts again, the phase stays.
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 39)));  // -1
  // The finished measurement, in phase 2, is armed again by a value below the lower limit, so a
  // second rise can be timed without touching the boxes.
  Tick(form1);
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 41)));  // 1
  Tick(form1);
  ASSERT_EQ(form1.measurementsView_->Measurements()[0].TickCount, 1);
  // Index 4 is row 3. The ticks counted on row 0 must not go into another parameter's time, so the
  // count returns to 0.
  form1.measurementsView_->CBB_Izmer[0]->setCurrentIndex(4);
  EXPECT_EQ(form1.measurementsView_->Measurements()[0].TickCount, 0);
  EXPECT_EQ(form1.measurementsView_->Measurements()[0].Phase, 1);
  EXPECT_TRUE(messages.empty());
}

// A box without a number skips its slot: no message on every tick, and the other slots, the
// list and the gauges go on.
TEST_F(DiagnosticsGaugeViews, BadFromBoxIsToldOnceAndTheRestKeepsUpdating) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  // Rows 0 and 8, both of which read below zero.
  TickOnly(form1, {0, 8});
  form1.parameterChoice_->Key_MonitorClick();
  form1.measurementsView_->CBB_Izmer[0]->setCurrentIndex(1);
  form1.measurementsView_->CBB_Izmer[1]->setCurrentIndex(9);
  form1.measurementsView_->Izmer_EDITA[0]->setText(QStringLiteral("abc"));
  // 39 - 40 = -1 for row 0, and (253 - 255) / 2 = -1 for row 8. Both slots would be armed here,
  // but the first has no readable lower limit.
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 39).Byte(18, 253)));  // -1 and -1
  Tick(form1);
  // Row 8 counts a tick at 2, 3 and 4 and ends at 5: reaching the upper limit is enough, it need
  // not be passed. That is again 0,75 s.
  for (const std::uint8_t b18 : {4, 6, 8, 10}) {  // row 8 2, 3, 4 and 5
    ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 41).Byte(18, b18)));  // row 0 1
    Tick(form1);
  }
  // Five ticks have met the unreadable box by now, yet there is one message.
  EXPECT_EQ(messages, std::vector<std::string>{"'abc' is not a valid floating point value"});
  EXPECT_TRUE(form1.measurementsView_->Izmer_EDITC[0]->text().isEmpty());
  EXPECT_EQ(form1.measurementsView_->Izmer_EDITC[1]->text().toStdString(), "0,75");
  EXPECT_EQ(form1.measurementsView_->Memo5->toPlainText().toStdString(),
            "Параметр номер 8: от 0 до 5 за время 0,75 сек.");
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[1]->Value(), 5);
  form1.parameterChoice_->Key_SpisokClick();
  Tick(form1);
  // Row 2 of the grid is the second ticked row, here row 8, and column 1 holds its value.
  EXPECT_EQ(form1.listView_->StringGrid1->item(2, 1)->text().toStdString(), "5");
  EXPECT_EQ(messages.size(), 1u);
}

// Where the regional settings write a decimal point (into the files), the window still shows and
// reads the decimal comma: big values, gauges, the list and the measurement boxes.
TEST_F(DiagnosticsGaugeViews, TheWindowShowsAndReadsTheDecimalCommaWhateverTheFilesUse) {
  DiagnosticsWindowOptions options = Options();
  // Set before the window takes the options over; the checks below still expect commas throughout.
  options.decimalSeparator = '.';
  WindowWithProgram form1(std::move(options));
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  TickOnly(form1, {0, 13});
  ASSERT_TRUE(Answer(JanuaryBlock01().WordLowFirst(24, 136)));  // row 13 13,6
  form1.parameterChoice_->Key_ValueClick();
  EXPECT_EQ(form1.bigValuesView_->Label37_V[1]->text().toStdString(), "13,6");
  form1.parameterChoice_->Key_MonitorClick();
  ASSERT_TRUE(Answer(JanuaryBlock01().WordLowFirst(24, 12345)));  // row 13 1234,5
  Tick(form1);
  EXPECT_EQ(form1.gaugesView_->Ab270Meter[1]->ValueText().toStdString(), "1234,5");
  form1.parameterChoice_->Key_SpisokClick();
  Tick(form1);
  EXPECT_EQ(form1.listView_->StringGrid1->item(2, 1)->text().toStdString(), "1234,5");

  form1.measurementsView_->CBB_Izmer[0]->setCurrentIndex(1);  // row 0, from 0,5 to 4,5
  // Both boxes are typed with a comma. Read as 0,5 and 4,5 they let 1, 2 and 3 count, while 5 ends
  // the measurement, so three ticks make 0,75 s. The empty message list at the end confirms that
  // neither box was refused.
  form1.measurementsView_->Izmer_EDITA[0]->setText(QStringLiteral("0,5"));
  form1.measurementsView_->Izmer_EDITB[0]->setText(QStringLiteral("4,5"));
  for (const std::uint8_t b10 : {39, 41, 42, 43, 45}) {  // -1, 1, 2, 3 and 5 °C
    ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, b10)));
    Tick(form1);
  }
  EXPECT_EQ(form1.measurementsView_->Izmer_EDITC[0]->text().toStdString(), "0,75");
  EXPECT_EQ(form1.measurementsView_->Memo5->toPlainText().toStdString(),
            "Параметр номер 0: от 0,5 до 4,5 за время 0,75 сек.");
  EXPECT_TRUE(messages.empty());
}

// Every child of a view lies inside its parent and gets at least the room its text needs.
void ExpectNothingClipped(const QWidget* view) {
  for (const QWidget* child : view->findChildren<QWidget*>()) {
    // isVisibleTo leaves out children that are hidden within the window, whose sizes mean nothing.
    // The gauges are left out because ExpectGaugesApart looks at their places.
    if (!child->isVisibleTo(view->window()) || child->inherits("DialGauge")) continue;
    const auto* label = qobject_cast<const QLabel*>(child);
    const auto* button = qobject_cast<const QPushButton*>(child);
    const auto* group = qobject_cast<const QGroupBox*>(child);
    // A label that wraps can do with less width than its hint for one line. The big value labels,
    // whose names end in _V, are measured by their font in the test below instead.
    if ((label != nullptr && !label->wordWrap() && child->objectName().endsWith("_V") == false) ||
        button != nullptr) {
      EXPECT_GE(child->width(), child->minimumSizeHint().width())
          << child->objectName().toStdString() << " " << (label ? label->text().toStdString() : "");
    }
    if (group != nullptr) {
      EXPECT_GE(group->height(), group->minimumSizeHint().height())
          << group->objectName().toStdString();
    }
    const QWidget* parent = child->parentWidget();
    if (parent != nullptr && child->parentWidget() != view->window()) {
      // A child's geometry is in its parent's coordinates, so the parent's area is taken from the
      // corner 0, 0.
      EXPECT_TRUE(QRect(QPoint(0, 0), parent->size()).contains(child->geometry()))
          << child->objectName().toStdString() << " in " << parent->objectName().toStdString();
    }
  }
}

// Compares each gauge that reaches into the panel with those after it, so a pair is looked at
// once. Gauges moved below the panel are skipped, since overlapping there is not seen.
void ExpectGaugesApart(const DiagnosticsWindow& form) {
  const QRect panel(QPoint(0, 0), form.gaugesView_->size());
  for (std::size_t a = 0; a < GaugeCount; ++a) {
    const QRect first = form.gaugesView_->Ab270Meter[a]->geometry();
    if (!panel.intersects(first)) continue;  // moved out of sight
    for (std::size_t b = a + 1; b < GaugeCount; ++b) {
      EXPECT_FALSE(first.intersects(form.gaugesView_->Ab270Meter[b]->geometry())) << a << " " << b;
    }
  }
}

TEST_F(DiagnosticsGaugeViews, ViewsAreTidyAtEachWindowSize) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 800}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ShowAt(form1, width, height);
    // Goes into the snapshot names, so that the second size does not overwrite the pictures of the
    // first.
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Twelve rows, the first four of them (the big values) 13,6, 0, 1234,5 and 99,9.
    TickOnly(form1, {10, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    // 168 * 0,05 + 5,2 = 13,6; 12345 * 0,1 = 1234,5; 4995 / 50 = 99,9. The long 1234,5 is the hard
    // case for the width of a big value.
    ASSERT_TRUE(Answer(JanuaryBlock01().Byte(20, 168).WordLowFirst(24, 12345).WordLowFirst(28, 4995)));

    form1.parameterChoice_->Key_ValueClick();
    Tick(form1);
    WaitForViewToFill(form1.bigValuesView_);
    ExpectNothingClipped(form1.bigValuesView_);
    for (const QLabel* value : form1.bigValuesView_->Label37_V) {
      const QFontMetrics metrics(value->font());
      // Measures the text in the label's present font against the room inside the label, in width
      // here and in height below, so a font too big for its quarter fails.
      EXPECT_LE(metrics.horizontalAdvance(value->text()), value->contentsRect().width())
          << value->text().toStdString();
      EXPECT_LE(metrics.height(), value->contentsRect().height());
    }
    EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-bigvalues-" + size + ".png"));

    form1.parameterChoice_->Key_MonitorClick();
    Tick(form1);
    WaitForViewToFill(form1.gaugesView_);
    ExpectGaugesApart(form1);
    EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-gauges-" + size + ".png"));

    form1.parameterChoice_->Key_IzmerClick();
    WaitForViewToFill(form1.measurementsView_);
    ExpectNothingClipped(form1.measurementsView_);
    // Six groups share the height; the 8 pixels leave room for margins, spacing and rounding.
    EXPECT_NEAR(form1.measurementsView_->GroupBoxA[0]->height(), form1.measurementsView_->height() / 6, 8);
    EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-measurements-" + size + ".png"));
    ExpectNothingClipped(form1.parameterChoice_);
  }
}

}  // namespace
}  // namespace kovir::diagnostics
