#include "diagnostics/engine/pln_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/engine_test_fixture.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = testing::FakeSerialPort::EventKind;

class PlnLinkTest : public testing::EngineTest {
 protected:
  PlnLinkTest() { settings.adapterType = 1; }

  // The command as the adapter receives it: characters, sum byte, CR.
  static Bytes Command(std::string_view text) { return AdapterCommand(text, true); }
  void ReceiveText(std::string_view text) { port.ReceiveText(text); }
  std::vector<std::string> Sent() const {
    std::vector<std::string> texts;
    for (const auto& write : Writes()) {
      // The frame without its sum byte and CR.
      texts.emplace_back(write.begin(), write.end() - std::min<std::size_t>(2, write.size()));
    }
    return texts;
  }
  bool Logged(const std::string& line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // A session past its set-up: "PS" answered with the start request, which has gone out.
  void StartAndReady() {
    StartSession();
    ReceiveText("PS\r");
    clock.AdvanceMs(200);
  }
  // A session past its start, with row 0's request "DD:02:2101" in flight: only an answer to it
  // is handed on. The start's own answer is forgotten.
  void StartAndPolling() {
    plan.idle = true;
    PlanChanged();
    StartAndReady();
    ReceiveText("PD:03:C1EF8F\r");
    clock.AdvanceMs(200);
    answers.clear();
    payloadLengths.clear();
    fullPayloads.clear();
  }
};

TEST(PlnDataLine, OnlyTheLinesOwnHexadecimalCharactersBecomeBytes) {
  struct Case {
    const char* name;
    std::string_view line;
    std::optional<Bytes> bytes;
  };
  const std::vector<Case> cases = {
      {"three bytes", "PD:03:6101AA", Bytes{0x61, 0x01, 0xAA}},
      {"count zero", "PD:00:", Bytes{}},
      {"count zero, line ends at the count", "PD:00", Bytes{}},
      {"count beyond the line", "PD:05:6101AA", Bytes{0x61, 0x01, 0xAA}},
      {"half a pair at the end", "PD:03:6101A", Bytes{0x61, 0x01}},
      {"digits past the count are not taken", "PD:01:6101", Bytes{0x61}},
      {"lower-case digits", "PD:02:5a0f", Bytes{0x5A, 0x0F}},
      {"a gap ends the bytes", "PD:03:61 1AA", Bytes{0x61}},
      {"count not hexadecimal", "PD:0G:6101", std::nullopt},
      {"count cut short", "PD:0", std::nullopt},
      {"byte not hexadecimal", "PD:02:61ZZ", std::nullopt},
      {"byte with a colon", "PD:02:61:1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePlnDataLine(c.line), c.bytes) << c.name;
}

TEST_F(PlnLinkTest, PortAt38400WithDtrAndTheSetUpWrittenAtOnceUnlogged) {
  struct Case {
    std::int32_t type;
    std::string setUp;
  };
  for (const Case& c : {Case{100, "DS:01:0T1P1 10 F1 1:81"}, Case{108, "DS:01:1T1P1 FC00 1:81"}}) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    Engine().StartOrStop();
    clock.AdvanceMs(301);
    const auto& events = port.Events();
    ASSERT_GE(events.size(), 3u) << c.type;
    EXPECT_EQ(events[0].kind, Kind::Open);
    EXPECT_EQ(events[0].baudRate, 38400u);
    EXPECT_EQ(events[1].kind, Kind::DtrOn);
    EXPECT_EQ(events[2].kind, Kind::Write);
    EXPECT_EQ(events[2].bytes, Command(c.setUp)) << c.type;
    EXPECT_GT(events[2].tickMs - events[0].tickMs, 299u) << "after the 300 ms wait";
    EXPECT_EQ(State().CurrentRequest, c.setUp);
    EXPECT_EQ(LinkState<PlnLink>().CanBus, c.type == 108 ? 1 : 0);
    EXPECT_EQ(LogLines().size(), 2u) << "only the two info lines";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(PlnLinkTest, SetUpIsRepeatedEveryTwoSecondsUntilTheAdapterIsReady) {
  StartSession();
  clock.AdvanceMs(2000 * 3);
  const Bytes setUp = Command("DS:01:0T1P1 10 F1 1:81");
  EXPECT_EQ(Writes(), (std::vector<Bytes>{setUp, setUp, setUp, setUp}));
  EXPECT_TRUE(Logged(" -2- DS:01:0T1P1 10 F1 1:81"));
  ReceiveText("PS\r");
  clock.AdvanceMs(2000 * 3);
  const auto writes = Writes();
  EXPECT_EQ(std::count(writes.begin(), writes.end(), setUp), 4) << "no set-up after the ready line";
  EXPECT_EQ(writes[4], Command("DD:01:81"));
}

TEST_F(PlnLinkTest, ReadyLineSendsTheStartRequestOfTheBusAfter200Ms) {
  struct Case {
    std::int32_t type;
    std::string start;
  };
  for (const Case& c : {Case{100, "DD:01:81"}, Case{108, "DD:03:220001"}}) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartSession();
    ReceiveText("PS\r");
    EXPECT_FALSE(Engine().TimerEnabled(SessionTimer::FirstCommand)) << c.type;
    EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::KeepAlive)) << c.type;
    clock.AdvanceMs(199);
    EXPECT_EQ(Writes().size(), 1u) << c.type;
    clock.AdvanceMs(1);
    ASSERT_EQ(Writes().size(), 2u) << c.type;
    EXPECT_EQ(Writes()[1], Command(c.start)) << c.type;
    EXPECT_EQ(State().CurrentRequest, c.start);
    EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer));
    EXPECT_TRUE(Logged(" --- PS"));
    EXPECT_TRUE(Logged(" ->- " + c.start));
    Engine().StartOrStop();
    EXPECT_FALSE(Engine().TimerEnabled(SessionTimer::KeepAlive)) << "nothing after a stop";
    clock.AdvanceMs(3000);
  }
}

TEST_F(PlnLinkTest, DataLineIsHandedOnAndTheNextRequestGoesOutInTheAdapterForm) {
  plan.idle = true;  // the idle request "2101" after every answer
  PlanChanged();
  StartAndReady();
  ReceiveText("PD:03:C1EF8F\r");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0xC1, 0xEF, 0x8F}));
  EXPECT_EQ(payloadLengths.back(), 3);
  EXPECT_FALSE(Engine().TimerEnabled(SessionTimer::KeepAlive)) << "an answer ends the keep-alive";
  clock.AdvanceMs(200);
  EXPECT_EQ(Writes().back(), Command("DD:02:2101"));
  EXPECT_EQ(State().CurrentRequest, "DD:02:2101");
  EXPECT_TRUE(Logged(" --- PD:03:C1EF8F"));
  EXPECT_TRUE(Logged(" ->- DD:02:2101"));
}

TEST_F(PlnLinkTest, DataLineWithCountZeroAnswersNoRequest) {
  StartAndPolling();
  ReceiveText("PD:00:\r");
  EXPECT_TRUE(answers.empty()) << "an empty payload answers no request in flight";
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << "the answer time-out runs on";
}

TEST_F(PlnLinkTest, OtherLineIsAnsweredWithTheEmptyCommandAfter200Ms) {
  StartAndReady();
  const auto before = Writes().size();
  clock.AdvanceMs(1000);
  ReceiveText("OK\r");
  clock.AdvanceMs(199);
  EXPECT_EQ(Writes().size(), before);
  clock.AdvanceMs(1);
  ASSERT_EQ(Writes().size(), before + 1);
  EXPECT_EQ(Writes().back(), (Bytes{0x00, 0x0D}));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer));
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Watchdog));
  EXPECT_TRUE(Logged(" --- OK"));
  // The answer time-out kept the period the start request began.
  clock.AdvanceMs(3000 - 1000 - 200 - 1);
  EXPECT_EQ(State().ConnectAttempts, 0);
  clock.AdvanceMs(1);
  EXPECT_EQ(State().ConnectAttempts, 1);
}

TEST_F(PlnLinkTest, LineSplitOverThreeEventsIsAssembledOnceWithOneWaitAfterTheFirst) {
  StartAndPolling();
  ReceiveText("PD:0");
  EXPECT_TRUE(Engine().StepPending()) << "the 20 ms wait for the rest of the line";
  clock.AdvanceMs(20);
  EXPECT_FALSE(Engine().StepPending());
  ReceiveText("2:61");
  EXPECT_FALSE(Engine().StepPending()) << "no wait for a later piece";
  EXPECT_TRUE(answers.empty());
  ReceiveText("01\r");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01}));
  EXPECT_TRUE(Logged(" --- PD:02:6101"));
}

TEST_F(PlnLinkTest, ChunkWithALineAndMoreHandsOnEachLineInTurn) {
  StartAndPolling();
  ReceiveText("PD:03:6101AA\rPD:0");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA}));
  EXPECT_TRUE(Logged(" --- PD:03:6101AA")) << "the line ends at its CR, without it";
  ReceiveText("2:6101\r");  // arrives during the wait before the request
  clock.AdvanceMs(200 + 20);  // the request, then the rest and the wait for its line's end
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (Bytes{0x61, 0x01}));
  EXPECT_EQ(payloadLengths.back(), 2);
  EXPECT_EQ(fullPayloads[1][2], 0) << "nothing of the earlier answer stays behind";

  // Two whole lines in one chunk: the second is handled right after the first's request.
  clock.AdvanceMs(200);
  ReceiveText("PD:01:61\rPD:03:6101BB\r");
  EXPECT_EQ(answers.size(), 3u);
  clock.AdvanceMs(200);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[3], (Bytes{0x61, 0x01, 0xBB}));
}

TEST_F(PlnLinkTest, DataLineLongerCountHandsOnOnlyTheBytesItCarries) {
  StartAndPolling();
  ReceiveText("PD:06:610111223344\r");  // older buffer contents past the next line's end
  clock.AdvanceMs(200);
  ReceiveText("PD:05:6101AA\r");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (Bytes{0x61, 0x01, 0xAA}));
  EXPECT_EQ(payloadLengths.back(), 3);
}

TEST_F(PlnLinkTest, DataLineThatIsNotHexadecimalIsLoggedAndDroppedThenRepeated) {
  plan.idle = true;
  PlanChanged();
  StartAndReady();
  ReceiveText("PD:02:61ZZ\r");
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(observer.errors.empty()) << "no message box";
  EXPECT_TRUE(Logged(" --- PD:02:61ZZ"));
  EXPECT_FALSE(Engine().StepPending()) << "nothing is sent for it";
  const auto before = Writes().size();
  clock.AdvanceMs(3000);
  EXPECT_EQ(State().ConnectAttempts, 1);
  clock.AdvanceMs(200);
  ASSERT_EQ(Writes().size(), before + 1) << "the answer time-out asks again";
  EXPECT_EQ(Sent().back(), "DD:01:81");
}

TEST_F(PlnLinkTest, LineOfMoreThan1000CharactersIsDroppedAndTheNextIsRead) {
  StartAndPolling();
  ReceiveText(std::string(1001, 'A'));
  EXPECT_EQ(LinkState<PlnLink>().RxState, 0);
  EXPECT_EQ(LinkState<PlnLink>().RxPos, 0);
  const auto lines = LogLines();
  EXPECT_EQ(lines.back().rfind(" -X- more than 1000 characters without CR", 0), 0u)
      << lines.back();
  // A long line that grows past the bound over several chunks goes the same way.
  ReceiveText(std::string(600, 'A'));
  clock.AdvanceMs(20);
  ReceiveText(std::string(401, 'A'));
  EXPECT_EQ(LinkState<PlnLink>().RxState, 0);
  ReceiveText("PD:02:6101\r");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01}));
}

TEST_F(PlnLinkTest, NoiseLineDropsOnlyItselfAndTheAnswerBehindItsCrInTheSameReadIsTaken) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // each one receive event
    std::string dropped;             // the log's count of dropped characters
  };
  const std::vector<Case> cases = {
      {"noise and answer in one read", {std::string(1001, 'N') + "\rPD:02:6101\r"},
       " -X- more than 1000 characters without CR: 1002 characters dropped"},
      {"noise grown over two reads, answer behind its CR",
       {std::string(600, 'N'), std::string(401, 'N') + "\rPD:02:6101\r"},
       " -X- more than 1000 characters without CR: 1002 characters dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartAndPolling();
    for (std::size_t k = 0; k < c.reads.size(); ++k) {
      if (k > 0) clock.AdvanceMs(20);
      ReceiveText(c.reads[k]);
    }
    ASSERT_EQ(answers.size(), 1u) << "the answer behind the noise waits for no repeat";
    EXPECT_EQ(answers[0], (Bytes{0x61, 0x01}));
    EXPECT_TRUE(Logged(c.dropped));
    Engine().StartOrStop();  // stop, and let the port close before the next case starts
    clock.AdvanceMs(3000);
  }
}

TEST_F(PlnLinkTest, SilenceRepeatsTheStartRequestOrThePendingOneByAttempt) {
  plan.idle = true;  // the answer C1 leads to "DD:02:2101"
  PlanChanged();
  StartAndReady();
  ReceiveText("PD:03:C1EF8F\r");
  clock.AdvanceMs(200);
  ASSERT_EQ(Sent().back(), "DD:02:2101");
  const auto before = Writes().size();
  for (int attempt = 1; attempt <= 11; ++attempt) clock.AdvanceMs(3000);
  clock.AdvanceMs(200);
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), before + 11);
  for (int attempt = 1; attempt <= 11; ++attempt) {
    const std::string expected = attempt >= 4 && attempt <= 7 ? "DD:02:2101" : "DD:01:81";
    EXPECT_EQ(sent[before + attempt - 1], expected) << "attempt " << attempt;
    EXPECT_EQ(Writes()[before + attempt - 1], Command(expected));
  }
  const auto lines = LogLines();
  std::vector<std::string> repeats;
  for (const auto& line : lines) {
    if (line.rfind(" -3- ", 0) == 0) repeats.push_back(line.substr(5));
  }
  ASSERT_EQ(repeats.size(), 11u);
  EXPECT_EQ(repeats[0], "DD:01:81");
  EXPECT_EQ(repeats[3], "DD:02:2101");
  EXPECT_EQ(repeats[8], "DD:01:81");
}

TEST_F(PlnLinkTest, SilenceOnACanTypeAsksForItsOwnStartRequest) {
  selected.ecuType = 108;
  StartAndReady();
  ASSERT_EQ(Sent().back(), "DD:03:220001");
  clock.AdvanceMs(3000 + 200);
  EXPECT_EQ(Sent().back(), "DD:03:220001");
}

TEST_F(PlnLinkTest, PendingStartRequestOfARepeatBecomesTheIdleRequest) {
  selected.params[0].request = "21010";  // five digits: two and a half bytes, halved to even
  StartAndReady();
  State().CurrentRequest = "81";
  State().ConnectAttempts = 3;
  clock.AdvanceMs(3000 + 200);
  EXPECT_EQ(State().CurrentRequest, "DD:02:21010");
  EXPECT_EQ(Sent().back(), "DD:02:21010");
}

}  // namespace
// While the engine controller is detected, a data line is measured by the count it announces:
// a line that announces more bytes than it carries still counts as announced.
TEST_F(PlnLinkTest, DetectionTakesTheCountTheDataLineAnnounces) {
  struct Case {
    const char* name;
    std::int32_t selected;
    std::string line;
    std::int32_t detected;
  };
  const std::vector<Case> cases = {
      {"AnyType66IsTheM797Euro2", 118, "PD:42:6101" + std::string(128, '0'), 105},
      {"AnyTypeCountAboveTheBytesCarried", 118, "PD:42:6101AA", 105},
      {"AnyTypeUnknownCount", 118, "PD:05:6101AABBCC", 107},
      {"CanWithoutByteCountIs108", 119, "PD:03:620001", 108},
  };
  for (const Case& c : cases) {
    engine.reset();
    port.ClearEvents();
    answers.clear();
    selected.ecuType = c.selected;
    selected.profile = ConfigureEcuModes(c.selected);
    // The CAN detection reads what its start request "22 00 01" brings; the K-line one asks
    // "21 01" after the start's answer.
    if (c.selected == 119) {
      StartAndReady();
    } else {
      StartAndPolling();
    }
    ReceiveText(c.line + "\r");
    EXPECT_EQ(selected.ecuType, c.detected) << c.name;
    EXPECT_TRUE(answers.empty()) << c.name << ": a detection answer is not decoded";
    Engine().StartOrStop();
    clock.AdvanceMs(4000);
  }
}

// While a detection type waits for its first answer, the adapter's channel is kept open every
// second: 117 with its channel set-up at the address of the attempt, the others with the empty
// command.
TEST_F(PlnLinkTest, KeepAliveWhileDetectingWritesTheSetUpOrTheEmptyCommandEverySecond) {
  selected.ecuType = 119;
  selected.profile = ConfigureEcuModes(119);
  StartAndReady();
  const auto writes = Writes().size();
  clock.AdvanceMs(1000);
  ASSERT_EQ(Writes().size(), writes + 1);
  EXPECT_EQ(Writes().back(), (Bytes{0x00, 0x0D}));
  clock.AdvanceMs(1000);
  ASSERT_EQ(Writes().size(), writes + 2);
  EXPECT_EQ(Writes().back(), (Bytes{0x00, 0x0D}));
  ReceiveText("PD:03:7F2212\r");
  const auto afterAnswer = Writes().size();
  clock.AdvanceMs(1000);
  EXPECT_FALSE(Engine().TimerEnabled(SessionTimer::KeepAlive)) << "an answer ends the keep-alive";
  EXPECT_LE(Writes().size(), afterAnswer + 1) << "only the next request";
  Engine().StartOrStop();
  clock.AdvanceMs(4000);

  engine.reset();
  port.ClearEvents();
  selected.ecuType = 117;
  selected.profile = ConfigureEcuModes(117);
  StartAndReady();
  clock.AdvanceMs(1000);
  EXPECT_EQ(Writes().back(), Command(BuildAdapterChannelSetup(117, State().EcuAddress, 0xF1)));
  EXPECT_EQ(State().AutodetectCounter, 1);
}

}  // namespace kovir
