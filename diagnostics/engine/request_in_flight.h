#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// How many bytes after the service a positive answer carries back of a request of these bytes, as
// they were written: the identifier of what is read, written or reset, the control option of a
// control, the routine (by local identifier, or, where the ECU asks in that form, the sub-function
// and the two-byte identifier: `naming`). What follows them in the answer is the ECU's report (a
// state, a status, data) and says nothing of the request. Two requests that differ only past these
// bytes (a door motor's routine and another's of the same identifier, the two values of one
// control) have answers alike. A clearing of the codes carries nothing back: any answer 54
// confirms it, whatever group the ECU names (ECUs differ in that).
std::size_t BytesCarriedBack(std::span<const std::uint8_t> request, RoutineNaming naming);

// Whether a positive answer is one to a request of these bytes: its service is the request's plus
// 0x40, and it repeats the bytes it carries back of the request (BytesCarriedBack), as far as it
// goes. The one rule by which every answer is paired with a request: the one in flight, a command's
// late answer, the reading after "Стоп", an ELM327's exchanges.
bool CarriesBack(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                 RoutineNaming naming);
// The same, where the answer is long enough to carry every one of those bytes: an answer that comes
// out of its place names its request only so.
bool CarriesAllBack(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                    RoutineNaming naming);

// Whether the answer is one an ECU gives whatever was asked last: the start of the communication
// (C1), its end (C2) and the end of the 5-baud wake-up (85). It answers no request by what it says.
bool GivenWhateverWasAsked(const ReceivedAnswer& answer);

// Whether a complete answer answers a request of these bytes: its positive answer (CarriesBack),
// or the negative answer 7F to the request's service, or one of the answers an ECU gives whatever
// was asked last: the start of the communication (C1), its end (C2) and the end of the 5-baud
// wake-up (85). A request without bytes (the adapter's own command) is answered by nothing.
bool AnswersRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                    RoutineNaming naming);

// Whether an answer carries what a request of these bytes asked for, byte for byte: its service is
// the request's plus 0x40, and it repeats every byte of the request after the service (the
// answer's buffer is zero past its length). The parameter poll passes over a row whose request
// the answer just carried. A request without bytes is carried by nothing. Unlike AnswersRequest
// it takes no refusal and no answer of the start: those carry no row's values.
bool RepeatsRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer);

// The one holder of the session's request: the request the link sends or repeats
// (`CurrentRequest`), and the one request at the ECU: written by the link and not answered yet.
// Only its answer is handed on, so an answer that comes late never pairs with the request after
// it, and at most one request is ever at the ECU. A "response pending" keeps it in flight,
// whatever it is for.
class RequestInFlight {
 public:
  // The request the link sends or repeats (`CurrentRequest`): the scheduler's choice as the link
  // spelled it, or the link's own (its start, a set-up step). A repeat after a silence may write
  // the ECU's start request instead, which is then the one in flight.
  const SpelledRequest& Outgoing() const { return outgoing_; }
  void SetOutgoing(SpelledRequest request) {
    outgoing_ = std::move(request);
    ++outgoingSet_;
  }
  // How often the request to send was set, ever: a count that moved since an answer says that
  // the request after it was chosen (the same one again, maybe), not left from before it.
  std::uint64_t OutgoingSet() const { return outgoingSet_; }

  // The link wrote this request; one that asks the ECU nothing changes nothing.
  void Written(const SpelledRequest& request) {
    if (request.AsksTheEcu()) inFlight_ = request;
  }
  // Whether the answer answers the request in flight.
  bool Answers(const ReceivedAnswer& answer) const {
    return inFlight_ && AnswersRequest(inFlight_->bytes, answer, naming_);
  }
  // The request in flight has been answered: it is the one the answer is handled for.
  void Answered() {
    if (inFlight_) answered_ = std::move(*inFlight_);
    inFlight_.reset();
  }
  // Nothing is in flight any more (a stop, a session's end).
  void Clear() { inFlight_.reset(); }
  // A session starts with the ECU that names its routines so: nothing has gone out in it yet.
  void Reset(RoutineNaming naming) {
    const std::uint64_t set = outgoingSet_;
    *this = RequestInFlight{};
    outgoingSet_ = set;
    naming_ = naming;
  }
  RoutineNaming Naming() const { return naming_; }
  bool Pending() const { return inFlight_.has_value(); }
  // The request the answer being handled answers (or, while it waits, is in flight): what went
  // out last, what it is for and which command it serves. The refusal watch and the engine read
  // it here; nobody else keeps a copy.
  const SpelledRequest& Current() const { return inFlight_ ? *inFlight_ : answered_; }

 private:
  SpelledRequest outgoing_ = KLineStartRequest();
  std::optional<SpelledRequest> inFlight_;
  SpelledRequest answered_;
  std::uint64_t outgoingSet_ = 0;
  RoutineNaming naming_ = RoutineNaming::CatalogueForms;
};

}  // namespace kovir
