#include "diagnostics/engine/answers_owed.h"

#include <algorithm>

#include "diagnostics/engine/request_in_flight.h"

namespace kovir {

namespace {

bool SameBytes(std::span<const std::uint8_t> one, std::span<const std::uint8_t> other) {
  return std::ranges::equal(one, other);
}

// The service a negative answer refuses (nothing: the answer is no refusal).
std::optional<std::uint8_t> RefusedService(const ReceivedAnswer& answer) {
  if (answer.length < 2 || answer.bytes[0] != 0x7F) return std::nullopt;
  return answer.bytes[1];
}

// Whether the answer may be the answer of a request of these bytes: its positive answer
// (CarriesBack), or a refusal of its service.
bool MayAnswer(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
               RoutineNaming naming) {
  if (request.empty()) return false;
  if (const std::optional<std::uint8_t> refused = RefusedService(answer)) {
    return *refused == request[0];
  }
  return CarriesBack(request, answer, naming);
}

}  // namespace

AnswersOwed::Request* AnswersOwed::Find(std::span<const std::uint8_t> request) {
  // Mostly the request written last, which stands last.
  const auto found = std::find_if(requests_.rbegin(), requests_.rend(), [&](const Request& known) {
    return SameBytes(known.bytes, request);
  });
  return found == requests_.rend() ? nullptr : &*found;
}

const AnswersOwed::Request* AnswersOwed::Find(std::span<const std::uint8_t> request) const {
  return const_cast<AnswersOwed*>(this)->Find(request);
}

void AnswersOwed::Written(std::span<const std::uint8_t> request, bool command,
                          std::uint64_t writeMark) {
  if (request.empty()) return;
  Request* known = Find(request);
  if (known != nullptr) {
    // A poll goes out again and again: it stands among the last written.
    const auto at = requests_.begin() + (known - requests_.data());
    std::rotate(at, at + 1, requests_.end());
    known = &requests_.back();
  } else {
    if (requests_.size() == MostRemembered) requests_.erase(requests_.begin());
    requests_.push_back({std::vector<std::uint8_t>(request.begin(), request.end()), {}});
    known = &requests_.back();
  }
  if (known->owed.size() == MostWritesOwed) known->owed.erase(known->owed.begin());
  known->owed.push_back({writeMark, command});
}

void AnswersOwed::TakenFor(std::span<const std::uint8_t> asked, const ReceivedAnswer& answer) {
  if (asked.empty() || answer.length == 0) return;
  if (!MayAnswer(asked, answer, naming_)) {
    // Taken for the request in flight as an answer the ECU gives whatever was asked last (the
    // communication's start, C1 to an 81 written before): it is the answer of the earliest
    // request still owed one that it can answer, and says nothing of the request in flight,
    // whose own answer may still come.
    const auto owner = std::ranges::find_if(requests_, [&](const Request& request) {
      return !request.owed.empty() && MayAnswer(request.bytes, answer, naming_);
    });
    if (owner != requests_.end()) {
      SettleOldest(*owner);
    } else if (!GivenWhateverWasAsked(answer)) {
      // No request's answer: the ECU answered the request in flight naming something else (a
      // user-defined ECU's row), and that write has had its answer.
      SettleLast(asked);
    }
    return;
  }
  // The write answered is the one in flight: the last.
  SettleLast(asked);
  // One line: the ECU answers in the order it was asked, so an answer of the request written
  // last comes after every answer of the requests written before it. What it could not be the
  // answer of has had its answers, or will never have them, unless it is a command or the
  // adapter has not passed the write on yet.
  for (Request& earlier : requests_) {
    if (SameBytes(earlier.bytes, asked) || MayAnswer(earlier.bytes, answer, naming_)) continue;
    std::erase_if(earlier.owed, [this](const Write& write) { return !OutOfTheLinesOrder(write); });
  }
}

void AnswersOwed::Settled(std::span<const std::uint8_t> request) {
  if (Request* known = Find(request)) SettleOldest(*known);
}

void AnswersOwed::SettleOldest(Request& request) {
  if (!request.owed.empty()) request.owed.erase(request.owed.begin());
}

void AnswersOwed::SettleLast(std::span<const std::uint8_t> request) {
  if (Request* known = Find(request); known != nullptr && !known->owed.empty()) {
    known->owed.pop_back();
  }
}

std::size_t AnswersOwed::Owed(std::span<const std::uint8_t> request) const {
  const Request* known = Find(request);
  return known == nullptr ? 0 : known->owed.size();
}

bool AnswersOwed::OwedAlike(std::span<const std::uint8_t> except,
                            const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return !request.owed.empty() && !SameBytes(request.bytes, except) &&
           CarriesAllBack(request.bytes, answer, naming_);
  });
}

bool AnswersOwed::CarriesBackAnOwed(const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return !request.owed.empty() && CarriesBack(request.bytes, answer, naming_);
  });
}

bool AnswersOwed::CarriesAllBackAWritten(std::span<const std::uint8_t> except,
                                         const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return !SameBytes(request.bytes, except) && CarriesAllBack(request.bytes, answer, naming_);
  });
}

}  // namespace kovir
