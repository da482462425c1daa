/*
 * Checks which owed write a received diagnostic message settles, which press it names, and when it
 * belongs to a request other than the one in flight. The cases are tables. Small builders make
 * writes with an order number and flags, Seen turns the rows that own the bytes into the views the
 * engine's functions take, and a loop compares the result with the expected one. The expected
 * values are indices into the same row's lists, so reordering a row's requests, writes or presses
 * changes what it expects. Since the views borrow from the rows, a row must outlive the call that
 * reads it.
 */
#include "diagnostics/engine/whose_answer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/command_answers.h"

namespace kovir::whose_answer_cases {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The body unit 140: the driver's door motor, the rear door's, the right turn signal and the
// sequence's poll of routine 10, whose positive answers all read 71 10 and the unit's state; a
// block poll of another service; the communication's start.
const Bytes Door = {0x31, 0x10, 0x11, 0x00, 0x20};
// Differs from Door in its third byte only. A positive carries back 71 10 and not that byte, so it
// fits both doors, the signal and the routine poll, and only the order of the writes can tell them
// apart.
const Bytes RearDoor = {0x31, 0x10, 0x18, 0x00, 0x20};
const Bytes Signal = {0x31, 0x10, 0x40, 0x00, 0x20};
const Bytes RoutinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
// Its service is 21, so a positive starts with 61 (21 plus 40 hex) and repeats the 30. Neither its
// positive nor its refusal can be mistaken for one of the 31 10 requests, which makes it the
// contrast in many rows.
const Bytes BlockPoll = {0x21, 0x30};
const Bytes FanOn = {0x30, 0x0A, 0x06, 0x01};  // type 100's fan, a control
const Bytes Start = {0x81};
// Built from Door while the namespace's objects are initialised, which runs from top to bottom
// within one source file. Door must therefore stay declared above it.
const Bytes UnitsState = testing::CommandAnswer(140, Door);
// A negative answer names the refused service (31) and a reason, but not the routine. It fits both
// doors, the signal and the routine poll alike, even less precisely than a positive does.
const Bytes Refusal = {0x7F, 0x31, 0x22};
const Bytes BlockAnswer = {0x61, 0x30, 0x00};
// C1 is the start's 81 plus 40 hex, so among the requests here it fits Start alone, whatever else
// is owed.
const Bytes StartAnswer = {0xC1, 0xEF, 0x8F};
// Refuses service 21, so a door's or the signal's write owed beside it is no candidate. Only the
// block poll's writes are.
const Bytes BlockRefusal = {0x7F, 0x21, 0x22};

// A write of the screen's requests or of a command, in the session's order; as the adapter holds
// it, or closed its exchange, or past the time its answer can come.
OwedWrite Poll(std::uint64_t order) { return {.order = order}; }
// The number gives the write's place in time and the smaller one was written earlier. It is
// independent of where the write stands in a row, and some rows list a later write first on
// purpose.
OwedWrite Command(std::uint64_t order) { return {.order = order, .command = true}; }
// The write is taken by value, so the wrapper changes its own copy and can be put around a builder
// inside a table, as in Held(Poll(1)). The order number and the other flags come through
// unchanged.
OwedWrite Held(OwedWrite write) {
  write.heldByTheAdapter = true;
  return write;
}
// Stands for an exchange that has ended on the adapter, such as an ELM327's after NO DATA. The
// rows expect such a write to lose its claim: with Closed(Poll(1)) and Command(2) owed, a positive
// that fits both goes to the command.
OwedWrite Closed(OwedWrite write) {
  write.exchangeClosed = true;
  return write;
}
// Clears a flag where its neighbours set one. The write stays in its list, so the indices of the
// writes and requests around it do not shift, unlike in a row that leaves the write out.
OwedWrite PastItsTime(OwedWrite write) {
  write.owing = false;
  return write;
}
// Weaker than PastItsTime. A passed write is no longer taken as the one answered first, yet it can
// still own a message that has already come: LaterWritesThatMayOwn is expected to count
// Passed(Command(2)) and not PastItsTime(Command(2)).
OwedWrite Passed(OwedWrite write) {
  write.passed = true;
  return write;
}

// Owns the bytes and writes that an OwedRequest merely refers to. An empty list of writes means
// the request is known but owed nothing. It still takes up a place, so in the row with an empty
// BlockPoll first, the routine poll's write is {1, 0} and not {0, 0}.
struct Owed {
  Bytes bytes;
  std::vector<OwedWrite> writes;  // oldest first
};

// The requests as the part sees them (they point into `owed`, which outlives them).
std::vector<OwedRequest> Seen(const std::vector<Owed>& owed) {
  // Keep the argument in a named variable when the result is stored. A braced list passed directly
  // would be destroyed at the end of the statement and leave the views pointing at nothing. That
  // is why the tests below name their owedRequests.
  std::vector<OwedRequest> requests;
  for (const Owed& request : owed) requests.push_back({request.bytes, request.writes});
  return requests;
}

// How a message stands to the writes: as WhoseAnswer is asked, or offered while the command
// `request` is in flight, in its place, where the engine takes it as that command's own answer
// unless it is another request's (then the write the order gives it to is settled).
enum class Stand { TakenForTheRequestInFlight, PairedWithARequest, TakenByNoPress, InACommandsTurn };

// Three stands go straight to WhoseAnswer, while a message in a command's turn takes two steps.
// With Poll(1) of the routine and the signal's Command(2) owed, UnitsState is another request's,
// so WhatAMessageTells settles {0, 0}. With the poll's exchange closed it is the command's own,
// and WhoseAnswer settles {1, 0}.
std::optional<SettledWrite> SettledBy(std::span<const OwedRequest> requests, Stand stand,
                                      const Bytes& request, const ReceivedAnswer& answer) {
  // The same naming goes to each function called below. Asking whose the answer is under one rule
  // and settling it under another could give two verdicts on one message.
  constexpr RoutineNaming naming = RoutineNaming::CatalogueForms;
  switch (stand) {
    case Stand::TakenForTheRequestInFlight:
      return WhoseAnswer(requests, {&answer, MessageStand::TakenForTheRequestInFlight, request},
                         naming);
    case Stand::PairedWithARequest:
      return WhoseAnswer(requests, {&answer, MessageStand::PairedWithARequest, request}, naming);
    // The rows with this stand pass an empty request, as there is none to prefer. The verdict then
    // rests on the message and the owed writes alone.
    case Stand::TakenByNoPress:
      return WhoseAnswer(requests, {&answer, MessageStand::TakenByNoPress, request}, naming);
    case Stand::InACommandsTurn:
      // No presses are passed here, so the decision comes from the owed writes and their order.
      // Rows that depend on how a press stands belong to the later tests.
      if (!AnswersAnotherRequest({}, requests, request, true, false, answer, naming)) {
        return WhoseAnswer(requests, {&answer, MessageStand::TakenForTheRequestInFlight, request},
                           naming);
      }
      // Reached only when the answer is another request's. The message is still described as
      // having come in the command's place, because that place is what puts the command among the
      // possible owners.
      MessageOutOfPlace message;
      // Kept as a pointer, so the caller's answer has to stay alive until WhatAMessageTells
      // returns.
      message.answer = &answer;
      message.inFlight = request;
      message.commandInFlight = true;
      message.inFlightsPlace = true;
      return WhatAMessageTells({}, requests, message, naming).settles;
  }
  // Each stand returns inside the switch. This line only gives the function a value on the path
  // the compiler cannot rule out, an enum value outside the four.
  return std::nullopt;
}

// Each case of the family of answers that read alike for several writes, on the adapter where it
// comes: the writes still owed, the message and how it stands to them, and the one write it
// settles (its request's place in the list, and which of that request's writes), or none.
TEST(WhoseAnswer, AMessageSettlesTheOneWriteItsPlaceOnTheLineGivesIt) {
  struct Case {
    const char* adapter;
    const char* name;
    // The order numbers decide who is earliest, not the place in this list. In the row with
    // Poll(3), Poll(1) and Command(4), listed in that sequence, the expected write is {1, 0}, the
    // one numbered 1.
    std::vector<Owed> owed;
    Stand stand;
    Bytes request;  // the request in flight, or the press's paired with
    Bytes answer;
    // An empty value is a real expectation: the message must settle nothing, as for a response
    // pending or a positive that fits no owed request.
    std::optional<SettledWrite> settles;
  };
  using enum Stand;
  // Many rows differ from a neighbour in one flag. The routine's Poll(1) before the signal's
  // Command(2) expects {0, 0} for UnitsState in the command's turn. Held, Closed or PastItsTime
  // around that poll moves the answer to {1, 0}. The stand matters as well: for the door written
  // as 1 and 2, the same positive settles {0, 1} when taken in flight and {0, 0} when paired with
  // the press. A new row is easiest to trust beside the one it varies.
  const std::vector<Case> cases = {
      {"K-line", "a poll written twice, its first answer late: taken for the repeat, its own",
       {{RoutinePoll, {Poll(1), Poll(2)}}}, TakenForTheRequestInFlight, RoutinePoll, UnitsState,
       SettledWrite{0, 1}},
      {"K-line", "a poll written twice, its second answer out of its place: the write left",
       {{RoutinePoll, {Poll(1)}}}, TakenByNoPress, {}, UnitsState, SettledWrite{0, 0}},
      {"PLN", "a refusal late for the next door, which is in flight: the earlier door's",
       {{Door, {Command(1)}}, {RearDoor, {Command(2)}}}, InACommandsTurn, RearDoor, Refusal,
       SettledWrite{0, 0}},
      {"PLN", "a refusal with only a poll of its service owed before the command: the poll's",
       {{RoutinePoll, {Poll(1)}}, {RearDoor, {Command(2)}}}, InACommandsTurn, RearDoor, Refusal,
       SettledWrite{0, 0}},
      {"PLN", "a refusal with nothing of its service owed before the command: its own",
       {{BlockPoll, {Poll(1)}}, {RearDoor, {Command(2)}}}, InACommandsTurn, RearDoor, Refusal,
       SettledWrite{1, 0}},
      {"K-line", "a command written twice, answered in flight: its repeat",
       {{Door, {Command(1), Command(2)}}}, TakenForTheRequestInFlight, Door, UnitsState,
       SettledWrite{0, 1}},
      {"K-line", "a command written twice, its press paired with a late answer: its first write",
       {{Door, {Command(1), Command(2)}}}, PairedWithARequest, Door, UnitsState,
       SettledWrite{0, 0}},
      {"PLN", "a slow poll answered in the slot of the command written after it: the poll's",
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal, UnitsState,
       SettledWrite{0, 0}},
      {"K-line", "a missed poll, the command in its slot: the answers cannot tell, the poll's",
       {{BlockPoll, {}}, {RoutinePoll, {Poll(2)}}, {Signal, {Command(3)}}}, InACommandsTurn,
       Signal, UnitsState, SettledWrite{1, 0}},
      {"ELM327", "a missed poll closed with NO DATA, the command in its own exchange: its own",
       {{RoutinePoll, {Closed(Poll(1))}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal,
       UnitsState, SettledWrite{1, 0}},
      {"ELM327", "a poll the chip still holds is not at the ECU: never answered first",
       {{RoutinePoll, {Held(Poll(1))}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal,
       UnitsState, SettledWrite{1, 0}},
      {"K-line", "an earlier command's write is answered first, as a poll's",
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal, UnitsState,
       SettledWrite{0, 0}},
      {"K-line", "a missed poll a later message has passed is answered first by no message",
       {{RoutinePoll, {Passed(Poll(1))}}, {Door, {Command(3)}}}, InACommandsTurn, Door,
       UnitsState, SettledWrite{1, 0}},
      {"ELM327", "a refusal with the other door's exchange closed is the one in flight's",
       {{Door, {Closed(Command(1))}}, {RearDoor, {Command(2)}}}, TakenForTheRequestInFlight,
       RearDoor, Refusal, SettledWrite{1, 0}},
      {"K-line", "a poll past the time its answer can come is answered first by no message",
       {{RoutinePoll, {PastItsTime(Poll(1))}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal,
       UnitsState, SettledWrite{1, 0}},
      {"PLN", "a block poll's refusal no press took: the earliest write of its service",
       {{BlockPoll, {Poll(1), Poll(3)}}, {Door, {Command(2)}}}, TakenByNoPress, {}, BlockRefusal,
       SettledWrite{0, 0}},
      {"K-line", "a refusal no press took: the earliest write of its service, the poll's first",
       {{RoutinePoll, {Poll(1)}}, {Door, {Command(2)}}}, TakenByNoPress, {}, Refusal,
       SettledWrite{0, 0}},
      {"K-line", "a refusal no press took, the command of its service passed: the poll's",
       {{Door, {Passed(Command(1))}}, {RoutinePoll, {Poll(2)}}}, TakenByNoPress, {}, Refusal,
       SettledWrite{1, 0}},
      {"PLN", "a response pending no press took settles nothing", {{BlockPoll, {Poll(1)}}},
       TakenByNoPress, {}, Bytes{0x7F, 0x21, 0x78}, std::nullopt},
      {"K-line", "a refusal, the other door's write passed by polls in step: the one in flight's",
       {{Door, {Passed(Command(1))}}, {RearDoor, {Command(2)}}}, TakenForTheRequestInFlight,
       RearDoor, Refusal, SettledWrite{1, 0}},
      {"K-line", "of two polls owed, the one written first is answered first",
       {{RoutinePoll, {Poll(3)}},
        {{0x31, 0x10, 0x01, 0x00, 0x00}, {Poll(1)}},
        {Signal, {Command(4)}}},
       InACommandsTurn, Signal, UnitsState, SettledWrite{1, 0}},
      {"K-line", "a refusal in a command's turn: the earliest write of its service, the poll's",
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal, Refusal,
       SettledWrite{0, 0}},
      {"PLN", "a replaced press's write in flight answered: that write alone",
       {{Door, {Command(1)}}, {RearDoor, {Command(2), Command(3)}}}, TakenForTheRequestInFlight,
       RearDoor, UnitsState, SettledWrite{1, 1}},
      {"PLN", "offered in its turn, alike for an earlier door still owed: the door's",
       {{Door, {Command(1)}}, {RearDoor, {Command(2), Command(3)}}}, InACommandsTurn, RearDoor,
       UnitsState, SettledWrite{0, 0}},
      {"ELM327", "a late line behind an answer, one request owed that it carries back",
       {{BlockPoll, {Poll(2)}}, {Door, {Command(1)}}}, TakenByNoPress, {}, UnitsState,
       SettledWrite{1, 0}},
      {"K-line", "a late frame in front of a write's echo, no request owed that it carries back",
       {{BlockPoll, {Poll(2)}}}, TakenByNoPress, {}, UnitsState, std::nullopt},
      {"K-line", "two requests owed alike: the earlier write's by the order asked",
       {{RoutinePoll, {Poll(1)}}, {Door, {Command(2)}}}, TakenByNoPress, {}, UnitsState,
       SettledWrite{0, 0}},
      {"PLN", "a refusal out of its place no press took, the door's write alone of its service",
       {{Door, {Command(1)}}}, TakenByNoPress, {}, Refusal, SettledWrite{0, 0}},
      {"K-line", "two commands owed alike, the earlier passed: the later's",
       {{Door, {Passed(Command(1))}}, {Signal, {Command(2)}}}, TakenByNoPress, {}, UnitsState,
       SettledWrite{1, 0}},
      {"K-line", "every write alike passed, two requests owed: neither",
       {{Door, {Passed(Command(1))}}, {Signal, {Passed(Command(2))}}}, TakenByNoPress, {},
       UnitsState, std::nullopt},
      {"K-line", "the start's late answer taken for a poll: the start's write",
       {{Start, {Poll(1)}}, {RoutinePoll, {Poll(2)}}}, TakenForTheRequestInFlight, RoutinePoll,
       StartAnswer, SettledWrite{0, 0}},
      {"K-line", "the start's answer with no start owed settles nothing",
       {{RoutinePoll, {Poll(1)}}}, TakenForTheRequestInFlight, RoutinePoll, StartAnswer,
       std::nullopt},
      {"K-line", "a user ECU's row answered naming what no request owed can: the row's write",
       {{{0x31, 0x01, 0xAA, 0xBB}, {Poll(1)}}}, TakenForTheRequestInFlight,
       {0x31, 0x01, 0xAA, 0xBB}, {0x71, 0x05, 0x11}, SettledWrite{0, 0}},
      {"K-line", "a block answered in flight: its own, whatever else is owed",
       {{RoutinePoll, {Poll(1)}}, {BlockPoll, {Poll(2)}}}, TakenForTheRequestInFlight, BlockPoll,
       BlockAnswer, SettledWrite{1, 0}},
      {"K-line", "a request all of whose writes are settled is owed nothing",
       {{Door, {}}}, PairedWithARequest, Door, UnitsState, std::nullopt},
  };
  // The check in the loop is an EXPECT, so a failing row does not stop the ones after it, and one
  // run shows the full set of failures.
  for (const Case& c : cases) {
    // The rows share one check on one line, so the adapter and name in this trace are what
    // identify the failing row. Keep the pair distinct within a table.
    SCOPED_TRACE(std::string(c.adapter) + ", " + c.name);
    const std::vector<OwedRequest> requests = Seen(c.owed);
    // Needs a name and a life as long as the call, because SettledBy hands on its address.
    const ReceivedAnswer answer(c.answer);
    EXPECT_EQ(SettledBy(requests, c.stand, c.request, answer), c.settles);
  }
}

// The line's order: an answer taken for the request written last leaves owed nothing the writes
// of the screen's requests it cannot be the answer of, and keeps those it may answer, the
// commands' (passed, for the exception) and those an ELM327 still holds.
TEST(WhoseAnswer, TheAnswerOfTheRequestWrittenLastSettlesTheScreensWritesBeforeItByTheLinesOrder) {
  // Here the request written last is fixed as BlockPoll, and each row gives one write made before
  // it. The expected value says whether the answer taken for BlockPoll also clears that earlier
  // write.
  struct Case {
    const char* name;
    Bytes earlier;
    OwedWrite write;
    Bytes answer;
    bool settled;
  };
  // The first row is the plain case: 61 30 cannot answer 31 10, so the poll's missed write is
  // dropped. In the last row 7F 21 names only the service, so the earlier 21 35 may be the one
  // refused and its write stays owed.
  const std::vector<Case> cases = {
      {"a poll of another service", RoutinePoll, Poll(1), BlockAnswer, true},
      {"a command's write", Door, Command(1), BlockAnswer, false},
      {"a write the adapter holds", RoutinePoll, Held(Poll(1)), BlockAnswer, false},
      {"the request asked itself", BlockPoll, Poll(1), BlockAnswer, false},
      {"a poll of the refused service", {0x21, 0x35}, Poll(1), {0x7F, 0x21, 0x12}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two questions have to agree: whether the bytes rule the earlier request out, and whether
    // this write obeys the line's order at all. The held poll has the bytes and answer of the
    // first row, so there the second question must say no. The row asking BlockPoll itself has the
    // first row's write, so there the first question must.
    EXPECT_EQ(LinesOrderSettles(BlockPoll, c.earlier, ReceivedAnswer(c.answer),
                                RoutineNaming::CatalogueForms) &&
                  LinesOrderHolds(c.write),
              c.settled);
  }
}

// (A press's request is seen, not kept: it must outlive the press, so no temporary is taken.)
OpenPress Press(const Bytes& request, PressStanding standing, std::size_t writes = 1,
                bool writeInFlight = false) {
  // Sets firstOrder nowhere, so use PressFrom where two presses of the same bytes have to be told
  // apart. The press is never past its time in these cases.
  return {.request = request, .standing = standing, .writes = writes,
          .writeInFlight = writeInFlight, .pastItsTime = false};
}
// A temporary would bind to the const reference above and be gone before the press is read. For a
// temporary this overload is the better match, and being deleted it turns the mistake into a
// compile error.
OpenPress Press(Bytes&& request, PressStanding standing, std::size_t writes = 1,
                bool writeInFlight = false) = delete;
// The same, its first write at that place in the order asked.
OpenPress PressFrom(std::uint64_t firstOrder, const Bytes& request, PressStanding standing,
                    bool writeInFlight = false) {
  // The order number ties a press to its own write when the bytes cannot. With the door pressed at
  // 1 and at 4 and only Command(4) still owed, the positive names press 1 of the list, the later
  // one.
  OpenPress pressed = Press(request, standing, 1, writeInFlight);
  pressed.firstOrder = firstOrder;
  return pressed;
}

// What a message out of its place tells of the presses, case by case of the same family, on the
// adapter where it comes: an earlier write's answer in a command's turn, the press it names, and
// the presses whose own positive it may be.
TEST(WhoseAnswer, AMessageOutOfItsPlaceNamesThePressItAnswersAloneAndNoOther) {
  using enum PressStanding;
  // Three results are expected separately, because a message may settle a write without naming a
  // press, or name a press although no write is settled.
  struct Case {
    const char* adapter;
    const char* name;
    std::vector<OpenPress> presses;
    std::vector<Owed> owed;
    Bytes answer;
    Bytes inFlight;  // a command of the user's where a press's write is in flight
    bool inFlightsPlace;
    std::optional<SettledWrite> settles;
    // An index into presses, not into owed. The two lists need not line up: in the row with the
    // door and the fan pressed, only a block poll is owed and press 0 is still named.
    std::optional<std::size_t> named;
    // Indices into presses of those that could also claim the positive while it is not certain. In
    // these rows it is empty whenever a press is named, since a named press leaves no doubt to
    // record.
    std::vector<std::size_t> mayBeOwn;
  };
  // Made from the rear door's own request, yet the row that owes Door's write 1 and RearDoor's
  // write 3 expects {0, 0}. The order, and not the command the answer was built from, decides.
  const Bytes rearsPositive = testing::CommandAnswer(140, RearDoor);
  // The place in the line changes the verdict even where the settled write stays the same. With
  // the routine's Poll(1) and the signal's Command(2) owed, UnitsState settles {0, 0} both times.
  // In the signal's place press 0 may own it too; before the signal's echo it cannot. Likewise,
  // before the echo of the door's repeat the positive belongs to its first write and names the
  // press, but before the echo of its only write it settles and names nothing.
  const std::vector<Case> cases = {
      {"K-line", "a poll written twice, its second answer late: no door told unanswered",
       {Press(Door, ToldNotCarriedOut)}, {{RoutinePoll, {Poll(3)}}}, UnitsState, {}, false,
       SettledWrite{0, 0}, std::nullopt, {}},
      {"K-line", "once the poll owes nothing, the door told unanswered is carried out late",
       {Press(Door, ToldNotCarriedOut)}, {{RoutinePoll, {}}}, UnitsState, {}, false, std::nullopt,
       0, {}},
      {"PLN", "a refusal late for the next door: the rear door's second positive names neither",
       {Press(Door, ToldNotCarriedOut)}, {{Door, {Command(1)}}, {RearDoor, {Command(3)}}},
       rearsPositive, {}, false, SettledWrite{0, 0}, std::nullopt, {}},
      {"K-line", "a command written twice, answered twice: the second names no press", {},
       {{Door, {Command(1)}}}, UnitsState, {}, false, SettledWrite{0, 0}, std::nullopt, {}},
      {"PLN", "a slow poll answered in the command's slot: the poll's, the signal's may be",
       {Press(Signal, Pending, 1, true)}, {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}},
       UnitsState, Signal, true, SettledWrite{0, 0}, std::nullopt, {0}},
      {"K-line", "a missed poll, the signal in its slot, its positive in its place: may be its own",
       {Press(Signal, Pending, 1, true)}, {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}},
       UnitsState, Signal, true, SettledWrite{0, 0}, std::nullopt, {0}},
      {"K-line", "the poll's late answer before the signal's echo: never the signal's",
       {Press(Signal, Pending, 1, true)}, {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}},
       UnitsState, Signal, false, SettledWrite{0, 0}, std::nullopt, {}},
      {"K-line", "a replaced press's positive out of its place: the replaced press's",
       {Press(RearDoor, Replaced)}, {{RearDoor, {Command(2)}}}, rearsPositive, {}, false,
       SettledWrite{0, 0}, 0, {}},
      {"K-line", "a positive before the echo of the door's repeat: its first write's",
       {Press(Door, Pending, 2, true)}, {{Door, {Command(1), Command(2)}}}, UnitsState, Door,
       false, SettledWrite{0, 0}, 0, {}},
      {"K-line", "a positive before the echo of the door's first write: not its own",
       {Press(Door, Pending, 1, true)}, {{Door, {Command(1)}}}, UnitsState, Door, false,
       std::nullopt, std::nullopt, {}},
      {"ELM327", "a late line behind an answer: the watched door's, not the pending fan's",
       {Press(Door, Watched), Press(FanOn, Pending)},
       {{BlockPoll, {Poll(4)}}}, UnitsState, {}, false, std::nullopt, 0, {}},
      {"ELM327", "a late line that reads alike for the watched door and the pending rear door",
       {Press(Door, Watched), Press(RearDoor, Pending)}, {{BlockPoll, {Poll(4)}}}, UnitsState,
       {}, false, std::nullopt, std::nullopt, {1}},
      {"ELM327", "a refusal behind an answer: the oldest press of its service",
       {Press(Door, Watched), Press(RearDoor, Pending)}, {}, Refusal, {}, false, std::nullopt, 0,
       {}},
      {"K-line", "two requests owed alike: the poll's, the pending door's positive may be",
       {Press(Door, Pending)}, {{RoutinePoll, {Poll(1)}}, {Door, {Command(2)}}}, UnitsState, {},
       false, SettledWrite{0, 0}, std::nullopt, {0}},
      {"K-line", "the door's write passed: the pending door's own, no hedge",
       {Press(Door, Pending)}, {{RoutinePoll, {Passed(Poll(1))}}, {Door, {Command(2)}}},
       UnitsState, {}, false, SettledWrite{1, 0}, 0, {}},
      {"K-line", "the door pressed twice, both told: the press whose write the order gives it",
       {PressFrom(1, Door, ToldNotCarriedOut), PressFrom(4, Door, ToldNotCarriedOut)},
       {{Door, {Command(4)}}}, UnitsState, {}, false, SettledWrite{0, 0}, 1, {}},
      {"K-line", "the door pressed twice, the earlier one's write first: held, the later may be",
       {PressFrom(1, Door, ToldNotCarriedOut), PressFrom(4, Door, Pending)},
       {{Door, {Command(1), Command(4)}}}, UnitsState, {}, false, SettledWrite{0, 0},
       std::nullopt, {1}},
      {"ELM327", "a poll's exchange the chip closed: the pending door's own, no hedge",
       {Press(Door, Pending)}, {{RoutinePoll, {Closed(Poll(1))}}, {Door, {Command(2)}}},
       UnitsState, {}, false, SettledWrite{1, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + ", " + c.name);
    const std::vector<OwedRequest> owed = Seen(c.owed);
    const ReceivedAnswer answer(c.answer);
    // A fresh message for each row, so nothing set for one case leaks into the next. Fields not
    // assigned below keep their defaults.
    MessageOutOfPlace message;
    message.answer = &answer;
    message.inFlight = c.inFlight;
    // An empty inFlight means that no command is in flight. This table therefore cannot describe a
    // poll in flight; such cases are in the AnswersAnotherRequest table, which has a flag of its
    // own.
    message.commandInFlight = !c.inFlight.empty();
    message.inFlightsPlace = c.inFlightsPlace;
    const MessageTells tells =
        WhatAMessageTells(c.presses, owed, message, RoutineNaming::CatalogueForms);
    // Checked on its own, since a right settlement with a wrong press would tell the user of the
    // wrong command, and the other way round would leave a write owed.
    EXPECT_EQ(tells.settles, c.settles);
    EXPECT_EQ(tells.named, c.named);
    EXPECT_EQ(tells.mayBeOwn, c.mayBeOwn);
  }
}

// A press told refused or unanswered says nothing more where a request the screen polls would be
// answered by the same message, or of a refusal; the answer taken for a write whose press ended
// is that press's, whatever else reads alike.
TEST(WhoseAnswer, APressToldNotCarriedOutIsNamedOnlyByItsOwnPositive) {
  // One press is asked about five times, with little changed between the asks, so each expectation
  // shows the effect of that change.
  const std::vector<OpenPress> told = {Press(Door, PressStanding::ToldNotCarriedOut)};
  const std::vector<Owed> owedRequests = {{RoutinePoll, {Poll(3)}}};
  const std::vector<OwedRequest> owed = Seen(owedRequests);
  const ReceivedAnswer positive(UnitsState);
  const ReceivedAnswer refusal(Refusal);
  // Reused for the five asks below and never reset, so their order matters. A field set for one
  // ask stays set for the next ones.
  MessageOutOfPlace message;
  message.answer = &positive;
  // Nothing is owed in this ask, yet the flag alone must keep the press from being named: the
  // positive could as well be the answer to what the screen polls.
  message.pollMayCarryIt = true;
  EXPECT_FALSE(WhatAMessageTells(told, {}, message, RoutineNaming::CatalogueForms).named);
  message.pollMayCarryIt = false;
  // The same positive with the flag cleared and nothing owed. No other request can claim it, so
  // press 0 is carried out after all.
  EXPECT_EQ(WhatAMessageTells(told, {}, message, RoutineNaming::CatalogueForms).named, 0u);
  message.answer = &refusal;
  // A refusal would add nothing to a press already told as not carried out, so none is named even
  // with no rival owed.
  EXPECT_FALSE(WhatAMessageTells(told, {}, message, RoutineNaming::CatalogueForms).named);
  message.answer = &positive;
  // Back to the positive, now with the routine's Poll(3) owed. The message fits that write, and
  // the told press must yield to it.
  EXPECT_FALSE(WhatAMessageTells(told, owed, message, RoutineNaming::CatalogueForms).named);
  // Says that the message was taken for a write of the door's own request. The poll is still owed
  // as in the ask before, so the change from no name to press 0 comes from this field alone.
  message.ownWrite = Door;
  EXPECT_EQ(WhatAMessageTells(told, owed, message, RoutineNaming::CatalogueForms).named, 0u);
}

// Whether an answer offered for the request in flight is another request's and left: through an
// ELM327 a positive in the command's own exchange after the poll's "NO DATA" is the command's; on
// the K-line the same positive after a poll still owed is the poll's in the command's turn.
TEST(WhoseAnswer, AnAnswerOfferedForTheRequestInFlightIsAnothersOnlyWhereThatOneIsOwedIt) {
  // The result is a plain yes or no: true means the request in flight must leave the answer alone
  // and go on waiting for its own.
  struct Case {
    const char* adapter;
    const char* name;
    std::vector<OpenPress> presses;
    // Contains the write of the request in flight as well, under the latest order number of its
    // row. An answer is another's where an earlier write in this list, or an open press, has the
    // better claim.
    std::vector<Owed> written;
    Bytes inFlight;
    // Given apart from the bytes because it changes the verdict. A late C1 is another's while the
    // signal's command is in flight, but is not turned away while the block poll is.
    bool command;
    Bytes answer;
    bool anothers;
  };
  // The last three rows show what the presses add. The door is owed writes 1 and 3, with 3 in
  // flight. While the press of write 1 is still listed as told unanswered, the positive is that
  // press's, so true is expected. Without that press, or with write 1 made by a poll of the same
  // bytes, nobody waits on the earlier write and the command keeps its answer.
  const std::vector<Case> cases = {
      {"ELM327", "the poll's exchange closed with NO DATA, the signal's positive", {},
       {{RoutinePoll, {Closed(Poll(1))}}, {Signal, {Command(2)}}}, Signal, true, UnitsState,
       false},
      {"K-line", "the poll still owed, the signal's positive in its place", {},
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, Signal, true, UnitsState, true},
      {"K-line", "a poll in flight, a positive carrying a door told unanswered back",
       {Press(Door, PressStanding::ToldNotCarriedOut)}, {{{0x21, 0x01}, {Poll(5)}}},
       {0x21, 0x01}, false, UnitsState, true},
      {"K-line", "a command in flight, the start's late C1", {},
       {{Start, {}}, {Signal, {Command(2)}}}, Signal, true, StartAnswer, true},
      {"K-line", "a poll in flight, the start's late C1", {}, {{Start, {}}, {BlockPoll, {Poll(2)}}},
       BlockPoll, false, StartAnswer, false},
      {"K-line", "a refusal with no other command of its service owed is the command's",
       {Press(Door, PressStanding::Watched)}, {{Signal, {Command(2)}}}, Signal, true, Refusal,
       false},
      {"PLN", "a refusal while the other door's write is owed: either door's", {},
       {{Door, {Command(1)}}, {RearDoor, {Command(2)}}}, RearDoor, true, Refusal, true},
      {"PLN", "the same refusal with a poll in flight: the door's, the earliest of its service", {},
       {{Door, {Command(1)}}, {RoutinePoll, {Poll(2)}}}, RoutinePoll, false, Refusal, true},
      {"PLN", "a refusal with a poll in flight, nothing of its service owed before: the poll's", {},
       {{Door, {Passed(Command(1))}}, {RoutinePoll, {Poll(2)}}}, RoutinePoll, false, Refusal,
       false},
      {"K-line", "a poll in flight, a positive the order gives a door's owed write", {},
       {{Door, {Command(1)}}, {RoutinePoll, {Poll(2)}}}, RoutinePoll, false, UnitsState, true},
      {"PLN", "a response pending is never another's", {},
       {{Door, {Command(1)}}, {RearDoor, {Command(2)}}}, RearDoor, true, {0x7F, 0x31, 0x78},
       false},
      {"K-line", "a refusal while only a poll of its service is owed: the poll's", {},
       {{RoutinePoll, {Poll(1)}}, {RearDoor, {Command(2)}}}, RearDoor, true, Refusal, true},
      {"ELM327", "a refusal with the other door's exchange closed is the command's", {},
       {{Door, {Closed(Command(1))}}, {RearDoor, {Command(2)}}}, RearDoor, true, Refusal, false},
      {"K-line", "a refusal, the other door's write passed by polls in step: the command's", {},
       {{Door, {Passed(Command(1))}}, {RearDoor, {Command(2)}}}, RearDoor, true, Refusal, false},
      {"K-line", "a positive alike for the command in flight and an earlier command's write", {},
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, Signal, true, UnitsState, true},
      {"K-line", "the same, the earlier command's write passed: the command's own", {},
       {{Door, {Passed(Command(1))}}, {Signal, {Command(2)}}}, Signal, true, UnitsState, false},
      {"K-line", "the same, a positive already come in the earlier command's turn: still its",
       {}, {{Door, {Command(1)}}, {Signal, {Command(2)}}}, Signal, true, UnitsState, true},
      {"K-line", "the door pressed again, its earlier press told unanswered: that press's write",
       {PressFrom(1, Door, PressStanding::ToldNotCarriedOut),
        PressFrom(3, Door, PressStanding::Pending, true)},
       {{Door, {Command(1), Command(3)}}}, Door, true, UnitsState, true},
      {"K-line", "the door pressed again, the earlier press's outcome known: the command's own",
       {PressFrom(3, Door, PressStanding::Pending, true)}, {{Door, {Command(1), Command(3)}}},
       Door, true, UnitsState, false},
      {"K-line", "a poll's write of the command's bytes owed before it: the command's own",
       {PressFrom(3, Door, PressStanding::Pending, true)}, {{Door, {Poll(1), Command(3)}}}, Door,
       true, UnitsState, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + ", " + c.name);
    const std::vector<OwedRequest> written = Seen(c.written);
    // Both the views and the answer are read during this one call, so the temporary ReceivedAnswer
    // lives long enough. Only c.written has to outlast the statement that made the views.
    EXPECT_EQ(AnswersAnotherRequest(c.presses, written, c.inFlight, c.command, false,
                                    ReceivedAnswer(c.answer), RoutineNaming::CatalogueForms),
              c.anothers);
  }
}

// A command met by silence: whether the silence may be an earlier write's, one the ECU answers
// first by the order asked, so that the command's own answer may still come behind it.
TEST(WhoseAnswer, ACommandsSilenceMayBeAnEarlierWritesWhileTheOrderAskedStillOwesOne) {
  // There is no message in these cases. The verdict comes from the owed writes alone, and the
  // silent command is the signal in every row.
  struct Case {
    const char* adapter;
    const char* name;
    std::vector<Owed> owed;
    bool earliers;
  };
  // Writes are measured against the command's last write. With the signal written as 1 and 2,
  // write 1 may be what the ECU is still at, so true. With the signal at 1 and a poll at 2, the
  // poll came later and cannot explain the silence, so false. Passed, closed, held and expired
  // writes do not explain it either.
  const std::vector<Case> cases = {
      {"K-line", "a missed poll owed, the signal written in its slot",
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, true},
      {"K-line", "nothing else owed", {{RoutinePoll, {}}, {Signal, {Command(2)}}}, false},
      {"K-line", "the missed poll passed by a later message",
       {{RoutinePoll, {Passed(Poll(1))}}, {Signal, {Command(3)}}}, false},
      {"ELM327", "the missed poll's exchange closed with NO DATA",
       {{RoutinePoll, {Closed(Poll(1))}}, {Signal, {Command(2)}}}, false},
      {"ELM327", "a poll the chip still holds", {{RoutinePoll, {Held(Poll(1))}}, {Signal, {Command(2)}}},
       false},
      {"K-line", "an earlier command's write owed: the ECU may still be at it",
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, true},
      {"K-line", "the command's own earlier write owed",
       {{Signal, {Command(1), Command(2)}}}, true},
      {"K-line", "an earlier command's write passed by a later message",
       {{Door, {Passed(Command(1))}}, {Signal, {Command(3)}}}, false},
      {"K-line", "a poll written after the command's last write",
       {{Signal, {Command(1)}}, {RoutinePoll, {Poll(2)}}}, false},
      {"K-line", "a poll past the time its answer can come",
       {{RoutinePoll, {PastItsTime(Poll(1))}}, {Signal, {Command(2)}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + ", " + c.name);
    EXPECT_EQ(SilenceMayBeAnEarlierWrites(Seen(c.owed), Signal), c.earliers);
  }
}

// In a command's turn, the positive the engine does not take as the command's own, where the
// order gives it to an earlier command's write that the command in flight could own as well: the
// write it is held for (nothing: it is the command's own, or settles a write no press waits on).
std::optional<SettledWrite> HeldFor(std::span<const OwedRequest> owed, const Bytes& inFlight,
                                    const ReceivedAnswer& answer) {
  constexpr RoutineNaming naming = RoutineNaming::CatalogueForms;
  // The first of two gates. An answer that is the command's own is held for nobody, and nothing
  // further is asked.
  if (!AnswersAnotherRequest({}, owed, inFlight, true, false, answer, naming)) return std::nullopt;
  std::vector<OpenPress> presses;
  for (const OwedRequest& request : owed) {
    // The test for an empty list must come first, as front() on an empty vector is undefined. Only
    // the first write is looked at, which is enough while a row does not mix polls and commands in
    // one request.
    if (request.owed.empty() || !request.owed.front().command) continue;
    // Gives each command request a press, the one in flight included, since holding is about
    // presses that still wait for word. The bytes are borrowed from the row behind owed, not from
    // the local loop.
    presses.push_back({.request = request.bytes,
                       .standing = PressStanding::ToldNotCarriedOut,
                       .writes = 1,
                       .writeInFlight = false,
                       .pastItsTime = false});
  }
  MessageOutOfPlace message;
  message.answer = &answer;
  message.inFlight = inFlight;
  message.commandInFlight = true;
  message.inFlightsPlace = true;
  const MessageTells tells = WhatAMessageTells(presses, owed, message, naming);
  // The second gate. A positive may settle a write and still not be held, as with a poll owed
  // before the signal: the poll's write takes it, but no press waits on it, so the result is
  // empty.
  return tells.held ? tells.settles : std::nullopt;
}

// The ECU answers commands in the order they were written: in a command's turn, a positive that
// reads alike for it and for an earlier command's write still owed is held for that write (which
// one), until no later write can own it any more.
TEST(WhoseAnswer, AnEarlierCommandsWriteIsAnsweredFirstWhereTheOrderShowsIt) {
  // The signal is the command in flight throughout, so each row only varies what else is owed and
  // what arrives.
  struct HeldCase {
    const char* name;
    std::vector<Owed> owed;
    Bytes answer;
    std::optional<SettledWrite> earlier;
  };
  // The door owed writes 1 and 2 before the signal's 3 expects {0, 0}, the oldest of the door's
  // writes and not the latest. Once the door's write is passed, closed, expired or numbered after
  // the signal's, there is nothing to hold for.
  const std::vector<HeldCase> held = {
      {"the door told unanswered, all doors in its repeat slot",
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, UnitsState, SettledWrite{0, 0}},
      {"the door written twice: its first write owed",
       {{Door, {Command(1), Command(2)}}, {Signal, {Command(3)}}}, UnitsState, SettledWrite{0, 0}},
      {"the door's write passed", {{Door, {Passed(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, std::nullopt},
      {"a positive that may have been the door's came in its turn: the door's write still owed",
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, UnitsState, SettledWrite{0, 0}},
      {"the door's exchange closed (ELM327)", {{Door, {Closed(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, std::nullopt},
      {"the door past the time its answer can come",
       {{Door, {PastItsTime(Command(1))}}, {Signal, {Command(2)}}}, UnitsState, std::nullopt},
      {"the door written after the command's last write",
       {{Signal, {Command(1)}}, {Door, {Command(2)}}}, UnitsState, std::nullopt},
      {"a poll owed is no command's: the line's order settles it",
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, UnitsState, std::nullopt},
      {"a refusal is held for nobody", {{Door, {Command(1)}}, {Signal, {Command(2)}}}, Refusal,
       std::nullopt},
      {"an answer of another service", {{Door, {Command(1)}}, {Signal, {Command(2)}}},
       BlockAnswer, std::nullopt},
  };
  for (const HeldCase& c : held) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HeldFor(Seen(c.owed), Signal, ReceivedAnswer(c.answer)), c.earlier);
  }

  // The message goes to the earliest write the order asked still gives it to.
  struct EarliestCase {
    const char* name;
    std::vector<Owed> owed;
    Bytes message;
    std::optional<SettledWrite> earliest;
  };
  // No request in flight is given here, only the owed writes and the message. Signal at 2 listed
  // before Door at 1 expects {1, 0}, so the place in the list carries no weight. A refusal of
  // service 31 skips the block poll's write 1 and goes to the door's write 2, because the service
  // has to fit before the order counts.
  const std::vector<EarliestCase> earliest = {
      {"two doors owed alike: the earlier", {{Door, {Command(1)}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{0, 0}},
      {"the earlier written later in the list", {{Signal, {Command(2)}}, {Door, {Command(1)}}},
       UnitsState, SettledWrite{1, 0}},
      {"the poll owed before the door", {{Door, {Command(2)}}, {RoutinePoll, {Poll(1)}}},
       UnitsState, SettledWrite{1, 0}},
      {"the door's own earlier write", {{Door, {Command(1), Command(3)}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{0, 0}},
      {"the door's write passed", {{Door, {Passed(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{1, 0}},
      {"the door's exchange closed", {{Door, {Closed(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{1, 0}},
      {"the door held by the adapter", {{Door, {Held(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{1, 0}},
      {"the door past its time", {{Door, {PastItsTime(Command(1))}}, {Signal, {Command(2)}}},
       UnitsState, SettledWrite{1, 0}},
      {"a refusal: the earliest of its service", {{BlockPoll, {Poll(1)}}, {Door, {Command(2)}}},
       Refusal, SettledWrite{1, 0}},
      {"a response pending answers nothing yet", {{Door, {Command(1)}}},
       Bytes{0x7F, 0x31, 0x78}, std::nullopt},
      {"an answer no write owed carries back", {{Door, {Command(1)}}}, BlockAnswer,
       std::nullopt},
  };
  for (const EarliestCase& c : earliest) {
    SCOPED_TRACE(c.name);
    // One call for each row, with no press or stand involved, so a failure here points to the
    // ordering rule itself and not to the tests built on it.
    EXPECT_EQ(EarliestInTheOrder(Seen(c.owed), ReceivedAnswer(c.message),
                                 RoutineNaming::CatalogueForms),
              c.earliest);
  }

  // Held for the driver's door (its write, 1, settled by it), the positive is the door's once no
  // later write made before it came (up to 2) can own it.
  struct LaterCase {
    const char* name;
    std::vector<Owed> owed;
    Bytes message;
    bool mayOwn;
  };
  // The range passed below ends at write 2 and includes it: the signal's Command(2) may own the
  // positive, Command(3) may not, as it was made after the positive came. A passed write 2 still
  // counts, because the message that passed it may have been its own answer. For a refusal the
  // rear door's write 2 counts too, since the service is the same.
  const std::vector<LaterCase> later = {
      {"the signal's write still owed", {{Signal, {Command(2)}}}, UnitsState, true},
      {"the signal's write answered", {{Signal, {}}}, UnitsState, false},
      {"the signal's write passed: its answer may have been this one",
       {{Signal, {Passed(Command(2))}}}, UnitsState, true},
      {"a write made after the positive came", {{Signal, {Command(3)}}}, UnitsState, false},
      {"the signal's exchange closed", {{Signal, {Closed(Command(2))}}}, UnitsState, false},
      {"the signal past its time", {{Signal, {PastItsTime(Command(2))}}}, UnitsState, false},
      {"a block poll owed cannot own a routine's positive", {{BlockPoll, {Poll(2)}}}, UnitsState,
       false},
      {"a refusal: a later write of its service", {{RearDoor, {Command(2)}}}, Refusal, true},
  };
  for (const LaterCase& c : later) {
    SCOPED_TRACE(c.name);
    // Only whether such a write exists is compared, not which ones are returned. While one exists,
    // the held positive cannot yet be credited to the door.
    EXPECT_EQ(!LaterWritesThatMayOwn(Seen(c.owed), ReceivedAnswer(c.message),
                                     RoutineNaming::CatalogueForms, 1, 2)
                   .empty(),
              c.mayOwn);
  }

  // The positive held names no press: the command in flight is never written again for it.
  const std::vector<Owed> owedRequests = {{Door, {Command(1)}}, {Signal, {Command(2)}}};
  // The door's request and press both stand at index 0 and the signal's at index 1, so the indices
  // expected below can be read against either list.
  const std::vector<OwedRequest> owed = Seen(owedRequests);
  // The told door and the pending signal are both candidates for the same bytes. The signal's one
  // write is marked as in flight, so its press is the one that must not be settled or repeated
  // because of this message.
  const std::vector<OpenPress> presses = {Press(Door, PressStanding::ToldNotCarriedOut),
                                          Press(Signal, PressStanding::Pending, 1, 1)};
  const ReceivedAnswer positive(UnitsState);
  MessageOutOfPlace message;
  message.answer = &positive;
  message.inFlight = Signal;
  message.commandInFlight = true;
  message.inFlightsPlace = true;
  // The door's write 1 comes before the signal's write 2 and both fit 71 10. The order gives the
  // message to the door, but the signal could own it too, so it is held and not credited.
  const MessageTells tells =
      WhatAMessageTells(presses, owed, message, RoutineNaming::CatalogueForms);
  EXPECT_TRUE(tells.held);
  // The parentheses are needed: the preprocessor does not group by braces and would split the
  // macro's arguments at the comma.
  EXPECT_EQ(tells.settles, (SettledWrite{0, 0}));
  // Although the door's write is settled, its press is not named yet. Naming it here would report
  // the door as carried out on an answer that may be the signal's.
  EXPECT_FALSE(tells.named);
  // The braces make a list with the single element 1, the signal's press, and not a vector of one
  // zero. This entry records that the command in flight may already have had its answer.
  EXPECT_EQ(tells.mayBeOwn, std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace kovir::whose_answer_cases
