// Every text of the session analyser's window is whole and apart from the others, in every view
// and on every result page, at 1024×768 and 1280×800, with long names and long negative values.

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "session_analyser/akd_test_file.h"
#include "session_analyser/ui/tform1.h"
#include "platform/qt/screen_fit.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"

namespace kovir::session_analyser {
namespace {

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
    form1 = std::make_unique<TForm1>(options);
    form1->showNormal();
    form1->resize(GetParam());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == GetParam(); }));
    form1->Button1Click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->AxisSync().PendingAxisSync() == 0; }));
    ASSERT_TRUE(messages.empty()) << messages.front();
    // Results on every page: a record range, one record's values, a value range and one value.
    form1->N1Click(10);
    form1->N2Click(30);
    form1->N3Click();
    form1->N4Click(21);
    form1->N5Click(1000);
    form1->N6Click(2000);
    form1->N7Click();
    form1->N8Click(1200);
    // One of the longest names as the X of both Y=F(x) views: the bottom axes' titles.
    form1->ComboBox[7]->setCurrentIndex(9);
    form1->ComboBox[14]->setCurrentIndex(9);
  }

  kovir::testing::TempFolder folder;
  std::vector<std::string> messages;
  TForm1Options options;
  std::unique_ptr<TForm1> form1;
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
  auto fresh = std::make_unique<TForm1>(options);
  fresh->showNormal();
  fresh->resize(GetParam());
  ASSERT_TRUE(ProcessEventsUntil([&] { return fresh->size() == GetParam(); }));
  fresh->Button1Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart_views::ShownChartsAreUpToDate(*fresh); }));
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*fresh)), "");
}

// On a screen of this size the window opens inside it, its frame included, with its own size
// where the screen is larger, and its texts whole once a file is loaded.
TEST_P(SessionAnalyserTidiness, TheWindowOpensInsideTheScreen) {
  auto fresh = std::make_unique<TForm1>(options);
  const QSize ownSize = fresh->size();
  // The offscreen screen is smaller than the window; shown first, the window takes its own size
  // back and is fitted into the screen of the test's size.
  fresh->showNormal();
  fresh->resize(ownSize);
  ASSERT_TRUE(ProcessEventsUntil([&] { return fresh->size() == ownSize; }));
  const QRect screen(QPoint(0, 0), GetParam());
  FitIntoScreen(*fresh, screen);
  ASSERT_TRUE(ProcessEventsUntil([&] { return screen.contains(fresh->frameGeometry()); }))
      << fresh->frameGeometry().width() << "x" << fresh->frameGeometry().height();
  if (GetParam().width() >= 1280) EXPECT_EQ(fresh->width(), ownSize.width());
  fresh->Button1Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart_views::ShownChartsAreUpToDate(*fresh); }));
  // The layout settles after the load's texts arrive.
  ProcessEventsUntil([&] { return kovir::testing::CutTexts(*fresh).empty(); });
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*fresh)), "");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SessionAnalyserTidiness, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::session_analyser
