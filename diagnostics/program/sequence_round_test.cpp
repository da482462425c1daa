/*
 * Replays scripted exchanges against a SequenceRound and compares the rows it then reports as
 * passed by with the expected ones. Each case is a list of Heard entries fed in order, one with an
 * answer going to Answered and one without to AskedNext, so their order is part of the input. Rows
 * and turns come from SequenceRowsOf for the ECU type of the case. A second test pins the carrier
 * order of several types, on which the expected rows of the type 131 cases rest.
 */
#include "diagnostics/program/sequence_round.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/sequence_rows.h"
#include "diagnostics/engine/ecu_profile.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the round hears: an answer to a request, or the request chosen after the last answer
// (`chosen` false: the one answered last, not replaced yet).
struct Heard {
  Bytes request;
  Bytes answer;  // empty: `request` is the one chosen next
  // Read only for an entry without an answer: false makes AskedNext return without marking the
  // request as looked at, so a later entry can still count.
  bool chosen = true;
};
// The answer needs at least one byte, since an empty one would be replayed as a request chosen
// next.
Heard Answer(Bytes request, Bytes answer) { return {std::move(request), std::move(answer)}; }
Heard Next(Bytes request, bool chosen = true) { return {std::move(request), {}, chosen}; }

// The APS-6 immobiliser (131) asks 21 23 (rows 0-23), then 30 65 01, 30 51 01, 30 64 01,
// 30 50 01, 30 66 01 and 30 67 01 (rows 24 to 29), each after the answer to the one before.
const Bytes R2123 = {0x21, 0x23};
const Bytes R3065 = {0x30, 0x65, 0x01};
const Bytes R3051 = {0x30, 0x51, 0x01};
const Bytes R3064 = {0x30, 0x64, 0x01};
const Bytes R3050 = {0x30, 0x50, 0x01};
const Bytes R3066 = {0x30, 0x66, 0x01};
const Bytes R3067 = {0x30, 0x67, 0x01};
// 0x61 is 0x21 + 0x40, the first byte that makes it a positive answer to 21 23; the round looks at
// no later byte of it.
const Bytes A6123 = {0x61, 0x23, 0x81, 0x00, 0x00};
// 0x70 is 0x30 + 0x40. The round finds the carrier by the request, not by the identifier repeated
// here.
Bytes Input(std::uint8_t identifier) { return {0x70, identifier, 0x01, 0x2A}; }
// The third byte separates a final refusal from a "response pending" (0x78 in one case below),
// which would leave the round unchanged.
const Bytes Refused30 = {0x7F, 0x30, 0x12};
const Bytes Refused21 = {0x7F, 0x21, 0x12};

struct RoundCase {
  const char* name;
  std::int32_t type;
  std::vector<Heard> heard;
  // In ascending order, as the test collects them.
  std::vector<int> passedBy;  // of the rows 0..29
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

// Leaves 30 67 01 answered last, so a case going on with 21 23, the next turn, passes nothing by.
// Must stay above RoundCases, whose initialisers copy it: objects at namespace scope are
// initialised from top to bottom.
const std::vector<Heard> WholeRound = {
    Answer(R2123, A6123),        Answer(R3065, Input(0x65)), Answer(R3051, Input(0x51)),
    Answer(R3064, Input(0x64)), Answer(R3050, Input(0x50)), Answer(R3066, Input(0x66)),
    Answer(R3067, Input(0x67))};
std::vector<Heard> AfterWholeRound(std::vector<Heard> more) {
  std::vector<Heard> heard = WholeRound;
  heard.insert(heard.end(), more.begin(), more.end());
  return heard;
}

// For type 131 the turns are 30 65 01 = 0 up to 30 67 01 = 5, then 21 23 = 6. A refusal of 30 64
// 01 (turn 2) followed by 21 23 passes turns 3, 4 and 5 by, rows 27 to 29; row 26, of the refused
// request itself, is not among them. When 21 23 is refused and asked again, both ends are turn 6
// and the walk covers turns 0 to 5, rows 24 to 29. An exchange outside the sequence, such as 81,
// keeps the request answered last but lets the next choice be looked at.
const RoundCase RoundCases[] = {
    {"AnsweredInTurnPassesNothingBy", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)), Next(R3051)}), {}},
    {"RefusalCutsTheRoundShortOnceTheNextRequestIsChosen", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)),
                      Answer(R3051, Input(0x51)), Answer(R3064, Refused30), Next(R2123)}),
     {27, 28, 29}},
    {"RefusalWithTheNextRequestNotChosenYetTellsNothingYet", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)),
                      Answer(R3051, Input(0x51)), Answer(R3064, Refused30), Next(R3064, false)}),
     {}},
    {"AnswerAfterTheCutTellsItToo", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)),
                      Answer(R3051, Input(0x51)), Answer(R3064, Refused30),
                      Answer(R2123, A6123)}),
     {27, 28, 29}},
    {"RowComesBackWithItsAnswer", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)), Answer(R3051, Input(0x51)),
                      Answer(R3064, Refused30), Answer(R2123, A6123), Answer(R3065, Input(0x65)),
                      Answer(R3051, Input(0x51)), Answer(R3064, Input(0x64)),
                      Answer(R3050, Input(0x50))}),
     {28, 29}},
    {"FirstRequestRefusedAndAskedAgainPassesAllTheOthersBy", 131,
     AfterWholeRound({Answer(R2123, Refused21), Next(R2123)}), {24, 25, 26, 27, 28, 29}},
    {"ResponsePendingIsNoAnswer", 131,
     AfterWholeRound({Answer(R2123, A6123), Next(R3065), Answer(R3065, {0x7F, 0x30, 0x78}),
                      Next(R3065), Answer(R3065, Input(0x65))}),
     {}},
    {"StartAgainAfterASilenceTakesTheRoundUpAtTheFirstRequest", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)), Next(R3051),
                      Answer({0x81}, {0xC1, 0xEF, 0x8F}), Next(R2123)}),
     {25, 26, 27, 28, 29}},
    {"CommandBetweenTheRequestsOfARound", 131,
     AfterWholeRound({Answer(R2123, A6123), Next({0x30, 0x0A, 0x07}),
                      Answer({0x30, 0x0A, 0x07}, {0x70, 0x0A, 0x07}), Next(R3065)}),
     {}},
    {"CommandAfterWhichThePollStartsAgain", 131,
     AfterWholeRound({Answer(R2123, A6123), Answer(R3065, Input(0x65)),
                      Answer({0x30, 0x0A, 0x07}, {0x70, 0x0A, 0x07}), Next(R2123)}),
     {25, 26, 27, 28, 29}},
    {"FirstAnswerOfASessionHasNothingBeforeIt", 131, {Answer(R3064, Input(0x64))}, {}},
    {"SingleRequestOfAnAnswerDrivenTypeHasNothingToPassBy", 154,
     {Answer({0x21, 0xC2}, {0x61, 0xC2, 0x00}), Answer({0x21, 0xC2}, {0x61, 0xC2, 0x00}),
      Next({0x21, 0xC2})},
     {}},
};

class SequenceRoundCases : public ::testing::TestWithParam<RoundCase> {};

// The rows the round went past, by the answers and the request chosen next as bytes.
TEST_P(SequenceRoundCases, RowsOfTheRequestsTheRoundDidNotReachArePassedBy) {
  const RoundCase& c = GetParam();
  const SequenceRows sequence = SequenceRowsOf(ProfileOf(c.type));
  SequenceRound round;
  round.Restart();
  for (const Heard& heard : c.heard) {
    if (heard.answer.empty()) {
      round.AskedNext(sequence, {heard.request, heard.chosen});
    } else {
      round.Answered(sequence, heard.request, ReceivedAnswer(heard.answer));
    }
  }
  std::vector<int> passedBy;
  for (int row = 0; row < 30; ++row) {
    if (round.PassedBy(row)) passedBy.push_back(row);
  }
  EXPECT_EQ(passedBy, c.passedBy);
  round.Restart();
  // front() needs a non-empty list, hence row 0 for the cases that expect none.
  EXPECT_FALSE(round.PassedBy(c.passedBy.empty() ? 0 : c.passedBy.front()))
      << "a new session starts with nothing passed by";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rounds, SequenceRoundCases, ::testing::ValuesIn(RoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every type whose requests follow the answers has them in the order they are asked, each after
// the answer to the one before, the last followed by the first.
TEST(SequenceRows, RequestsCarryingRowsComeInTheOrderTheSequenceAsksThem) {
  struct Order {
    std::int32_t type;
    std::vector<Bytes> requests;
  };
  // The order is a cycle, but the comparison also fixes where it starts: type 131 begins at 30 65
  // 01 and ends with 21 23, although the rounds above open with 21 23.
  for (const Order& order : {
           Order{130, {{0x30, 0x64, 0x01}, {0x21, 0x23}}},
           Order{131, {R3065, R3051, R3064, R3050, R3066, R3067, R2123}},
           Order{140, {{0x21, 0x35}, {0x31, 0x10, 0x00, 0x00, 0x00}, {0x21, 0x30}}},
           Order{141, {{0x21, 0x34}, {0x21, 0x35}, {0x21, 0x33}}},
           Order{161, {{0x21, 0x03}, {0x21, 0x04}, {0x21, 0x02}}},
           Order{162, {{0x21, 0x03}, {0x21, 0x04}, {0x21, 0x02}}},
           Order{330, {{0x21, 0x65}, {0x31, 0x11, 0x00}, {0x31, 0x10, 0x00}, {0x21, 0x30}}},
       }) {
    std::vector<Bytes> requests;
    for (const SequenceRows::Carrier& carrier : SequenceRowsOf(ProfileOf(order.type)).carriers) {
      requests.push_back(carrier.request);
      // A carrier without rows would take a turn, yet passing it by would mark nothing.
      EXPECT_TRUE(carrier.rows.any()) << order.type;
    }
    EXPECT_EQ(requests, order.requests) << order.type;
  }
}

}  // namespace
}  // namespace kovir
