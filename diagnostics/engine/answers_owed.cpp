#include "diagnostics/engine/answers_owed.h"

#include <algorithm>
#include <optional>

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
  known->owed.push_back({writeMark, command, clock_ != nullptr ? clock_->TickCount() : 0u,
                         ++writes_});
  ForgetPastTheirTime();
}

void AnswersOwed::TakenFor(std::span<const std::uint8_t> asked, const ReceivedAnswer& answer) {
  // The answer taken for the request in flight is always a message's first pairing.
  NewAnswer();
  if (asked.empty() || answer.length == 0) return;
  ForgetPastTheirTime();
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
  // The write answered is the one in flight: the last. A refusal names only its service, though:
  // while another command of that service is still owed an answer, it may be that command's, and
  // neither is known to have had its answer.
  const std::optional<std::uint8_t> refused = RefusedService(answer);
  const bool refusalMayBeAnothers =
      refused && std::ranges::any_of(requests_, [&](const Request& other) {
        return !SameBytes(other.bytes, asked) && other.bytes[0] == *refused &&
               std::ranges::any_of(other.owed, [](const Write& write) { return write.command; });
      });
  if (!refusalMayBeAnothers) SettleLast(asked);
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
  ForgetPastTheirTime();
  if (Request* known = Find(request)) SettleOldest(*known);
}

void AnswersOwed::HeardOutOfPlace(const ReceivedAnswer& answer) {
  if (answer.length == 0 || RefusedService(answer) || GivenWhateverWasAsked(answer)) return;
  ForgetPastTheirTime();
  Request* lone = nullptr;
  for (Request& request : requests_) {
    if (request.owed.empty() || !CarriesAllBack(request.bytes, answer, naming_)) continue;
    // Two requests owed alike: it may be either's.
    if (lone != nullptr) return;
    lone = &request;
  }
  if (lone != nullptr) SettleOldest(*lone);
}

const AnswersOwed::Request* AnswersOwed::EarlierWriteAnswered(
    std::span<const std::uint8_t> inFlight, const ReceivedAnswer& answer) const {
  if (answer.length == 0 || RefusedService(answer) || !CarriesBack(inFlight, answer, naming_)) {
    return nullptr;
  }
  const Request* earliest = nullptr;
  std::uint64_t earliestOrder = 0;
  for (const Request& request : requests_) {
    if (SameBytes(request.bytes, inFlight) || !CarriesAllBack(request.bytes, answer, naming_)) {
      continue;
    }
    for (const Write& write : request.owed) {
      if (OutOfTheLinesOrder(write) || ExchangeClosed(write) || !Owing(write)) continue;
      if (earliest == nullptr || write.order < earliestOrder) {
        earliest = &request;
        earliestOrder = write.order;
      }
      break;  // its writes stand oldest first
    }
  }
  return earliest;
}

bool AnswersOwed::AnswersAnEarlierWrite(std::span<const std::uint8_t> inFlight,
                                        const ReceivedAnswer& answer) const {
  return EarlierWriteAnswered(inFlight, answer) != nullptr;
}

void AnswersOwed::SettleEarlierWrite(std::span<const std::uint8_t> inFlight,
                                     const ReceivedAnswer& answer) {
  ForgetPastTheirTime();
  const Request* found = EarlierWriteAnswered(inFlight, answer);
  if (found == nullptr) return;
  Request& request = requests_[static_cast<std::size_t>(found - requests_.data())];
  Settle(request, std::ranges::find_if(request.owed, [this](const Write& owed) {
           return !OutOfTheLinesOrder(owed) && !ExchangeClosed(owed);
         }));
}

bool AnswersOwed::Owing(const Write& write) const {
  return clock_ == nullptr || HeldByTheAdapter(write) ||
         clock_->TickCount() - write.atMs <= LongestLateAnswerMs;
}

void AnswersOwed::ForgetPastTheirTime() {
  if (clock_ == nullptr) return;
  for (Request& request : requests_) {
    std::erase_if(request.owed, [this](const Write& write) { return !Owing(write); });
  }
}

void AnswersOwed::Settle(Request& request, std::vector<Write>::iterator write) {
  if (answerSettled_ || write == request.owed.end()) return;
  answerSettled_ = true;
  request.owed.erase(write);
}

void AnswersOwed::SettleOldest(Request& request) { Settle(request, request.owed.begin()); }

void AnswersOwed::SettleLast(std::span<const std::uint8_t> request) {
  if (Request* known = Find(request); known != nullptr && !known->owed.empty()) {
    Settle(*known, known->owed.end() - 1);
  }
}

std::size_t AnswersOwed::Owed(std::span<const std::uint8_t> request) const {
  const Request* known = Find(request);
  return known == nullptr ? 0
                          : static_cast<std::size_t>(std::ranges::count_if(
                                known->owed, [this](const Write& write) { return Owing(write); }));
}

bool AnswersOwed::OwedAlike(std::span<const std::uint8_t> except,
                            const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return Owing(request) && !SameBytes(request.bytes, except) &&
           CarriesAllBack(request.bytes, answer, naming_);
  });
}

bool AnswersOwed::CarriesBackAnOwed(const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return Owing(request) && CarriesBack(request.bytes, answer, naming_);
  });
}

bool AnswersOwed::CarriesAllBackAWritten(std::span<const std::uint8_t> except,
                                         const ReceivedAnswer& answer) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return !SameBytes(request.bytes, except) && CarriesAllBack(request.bytes, answer, naming_);
  });
}

}  // namespace kovir
