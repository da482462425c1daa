#include "diagnostics/engine/kline_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Chunks = std::vector<Bytes>;
using Kind = testing::FakeSerialPort::EventKind;

using testing::KLineStartAnswer;

class KLineLinkTest : public testing::EngineTest {
 protected:
  // A session past its start, with row 0's request "21 01" in flight: only an answer to it is
  // handed on. What the start left (its answer, its log lines) is forgotten.
  void StartPolling() {
    plan.idle = true;
    PlanChanged();
    StartSession();
    Receive(KLineStartAnswer);
    clock.AdvanceMs(200);
    answers.clear();
    payloadLengths.clear();
    fullPayloads.clear();
  }
};

const Bytes StartFrame100 = {0x81, 0x10, 0xF1, 0x81, 0x03};
const Bytes Request2101 = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5};
const Bytes Answer6101 = {0x83, 0xF1, 0x10, 0x61, 0x01, 0xAA, 0x90};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(KLineLinkTest, StartFramesCarryTheTesterAddressOfTheType) {
  struct Case {
    std::int32_t type;
    Bytes frame;
  };
  for (const Case& c : {Case{100, StartFrame100}, Case{1100, {0x81, 0x10, 0xFC, 0x81, 0x0E}},
                        Case{1603, {0x81, 0x7A, 0xF1, 0x81, 0x6D}}, Case{1690, {0x81, 0x01, 0xF1, 0x81, 0xF4}}}) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartSession();
    ASSERT_EQ(Writes().size(), 1u) << c.type;
    EXPECT_EQ(Writes()[0], c.frame) << c.type;
    Engine().StartOrStop();  // stop
    clock.AdvanceMs(3000);
  }
}

// The types that start from source 0xFC get their start answer addressed to 0xFC; every later
// request goes out from 0xF1. Another type never takes a frame for 0xFC.
TEST_F(KLineLinkTest, StartAnswerToTheTypesOwnTesterAddressIsHandedOn) {
  const Bytes startFrameFc = {0x81, 0x10, 0xFC, 0x81, 0x0E};
  const Bytes startAnswerFc = {0x83, 0xFC, 0x10, 0xC1, 0xEF, 0x8F, 0xCE};
  for (std::int32_t type : {1100, 1102}) {
    engine.reset();
    port.ClearEvents();
    answers.clear();
    selected.ecuType = type;
    StartSession();
    plan.idle = true;  // the idle request "2101" after every answer
    PlanChanged();
    ASSERT_EQ(Writes().size(), 1u) << type;
    EXPECT_EQ(Writes()[0], startFrameFc) << type;
    Receive(Join({startFrameFc, startAnswerFc}));
    ASSERT_EQ(answers.size(), 1u) << type;
    EXPECT_EQ(answers[0], (Bytes{0xC1, 0xEF, 0x8F})) << type;
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " -A- 83FC10C1EF8FCE"), lines.end()) << type;
    clock.AdvanceMs(200);
    ASSERT_EQ(Writes().size(), 2u) << type;
    EXPECT_EQ(Writes()[1], Request2101) << type;
    clock.AdvanceMs(2500);
    EXPECT_EQ(Writes().size(), 2u) << type << ": the wake-up repeat has stopped";
    EXPECT_EQ(answers.size(), 1u) << type;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }

  engine.reset();
  port.ClearEvents();
  answers.clear();
  selected.ecuType = 100;
  StartSession();
  Receive(Join({startFrameFc, startAnswerFc}));
  EXPECT_TRUE(answers.empty());
}

TEST_F(KLineLinkTest, FastInitialisationPulseThenTheStartFrame) {
  Engine().StartOrStop();
  EXPECT_TRUE(Writes().empty());
  clock.AdvanceMs(300);
  const auto& events = port.Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, Kind::Open);
  EXPECT_EQ(events[0].baudRate, 10400u);
  EXPECT_EQ(events[1].kind, Kind::DtrOn);
  EXPECT_EQ(events[2].kind, Kind::BreakOn);
  EXPECT_EQ(events[2].tickMs, 300u);
  EXPECT_EQ(events[3].kind, Kind::BreakOff);
  EXPECT_EQ(events[3].counter - events[2].counter, 25000);
  EXPECT_EQ(events[4].kind, Kind::Write);
  EXPECT_EQ(events[4].counter - events[2].counter, 50000);
  EXPECT_EQ(events[4].bytes, StartFrame100);
  EXPECT_EQ(State().LinkActive, 1);
}

TEST_F(KLineLinkTest, RequestAfterAnAnswerWaits200MsAndUsesTheTypesHeader) {
  struct Case {
    std::int32_t type;
    Bytes startFrame;
    Bytes answer;
    Bytes request;
  };
  for (const Case& c : {Case{100, StartFrame100, KLineStartAnswer, Request2101},
                        Case{2100, {0x81, 0x01, 0xF1, 0x81, 0xF4},
                             {0x83, 0xF1, 0x01, 0xC1, 0xEF, 0x8F, 0xB4},
                             {0x80, 0x01, 0xF1, 0x02, 0x21, 0x01, 0x96}}}) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartSession();
    plan.idle = true;  // the idle request "2101" after every answer
    PlanChanged();
    Receive(Join({c.startFrame, c.answer}));
    EXPECT_EQ(Writes().size(), 1u) << "nothing before the 200 ms wait";
    clock.AdvanceMs(199);
    EXPECT_EQ(Writes().size(), 1u);
    clock.AdvanceMs(1);
    ASSERT_EQ(Writes().size(), 2u) << c.type;
    EXPECT_EQ(Writes()[1], c.request) << c.type;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(KLineLinkTest, EchoAndAnswerInOneChunkHandOnThePayloadAndLogBothLines) {
  StartPolling();
  const std::size_t before = LogLines().size();
  Receive(Join({Request2101, Answer6101}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA}));
  EXPECT_EQ(payloadLengths.back(), 3);
  for (std::size_t i = 3; i < PayloadSize; ++i) ASSERT_EQ(fullPayloads[0][i], 0) << i;
  const auto lines = LogLines();
  ASSERT_GE(lines.size(), before + 2);
  EXPECT_EQ(lines[before], " -A- 83F1106101AA90");
  EXPECT_EQ(lines[before + 1], " -M- 6101AA");
}

// Every way an answer can arrive, and every way a chunk can fail to be one.
TEST_F(KLineLinkTest, ReassemblyOfAnswerChunks) {
  struct Case {
    const char* name;
    Chunks chunks;
    std::vector<Bytes> payloads;
  };
  const Bytes answerLength = BuildKLineFrame(Bytes{0x61, 0x01, 0xAA}, 0xF1, 0x10, true);
  const Bytes echoLength = BuildKLineFrame(Bytes{0x21, 0x01}, 0x10, 0xF1, true);
  Bytes longAnswer = {0xBF, 0xF1, 0x10, 0x61, 0x01};
  longAnswer.insert(longAnswer.end(), 61, 0x11);
  Bytes longPayload = {0x61, 0x01};
  longPayload.insert(longPayload.end(), 61, 0x11);
  longAnswer.push_back(KLineChecksum(longAnswer));
  Bytes badChecksum = Answer6101;
  badChecksum.back() ^= 0xFF;
  const std::vector<Case> cases = {
      {"answer alone", {Answer6101}, {{0x61, 0x01, 0xAA}}},
      {"echo alone, then the answer", {Request2101, Answer6101}, {{0x61, 0x01, 0xAA}}},
      {"three frames in one chunk", {Join({Request2101, Request2101, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"answer in pieces", {{0x83, 0xF1}, {0x10, 0x61}, {0x01, 0xAA, 0x90}}, {{0x61, 0x01, 0xAA}}},
      {"length-byte answer in pieces", {{0x80, 0xF1}, {0x10, 0x03, 0x61, 0x01}, {0xAA, 0x90}},
       {{0x61, 0x01, 0xAA}}},
      {"length-byte header complete in the chunk that ends it", {{0x80, 0xF1}, {0x10, 0x03, 0x61, 0x01, 0xAA, 0x90}},
       {{0x61, 0x01, 0xAA}}},
      {"length-byte echo and answer in one chunk", {Join({echoLength, answerLength})},
       {{0x61, 0x01, 0xAA}}},
      {"echo split, answer behind its rest", {{0x82, 0x10, 0xF1}, Join({{0x21, 0x01, 0xA5}, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"format 0xBF carries 63 bytes", {longAnswer}, {longPayload}},
      {"format 0xC0 is no frame", {{0xC0, 0xF1, 0x10, 0x61}}, {}},
      {"bytes below 0x80 are no frame", {{0x61, 0x01, 0xAA}}, {}},
      {"wrong checksum is never decoded", {badChecksum}, {}},
      {"frame for another station", {{0x83, 0xF2, 0x10, 0x61, 0x01, 0xAA, 0x91}}, {}},
      {"incomplete answer waits", {{0x83, 0xF1, 0x10, 0x61}}, {}},
      {"two-byte answer", {{0x82, 0xF1, 0x10, 0x61, 0x01, 0xE5}}, {{0x61, 0x01}}},
      {"a header byte inside the answer, at the start of a piece",
       {{0x84, 0xF1, 0x10, 0x61, 0x01}, {0xB5, 0x83, 0x1F}}, {{0x61, 0x01, 0xB5, 0x83}}},
  };
  for (const Case& c : cases) {
    engine.reset();
    StartPolling();
    for (const Bytes& chunk : c.chunks) Receive(chunk);
    EXPECT_EQ(answers, c.payloads) << c.name;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(KLineLinkTest, WrongChecksumIsLoggedAndDropped) {
  StartSession();
  Receive({0x83, 0xF1, 0x10, 0x61, 0x01, 0xAA, 0x00});
  EXPECT_TRUE(answers.empty());
  const auto lines = LogLines();
  EXPECT_EQ(lines.back(), " -X- checksum");
  EXPECT_EQ(lines[lines.size() - 3], " -A- 83F1106101AA00");
}

TEST_F(KLineLinkTest, AFrameToTheTesterFromAnotherAddressIsLoggedAndPassedOver) {
  StartPolling();
  Receive(BuildKLineFrame(Bytes{0x61, 0x01, 0xD2}, 0xF1, 0x33, false));
  EXPECT_TRUE(answers.empty());
  const auto lines = LogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], " -A- 83F1336101D2DB");
  EXPECT_EQ(lines[lines.size() - 2], " -M- 6101D2");
  EXPECT_EQ(lines.back(), " -X- not from the ECU's address");
}

TEST_F(KLineLinkTest, FloodOfBytesIsDroppedAndTheLinkStartsAfresh) {
  StartPolling();
  Receive({0x83, 0xF1});  // half an answer
  Receive(Bytes(SessionEngine::ReadBufferSize + 1, 0x55));
  EXPECT_EQ(LinkState<KLineLink>().RxState, 0);
  EXPECT_NE(LogLines().back().find("bytes dropped"), std::string::npos);
  Receive(Answer6101);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(KLineLinkTest, SlowInitialisationSendsTheAddressAt5BaudAndShakesHands) {
  selected.ecuType = 1600;
  Engine().StartOrStop();
  clock.AdvanceMs(300 + 2000);
  std::vector<std::pair<Kind, std::int64_t>> edges;
  std::int64_t start = 0;
  for (const auto& event : port.Events()) {
    if (event.kind != Kind::BreakOn && event.kind != Kind::BreakOff) continue;
    if (edges.empty()) start = event.counter;
    edges.emplace_back(event.kind, (event.counter - start) / 1000);
  }
  const std::vector<std::pair<Kind, std::int64_t>> expected = {
      {Kind::BreakOn, 0},    {Kind::BreakOff, 400},  {Kind::BreakOn, 600},
      {Kind::BreakOff, 800}, {Kind::BreakOn, 1600}, {Kind::BreakOff, 1800}};
  EXPECT_EQ(edges, expected);
  EXPECT_TRUE(Writes().empty()) << "no request before the handshake";
  EXPECT_EQ(State().LinkActive, 1);
  EXPECT_EQ(LinkState<KLineLink>().SlowInitState, 1);

  Receive({0x55, 0x01});  // key bytes in two pieces
  EXPECT_EQ(LinkState<KLineLink>().SlowInitState, 4);
  Receive({0x8A});
  EXPECT_EQ(LinkState<KLineLink>().SlowInitState, 2);
  clock.AdvanceMs(200);
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0], (Bytes{0x75}));
  Receive({0x75});  // its echo
  clock.AdvanceMs(20);
  Receive({0x85});
  EXPECT_EQ(LinkState<KLineLink>().SlowInit, 0);
  clock.AdvanceMs(200);
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_EQ(Writes()[1], (Bytes{0x82, 0x7A, 0xF1, 0x10, 0xC0, 0xBD}));
  EXPECT_EQ(CurrentRequest().text, "10 C0");
}

TEST_F(KLineLinkTest, HandshakeEchoAndInvertedAddressTogetherAreIgnoredAsAnEcho) {
  selected.ecuType = 1600;
  Engine().StartOrStop();
  clock.AdvanceMs(2300);
  Receive({0x55, 0x01, 0x8A});
  clock.AdvanceMs(200);
  Receive({0x75, 0x85});
  clock.AdvanceMs(20);
  EXPECT_EQ(LinkState<KLineLink>().SlowInitState, 2);
  EXPECT_EQ(Writes().size(), 1u);
  // Two seconds after the key byte the wake-up starts again.
  clock.AdvanceMs(2000);
  EXPECT_EQ(LinkState<KLineLink>().SlowInitState, 1);
}

TEST_F(KLineLinkTest, SilentEcuIsWokenEvery2SecondsAndStoppedAfterAMinute) {
  StartSession();
  clock.AdvanceMs(60000 - 350 - 1);
  const auto writes = Writes();
  EXPECT_EQ(writes.size(), 30u) << "the start frame and a repeat every 2 s";
  for (const auto& frame : writes) EXPECT_EQ(frame, StartFrame100);
  int pulses = 0;
  for (const auto& event : port.Events()) pulses += event.kind == Kind::BreakOn;
  EXPECT_EQ(pulses, 30);
  EXPECT_EQ(State().LinkActive, 1);
  clock.AdvanceMs(1);
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(observer.sessionRunning);
  clock.AdvanceMs(10000);
  EXPECT_EQ(Writes().size(), 30u) << "nothing after the watchdog";
}

TEST_F(KLineLinkTest, AnswerTimeoutRepeatsThePendingRequestFourTimesThenAsksForAStart) {
  StartSession();
  plan.idle = true;  // the idle request "2101" after every answer
  PlanChanged();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  ASSERT_EQ(Writes().size(), 2u);
  std::vector<Bytes> repeats;
  // The answer time of each repeat runs from its write, 200 ms after the time-out that chose it.
  for (int period = 0; period < 7; ++period) {
    clock.AdvanceMs(period == 0 ? 3000 : 3200);
    repeats.push_back(Writes().back());
  }
  // Each repeat goes out 200 ms after its tick: the last one is still waiting.
  EXPECT_EQ(State().ConnectAttempts, 7);
  EXPECT_EQ(Writes().size(), 2u + 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Writes()[2 + i], Request2101) << i;
  EXPECT_EQ(Writes()[6], StartFrame100);
  EXPECT_EQ(Writes()[7], StartFrame100);
}

TEST_F(KLineLinkTest, AttemptCountWrapsAndThePendingRequestComesBack) {
  StartSession();
  plan.idle = true;  // the idle request "2101" after every answer
  PlanChanged();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  State().ConnectAttempts = 255;
  clock.AdvanceMs(3200);
  EXPECT_EQ(State().ConnectAttempts, 0);
  EXPECT_EQ(Writes().back(), StartFrame100);
  clock.AdvanceMs(3200);  // the repeat's own answer time, then the next repeat's send wait
  EXPECT_EQ(State().ConnectAttempts, 1);
  EXPECT_EQ(Writes().back(), Request2101);
}

TEST_F(KLineLinkTest, UnansweredStartRequestIsReplacedByTheIdleRequestOnTimeout) {
  StartSession();
  Receive(KLineStartAnswer);  // CurrentRequest stays "81" without a request choice
  clock.AdvanceMs(200);
  clock.AdvanceMs(3200);
  EXPECT_EQ(CurrentRequest().text, "2101");
  EXPECT_EQ(Writes().back(), (Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}));
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// The line hears every request the tester writes, a few milliseconds later, as the bytes go
// out. With one block polled, an answer that comes after the next request went out but before
// that request's echo answers the request before it (the ECU answering a repeat late): taken, it
// would show an old value as new. On a line that echoes, no answer counts before its request's
// echo.
TEST_F(KLineLinkTest, AnAnswerBeforeTheEchoOfItsRequestIsDropped) {
  struct Case {
    const char* name;
    std::uint32_t staleAfterMs;  // after the write, and before its echo at 5 ms
    std::uint32_t answerAfterMs;
  };
  for (const Case& c : {Case{"stale answer 1 ms after the write", 1, 40},
                        Case{"stale answer 4 ms after the write", 4, 25}}) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    int requests = 0;
    port.DuringWrite([&](std::span<const std::uint8_t> written) {
      const Bytes echo(written.begin(), written.end());
      clock.Defer(5, [this, echo] { Receive(echo); });
      if (echo.size() < 5 || echo[3] != 0x21) return;
      // The polled block's answers carry the number of the request they answer.
      const auto number = static_cast<std::uint8_t>(++requests);
      if (number == 3) {
        // The second request's own answer, late: it comes after the third went out.
        clock.Defer(c.staleAfterMs, [this] {
          Receive(BuildKLineFrame(Bytes{0x61, 0x01, 0xEE}, 0xF1, 0x10, false));
        });
      }
      clock.Defer(c.answerAfterMs, [this, number] {
        Receive(BuildKLineFrame(Bytes{0x61, 0x01, number}, 0xF1, 0x10, false));
      });
    });
    plan.idle = true;
    PlanChanged();
    Engine().StartOrStop();
    clock.AdvanceMs(350);
    clock.AdvanceMs(20);
    Receive(KLineStartAnswer);
    for (int step = 0; step < 100; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 4u);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), Bytes{0x61, 0x01, 0xEE}), 0)
        << "the late answer was taken for the request after it";
    for (std::size_t k = 1; k < answers.size(); ++k) {
      EXPECT_EQ(answers[k], (Bytes{0x61, 0x01, static_cast<std::uint8_t>(k)})) << k;
    }
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " -X- an answer before the echo of the request written"),
              lines.end());
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// Noise on the line just after an answer, its first byte read as a frame's header with a
// length: the next request's echo and its answer, 200 ms later, are both read, and nothing is
// written again.
TEST_F(KLineLinkTest, NoiseBehindAnAnswerCostsNoExchange) {
  struct Case {
    const char* name;
    Bytes noise;
  };
  Bytes longNoise = {0xB5};  // a header of 53 data bytes: a frame of 57
  for (std::uint8_t k = 1; k < 40; ++k) longNoise.push_back(static_cast<std::uint8_t>(0x2B * k));
  const std::vector<Case> cases = {
      {"0xB5 first, read as a 53-byte frame", longNoise},
      {"a short burst", {0x84, 0x20, 0x07}},
      {"a length-byte header", {0x80, 0xF1, 0x10, 0xC8, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    port.SetEcho(true);
    int requests = 0;
    const Bytes noise = c.noise;
    port.DuringWrite([&, noise](std::span<const std::uint8_t> written) {
      if (written.size() < 5 || written[3] != 0x21) return;
      const auto number = static_cast<std::uint8_t>(++requests);
      clock.Defer(30, [this, number, noise] {
        Receive(BuildKLineFrame(Bytes{0x61, 0x01, number}, 0xF1, 0x10, false));
        if (number == 2) clock.Defer(5, [this, noise] { Receive(noise); });
      });
    });
    plan.idle = true;
    PlanChanged();
    StartSession();
    clock.AdvanceMs(20);
    Receive(KLineStartAnswer);
    for (int step = 0; step < 250; ++step) clock.AdvanceMs(10);
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    ASSERT_GE(requests, 8);
    ASSERT_GE(answers.size(), static_cast<std::size_t>(requests));  // the start's answer first
    for (int k = 1; k < requests; ++k) {
      EXPECT_EQ(answers[static_cast<std::size_t>(k)],
                (Bytes{0x61, 0x01, static_cast<std::uint8_t>(k)}))
          << "request " << k;
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    port.SetEcho(false);
    port.DuringWrite(nullptr);
  }
}

// A "response pending" and the answer it promised come in one read: the answer is handed on at
// once, and the next request written once, 200 ms later.
TEST_F(KLineLinkTest, ResponsePendingAndItsAnswerInOneRead) {
  struct Case {
    const char* name;
    Chunks chunks;
  };
  const Bytes pending = BuildKLineFrame(Bytes{0x7F, 0x21, 0x78}, 0xF1, 0x10, true);
  const Bytes pendingHead(pending.begin(), pending.end() - 1);
  const Bytes lateStart = {0x83, 0xF1};
  const std::vector<Case> cases = {
      {"a 78 and the answer", {Join({pending, Answer6101})}},
      {"the 78's last byte and the answer", {pendingHead, Join({{pending.back()}, Answer6101})}},
      {"a 78, the answer and the start of a late frame",
       {Join({pending, Answer6101, lateStart})}},
      {"the echo, a 78 and the answer", {Join({Request2101, pending, Answer6101})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartPolling();
    const std::size_t written = Writes().size();
    for (const Bytes& chunk : c.chunks) Receive(chunk);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (Bytes{0x7F, 0x21, 0x78}));
    EXPECT_EQ(answers[1], (Bytes{0x61, 0x01, 0xAA}));
    clock.AdvanceMs(200);
    EXPECT_EQ(Writes().size(), written + 1) << "the next request, at once";
    clock.AdvanceMs(2000);
    EXPECT_EQ(Writes().size(), written + 1) << "nothing written again";
    EXPECT_EQ(State().ConnectAttempts, 0);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// A frame left incomplete by a line that fell quiet never completes: the answer after the
// silence is read afresh.
TEST_F(KLineLinkTest, AFrameLeftByAQuietLineIsDroppedAndTheAnswerReadAfresh) {
  StartPolling();
  Receive({0xA0, 0x11});  // a header of 32 data bytes, and no more
  clock.AdvanceMs(KLineLink::FrameByteGapMs + 1);
  Receive(Answer6101);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA}));
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " -X- an incomplete frame of 2 bytes, the line quiet in mid-frame: A011"),
            lines.end());
}

// Whatever a write, an answer time-out or a stop drops of what was gathered, the log shows its
// bytes: a whole frame to another station held as begun because a frame of the ECU may start
// inside it, dropped at the next write; a frame the ECU began just before the answer time-out;
// a frame begun when "Стоп" is clicked.
TEST_F(KLineLinkTest, EveryFrameDroppedAtAWriteATimeOutOrAStopIsLoggedWithItsBytes) {
  enum class Drop { AtTheNextWrite, AtTheTimeOut, AtTheStop };
  // To station 33 from the ECU; its last bytes are the head of a frame of the ECU (83 F1 10).
  const Bytes hidingAHead = BuildKLineFrame(Bytes{0x61, 0x83, 0xF1, 0x10}, 0x33, 0x10, false);
  const Bytes begunByTheEcu = {0x83, 0xF1, 0x10, 0x61};
  struct Case {
    const char* name;
    Drop drop;
    Bytes received;  // after the answer taken (dropped at the next write), or alone
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a frame to another station that may hide a frame of the ECU", Drop::AtTheNextWrite,
       hidingAHead,
       " -X- an incomplete frame of 8 bytes, begun before the request written: " +
           HexBytes(hidingAHead)},
      {"a frame of the ECU begun 100 ms before the answer time-out", Drop::AtTheTimeOut,
       begunByTheEcu,
       " -X- an incomplete frame of 4 bytes, the answer time-out in mid-frame: 83F11061"},
      {"a frame of the ECU begun when the link stops", Drop::AtTheStop, begunByTheEcu,
       " -X- an incomplete frame of 4 bytes, the receive reset: 83F11061"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    StartPolling();
    const std::size_t written = Writes().size();
    switch (c.drop) {
      case Drop::AtTheNextWrite:
        Receive(Join({Answer6101, c.received}));
        ASSERT_EQ(answers.size(), 1u);
        clock.AdvanceMs(200);
        ASSERT_EQ(Writes().size(), written + 1) << "the next request";
        break;
      case Drop::AtTheTimeOut:
        clock.AdvanceMs(2900);
        Receive(c.received);
        clock.AdvanceMs(200);
        ASSERT_EQ(State().ConnectAttempts, 1) << "the answer time-out";
        break;
      case Drop::AtTheStop:
        Receive(c.received);
        clock.AdvanceMs(20);
        Engine().StartOrStop();
        clock.AdvanceMs(3000);
        ASSERT_EQ(State().LinkActive, 0);
        break;
    }
    const auto lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1) << ::testing::PrintToString(lines);
    if (c.drop != Drop::AtTheStop) {
      Engine().StartOrStop();
      clock.AdvanceMs(3000);
    }
  }
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// Where a burst of noise falls in an exchange on a line that echoes: on the line before the
// echo (read with it), after the echo in a read of its own, or after the echo in the read that
// brings the answer.
enum class NoisePlace { BeforeTheEcho, AfterTheEchoAlone, AfterTheEchoWithTheAnswer };

const char* PlaceName(NoisePlace place) {
  switch (place) {
    case NoisePlace::BeforeTheEcho:
      return "before the echo";
    case NoisePlace::AfterTheEchoAlone:
      return "after the echo, read alone";
    case NoisePlace::AfterTheEchoWithTheAnswer:
      return "after the echo, read with the answer";
  }
  return "";
}

struct NoiseBurst {
  const char* name;
  Bytes noise;
};

// Bursts of every kind: a first byte that is a format byte (its length past the answer, within
// it, a separate length byte), one above 0xBF, one below 0x80; forty bytes; a burst that ends in
// a format byte.
std::vector<NoiseBurst> NoiseBursts() {
  Bytes forty = {0xB5};  // a header of 53 data bytes: a frame of 57
  for (std::uint8_t k = 1; k < 40; ++k) forty.push_back(static_cast<std::uint8_t>(0x2B * k));
  return {
      {"0x80-0xBF first, its length past the answer", {0xB5, 0x2B, 0x56, 0x81, 0x07}},
      {"0x80-0xBF first, its length ending inside the answer", {0x84, 0x13}},
      {"a separate length byte first", {0x80, 0x12, 0x44}},
      {"0xC0-0xFF first, a format byte after it", {0xE7, 0xC0, 0x9A, 0x11}},
      {"below 0x80 first, a format byte after it", {0x11, 0x7E, 0xA7, 0x05}},
      {"forty bytes, 0xB5 first", forty},
      {"ending in a format byte", {0x3C, 0x55, 0x8F}},
  };
}

// A scripted ECU on a line that echoes: every "21 01" is answered 30 ms after it is written with
// 61 01 and the request's number, a burst of noise in the given place.
class KLineNoiseTest : public KLineLinkTest {
 protected:
  void Script(const Bytes& noise, NoisePlace place) {
    requests = 0;
    port.DuringWrite([this, noise, place](std::span<const std::uint8_t> written) {
      const Bytes echo(written.begin(), written.end());
      const bool polled = echo.size() >= 5 && echo[3] == 0x21;
      if (polled && place == NoisePlace::BeforeTheEcho) Receive(noise);
      Receive(echo);
      if (!polled) return;  // the start frame: the test answers it
      const auto number = static_cast<std::uint8_t>(++requests);
      const Bytes answer = BuildKLineFrame(Bytes{0x61, 0x01, number}, 0xF1, 0x10, false);
      if (place == NoisePlace::AfterTheEchoAlone) {
        clock.Defer(10, [this, noise] { Receive(noise); });
      }
      clock.Defer(30, [this, noise, answer, place] {
        Receive(place == NoisePlace::AfterTheEchoWithTheAnswer ? Join({noise, answer}) : answer);
      });
    });
  }
  // Starts the session, answers its start and runs `ms` of polling.
  void Poll(std::uint32_t ms) {
    plan.idle = true;
    PlanChanged();
    StartSession();
    clock.AdvanceMs(20);
    Receive(KLineStartAnswer);
    for (std::uint32_t t = 0; t < ms; t += 10) clock.AdvanceMs(10);
  }
  // Every answer handed on after the start's is the one to the request written before it, and
  // nothing else was: each answer is taken once, no noise is taken, no request waited for a
  // time-out.
  void ExpectEachAnswerTakenOnce(std::size_t leastRequests) {
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    ASSERT_GE(requests, static_cast<int>(leastRequests));
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0], (Bytes{0xC1, 0xEF, 0x8F}));
    EXPECT_GE(answers.size(), static_cast<std::size_t>(requests)) << "an answer was lost";
    EXPECT_LE(answers.size(), static_cast<std::size_t>(requests) + 1) << "noise was taken";
    for (std::size_t k = 1; k < answers.size(); ++k) {
      EXPECT_EQ(answers[k], (Bytes{0x61, 0x01, static_cast<std::uint8_t>(k)})) << "answer " << k;
    }
  }
  // Each burst in each place, 2.5 s of polling: every answer is taken once, and nothing else.
  void PollBehindEach(const std::vector<NoiseBurst>& bursts) {
    for (const NoiseBurst& burst : bursts) {
      for (NoisePlace place : {NoisePlace::BeforeTheEcho, NoisePlace::AfterTheEchoAlone,
                               NoisePlace::AfterTheEchoWithTheAnswer}) {
        SCOPED_TRACE(std::string(burst.name) + ", " + PlaceName(place));
        Script(burst.noise, place);
        Poll(2500);
        ExpectEachAnswerTakenOnce(8);
        EndSession();
      }
    }
  }
  void EndSession() {
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    port.DuringWrite(nullptr);
    engine.reset();
    port.ClearEvents();
    answers.clear();
  }

  int requests = 0;
};

// The frame is found in what is read, wherever it starts; what is no frame of the ECU is never
// taken for one, and a false start hides no answer.
TEST_F(KLineLinkTest, TheAnswerIsFoundInWhatIsRead) {
  struct Case {
    const char* name;
    Chunks chunks;
    std::vector<Bytes> payloads;
  };
  const Bytes forAnotherStation = BuildKLineFrame(Bytes{0x61, 0x01, 0xAA}, 0xF2, 0x10, false);
  // 84 40 and the answer's first six bytes make a frame for 0x40 whose sum is right.
  const Bytes rightSumOverTheHead = {0x84, 0x40};
  const Bytes answerHead(Answer6101.begin(), Answer6101.end() - 1);
  const Bytes answerLast = {Answer6101.back()};
  Bytes fortyNoise = {0xB5};
  for (std::uint8_t k = 1; k < 40; ++k) fortyNoise.push_back(static_cast<std::uint8_t>(0x2B * k));
  const std::vector<Case> cases = {
      {"a chunk starting above 0xBF, the answer in it", {Join({{0xC7, 0xE0}, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"a chunk starting below 0x80, the answer in it", {Join({{0x11, 0x22}, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"a format byte whose sum fails, the answer inside its length",
       {Join({{0x86, 0x13}, Answer6101})}, {{0x61, 0x01, 0xAA}}},
      {"a format byte whose length runs past the answer", {Join({{0xB5, 0x2B}, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"the same, the answer in a read of its own", {{0xB5, 0x2B}, Answer6101},
       {{0x61, 0x01, 0xAA}}},
      {"the same, the answer in pieces", {{0xB5, 0x2B}, {0x83, 0xF1, 0x10}, {0x61, 0x01, 0xAA, 0x90}},
       {{0x61, 0x01, 0xAA}}},
      {"a frame for another station, then the answer", {Join({forAnotherStation, Answer6101})},
       {{0x61, 0x01, 0xAA}}},
      {"noise whose sum comes right over the answer's head, the answer in pieces",
       {rightSumOverTheHead, answerHead, answerLast}, {{0x61, 0x01, 0xAA}}},
      {"forty bytes of noise, then the answer", {fortyNoise, Answer6101}, {{0x61, 0x01, 0xAA}}},
      {"forty bytes of noise alone", {fortyNoise}, {}},
      {"the answer to another tester inside noise", {Join({{0xB5}, BuildKLineFrame(
           Bytes{0x61, 0x01, 0xAA}, 0xF2, 0x10, false)})}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartPolling();
    for (const Bytes& chunk : c.chunks) Receive(chunk);
    clock.AdvanceMs(KLineLink::FrameByteGapMs + 1);  // the line falls quiet: nothing more
    EXPECT_EQ(answers, c.payloads);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// How the bytes of a line reach the link: in one read, in two reads (cut at every place), or
// byte by byte.
enum class Cut { OneRead, TwoReads, ByteByByte };

std::vector<Chunks> CutsOf(const Bytes& bytes, Cut cut) {
  std::vector<Chunks> ways;
  switch (cut) {
    case Cut::OneRead:
      ways.push_back({bytes});
      break;
    case Cut::TwoReads:
      for (std::size_t at = 1; at < bytes.size(); ++at) {
        ways.push_back({Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at)),
                        Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end())});
      }
      break;
    case Cut::ByteByByte: {
      Chunks bytesAlone;
      for (std::uint8_t byte : bytes) bytesAlone.push_back({byte});
      ways.push_back(bytesAlone);
      break;
    }
  }
  return ways;
}

// An answer is a frame of the ECU: to the tester, from the address its requests go to. A frame
// to the tester from another station, and noise to the tester whose sum fits with the answer's
// head, are passed over; the frames an answer holds (one of the ECU's, the request's own) are
// its data. In one read, in two reads wherever they are cut, byte by byte, on a line that echoes
// and on one that does not: the ECU's answer is taken once and nothing else, and a line that
// does not echo is never taken for one that does, so the next answer, with no echo before it,
// is taken too.
TEST_F(KLineLinkTest, OnlyAFrameOfTheEcuIsTakenForItsAnswer) {
  struct Case {
    const char* name;
    Bytes line;  // what the line carries behind the request's echo
    std::vector<Bytes> payloads;
  };
  // 210, a value the ECU never sends.
  const Bytes fromAnotherStation = BuildKLineFrame(Bytes{0x61, 0x01, 0xD2}, 0xF1, 0x33, false);
  const Bytes holdingTheRequest =
      BuildKLineFrame(Join({{0x61, 0x01}, Request2101}), 0xF1, 0x10, false);
  // A "frame" to the tester from 0x33, its 36 bytes covering a response pending and the answer
  // behind it, its sum right.
  const Bytes pending = BuildKLineFrame(Bytes{0x7F, 0x21, 0x78}, 0xF1, 0x10, false);
  Bytes coveringTheAnswer = Join({{0xA0, 0xF1, 0x33}, pending, Answer6101, Bytes(18, 0x20)});
  coveringTheAnswer.push_back(KLineChecksum(coveringTheAnswer));
  ASSERT_EQ(coveringTheAnswer.size(), 36u);
  const std::vector<Case> cases = {
      {"a frame to the tester from another station, then the answer",
       Join({fromAnotherStation, Answer6101}), {{0x61, 0x01, 0xAA}}},
      {"noise to the tester whose sum fits with the answer's head",
       {0x82, 0xF1, 0x29, 0x83, 0xF1, 0x10, 0x61, 0x01, 0x05, 0xEB}, {{0x61, 0x01, 0x05}}},
      {"an answer holding a frame of the ECU",
       {0x88, 0xF1, 0x10, 0x61, 0x01, 0x81, 0xF1, 0x10, 0x05, 0x87, 0x00, 0xF9},
       {{0x61, 0x01, 0x81, 0xF1, 0x10, 0x05, 0x87, 0x00}}},
      {"an answer holding the request's frame", holdingTheRequest,
       {Join({{0x61, 0x01}, Request2101})}},
      {"a frame to the tester from another station covering a response pending and the answer",
       coveringTheAnswer, {{0x7F, 0x21, 0x78}, {0x61, 0x01, 0xAA}}},
      {"a frame to the tester from another station alone", fromAnotherStation, {}},
  };
  for (const Case& c : cases) {
    for (bool echoes : {true, false}) {
      for (Cut cut : {Cut::OneRead, Cut::TwoReads, Cut::ByteByByte}) {
        for (const Chunks& chunks : CutsOf(echoes ? Join({Request2101, c.line}) : c.line, cut)) {
          SCOPED_TRACE(std::string(c.name) + (echoes ? ", echoed" : ", no echo") + ", " +
                       std::to_string(chunks.size()) + " reads, the first of " +
                       std::to_string(chunks[0].size()));
          engine.reset();
          StartPolling();
          for (const Bytes& chunk : chunks) Receive(chunk);
          clock.AdvanceMs(KLineLink::FrameByteGapMs + 1);  // the line falls quiet
          EXPECT_EQ(answers, c.payloads);
          if (!c.payloads.empty()) {
            // The next request went out 200 ms after the answer; its answer comes.
            EXPECT_EQ(Writes().back(), Request2101);
            Receive(echoes ? Join({Request2101, Answer6101}) : Answer6101);
            EXPECT_EQ(answers.size(), c.payloads.size() + 1) << "the next answer";
          }
          Engine().StartOrStop();
          clock.AdvanceMs(3000);
        }
      }
    }
  }
}

// Noise on the line before an answer, wherever it falls and whatever its first byte: the link
// finds the answer in what it reads (after a false start, from the byte after it), takes it once,
// and takes nothing of the noise.
TEST_F(KLineNoiseTest, AnswersBehindNoiseAreTakenOnceAndNoNoiseIsTaken) {
  PollBehindEach(NoiseBursts());
}

// What other stations put on the line around the ECU's answers, before the echo or after it, in
// a read of its own or with the answer: a frame to the tester from another address (210, a value
// the ECU never sends), one for another station, the head of a frame to the tester from another
// address whose length covers the answer, and noise to the tester whose sum fits with the
// answer's head (82 F1 29 before 83 F1 10). None is taken, and no answer is lost to them.
TEST_F(KLineNoiseTest, AnswersAmongOtherStationsFramesAreTakenOnceAndNoneOfThem) {
  const std::vector<NoiseBurst> bursts = {
      {"a frame to the tester from another address",
       BuildKLineFrame(Bytes{0x61, 0x01, 0xD2}, 0xF1, 0x11, false)},
      {"a frame for another station", BuildKLineFrame(Bytes{0x61, 0x01, 0xD2}, 0x33, 0x10, false)},
      {"a frame to the tester from another address, its length covering the answer",
       {0x8A, 0xF1, 0x11}},
      {"noise to the tester whose sum fits with the answer's head", {0x82, 0xF1, 0x29}},
  };
  PollBehindEach(bursts);
}

// A command answered behind noise: its answer is taken, so the command is written once, never
// again by the answer time-out.
TEST_F(KLineNoiseTest, ACommandAnsweredBehindNoiseIsWrittenOnce) {
  const auto isCommand = [](const Bytes& frame) { return frame.size() >= 5 && frame[3] == 0x30; };
  for (const NoiseBurst& burst : NoiseBursts()) {
    SCOPED_TRACE(burst.name);
    const Bytes noise = burst.noise;
    port.DuringWrite([this, noise, isCommand](std::span<const std::uint8_t> written) {
      const Bytes echo(written.begin(), written.end());
      Receive(echo);
      if (echo.size() < 5 || echo[3] == 0x81) return;
      // The ECU answers the request with its service + 0x40 and the bytes after it.
      Bytes data(echo.begin() + 3, echo.end() - 1);
      data[0] = static_cast<std::uint8_t>(data[0] + 0x40);
      const Bytes answer = BuildKLineFrame(data, 0xF1, 0x10, false);
      clock.Defer(30, [this, noise, answer, command = isCommand(echo)] {
        Receive(command ? Join({noise, answer}) : answer);
      });
    });
    plan.parameters = true;
    actuatorItem = "Управление реле бензонасоса";
    PlanChanged();
    StartSession();
    // The decoder of an engine controller ends the command on its answer.
    Engine().SetDispatch([this](std::int32_t, AnswerPayload payload, std::uint8_t length,
                                std::uint8_t) {
      answers.emplace_back(payload.begin(), payload.begin() + length);
      AnswerOutcome outcome;
      if (payload[0] == 0x70) outcome.command = Command::ActuatorAnswered;
      return outcome;
    });
    clock.AdvanceMs(20);
    Receive(KLineStartAnswer);
    clock.AdvanceMs(300);
    Press(Command::ActuatorOn);
    clock.AdvanceMs(10000);
    const auto writes = Writes();
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(), isCommand), 1);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                            [](const Bytes& answer) { return answer[0] == 0x70; }),
              1);
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    EndSession();
  }
}

// A late answer that comes while the link waits to write the next request is read before the
// write: it answers nothing, whole as it is (no request is in flight), and the next answer is taken
// for its own request.
TEST_F(KLineLinkTest, ALateAnswerInTheSendWaitAnswersNothing) {
  struct Case {
    const char* name;
    std::uint32_t lateAtMs;  // after the second request's own answer, in the send wait
    bool echo;
  };
  for (const Case& c : {Case{"a late answer 100 ms into the wait", 100, false},
                        Case{"a late answer at the end of the wait", 199, false},
                        Case{"a late answer in the wait, on a line that echoes", 100, true}}) {
    SCOPED_TRACE(c.name);
    int requests = 0;
    port.DuringWrite([&](std::span<const std::uint8_t> written) {
      const Bytes echo(written.begin(), written.end());
      if (c.echo) Receive(echo);
      if (echo.size() < 5 || echo[3] != 0x21) return;
      const auto number = static_cast<std::uint8_t>(++requests);
      clock.Defer(30, [this, number] {
        Receive(BuildKLineFrame(Bytes{0x61, 0x01, number}, 0xF1, 0x10, false));
      });
      if (number == 2) {
        clock.Defer(30 + c.lateAtMs, [this] {
          Receive(BuildKLineFrame(Bytes{0x61, 0x01, 0xEE}, 0xF1, 0x10, false));
        });
      }
    });
    plan.idle = true;
    PlanChanged();
    StartSession();
    clock.AdvanceMs(20);
    Receive(KLineStartAnswer);
    for (int step = 0; step < 200; ++step) clock.AdvanceMs(10);
    EXPECT_EQ(State().ConnectAttempts, 0);
    ASSERT_GE(requests, 6);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), Bytes{0x61, 0x01, 0xEE}), 0)
        << "the late answer was taken for the request written after it";
    for (std::size_t k = 1; k < answers.size(); ++k) {
      EXPECT_EQ(answers[k], (Bytes{0x61, 0x01, static_cast<std::uint8_t>(k)})) << k;
    }
    const auto lines = LogLines();
    const auto late = std::find(lines.begin(), lines.end(), " -M- 6101EE");
    ASSERT_NE(late, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_NE(late + 1, lines.end());
    EXPECT_EQ(*(late + 1), " -X- no answer to the request in flight");
    EXPECT_EQ(*(late + 2), " ->- 2101") << "read before the request's write";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    port.DuringWrite(nullptr);
    engine.reset();
    port.ClearEvents();
    answers.clear();
  }
}

// The line's bytes come a few milliseconds apart, but the program reads them late (busy drawing a
// view): the quiet that leaves a frame is the line's, measured while the link waits, not the time
// between two reads. A frame whose bytes came together is taken; one whose rest came after the
// line was quiet is not.
TEST_F(KLineLinkTest, TheQuietThatLeavesAFrameIsTheLinesNotTheReads) {
  const Bytes lengthByteAnswer = BuildKLineFrame(Bytes{0x61, 0x01, 0xAA}, 0xF1, 0x10, true);
  struct Case {
    const char* name;
    Bytes first;
    Bytes rest;
    std::uint32_t restSentAtMs;  // after the first part was read
    std::uint32_t restReadAtMs;
    std::vector<Bytes> payloads;
  };
  const Bytes head(lengthByteAnswer.begin(), lengthByteAnswer.begin() + 1);
  const Bytes tail(lengthByteAnswer.begin() + 1, lengthByteAnswer.end());
  const Bytes shortHead(Answer6101.begin(), Answer6101.begin() + 3);
  const Bytes shortTail(Answer6101.begin() + 3, Answer6101.end());
  const std::vector<Case> cases = {
      {"the format byte, the rest sent 6 ms later and read 300 ms later", head, tail, 6, 300,
       {{0x61, 0x01, 0xAA}}},
      {"half an answer, the rest sent 6 ms later and read 300 ms later", shortHead, shortTail, 6,
       300, {{0x61, 0x01, 0xAA}}},
      {"the format byte, the rest sent 2 ms later and read 900 ms later", head, tail, 2, 900,
       {{0x61, 0x01, 0xAA}}},
      {"the format byte, the rest sent 300 ms later", head, tail, 300, 300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartPolling();
    // The program reads only when the test lets it.
    bool reading = true;
    port.SetDataReadyHandler([this, &reading](std::size_t) {
      if (reading) Engine().BytesArrived();
    });
    Receive(c.first);
    reading = false;
    clock.AdvanceMs(c.restSentAtMs);
    Receive(c.rest);
    clock.AdvanceMs(c.restReadAtMs - c.restSentAtMs);
    reading = true;
    Engine().BytesArrived();
    EXPECT_EQ(answers, c.payloads);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

}  // namespace
}  // namespace kovir
