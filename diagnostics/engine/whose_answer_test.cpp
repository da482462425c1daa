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
const Bytes RearDoor = {0x31, 0x10, 0x18, 0x00, 0x20};
const Bytes Signal = {0x31, 0x10, 0x40, 0x00, 0x20};
const Bytes RoutinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
const Bytes BlockPoll = {0x21, 0x30};
const Bytes Start = {0x81};
const Bytes UnitsState = testing::CommandAnswer(140, Door);
const Bytes Refusal = {0x7F, 0x31, 0x22};
const Bytes BlockAnswer = {0x61, 0x30, 0x00};
const Bytes StartAnswer = {0xC1, 0xEF, 0x8F};

// A write of the screen's requests or of a command, in the session's order; as the adapter holds
// it, or closed its exchange, or past the time its answer can come.
OwedWrite Poll(std::uint64_t order) { return {.order = order}; }
OwedWrite Command(std::uint64_t order) { return {.order = order, .command = true}; }
OwedWrite Held(OwedWrite write) {
  write.heldByTheAdapter = true;
  return write;
}
OwedWrite Closed(OwedWrite write) {
  write.exchangeClosed = true;
  return write;
}
OwedWrite PastItsTime(OwedWrite write) {
  write.owing = false;
  return write;
}

struct Owed {
  Bytes bytes;
  std::vector<OwedWrite> writes;  // oldest first
};

// Each case of the family of answers that read alike for several writes, on the adapter where it
// comes: the writes still owed, the message and how it stands to them, and the one write it
// settles (its request's place in the list, and which of that request's writes), or none.
TEST(WhoseAnswer, AMessageSettlesTheOneWriteItsPlaceOnTheLineGivesIt) {
  struct Case {
    const char* adapter;
    const char* name;
    std::vector<Owed> owed;
    MessageStand stand;
    Bytes request;  // the request in flight, or the press's paired with
    Bytes answer;
    std::optional<SettledWrite> settles;
  };
  using enum MessageStand;
  const std::vector<Case> cases = {
      {"K-line", "a poll written twice, its first answer late: taken for the repeat, its own",
       {{RoutinePoll, {Poll(1), Poll(2)}}}, TakenForTheRequestInFlight, RoutinePoll, UnitsState,
       SettledWrite{0, 1}},
      {"K-line", "a poll written twice, its second answer out of its place: the write left",
       {{RoutinePoll, {Poll(1)}}}, TakenByNoPress, {}, UnitsState, SettledWrite{0, 0}},
      {"PLN", "a refusal late for the next door, which is in flight: both doors stay owed",
       {{Door, {Command(1)}}, {RearDoor, {Command(2)}}}, TakenForTheRequestInFlight, RearDoor,
       Refusal, std::nullopt},
      {"PLN", "a refusal with only a poll of its service owed is the command's own",
       {{RoutinePoll, {Poll(1)}}, {RearDoor, {Command(2)}}}, TakenForTheRequestInFlight,
       RearDoor, Refusal, SettledWrite{1, 0}},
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
       UnitsState, std::nullopt},
      {"ELM327", "a poll the chip still holds is not at the ECU: never answered first",
       {{RoutinePoll, {Held(Poll(1))}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal,
       UnitsState, std::nullopt},
      {"K-line", "an earlier command's write is not answered first: the ECU may take longer",
       {{Door, {Command(1)}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal, UnitsState,
       std::nullopt},
      {"K-line", "a poll past the time its answer can come is answered first by no message",
       {{RoutinePoll, {PastItsTime(Poll(1))}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal,
       UnitsState, std::nullopt},
      {"K-line", "of two polls owed, the one written first is answered first",
       {{RoutinePoll, {Poll(3)}}, {{0x31, 0x10, 0x01, 0x00, 0x00}, {Poll(1)}}, {Signal, {Command(4)}}},
       InACommandsTurn, Signal, UnitsState, SettledWrite{1, 0}},
      {"K-line", "a refusal in a command's turn names only its service: no earlier write's",
       {{RoutinePoll, {Poll(1)}}, {Signal, {Command(2)}}}, InACommandsTurn, Signal, Refusal,
       std::nullopt},
      {"PLN", "a replaced press's write in flight answered: that write alone",
       {{Door, {Command(1)}}, {RearDoor, {Command(2), Command(3)}}}, TakenForTheRequestInFlight,
       RearDoor, UnitsState, SettledWrite{1, 1}},
      {"ELM327", "a late line behind an answer, one request owed that it carries back",
       {{BlockPoll, {Poll(2)}}, {Door, {Command(1)}}}, TakenByNoPress, {}, UnitsState,
       SettledWrite{1, 0}},
      {"K-line", "a late frame in front of a write's echo, no request owed that it carries back",
       {{BlockPoll, {Poll(2)}}}, TakenByNoPress, {}, UnitsState, std::nullopt},
      {"K-line", "two requests owed alike: it may be either's, and settles neither",
       {{RoutinePoll, {Poll(1)}}, {Door, {Command(2)}}}, TakenByNoPress, {}, UnitsState,
       std::nullopt},
      {"K-line", "a refusal out of its place carries back no request",
       {{Door, {Command(1)}}}, TakenByNoPress, {}, Refusal, std::nullopt},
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
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + ", " + c.name);
    std::vector<OwedRequest> requests;
    for (const Owed& owed : c.owed) requests.push_back({owed.bytes, owed.writes});
    const ReceivedAnswer answer(c.answer);
    const std::optional<SettledWrite> settles =
        WhoseAnswer(requests, {&answer, c.stand, c.request}, RoutineNaming::CatalogueForms);
    EXPECT_EQ(settles, c.settles);
  }
}

// The line's order: an answer taken for the request written last leaves owed nothing the writes
// of the screen's requests it cannot be the answer of, and keeps those it may answer, the
// commands' (the ECU may take longer over them) and those an ELM327 still holds.
TEST(WhoseAnswer, TheAnswerOfTheRequestWrittenLastSettlesTheScreensWritesBeforeItByTheLinesOrder) {
  struct Case {
    const char* name;
    Bytes earlier;
    OwedWrite write;
    Bytes answer;
    bool settled;
  };
  const std::vector<Case> cases = {
      {"a poll of another service", RoutinePoll, Poll(1), BlockAnswer, true},
      {"a command's write", Door, Command(1), BlockAnswer, false},
      {"a write the adapter holds", RoutinePoll, Held(Poll(1)), BlockAnswer, false},
      {"the request asked itself", BlockPoll, Poll(1), BlockAnswer, false},
      {"a poll of the refused service", {0x21, 0x35}, Poll(1), {0x7F, 0x21, 0x12}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesOrderSettles(BlockPoll, c.earlier, c.write, ReceivedAnswer(c.answer),
                                RoutineNaming::CatalogueForms),
              c.settled);
  }
}

}  // namespace
}  // namespace kovir::whose_answer_cases
