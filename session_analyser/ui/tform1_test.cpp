/*
 * Shows a default-built main window and checks its caption, maximised state and saved snapshot.
 */
#include "session_analyser/ui/tform1.h"

#include <gtest/gtest.h>

#include "testing/window_snapshot.h"

namespace kovir::session_analyser {
namespace {

TEST(SessionAnalyserMainWindow, OpensMaximisedWithItsCaption) {
  TForm1 form1;
  form1.show();
  EXPECT_EQ(form1.windowTitle().toStdString(), "Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)");
  // windowState() combines flags, so the mask still matches when others, such as Qt::WindowActive,
  // are set.
  EXPECT_TRUE(form1.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "Vorodev_KOVIRDiag-main.png"));
}

}  // namespace
}  // namespace kovir::session_analyser
