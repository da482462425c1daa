/*
 * Loads a small recording through the window's open button and checks what the views then draw,
 * offer and compute. The fixture writes the file, answers the open dialog with it and collects the
 * window's messages. The tests then click a view's button, set lists, editors or marks, and read
 * the chart models, grids, tab titles and menus. The records follow simple formulas, so expected
 * points and counts can be worked out by hand. Before a snapshot is saved, the axis timer is left
 * to run out.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/window_testing.h"
#include "recording_analyser/ui/recording_analyser_window.h"
#include "recording_analyser/views_test_data.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::recording_analyser {
namespace {

using Window = kovir::recording_analyser::RecordingAnalyserWindow;

using chart_views::Cell;
using chart_views::ChartPoint;
using kovir::testing::TempFolder;

// 200 records of time, X = r / 2, Y = 1000 - r and Z = r % 7.
std::string FixtureRecording() {
  std::vector<testing::SampleValues> rows;
  // The cast and the 1.0L are needed because braces refuse to narrow a non-constant int to long
  // double. Dividing by 2.0L keeps the halves: record 1 is {1, 0.5, 999, 1} and record 8 is {8, 4,
  // 992, 1}.
  for (int r = 0; r < 200; ++r) rows.push_back({static_cast<long double>(r), r / 2.0L, 1000.0L - r, r % 7 * 1.0L});
  return testing::KdRecording(rows);
}

class RecordingAnalyserViews : public ::testing::Test {
 protected:
  // The file is loaded before click() returns, so the assert can look at the messages at once. If
  // it fails, GoogleTest skips the test body, and no test runs on a window that reported a
  // problem.
  void SetUp() override {
    RecordingAnalyserWindowOptions options;
    options.programFolder = home.Path();
    const std::string file = home.Write("fixture.apm", FixtureRecording()).string();
    options.openDialog = [file](QWidget*) { return file; };
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    form1 = std::make_unique<Window>(options);
    form1->resize(1024, 768);
    form1->show();
    form1->SpeedButton1->click();
    ASSERT_TRUE(messages.empty());
  }

  // Members are destroyed in reverse order: form1 goes before messages, which its showMessage
  // callback writes to, and before the folder with the loaded file.
  TempFolder home;
  std::vector<std::string> messages;
  std::unique_ptr<Window> form1;
};

TEST_F(RecordingAnalyserViews, Data1LoadDrawsTheYOfXAndExtendedSeries) {
  // One point per record with no list touched by the test: the load alone has to fill both charts.
  EXPECT_EQ(form1->Chart2Model().Points(Series7).size(), 200u);
  EXPECT_EQ(form1->Chart3Model().Points(Series10).size(), 200u);
  EXPECT_FALSE(form1->Chart3Model().Shown(Series13));
  EXPECT_EQ(form1->Chart2Model().Axis(chart_views::AxisSide::Bottom).Title(),
            form1->YOfX().ComboBox8->currentText().toStdString());
}

TEST_F(RecordingAnalyserViews, YOfXViewReplotsSixLinesAndShowsData2OnlyWithData2) {
  form1->SpeedButton4->click();
  EXPECT_TRUE(form1->YOfX().Panel9->isVisible());
  EXPECT_FALSE(form1->SixLines().Panel1->isVisible());
  // Read before events are processed, while the sync is still waiting for Timer1.
  EXPECT_EQ(form1->AxisSync().PendingAxisSync(), 7);
  ASSERT_EQ(form1->YOfX().ComboBox7->currentIndex(), 1);
  form1->YOfX().ComboBox7->setCurrentIndex(2);  // Y of `Series7`
  EXPECT_EQ(form1->Chart2Model().Points(Series7).front(), (ChartPoint{0, 1000}));
  // The null test comes first, so a missing box fails the check instead of crashing the test.
  EXPECT_TRUE(form1->YOfX().CB_D2_1 != nullptr && !form1->YOfX().CB_D2_1->isChecked());
  EXPECT_EQ(form1->YOfX().LB_2_A->text().toStdString(), "D2");
  form1->YOfX().ComboBox8->setCurrentIndex(3);  // new X
  EXPECT_EQ(form1->Chart2Model().Points(Series7).size(), 200u);
  // A new X redraws the chart, and Series16 must stay hidden then too, as only one recording is
  // loaded.
  EXPECT_FALSE(form1->Chart2Model().Shown(Series16));
  EXPECT_EQ(form1->Chart2Model().Axis(chart_views::AxisSide::Bottom).Title(),
            form1->YOfX().ComboBox8->currentText().toStdString());
  // Timer1 needs the event loop to run out; the snapshot is taken only after that.
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1->AxisSync().Timer1Enabled(); }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, "Vorodev_PLNMiniRec-yofx.png"));
}

TEST_F(RecordingAnalyserViews, ExtendedViewDrawsTheCountOfRowsPerX) {
  form1->SpeedButton5->click();
  EXPECT_TRUE(form1->Extended().Panel14->isVisible());
  form1->Extended().ComboBox15->setCurrentIndex(3);  // X = r % 7
  form1->Extended().ComboBox16->setCurrentIndex(1);
  // From here the chart has one point per different X instead of one per record. As 200 = 28 * 7 +
  // 4, the first four remainders get one row more than the other three.
  form1->Extended().ComboBox17->setCurrentIndex(8);
  // 200 records: X 0 .. 3 occur 29 times, 4 .. 6 28 times.
  EXPECT_EQ(form1->Chart3Model().Points(Series10 + 1),
            (chart_views::ChartPoints{{0, 29}, {1, 29}, {2, 29}, {3, 29}, {4, 28}, {5, 28}, {6, 28}}));
  EXPECT_EQ(form1->AxisSync().PendingAxisSync(), 13);
  // The button sets the boxes back to "Исходные данные" and the method curves are drawn raw.
  form1->SpeedButton5->click();
  EXPECT_EQ(form1->Extended().ComboBox17->currentIndex(), 0);
  EXPECT_EQ(form1->Chart3Model().Points(Series10 + 1).size(), 200u);
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1->AxisSync().Timer1Enabled(); }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, "Vorodev_PLNMiniRec-extended.png"));
}

TEST_F(RecordingAnalyserViews, OffsetViewOpensRawAndItsStartEditorsRound) {
  form1->SpeedButton7->click();
  EXPECT_TRUE(form1->Offset().Panel4_A->isVisible());
  // Records count from 0, so the last of 200 is 199.
  for (chart_views::LimitEditor* stop : {form1->Offset().SpinEdit4_1_Stop, form1->Offset().SpinEdit4_2_Stop, form1->Offset().SpinEdit4_3_Stop}) {
    EXPECT_EQ(stop->Text(), "199");
  }
  EXPECT_EQ(form1->Offset().SpinEdit4_2_Start->Text(), "0");
  EXPECT_EQ(form1->Chart4Model().Points(0).size(), 200u);
  EXPECT_EQ(form1->AxisSync().PendingAxisSync(), 17);

  // 7,5 becomes record 8, whose X is 8 / 2 = 4. That point is drawn at 0, so positions count from
  // the start record and not from the beginning of the file.
  form1->Offset().SpinEdit4_1_Start->SetText("7,5");
  EXPECT_EQ(form1->Offset().SpinEdit4_1_Start->Text(), "8");
  EXPECT_TRUE(form1->Offset().SpinEdit4_1_Start->isEnabled());
  EXPECT_EQ(form1->Chart4Model().Points(0).front(), (ChartPoint{0, 4}));  // X of record 8

  // 123.4 becomes record 123, which leaves records 123 to 199: 199 - 123 + 1 = 77 points.
  form1->Offset().OffsetStartAt(1, 123.4);
  EXPECT_EQ(form1->Offset().SpinEdit4_1_Start->Text(), "123");
  EXPECT_EQ(form1->Chart4Model().Points(0).size(), 77u);

  // Text that is no number gives exactly one message and leaves the editor enabled. The count of 1
  // also shows that the edits above reported nothing.
  form1->Offset().SpinEdit4_2_Start->SetText("1-2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'1-2' is not a valid floating point value");
  EXPECT_TRUE(form1->Offset().SpinEdit4_2_Start->isEnabled());
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !form1->AxisSync().Timer1Enabled(); }));
  EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, "Vorodev_PLNMiniRec-offset.png"));
}

TEST_F(RecordingAnalyserViews, OffsetAnalysisFillsThirtyThreeRowsOfStringGrid6) {
  form1->SpeedButton7->click();
  form1->Offset().N27Click();
  EXPECT_EQ(form1->PageControl1->currentIndex(), 5);
  EXPECT_EQ(form1->StringGrid6->rowCount(), 33);
  EXPECT_EQ(Cell(form1->StringGrid6, 1, 0), "MIN " + form1->YOfX().ComboBox7->itemText(1).toStdString());
  // 0,5 is the X of record 1; the 0 of record 0 is not the expected minimum.
  EXPECT_EQ(Cell(form1->StringGrid6, 1, 1), "0,5");
  EXPECT_FALSE(Cell(form1->StringGrid6, 33, 0).empty());
}

TEST_F(RecordingAnalyserViews, ValueMarksGiveTheValueRangeStatistics) {
  form1->SpeedButton4->click();
  form1->Chart2Menu().ValueMarkAt(true, 12.5);
  form1->Chart2Menu().ValueMarkAt(false, 14);
  // The action is looked up by its object name, because its text changes with the marks.
  QAction* n7 = form1->Chart2Menu().Menu->findChild<QAction*>("N7");
  ASSERT_NE(n7, nullptr);
  EXPECT_EQ(n7->text().toStdString(), "Обработка (от 12,5 до 14)");
  n7->trigger();
  EXPECT_EQ(form1->PageControl1->currentIndex(), 3);
  EXPECT_EQ(form1->PageControl1->tabText(3).toStdString(), "Обработка (от 12,5 до 14) значения");
  // Three parameter columns, then "Количество записей" right after them.
  EXPECT_EQ(form1->StringGrid4->rowCount(), 16);
  // rfind from position 0 can match only at the very start, so this is a "starts with" check.
  EXPECT_EQ(Cell(form1->StringGrid4, 1, 0).rfind("D1:MIN ", 0), 0u);
  EXPECT_EQ(Cell(form1->StringGrid4, 16, 0), "Количество записей");

  form1->Chart2Menu().ValueStatisticsAt(13.3);
  EXPECT_EQ(form1->PageControl1->currentIndex(), 4);
  EXPECT_EQ(form1->PageControl1->tabText(4).toStdString().rfind("Значение ", 0), 0u);
  EXPECT_EQ(Cell(form1->StringGrid5, 16, 0), "Количество записей");
}

TEST_F(RecordingAnalyserViews, PopupMenusHoldTheirItemsInOrder) {
  // Object names are compared, not captions: a reworded item passes, while a moved, added or
  // removed one fails.
  const auto names = [](QMenu* menu) {
    std::vector<std::string> list;
    for (QAction* action : menu->actions()) list.push_back(action->objectName().toStdString());
    return list;
  };
  EXPECT_EQ(names(form1->Chart2Menu().Menu), (std::vector<std::string>{"N5", "N6", "N7", "N8", "N18", "N24"}));
  EXPECT_EQ(names(form1->Chart3Menu().Menu), (std::vector<std::string>{"N11", "N12", "N13", "N14", "N19", "N25"}));
  EXPECT_EQ(names(form1->Offset().PopupMenu4), (std::vector<std::string>{"N15", "N23", "N31", "N20", "N26", "N27"}));
}

}  // namespace
}  // namespace kovir::recording_analyser
