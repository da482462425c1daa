/*
 * Exercises the simulator on raw bytes: requests written like a line trace go through Hex into
 * Feed, and the echo and the answer frames are compared with whole expected frames, checksums
 * included. Each test, and each case of the large answer table, builds its own KLineEcuSimulator,
 * so scripted answers and half-received frames cannot carry over. The last tests need no
 * simulator: they pass script text to ParseEcuScript and look at the entries and the numbered
 * errors it returns.
 */
#include "testing/ecusim/kline_ecu_simulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovir::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "81 10 F1" -> {0x81, 0x10, 0xF1}; the tables below are written the way a line trace reads.
Bytes Hex(std::string_view text) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    // Skipping a character does not end the pair in progress, so "8 1" gives 0x81 just as "81"
    // does.
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  // A last digit without a partner stays in `high` and is dropped: "81 1" gives only {0x81}.
  return bytes;
}

Bytes Concatenated(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(KLineFrame, ChecksumAndHeaderFollowTheDataLength) {
  struct Case {
    std::string name;
    Bytes data;
    Bytes frame;
  };
  Bytes sixtyThree(63, 0x01);
  Bytes sixtyFour(64, 0x01);
  // 0xBF is 0x80 + 63, the largest length the short header holds. With every data byte 0x01 the
  // data adds exactly 63 to the checksum: 191 + 241 + 16 + 63 = 511, which leaves 0xFF.
  Bytes frame63 = Hex("BF F1 10");
  frame63.insert(frame63.end(), sixtyThree.begin(), sixtyThree.end());
  frame63.push_back(static_cast<std::uint8_t>((0xBF + 0xF1 + 0x10 + 63) % 256));
  // One byte more moves the length out of the first byte and behind the addresses, where it counts
  // in the checksum too: 128 + 241 + 16 + 64 + 64 = 513, which leaves 0x01.
  Bytes frame64 = Hex("80 F1 10 40");
  frame64.insert(frame64.end(), sixtyFour.begin(), sixtyFour.end());
  frame64.push_back(static_cast<std::uint8_t>((0x80 + 0xF1 + 0x10 + 0x40 + 64) % 256));
  const std::vector<Case> cases = {
      {"start answer", Hex("C1 EF 8F"), Hex("83 F1 10 C1 EF 8F C3")},
      {"no data takes the length byte", {}, Hex("80 F1 10 00 81")},
      {"63 bytes still fit the short header", sixtyThree, frame63},
      {"64 bytes need the length byte", sixtyFour, frame64},
      {"256 bytes cannot be framed", Bytes(256, 0x01), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildKLineFrame(0xF1, 0x10, c.data), c.frame) << c.name;
  }
}

TEST(KLineEcuSimulator, AnswersEachCompleteFrameAddressedToItAfterEchoingEverything) {
  struct Case {
    std::string name;
    std::vector<Bytes> chunks;  // as they come from the tester
    Bytes answers;              // everything answered, in order
  };
  // Checksums can be followed by hand: 81 10 F1 81 adds up to 515, and 515 - 512 is 03. The
  // request to target 11 has a correct checksum (516 leaves 04), so only its address can be the
  // reason for the silence. In the same way 80 10 F1 00 81 adds up correctly but names no service
  // to answer.
  const std::vector<Case> cases = {
      {"start communication", {Hex("81 10 F1 81 03")}, Hex("83 F1 10 C1 EF 8F C3")},
      {"tester address FC is answered to FC", {Hex("81 10 FC 81 0E")},
       Hex("83 FC 10 C1 EF 8F CE")},
      {"length-byte request", {Hex("80 10 F1 01 81 03")}, Hex("83 F1 10 C1 EF 8F C3")},
      {"two frames in one chunk",
       {Hex("81 10 F1 81 03 82 10 F1 21 02 A6")},
       Hex("83 F1 10 C1 EF 8F C3 83 F1 10 7F 21 11 35")},
      {"frame split over four chunks", {Hex("81"), Hex("10 F1"), Hex("81"), Hex("03")},
       Hex("83 F1 10 C1 EF 8F C3")},
      {"length-byte frame split inside its header",
       {Hex("80 10 F1"), Hex("02 21"), Hex("01 A5")},
       Hex("94 F1 10 61 01 00 00 5A 80 0E 14 00 00 03 20 00 64 2A 00 1E 00 00 00 C2")},
      {"frame end and next frame start in one chunk",
       {Hex("81 10 F1 81"), Hex("03 81 10"), Hex("F1 81 03")},
       Hex("83 F1 10 C1 EF 8F C3 83 F1 10 C1 EF 8F C3")},
      {"unknown request is refused", {Hex("82 10 F1 21 02 A6")}, Hex("83 F1 10 7F 21 11 35")},
      {"wrong checksum is ignored", {Hex("81 10 F1 81 04")}, {}},
      {"wrong checksum does not disturb the next frame", {Hex("81 10 F1 81 04 81 10 F1 81 03")},
       Hex("83 F1 10 C1 EF 8F C3")},
      {"other target is ignored", {Hex("81 11 F1 81 04")}, {}},
      {"an answer frame heard back is ignored", {Hex("83 F1 10 C1 EF 8F C3")}, {}},
      {"garbage before the frame start is skipped", {Hex("00 55 7F C0 FF 81 10 F1 81 03")},
       Hex("83 F1 10 C1 EF 8F C3")},
      {"length-byte frame without data is ignored", {Hex("80 10 F1 00 81")}, {}},
      {"incomplete frame waits", {Hex("82 10 F1 21")}, {}},
  };
  for (const Case& c : cases) {
    // A new simulator for each case matters because some cases, such as the incomplete frame,
    // leave bytes behind that would become the start of the next request.
    KLineEcuSimulator simulator;
    Bytes echo;
    Bytes answers;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      KLineEcuReply reply = simulator.Feed(c.chunks[i]);
      // The echo must match chunk by chunk, as it comes back even when the chunk completes no
      // frame. Answers are only collected here, because they arrive with whichever chunk finishes
      // their frame.
      EXPECT_EQ(reply.echo, c.chunks[i]) << c.name << ", chunk " << i;
      answers.insert(answers.end(), reply.answers.begin(), reply.answers.end());
      echo.insert(echo.end(), reply.echo.begin(), reply.echo.end());
    }
    EXPECT_EQ(echo, Concatenated(c.chunks)) << c.name;
    EXPECT_EQ(answers, c.answers) << c.name;
  }
}

TEST(KLineEcuSimulator, ReplyBytesAreTheEchoFollowedByTheAnswer) {
  KLineEcuSimulator simulator;
  EXPECT_EQ(simulator.Feed(Hex("81 10 F1 81 03")).Bytes(),
            Hex("81 10 F1 81 03 83 F1 10 C1 EF 8F C3"));
}

TEST(KLineEcuSimulator, WithoutEchoOnlyTheAnswerComesBack) {
  KLineEcuSimulator simulator(KLineEcuOptions{.ecuAddress = 0x10, .echo = false});
  KLineEcuReply reply = simulator.Feed(Hex("81 10 F1 81 03"));
  EXPECT_TRUE(reply.echo.empty());
  EXPECT_EQ(reply.Bytes(), Hex("83 F1 10 C1 EF 8F C3"));
}

TEST(KLineEcuSimulator, EcuAtAnotherAddressAnswersOnlyThatAddress) {
  KLineEcuSimulator simulator(KLineEcuOptions{.ecuAddress = 0x7A, .echo = true});
  EXPECT_TRUE(simulator.Feed(Hex("81 10 F1 81 03")).answers.empty());
  // The ECU's address is also the source byte of its answer, so the checksum moves with it: 0x7A
  // in place of 0x10 turns C3 into 2D.
  EXPECT_EQ(simulator.Feed(Hex("81 7A F1 81 6D")).answers, Hex("83 F1 7A C1 EF 8F 2D"));
}

TEST(KLineEcuSimulator, ScriptAddsAndOverridesAnswersAndCanSilenceARequest) {
  KLineEcuSimulator simulator;
  EcuScript script = ParseEcuScript(
      "81 = C1 D0 8F\n"
      "21 02 = 61 02 AA\n"
      "21 01 = silent\n");
  // A line that is not understood is left out of the script, so the checks below would fail for a
  // misleading reason if parsing had gone wrong.
  ASSERT_TRUE(script.errors.empty());
  simulator.LoadScript(script);
  EXPECT_EQ(simulator.Feed(Hex("81 10 F1 81 03")).answers, Hex("83 F1 10 C1 D0 8F A4"));
  EXPECT_EQ(simulator.Feed(Hex("82 10 F1 21 02 A6")).answers,
            BuildKLineFrame(0xF1, 0x10, Hex("61 02 AA")));
  // 21 01 has a built-in answer, and a request unknown to the simulator would get 7F 21 11.
  // Nothing at all therefore shows that the empty answer replaced the built-in one and counts as
  // silence, not as a missing entry.
  EXPECT_TRUE(simulator.Feed(Hex("82 10 F1 21 01 A5")).answers.empty());
}

TEST(KLineEcuSimulator, AnswerLongerThanSixtyThreeBytesGoesWithALengthByte) {
  KLineEcuSimulator simulator;
  Bytes longAnswer = Hex("61 02");
  // The new size includes the two bytes already there, so 98 bytes of 0x55 are added.
  longAnswer.resize(100, 0x55);
  simulator.SetAnswer(Hex("21 02"), longAnswer);
  Bytes answer = simulator.Feed(Hex("80 10 F1 02 21 02 A6")).answers;
  // 4 header bytes, 100 data bytes (0x64 in the length byte) and the checksum. It has to be an
  // ASSERT, since the lines below read up to fixed positions in the answer.
  ASSERT_EQ(answer.size(), 105u);
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 6), Hex("80 F1 10 64 61 02"));
  EXPECT_EQ(answer.back(), KLineChecksum(std::span(answer).first(104)));
}

TEST(KLineEcuSimulator, DiscardedPartialFrameLetsTheRepeatedRequestThrough) {
  KLineEcuSimulator simulator;
  // 82 announces two data bytes and a checksum. Without the discard below, the first three bytes
  // of the repeated request would be taken for them and that request would be lost.
  EXPECT_TRUE(simulator.Feed(Hex("82 10 F1")).answers.empty());  // the rest was lost
  EXPECT_EQ(simulator.PartialFrameBytes(), 3u);
  simulator.DiscardPartialFrame();
  EXPECT_EQ(simulator.Feed(Hex("81 10 F1 81 03")).answers, Hex("83 F1 10 C1 EF 8F C3"));
}

TEST(KLineEcuSimulator, ChunkLongerThanTheBufferIsAnsweredWhole) {
  KLineEcuSimulator simulator;
  // 300 requests of 5 bytes make 1500, more than ReceiveBufferSize. As 1024 is not a multiple of
  // 5, a slice of that size ends inside a request, whose start must survive into the next slice.
  std::vector<Bytes> requests(300, Hex("81 10 F1 81 03"));
  KLineEcuReply reply = simulator.Feed(Concatenated(requests));
  EXPECT_EQ(reply.answers, Concatenated(std::vector<Bytes>(300, Hex("83 F1 10 C1 EF 8F C3"))));
  EXPECT_EQ(simulator.PartialFrameBytes(), 0u);
}

TEST(KLineEcuSimulator, NoiseNeverGrowsTheBufferBeyondItsBound) {
  KLineEcuSimulator simulator;
  Bytes noise;
  // The fixed seed gives the same noise on every run, so a failure can be repeated. The unsigned
  // arithmetic wraps modulo 2^32, and the bytes come from the upper half of the state because the
  // low bits of such a generator repeat after short periods.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    noise.push_back(static_cast<std::uint8_t>(state >> 16));
  }
  for (std::size_t at = 0; at < noise.size(); at += 777) {
    std::size_t length = std::min<std::size_t>(777, noise.size() - at);
    simulator.Feed(std::span(noise).subspan(at, length));
    // The longest frame has 4 header bytes, 255 data bytes and a checksum, 260 in all, so an
    // incomplete one holds at most 259.
    EXPECT_LT(simulator.PartialFrameBytes(), 260u);
  }
  // The noise may end in the middle of a frame, which would swallow the request that follows.
  simulator.DiscardPartialFrame();
  EXPECT_EQ(simulator.Feed(Hex("81 10 F1 81 03")).answers, Hex("83 F1 10 C1 EF 8F C3"));
}

TEST(EcuScript, UnderstoodLinesGiveExchangesInFileOrder) {
  // The lines differ on purpose in what must not matter: a carriage return, leading blanks and
  // tabs, digits run together, lower case, no blanks around '=', and no line end after the last
  // exchange.
  EcuScript script = ParseEcuScript(
      "# start and live data\n"
      "\n"
      "81 = C1 EF 8F   # keys\r\n"
      "  2101 = 6101 0a0B  \n"
      "\t21 05=silent\n"
      "1A 80 = 5A 80 31 32");
  EXPECT_TRUE(script.errors.empty());
  ASSERT_EQ(script.entries.size(), 4u);
  EXPECT_EQ(script.entries[0].request, Hex("81"));
  EXPECT_EQ(script.entries[0].answer, Hex("C1 EF 8F"));
  EXPECT_EQ(script.entries[1].request, Hex("21 01"));
  EXPECT_EQ(script.entries[1].answer, Hex("61 01 0A 0B"));
  EXPECT_EQ(script.entries[2].request, Hex("21 05"));
  EXPECT_TRUE(script.entries[2].answer.empty());
  EXPECT_EQ(script.entries[3].request, Hex("1A 80"));
  EXPECT_EQ(script.entries[3].answer, Hex("5A 80 31 32"));
}

TEST(EcuScript, BadLinesAreReportedWithTheirNumbersAndTheRestStillCounts) {
  std::string tooLong = "21 03 =";
  // 256 bytes are one more than KLineMaxFrameData, so no frame could carry this answer.
  for (int i = 0; i < 256; ++i) tooLong += " 00";
  EcuScript script = ParseEcuScript(
      "81 = C1 EF 8F\n"         // 1
      "21 01 61 01\n"           // 2 no '='
      "21 01 = 61 = 01\n"       // 3 two '='
      "2G = 61\n"               // 4 not hexadecimal
      "21 0 = 61\n"             // 5 odd digits
      " = 61 01\n"              // 6 no request
      "21 01 =   # later\n"     // 7 no answer
      "0x21 = 61\n"             // 8 prefix is not a byte
      + tooLong + "\n"          // 9 too long
      "21 02 = 61 02 00\n");    // 10
  std::vector<std::size_t> lines;
  for (const EcuScriptError& error : script.errors) {
    lines.push_back(error.lineNumber);
    EXPECT_FALSE(error.message.empty());
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(script.entries.size(), 2u);
  EXPECT_EQ(script.entries[1].request, Hex("21 02"));
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
  // leaves the wording after it free.
  EXPECT_EQ(DescribeEcuScriptError(script.errors[0]).rfind("line 2: ", 0), 0u);
}

TEST(EcuScript, EmptyTextHasNoExchangesAndNoErrors) {
  for (std::string_view text : {"", "\n\n", "# only a comment", "   \r\n"}) {
    EcuScript script = ParseEcuScript(text);
    EXPECT_TRUE(script.entries.empty()) << text;
    EXPECT_TRUE(script.errors.empty()) << text;
  }
}

}  // namespace
}  // namespace kovir::testing
