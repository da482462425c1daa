#include "diagnostics/engine/link_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/engine_test_fixture.h"

namespace kovir {
namespace {

class LinkStepsTest : public testing::EngineTest {};

// What each adapter does itself, as its link states it: the K-line link frames, checksums and
// wakes the ECU itself and repeats the pending request only in the first four time-outs; the PLN
// adapter and the ELM327 frame and wake by themselves, and only the PLN command carries a sum.
TEST_F(LinkStepsTest, EachLinkStatesWhatItsAdapterDoesItself) {
  struct Case {
    const char* name;
    std::int32_t adapterType;
    LinkCapabilities facts;
  };
  const std::vector<Case> cases = {
      {"K-line", 0, {.framesItself = false, .needsWakeUp = true, .addsChecksum = true,
                     .repeatsPendingFirstFourOnly = true}},
      {"PLN adapter", 1, {.framesItself = true, .needsWakeUp = false, .addsChecksum = true,
                          .repeatsPendingFirstFourOnly = false}},
      {"ELM327", 2, {.framesItself = true, .needsWakeUp = false, .addsChecksum = false,
                     .repeatsPendingFirstFourOnly = false}},
  };
  for (const Case& c : cases) {
    engine.reset();
    settings.adapterType = c.adapterType;
    Engine().StartOrStop();
    ASSERT_NE(Engine().CurrentLink(), nullptr) << c.name;
    const LinkCapabilities facts = Engine().CurrentLink()->Capabilities();
    EXPECT_EQ(facts.framesItself, c.facts.framesItself) << c.name;
    EXPECT_EQ(facts.needsWakeUp, c.facts.needsWakeUp) << c.name;
    EXPECT_EQ(facts.addsChecksum, c.facts.addsChecksum) << c.name;
    EXPECT_EQ(facts.repeatsPendingFirstFourOnly, c.facts.repeatsPendingFirstFourOnly) << c.name;
    Engine().StartOrStop();
    clock.AdvanceMs(5000);
  }
}

}  // namespace
}  // namespace kovir
