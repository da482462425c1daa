#include "diagnostics/engine/answers_owed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/engine/exchange_log.h"
#include "testing/command_answers.h"
#include "testing/manual_clock.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ManualClock;

// The body unit 140: its door motor, the closing of all doors and the sequence's poll of its
// routine 10, whose positive answers all read 71 10 and the unit's state; a block poll of another
// service; the communication's start; type 100's injectors switched off and on.
const Bytes Door = {0x31, 0x10, 0x11, 0x00, 0x20};
const Bytes Closing = {0x31, 0x10, 0x14, 0x00, 0x20};
const Bytes RoutinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
const Bytes BlockPoll = {0x21, 0x30};
const Bytes Start = {0x81};
const Bytes InjectorsOff = {0x30, 0x01, 0x06, 0x00};
const Bytes InjectorsOn = {0x30, 0x01, 0x06, 0x01};

Bytes UnitsState() { return testing::CommandAnswer(140, Door); }

// How many answers the request is still owed, as the choice of whose a message is sees it (0:
// never written, or every write settled or past its time).
std::size_t Owed(const AnswersOwed& owed, const Bytes& request) {
  for (const OwedRequest& known : owed.Views()) {
    if (std::ranges::equal(known.bytes, request)) {
      return static_cast<std::size_t>(
          std::ranges::count_if(known.owed, [](const OwedWrite& write) { return write.owing; }));
    }
  }
  return 0;
}

// The requests owed as the choice of whose a message is sees them, but for `except`.
std::vector<OwedRequest> ViewsWithout(const AnswersOwed& owed, const Bytes& except) {
  std::vector<OwedRequest> views;
  for (const OwedRequest& request : owed.Views()) {
    if (!std::ranges::equal(request.bytes, except)) views.push_back(request);
  }
  return views;
}
// Whether a late positive of `except`'s could as well be the answer of another request owed.
bool OwedAlike(const AnswersOwed& owed, const Bytes& except, const ReceivedAnswer& answer,
               RoutineNaming naming = RoutineNaming::CatalogueForms) {
  return MayAnswerAnother({}, ViewsWithout(owed, except), answer, naming);
}
// Whether the answer, offered while the command `inFlight` is in flight, is another request's.
bool AnothersInACommandsTurn(const AnswersOwed& owed, const Bytes& inFlight,
                             const ReceivedAnswer& answer) {
  return AnswersAnotherRequest({}, owed.Views(), inFlight, true, false, answer,
                               RoutineNaming::CatalogueForms);
}

// One thing that happens to the session's requests: a write (of the screen's requests, or of a
// command of the user's), an answer taken for the request in flight (the one written last), or an
// answer out of its place paired with a request; an answer out of its place that no press took;
// an answer offered while a command is in flight (the request), settled as the engine does: the
// earliest write the order gives it to where that is another request's, else taken; time passing (the request's first byte: seconds). Each answer is a message of
// its own, but AlsoPaired: the message of the step before, paired with a request once more (the
// answer taken for a write whose press a click replaced, then that press's settling).
struct Step {
  enum class Kind {
    Write,
    Command,
    Take,
    TakeStart,
    Paired,
    AlsoPaired,
    Unpaired,
    EarlierWrites,
    Wait
  } kind;
  Bytes request;
  Bytes answer;  // for Take, Unpaired and EarlierWrites
};
Step Write(const Bytes& request) { return {Step::Kind::Write, request, {}}; }
Step Command(const Bytes& request) { return {Step::Kind::Command, request, {}}; }
Step Take(const Bytes& request, const Bytes& answer) { return {Step::Kind::Take, request, answer}; }
// The communication's start request in flight, its answer taken.
Step TakeStart(const Bytes& answer) { return {Step::Kind::TakeStart, Start, answer}; }
Step Paired(const Bytes& request) { return {Step::Kind::Paired, request, {}}; }
Step AlsoPaired(const Bytes& request) { return {Step::Kind::AlsoPaired, request, {}}; }
Step Unpaired(const Bytes& answer) { return {Step::Kind::Unpaired, {}, answer}; }
Step EarlierWrites(const Bytes& inFlight, const Bytes& answer) {
  return {Step::Kind::EarlierWrites, inFlight, answer};
}
Step WaitSeconds(std::uint8_t seconds) { return {Step::Kind::Wait, {seconds}, {}}; }

// The steps on a session's owed answers, on a manual clock.
void RunSteps(AnswersOwed& owed, ManualClock& clock, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.kind != Step::Kind::AlsoPaired) owed.NewAnswer();
    switch (step.kind) {
      case Step::Kind::Write:
      case Step::Kind::Command:
        owed.Written(step.request, step.kind == Step::Kind::Command);
        break;
      case Step::Kind::Take:
        owed.TakenFor(step.request, ReceivedAnswer(step.answer));
        break;
      case Step::Kind::TakeStart:
        owed.TakenFor(step.request, ReceivedAnswer(step.answer), true, true);
        break;
      case Step::Kind::Paired:
      case Step::Kind::AlsoPaired:
        owed.Settled(step.request);
        break;
      case Step::Kind::Unpaired:
        owed.HeardOutOfPlace(ReceivedAnswer(step.answer));
        break;
      case Step::Kind::EarlierWrites:
        if (AnothersInACommandsTurn(owed, step.request, ReceivedAnswer(step.answer))) {
          owed.SettleChosen(EarliestInTheOrder(owed.Views(), ReceivedAnswer(step.answer),
                                               RoutineNaming::CatalogueForms));
        } else {
          owed.TakenFor(step.request, ReceivedAnswer(step.answer));
        }
        break;
      case Step::Kind::Wait:
        clock.AdvanceMs(step.request.front() * 1000u);
        break;
    }
  }
}

// What each request is owed after the steps, and whether a late positive answer of the door's
// (71 10 and the unit's state) could as well be another request's still owed.
TEST(AnswersOwed, EachWriteIsOwedAnAnswerUntilAnAnswerItCanBeSettlesIt) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<Bytes, std::size_t>> owed;
    bool doorsAnswerReadsAlikeForAnother;
  };
  const Bytes blockAnswer = {0x61, 0x30, 0x00};
  const std::vector<Case> cases = {
      {"written and not answered", {Write(RoutinePoll)}, {{RoutinePoll, 1}}, true},
      {"written and answered", {Write(RoutinePoll), Take(RoutinePoll, UnitsState())},
       {{RoutinePoll, 0}}, false},
      {"written again after a silence and answered once: the other answer is still owed",
       {Write(RoutinePoll), Write(RoutinePoll), Take(RoutinePoll, UnitsState())},
       {{RoutinePoll, 1}}, true},
      {"written twice and answered twice",
       {Write(RoutinePoll), Write(RoutinePoll), Take(RoutinePoll, UnitsState()),
        Write(RoutinePoll), Take(RoutinePoll, UnitsState()), Paired(RoutinePoll)},
       {{RoutinePoll, 0}}, false},
      {"the answer of a request written after it, which cannot be its own, settles its writes",
       {Write(RoutinePoll), Write(RoutinePoll), Write(BlockPoll), Take(BlockPoll, blockAnswer)},
       {{RoutinePoll, 0}, {BlockPoll, 0}}, false},
      {"so does a refusal of another service",
       {Write(RoutinePoll), Write(BlockPoll), Take(BlockPoll, {0x7F, 0x21, 0x12})},
       {{RoutinePoll, 0}, {BlockPoll, 0}}, false},
      {"a refusal of the same service may be the earlier one's: it settles only its own write",
       {Write(RoutinePoll), Write(Door), Take(Door, {0x7F, 0x31, 0x22})},
       {{RoutinePoll, 1}, {Door, 0}}, true},
      {"an answer that reads alike for the earlier request leaves its writes owed",
       {Write(RoutinePoll), Write(Closing), Take(Closing, UnitsState())},
       {{RoutinePoll, 1}, {Closing, 0}}, true},
      {"a command's write is settled only by an answer that can be its own",
       {Command(Closing), Command(Closing), Write(BlockPoll), Take(BlockPoll, blockAnswer),
        Write(RoutinePoll), Take(RoutinePoll, UnitsState())},
       {{Closing, 2}, {BlockPoll, 0}, {RoutinePoll, 0}}, true},
      {"a command answered as often as written",
       {Command(Closing), Take(Closing, UnitsState()), Command(Closing), Write(BlockPoll),
        Paired(Closing)},
       {{Closing, 0}, {BlockPoll, 1}}, false},
      {"the same bytes written as a command and as a poll: the poll's write is settled in order",
       {Command(RoutinePoll), Write(RoutinePoll), Write(BlockPoll), Take(BlockPoll, blockAnswer)},
       {{RoutinePoll, 1}}, true},
      {"the start's late answer taken for a poll settles the start's write, not the poll's",
       {Write(Start), Write(RoutinePoll), Take(RoutinePoll, {0xC1, 0xEF, 0x8F})},
       {{Start, 0}, {RoutinePoll, 1}}, true},
      {"the start's own answer settles every write before it",
       {Write(RoutinePoll), Write(Start), Take(Start, {0xC1, 0xEF, 0x8F})},
       {{Start, 0}, {RoutinePoll, 0}}, false},
      {"an answer naming what no request owed is settles the write in flight",
       {Write({0x31, 0x01, 0xAA, 0xBB}), Take({0x31, 0x01, 0xAA, 0xBB}, {0x71, 0x05, 0x11})},
       {{{0x31, 0x01, 0xAA, 0xBB}, 0}}, false},
      {"the start's answer with no start owed settles nothing",
       {Write(RoutinePoll), Take(RoutinePoll, {0xC1, 0xEF, 0x8F})}, {{RoutinePoll, 1}}, true},
      {"an answer out of its place paired with a request settles one of its writes",
       {Write(RoutinePoll), Write(RoutinePoll), Paired(RoutinePoll)}, {{RoutinePoll, 1}}, true},
      {"one answer settles one write, however many ways it is paired",
       {Command(Door), Command(Door), Take(Door, UnitsState()), AlsoPaired(Door)}, {{Door, 1}},
       false},
      {"an answer taken for one request and paired with another settles the first alone",
       {Write(RoutinePoll), Command(Closing), Take(Closing, UnitsState()), AlsoPaired(RoutinePoll)},
       {{RoutinePoll, 1}, {Closing, 0}}, true},
      {"the door's own writes make nothing ambiguous for the door",
       {Write(Door), Write(Door)}, {{Door, 2}}, false},
      {"a request never written is owed nothing", {}, {{RoutinePoll, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswersOwed owed;
    ManualClock clock;
    RunSteps(owed, clock, c.steps);
    for (const auto& [request, count] : c.owed) {
      EXPECT_EQ(Owed(owed, request), count) << HexBytes(request);
    }
    EXPECT_EQ(OwedAlike(owed, Door, ReceivedAnswer(UnitsState())),
              c.doorsAnswerReadsAlikeForAnother);
    EXPECT_EQ(MayAnswerAnother({}, owed.Views(), ReceivedAnswer(UnitsState()),
                               RoutineNaming::CatalogueForms),
              c.doorsAnswerReadsAlikeForAnother || Owed(owed, Door) > 0);
  }
}

// The answers that cannot tell which of two requests they answer leave both owed; one that can be
// the answer of one request owed alone, or of an earlier write the ECU answers first, settles it;
// and no write is owed past the longest time the program takes an answer (35.5 s: 30 s of "response
// pending", the last wait 5.5 s). Whether the door motor's positive (71 10 and the unit's state),
// taken while the closing is in flight, is an earlier write's: the sequence's poll's.
TEST(AnswersOwed, AWriteIsSettledWhereTheAnswersTellItsOwnAndIsOwedNothingPastItsTime) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<Bytes, std::size_t>> owed;
    bool takenForTheClosingIsAnEarlierWrites;
    bool doorsAnswerReadsAlikeForAnother;
  };
  const Bytes refusal = {0x7F, 0x31, 0x22};
  const std::vector<Case> cases = {
      {"a command written twice, answered once in flight and once out of its place",
       {Command(Door), Command(Door), Take(Door, UnitsState()), Unpaired(UnitsState())},
       {{Door, 0}}, false, false},
      {"out of its place, an answer two requests owe alike settles the earlier write, the poll's",
       {Write(RoutinePoll), Command(Door), Unpaired(UnitsState())},
       {{RoutinePoll, 0}, {Door, 1}}, true, false},
      {"out of its place, a refusal settles the one write of its service owed",
       {Command(Door), Unpaired(refusal)}, {{Door, 0}}, false, false},
      {"a refusal offered while another command of its service is owed is that command's",
       {Command(Door), Command(Closing), EarlierWrites(Closing, refusal)},
       {{Door, 0}, {Closing, 1}}, false, true},
      {"a refusal offered while only a poll of its service is owed is the poll's",
       {Write(RoutinePoll), Command(Closing), EarlierWrites(Closing, refusal)},
       {{RoutinePoll, 0}, {Closing, 1}}, false, true},
      {"a refusal offered with nothing of its service owed before is the command's own",
       {Write(BlockPoll), Command(Closing), EarlierWrites(Closing, refusal)},
       {{BlockPoll, 0}, {Closing, 0}}, false, false},
      {"a missed poll whose next two writes were answered in place is no longer answered first",
       {Write(RoutinePoll), Write(RoutinePoll), Take(RoutinePoll, UnitsState()),
        Write(RoutinePoll), Take(RoutinePoll, UnitsState()), Command(Closing)},
       {{RoutinePoll, 1}, {Closing, 1}}, false, true},
      {"after one write answered in place it may still be: the answer taken may be the missed one's",
       {Write(RoutinePoll), Write(RoutinePoll), Take(RoutinePoll, UnitsState()), Command(Closing)},
       {{RoutinePoll, 1}, {Closing, 1}}, true, true},
      {"a refusal of another service settles the command in flight",
       {Command(Door), Command({0x30, 0x0A, 0x06, 0x01}),
        Take({0x30, 0x0A, 0x06, 0x01}, {0x7F, 0x30, 0x22})},
       {{Door, 1}, {{0x30, 0x0A, 0x06, 0x01}, 0}}, false, false},
      {"a slow poll owed when the closing is written: the positive taken then is the poll's",
       {Write(RoutinePoll), Command(Closing)}, {{RoutinePoll, 1}, {Closing, 1}}, true, true},
      {"which settles the poll's write, the closing still owed its own",
       {Write(RoutinePoll), Command(Closing), EarlierWrites(Closing, UnitsState())},
       {{RoutinePoll, 0}, {Closing, 1}}, false, true},
      {"an earlier command's write owed is answered first, as a poll's",
       {Command(Door), Command(Closing)}, {{Door, 1}, {Closing, 1}}, true, true},
      {"a poll answered before the closing is owed nothing",
       {Write(RoutinePoll), Take(RoutinePoll, UnitsState()), Command(Closing)},
       {{RoutinePoll, 0}, {Closing, 1}}, false, true},
      {"a write of the closing's own is the closing's",
       {Command(Closing), Command(Closing)}, {{Closing, 2}}, false, true},
      {"a command's write within 35 s of it is owed",
       {Command(Door), Command(Door), Take(Door, UnitsState()), WaitSeconds(35)}, {{Door, 1}},
       true, false},
      {"past 35.5 s it is owed nothing, and the answers alike name the closing alone",
       {Command(Door), Command(Door), Take(Door, UnitsState()), WaitSeconds(36),
        Command(Closing)},
       {{Door, 0}, {Closing, 1}}, false, true},
      {"a poll's write past its time is not answered first",
       {Write(RoutinePoll), WaitSeconds(36), Command(Closing)}, {{RoutinePoll, 0}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    AnswersOwed timed(nullptr, &clock);
    RunSteps(timed, clock, c.steps);
    for (const auto& [request, count] : c.owed) {
      EXPECT_EQ(Owed(timed, request), count) << HexBytes(request);
    }
    EXPECT_EQ(AnothersInACommandsTurn(timed, Closing, ReceivedAnswer(UnitsState())),
              c.takenForTheClosingIsAnEarlierWrites);
    EXPECT_EQ(OwedAlike(timed, Door, ReceivedAnswer(UnitsState())),
              c.doorsAnswerReadsAlikeForAnother);
  }
  // Without a clock nothing is past its time.
  ManualClock clock;
  AnswersOwed untimed;
  RunSteps(untimed, clock, {Command(Door), WaitSeconds(60)});
  EXPECT_EQ(Owed(untimed, Door), 1u);
  // A write the adapter still holds has not reached the ECU: its time has not begun.
  bool held = true;
  AnswersOwed owedByTheAdapter([&](std::uint64_t mark) { return mark == 3 && held; }, &clock);
  owedByTheAdapter.Written(Door, true, 3);
  clock.AdvanceMs(60000);
  EXPECT_EQ(Owed(owedByTheAdapter, Door), 1u);
  held = false;
  EXPECT_EQ(Owed(owedByTheAdapter, Door), 0u);
}

// A command's write left unanswered makes a refusal of its service ambiguous only while the ECU
// may still answer it by the order asked: any answer written after it and taken in its own place
// (a poll's, the communication's start) passes it, since the ECU never answers a later write before
// an earlier one; so the closing's refusal is then the closing's own.
TEST(AnswersOwed, ACommandsWriteIsPassedByAnyLaterAnswerTakenInItsPlace) {
  const Bytes refusal = {0x7F, 0x31, 0x22};
  const Bytes blockAnswer = {0x61, 0x30, 0x00};
  const Bytes startAnswer = {0xC1, 0xEF, 0x8F};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool closingsRefusalMayBeTheDoors;
  };
  const std::vector<Case> cases = {
      {"nothing between the door and the closing", {Command(Door), Command(Closing)}, true},
      {"one poll answered in its place after the door",
       {Command(Door), Write(BlockPoll), Take(BlockPoll, blockAnswer), Command(Closing)}, false},
      {"a poll written after the door, not answered",
       {Command(Door), Write(BlockPoll), Command(Closing)}, true},
      {"two polls answered in a row in their place after the door",
       {Command(Door), Write(BlockPoll), Take(BlockPoll, blockAnswer), Write(BlockPoll),
        Take(BlockPoll, blockAnswer), Command(Closing)},
       false},
      {"two in a row, the first before the door: the second passes it",
       {Write(BlockPoll), Take(BlockPoll, blockAnswer), Command(Door), Write(BlockPoll),
        Take(BlockPoll, blockAnswer), Command(Closing)},
       false},
      {"a poll answered in its place before the door only",
       {Write(BlockPoll), Take(BlockPoll, blockAnswer), Command(Door), Command(Closing)}, true},
      {"two polls with a missed one between them",
       {Command(Door), Write(BlockPoll), Take(BlockPoll, blockAnswer), Write(BlockPoll),
        Write(BlockPoll), Take(BlockPoll, blockAnswer), Command(Closing)},
       false},
      {"the start answered after the door",
       {Command(Door), Write(Start), TakeStart(startAnswer), Command(Closing)}, false},
      {"the start answered before the door",
       {Write(Start), TakeStart(startAnswer), Command(Door), Command(Closing)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    AnswersOwed owed(nullptr, &clock);
    RunSteps(owed, clock, c.steps);
    EXPECT_EQ(Owed(owed, Door), 1u) << "still owed alike";
    EXPECT_EQ(AnothersInACommandsTurn(owed, Closing, ReceivedAnswer(refusal)),
              c.closingsRefusalMayBeTheDoors);
  }
}

// A control's positive answer carries back its identifier and option, not the value written: the
// injectors switched on twice and answered once still owe an answer that reads as the switching
// off's; answered twice, they owe none.
TEST(AnswersOwed, AControlsOtherValueReadsAlikeWhileItIsOwed) {
  const ReceivedAnswer switchedOn(testing::CommandAnswer(100, InjectorsOn));
  AnswersOwed owed;
  owed.Written(InjectorsOn, true);
  owed.Written(InjectorsOn, true);
  owed.TakenFor(InjectorsOn, switchedOn);
  EXPECT_EQ(Owed(owed, InjectorsOn), 1u);
  EXPECT_TRUE(OwedAlike(owed, InjectorsOff, switchedOn));
  owed.NewAnswer();  // the second answer, out of its place
  owed.Settled(InjectorsOn, &switchedOn);
  EXPECT_FALSE(OwedAlike(owed, InjectorsOff, switchedOn));
  // Written, though, it is one the late answer could carry back: a command of another request in
  // flight is never carried out by it; the injectors' own is.
  EXPECT_TRUE(AnothersInACommandsTurn(owed, Door, switchedOn));
  EXPECT_FALSE(AnothersInACommandsTurn(owed, InjectorsOn, switchedOn));
}

// An ELM327 that held a write has not passed it to the ECU: an answer taken after it, of a request
// written later, does not settle it; once the adapter has given its exchange back, it does.
TEST(AnswersOwed, AWriteTheAdapterStillHoldsIsNotSettledByTheOrderOfTheLine) {
  bool held = true;
  AnswersOwed owed([&](std::uint64_t mark) { return mark == 7 && held; });
  owed.Written(RoutinePoll, false, 7);
  owed.Written(BlockPoll, false, 8);
  owed.TakenFor(BlockPoll, ReceivedAnswer(Bytes{0x61, 0x30, 0x00}));
  EXPECT_EQ(Owed(owed, RoutinePoll), 1u);
  EXPECT_EQ(Owed(owed, BlockPoll), 0u);
  held = false;
  owed.Written(BlockPoll, false, 9);
  owed.TakenFor(BlockPoll, ReceivedAnswer(Bytes{0x61, 0x30, 0x00}));
  EXPECT_EQ(Owed(owed, RoutinePoll), 0u);
}

// Through an ELM327 the chip's exchange says whose a line is: a poll's write whose exchange the
// chip closed ("NO DATA", or its answer) is no earlier write that the command's positive answers
// by the line's order; while the chip still owes it, it is not either (it may not have reached the
// ECU); a link that marks no write leaves it to the line's order.
TEST(AnswersOwed, AWriteWhoseExchangeTheAdapterClosedIsAnsweredFirstByNoLaterLine) {
  enum class Exchange { Closed, Owed, Unmarked };
  for (const Exchange exchange : {Exchange::Closed, Exchange::Owed, Exchange::Unmarked}) {
    SCOPED_TRACE(exchange == Exchange::Closed ? "closed"
                 : exchange == Exchange::Owed ? "owed"
                                              : "unmarked");
    AnswersOwed owed([&](std::uint64_t mark) { return mark == 5 && exchange == Exchange::Owed; });
    const std::uint64_t mark = exchange == Exchange::Unmarked ? 0 : 5;
    owed.Written(RoutinePoll, false, mark);
    owed.Written(Closing, true, mark == 0 ? 0 : 6);
    const bool polls = exchange == Exchange::Unmarked;
    EXPECT_EQ(AnothersInACommandsTurn(owed, Closing, ReceivedAnswer(UnitsState())), polls);
    // The poll's write settled where it is the poll's; else it is the closing's own.
    ManualClock clock;
    RunSteps(owed, clock, {EarlierWrites(Closing, UnitsState())});
    EXPECT_EQ(Owed(owed, RoutinePoll), polls ? 0u : 1u);
    EXPECT_EQ(Owed(owed, Closing), polls ? 1u : 0u);
  }
}

// A user-defined ECU names its routines by their local identifier alone: 71 01 and a report
// carries back 31 01 AA BB; the catalogue's identifier form would want 71 01 AA BB.
TEST(AnswersOwed, ARoutineIsPairedAsTheSessionsEcuNamesIt) {
  const Bytes routine = {0x31, 0x01, 0xAA, 0xBB};
  const ReceivedAnswer report(Bytes{0x71, 0x01, 0x55, 0x66});
  for (const RoutineNaming naming :
       {RoutineNaming::LocalIdentifier, RoutineNaming::CatalogueForms}) {
    const bool local = naming == RoutineNaming::LocalIdentifier;
    SCOPED_TRACE(local ? "by local identifier" : "the catalogue's forms");
    AnswersOwed owed;
    owed.SetRoutineNaming(naming);
    owed.Written(routine, false);
    EXPECT_EQ(MayAnswerAnother({}, owed.Views(), report, naming), local);
    EXPECT_EQ(OwedAlike(owed, Bytes{0x31, 0x01, 0xCC, 0xDD}, report, naming), local);
    // Taken for it, the report is its answer by local identifier, or one naming something else.
    owed.Written(routine, false);
    owed.TakenFor(routine, report);
    EXPECT_EQ(Owed(owed, routine), 1u);
  }
}

// The requests written least recently are forgotten first, however many were written; a poll
// written again stands among the last.
TEST(AnswersOwed, RemembersTheRequestsWrittenMostRecently) {
  AnswersOwed owed;
  owed.Written(RoutinePoll, false);
  for (std::size_t k = 0; k + 1 < AnswersOwed::MostRemembered; ++k) {
    owed.Written(Bytes{0x21, static_cast<std::uint8_t>(k)}, false);
  }
  owed.Written(RoutinePoll, false);
  owed.Written(Door, true);
  EXPECT_EQ(Owed(owed, RoutinePoll), 2u);
  EXPECT_EQ(Owed(owed, Bytes{0x21, 0x00}), 0u) << "written first of all, forgotten";
  EXPECT_EQ(Owed(owed, Bytes{0x21, 0x01}), 1u);
  owed.Clear();
  EXPECT_EQ(Owed(owed, RoutinePoll), 0u);
}

}  // namespace
}  // namespace kovir
