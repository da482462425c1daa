// Every text of the session analyser's window is whole and apart from the others, in every view
// and on every result page, at 1024×768 and 1280×800, with long names and long negative values.

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "session_analyser/akd_test_file.h"
#include "session_analyser/ui/session_analyser_window.h"
#include "chart_views/ui/analyser_window_checks.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

using Window = kovir::session_analyser::SessionAnalyserWindow;

using kovir::testing::ProcessEventsUntil;

// 40 samples, engine speed 800 + 50 s (the X of the Y=F(x) views); every other parameter, the
// longest-named ones among them, a negative value of 15 significant digits that changes each sample.
testing::AkdFile LongValueSamples() {
  testing::AkdFile file;
  for (int s = 0; s < 40; ++s) {
    const auto longValue = [s](int k) { return -98765.4321098765L - s * 1.23456789012L - k; };
    file.Sample({{"TOG", longValue(0)},
                 {"UBAT", longValue(1)},
                 {"FREQ", 800.0L + 50 * s},
                 {"UOZ", longValue(2)},
                 {"DLIV", longValue(3)},
                 {"DROS", longValue(4)},
                 {"UDK2", longValue(5)},
                 {"GFREQHH", longValue(6)},
                 {"UOZDET", longValue(7)},
                 {"ALLTIME", s / 4.0L},
                 {"PRIZHH", s % 2 == 0 ? 1 : 0}});
  }
  return file;
}

class SessionAnalyserTidiness : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    options.programFolder = folder.Path();
    const std::string file = LongValueSamples().Write(folder.Path() / "long.akd").string();
    options.openDialog = [file](QWidget*) { return file; };
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    form1 = std::make_unique<Window>(options);
    form1->showNormal();
    form1->resize(GetParam());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == GetParam(); }));
    form1->Button1Click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->AxisSync().PendingAxisSync() == 0; }));
    ASSERT_TRUE(messages.empty()) << messages.front();
    // Results on every page: a record range, one record's values, a value range and one value.
    form1->MarkAnalysisStart(10);
    form1->MarkAnalysisEnd(30);
    form1->AnalyseMarkedRecords();
    form1->ShowRecordValues(21);
    form1->ValueMarkAt(2, true, 1000);
    form1->ValueMarkAt(2, false, 2000);
    form1->ProcessValueRange(2);
    form1->ProcessValue(2, 1200);
    // One of the longest names as the X of both Y=F(x) views: the bottom axes' titles.
    form1->YOfX().ComboBox8->setCurrentIndex(9);
    form1->Extended().ComboBox15->setCurrentIndex(9);
  }

  kovir::testing::TempFolder folder;
  std::vector<std::string> messages;
  SessionAnalyserWindowOptions options;
  std::unique_ptr<Window> form1;
};

TEST_P(SessionAnalyserTidiness, NoTextIsCutAndNoTwoTextsOverlap) {
  const std::vector<chart_views::ViewToShow> views{
      {"six-lines", [&] { form1->SpeedButton3Click(); }},
      {"yofx", [&] { form1->SpeedButton4Click(); }},
      {"extended", [&] { form1->SpeedButton5Click(); }}};
  EXPECT_EQ(chart_views::UnreadableTextsInEveryViewAndPage(*form1, *form1->PageControl1, views,
                                                           "Vorodev_KOVIRDiag-tidy-"),
            "");
}

// Right after loading, before any page changes: the whole-file statistics are whole too.
TEST_P(SessionAnalyserTidiness, TheFirstPageIsWholeRightAfterLoading) {
  auto fresh = std::make_unique<Window>(options);
  fresh->showNormal();
  fresh->resize(GetParam());
  ASSERT_TRUE(ProcessEventsUntil([&] { return fresh->size() == GetParam(); }));
  fresh->Button1Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart_views::ShownChartsAreUpToDate(*fresh); }));
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*fresh)), "");
}

// On a screen of this size the window opens inside it and its texts are whole once a file is
// loaded.
TEST_P(SessionAnalyserTidiness, TheWindowOpensInsideTheScreen) {
  auto fresh = std::make_unique<Window>(options);
  chart_views::ExpectWindowOpensInsideTheScreen(*fresh, GetParam(), [&] { fresh->Button1Click(); });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SessionAnalyserTidiness, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::session_analyser
