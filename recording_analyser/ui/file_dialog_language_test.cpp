// The open dialog as the program shows it: Qt's own dialog with its texts in Russian.
#include <gtest/gtest.h>

#include "chart_views/ui/analyser_window_checks.h"
#include "recording_analyser/ui/recording_analyser_window.h"

namespace kovir::recording_analyser {
namespace {

TEST(RecordingAnalyserFileDialog, TheOpenDialogTellsNoEnglishWord) {
  chart_views::ExpectOpenDialogTellsNoEnglishWord<kovir::recording_analyser::RecordingAnalyserWindow,
                                                  RecordingAnalyserWindowOptions>(
      OpenDialog1Filter, &kovir::recording_analyser::RecordingAnalyserWindow::Button1Click);
}

}  // namespace
}  // namespace kovir::recording_analyser
