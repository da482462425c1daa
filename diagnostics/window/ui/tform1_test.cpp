/*
 * Opens the main window with a plain show(), so the maximised state must come from the window
 * itself, and saves a snapshot of it.
 */
#include "diagnostics/window/ui/tform1.h"

#include <gtest/gtest.h>

#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

TEST(DiagnosticsMainWindow, OpensMaximisedWithItsCaption) {
  TForm1 form1;
  form1.show();
  EXPECT_EQ(form1.windowTitle().toStdString(), "KOVIR RAZORADODOD");
  EXPECT_TRUE(form1.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-main.png"));
}

}  // namespace
}  // namespace kovir::diagnostics
