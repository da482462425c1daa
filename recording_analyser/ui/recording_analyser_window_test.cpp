/*
 * Drives the analyser's main window through its real widgets and checks what a user would then
 * see. KdRecording builds recordings whose cell values follow from row and column, so expected
 * numbers can be worked out by hand. The fixture replaces the file dialog, the message box and the
 * pointer position with its own fields: a test sets nextFile or pointerX, clicks a button or
 * triggers a menu item, then reads the lists, grids, memos and chart models. Much of the window's
 * work ends on a later timer tick or layout pass, so checks on fitted axis limits and sizes first
 * spin the event loop with ProcessEventsUntil.
 */
#include "recording_analyser/ui/recording_analyser_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineSeries>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "chart_views/cursor_picking.h"
#include "chart_views/ui/window_testing.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/limit_editor.h"
#include "platform/file_error.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recordfile/record_analiz_file.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::recording_analyser {
namespace {

using Window = kovir::recording_analyser::RecordingAnalyserWindow;

using kovir::chart_views::Cell;
using kovir::chart_views::LimitEditor;
using kovir::testing::ProcessEventsUntil;
using kovir::testing::TempFolder;

// Uses the default constructor, so none of the fixture's replacements are in force here; nothing
// is clicked, and therefore no dialog is needed.
TEST(RecordingAnalyserMainWindow, OpensMaximisedWithItsCaption) {
  Window form1;
  form1.show();
  EXPECT_EQ(form1.windowTitle().toStdString(), "Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)");
  EXPECT_TRUE(form1.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_PLNMiniRec-main.png"));
}

// A recording of the diagnostic program for ECU type `ecuType`: the time column (a sample every
// 0.25-s tick) and `columns - 1` parameters over `samples` samples.
std::string KdRecording(int ecuType, int columns, int samples) {
  std::string bytes;
  for (int sample = 0; sample < samples; ++sample) {
    for (int column = 0; column < columns; ++column) {
      TRecordAnalizFile record;
      char key[16];
      // The column number is three hex digits, so column 12 of type 100 becomes KD100-00C. KdItem
      // has to format its key the same way, or the expected captions no longer belong to the
      // recorded columns.
      std::snprintf(key, sizeof key, "KD%d-%03X", ecuType, column);
      // The time field counts ticks while column 0 below holds seconds, four ticks to the second.
      record.time = sample;
      record.key = key;
      record.value = column == 0 ? sample * 0.25L : sample * 10 + column;
      record.slot = column;
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      // The encoded bytes may contain zeros, so they are appended by iterator range and not as a C
      // string.
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  return bytes;
}

// Gives the text a list or grid should show for a column: the caller's prefix, such as "ДАТА1: "
// or "D1:MIN ", followed by the caption looked up for the key. Expected texts thus follow the
// caption table instead of repeating it.
std::string KdItem(const char* prefix, int ecuType, int column) {
  char key[16];
  std::snprintf(key, sizeof key, "KD%d-%03X", ecuType, column);
  return prefix + GetParameterCaption(key);
}

std::vector<std::string> Lines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  // Splitting an empty QString gives one empty string, so without this return an empty memo would
  // look like a memo of one line.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

// The fixture has the same name as the window class and hides it inside this namespace, which is
// why the tests create the window through the Window alias. A test's window is a local of the test
// body and is destroyed before the fixture, so the lambdas below may keep a pointer to the
// fixture.
class RecordingAnalyserWindow : public ::testing::Test {
 protected:
  // Builds options whose callbacks read the fixture's fields at the moment they are called. A test
  // can therefore change nextFile or pointerX after the window exists and the next click sees the
  // new value.
  RecordingAnalyserWindowOptions Options() {
    RecordingAnalyserWindowOptions options;
    // The program folder is a temporary one, so a test has a modul.set beside the program just
    // when it writes one there, and it must do so before creating the window.
    options.programFolder = home.Path();
    options.openDialog = [this](QWidget*) {
      // Counted before returning, so a cancelled dialog counts too.
      ++dialogs;
      return nextFile;
    };
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    // The same value is given whichever chart asks, so one field serves the menus of the six-line
    // chart and of the Y=F(x) chart.
    options.popupBottomAxisValue = [this](kovir::chart_views::ChartView&) { return pointerX; };
    return options;
  }

  TempFolder home;
  // Path the next dialog returns. It stays in force until changed, so two clicks in a row load the
  // same file; left unset, it acts as a cancelled dialog.
  std::string nextFile;
  // Number of times a dialog was opened, which shows whether a load was begun at all.
  int dialogs = 0;
  // Messages pile up over the whole test; a test that expects an exact list after several loads
  // has to clear it in between.
  std::vector<std::string> messages;
  // Pointer position in units of the bottom axis: a record number on the six-line chart, a
  // parameter value on the Y=F(x) chart.
  double pointerX = 0;
};

using kovir::chart_views::AxisSide;
using kovir::chart_views::VerticalAxis;

TEST_F(RecordingAnalyserWindow, StartUpFillsTheMethodAndCurveTypeListsAndDisablesTheViews) {
  Window form1(Options());
  // isVisible() is false for any child of a window that is not shown, so the visibility checks
  // further down need this call.
  form1.show();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form1.Loader().DerivedParameterTable().size(), 0u);
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 0);
  for (QComboBox* methods : {form1.Extended().ComboBox16, form1.Extended().ComboBox17, form1.Extended().ComboBox18}) {
    EXPECT_EQ(methods->count(), 18);
    EXPECT_EQ(methods->currentText().toStdString(), "Исходные данные");
    // The last of the 18 entries, indexes 0 to 17; checking it together with the count and the
    // current first entry catches a list that was filled in another order.
    EXPECT_EQ(methods->itemText(17).toStdString(), "По максимальным точкам(Апроксимация тип 3)");
  }
  EXPECT_EQ(form1.Offset().CB4_1_1->count(), 9);
  // This list has one entry more than its two neighbours, so its last index is 9.
  EXPECT_EQ(form1.Offset().CB4_2_1->count(), 10);
  EXPECT_EQ(form1.Offset().CB4_3_1->count(), 9);
  EXPECT_EQ(form1.Offset().CB4_2_1->itemText(9).toStdString(), "Variant 9");
  EXPECT_EQ(form1.Offset().CB4_3_1->currentIndex(), 0);

  EXPECT_TRUE(form1.SpeedButton1->isEnabled());
  EXPECT_EQ(form1.SpeedButton1->text().toStdString(), "Открыть ДАТА1");
  EXPECT_EQ(form1.SpeedButton6->text().toStdString(), "Открыть ДАТА2");
  for (QPushButton* button : {form1.SpeedButton6, form1.SpeedButton3, form1.SpeedButton4, form1.SpeedButton5,
                              form1.SpeedButton7, form1.SpeedButton2, form1.SpeedButton8}) {
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  }
  EXPECT_FALSE(form1.SpeedButton2->isVisible());
  EXPECT_FALSE(form1.SpeedButton8->isVisible());
  for (LimitEditor* range : {form1.SpinEdit19, form1.SpinEdit20, form1.SpinEdit21, form1.SpinEdit22,
                             form1.SpinEditLimMin_1, form1.SpinEditLimMax_1}) {
    EXPECT_FALSE(range->isEnabled());
    EXPECT_EQ(range->Text(), "0");
  }
  EXPECT_FALSE(form1.SixLines().ComboBox1->isEnabled());
  EXPECT_FALSE(form1.ChB_Limit_1->isChecked());
  EXPECT_FALSE(form1.No_Grafics->isChecked());
  EXPECT_TRUE(form1.SixLines().CheckBox1->isChecked());
  EXPECT_FALSE(form1.Extended().CheckBox9->isEnabled());
  EXPECT_TRUE(form1.Extended().CB12_V->isChecked());
  EXPECT_FALSE(form1.SixLines().CB1_A->isChecked());
  EXPECT_FALSE(form1.Extended().SpinEdit18->isEnabled());
  EXPECT_TRUE(form1.SixLines().Panel1->isVisible());
  EXPECT_FALSE(form1.YOfX().Panel9->isVisible());
  EXPECT_FALSE(form1.Offset().Panel4_A->isVisible());
  ASSERT_EQ(form1.PageControl1->count(), 8);
  EXPECT_EQ(form1.PageControl1->currentIndex(), 0);
  EXPECT_EQ(form1.PageControl1->tabText(6).toStdString(), "Окно действий");
  EXPECT_TRUE(form1.Memo1->isReadOnly());
  EXPECT_FALSE(form1.AxisSync().Timer1Enabled());
  EXPECT_TRUE(form1.Offset().SpinEdit4BMax->isEnabled());
  EXPECT_TRUE(form1.Offset().CB4_L_A->isChecked());
}

TEST_F(RecordingAnalyserWindow, CancelledDialogChangesNothing) {
  Window form1(Options());
  // nextFile was never set, so the dialog returns the empty path that means the user cancelled.
  // One dialog was opened, yet neither the action log nor the status line mentions a load.
  form1.SpeedButton1->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(Lines(form1.Memo1).empty());
  EXPECT_TRUE(form1.StatusBar1->currentMessage().isEmpty());
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 0);
  EXPECT_FALSE(form1.SpeedButton6->isEnabled());
}

// Follows the item lists through four loads. ДАТА1 gives items 0 to 12 and ДАТА2 is added behind
// them as 13 to 21, 22 in all; loading another ДАТА2 replaces that second block, since adding to
// it would give 31.
TEST_F(RecordingAnalyserWindow, Data1OfThirteenAndData2OfNineGiveTwentyTwoItemsEvenLoadedTwice) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 8)).string();
  const std::string data2 = home.Write("data2.apm", KdRecording(101, 9, 5)).string();
  const std::string other = home.Write("other.apm", KdRecording(102, 9, 3)).string();
  Window form1(Options());
  form1.show();

  nextFile = data1;
  form1.SpeedButton1->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 13);
  // Column 0 is time, so a fresh load selects item 1, the first real parameter.
  EXPECT_EQ(form1.SixLines().ComboBox1->currentIndex(), 1);
  EXPECT_EQ(form1.CB_Lim_1->count(), 13);
  EXPECT_EQ(form1.YOfX().ComboBox7->itemText(12).toStdString(), KdItem("", 100, 12));
  EXPECT_EQ(form1.Offset().CB4_3->itemText(1).toStdString(), KdItem("ДАТА1: ", 100, 1));
  EXPECT_TRUE(form1.SpeedButton6->isEnabled());
  EXPECT_TRUE(form1.SpeedButton3->isEnabled());
  EXPECT_TRUE(form1.SpeedButton2->isEnabled());
  // Loading enables this button but leaves it hidden, so the two properties are checked apart.
  EXPECT_FALSE(form1.SpeedButton2->isVisible());
  EXPECT_TRUE(form1.SixLines().ComboBox6->isEnabled());
  EXPECT_TRUE(form1.Extended().SpinEdit18->isEnabled());
  EXPECT_TRUE(form1.SpinEdit20->isEnabled());
  EXPECT_FALSE(form1.SpinEdit21->isEnabled());
  // The range end is the last record, not the number of records: 8 samples give 7. Likewise the 5
  // samples of data2 give 4 below, and the 3 of the other file give 2.
  EXPECT_EQ(form1.SpinEdit20->Text(), "7");
  EXPECT_EQ(form1.ProgressBar1->value(), 100);
  EXPECT_EQ(form1.StatusBar1->currentMessage().toStdString(), "Открытие файла ДАТА1(Завершено): " + data1);

  nextFile = data2;
  form1.SpeedButton6->click();
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 22);
  EXPECT_EQ(form1.Offset().CB4_1->count(), 22);
  // The Y=F(x) list takes its items from ДАТА1 alone and stays at 13 after ДАТА2 is loaded.
  EXPECT_EQ(form1.YOfX().ComboBox7->count(), 13);
  // Item 13 is the first one behind the 13 columns of ДАТА1, hence column 0 of ДАТА2.
  EXPECT_EQ(form1.SixLines().ComboBox4->itemText(13).toStdString(), KdItem("ДАТА2: ", 101, 0));
  EXPECT_EQ(form1.SixLines().ComboBox1->currentIndex(), 1);
  EXPECT_EQ(form1.Loader().Data2ColumnCount(), 9);
  EXPECT_TRUE(form1.SpinEdit22->isEnabled());
  EXPECT_EQ(form1.SpinEdit22->Text(), "4");

  // Selects the very last item, 13 + 8 = 21, so that the following load must rebuild the list
  // under a selection that lies inside the replaced block. The index has to survive while the text
  // changes to the new file's column 8.
  form1.SixLines().ComboBox2->setCurrentIndex(21);
  nextFile = other;
  form1.SpeedButton6->click();
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 22);
  EXPECT_EQ(form1.SixLines().ComboBox2->itemText(21).toStdString(), KdItem("ДАТА2: ", 102, 8));
  EXPECT_EQ(form1.SixLines().ComboBox2->currentIndex(), 21);
  EXPECT_EQ(form1.SpinEdit22->Text(), "2");
  EXPECT_EQ(form1.StatusBar1->currentMessage().toStdString(), "Открытие файла ДАТА2(Завершено): " + other);
  EXPECT_EQ(Lines(form1.Memo1), (std::vector<std::string>{"Открытие файла ДАТА1: " + data1,
                                                          "Окрытие файла ДАТА2: " + data2,
                                                          "Окрытие файла ДАТА2: " + other}));

  // A new ДАТА1 takes the ДАТА2 items away.
  nextFile = data1;
  form1.SpeedButton1->click();
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 13);
  EXPECT_EQ(form1.Loader().Data2ColumnCount(), 0);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_PLNMiniRec-data1.png"));
}

TEST_F(RecordingAnalyserWindow, ModulSetBesideTheProgramAddsADerivedItem) {
  // Written before the window is created, because the window reads modul.set while it starts up.
  home.Write("modul.set", EncodeDerivedParameter({"KD100-003", "TOG_K", 1, 273, 0}));
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 2)).string();
  Window form1(Options());
  nextFile = data1;
  form1.SpeedButton1->click();
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 14);
  EXPECT_EQ(form1.YOfX().ComboBox8->itemText(13).toStdString(), GetParameterCaption("TOG_K"));
  // In row 1 the source KD100-003 holds 1 * 10 + 3 = 13, and the derived parameter adds 273,
  // giving 286. It lands in column 13, right behind the recording's own columns 0 to 12.
  EXPECT_EQ(form1.Loader().Data1().table.Value(1, 13), 10 + 3 + 273.0L);
}

TEST_F(RecordingAnalyserWindow, UnreadableModulSetIsReportedAndStartUpStillCompletes) {
  // A folder under the file's name makes reading fail with EISDIR, which works without changing
  // permissions.
  std::filesystem::create_directories(home / "modul.set");
  Window form1(Options());
  EXPECT_EQ(messages, std::vector<std::string>{FileErrorMessage(EISDIR, home / "modul.set")});
  // The lists are still filled after the error, so a bad modul.set does not cut the start-up
  // short.
  EXPECT_EQ(form1.Extended().ComboBox16->count(), 18);
  EXPECT_EQ(form1.Offset().CB4_2_1->count(), 10);
}

// A file that is no recording (garbage of whole records, after right ones or not, an empty file,
// a cut record) is refused: the loaded data stay, the message names the file and the status line
// says why.
TEST_F(RecordingAnalyserWindow, FailedLoadIsReportedAndKeepsTheLoadedData) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 2)).string();
  // 4800 bytes are exactly 100 records of 48, so the refusal has to come from the contents and not
  // from a cut last record.
  std::string noise(4800, '\0');
  // A fixed seed gives the same noise in every run. Unsigned arithmetic wraps modulo 2^32, and the
  // top byte is used because the low bits of such a generator repeat after a short period.
  std::uint32_t state = 12345;
  for (char& byte : noise) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {{"random.apm", noise, recording_analyser::NoValidRecordText},
               {"right sample then random.apm", KdRecording(101, 13, 1) + noise, recording_analyser::NoValidRecordText},
               {"empty.apm", "", ReadBeyondEndOfFileText},
               {"short.apm", std::string(47, '\0'), ReadBeyondEndOfFileText}};
  Window form1(Options());
  nextFile = data1;
  // A good ДАТА1 comes first: it gives the loop something to lose, and it enables the ДАТА2 button
  // that the loop also clicks.
  form1.SpeedButton1->click();
  for (const auto& c : cases) {
    // Cleared in each pass so that the exact comparisons below see just this case's messages.
    messages.clear();
    const std::filesystem::path broken = home.Write(c.name, c.bytes);
    nextFile = broken.string();
    form1.SpeedButton1->click();
    EXPECT_EQ(messages, std::vector<std::string>{FileErrorMessage(c.reason, broken)}) << c.name;
    EXPECT_EQ(form1.StatusBar1->currentMessage().toStdString(),
              "Открытие файла ДАТА1(Ошибка: " + c.reason + "): " + nextFile);
    EXPECT_EQ(form1.SixLines().ComboBox1->count(), 13) << c.name;
    EXPECT_EQ(form1.SixLines().ComboBox1->itemText(1).toStdString(), KdItem("ДАТА1: ", 100, 1));
    // Two samples, so the last row is 1. The table itself is checked as well as the lists, because
    // a failed load could leave the lists alone and still overwrite the data.
    EXPECT_EQ(form1.Loader().Data1().LastRow(), 1) << "the good recording is still loaded";
    EXPECT_TRUE(form1.SpeedButton1->isEnabled());
    EXPECT_TRUE(form1.SpeedButton6->isEnabled());
    // The log line is written for a refused file too and carries no reason; the reason goes to the
    // message and the status line.
    EXPECT_EQ(Lines(form1.Memo1).back(), "Открытие файла ДАТА1: " + nextFile);

    // nextFile still names the broken file, so the same bytes now go through the ДАТА2 load.
    // messages was not cleared in between, hence two entries.
    form1.SpeedButton6->click();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(form1.StatusBar1->currentMessage().toStdString(),
              "Открытие файла ДАТА2(Ошибка: " + c.reason + "): " + nextFile);
    EXPECT_EQ(form1.SixLines().ComboBox1->count(), 13);
    EXPECT_EQ(Lines(form1.Memo1).back(), "Окрытие файла ДАТА2: " + nextFile);
  }
}

// The result pages both analysers have, as they are before any result.
void ExpectNoResultOnThePages(const Window& form1, const char* when) {
  const struct {
    const QTableWidget* grid;
    int rows;  // under the header
    const char* caption;
  } pages[] = {{form1.StringGrid2, 499, "Анализ (от CT до КН)"},
               {form1.StringGrid3, 49, "Запись №"},
               {form1.StringGrid4, 4, "Обработка (от СТ до КН)"},
               {form1.StringGrid5, 4, "Значение"}};
  for (const auto& page : pages) {
    const std::string name = page.grid->objectName().toStdString() + " " + when;
    // The tab is found through its grid, so the check does not depend on the order of the pages.
    EXPECT_EQ(form1.PageControl1->tabText(form1.PageControl1->indexOf(page.grid)).toStdString(), page.caption)
        << name;
    EXPECT_EQ(page.grid->rowCount(), page.rows) << name;
    // Cell counts rows from 1 under the header, so the loop includes rowCount().
    for (int row = 1; row <= page.grid->rowCount(); ++row) {
      // An ASSERT leaves this helper at the first filled cell, which avoids hundreds of failures
      // for one uncleared grid; the calling test itself goes on.
      ASSERT_EQ(Cell(page.grid, row, 0), "") << name << " row " << row;
      ASSERT_EQ(Cell(page.grid, row, 1), "") << name << " row " << row;
    }
  }
}

// Fills every result page, loads a recording and expects the pages empty again, for a new ДАТА1, a
// first ДАТА2 and a second ДАТА2. In between, refused files must leave the same results standing.
TEST_F(RecordingAnalyserWindow, ANewRecordingShowsNoResultOfTheOneBefore) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 5, 40)).string();
  const std::string data2 = home.Write("data2.apm", KdRecording(101, 4, 30)).string();
  const std::string other = home.Write("other.apm", KdRecording(102, 3, 20)).string();
  // Ten whole records of 0xFF bytes, again refused for their contents and not for their length.
  const std::filesystem::path broken = home.Write("broken.apm", std::string(480, '\xFF'));
  Window form1(Options());
  const auto choose = [&](const char* item, double value) {
    pointerX = value;
    // Menu items are found by object name, so one helper reaches the items of both charts' menus.
    // The ASSERT guards the trigger against a null action, but returns from the lambda alone.
    QAction* action = form1.findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  };
  // The marked records, a record's values, the statistics over the value marks and at one value.
  const auto showEveryResult = [&] {
    choose("N1", 10);
    choose("N2", 12);
    choose("N3", 0);
    choose("N4", 8);
    choose("N5", 12);
    choose("N6", 32);
    choose("N7", 0);
    choose("N8", 21);
  };
  const auto expectEveryResultShown = [&](const char* when) {
    EXPECT_EQ(form1.PageControl1->tabText(1).toStdString(), "Анализ (от 10 до 12) записи") << when;
    // Smallest value of column 1 over records 10 to 12: 10 * 10 + 1 = 101.
    EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "101") << when;
    EXPECT_EQ(form1.PageControl1->tabText(2).toStdString(), "Запись № 8") << when;
    // Record 8 begins with its time, 8 * 0.25 = 2 seconds.
    EXPECT_EQ(Cell(form1.StringGrid3, 1, 1), "2") << when;
    EXPECT_EQ(form1.PageControl1->tabText(3).toStdString(), "Обработка (от 12 до 32) значения") << when;
    EXPECT_FALSE(Cell(form1.StringGrid4, 1, 1).empty()) << when;
    // rfind with position 0 can match just at the start of the text, so a result of 0 means the
    // text begins with that prefix.
    EXPECT_EQ(form1.PageControl1->tabText(4).toStdString().rfind("Значение ", 0), 0u) << when;
    EXPECT_FALSE(Cell(form1.StringGrid5, 1, 1).empty()) << when;
  };

  nextFile = data1;
  form1.SpeedButton1->click();
  showEveryResult();
  expectEveryResultShown("after ДАТА1");
  // A file that is refused changes nothing.
  nextFile = broken.string();
  form1.SpeedButton1->click();
  EXPECT_EQ(messages, std::vector<std::string>{"В файле нет ни одной правильной записи\n" + broken.string()});
  expectEveryResultShown("after a refused ДАТА1");
  form1.SpeedButton6->click();
  expectEveryResultShown("after a refused ДАТА2");

  nextFile = data1;
  form1.SpeedButton1->click();
  ExpectNoResultOnThePages(form1, "after a new ДАТА1");
  // The maximum of column 1 over 40 samples, 39 * 10 + 1 = 391. The general statistics are filled
  // by the load itself and must not be emptied with the result pages.
  EXPECT_EQ(Cell(form1.StringGrid1, 2, 1), "391") << "the load's own statistics";

  // The load above emptied the pages; without filling them again the next check would pass
  // whatever the ДАТА2 load did.
  showEveryResult();
  nextFile = data2;
  form1.SpeedButton6->click();
  ExpectNoResultOnThePages(form1, "after ДАТА2");

  // A second ДАТА2 takes the place of the first one's report too.
  showEveryResult();
  nextFile = other;
  form1.SpeedButton6->click();
  ExpectNoResultOnThePages(form1, "after another ДАТА2");
  const std::vector<std::string> report = Lines(form1.Memo2);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], "Результат анализа ДАТА1.");
  // Exactly one heading shows that the second ДАТА2 report replaced the first and was not added
  // after it.
  EXPECT_EQ(std::count(report.begin(), report.end(), "Результат анализа ДАТА2."), 1);
  // The ДАТА1 block fills rows 1 to 55, rows 56 to 60 stay blank and the ДАТА2 block starts at 61.
  // With 59 rows for one recording, the second block's offset of 60 gives 119.
  EXPECT_EQ(form1.StringGrid6->rowCount(), 119);
  EXPECT_EQ(Cell(form1.StringGrid6, 1, 0).rfind("ДАТА1: ", 0), 0u);
  EXPECT_EQ(Cell(form1.StringGrid6, 61, 0).rfind("ДАТА2: ", 0), 0u);
  for (int row = 56; row <= 60; ++row) EXPECT_EQ(Cell(form1.StringGrid6, row, 0), "") << row;

  // A new ДАТА1 leaves only its own report.
  nextFile = data1;
  form1.SpeedButton1->click();
  EXPECT_EQ(form1.StringGrid6->rowCount(), 59);
  const std::vector<std::string> data1Report = Lines(form1.Memo2);
  EXPECT_EQ(std::count(data1Report.begin(), data1Report.end(), "Результат анализа ДАТА2."), 0);
}

// Tries to start a second load from inside the first one, at the point where the window handles
// events to report progress.
TEST_F(RecordingAnalyserWindow, NoSecondLoadStartsWhileOneRuns) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 2)).string();
  Window form1(Options());
  // Both flags start as true, the failing value, so the test also fails if the timer never fires
  // during the load.
  bool buttonsEnabledDuringLoad = true;
  bool viewsEnabledDuringLoad = true;
  nextFile = data1;
  // The first progress report lets the window handle its events: a click that waits there
  // must find the load running.
  QTimer::singleShot(0, &form1, [&] {
    buttonsEnabledDuringLoad = form1.SpeedButton1->isEnabled() || form1.SpeedButton6->isEnabled();
    viewsEnabledDuringLoad = form1.SixLines().Panel1->isEnabled() || form1.Panel19->isEnabled();
    // The handlers are called directly, since a disabled button would swallow a click. This checks
    // that the handlers themselves refuse; the dialog count staying at 1 proves it.
    form1.Button1Click();
    form1.SpeedButton6Click();
  });
  form1.SpeedButton1->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(buttonsEnabledDuringLoad);
  EXPECT_FALSE(viewsEnabledDuringLoad);
  EXPECT_TRUE(form1.SpeedButton1->isEnabled());
  EXPECT_TRUE(form1.SixLines().Panel1->isEnabled());
  EXPECT_EQ(form1.SixLines().ComboBox1->count(), 13);
}

TEST_F(RecordingAnalyserWindow, SkippedRecordsAreToldInTheActionsWindow) {
  std::string bytes = KdRecording(100, 3, 1);
  // Copies the first 48-byte record, leaving the three good ones in front so that the file still
  // loads.
  std::string outside = bytes.substr(0, 48);
  outside[36] = static_cast<char>(0xFF);  // slot -1
  // Four 0xFF bytes at offsets 36 to 39 read as the 32-bit integer -1, below the lowest allowed
  // column 0. The record is skipped and counted, not treated as an error of the file.
  outside[37] = outside[38] = outside[39] = static_cast<char>(0xFF);
  nextFile = home.Write("outside.apm", bytes + outside).string();
  Window form1(Options());
  form1.SpeedButton1->click();
  EXPECT_EQ(Lines(form1.Memo1), (std::vector<std::string>{"Открытие файла ДАТА1: " + nextFile,
                                                          "ДАТА1: пропущено записей с номером столбца вне 0..700: 1"}));
}


TEST_F(RecordingAnalyserWindow, OddPanel3WidthGivesBothListHalvesTheSameRoundedWidth) {
  Window form1(Options());
  // Qt sends a hidden widget its resize event only once it is shown, so the panel must be visible
  // for resize() to lay out its halves at once.
  form1.show();
  form1.SixLines().Panel3->resize(1097, form1.SixLines().Panel3->height());
  // Half of 1097 is 548.5 and both halves get 548. The left one starts at 0 and the right one ends
  // at 1097, which leaves the odd pixel between them.
  EXPECT_EQ(form1.SixLines().Panel4->width(), 548);
  EXPECT_EQ(form1.SixLines().Panel5->width(), 548);
  EXPECT_EQ(form1.SixLines().Panel4->x(), 0);
  EXPECT_EQ(form1.SixLines().Panel5->x() + form1.SixLines().Panel5->width(), 1097);
  form1.SixLines().Panel3->resize(1000, form1.SixLines().Panel3->height());
  EXPECT_EQ(form1.SixLines().Panel4->width(), 500);
}

TEST_F(RecordingAnalyserWindow, ResizeWhilePageFiveIsShownLeavesStringGrid6UntilThePageChanges) {
  Window form1(Options());
  // Leaves the maximised state first, so that the sizes set next take hold.
  form1.showNormal();
  form1.resize(1024, 768);
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.StringGrid1->parentWidget()->width() > 500; }));
  form1.PageControl1->setCurrentIndex(5);
  // 33 is a marker: the layout gives the page width less 100, and that width is above 500 here, so
  // a column still at 33 has not been laid out again.
  form1.StringGrid6->setColumnWidth(0, 33);
  form1.resize(1200, 768);
  QWidget* pages = form1.StringGrid1->parentWidget();
  // Waiting on another grid's column shows that the resize was handled; checking StringGrid6
  // earlier could pass merely because nothing had happened yet.
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.StringGrid1->columnWidth(0) == pages->width() - 100; }));
  EXPECT_EQ(form1.StringGrid5->columnWidth(1), 70);
  EXPECT_EQ(form1.StringGrid6->columnWidth(0), 33);
  // Changing the page is what brings the postponed grid up to date.
  form1.PageControl1->setCurrentIndex(6);
  EXPECT_EQ(form1.StringGrid6->columnWidth(0), pages->width() - 100);
  EXPECT_EQ(form1.StringGrid6->columnWidth(1), 70);
}

TEST_F(RecordingAnalyserWindow, ResultPagesSitUnderAGreenSplitter192High) {
  Window form1(Options());
  form1.showNormal();
  form1.resize(1024, 768);
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.PageControl1->height() == 192; }));
  EXPECT_EQ(form1.Splitter1->handleWidth(), 7);
  EXPECT_EQ(form1.Splitter1->orientation(), Qt::Vertical);
  EXPECT_EQ(form1.Splitter1->widget(1), form1.PageControl1);
  form1.resize(1024, 700);
  // Waits until the chart has given up the lost height; the result pages below the splitter must
  // then still have their 192 pixels.
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.SixLines().Chart1->height() < 400; }));
  EXPECT_EQ(form1.PageControl1->height(), 192);
  // Grids: two columns under an empty fixed header row.
  EXPECT_EQ(form1.StringGrid1->rowCount(), 499);
  EXPECT_EQ(form1.StringGrid3->rowCount(), 49);
  EXPECT_TRUE(form1.StringGrid1->horizontalHeader()->isVisible());
  EXPECT_TRUE(form1.StringGrid1->horizontalHeaderItem(0)->text().isEmpty());
}

TEST_F(RecordingAnalyserWindow, ViewButtonShowsItsPanelAndHidesTheOtherThree) {
  Window form1(Options());
  form1.show();
  form1.ShowView(form1.Extended().Panel14);
  EXPECT_TRUE(form1.Extended().Panel14->isVisible());
  EXPECT_FALSE(form1.SixLines().Panel1->isVisible());
  // Called directly because the button is disabled until a recording is loaded.
  form1.SpeedButton3Click();
  EXPECT_TRUE(form1.SixLines().Panel1->isVisible());
  EXPECT_FALSE(form1.YOfX().Panel9->isVisible());
  EXPECT_FALSE(form1.Extended().Panel14->isVisible());
  EXPECT_FALSE(form1.Offset().Panel4_A->isVisible());
}

// The editors treat input differently. A range start below 0 is put back to 0, an unfinished "-"
// keeps the value before it, a range end accepts -5, and text that is no number, such as "12a",
// counts as 0 there. The limits are not ordered against each other: a minimum of 40 with a maximum
// of -2 is stored as typed.
TEST_F(RecordingAnalyserWindow, RangeStartsStayAtZeroOrAboveWhileEndsAndBoundsTakeAnyValue) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 4, 10)).string();
  Window form1(Options());
  nextFile = data1;
  form1.SpeedButton1->click();
  EXPECT_EQ(form1.Ranges().ProcessingRange1.start, 0);
  EXPECT_EQ(form1.Ranges().ProcessingRange1.end, 9);
  form1.SpinEdit19->SetText("-5");
  EXPECT_EQ(form1.SpinEdit19->Text(), "0");
  EXPECT_EQ(form1.Ranges().ProcessingRange1.start, 0);
  form1.SpinEdit19->SetText("3");
  form1.SpinEdit19->SetText("-");
  EXPECT_EQ(form1.Ranges().ProcessingRange1.start, 3);
  form1.SpinEdit20->SetText("-5");
  EXPECT_EQ(form1.Ranges().ProcessingRange1.end, -5);
  form1.SpinEdit20->SetText("12a");
  EXPECT_EQ(form1.Ranges().ProcessingRange1.end, 0);
  form1.SpinEditLimMin_1->SetText("40");
  form1.SpinEditLimMax_1->SetText("-2");
  EXPECT_EQ(form1.Ranges().LimitMin, 40);
  EXPECT_EQ(form1.Ranges().LimitMax, -2);
}

TEST_F(RecordingAnalyserWindow, AllFourChartsAreChartViewsAndTheOffsetAxisControlsWorkFromTheStart) {
  Window form1(Options());
  form1.show();
  for (kovir::chart_views::ChartView* chart : {form1.SixLines().Chart1, form1.YOfX().Chart2, form1.Extended().Chart3, form1.Offset().Chart4}) {
    ASSERT_NE(chart, nullptr);
  }
  // Compares addresses: the view must draw the window's own model and not a copy, or changes to
  // the model would not be seen.
  EXPECT_EQ(&form1.Offset().Chart4->Model(), &form1.Chart4Model());
  form1.Offset().CB4_L_A->setChecked(false);
  EXPECT_FALSE(form1.AxisSync().AutoFlag(10));
  form1.Offset().CB4_L_A->setChecked(true);
  // Ticking the box does not fit the axis at once. It leaves a non-zero request and starts the
  // timer; the tick carries the request out, sets it back to 0 and stops the timer.
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 17);
  EXPECT_TRUE(form1.AxisSync().Timer1Enabled());
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1.AxisSync().Timer1Enabled(); }));
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 0);
}


// A recording of the diagnostic program with a silence in it: its time column jumps from 0,5 to
// 9 s. The six-line chart breaks its line there and draws nothing across; the rows are the
// samples, as in any recording.
TEST_F(RecordingAnalyserWindow, AGapInARecordingsTimeBreaksTheLines) {
  std::string bytes;
  const std::vector<std::pair<long double, long double>> samples = {
      {0, 10}, {0.25L, 11}, {0.5L, 12}, {9, 13}, {9.25L, 14}};
  for (std::size_t sample = 0; sample < samples.size(); ++sample) {
    for (int column = 0; column < 2; ++column) {
      TRecordAnalizFile record;
      // Seconds times four gives ticks, so the silence runs from tick 2 to tick 36.
      record.time = samples[sample].first * 4;
      record.key = column == 0 ? "KD100-000" : "KD100-001";
      record.value = column == 0 ? samples[sample].first : samples[sample].second;
      record.slot = column;
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  Window form1(Options());
  form1.show();
  nextFile = home.Write("gap.apm", bytes).string();
  form1.SpeedButton1->click();
  const auto& points = form1.Chart1Model().Points(0);
  // Five samples plus one gap point. The gap sits at x = 2.5, halfway between records 2 and 3, and
  // the later samples keep their record numbers as x, so the 8.5 seconds of silence take no extra
  // width.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[2], (kovir::chart_views::ChartPoint{2, 12}));
  EXPECT_TRUE(points[3].gap);
  EXPECT_EQ(points[3].x, 2.5);
  EXPECT_EQ(points[4], (kovir::chart_views::ChartPoint{3, 13}));
  QLineSeries* shown = form1.SixLines().Chart1->LineSeries(0);
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return shown->count() == 6; }));
  // NaN is the one floating-point value that differs from itself, so this holds exactly when y is
  // NaN.
  EXPECT_NE(shown->at(3).y(), shown->at(3).y()) << "no value, so no line, at the break";
}

TEST_F(RecordingAnalyserWindow, Data1LoadDrawsSixLinesAndWritesStatisticsReportAndLimits) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 40)).string();
  Window form1(Options());
  form1.show();
  nextFile = data1;
  form1.SpeedButton1->click();
  auto& chart = form1.Chart1Model();
  for (std::size_t series = 0; series < 6; ++series) {
    ASSERT_EQ(chart.Points(series).size(), 40u) << series;
    EXPECT_TRUE(chart.Shown(series));
    EXPECT_EQ(chart.Points(series)[7].x, 7);
    // All six lists start at item 1, so the six lines show the same column: 7 * 10 + 1 = 71.
    EXPECT_EQ(chart.Points(series)[7].y, 71) << "column 1 of record 7";
  }
  // Five rows for each of the 12 parameters, time being left out. Row 1 is the minimum of column 1
  // and row 2 its maximum, 39 * 10 + 1 = 391.
  EXPECT_EQ(form1.StringGrid1->rowCount(), 60);
  EXPECT_EQ(Cell(form1.StringGrid1, 1, 0), "MIN " + KdItem("", 100, 1));
  EXPECT_EQ(Cell(form1.StringGrid1, 2, 1), "391");
  EXPECT_EQ(form1.StringGrid6->rowCount(), 59);
  for (int row = 1; row <= 55; ++row) {
    EXPECT_FALSE(Cell(form1.StringGrid6, row, 0).empty()) << row;
    EXPECT_FALSE(Cell(form1.StringGrid6, row, 1).empty()) << row;
  }
  const std::vector<std::string> report = Lines(form1.Memo2);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], "Результат анализа ДАТА1.");
  // The report page opens exactly when the report holds more than its heading, so both sides are
  // compared and the test does not depend on what the analysis finds.
  EXPECT_EQ(form1.PageControl1->currentIndex() == 7, report.size() > 1);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 8);
  EXPECT_TRUE(form1.SixLines().CheckBox1->isChecked());
  // 100 ms later the editors show the fitted limits.
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1.AxisSync().Timer1Enabled(); }));
  // The left axis is fitted to column 1, from 0 * 10 + 1 = 1 up to 391, and the bottom axis to
  // records 0 to 39.
  EXPECT_EQ(form1.SixLines().SpinEdit1->Text(), "391");  // left upper
  EXPECT_EQ(form1.SixLines().SpinEdit2->Text(), "1");    // left lower
  EXPECT_EQ(form1.SixLines().SpinEdit6->Text(), "39");   // bottom upper
  EXPECT_EQ(form1.SixLines().SpinEdit5->Text(), "0");    // bottom lower
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_PLNMiniRec-six-lines-maximised.png"));
}

TEST_F(RecordingAnalyserWindow, Data1LoadShowsTheBoundsInForceInTheLimitEditors) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 4, 10)).string();
  Window form1(Options());
  nextFile = data1;
  form1.SpeedButton1->click();
  form1.SpinEditLimMin_1->SetText("15");
  form1.SpinEditLimMax_1->SetText("30");
  // Loading sets the limits back to 0. The editors have to follow, or they would go on showing 15
  // and 30 while 0 and 0 are in force.
  form1.SpeedButton1->click();
  EXPECT_EQ(form1.Ranges().LimitMin, 0);
  EXPECT_EQ(form1.Ranges().LimitMax, 0);
  EXPECT_EQ(form1.SpinEditLimMin_1->Text(), "0");
  EXPECT_EQ(form1.SpinEditLimMax_1->Text(), "0");
}

TEST_F(RecordingAnalyserWindow, Data2LoadAppendsItsReportAndShowsTheReportPage) {
  const std::string data1 = home.Write("data1.apm", KdRecording(100, 13, 8)).string();
  const std::string data2 = home.Write("data2.apm", KdRecording(101, 9, 5)).string();
  Window form1(Options());
  nextFile = data1;
  form1.SpeedButton1->click();
  const std::size_t data1Lines = Lines(form1.Memo2).size();
  // Moves away from the report page so that finding it open later is the work of the ДАТА2 load.
  form1.PageControl1->setCurrentIndex(0);
  nextFile = data2;
  form1.SpeedButton6->click();
  const std::vector<std::string> report = Lines(form1.Memo2);
  // Must be an ASSERT: report[data1Lines] below is read only if the report has grown. That index
  // is the first line behind the ДАТА1 report, so the second report follows with no line between.
  ASSERT_GT(report.size(), data1Lines);
  EXPECT_EQ(report[0], "Результат анализа ДАТА1.");
  EXPECT_EQ(report[data1Lines], "Результат анализа ДАТА2.");
  EXPECT_EQ(form1.PageControl1->currentIndex(), 7);
  EXPECT_EQ(form1.StringGrid6->rowCount(), 119);
  EXPECT_EQ(Cell(form1.StringGrid6, 61, 0).rfind("ДАТА2: ", 0), 0u);
  EXPECT_EQ(Cell(form1.StringGrid6, 1, 0).rfind("ДАТА1: ", 0), 0u);
  EXPECT_EQ(form1.StatusBar1->currentMessage().toStdString().rfind("Открытие файла ДАТА2(Завершено): ", 0), 0u);
}

TEST_F(RecordingAnalyserWindow, RecordMarksCaptionN3AndAnalyseTheMarkedRecords) {
  Window form1(Options());
  EXPECT_EQ(form1.Chart1Menu().N3->text().toStdString(), "Анализ (от CT до КН)");
  // A mark can be set before any recording is loaded. 57.4 becomes record 57, and the mark not yet
  // set shows as 0.
  pointerX = 57.4;
  form1.Chart1Menu().N1->trigger();
  EXPECT_EQ(form1.Chart1Menu().N3->text().toStdString(), "Анализ (от 57 до 0)");

  nextFile = home.Write("data1.apm", KdRecording(100, 13, 40)).string();
  form1.SpeedButton1->click();
  pointerX = 10;
  form1.Chart1Menu().N1->trigger();
  pointerX = 12.2;
  form1.Chart1Menu().N2->trigger();
  EXPECT_EQ(form1.Chart1Menu().N3->text().toStdString(), "Анализ (от 10 до 12)");
  form1.Chart1Menu().N3->trigger();
  EXPECT_EQ(form1.PageControl1->currentIndex(), 1);
  EXPECT_EQ(form1.PageControl1->tabText(1).toStdString(), "Анализ (от 10 до 12) записи");
  EXPECT_EQ(form1.StringGrid2->rowCount(), 60);
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 0), "D1:MIN " + KdItem("", 100, 1));
  // Column 1 holds 101, 111 and 121 in records 10 to 12, which gives minimum 101, maximum 121 and
  // mean 111 in the first three rows. Five rows for each of 12 parameters put the last one in row
  // 60.
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "101");
  EXPECT_EQ(Cell(form1.StringGrid2, 2, 1), "121");
  EXPECT_EQ(Cell(form1.StringGrid2, 3, 1), "111");
  EXPECT_EQ(Cell(form1.StringGrid2, 60, 0), "D1:PROC " + KdItem("", 100, 12));
  // The value column is 70 pixels or as wide as its widest value.
  EXPECT_GE(form1.StringGrid2->columnWidth(1), 70);

  // Reversed marks leave the statistics and only show the page.
  pointerX = 30;
  form1.Chart1Menu().N1->trigger();
  form1.PageControl1->setCurrentIndex(0);
  form1.Chart1Menu().N3->trigger();
  EXPECT_EQ(form1.PageControl1->currentIndex(), 1);
  EXPECT_EQ(form1.PageControl1->tabText(1).toStdString(), "Анализ (от 10 до 12) записи");
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "101");
}

TEST_F(RecordingAnalyserWindow, PopupItemsPickTheRecordUnderTheRightClickNotUnderTheMovedPointer) {
  RecordingAnalyserWindowOptions options = Options();
  options.popupBottomAxisValue = nullptr;  // the window's own: where the menu was opened
  Window form1(std::move(options));
  form1.showNormal();
  form1.resize(1024, 768);
  nextFile = home.Write("data1.apm", KdRecording(100, 4, 400)).string();
  form1.SpeedButton1->click();
  // The line and the plot area get their final state on later events; an axis position read before
  // that would belong to another layout.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().Chart1->LineSeries(0)->count() > 0; }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.SixLines().Chart1->chart()->plotArea().width() > 300; }));
  const QRectF plot = form1.SixLines().Chart1->chart()->plotArea();
  const QPoint x1(static_cast<int>(plot.left() + plot.width() * 0.25), static_cast<int>(plot.center().y()));
  const auto record = chart_views::RecordAtCursor(form1.SixLines().Chart1->BottomAxisValueAt(x1.x()));
  const auto moved = chart_views::RecordAtCursor(form1.SixLines().Chart1->BottomAxisValueAt(x1.x() + 80));
  ASSERT_TRUE(record.has_value());
  // Without this the test could pass by accident. With 400 records across a window 1024 pixels
  // wide, 80 pixels span some 30 records or more, so the two positions must give different ones.
  ASSERT_NE(record, moved);

  ASSERT_TRUE(chart_views::RightClickThenMovePointer(form1.SixLines().Chart1, x1, 80));
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Chart1Menu().PopupMenu1->isVisible(); }));
  // Both items are taken from one opened menu, and both must use the record under the right click
  // although the pointer has since moved.
  form1.Chart1Menu().N4->trigger();  // "Значения записи"
  form1.Chart1Menu().N1->trigger();  // "Стартовая позиция"
  form1.Chart1Menu().PopupMenu1->close();
  EXPECT_EQ(form1.PageControl1->tabText(2).toStdString(), "Запись № " + std::to_string(*record));
  EXPECT_EQ(form1.Chart1Menu().Marks().AnalysisStartRecord(), *record);
}

TEST_F(RecordingAnalyserWindow, RecordValuesListEveryColumnOfTheRecord) {
  Window form1(Options());
  nextFile = home.Write("data1.apm", KdRecording(100, 4, 12)).string();
  form1.SpeedButton1->click();
  pointerX = 8;
  form1.Chart1Menu().N4->trigger();
  EXPECT_EQ(form1.PageControl1->currentIndex(), 2);
  EXPECT_EQ(form1.PageControl1->tabText(2).toStdString(), "Запись № 8");
  EXPECT_EQ(form1.StringGrid3->rowCount(), 4);
  EXPECT_EQ(Cell(form1.StringGrid3, 1, 0), KdItem("D1: ", 100, 0));
  // Unlike the statistics, this page lists the time column as well, so column c stands in row c +
  // 1: the time 8 * 0.25 = 2 in row 1 and column 3, 83, in row 4.
  EXPECT_EQ(Cell(form1.StringGrid3, 1, 1), "2");
  EXPECT_EQ(Cell(form1.StringGrid3, 4, 1), "83");

  nextFile = home.Write("data2.apm", KdRecording(101, 3, 5)).string();
  form1.SpeedButton6->click();
  pointerX = 3;
  form1.Chart1Menu().N4->trigger();
  // Four rows of ДАТА1 and three of ДАТА2. Row 6 is therefore column 1 of ДАТА2, 31 in record 3.
  EXPECT_EQ(form1.StringGrid3->rowCount(), 7);
  EXPECT_EQ(Cell(form1.StringGrid3, 5, 0), KdItem("D2: ", 101, 0));
  EXPECT_EQ(Cell(form1.StringGrid3, 6, 0), KdItem("D2: ", 101, 1));
  EXPECT_EQ(Cell(form1.StringGrid3, 6, 1), "31");
  // Past ДАТА2's last record its values stay empty.
  pointerX = 9;
  form1.Chart1Menu().N4->trigger();
  EXPECT_EQ(Cell(form1.StringGrid3, 2, 1), "91");
  // ДАТА2 has records 0 to 4, so record 9 exists in ДАТА1 alone; the rows of ДАТА2 stay in the
  // list with no value.
  EXPECT_EQ(Cell(form1.StringGrid3, 6, 1), "");
}

TEST_F(RecordingAnalyserWindow, PicksFollowTheDrawingSwitchVisibilityAndRightAxisBoxes) {
  Window form1(Options());
  nextFile = home.Write("data1.apm", KdRecording(100, 4, 10)).string();
  form1.SpeedButton1->click();
  auto& chart = form1.Chart1Model();

  form1.No_Grafics->setChecked(true);
  form1.SixLines().ComboBox1->setCurrentIndex(2);
  // Record 3 still shows column 1, 3 * 10 + 1 = 31, though item 2 is selected. Once drawing is on
  // again, the next pick of item 3 brings 33.
  EXPECT_EQ(chart.Points(0)[3].y, 31) << "the line stays while drawing is off";
  form1.No_Grafics->setChecked(false);
  form1.SixLines().ComboBox1->setCurrentIndex(3);
  EXPECT_EQ(chart.Points(0)[3].y, 33);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 1);

  form1.SixLines().CB2_V->setChecked(false);
  EXPECT_FALSE(chart.Shown(1));
  EXPECT_EQ(chart.Points(1).size(), 10u) << "hiding keeps the points";
  form1.SixLines().ComboBox2->setCurrentIndex(2);
  // A pick made while the line is hidden drops the old points and draws no new ones, so showing
  // the line again cannot bring back the former parameter.
  EXPECT_TRUE(chart.Points(1).empty());
  form1.SixLines().CB2_V->setChecked(true);
  EXPECT_TRUE(chart.Shown(1));
  EXPECT_TRUE(chart.Points(1).empty()) << "shown empty until the next pick";

  form1.SixLines().CB3_V->setChecked(false);
  form1.SixLines().CB3_A->setChecked(true);  // a hidden line keeps its axis
  EXPECT_EQ(chart.VerticalAxisOf(2), VerticalAxis::Left);
  {
    // Ticks the fourth line's box without its own signal. If that line later moves to the right
    // axis, it can only be through the click on the first line's box. The blocker's scope ends
    // before that click.
    const QSignalBlocker quiet(form1.SixLines().CB4_A);
    form1.SixLines().CB4_A->setChecked(true);
  }
  form1.SixLines().CB1_A->setChecked(true);  // one click re-applies every visible line
  EXPECT_EQ(chart.VerticalAxisOf(0), VerticalAxis::Right);
  EXPECT_EQ(chart.VerticalAxisOf(3), VerticalAxis::Right);
  // The third line is hidden, so it stays on the left although its box is ticked.
  EXPECT_EQ(chart.VerticalAxisOf(2), VerticalAxis::Left);
  EXPECT_EQ(form1.AxisSync().PendingAxisSync(), 1);
  form1.SixLines().CB3_V->setChecked(true);
  EXPECT_EQ(chart.VerticalAxisOf(2), VerticalAxis::Left) << "showing it again does not apply the box";
}

TEST_F(RecordingAnalyserWindow, RangeAndBottomLimitItemsTakeTheRecordUnderThePointer) {
  Window form1(Options());
  nextFile = home.Write("data1.apm", KdRecording(100, 4, 40)).string();
  form1.SpeedButton1->click();
  nextFile = home.Write("data2.apm", KdRecording(101, 4, 40)).string();
  form1.SpeedButton6->click();
  pointerX = 12.5;
  form1.Chart1Menu().N9->trigger();
  // Halves go to the even neighbour: 12.5 becomes 12, while 13.5 below becomes 14.
  EXPECT_EQ(form1.Ranges().ProcessingRange1.start, 12);
  EXPECT_EQ(form1.SpinEdit19->Text(), "12");
  pointerX = 13.5;
  form1.Chart1Menu().N10->trigger();
  EXPECT_EQ(form1.Ranges().ProcessingRange1.end, 14);
  EXPECT_EQ(form1.SpinEdit20->Text(), "14");
  pointerX = 5;
  form1.Chart1Menu().N21->trigger();
  pointerX = 7;
  form1.Chart1Menu().N22->trigger();
  EXPECT_EQ(form1.Ranges().ProcessingRange2.start, 5);
  EXPECT_EQ(form1.Ranges().ProcessingRange2.end, 7);
  EXPECT_EQ(form1.SpinEdit22->Text(), "7");

  // The loads left an axis fit waiting on the timer. It has to run first, or it could overwrite
  // the limits set from the menu below.
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1.AxisSync().Timer1Enabled(); }));
  pointerX = 10.4;
  form1.Chart1Menu().N16->trigger();
  EXPECT_EQ(form1.SixLines().SpinEdit5->Text(), "10");
  // Setting a limit by hand switches automatic fitting of the bottom axis off, so that the chosen
  // minimum holds.
  EXPECT_FALSE(form1.SixLines().CheckBox3->isChecked());
  EXPECT_EQ(form1.Chart1Model().Axis(AxisSide::Bottom).Minimum(), 10);
  pointerX = 30.6;
  form1.Chart1Menu().N17->trigger();
  EXPECT_EQ(form1.SixLines().SpinEdit6->Text(), "31");
  EXPECT_EQ(form1.Chart1Model().Axis(AxisSide::Bottom).Maximum(), 31);
  EXPECT_EQ(form1.Chart1Menu().PopupMenu1->actions().at(8), form1.Chart1Menu().N16);
  EXPECT_EQ(form1.Chart1Menu().PopupMenu1->actions().at(9), form1.Chart1Menu().N17);
  EXPECT_EQ(form1.Chart1Menu().N17->text().toStdString(), "Максимальное значения по нижней оси");
}

// Whatever the system's locale, the numbers a user reads have the decimal comma.
TEST_F(RecordingAnalyserWindow, NoNumberAUserReadsShowsADecimalPoint) {
  Window form1(Options());
  form1.showNormal();
  form1.resize(1024, 768);
  nextFile = home.Write("data1.apm", KdRecording(100, 5, 40)).string();
  form1.SpeedButton1->click();
  nextFile = home.Write("data2.apm", KdRecording(101, 5, 30)).string();
  form1.SpeedButton6->click();
  pointerX = 9;
  form1.Chart1Menu().N4->trigger();  // the record's time, 9 / 4 seconds
  EXPECT_EQ(Cell(form1.StringGrid3, 1, 1), "2,25");
  const auto choose = [&](const char* item, double value) {
    pointerX = value;
    QAction* action = form1.findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  };
  // The marks have fractional parts on purpose: whole numbers would show no separator and the
  // check would prove nothing.
  choose("N5", 12.5);  // value marks on the Y=F(x) chart
  choose("N6", 30.25);
  choose("N7", 0);
  choose("N8", 20.5);
  form1.SpeedButton4->click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  // The request is cleared within the timer's tick; one more pass lets the repaints and layouts it
  // posted finish before the texts are read.
  QCoreApplication::processEvents();
  // Comparing with an empty list makes a failure print the offending texts themselves.
  EXPECT_EQ(chart_views::NumbersWithADecimalPoint(form1), std::vector<std::string>{});
  EXPECT_EQ(chart_views::EditorsTooNarrowForSixDigits(form1), std::vector<std::string>{});
  form1.SpeedButton7->click();  // the offset view and its start and stop editors
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.AxisSync().PendingAxisSync() == 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(chart_views::NumbersWithADecimalPoint(form1), std::vector<std::string>{});
  EXPECT_EQ(chart_views::EditorsTooNarrowForSixDigits(form1), std::vector<std::string>{});
}

// Every caption, box and button shows its whole text, at the smallest size the window must serve.
TEST_F(RecordingAnalyserWindow, TidyAt1024x768And1280x800WithEveryTextWhole) {
  Window form1(Options());
  nextFile = home.Write("data1.apm", KdRecording(100, 13, 40)).string();
  form1.SpeedButton1->click();
  form1.showNormal();
  form1.resize(1024, 768);
  // A window cannot become smaller than its contents allow, so a caption grown too long ends here,
  // and the message names the least possible size.
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.width() == 1024 && form1.height() == 768; }))
      << "the window cannot be made " << form1.width() << " x " << form1.height() << ", its least size is "
      << form1.minimumSizeHint().width() << " x " << form1.minimumSizeHint().height();
  QCoreApplication::processEvents();
  const auto expectTidy = [&](const char* size) {
    for (QWidget* widget : form1.findChildren<QWidget*>()) {
      // Also leaves out whatever lies on hidden views and pages, as such widgets have not been
      // laid out for this size.
      if (!widget->isVisible()) continue;
      if (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QCheckBox*>(widget) == nullptr &&
          qobject_cast<QPushButton*>(widget) == nullptr) {
        continue;
      }
      // A width below the minimum size hint means the caption is cut off.
      EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << size << widget->objectName().toStdString();
      // Child positions are relative to the parent, so they are mapped to the window before
      // checking that the widget lies wholly inside it.
      const QRect inWindow(widget->mapTo(&form1, QPoint(0, 0)), widget->size());
      EXPECT_TRUE(form1.rect().contains(inWindow)) << size << widget->objectName().toStdString();
    }
    EXPECT_GE(form1.SixLines().Chart1->height(), 150) << size;
    EXPECT_EQ(form1.PageControl1->height(), 192) << size;
    EXPECT_EQ(chart_views::EditorsTooNarrowForSixDigits(form1), std::vector<std::string>{}) << size;
  };
  expectTidy("1024 x 768: ");
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_PLNMiniRec-six-lines-1024x768.png"));
  // Maximised on a 1280 x 800 screen.
  form1.resize(1280, 800);
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.width() == 1280 && form1.height() == 800; }))
      << form1.width() << " x " << form1.height();
  QCoreApplication::processEvents();
  expectTidy("1280 x 800: ");
}


// Marks past the last loaded record take only the loaded records: what an earlier, longer
// recording left in the table is not part of this one.
TEST_F(RecordingAnalyserWindow, RangeAnalysisTakesLoadedRecordsOnly) {
  Window form1(Options());
  nextFile = home.Write("long.apm", KdRecording(100, 3, 40)).string();
  form1.SpeedButton1->click();
  nextFile = home.Write("short.apm", KdRecording(100, 3, 10)).string();
  form1.SpeedButton1->click();
  pointerX = 5;
  form1.Chart1Menu().N1->trigger();
  pointerX = 30;
  form1.Chart1Menu().N2->trigger();
  form1.Chart1Menu().N3->trigger();
  // Three columns leave two parameters of five rows. Marks 5 and 30 are cut to records 5 to 9,
  // where column 1 runs from 51 to 91 with mean 71; had the rows of the longer recording counted,
  // the maximum would be 301.
  EXPECT_EQ(form1.StringGrid2->rowCount(), 10);
  EXPECT_EQ(Cell(form1.StringGrid2, 1, 1), "51");
  EXPECT_EQ(Cell(form1.StringGrid2, 2, 1), "91") << "record 9 is the last of this recording";
  EXPECT_EQ(Cell(form1.StringGrid2, 3, 1), "71");
}

}  // namespace
}  // namespace kovir::recording_analyser
