#include "diagnostics/engine/whose_answer.h"

#include <algorithm>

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
  const std::optional<std::uint8_t> refused = RefusedService(answer);
  const bool refusalMayBeAnothers =
      refused && std::ranges::any_of(requests, [&](const OwedRequest& other) {
        return !other.bytes.empty() && !SameRequest(other.bytes, asked) &&
               other.bytes[0] == *refused &&
               std::ranges::any_of(other.owed, [](const OwedWrite& write) { return write.command; });
      });
  if (refusalMayBeAnothers) return std::nullopt;
  return Last(requests, asked);
}

std::optional<SettledWrite> TakenByNoPress(std::span<const OwedRequest> requests,
                                           const ReceivedAnswer& answer, RoutineNaming naming) {
  if (RefusedService(answer) || GivenWhateverWasAsked(answer)) return std::nullopt;
  std::optional<std::size_t> lone;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (requests[k].owed.empty() || !CarriesAllBack(requests[k].bytes, answer, naming)) continue;
    if (lone) return std::nullopt;  // two requests owed alike: it may be either's
    lone = k;
  }
  if (!lone) return std::nullopt;
  return Oldest(requests, *lone);
}

// Whether the line's order has the ECU answer the write before a request written after it.
bool AnsweredInTheLinesOrder(const OwedWrite& write) {
  return !write.command && !write.heldByTheAdapter && !write.exchangeClosed && write.owing;
}

std::optional<SettledWrite> InACommandsTurn(std::span<const OwedRequest> requests,
                                            std::span<const std::uint8_t> inFlight,
                                            const ReceivedAnswer& answer, RoutineNaming naming) {
  if (RefusedService(answer) || !CarriesBack(inFlight, answer, naming)) return std::nullopt;
  std::optional<SettledWrite> earliest;
  std::uint64_t earliestOrder = 0;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (SameRequest(requests[k].bytes, inFlight) ||
        !CarriesAllBack(requests[k].bytes, answer, naming)) {
      continue;
    }
    const std::span<const OwedWrite> owed = requests[k].owed;
    const auto first = std::ranges::find_if(owed, AnsweredInTheLinesOrder);
    if (first == owed.end()) continue;
    if (!earliest || first->order < earliestOrder) {
      earliest = SettledWrite{k, static_cast<std::size_t>(first - owed.begin())};
      earliestOrder = first->order;
    }
  }
  return earliest;
}

}  // namespace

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
      return TakenByNoPress(requests, answer, naming);
    case MessageStand::InACommandsTurn:
      return InACommandsTurn(requests, message.request, answer, naming);
  }
  return std::nullopt;
}

bool LinesOrderSettles(std::span<const std::uint8_t> asked, std::span<const std::uint8_t> earlier,
                       const OwedWrite& write, const ReceivedAnswer& answer,
                       RoutineNaming naming) {
  if (SameRequest(earlier, asked) || MayAnswerRequest(earlier, answer, naming)) return false;
  return !write.command && !write.heldByTheAdapter;
}

}  // namespace kovir
