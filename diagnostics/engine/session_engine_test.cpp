#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/session_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SessionEngineTest : public testing::EngineTest {};

using testing::KLineStartAnswer;

TEST_F(SessionEngineTest, StartResetsTheSessionAndClearsRowsUpToParamCountInclusive) {
  selected.paramCount = 3;
  for (int row = 0; row < 5; ++row) {
    selected.params[row].value = 7;
    selected.params[row].received = true;
  }
  State().NewData = 1;
  State().ConnectAttempts = 9;
  StartSession();
  for (int row = 0; row <= 3; ++row) {
    EXPECT_EQ(selected.params[row].value, 0.0f) << row;
    EXPECT_FALSE(selected.params[row].received) << row;
  }
  EXPECT_EQ(selected.params[4].value, 7.0f);
  EXPECT_EQ(State().NewData, 0);
  EXPECT_EQ(State().ConnectAttempts, 0);
  EXPECT_EQ(State().EcuAddress, 0x10);
  EXPECT_EQ(State().UsesReceivedFlags, 1);
  EXPECT_TRUE(observer.presentationTimer);
  EXPECT_TRUE(observer.sessionRunning);
  EXPECT_EQ(State().LinkActive, 1);
}

TEST_F(SessionEngineTest, ZeroParametersStillClearsRowZero) {
  selected.paramCount = 0;
  selected.params[0].value = 5;
  StartSession();
  EXPECT_EQ(selected.params[0].value, 0.0f);
}

TEST_F(SessionEngineTest, UsesReceivedFlagsByType) {
  struct Case {
    std::int32_t type;
    std::uint8_t flag;
  };
  for (const Case& c : {Case{100, 1}, Case{UserDefinedEcuType, 1}, Case{1110, 1}, Case{1651, 1},
                        Case{1000, 0}, Case{1600, 0}, Case{2100, 0}}) {
    engine.reset();
    selected.ecuType = c.type;
    Engine().StartOrStop();
    EXPECT_EQ(State().UsesReceivedFlags, c.flag) << c.type;
    clock.AdvanceMs(2500);
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(SessionEngineTest, CompleteAnswerRaisesNewDataAndTheLinkStatus) {
  StartSession();
  EXPECT_EQ(observer.linkStatus, "");
  Receive(KLineStartAnswer);
  EXPECT_EQ(State().NewData, 1);
  EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  EXPECT_EQ(dispatchedTypes, (std::vector<std::int32_t>{100}));
}

TEST_F(SessionEngineTest, StopClosesThePortThreeSecondsLaterAndTakesAStartMeanwhileThen) {
  StartSession();
  Engine().StartOrStop();
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(observer.linkStatus, "Остановка связи");
  EXPECT_FALSE(observer.sessionRunning);
  EXPECT_FALSE(observer.actionEnabled);
  EXPECT_FALSE(observer.presentationTimer);
  EXPECT_EQ(CurrentRequest().text, "81");
  EXPECT_TRUE(port.IsOpen());
  clock.AdvanceMs(1000);
  Engine().StartOrStop();  // still closing: taken once the port has closed
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(Opens(), 1u);
  clock.AdvanceMs(2000 - 1);
  EXPECT_TRUE(port.IsOpen()) << "the port of the stopped session, not yet closed";
  clock.AdvanceMs(1);
  EXPECT_TRUE(observer.actionEnabled);
  EXPECT_EQ(Opens(), 2u) << "the start pressed meanwhile, on a freshly opened port";
  clock.AdvanceMs(350);
  EXPECT_EQ(State().LinkActive, 1);
}

TEST_F(SessionEngineTest, StrayBytesAfterAStopAreNotAnswered) {
  StartSession();
  Engine().StartOrStop();
  const auto writes = Writes().size();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(500);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Writes().size(), writes);
}

// A manual stop leaves nothing running that could end the next session early.
TEST_F(SessionEngineTest, EveryStartGetsAFullMinuteOfWatchdog) {
  StartSession();
  clock.AdvanceMs(20000);
  Engine().StartOrStop();
  clock.AdvanceMs(30000);
  StartSession();
  clock.AdvanceMs(59000 - 350);
  EXPECT_EQ(State().LinkActive, 1) << "the old period would have ended here";
  clock.AdvanceMs(1000);
  EXPECT_EQ(State().LinkActive, 0);
}

TEST_F(SessionEngineTest, WatchdogStopLeavesTheStateOfASilentMinute) {
  StartSession();
  Receive(KLineStartAnswer);
  ASSERT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  State().CommandState = Command::Parameters;
  clock.AdvanceMs(200 + 60000);
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(State().NewData, 0);
  EXPECT_EQ(State().ConnectAttempts, 0);
  EXPECT_EQ(CurrentRequest().text, "81");
  EXPECT_EQ(State().CommandState, Command::None);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(observer.presentationTimer) << "the views keep their last values";
  EXPECT_EQ(observer.linkStatus, "Нет ответа от ЭБУ") << "the status bar no longer says the link is up";
  EXPECT_EQ(observer.linkDownShown, 1);
  const auto writes = Writes().size();
  clock.AdvanceMs(120000);
  EXPECT_EQ(Writes().size(), writes);
}

// A start that cannot reach the adapter changes nothing: no log file, the values on show stay,
// and the message names the port and the system's reason.
TEST_F(SessionEngineTest, PortThatWillNotOpenEndsTheStartWithItsMessageAndNoLog) {
  selected.params[3].value = 7.5F;
  port.FailOpen("No such file or directory");
  Engine().StartOrStop();
  clock.AdvanceMs(70000);
  EXPECT_EQ(observer.errors,
            (std::vector<std::string>{"No such file or directory\n" + Device()}));
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_TRUE(Writes().empty());
  EXPECT_FALSE(std::filesystem::exists(home / "LOG")) << "no log of a session that never began";
  EXPECT_TRUE(log.FileName().empty());
  EXPECT_EQ(selected.params[3].value, 7.5F);
  EXPECT_FALSE(observer.presentationTimer);
  port.FailOpen("");
  StartSession();
  clock.AdvanceMs(59000);
  EXPECT_EQ(State().LinkActive, 1) << "no watchdog left over from the failed start";
}

// An empty port name would be opened as the folder /dev/.
TEST_F(SessionEngineTest, EmptyPortNameIsRefusedBeforeAnythingIsOpenedOrLogged) {
  settings.portName = "";
  selected.params[0].value = 3;
  Engine().StartOrStop();
  clock.AdvanceMs(70000);
  EXPECT_EQ(observer.errors, (std::vector<std::string>{"Порт не выбран"}));
  EXPECT_TRUE(port.Events().empty());
  EXPECT_FALSE(std::filesystem::exists(home / "LOG"));
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(selected.params[0].value, 3);
}

// The adapter unplugged, or the other end of the line hung up.
TEST_F(SessionEngineTest, AdapterLostMidSessionEndsTheSessionAndSaysWhere) {
  StartSession();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  ASSERT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  ASSERT_TRUE(observer.presentationTimer);
  const auto writes = Writes().size();
  port.Disconnect("Input/output error");
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(State().NewData, 0);
  EXPECT_EQ(CurrentRequest().text, "81");
  EXPECT_FALSE(observer.sessionRunning);
  EXPECT_EQ(observer.linkStatus, "Адаптер отключен") << "the status bar must not say the link is up";
  EXPECT_FALSE(observer.presentationTimer) << "the last values are not live any more";
  EXPECT_EQ(observer.errors, (std::vector<std::string>{"Input/output error\n" + Device()}));
  EXPECT_EQ(LogLines().back(), " -L- link lost on " + Device() + ": Input/output error");
  clock.AdvanceMs(120000);
  EXPECT_EQ(Writes().size(), writes) << "nothing more is sent";
  EXPECT_EQ(observer.errors.size(), 1u);
  EXPECT_EQ(observer.linkStatus, "Адаптер отключен") << "until the next start";
  // The next start works as ever.
  StartSession();
  EXPECT_EQ(State().LinkActive, 1);
  EXPECT_EQ(observer.linkStatus, "");
}

TEST_F(SessionEngineTest, AdapterLostDuringTheWaitAfterOpeningEndsTheSessionItBegan) {
  Engine().StartOrStop();
  ASSERT_TRUE(Engine().StepPending());
  port.Disconnect("Input/output error");
  EXPECT_TRUE(observer.errors.empty()) << "handled after the wait, as every input";
  clock.AdvanceMs(350);
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_EQ(observer.errors, (std::vector<std::string>{"Input/output error\n" + Device()}));
  EXPECT_EQ(LogLines().back(), " -L- link lost on " + Device() + ": Input/output error");
}

TEST_F(SessionEngineTest, AnswerTimeoutPeriods) {
  struct Case {
    std::int32_t type;
    std::int32_t longKeepAlive;
    std::uint32_t first;
    std::uint32_t later;
  };
  for (const Case& c : {Case{100, 0, 3000, 3000}, Case{1600, 0, 5000, 3000},
                        Case{1603, 0, 5000, 3000}, Case{100, 1, 3000, 5000}}) {
    engine.reset();
    selected.ecuType = c.type;
    settings.longKeepAlive = c.longKeepAlive;
    Engine().StartOrStop();
    // 1600's handshake is skipped, its start frame written at once: the timer is what is tested.
    LinkState<KLineLink>().SlowInit = 0;
    EXPECT_EQ(Engine().AnswerTimeoutMs(), c.first) << c.type;
    clock.AdvanceMs(2400);
    // The start's answer comes from the address the type's ECU is reached at.
    Receive(BuildKLineFrame(Bytes{0xC1, 0xEF, 0x8F}, 0xF1, GetEcuKLineAddress(c.type), false));
    clock.AdvanceMs(200 + c.first);
    EXPECT_EQ(Engine().AnswerTimeoutMs(), c.later) << c.type;
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(SessionEngineTest, InputsDuringAWaitAreHandledAfterItInArrivalOrder) {
  StartSession();
  plan.parameters = true;
  actuatorItem = "Управление реле бензонасоса";
  PlanChanged();
  Receive(KLineStartAnswer);
  ASSERT_TRUE(Engine().StepPending());
  Press(Command::ActuatorOn);
  const std::size_t writesBefore = Writes().size();
  Engine().StartOrStop();  // stop, pressed during the wait
  EXPECT_EQ(State().CommandState, Command::None) << "nothing runs inside the wait";
  EXPECT_EQ(State().LinkActive, 1);
  clock.AdvanceMs(200);
  // The request chosen before the command arrived was due at the wait's end: after the click on
  // "Стоп" nothing is written, that request included.
  EXPECT_EQ(Writes().size(), writesBefore) << "written after Стоп";
  EXPECT_EQ(State().CommandState, Command::None) << "the stop came after the command";
  EXPECT_EQ(State().LinkActive, 0) << "then the stop";
}

// A decoder that leaves a message for the user (as one that confirms a reset does) on the answer
// to the request in flight, "21 01".
class UserMessageTest : public SessionEngineTest {
 protected:
  void SetUp() override {
    Engine().SetDispatch(
        [this](std::int32_t type, AnswerPayload payload, std::uint8_t length, std::uint8_t) {
          dispatchedTypes.push_back(type);
          answers.emplace_back(payload.begin(), payload.begin() + length);
          AnswerOutcome outcome;
          if (payload[0] == 0x61) outcome.userMessages = messagesPerReset;
          return outcome;
        });
    plan.parameters = true;
    PlanChanged();
    StartSession();
    Receive(KLineStartAnswer);
    clock.AdvanceMs(200);  // the first parameter request goes out
  }

  std::vector<std::string> messagesPerReset = {"Команда сброс: выполнена"};
};

const Bytes ResetAnswer = {0x82, 0xF1, 0x10, 0x61, 0x01, 0xE5};

TEST_F(UserMessageTest, ResetMessageHoldsTheNextRequestUntilItsBoxIsClosed) {
  const std::size_t sent = Writes().size();
  Receive(ResetAnswer);
  EXPECT_EQ(observer.userMessages, (std::vector<std::string>{"Команда сброс: выполнена"}));
  EXPECT_TRUE(Engine().StepPending());
  clock.AdvanceMs(10000);  // the box may stay open for long: no request, no time-out
  EXPECT_EQ(Writes().size(), sent);
  EXPECT_EQ(State().LinkActive, 1);

  // Inputs meanwhile wait: bytes from the line and a command.
  Receive(ResetAnswer);
  Engine().PostCommand(Command::ReadCodes);
  EXPECT_EQ(answers.size(), 2u) << "the start answer and the reset only";
  EXPECT_EQ(State().CommandState, Command::None);
  EXPECT_EQ(observer.userMessages.size(), 1u);

  Engine().UserMessageClosed();
  clock.AdvanceMs(200);
  ASSERT_EQ(Writes().size(), sent + 1);
  EXPECT_EQ(Writes().back(), (Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}))
      << "the request chosen once the box was closed";
  // The bytes that came meanwhile are read at the end of the request's send wait, before it is
  // written: they came before it and answer nothing, though the frame they hold is whole.
  EXPECT_EQ(answers.size(), 2u) << "the bytes that came meanwhile, taken for the request after them";
  EXPECT_EQ(observer.userMessages.size(), 1u) << "their reset, told for a request it never answered";
  const auto lines = LogLines();
  const auto dropped = std::find(lines.begin(), lines.end(), " -X- no answer to the request in flight");
  const auto written = std::find(lines.rbegin(), lines.rend(), " ->- 2101");
  ASSERT_NE(dropped, lines.end());
  ASSERT_NE(written, lines.rend()) << ::testing::PrintToString(lines);
  EXPECT_LT(dropped - lines.begin(), lines.rend() - written - 1) << "read before the write";
}

TEST_F(UserMessageTest, SeveralMessagesAreShownOneAfterTheOther) {
  messagesPerReset = {"first", "second"};
  const std::size_t sent = Writes().size();
  Receive(ResetAnswer);
  EXPECT_EQ(observer.userMessages, (std::vector<std::string>{"first"}));
  Engine().UserMessageClosed();
  EXPECT_EQ(observer.userMessages, (std::vector<std::string>{"first", "second"}));
  clock.AdvanceMs(1000);
  EXPECT_EQ(Writes().size(), sent);
  Engine().UserMessageClosed();
  clock.AdvanceMs(200);
  EXPECT_EQ(Writes().size(), sent + 1);
}

TEST_F(UserMessageTest, ClosingWithoutAMessageChangesNothing) {
  const std::size_t sent = Writes().size();
  Engine().UserMessageClosed();
  EXPECT_FALSE(Engine().StepPending());
  clock.AdvanceMs(200);
  EXPECT_EQ(Writes().size(), sent);
  EXPECT_TRUE(observer.userMessages.empty());
}

TEST_F(SessionEngineTest, UserEcuTakesItsAddressFromItsListEntry) {
  selected.ecuType = UserDefinedEcuType;
  selected.userEcuIndex = 2;
  selected.userEcus.rows[2].address = 0x33;
  StartSession();
  EXPECT_EQ(State().EcuAddress, 0x33);
  EXPECT_EQ(Writes()[0], (Bytes{0x81, 0x33, 0xF1, 0x81, 0x26}));
}

TEST_F(SessionEngineTest, LogHasTheTwoInfoLinesAndEveryRequestSent) {
  StartSession();
  plan.idle = true;
  PlanChanged();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " -I- Версия ПО: 0.6.0");
  EXPECT_EQ(lines[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  EXPECT_EQ(lines[2], " -A- 83F110C1EF8FC3");
  EXPECT_EQ(lines[3], " -M- C1EF8F");
  EXPECT_EQ(lines[4], " ->- 2101");
}

TEST_F(SessionEngineTest, UnwritableLogIsReportedOnceAndTheSessionGoesOn) {
  home.Write("LOG", "a file where the folder should be");
  StartSession();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  EXPECT_EQ(logErrors.size(), 1u);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(SessionEngineTest, DisabledLogWritesNothing) {
  log.SetEnabled(false);
  StartSession();
  Receive(KLineStartAnswer);
  clock.AdvanceMs(200);
  EXPECT_FALSE(std::filesystem::exists(home / "LOG"));
  EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(SessionEngineTest, AdapterKindWithoutALinkStartsNothing) {
  settings.adapterType = AdapterKindFromStored(3);
  Engine().StartOrStop();
  clock.AdvanceMs(2500);
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(log.FileName().empty()) << "no log for a session that never began";
}

// Type 100 on the K-line polling block 21 01 (row 0) and block 21 03 (row 1). The ECU answers
// 21 03 with block 05's answer (61 05 …), which carries back no request still owed an answer: it
// has answered, naming otherwise what was asked. The user is told once in the session "Ответ ЭБУ
// не соответствует запросу: 21 03", the answer is decoded for no row, row 1 is passed over for the
// round, marked not given, 21 01 goes out after the send wait (no time-out waited out, no start
// again), and row 1 is given again by the next full answer of 21 03. An answer that carries back a
// write still owed its answer (21 01's first write, unanswered in its time, answered late) is no
// such answer: it is left, nothing is told, and 21 03's own answer is taken after it.
TEST_F(SessionEngineTest, ABlockAnsweredWithAnotherBlocksAnswerIsToldOnceAndPassedOver) {
  const Bytes block01 = {0x21, 0x01};
  const Bytes block03 = {0x21, 0x03};
  const Bytes answer01 = {0x61, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7B};
  const Bytes answer03 = {0x61, 0x03, 0x80, 0x11};
  const Bytes answer05 = {0x61, 0x05, 0x20, 0x21};
  const auto frameTo = [](const Bytes& data) { return BuildKLineFrame(data, 0x10, 0xF1, false); };
  const auto answer = [](const Bytes& data) { return BuildKLineFrame(data, 0xF1, 0x10, false); };
  const std::string told = "Ответ ЭБУ не соответствует запросу: 21 03";
  struct Case {
    const char* name;
    bool firstWriteOf01Unanswered;  // 21 01's first write meets its time-out, its repeat answered
    Bytes otherwise;                // what comes first to 21 03 (once)
    bool toldOtherwise;
  };
  const std::vector<Case> cases = {
      {"block 05's answer to 21 03", false, answer05, true},
      {"21 01's first write answered late while 21 03 is asked", true, answer01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.Close();
    port.ClearEvents();
    observer.errors.clear();
    observer.linkStatus.clear();
    answers.clear();
    selected.paramCount = 2;
    selected.params[0].request = "2101";
    selected.params[1].request = "2103";
    selected.params[0].selected = true;
    selected.params[1].selected = true;
    plan = PollPlan{};
    plan.parameters = true;
    StartSession();
    // Each write the engine makes in `withinMs`, the last one's data (none: none made).
    const auto nextWrite = [&](std::uint32_t withinMs) -> std::optional<Bytes> {
      const std::size_t before = Writes().size();
      for (std::uint32_t ms = 0; ms < withinMs && Writes().size() == before; ms += 5) {
        clock.AdvanceMs(5);
      }
      if (Writes().size() == before) return std::nullopt;
      clock.AdvanceMs(25);  // the ECU's answer comes 25 ms after the write
      return Writes().back();
    };
    Receive(KLineStartAnswer);
    ASSERT_EQ(nextWrite(1000), frameTo(block01));
    if (c.firstWriteOf01Unanswered) {
      ASSERT_EQ(nextWrite(4000), frameTo(block01)) << "the repeat after the time-out";
    }
    // Block 01 answered until 21 03 is asked (the first round asks 21 01 again after the start).
    std::optional<Bytes> written = frameTo(block01);
    for (int k = 0; k < 3 && written == frameTo(block01); ++k) {
      Receive(answer(answer01));
      written = nextWrite(1000);
    }
    ASSERT_EQ(written, frameTo(block03));
    Receive(answer(c.otherwise));
    if (c.toldOtherwise) {
      EXPECT_EQ(observer.errors, std::vector<std::string>{told});
      EXPECT_TRUE(selected.params[1].refused);
      EXPECT_EQ(nextWrite(1000), frameTo(block01)) << "the next round at once";
      Receive(answer(answer01));
      EXPECT_EQ(nextWrite(1000), frameTo(block03));
      Receive(answer(answer05));
      EXPECT_EQ(nextWrite(1000), frameTo(block01));
      EXPECT_EQ(observer.errors.size(), 1u) << "told once in the session";
      Receive(answer(answer01));
      EXPECT_EQ(nextWrite(1000), frameTo(block03));
    } else {
      EXPECT_TRUE(observer.errors.empty());
      EXPECT_FALSE(selected.params[1].refused);
      EXPECT_EQ(nextWrite(1000), std::nullopt) << "21 03 still awaits its answer";
    }
    Receive(answer(answer03));
    EXPECT_FALSE(selected.params[1].refused) << "given again";
    EXPECT_EQ(nextWrite(1000), frameTo(block01));
    EXPECT_NE(observer.linkStatus, NoEcuAnswerText);
    const std::vector<Bytes> writes = Writes();
    EXPECT_EQ(std::count(writes.begin(), writes.end(), frameTo(Bytes{0x81})), 1)
        << "started once";
    EXPECT_EQ(std::count(answers.begin(), answers.end(), answer05), 0) << "decoded for no row";
    EXPECT_EQ(std::count(answers.begin(), answers.end(), answer03), 1);
    Engine().StartOrStop();
    clock.AdvanceMs(4000);
  }
}

// An adapter whose driver hands over what it hears inside the write that caused it: the K-line
// interface its own transmission back, then the answer; the text adapters their answer. Whatever the adapter says during a wait, and however the
// user presses start/stop meanwhile, the press waits for the wait, so a session is opened once
// and the press that follows it stops it; a press while the port closes starts the next session
// once it has closed.
struct ReentrantCase {
  const char* name;
  std::int32_t adapterType;
  bool echo;
  std::string (*answer)(std::string_view written);  // what the adapter says to a write
};

std::string AnswerOfKLineEcu(std::string_view written) {
  const Bytes start = BuildKLineFrame(RequestBytes("81"), 0x10, 0xF1, false);
  return written == std::string_view(reinterpret_cast<const char*>(start.data()), start.size())
             ? std::string(KLineStartAnswer.begin(), KLineStartAnswer.end())
             : "";
}

std::string AnswerOfPlnAdapter(std::string_view written) {
  if (written.starts_with("DD:01:81")) return "PD:03:C1EF8F\r";
  if (written.starts_with(BuildAdapterChannelSetup(100, 0x10, 0xF1))) return "PS\r";
  return "OK\r";
}

std::string AnswerOfElm327(std::string_view written) {
  const std::string_view command = written.substr(0, written.find('\r'));
  return std::string(command) + "\r" + (command == "AT Z" ? "ELM327 v1.5" : "OK") + "\r\r>";
}

class ReentrantPortTest : public testing::EngineTest,
                          public ::testing::WithParamInterface<ReentrantCase> {
 protected:
  ReentrantPortTest() {
    settings.adapterType = AdapterKindFromStored(GetParam().adapterType);
    port.SetEcho(GetParam().echo);
    port.DuringWrite([this](std::span<const std::uint8_t> written) {
      port.ReceiveText(GetParam().answer(std::string_view(
          reinterpret_cast<const char*>(written.data()), written.size())));
    });
  }
};

TEST_P(ReentrantPortTest, PressesWaitForTheStepTheAdapterAnswersIn) {
  // From the first wait after opening, through the set-up and the first answers, to the
  // requests of a running session.
  for (const std::uint32_t pressAtMs : {0u, 1u, 20u, 200u, 349u, 350u, 351u, 550u, 1000u, 1499u,
                                        1500u, 1501u, 1700u, 2100u, 2500u, 4000u}) {
    engine.reset();
    port.Close();
    port.ClearEvents();
    observer.errors.clear();
    Engine().StartOrStop();
    clock.AdvanceMs(pressAtMs);
    Engine().StartOrStop();
    // A double click: the second press finds the port closing, and is taken once it has closed.
    Engine().StartOrStop();
    clock.AdvanceMs(6000);
    EXPECT_EQ(Opens(), 2u) << "pressed at " << pressAtMs << " ms";
    Engine().StartOrStop();  // and the press after it stops that session
    clock.AdvanceMs(6000);
    EXPECT_EQ(Opens(), 2u) << "pressed at " << pressAtMs << " ms";
    EXPECT_EQ(State().LinkActive, 0) << "pressed at " << pressAtMs << " ms";
    EXPECT_FALSE(Engine().StepPending()) << "pressed at " << pressAtMs << " ms";
    EXPECT_FALSE(port.IsOpen()) << "pressed at " << pressAtMs << " ms";
    EXPECT_TRUE(observer.errors.empty()) << "pressed at " << pressAtMs << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLinkKind, ReentrantPortTest,
                         ::testing::Values(ReentrantCase{"KLine", 0, true, AnswerOfKLineEcu},
                                           ReentrantCase{"Pln", 1, false, AnswerOfPlnAdapter},
                                           ReentrantCase{"Elm327", 2, false, AnswerOfElm327}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
