#include "diagnostics/program/navigation.h"

#include <gtest/gtest.h>

namespace kovir {
namespace {

TEST(Navigation, ExitRulesInOrder) {
  // From a data view: to the list; a second exit: to the mode menu.
  Screen p;
  p.mainMenu = false;
  p.parameters = true;
  p.gauges = true;
  EXPECT_FALSE(ExitOneLevel(p));
  EXPECT_TRUE(p.list);
  EXPECT_FALSE(p.gauges);
  EXPECT_TRUE(p.parameters);
  EXPECT_TRUE(ExitOneLevel(p));
  EXPECT_TRUE(p.mainMenu);
  EXPECT_FALSE(p.parameters);
  EXPECT_FALSE(p.list);

  // Configuration and trouble codes shown together: the configuration goes first.
  p = Screen{};
  p.mainMenu = false;
  p.configuration = p.troubleCodes = true;
  EXPECT_TRUE(ExitOneLevel(p));
  EXPECT_FALSE(p.configuration);
  EXPECT_TRUE(p.troubleCodes);
  EXPECT_TRUE(p.mainMenu);
  EXPECT_TRUE(ExitOneLevel(p));
  EXPECT_FALSE(p.troubleCodes);

  // Nothing to leave.
  p = Screen{};
  const Screen before = p;
  EXPECT_FALSE(ExitOneLevel(p));
  EXPECT_EQ(p.mainMenu, before.mainMenu);
}

// Whichever panel was shown before (a parameter view included), a mode panel shown is the screen
// alone, and one exit goes back to the mode menu.
TEST(Navigation, AModePanelShownIsLeftForTheMenuInOneStep) {
  const ModePanel panels[] = {ModePanel::Parameters, ModePanel::TroubleCodes,
                              ModePanel::Identification, ModePanel::Configuration};
  for (const ModePanel before : panels) {
    for (const ModePanel panel : panels) {
      SCOPED_TRACE(static_cast<int>(before) * 10 + static_cast<int>(panel));
      Screen p;
      p.ecuTree = true;
      ShowModePanel(p, before);
      if (before == ModePanel::Parameters) p.charts = true;
      ShowModePanel(p, panel);
      if (panel == ModePanel::Parameters) {
        p.charts = false;
        p.list = true;
      }
      EXPECT_FALSE(p.mainMenu || p.ecuTree);
      const int shown = int{p.parameters} + int{p.troubleCodes} + int{p.identification} +
                        int{p.configuration};
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(ExitOneLevel(p));
      EXPECT_TRUE(p.mainMenu);
      EXPECT_FALSE(p.parameters || p.troubleCodes || p.identification || p.configuration);
      EXPECT_FALSE(p.list || p.charts);
    }
  }
}

}  // namespace
}  // namespace kovir
