#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/elm327_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/request_forms.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = testing::FakeSerialPort::EventKind;

class Elm327LinkTest : public testing::EngineTest {
 protected:
  Elm327LinkTest() {
    settings.adapterType = AdapterKind::Elm327;
    selected.params[1].request = "2102";
    selected.params[2].request = "2103";
  }

  // The session start with its waits: the port, 1500 ms, "AT Z".
  void Start() {
    Engine().StartOrStop();
    clock.AdvanceMs(1500);
  }
  void ReceiveText(std::string_view text) { port.ReceiveText(text); }
  // The commands written, without their CR.
  std::vector<std::string> Sent() const {
    std::vector<std::string> texts;
    for (const auto& write : Writes()) {
      std::string text(write.begin(), write.end());
      if (!text.empty() && text.back() == '\r') text.pop_back();
      texts.push_back(text);
    }
    return texts;
  }
  std::string LastSent() const {
    const auto sent = Sent();
    return sent.empty() ? "<nothing>" : sent.back();
  }
  bool Logged(const std::string& line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Answers every set-up command the way the chip does with echo on, until the first request
  // has gone out.
  void AnswerSetUp() {
    for (int step = 0;
         step < 12 && LinkState<Elm327Link>().ElmInitState != ElmStep::Requests; ++step) {
      const std::string command = LastSent();
      ReceiveText(command + "\r" + (command == "AT Z" ? "ELM327 v1.5" : "OK") + "\r\r>");
      clock.AdvanceMs(200);
    }
  }
  void StartInRequests() {
    Start();
    AnswerSetUp();
  }
  // The link's last write was this request (nothing: no request).
  void Wrote(const std::string& request) {
    auto& link = dynamic_cast<Elm327Link&>(*Engine().CurrentLink());
    link.State().Written =
        request.empty() ? SpelledRequest{}
                        : *link.Spell(RequestOfText(request));
  }
};

TEST(ElmAnswer, AnswerTextBecomesPayloadBytes) {
  struct Case {
    const char* name;
    std::string text;
    bool canBus;
    std::optional<std::size_t> count;
    std::optional<Bytes> bytes;  // no value: not usable
    bool complete = true;
  };
  std::string frames20 = "0140:6200010304051:060708090A0B0C2:0D0E0F10111213";
  std::string frames14 = "00E0:6200010304051:060708090A0B0C2:0DAAAAAAAAAAAA";
  Bytes bytes20 = {0x62, 0x00, 0x01};
  for (std::uint8_t k = 3; k < 20; ++k) bytes20.push_back(k);
  Bytes bytes14(bytes20.begin(), bytes20.begin() + 14);
  const std::vector<Case> cases = {
      {"single answer", "6101AABB", false, {}, Bytes{0x61, 0x01, 0xAA, 0xBB}},
      {"odd digit left over", "6101AAB", false, {}, Bytes{0x61, 0x01, 0xAA}},
      {"K-line: a bad pair ends the bytes", "6101:AAB", false, {}, Bytes{0x61, 0x01}},
      {"CAN: a frame index is passed over", "6200011:AA", true, {}, Bytes{0x62, 0x00, 0x01, 0xAA}},
      {"CAN: 20 bytes in three frames", frames20, true, {}, bytes20},
      {"CAN: 14 bytes, padding left out", frames14, true, {}, bytes14},
      {"CAN: count before the prefix cut", frames14.substr(5), true, 14, bytes14},
      {"CAN: text ending early", "0140:6200010304051:0607", true, {},
       Bytes{0x62, 0x00, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07}},
      {"CAN: count that is not hexadecimal", "0:10:620001", true, {}, std::nullopt},
      {"K-line: a 0 is no answer", "0140:620001", false, {}, Bytes{}, false},
      {"echo digit is no answer", "21016101", false, {}, Bytes{}, false},
      {"empty", "", false, {}, Bytes{}, false},
  };
  for (const Case& c : cases) {
    const auto payload = ConvertElmAnswer(c.text, c.canBus, c.count);
    ASSERT_EQ(payload.has_value(), c.bytes.has_value()) << c.name;
    if (!payload) continue;
    EXPECT_EQ(payload->bytes, *c.bytes) << c.name;
    EXPECT_EQ(payload->complete, c.complete) << c.name;
  }
}

TEST(ElmAnswer, SixtySevenBytesInTenFrames) {
  std::string text = "0430:620001030405";
  Bytes expected = {0x62, 0x00, 0x01, 0x03, 0x04, 0x05};
  for (int frame = 1; frame < 10; ++frame) {
    text += std::string(1, "0123456789"[frame]) + ":";
    for (int k = 0; k < 7; ++k) {
      const auto byte = static_cast<std::uint8_t>(frame * 16 + k);
      text += "0123456789ABCDEF"[byte >> 4];
      text += "0123456789ABCDEF"[byte & 0x0F];
      if (expected.size() < 67) expected.push_back(byte);
    }
  }
  const auto payload = ConvertElmAnswer(text, true);
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->bytes.size(), 67u);
  EXPECT_EQ(payload->bytes, expected);
}

TEST_F(Elm327LinkTest, PortAt38400WithoutDtrAndTheResetAfterTheWaits) {
  for (const std::int32_t variant : {0, 1}) {
    engine.reset();
    port.ClearEvents();
    settings.elmVariant = variant;
    Engine().StartOrStop();
    const std::uint32_t wait = variant == 1 ? 2500 : 1500;
    clock.AdvanceMs(wait - 1);
    EXPECT_TRUE(Writes().empty()) << variant;
    clock.AdvanceMs(1);
    const auto& events = port.Events();
    ASSERT_EQ(events.size(), 2u) << variant;
    EXPECT_EQ(events[0].kind, Kind::Open);
    EXPECT_EQ(events[0].baudRate, 38400u);
    EXPECT_EQ(events[1].kind, Kind::Write) << "DTR is left alone";
    EXPECT_EQ(events[1].bytes, testing::Bytes("AT Z\r"));
    EXPECT_EQ(LogLines().size(), 2u) << "the reset is not logged";
    EXPECT_EQ(LinkState<Elm327Link>().ElmInitState, 0);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(Elm327LinkTest, SetUpChainOfTheType) {
  struct Case {
    std::int32_t type;
    std::vector<std::string> chain;
  };
  const std::vector<Case> cases = {
      {100, {"AT Z", "AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8110F1", "AT SW00", "2101"}},
      {1600, {"AT Z", "AT E1", "AT H0", "AT SP4", "AT IB10", "AT SH817AF1", "AT SW96",
              "AT IIA7A", "AT WM817AF13E", "AT STFF", "2101"}},
      {108, {"AT Z", "AT E1", "AT H0", "AT SP6", "AT SH7E0", "22 00 01"}},
      {1100, {"AT Z", "AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8110FC", "AT SW00", "2101"}},
      {1102, {"AT Z", "AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8110F1", "AT SW00", "2101"}},
      {2101, {"AT Z", "AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8011F1", "AT SW00", "2101"}},
  };
  for (const Case& c : cases) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartInRequests();
    EXPECT_EQ(Sent(), c.chain) << c.type;
    EXPECT_EQ(LinkState<Elm327Link>().Written.text, c.chain.back()) << c.type;
    EXPECT_TRUE(Logged(" --- ATE1OK>")) << c.type;
    EXPECT_TRUE(Logged(" ->- " + c.chain.back())) << c.type;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(Elm327LinkTest, ErrorTextDuringTheSetUpSendsTheStepsCommandAgain) {
  Start();
  ReceiveText("AT Z\rELM327 v1.5\r\r>");
  clock.AdvanceMs(200);
  ReceiveText("?\r\r>");
  clock.AdvanceMs(200);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"AT Z", "AT E1", "AT E1"}));
  EXPECT_EQ(LinkState<Elm327Link>().ElmInitState, ElmStep::EchoOn);
}

TEST_F(Elm327LinkTest, UnansweredResetStartsTheChainOverEveryTwoSeconds) {
  Start();
  clock.AdvanceMs(2000);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"AT Z", "AT Z"}));
  EXPECT_TRUE(Logged(" -2- AT Z"));
  EXPECT_EQ(LinkState<Elm327Link>().ElmInitState, 0);
  EXPECT_EQ(CurrentRequest().text, "81");
}

// The reset is asked again in full: an empty line would leave the chip to guess.
TEST_F(Elm327LinkTest, AnswerTimeoutInTheResetStepWritesTheResetAgain) {
  Start();
  ReceiveText("BUFFER FULL\r\r>");  // no answer of the reset: the step stays
  clock.AdvanceMs(200);
  EXPECT_EQ(Writes().back(), testing::Bytes("AT Z\r"));
  ReceiveText("?\r\r>");
  clock.AdvanceMs(200 + 3000);
  EXPECT_EQ(Writes().back(), testing::Bytes("AT Z\r")) << "the answer time-out's repeat";
}

TEST_F(Elm327LinkTest, AnswerTimeoutRepeatsTheStepsCommand) {
  selected.ecuType = 108;
  Start();
  for (const char* answer : {"ATZELM327v1.5>", "ATE1OK>", "ATH0OK>"}) {
    ReceiveText(answer);
    clock.AdvanceMs(200);
  }
  ASSERT_EQ(LastSent(), "AT SP6");
  ReceiveText("ATSP6OK>");
  clock.AdvanceMs(200);
  ASSERT_EQ(LastSent(), "AT SH7E0");
  clock.AdvanceMs(3000 + 200);
  EXPECT_EQ(LastSent(), "AT SH7E0");
  EXPECT_EQ(State().ConnectAttempts, 0) << "set-up repeats are not counted";
}

TEST_F(Elm327LinkTest, AnswerAfterTheEchoIsHandedOnAndLogged) {
  plan.idle = true;
  PlanChanged();
  StartInRequests();
  ReceiveText("2101\r61 01 AA BB \r\r>");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA, 0xBB}));
  EXPECT_EQ(payloadLengths.back(), 4);
  EXPECT_TRUE(Logged(" --- 21016101AABB>"));
  EXPECT_TRUE(Logged(" -E- 8 : 6101AABB"));
  EXPECT_TRUE(Logged(" -1- 6101AABB"));
  clock.AdvanceMs(200);
  EXPECT_EQ(LastSent(), "2101") << "the next request in the plain form";
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer));
}

TEST_F(Elm327LinkTest, TroubleCodeAnswerIsNotCutAtItsPrefix) {
  plan.troubleCodes = true;
  PlanChanged();
  StartInRequests();
  ReceiveText("2101\r61 01 AA BB\r\r>");
  clock.AdvanceMs(200);
  ASSERT_EQ(LastSent(), "18 00 FF 00");
  ReceiveText("18 00 FF 00\r58 01 03 00 E0\r\r>");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (Bytes{0x58, 0x01, 0x03, 0x00, 0xE0}));
}

// The body unit 143 refuses its idle request "22 00 01" (7F 22 11): the refusal is an answer,
// handed on as one, and the status bar says the unit refuses it, never that it is silent.
TEST_F(Elm327LinkTest, RefusalOfTheIdleRequestIsHandedOnAndToldAsARefusal) {
  selected.ecuType = 143;
  selected.params[0].request = "220001";
  plan.idle = true;
  PlanChanged();
  StartInRequests();
  ASSERT_EQ(LastSent(), "22 00 01");
  for (int k = 0; k < 10; ++k) {
    const std::string request = LastSent();
    ReceiveText(request + "\r7F 22 11\r\r>");
    clock.AdvanceMs(200);
    EXPECT_NE(observer.linkStatus, NoEcuAnswerText) << k;
  }
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back(), (Bytes{0x7F, 0x22, 0x11}));
  EXPECT_EQ(observer.linkStatus, "ЭБУ отклонил запрос: сервис не поддерживается");
  EXPECT_EQ(State().ConnectAttempts, 0) << "no answer waited for a time-out";
}

TEST_F(Elm327LinkTest, UnusableAnswersMoveThePollOnAndLeaveTheRequestToTheAnswerTimeout) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"answer C1", "2101\rC1 EF 8F\r\r>"},
      {"answer E3", "2101\rE3 01\r\r>"},
      {"NO DATA", "2101\rNO DATA\r\r>"},
      {"?", "2101\r?\r\r>"},
      {"BUS INIT: ...ERROR", "2101\rBUS INIT: ...ERROR\r\r>"},
      {"STOPPED", "2101\rSTOPPED\r\r>"},
      {"CAN ERROR", "2101\rCAN ERROR\r\r>"},
      {"BUFFER FULL", "2101\rBUFFER FULL\r\r>"},
      {"UNABLE TO CONNECT", "2101\rUNABLE TO CONNECT\r\r>"},
  };
  for (const Case& c : cases) {
    engine.reset();
    port.ClearEvents();
    StartInRequests();
    ASSERT_EQ(LinkState<Elm327Link>().Written.text, "2101") << c.name;
    const auto before = Writes().size();
    ReceiveText(c.text);
    EXPECT_TRUE(answers.empty()) << c.name;
    EXPECT_EQ(State().PollIndex, 1) << c.name;
    EXPECT_EQ(CurrentRequest().text, "2102") << c.name;
    EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << c.name;
    const auto lines = LogLines();
    EXPECT_EQ(lines.back().rfind(" -E- ", 0), 0u) << c.name << ": " << lines.back();
    // The request goes out 200 ms after the next answer time-out, a fresh period from now.
    clock.AdvanceMs(3000 + 200 - 1);
    EXPECT_EQ(Writes().size(), before) << c.name;
    clock.AdvanceMs(1);
    EXPECT_EQ(Writes().size(), before + 1) << c.name;
    EXPECT_EQ(LastSent(), "81") << c.name << ": the first repeats ask the ECU to start";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    answers.clear();
  }
}

TEST_F(Elm327LinkTest, SearchingBeforeTheAnswerIsCutAway) {
  StartInRequests();
  ReceiveText("2101\rSEARCHING...\r61 01 AA BB\r\r>");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA, 0xBB}));
  EXPECT_TRUE(Logged(" -E- 8 : 6101AABB"));
}

TEST_F(Elm327LinkTest, ErrorTextInMidSessionCostsAFewRepeatsAndTheSessionGoesOn) {
  plan.idle = true;
  PlanChanged();
  for (auto& row : selected.params) row.request = "2101";
  StartInRequests();
  // The chip answers every request; its fourth answer is an error text.
  std::size_t heard = Writes().size() - 1;
  int requests = 0;
  for (int tick = 0; tick < 1200; ++tick) {  // two minutes
    for (; heard < Writes().size(); ++heard) {
      const std::string request = Sent()[heard];
      if (request == "81") {
        ReceiveText("81\rC1 EF 8F\r\r>");
      } else if (request == "2101") {
        ReceiveText(++requests == 4 ? "2101\rNO DATA\r\r>" : "2101\r61 01 AA BB\r\r>");
      }
    }
    clock.AdvanceMs(100);
  }
  EXPECT_EQ(State().LinkActive, 1) << "the watchdog never stopped the session";
  EXPECT_GT(answers.size(), 100u);
  // The error text costs one answer time-out: its repeat asks the ECU to start, and the
  // start's answer (its echo "81" first) is taken, so the poll goes on at once.
  EXPECT_EQ(State().ConnectAttempts, 1);
}

TEST_F(Elm327LinkTest, CanMultiFrameAnswerHandsOnExactlyItsCount) {
  struct Case {
    const char* name;
    std::string request;
    std::string reply;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"T = 20 after the prefix cut", "22 00 01",
       "22 00 01\r014\r0: 62 00 01 03 04 05\r1: 06 07 08 09 0A 0B 0C\r2: 0D 0E 0F 10 11 12 13\r\r>",
       20},
      {"T = 14 after the prefix cut", "22 00 01",
       "22 00 01\r00E\r0: 62 00 01 03 04 05\r1: 06 07 08 09 0A 0B 0C\r2: 0D AA AA AA AA AA AA\r\r>",
       14},
      {"T = 14 converted as a whole", "19 02 8F",
       "19 02 8F\r00E\r0: 59 02 8F 03 04 05\r1: 06 07 08 09 0A 0B 0C\r2: 0D AA AA AA AA AA AA\r\r>",
       14},
  };
  for (const Case& c : cases) {
    engine.reset();
    port.ClearEvents();
    answers.clear();
    selected.ecuType = 108;
    plan.troubleCodes = std::string_view(c.request) == "19 02 8F";
    PlanChanged();
    StartInRequests();  // the start request "22 00 01" is in flight
    if (plan.troubleCodes) {
      // The start's answer: the trouble codes are read next.
      ReceiveText("22 00 01\r62 00 01\r\r>");
      clock.AdvanceMs(200);
      answers.clear();
    }
    Wrote(c.request);
    ReceiveText(c.reply);
    ASSERT_EQ(answers.size(), 1u) << c.name;
    EXPECT_EQ(answers[0].size(), c.length) << c.name;
    EXPECT_EQ(answers[0].back(), c.length == 20 ? 0x13 : 0x0D) << c.name;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(Elm327LinkTest, DeadEndsOfThePartAreNotUsable) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::string echo;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {"only the prompt after the echo", 100, "2101", "2101\r?\r\r>"},
      {"multi-frame count not hexadecimal", 108, "22 00 01", "22 00 01\r0:0\r0: 62 00 01\r\r>"},
      {"answer after a lone CR", 100, "", "61 01 AA\r\r>"},
  };
  for (const Case& c : cases) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartInRequests();
    Wrote(c.echo);
    ReceiveText(c.reply);
    EXPECT_TRUE(answers.empty()) << c.name;
    EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << c.name;
    EXPECT_EQ(State().PollIndex, 1) << c.name;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// No empty line is ever written: the chip would take it for "the last command again".
TEST_F(Elm327LinkTest, KLineAnswerStartingWithAnEchoDigitHandsNothingOnAndWritesNothing) {
  StartInRequests();
  Wrote("18 00 FF 00");
  const auto before = Writes().size();
  ReceiveText("18 00 FF 00\r18 00 FF 00\r\r>");  // the echo twice: the second line is no answer
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Logged(" -0- "));
  clock.AdvanceMs(200);
  EXPECT_EQ(Writes().size(), before);
  EXPECT_EQ(LinkState<Elm327Link>().Written.text, "18 00 FF 00");
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << "the answer time-out repeats";
}

TEST_F(Elm327LinkTest, SilenceInTheRequestPhaseRepeatsByAttempt) {
  struct Case {
    std::int32_t type;
    std::string start;
  };
  for (const Case& c : {Case{100, "81"}, Case{108, "22 00 01"}}) {
    engine.reset();
    port.ClearEvents();
    selected.ecuType = c.type;
    StartInRequests();
    const std::string pending = LastSent();
    // Each repeat's answer time runs from its write, 200 ms after the time-out that chose it.
    clock.AdvanceMs(8 * 3200);
    const auto sent = Sent();
    const std::size_t first = sent.size() - 8;
    for (int attempt = 1; attempt <= 8; ++attempt) {
      const std::string expected = attempt >= 4 && attempt <= 7 ? pending : c.start;
      EXPECT_EQ(sent[first + attempt - 1], expected) << c.type << " attempt " << attempt;
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(Elm327LinkTest, NineHundredCharactersWithoutPromptAreDropped) {
  StartInRequests();
  ReceiveText(std::string(450, 'A'));
  clock.AdvanceMs(20);
  ReceiveText(std::string(450, 'A'));
  EXPECT_EQ(LinkState<Elm327Link>().RxPos, 0);
  EXPECT_EQ(LogLines().back().rfind(" -X- no prompt in 900 characters", 0), 0u)
      << LogLines().back();
  ReceiveText(std::string(1001, 'A'));
  EXPECT_EQ(LinkState<Elm327Link>().RxPos, 0) << "a chunk that cannot fit is dropped at once";
  ReceiveText("2101\r61 01 AA BB\r\r>");
  EXPECT_EQ(answers.size(), 1u) << "the next answer is read";
}

TEST_F(Elm327LinkTest, CharactersAfterThePromptWaitForTheNextEvent) {
  plan.idle = true;
  PlanChanged();
  StartInRequests();
  ReceiveText("2101\r61 01 AA BB\r\r>2101\r61 01");
  ASSERT_EQ(answers.size(), 1u);
  clock.AdvanceMs(200);
  ReceiveText(" CC\r\r>");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (Bytes{0x61, 0x01, 0xCC}));
}

// One read holds two exchanges of the request in flight: a stale one (a late answer, the answer
// to the same request written before) and the fresh one. The fresh one is the answer, taken once;
// the stale one is logged and dropped.
TEST_F(Elm327LinkTest, AReadHoldingAStaleAndAFreshExchangeOfTheRequestTakesTheFreshOnce) {
  struct Case {
    const char* name;
    int silences;  // answer time-outs before the read: the fourth writes the request again
    std::string read;
    Bytes answer;
  };
  const std::vector<Case> cases = {
      {"a stale answer, then the fresh one", 0,
       "2101\r61 01 10 20\r\r>2101\r61 01 AA BB\r\r>", {0x61, 0x01, 0xAA, 0xBB}},
      {"a late answer and its repeat's answer", 4,
       "2101\r61 01 10 20\r\r>2101\r61 01 AA BB\r\r>", {0x61, 0x01, 0xAA, 0xBB}},
      {"a stale response pending and a stale answer, then the fresh one", 0,
       "2101\r7F 21 78\r61 01 10 20\r\r>2101\r61 01 AA BB\r\r>", {0x61, 0x01, 0xAA, 0xBB}},
      {"a stale answer, then the fresh refusal", 0,
       "2101\r61 01 10 20\r\r>2101\r7F 21 22\r\r>", {0x7F, 0x21, 0x22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    plan.idle = true;
    PlanChanged();
    StartInRequests();
    ASSERT_EQ(LastSent(), "2101");
    // Each silence repeats: the first three ask the ECU to start, the fourth the request. Each
    // repeat's answer time runs from its write.
    for (int k = 0; k < c.silences; ++k) clock.AdvanceMs(3200);
    ASSERT_EQ(LastSent(), "2101");
    ReceiveText(c.read);
    ASSERT_EQ(answers.size(), 1u) << "taken once";
    EXPECT_EQ(answers[0], c.answer) << "the fresh answer";
    const auto lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(" -X- ") && line.find("stale") != std::string::npos;
    })) << "the stale exchange logged";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// The read of the last set-up answer carries an ECU message after the chip's prompt: it came
// before the session's first request was written and answers it not, however the reads are cut.
// The first request's own answer is taken, once.
TEST_F(Elm327LinkTest, ASetUpReadCarryingAnEcuMessageAnswersNoRequest) {
  struct Case {
    const char* name;
    std::string carried;             // after the prompt of the last set-up answer
    std::vector<std::string> reads;  // after the first request was written
  };
  const std::vector<Case> cases = {
      {"an exchange, then the first request's exchange", "2101\r61 01 10 20\r\r>",
       {"2101\r61 01 AA BB\r\r>"}},
      {"an answer without echo, then the first request's exchange", "61 01 10 20\r\r>",
       {"2101\r61 01 AA BB\r\r>"}},
      {"an exchange, then the echo alone, then the answer", "2101\r61 01 10 20\r\r>",
       {"2101\r", "61 01 AA BB\r\r>"}},
      {"an answer still without its prompt", "61 01 10 20\r",
       {"\r>", "2101\r61 01 AA BB\r\r>"}},
      {"an exchange cut before its answer", "2101\r", {"61 01 10 20\r\r>2101\r61 01 AA BB\r\r>"}},
      // The chip's OK once more, its prompt damaged or lost: what follows the request's echo is
      // the request's own.
      {"an OK and a damaged prompt", "OK\r\r.", {"2101\r61 01 AA BB\r\r>"}},
      {"an OK and a damaged prompt, then the echo alone", "OK\r\r.",
       {"2101\r", "61 01 AA BB\r\r>"}},
      {"an OK and a damaged prompt, then the reply in pieces", "OK\r\r.",
       {"21", "01\r61 01 A", "A BB\r", "\r>"}},
      {"an OK without a prompt", "OK\r\r", {"2101\r61 01 AA BB\r\r>"}},
      {"an OK without its CR", "OK", {"2101\r61 01 AA BB\r\r>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    plan.idle = true;
    PlanChanged();
    Start();
    for (int step = 0;
         step < 12 && LinkState<Elm327Link>().ElmInitState != ElmStep::Requests; ++step) {
      const std::string command = LastSent();
      const std::string answer = command == "AT Z" ? "ELM327 v1.5" : "OK";
      ReceiveText(command + "\r" + answer + "\r\r>" + (command == "AT SW00" ? c.carried : ""));
      clock.AdvanceMs(200);
    }
    ASSERT_EQ(LastSent(), "2101") << "the session's first request";
    // Each read in its own receive event, after the wait for the rest of an exchange.
    for (const std::string& read : c.reads) {
      ReceiveText(read);
      clock.AdvanceMs(20);
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (Bytes{0x61, 0x01, 0xAA, 0xBB}));
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// An ELM327 on the other end of the line, passing on what the ECU sends as the chip does: the
// echo of each request at once, each message of the ECU on a line of its own as it comes, then
// the prompt. It answers its set-up commands at once. `script` says what it passes on for the
// request with this number (from 0, the session's first request) and text: pieces of text, each
// with its delay after the request; without a script a request gets its usual answer.
class ChipOnTheLine {
 public:
  struct Piece {
    std::uint32_t delayMs;
    std::string text;
  };
  using Script = std::function<std::optional<std::vector<Piece>>(int number, const std::string&)>;

  ChipOnTheLine(testing::FakeSerialPort& port, testing::ManualClock& clock)
      : port_(port), clock_(clock) {
    port_.DuringWrite([this](std::span<const std::uint8_t> written) { Heard(written); });
  }

  Script script;
  // The requests written, with the tick each came at; every write, the empty ones included.
  std::vector<std::pair<std::uint32_t, std::string>> requests;
  std::vector<std::string> writes;
  // Requests written while an exchange was still open (before its prompt): a second request at
  // the ECU.
  int writtenIntoAnOpenExchange = 0;

  // The usual answer: the request's service + 0x40 and its bytes, the start's C1 EF 8F, a block's
  // two data bytes after its identifier.
  static std::string UsualAnswer(const std::string& request) {
    const std::vector<std::uint8_t> bytes = RequestBytes(request);
    if (bytes.empty()) return "?";
    if (bytes[0] == 0x81) return "C1 EF 8F";
    if (bytes[0] == 0xA3) return "E3 01 02 03";
    std::string answer = HexByte(static_cast<std::uint8_t>(bytes[0] + 0x40));
    for (std::size_t k = 1; k < bytes.size(); ++k) answer += " " + HexByte(bytes[k]);
    if (bytes[0] == 0x21) answer += " 10 20";
    return answer;
  }

 private:
  void Heard(std::span<const std::uint8_t> written) {
    std::string text(written.begin(), written.end());
    writes.push_back(text);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.starts_with("AT")) {
      Pass(10, text + "\r" + (text == "AT Z" ? "ELM327 v1.5" : "OK") + "\r\r>");
      return;
    }
    if (open_) ++writtenIntoAnOpenExchange;
    const int number = static_cast<int>(requests.size());
    requests.emplace_back(clock_.TickCount(), text);
    std::optional<std::vector<Piece>> pieces;
    if (script) pieces = script(number, text);
    if (!pieces) pieces = std::vector<Piece>{{10, text + "\r" + UsualAnswer(text) + "\r\r>"}};
    open_ = true;
    for (const Piece& piece : *pieces) Pass(piece.delayMs, piece.text);
  }
  void Pass(std::uint32_t delayMs, std::string text) {
    clock_.Defer(delayMs, [this, text] {
      if (text.ends_with('>')) open_ = false;
      port_.ReceiveText(text);
    });
  }

  testing::FakeSerialPort& port_;
  testing::ManualClock& clock_;
  bool open_ = false;
};

// The ELM327 keeps step as the K-line does: one request at the ECU, each written once, every
// message of an exchange read, nothing written for a line, never an empty line.
class Elm327ExchangeTest : public Elm327LinkTest {
 protected:
  Elm327ExchangeTest() {
    selected.paramCount = 3;
    selected.params[0].request = "2101";
    selected.params[1].request = "2101";
    selected.params[2].request = "2103";
    selected.params[1].selected = true;
    selected.params[2].selected = true;
    plan.parameters = true;
    actuatorItem = "Управление реле вентилятора";
  }
  void NewEngine() {
    engine.reset();
    Engine().SetDispatch([this](std::int32_t, AnswerPayload payload, std::uint8_t length,
                                std::uint8_t) {
      answers.emplace_back(payload.begin(), payload.begin() + length);
      answerTicks.push_back(clock.TickCount());
      AnswerOutcome outcome;
      // The actuator replied: its command ends, as the decoders end it.
      if (length > 0 && payload[0] == 0x70) outcome.command = Command::ActuatorAnswered;
      return outcome;
    });
  }
  // A fresh engine and a fresh record of the chip for the next case, on this type and screen.
  void NextCase(std::int32_t type, bool troubleCodes) {
    NewEngine();
    port.ClearEvents();
    answers.clear();
    answerTicks.clear();
    chip.requests.clear();
    chip.writes.clear();
    chip.writtenIntoAnOpenExchange = 0;
    selected.ecuType = type;
    plan.troubleCodes = troubleCodes;
    plan.parameters = !troubleCodes;
    PlanChanged();
  }
  // A session polls, then the adapter stalls for 20 s: every request it is written meanwhile is
  // queued (in `queued`), unanswered, for a burst the test delivers after it; `stallEnd` is the
  // tick the stall ends at.
  void StallForTwentySeconds(std::vector<std::string>& queued, std::uint32_t& stallEnd) {
    NewEngine();
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u);
    stallEnd = clock.TickCount() + 20000;
    using Pieces = std::vector<ChipOnTheLine::Piece>;
    chip.script = [this, stallEnd, &queued](int,
                                            const std::string& request) -> std::optional<Pieces> {
      if (clock.TickCount() >= stallEnd) return std::nullopt;
      queued.push_back(request);
      return Pieces{};
    };
    clock.AdvanceMs(20000);
    ASSERT_GE(queued.size(), 5u) << "the repeats during the stall";
  }
  std::string FanOn() const {
    return testing::Plain(ActuatorRequest(100, actuatorItem,
                                          Command::ActuatorOn, "", nullptr));
  }
  std::vector<std::uint8_t> FanOnAnswer() const {
    std::vector<std::uint8_t> answer = RequestBytes(FanOn());
    answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
    return answer;
  }
  std::size_t Written(const std::string& request) const {
    return static_cast<std::size_t>(std::count_if(
        chip.requests.begin(), chip.requests.end(),
        [&](const auto& entry) { return entry.second == request; }));
  }
  bool Handed(const std::vector<std::uint8_t>& answer) const {
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
  }

  std::vector<std::uint32_t> answerTicks;
  ChipOnTheLine chip{port, clock};
};

TEST_F(Elm327ExchangeTest, EveryMessageOfAnExchangeIsReadAndEveryRequestWrittenOnce) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    std::int32_t type;
    bool fanOn;         // the fan is switched on once polling runs
    bool troubleCodes;  // the trouble-code screen
    // What the chip passes on for a request, given the fan request's text.
    std::function<std::optional<std::vector<Piece>>(int, const std::string&, const std::string&)>
        script;
    // The answer handed on; with the fan on, also the fan's answer.
    std::vector<std::uint8_t> answer;
  };
  const std::vector<std::uint8_t> block01 = {0x61, 0x01, 0x10, 0x20};
  const std::vector<Case> cases = {
      {"response pending and the answer in one exchange", 100, true, false,
       [](int, const std::string& request, const std::string& fan)
           -> std::optional<std::vector<Piece>> {
         if (request != fan) return std::nullopt;
         return std::vector<Piece>{{10, fan + "\r7F 30 78\r"},
                                   {1000, ChipOnTheLine::UsualAnswer(fan) + "\r\r>"}};
       },
       {}},
      {"three response pendings over 6 s, then the answer", 100, true, false,
       [](int, const std::string& request, const std::string& fan)
           -> std::optional<std::vector<Piece>> {
         if (request != fan) return std::nullopt;
         return std::vector<Piece>{{10, fan + "\r7F 30 78\r"},
                                   {2000, "7F 30 78\r"},
                                   {4000, "7F 30 78\r"},
                                   {6000, ChipOnTheLine::UsualAnswer(fan) + "\r\r>"}};
       },
       {}},
      {"the answer's line 300 ms before the prompt", 100, true, false,
       [](int, const std::string& request, const std::string& fan)
           -> std::optional<std::vector<Piece>> {
         if (request != fan) return std::nullopt;
         return std::vector<Piece>{{10, fan + "\r" + ChipOnTheLine::UsualAnswer(fan) + "\r"},
                                   {310, "\r>"}};
       },
       {}},
      {"a stale block answer while the command is in flight", 100, true, false,
       [](int, const std::string& request, const std::string& fan)
           -> std::optional<std::vector<Piece>> {
         if (request != fan) return std::nullopt;
         return std::vector<Piece>{{10, "61 01 10 20\r\r>"},
                                   {400, fan + "\r" + ChipOnTheLine::UsualAnswer(fan) + "\r\r>"}};
       },
       {}},
      {"1,200 characters of noise, then the answer, in one read", 100, false, false,
       [](int number, const std::string& request, const std::string&)
           -> std::optional<std::vector<Piece>> {
         if (number != 3) return std::nullopt;
         return std::vector<Piece>{
             {10, std::string(1200, '#') + request + "\r" +
                      ChipOnTheLine::UsualAnswer(request) + "\r\r>"}};
       },
       block01},
      {"type 1100 reads its codes with A3", 1100, false, true,
       [](int, const std::string&, const std::string&) -> std::optional<std::vector<Piece>> {
         return std::nullopt;
       },
       {0xE3, 0x01, 0x02, 0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(c.type, c.troubleCodes);
    const std::string fan = FanOn();
    chip.script = [&c, fan](int number, const std::string& request) {
      return c.script(number, request, fan);
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);  // set up, and polling
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    if (c.fanOn) Press(Command::ActuatorOn);
    for (int step = 0; step < 1000; ++step) clock.AdvanceMs(10);

    EXPECT_EQ(std::count(chip.writes.begin(), chip.writes.end(), "\r"), 0) << "an empty line";
    EXPECT_EQ(chip.writtenIntoAnOpenExchange, 0) << "a request written before the prompt";
    if (c.fanOn) {
      EXPECT_EQ(Written(fan), 1u) << "the fan command";
      EXPECT_TRUE(Handed(FanOnAnswer())) << "the fan's answer";
    }
    if (!c.answer.empty()) {
      EXPECT_TRUE(Handed(c.answer)) << HexBytes(c.answer);
    }
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    EXPECT_GT(answers.size(), 20u) << "the polling went on";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// After an answer time-out the repeat asks the ECU to start: the chip echoes "81" before the
// start's answer, which is taken, and the data come back within one answer time-out.
TEST_F(Elm327ExchangeTest, AfterATimeOutTheStartsAnswerIsTakenAndTheDataComeBack) {
  NewEngine();
  int blockRequests = 0;
  chip.script = [&](int, const std::string& request) -> std::optional<std::vector<ChipOnTheLine::Piece>> {
    // The fourth block request goes unanswered: the chip says so after its own wait.
    if (request == "2101" && ++blockRequests == 4) {
      return std::vector<ChipOnTheLine::Piece>{{3500, request + "\rNO DATA\r\r>"}};
    }
    return std::nullopt;
  };
  Engine().StartOrStop();
  for (int step = 0; step < 1500; ++step) clock.AdvanceMs(10);
  const auto repeat = std::find_if(chip.requests.begin(), chip.requests.end(), [](const auto& r) {
    return r.second == "81" && r.first > 3000;
  });
  ASSERT_NE(repeat, chip.requests.end()) << "the answer time-out's repeat asks for a start";
  EXPECT_TRUE(Logged(" -1- C1EF8F")) << "the start's answer is handed on";
  std::optional<std::uint32_t> backAt;
  for (std::size_t k = 0; k < answers.size(); ++k) {
    if (answerTicks[k] > repeat->first && answers[k][0] == 0x61) {
      backAt = answerTicks[k];
      break;
    }
  }
  ASSERT_TRUE(backAt.has_value()) << "no data after the repeat";
  EXPECT_LE(*backAt - repeat->first, 3000u);
  EXPECT_EQ(State().ConnectAttempts, 1);
  EXPECT_EQ(std::count(chip.writes.begin(), chip.writes.end(), "\r"), 0) << "an empty line";
}

// One read holds a stale exchange (a late answer, an exchange of a request written before) and
// the exchange of the request in flight: the answer is handed on in that receive event, and the
// next request goes out after the send wait, never after an answer time-out.
TEST_F(Elm327ExchangeTest, AReadHoldingAStaleExchangeAndTheAnswerIsActedOnAtOnce) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    // The request the exchanges come for, given the fan request's text; it is disturbed once.
    std::function<std::string(const std::string& fan)> request;
    // What the chip passes on for it, in one read.
    std::function<std::string(const std::string& fan)> read;
    std::vector<std::uint8_t> answer;  // handed on in that read; none: the command's answer
    std::size_t writes;                // how often a command goes out
  };
  const auto same = [](const std::string& text) {
    return [text](const std::string&) { return text; };
  };
  const std::vector<Case> cases = {
      {"a stale 21 01 exchange, then the 21 03 answer", same("2103"),
       same("2101\r61 01 10 20\r\r>2103\r61 03 10 20\r\r>"), {0x61, 0x03, 0x10, 0x20}, 1},
      {"a stale 21 03 exchange without data, then the 21 03 answer", same("2103"),
       same("2103\rNO DATA\r\r>2103\r61 03 10 20\r\r>"), {0x61, 0x03, 0x10, 0x20}, 1},
      {"a stale answer, then the command's refusal 7F 30 11",
       [](const std::string& fan) { return fan; },
       [](const std::string& fan) { return "2101\r61 01 10 20\r\r>" + fan + "\r7F 30 11\r\r>"; },
       {0x7F, 0x30, 0x11}, 2},  // the refusal calls for one repeat
      {"a stale answer, then the command's answer",
       [](const std::string& fan) { return fan; },
       [](const std::string& fan) {
         return "2101\r61 01 10 20\r\r>" + fan + "\r" + ChipOnTheLine::UsualAnswer(fan) + "\r\r>";
       },
       {}, 1},
      {"eight queued exchanges before the answer", same("2101"),
       [](const std::string&) {
         std::string read;
         for (int k = 0; k < 4; ++k) read += "2103\r61 03 10 20\r\r>2101\rNO DATA\r\r>";
         return read + "2101\r61 01 10 20\r\r>";
       },
       {0x61, 0x01, 0x10, 0x20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    const std::string fan = FanOn();
    const std::string request = c.request(fan);
    bool disturbed = false;
    std::optional<std::uint32_t> readAt;
    chip.script = [&](int, const std::string& text) -> std::optional<std::vector<Piece>> {
      if (text != request || disturbed || answers.size() < 3) return std::nullopt;
      disturbed = true;
      readAt = clock.TickCount() + 10;
      return std::vector<Piece>{{10, c.read(fan)}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    if (request == fan) Press(Command::ActuatorOn);
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);

    ASSERT_TRUE(readAt.has_value()) << "the request was not written";
    const std::vector<std::uint8_t> answer = c.answer.empty() ? FanOnAnswer() : c.answer;
    std::optional<std::uint32_t> handedAt;
    for (std::size_t k = 0; k < answers.size() && !handedAt; ++k) {
      if (answerTicks[k] >= *readAt && answers[k] == answer) handedAt = answerTicks[k];
    }
    ASSERT_TRUE(handedAt.has_value()) << HexBytes(answer);
    EXPECT_EQ(*handedAt, *readAt) << "handed on in the read that brought it";
    const auto next = std::find_if(chip.requests.begin(), chip.requests.end(),
                                   [&](const auto& r) { return r.first > *readAt; });
    ASSERT_NE(next, chip.requests.end());
    EXPECT_EQ(next->first, *readAt + LinkSteps::SendWaitMs) << "the next request at once";
    if (request == fan) {
      EXPECT_EQ(Written(fan), c.writes) << "the command";
    }
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    EXPECT_EQ(chip.writtenIntoAnOpenExchange, 0) << "a request written before the prompt";
    EXPECT_EQ(std::count(chip.writes.begin(), chip.writes.end(), "\r"), 0) << "an empty line";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// The block's answer is late, and comes in one read with the exchange of the time-out's "81":
// the start's answer is taken in that read and the data come back at once.
TEST_F(Elm327ExchangeTest, ALateAnswerAndTheRepeatsStartAnswerInOneRead) {
  NewEngine();
  int blockRequests = 0;
  std::optional<std::uint32_t> readAt;
  chip.script = [&](int, const std::string& request) -> std::optional<std::vector<ChipOnTheLine::Piece>> {
    if (request == "2101" && ++blockRequests == 4) return std::vector<ChipOnTheLine::Piece>{};
    if (request == "81" && !readAt) {
      readAt = clock.TickCount() + 10;
      return std::vector<ChipOnTheLine::Piece>{
          {10, "2101\r61 01 10 20\r\r>81\rC1 EF 8F\r\r>"}};
    }
    return std::nullopt;
  };
  Engine().StartOrStop();
  for (int step = 0; step < 1000; ++step) clock.AdvanceMs(10);
  ASSERT_TRUE(readAt.has_value()) << "no repeat asked for a start";
  EXPECT_EQ(Written("81"), 1u) << "the start written again";
  const std::vector<std::uint8_t> start = {0xC1, 0xEF, 0x8F};
  const auto handed = std::find(answers.begin(), answers.end(), start);
  ASSERT_NE(handed, answers.end());
  EXPECT_EQ(answerTicks[static_cast<std::size_t>(handed - answers.begin())], *readAt);
  const auto next = std::find_if(chip.requests.begin(), chip.requests.end(),
                                 [&](const auto& r) { return r.first > *readAt; });
  ASSERT_NE(next, chip.requests.end());
  EXPECT_EQ(next->first, *readAt + LinkSteps::SendWaitMs);
  EXPECT_EQ(State().ConnectAttempts, 1) << "only the block's own time-out";
}

// The adapter stalls for 20 s (a USB or Bluetooth hold-up) and then passes on every exchange it
// queued meanwhile in one burst: the values are back within a second or two.
TEST_F(Elm327ExchangeTest, AfterATwentySecondStallTheValuesAreBackAtOnce) {
  std::uint32_t stallEnd = 0;
  std::vector<std::string> queued;
  StallForTwentySeconds(queued, stallEnd);
  if (HasFatalFailure()) return;
  std::string burst;
  for (const std::string& request : queued) {
    burst += request + "\r" + ChipOnTheLine::UsualAnswer(request) + "\r\r>";
  }
  const std::size_t before = answers.size();
  port.ReceiveText(burst);
  for (int step = 0; step < 200; ++step) clock.AdvanceMs(10);
  std::size_t blocks = 0;
  for (std::size_t k = before; k < answers.size(); ++k) {
    if (answers[k][0] == 0x61 && answerTicks[k] <= stallEnd + 2000) ++blocks;
  }
  EXPECT_GE(blocks, 3u) << "values within two seconds of the stall";
  EXPECT_EQ(std::count(chip.writes.begin(), chip.writes.end(), "\r"), 0) << "an empty line";
}

// After a 20-s stall the burst holds the exchange of the request written before it, those of the
// repeats that asked the ECU to start, and those of the repeats of the request, the newest last:
// the newest answers the request in flight, and the first value handed on is its, whether the
// burst comes in one read or in one read per exchange (seven reads within a few milliseconds).
// Should the newest exchange never come, the line quiet for 250 ms behind the one before it, that
// one is taken then, long before an answer time-out.
TEST_F(Elm327ExchangeTest, AfterATwentySecondStallTheFirstValueIsTheNewestAnswerOfTheBurst) {
  enum class Burst { OneRead, ReadPerExchange, NewestLost };
  for (const Burst burst : {Burst::OneRead, Burst::ReadPerExchange, Burst::NewestLost}) {
    const bool readPerExchange = burst != Burst::OneRead;
    SCOPED_TRACE(burst == Burst::OneRead           ? "one read"
                 : burst == Burst::ReadPerExchange ? "a read per exchange"
                                                   : "the newest exchange lost");
    answers.clear();
    answerTicks.clear();
    chip.script = nullptr;
    std::uint32_t stallEnd = 0;
    std::vector<std::string> queued;
    StallForTwentySeconds(queued, stallEnd);
    if (HasFatalFailure()) return;
    ASSERT_EQ(queued.size(), 7u) << "the request in flight and six repeats";
    ASSERT_TRUE(queued.back().starts_with("21")) << "the last repeat asks for the block again";
    ASSERT_EQ(std::count(queued.begin(), queued.end(), "81"), 3) << "three repeats asked to start";
    // Every exchange of the burst carries its number in the block's first data byte.
    std::vector<std::string> exchanges;
    std::vector<std::uint8_t> newest;
    for (std::size_t k = 0; k < queued.size(); ++k) {
      std::string answer = ChipOnTheLine::UsualAnswer(queued[k]);
      if (burst == Burst::NewestLost && k + 1 == queued.size()) break;
      if (queued[k].starts_with("21")) {
        newest = RequestBytes(queued[k]);
        newest[0] = static_cast<std::uint8_t>(newest[0] + 0x40);
        newest.push_back(static_cast<std::uint8_t>(0xA0 + k));
        newest.push_back(0x20);
        answer = HexBytes(newest);
      }
      exchanges.push_back(queued[k] + "\r" + answer + "\r\r>");
    }
    const std::size_t before = answers.size();
    if (readPerExchange) {
      for (std::size_t k = 0; k < exchanges.size(); ++k) {
        port.ReceiveText(exchanges[k]);
        if (k % 2 == 1) clock.AdvanceMs(1);
      }
    } else {
      std::string read;
      for (const std::string& exchange : exchanges) read += exchange;
      port.ReceiveText(read);
    }
    if (burst == Burst::NewestLost) {
      EXPECT_EQ(answers.size(), before) << "taken before the line was quiet";
      clock.AdvanceMs(260);
    }
    ASSERT_GT(answers.size(), before);
    EXPECT_EQ(answers[before], newest) << "the first value after the stall";
    EXPECT_EQ(answers.size(), before + 1) << "one answer of the burst taken";
    for (int step = 0; step < 200; ++step) clock.AdvanceMs(10);
    EXPECT_GT(answers.size(), before + 3) << "the poll goes on at once";
    EXPECT_EQ(State().ConnectAttempts, 6) << "only the stall's own time-outs";
    EXPECT_EQ(std::count(chip.writes.begin(), chip.writes.end(), "\r"), 0) << "an empty line";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// A stall whose last exchange never came: the chip passes on the exchanges of the other writes
// (the ECU silent: "NO DATA"), and the line stays quiet. A later stall of the same request then
// has its exchanges paired with its own writes, whether the chip echoes or not: the answer of its
// last write is taken in the read that brings it, and its "NO DATA" takes nothing, never the
// answer of the write before it, even once the line has been quiet.
TEST_F(Elm327ExchangeTest, AfterAStallWhoseLastExchangeNeverCameALaterStallPairsEveryExchangeWithItsWrite) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    bool echoes;
    std::string lastAnswer;  // the later stall's last exchange
    std::vector<std::uint8_t> taken;  // nothing: no answer taken
  };
  const std::vector<Case> cases = {
      {"echoes, the last write answered", true, "61 01 EE 20", {0x61, 0x01, 0xEE, 0x20}},
      {"echoes, the last write without data", true, "NO DATA", {}},
      {"no echoes, the last write answered", false, "61 01 EE 20", {0x61, 0x01, 0xEE, 0x20}},
      {"no echoes, the last write without data", false, "NO DATA", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    plan.parameters = false;
    plan.idle = true;
    PlanChanged();
    std::vector<std::string> queued;
    bool stalled = false;
    chip.script = [&](int, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (!stalled) return std::nullopt;
      queued.push_back(request);
      return std::vector<Piece>{};
    };
    const auto exchange = [&](const std::string& request, const std::string& answer) {
      return (c.echoes ? request + "\r" : std::string()) + answer + "\r\r>";
    };
    const auto waitForWrites = [&](std::size_t writes) {
      for (int step = 0; step < 2000 && queued.size() < writes; ++step) clock.AdvanceMs(10);
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    // The first stall: the request and its four repeats, three of them asking the ECU to start.
    stalled = true;
    waitForWrites(5);
    ASSERT_EQ(queued, (std::vector<std::string>{"2101", "81", "81", "81", "2101"}));
    std::string read;
    for (std::size_t k = 0; k + 1 < queued.size(); ++k) read += exchange(queued[k], "NO DATA");
    clock.AdvanceMs(100);
    const std::size_t before = answers.size();
    port.ReceiveText(read);
    clock.AdvanceMs(300);
    ASSERT_EQ(answers.size(), before) << "an answer of the first stall";
    // The second stall: the next repeat and the one after it ask for the block again.
    waitForWrites(7);
    ASSERT_EQ(queued.size(), 7u);
    ASSERT_EQ(queued[5], "2101");
    ASSERT_EQ(queued[6], "2101");
    clock.AdvanceMs(100);
    const std::uint32_t readAt = clock.TickCount();
    port.ReceiveText(exchange(queued[5], "61 01 A5 20") + exchange(queued[6], c.lastAnswer));
    if (!c.taken.empty()) {
      EXPECT_EQ(answers.size(), before + 1) << "the last write's answer taken in its read";
      if (answers.size() > before) {
        EXPECT_EQ(answers[before], c.taken);
        EXPECT_EQ(answerTicks[before], readAt);
      }
    }
    clock.AdvanceMs(300);
    EXPECT_FALSE(Handed({0x61, 0x01, 0xA5, 0x20})) << "the answer of the write before the last";
    EXPECT_EQ(answers.size(), before + (c.taken.empty() ? 0 : 1));
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// An exchange the chip passes on while the next request waits its send wait (a late answer, a
// late refusal of the same request, or another request's refusal) came before that request was
// written: it answers nothing, and the request's own answer is the one handed on, once.
TEST_F(Elm327ExchangeTest, AnExchangeThatCameInTheSendWaitAnswersNotTheRequestWrittenAfterIt) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    std::string stale;  // passed on 50 ms after the answer to the request before
    std::vector<std::uint8_t> staleAnswer;
  };
  const std::vector<Case> cases = {
      {"a late answer of the same request", "2101\r61 01 EE EE\r\r>", {0x61, 0x01, 0xEE, 0xEE}},
      {"a late refusal of the same request", "2101\r7F 21 22\r\r>", {0x7F, 0x21, 0x22}},
      {"a late answer without its echo", "61 01 EE EE\r\r>", {0x61, 0x01, 0xEE, 0xEE}},
      {"a late answer, its prompt after the write", "2101\r61 01 EE EE\r", {0x61, 0x01, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    plan.parameters = false;
    plan.idle = true;
    PlanChanged();
    std::optional<int> disturbed;
    chip.script = [&](int number, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request != "2101" || number < 3 || disturbed) return std::nullopt;
      disturbed = number;
      const std::string answer = request + "\r" + ChipOnTheLine::UsualAnswer(request) + "\r\r>";
      std::vector<Piece> pieces = {{10, answer}, {60, c.stale}};
      // The prompt after the next request is written, before its exchange.
      if (!c.stale.ends_with('>')) pieces.push_back({10 + LinkSteps::SendWaitMs + 2, "\r>"});
      return pieces;
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_TRUE(disturbed.has_value());
    EXPECT_FALSE(Handed(c.staleAnswer)) << "the late exchange taken for the next request";
    EXPECT_TRUE(observer.refusals.empty()) << observer.refusals.front().second;
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    EXPECT_GT(answers.size(), 8u) << "the polling went on";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// A command refused, its repeat unanswered, the link's "81" after the silence, then the command
// refused again: the start request between the two refusals neither adds to the command's count
// nor clears it, so the command ends and is told, and is written no more. The chip echoes the
// repeat and holds the prompt after it, or gives not even the echo (stalled): it still owes the
// repeat's exchange, so the ECU may have the repeat or get it yet, and that is what is told.
TEST_F(Elm327ExchangeTest, AStartRequestBetweenTwoRefusalsOfACommandLeavesItsCount) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    std::vector<Piece> repeat;  // what the chip passes on for the command's repeat
    std::string told;
  };
  const std::string fan = FanOn();
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  const std::vector<Case> cases = {
      {"the repeat echoed, its prompt held", {{10, fan + "\r"}}, untaken},
      {"not even the repeat's echo", {}, untaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    int fanWrites = 0;
    chip.script = [&](int, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request != fan) return std::nullopt;
      if (++fanWrites == 2) return c.repeat;  // the repeat goes unanswered
      return std::vector<Piece>{{10, fan + "\r7F 30 22\r\r>"}};
    };
    observer.refusals.clear();
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    Press(Command::ActuatorOn);
    for (int step = 0; step < 2000; ++step) clock.AdvanceMs(10);
    ASSERT_GE(Written("81"), 1u) << "the silence's repeat asked the ECU to start";
    // Told once, by its refusal: the silence at its repeat ends it with the reason it was refused.
    ASSERT_EQ(observer.refusals.size(), 1u) << "the command told";
    EXPECT_EQ(observer.refusals[0].second, c.told);
    EXPECT_EQ(State().CommandState, Command::None) << "the command ended";
    EXPECT_LE(Written(fan), 3u) << "the command written after its second refusal";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// Through an ELM327 whose link stalls right after the prompt that closes the poll's exchange, a key
// pressed while that exchange was under way: the command goes out in the next slot into the
// stalled adapter, and no echo of it comes. The link wakes 2 to 20 s after the press and passes on
// the exchanges of every request written meanwhile, in order (in one read, or one a read); the ECU
// carries the command out at the wake, or refuses it. Woken before the command's answer time-out,
// its exchange answers it as ever. Woken later, the press has been told that the adapter has not
// answered (never that the ECU did not: it had not got the command), and its own exchange then
// tells what became of it, once. The command is written once.
TEST_F(Elm327ExchangeTest, ACommandWrittenIntoAStalledElm327IsToldUntakenThenWhatBecameOfIt) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    std::uint32_t wakeAfterMs;  // from the press
    bool refusing;              // the ECU refuses the command from the wake on
    bool readPerExchange;       // the exchanges come one a read, 20 ms apart
  };
  std::vector<Case> cases;
  for (const std::uint32_t wakeAfterMs : {2000u, 5000u, 10000u, 20000u}) {
    for (const bool refusing : {false, true}) {
      for (const bool readPerExchange : {false, true}) {
        cases.push_back({wakeAfterMs, refusing, readPerExchange});
      }
    }
  }
  const std::string fan = FanOn();
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  const std::string carriedOutLate = "Команда выполнена с опозданием: " + naming;
  const auto told = [this] {
    std::vector<std::string> texts;
    for (const auto& [purpose, text] : observer.refusals) texts.push_back(text);
    return texts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("woken " + std::to_string(c.wakeAfterMs) + " ms after the press, " +
                 (c.refusing ? "refusing" : "carrying it out") +
                 (c.readPerExchange ? ", one exchange a read" : ", one read"));
    NextCase(100, false);
    observer.refusals.clear();
    bool stalled = false;
    bool woken = false;
    std::vector<std::string> queued;
    const auto exchangeOf = [&](const std::string& request) {
      const std::string answer = request == fan && c.refusing ? "7F 30 22"
                                                              : ChipOnTheLine::UsualAnswer(request);
      return request + "\r" + answer + "\r\r>";
    };
    chip.script = [&](int, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request == fan && !woken) stalled = true;
      if (stalled) {
        queued.push_back(request);
        return std::vector<Piece>{};
      }
      return std::vector<Piece>{{10, exchangeOf(request)}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    // Pressed while the poll's request is at the ECU: its prompt comes, then the stall.
    const std::size_t before = chip.requests.size();
    for (int ms = 0; ms < 1000 && chip.requests.size() == before; ++ms) clock.AdvanceMs(1);
    Press(Command::ActuatorOn);
    std::vector<std::string> toldAtWake;
    clock.Defer(c.wakeAfterMs, [&] {
      stalled = false;
      woken = true;
      toldAtWake = told();
      std::string burst;
      for (std::size_t k = 0; k < queued.size(); ++k) {
        const std::string exchange = exchangeOf(queued[k]);
        if (c.readPerExchange) {
          clock.Defer(static_cast<std::uint32_t>(20 * k + 1),
                      [this, exchange] { port.ReceiveText(exchange); });
        } else {
          burst += exchange;
        }
      }
      if (!burst.empty()) port.ReceiveText(burst);
    });
    for (std::uint32_t ms = 0; ms < c.wakeAfterMs + 8000; ms += 10) clock.AdvanceMs(10);
    ASSERT_TRUE(woken);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), fan) << "written into the stall";
    if (c.wakeAfterMs < 3000) {
      // Its exchange comes within its answer time-out: its answer, or its refusal and the
      // refused repeat.
      EXPECT_TRUE(toldAtWake.empty());
      if (c.refusing) {
        EXPECT_EQ(told(), std::vector<std::string>{refused});
        EXPECT_EQ(Written(fan), 2u);
      } else {
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(Handed(FanOnAnswer()));
        EXPECT_EQ(Written(fan), 1u);
      }
    } else {
      EXPECT_EQ(toldAtWake, std::vector<std::string>{untaken});
      EXPECT_EQ(told(), (std::vector<std::string>{untaken, c.refusing ? refused : carriedOutLate}));
      EXPECT_EQ(Written(fan), 1u);
    }
    EXPECT_EQ(State().PendingPress(), nullptr);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// Through an ELM327 a command waits for the prompt of every request the chip holds. The ECU says
// nothing for a while after the poll's request, a key pressed a second into that; the answer
// time-out's repeat is chosen (the request in flight, or the ECU's start request), and the chip
// closes the exchanges it holds with "NO DATA", the first within the repeat's send wait, or after
// the repeat, one a read or in one read. From then on the ECU answers, 300 ms after each request.
// The command is written once, within its 3 s, and only after the prompt of every request written
// before it; it is carried out, and nothing is told. Once the start request has gone out it is
// never written, and told so.
TEST_F(Elm327ExchangeTest, AnElm327BacklogClosedByNoDataGetsNoCommandBeforeItsLastPrompt) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    std::uint8_t attemptsBefore;  // answer time-outs earlier in the session
    std::uint32_t closedAtMs;     // after the poll's request: the held exchanges come back
    bool readPerExchange;         // one a read, 100 ms apart
    bool written = true;
  };
  const std::vector<Case> cases = {
      {"the request's NO DATA in its repeat's send wait", 3, 3100, false},
      {"the request's NO DATA in the start request's send wait", 0, 3100, false},
      {"the request and its repeat, one a read", 3, 3400, true},
      {"the request and its repeat in one read", 3, 3400, false},
      {"the request and the start request, one a read", 0, 3400, true, false},
  };
  const std::string fan = FanOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    observer.refusals.clear();
    std::size_t prompts = 0;  // passed on, of the exchanges of requests
    const auto pass = [&](std::uint32_t delayMs, const std::string& text) {
      clock.Defer(delayMs, [this, &prompts, text] {
        prompts += static_cast<std::size_t>(std::count(text.begin(), text.end(), '>'));
        port.ReceiveText(text);
      });
    };
    bool holding = false;
    bool slowEcu = false;
    std::vector<std::string> held;
    // The requests written before each write of the command, and the prompts passed on by then.
    std::vector<std::pair<std::size_t, std::size_t>> atCommandWrites;
    chip.script = [&](int number, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request == fan) atCommandWrites.emplace_back(static_cast<std::size_t>(number), prompts);
      if (holding) {
        held.push_back(request);
      } else {
        pass(slowEcu ? 300 : 10,
             request + "\r" + ChipOnTheLine::UsualAnswer(request) + "\r\r>");
      }
      return std::vector<Piece>{};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    State().ConnectAttempts = c.attemptsBefore;
    // The chip holds the poll's next request and what follows.
    holding = true;
    for (int ms = 0; ms < 1000 && held.empty(); ++ms) clock.AdvanceMs(1);
    ASSERT_EQ(held.size(), 1u);
    clock.Defer(c.closedAtMs, [&] {
      holding = false;
      slowEcu = true;
      std::string read;
      for (std::size_t k = 0; k < held.size(); ++k) {
        const std::string exchange = held[k] + "\rNO DATA\r\r>";
        if (c.readPerExchange) {
          pass(static_cast<std::uint32_t>(100 * k + 1), exchange);
        } else {
          read += exchange;
        }
      }
      if (!read.empty()) pass(1, read);
    });
    clock.AdvanceMs(1000);
    const std::uint32_t pressedAt = clock.TickCount();
    Press(Command::ActuatorOn);
    std::optional<std::uint32_t> writtenAt;
    for (int ms = 0; ms < 10000; ms += 5) {
      clock.AdvanceMs(5);
      if (!writtenAt && !atCommandWrites.empty()) writtenAt = clock.TickCount();
    }
    if (!c.written) {
      EXPECT_TRUE(atCommandWrites.empty()) << "written after the start request";
      ASSERT_EQ(observer.refusals.size(), 1u);
      EXPECT_EQ(observer.refusals[0].second, "Команда не выполнена, нет ответа от ЭБУ: Управление "
                                             "реле вентилятора (Включить устройство)");
      Engine().StartOrStop();
      clock.AdvanceMs(3000);
      chip.script = nullptr;
      continue;
    }
    ASSERT_EQ(atCommandWrites.size(), 1u) << "the command written once";
    EXPECT_EQ(atCommandWrites.front().second, atCommandWrites.front().first)
        << "written with prompts still owed";
    ASSERT_TRUE(writtenAt.has_value());
    EXPECT_LE(*writtenAt - pressedAt, PressedCommandFirstWriteMs);
    EXPECT_TRUE(Handed(FanOnAnswer())) << "carried out";
    EXPECT_TRUE(observer.refusals.empty()) << observer.refusals.front().second;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

namespace {

// How an ELM327 passes on the exchange of a command the user pressed, for the table below.
enum class ChipPassing {
  // Stalled from the command's write on; at the wake it answers each line it queued before it
  // reads the next: exchange after exchange, each its echo, the ECU's word and its prompt.
  OneExchangeAtATime,
  // Stalled; at the wake it echoes every line it queued, then passes the ECU's words in turn,
  // each with its prompt and without an echo.
  EchoesFirst,
  // Stalled right after echoing the command: the ECU's line and the prompt come at the wake.
  EchoedThenHeld,
  // Stalled after the command's echo and the ECU's line: only the prompt comes at the wake.
  PromptHeld,
  // No stall: "STOPPED" closes the command's exchange right after its echo; whatever the ECU
  // says to it comes behind the echo of the next request.
  Stopped,
  // No stall: "NO DATA" closes the command's exchange right after its echo.
  NoData,
};
// What the ECU does with the command: carries it out (70 0A 06 01), refuses it (7F 30 22), or
// gives nothing to it (the chip's "NO DATA" after its echo; after "STOPPED", never a word).
enum class EcuDoes { CarriesOut, Refuses, StaysSilent };

std::string Describe(ChipPassing passing) {
  switch (passing) {
    case ChipPassing::OneExchangeAtATime: return "one exchange at a time";
    case ChipPassing::EchoesFirst: return "every echo first";
    case ChipPassing::EchoedThenHeld: return "echoed, the rest held";
    case ChipPassing::PromptHeld: return "echoed, the ECU's line passed, the prompt held";
    case ChipPassing::Stopped: return "STOPPED after the echo";
    case ChipPassing::NoData: return "NO DATA after the echo";
  }
  return "?";
}
std::string Describe(EcuDoes ecu) {
  switch (ecu) {
    case EcuDoes::CarriesOut: return "carried out";
    case EcuDoes::Refuses: return "refused";
    case EcuDoes::StaysSilent: return "silent";
  }
  return "?";
}

}  // namespace

// A fan command through an ELM327 that stalls, cuts the exchange short or says the ECU gave
// nothing, the ECU carrying it out, refusing it or silent: what the mechanic is told of it (in
// order, before the ECU's word on it has passed the adapter and after), how often it reaches the
// chip, and that no word told contradicts what the ECU did. A command is never written into a
// chip that still owes a prompt, nor again once the ECU carried it out. A second key pressed
// during a stall is written only once the chip owes nothing, within its time, or told it never
// went out; the first press ends by its own 5-s mark all the same.
TEST_F(Elm327ExchangeTest, WhatIsToldOfACommandIsWhatTheEcuDidHoweverTheElm327PassedItOn) {
  const std::string fan = FanOn();
  const std::string fanOff = testing::Plain(
      ActuatorRequest(100, actuatorItem, Command::ActuatorOff, "", nullptr));
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  const std::string secondNaming = "Управление реле вентилятора (Выключить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string interrupted = "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string late = "Команда выполнена с опозданием: " + naming;
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  const std::string unanswered = "ЭБУ не ответил на команду: " + naming;
  const std::string secondNotWritten = "Команда не выполнена, нет ответа от ЭБУ: " + secondNaming;

  // What the fan command is told before the ECU's word on it passes the adapter, what after it,
  // and how often the command reaches the chip.
  struct Told {
    std::vector<std::string> before = {};
    std::vector<std::string> after = {};
    std::size_t writes = 1;
  };
  struct Case {
    ChipPassing passing;
    EcuDoes ecu;
    std::uint32_t wakeAfterMs = 0;  // from the press; 0: the chip does not stall
    // How long the chip takes over each line it queued, once woken: well within the line's quiet
    // of 250 ms, or past it.
    std::uint32_t paceMs = 30;
    // Answer time-outs earlier in the session: after none, the command's own time-out asks the ECU
    // to start, which ends the command; after three it repeats the request, and the command, kept
    // from a chip that owes a prompt, lives to its 5-s mark.
    std::uint8_t attemptsBefore = 0;
    std::uint32_t secondClickAfterMs = 0;  // from the press; 0: no second key
    Told command = {};
    std::vector<std::string> second = {};  // told of the second command
    std::size_t secondWrites = 0;
  };
  // Woken within the press's 5 s the command's own exchange answers it as ever: a refusal gets
  // its one repeat (refused again) unless a second key replaced the command. Woken after, the
  // press has been told the adapter did not answer, and then, once, what the ECU did.
  const auto stalled = [&](ChipPassing, EcuDoes ecu, std::uint32_t wakeAfterMs,
                           bool replaced) {
    const bool inTime = wakeAfterMs < PressedCommandLifeMs;
    switch (ecu) {
      case EcuDoes::CarriesOut:
        return inTime ? Told{} : Told{{untaken}, {late}};
      case EcuDoes::Refuses:
        return inTime ? Told{{}, {refused}, replaced ? 1u : 2u} : Told{{untaken}, {refused}};
      case EcuDoes::StaysSilent:
        if (inTime) return Told{{}, {unanswered}};
        // Every echo first too: its "NO DATA" is the first answer after the echoes, the command's.
        return Told{{untaken}, {unanswered}};
    }
    return Told{};
  };
  std::vector<Case> cases = {
      {.passing = ChipPassing::Stopped, .ecu = EcuDoes::CarriesOut,
       .command = {{interrupted}, {late}}},
      {.passing = ChipPassing::Stopped, .ecu = EcuDoes::Refuses,
       .command = {{interrupted}, {refused}}},
      {.passing = ChipPassing::Stopped, .ecu = EcuDoes::StaysSilent,
       .command = {{interrupted}, {}}},
      {.passing = ChipPassing::NoData, .ecu = EcuDoes::StaysSilent,
       .command = {{}, {unanswered}}},
  };
  for (const ChipPassing passing : {ChipPassing::OneExchangeAtATime, ChipPassing::EchoesFirst,
                                    ChipPassing::EchoedThenHeld, ChipPassing::PromptHeld}) {
    for (const std::uint32_t wakeAfterMs : {2000u, 5500u, 10000u, 20000u}) {
      for (const EcuDoes ecu : {EcuDoes::CarriesOut, EcuDoes::Refuses, EcuDoes::StaysSilent}) {
        for (const std::uint32_t paceMs : {30u, 300u}) {
          for (const std::uint8_t attemptsBefore : {0, 3}) {
            cases.push_back({.passing = passing,
                             .ecu = ecu,
                             .wakeAfterMs = wakeAfterMs,
                             .paceMs = paceMs,
                             .attemptsBefore = attemptsBefore,
                             .command = stalled(passing, ecu, wakeAfterMs, false)});
          }
        }
        if (passing != ChipPassing::OneExchangeAtATime) continue;
        // The second key, a second into the stall: written after the wake within its 3 s (and
        // carried out), else never.
        const bool secondInTime = wakeAfterMs < 1000 + PressedCommandFirstWriteMs;
        cases.push_back({.passing = passing,
                         .ecu = ecu,
                         .wakeAfterMs = wakeAfterMs,
                         .secondClickAfterMs = 1000,
                         .command = stalled(passing, ecu, wakeAfterMs, true),
                         .second = secondInTime ? std::vector<std::string>{}
                                                : std::vector<std::string>{secondNotWritten},
                         .secondWrites = secondInTime ? 1u : 0u});
      }
    }
  }

  const auto toldOf = [this](const std::string& named) {
    std::vector<std::string> texts;
    for (const auto& [purpose, text] : observer.refusals) {
      if (text.find(named) != std::string::npos) texts.push_back(text);
    }
    return texts;
  };
  // The words that would say the ECU did something else than it did.
  const auto contradicts = [](EcuDoes ecu, const std::string& text) {
    const bool late = text.starts_with("Команда выполнена с опозданием");
    const bool refusal = text.starts_with("ЭБУ отклонил команду");
    const bool silence = text.starts_with("ЭБУ не ответил на команду");
    const bool notWritten = text.starts_with("Команда не выполнена");
    switch (ecu) {
      case EcuDoes::CarriesOut: return refusal || silence || notWritten;
      case EcuDoes::Refuses: return late || silence || notWritten;
      case EcuDoes::StaysSilent: return late || refusal || notWritten;
    }
    return true;
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.passing) + ", " + Describe(c.ecu) +
                 (c.wakeAfterMs ? ", woken " + std::to_string(c.wakeAfterMs) +
                                      " ms after the press, " + std::to_string(c.paceMs) +
                                      " ms a line"
                                : std::string()) +
                 (c.secondClickAfterMs ? ", a second key during the stall" : "") +
                 (c.attemptsBefore ? ", after three time-outs" : ""));
    NextCase(100, false);
    observer.refusals.clear();

    // The chip: the lines it has taken and not closed with a prompt yet, oldest first, each with
    // what of its exchange has passed already; it works through them one at a time, at its pace.
    struct Owed {
      std::string request;
      std::string passed;
    };
    std::deque<Owed> owed;
    bool stalling = false;
    bool woken = false;
    bool working = false;
    bool wordRidesNext = false;  // after STOPPED: the ECU's word on the command comes next
    std::size_t prompts = 0;     // passed on, of the exchanges of requests
    std::optional<std::vector<std::string>> toldBeforeWord;
    std::optional<std::uint32_t> wordAt;
    std::vector<std::string> toldAtLifeEnd;
    std::vector<std::string> toldJustBeforeLifeEnd;
    bool carriedOut = false;
    std::size_t writesAfterCarriedOut = 0;
    // For each write of either command, the requests written before it and the prompts passed.
    std::vector<std::pair<std::size_t, std::size_t>> atCommandWrites;

    const auto ecuWord = [&](const std::string& request) {
      if (request != fan) return ChipOnTheLine::UsualAnswer(request);
      switch (c.ecu) {
        case EcuDoes::CarriesOut: return ChipOnTheLine::UsualAnswer(fan);
        case EcuDoes::Refuses: return std::string("7F 30 22");
        case EcuDoes::StaysSilent: return std::string("NO DATA");
      }
      return std::string();
    };
    // The whole exchange of a request, and whether it carries the ECU's word on the command.
    const auto exchangeOf = [&](const std::string& request, bool& carriesWord) {
      std::string text = request + "\r";
      carriesWord = false;
      if (request == fan && c.passing == ChipPassing::Stopped) {
        wordRidesNext = c.ecu != EcuDoes::StaysSilent;
        return text + "STOPPED\r\r>";
      }
      if (request == fan && c.passing == ChipPassing::NoData) {
        carriesWord = true;
        return text + "NO DATA\r\r>";
      }
      if (wordRidesNext) {
        wordRidesNext = false;
        carriesWord = true;
        text += ecuWord(fan) + "\r";
      }
      carriesWord = carriesWord || request == fan;
      return text + ecuWord(request) + "\r\r>";
    };
    const auto pass = [&](const std::string& text, bool carriesWord) {
      if (carriesWord && !toldBeforeWord) {
        toldBeforeWord = toldOf(naming);
        wordAt = clock.TickCount();
      }
      if (carriesWord && c.ecu == EcuDoes::CarriesOut) carriedOut = true;
      prompts += static_cast<std::size_t>(std::count(text.begin(), text.end(), '>'));
      port.ReceiveText(text);
    };
    std::function<void()> passNext = [&] {
      if (owed.empty() || stalling) {
        working = false;
        return;
      }
      const Owed line = owed.front();
      owed.pop_front();
      bool carriesWord = false;
      const std::string whole = exchangeOf(line.request, carriesWord);
      pass(whole.substr(line.passed.size()), carriesWord);
      clock.Defer(c.paceMs, passNext);
    };
    const auto work = [&](std::uint32_t inMs) {
      if (working) return;
      working = true;
      clock.Defer(inMs, passNext);
    };
    chip.script = [&](int number, const std::string& request)
        -> std::optional<std::vector<ChipOnTheLine::Piece>> {
      if (request == fan || request == fanOff) {
        atCommandWrites.emplace_back(static_cast<std::size_t>(number), prompts);
      }
      if (request == fan && carriedOut) ++writesAfterCarriedOut;
      if (request == fan && c.wakeAfterMs > 0 && !woken) stalling = true;
      owed.push_back({request, ""});
      if (!stalling) {
        work(10);
      } else if (request == fan && (c.passing == ChipPassing::EchoedThenHeld ||
                                    c.passing == ChipPassing::PromptHeld)) {
        // Its echo (and the ECU's line) before the stall.
        Owed& line = owed.back();
        line.passed = fan + "\r";
        if (c.passing == ChipPassing::PromptHeld) line.passed += ecuWord(fan) + "\r";
        clock.Defer(10, [&, text = line.passed] { pass(text, false); });
      }
      return std::vector<ChipOnTheLine::Piece>{};
    };

    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    State().ConnectAttempts = c.attemptsBefore;
    // Pressed while the poll's request is at the ECU: the command goes out in the next slot.
    const std::size_t before = chip.requests.size();
    for (int ms = 0; ms < 1000 && chip.requests.size() == before; ++ms) clock.AdvanceMs(1);
    Press(Command::ActuatorOn);
    const std::uint32_t pressedAt = clock.TickCount();
    clock.Defer(PressedCommandLifeMs - 1, [&] { toldJustBeforeLifeEnd = toldOf(naming); });
    clock.Defer(PressedCommandLifeMs + 1, [&] { toldAtLifeEnd = toldOf(naming); });
    if (c.secondClickAfterMs > 0) {
      clock.Defer(c.secondClickAfterMs, [this] { Press(Command::ActuatorOff); });
    }
    if (c.wakeAfterMs > 0) {
      clock.Defer(c.wakeAfterMs, [&] {
        stalling = false;
        woken = true;
        if (c.passing == ChipPassing::EchoesFirst) {
          std::string echoes;
          for (Owed& line : owed) {
            line.passed = line.request + "\r";
            echoes += line.passed;
          }
          pass(echoes, false);
          work(c.paceMs);
        } else {
          work(0);
        }
      });
    }
    for (std::uint32_t ms = 0; ms < c.wakeAfterMs + 8000; ms += 10) clock.AdvanceMs(10);
    if (c.wakeAfterMs > 0) {
      ASSERT_TRUE(woken);
    }

    std::vector<std::string> expected = c.command.before;
    expected.insert(expected.end(), c.command.after.begin(), c.command.after.end());
    EXPECT_EQ(toldOf(naming), expected) << "told of the command";
    if (toldBeforeWord) {
      EXPECT_EQ(*toldBeforeWord, c.command.before) << "told before the ECU's word passed";
    }
    if (!wordAt || *wordAt > pressedAt + PressedCommandLifeMs) {
      EXPECT_EQ(toldAtLifeEnd, c.command.before) << "told by the press's 5-s mark";
      if (c.attemptsBefore > 0) {
        EXPECT_TRUE(toldJustBeforeLifeEnd.empty()) << "told before the press's 5-s mark";
      }
    }
    for (const std::string& text : toldOf(naming)) {
      EXPECT_FALSE(contradicts(c.ecu, text)) << text;
    }
    EXPECT_EQ(Written(fan), c.command.writes) << "the command written";
    EXPECT_EQ(writesAfterCarriedOut, 0u) << "written again after the ECU carried it out";
    EXPECT_EQ(toldOf(secondNaming), c.second) << "told of the second command";
    EXPECT_EQ(Written(fanOff), c.secondWrites) << "the second command written";
    EXPECT_EQ(toldOf(naming).size() + toldOf(secondNaming).size(), observer.refusals.size())
        << "a text naming neither command";
    for (const auto& [requestsBefore, promptsPassed] : atCommandWrites) {
      EXPECT_EQ(promptsPassed, requestsBefore) << "a command written while a prompt was owed";
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

namespace {

// How the adapter passes the command's exchange on, for the table below.
enum class LateWord {
  // The project's stand-in: every line it gets is echoed at once (at the wake, after a stall),
  // the answers follow in the order of the lines, each when the ECU has given it.
  StandIn,
  // The chip, one exchange at a time, stalled from the command's write on: at the wake it closes
  // the command's exchange with "STOPPED"; the ECU's word on the command comes later, on the next
  // line's exchange before that line's own answer.
  StoppedThenLate,
};

}  // namespace

// A fan command whose word from the ECU comes seconds after its write (4, 8 or 15 s, an ECU
// slower than the answer time-out) through the stand-in, which echoes every line at once and
// answers the lines in their order, or through a chip that stalled and then cut the command's
// exchange with "STOPPED": what the mechanic is told of it, in order, before the ECU's word passes
// the adapter and after. A command told that it may have been carried out is told once more what
// the ECU did when that word comes; the ECU's "NO DATA" to it, in its place in the order, is its
// silence; a later press's outcome or a poll's "NO DATA" is never told as the command's. The
// command is written once, never while a prompt is owed.
TEST_F(Elm327ExchangeTest, ACommandsLateWordIsToldInTheOrderTheAdapterAnswers) {
  const std::string fan = FanOn();
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string late = "Команда выполнена с опозданием: " + naming;
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  const std::string unanswered = "ЭБУ не ответил на команду: " + naming;
  const std::string notWritten = "Команда не выполнена, нет ответа от ЭБУ: " + naming;
  const std::string interrupted =
      "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string fanOff = testing::Plain(
      ActuatorRequest(100, actuatorItem, Command::ActuatorOff, "", nullptr));
  const std::string secondNaming = "Управление реле вентилятора (Выключить устройство)";
  const std::vector<std::string> secondTold = {
      "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + secondNaming,
      "ЭБУ отклонил команду: " + secondNaming + ": условия не выполнены"};

  struct Case {
    LateWord passing;
    EcuDoes ecu;
    std::uint32_t wordAfterMs;      // from the moment the adapter works on the command's line
    std::uint32_t stallMs = 0;      // from the press; 0: no stall
    std::uint8_t attemptsBefore = 0;
    // The fan's "off" key pressed this long after the first one's "STOPPED" (0: not pressed).
    std::uint32_t secondAfterMs = 0;
    std::vector<std::string> before = {};  // told before the ECU's word passes the adapter
    std::vector<std::string> after = {};
    std::size_t writes = 1;
  };
  const auto word = [&](EcuDoes ecu) {
    switch (ecu) {
      case EcuDoes::CarriesOut: return late;
      case EcuDoes::Refuses: return refused;
      case EcuDoes::StaysSilent: return unanswered;
    }
    return std::string();
  };
  std::vector<Case> cases;
  for (const EcuDoes ecu : {EcuDoes::CarriesOut, EcuDoes::Refuses, EcuDoes::StaysSilent}) {
    for (const std::uint32_t wordAfterMs : {4000u, 8000u, 15000u}) {
      // No stall: the echo at once, the word late. The answer time-out's start request ends the
      // command; its repeat of the poll leaves it to its 5-s mark.
      cases.push_back({.passing = LateWord::StandIn, .ecu = ecu, .wordAfterMs = wordAfterMs,
                       .before = {untaken}, .after = {word(ecu)}});
      if (wordAfterMs < PressedCommandLifeMs) {
        // Within its 5 s: its own answer ends it (untold when carried out); after its silence it
        // is written once more, and that write's own "NO DATA" ends it.
        cases.push_back({.passing = LateWord::StandIn, .ecu = ecu, .wordAfterMs = wordAfterMs,
                         .attemptsBefore = 3,
                         .after = ecu == EcuDoes::CarriesOut ? std::vector<std::string>{}
                                                             : std::vector<std::string>{word(ecu)},
                         .writes = ecu == EcuDoes::StaysSilent ? 2u : 1u});
      } else {
        cases.push_back({.passing = LateWord::StandIn, .ecu = ecu, .wordAfterMs = wordAfterMs,
                         .attemptsBefore = 3, .before = {untaken}, .after = {word(ecu)}});
      }
    }
    for (const std::uint32_t wordAfterMs : {30u, 4000u, 8000u, 15000u}) {
      for (const std::uint8_t attemptsBefore : {0, 3}) {
        // Stalled 10 s: every echo at the wake, then the answers in turn.
        cases.push_back({.passing = LateWord::StandIn, .ecu = ecu, .wordAfterMs = wordAfterMs,
                         .stallMs = 10000, .attemptsBefore = attemptsBefore,
                         .before = {untaken}, .after = {word(ecu)}});
      }
      // "STOPPED" closes the exchange already told; after it the ECU says nothing or its word.
      cases.push_back({.passing = LateWord::StoppedThenLate, .ecu = ecu,
                       .wordAfterMs = wordAfterMs, .stallMs = 10000, .before = {untaken},
                       .after = ecu == EcuDoes::StaysSilent ? std::vector<std::string>{}
                                                            : std::vector<std::string>{word(ecu)}});
    }
    // The fan's "off" key, 6 s after a "STOPPED" whose word never came; the chip cuts its
    // exchange short too, and the ECU's refusal of it (of the same service) comes on the next
    // line: it is the second press's, never a word on the first.
    if (ecu == EcuDoes::StaysSilent) {
      cases.push_back({.passing = LateWord::StoppedThenLate, .ecu = ecu, .wordAfterMs = 30,
                       .stallMs = 10000, .secondAfterMs = 6000, .before = {untaken}});
    }
  }

  // The words told, each by the name of the exact text it is ("?" for any other), so that a
  // failure reads plainly.
  const std::vector<std::pair<std::string, std::string>> names = {
      {untaken, "untaken"}, {late, "late"}, {refused, "refused"}, {unanswered, "unanswered"},
      {notWritten, "not written"}, {interrupted, "interrupted"}};
  const auto named = [&names](const std::vector<std::string>& texts) {
    std::vector<std::string> result;
    for (const std::string& text : texts) {
      const auto known = std::find_if(names.begin(), names.end(),
                                       [&text](const auto& name) { return name.first == text; });
      result.push_back(known == names.end() ? "? " + text : known->second);
    }
    return result;
  };
  const auto toldOf = [this](const std::string& named) {
    std::vector<std::string> texts;
    for (const auto& [purpose, text] : observer.refusals) {
      if (text.find(named) != std::string::npos) texts.push_back(text);
    }
    return texts;
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.passing == LateWord::StandIn ? "the stand-in, "
                                                            : "STOPPED, then the word, ") +
                 Describe(c.ecu) + ", the word after " + std::to_string(c.wordAfterMs) + " ms" +
                 (c.stallMs ? ", stalled " + std::to_string(c.stallMs) + " ms" : "") +
                 (c.attemptsBefore ? ", after three time-outs" : "") +
                 (c.secondAfterMs ? ", a second key" : ""));
    NextCase(100, false);
    observer.refusals.clear();

    // The lines the adapter has taken and not closed with a prompt yet, oldest first.
    struct Line {
      std::string request;
      bool echoed = false;
    };
    std::deque<Line> lines;
    bool stalling = false;
    bool working = false;
    std::optional<std::string> ridingNext;  // after STOPPED: the ECU's word that comes next
    bool ridingIsTheWord = false;           // and it is the one on the first press
    bool fanSeen = false;
    std::size_t prompts = 0;
    std::optional<std::vector<std::string>> toldBeforeWord;
    std::optional<std::uint32_t> stoppedAt;
    std::vector<std::pair<std::size_t, std::size_t>> atCommandWrites;

    const auto pass = [&](const std::string& text, bool carriesWord) {
      if (carriesWord && !toldBeforeWord) toldBeforeWord = toldOf(naming);
      prompts += static_cast<std::size_t>(std::count(text.begin(), text.end(), '>'));
      port.ReceiveText(text);
    };
    const auto ecuWord = [&](const std::string& request) {
      if (request != fan) return ChipOnTheLine::UsualAnswer(request);
      switch (c.ecu) {
        case EcuDoes::CarriesOut: return ChipOnTheLine::UsualAnswer(fan);
        case EcuDoes::Refuses: return std::string("7F 30 22");
        case EcuDoes::StaysSilent: return std::string("NO DATA");
      }
      return std::string();
    };
    // The adapter works through its lines one at a time: the echo (where it has not gone yet),
    // the ECU's time, then what the ECU said and the prompt.
    std::function<void()> workNext = [&] {
      if (lines.empty() || stalling) {
        working = false;
        return;
      }
      Line& line = lines.front();
      if (!line.echoed) {
        line.echoed = true;
        pass(line.request + "\r", false);
      }
      const bool first = line.request == fan && !fanSeen;
      std::uint32_t ms = 30;
      std::string text;
      bool carriesWord = false;
      if (c.passing == LateWord::StoppedThenLate && (first || line.request == fanOff)) {
        // The chip is stopped while the ECU has the command: its word comes on the next line (on
        // the second key: refused).
        fanSeen = true;
        ms = 10;
        text = "STOPPED\r\r>";
        ridingIsTheWord = first;
        ridingNext.reset();
        if (!first) ridingNext = "7F 30 22";
        if (first && c.ecu != EcuDoes::StaysSilent) ridingNext = ecuWord(fan);
        if (first) stoppedAt = clock.TickCount() + ms;
      } else {
        if (first) {
          fanSeen = true;
          if (c.passing == LateWord::StandIn) {
            ms = c.wordAfterMs;
            carriesWord = true;
          }
        }
        if (ridingNext) {
          ms = ridingIsTheWord ? c.wordAfterMs : 30;
          carriesWord = ridingIsTheWord;
          text = *ridingNext + "\r";
          ridingNext.reset();
        }
        text += ecuWord(line.request) + "\r\r>";
      }
      clock.Defer(ms, [&, text, carriesWord] {
        lines.pop_front();
        pass(text, carriesWord);
        clock.Defer(1, workNext);
      });
    };
    const auto work = [&] {
      if (working || stalling) return;
      working = true;
      clock.Defer(1, workNext);
    };
    chip.script = [&](int number, const std::string& request)
        -> ChipOnTheLine::Script::result_type {
      if (request == fan || request == fanOff) {
        atCommandWrites.emplace_back(static_cast<std::size_t>(number), prompts);
      }
      lines.push_back({request, false});
      if (!stalling && c.passing == LateWord::StandIn) {
        // The stand-in echoes every line as it gets it, whatever it is busy with.
        lines.back().echoed = true;
        clock.Defer(1, [&, echo = request + "\r"] { pass(echo, false); });
      }
      work();
      return ChipOnTheLine::Script::result_type::value_type{};  // passed on as it works
    };
    const auto wake = [&] {
      stalling = false;
      if (c.passing == LateWord::StandIn) {
        std::string echoes;
        for (Line& line : lines) {
          if (line.echoed) continue;
          line.echoed = true;
          echoes += line.request + "\r";
        }
        if (!echoes.empty()) pass(echoes, false);
      }
      work();
    };

    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    State().ConnectAttempts = c.attemptsBefore;
    const std::size_t before = chip.requests.size();
    for (int ms = 0; ms < 1000 && chip.requests.size() == before; ++ms) clock.AdvanceMs(1);
    std::uint32_t runMs = c.stallMs + c.wordAfterMs + 10000;
    // The second key waits for the first one's "STOPPED".
    std::function<void()> pressAgain = [&] {
      if (!stoppedAt) {
        clock.Defer(10, pressAgain);
        return;
      }
      clock.Defer(*stoppedAt + c.secondAfterMs - clock.TickCount(),
                  [this] { Press(Command::ActuatorOff); });
    };
    Press(Command::ActuatorOn);
    if (c.stallMs > 0) {
      // The fan's write is the first the adapter does not take up before the wake.
      chip.script = [&, script = chip.script](int number, const std::string& request) {
        if (request == fan && !fanSeen && !stalling) {
          stalling = true;
          clock.Defer(c.stallMs, wake);
        }
        return script(number, request);
      };
    }
    if (c.secondAfterMs > 0) {
      runMs += c.secondAfterMs;
      clock.Defer(10, pressAgain);
    }
    for (std::uint32_t ms = 0; ms < runMs; ms += 10) clock.AdvanceMs(10);

    std::vector<std::string> expected = c.before;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(named(toldOf(naming)), named(expected)) << "told of the command";
    if (toldBeforeWord) {
      EXPECT_EQ(named(*toldBeforeWord), named(c.before)) << "told before the ECU's word passed";
    }
    EXPECT_EQ(Written(fan), c.writes) << "the command written";
    EXPECT_EQ(toldOf(secondNaming),
              c.secondAfterMs > 0 ? secondTold : std::vector<std::string>{})
        << "told of the second key";
    EXPECT_EQ(Written(fanOff), c.secondAfterMs > 0 ? 1u : 0u) << "the second key written";
    EXPECT_EQ(toldOf(naming).size() + toldOf(secondNaming).size(), observer.refusals.size())
        << "a text naming neither command";
    for (const auto& [requestsBefore, promptsPassed] : atCommandWrites) {
      EXPECT_EQ(promptsPassed, requestsBefore) << "a command written while a prompt was owed";
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// The ECU's word on a command may come in the exchange of a poll, in front of the poll's answer or
// behind it ("2101\r61 01 10 20\r<the word>\r\r>"): either way its line is logged and heard as a
// message out of its place, never taken as the poll's answer. The fan told refused, its late
// positive there is told "Команда выполнена с опозданием" once. A refusal of the fan's service
// behind the answer of a poll in flight when the fan was pressed came before the fan was written:
// it is no refusal of it, and the fan is written once and carried out, told nothing.
TEST_F(Elm327ExchangeTest, EveryLineOfAPollsExchangeIsHeardInFrontOfItsAnswerOrBehindIt) {
  using Piece = ChipOnTheLine::Piece;
  enum class Word { LatePositive, Refusal };
  struct Case {
    const char* name;
    Word word;
    bool behind;  // behind the poll's answer, or in front of it
    std::vector<std::string> told;
    std::string dropped;  // the log line after the word's payload line
  };
  const std::string fan = FanOn();
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  const std::string late = "Команда выполнена с опозданием: " + naming;
  const std::vector<Case> cases = {
      {"a late positive in front of the poll's answer", Word::LatePositive, false,
       {refused, late}, " -X- no answer to the request in flight"},
      {"a late positive behind the poll's answer", Word::LatePositive, true, {refused, late},
       " -X- a message behind the answer taken"},
      {"a refusal behind the answer of the poll in flight at the press", Word::Refusal, true, {},
       " -X- a message behind the answer taken"},
  };
  const std::string positive = HexBytes(FanOnAnswer());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    observer.refusals.clear();
    const std::string word = c.word == Word::LatePositive ? positive : "7F3022";
    bool armed = false;  // the next poll's exchange carries the word
    chip.script = [&](int, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request == fan && c.word == Word::LatePositive) {
        return std::vector<Piece>{{10, fan + "\r7F 30 22\r\r>"}};
      }
      if (request != "2101" || !std::exchange(armed, false)) return std::nullopt;
      const std::string answer = ChipOnTheLine::UsualAnswer(request);
      return std::vector<Piece>{
          {30, request + "\r" + (c.behind ? answer + "\r" + word : word + "\r" + answer) +
                   "\r\r>"}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    if (c.word == Word::LatePositive) {
      Press(Command::ActuatorOn);
      for (int step = 0; step < 600 && observer.refusals.empty(); ++step) clock.AdvanceMs(10);
      ASSERT_EQ(observer.refusals.size(), 1u) << "the fan told refused";
      armed = true;
    } else {
      // Pressed while a poll's exchange is under way.
      const std::size_t before = chip.requests.size();
      for (int ms = 0; ms < 1000 && chip.requests.size() == before; ++ms) clock.AdvanceMs(1);
      ASSERT_EQ(chip.requests.back().second, "2101");
      armed = true;
      Press(Command::ActuatorOn);
    }
    for (int step = 0; step < 300; ++step) clock.AdvanceMs(10);
    EXPECT_FALSE(armed) << "the word went out";
    std::vector<std::string> told;
    for (const auto& [purpose, text] : observer.refusals) told.push_back(text);
    EXPECT_EQ(told, c.word == Word::LatePositive ? c.told : std::vector<std::string>{});
    if (c.word == Word::Refusal) {
      EXPECT_EQ(Written(fan), 1u) << "the fan written";
      EXPECT_TRUE(Handed(FanOnAnswer())) << "the fan's own answer taken";
      EXPECT_EQ(State().PendingPress(), nullptr) << "the fan's command ended";
    }
    const auto lines = LogLines();
    const auto payload = std::find(lines.begin(), lines.end(),
                                   " -E- " + std::to_string(word.size()) + " : " + word);
    if (lines.end() - payload < 3) {
      ADD_FAILURE() << "the word's line not logged";
    } else {
      EXPECT_EQ(*(payload + 1), " -1- " + word);
      EXPECT_EQ(*(payload + 2), c.dropped);
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// "Стоп" clicked while the engine waits its 200 ms before writing the command the user pressed
// (chosen after the poll's answer, or at once after the chip's "NO DATA" to the poll): the command
// never reaches the chip, and is told it was not carried out because the link stopped. Without
// the click it goes out at the end of that wait.
TEST_F(Elm327ExchangeTest, StopClickedInTheSendWaitKeepsTheCommandFromTheChip) {
  struct Case {
    const char* name;
    std::string pollWord;                      // what closes the poll's exchange after its echo
    std::optional<std::uint32_t> stopAfterMs;  // into the send wait; nothing: not clicked
  };
  const std::vector<Case> cases = {
      {"after the poll's answer, not stopped", "61 01 10 20", std::nullopt},
      {"after the poll's answer, stopped 1 ms into the wait", "61 01 10 20", 1},
      {"after the poll's answer, stopped 100 ms into the wait", "61 01 10 20", 100},
      {"after the poll's answer, stopped 199 ms into the wait", "61 01 10 20", 199},
      {"after NO DATA to the poll, not stopped", "NO DATA", std::nullopt},
      {"after NO DATA to the poll, stopped 1 ms into the wait", "NO DATA", 1},
      {"after NO DATA to the poll, stopped 100 ms into the wait", "NO DATA", 100},
      {"after NO DATA to the poll, stopped 199 ms into the wait", "NO DATA", 199},
  };
  const std::string fan = FanOn();
  const std::string naming = "Управление реле вентилятора (Включить устройство)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(100, false);
    observer.refusals.clear();
    bool armed = false;
    std::optional<std::uint32_t> closedAt;  // the poll's exchange passed on, the command chosen
    chip.script = [&](int, const std::string& request)
        -> std::optional<std::vector<ChipOnTheLine::Piece>> {
      if (!armed || request == fan) return std::nullopt;
      armed = false;
      closedAt = clock.TickCount() + 10;
      return std::vector<ChipOnTheLine::Piece>{{10, request + "\r" + c.pollWord + "\r\r>"}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    ASSERT_GE(answers.size(), 2u) << "the session polls";
    armed = true;
    for (int ms = 0; ms < 1000 && !closedAt; ++ms) clock.AdvanceMs(1);
    ASSERT_TRUE(closedAt.has_value());
    Press(Command::ActuatorOn);
    clock.AdvanceMs(*closedAt - clock.TickCount());
    if (c.stopAfterMs) {
      clock.AdvanceMs(*c.stopAfterMs);
      Engine().StartOrStop();
    }
    for (int step = 0; step < 300; ++step) clock.AdvanceMs(10);
    if (!c.stopAfterMs) {
      ASSERT_EQ(Written(fan), 1u);
      const auto write = std::find_if(chip.requests.begin(), chip.requests.end(),
                                      [&](const auto& entry) { return entry.second == fan; });
      EXPECT_EQ(write->first, *closedAt + LinkSteps::SendWaitMs) << "written after the send wait";
      EXPECT_TRUE(observer.refusals.empty()) << observer.refusals.front().second;
      Engine().StartOrStop();
    } else {
      EXPECT_EQ(Written(fan), 0u) << "the command reached the chip after Стоп";
      ASSERT_EQ(observer.refusals.size(), 1u);
      EXPECT_EQ(observer.refusals[0].second,
                "Команда не выполнена, связь остановлена: " + naming);
      EXPECT_FALSE(observer.sessionRunning) << "the session stopped";
    }
    clock.AdvanceMs(3000);
    chip.script = nullptr;
  }
}

// A stray ">" inside the chip's text: what it cut short is no message, and nothing stays behind
// for a later read.
TEST_F(Elm327LinkTest, AStrayPromptLeavesNothingForALaterRead) {
  struct Case {
    const char* name;
    std::string read;
    std::optional<Bytes> answer;
  };
  const std::vector<Case> cases = {
      {"inside an answer line", "2101\r61 >01 10 20 \r\r>", std::nullopt},
      {"before the echo", ">2101\r61 01 10 20\r\r>", Bytes{0x61, 0x01, 0x10, 0x20}},
      {"between two lines", "2101\r>61 01 10 20\r\r>", Bytes{0x61, 0x01, 0x10, 0x20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    answers.clear();
    plan.idle = true;
    PlanChanged();
    StartInRequests();
    ASSERT_EQ(LastSent(), "2101");
    ReceiveText(c.read);
    EXPECT_EQ(LinkState<Elm327Link>().RxPos, 0);
    EXPECT_TRUE(LinkState<Elm327Link>().lines.empty()) << "something left for a later read";
    if (c.answer) {
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0], *c.answer);
    } else {
      EXPECT_TRUE(answers.empty()) << "the half line taken as an answer";
    }
    // The next exchange is read in its own event, not one behind.
    const std::size_t written = Writes().size();
    clock.AdvanceMs(c.answer ? 200 : 3200);
    ASSERT_EQ(Writes().size(), written + 1);
    const std::string request = LastSent();
    ReceiveText(request + "\r" + (request == "81" ? "C1 EF 8F" : "61 01 AA BB") + "\r\r>");
    EXPECT_EQ(answers.size(), c.answer ? 2u : 1u) << "the next answer in its own read";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// The chip's own lines before an ECU's message (its reset banner after a voltage dip, a full
// buffer, a CAN error) carry no answer, though some of their letters are hexadecimal digits:
// the answer after them is the one handed on.
TEST_F(Elm327ExchangeTest, TheChipsOwnLinesBeforeAnAnswerAreNoAnswer) {
  using Piece = ChipOnTheLine::Piece;
  struct Case {
    const char* name;
    std::int32_t type;
    bool troubleCodes;
    std::string request;
    std::string line;
    std::vector<std::uint8_t> answer;
  };
  const std::vector<Case> cases = {
      {"the banner before A3's answer", 1100, true, "A3", "ELM327 v1.5", {0xE3, 0x01, 0x02, 0x03}},
      {"BUFFER FULL before A3's answer", 1100, true, "A3", "BUFFER FULL", {0xE3, 0x01, 0x02, 0x03}},
      {"CAN ERROR before A3's answer", 1100, true, "A3", "CAN ERROR", {0xE3, 0x01, 0x02, 0x03}},
      {"the banner before 21 01's answer", 100, false, "2101", "ELM327 v1.5",
       {0x61, 0x01, 0x10, 0x20}},
      {"BUFFER FULL before 21 01's answer", 100, false, "2101", "BUFFER FULL",
       {0x61, 0x01, 0x10, 0x20}},
      {"CAN ERROR before 21 01's answer", 100, false, "2101", "CAN ERROR",
       {0x61, 0x01, 0x10, 0x20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase(c.type, c.troubleCodes);
    bool disturbed = false;
    std::size_t handedBefore = 0;
    chip.script = [&](int, const std::string& request) -> std::optional<std::vector<Piece>> {
      if (request != c.request || disturbed || answers.size() < 2) return std::nullopt;
      disturbed = true;
      handedBefore = answers.size();
      return std::vector<Piece>{
          {10, request + "\r" + c.line + "\r" + ChipOnTheLine::UsualAnswer(request) + "\r\r>"}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 800; ++step) clock.AdvanceMs(10);
    ASSERT_TRUE(disturbed);
    ASSERT_GT(answers.size(), handedBefore);
    EXPECT_EQ(answers[handedBefore], c.answer) << "the answer after the chip's line";
    EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// A CAN controller is told apart by the bytes its answer text gave: 67 bytes are the M86, any
// other count the M74.
TEST_F(Elm327LinkTest, CanDetectionTakesTheByteCountOfTheAnswer) {
  struct Case {
    const char* name;
    std::size_t count;
    std::int32_t detected;
  };
  for (const Case& c : {Case{"SixtySevenBytes", 67, 109}, Case{"TwentyBytes", 20, 108}}) {
    engine.reset();
    port.ClearEvents();
    answers.clear();
    selected.ecuType = 119;
    selected.profile = ConfigureEcuModes(119);
    StartInRequests();
    Wrote("22 00 01");
    // The chip's multi-frame form: the count, six bytes in frame 0, seven in every other,
    // the last one padded.
    Bytes bytes = {0x62, 0x00, 0x01};
    while (bytes.size() < c.count) bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
    char head[8];
    std::snprintf(head, sizeof head, "%03zX", c.count);
    std::string reply = "22 00 01\r" + std::string(head) + "\r0:";
    std::size_t at = 0;
    for (int frame = 0; at < c.count; ++frame) {
      if (frame > 0) reply += "\r" + std::to_string(frame % 16) + ":";
      for (std::size_t k = 0; k < (frame == 0 ? 6u : 7u); ++k, ++at) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02X", at < c.count ? bytes[at] : 0xAA);
        reply += byte;
      }
    }
    ReceiveText(reply + "\r\r>");
    EXPECT_EQ(selected.ecuType, c.detected) << c.name;
    EXPECT_TRUE(answers.empty()) << c.name << ": a detection answer is not decoded";
    Engine().StartOrStop();
    clock.AdvanceMs(4000);
  }
}

}  // namespace
}  // namespace kovir
