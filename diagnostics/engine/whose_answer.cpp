#include "diagnostics/engine/whose_answer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "diagnostics/engine/refusals.h"

namespace kovir {

namespace {

bool SameRequest(std::span<const std::uint8_t> one, std::span<const std::uint8_t> other) {
  return std::ranges::equal(one, other);
}

// The service a negative answer refuses (nothing: the answer is no refusal).
std::optional<std::uint8_t> RefusedService(const ReceivedAnswer& answer) {
  if (answer.length < 2 || answer.bytes[0] != 0x7F) return std::nullopt;
  return answer.bytes[1];
}

std::optional<SettledWrite> Oldest(std::span<const OwedRequest> requests, std::size_t request) {
  if (requests[request].owed.empty()) return std::nullopt;
  return SettledWrite{request, 0};
}

std::optional<SettledWrite> Last(std::span<const OwedRequest> requests,
                                 std::span<const std::uint8_t> bytes) {
  // Mostly the request written last, which stands last.
  for (std::size_t k = requests.size(); k-- > 0;) {
    if (!SameRequest(requests[k].bytes, bytes)) continue;
    if (requests[k].owed.empty()) return std::nullopt;
    return SettledWrite{k, requests[k].owed.size() - 1};
  }
  return std::nullopt;
}

// A write the ECU may still answer by the line's order: owed, and its exchange not closed by the
// adapter (an ELM327's prompt ends what a later line can be of it).
bool MayStillBeAnswered(const OwedWrite& write) { return write.owing && !write.exchangeClosed; }

std::optional<SettledWrite> TakenForTheRequestInFlight(std::span<const OwedRequest> requests,
                                                       std::span<const std::uint8_t> asked,
                                                       const ReceivedAnswer& answer,
                                                       RoutineNaming naming) {
  if (!MayAnswerRequest(asked, answer, naming)) {
    // The answer of the earliest request still owed one that it can answer: the ECU gives it
    // whatever was asked last.
    for (std::size_t k = 0; k < requests.size(); ++k) {
      if (!requests[k].owed.empty() && MayAnswerRequest(requests[k].bytes, answer, naming)) {
        return Oldest(requests, k);
      }
    }
    if (GivenWhateverWasAsked(answer)) return std::nullopt;
    // The ECU answered the request in flight naming something else: that write had its answer.
    return Last(requests, asked);
  }
  if (RefusalMayBeAnothers(requests, asked, answer)) return std::nullopt;
  return Last(requests, asked);
}

// Whether the line's order has the ECU answer the write before a request written after it: one
// whose exchange the adapter closed has had its answer or silence there.
bool AnsweredInTheLinesOrder(const OwedWrite& write) {
  return LinesOrderHolds(write) && !write.exchangeClosed && write.owing && !write.passed;
}

// Whether the message can be the answer of a write of `request`: a positive carrying all of it
// back, or a refusal of its service (not a "response pending", which answers nothing yet).
bool CanAnswer(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
               RoutineNaming naming) {
  if (request.empty()) return false;
  if (const std::optional<std::uint8_t> refused = RefusedService(answer)) {
    return RefusalOf(answer).has_value() && *refused == request[0];
  }
  return CarriesAllBack(request, answer, naming);
}

// A write the order asked still gives a message to: owed, its exchange not closed, not passed by a
// later message, and at the ECU (not held by the adapter).
bool StillInTheOrder(const OwedWrite& write) {
  return MayStillBeAnswered(write) && !write.passed && !write.heldByTheAdapter;
}

// The writes of `request` still owed that a message may be the answer of: all of them, but the last
// where `notItsLast` is that request (the message came before that write's echo, or behind the
// answer taken for it).
std::span<const OwedWrite> WritesItMayAnswer(const OwedRequest& request,
                                             std::span<const std::uint8_t> notItsLast) {
  if (notItsLast.empty() || request.owed.empty() || !SameRequest(request.bytes, notItsLast)) {
    return request.owed;
  }
  return request.owed.first(request.owed.size() - 1);
}

std::optional<SettledWrite> TakenByNoPress(std::span<const OwedRequest> requests,
                                           const ReceivedAnswer& answer, RoutineNaming naming,
                                           std::span<const std::uint8_t> notItsLast) {
  if (GivenWhateverWasAsked(answer)) return std::nullopt;
  // The ECU answers in the order it was asked: the earliest write still in that order that the
  // message can answer is its owner, a command's as a poll's.
  if (std::optional<SettledWrite> earliest =
          EarliestInTheOrder(requests, answer, naming, notItsLast)) {
    return earliest;
  }
  // Every write it could answer was passed (an ECU that answered out of the order asked): a late
  // message of the one request owed that it can answer is that request's oldest write's; two owed
  // alike, neither.
  std::optional<std::size_t> lone;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (requests[k].owed.empty() || !CanAnswer(requests[k].bytes, answer, naming)) continue;
    if (lone) return std::nullopt;
    lone = k;
  }
  if (!lone) return std::nullopt;
  return Oldest(requests, *lone);
}

// The earliest write, by the order asked, among the writes `candidates` gives of each request (an
// empty span: none of it) that `eligible` takes.
template <class Candidates, class Eligible>
std::optional<SettledWrite> EarliestOf(std::span<const OwedRequest> requests, Candidates candidates,
                                       Eligible eligible) {
  std::optional<SettledWrite> earliest;
  std::uint64_t earliestOrder = 0;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    const std::span<const OwedWrite> owed = candidates(requests[k]);
    for (std::size_t w = 0; w < owed.size(); ++w) {
      if (!eligible(owed[w]) || (earliest && owed[w].order >= earliestOrder)) continue;
      earliest = SettledWrite{k, w};
      earliestOrder = owed[w].order;
    }
  }
  return earliest;
}

// The earliest write, by the order asked, of a request other than `inFlight` that the positive
// carries all back, among the writes `eligible` takes.
template <class Eligible>
std::optional<SettledWrite> EarliestWriteAlike(std::span<const OwedRequest> requests,
                                               std::span<const std::uint8_t> inFlight,
                                               const ReceivedAnswer& answer, RoutineNaming naming,
                                               Eligible eligible) {
  return EarliestOf(
      requests,
      [&](const OwedRequest& request) {
        return SameRequest(request.bytes, inFlight) ||
                       !CarriesAllBack(request.bytes, answer, naming)
                   ? std::span<const OwedWrite>()
                   : request.owed;
      },
      eligible);
}

// The place in the order asked of the last write of `request` still owed (nothing: none is).
std::optional<std::uint64_t> LastOwedWrite(std::span<const OwedRequest> requests,
                                           std::span<const std::uint8_t> request) {
  std::optional<std::uint64_t> last;
  for (const OwedRequest& known : requests) {
    if (SameRequest(known.bytes, request) && !known.owed.empty()) last = known.owed.back().order;
  }
  return last;
}

// Whether a request of the service, none of `excluded`, has a write `eligible` takes.
template <class Eligible>
bool AnotherOfTheServiceOwes(std::span<const OwedRequest> requests, std::uint8_t service,
                             std::initializer_list<std::span<const std::uint8_t>> excluded,
                             Eligible eligible) {
  return std::ranges::any_of(requests, [&](const OwedRequest& other) {
    return !other.bytes.empty() && other.bytes[0] == service &&
           std::ranges::none_of(excluded,
                                [&](std::span<const std::uint8_t> left) {
                                  return SameRequest(other.bytes, left);
                                }) &&
           std::ranges::any_of(other.owed, eligible);
  });
}

std::optional<SettledWrite> InACommandsTurn(std::span<const OwedRequest> requests,
                                            std::span<const std::uint8_t> inFlight,
                                            const ReceivedAnswer& answer, RoutineNaming naming) {
  if (RefusedService(answer) || !CarriesBack(inFlight, answer, naming)) return std::nullopt;
  return EarliestWriteAlike(requests, inFlight, answer, naming, AnsweredInTheLinesOrder);
}

}  // namespace

bool RefusalMayBeAnothers(std::span<const OwedRequest> requests,
                          std::span<const std::uint8_t> asked, const ReceivedAnswer& answer) {
  const std::optional<std::uint8_t> refused = RefusedService(answer);
  if (!refused) return false;
  return AnotherOfTheServiceOwes(requests, *refused, {asked}, [](const OwedWrite& write) {
    return write.command && MayStillBeAnswered(write) && !write.passed;
  });
}

bool IsPositiveAnswerOf(std::span<const std::uint8_t> request, const ReceivedAnswer& answer) {
  return !request.empty() && answer.bytes[0] == static_cast<std::uint8_t>(request[0] + 0x40);
}

std::optional<std::uint8_t> NegativeCodeOf(const ReceivedAnswer& answer) {
  if (answer.bytes[0] != 0x7F || answer.length < 3) return std::nullopt;
  return answer.bytes[2];
}

std::optional<std::uint8_t> RefusalOf(const ReceivedAnswer& answer) {
  const std::optional<std::uint8_t> code = NegativeCodeOf(answer);
  return code == ResponsePendingCode ? std::nullopt : code;
}

bool MayAnswerRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                      RoutineNaming naming) {
  if (request.empty()) return false;
  if (const std::optional<std::uint8_t> refused = RefusedService(answer)) {
    return *refused == request[0];
  }
  return CarriesBack(request, answer, naming);
}

std::optional<SettledWrite> WhoseAnswer(std::span<const OwedRequest> requests,
                                        const HeardMessage& message, RoutineNaming naming) {
  // A press paired the message with its request already: what the message says was judged there.
  if (message.stand == MessageStand::PairedWithARequest) {
    for (std::size_t k = requests.size(); k-- > 0;) {
      if (SameRequest(requests[k].bytes, message.request)) return Oldest(requests, k);
    }
    return std::nullopt;
  }
  if (message.answer == nullptr || message.answer->length == 0) return std::nullopt;
  const ReceivedAnswer& answer = *message.answer;
  switch (message.stand) {
    case MessageStand::TakenForTheRequestInFlight:
      if (message.request.empty()) return std::nullopt;
      return TakenForTheRequestInFlight(requests, message.request, answer, naming);
    case MessageStand::PairedWithARequest:
      return std::nullopt;  // (judged above)
    case MessageStand::TakenByNoPress:
      return TakenByNoPress(requests, answer, naming, message.request);
    case MessageStand::InACommandsTurn:
      return InACommandsTurn(requests, message.request, answer, naming);
  }
  return std::nullopt;
}

namespace {

// Whether the message is the command's own outcome: its positive answer carrying back what the
// answer of its service carries of it (70 0A 06 and the state to 30 0A 06 01; 71 10 and the
// routine's status to 31 10 12 00 20), or a refusal of its service (not its "response pending").
bool OwnOutcome(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                RoutineNaming naming) {
  if (request.empty()) return false;
  if (RefusalOf(answer)) return answer.bytes[1] == request[0];
  return CarriesAllBack(request, answer, naming);
}

bool Owing(const OwedRequest& request) {
  return std::ranges::any_of(request.owed, [](const OwedWrite& write) { return write.owing; });
}

// Whether a positive answer, out of its place, could as well be that of another request than the
// press's: one still owed an answer, or another open press's (a command told refused or unanswered
// only while its answers can still come). It then names neither.
// `notTheInFlights`: the request in flight, whose last write the message cannot answer (read
// before that write's echo): its first write alone makes nothing ambiguous.
bool ReadsAlikeForAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                          const OpenPress& pressed, const ReceivedAnswer& answer,
                          RoutineNaming naming, std::span<const std::uint8_t> notTheInFlights) {
  const auto alike = [&](std::span<const std::uint8_t> other) {
    return !SameRequest(other, pressed.request) && CarriesAllBack(other, answer, naming);
  };
  const bool owedAlike = std::ranges::any_of(owed, [&](const OwedRequest& request) {
    return alike(request.bytes) &&
           std::ranges::any_of(WritesItMayAnswer(request, notTheInFlights),
                               [](const OwedWrite& write) { return write.owing; });
  });
  return owedAlike || std::ranges::any_of(presses, [&](const OpenPress& other) {
           const bool onlyItsFirstWriteInFlight =
               !notTheInFlights.empty() && other.writeInFlight && other.writes <= 1;
           return !(other.standing == PressStanding::ToldNotCarriedOut && other.pastItsTime) &&
                  !onlyItsFirstWriteInFlight && alike(other.request);
         });
}

}  // namespace

MessageTells WhatAMessageTells(std::span<const OpenPress> presses,
                               std::span<const OwedRequest> owed,
                               const MessageOutOfPlace& message, RoutineNaming naming) {
  MessageTells tells;
  if (message.answer == nullptr || message.answer->length == 0) return tells;
  const ReceivedAnswer& answer = *message.answer;
  // Whether the message may be the answer of the press's write in flight: it stood in that
  // write's place, or that write is a repeat and it may answer an earlier one.
  const auto mayAnswerTheWrite = [&](const OpenPress& pressed) {
    return !pressed.writeInFlight || message.inFlightsPlace || pressed.writes > 1;
  };
  // Taken for a write whose press has ended: that press's, whatever else reads alike.
  if (!message.ownWrite.empty()) {
    for (std::size_t k = 0; k < presses.size(); ++k) {
      if (SameRequest(presses[k].request, message.ownWrite) &&
          OwnOutcome(presses[k].request, answer, naming) &&
          (presses[k].standing != PressStanding::ToldNotCarriedOut ||
           (!message.pollMayCarryIt && !NegativeCodeOf(answer)))) {
        tells.named = k;
        return tells;
      }
    }
    return tells;
  }
  // The pending or replaced press whose write is in flight, where the message may answer it: its
  // own outcome perhaps, though the message names it not.
  const auto mayBeTheWriteInFlights = [&] {
    for (std::size_t k = 0; k < presses.size(); ++k) {
      const OpenPress& pressed = presses[k];
      if ((pressed.standing == PressStanding::Pending ||
           pressed.standing == PressStanding::Replaced) &&
          pressed.writeInFlight && mayAnswerTheWrite(pressed)) {
        tells.mayBeOwn.push_back(k);
      }
    }
  };
  // The ECU answers in the order it was asked: in a command's turn, a positive that reads alike for
  // an earlier write still owed is that write's. Where it stood in the command's place it may be
  // the command's own all the same.
  if (message.commandInFlight && !message.inFlight.empty() &&
      WhoseAnswer(owed, {&answer, MessageStand::InACommandsTurn, message.inFlight}, naming)) {
    tells.earlierWrite = true;
    mayBeTheWriteInFlights();
    return tells;
  }
  // An earlier command's write still owed, answered before the command in flight by the order
  // asked, reads alike: whose it is, a later message of the command in flight tells.
  if (message.commandInFlight && !message.inFlight.empty()) {
    tells.heldFor = EarlierCommandsWriteAlike(owed, message.inFlight, answer, naming);
  }
  if (tells.heldFor) {
    tells.earlierCommandFirst = true;
    mayBeTheWriteInFlights();
    return tells;
  }
  // A refusal offered as the command's own answer that may as well be another command's of its
  // service (AnswersAnotherRequest) names no press: the command in flight is not written again,
  // and is told that its outcome is open unless its own answer comes.
  if (message.commandInFlight && message.inFlightsPlace && RefusalOf(answer) &&
      RefusalMayBeAnothers(owed, message.inFlight, answer)) {
    mayBeTheWriteInFlights();
    return tells;
  }
  const bool negative = NegativeCodeOf(answer).has_value();
  // Read before the echo of the write in flight, or behind its answer taken: not that write's.
  const std::span<const std::uint8_t> notTheInFlights =
      message.inFlightsPlace ? std::span<const std::uint8_t>() : message.inFlight;
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const OpenPress& pressed = presses[k];
    if (!OwnOutcome(pressed.request, answer, naming)) continue;
    const bool positive = IsPositiveAnswerOf(pressed.request, answer);
    const bool alike =
        positive && ReadsAlikeForAnother(presses, owed, pressed, answer, naming, notTheInFlights);
    // The pending press's own positive, as it reads, that could as well be another request's: it
    // names the press only if its own answer never comes.
    if (pressed.standing == PressStanding::Pending && !negative && alike &&
        mayAnswerTheWrite(pressed)) {
      tells.mayBeOwn.push_back(k);
    }
    if (tells.named) continue;
    // A command told refused or unanswered: a refusal tells nothing new of it. Its positive goes
    // by the order asked: told carried out late where the earliest write the positive can answer
    // is the command's and no later write still owed can own it; held where one can (the ECU may
    // have dropped the command's write), until the later one has its own answer. Where no write
    // in the order can have it, it is the command's unless a request the screen polls would be
    // answered by it too.
    if (pressed.standing == PressStanding::ToldNotCarriedOut) {
      if (negative) continue;
      if (const std::optional<SettledWrite> owner =
              EarliestInTheOrder(owed, answer, naming, notTheInFlights)) {
        if (!SameRequest(owed[owner->request].bytes, pressed.request)) continue;
        const std::uint64_t at = owed[owner->request].owed[owner->write].order;
        // (A later write of the command's own request is its own all the same; the write in
        // flight, written last, cannot own a message read before its echo.)
        std::uint64_t upTo = std::numeric_limits<std::uint64_t>::max();
        if (const std::optional<std::uint64_t> inFlights = LastOwedWrite(owed, notTheInFlights);
            inFlights && !notTheInFlights.empty()) {
          upTo = *inFlights - 1;
        }
        if (LaterWriteMayOwn(owed, answer, naming, at, upTo, pressed.request).has_value()) {
          if (!tells.heldFor) tells.heldFor = owner;
          continue;
        }
        tells.named = k;
        continue;
      }
      if (message.pollMayCarryIt) continue;
    }
    // Whatever comes while a request is in flight and does not answer it (on the K-line, before
    // its echo) is no answer of that write. A press whose first write it is keeps waiting for its
    // own; one whose repeat it is was written before, and its command carried back is that
    // write's answer.
    if (pressed.writeInFlight && !(positive && pressed.writes > 1)) continue;
    if (alike) continue;
    tells.named = k;
  }
  // The pending press named by it ends by it: nothing ambiguous is left of it.
  if (tells.named && presses[*tells.named].standing == PressStanding::Pending) {
    tells.mayBeOwn.clear();
  }
  return tells;
}

bool MayAnswerAnotherRequest(std::span<const std::uint8_t> inFlight, bool commandInFlight,
                             const ReceivedAnswer& answer, RoutineNaming naming) {
  if (answer.length == 0 || inFlight.empty()) return false;
  // A refusal of the command's service may be another command's: the rest must tell.
  if (NegativeCodeOf(answer)) return commandInFlight && RefusalOf(answer).has_value();
  return commandInFlight || !CarriesBack(inFlight, answer, naming);
}

bool AnswersAnotherRequest(std::span<const OpenPress> presses, std::span<const OwedRequest> written,
                           std::span<const std::uint8_t> inFlight, bool commandInFlight,
                           const ReceivedAnswer& answer, RoutineNaming naming) {
  if (!MayAnswerAnotherRequest(inFlight, commandInFlight, answer, naming)) return false;
  // A refusal of the command's service while another command of that service may still be
  // answered names neither: taken as this command's, it would be written again, and the ECU might
  // run it twice. Its own answer, or its answer time, ends it.
  if (RefusalOf(answer)) return RefusalMayBeAnothers(written, inFlight, answer);
  // The ECU answers what it was asked last: an answer that carries back the request in flight is
  // its own, whatever earlier command it could be the answer of too; but it answers in the order
  // it was asked, so one that carries back an earlier write still owed, which the line's order
  // settles (a slow poll, the command written in its repeat slot), is that write's.
  if (CarriesBack(inFlight, answer, naming)) {
    return commandInFlight &&
           (WhoseAnswer(written, {&answer, MessageStand::InACommandsTurn, inFlight}, naming) ||
            EarlierCommandsWriteAlike(written, inFlight, answer, naming));
  }
  const auto carries = [&](std::span<const std::uint8_t> other) {
    return !other.empty() && !SameRequest(other, inFlight) && CarriesAllBack(other, answer, naming);
  };
  if (std::ranges::any_of(presses, [&](const OpenPress& pressed) {
        return carries(pressed.request);
      })) {
    return true;
  }
  // A command is never carried out by another request's answer (the communication's start
  // answered late, C1 to an 81 written before).
  return commandInFlight && CarriesAllBackAWritten(written, inFlight, answer, naming);
}

bool OwedAlike(std::span<const OwedRequest> owed, std::span<const std::uint8_t> except,
               const ReceivedAnswer& answer, RoutineNaming naming) {
  return std::ranges::any_of(owed, [&](const OwedRequest& request) {
    return Owing(request) && !SameRequest(request.bytes, except) &&
           CarriesAllBack(request.bytes, answer, naming);
  });
}

bool CarriesAllBackAWritten(std::span<const OwedRequest> written,
                            std::span<const std::uint8_t> except, const ReceivedAnswer& answer,
                            RoutineNaming naming) {
  return std::ranges::any_of(written, [&](const OwedRequest& request) {
    return !request.bytes.empty() && !SameRequest(request.bytes, except) &&
           CarriesAllBack(request.bytes, answer, naming);
  });
}

bool MayAnswerAnother(std::span<const OpenPress> presses, std::span<const OwedRequest> owed,
                      const ReceivedAnswer& answer, RoutineNaming naming) {
  return std::ranges::any_of(owed,
                             [&](const OwedRequest& request) {
                               return Owing(request) && CarriesBack(request.bytes, answer, naming);
                             }) ||
         std::ranges::any_of(presses, [&](const OpenPress& pressed) {
           return CarriesBack(pressed.request, answer, naming);
         });
}

std::optional<SettledWrite> EarlierCommandsWriteAlike(std::span<const OwedRequest> requests,
                                                      std::span<const std::uint8_t> inFlight,
                                                      const ReceivedAnswer& answer,
                                                      RoutineNaming naming) {
  if (answer.length == 0 || NegativeCodeOf(answer) || !CarriesBack(inFlight, answer, naming)) {
    return std::nullopt;
  }
  // Only writes before the command's last one: the ECU answers those first.
  const std::uint64_t before =
      LastOwedWrite(requests, inFlight).value_or(std::numeric_limits<std::uint64_t>::max());
  return EarliestWriteAlike(requests, inFlight, answer, naming, [&](const OwedWrite& write) {
    return write.command && MayStillBeAnswered(write) && !write.passed &&
           !write.mayHaveBeenAnswered && write.order < before;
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

std::optional<SettledWrite> EarliestInTheOrder(std::span<const OwedRequest> requests,
                                               const ReceivedAnswer& answer, RoutineNaming naming,
                                               std::span<const std::uint8_t> notItsLast) {
  if (answer.length == 0) return std::nullopt;
  return EarliestOf(
      requests,
      [&](const OwedRequest& request) {
        return CanAnswer(request.bytes, answer, naming) ? WritesItMayAnswer(request, notItsLast)
                                                        : std::span<const OwedWrite>();
      },
      StillInTheOrder);
}

std::optional<std::uint32_t> LaterWriteMayOwn(std::span<const OwedRequest> requests,
                                              const ReceivedAnswer& answer, RoutineNaming naming,
                                              std::uint64_t after, std::uint64_t upTo,
                                              std::span<const std::uint8_t> except) {
  std::optional<std::uint32_t> earliest;
  for (const OwedRequest& request : requests) {
    if (SameRequest(request.bytes, except) || !CanAnswer(request.bytes, answer, naming)) continue;
    for (const OwedWrite& write : request.owed) {
      if (!MayStillBeAnswered(write) || write.heldByTheAdapter || write.order <= after ||
          write.order > upTo) {
        continue;
      }
      // (Times wrap with the tick counter: the one written longest ago.)
      if (!earliest || static_cast<std::int32_t>(*earliest - write.atMs) > 0) earliest = write.atMs;
    }
  }
  return earliest;
}

bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const ReceivedAnswer& answer, RoutineNaming naming) {
  return !SameRequest(earlier, asked) && !MayAnswerRequest(earlier, answer, naming);
}

}  // namespace kovir
