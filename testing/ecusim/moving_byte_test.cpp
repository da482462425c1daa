/*
 * Checks moving bytes from the motion text up to the frame a tester would hear. The first tests
 * parse single motions with ParseByteMotion and compare MovingByteValue at chosen times. The later
 * ones parse whole scripts, take the answers for a given time from EcuScriptAnswersAt and, in one
 * test, load them into a simulator. Time is always passed in as a number, so no test waits or
 * depends on a clock.
 */
#include "testing/ecusim/moving_byte.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/ecusim/kline_ecu_simulator.h"

namespace kovir::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

MovingByte Motion(const std::string& text) {
  std::string error;
  std::optional<MovingByte> moving = ParseByteMotion(text, error);
  // A text that fails to parse is reported here with its reason, and the default MovingByte
  // returned below lets the remaining cases of the table still run.
  EXPECT_TRUE(moving.has_value()) << text << ": " << error;
  return moving.value_or(MovingByte{});
}

TEST(MovingByte, ValueAtEachTimeFollowsItsMotion) {
  struct Case {
    std::string name;
    std::string motion;
    long elapsedMs;
    std::uint8_t value;
  };
  // The expected values follow from the share of the way covered. For "rise 14 4B 30" the span is
  // 75 - 20 = 55: after 6 s it is 20 + 11 = 31 (0x1F), after 15 s 47.5, rounded up to 48 (0x30).
  // The toggle times sit one millisecond before and exactly on each change, which pins down that
  // the second value begins at 15000 and not after it.
  const std::vector<Case> cases = {
      {"rise starts at its first value", "rise 14 4B 30", 0, 0x14},
      {"rise a fifth of the way", "rise 14 4B 30", 6000, 0x1F},
      {"rise half way rounds to the nearest", "rise 14 4B 30", 15000, 0x30},
      {"rise reaches its second value", "rise 14 4B 30", 30000, 0x4B},
      {"rise then stays", "rise 14 4B 30", 600000, 0x4B},
      {"before the start is the first value", "rise 14 4B 30", -5000, 0x14},
      {"fall half way", "fall B8 A0 60", 30000, 0xAC},
      {"fall then stays", "fall B8 A0 60", 61000, 0xA0},
      {"wave starts low", "wave 00 24 20", 0, 0x00},
      {"wave a quarter period is half way up", "wave 00 24 20", 5000, 0x12},
      {"wave half a period is the top", "wave 00 24 20", 10000, 0x24},
      {"wave three quarters is half way down", "wave 00 24 20", 15000, 0x12},
      {"wave one period is low again", "wave 00 24 20", 20000, 0x00},
      {"wave repeats", "wave 00 24 20", 30000, 0x24},
      {"wave may run downwards first", "wave FF 00 10", 5000, 0x00},
      {"toggle first value at the start", "toggle 01 02 15", 0, 0x01},
      {"toggle first value to the end of its time", "toggle 01 02 15", 14999, 0x01},
      {"toggle second value after it", "toggle 01 02 15", 15000, 0x02},
      {"toggle second value to the end of its time", "toggle 01 02 15", 29999, 0x02},
      {"toggle first value again", "toggle 01 02 15", 30000, 0x01},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovingByteValue(Motion(c.motion), milliseconds(c.elapsedMs)), c.value) << c.name;
  }
}

TEST(MovingByte, MotionTextsThatAreNotUnderstoodSayWhy) {
  struct Case {
    std::string name;
    std::string text;
  };
  // Rise and fall must move in the direction they name, and by at least one step; a wave may start
  // at either end, as "wave FF 00 10" above does. "300" fails because a value is two hexadecimal
  // digits, and 86401 is one second past the longest time.
  const std::vector<Case> cases = {
      {"unknown motion", "climb 14 4B 30"},
      {"missing time", "rise 14 4B"},
      {"one word too many", "rise 14 4B 30 s"},
      {"decimal value", "rise 20 300 30"},
      {"one digit", "rise 1 4B 30"},
      {"rise going down", "rise 4B 14 30"},
      {"fall going up", "fall 14 4B 30"},
      {"rise that stays", "rise 14 14 30"},
      {"no time", "wave 00 23 0"},
      {"fractional time", "wave 00 23 1.5"},
      {"time beyond a day", "wave 00 23 86401"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    // The text starts empty for each case, so a message left by an earlier case cannot pass for
    // this one.
    std::string error;
    EXPECT_FALSE(ParseByteMotion(c.text, error).has_value()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(MovingByte, ScriptLinesMoveBytesOfTheirAnswer) {
  // A moving-byte line may stand before or after the answer it changes, or refer to a built-in
  // answer, as the last line does with 21 01. Whether the byte exists can therefore be decided
  // only once the whole text is known.
  EcuScript script = ParseEcuScript(
      "21 03 = 61 03 00 00   # the answer may come before\n"
      "21 03 [2] = rise 10 20 10\n"
      "18 00 FF 00 [1] = toggle 01 02 15  # or after its answer\n"
      "18 00 FF 00 = 58 01 03 00 E0 01 30 E0\n"
      "2101[13]=wave 14 4B 20\n");
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(script.errors.empty()) << DescribeEcuScriptError(script.errors.front());
  ASSERT_EQ(script.movingBytes.size(), 3u);
  EXPECT_EQ(script.movingBytes[0].request, (Bytes{0x21, 0x03}));
  EXPECT_EQ(script.movingBytes[0].position, 2u);
  EXPECT_EQ(script.movingBytes[0].motion, ByteMotion::Rise);
  EXPECT_EQ(script.movingBytes[1].lineNumber, 3u);
  EXPECT_EQ(script.movingBytes[2].position, 13u);
  EXPECT_EQ(script.movingBytes[2].time, milliseconds(20000));
  EXPECT_EQ(script.entries.size(), 2u) << "a moving byte is no answer of its own";
}

TEST(MovingByte, ScriptAnswersAtAGivenTimeCarryTheMovedBytes) {
  EcuScript script = ParseEcuScript(
      "21 03 = 61 03 00 00\n"
      "21 03 [2] = rise 10 20 10\n"
      "21 03 [3] = toggle 01 02 15\n"
      "21 01 [10] = rise 3C 82 100   # the built-in answer\n"
      "21 02 = 61 02 AA            # does not move: not among the answers at a time\n");
  ASSERT_TRUE(script.errors.empty()) << DescribeEcuScriptError(script.errors.front());
  // Index 1 relies on the order of the built-in answers: start communication first, then the 21 01
  // block.
  Bytes builtIn = BuiltInEcuAnswers()[1].answer;
  struct Case {
    std::string name;
    long elapsedMs;
    Bytes answer03;
    std::uint8_t builtIn10;
  };
  // Byte 10 rises from 60 to 130 in 100 s, 0.7 a second: 63.5 after 5 s rounds to 0x40, 70.5 after
  // 15 s to 0x47, and 30 s gives 81 (0x51). By 15 s byte 2 has finished its 10 s rise and stays at
  // 0x20, while byte 3 keeps toggling.
  const std::vector<Case> cases = {
      {"at the start", 0, {0x61, 0x03, 0x10, 0x01}, 0x3C},
      {"half way up", 5000, {0x61, 0x03, 0x18, 0x01}, 0x40},
      {"risen, the code gone", 15000, {0x61, 0x03, 0x20, 0x02}, 0x47},
      {"the code back", 30000, {0x61, 0x03, 0x20, 0x01}, 0x51},
  };
  for (const Case& c : cases) {
    std::vector<EcuScriptEntry> answers = EcuScriptAnswersAt(script, milliseconds(c.elapsedMs));
    ASSERT_EQ(answers.size(), 2u) << c.name;
    EXPECT_EQ(answers[0].request, (Bytes{0x21, 0x03})) << c.name;
    EXPECT_EQ(answers[0].answer, c.answer03) << c.name;
    EXPECT_EQ(answers[1].request, (Bytes{0x21, 0x01})) << c.name;
    // Comparing the whole answer shows that the other bytes of the built-in block stay as they
    // were.
    Bytes expected = builtIn;
    expected[10] = c.builtIn10;
    EXPECT_EQ(answers[1].answer, expected) << c.name;
  }
}

TEST(MovingByte, SimulatorAnswersWithTheBytesOfTheTimeItIsGiven) {
  EcuScript script = ParseEcuScript("21 02 = 61 02 00\n21 02 [2] = wave 00 40 20\n");
  ASSERT_TRUE(script.errors.empty());
  KLineEcuSimulator simulator;
  simulator.LoadScript(script);
  const Bytes request = BuildKLineFrame(0x10, 0xF1, Bytes{0x21, 0x02});
  for (const auto& [elapsedMs, value] : std::vector<std::pair<long, std::uint8_t>>{
           {0, 0x00}, {5000, 0x20}, {10000, 0x40}, {20000, 0x00}}) {
    // Feed takes no time, so the byte moves only when the answers for a new moment are loaded over
    // the old ones. At 5 s, a quarter of the period, the wave is half way up: 0x20 of 0x40.
    simulator.LoadScript(EcuScript{EcuScriptAnswersAt(script, milliseconds(elapsedMs)), {}, {}});
    EXPECT_EQ(simulator.Feed(request).answers, BuildKLineFrame(0xF1, 0x10, Bytes{0x61, 0x02, value}))
        << elapsedMs << " ms";
  }
}

TEST(MovingByte, LinesThatCannotMoveAByteAreReportedWithTheirNumbers) {
  EcuScript script = ParseEcuScript(
      "21 02 = 61 02 00\n"                 // 1
      "21 02 [3] = rise 00 10 5\n"         // 2 past the answer's three bytes
      "21 05 [2] = rise 00 10 5\n"         // 3 no answer at all
      "21 06 = silent\n"                   // 4
      "21 06 [1] = rise 00 10 5\n"         // 5 a silent request has no bytes
      "21 02 [x] = rise 00 10 5\n"         // 6 index not a number
      "21 02 [2 = rise 00 10 5\n"          // 7 no closing bracket
      "21 02 [2] 00 = rise 00 10 5\n"      // 8 something after the bracket
      "2G [2] = rise 00 10 5\n"            // 9 request not hexadecimal
      "[2] = rise 00 10 5\n"               // 10 no request
      "21 02 [2] = rise 10 00 5\n"         // 11 rises downwards
      "21 02 [255] = rise 00 10 5\n"       // 12 beyond any answer
      "21 02 [2] = wave 00 10 20\n");      // 13 fine
  std::vector<std::size_t> lines;
  for (const EcuScriptError& error : script.errors) {
    lines.push_back(error.lineNumber);
    EXPECT_FALSE(error.message.empty()) << error.lineNumber;
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_EQ(script.movingBytes.size(), 1u);
  EXPECT_EQ(script.movingBytes[0].lineNumber, 13u);
}

}  // namespace
}  // namespace kovir::testing
