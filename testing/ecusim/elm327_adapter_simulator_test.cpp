/*
 * Checks the ELM327 simulator through its public calls, without a terminal or any delay. Most
 * tests send whole commands through Heard and compare the exact text, carriage returns and prompt
 * included. A chip keeps its echo, protocol and script from one command to the next, so within a
 * test the order of the calls is part of what is checked.
 */
#include "testing/ecusim/elm327_adapter_simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kovir::testing {
namespace {

// Everything the chip sends back for these commands, echo and reply in turn.
std::string Heard(Elm327AdapterSimulator& chip, std::string_view commands) {
  // Echo and reply are joined directly, since the delay between them belongs to the caller of Feed
  // and not to the simulator.
  std::string heard;
  for (const Elm327Reply& reply :
       chip.Feed(std::vector<std::uint8_t>(commands.begin(), commands.end()))) {
    heard += reply.echo + reply.text;
  }
  return heard;
}

TEST(Elm327AdapterSimulator, AnswersTheSetUpCommandsAndEchoesUntilToldNot) {
  struct Case {
    const char* name;
    std::string commands;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {"reset", "AT Z\r", "AT Z\rELM327 v1.5\r\r>"},
      {"set-up commands", "AT H0\rATSP5\rAT IB10\rAT SH8110F1\rAT SW00\r",
       "AT H0\rOK\r\r>ATSP5\rOK\r\r>AT IB10\rOK\r\r>AT SH8110F1\rOK\r\r>AT SW00\rOK\r\r>"},
      {"5-baud set-up", "AT IIA7A\rAT WM817AF13E\rAT STFF\r",
       "AT IIA7A\rOK\r\r>AT WM817AF13E\rOK\r\r>AT STFF\rOK\r\r>"},
      {"unknown command", "AT MA\r", "AT MA\r?\r\r>"},
      {"echo off", "AT E0\rAT H0\r", "AT E0\rOK\r\r>OK\r\r>"},
      {"echo back on after a reset", "AT E0\rAT Z\rAT H0\r",
       "AT E0\rOK\r\r>ELM327 v1.5\r\r>AT H0\rOK\r\r>"},
      {"lone CR repeats the last command", "21 01\r\r",
       "21 01\r61 01 00 00 5A 80 0E 14 00 00 03 20 00 64 2A 00 1E 00 00 00\r\r>"
       "\r61 01 00 00 5A 80 0E 14 00 00 03 20 00 64 2A 00 1E 00 00 00\r\r>"},
      {"request without blanks", "81\r", "81\rC1 EF 8F\r\r>"},
      {"request without an answer", "21 02\r", "21 02\r7F 21 11\r\r>"},
      {"not a request", "21 0G\r", "21 0G\r?\r\r>"},
  };
  for (const Case& c : cases) {
    // A new chip for each case keeps an echo switched off in one case from changing the next.
    Elm327AdapterSimulator chip;
    EXPECT_EQ(Heard(chip, c.commands), c.heard) << c.name;
  }
}

TEST(Elm327AdapterSimulator, LongAnswerOnCanTakesTheMultiFrameForm) {
  Elm327AdapterSimulator chip;
  std::vector<std::uint8_t> answer = {0x62, 0x00, 0x01};
  // Three bytes and the 17 added here make 20, which is 14 in hexadecimal. The count line is
  // therefore "014", and the frames hold 6, 7 and 7 bytes with no padding.
  for (std::uint8_t k = 3; k < 20; ++k) answer.push_back(k);
  chip.SetAnswer({{0x22, 0x00, 0x01}, answer, ""});
  chip.SetAnswer({{0x22, 0x00, 0x02}, {0x62, 0x00, 0x02, 0x01}, ""});
  EXPECT_EQ(Heard(chip, "AT E0\rAT SP6\r"), "AT E0\rOK\r\r>OK\r\r>");
  EXPECT_EQ(Heard(chip, "22 00 01\r"),
            "014\r0: 62 00 01 03 04 05\r1: 06 07 08 09 0A 0B 0C\r2: 0D 0E 0F 10 11 12 13\r\r>");
  EXPECT_EQ(Heard(chip, "220002\r"), "62 00 02 01\r\r>") << "a single frame as it is";
  // Cut to 14 bytes, the answer counts as "00E" and leaves a single byte for the third frame,
  // followed by six of padding.
  answer.resize(14);
  chip.SetAnswer({{0x22, 0x00, 0x01}, answer, ""});
  EXPECT_EQ(Heard(chip, "22 00 01\r"),
            "00E\r0: 62 00 01 03 04 05\r1: 06 07 08 09 0A 0B 0C\r2: 0D AA AA AA AA AA AA\r\r>")
      << "the last frame padded";
  // The same 14 bytes now come on one line, because protocol 5 lies outside the CAN range of 6 to
  // 9.
  EXPECT_EQ(Heard(chip, "AT SP5\r22 00 01\r"),
            "OK\r\r>62 00 01 03 04 05 06 07 08 09 0A 0B 0C 0D\r\r>")
      << "K-line answers are never split";
}

TEST(Elm327AdapterSimulator, ScriptedChipTextsComeInsteadOfOrBeforeTheAnswer) {
  Elm327AdapterSimulator chip;
  // The first two entries have a text and no bytes, the third has both, and the last has neither,
  // which the chip reports as "NO DATA".
  chip.LoadScript(ParseEcuScript("21 01 = \"NO DATA\"\n"
                                 "21 02 = \"BUS INIT: ...ERROR\"\n"
                                 "21 03 = \"SEARCHING...\" 61 03 AA\n"
                                 "21 04 = silent\n"));
  EXPECT_EQ(Heard(chip, "AT E0\r"), "AT E0\rOK\r\r>");
  EXPECT_EQ(Heard(chip, "2101\r"), "NO DATA\r\r>");
  EXPECT_EQ(Heard(chip, "2102\r"), "BUS INIT: ...ERROR\r\r>");
  EXPECT_EQ(Heard(chip, "2103\r"), "SEARCHING...\r61 03 AA\r\r>");
  EXPECT_EQ(Heard(chip, "2104\r"), "NO DATA\r\r>");
}

TEST(Elm327AdapterSimulator, CommandArrivingInPiecesIsAnsweredOnceWhole) {
  Elm327AdapterSimulator chip;
  // Without a CR there is no reply yet, and the three characters must survive until the next call.
  EXPECT_TRUE(chip.Feed(std::vector<std::uint8_t>{'A', 'T', ' '}).empty());
  EXPECT_TRUE(chip.HasPartialCommand());
  const auto replies = chip.Feed(std::vector<std::uint8_t>{'Z', '\r'});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].text, "ELM327 v1.5\r\r>");
  EXPECT_FALSE(chip.HasPartialCommand());
}

}  // namespace
}  // namespace kovir::testing
