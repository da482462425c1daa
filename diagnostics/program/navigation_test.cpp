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

}  // namespace
}  // namespace kovir
