#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// Which write a message of the ECU settles, decided in one place, by one model of the line. The
// K-line, the PLN adapter and an ELM327 all carry one line, on which the ECU answers in the order
// it was asked: it may be slow, and it may drop a request (never answer it), but it never answers
// a later write before an earlier one ("response pending" keeps the place). So:
// - A message that can only be the answer of a later write (an answer taken as the request in
//   flight's own: a block's answer, the start's C1, a command's own positive or refusal) passes
//   every write before that one: those were answered before it, or never will be.
// - Among the writes owed and not passed, a message goes to the earliest it can answer
//   (EarliestInTheOrder), a command's write as a poll's, the same request's earlier writes too.
// - It names a command only where the order settles it: while a later write still owed could
//   own it as well (the earlier write may have been dropped), it is held, and named once that
//   later write has had its own answer (LaterWriteMayOwn).
// - A silence behind any write owed and not passed may be the ECU still at that write: the
//   command met by it is not written again (SilenceMayBeAnEarlierWrites).
// A session owes one answer for each write that no answer has settled, and one message settles
// one write at the most. Every path that pairs a message with a write (the request in flight, a
// press paired out of its place, a message no press took, a command in flight answered in an
// earlier write's turn) asks here; the choice is the same whichever path asked.

// A write still owed an answer.
struct OwedWrite {
  std::uint64_t order = 0;  // its place among all the writes of the session
  bool command = false;     // a command of the user's: the ECU may take longer over it
  // An ELM327 still owes its exchange: the write may not have reached the ECU yet.
  bool heldByTheAdapter = false;
  // The adapter closed its exchange (an ELM327's prompt, behind the ECU's answer or a text of its
  // own such as "NO DATA"): a line in a later exchange is never this write's by the line's order.
  bool exchangeClosed = false;
  bool owing = true;  // its answer can still come (within the longest time one is taken)
  // A later message has passed it in the order asked: an answer taken as the own answer of a
  // later write of another request (a poll's, a command's, the communication's start), or its
  // request's next two writes answered in their place within their time. Its answer came before
  // (perhaps as that message) or never comes: it stays owed alike, but no message goes to it
  // while a write not passed can have it, no silence is its, and no refusal is made ambiguous
  // by it.
  bool passed = false;
  // A command's write in whose turn a positive came that may have been its own (its press told so
  // if its own never comes): its answer perhaps came, so no later command's positive is held as
  // possibly its (EarlierCommandsWriteAlike).
  bool mayHaveBeenAnswered = false;
  std::uint32_t atMs = 0;  // when it was written (its answer is taken until LongestLateAnswerMs after)
};

// A request written in the session and its writes still owed, oldest first.
struct OwedRequest {
  std::span<const std::uint8_t> bytes;
  std::span<const OwedWrite> owed;
};

// How the message stands to the writes.
enum class MessageStand {
  // Taken for the request in flight, written last.
  TakenForTheRequestInFlight,
  // Paired out of its place with a press of this request (its command's outcome come late).
  PairedWithARequest,
  // Heard out of its place (before a write's echo, behind an answer taken, in a stale exchange),
  // and no press took it.
  TakenByNoPress,
  // Come while a command is in flight, reading alike for the command and for earlier writes.
  InACommandsTurn,
};

struct HeardMessage {
  const ReceivedAnswer* answer = nullptr;
  MessageStand stand = MessageStand::TakenByNoPress;
  // The request in flight (TakenForTheRequestInFlight, InACommandsTurn) or the press's request
  // (PairedWithARequest); for TakenByNoPress, a request in flight whose last write the message
  // cannot answer (read before its echo), or empty.
  std::span<const std::uint8_t> request;
};

// The write a message settles: which request (its place in the list asked with) and which of its
// writes still owed.
struct SettledWrite {
  std::size_t request = 0;
  std::size_t write = 0;
  bool operator==(const SettledWrite&) const = default;
};

// Whether the answer is a positive answer of the request's service (its service + 0x40).
bool IsPositiveAnswerOf(std::span<const std::uint8_t> request, const ReceivedAnswer& answer);
// The ECU's negative answer (7F <service> <code>) with its reason code: a refusal, or its
// "response pending" (nothing: no negative answer).
std::optional<std::uint8_t> NegativeCodeOf(const ReceivedAnswer& answer);
// The ECU's refusal, not its "response pending": its reason code.
std::optional<std::uint8_t> RefusalOf(const ReceivedAnswer& answer);

// Whether a negative answer that refuses the service of `asked` may as well be the refusal of
// another command of that service still to be answered by the line's order (owed, its exchange
// not closed, not passed): a refusal names only its service.
bool RefusalMayBeAnothers(std::span<const OwedRequest> requests,
                          std::span<const std::uint8_t> asked, const ReceivedAnswer& answer);

// Whether the answer may be the answer of a request of these bytes: its positive answer
// (CarriesBack), or a refusal of its service.
bool MayAnswerRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                      RoutineNaming naming);

// The write the message settles, if any.
// - Taken for the request in flight: the last write of that request, where the answer can be its
//   own, unless it is a refusal while another command of its service is still owed (a refusal names
//   only its service: it may be that command's, and both stay owed). An answer the ECU gives
//   whatever was asked last (C1 to an 81 written before) is the answer of the oldest request owed
//   one that it can answer, and says nothing of the request in flight; one naming what no request
//   owed can have (a user-defined ECU's row answered otherwise) settles the write in flight.
// - Paired with a request out of its place: that request's oldest write.
// - Taken by no press: the earliest write the order asked gives it to (EarliestInTheOrder; not the
//   last write of the request in flight, `request`, where the message came before its echo).
//   Where every write it can answer was passed, the oldest write of the one request owed that it
//   can answer; two owed alike, neither.
// - In a command's turn: a positive that carries back the command in flight and all of an earlier
//   write of another request that the line's order settles (not a command's, not one the adapter
//   holds or closed, still owing, not passed by a later message) is the earliest such write's: the
//   ECU answers in the order it was asked.
std::optional<SettledWrite> WhoseAnswer(std::span<const OwedRequest> requests,
                                        const HeardMessage& message, RoutineNaming naming);

// In a command's turn, a positive that carries back the command in flight (`inFlight`) and all of
// an earlier command's write still to be answered by the line's order (owed, its exchange not
// closed, not passed, no positive that may be its own come in its turn): the earliest such write.
// The order asked gives the positive to it, but the ECU may have dropped that write: it is named
// once the command in flight's own message (its refusal or positive, in its turn or after) has
// settled the later write; alone, it names neither.
std::optional<SettledWrite> EarlierCommandsWriteAlike(std::span<const OwedRequest> requests,
                                                      std::span<const std::uint8_t> inFlight,
                                                      const ReceivedAnswer& answer,
                                                      RoutineNaming naming);

// The write a message goes to by the order asked: the earliest write still owed, its exchange not
// closed, not passed and at the ECU, that it can be the answer of (a positive carrying all of its
// request back, or a refusal of its service), a command's as a poll's. The ECU answers in the order
// it was asked and never a later write before an earlier one.
// `notItsLast`: a request in flight whose last write the message cannot answer (read before that
// write's echo, or behind the answer taken for it).
std::optional<SettledWrite> EarliestInTheOrder(std::span<const OwedRequest> requests,
                                               const ReceivedAnswer& answer, RoutineNaming naming,
                                               std::span<const std::uint8_t> notItsLast = {});
// Whether a write of a request other than `except`, with its place in the order asked in
// (`after`, `upTo`], still owed and at the ECU, passed or not, could be the message's owner as
// well: the ECU may have dropped the earlier write the order gives the message to, and the message
// be that later write's.
// Those writes' earliest time written (nothing: there is none).
std::optional<std::uint32_t> LaterWriteMayOwn(std::span<const OwedRequest> requests,
                                              const ReceivedAnswer& answer, RoutineNaming naming,
                                              std::uint64_t after, std::uint64_t upTo,
                                              std::span<const std::uint8_t> except = {});

// Whether a message taken for the request `asked` leaves owed nothing by the line's order the
// writes of `earlier` that the line's order holds for (LinesOrderHolds): an answer of the request
// written last comes after every answer of the writes before it, so a write it cannot be the
// answer of has had its answer, or will never have it.
bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const ReceivedAnswer& answer, RoutineNaming naming);
// Whether the line's order holds for the write: not a command's (the ECU may take longer over it
// than over the polls after it), and not one the adapter still holds (it may not be at the ECU).
inline bool LinesOrderHolds(const OwedWrite& write) {
  return !write.command && !write.heldByTheAdapter;
}

// Whether a positive answer could as well be the answer of a request other than `except` that is
// still owed one: it carries back all that its service's answer carries of that request.
bool OwedAlike(std::span<const OwedRequest> owed, std::span<const std::uint8_t> except,
               const ReceivedAnswer& answer, RoutineNaming naming);
// Whether a positive answer carries back all of a request written in the session other than
// `except`, its writes settled or not (the start answered late, C1 to an 81 written long before).
bool CarriesAllBackAWritten(std::span<const OwedRequest> written,
                            std::span<const std::uint8_t> except, const ReceivedAnswer& answer,
                            RoutineNaming naming);

// A press whose outcome a message may be, as the session stands: watched for its outcome (told
// without it), replaced by a new press while its write was in flight, the pending press written
// and not answered, or told refused or unanswered (a slower ECU may carry it out yet).
enum class PressStanding { Watched, Replaced, Pending, ToldNotCarriedOut };

struct OpenPress {
  std::span<const std::uint8_t> request;
  PressStanding standing = PressStanding::Pending;
  std::size_t writes = 0;
  bool writeInFlight = false;  // the request in flight is a write of it
  // Told refused or unanswered, every write of it past the time its answer can come: it makes no
  // answer ambiguous any more.
  bool pastItsTime = false;
};

// A message of the ECU that the request in flight did not take: read before the write's echo,
// behind an answer taken, in a stale exchange, or in the write's own place (taken for an earlier
// write's), or an answer taken for a write whose press has ended.
struct MessageOutOfPlace {
  const ReceivedAnswer* answer = nullptr;
  std::span<const std::uint8_t> inFlight;  // the request in flight (empty: none)
  bool commandInFlight = false;            // a command of the user's
  // It stood where the answer of the write in flight stands, so it may be that write's own.
  bool inFlightsPlace = false;
  // A request the screen polls would be answered by it too: it says nothing of a command told
  // refused or unanswered.
  bool pollMayCarryIt = false;
  // Taken as the answer of a write of this request whose press has ended: only that press's.
  std::span<const std::uint8_t> ownWrite;
};

// What a message out of its place tells, the presses given oldest first within their standing,
// in the order a message is offered to them: the watched ones, the replaced one, the pending one,
// those told refused or unanswered.
struct MessageTells {
  // In a command's turn it answers an earlier write (WhoseAnswer, InACommandsTurn): it names no
  // press.
  bool earlierWrite = false;
  // The press whose outcome it is (its positive carrying all of it back, or a refusal of its
  // service), unless a positive reads alike for another request still owed or another open press.
  std::optional<std::size_t> named;
  // The presses whose own positive it may be while it reads alike for another, or whose own
  // refusal while it may be another command's: never written again, told that they may have been
  // carried out if their own answer never comes.
  std::vector<std::size_t> mayBeOwn;
  // In a command's turn it reads alike for the command in flight and for an earlier command's
  // write still owed (EarlierCommandsWriteAlike): it settles that write, and names its press only
  // once the command in flight's own message has settled the later write.
  bool earlierCommandFirst = false;
  // The earlier write the order asked gives a positive to while a later write still owed can own
  // it as well: the earlier command's write in a command's turn (earlierCommandFirst), or out of
  // its place the write of a command told refused or unanswered. That write is settled, and its
  // command is told carried out late once no later write can own the positive any more.
  std::optional<SettledWrite> heldFor = std::nullopt;
};

MessageTells WhatAMessageTells(std::span<const OpenPress> presses,
                               std::span<const OwedRequest> owed,
                               const MessageOutOfPlace& message, RoutineNaming naming);

// Whether an answer offered for the request in flight is in truth another request's: it does not
// carry back the request in flight and carries all of an open press's request back, or of any
// request written in the session while a command is in flight (a command is never carried out by
// another request's answer); or, carrying back a command in flight, it answers an earlier write in
// the command's turn. A refusal is another's only while a command is in flight and another
// command of its service may still be answered (RefusalMayBeAnothers): it names neither, and the
// command in flight is not written again for it. So is a positive that reads alike for the command
// in flight and an earlier command's write still owed (EarlierCommandsWriteAlike).
// The first steps of that choice, which need neither the writes nor the presses: a "response
// pending", a refusal while no command is in flight, an answer when nothing asks the ECU, or an
// answer that carries back a request in flight that is no command, is the one in flight's at once
// (false); otherwise the rest must tell (true).
bool MayAnswerAnotherRequest(std::span<const std::uint8_t> inFlight, bool commandInFlight,
                             const ReceivedAnswer& answer, RoutineNaming naming);
bool AnswersAnotherRequest(std::span<const OpenPress> presses, std::span<const OwedRequest> written,
                           std::span<const std::uint8_t> inFlight, bool commandInFlight,
                           const ReceivedAnswer& answer, RoutineNaming naming);

// Whether the silence met by the last write of the command `inFlight` may be an earlier write's:
// any write before it still owed, not passed and at the ECU (a poll missed or slow, another
// command's, the command's own earlier write), whose answer the ECU gives first. The command's own
// answer may still come behind it, so the command is not written again.
bool SilenceMayBeAnEarlierWrites(std::span<const OwedRequest> owed,
                                 std::span<const std::uint8_t> inFlight);

// Whether a positive answer could be another request's, late: it carries back what its service's
// answer carries of a request still owed an answer, or of an open press's command.
bool MayAnswerAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                      const ReceivedAnswer& answer, RoutineNaming naming);

}  // namespace kovir
