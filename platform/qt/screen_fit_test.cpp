/*
 * Checks the size, place and minimum that FitIntoScreen leaves on windows that are never shown, so
 * the expected numbers all rest on AssumedWindowFrame, 8 by 38.
 */
#include "platform/qt/screen_fit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace kovir {
namespace {

// A window of the analysers' own size on screens smaller and larger than it.
TEST(FitIntoScreen, AWindowLargerThanTheScreenShrinksIntoItAndASmallerOneKeepsItsSize) {
  // In the 1280x800 case the height left is 800 - 38 = 762, written as 769 - 7, while the width of
  // 1116 fits into 1272 and stays. Width and height are bounded separately, but shrinking either
  // one moves the window.
  const struct {
    const char* name;
    QRect available;
    QSize size;
    QPoint place;
  } cases[] = {
      {"1024x768", QRect(0, 0, 1024, 768), QSize(1024 - 8, 768 - 38), QPoint(0, 0)},
      {"1024x768 with a panel on top", QRect(0, 28, 1024, 740), QSize(1024 - 8, 740 - 38), QPoint(0, 28)},
      {"1280x800", QRect(0, 0, 1280, 800), QSize(1116, 769 - 7), QPoint(0, 0)},
      {"1920x1080", QRect(0, 0, 1920, 1080), QSize(1116, 769), QPoint(40, 30)},
  };
  for (const auto& c : cases) {
    QWidget window;
    // A minimum width of 1100 exceeds the 1016 available on the 1024 screens, so those cases pass
    // only if the minimum is lowered too.
    window.setMinimumSize(1100, 700);
    window.resize(1116, 769);
    window.move(40, 30);
    FitIntoScreen(window, c.available);
    EXPECT_EQ(window.size(), c.size) << c.name;
    EXPECT_EQ(window.pos(), c.place) << c.name;
    EXPECT_LE(window.width() + AssumedWindowFrame.width(), c.available.width()) << c.name;
    EXPECT_LE(window.height() + AssumedWindowFrame.height(), c.available.height()) << c.name;
  }
}

TEST(FitIntoScreen, AMinimumLargerThanTheScreenIsLoweredToIt) {
  QWidget window;
  window.setMinimumSize(1024, 700);
  window.resize(1024, 700);
  FitIntoScreen(window, QRect(0, 0, 1024, 768));
  // Only the width is lowered: the height of 700 is within 768 - 38 = 730.
  EXPECT_EQ(window.minimumSize(), QSize(1024 - 8, 700));
  EXPECT_EQ(window.size(), QSize(1024 - 8, 700));
  QWidget small;
  small.setMinimumSize(300, 200);
  small.resize(400, 300);
  FitIntoScreen(small, QRect(0, 0, 1024, 768));
  EXPECT_EQ(small.minimumSize(), QSize(300, 200));
  EXPECT_EQ(small.size(), QSize(400, 300));
}

}  // namespace
}  // namespace kovir
