#include "diagnostics/engine/link_steps.h"

#include <gtest/gtest.h>

#include <optional>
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
    settings.adapterType = AdapterKindFromStored(c.adapterType);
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

// Each link spells the request the scheduler chose for its adapter, from its bytes: the K-line
// link and the ELM327 the plain text as its table writes it, the PLN adapter its form with the
// byte count. A row's text is two digits per byte: a digit without a pair asks nothing. No bytes
// is no request to the ELM327; the K-line link frames whatever it is given.
TEST_F(LinkStepsTest, EachLinkSpellsTheChosenRequestForItsAdapter) {
  struct Case {
    const char* name;
    std::int32_t adapterType;
    ChosenRequest chosen;
    std::optional<std::string> spelled;
    std::vector<std::uint8_t> bytes = {};
  };
  // What the user's command asks, and the request the scheduler chooses after the 5-baud
  // wake-up's end, which the PLN adapter is asked as local identifier A9.
  const auto command = [](std::string_view text) {
    return RequestOfText(text, RequestPurpose::Command, Command::ActuatorOn);
  };
  const ChosenRequest wakeUpEnd = RequestOfText("10 C0", RequestPurpose::Start);
  const std::vector<Case> cases = {
      {"K-line, a catalogue request", 0, command("18 00 FF 00"), "18 00 FF 00",
       {0x18, 0x00, 0xFF, 0x00}},
      {"K-line, after the wake-up", 0, wakeUpEnd, "10 C0", {0x10, 0xC0}},
      {"K-line, a parameter row", 0, command("2101"), "2101", {0x21, 0x01}},
      // No link spells an empty row: a frame or line without a request is never written.
      {"K-line, an empty row", 0, command(""), std::nullopt},
      {"PLN adapter, a catalogue request", 1, command("18 00 FF 00"), "DD:04:1800FF00",
       {0x18, 0x00, 0xFF, 0x00}},
      {"PLN adapter, after the wake-up", 1, wakeUpEnd, "DD:02:21A9", {0x21, 0xA9}},
      {"PLN adapter, a parameter row", 1, command("2101"), "DD:02:2101", {0x21, 0x01}},
      {"PLN adapter, a row of five digits", 1, command("21012"), "DD:02:2101", {0x21, 0x01}},
      {"PLN adapter, a row of three digits", 1, command("210"), "DD:01:21", {0x21}},
      {"PLN adapter, a row of seven digits", 1, command("2101010"), "DD:03:210101",
       {0x21, 0x01, 0x01}},
      {"PLN adapter, an empty row", 1, command(""), std::nullopt},
      {"ELM327, a catalogue request", 2, command("18 00 FF 00"), "18 00 FF 00",
       {0x18, 0x00, 0xFF, 0x00}},
      {"ELM327, after the wake-up", 2, wakeUpEnd, "10 C0", {0x10, 0xC0}},
      {"ELM327, a parameter row", 2, command("2101"), "2101", {0x21, 0x01}},
      {"ELM327, an empty row", 2, command(""), std::nullopt},
  };
  for (const Case& c : cases) {
    engine.reset();
    settings.adapterType = AdapterKindFromStored(c.adapterType);
    Engine().StartOrStop();
    ASSERT_NE(Engine().CurrentLink(), nullptr) << c.name;
    const std::optional<SpelledRequest> spelled = Engine().CurrentLink()->Spell(c.chosen);
    EXPECT_EQ(spelled ? std::optional<std::string>(spelled->text) : std::nullopt, c.spelled)
        << c.name;
    if (spelled) {
      EXPECT_EQ(spelled->bytes, c.bytes) << c.name;
      EXPECT_EQ(spelled->purpose, c.chosen.purpose) << c.name;
      EXPECT_EQ(spelled->command, c.chosen.command) << c.name;
    }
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
