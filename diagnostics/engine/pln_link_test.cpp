#include "diagnostics/engine/ecu_catalogue_test_support.h"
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
  PlnLinkTest() { settings.adapterType = AdapterKind::Pln; }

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
    EXPECT_EQ(CurrentRequest().text, c.setUp);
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
    EXPECT_EQ(CurrentRequest().text, c.start);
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
  EXPECT_EQ(CurrentRequest().text, "DD:02:2101");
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
  // The rest of the first read and the bytes that came after it are read at the end of the wait,
  // before the request: the line they make came before it, so it is no answer of it.
  clock.AdvanceMs(200 + 20);  // the request, then the wait for the rest of the line begun
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_TRUE(Logged(" --- PD:02:6101"));
  ReceiveText("PD:02:6101\r");  // the request's own answer
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (Bytes{0x61, 0x01}));
  EXPECT_EQ(payloadLengths.back(), 2);
  EXPECT_EQ(fullPayloads[1][2], 0) << "nothing of the earlier answer stays behind";

  // Two whole lines in one chunk: the second came before the next request, and is read before it
  // is written.
  clock.AdvanceMs(200);
  ReceiveText("PD:01:61\rPD:03:6101BB\r");
  EXPECT_EQ(answers.size(), 3u);
  clock.AdvanceMs(200);
  EXPECT_EQ(answers.size(), 3u);
  ReceiveText("PD:03:6101BB\r");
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
  ReceiveText("\r");  // the noise ends: what comes after its CR is read again
  // A long line that grows past the bound over several chunks goes the same way.
  ReceiveText(std::string(600, 'A'));
  clock.AdvanceMs(20);
  ReceiveText(std::string(401, 'A'));
  EXPECT_EQ(LinkState<PlnLink>().RxState, 0);
  ReceiveText("\rPD:02:6101\r");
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
  // Each repeat's answer time runs from its write: a silence is 3 s, then the repeat's send wait.
  for (int attempt = 1; attempt <= 11; ++attempt) clock.AdvanceMs(3200);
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
  selected.params[0].request = "21010";  // five digits: two bytes, the last digit asks nothing
  StartAndReady();
  Engine().Requests().SetOutgoing(KLineStartRequest());
  State().ConnectAttempts = 3;
  clock.AdvanceMs(3000 + 200);
  EXPECT_EQ(CurrentRequest().text, "DD:02:2101");
  EXPECT_EQ(Sent().back(), "DD:02:2101");
}


std::string Noise(std::size_t characters) { return std::string(characters, 'N'); }

// Lines of the exchange log that an adapter line made (" --- "), in order, without the marker.
std::vector<std::string> AdapterLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const auto& line : log) {
    if (line.rfind(" --- ", 0) == 0) lines.push_back(line.substr(5));
  }
  return lines;
}

std::size_t CountStarting(const std::vector<std::string>& log, std::string_view start) {
  return static_cast<std::size_t>(std::count_if(
      log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// Noise comes in one read with the answer behind it, often more than a K-line read may hold:
// only the noise is dropped, and the answer is taken at once, with no repeat.
TEST_F(PlnLinkTest, AnswerBehindOverlongNoiseIsTakenWhateverTheReadsSize) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // one receive event each, 20 ms apart
    std::vector<Bytes> answers;
    std::size_t drops;  // " -X- " lines
  };
  const Bytes a6101 = {0x61, 0x01};
  const std::vector<Case> cases = {
      {"1,001 characters, CR and an answer", {Noise(1001) + "\rPD:02:6101\r"}, {a6101}, 1},
      {"1,100 characters, CR and an answer: more than 1024 bytes",
       {Noise(1100) + "\rPD:02:6101\r"}, {a6101}, 1},
      {"8,000 characters, CR and an answer", {Noise(8000) + "\rPD:02:6101\r"}, {a6101}, 1},
      {"two noise lines and an answer", {Noise(1500) + "\r" + Noise(1200) + "\rPD:02:6101\r"},
       {a6101}, 2},
      {"noise begun in an earlier read goes on past 1024 bytes",
       {Noise(600), Noise(1100) + "\rPD:02:6101\r"}, {a6101}, 1},
      {"noise of 2,000 characters without CR, its CR and the answer in the next read",
       {Noise(2000), "NN\rPD:02:6101\r"}, {a6101}, 2},
      // The second line came before the next request was written: it is no answer of it.
      {"an answer, noise and an answer in one read",
       {"PD:02:6101\r" + Noise(1500) + "\rPD:03:6101BB\r"}, {a6101}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartAndPolling();
    for (std::size_t k = 0; k < c.reads.size(); ++k) {
      if (k > 0) clock.AdvanceMs(20);
      ReceiveText(c.reads[k]);
    }
    clock.AdvanceMs(400);  // the send step of each answer, then what waited behind it
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(State().ConnectAttempts, 0) << "no answer waited for a repeat";
    const auto lines = LogLines();
    EXPECT_EQ(CountStarting(lines, " -X- "), c.drops);
    EXPECT_EQ(CountStarting(lines, " -X- more than 1024 bytes"), 0u) << "no read dropped whole";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// An answer that arrives as the answer time-out fires, and noise that passes the line limit in a
// read without its CR: every line is taken whole, from its first character to its CR, or
// dropped whole; no tail of one is ever taken as a line of its own.
TEST_F(PlnLinkTest, EveryLineIsTakenOrDroppedWholeAroundTimeOutsAndAcrossReads) {
  struct Piece {
    std::uint32_t atMs;  // after the start request went out (its time-out fires at 3000)
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<Bytes> answers;
    std::vector<std::string> lines;  // logged as adapter lines after "PS"
  };
  const Bytes aC101AA = {0xC1, 0x01, 0xAA};  // answers to the start request in flight
  const Bytes a6102 = {0xC1, 0x02};
  const std::vector<Case> cases = {
      {"answer whole before the time-out", {{100, "PD:03:C101AA\r"}}, {aC101AA}, {"PD:03:C101AA"}},
      {"head just before the time-out, tail during the repeat's wait",
       {{2990, "PD:03:C1"}, {3100, "01AA\r"}}, {aC101AA}, {"PD:03:C101AA"}},
      {"head just before the time-out, tail after the repeat went out",
       {{2990, "PD:03:C1"}, {3400, "01AA\r"}}, {aC101AA}, {"PD:03:C101AA"}},
      {"head during the repeat's wait, tail after it", {{3100, "PD:03:C1"}, {3400, "01AA\r"}},
       {aC101AA}, {"PD:03:C101AA"}},
      {"three pieces around the time-out",
       {{2950, "PD:0"}, {3005, "3:C101"}, {3250, "AA\r"}}, {aC101AA}, {"PD:03:C101AA"}},
      {"head before the time-out, tail after the second repeat",
       {{2990, "PD:03:C1"}, {6400, "01AA\r"}}, {aC101AA}, {"PD:03:C101AA"}},
      {"noise past the limit in one read, an answer's text in its tail",
       {{100, Noise(1001)}, {150, "PD:02:C101\r"}, {400, "PD:02:C102\r"}}, {a6102},
       {"PD:02:C102"}},
      {"noise grown past the limit over reads, an answer's text in its tail",
       {{100, Noise(600)}, {150, Noise(401)}, {200, "PD:02:C101\r"}, {400, "PD:02:C102\r"}},
       {a6102}, {"PD:02:C102"}},
      {"noise past the limit, its tail with an answer's text over two reads",
       {{100, Noise(1001)}, {150, "PD:02:"}, {200, "6101\rPD:02:C102\r"}}, {a6102},
       {"PD:02:C102"}},
      {"noise past the limit as the time-out fires, an answer's text in its tail",
       {{2990, Noise(1001)}, {3100, "PD:02:C101\r"}, {3400, "PD:02:C102\r"}}, {a6102},
       {"PD:02:C102"}},
      {"noise past the limit in reads of more than 1024 bytes, answer behind its CR",
       {{100, Noise(1100)}, {150, Noise(2000)}, {200, "N\rPD:02:C102\r"}}, {a6102},
       {"PD:02:C102"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    engine.reset();
    StartAndReady();
    std::uint32_t now = 0;
    for (const Piece& piece : c.pieces) {
      clock.AdvanceMs(piece.atMs - now);
      now = piece.atMs;
      ReceiveText(piece.text);
    }
    clock.AdvanceMs(500);
    EXPECT_EQ(answers, c.answers);
    std::vector<std::string> lines = AdapterLines(LogLines());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "PS");
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines) << "no line made of a tail";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// A port that gives back every write (a K-line cable or a loopback with the PLN setting), in
// the ways a driver and the line may deliver it; the adapter behind it answers after 50 ms.
enum class SumByte { Kept, Left, Garbled };

struct EchoCase {
  const char* name;
  SumByte sum;          // what the echo makes of the command's sum byte
  bool inPieces;        // the echo comes in two reads, 5 ms apart
  bool withTheAnswer;   // the echo comes with the adapter's answer, in one read
};

const std::vector<EchoCase> EchoCases = {
    {"echo of the whole frame", SumByte::Kept, false, false},
    {"echo without the sum byte", SumByte::Left, false, false},
    {"echo with its sum byte garbled", SumByte::Garbled, false, false},
    {"echo in two reads", SumByte::Kept, true, false},
    {"echo and the answer in one read", SumByte::Kept, false, true},
};

// The echo of a frame (characters, sum byte, CR) as the case's port gives it back.
std::string EchoOf(const EchoCase& c, const std::string& frame) {
  const std::string text = frame.substr(0, frame.size() - std::min<std::size_t>(2, frame.size()));
  switch (c.sum) {
    case SumByte::Left:
      return text + "\r";
    case SumByte::Garbled:
      return text + (frame[frame.size() - 2] == '?' ? "!" : "?") + "\r";
    case SumByte::Kept:
    default:
      return frame;
  }
}

constexpr std::uint32_t AdapterDelayMs = 50;
// The port closes this long after a stop.
constexpr std::uint32_t CloseDelayMs = 3000;

// The adapter's answer to a command's text (no sum, no CR): the ready line to the set-up, the
// ECU's answers to the start and the idle request; nothing to the rest.
std::string AdapterAnswerOf(const std::string& text) {
  if (text.starts_with("DS:")) return "PS\r";
  if (text == "DD:01:81") return "PD:03:C1EF8F\r";
  if (text == "DD:02:2101") return "PD:03:C101AA\r";
  return "";
}

class PlnEchoTest : public PlnLinkTest {
 protected:
  // The adapter answers the set-up, the start request and the idle request when `answering`;
  // nothing answers when not (a cable with no adapter at its end).
  void Loopback(const EchoCase& c, bool answering) {
    port.DuringWrite([this, c, answering](std::span<const std::uint8_t> written) {
      const std::string frame(written.begin(), written.end());
      const std::string text =
          frame.substr(0, frame.size() - std::min<std::size_t>(2, frame.size()));
      const std::string echo = EchoOf(c, frame);
      const std::string answer = answering ? AdapterAnswerOf(text) : "";
      if (c.withTheAnswer) {
        clock.Defer(AdapterDelayMs, [this, all = echo + answer] { port.ReceiveText(all); });
        return;
      }
      if (c.inPieces) {
        const std::size_t half = echo.size() / 2;
        port.ReceiveText(echo.substr(0, half));
        clock.Defer(5, [this, rest = echo.substr(half)] { port.ReceiveText(rest); });
      } else {
        port.ReceiveText(echo);
      }
      if (!answer.empty()) {
        clock.Defer(AdapterDelayMs, [this, answer] { port.ReceiveText(answer); });
      }
    });
  }
  std::size_t EmptyCommands() const {
    const auto writes = Writes();
    return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), Command("")));
  }
  // When the port closed after `fromMs` (none: still open).
  std::optional<std::uint32_t> ClosedAt(std::uint32_t fromMs) const {
    for (const auto& event : port.Events()) {
      if (event.kind == Kind::Close && event.tickMs >= fromMs) return event.tickMs;
    }
    return std::nullopt;
  }
};

// The echo of every command is logged as the adapter's lines are, and dropped: it is never
// answered with the empty command, the adapter's answers keep their pace, and after 70 s one
// press of stop closes the port within the close delay.
TEST_F(PlnEchoTest, EchoIsNotAnsweredAndOneStopClosesThePortAfter70Seconds) {
  for (const EchoCase& c : EchoCases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    plan.idle = true;  // "DD:02:2101" after every answer
    Loopback(c, true);
    const std::uint32_t start = clock.TickCount();
    Engine().StartOrStop();
    clock.AdvanceMs(70000);
    EXPECT_EQ(EmptyCommands(), 0u) << "an echo was answered";
    // The set-up, then one answer for each send wait and the adapter's delay.
    EXPECT_GE(answers.size(), (70000u - 1000u) / (LinkSteps::SendWaitMs + AdapterDelayMs));
    EXPECT_EQ(State().ConnectAttempts, 0) << "no answer was missed";
    const auto lines = LogLines();
    const Bytes frame = Command("DD:02:2101");
    const std::string echo = EchoOf(c, std::string(frame.begin(), frame.end()));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " --- " + Cp1251ToUtf8(echo.substr(0, echo.size() - 1))),
              lines.end())
        << "the echo is logged as a received line";
    EXPECT_GT(CountStarting(lines, " -X- echo of the command written"), 250u);

    const std::uint32_t stop = clock.TickCount();
    ASSERT_EQ(stop - start, 70000u);
    Engine().StartOrStop();
    clock.AdvanceMs(CloseDelayMs + LinkSteps::SendWaitMs);
    const auto closed = ClosedAt(stop);
    ASSERT_TRUE(closed.has_value()) << "the port is still open after the close delay";
    // A send step already under way when stop is pressed is let finish first.
    EXPECT_LE(*closed - stop, CloseDelayMs + LinkSteps::SendWaitMs);
    EXPECT_EQ(State().LinkActive, 0);
    EXPECT_FALSE(Engine().StepPending());
    clock.AdvanceMs(1000);
  }
}

// Nothing but the port's own echo comes back, before the adapter's ready line or after it: the
// first command and the requests are repeated by their time-outs alone, and the watchdog ends
// the session within its minute.
TEST_F(PlnEchoTest, WatchdogEndsASessionThatHearsOnlyItsOwnEchoWithinItsMinute) {
  struct Case {
    const char* name;
    bool ready;  // the adapter reports the channel ready, then nothing answers
  };
  for (const EchoCase& echo : EchoCases) {
    for (const Case& c : {Case{"no adapter", false}, Case{"adapter ready, ECU silent", true}}) {
      SCOPED_TRACE(std::string(echo.name) + ", " + c.name);
      engine.reset();
      port.ClearEvents();
      Loopback(echo, false);
      const std::uint32_t start = clock.TickCount();
      Engine().StartOrStop();
      if (c.ready) {
        clock.AdvanceMs(1000);
        ReceiveText("PS\r");
      }
      clock.AdvanceMs(start + 60000 - clock.TickCount());
      clock.AdvanceMs(LinkSteps::SendWaitMs);  // at most one send step runs ahead of it
      EXPECT_EQ(State().LinkActive, 0) << "the session outlived its watchdog";
      EXPECT_FALSE(port.IsOpen());
      EXPECT_EQ(observer.linkStatus, NoEcuAnswerText);
      EXPECT_EQ(EmptyCommands(), 0u) << "an echo was answered";
      EXPECT_FALSE(Engine().StepPending());
      clock.AdvanceMs(5000);
    }
  }
}

// A line of no payload is answered with the empty command, once for each command written: an
// adapter's line before each answer as before, while a device that answers the empty command
// with another such line, or a loopback that garbles the text it gives back, cannot keep the
// link busy with empty commands; the answers keep their pace.
TEST_F(PlnEchoTest, LineOfNoPayloadIsAnsweredOncePerCommandWritten) {
  struct Case {
    const char* name;
    // What comes back for a frame written: at once, and (`later`) 50 ms later.
    std::string (*back)(const std::string& frame, std::string& later);
    bool oneForEachRequest;  // one empty command for each request (else at most one each)
  };
  const std::vector<Case> cases = {
      {"the adapter puts a line of no payload before each answer",
       [](const std::string& frame, std::string& later) -> std::string {
         const std::string text = frame.substr(0, frame.size() - 2);
         later = (text.starts_with("DD:") ? "OK\r" : "") + AdapterAnswerOf(text);
         return "";
       },
       true},
      {"the adapter answers the empty command with a line of no payload",
       [](const std::string& frame, std::string& later) -> std::string {
         const std::string text = frame.substr(0, frame.size() - 2);
         later = text.empty() ? "OK\r" : AdapterAnswerOf(text);
         return "";
       },
       false},
      {"a loopback that garbles a character of the text",
       [](const std::string& frame, std::string& later) -> std::string {
         const std::string text = frame.substr(0, frame.size() - 2);
         later = AdapterAnswerOf(text);
         std::string echo = frame;
         if (text.size() > 5) echo[5] = '?';
         return echo;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    plan.idle = true;
    port.DuringWrite([this, &c](std::span<const std::uint8_t> written) {
      std::string later;
      port.ReceiveText(c.back(std::string(written.begin(), written.end()), later));
      if (!later.empty()) {
        clock.Defer(AdapterDelayMs, [this, later] { port.ReceiveText(later); });
      }
    });
    Engine().StartOrStop();
    clock.AdvanceMs(70000);
    const auto writes = Writes();
    const auto requests = static_cast<std::size_t>(
        std::count_if(writes.begin(), writes.end(), [](const Bytes& w) {
          return std::string(w.begin(), w.end()).starts_with("DD:");
        }));
    if (c.oneForEachRequest) {
      EXPECT_GE(EmptyCommands() + 1, requests) << "a line before an answer went unanswered";
    }
    EXPECT_LE(EmptyCommands(), requests);
    // Each answer's round: its send wait, at most one empty command's, the adapter's delay.
    EXPECT_GE(answers.size(), 69000u / (2 * LinkSteps::SendWaitMs + AdapterDelayMs));
    Engine().StartOrStop();
    clock.AdvanceMs(10000);
  }
  port.DuringWrite(nullptr);
}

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

}  // namespace
}  // namespace kovir
