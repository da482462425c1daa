/*
 * Checks the popup menus of the record chart and of a value chart without opening them: items are
 * triggered directly, and a function in the setup stands for the right click by giving the
 * bottom-axis value. The other callbacks in the setup only note their arguments, so each test
 * compares what was asked for, in order, with what the marks, the axis and the pointer value
 * should lead to.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart_views/chart_model.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/record_menu.h"
#include "chart_views/ui/value_chart_menu.h"

namespace kovir::chart_views {
namespace {

// Gives each action's object name and text in menu order, so one comparison covers names,
// captions, order and the absence of further items. A separator is an action too and would show up
// as a pair of its own.
std::vector<std::pair<std::string, std::string>> Items(const QMenu* menu) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const QAction* action : menu->actions()) {
    items.emplace_back(action->objectName().toStdString(), action->text().toStdString());
  }
  return items;
}

// The record menu of a window with one processing range and no bottom-axis items, as the session
// analyser has it.
class RecordMenuTest : public ::testing::Test {
 protected:
  RecordMenuTest() : chart1(model) {
    RecordMenuSetup setup;
    setup.analyseMarkedRecords = [this](std::int32_t start, std::int32_t end) { analysed.emplace_back(start, end); };
    setup.showRecordValues = [this](std::int32_t record) { records.push_back(record); };
    setup.showPage = [this](int page) { pages.push_back(page); };
    // One processing range: the range itself, the editors of its start and end, and the name and
    // caption of the menu item that sets each end.
    setup.ranges = {{&range, &startEditor, &endEditor, {"N9", "Диапазон обрабоки - Старт"},
                     {"N10", "Диапазон обрабоки - Стоп"}}};
    // Reads `pointer` when an item asks for it, not when the menu is built, so a test sets
    // `pointer` just before it triggers an item.
    setup.popupBottomValue = [this](ChartView&) { return pointer; };
    menu = new RecordMenu(&chart1, std::move(setup));
  }

  // Declared before the view, which keeps a reference to the model and takes its change listener
  // off in its destructor.
  ChartModel model{6};
  ChartView chart1;
  ProcessingRange range;
  LimitEditor startEditor;
  LimitEditor endEditor;
  double pointer = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> analysed;
  std::vector<std::int32_t> records;
  std::vector<int> pages;
  RecordMenu* menu = nullptr;
};

TEST_F(RecordMenuTest, HasTheMarksTheAnalysesAndItsRangeItemsOnly) {
  EXPECT_EQ(menu->PopupMenu1->objectName().toStdString(), "PopupMenu1");
  EXPECT_EQ(Items(menu->PopupMenu1), (std::vector<std::pair<std::string, std::string>>{
                                         {"N1", "Стартовая позиция"},
                                         {"N2", "Конечная позиция"},
                                         {"N3", "Анализ (от CT до КН)"},
                                         {"N4", "Значения записи"},
                                         {"N9", "Диапазон обрабоки - Старт"},
                                         {"N10", "Диапазон обрабоки - Стоп"}}));
  // An item the setup does not ask for is a null pointer, so code that uses these members must
  // check them first.
  for (QAction* absent : {menu->N21, menu->N22, menu->N16, menu->N17}) EXPECT_EQ(absent, nullptr);
}

TEST_F(RecordMenuTest, AnalysesTheMarkedRecordsOnlyWhenTheMarksAllowItAndShowsThePageAlways) {
  // No mark is set yet: nothing is analysed, but page 1 is still shown.
  menu->N3->trigger();
  EXPECT_TRUE(analysed.empty());
  EXPECT_EQ(pages, std::vector<int>{1});

  // The mark takes the whole record number, 20.4 giving 20, and with the end at 10 the range runs
  // backwards.
  pointer = 20.4;
  menu->N1->trigger();
  pointer = 10;
  menu->N2->trigger();
  EXPECT_EQ(menu->N3->text().toStdString(), "Анализ (от 20 до 10)");
  menu->N3->trigger();
  EXPECT_TRUE(analysed.empty()) << "the start lies after the end";

  // Moves only the start; the end stays at 10, so 5 to 10 is now a range that can be analysed.
  menu->MarkStart(5);
  menu->N3->trigger();
  EXPECT_EQ(analysed, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 10}}));
  // One entry for each of the three triggers, the two that analysed nothing included.
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(menu->Marks().AnalysisStartRecord(), 5);
}

TEST_F(RecordMenuTest, RecordValuesAtTheRecordUnderThePointer) {
  pointer = -12;
  menu->N4->trigger();
  EXPECT_TRUE(records.empty()) << "no record left of record 0";
  pointer = 8.2;
  menu->N4->trigger();
  EXPECT_EQ(records, std::vector<std::int32_t>{8});
  // Page 2 is shown for both triggers, also for the one at -12 that found no record.
  EXPECT_EQ(pages, (std::vector<int>{2, 2}));
}

TEST_F(RecordMenuTest, RangeItemsSetTheRangeAndItsEditors) {
  pointer = 4;
  menu->N9->trigger();
  pointer = 13.4;
  menu->N10->trigger();
  // Each item writes the same whole number to the range and to its editor, 13.4 giving 13 in both.
  EXPECT_EQ(range.start, 4);
  EXPECT_EQ(range.end, 13);
  EXPECT_EQ(startEditor.Text(), "4");
  EXPECT_EQ(endEditor.Text(), "13");
}

// The menu of `Chart3` without bottom-axis items, as the session analyser has it.
TEST(ValueChartMenu, MarksCaptionTheProcessingItemAndTheStatisticsTakeTheBottomAxisSpan) {
  ChartModel chart2(3);
  ChartModel chart3(3);
  // The axis is 1950.4 wide; the callbacks below get this span as the whole number 1950.
  chart3.Axis(AxisSide::Bottom).SetRange(800, 2750.4);
  ChartView view(chart3);
  ValueMarks marks;
  std::vector<std::int32_t> rangeSpans;
  std::vector<std::pair<double, std::int32_t>> values;
  std::vector<std::string> messages;
  ValueChartMenuSetup setup;
  setup.chart = 3;
  setup.model = &chart3;
  setup.chart2 = &chart2;
  // The menu writes its marks into the test's own object, which is how the start value can be read
  // back below.
  setup.marks = &marks;
  setup.processValueRange = [&](std::int32_t span) { rangeSpans.push_back(span); };
  setup.processValue = [&](double value, std::int32_t span) { values.emplace_back(value, span); };
  setup.showMessage = [&](const std::string& message) { messages.push_back(message); };
  setup.menuName = "PopupMenu3";
  setup.itemNames = {"N11", "N12", "N13", "N14"};
  setup.popupBottomValue = [](ChartView&) { return 1234.5; };
  auto* menu = new ValueChartMenu(&view, std::move(setup));

  EXPECT_EQ(menu->Menu->objectName().toStdString(), "PopupMenu3");
  EXPECT_EQ(Items(menu->Menu), (std::vector<std::pair<std::string, std::string>>{
                                   {"N11", "Начальное значение"},
                                   {"N12", "Конечное значение"},
                                   {"N13", "Обработка от СТ до КН"},
                                   {"N14", "Значение"}}));
  EXPECT_EQ(menu->ProcessingItem, menu->Items[2]);

  // The first argument tells the start mark (true) from the end mark (false).
  menu->ValueMarkAt(true, 1000);
  menu->ValueMarkAt(false, 2000.5);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(marks.ProcessingStartValue, 1000);
  // The marks keep their fraction, and the caption writes it with a decimal comma.
  EXPECT_EQ(menu->ProcessingItem->text().toStdString(), "Обработка (от 1000 до 2000,5)");
  menu->ProcessingItem->trigger();
  // The span comes from the bottom axis, not from the marks, which lie only 1000.5 apart.
  EXPECT_EQ(rangeSpans, std::vector<std::int32_t>{1950});
  menu->Items[3]->trigger();
  // The value under the pointer is passed on with its fraction; only the span is made whole.
  EXPECT_EQ(values, (std::vector<std::pair<double, std::int32_t>>{{1234.5, 1950}}));
}

}  // namespace
}  // namespace kovir::chart_views
