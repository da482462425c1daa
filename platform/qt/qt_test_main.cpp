#include <QApplication>
#include <gtest/gtest.h>

// Tests that use widgets, timers or the serial port need the one application object. They never
// need a display: without a platform named, they run offscreen (test discovery runs them so too).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
