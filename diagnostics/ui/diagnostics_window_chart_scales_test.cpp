// The separate charts write every label of their scales whole, whichever view the user saw
// before "ГРАФИК" and by whichever way (the view keys, the "Диагностика" menu's keys, the other
// chart modes), after a chart took another parameter while it was hidden, and after the window was
// resized; and the screen shows what each chart draws. Run offscreen and on a real X server, where
// the fonts and the screen's pixels are a user's.

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using chart_views::LeftAxisLabels;
using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ProcessEventsUntil;

constexpr int RowCount = 88;  // the parameter count of ECU type 100

// The rows a mechanic charts first, with their scales in the type's parameter file, and the labels
// a separate chart's left axis (three labels) writes for each scale, from the top.
struct ChartedRow {
  int row;
  std::int32_t min;
  std::int32_t max;
  std::vector<std::string> labels;
};
const std::array<ChartedRow, 5> ChartedRows = {{
    {0, -40, 120, {"120", "40", "-40"}},
    {3, 0, 6000, {"6000", "3000", "0"}},
    {10, 8, 16, {"16", "12", "8"}},
    {11, 0, 1000, {"1000", "500", "0"}},
    {13, 0, 200, {"200", "100", "0"}},
}};

// The main window on type 100 with a session of the simulated ECU, at the size of its screen, and
// what a test of its separate charts' scales asks of it.
class ChartScalesWindow : public ::testing::Test {
 public:
  virtual QSize Size() const = 0;
  // The name of the case in the names of its pictures.
  virtual std::string CaseName() const = 0;

  // The rows of type 100 are "Параметр 0" .. "Параметр 87", all on block 01; the charted rows
  // have their own scales, the others 0..100. The window fills the screen, as it does on a
  // mechanic's laptop with no window manager placing it; the keys of the menus reach the active
  // window.
  void OpenWindow() {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    for (int r = 0; r < RowCount; ++r) {
      rows.push_back({.name = "Параметр " + std::to_string(r), .displayKind = 0, .code = "", .unit = "",
                      .max = 100, .min = 0, .request = "2101"});
    }
    for (const ChartedRow& charted : ChartedRows) {
      rows[static_cast<std::size_t>(charted.row)].min = charted.min;
      rows[static_cast<std::size_t>(charted.row)].max = charted.max;
    }
    home.Write("DATA_ECU/100.rec", ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options, SimulatedEcuSession::ViewTimers::SessionClock);
    form1 = std::make_unique<WindowWithProgram>(std::move(options));
    ASSERT_TRUE(ShowActiveAtSize(*form1, Size()));
  }

  // "ПРОСМОТР ПАРАМЕТРОВ" with the charted rows ticked, and no other.
  void TickChartedRows() {
    form1->modeMenu_->Key_ReadParametrsClick();
    form1->parameterChoice_->Key_UnSelectAllClick();
    for (const ChartedRow& charted : ChartedRows) {
      form1->parameterChoice_->CheckListBox1->item(charted.row)->setCheckState(Qt::Checked);
    }
  }

  // Presentation ticks (four a second, on the session's clock), each after an answer of the ECU
  // with an engine idling: coolant 90 °С (row 0: byte 10 less 40), 800 rpm (row 3: byte 13 times
  // 40), 13,7 V (row 10: byte 20 times 0,05 plus 5,2), row 11 at 800 (byte 21 times 10), row 13 at
  // 100,3 (the word at 24 over 10).
  void RunTicks(int count) {
    JanuaryBlock01 block;
    block.Byte(10, 130).Byte(13, 20).Byte(20, 170).Byte(21, 80).WordLowFirst(24, 1003);
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(session.AnswerUntilDecoded(block));
      session.AdvanceUntil([] { return false; }, 250);
    }
  }

  // The key `key` with Ctrl, as the user presses it in the window: the menu item it stands for.
  void PressCtrl(Qt::Key key) { QTest::keyClick(form1.get(), key, Qt::ControlModifier); }

  // The first `count` ticked rows, in row order: the rows the separate charts follow.
  std::vector<int> FirstTickedRows(int count) const {
    std::vector<int> rows;
    const SelectedEcu& selected = form1->Program().Selection();
    for (int r = 0; r < RowCount && static_cast<int>(rows.size()) < count; ++r) {
      if (selected.params[static_cast<std::size_t>(r)].selected) rows.push_back(r);
    }
    return rows;
  }

  // What does not read as it should once the separate charts show the first five ticked rows and
  // have laid themselves out: a chart's left axis labels other than its row's scale's (a label
  // shortened with "…" among them), a chart the screen does not show as the chart draws it, the
  // wrong number of charts. Waits for the charts' state first; empty when all is well.
  std::string ScaleProblems() {
    ChartsPanel& charts = *form1->chartsView_;
    const std::vector<int> rows = FirstTickedRows(SeparateChartCount);
    const auto expected = [&](std::size_t k) {
      for (const ChartedRow& charted : ChartedRows) {
        if (charted.row == rows[k]) return charted.labels;
      }
      return std::vector<std::string>{"100", "50", "0"};
    };
    const auto labelsAsExpected = [&] {
      for (std::size_t k = 0; k < rows.size(); ++k) {
        if (LeftAxisLabels(*charts.Chart[k]) != expected(k)) return false;
      }
      return true;
    };
    std::string problems;
    if (!ProcessEventsUntil([&] {
          return charts.Panel_Graf->isVisible() && charts.Charts().ShownSeparateCharts() == static_cast<int>(rows.size()) &&
                 chart_views::ShownChartsAreUpToDate(charts);
        })) {
      problems += "the separate charts did not show " + std::to_string(rows.size()) + " charts\n";
    }
    // The labels are written as the chart lays itself out, from the event loop.
    ProcessEventsUntil(labelsAsExpected);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::vector<std::string> shown = LeftAxisLabels(*charts.Chart[k]);
      if (shown == expected(k)) continue;
      problems += "Chart" + std::to_string(k + 1) + " (row " + std::to_string(rows[k]) + ") writes";
      for (const std::string& label : shown) problems += " \"" + label + "\"";
      problems += "\n";
    }
    for (const auto& f : chart_views::ChartsNotShownAsDrawn(charts)) problems += "screen " + f.widget + ": " + f.text + "\n";
    return problems;
  }

  // The window as the test's own pictures, as the window draws itself and, on an X server, as the
  // screen shows it, for people to look at.
  void SavePictures(const std::string& step) {
    const std::string name = "KOVIR_DIAGNOSTICS-chart-scales-" + CaseName() + "-" + step + "-" +
                             std::to_string(form1->width()) + "x" + std::to_string(form1->height());
    EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, name + ".png"));
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
      EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(*form1, name + "-screen.png"));
    }
  }

  kovir::testing::TempFolder home;
  // While the session runs, the program's presentation cycle ticks on its clock. It outlives the
  // window.
  SimulatedEcuSession session{home};
  std::vector<std::string> messages;
  std::unique_ptr<WindowWithProgram> form1;
};

class SeparateChartScales;

// A way to a view of the parameter panel that the user may take before the charts, and the way
// back to the separate charts from there.
struct WayToCharts {
  std::string name;
  const char* view;  // the object name of the view it shows
  std::function<void(SeparateChartScales&)> showView;
  std::function<void(SeparateChartScales&)> showCharts;
};
// A way reads as its name in a failing case's message.
void PrintTo(const WayToCharts& way, std::ostream* out) { *out << way.name; }

class SeparateChartScales : public ChartScalesWindow,
                            public ::testing::WithParamInterface<std::tuple<WayToCharts, QSize>> {
 public:
  // The session's first answer comes before any view is shown.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_TRUE(session.StartUntilFirstAnswer(*form1));
    TickChartedRows();
  }
  QSize Size() const override { return std::get<1>(GetParam()); }
  std::string CaseName() const override { return Way().name; }
  const WayToCharts& Way() const { return std::get<0>(GetParam()); }

  // The way's view, shown once the window has laid it out.
  void ShowTheWaysView() {
    Way().showView(*this);
    auto* view = form1->findChild<QWidget*>(QString::fromLatin1(Way().view));
    ASSERT_NE(view, nullptr) << Way().view;
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->isVisible(); })) << Way().view;
  }
};

void GraficKey(SeparateChartScales& t) { t.form1->parameterChoice_->Key_Grafic->click(); }
void GraficMenuKey(SeparateChartScales& t) { t.PressCtrl(Qt::Key_G); }

const std::vector<WayToCharts> WaysToCharts = {
    // "ПРОСМОТР ПАРАМЕТРОВ" (and "Чтение параметров") opens the parameters on the list.
    {"ParametersOpened", "Panel33", [](SeparateChartScales& t) { t.form1->modeMenu_->Key_ReadParametrsClick(); },
     GraficKey},
    {"ListKey", "Panel33", [](SeparateChartScales& t) { t.form1->parameterChoice_->Key_Spisok->click(); }, GraficKey},
    {"ValuesKey", "Panel37", [](SeparateChartScales& t) { t.form1->parameterChoice_->Key_Value->click(); }, GraficKey},
    {"MonitorKey", "Panel35", [](SeparateChartScales& t) { t.form1->parameterChoice_->Key_Monitor->click(); },
     GraficKey},
    {"AnalysisKey", "Panel36", [](SeparateChartScales& t) { t.form1->parameterChoice_->Key_Dopuski->click(); },
     GraficKey},
    {"MeasurementsKey", "Panel38", [](SeparateChartScales& t) { t.form1->parameterChoice_->Key_Izmer->click(); },
     GraficKey},
    // "Список" (Ctrl+L), "Значения" (Ctrl+V), "Монитор" (Ctrl+M), then "График" (Ctrl+G).
    {"ListMenu", "Panel33", [](SeparateChartScales& t) { t.PressCtrl(Qt::Key_L); }, GraficMenuKey},
    {"ValuesMenu", "Panel37", [](SeparateChartScales& t) { t.PressCtrl(Qt::Key_V); }, GraficMenuKey},
    {"MonitorMenu", "Panel35", [](SeparateChartScales& t) { t.PressCtrl(Qt::Key_M); }, GraficMenuKey},
    // The other chart modes, then "Отдельные графики".
    {"CommonChart", "Panel_Graf_One",
     [](SeparateChartScales& t) {
       t.form1->parameterChoice_->Key_Grafic->click();
       t.form1->chartsView_->RadioButton4->click();
     },
     [](SeparateChartScales& t) { t.form1->chartsView_->RadioButton3->click(); }},
    {"YOfX", "Panel_Graf_efx",
     [](SeparateChartScales& t) {
       t.form1->parameterChoice_->Key_Grafic->click();
       t.form1->chartsView_->RadioButton5->click();
     },
     [](SeparateChartScales& t) { t.form1->chartsView_->RadioButton3->click(); }},
};

// The user shows another view first and lets it run, then the separate charts: each writes its
// scale whole. Back on that view the first ticked row's tick is taken off, so that while the
// charts are hidden each of them takes another parameter (after the keys, chart 3 row 11's
// 0..1000 in place of row 10's 8..16): the charts show the new scales whole. A resize and the way
// back to the first size leave them whole.
TEST_P(SeparateChartScales, AreWholeWhicheverViewCameBeforeAfterAHiddenChangeAndAfterAResize) {
  ShowTheWaysView();
  RunTicks(6);
  Way().showCharts(*this);
  RunTicks(6);
  EXPECT_EQ(ScaleProblems(), "") << "after " << Way().name;
  SavePictures("first");

  ShowTheWaysView();
  RunTicks(3);
  const int first = FirstTickedRows(1).at(0);
  form1->parameterChoice_->CheckListBox1->item(first)->setCheckState(Qt::Unchecked);
  RunTicks(3);
  Way().showCharts(*this);
  RunTicks(6);
  EXPECT_EQ(ScaleProblems(), "") << "after " << Way().name << " and row " << first << "'s tick taken off there";
  SavePictures("changed");

  // The window is at least 1024 wide and 700 high.
  const QSize smaller(std::max(1024, Size().width() - 180), 700);
  form1->resize(smaller);
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == smaller; }));
  RunTicks(2);
  EXPECT_EQ(ScaleProblems(), "") << "smaller";
  form1->resize(Size());
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == Size(); }));
  RunTicks(2);
  EXPECT_EQ(ScaleProblems(), "") << "resized back";
  EXPECT_EQ(messages, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WaysAndWindowSizes, SeparateChartScales,
    ::testing::Combine(::testing::ValuesIn(WaysToCharts), ::testing::Values(QSize(1024, 768), QSize(1280, 800))),
    [](const ::testing::TestParamInfo<std::tuple<WayToCharts, QSize>>& info) {
      return std::get<0>(info.param).name + chart_views::WindowSizeName(std::get<1>(info.param));
    });

// A session whose ECU answers nothing: the charts have no point and no value to show, and their
// scales are whole all the same.
class SilentStartChartScales : public ChartScalesWindow, public ::testing::WithParamInterface<QSize> {
 public:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow()); }
  QSize Size() const override { return GetParam(); }
  // "FromTheFirstStart", without the size the picture's name ends in.
  std::string CaseName() const override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return "Silent" + name.substr(0, name.find('/'));
  }

  // The start button while the ECU is silent; the session's clock runs on for `ms`.
  void StartSilent(std::uint32_t ms) {
    session.FallSilent();
    form1->ToolButton3Click();
    session.AdvanceUntil([] { return false; }, ms);
  }
};

TEST_P(SilentStartChartScales, FromTheFirstStart) {
  StartSilent(1000);
  TickChartedRows();
  form1->parameterChoice_->Key_Grafic->click();
  session.AdvanceUntil([] { return false; }, 2000);
  EXPECT_EQ(ScaleProblems(), "");
  SavePictures("charts");
}

TEST_P(SilentStartChartScales, AfterARestartOnTheCharts) {
  ASSERT_TRUE(session.StartUntilFirstAnswer(*form1));
  TickChartedRows();
  RunTicks(4);
  form1->parameterChoice_->Key_Grafic->click();
  RunTicks(4);
  EXPECT_EQ(ScaleProblems(), "") << "answered";
  form1->ToolButton3Click();  // stop
  ASSERT_TRUE(session.AdvanceUntil([&] {
    return form1->Program().Engine().State().LinkActive == 0 && form1->SpeedButton2->isEnabled();
  }));
  StartSilent(2000);
  EXPECT_EQ(ScaleProblems(), "") << "silent";
  SavePictures("charts");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SilentStartChartScales, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::diagnostics

// A way and a window size read as such in a failing case's message.
void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }
