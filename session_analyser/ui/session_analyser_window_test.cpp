/*
 * Drives a real window through its handlers and controls, with files written to a temporary
 * folder, and checks grids, captions, chart models and messages. The fixture replaces the file
 * dialog and the message box with callbacks, so no test waits for a user. FortySamples supplies
 * simple formulas from which expected numbers can be worked out by hand. Axis synchronisation is
 * deferred, so tests that read the axis editors or the pending code first let events run.
 */
#include "session_analyser/ui/session_analyser_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <map>
#include <string>
#include <vector>

#include "chart_views/cursor_picking.h"
#include "chart_views/ui/window_testing.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/limit_editor.h"
#include "session_analyser/akd_test_file.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::session_analyser {
namespace {

using Window = kovir::session_analyser::SessionAnalyserWindow;

using chart_views::AutoBox;
using kovir::testing::ProcessEventsUntil;
using kovir::testing::TempFolder;
using testing::AkdFile;

constexpr const char* Caption = "Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)";

// A cell without an item reads as an empty text, so "" does not tell a cell that was never written
// from one that was emptied.
std::string Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item == nullptr ? std::string() : item->text().toStdString();
}

// `ComboBox<k>` of the views.
QComboBox* ComboBox(Window& form, int k) {
  // The numbers have a gap: 12 to 14 are not in the map, and at() throws for them.
  const chart_views::SixLinePanel& six = form.SixLines();
  const chart_views::YOfXPanel& yOfX = form.YOfX();
  const chart_views::ExtendedPanel& extended = form.Extended();
  const std::map<int, QComboBox*> lists{
      {1, six.ComboBox1},       {2, six.ComboBox2},       {3, six.ComboBox3},       {4, six.ComboBox4},
      {5, six.ComboBox5},       {6, six.ComboBox6},       {7, yOfX.ComboBox7},      {8, yOfX.ComboBox8},
      {9, yOfX.ComboBox9},      {10, yOfX.ComboBox10},    {11, extended.ComboBox11}, {15, extended.ComboBox15},
      {16, extended.ComboBox16}, {17, extended.ComboBox17}, {18, extended.ComboBox18}};
  return lists.at(k);
}

std::string TabText(const Window& form, int page) { return form.PageControl1->tabText(page).toStdString(); }

// 40 samples, 0.25 s apart: engine speed 800 + 50 s, coolant 20 + s, ignition advance s − 20,
// supply voltage 13 + s / 100, idle flag on for every even sample.
AkdFile FortySamples() {
  // Speed and time are linear in s, so results follow by arithmetic: sample 39 has 800 + 50 * 39 =
  // 2750 and 39 / 4 = 9.75 seconds.
  AkdFile file;
  for (int s = 0; s < 40; ++s) {
    file.Sample({{"TOG", 20.0L + s},
                 {"UBAT", 13.0L + s / 100.0L},
                 {"FREQ", 800.0L + 50 * s},
                 {"UOZ", s - 20.0L},
                 {"DLIV", 2.5L},
                 {"DROS", 0},
                 {"ALLTIME", s / 4.0L},
                 {"PRIZHH", s % 2 == 0 ? 1 : 0}});
  }
  return file;
}

// Has the same name as the window class and hides it in this namespace, which is why the tests
// refer to the class as Window.
class SessionAnalyserWindow : public ::testing::Test {
 protected:
  SessionAnalyserWindow() {
    // FormCreate asks for a maximised window; a normal one of fixed size makes pixel positions and
    // widths repeatable.
    form1.showNormal();
    form1.resize(1024, 768);
  }

  // The callbacks capture the fixture, so a window made with these options must not outlive it.
  // Further windows in a test share the same nextFile, dialog counter and message list.
  SessionAnalyserWindowOptions Options() {
    SessionAnalyserWindowOptions options;
    options.programFolder = folder.Path();
    options.openDialog = [this](QWidget*) {
      ++dialogs;
      return nextFile;
    };
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    return options;
  }

  // Writes the file and lets the replaced dialog answer with its path. nextFile keeps that path
  // afterwards, so a later click would load it again unless the test changes it.
  void Open(const AkdFile& file, const char* name = "session.akd") {
    nextFile = file.Write(folder.Path() / name).string();
    form1.Button1Click();
  }
  // Loads the forty samples and waits for the deferred axis sync the load posts.
  void OpenFortySamples() {
    Open(FortySamples());
    // Waiting here gives tests a pending code of 0 to start from. A failed ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  }
  const chart_views::ChartPoints& Points(int chart, int series) const {
    return form1.ChartModel(chart).Points(series);
  }

  TempFolder folder;
  std::string nextFile;
  int dialogs = 0;
  std::vector<std::string> messages;
  // Declared last on purpose: Options() reads the folder, and the callbacks use the other members.
  // Members are built in this order and destroyed in reverse, so the window goes first.
  Window form1{Options()};
};

TEST_F(SessionAnalyserWindow, StartsWithThePresetEntriesHeadedGridsAndDisabledControls) {
  EXPECT_EQ(form1.windowTitle().toStdString(), Caption);
  // A second window is needed because the fixture has already taken form1 out of its maximised
  // state.
  Window fresh(Options());
  fresh.show();
  EXPECT_TRUE(fresh.windowState() & Qt::WindowMaximized);
  // presets[k - 1] belongs to ComboBox k: the six lines start on entries 0 to 5, and ComboBox8,
  // the X of Chart2, on entry 2.
  const int presets[] = {0, 1, 2, 3, 4, 5, 0, 2, 1, 3, 0};
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(ComboBox(form1, k)->count(), 22) << k;
    EXPECT_EQ(ComboBox(form1, k)->currentIndex(), presets[k - 1]) << k;
  }
  EXPECT_EQ(form1.Extended().ComboBox15->currentIndex(), 2);
  EXPECT_EQ(form1.SixLines().ComboBox1->itemText(21).toStdString(), "Признак холостого хода");
  for (int k : {16, 17, 18}) {
    EXPECT_EQ(ComboBox(form1, k)->count(), 8) << k;
    EXPECT_EQ(ComboBox(form1, k)->currentIndex(), 0) << k;
  }
  for (QTableWidget* grid :
       {form1.StringGrid1, form1.StringGrid2, form1.StringGrid3, form1.StringGrid4, form1.StringGrid5}) {
    EXPECT_EQ(Cell(grid, 0, 0), "Название параметра");
    EXPECT_EQ(Cell(grid, 0, 1), "Значение");
  }
  EXPECT_TRUE(form1.SpeedButton1->isEnabled());
  // isVisibleTo asks about the button itself, whether or not the window is on the screen.
  EXPECT_FALSE(form1.SpeedButton2->isVisibleTo(&form1));
  for (QPushButton* button : {form1.SpeedButton2, form1.SpeedButton3, form1.SpeedButton4, form1.SpeedButton5}) {
    EXPECT_FALSE(button->isEnabled());
  }
  // Before a load the six-line lists are disabled, while the lists of the two Y=F(x) views can
  // already be used.
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(ComboBox(form1, k)->isEnabled()) << k;
  for (int k : {7, 8, 9, 10, 11, 15, 16, 17, 18}) EXPECT_TRUE(ComboBox(form1, k)->isEnabled()) << k;
  for (auto* editor : form1.Views().AxisEditors()) {
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(editor->Text(), "0");
  }
  EXPECT_FALSE(form1.SpinEdit19->isEnabled());
  EXPECT_FALSE(form1.SpinEdit20->isEnabled());
  // The automatic and visibility boxes start ticked and the right-axis boxes unticked, all
  // disabled until a file is loaded.
  for (QCheckBox* box : form1.Views().AutoBoxes()) EXPECT_TRUE(!box->isEnabled() && box->isChecked());
  for (QCheckBox* box : form1.Views().VisibleBoxes()) EXPECT_TRUE(!box->isEnabled() && box->isChecked());
  for (QCheckBox* box : form1.Views().RightAxisBoxes()) EXPECT_TRUE(!box->isEnabled() && !box->isChecked());
  EXPECT_TRUE(form1.SixLines().Panel1->isVisible());
  EXPECT_FALSE(form1.YOfX().Panel9->isVisible());
  EXPECT_FALSE(form1.Extended().Panel14->isVisible());
  const char* pages[] = {"Анализ все данных", "Анализ (от CT до КН)", "Запись №", "Обработка (от СТ до КН)",
                         "Значение"};
  for (int page = 0; page < 5; ++page) EXPECT_EQ(TabText(form1, page), pages[page]);
  EXPECT_EQ(form1.PageControl1->currentIndex(), 0);
  EXPECT_EQ(form1.N3->text().toStdString(), "Анализ (от CT до КН)");
  // Building the window and filling its lists must not post an axis sync.
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 0);
}

TEST_F(SessionAnalyserWindow, OpeningFortySamplesDrawsTwelveSeriesAndTheFullAnalysis) {
  Open(FortySamples());
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages.empty());
  for (int line = 0; line < 6; ++line) EXPECT_EQ(Points(1, line).size(), 40u) << line;
  // On Chart1 the x is the sample index, so the last engine speed point is 39 with 800 + 50 * 39 =
  // 2750.
  EXPECT_EQ(Points(1, 2).back(), (chart_views::ChartPoint{39, 2750}));
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(Points(2, s).size(), 40u) << s;
    EXPECT_EQ(Points(3, s).size(), 40u) << s;
  }
  // Chart2: engine speed against coolant temperature, ordered by X.
  EXPECT_EQ(Points(2, 0).front(), (chart_views::ChartPoint{800, 20}));
  EXPECT_EQ(form1.ChartModel(2).Axis(chart_views::AxisSide::Bottom).Title(), "Обороты двигателя, об/мин");

  // The heading and 200 result rows.
  EXPECT_EQ(form1.StringGrid1->rowCount(), 201);
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 0), "Общее время тестирования, сек");
  // The last sample's time, 39 * 0.25 s, written with a decimal comma.
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 1), "9,75");
  EXPECT_EQ(form1.SpinEdit19->Text(), "0");
  EXPECT_EQ(form1.SpinEdit20->Text(), "39");
  EXPECT_EQ(form1.Range().start, 0);
  EXPECT_EQ(form1.Range().end, 39);
  for (QPushButton* button : {form1.SpeedButton2, form1.SpeedButton3, form1.SpeedButton4, form1.SpeedButton5}) {
    EXPECT_TRUE(button->isEnabled());
  }
  for (auto* editor : form1.Views().AxisEditors()) EXPECT_TRUE(editor->isEnabled());
  for (int flag = 1; flag <= 9; ++flag) EXPECT_TRUE(form1.AxisSync().AutoFlag(flag)) << flag;

  // 100 ms later the editors show the axis limits: Chart1's bottom axis runs over the samples.
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 8);
  // The sync has not run yet at this point, so the test waits for the text instead of reading it
  // at once.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().SpinEdit6->Text() == "39"; }));
  EXPECT_EQ(form1.SixLines().SpinEdit5->Text(), "0");
  EXPECT_EQ(form1.YOfX().SpinEdit9->Text(), "800");   // Chart2 bottom, lower
  EXPECT_EQ(form1.YOfX().SpinEdit10->Text(), "2750");  // Chart2 bottom, upper
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 0);
  // The chart view draws the lines.
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().Chart1->LineSeries(2)->count() > 0; }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-loaded-1024x768.png"));
}

TEST_F(SessionAnalyserWindow, ACancelledDialogRedrawsAndAnalysesTheTableItHolds) {
  OpenFortySamples();
  // An empty name is how the replaced dialog reports a cancel.
  nextFile.clear();
  // Moves the start away from 0, so the checks below can tell that the cancelled dialog reset it.
  form1.SpinEdit19->SetText("5");
  form1.Button1Click();
  EXPECT_EQ(form1.Range().start, 0);
  EXPECT_EQ(form1.SpinEdit19->Text(), "0");
  EXPECT_EQ(Points(1, 0).size(), 40u);
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 1), "9,75");
}

TEST_F(SessionAnalyserWindow, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  nextFile = (folder.Path() / "missing.akd").string();
  form1.Button1Click();
  ASSERT_EQ(messages.size(), 1u);
  // Only the file's name is required; the rest of the message is left open.
  EXPECT_NE(messages[0].find("missing.akd"), std::string::npos) << messages[0];
  EXPECT_FALSE(form1.SpeedButton3->isEnabled());
  // The grid still has the row count it was built with, which shows that no analysis was written.
  EXPECT_EQ(form1.StringGrid1->rowCount(), 500);
}

// Every result page written from the forty samples: the marked range, a record's values, the
// statistics over the value marks and at one value.
void ShowEveryResult(Window& form1) {
  form1.MarkAnalysisStart(10);
  form1.MarkAnalysisEnd(20);
  form1.AnalyseMarkedRecords();
  // Sample 8 has the speed 800 + 50 * 8 = 1200, the same value ProcessValue asks for below.
  form1.ShowRecordValues(8);
  // Value marks are positions on Chart2's bottom axis, here engine speeds, unlike the record marks
  // above.
  form1.ValueMarkAt(2, true, 1000);
  form1.ValueMarkAt(2, false, 2000);
  form1.ProcessValueRange(2);
  form1.ProcessValue(2, 1200);
}

// What ShowEveryResult leaves on the pages.
void ExpectEveryResultShown(const Window& form1) {
  EXPECT_EQ(TabText(form1, 1), "Анализ (от 10 до 20) записи");
  // Records 10 to 20 span ten steps of 0.25 s.
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "2,5");
  EXPECT_EQ(TabText(form1, 2), "Запись № 8");
  EXPECT_EQ(Cell(form1.StringGrid3, 3, 1), "1200");
  EXPECT_EQ(TabText(form1, 3), "Обработка (от 1000 до 2000) значения");
  // From 1000 to 2000 in steps of 50 with both ends included: 1000 / 50 + 1 = 21 samples.
  EXPECT_EQ(Cell(form1.StringGrid4, 1, 1), "21");
  EXPECT_EQ(TabText(form1, 4), "Значение 1200");
  // One sample alone has the speed 1200.
  EXPECT_EQ(Cell(form1.StringGrid5, 1, 1), "1");
}

TEST_F(SessionAnalyserWindow, ANewFileShowsNoResultOfTheFileBefore) {
  OpenFortySamples();
  ShowEveryResult(form1);
  ExpectEveryResultShown(form1);

  AkdFile other;
  for (int s = 0; s < 8; ++s) other.Sample({{"FREQ", 3000.0L + s}, {"ALLTIME", s / 4.0L}});
  Open(other, "other.akd");
  EXPECT_TRUE(messages.empty());
  const char* pages[] = {"Анализ все данных", "Анализ (от CT до КН)", "Запись №", "Обработка (от СТ до КН)",
                         "Значение"};
  for (int page = 0; page < 5; ++page) EXPECT_EQ(TabText(form1, page), pages[page]);
  // The row counts the grids are built with; clearing has to restore them as well as empty the
  // cells.
  const struct {
    const QTableWidget* grid;
    int rows;
  } grids[] = {{form1.StringGrid2, 500}, {form1.StringGrid3, 50}, {form1.StringGrid4, 5}, {form1.StringGrid5, 5}};
  for (const auto& g : grids) {
    const std::string name = g.grid->objectName().toStdString();
    EXPECT_EQ(g.grid->rowCount(), g.rows) << name;
    EXPECT_EQ(Cell(g.grid, 0, 0), "Название параметра") << name;
    EXPECT_EQ(Cell(g.grid, 0, 1), "Значение") << name;
    for (int row = 1; row < g.grid->rowCount(); ++row) {
      // ASSERT stops at the first leftover text, so a failure does not print hundreds of lines.
      ASSERT_EQ(Cell(g.grid, row, 0), "") << name << " row " << row;
      ASSERT_EQ(Cell(g.grid, row, 1), "") << name << " row " << row;
    }
  }
  // The whole-file analysis is the new file's: eight samples, 1,75 s.
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 1), "1,75");
  EXPECT_EQ(form1.SpinEdit20->Text(), "7");

  // The pages take this file's results again.
  form1.ShowRecordValues(3);
  EXPECT_EQ(TabText(form1, 2), "Запись № 3");
  // The second file's speed is 3000 + s, so record 3 shows 3003.
  EXPECT_EQ(Cell(form1.StringGrid3, 3, 1), "3003");
}

// Another file chosen by mistake (whole records, none with a cell): refused with its name, before
// a first file and after one; what was loaded and shown stays, and nothing is redrawn.
TEST_F(SessionAnalyserWindow, AFileWithoutOneValidRecordIsRefusedWithItsNameAndKeepsEverything) {
  AkdFile bad;
  // The last argument runs from 26 to 129. None of these leads to a cell, so no valid record
  // remains and the whole file is refused.
  for (int k = 0; k < 104; ++k) bad.Record(k * 0.25L, "FREQ", 900, 26 + k);
  const std::string badFile = bad.Write(folder.Path() / "not a session.akd").string();
  const std::string refusal = "В файле нет ни одной правильной записи\n" + badFile;

  nextFile = badFile;
  form1.Button1Click();
  EXPECT_EQ(messages, std::vector<std::string>{refusal});
  // RedrawAfterLoad would have set the bar to 100, so 0 shows that it did not run.
  EXPECT_EQ(form1.ProgressBar1->value(), 0);
  EXPECT_FALSE(form1.SpeedButton3->isEnabled());
  EXPECT_EQ(form1.StringGrid1->rowCount(), 500);

  OpenFortySamples();
  ShowEveryResult(form1);
  // The good load left the bar at 100. Setting it back to 0 makes a redraw after the refused file
  // visible.
  form1.ProgressBar1->setValue(0);
  messages.clear();
  nextFile = badFile;
  form1.Button1Click();
  EXPECT_EQ(messages, std::vector<std::string>{refusal});
  EXPECT_EQ(form1.ProgressBar1->value(), 0) << "nothing is redrawn";
  EXPECT_EQ(form1.Samples().LastSampleIndex(), 39);
  EXPECT_EQ(form1.Samples().Value(39, 2), 2750.0L);
  EXPECT_EQ(Points(1, 2).size(), 40u);
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 1), "9,75");
  ExpectEveryResultShown(form1);
}

TEST_F(SessionAnalyserWindow, RecordsWithoutACellAreCountedInAMessage) {
  AkdFile file = FortySamples();
  // The first two records are skipped, one for its negative time and one for the number 40. The
  // third repeats the time and speed of sample 39, so it is accepted and the count stays at forty.
  file.Record(-1, "FREQ", 900, 2).Record(1, "FREQ", 900, 40).Record(9.75L, "FREQ", 2750, 2);
  Open(file);
  EXPECT_EQ(messages, std::vector<std::string>{"Пропущено неверных записей: 2"});
  EXPECT_EQ(Points(1, 0).size(), 40u);
}

TEST_F(SessionAnalyserWindow, RecordValuesListTheRecordAndTheIdleEntryDrawsSlot22) {
  OpenFortySamples();
  // A position between two records is turned into a whole record number: 8.2 gives 8.
  form1.ShowRecordValues(8.2);
  EXPECT_EQ(TabText(form1, 2), "Запись № 8");
  EXPECT_EQ(form1.PageControl1->currentIndex(), 2);
  // The heading, 22 rows up to the total time and the idle flag as row 23.
  ASSERT_EQ(form1.StringGrid3->rowCount(), 24);
  EXPECT_EQ(Cell(form1.StringGrid3, 3, 1), "1200");
  EXPECT_EQ(Cell(form1.StringGrid3, 22, 0), "Общее время тестирования, сек");
  // Record 8 is at 8 / 4 = 2 seconds; its number is even, so the idle flag below is 1, and for
  // record 9 it is 0.
  EXPECT_EQ(Cell(form1.StringGrid3, 22, 1), "2");
  EXPECT_EQ(Cell(form1.StringGrid3, 23, 0), "Признак холостого хода");
  EXPECT_EQ(Cell(form1.StringGrid3, 23, 1), "1");
  form1.ShowRecordValues(9);
  EXPECT_EQ(Cell(form1.StringGrid3, 23, 1), "0");

  // Entry 21 is the last in the list, and choosing it redraws the line at once, without waiting
  // for events.
  form1.SixLines().ComboBox1->setCurrentIndex(21);
  ASSERT_EQ(Points(1, 0).size(), 40u);
  EXPECT_EQ(Points(1, 0)[8].y, 1);
  EXPECT_EQ(Points(1, 0)[9].y, 0);
}

TEST_F(SessionAnalyserWindow, RecordValuesPastTheLastSampleLeaveTheValuesEmpty) {
  OpenFortySamples();
  form1.ShowRecordValues(50);
  EXPECT_EQ(TabText(form1, 2), "Запись № 50");
  EXPECT_EQ(Cell(form1.StringGrid3, 1, 1), "");
  // There is no sample 50 to read a time from, yet the row shows 50 * 0.25 = 12.5, while the
  // measured values stay empty.
  EXPECT_EQ(Cell(form1.StringGrid3, 22, 1), "12,5");
  EXPECT_EQ(Cell(form1.StringGrid3, 23, 1), "");
}

TEST_F(SessionAnalyserWindow, RecordMarksCaptionN3AndAnalyseTheMarkedRange) {
  // Marks can be set before any file is loaded; the end not yet chosen stays blank in the caption.
  form1.MarkAnalysisStart(57);
  EXPECT_EQ(form1.N3->text().toStdString(), "Анализ (от 57 до  )");
  // A fresh window, so that the end mark is the only one set.
  Window other(Options());
  other.MarkAnalysisEnd(90);
  EXPECT_EQ(other.N3->text().toStdString(), "Анализ (от  до 90)");

  OpenFortySamples();
  form1.MarkAnalysisStart(10);
  form1.MarkAnalysisEnd(20);
  form1.AnalyseMarkedRecords();
  EXPECT_EQ(form1.PageControl1->currentIndex(), 1);
  EXPECT_EQ(TabText(form1, 1), "Анализ (от 10 до 20) записи");
  EXPECT_EQ(form1.StringGrid2->rowCount(), 201);
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "2,5");
}

TEST_F(SessionAnalyserWindow, MarksInTheWrongOrderOnlyShowThePage) {
  OpenFortySamples();
  form1.MarkAnalysisStart(20);
  // The end lies before the start, so the menu opens the page without running the analysis;
  // caption and row count remain those of an unused page.
  form1.MarkAnalysisEnd(10);
  form1.AnalyseMarkedRecords();
  EXPECT_EQ(form1.PageControl1->currentIndex(), 1);
  EXPECT_EQ(TabText(form1, 1), "Анализ (от CT до КН)");
  EXPECT_EQ(form1.StringGrid2->rowCount(), 500);
}

TEST_F(SessionAnalyserWindow, ValueMarksOnChart2ProcessTheRangeIntoStringGrid4) {
  OpenFortySamples();
  form1.ValueMarkAt(2, true, 1000);
  form1.ValueMarkAt(2, false, 2000);
  // Setting the marks already renames the menu item, before anything is processed.
  EXPECT_EQ(form1.N7->text().toStdString(), "Обработка (от 1000 до 2000)");
  form1.ProcessValueRange(2);
  EXPECT_EQ(form1.PageControl1->currentIndex(), 3);
  EXPECT_EQ(TabText(form1, 3), "Обработка (от 1000 до 2000) значения");
  ASSERT_EQ(form1.StringGrid4->rowCount(), 94);
  // Engine speeds 1000, 1050 .. 2000: 21 samples.
  EXPECT_EQ(Cell(form1.StringGrid4, 1, 1), "21");
  EXPECT_EQ(Cell(form1.StringGrid4, 12, 1), "1000");  // FREQMIN
  EXPECT_EQ(Cell(form1.StringGrid4, 13, 1), "2000");  // FREQMAX
}

TEST_F(SessionAnalyserWindow, ValueMarksNeedAShownLineOfChart2) {
  OpenFortySamples();
  // With no line of Chart2 shown the mark is refused with the message below, and the start value
  // keeps its initial 0.
  for (QCheckBox* box : form1.YOfX().VisibleBoxes()) box->setChecked(false);
  form1.ValueMarkAt(2, true, 1000);
  EXPECT_EQ(messages, std::vector<std::string>{"'' is not a valid floating point value"});
  EXPECT_EQ(form1.ValueMarks().ProcessingStartValue, 0);
}

TEST_F(SessionAnalyserWindow, ValueTakesTheNextXAtOrAboveThePointerWithItsSign) {
  OpenFortySamples();
  // X: the ignition advance, -20 .. 19; an axis span of 39 matches tenths.
  form1.YOfX().ComboBox8->setCurrentIndex(3);
  // The next X at or above -12.3 is -12, from sample 8. Losing the sign would search near 12, and
  // rounding away from zero would give -13.
  form1.ProcessValue(2, -12.3);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form1.PageControl1->currentIndex(), 4);
  EXPECT_EQ(TabText(form1, 4), "Значение -12");
  ASSERT_EQ(form1.StringGrid5->rowCount(), 94);
  EXPECT_EQ(Cell(form1.StringGrid5, 1, 1), "1");
  EXPECT_EQ(Cell(form1.StringGrid5, 17, 1), "-12");  // UOZMIN
}

TEST_F(SessionAnalyserWindow, ValueAboveEveryXIsReportedAndComputesNothing) {
  OpenFortySamples();
  // The highest speed is 2750, so nothing lies at or above 5000; the page keeps its first caption
  // and its five rows.
  form1.ProcessValue(3, 5000);
  EXPECT_EQ(messages, std::vector<std::string>{"Нет значений X не меньше 5000"});
  EXPECT_EQ(form1.StringGrid5->rowCount(), 5);
  EXPECT_EQ(TabText(form1, 4), "Значение");
}

TEST_F(SessionAnalyserWindow, YOfXReplotsWheneverItsLinesNoLongerMatchTheRange) {
  OpenFortySamples();
  // The address of the points tells whether the line was replaced; comparing contents could not,
  // as a redraw would give equal values.
  const chart_views::ChartPoint* loaded = Points(2, 0).data();
  form1.SpeedButton4Click();
  EXPECT_TRUE(form1.YOfX().Panel9->isVisible());
  EXPECT_FALSE(form1.SixLines().Panel1->isVisible());
  EXPECT_EQ(Points(2, 0).data(), loaded) << "right after loading the lines stay";
  // The view button posts its chart's sync even when the lines were left alone.
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 7);

  form1.SpinEdit19->SetText("10");
  form1.SpeedButton4Click();
  // Samples 10 to 39 are 30 points, the first with x = 800 + 50 * 10 = 1300.
  EXPECT_EQ(Points(2, 0).size(), 30u);
  EXPECT_EQ(Points(2, 0).front().x, 1300);

  form1.SpinEdit19->SetText("0");
  form1.SpeedButton4Click();
  EXPECT_EQ(Points(2, 0).size(), 40u) << "the whole file is plotted again";
}

TEST_F(SessionAnalyserWindow, ANegativeStartIsKeptAndTheLoopsBeginAtSampleZero) {
  OpenFortySamples();
  form1.SpinEdit19->SetText("-5");
  // Past the last sample, 39. Both ends are kept as typed, and the plots below still have the
  // forty points of the table.
  form1.SpinEdit20->SetText("100");
  EXPECT_EQ(form1.SpinEdit19->Text(), "-5");
  EXPECT_EQ(form1.Range().start, -5);
  EXPECT_EQ(form1.Range().end, 100);
  form1.SpeedButton4Click();
  EXPECT_EQ(Points(2, 0).size(), 40u);
  form1.SpeedButton5Click();
  EXPECT_EQ(Points(3, 0).size(), 40u);
}

TEST_F(SessionAnalyserWindow, ProcessingRangeFromTheSixLineChart) {
  OpenFortySamples();
  form1.StartRangeAt(4);
  // 13.4 becomes record 13. The range item writes both the editor and range_.
  form1.EndRangeAt(13.4);
  EXPECT_EQ(form1.SpinEdit19->Text(), "4");
  EXPECT_EQ(form1.SpinEdit20->Text(), "13");
  EXPECT_EQ(form1.Range().start, 4);
  EXPECT_EQ(form1.Range().end, 13);
}

TEST_F(SessionAnalyserWindow, ExtendedViewOffersMethodsZeroToSevenAndProcessesTheRange) {
  OpenFortySamples();
  const chart_views::ChartPoint* loaded = Points(3, 1).data();
  form1.SpeedButton5Click();
  EXPECT_TRUE(form1.Extended().Panel14->isVisible());
  EXPECT_EQ(Points(3, 1).data(), loaded) << "right after loading the series stay";
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 13);
  EXPECT_EQ(form1.Extended().ComboBox16->count(), 8);
  EXPECT_EQ(form1.Extended().ComboBox16->itemText(7).toStdString(), "Прямая через крайние точки");

  // Y: the idle flag against engine speed, series 11 as a straight line through the ends.
  form1.Extended().ComboBox11->setCurrentIndex(21);
  // List 17 holds the method of series 1; series 0 keeps its forty raw points.
  form1.Extended().ComboBox17->setCurrentIndex(7);
  EXPECT_EQ(Points(3, 0).size(), 40u);
  // Method 7 leaves the two extreme points: sample 0 with speed 800 and flag 1, and sample 39 with
  // speed 2750 and flag 0.
  EXPECT_EQ(Points(3, 1), (chart_views::ChartPoints{{800, 1}, {2750, 0}}));
  EXPECT_EQ(form1.ChartModel(3).Axis(chart_views::AxisSide::Left).Title(), "Признак холостого хода");

  // The button sets the methods back to raw data, and the processed series is drawn raw again.
  form1.SpeedButton5Click();
  EXPECT_EQ(form1.Extended().ComboBox17->currentIndex(), 0);
  EXPECT_EQ(Points(3, 1).size(), 40u);
}

TEST_F(SessionAnalyserWindow, AListChangeInTheSixLineViewLeavesTheAutoStatesAndPostsNothing) {
  OpenFortySamples();
  form1.SixLines().CheckBox1->setChecked(false);
  // Unticking the box posts a sync of its own. It has to finish first, or the zero checked below
  // would say nothing about the list change.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  form1.SixLines().ComboBox2->setCurrentIndex(10);
  form1.SixLines().CB3_V->setChecked(false);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 0);
  EXPECT_FALSE(form1.SixLines().CheckBox1->isChecked());
  EXPECT_TRUE(form1.SixLines().CheckBox3->isChecked());
  // Controls count from 1 and series from 0, so CB3_V hides series 2.
  EXPECT_FALSE(form1.ChartModel(1).Shown(2));
  EXPECT_EQ(Points(1, 2).size(), 40u) << "a hidden line keeps its points";
}

TEST_F(SessionAnalyserWindow, RightAxisBoxesMoveTheShownLinesAndPostTheirChartsSync) {
  OpenFortySamples();
  form1.SixLines().CB4_A->setChecked(true);
  EXPECT_EQ(form1.ChartModel(1).VerticalAxisOf(3), chart_views::VerticalAxis::Right);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 1);
  // Lets Chart1's sync finish, so the code read after the next click is Chart2's.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  form1.YOfX().CB8_A->setChecked(true);
  // The numbering of the boxes runs on from Chart1's six lines: box 8 is Chart2's second line,
  // series 1.
  EXPECT_EQ(form1.ChartModel(2).VerticalAxisOf(1), chart_views::VerticalAxis::Right);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 7);
}

TEST_F(SessionAnalyserWindow, ChangingTheXOfChart2ChecksItsAutoBoxesAndPostsItsSync) {
  OpenFortySamples();
  form1.YOfX().CheckBox5->setChecked(false);
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  // Entry 0 is the coolant temperature, 20 + s, so the upper limit becomes 20 + 39 = 59.
  form1.YOfX().ComboBox8->setCurrentIndex(0);
  EXPECT_TRUE(form1.YOfX().CheckBox5->isChecked());
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 7);
  EXPECT_EQ(form1.ChartModel(2).Axis(chart_views::AxisSide::Bottom).Title(), "Температура охлаждающей жидкости, °С");
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.YOfX().SpinEdit10->Text() == "59"; }));
}

TEST_F(SessionAnalyserWindow, TheChartMenusCarryTheirItems) {
  const auto captions = [](QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) texts.push_back(action->text().toStdString());
    return texts;
  };
  EXPECT_EQ(captions(form1.PopupMenu1),
            (std::vector<std::string>{"Стартовая позиция", "Конечная позиция", "Анализ (от CT до КН)",
                                      "Значения записи", "Диапазон обрабоки - Старт", "Диапазон обрабоки - Стоп"}));
  EXPECT_EQ(captions(form1.PopupMenu2),
            (std::vector<std::string>{"Начальное значение", "Конечное значение", "Обработка от СТ до КН", "Значение"}));
  // Both value charts offer the same items in the same order.
  EXPECT_EQ(captions(form1.PopupMenu3), captions(form1.PopupMenu2));
}

TEST_F(SessionAnalyserWindow, PopupItemsActWhereTheMenuWasOpened) {
  OpenFortySamples();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().Chart1->LineSeries(0)->count() > 0; }));
  const QRectF plot = form1.SixLines().Chart1->chart()->plotArea();
  // A quarter of the way along an axis from 0 to 39 is about 9.75, hence the record near 10
  // expected below.
  const QPoint inside(static_cast<int>(plot.left() + plot.width() * 0.25), static_cast<int>(plot.center().y()));
  const std::optional<std::int32_t> record =
      chart_views::RecordAtCursor(form1.SixLines().Chart1->BottomAxisValueAt(inside.x()));
  ASSERT_TRUE(record.has_value());
  EXPECT_NEAR(*record, 10, 1);
  // By the time an item is chosen the pointer is over the menu, right of the click.
  ASSERT_NE(chart_views::RecordAtCursor(form1.SixLines().Chart1->BottomAxisValueAt(inside.x() + 80)), record);
  ASSERT_TRUE(chart_views::RightClickThenMovePointer(form1.SixLines().Chart1, inside, 80));
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.PopupMenu1->isVisible(); }));
  form1.PopupMenu1->close();
  // Triggered after the menu has closed and the pointer has moved, so the item has to use the
  // position kept from the right click.
  form1.N1->trigger();
  EXPECT_EQ(form1.Marks().AnalysisStartRecord(), *record);
  form1.N4->trigger();
  EXPECT_EQ(TabText(form1, 2), "Запись № " + std::to_string(*record));
}

// Whatever the system's locale, the numbers a user reads have the decimal comma.
TEST_F(SessionAnalyserWindow, NoNumberAUserReadsShowsADecimalPoint) {
  OpenFortySamples();
  form1.ShowRecordValues(9);  // the record's time, 9 / 4 seconds
  EXPECT_EQ(Cell(form1.StringGrid3, 22, 1), "2,25");
  // Fractional marks and a fractional pointer value give a decimal point a chance to appear in
  // captions and menu items.
  form1.ValueMarkAt(2, true, 12.5);
  form1.ValueMarkAt(2, false, 30.25);
  form1.ProcessValueRange(2);
  form1.ProcessValue(2, 20.5);
  form1.SpeedButton4Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  QCoreApplication::processEvents();
  // Compared with an empty list instead of a count, so a failure prints the offending texts.
  EXPECT_EQ(chart_views::NumbersWithADecimalPoint(form1), std::vector<std::string>{});
  EXPECT_EQ(chart_views::EditorsTooNarrowForSixDigits(form1), std::vector<std::string>{});
}

TEST_F(SessionAnalyserWindow, TidyAt1024By768AndMaximised) {
  OpenFortySamples();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().Chart1->LineSeries(0)->count() > 0; }));
  // The smallest size the layouts allow must fit the screen, or the window could not be shrunk to
  // it.
  EXPECT_LE(form1.minimumSizeHint().width(), 1024);
  EXPECT_LE(form1.minimumSizeHint().height(), 768);
  EXPECT_GT(form1.StringGrid1->columnWidth(0), 500);
  // The value column is 70 pixels or as wide as its widest text; the name column takes the rest.
  EXPECT_GE(form1.StringGrid1->columnWidth(1), 70);
  // The two columns together leave 30 pixels of the grid's width free.
  EXPECT_EQ(form1.StringGrid1->columnWidth(0) + form1.StringGrid1->columnWidth(1), form1.StringGrid1->width() - 30);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-1024x768.png"));
  form1.SpeedButton4Click();
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-y-of-x-1024x768.png"));
  form1.SpeedButton5Click();
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-extended-1024x768.png"));
  form1.showMaximized();
  // The result is not checked: where the platform does not report a maximised window, the snapshot
  // is taken as it is.
  ProcessEventsUntil([&] { return form1.isMaximized(); });
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-maximised.png"));
}

}  // namespace
}  // namespace kovir::session_analyser
