// The open dialog as the program shows it: Qt's own dialog with its texts in Russian.
#include <gtest/gtest.h>

#include "chart_views/ui/analyser_window_checks.h"
#include "session_analyser/ui/session_analyser_window.h"

namespace kovir::session_analyser {
namespace {

TEST(SessionAnalyserFileDialog, TheOpenDialogTellsNoEnglishWord) {
  chart_views::ExpectOpenDialogTellsNoEnglishWord<kovir::session_analyser::SessionAnalyserWindow,
                                                  SessionAnalyserWindowOptions>(
      OpenDialog1Filter, &kovir::session_analyser::SessionAnalyserWindow::Button1Click);
}

}  // namespace
}  // namespace kovir::session_analyser
