#include "diagnostics/engine/press_life.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/engine_test_fixture.h"
#include "testing/command_answers.h"
#include "testing/manual_clock.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fuel pump of type 100 switched on, as the key makes it.
PressedCommand PressedFuelPumpOn() {
  PressedCommand command;
  command.code = Command::ActuatorOn;
  command.request.bytes = {0x30, 0x09, 0x06, 0x01};
  command.request.purpose = RequestPurpose::Command;
  command.request.command = Command::ActuatorOn;
  command.item = "Управление реле бензонасоса";
  command.value = "Включить устройство";
  return command;
}

SpelledRequest PressWriteOf(const PressedCommand& command) {
  return SpelledRequest{"30 09 06 01", command.request.bytes, RequestPurpose::Command,
                        command.code};
}

const SpelledRequest PressLifeIdleRequest{"21 01", {0x21, 0x01}, RequestPurpose::RowPoll, 0};

class PressLifeTest : public ::testing::Test {
 protected:
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const auto& [purpose, text] : observer.refusals) told.push_back(text);
    return told;
  }

  Session session;
  testing::RecordingObserver observer;
  testing::ManualClock clock;
  PressLife life{session, observer, clock};
};

// Every end goes through one place and names the press with its true end: written, that its
// answer never came (or the ECU's refusal); never written, why it could not go out. A press the
// ECU has answered is carried out, and no end is told of it; a second end of the same press is
// none.
TEST_F(PressLifeTest, EveryEndIsToldOnceByItsTrueEnd) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  struct Case {
    const char* name;
    std::function<void(PressLife&)> before;  // what became of the press before its end
    const char* unwrittenReason;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"never written, replaced", [](PressLife&) {}, NotWrittenReplaced,
       {"Команда не выполнена, выбрана другая команда: " + naming}},
      {"never written, the link stopped", [](PressLife&) {}, NotWrittenLinkStopped,
       {"Команда не выполнена, связь остановлена: " + naming}},
      {"written, the link stopped",
       [](PressLife& life) { life.Written(PressWriteOf(*life.Pending())); }, NotWrittenLinkStopped,
       {"ЭБУ не ответил на команду: " + naming}},
      {"written and refused, then a start request",
       [](PressLife& life) {
         const SpelledRequest write = PressWriteOf(*life.Pending());
         life.Written(write);
         life.Answered(write, ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}), false);
       },
       NotWrittenNoAnswer, {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"written and carried out",
       [](PressLife& life) {
         const SpelledRequest write = PressWriteOf(*life.Pending());
         life.Written(write);
         life.Answered(write, ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), false);
       },
       NotWrittenLinkStopped, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    life.Take(PressedFuelPumpOn(), false);
    c.before(life);
    life.End(c.unwrittenReason);
    life.End(c.unwrittenReason);
    EXPECT_EQ(Told(), c.told);
    EXPECT_EQ(life.Pending(), nullptr);
    EXPECT_EQ(session.CommandState, Command::None);
  }
}

// A written press replaced while its write is in flight ends by that exchange: carried out by
// its positive answer (nothing told), still open while the ECU asks to wait, refused or left
// without an answer (the next request written, the adapter's text, a stop) told once. One
// replaced after its exchange closed is told at once; one never written is told as replaced.
TEST_F(PressLifeTest, AReplacedWrittenPressEndsWhenItsExchangeCloses) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string unanswered = "ЭБУ не ответил на команду: " + naming;
  struct Case {
    const char* name;
    bool written;
    bool inFlight;  // its write is still the request in flight at the new press
    std::function<void(PressLife&, const SpelledRequest&)> after;
    std::vector<std::string> toldAtThePress;
    std::vector<std::string> toldAfter;
  };
  const std::vector<Case> cases = {
      {"its positive answer comes", true, true,
       [](PressLife& life, const SpelledRequest& write) {
         life.Answered(write, ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), false);
       },
       {}, {}},
      {"a response pending, then its answer", true, true,
       [](PressLife& life, const SpelledRequest& write) {
         life.Answered(write, ReceivedAnswer(Bytes{0x7F, 0x30, 0x78}), true);
         life.Answered(write, ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), false);
       },
       {}, {}},
      {"refused", true, true,
       [](PressLife& life, const SpelledRequest& write) {
         life.Answered(write, ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}), false);
       },
       {}, {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"the next request written in its place", true, true,
       [](PressLife& life, const SpelledRequest&) { life.Written(PressLifeIdleRequest); }, {},
       {unanswered}},
      {"the adapter's own text, or a stop", true, true,
       [](PressLife& life, const SpelledRequest&) {
         life.SettleReplaced(nullptr);
         life.SettleReplaced(nullptr);
       },
       {}, {unanswered}},
      {"its exchange closed before the press", true, false,
       [](PressLife& life, const SpelledRequest&) { life.Written(PressLifeIdleRequest); }, {unanswered},
       {}},
      {"never written", false, false, [](PressLife&, const SpelledRequest&) {},
       {"Команда не выполнена, выбрана другая команда: " + naming}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    life.Take(PressedFuelPumpOn(), false);
    const SpelledRequest write = PressWriteOf(*life.Pending());
    if (c.written) life.Written(write);
    life.Replaced(c.inFlight ? &write : nullptr);
    EXPECT_EQ(Told(), c.toldAtThePress);
    EXPECT_EQ(life.Pending(), nullptr);
    observer.refusals.clear();
    c.after(life, write);
    EXPECT_EQ(Told(), c.toldAfter);
    life.SettleReplaced(nullptr);  // nothing is left to settle twice
    EXPECT_EQ(Told(), c.toldAfter);
  }
}

// The marks count from the click: a first write is due within 3 s of it, any write within 5 s;
// past them the press ends where it would have been written, told.
TEST_F(PressLifeTest, WritesAreDueWithinTheirMarksFromTheClick) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  PressedCommand command = PressedFuelPumpOn();
  life.Clicked(command);
  clock.AdvanceMs(1000);  // a wait of the engine held the click back
  life.Take(command, false);
  EXPECT_EQ(life.FirstWriteTimeLeft(), 2000u);
  EXPECT_NE(life.WriteDue(2000), nullptr);
  EXPECT_EQ(life.WriteDue(2001), nullptr) << "past its first-write mark";
  EXPECT_EQ(Told(), std::vector<std::string>{"Команда не выполнена, нет ответа от ЭБУ: " + naming});

  observer.refusals.clear();
  command = PressedFuelPumpOn();
  life.Clicked(command);
  life.Take(command, true);
  life.Written(PressWriteOf(*life.Pending()));
  clock.AdvanceMs(4800);
  EXPECT_NE(life.WriteDue(200), nullptr) << "a repeat within 5 s of the click";
  EXPECT_EQ(life.WriteDue(201), nullptr);
  EXPECT_EQ(Told(), std::vector<std::string>{"ЭБУ не ответил на команду: " + naming});
}

// A written press whose last write the adapter has not taken up (marked 7 here) ends told so,
// whatever ends it; when the adapter gives that write's exchange back, what the ECU did with it is
// told once: carried out late, refused, or not answered. A later report of the same write, or one
// of another write, tells nothing.
TEST_F(PressLifeTest, AnUntakenWriteIsToldSoThenWhatTheEcuDidWithIt) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  struct Case {
    const char* name;
    std::optional<Bytes> answer;  // the ECU's answer in the write's exchange
    std::string late;
  };
  const std::vector<Case> cases = {
      {"carried out", Bytes{0x70, 0x09, 0x06, 0x01}, "Команда выполнена с опозданием: " + naming},
      {"refused", Bytes{0x7F, 0x30, 0x22},
       "ЭБУ отклонил команду: " + naming + ": условия не выполнены"},
      {"no answer of the ECU", std::nullopt, "ЭБУ не ответил на команду: " + naming},
  };
  for (const Case& c : cases) {
    for (const bool refusedBefore : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (refusedBefore ? ", refused before" : ""));
      observer.refusals.clear();
      PressLife watching{session, observer, clock,
                         [](std::uint64_t writeMark) { return writeMark == 7; }};
      watching.Take(PressedFuelPumpOn(), false);
      watching.Written(PressWriteOf(*watching.Pending()), 7);
      if (refusedBefore) watching.Pending()->refusal = 0x22;
      EXPECT_TRUE(watching.Watches(7, 8)) << "the pending press's write, a later one written";
      EXPECT_FALSE(watching.Watches(7, 7)) << "the write in flight is answered as ever";
      watching.End(NotWrittenNoAnswer);
      EXPECT_EQ(Told(), std::vector<std::string>{untaken});
      EXPECT_TRUE(watching.Watches(7, 7));
      EXPECT_FALSE(watching.Watches(6, 7));
      const std::optional<ReceivedAnswer> answer =
          c.answer ? std::optional<ReceivedAnswer>(ReceivedAnswer(*c.answer)) : std::nullopt;
      watching.WatchedExchangeCame(6, answer ? &*answer : nullptr);
      watching.WatchedExchangeCame(7, answer ? &*answer : nullptr);
      watching.WatchedExchangeCame(7, answer ? &*answer : nullptr);
      EXPECT_EQ(Told(), (std::vector<std::string>{untaken, c.late}));
      EXPECT_FALSE(watching.Watches(7, 7));
    }
  }
}

// A pending press whose write's exchange comes back only after a later write: its positive answer
// carries it out (it ends, nothing told, never written again), its refusal ends it told, and an
// exchange without an answer to it leaves it pending.
TEST_F(PressLifeTest, APendingPressEndsByItsWritesLateExchange) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  struct Case {
    const char* name;
    std::optional<Bytes> answer;
    bool pendingAfter;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"carried out", Bytes{0x70, 0x09, 0x06, 0x01}, false, {}},
      {"refused", Bytes{0x7F, 0x30, 0x22}, false,
       {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"no answer of the ECU", std::nullopt, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    PressLife watching{session, observer, clock, [](std::uint64_t) { return false; }};
    watching.Take(PressedFuelPumpOn(), false);
    watching.Written(PressWriteOf(*watching.Pending()), 3);
    watching.Written(PressLifeIdleRequest, 4);
    ASSERT_TRUE(watching.Watches(3, 4));
    const std::optional<ReceivedAnswer> answer =
        c.answer ? std::optional<ReceivedAnswer>(ReceivedAnswer(*c.answer)) : std::nullopt;
    watching.WatchedExchangeCame(3, answer ? &*answer : nullptr);
    EXPECT_EQ(watching.Pending() != nullptr, c.pendingAfter);
    EXPECT_EQ(Told(), c.told);
    watching.End(NotWrittenLinkStopped);
  }
}

// A message of the ECU that answers no request in flight is a press's outcome only where it is
// that command's own: its positive answer repeating the command's service and bytes, or a refusal
// of its service. It goes to the oldest press it answers: a watched one (told that it may be
// carried out) is told what became of it, once; a replaced one settles; a pending written one
// ends, untold when carried out. Anything else tells nothing and leaves every press as it was.
TEST_F(PressLifeTest, AMessageOutOfItsPlaceIsTheOutcomeOfTheCommandItAnswers) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string untaken =
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string late = "Команда выполнена с опозданием: " + naming;
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  enum class Press { Watched, Replaced, Pending };
  struct Case {
    const char* name;
    Bytes message;
    bool ownOutcome;
  };
  const std::vector<Case> messages = {
      {"its positive answer", {0x70, 0x09, 0x06, 0x01}, true},
      {"its positive answer with the state after it", {0x70, 0x09, 0x06, 0x01, 0x01}, true},
      {"a refusal of its service", {0x7F, 0x30, 0x22}, true},
      {"another actuator's answer", {0x70, 0x0A, 0x06, 0x01}, false},
      {"its answer cut short", {0x70, 0x09}, false},
      {"the ECU asks to wait", {0x7F, 0x30, 0x78}, false},
      {"a refusal of another service", {0x7F, 0x21, 0x22}, false},
      {"a poll's answer", {0x61, 0x01, 0x10, 0x20}, false},
      {"the command's own echo read as a message", {0x30, 0x09, 0x06, 0x01}, false},
  };
  for (const Press press : {Press::Watched, Press::Replaced, Press::Pending}) {
    for (const Case& c : messages) {
      SCOPED_TRACE(std::string(press == Press::Watched    ? "watched, "
                               : press == Press::Replaced ? "replaced, "
                                                          : "pending, ") +
                   c.name);
      observer.refusals.clear();
      session = Session{};
      // Only the watched press's write is still owed by the adapter.
      PressLife watching{session, observer, clock, [press](std::uint64_t writeMark) {
                           return press == Press::Watched && writeMark == 5;
                         }};
      watching.Take(PressedFuelPumpOn(), false);
      const SpelledRequest write = PressWriteOf(*watching.Pending());
      watching.Written(write, 5);
      std::vector<std::string> told;
      if (press == Press::Watched) {
        watching.End(NotWrittenNoAnswer);
        told.push_back(untaken);
      } else if (press == Press::Replaced) {
        watching.Replaced(&write);
      }
      ASSERT_EQ(Told(), told);
      watching.MessageHeard(ReceivedAnswer(c.message));
      if (c.ownOutcome) {
        const bool positive = c.message[0] == 0x70;
        if (press == Press::Watched) {
          told.push_back(positive ? late : refused);
        } else if (!positive) {
          told.push_back(refused);
        }
      }
      EXPECT_EQ(Told(), told);
      // The outcome is told once: the same message again tells nothing more.
      watching.MessageHeard(ReceivedAnswer(c.message));
      EXPECT_EQ(Told(), told);
      if (press == Press::Pending) {
        EXPECT_EQ(watching.Pending() == nullptr, c.ownOutcome) << "ended by its own outcome only";
      }
      // Whatever is left ends quietly for the next case.
      watching.End(NotWrittenLinkStopped);
      watching.SettleReplaced(nullptr);
      watching.ForgetWatched();
    }
  }
}

// Two presses of the same service told that they may be carried out: the adapter passes the
// exchanges on in the order written, so a refusal of the service goes to the older one and the
// next to the newer; a positive answer goes to the press whose bytes it repeats.
TEST_F(PressLifeTest, AnOutcomeGoesToTheOldestWatchedPressItAnswers) {
  PressLife watching{session, observer, clock, [](std::uint64_t) { return true; }};
  PressedCommand fan = PressedFuelPumpOn();
  fan.request.bytes = {0x30, 0x0A, 0x06, 0x01};
  fan.item = "Управление реле вентилятора";
  watching.Take(PressedFuelPumpOn(), false);
  watching.Written(PressWriteOf(*watching.Pending()), 1);
  watching.End(NotWrittenNoAnswer);
  watching.Take(fan, false);
  SpelledRequest fanWrite = PressWriteOf(*watching.Pending());
  fanWrite.bytes = fan.request.bytes;
  watching.Written(fanWrite, 2);
  watching.End(NotWrittenNoAnswer);
  observer.refusals.clear();
  watching.MessageHeard(ReceivedAnswer(Bytes{0x70, 0x0A, 0x06, 0x01}));
  watching.MessageHeard(ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}));
  watching.MessageHeard(ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}));
  EXPECT_EQ(Told(), (std::vector<std::string>{
                        "Команда выполнена с опозданием: Управление реле вентилятора (Включить "
                        "устройство)",
                        "ЭБУ отклонил команду: Управление реле бензонасоса (Включить "
                        "устройство): условия не выполнены"}));
}

// The fuel pump switched on is told unanswered; another command is in flight: the fan switched on
// (30 0A 06 01, another identifier) or the pump switched off (30 09 06 00, the same identifier and
// option). An answer that carries back the switching on's identifier and option, and not those of
// the command in flight, is the switching on's late answer: never taken for the one in flight, and
// told once "Команда выполнена с опозданием", unless a polled request would be answered by the same
// message. Where the command in flight reads alike (the switching off: 70 09 06 and the pump's
// state), the answer, whatever state it reports, may as well be the switching on's, whose write
// the ECU answers first: it is not taken for the one in flight, and alone it names neither. An
// answer too short to say is the one in flight's; a refusal of the service, while the switching
// on's write is still owed an answer, may be either's and is not taken for it.
TEST_F(PressLifeTest, ALateAnswerOfACommandToldUnansweredIsItsOwnByItsBytes) {
  const std::string on = "Управление реле бензонасоса (Включить устройство)";
  PressedCommand fan = PressedFuelPumpOn();
  fan.request.bytes = {0x30, 0x0A, 0x06, 0x01};
  fan.item = "Управление реле вентилятора";
  PressedCommand off = PressedFuelPumpOn();
  off.request.bytes = {0x30, 0x09, 0x06, 0x00};
  off.value = "Выключить устройство";
  for (const PressedCommand& other : {fan, off}) {
    const bool alike = other.request.bytes[1] == 0x09;
    SCOPED_TRACE(alike ? "the pump switched off in flight" : "the fan in flight");
    observer.refusals.clear();
    life.ForgetWatched();
    life.Take(PressedFuelPumpOn(), false);
    life.Written(PressWriteOf(*life.Pending()));
    life.End(NotWrittenNoAnswer);
    ASSERT_EQ(Told(), std::vector<std::string>{"ЭБУ не ответил на команду: " + on});
    life.Take(other, false);
    SpelledRequest otherWrite = PressWriteOf(other);
    otherWrite.bytes = other.request.bytes;
    life.Written(otherWrite);
    struct Case {
      const char* name;
      Bytes message;
      const SpelledRequest* inFlight;
      bool anotherPress;
    };
    const std::vector<Case> cases = {
        // (Reading alike for the switching off in flight, it may be either's.)
        {"the switching on's answer", {0x70, 0x09, 0x06, 0x01}, &otherWrite, true},
        {"the switching on's answer, the pump reported off", {0x70, 0x09, 0x06, 0x00},
         &otherWrite, true},
        {"the command in flight's answer", {0x70, other.request.bytes[1], 0x06, 0x00},
         &otherWrite, alike},
        {"an answer too short to say", {0x70, 0x09}, &otherWrite, false},
        // (The switching on's write is still owed: the refusal may be its own, and names neither.)
        {"a refusal of the service", {0x7F, 0x30, 0x22}, &otherWrite, true},
        {"a response pending", {0x7F, 0x30, 0x78}, &otherWrite, false},
        {"the switching on's answer, a poll in flight", {0x70, 0x09, 0x06, 0x01},
         &PressLifeIdleRequest, true},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(life.AnswersAnotherRequest(*c.inFlight, ReceivedAnswer(c.message)),
                c.anotherPress)
          << c.name;
    }
    life.End(NotWrittenReplaced);
    observer.refusals.clear();
    // Out of its place, the switching on's positive goes to the earliest write it can answer, the
    // switching on's: no poll's write is owed, whatever the screen polls. Where the switching off's
    // later write could own it as well, it waits for that write's own answer: the refusal of the
    // service, which by the order asked is the switching off's.
    life.MessageHeard(ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), true);
    if (alike) {
      EXPECT_TRUE(Told().empty()) << "held while the switching off's write may own it";
    } else {
      EXPECT_EQ(Told(), std::vector<std::string>{"Команда выполнена с опозданием: " + on});
    }
    life.MessageHeard(ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}));
    EXPECT_EQ(Told(), std::vector<std::string>{"Команда выполнена с опозданием: " + on});
  }
}

// The link ends (a stop, a lost adapter) while a command's exchange is still open: that command may
// have been carried out, and is told so; one whose exchange closed is told by its end, one never
// written as not carried out.
TEST_F(PressLifeTest, ACommandWhoseExchangeIsOpenAtTheLinksEndMayHaveBeenCarriedOut) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string open =
      "Связь остановлена, команда могла быть выполнена, проверьте результат: " + naming;
  struct Case {
    const char* name;
    bool written;
    bool replaced;
    bool exchangeOpen;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"pending, its exchange open", true, false, true, open},
      {"pending, its answer time run", true, false, false, "ЭБУ не ответил на команду: " + naming},
      {"pending, never written", false, false, false,
       "Команда не выполнена, связь остановлена: " + naming},
      {"replaced, its exchange open", true, true, true, open},
      {"replaced, its exchange over", true, true, false, "ЭБУ не ответил на команду: " + naming},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    session = Session{};
    PressLife ending{session, observer, clock};
    ending.Take(PressedFuelPumpOn(), false);
    const SpelledRequest write = PressWriteOf(*ending.Pending());
    if (c.written) ending.Written(write);
    if (c.replaced) ending.Replaced(&write);
    EXPECT_EQ(ending.IsOpenWrite(write), c.written);
    ending.EndAtLinkEnd(c.exchangeOpen ? &write : nullptr);
    EXPECT_EQ(Told(), std::vector<std::string>{c.told});
    EXPECT_EQ(ending.Pending(), nullptr);
    EXPECT_FALSE(ending.IsOpenWrite(write));
  }
}

// The adapter closes a command's exchange with a text of its own ("STOPPED") rather than the
// ECU's answer or its silence: the press ends told that it may have been carried out, and its
// answer, should it come, is told once; a replaced press whose exchange closes so is told alike.
// The chip's "NO DATA" after the watched write's echo tells that the ECU did not answer; an
// exchange without it keeps the press watched.
TEST_F(PressLifeTest, AnInterruptedExchangeIsToldThatTheCommandMayBeCarriedOut) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string interrupted = "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + naming;
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "pending");
    observer.refusals.clear();
    session = Session{};
    PressLife watching{session, observer, clock, [](std::uint64_t) { return false; }};
    watching.Take(PressedFuelPumpOn(), false);
    const SpelledRequest write = PressWriteOf(*watching.Pending());
    watching.Written(write, 4);
    if (replaced) {
      watching.Replaced(&write);
      watching.SettleReplaced(nullptr, ExchangeClose::Interrupted);
    } else {
      watching.EndClosedWithoutAnswer(ExchangeClose::Interrupted);
    }
    EXPECT_EQ(Told(), std::vector<std::string>{interrupted});
    EXPECT_TRUE(watching.Watches(4, 9));
    watching.WatchedExchangeCame(4, nullptr, ExchangeClose::Unknown);
    EXPECT_EQ(Told(), std::vector<std::string>{interrupted}) << "neither answer nor silence";
    watching.MessageHeard(ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}));
    EXPECT_EQ(Told(), (std::vector<std::string>{
                          interrupted, "Команда выполнена с опозданием: " + naming}));
    EXPECT_FALSE(watching.Watches(4, 9));
  }
  observer.refusals.clear();
  PressLife watching{session, observer, clock, [](std::uint64_t) { return false; }};
  watching.Take(PressedFuelPumpOn(), false);
  watching.Written(PressWriteOf(*watching.Pending()), 4);
  watching.EndClosedWithoutAnswer(ExchangeClose::Interrupted);
  watching.WatchedExchangeCame(4, nullptr, ExchangeClose::EcuSilent);
  EXPECT_EQ(Told(), (std::vector<std::string>{interrupted,
                                              "ЭБУ не ответил на команду: " + naming}));
}

// A press told that it may have been carried out, whose exchange the adapter closed without its
// answer ("STOPPED"), is told what the ECU did whenever the answer comes within the session (4, 8,
// 15 s, a minute later), a poll or a command of another service written meanwhile. A command of
// its service written after it changes nothing while the adapter still owes that write's exchange
// (it passes them on in order); once it has passed it on, a refusal of that service, or the same
// command's answer, may be the later one's: it is no longer paired with it, and goes to the later
// press.
TEST_F(PressLifeTest, AnInterruptedPressIsToldItsAnswerWheneverItComesUntilItsServiceIsWrittenAgain) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  const std::string interrupted =
      "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + naming;
  const std::string late = "Команда выполнена с опозданием: " + naming;
  const std::string refused = "ЭБУ отклонил команду: " + naming + ": условия не выполнены";
  const std::string fanRefused =
      "ЭБУ отклонил команду: Управление реле вентилятора (Включить устройство): условия не "
      "выполнены";
  struct Case {
    const char* name;
    std::uint32_t afterMs;
    std::optional<Bytes> laterCommand;  // a press written after it, pending when the answer comes
    bool laterPoll;                     // a poll written after it
    Bytes message;
    std::vector<std::string> toldAfter;
    bool laterOwed = false;  // the adapter still owes the later press's exchange
  };
  const Bytes carriedOut = {0x70, 0x09, 0x06, 0x01};
  const Bytes refusal = {0x7F, 0x30, 0x22};
  const std::vector<Case> cases = {
      {"carried out, 4 s later", 4000, std::nullopt, false, carriedOut, {late}},
      {"carried out, 8 s later", 8000, std::nullopt, false, carriedOut, {late}},
      {"refused, 15 s later", 15000, std::nullopt, false, refusal, {refused}},
      {"carried out, a minute later, polls between", 60000, std::nullopt, true, carriedOut, {late}},
      {"refused, 15 s later, a routine written between", 15000, Bytes{0x31, 0x01}, false, refusal,
       {refused}},
      {"refused, 8 s later, the fan written between", 8000, Bytes{0x30, 0x0A, 0x06, 0x01}, false,
       refusal, {fanRefused}},
      {"refused, 8 s later, the fan written between, its exchange owed", 8000,
       Bytes{0x30, 0x0A, 0x06, 0x01}, false, refusal, {refused}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    session = Session{};
    // Every exchange has come back but the later press's, where the case says so.
    PressLife watching{session, observer, clock,
                       [&c](std::uint64_t writeMark) { return c.laterOwed && writeMark == 6; }};
    watching.Take(PressedFuelPumpOn(), false);
    watching.Written(PressWriteOf(*watching.Pending()), 4);
    watching.EndClosedWithoutAnswer(ExchangeClose::Interrupted);
    ASSERT_EQ(Told(), std::vector<std::string>{interrupted});
    clock.AdvanceMs(c.afterMs / 2);
    if (c.laterPoll) watching.Written(PressLifeIdleRequest, 5);
    if (c.laterCommand) {
      PressedCommand later = PressedFuelPumpOn();
      later.request.bytes = *c.laterCommand;
      later.item = "Управление реле вентилятора";
      watching.Take(later, false);
      SpelledRequest write = PressWriteOf(*watching.Pending());
      write.bytes = *c.laterCommand;
      watching.Written(write, 6);
    }
    clock.AdvanceMs(c.afterMs - c.afterMs / 2);
    watching.MessageHeard(ReceivedAnswer(c.message));
    std::vector<std::string> told = {interrupted};
    told.insert(told.end(), c.toldAfter.begin(), c.toldAfter.end());
    EXPECT_EQ(Told(), told);
    watching.End(NotWrittenLinkStopped);
    watching.ForgetWatched();
  }
}

// A written press ends at its life mark, 5 s from the click, whether or not a write is due: told
// then, that it may be carried out while the adapter still owes its write's exchange, else by its
// known end. Its last write still in its answer time waits for that exchange; a replaced press's
// mark is its own click's.
TEST_F(PressLifeTest, AWrittenPressEndsAtItsLifeMark) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  struct Case {
    const char* name;
    bool owed;       // the adapter still owes the write's exchange
    bool inTime;     // the write is the request in flight, its answer time running
    bool replaced;   // a second click replaced it while its write was in flight
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"owed", true, false, false,
       {"Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming}},
      {"its silence known", false, false, false, {"ЭБУ не ответил на команду: " + naming}},
      {"its write in time", false, true, false, {}},
      {"replaced, owed", true, false, true,
       {"Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming}},
      {"replaced, its write in time", true, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.refusals.clear();
    session = Session{};
    PressLife watching{session, observer, clock,
                       [&c](std::uint64_t writeMark) { return c.owed && writeMark == 3; }};
    PressedCommand command = PressedFuelPumpOn();
    watching.Clicked(command);
    watching.Take(command, false);
    const SpelledRequest write = PressWriteOf(*watching.Pending());
    clock.AdvanceMs(200);
    watching.Written(write, 3);
    if (c.replaced) watching.Replaced(&write);
    const SpelledRequest* inTime = c.inTime ? &write : nullptr;
    ASSERT_EQ(watching.NextLifeMarkInMs(inTime), std::optional<std::uint32_t>(4800));
    clock.AdvanceMs(4799);
    watching.LifeMarksDue(inTime);
    EXPECT_TRUE(Told().empty()) << "before its mark";
    clock.AdvanceMs(1);
    watching.LifeMarksDue(inTime);
    EXPECT_EQ(Told(), c.told);
    if (c.inTime) {
      EXPECT_EQ(watching.NextLifeMarkInMs(inTime), std::nullopt) << "it waits for its exchange";
      EXPECT_EQ(watching.NextLifeMarkInMs(nullptr), std::optional<std::uint32_t>(0))
          << "due once the answer time is over";
    } else {
      EXPECT_EQ(watching.NextLifeMarkInMs(nullptr), std::nullopt) << "ended";
    }
    watching.End(NotWrittenLinkStopped);
    watching.SettleReplaced(nullptr);
  }
}

// A positive answer out of its place names the command told refused or unanswered whose request it
// carries back, where no other request still owed an answer reads alike: one written and not
// answered since, or another command told so. A request answered already, however alike, makes
// nothing ambiguous. The body unit's routines (31 10 ..., answered 71 10 and the unit's state) and
// type 100's relay (30 0A 06 01 and 00, answered 70 0A 06 and its state).
TEST_F(PressLifeTest, ALatePositiveNamesTheOneCommandStillOwedAnAnswer) {
  const Bytes door = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes closing = {0x31, 0x10, 0x14, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  const Bytes blockPoll = {0x21, 0x30};
  const Bytes fanOn = {0x30, 0x0A, 0x06, 0x01};
  const Bytes fanOff = {0x30, 0x0A, 0x06, 0x00};
  const Bytes unitsState = {0x71, 0x10, 0x00, 0x00, 0x01, 0x01};
  // A request written before the owed command's press: answered or not, written again after its
  // answer, or a press of its own told unanswered.
  struct Earlier {
    Bytes request;
    bool answered = true;
    bool writtenAgain = false;
    bool toldUnanswered = false;
  };
  struct Case {
    const char* name;
    Bytes owed;  // the command told refused (or unanswered)
    std::vector<Earlier> earlier;
    Bytes late;
    bool toldLate;
  };
  const std::vector<Case> cases = {
      {"another routine of the unit answered before", door, {{closing}}, unitsState, true},
      {"the sequence's routine polled and answered", door, {{routinePoll}}, unitsState, true},
      {"only requests of another service unanswered", door, {{blockPoll, false}}, unitsState,
       true},
      {"another routine written and not answered", door, {{closing, false}}, unitsState, false},
      {"the sequence's routine written and not answered", door, {{routinePoll, false}},
       unitsState, false},
      {"another routine answered, then written again", door, {{closing, true, true}}, unitsState,
       false},
      {"another routine's press told unanswered", door, {{closing, false, false, true}},
       unitsState, false},
      {"the answer of another local routine", door, {{closing}}, {0x71, 0x11, 0x00, 0x00},
       false},
      {"the relay's other key answered before", fanOff, {{fanOn}}, {0x70, 0x0A, 0x06, 0x01},
       true},
      {"the relay's other key written and not answered", fanOff, {{fanOn, false}},
       {0x70, 0x0A, 0x06, 0x01}, false},
  };
  const auto commandOf = [](const Bytes& request, const std::string& item) {
    PressedCommand command = PressedFuelPumpOn();
    command.request.bytes = request;
    command.item = item;
    return command;
  };
  const auto writeOf = [](const PressedCommand& command) {
    SpelledRequest write = PressWriteOf(command);
    write.bytes = command.request.bytes;
    return write;
  };
  const auto positive = [](const Bytes& request) {
    return ReceivedAnswer(testing::CommandAnswer(request[0] == 0x31 ? 140 : 100, request));
  };
  for (const bool refused : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (refused ? ", told refused" : ", told unanswered"));
      Session fresh;
      testing::RecordingObserver seen;
      PressLife owed{fresh, seen, clock};
      for (const Earlier& e : c.earlier) {
        const PressedCommand command = commandOf(e.request, "Другая команда");
        const SpelledRequest write = writeOf(command);
        if (e.toldUnanswered) owed.Take(command, false);
        owed.Written(write);
        if (e.answered) owed.Answered(write, positive(e.request), false);
        if (e.writtenAgain) owed.Written(write);
        if (e.toldUnanswered) {
          owed.Written(write);
          owed.TimedOut(&write);
          owed.TimedOut(&write);
        }
      }
      // The polls go on between.
      const SpelledRequest poll{"21 30", blockPoll, RequestPurpose::RowPoll, 0};
      owed.Written(poll);
      owed.Answered(poll, ReceivedAnswer(Bytes{0x61, 0x30, 0x00}), false);
      const PressedCommand command = commandOf(c.owed, "Команда");
      owed.Take(command, false);
      const SpelledRequest write = writeOf(command);
      owed.Written(write);
      if (refused) owed.Answered(write, ReceivedAnswer(Bytes{0x7F, c.owed[0], 0x22}), false);
      owed.Written(write);
      owed.TimedOut(&write);
      if (!refused) owed.TimedOut(&write);
      owed.Written(poll);
      owed.Answered(poll, ReceivedAnswer(Bytes{0x61, 0x30, 0x00}), false);
      owed.MessageHeard(ReceivedAnswer(c.late));
      std::vector<std::string> told;
      for (const auto& [purpose, text] : seen.refusals) {
        if (text.find("Команда (") != std::string::npos) told.push_back(text);
      }
      const std::string naming = "Команда (Включить устройство)";
      // (Met by silence at its write and at its repeat: the first write's answer may still come.)
      std::vector<std::string> expected = {
          refused ? "ЭБУ отклонил команду: " + naming + ": условия не выполнены"
                  : "ЭБУ не ответил на команду, команда могла быть выполнена, проверьте "
                    "результат: " + naming};
      if (c.toldLate) expected.push_back("Команда выполнена с опозданием: " + naming);
      EXPECT_EQ(told, expected);
    }
  }
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// A command told refused whose repeat the ECU carried out after all (slower than the answer
// time-out), or told unanswered: its positive answer, carrying back its identifier and option, is
// told once "Команда выполнена с опозданием"; a later refusal tells nothing new. A positive answer
// that carries back another written request and not the command in flight (the fan's, another
// identifier) is never taken for the command in flight. One that carries back the command in
// flight too (the pump switched off: the same identifier and option) may be either's while the
// switching on's write is owed before it: it is not taken for the command in flight. Read before
// the echo of the switching off's write, neither the refusal nor the positive can be that write's:
// the refusal goes to the switching on's earliest write owed, and a positive to the switching on.
TEST_F(PressLifeTest, ACommandToldRefusedOrUnansweredIsToldCarriedOutLateByItsOwnAnswer) {
  const std::string on = "Управление реле бензонасоса (Включить устройство)";
  for (const bool refused : {true, false}) {
    for (const bool alike : {false, true}) {
      SCOPED_TRACE(std::string(refused ? "told refused" : "told unanswered") +
                   (alike ? ", the pump switched off in flight" : ", the fan in flight"));
      observer.refusals.clear();
      life.ForgetWatched();
      life.Take(PressedFuelPumpOn(), false);
      const SpelledRequest write = PressWriteOf(*life.Pending());
      life.Written(write);
      if (refused) life.Answered(write, ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}), false);
      life.Written(write);
      life.TimedOut(&write);
      if (!refused) life.TimedOut(&write);
      ASSERT_EQ(Told(), std::vector<std::string>{
                            refused ? "ЭБУ отклонил команду: " + on + ": условия не выполнены"
                                    : "ЭБУ не ответил на команду, команда могла быть выполнена, "
                                      "проверьте результат: " + on});
      PressedCommand other = PressedFuelPumpOn();
      if (alike) {
        other.request.bytes = {0x30, 0x09, 0x06, 0x00};
        other.value = "Выключить устройство";
      } else {
        other.request.bytes = {0x30, 0x0A, 0x06, 0x00};
        other.item = "Управление реле вентилятора";
      }
      life.Take(other, false);
      SpelledRequest otherWrite = PressWriteOf(other);
      otherWrite.bytes = other.request.bytes;
      life.Written(otherWrite);
      EXPECT_TRUE(
          life.AnswersAnotherRequest(otherWrite, ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01})));
      EXPECT_EQ(life.AnswersAnotherRequest(
                    otherWrite, ReceivedAnswer(Bytes{0x70, other.request.bytes[1], 0x06, 0x00})),
                alike);
      life.MessageHeard(ReceivedAnswer(Bytes{0x7F, 0x30, 0x22}), false, &otherWrite);
      life.MessageHeard(ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), false, &otherWrite);
      life.MessageHeard(ReceivedAnswer(Bytes{0x70, 0x09, 0x06, 0x01}), false, &otherWrite);
      EXPECT_EQ(std::count(observer.refusals.begin(), observer.refusals.end(),
                           std::make_pair(RequestPurpose::Command,
                                          "Команда выполнена с опозданием: " + on)),
                1);
      EXPECT_NE(life.Pending(), nullptr) << "the command in flight waits for its own answer";
      life.End(NotWrittenReplaced);
    }
  }
}

}  // namespace
}  // namespace kovir
