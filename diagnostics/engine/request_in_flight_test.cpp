// The session against an ECU that answers late, asks to wait or refuses, on the K-line: at most
// one request is ever in flight, no answer is taken for another request, a command goes out once,
// and a stop or a start is never lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/link_steps.h"
#include "diagnostics/engine/request_in_flight.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The type-100 ECU at address 0x10 on the other end of the line. It reads each request the
// tester writes and answers it after `answerDelayMs`, one request after the other, as the unit
// does: an answer it owes holds back the answers to what comes after. A test changes how it
// answers a request through `script`: the answers (each with its delay after the request) to
// the request with this number (from 0, the start request).
class ScriptedEcu {
 public:
  struct Reply {
    std::uint32_t delayMs;
    Bytes data;
  };
  using Script = std::function<std::optional<std::vector<Reply>>(int number, const Bytes& request)>;

  ScriptedEcu(testing::FakeSerialPort& port, testing::ManualClock& clock) : port_(port), clock_(clock) {
    port_.DuringWrite([this](std::span<const std::uint8_t> written) { Hear(written); });
  }

  Script script;
  std::uint32_t answerDelayMs = 30;
  std::uint8_t address = 0x10;  // the unit's K-line address

  // The requests it heard, in order, with the tick each came at.
  std::vector<std::pair<std::uint32_t, Bytes>> heard;
  // The most requests it ever held unanswered at once, from `countFromMs` on.
  int mostOutstanding = 0;
  std::uint32_t countFromMs = 0;

  std::size_t Heard(const Bytes& request) const {
    return static_cast<std::size_t>(std::count_if(
        heard.begin(), heard.end(), [&](const auto& entry) { return entry.second == request; }));
  }

 private:
  void Hear(std::span<const std::uint8_t> written) {
    if (written.size() < 4 || (written[0] & 0xC0) != 0x80 || written[1] != address) return;
    const std::size_t header = written[0] == 0x80 ? 4 : 3;
    if (written.size() < header + 2) return;
    const Bytes request(written.begin() + static_cast<std::ptrdiff_t>(header), written.end() - 1);
    const int number = static_cast<int>(heard.size());
    heard.emplace_back(clock_.TickCount(), request);
    std::vector<Reply> replies;
    if (script) {
      if (auto scripted = script(number, request)) replies = *scripted;
      else replies = Usual(request);
    } else {
      replies = Usual(request);
    }
    ++outstanding_;
    if (clock_.TickCount() >= countFromMs) mostOutstanding = std::max(mostOutstanding, outstanding_);
    // Sequential: no answer before the one the unit still owes.
    std::uint32_t at = clock_.TickCount();
    for (std::size_t k = 0; k < replies.size(); ++k) {
      at = std::max(at + 1, clock_.TickCount() + replies[k].delayMs);
      at = std::max(at, busyUntil_ + 1);
      busyUntil_ = at;
      const bool last = k + 1 == replies.size();
      Bytes frame = BuildKLineFrame(replies[k].data, 0xF1, address, false);
      clock_.Defer(at - clock_.TickCount(), [this, frame, last] {
        if (last) --outstanding_;
        port_.Receive(frame);
      });
    }
    if (replies.empty()) --outstanding_;
  }

  static std::vector<Reply> Usual(const Bytes& request) {
    Bytes answer = request;
    answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
    if (request[0] == 0x81) answer = {0xC1, 0xEF, 0x8F};
    if (request[0] == 0x21) answer.insert(answer.end(), {0x10, 0x20});
    return {{30, answer}};
  }

  testing::FakeSerialPort& port_;
  testing::ManualClock& clock_;
  int outstanding_ = 0;
  std::uint32_t busyUntil_ = 0;
};

class OneRequestInFlightTest : public testing::EngineTest {
 protected:
  OneRequestInFlightTest() {
    selected.paramCount = 3;
    selected.params[0].request = "2101";
    selected.params[1].request = "2101";
    selected.params[2].request = "2103";
    selected.params[1].selected = true;
    selected.params[2].selected = true;
    plan.parameters = true;
    actuatorItem = "Управление реле вентилятора";
    NewEngine();
  }

  // A fresh engine whose answers are checked against the request written last.
  void NewEngine() {
    engine.reset();
    Engine().SetDispatch([this](std::int32_t, AnswerPayload payload, std::uint8_t length,
                                std::uint8_t) {
      const Bytes answer(payload.begin(), payload.begin() + length);
      answers.push_back(answer);
      const Bytes request = LastRequest();
      if (!Pairs(request, answer)) mispaired.push_back(answer);
      AnswerOutcome outcome;
      // The actuator replied: its command ends, as the decoders end it.
      if (length > 0 && payload[0] == 0x70) outcome.command = Command::ActuatorAnswered;
      return outcome;
    });
  }

  // The data of the request written last.
  Bytes LastRequest() const {
    const auto writes = Writes();
    for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
      if (it->size() >= 4) return Bytes(it->begin() + 3, it->end() - 1);
    }
    return {};
  }
  // Whether an answer is the ECU's answer to this request, as the unit spells it.
  static bool Pairs(const Bytes& request, const Bytes& answer) {
    if (request.empty() || answer.empty()) return false;
    if (answer[0] == 0x7F) return answer.size() >= 2 && answer[1] == request[0];
    if (answer[0] != static_cast<std::uint8_t>(request[0] + 0x40)) return false;
    return request.size() < 2 || request[0] == 0x81 || (answer.size() >= 2 && answer[1] == request[1]);
  }

  Bytes FanOn() const {
    return ActuatorRequest(100, actuatorItem, Command::ActuatorOn, "", nullptr)->bytes;
  }

  std::vector<Bytes> mispaired;
  ScriptedEcu ecu{port, clock};
};

// How the ECU goes out of step: one answer late past the time-out and the repeat, a "response
// pending" with the answer after it, a leftover "response pending" before the start. The
// session keeps pairing answers with their requests, keeps one request at the ECU, writes the
// fan command once, and stops within one answer time-out.
// The one rule that takes an answer for the request in flight, request bytes against answer
// bytes (service identifier first): `taken`. Beside it, whether the answer carries a polled row
// of that request, which the poll then passes over: the answer's service less 0x40 and every byte
// of the request after it (zero past the answer's end): `carried`.
// A positive answer carries back of its request what the protocol's answer of that service
// repeats: the identifier and, for the controls, the control option; the routine (by local
// identifier that identifier alone, in the identifier form the sub-function and the two-byte
// identifier; a user-defined ECU's routine always by its local identifier); the reset's type.
// Nothing of a clearing of the codes: any 54 confirms it, whatever group the ECU names. What
// follows is the ECU's report (a state, a status) and is never compared, so an ECU that reports a
// state unlike the value written still answers its command, whatever the purpose of the request.
TEST(AnswerRule, AnAnswerCarriesBackWhatItsServiceRepeatsAndNothingOfItsReport) {
  const Bytes closing = {0x31, 0x10, 0x14, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  const Bytes lightOn = {0x31, 0x01, 0x00, 0x02, 0x01};
  const Bytes lightRead = {0x31, 0x03, 0x00, 0x02};
  const Bytes injectorsOn = {0x30, 0x01, 0x06, 0x01};
  const Bytes resetRoutine = {0x2F, 0xF1, 0x90, 0x03, 0x01};
  const Bytes usersRoutine = {0x31, 0x01, 0xAA, 0xBB};
  constexpr RoutineNaming User = RoutineNaming::LocalIdentifier;
  struct Case {
    const char* name;
    Bytes request;
    Bytes answer;
    bool taken;
    RoutineNaming naming = RoutineNaming::CatalogueForms;
  };
  const std::vector<Case> cases = {
      {"a body unit's routine: 71, its identifier and the unit's state", closing,
       {0x71, 0x10, 0x00, 0x00, 0x01, 0x01}, true},
      {"a body unit's routine: the same answer whatever options were written",
       {0x31, 0x10, 0x00, 0x01, 0x30}, {0x71, 0x10, 0x00, 0x00, 0x01, 0x01}, true},
      {"a routine: the answer of another local routine", closing, {0x71, 0x11, 0x00, 0x00}, false},
      {"a routine: its identifier alone", closing, {0x71, 0x10}, true},
      {"the sequence's routine polled: the unit's state", routinePoll,
       {0x71, 0x10, 0x04, 0x00, 0x2A, 0x19}, true},
      {"an option written by routine: 71, sub-function and identifier", lightOn,
       {0x71, 0x01, 0x00, 0x02}, true},
      {"an option written by routine: a status that is not the value", lightOn,
       {0x71, 0x01, 0x00, 0x02, 0x00}, true},
      {"an option written by routine: another option's identifier", lightOn,
       {0x71, 0x01, 0x00, 0x06, 0x01}, false},
      {"an option written by routine: the results' sub-function", lightOn,
       {0x71, 0x03, 0x00, 0x02, 0x01}, false},
      {"an option read by routine: its value after the identifier", lightRead,
       {0x71, 0x03, 0x00, 0x02, 0x01}, true},
      {"an option read by routine: another option's value", lightRead,
       {0x71, 0x03, 0x00, 0x06, 0x01}, false},
      {"a control: the state reported after the option, unlike the value", injectorsOn,
       {0x70, 0x01, 0x06, 0x00}, true},
      {"a control: another option", injectorsOn, {0x70, 0x01, 0x07, 0x01}, false},
      {"a control: another identifier", injectorsOn, {0x70, 0x02, 0x06, 0x01}, false},
      {"a control by identifier: the state after the identifier and option", resetRoutine,
       {0x6F, 0xF1, 0x90, 0x03, 0x05}, true},
      {"a control by identifier: another option", resetRoutine, {0x6F, 0xF1, 0x90, 0x04, 0x01},
       false},
      {"a control by identifier: another identifier", resetRoutine,
       {0x6F, 0xF1, 0x91, 0x03, 0x01}, false},
      {"a write by local identifier: its identifier alone", {0x3B, 0x31, 0x0F}, {0x7B, 0x31},
       true},
      {"a write by local identifier: another identifier", {0x3B, 0x31, 0x0F}, {0x7B, 0x36},
       false},
      {"a write by identifier: its two-byte identifier", {0x2E, 0x01, 0x19, 0x00},
       {0x6E, 0x01, 0x19}, true},
      {"a write by identifier: another identifier", {0x2E, 0x01, 0x19, 0x00}, {0x6E, 0x01, 0x05},
       false},
      {"a reset: its type", {0x11, 0x01}, {0x51, 0x01}, true},
      {"a reset: its service alone", {0x11, 0x01}, {0x51}, true},
      {"a reset: another type", {0x11, 0x01}, {0x51, 0x02}, false},
      {"codes cleared: their group", {0x14, 0x00, 0x00}, {0x54, 0x00, 0x00}, true},
      {"codes cleared: the service alone", {0x14, 0xFF, 0xFF, 0xFF}, {0x54}, true},
      {"codes cleared: the ECU names all the groups", {0x14, 0x00, 0x00}, {0x54, 0xFF, 0x00},
       true},
      {"codes cleared: a user ECU's request, another group named", {0x14, 0xFF, 0x00},
       {0x54, 0x00, 0x00}, true, User},
      {"codes cleared: a refusal of another service", {0x14, 0x00, 0x00}, {0x7F, 0x18, 0x11},
       false},
      {"a user ECU's local routine 01 with its options: 71 01 and the report", usersRoutine,
       {0x71, 0x01, 0x55, 0x66, 0x77, 0x88}, true, User},
      {"the same answer read as the catalogue's identifier form: another routine", usersRoutine,
       {0x71, 0x01, 0x55, 0x66, 0x77, 0x88}, false},
      {"a user ECU's local routine 01: its identifier alone", usersRoutine, {0x71, 0x01}, true,
       User},
      {"a user ECU's local routine 01: another local routine's answer", usersRoutine,
       {0x71, 0x02, 0xAA, 0xBB}, false, User},
      {"a user ECU's local routine 03: whatever options follow", {0x31, 0x03, 0x00, 0x02},
       {0x71, 0x03, 0x00, 0x06, 0x01}, true, User},
      {"a user ECU's control: its identifier and option as any ECU's", injectorsOn,
       {0x70, 0x01, 0x07, 0x01}, false, User},
      {"a refusal of the service", closing, {0x7F, 0x31, 0x22}, true},
      {"the communication started, whatever was asked", closing, {0xC1, 0xEF, 0x8F}, true},
  };
  for (const Case& c : cases) {
    const ReceivedAnswer answer(c.answer);
    EXPECT_EQ(AnswersRequest(c.request, answer, c.naming), c.taken) << c.name;
    if (c.answer[0] != 0x7F && c.answer[0] != 0xC1) {
      EXPECT_EQ(CarriesBack(c.request, answer, c.naming), c.taken) << c.name;
    }
  }
}

TEST(AnswerRule, AnAnswerIsTakenOnlyForTheRequestItAnswers) {
  struct Case {
    const char* name;
    Bytes request;
    Bytes answer;
    bool taken;
    bool carried;
  };
  const std::vector<Case> cases = {
      {"positive, repeating its local identifier", {0x21, 0x01}, {0x61, 0x01, 0x7B}, true, true},
      {"positive, for another local identifier", {0x21, 0x01}, {0x61, 0x02, 0x7B}, false, false},
      {"positive, repeating its two-byte identifier", {0x22, 0x01, 0x04}, {0x62, 0x01, 0x04, 0x00},
       true, true},
      {"positive, for another two-byte identifier", {0x22, 0x01, 0x04}, {0x62, 0x01, 0x05, 0x00},
       false, false},
      {"positive, a byte after the identifier that differs", {0x21, 0x01, 0x02},
       {0x61, 0x01, 0x01}, true, false},
      {"positive, of a service that repeats no identifier", {0x18, 0x00, 0xFF, 0x00},
       {0x58, 0x01, 0x01, 0x23, 0x20}, true, false},
      {"positive, of a request without an identifier", {0x14}, {0x54}, true, true},
      {"positive, too short to carry its identifier", {0x21, 0x01}, {0x61}, true, false},
      {"positive, shorter than the request, zero past its end", {0x21, 0x01, 0x00}, {0x61, 0x01},
       true, true},
      {"positive, of another service", {0x21, 0x01}, {0x5A, 0x01}, false, false},
      {"7F refusing this service", {0x21, 0x01}, {0x7F, 0x21, 0x12}, true, false},
      {"7F refusing another service", {0x21, 0x01}, {0x7F, 0x1A, 0x12}, false, false},
      {"7F without the service it refuses", {0x21, 0x01}, {0x7F}, false, false},
      {"7F 78: response pending for this service", {0x30, 0x0A, 0x06, 0x01},
       {0x7F, 0x30, 0x78}, true, false},
      {"7F 78: response pending for another service", {0x30, 0x0A, 0x06, 0x01},
       {0x7F, 0x21, 0x78}, false, false},
      {"C1: the communication started, the positive answer to 81", {0x81}, {0xC1, 0xEF, 0x8F},
       true, true},
      {"C1: whatever was asked last", {0x21, 0x01}, {0xC1, 0xEF, 0x8F}, true, false},
      {"C2: the communication ended", {0x21, 0x01}, {0xC2}, true, false},
      {"85: the end of the 5-baud wake-up", {0x10, 0xC0}, {0x85}, true, false},
      {"an empty answer", {0x21, 0x01}, {}, false, false},
      {"a request that asks the ECU nothing", {}, {0x61, 0x01}, false, false},
      {"a request that asks the ECU nothing, and C1", {}, {0xC1, 0xEF, 0x8F}, false, false},
  };
  for (const Case& c : cases) {
    const ReceivedAnswer answer(c.answer);
    EXPECT_EQ(AnswersRequest(c.request, answer, RoutineNaming::CatalogueForms), c.taken) << c.name;
    EXPECT_EQ(RepeatsRequest(c.request, answer), c.carried) << c.name;
  }
}

TEST_F(OneRequestInFlightTest, ALateOrPendingAnswerLeavesTheSessionInStep) {
  struct Case {
    const char* name;
    ScriptedEcu::Script script;
    bool strayPendingAtOpen = false;
  };
  const std::vector<Case> cases = {
      {"an answer 3.6 s late, the repeat answered too",
       [](int number, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
         if (number != 6) return std::nullopt;
         Bytes answer = request;
         answer[0] += 0x40;
         answer.insert(answer.end(), {0x10, 0x20});
         return std::vector<ScriptedEcu::Reply>{{3600, answer}};
       }},
      {"78, then the answer 3.5 s later, the repeat answered too",
       [](int number, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
         if (number != 6) return std::nullopt;
         Bytes answer = request;
         answer[0] += 0x40;
         answer.insert(answer.end(), {0x10, 0x20});
         return std::vector<ScriptedEcu::Reply>{{30, {0x7F, request[0], 0x78}}, {3530, answer}};
       }},
      {"a leftover 78 between the port opening and 81", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    port.ClearEvents();
    answers.clear();
    mispaired.clear();
    ecu.heard.clear();
    ecu.script = c.script;
    ecu.mostOutstanding = 0;
    ecu.countFromMs = clock.TickCount() + 8000;  // once the trouble has passed
    const std::uint32_t start = clock.TickCount();
    Engine().StartOrStop();
    if (c.strayPendingAtOpen) {
      clock.AdvanceMs(100);
      Receive(BuildKLineFrame(Bytes{0x7F, 0x30, 0x78}, 0xF1, 0x10, false));
      clock.AdvanceMs(251);  // "81" is written at 350 ms
      Receive(BuildKLineFrame(Bytes{0x7F, 0x30, 0x78}, 0xF1, 0x10, false));
    }
    clock.AdvanceMs(start + 20000 - clock.TickCount());
    EXPECT_TRUE(mispaired.empty()) << mispaired.size() << " answers taken for another request";
    EXPECT_EQ(ecu.mostOutstanding, 1) << "one request at the ECU at a time";
    EXPECT_GT(answers.size(), 60u) << "the poll goes on at its rate";
    // A press of the fan relay reaches the ECU at the next answer, once.
    const std::uint32_t pressed = clock.TickCount();
    Press(Command::ActuatorOn);
    clock.AdvanceMs(2000);
    ASSERT_EQ(ecu.Heard(FanOn()), 1u);
    const auto fan = std::find_if(ecu.heard.begin(), ecu.heard.end(),
                                  [&](const auto& entry) { return entry.second == FanOn(); });
    EXPECT_LE(fan->first - pressed, 500u) << "the press reaches the ECU without delay";
    clock.AdvanceMs(10000);
    EXPECT_EQ(ecu.Heard(FanOn()), 1u) << "a command goes out once";
    // The stop, taken once the send step under way has run: the port is closed within the
    // close delay.
    Engine().StartOrStop();
    clock.AdvanceMs(LinkSteps::SendWaitMs);
    EXPECT_EQ(State().LinkActive, 0);
    clock.AdvanceMs(3000);
    EXPECT_FALSE(port.IsOpen());
    const std::size_t heardAtStop = ecu.heard.size();
    clock.AdvanceMs(5000);
    EXPECT_EQ(ecu.heard.size(), heardAtStop) << "nothing is written once stopped";
  }
}

// The fan command answered "response pending" and then its answer after a while: nothing is
// written meanwhile, the command goes out once, and the poll goes on afterwards.
TEST_F(OneRequestInFlightTest, ResponsePendingWaitsForThePromisedAnswerWithoutARepeat) {
  struct Case {
    const char* name;
    std::uint32_t answerAfterMs;  // after the 78
  };
  for (const Case& c : {Case{"after 1 s", 1000}, Case{"after 3.5 s", 3500}, Case{"after 5 s", 5000}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    port.ClearEvents();
    observer.linkStatus.clear();
    ecu.heard.clear();
    const Bytes fan = FanOn();
    std::string statusWhileWaiting;
    ecu.script = [&](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
      if (request != fan) return std::nullopt;
      return std::vector<ScriptedEcu::Reply>{{30, {0x7F, 0x30, 0x78}},
                                             {30 + c.answerAfterMs, {0x70, 0x0A, 0x06}}};
    };
    StartSession();
    clock.AdvanceMs(2000);
    Press(Command::ActuatorOn);
    clock.AdvanceMs(800);
    statusWhileWaiting = observer.linkStatus;
    clock.AdvanceMs(c.answerAfterMs + 2000);
    EXPECT_EQ(ecu.Heard(fan), 1u) << "the command goes out once";
    EXPECT_EQ(statusWhileWaiting, EcuAsksToWaitText);
    EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
    const std::size_t heard = ecu.heard.size();
    clock.AdvanceMs(1000);
    EXPECT_GT(ecu.heard.size(), heard) << "the poll goes on";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(OneRequestInFlightTest, EndlessResponsePendingEndsTheCommandAndIsTold) {
  const Bytes fan = FanOn();
  // "Wait" every 2 s, for as long as the tester listens.
  ecu.script = [&](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
    if (request != fan) return std::nullopt;
    std::vector<ScriptedEcu::Reply> replies;
    for (std::uint32_t at = 30; at < 120000; at += 2000) replies.push_back({at, {0x7F, 0x30, 0x78}});
    return replies;
  };
  StartSession();
  clock.AdvanceMs(2000);
  Press(Command::ActuatorOn);
  clock.AdvanceMs(1000);
  EXPECT_TRUE(observer.refusals.empty());
  clock.AdvanceMs(RefusalWatch::PendingLimitMs + 2000);
  ASSERT_EQ(observer.refusals.size(), 1u);
  EXPECT_EQ(observer.refusals[0].first, RequestPurpose::Command);
  EXPECT_EQ(observer.refusals[0].second,
            "ЭБУ не ответил на команду: Управление реле вентилятора (Включить устройство)");
  EXPECT_EQ(State().CommandState, Command::None);
  EXPECT_EQ(ecu.Heard(fan), 1u) << "never sent again";
  EXPECT_EQ(State().LinkActive, 1);
}

// The fan relay switched on, then "Выбор блока" opened while the command runs: nothing polls,
// and the command is not sent again, whether the ECU refuses it or carries it out.
TEST_F(OneRequestInFlightTest, ACommandIsNotSentAgainWhenTheScreenPollsNothing) {
  struct Case {
    const char* name;
    Bytes answer;
    std::size_t mostWrites;
    std::size_t refusalsTold;
  };
  for (const Case& c : {Case{"refused", {0x7F, 0x30, 0x22}, 2, 1},
                        Case{"carried out", {0x70, 0x0A, 0x06}, 1, 0}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    port.ClearEvents();
    observer.refusals.clear();
    ecu.heard.clear();
    plan = PollPlan{};
    plan.parameters = true;
    actuatorItem = "Управление реле вентилятора";
    PlanChanged();
    const Bytes fan = FanOn();
    ecu.script = [&](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
      if (request != fan) return std::nullopt;
      return std::vector<ScriptedEcu::Reply>{{30, c.answer}};
    };
    StartSession();
    clock.AdvanceMs(2000);
    Press(Command::ActuatorOn);
    for (int ms = 0; ms < 1000 && ecu.Heard(fan) == 0; ms += 10) clock.AdvanceMs(10);
    ASSERT_EQ(ecu.Heard(fan), 1u) << "the command goes out with the next request";
    plan = PollPlan{};  // "Выбор блока": nothing is polled
    PlanChanged();
    clock.AdvanceMs(20000);
    EXPECT_LE(ecu.Heard(fan), c.mostWrites);
    EXPECT_GE(ecu.Heard(fan), 1u);
    EXPECT_EQ(observer.refusals.size(), c.refusalsTold);
    EXPECT_EQ(State().LinkActive, 1) << "the idle request keeps the link up";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(OneRequestInFlightTest, AStartPressedWhileTheStopRunsStartsOnceThePortHasClosed) {
  for (const std::uint32_t afterMs : {500u, 1500u, 2500u}) {
    SCOPED_TRACE(afterMs);
    NewEngine();
    port.ClearEvents();
    StartSession();
    clock.AdvanceMs(2000);
    Engine().StartOrStop();  // stop
    clock.AdvanceMs(afterMs);
    Engine().StartOrStop();  // start, while the port still closes
    clock.AdvanceMs(3000 - afterMs + 350 + 1000);
    EXPECT_EQ(State().LinkActive, 1) << "the press was taken";
    EXPECT_TRUE(observer.sessionRunning);
    EXPECT_TRUE(port.IsOpen());
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// The ECU refuses one parameter block: it is asked once a polling round, the other block keeps
// its rate, and the refused rows are marked as not given.
TEST_F(OneRequestInFlightTest, ARefusedBlockIsAskedOnceARoundAndTheOthersKeepTheirRate) {
  selected.paramCount = 6;
  for (int row = 1; row < 6; ++row) {
    selected.params[static_cast<std::size_t>(row)].request = row < 3 ? "2101" : "2103";
    selected.params[static_cast<std::size_t>(row)].selected = true;
  }
  auto run = [&](bool refuse) {
    NewEngine();
    port.ClearEvents();
    ecu.heard.clear();
    ecu.script = [&](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
      if (!refuse || request != Bytes{0x21, 0x03}) return std::nullopt;
      return std::vector<ScriptedEcu::Reply>{{30, {0x7F, 0x21, 0x12}}};
    };
    StartSession();
    clock.AdvanceMs(20000);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    return std::pair{ecu.Heard({0x21, 0x01}), ecu.Heard({0x21, 0x03})};
  };
  const auto [block01, block03] = run(false);
  const auto [block01Refused, block03Refused] = run(true);
  EXPECT_GE(block01Refused * 3, block01 * 2) << "block 01 keeps at least two thirds of its rate";
  EXPECT_LE(block03Refused, block01Refused) << "block 03 at most once a round";
  EXPECT_GE(block03Refused, 2u) << "asked again each round";
  for (int row = 3; row < 6; ++row) {
    EXPECT_TRUE(selected.params[static_cast<std::size_t>(row)].refused) << row;
    EXPECT_FALSE(selected.params[static_cast<std::size_t>(row)].read) << row;
  }
  EXPECT_FALSE(selected.params[1].refused);
}

// Every configuration write of every type, the ECU confirming it: the write goes out once, and
// the panel's idle request follows.
TEST_F(OneRequestInFlightTest, EveryConfirmedConfigurationWriteGoesOutOnce) {
  int writes = 0;
  for (std::int32_t type = 1; type <= 3000; ++type) {
    if (GetEcuName(type).empty()) continue;
    const EcuModeProfile modes = ConfigureEcuModes(type);
    for (const std::string& option : modes.configurationOptions) {
      ConfigurationChoice choice;
      choice.option = option;
      choice.value = "1";
      choice.switchedOn = true;
      choice.listItem = "Активно";
      const auto write = ConfigurationRequest(type, Command::ConfigurationWrite, choice, ',');
      if (!write) continue;
      SCOPED_TRACE("type " + std::to_string(type) + ", " + option);
      ++writes;
      selected.ecuType = type;
      selected.profile = modes;
      selected.paramCount = 1;
      ecu.address = GetEcuKLineAddress(type);
      ecu.heard.clear();
      ecu.script = nullptr;
      plan = PollPlan{};
      plan.configuration = true;
      configurationChoice = choice;
      NewEngine();
      StartSession();
      clock.AdvanceMs(1000);
      Press(Command::ConfigurationWrite);
      clock.AdvanceMs(5000);
      EXPECT_EQ(ecu.Heard(write->bytes), 1u);
      EXPECT_EQ(State().CommandState, Command::None);
      Engine().StartOrStop();
      clock.AdvanceMs(3000);
    }
  }
  EXPECT_GT(writes, 0);
}

// The ECU refuses the idle request, the only one the screen polls: the status bar says that it
// refuses and why, not that it is silent.
TEST_F(OneRequestInFlightTest, ARefusedIdleRequestIsToldAsARefusalNotAsSilence) {
  plan = PollPlan{};
  plan.idle = true;
  PlanChanged();
  ecu.script = [](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
    if (request != Bytes{0x21, 0x01}) return std::nullopt;
    return std::vector<ScriptedEcu::Reply>{{30, {0x7F, 0x21, 0x11}}};
  };
  StartSession();
  for (int k = 0; k < 20; ++k) {
    clock.AdvanceMs(500);
    EXPECT_NE(observer.linkStatus, NoEcuAnswerText) << k;
  }
  EXPECT_EQ(observer.linkStatus, RequestRefusedText(0x11));
  EXPECT_EQ(observer.linkStatus, "ЭБУ отклонил запрос: сервис не поддерживается");
  EXPECT_FALSE(Engine().Silent());
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// The type-100 ECU behind each kind of adapter, speaking the adapter's wire: K-line frames, the
// PLN adapter's "PD" lines after its "PS", or the ELM327's echo, lines and prompt. It answers
// every set-up command at once, and each request after `answerDelayMs` unless `script` says
// otherwise for the request with this number (from 0) and bytes: the ECU's messages, each with
// its delay after the request.
class EcuBehindAnAdapter {
 public:
  struct Reply {
    std::uint32_t delayMs;
    Bytes data;
  };
  using Script = std::function<std::optional<std::vector<Reply>>(int number, const Bytes& request)>;

  EcuBehindAnAdapter(testing::FakeSerialPort& port, testing::ManualClock& clock, int adapterType)
      : port_(port), clock_(clock), adapterType_(adapterType) {
    port_.DuringWrite([this](std::span<const std::uint8_t> written) { Heard(written); });
  }

  Script script;
  // The requests heard, with the tick each came at.
  std::vector<std::pair<std::uint32_t, Bytes>> heard;

 private:
  static std::string Hex(const Bytes& bytes, const char* between) {
    std::string text;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      if (k > 0) text += between;
      text += HexByte(bytes[k]);
    }
    return text;
  }
  void Pass(std::uint32_t delayMs, Bytes bytes) {
    clock_.Defer(delayMs, [this, bytes] { port_.Receive(bytes); });
  }
  void PassText(std::uint32_t delayMs, const std::string& text) {
    Pass(delayMs, Bytes(text.begin(), text.end()));
  }
  void Heard(std::span<const std::uint8_t> written) {
    Bytes request;
    std::string echo;
    if (adapterType_ == 0) {
      if (written.size() < 5 || (written[0] & 0xC0) != 0x80 || written[1] != 0x10) return;
      request.assign(written.begin() + 3, written.end() - 1);
    } else if (adapterType_ == 1) {
      if (written.size() < 2) return;
      const std::string text(written.begin(), written.end() - 2);  // less the sum and CR
      if (text.starts_with("DS:")) return PassText(10, "PS\r");
      if (!text.starts_with("DD:")) return;
      request = RequestBytes(text.substr(6));
    } else {
      std::string text(written.begin(), written.end());
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.starts_with("AT")) {
        return PassText(10, text + "\r" + (text == "AT Z" ? "ELM327 v1.5" : "OK") + "\r\r>");
      }
      request = RequestBytes(text);
      echo = text;
    }
    if (request.empty()) return;
    const int number = static_cast<int>(heard.size());
    heard.emplace_back(clock_.TickCount(), request);
    std::optional<std::vector<Reply>> replies;
    if (script) replies = script(number, request);
    if (!replies) {
      Bytes answer = request;
      answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
      if (request[0] == 0x81) answer = {0xC1, 0xEF, 0x8F};
      if (request[0] == 0x21) answer.insert(answer.end(), {0x10, 0x20});
      replies = std::vector<Reply>{{30, answer}};
    }
    if (adapterType_ == 2) PassText(5, echo + "\r");
    for (std::size_t k = 0; k < replies->size(); ++k) {
      const Reply& reply = (*replies)[k];
      if (adapterType_ == 0) {
        Pass(reply.delayMs, BuildKLineFrame(reply.data, 0xF1, 0x10, false));
      } else if (adapterType_ == 1) {
        PassText(reply.delayMs, "PD:" + HexByte(static_cast<std::uint8_t>(reply.data.size())) +
                                    ":" + Hex(reply.data, "") + "\r");
      } else {
        const bool last = k + 1 == replies->size();
        PassText(reply.delayMs, Hex(reply.data, " ") + "\r" + (last ? "\r>" : ""));
      }
    }
  }

  testing::FakeSerialPort& port_;
  testing::ManualClock& clock_;
  int adapterType_;
};

const char* AdapterName(int adapterType) {
  switch (adapterType) {
    case 0: return "K-line";
    case 1: return "PLN adapter";
    default: return "ELM327";
  }
}

// A parameter request answered "response pending" and then its answer 1.5 s later: nothing is
// written meanwhile, on every adapter, with one block polled or two. Sent on, the next request
// would put two requests at the ECU, and every later answer would be handed on one request late.
TEST_F(OneRequestInFlightTest, ResponsePendingToABlockRequestWritesNothingUntilItsAnswer) {
  for (int adapterType : {0, 1, 2}) {
    for (int blocks : {1, 2}) {
      SCOPED_TRACE(std::string(AdapterName(adapterType)) + ", " + std::to_string(blocks) +
                   " block(s) polled");
      NewEngine();
      port.ClearEvents();
      answers.clear();
      mispaired.clear();
      settings.adapterType = AdapterKindFromStored(adapterType);
      selected.params[2].selected = blocks == 2;
      EcuBehindAnAdapter line(port, clock, adapterType);
      std::optional<std::uint32_t> pendingRequestAt;
      line.script = [&](int number, const Bytes& request)
          -> std::optional<std::vector<EcuBehindAnAdapter::Reply>> {
        if (pendingRequestAt || number < 6 || request[0] != 0x21) return std::nullopt;
        pendingRequestAt = clock.TickCount();
        Bytes answer = request;
        answer[0] = 0x61;
        answer.insert(answer.end(), {0x77, 0x77});
        return std::vector<EcuBehindAnAdapter::Reply>{{30, {0x7F, 0x21, 0x78}}, {1530, answer}};
      };
      Engine().StartOrStop();
      for (int step = 0; step < 1200; ++step) clock.AdvanceMs(10);
      ASSERT_TRUE(pendingRequestAt.has_value());
      const auto written = std::count_if(line.heard.begin(), line.heard.end(), [&](const auto& r) {
        return r.first > *pendingRequestAt && r.first < *pendingRequestAt + 1530;
      });
      EXPECT_EQ(written, 0) << "a request written while the ECU asked to wait";
      EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                              [](const Bytes& a) { return a.size() >= 3 && a[2] == 0x77; }),
                1)
          << "the promised answer";
      EXPECT_EQ(State().ConnectAttempts, 0) << "an answer time-out";
      EXPECT_GT(line.heard.size(), 30u) << "the poll goes on";
      Engine().StartOrStop();
      clock.AdvanceMs(3000);
    }
  }
  selected.params[2].selected = true;
}

// The fan command's answer comes just after the answer time-out, while its repeat waits out the
// send wait: the answer is taken, and nothing is written again, on every adapter.
TEST_F(OneRequestInFlightTest, AnAnswerThatCameWhileTheRepeatWaitedStopsTheRepeat) {
  for (int adapterType : {0, 1, 2}) {
    SCOPED_TRACE(AdapterName(adapterType));
    NewEngine();
    port.ClearEvents();
    answers.clear();
    settings.adapterType = AdapterKindFromStored(adapterType);
    EcuBehindAnAdapter line(port, clock, adapterType);
    const Bytes fan = FanOn();
    std::optional<std::uint32_t> fanAt;
    line.script = [&](int, const Bytes& request)
        -> std::optional<std::vector<EcuBehindAnAdapter::Reply>> {
      if (request != fan || fanAt) return std::nullopt;
      fanAt = clock.TickCount();
      Bytes answer = fan;
      answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
      // 100 ms after the time-out, within the repeat's send wait.
      return std::vector<EcuBehindAnAdapter::Reply>{{Engine().AnswerTimeoutMs() + 100, answer}};
    };
    Engine().StartOrStop();
    for (int step = 0; step < 500; ++step) clock.AdvanceMs(10);
    Press(Command::ActuatorOn);
    for (int step = 0; step < 800; ++step) clock.AdvanceMs(10);
    ASSERT_TRUE(fanAt.has_value()) << "the command was not written";
    const std::uint32_t answerAt = *fanAt + Engine().AnswerTimeoutMs() + 100;
    const auto after = std::find_if(line.heard.begin(), line.heard.end(),
                                    [&](const auto& r) { return r.first > *fanAt; });
    ASSERT_NE(after, line.heard.end());
    EXPECT_GT(after->first, answerAt) << "the repeat written though the answer had come";
    EXPECT_EQ(std::count_if(line.heard.begin(), line.heard.end(),
                            [&](const auto& r) { return r.second == fan; }),
              1)
        << "the command written again";
    Bytes answer = fan;
    answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
    EXPECT_NE(std::find(answers.begin(), answers.end(), answer), answers.end())
        << "the command's answer";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// An identification request answered "response pending", then only frames that answer nothing
// (an earlier request's answers): they never restart the wait, so within one wait after the 78
// the request is repeated and the silence told, on the K-line and through an ELM327.
TEST_F(OneRequestInFlightTest, FramesAnsweringNothingNeverStretchTheWait) {
  for (int adapterType : {0, 2}) {
    SCOPED_TRACE(AdapterName(adapterType));
    NewEngine();
    port.ClearEvents();
    settings.adapterType = AdapterKindFromStored(adapterType);
    plan = PollPlan{};
    plan.identification = true;
    PlanChanged();
    EcuBehindAnAdapter line(port, clock, adapterType);
    std::optional<std::uint32_t> pendingAt;
    line.script = [&](int, const Bytes& request)
        -> std::optional<std::vector<EcuBehindAnAdapter::Reply>> {
      if (pendingAt || request[0] != 0x1A) return std::nullopt;
      pendingAt = clock.TickCount() + 30;
      std::vector<EcuBehindAnAdapter::Reply> replies{{30, {0x7F, 0x1A, 0x78}}};
      for (std::uint32_t at = 1000; at < 20000; at += 1000) {
        replies.push_back({at, {0x61, 0x01, 0x10, 0x20}});
      }
      return replies;
    };
    Engine().StartOrStop();
    for (int step = 0; step < 1500; ++step) clock.AdvanceMs(10);
    ASSERT_TRUE(pendingAt.has_value()) << "the identification was asked";
    const auto repeat = std::find_if(line.heard.begin(), line.heard.end(),
                                     [&](const auto& r) { return r.first > *pendingAt; });
    ASSERT_NE(repeat, line.heard.end()) << "nothing written after the 78";
    EXPECT_LE(repeat->first - *pendingAt, RefusalWatch::PendingAnswerWaitMs + 250)
        << "the wait was stretched";
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
    plan = PollPlan{};
    plan.parameters = true;
    actuatorItem = "Управление реле вентилятора";
  }
}

// The user-defined ECU's parameters each name their block; the ECU refuses one block that
// three of them use. It is asked once a round, as a refused block of any other type is, and the
// other block keeps its rate.
TEST_F(OneRequestInFlightTest, TheUserDefinedEcuAsksARefusedBlockOnceARound) {
  selected.ecuType = UserDefinedEcuType;
  selected.userEcuIndex = 0;
  selected.userEcus.rows[0].address = 0x10;
  selected.paramCount = 4;
  for (const int k : {0, 1, 2}) selected.userEcuParams[static_cast<std::size_t>(k)].request = "21 01";
  selected.userEcuParams[3].request = "21 02";
  ecu.script = [](int, const Bytes& request) -> std::optional<std::vector<ScriptedEcu::Reply>> {
    if (request != Bytes{0x21, 0x01}) return std::nullopt;
    return std::vector<ScriptedEcu::Reply>{{30, {0x7F, 0x21, 0x12}}};
  };
  NewEngine();
  StartSession();
  clock.AdvanceMs(10000);
  const std::size_t refused = ecu.Heard({0x21, 0x01});
  const std::size_t given = ecu.Heard({0x21, 0x02});
  EXPECT_GT(given, 10u);
  EXPECT_LE(refused, given + 1) << "the refused block was asked for each parameter using it";
  EXPECT_EQ(State().LinkActive, 1);
}

}  // namespace
}  // namespace kovir
