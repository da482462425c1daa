#include "diagnostics/engine/answers_owed.h"

#include <algorithm>
#include <optional>

#include "diagnostics/engine/request_in_flight.h"

namespace kovir {

namespace {

bool SameBytes(std::span<const std::uint8_t> one, std::span<const std::uint8_t> other) {
  return std::ranges::equal(one, other);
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
    Request fresh;
    fresh.bytes.assign(request.begin(), request.end());
    requests_.push_back(std::move(fresh));
    known = &requests_.back();
  }
  if (known->owed.size() == MostWritesOwed) known->owed.erase(known->owed.begin());
  known->owed.push_back({.mark = writeMark,
                         .command = command,
                         .atMs = clock_ != nullptr ? clock_->TickCount() : 0u,
                         .order = ++writes_,
                         .passed = false});
  known->writeBefore = known->lastWrite;
  known->lastWrite = writes_;
  ForgetPastTheirTime();
}

void AnswersOwed::TakenFor(std::span<const std::uint8_t> asked, const ReceivedAnswer& answer,
                           bool inItsTime, bool startsAgain) {
  // The answer taken for the request in flight is always a message's first pairing.
  NewAnswer();
  if (asked.empty() || answer.length == 0) return;
  ForgetPastTheirTime();
  const std::optional<SettledWrite> owner =
      Owner({&answer, MessageStand::TakenForTheRequestInFlight, asked});
  // The write of the request in flight that the answer settles (nothing: it settles another's).
  std::optional<Write> answered;
  if (owner && SameBytes(requests_[owner->request].bytes, asked) &&
      owner->write < requests_[owner->request].owed.size()) {
    answered = requests_[owner->request].owed[owner->write];
  }
  Settle(owner);
  // An answer the ECU gives whatever was asked last says nothing of the order of the line.
  if (!AnswersInItsTurn(asked, answer, naming_)) return;
  // What the answer of the request written last could not be the answer of had its answers before
  // it, or never will.
  const std::uint32_t now = Now();
  for (Request& earlier : requests_) {
    if (!LinesOrderSettles(asked, earlier.bytes, answer, naming_)) continue;
    std::erase_if(earlier.owed,
                  [&](const Write& write) { return LinesOrderHolds(View(write, now)); });
  }
  if (!answered) return;
  // Taken as the request's own, it has passed every write of another request before it. The
  // communication started again has passed those the adapter still holds too: the ECU answers
  // nothing of the communication before.
  for (Request& earlier : requests_) {
    if (SameBytes(earlier.bytes, asked)) continue;
    for (Write& write : earlier.owed) {
      if (startsAgain || !HeldByTheAdapter(write)) write.passed = true;
    }
  }
  if (answered->command || !inItsTime) return;
  // A poll answered in its place, in its time, right after its write before was answered so too:
  // the ECU is in step with the line, and an older write of it left unanswered (a missed poll)
  // has been passed.
  Request* request = Find(asked);
  if (request == nullptr || answered->order != request->lastWrite) return;
  if (request->writeBefore != 0 && request->answeredInPlace == request->writeBefore) {
    for (Write& write : request->owed) write.passed = true;
  }
  request->answeredInPlace = answered->order;
}

void AnswersOwed::Settled(std::span<const std::uint8_t> request, const ReceivedAnswer* answer) {
  ForgetPastTheirTime();
  Settle(Owner({answer, MessageStand::PairedWithARequest, request}));
}

void AnswersOwed::HeardOutOfPlace(const ReceivedAnswer& answer,
                                  std::span<const std::uint8_t> notItsLast) {
  ForgetPastTheirTime();
  Settle(Owner({&answer, MessageStand::TakenByNoPress, notItsLast}));
}

bool AnswersOwed::CommandOwed() const {
  return std::ranges::any_of(requests_, [](const Request& request) {
    return std::ranges::any_of(request.owed,
                               [](const Write& write) { return write.command && !write.passed; });
  });
}

OwedWrite AnswersOwed::View(const Write& write, std::uint32_t now) const {
  return {.order = write.order,
          .command = write.command,
          .heldByTheAdapter = HeldByTheAdapter(write),
          .exchangeClosed = ExchangeClosed(write),
          .owing = Owing(write, now),
          .passed = write.passed,
          .atMs = write.atMs};
}

std::optional<SettledWrite> AnswersOwed::Owner(const HeardMessage& message) const {
  return WhoseAnswer(Views(), message, naming_);
}

std::span<const OwedRequest> AnswersOwed::Views() const {
  // Views of the writes, in scratch space kept between answers: no allocation once grown.
  std::size_t total = 0;
  for (const Request& request : requests_) total += request.owed.size();
  writeViews_.clear();
  writeViews_.reserve(total);
  requestViews_.clear();
  const std::uint32_t now = Now();
  for (const Request& request : requests_) {
    for (const Write& write : request.owed) writeViews_.push_back(View(write, now));
  }
  std::size_t at = 0;
  for (const Request& request : requests_) {
    requestViews_.push_back(
        {request.bytes, std::span<const OwedWrite>(writeViews_).subspan(at, request.owed.size())});
    at += request.owed.size();
  }
  return requestViews_;
}

void AnswersOwed::Settle(const std::optional<SettledWrite>& settled) {
  if (!settled || answerSettled_) return;
  Request& request = requests_[settled->request];
  if (settled->write >= request.owed.size()) return;
  answerSettled_ = true;
  if (answered_.size() == MostAnsweredRemembered) answered_.erase(answered_.begin());
  answered_.push_back(request.owed[settled->write].order);
  request.owed.erase(request.owed.begin() + static_cast<std::ptrdiff_t>(settled->write));
}

bool AnswersOwed::Owing(const Write& write, std::uint32_t now) const {
  return clock_ == nullptr || now - write.atMs <= LongestLateAnswerMs || HeldByTheAdapter(write);
}

void AnswersOwed::ForgetPastTheirTime() {
  if (clock_ == nullptr) return;
  const std::uint32_t now = Now();
  for (Request& request : requests_) {
    std::erase_if(request.owed, [&](const Write& write) { return !Owing(write, now); });
  }
}

}  // namespace kovir
