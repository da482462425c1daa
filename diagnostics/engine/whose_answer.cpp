#include "diagnostics/engine/whose_answer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "diagnostics/engine/refusals.h"

namespace kovir {

bool AnswersInItsTurn(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                      RoutineNaming naming) {
  if (request.empty() || answer.length == 0) return false;
  if (answer.bytes[0] == 0x7F) return answer.length >= 2 && answer.bytes[1] == request[0];
  return CarriesBack(request, answer, naming);
}

namespace {

bool SameRequest(std::span<const std::uint8_t> one, std::span<const std::uint8_t> other) {
  return std::ranges::equal(one, other);
}

std::optional<SettledWrite> Oldest(std::span<const OwedRequest> requests, std::size_t request) {
  if (requests[request].owed.empty()) return std::nullopt;
  return SettledWrite{request, 0};
}

// The place in the list of the request of these bytes (nothing: not there).
std::optional<std::size_t> Find(std::span<const OwedRequest> requests,
                                std::span<const std::uint8_t> bytes) {
  // Mostly the request written last, which stands last.
  for (std::size_t k = requests.size(); k-- > 0;) {
    if (SameRequest(requests[k].bytes, bytes)) return k;
  }
  return std::nullopt;
}

std::optional<SettledWrite> Last(std::span<const OwedRequest> requests,
                                 std::span<const std::uint8_t> bytes) {
  const std::optional<std::size_t> k = Find(requests, bytes);
  if (!k || requests[*k].owed.empty()) return std::nullopt;
  return SettledWrite{*k, requests[*k].owed.size() - 1};
}

// The place in the order asked of the last write of `request` still owed (nothing: none is).
std::optional<std::uint64_t> LastOwedWrite(std::span<const OwedRequest> requests,
                                           std::span<const std::uint8_t> request) {
  const std::optional<SettledWrite> last = Last(requests, request);
  if (!last) return std::nullopt;
  return requests[last->request].owed[last->write].order;
}

// The writes of `request` still owed that a message may be the answer of: all of them, but the last
// where `notItsLast` is that request.
std::span<const OwedWrite> WritesItMayAnswer(const OwedRequest& request,
                                             std::span<const std::uint8_t> notItsLast) {
  if (notItsLast.empty() || request.owed.empty() || !SameRequest(request.bytes, notItsLast)) {
    return request.owed;
  }
  return request.owed.first(request.owed.size() - 1);
}

// The exception: where no write still in the order can answer the message, the one request whose
// late answer may still come that it can answer (two alike: none).
std::optional<std::size_t> LoneRequestOwed(std::span<const OwedRequest> requests,
                                           const ReceivedAnswer& answer, RoutineNaming naming) {
  std::optional<std::size_t> lone;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (!std::ranges::any_of(requests[k].owed, MayTakeALateAnswer) ||
        !CanAnswer(requests[k].bytes, answer, naming)) {
      continue;
    }
    if (lone) return std::nullopt;
    lone = k;
  }
  return lone;
}

std::optional<SettledWrite> TakenForTheRequestInFlight(std::span<const OwedRequest> requests,
                                                       std::span<const std::uint8_t> asked,
                                                       const ReceivedAnswer& answer,
                                                       RoutineNaming naming) {
  if (!AnswersInItsTurn(asked, answer, naming)) {
    // The answer of the earliest request still owed one that it can answer: the ECU gives it
    // whatever was asked last.
    for (std::size_t k = 0; k < requests.size(); ++k) {
      if (!requests[k].owed.empty() && AnswersInItsTurn(requests[k].bytes, answer, naming)) {
        return Oldest(requests, k);
      }
    }
    if (GivenWhateverWasAsked(answer)) return std::nullopt;
  }
  // Taken as its own (AnswersAnotherRequest asked the search first), or answered naming something
  // else: that write had its answer.
  return Last(requests, asked);
}

}  // namespace

std::optional<std::uint8_t> NegativeCodeOf(const ReceivedAnswer& answer) {
  if (answer.bytes[0] != 0x7F || answer.length < 3) return std::nullopt;
  return answer.bytes[2];
}

std::optional<std::uint8_t> RefusalOf(const ReceivedAnswer& answer) {
  const std::optional<std::uint8_t> code = NegativeCodeOf(answer);
  return code == ResponsePendingCode ? std::nullopt : code;
}

bool CanAnswer(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
               RoutineNaming naming) {
  if (request.empty() || answer.length == 0) return false;
  if (answer.bytes[0] == 0x7F) {
    return RefusalOf(answer).has_value() && answer.bytes[1] == request[0];
  }
  return CarriesAllBack(request, answer, naming);
}

std::optional<SettledWrite> EarliestInTheOrder(std::span<const OwedRequest> requests,
                                               const ReceivedAnswer& answer, RoutineNaming naming,
                                               std::span<const std::uint8_t> notItsLast) {
  std::optional<SettledWrite> earliest;
  std::uint64_t earliestOrder = 0;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (!CanAnswer(requests[k].bytes, answer, naming)) continue;
    const std::span<const OwedWrite> owed = WritesItMayAnswer(requests[k], notItsLast);
    for (std::size_t w = 0; w < owed.size(); ++w) {
      if (!StillInTheOrder(owed[w]) || (earliest && owed[w].order >= earliestOrder)) continue;
      earliest = SettledWrite{k, w};
      earliestOrder = owed[w].order;
    }
  }
  return earliest;
}

std::vector<std::uint64_t> LaterWritesThatMayOwn(std::span<const OwedRequest> requests,
                                                 const ReceivedAnswer& answer,
                                                 RoutineNaming naming, std::uint64_t after,
                                                 std::uint64_t upTo,
                                                 std::span<const std::uint8_t> except,
                                                 std::uint64_t exceptBefore) {
  std::vector<std::uint64_t> later;
  for (const OwedRequest& request : requests) {
    const bool itsOwn = SameRequest(request.bytes, except);
    if ((itsOwn && exceptBefore == UINT64_MAX) || !CanAnswer(request.bytes, answer, naming)) {
      continue;
    }
    const std::uint64_t from = itsOwn ? std::max(after, exceptBefore - 1) : after;
    for (const OwedWrite& write : request.owed) {
      if (MayTakeALateAnswer(write) && write.order > from && write.order <= upTo) {
        later.push_back(write.order);
      }
    }
  }
  return later;
}

PressOfAWrite PressOfTheWrite(std::span<const OpenPress> presses,
                              std::span<const std::uint8_t> request, std::uint64_t order) {
  PressOfAWrite found;
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const OpenPress& pressed = presses[k];
    if (!SameRequest(pressed.request, request)) continue;
    if (pressed.firstOrder > order) {
      found.nextPressFrom = std::min(found.nextPressFrom, pressed.firstOrder);
    } else if (!found.press || pressed.firstOrder > presses[*found.press].firstOrder) {
      found.press = k;
    }
  }
  return found;
}

std::optional<SettledWrite> WhoseAnswer(std::span<const OwedRequest> requests,
                                        const HeardMessage& message, RoutineNaming naming) {
  if (message.stand == MessageStand::PairedWithARequest) {
    const std::optional<std::size_t> k = Find(requests, message.request);
    if (!k) return std::nullopt;
    if (message.answer != nullptr) {
      if (const std::optional<SettledWrite> earliest =
              EarliestInTheOrder(requests.subspan(*k, 1), *message.answer, naming)) {
        return SettledWrite{*k, earliest->write};
      }
    }
    return Oldest(requests, *k);
  }
  if (message.answer == nullptr || message.answer->length == 0) return std::nullopt;
  const ReceivedAnswer& answer = *message.answer;
  if (message.stand == MessageStand::TakenForTheRequestInFlight) {
    if (message.request.empty()) return std::nullopt;
    return TakenForTheRequestInFlight(requests, message.request, answer, naming);
  }
  if (GivenWhateverWasAsked(answer)) return std::nullopt;
  if (std::optional<SettledWrite> earliest =
          EarliestInTheOrder(requests, answer, naming, message.request)) {
    return earliest;
  }
  const std::optional<std::size_t> lone = LoneRequestOwed(requests, answer, naming);
  if (!lone) return std::nullopt;
  return Oldest(requests, *lone);
}

bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const ReceivedAnswer& answer, RoutineNaming naming) {
  return !SameRequest(earlier, asked) && !AnswersInItsTurn(earlier, answer, naming);
}

namespace {

// Whether a positive out of its place that no write still in the order can answer could as well
// be the late answer of another request than the press's, or of another open press's command (one
// told refused or unanswered only while its answers can still come).
// `notTheInFlights`: the request in flight, whose last write the message cannot answer: its
// first write alone makes nothing ambiguous.
bool ReadsAlikeForAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                          const OpenPress& pressed, const ReceivedAnswer& answer,
                          RoutineNaming naming, std::span<const std::uint8_t> notTheInFlights) {
  const auto alike = [&](std::span<const std::uint8_t> other) {
    return !SameRequest(other, pressed.request) && CarriesAllBack(other, answer, naming);
  };
  const bool owedAlike = std::ranges::any_of(owed, [&](const OwedRequest& request) {
    return alike(request.bytes) &&
           std::ranges::any_of(WritesItMayAnswer(request, notTheInFlights), MayTakeALateAnswer);
  });
  return owedAlike || std::ranges::any_of(presses, [&](const OpenPress& other) {
           const bool onlyItsFirstWriteInFlight =
               !notTheInFlights.empty() && other.writeInFlight && other.writes <= 1;
           return !(other.standing == PressStanding::ToldNotCarriedOut && other.pastItsTime) &&
                  !onlyItsFirstWriteInFlight && alike(other.request);
         });
}

bool Open(const OpenPress& pressed) {
  return pressed.standing == PressStanding::Pending || pressed.standing == PressStanding::Replaced;
}

// Where no write still in the order can answer the message: the one press it answers, by the
// exception, and the pending press whose own positive it may be.
void TellByTheException(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                        const MessageOutOfPlace& message, RoutineNaming naming,
                        std::span<const std::uint8_t> notTheInFlights, MessageTells& tells) {
  const ReceivedAnswer& answer = *message.answer;
  const bool negative = NegativeCodeOf(answer).has_value();
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const OpenPress& pressed = presses[k];
    if (!CanAnswer(pressed.request, answer, naming)) continue;
    const bool positive = !negative;
    const bool alike =
        positive && ReadsAlikeForAnother(presses, owed, pressed, answer, naming, notTheInFlights);
    // Whether it may answer the press's write in flight: it stood in that write's place, or that
    // write is a repeat and it may answer an earlier one.
    const bool mayAnswerTheWrite =
        !pressed.writeInFlight || message.inFlightsPlace || pressed.writes > 1;
    if (pressed.standing == PressStanding::Pending && positive && alike && mayAnswerTheWrite) {
      tells.mayBeOwn.push_back(k);
    }
    if (tells.named) continue;
    // A refusal tells nothing new of a command told refused or unanswered, nor a positive that a
    // request the screen polls would be answered by too.
    if (pressed.standing == PressStanding::ToldNotCarriedOut &&
        (negative || message.pollMayCarryIt)) {
      continue;
    }
    // A press whose first write is in flight keeps waiting for its own answer; one whose repeat
    // it is was written before, and its command carried back is that write's answer.
    if (pressed.writeInFlight && !(positive && pressed.writes > 1)) continue;
    if (alike) continue;
    tells.named = k;
  }
  // The pending press named by it ends by it: nothing ambiguous is left of it.
  if (tells.named && presses[*tells.named].standing == PressStanding::Pending) {
    tells.mayBeOwn.clear();
  }
}

}  // namespace

MessageTells WhatAMessageTells(std::span<const OpenPress> presses,
                               std::span<const OwedRequest> owed,
                               const MessageOutOfPlace& message, RoutineNaming naming) {
  MessageTells tells;
  if (message.answer == nullptr || message.answer->length == 0) return tells;
  const ReceivedAnswer& answer = *message.answer;
  const bool negative = NegativeCodeOf(answer).has_value();
  // Taken for a write whose press has ended, the search having given it to that write: that
  // press's.
  if (!message.ownWrite.empty()) {
    for (std::size_t k = 0; k < presses.size(); ++k) {
      if (SameRequest(presses[k].request, message.ownWrite) &&
          CanAnswer(presses[k].request, answer, naming) &&
          (presses[k].standing != PressStanding::ToldNotCarriedOut ||
           (!message.pollMayCarryIt && !negative))) {
        tells.named = k;
        break;
      }
    }
    return tells;
  }
  // Read before the echo of the write in flight, or behind its answer taken: not that write's.
  const std::span<const std::uint8_t> notTheInFlights =
      message.inFlightsPlace ? std::span<const std::uint8_t>() : message.inFlight;
  tells.settles = EarliestInTheOrder(owed, answer, naming, notTheInFlights);
  if (!tells.settles) {
    TellByTheException(presses, owed, message, naming, notTheInFlights, tells);
    return tells;
  }
  const OwedRequest& owner = owed[tells.settles->request];
  const std::uint64_t at = owner.owed[tells.settles->write].order;
  std::uint64_t upTo = std::numeric_limits<std::uint64_t>::max();
  if (const std::optional<std::uint64_t> inFlights = LastOwedWrite(owed, notTheInFlights)) {
    upTo = *inFlights - 1;
  }
  // (A poll's write of the same bytes as a command is no press's.)
  const PressOfAWrite ownersPress = owner.owed[tells.settles->write].command
                                        ? PressOfTheWrite(presses, owner.bytes, at)
                                        : PressOfAWrite{};
  const std::optional<std::size_t> ownerPress = ownersPress.press;
  // A positive a later write could own as well (a later press's of the same key too): the pending
  // or replaced presses of those writes are never written again for it, and the owner's press, if
  // any, is named only once none can.
  const bool later = !negative && !LaterWritesThatMayOwn(owed, answer, naming, at, upTo,
                                                         owner.bytes, ownersPress.nextPressFrom)
                                        .empty();
  tells.held = later && ownerPress.has_value();
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const OpenPress& pressed = presses[k];
    const std::optional<std::size_t> its = Find(owed, pressed.request);
    if (!Open(pressed) || (k != ownerPress && (!later || !its))) continue;
    // (Its own writes are its request's from its first on.)
    const std::uint64_t from = std::max(at, pressed.firstOrder > 0 ? pressed.firstOrder - 1 : 0);
    if (k == ownerPress
            ? tells.held
            : !LaterWritesThatMayOwn(owed.subspan(*its, 1), answer, naming, from, upTo).empty()) {
      tells.mayBeOwn.push_back(k);
    }
  }
  // A refusal tells nothing new of a command told refused or unanswered.
  if (ownerPress && !tells.held &&
      !(presses[*ownerPress].standing == PressStanding::ToldNotCarriedOut && negative)) {
    tells.named = ownerPress;
  }
  return tells;
}

bool MayAnswerAnotherRequest(std::span<const std::uint8_t> inFlight, bool commandInFlight,
                             bool commandOwed, const ReceivedAnswer& answer,
                             RoutineNaming naming) {
  if (answer.length == 0 || inFlight.empty()) return false;
  if (NegativeCodeOf(answer)) {
    return RefusalOf(answer).has_value() && (commandInFlight || commandOwed);
  }
  return commandInFlight || commandOwed || !CarriesBack(inFlight, answer, naming);
}

bool AnswersAnotherRequest(std::span<const OpenPress> presses, std::span<const OwedRequest> written,
                           std::span<const std::uint8_t> inFlight, bool commandInFlight,
                           bool pollMayCarryIt, const ReceivedAnswer& answer,
                           RoutineNaming naming) {
  if (answer.length == 0 || inFlight.empty() || NegativeCodeOf(answer) == ResponsePendingCode) {
    return false;
  }
  if (const std::optional<SettledWrite> earliest = EarliestInTheOrder(written, answer, naming)) {
    const OwedRequest& owner = written[earliest->request];
    const OwedWrite& write = owner.owed[earliest->write];
    // The command in flight's own writes are those of its press: an earlier press of the same key
    // whose outcome may still come is another command.
    std::uint64_t inFlightsFirst = 0;
    for (const OpenPress& pressed : presses) {
      if (pressed.writeInFlight) inFlightsFirst = std::max(inFlightsFirst, pressed.firstOrder);
    }
    const std::optional<std::size_t> press =
        write.command ? PressOfTheWrite(presses, owner.bytes, write.order).press : std::nullopt;
    if (SameRequest(owner.bytes, inFlight) &&
        (!press || presses[*press].firstOrder >= inFlightsFirst)) {
      return false;
    }
    if (commandInFlight || write.command) return true;
  }
  // No write still in the order but the one in flight's can have it.
  if (RefusalOf(answer) || CarriesBack(inFlight, answer, naming)) return false;
  if (!commandInFlight && pollMayCarryIt) return false;
  const auto carries = [&](std::span<const std::uint8_t> other) {
    return !other.empty() && !SameRequest(other, inFlight) && CarriesAllBack(other, answer, naming);
  };
  if (std::ranges::any_of(presses, [&](const OpenPress& pressed) {
        return carries(pressed.request);
      })) {
    return true;
  }
  // A command is never carried out by another request's answer (the communication's start
  // answered late, C1 to an 81 written before), its writes settled or not.
  return commandInFlight && std::ranges::any_of(written, [&](const OwedRequest& request) {
           return carries(request.bytes);
         });
}

bool SilenceMayBeAnEarlierWrites(std::span<const OwedRequest> owed,
                                 std::span<const std::uint8_t> inFlight) {
  const std::optional<std::uint64_t> commandsLast = LastOwedWrite(owed, inFlight);
  if (!commandsLast) return false;
  return std::ranges::any_of(owed, [&](const OwedRequest& request) {
    return std::ranges::any_of(request.owed, [&](const OwedWrite& write) {
      return StillInTheOrder(write) && write.order < *commandsLast;
    });
  });
}

bool MayAnswerAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                      const ReceivedAnswer& answer, RoutineNaming naming) {
  return std::ranges::any_of(owed,
                             [&](const OwedRequest& request) {
                               return std::ranges::any_of(request.owed, MayTakeALateAnswer) &&
                                      CarriesBack(request.bytes, answer, naming);
                             }) ||
         std::ranges::any_of(presses, [&](const OpenPress& pressed) {
           return CarriesBack(pressed.request, answer, naming);
         });
}

}  // namespace kovir
