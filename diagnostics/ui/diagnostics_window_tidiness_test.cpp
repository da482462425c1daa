// Every text of the diagnostic program's main window is whole and apart from the others, in each
// view a mechanic reads results in, at 1024×768 and 1280×800, with long parameter names, long
// negative values and long limits.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/identification_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "diagnostics/ui/window_test_options.h"
#include "diagnostics/views/analysis_catalogue.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"
#include "testing/window_tidiness.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ProcessEventsUntil;
using kovir::testing::TextFinding;

// A name nearly as long as the data files hold (100 characters), different for every parameter.
std::string LongName(std::size_t row) {
  return std::to_string(row + 1) +
         ". Напряжение на датчике кислорода после нейтрализатора (ДК2) при прогретом двигателе, В";
}

// A negative value with a fraction; as sent it reads "-1234,5679" (a gauge writes "-1234,6").
float LongValue(std::size_t row) { return -1234.56789f - static_cast<float>(row) * 1.0009765625f; }

// Long limits with their signs ("-12345,678") for the analysis grid's limit columns; with them the
// captions keep about a third of the grid at 1024×768.
std::string LongLimits() {
  std::vector<kovir::testing::ToleranceLimit> limits;
  for (const char* key : {"UBAT", "TOG", "FREQ", "UOZ", "MAF", "KKDV"}) {
    limits.push_back({key, -12345.678L, 98765.432L});
  }
  return kovir::testing::ToleranceLimitFile(limits);
}

// One view of the window, and how the user opens it from the mode menu.
struct WindowView {
  std::string name;
  std::function<void()> show;
  std::function<QWidget*()> panel;
};

// Shows each view in turn, waits until it and its layouts are in place, and looks for cut,
// overlapping and faint texts. Each view is saved as "KOVIR_DIAGNOSTICS-tidy-<view>-<w>x<h>.png".
// Returns what was found, each finding once: empty when every text is whole, apart and readable.
std::string UnreadableTextsInEveryView(DiagnosticsWindow& window, const std::vector<WindowView>& views) {
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<TextFinding> cut;
  std::vector<TextFinding> overlapping;
  std::vector<TextFinding> faint;
  std::string problems;
  const auto keep = [&](const std::vector<TextFinding>& found, std::vector<TextFinding>& into) {
    for (const TextFinding& f : found) {
      if (seen.insert({f.widget, f.text}).second) into.push_back(f);
    }
  };
  for (const WindowView& view : views) {
    // Back to the mode menu, as the user goes from one mode to the next.
    if (!ProcessEventsUntil([&] {
          if (window.modeMenu_->isVisible()) return true;
          window.Key_ExitClick();
          return false;
        })) {
      problems += view.name + ": the mode menu did not come back\n";
    }
    view.show();
    QWidget* panel = view.panel();
    if (!ProcessEventsUntil([&] { return panel->isVisible(); })) problems += view.name + ": not shown\n";
    // The layouts the view's change asked for, done now rather than at some later turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    keep(kovir::testing::CutTexts(window), cut);
    keep(kovir::testing::OverlappingTexts(window), overlapping);
    keep(kovir::testing::FaintTexts(window), faint);
    const std::string snapshot = "KOVIR_DIAGNOSTICS-tidy-" + view.name + "-" + std::to_string(window.width()) +
                                 "x" + std::to_string(window.height()) + ".png";
    if (!kovir::testing::SaveSnapshot(window, snapshot)) problems += snapshot + " not saved\n";
  }
  for (const auto& [kind, found] : {std::pair{"cut", &cut}, {"overlapping", &overlapping}, {"faint", &faint}}) {
    if (found->empty()) continue;
    problems += std::to_string(found->size()) + " " + kind + " texts:\n" + kovir::testing::Describe(*found);
  }
  return problems;
}

// The January ECU with long names and long limits.
class LongNamesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home / "ini");
    // The January ECU (type 100, analysis and identification): one parameter per analysis code,
    // so that every statistic of the analysis grid is shown, then more to tick.
    std::vector<kovir::testing::ParameterFileRow> rows;
    std::size_t row = 0;
    for (std::string_view code : AnalysisSourceCodes) {
      rows.push_back(Parameter(row++, std::string(code)));
    }
    for (int more = 0; more < 6; ++more) rows.push_back(Parameter(row++, ""));
    home.Write("DATA_ECU/100.rec", kovir::testing::ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    home.Write("DATA_ECU/100.dop", LongLimits());
  }

  static kovir::testing::ParameterFileRow Parameter(std::size_t row, const std::string& code) {
    return {.name = LongName(row), .displayKind = 0, .code = code, .unit = "", .max = 0, .min = 0,
            .request = "2101"};
  }

  // The window at `size`, with the stored ECU type; with `startSession`, after the session's
  // first answer.
  std::unique_ptr<WindowWithProgram> OpenWindow(const QSize& size, bool startSession = true) {
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options);
    auto form = std::make_unique<WindowWithProgram>(std::move(options));
    if (startSession) {
      EXPECT_TRUE(session.StartUntilFirstAnswer(*form));
    }
    form->showNormal();
    form->resize(size);
    EXPECT_TRUE(ProcessEventsUntil([&] { return form->size() == size; })) << form->width() << "x" << form->height();
    return form;
  }

  // The one stand-in for the ECU's answers among the window tests: every parameter a long
  // negative value with a fraction, written into the program's rows as a decoder leaves them.
  // The views checked here together need the January ECU (the analysis and identification views
  // are its type's), and no answer of it carries such values: its block 01 decodes nothing below
  // -63,5 and nothing with four decimals; a user-defined ECU's formula file could, but its type
  // has no analysis view.
  static void StandInLongValuesNoJanuaryAnswerCarries(const DiagnosticsWindow& form) {
    auto& params = const_cast<ParamTable&>(form.Program().Selection().params);
    for (std::size_t r = 0; r < static_cast<std::size_t>(form.Program().Selection().paramCount); ++r) {
      params[r].value = LongValue(r);
      params[r].received = true;  // as an answer leaves it
      params[r].read = true;
    }
  }
  // Every parameter a long negative value; the presentation cycle shows them in the view that is
  // open.
  static void ShowLongValues(DiagnosticsWindow& form) {
    StandInLongValuesNoJanuaryAnswerCarries(form);
    for (int tick = 0; tick < 3; ++tick) form.Timer4Timer();
  }

  kovir::testing::TempFolder home;
  // The session's first answer comes before any view is shown; its clock then stands still, so
  // that only the test's own ticks reach the views.
  SimulatedEcuSession session{home};
  std::vector<std::string> messages;
};

class DiagnosticsTidiness : public LongNamesWindow, public ::testing::WithParamInterface<QSize> {
 protected:
  std::unique_ptr<WindowWithProgram> OpenWindow(bool startSession = true) {
    return LongNamesWindow::OpenWindow(GetParam(), startSession);
  }
};

TEST_P(DiagnosticsTidiness, NoTextIsCutAndNoTwoTextsOverlap) {
  const std::unique_ptr<WindowWithProgram> form1 = OpenWindow();
  DiagnosticsWindow& form = *form1;
  ASSERT_GE(form.Program().Selection().paramCount, 28);
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<WindowView> views{
      {"mode-menu", [] {}, [&] { return static_cast<QWidget*>(form.modeMenu_); }},
      {"trouble-codes",
       [&] {
         form.modeMenu_->Key_ReadErrorsClick();
         std::vector<std::string> codes;
         for (int n = 0; n < 6; ++n) codes.push_back("P0130 " + LongName(static_cast<std::size_t>(n)));
         form.troubleCodes_->ShowCodes(codes);
       },
       [&] { return static_cast<QWidget*>(form.troubleCodes_); }},
      {"identification",
       [&] {
         form.modeMenu_->Key_ReadIdentificatorClick();
         std::array<std::string, 8> identification;
         for (std::size_t n = 0; n < identification.size(); ++n) identification[n] = "-1234567890,12345 " + LongName(n);
         form.identification_->ShowIdentification(identification);
       },
       [&] { return static_cast<QWidget*>(form.identification_); }},
      {"list",
       [&] {
         form.modeMenu_->Key_ReadParametrsClick();
         ShowLongValues(form);
       },
       [&] { return static_cast<QWidget*>(form.listView_); }},
      {"big-values",
       [&] {
         form.modeMenu_->Key_ReadParametrsClick();
         form.parameterChoice_->Key_ValueClick();
         ShowLongValues(form);
       },
       [&] { return static_cast<QWidget*>(form.bigValuesView_); }},
      {"measurements",
       [&] {
         form.modeMenu_->Key_ReadParametrsClick();
         form.parameterChoice_->Key_IzmerClick();
         for (std::size_t n = 0; n < form.measurementsView_->CBB_Izmer.size(); ++n) {
           form.measurementsView_->CBB_Izmer[n]->setCurrentIndex(static_cast<int>(n) + 1);
           form.measurementsView_->Izmer_EDITA[n]->setText(QStringLiteral("-98765,4321098765"));
           form.measurementsView_->Izmer_EDITB[n]->setText(QStringLiteral("-1234,56789012345"));
         }
         ShowLongValues(form);
       },
       [&] { return static_cast<QWidget*>(form.measurementsView_); }},
      {"analysis",
       [&] {
         form.modeMenu_->Key_ReadParametrsClick();
         form.parameterChoice_->Key_DopuskiClick();
         ShowLongValues(form);
       },
       [&] { return static_cast<QWidget*>(form.analysisView_); }},
  };
  const std::string problems = UnreadableTextsInEveryView(form, views);
  EXPECT_TRUE(problems.empty()) << problems;
}

// The body unit 143: both its editors before an option is chosen, then an option of each kind with
// its own editor, and the reset keys.
TEST_P(DiagnosticsTidiness, ConfigurationPanelIsWholeBeforeAndAfterAnOptionIsChosen) {
  std::vector<kovir::testing::ParameterFileRow> rows;
  for (std::size_t row = 0; row < 4; ++row) rows.push_back(Parameter(row, ""));
  home.Write("DATA_ECU/143.rec", kovir::testing::ParameterFile(rows));
  home.Write("DATA_ECU/143.err", "0100 A\r\n");
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_BLOK=143\r\n");
  const std::unique_ptr<WindowWithProgram> form1 = OpenWindow(false);  // nothing to tick
  DiagnosticsWindow& form = *form1;
  ConfigurationPanel& panel = *form.configuration_;
  const auto choose = [&](int option) {
    form.modeMenu_->Key_DopModeClick();
    panel.ComboBox3->setCurrentIndex(option);
    emit panel.ComboBox3->activated(option);
  };
  const auto shown = [&] { return static_cast<QWidget*>(&panel); };
  const std::vector<WindowView> views{
      {"configuration", [&] { form.modeMenu_->Key_DopModeClick(); }, shown},
      {"configuration-on-off", [&] { choose(0); }, shown},
      {"configuration-value",
       [&] {
         choose(5);
         panel.Edit1->setText(QStringLiteral("-98765,4321098765"));
       },
       shown},
  };
  const std::string problems = UnreadableTextsInEveryView(form, views);
  EXPECT_TRUE(problems.empty()) << problems;
}

// The list grid at the smallest size: values as sent whole, names that do not
// fit whole in their hints.
TEST_F(LongNamesWindow, ListShowsLongValuesWholeAndLongNamesAsHints) {
  const std::unique_ptr<WindowWithProgram> form = OpenWindow(QSize(1024, 768));
  form->modeMenu_->Key_ReadParametrsClick();
  ShowLongValues(*form);
  const QTableWidget* grid = form->listView_->StringGrid1;
  ASSERT_TRUE(ProcessEventsUntil([&] { return grid->isVisible(); }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "-1234,5679");
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*form->listView_)), "");
  EXPECT_GE(grid->columnWidth(1), 100);
  EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width())
      << "the names take what the values leave";
  EXPECT_EQ(grid->item(1, 0)->toolTip().toStdString(), LongName(0));
  EXPECT_TRUE(grid->item(0, 0)->toolTip().isEmpty()) << "a name that fits needs no hint";
}

// Pointing at a parameter of the choice list shows its whole name, which the narrow column cuts.
TEST_F(LongNamesWindow, PointingAtAParameterShowsItsName) {
  const std::unique_ptr<WindowWithProgram> form = OpenWindow(QSize(1024, 768));
  form->modeMenu_->Key_ReadParametrsClick();
  QListWidget* list = form->parameterChoice_->CheckListBox1;
  ASSERT_TRUE(ProcessEventsUntil([&] { return list->isVisible(); }));
  for (const int row : {0, 2}) {
    const QPoint point = list->visualItemRect(list->item(row)).center();
    QHelpEvent pointing(QEvent::ToolTip, point, list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(list->viewport(), &pointing);
    EXPECT_EQ(QToolTip::text().toStdString(), LongName(static_cast<std::size_t>(row)));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DiagnosticsTidiness, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::diagnostics
