#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// Whose a message of the ECU is, decided in one place by one model of the line, which every other
// part of the engine follows rather than restates.
//
// The K-line, the PLN adapter and an ELM327 each carry one line, on which the ECU answers in the
// order it was asked: it may be slow, and it may drop a request (never answer it), but it never
// answers a later write before an earlier one ("response pending" keeps the place). So:
// - One notion: a write is still in the order (StillInTheOrder) while no answer has settled it,
//   its answer can still come, it has reached the ECU (an ELM327 no longer holds it), the adapter
//   has not closed its exchange, and no later message has passed it (an answer taken as a later
//   write's own passes every write of another request before that one).
// - One matcher (CanAnswer): a positive carrying back all that its service's answer carries of
//   the request, or a refusal of its service.
// - One search (EarliestInTheOrder): a message goes to the earliest write still in the order that
//   it can answer; a message read before a write's echo, or behind the answer taken for it, is
//   not that write's.
// Every decision asks that search: whether an answer offered in a request's turn is its own or an
// earlier write's, whose a message out of its place is, whether a refusal is the command's own
// (and so written again), whether a silence may be an earlier write's (and so not written
// again). A positive that a later write still in the order could own as well (the earlier one
// may have been dropped) is held: its command is named once every such later write has had its
// own answer, or its exchange closed without one; where a later write leaves the owed instead
// (its time over, or passed and settled by the order of the line), no message says whose the
// positive was, and it names nobody. So a command is told carried out
// only by a positive the order gives it, and the rest end hedged, never told carried out.
// The one exception: a message that no write still in the order can answer is the late answer
// of the one request still owed that it can answer, a passed write's included
// (MayTakeALateAnswer), since an ECU may run a command, a motor moving, slower than the polls it
// answers meanwhile, and only that command's own positive tells so; two owed alike get neither.

// A write still owed an answer.
struct OwedWrite {
  std::uint64_t order = 0;  // its place among all the writes of the session
  bool command = false;     // a command of the user's
  // An ELM327 still owes its exchange: the write may not have reached the ECU yet.
  bool heldByTheAdapter = false;
  // The adapter closed its exchange (an ELM327's prompt, behind the ECU's answer or a text of its
  // own such as "NO DATA"): a line in a later exchange is never this write's.
  bool exchangeClosed = false;
  bool owing = true;  // its answer can still come (within the longest time one is taken)
  // A later message has passed it: an answer taken as the own answer of a later write of another
  // request (a poll's, a command's, the communication's start), or its request's next two writes
  // answered in their place within their time.
  bool passed = false;
  std::uint32_t atMs = 0;  // when it was written
};

// A request written in the session and its writes still owed, oldest first.
struct OwedRequest {
  std::span<const std::uint8_t> bytes;
  std::span<const OwedWrite> owed;
};

// The write a message settles: which request (its place in the list asked with) and which of its
// writes still owed.
struct SettledWrite {
  std::size_t request = 0;
  std::size_t write = 0;
  bool operator==(const SettledWrite&) const = default;
};

// The ECU's negative answer (7F <service> <code>) with its reason code: a refusal, or its
// "response pending" (nothing: no negative answer).
std::optional<std::uint8_t> NegativeCodeOf(const ReceivedAnswer& answer);
// The ECU's refusal, not its "response pending": its reason code.
std::optional<std::uint8_t> RefusalOf(const ReceivedAnswer& answer);

// The exception: a write whose answer may still come, passed or not, the adapter holding it or not.
inline bool MayTakeALateAnswer(const OwedWrite& write) {
  return write.owing && !write.exchangeClosed;
}
// The one notion: a write the order asked still gives a message to.
inline bool StillInTheOrder(const OwedWrite& write) {
  return MayTakeALateAnswer(write) && !write.passed && !write.heldByTheAdapter;
}

// The one matcher: whether the message can be the answer of a write of `request`.
bool CanAnswer(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
               RoutineNaming naming);

// The same matcher in a request's own turn: its positive as far as it goes (an answer too short to
// carry every byte back is told by those it carries), or a negative answer of its service,
// "response pending" included.
bool AnswersInItsTurn(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                      RoutineNaming naming);

// The one search: the earliest write still in the order that the message can answer, a
// command's as a poll's. `notItsLast`: a request in flight whose last write the message cannot
// answer (read before that write's echo, or behind the answer taken for it).
std::optional<SettledWrite> EarliestInTheOrder(std::span<const OwedRequest> requests,
                                               const ReceivedAnswer& answer, RoutineNaming naming,
                                               std::span<const std::uint8_t> notItsLast = {});

// The writes, with their places in the order asked in (`after`, `upTo`], that could be the
// message's owner as well: the ECU may have dropped the earlier write the search gave the message
// to. By the exception a passed write still can, until its answer can no longer come. `except`'s
// writes before `exceptBefore` are the earlier write's press's own: they make nothing ambiguous.
// Their places (none: no later write can own it).
std::vector<std::uint64_t> LaterWritesThatMayOwn(std::span<const OwedRequest> requests,
                                                 const ReceivedAnswer& answer,
                                                 RoutineNaming naming, std::uint64_t after,
                                                 std::uint64_t upTo,
                                                 std::span<const std::uint8_t> except = {},
                                                 std::uint64_t exceptBefore = UINT64_MAX);

// How the message stands to the writes.
enum class MessageStand {
  // Taken for the request in flight, written last.
  TakenForTheRequestInFlight,
  // Paired out of its place with a press of this request (its command's outcome come late).
  PairedWithARequest,
  // Out of its place, and no press took it.
  TakenByNoPress,
};

struct HeardMessage {
  const ReceivedAnswer* answer = nullptr;
  MessageStand stand = MessageStand::TakenByNoPress;
  // The request in flight (TakenForTheRequestInFlight) or the press's request
  // (PairedWithARequest); for TakenByNoPress, a request in flight whose last write the message
  // cannot answer, or empty.
  std::span<const std::uint8_t> request;
};

// The write the message settles, if any: the search's, and
// - taken for the request in flight: its last write where the search gives it to that request,
//   or finds nothing; an answer the ECU gives whatever was asked last (C1 to an 81 written
//   before) is the earliest request's owed one that it can answer; one naming what no request
//   owed can have (a user-defined ECU's row answered otherwise) settles the write in flight;
// - paired with a request: that request's earliest write still in the order, else its oldest;
// - taken by no press, where no write still in the order can answer it: the oldest write of the
//   one request owed that it can answer (the exception); two owed alike, neither.
std::optional<SettledWrite> WhoseAnswer(std::span<const OwedRequest> requests,
                                        const HeardMessage& message, RoutineNaming naming);

// Whether a message taken for the request `asked` leaves the writes of `earlier` owed nothing: it
// cannot answer them, and it comes behind them.
bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const ReceivedAnswer& answer, RoutineNaming naming);
// Whether such a write is dropped at once: a poll's write at the ECU. A command's write stays,
// passed, for the exception; one the adapter still holds may not be at the ECU yet.
inline bool LinesOrderHolds(const OwedWrite& write) {
  return !write.command && !write.heldByTheAdapter;
}

// A press whose outcome a message may be, as the session stands: watched for its outcome (told
// without it), replaced by a new press while its write was in flight, the pending press written
// and not answered, or told refused or unanswered (a slower ECU may carry it out yet).
enum class PressStanding { Watched, Replaced, Pending, ToldNotCarriedOut };

struct OpenPress {
  std::span<const std::uint8_t> request;
  PressStanding standing = PressStanding::Pending;
  std::size_t writes = 0;
  // The place of its first write in the order asked: its request's writes from there on are its
  // own, those before an earlier press's of the same key (0: not known, every write its own).
  std::uint64_t firstOrder = 0;
  bool writeInFlight = false;  // the request in flight is a write of it
  // Told refused or unanswered, every write of it past the time its answer can come: it makes no
  // answer ambiguous any more.
  bool pastItsTime = false;
};

// Among the presses, the one whose write of `request` is placed at `order` in the order asked
// (the press of that request whose first write is the latest at or before it), and the first
// write of the next press of that key (UINT64_MAX: none): the writes between are its own.
struct PressOfAWrite {
  std::optional<std::size_t> press;
  std::uint64_t nextPressFrom = UINT64_MAX;
};
PressOfAWrite PressOfTheWrite(std::span<const OpenPress> presses,
                              std::span<const std::uint8_t> request, std::uint64_t order);

// A message of the ECU that the request in flight did not take: read before the write's echo,
// behind an answer taken, in a stale exchange, or in the write's own place (the search gave it to
// an earlier write), or an answer taken for a write whose press has ended.
struct MessageOutOfPlace {
  const ReceivedAnswer* answer = nullptr;
  std::span<const std::uint8_t> inFlight;  // the request in flight (empty: none)
  bool commandInFlight = false;            // a command of the user's
  // It stood where the answer of the write in flight stands, so it may be that write's own.
  bool inFlightsPlace = false;
  // A request the screen polls would be answered by it too: where no write still in the order can
  // have it, it says nothing of a command told refused or unanswered.
  bool pollMayCarryIt = false;
  // Taken as the answer of a write of this request whose press has ended: only that press's.
  std::span<const std::uint8_t> ownWrite;
};

// What a message out of its place tells, the presses given oldest first within their standing, in
// the order a message is offered to them: the watched ones, the replaced one, the pending one,
// those told refused or unanswered.
struct MessageTells {
  // The write the search gave it to (nothing: no write still in the order can answer it).
  std::optional<SettledWrite> settles;
  // A later write still in the order could own it as well: the press of `settles` is named only
  // once every such write has had its own answer or can no longer have one.
  bool held = false;
  // The press whose outcome it is: of the write it settles, or, where it settles none, the one
  // press it answers (unless it reads alike for another request still owed or another open press).
  std::optional<std::size_t> named;
  // The pending or replaced presses whose own positive it may be: never written again, told that
  // they may have been carried out if their own answer never comes.
  std::vector<std::size_t> mayBeOwn;
};

MessageTells WhatAMessageTells(std::span<const OpenPress> presses,
                               std::span<const OwedRequest> owed,
                               const MessageOutOfPlace& message, RoutineNaming naming);

// Whether an answer offered for the request in flight (it answers that request by AnswersRequest)
// is in truth another request's: the search gives it to another request's write, a command's, or,
// where a command is in flight, any; or, no write still in the order can have it, it carries back
// no request in flight and all of an open press's request, or of a request written in the session
// while a command is in flight (the communication's start answered late). A poll in flight keeps
// what the search gives to another poll, and, where no write can have it, what a request the
// screen polls would be answered by (`pollMayCarryIt`).
// MayAnswerAnotherRequest: the first steps, which need neither the writes nor the presses: a
// "response pending", an answer when nothing asks the ECU, or, while no command is in flight or
// owed (`commandOwed`), an answer that carries back the poll in flight or is its refusal, is the
// one in flight's at once (false); otherwise the rest must tell (true).
bool MayAnswerAnotherRequest(std::span<const std::uint8_t> inFlight, bool commandInFlight,
                             bool commandOwed, const ReceivedAnswer& answer,
                             RoutineNaming naming);
bool AnswersAnotherRequest(std::span<const OpenPress> presses, std::span<const OwedRequest> written,
                           std::span<const std::uint8_t> inFlight, bool commandInFlight,
                           bool pollMayCarryIt, const ReceivedAnswer& answer,
                           RoutineNaming naming);

// Whether the silence met by the last write of the command `inFlight` may be an earlier write's:
// any write before it still in the order (a poll missed or slow, another command's, the command's
// own earlier write), whose answer the ECU gives first.
bool SilenceMayBeAnEarlierWrites(std::span<const OwedRequest> owed,
                                 std::span<const std::uint8_t> inFlight);

// Whether a positive answer could be another request's, late: it carries back what its service's
// answer carries of a request still owed an answer, or of an open press's command.
bool MayAnswerAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                      const ReceivedAnswer& answer, RoutineNaming naming);

}  // namespace kovir
