/*
 * Shows a default-built main window, checks its exact caption and maximised state, then requires
 * its snapshot to be saved. Qt needs a live application object before the window is constructed.
 */
#include "recording_analyser/ui/tform1.h"

#include <gtest/gtest.h>

#include "testing/window_snapshot.h"

namespace kovir::recording_analyser {
namespace {

TEST(RecordingAnalyserMainWindow, OpensMaximisedWithItsCaption) {
  TForm1 form1;
  form1.show();
  EXPECT_EQ(form1.windowTitle().toStdString(), "Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)");
  EXPECT_TRUE(form1.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_PLNMiniRec-main.png"));
}

}  // namespace
}  // namespace kovir::recording_analyser
