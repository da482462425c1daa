// What the status bar tells of a running recording, as a user meets it in the main window with a
// session of the simulated ECU: "Запись" while samples come; after "АНАЛИЗ" with an analysis
// table that binds no row of the type (so nothing recorded is polled), on the analysis and back
// on the list, the reason within 3 s of the samples stopping, whole; "Запись" again once the
// parameters are polled again; on the trouble-code screen the reason at once. Run offscreen and
// on a real X server, where the fonts and the screen's pixels are a user's.

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "diagnostics/program/diagnostic_program.h"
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

using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ProcessEventsUntil;

constexpr int RowCount = 88;
// The rows the user records: the coolant and the engine speed of block 01.
const std::vector<int> RecordedRows = {0, 3};
// The time the status bar may take to tell that no sample comes.
constexpr std::uint32_t ToldWithinMs = 3000;

// The main window on type 100, whose rows all carry codes that no row of the analysis table
// carries ("Z0".."Z87"), so that "АНАЛИЗ" ticks none of them; a session of the simulated ECU
// whose block 01 answers every request. The window fills the screen, as on a mechanic's laptop
// with no window manager placing it.
class RecordingStatusWindow : public ::testing::Test {
 public:
  virtual QSize Size() const = 0;
  virtual std::string CaseName() const = 0;

  void OpenWindow() {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    for (int r = 0; r < RowCount; ++r) {
      rows.push_back({.name = "P" + std::to_string(r), .displayKind = 0, .code = "Z" + std::to_string(r),
                      .unit = "", .max = 100, .min = 0, .request = "2101"});
    }
    home.Write("DATA_ECU/100.rec", ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options, SimulatedEcuSession::ViewTimers::SessionClock);
    form1 = std::make_unique<WindowWithProgram>(std::move(options));
    ASSERT_TRUE(ShowActiveAtSize(*form1, Size()));
    ASSERT_TRUE(form1->Program().Selection().profile.analysisCapable);
  }

  // The session's first answer, the parameters with the recorded rows ticked by hand (stored for
  // the type), and a recording started from the menu that has taken samples.
  void StartRecordingOnTheList() {
    ASSERT_TRUE(session.StartUntilFirstAnswer(*form1));
    form1->modeMenu_->Key_ReadParametrs->click();
    form1->parameterChoice_->Key_UnSelectAll->click();
    for (int row : RecordedRows) form1->parameterChoice_->CheckListBox1->item(row)->setCheckState(Qt::Checked);
    ASSERT_TRUE(session.UntilRowsRead(*form1));
    StartRecording();
    ASSERT_TRUE(session.AdvanceUntil([&] { return Samples() >= 2; }));
    EXPECT_EQ(Status(), "Запись");
  }

  // "Начать запись", as the user picks it in the "Запись параметров" menu.
  void StartRecording() {
    QAction* start = MenuItem("Запись параметров", "Начать запись");
    ASSERT_NE(start, nullptr);
    start->trigger();
    ASSERT_TRUE(form1->Program().Recorder().Recording().RecordingActive);
  }

  QAction* MenuItem(const std::string& menuTitle, const std::string& item) const {
    for (QAction* menuAction : form1->menuBar()->actions()) {
      if (menuAction->menu() == nullptr || menuAction->text().toStdString() != menuTitle) continue;
      for (QAction* action : menuAction->menu()->actions()) {
        if (action->text().toStdString() == item) return action;
      }
    }
    return nullptr;
  }
  void TriggerMenuItem(const std::string& menuTitle, const std::string& item) {
    QAction* action = MenuItem(menuTitle, item);
    ASSERT_NE(action, nullptr) << menuTitle << " / " << item;
    action->trigger();
  }
  void PressCtrl(Qt::Key key) { QTest::keyClick(form1.get(), key, Qt::ControlModifier); }

  std::int64_t Samples() const { return form1->Program().Recorder().Recording().RecordSampleCount; }
  std::string Status() const { return form1->StatusPanel3->text().toStdString(); }

  // The view's panel (by its object name), shown once the window has laid it out.
  void UntilShown(const char* view) {
    auto* panel = form1->findChild<QWidget*>(QString::fromLatin1(view));
    ASSERT_NE(panel, nullptr) << view;
    ASSERT_TRUE(ProcessEventsUntil([&] { return panel->isVisible(); })) << view;
  }

  // What keeps the user from reading `text` whole in the status bar's recording panel once the
  // status bar has laid out its panels (the events run, the session's clock stands still):
  // another text, a text wider than the panel's room by its own font's measure, a panel cut by
  // the status bar, the window or the screen, or a window that grew past its screen to hold it.
  // Empty when all is well.
  std::string NotWhole(const std::string& text) const {
    ProcessEventsUntil([&] { return ProblemsNow(text).empty(); });
    return ProblemsNow(text);
  }
  std::string ProblemsNow(const std::string& text) const {
    const QLabel& panel = *form1->StatusPanel3;
    std::string problems;
    if (panel.text().toStdString() != text) problems += "shows \"" + panel.text().toStdString() + "\"\n";
    if (!panel.isVisible()) problems += "the panel is not shown\n";
    if (panel.wordWrap()) problems += "the panel wraps its text\n";
    const int needed = QFontMetrics(panel.font()).horizontalAdvance(panel.text());
    const QRect room = panel.contentsRect().adjusted(panel.margin(), 0, -panel.margin(), 0);
    const int indent = panel.indent() > 0 ? panel.indent() : 0;
    if (needed > room.width() - indent) {
      problems += "the text needs " + std::to_string(needed) + " px, the panel has " +
                  std::to_string(room.width() - indent) + "\n";
    }
    if (panel.visibleRegion() != QRegion(panel.rect())) problems += "the panel is partly hidden\n";
    const QRect inBar(panel.mapTo(form1->statusBar(), QPoint(0, 0)), panel.size());
    if (!form1->statusBar()->rect().contains(inBar)) problems += "the panel reaches past the status bar\n";
    const QRect inWindow(panel.mapTo(form1.get(), QPoint(0, 0)), panel.size());
    if (!form1->rect().contains(inWindow)) problems += "the panel reaches past the window\n";
    if (form1->size() != Size()) {
      problems += "the window is " + std::to_string(form1->width()) + "x" + std::to_string(form1->height()) + "\n";
    }
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && form1->screen() != nullptr) {
      const QRect onScreen(panel.mapToGlobal(QPoint(0, 0)), panel.size());
      if (!form1->screen()->geometry().contains(onScreen)) problems += "the panel reaches past the screen\n";
    }
    return problems;
  }

  // The session's clock moves on until the status bar shows `text`, at most `limitMs`.
  bool UntilStatus(const std::string& text, std::uint32_t limitMs) {
    return session.AdvanceUntil([&] { return Status() == text; }, limitMs);
  }
  // The session's clock moves on for `ms` while no sample comes: fails at the first sample or the
  // first other text in the status bar.
  void HoldsWithoutSample(const std::string& text, std::uint32_t ms) {
    const std::int64_t before = Samples();
    std::string shown = text;
    session.AdvanceUntil([&] {
      shown = Status();
      return shown != text || Samples() != before;
    }, ms);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(Samples(), before) << "a sample while nothing is polled";
  }

  // The window as the test's own pictures, as the window draws itself and, on an X server, as
  // the screen shows it, for people to look at.
  void SavePictures(const std::string& step) {
    const std::string name = "KOVIR_DIAGNOSTICS-recording-status-" + CaseName() + "-" + step + "-" +
                             std::to_string(form1->width()) + "x" + std::to_string(form1->height());
    EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, name + ".png"));
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
      EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(*form1, name + "-screen.png"));
    }
  }

  kovir::testing::TempFolder home;
  SimulatedEcuSession session{home};  // outlives the window
  std::vector<std::string> messages;
  std::unique_ptr<WindowWithProgram> form1;
};

// A way back from "АНАЛИЗ" to "СПИСОК", and the way to the parameters again ("ПРОСМОТР
// ПАРАМЕТРОВ" or its menu item, which take the stored ticks back) after it.
struct WayBack {
  std::string name;
  std::function<void(RecordingStatusWindow&)> toList;
  std::function<void(RecordingStatusWindow&)> toParameters;
};
void PrintTo(const WayBack& way, std::ostream* out) { *out << way.name; }

void ParametersKey(RecordingStatusWindow& t) {
  t.form1->Key_Exit->click();
  t.form1->modeMenu_->Key_ReadParametrs->click();
}
void ParametersMenuItem(RecordingStatusWindow& t) { t.TriggerMenuItem("Диагностика", "Чтение параметров"); }

const std::vector<WayBack> WaysBack = {
    {"ListKey", [](RecordingStatusWindow& t) { t.form1->parameterChoice_->Key_Spisok->click(); }, ParametersKey},
    {"ListMenuItem", [](RecordingStatusWindow& t) { t.TriggerMenuItem("Диагностика", "Список"); },
     ParametersMenuItem},
    {"CtrlL", [](RecordingStatusWindow& t) { t.PressCtrl(Qt::Key_L); }, ParametersKey},
};

class RecordingThroughAnalysis : public RecordingStatusWindow,
                                 public ::testing::WithParamInterface<std::tuple<WayBack, QSize>> {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(StartRecordingOnTheList());
  }
  QSize Size() const override { return std::get<1>(GetParam()); }
  std::string CaseName() const override { return Way().name; }
  const WayBack& Way() const { return std::get<0>(GetParam()); }

  // "АНАЛИЗ": it ticks the analysed rows, here none.
  void OpenAnalysis() {
    form1->parameterChoice_->Key_Dopuski->click();
    ASSERT_NO_FATAL_FAILURE(UntilShown("Panel36"));
  }
  void BackToList() {
    Way().toList(*this);
    ASSERT_NO_FATAL_FAILURE(UntilShown("Panel33"));
  }
  // The way to the parameters: their ticks come back, the samples resume and "Запись" with them.
  void ParametersAgain() {
    Way().toParameters(*this);
    ASSERT_NO_FATAL_FAILURE(UntilShown("Panel33"));
    const std::int64_t before = Samples();
    ASSERT_TRUE(session.AdvanceUntil([&] { return Samples() > before + 1 && Status() == "Запись"; }))
        << "samples " << Samples() - before << ", status \"" << Status() << "\"";
    EXPECT_EQ(NotWhole("Запись"), "");
  }
};

// "АНАЛИЗ", straight back to "СПИСОК": the list shows the reason within 3 s of the samples
// stopping, whole, and holds it while no sample comes; then the parameters again: "Запись".
// "АНАЛИЗ" once more and the reason awaited there, then "СПИСОК": the reason stays.
TEST_P(RecordingThroughAnalysis, StatusBarSaysWhyNoSampleComesWholeAndRecordingWhenSamplesResume) {
  std::uint32_t stoppedAtMs = session.NowMs();
  ASSERT_NO_FATAL_FAILURE(OpenAnalysis());
  ASSERT_NO_FATAL_FAILURE(BackToList());
  const std::uint32_t spent = session.NowMs() - stoppedAtMs;
  ASSERT_LT(spent, ToldWithinMs);
  ASSERT_TRUE(UntilStatus(RecordingNotPolledStatusText, ToldWithinMs - spent)) << "shows \"" << Status() << "\"";
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "on the list";
  HoldsWithoutSample(RecordingNotPolledStatusText, 3000);
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "on the list, 3 s later";
  SavePictures("list");
  ASSERT_NO_FATAL_FAILURE(ParametersAgain());

  stoppedAtMs = session.NowMs();
  ASSERT_NO_FATAL_FAILURE(OpenAnalysis());
  ASSERT_TRUE(UntilStatus(RecordingNotPolledStatusText, ToldWithinMs - (session.NowMs() - stoppedAtMs)))
      << "shows \"" << Status() << "\"";
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "on the analysis";
  ASSERT_NO_FATAL_FAILURE(BackToList());
  HoldsWithoutSample(RecordingNotPolledStatusText, 3000);
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "back on the list";
  ASSERT_NO_FATAL_FAILURE(ParametersAgain());

  EXPECT_TRUE(form1->Program().Recorder().Recording().RecordingActive);
  EXPECT_EQ(messages, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WaysAndWindowSizes, RecordingThroughAnalysis,
    ::testing::Combine(::testing::ValuesIn(WaysBack), ::testing::Values(QSize(1024, 768), QSize(1280, 800))),
    [](const ::testing::TestParamInfo<std::tuple<WayBack, QSize>>& info) {
      return std::get<0>(info.param).name + chart_views::WindowSizeName(std::get<1>(info.param));
    });

// A way to the trouble-code screen, which polls no parameter.
struct WayToCodes {
  std::string name;
  std::function<void(RecordingStatusWindow&)> toCodes;
  std::function<void(RecordingStatusWindow&)> toParameters;
};
void PrintTo(const WayToCodes& way, std::ostream* out) { *out << way.name; }

const std::vector<WayToCodes> WaysToCodes = {
    {"ReadErrorsKey",
     [](RecordingStatusWindow& t) {
       t.form1->Key_Exit->click();
       t.form1->modeMenu_->Key_ReadErrors->click();
     },
     ParametersKey},
    {"ReadErrorsMenuItem", [](RecordingStatusWindow& t) { t.TriggerMenuItem("Диагностика", "Чтение ошибок"); },
     ParametersMenuItem},
};

class RecordingOnTheTroubleCodes : public RecordingStatusWindow,
                                   public ::testing::WithParamInterface<std::tuple<WayToCodes, QSize>> {
 public:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow()); }
  QSize Size() const override { return std::get<1>(GetParam()); }
  std::string CaseName() const override { return Way().name; }
  const WayToCodes& Way() const { return std::get<0>(GetParam()); }
};

// "Начать запись" on the trouble-code screen: the reason at once (the session's clock stands
// still), whole, and held while no sample comes; the parameters again: "Запись".
TEST_P(RecordingOnTheTroubleCodes, StartSaysAtOnceThatNothingIsRecordedThere) {
  ASSERT_TRUE(session.StartUntilFirstAnswer(*form1));
  form1->modeMenu_->Key_ReadParametrs->click();
  form1->parameterChoice_->Key_UnSelectAll->click();
  for (int row : RecordedRows) form1->parameterChoice_->CheckListBox1->item(row)->setCheckState(Qt::Checked);
  ASSERT_TRUE(session.UntilRowsRead(*form1));
  Way().toCodes(*this);
  ASSERT_NO_FATAL_FAILURE(UntilShown("Panel4"));
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  const std::uint32_t startedAtMs = session.NowMs();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Status() == RecordingNotPolledStatusText; }))
      << "shows \"" << Status() << "\"";
  EXPECT_EQ(session.NowMs(), startedAtMs);
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "at the start";
  HoldsWithoutSample(RecordingNotPolledStatusText, 3000);
  EXPECT_EQ(NotWhole(RecordingNotPolledStatusText), "") << "3 s later";
  SavePictures("codes");

  Way().toParameters(*this);
  ASSERT_NO_FATAL_FAILURE(UntilShown("Panel33"));
  ASSERT_TRUE(session.AdvanceUntil([&] { return Samples() > 1 && Status() == "Запись"; }))
      << "samples " << Samples() << ", status \"" << Status() << "\"";
  EXPECT_EQ(NotWhole("Запись"), "");
  EXPECT_EQ(messages, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WaysAndWindowSizes, RecordingOnTheTroubleCodes,
    ::testing::Combine(::testing::ValuesIn(WaysToCodes), ::testing::Values(QSize(1024, 768), QSize(1280, 800))),
    [](const ::testing::TestParamInfo<std::tuple<WayToCodes, QSize>>& info) {
      return std::get<0>(info.param).name + chart_views::WindowSizeName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace kovir::diagnostics
