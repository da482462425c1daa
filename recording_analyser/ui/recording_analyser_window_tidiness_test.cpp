// Every text of the recording analyser's window is whole and apart from the others, in every view
// and on every result page, at 1024×768 and 1280×800, with long names and long negative values.

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "chart_views/ui/extended_panel.h"
#include "recording_analyser/ui/offset_panel.h"
#include "chart_views/ui/six_line_panel.h"
#include "recording_analyser/ui/recording_analyser_window.h"
#include "chart_views/ui/y_of_x_panel.h"
#include "recording_analyser/views_test_data.h"
#include "chart_views/ui/analyser_window_checks.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using Window = kovir::recording_analyser::RecordingAnalyserWindow;

using kovir::testing::ProcessEventsUntil;

// 60 records of the diagnostic program for an ECU type whose captions are among the longest the
// caption tables hold (column 12's is cut off at 100 characters); every parameter a negative value
// of 15 significant digits that changes each record.
std::string LongValueRecording() {
  std::vector<testing::SampleValues> rows;
  for (int sample = 0; sample < 60; ++sample) {
    testing::SampleValues row{static_cast<long double>(sample)};
    for (int column = 1; column <= 12; ++column) row.push_back(-98765.4321098765L - sample * 1.23456789012L - column);
    rows.push_back(row);
  }
  return testing::KdRecording(rows, 120);
}

class RecordingAnalyserTidiness : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    options.programFolder = home.Path();
    const std::string file = home.Write("long.apm", LongValueRecording()).string();
    options.openDialog = [file](QWidget*) { return file; };
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    options.popupBottomAxisValue = [this](chart_views::ChartView&) { return pointerX; };
    form1 = std::make_unique<Window>(options);
    form1->showNormal();
    form1->resize(GetParam());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == GetParam(); }));
    form1->SpeedButton1->click();
    ASSERT_TRUE(messages.empty()) << messages.front();
    FillEveryPage();
  }

  // Results on every page: a record range, one record's values, a value range, one value and the
  // offset analysis; the loader filled the whole-recording statistics and the report.
  void FillEveryPage() {
    pointerX = 10;
    form1->Chart1Menu().N1->trigger();
    pointerX = 40;
    form1->Chart1Menu().N2->trigger();
    form1->Chart1Menu().N3->trigger();
    pointerX = 21;
    form1->Chart1Menu().N4Click();
    form1->SpeedButton4->click();
    form1->Chart2Menu().ValueMarkAt(true, 12);
    form1->Chart2Menu().ValueMarkAt(false, 30);
    form1->Chart2Menu().ProcessingItem->trigger();
    form1->Chart2Menu().ValueStatisticsAt(20);
    form1->SpeedButton7->click();
    form1->Offset().N27Click();
    // The longest caption as the X of both Y=F(x) views: the bottom axes' titles.
    form1->YOfX().ComboBox8->setCurrentIndex(12);
    form1->Extended().ComboBox15->setCurrentIndex(12);
  }

  kovir::testing::TempFolder home;
  std::vector<std::string> messages;
  double pointerX = 0;
  RecordingAnalyserWindowOptions options;
  std::unique_ptr<Window> form1;
};

TEST_P(RecordingAnalyserTidiness, NoTextIsCutAndNoTwoTextsOverlap) {
  const std::vector<chart_views::ViewToShow> views{
      {"six-lines", [&] { form1->SpeedButton3->click(); }},
      {"yofx", [&] { form1->SpeedButton4->click(); }},
      {"extended", [&] { form1->SpeedButton5->click(); }},
      {"offset", [&] { form1->SpeedButton7->click(); }}};
  EXPECT_EQ(chart_views::UnreadableTextsInEveryViewAndPage(*form1, *form1->PageControl1, views,
                                                           "Vorodev_PLNMiniRec-tidy-"),
            "");
}

// Right after loading, before any page changes: the whole-file statistics are whole too.
TEST_P(RecordingAnalyserTidiness, TheFirstPageIsWholeRightAfterLoading) {
  auto fresh = std::make_unique<Window>(options);
  fresh->showNormal();
  fresh->resize(GetParam());
  ASSERT_TRUE(ProcessEventsUntil([&] { return fresh->size() == GetParam(); }));
  fresh->SpeedButton1->click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return chart_views::ShownChartsAreUpToDate(*fresh); }));
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*fresh)), "");
}

// On a screen of this size the window opens inside it and its texts are whole once a file is
// loaded.
TEST_P(RecordingAnalyserTidiness, TheWindowOpensInsideTheScreen) {
  auto fresh = std::make_unique<Window>(options);
  chart_views::ExpectWindowOpensInsideTheScreen(*fresh, GetParam(), [&] { fresh->SpeedButton1->click(); });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RecordingAnalyserTidiness, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::recording_analyser
