#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// Which write a message of the ECU settles, decided in one place. A session owes one answer for
// each write that no answer has settled; the K-line, the PLN adapter and an ELM327 all carry one
// line, on which the ECU answers in the order it was asked, and one message settles one write at
// the most. Every path that pairs a message with a write (the request in flight, a press paired
// out of its place, a message no press took, a command in flight answered in an earlier write's
// turn) asks here; the choice is the same whichever path asked.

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
  // (PairedWithARequest); empty for TakenByNoPress.
  std::span<const std::uint8_t> request;
};

// The write a message settles: which request (its place in the list asked with) and which of its
// writes still owed.
struct SettledWrite {
  std::size_t request = 0;
  std::size_t write = 0;
  bool operator==(const SettledWrite&) const = default;
};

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
// - Taken by no press: the oldest write of the one request owed that the positive answer carries
//   all back (CarriesAllBack); two owed alike, neither.
// - In a command's turn: a positive that carries back the command in flight and all of an earlier
//   write of another request that the line's order settles (not a command's, not one the adapter
//   holds or closed, still owing) is the earliest such write's: the ECU answers in the order it
//   was asked.
std::optional<SettledWrite> WhoseAnswer(std::span<const OwedRequest> requests,
                                        const HeardMessage& message, RoutineNaming naming);

// Whether a message taken for the request `asked` leaves owed nothing by the line's order for a
// write of `earlier`: an answer of the request written last comes after every answer of the
// writes before it, so a write it cannot be the answer of has had its answer, or will never have
// it, unless it is a command's or the adapter holds it.
bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const OwedWrite& write, const ReceivedAnswer& answer, RoutineNaming naming);

}  // namespace kovir
