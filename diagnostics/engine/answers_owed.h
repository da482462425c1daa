#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <span>
#include <vector>

#include "diagnostics/engine/refusals.h"
#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/whose_answer.h"
#include "platform/clock.h"

namespace kovir {

// What each request written in a session is still owed by the ECU: one answer for each of its
// writes that no answer has settled, with what whose_answer.h's model needs to know of each write
// (its place in the order asked, whether a later message has passed it, whether the adapter holds
// or closed its exchange, whether its answer can still come). Which write a message settles is
// chosen there, whichever path pairs the message, and one message settles one write at the most.
// No write stays owed past the time its answer can come (LongestLateAnswerMs after it).
class AnswersOwed {
 public:
  // Whether the adapter still owes the exchange of the write with this mark (Link::ExchangeOwed);
  // unset, or for a write without a mark, every write has reached the line.
  using ExchangeOwedCheck = std::function<bool(std::uint64_t writeMark)>;

  // Without a clock no write is ever past its time.
  explicit AnswersOwed(ExchangeOwedCheck exchangeOwed = nullptr, const Clock* clock = nullptr)
      : exchangeOwed_(std::move(exchangeOwed)), clock_(clock) {}

  // The longest time after a write that this program takes its answer: an ECU may ask to wait
  // (7F xx 78) for 30 s, and the answer promised by the last of those waits is awaited 5.5 s more.
  // An answer later than that is no answer the program would have taken in its place, so the
  // write is owed nothing after it.
  static constexpr std::uint32_t LongestLateAnswerMs =
      RefusalWatch::PendingLimitMs + RefusalWatch::PendingAnswerWaitMs;

  // How the session's ECU names its routines in its answers.
  void SetRoutineNaming(RoutineNaming naming) { naming_ = naming; }
  // A new link: nothing written yet.
  void Clear() {
    requests_.clear();
    answered_.clear();
    answerSettled_ = false;
  }
  // A message of the ECU has come: it settles at most one write, whichever path pairs it (the
  // request in flight, a replaced press, a press told not carried out, a message out of its
  // place). Each settling below until the next message is that message's.
  void NewAnswer() { answerSettled_ = false; }
  // The message heard last has settled its write already (held for the order): what it tells now
  // settles no other.
  void AnswerSettledAlready() { answerSettled_ = true; }
  // The write chosen among Views() is settled by the message heard last.
  void SettleChosen(const std::optional<SettledWrite>& chosen) { Settle(chosen); }
  // The place in the order asked of the last write made.
  std::uint64_t WritesSoFar() const { return writes_; }

  // The request was written once more, as a command of the user's or not (the link's mark of the
  // write, 0 for a link that marks none): one more answer is owed to it.
  void Written(std::span<const std::uint8_t> request, bool command, std::uint64_t writeMark = 0);
  // The answer was taken for the request in flight, `asked`, written last, a message of its own
  // (NewAnswer; a "response pending" is no answer and is not told here): the write WhoseAnswer
  // chooses is settled. Taken as that request's own, it passes every write of another request
  // before it, and leaves owed nothing the polls' writes it cannot answer; a poll answered so at
  // two writes in a row passes its own older writes (a missed poll).
  // Taken once it passed the write's answer time-out (`inItsTime` false), it is no sign that the
  // ECU answers in step. `startsAgain`: the request in flight starts the communication again,
  // which passes every write before it, those the adapter still holds too.
  void TakenFor(std::span<const std::uint8_t> asked, const ReceivedAnswer& answer,
                bool inItsTime = true, bool startsAgain = false);
  // An answer heard out of its place was paired with this request (a command's outcome come
  // late): the write of it the search gives the answer to is settled (WhoseAnswer,
  // PairedWithARequest).
  void Settled(std::span<const std::uint8_t> request, const ReceivedAnswer* answer = nullptr);
  // A message heard out of its place that no press took: the write WhoseAnswer gives it to is
  // settled (TakenByNoPress).
  // `notItsLast`: the request in flight, where the message cannot answer its last write (read
  // before that write's echo).
  void HeardOutOfPlace(const ReceivedAnswer& answer,
                       std::span<const std::uint8_t> notItsLast = {});
  // Every request remembered, each with its writes still owed, as the choice of whose a message is
  // sees them (WhoseAnswer); valid until the next call of any other member.
  std::span<const OwedRequest> Views() const;

  // Whether a command's write not passed is still owed: a poll's answer is then no longer its own
  // at once, since the order may give it to that write.
  bool CommandOwed() const;
  // Whether the write placed there in the order asked was settled by a message of the ECU, rather
  // than left owed nothing by the order of the line or by time (of the last writes settled).
  bool AnsweredByAMessage(std::uint64_t order) const {
    return std::ranges::find(answered_, order) != answered_.end();
  }

  // How many different requests are remembered, and how many unsettled writes of each: a session
  // asks a few dozen requests at the most, and the one written least recently goes first; a
  // request never answered is owed answers all the same, however many more writes it has.
  static constexpr std::size_t MostRemembered = 64;
  static constexpr std::size_t MostWritesOwed = 64;

 private:
  struct Write {
    std::uint64_t mark = 0;
    bool command = false;
    std::uint32_t atMs = 0;    // when it was written
    std::uint64_t order = 0;   // its place among all the writes of the session
    bool passed = false;       // OwedWrite::passed
  };
  struct Request {
    std::vector<std::uint8_t> bytes;
    // Its writes not settled, oldest first.
    std::vector<Write> owed;
    // The places of its last write, of the write before it, and of its last write answered in its
    // place within its answer time (0: none).
    std::uint64_t lastWrite = 0;
    std::uint64_t writeBefore = 0;
    std::uint64_t answeredInPlace = 0;
  };
  // The request of these bytes (nothing: not remembered).
  Request* Find(std::span<const std::uint8_t> request);
  const Request* Find(std::span<const std::uint8_t> request) const;
  // The write as the choice of whose a message is sees it, `now`.
  OwedWrite View(const Write& write, std::uint32_t now) const;
  // The write the message settles (WhoseAnswer), among the writes owed now.
  std::optional<SettledWrite> Owner(const HeardMessage& message) const;
  // That write is settled, unless the message heard last has settled one already: one message
  // settles one write, whichever way it was paired.
  void Settle(const std::optional<SettledWrite>& settled);
  bool HeldByTheAdapter(const Write& write) const {
    return write.mark != 0 && exchangeOwed_ && exchangeOwed_(write.mark);
  }
  // Whether the adapter has closed the write's exchange (OwedWrite::exchangeClosed).
  bool ExchangeClosed(const Write& write) const {
    return write.mark != 0 && exchangeOwed_ && !exchangeOwed_(write.mark);
  }
  // Whether the write's answer can still come: within LongestLateAnswerMs of the write, or, while
  // the adapter still holds it, whenever the adapter gives its exchange back.
  bool Owing(const Write& write, std::uint32_t now) const;
  std::uint32_t Now() const { return clock_ != nullptr ? clock_->TickCount() : 0u; }
  // Writes past their time are owed nothing any more.
  void ForgetPastTheirTime();
  // Each request once, the one written last standing last.
  std::vector<Request> requests_;
  ExchangeOwedCheck exchangeOwed_;
  const Clock* clock_ = nullptr;
  std::uint64_t writes_ = 0;
  // The message heard last has settled a write.
  bool answerSettled_ = false;
  // The places of the writes that messages settled, the last ones.
  std::vector<std::uint64_t> answered_;
  static constexpr std::size_t MostAnsweredRemembered = 256;
  // Scratch space for the views of the writes owed (Owner).
  mutable std::vector<OwedWrite> writeViews_;
  mutable std::vector<OwedRequest> requestViews_;
  RoutineNaming naming_ = RoutineNaming::CatalogueForms;
};

}  // namespace kovir
