#include "diagnostics/engine/link_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/engine_test_fixture.h"

namespace kovir {
namespace {

class LinkStepsTest : public testing::EngineTest {};

// What each adapter does itself, as its link states it: the K-line link frames and checksums
// itself and repeats the pending request only in the first four time-outs; the PLN adapter and
// the ELM327 frame by themselves, and only the PLN command carries a sum.
TEST_F(LinkStepsTest, EachLinkStatesWhatItsAdapterDoesItself) {
  struct Case {
    const char* name;
    std::int32_t adapterType;
    LinkCapabilities facts;
  };
  const std::vector<Case> cases = {
      {"K-line", 0, {.framesItself = false, .addsChecksum = true,
                     .repeatsPendingFirstFourOnly = true}},
      {"PLN adapter", 1, {.framesItself = true, .addsChecksum = true,
                          .repeatsPendingFirstFourOnly = false}},
      {"ELM327", 2, {.framesItself = true, .addsChecksum = false,
                     .repeatsPendingFirstFourOnly = false}},
  };
  for (const Case& c : cases) {
    engine.reset();
    settings.adapterType = c.adapterType;
    Engine().StartOrStop();
    ASSERT_NE(Engine().CurrentLink(), nullptr) << c.name;
    const LinkCapabilities facts = Engine().CurrentLink()->Capabilities();
    EXPECT_EQ(facts.framesItself, c.facts.framesItself) << c.name;
    EXPECT_EQ(facts.addsChecksum, c.facts.addsChecksum) << c.name;
    EXPECT_EQ(facts.repeatsPendingFirstFourOnly, c.facts.repeatsPendingFirstFourOnly) << c.name;
    Engine().StartOrStop();
    clock.AdvanceMs(5000);
  }
}

// A command to an adapter that frames itself: the PLN adapter's carries the sum of its
// characters modulo 256 before the CR, the ELM327's is its text and CR.
TEST(AdapterCommand, CharactersThenTheirSumWhereTheLinkAddsOneThenCr) {
  struct Case {
    const char* name;
    std::string_view command;
    bool addsChecksum;
    std::vector<std::uint8_t> frame;
  };
  const std::vector<Case> cases = {
      {"PLN start request", "DD:01:81", true,
       {0x44, 0x44, 0x3A, 0x30, 0x31, 0x3A, 0x38, 0x31, 0xC6, 0x0D}},
      {"PLN empty command", "", true, {0x00, 0x0D}},
      {"PLN sum wraps modulo 256", "DD:02:2101", true,
       {0x44, 0x44, 0x3A, 0x30, 0x32, 0x3A, 0x32, 0x31, 0x30, 0x31, 0x22, 0x0D}},
      {"ELM327 reset", "AT Z", false, {0x41, 0x54, 0x20, 0x5A, 0x0D}},
      {"ELM327 lone CR", "", false, {0x0D}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdapterCommand(c.command, c.addsChecksum), c.frame) << c.name;
  }
}

}  // namespace
}  // namespace kovir
