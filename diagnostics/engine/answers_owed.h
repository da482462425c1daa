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
// writes that no answer has settled. A request written again after a silence and answered once
// is still owed the other answer, which may yet come out of its place and read like another
// request's. Every pairing of an answer out of its place asks here which requests it could be the
// answer of. Which write a message settles is chosen by WhoseAnswer, by the one model of the line
// it states (the ECU answers in the order it was asked, may drop a request, and never answers a
// later write before an earlier one), whatever path pairs it, and one message settles one write at
// the most.
//
// An answer settles only a write it can be the answer to (CarriesBack, or a refusal of its
// service): the answer of the communication's start (C1, C2), taken while another request is in
// flight, settles the start's write, never a poll's or a command's. An answer taken for the request
// written last settles the earlier writes of the screen's requests it could not be the answer of,
// since their answers would have come before it; a command's write, and one the adapter still
// holds, stay owed (a command's late positive is still told), but the answer has passed them: so
// has every write of another request before it (OwedWrite::passed). So has a poll's write whose
// next two writes were answered in their place within their time. No write stays owed past the
// time its answer can come (LongestLateAnswerMs after it): from then on it makes no answer
// ambiguous.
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
  // (NewAnswer; a "response pending" is no answer and is not told here): its own, the answer of an
  // earlier request that the ECU gives whatever was asked (C1), or one naming something else that
  // no request owed an answer can have (a user-defined ECU's row answered otherwise), which
  // settles the row's write.
  // Taken once it passed the write's answer time-out (`inItsTime` false), it is no sign that the
  // ECU answers in step. `startsAgain`: the request in flight starts the communication again.
  void TakenFor(std::span<const std::uint8_t> asked, const ReceivedAnswer& answer,
                bool inItsTime = true, bool startsAgain = false);
  // An answer heard out of its place was paired with this request (a command's outcome come
  // late): its oldest write not settled is.
  void Settled(std::span<const std::uint8_t> request);
  // A message heard out of its place that no press took: the write the order asked gives it to is
  // settled (WhoseAnswer, TakenByNoPress).
  // `notItsLast`: the request in flight, where the message cannot answer its last write (read
  // before that write's echo).
  void HeardOutOfPlace(const ReceivedAnswer& answer,
                       std::span<const std::uint8_t> notItsLast = {});
  // Whether a positive answer taken while the command `inFlight` is in flight is in truth the
  // answer of an earlier write of another request, one the line's order settles (not a command's,
  // not one the adapter still holds), that is still owed and that it carries all back: the ECU
  // answers in the order it was asked.
  bool AnswersAnEarlierWrite(std::span<const std::uint8_t> inFlight,
                             const ReceivedAnswer& answer) const;
  // Such an answer came: the earliest of those writes is settled.
  void SettleEarlierWrite(std::span<const std::uint8_t> inFlight, const ReceivedAnswer& answer);
  // A positive that may be the own answer of the request's last write came in its turn
  // (OwedWrite::mayHaveBeenAnswered).
  void MayHaveBeenAnswered(std::span<const std::uint8_t> request);

  // Every request remembered, each with its writes still owed, as the choice of whose a message is
  // sees them (WhoseAnswer); valid until the next call of any other member.
  std::span<const OwedRequest> Views() const;

  // How many answers the request is still owed (0: never written, or every write settled).
  std::size_t Owed(std::span<const std::uint8_t> request) const;
  // Whether a positive answer out of its place could as well be the answer of a request other
  // than `except` that is still owed one: it carries back all that its service's answer carries
  // of that request (CarriesAllBack).
  bool OwedAlike(std::span<const std::uint8_t> except, const ReceivedAnswer& answer) const;
  // Whether a positive answer carries back what its service's answer carries of a request still
  // owed an answer (CarriesBack): it may be that request's, late.
  bool CarriesBackAnOwed(const ReceivedAnswer& answer) const;
  // Whether a positive answer carries back all of a request written in this session other than
  // `except`, settled or not (the start answered late, C1 to an 81 written long before).
  bool CarriesAllBackAWritten(std::span<const std::uint8_t> except,
                              const ReceivedAnswer& answer) const;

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
    bool mayHaveBeenAnswered = false;  // OwedWrite::mayHaveBeenAnswered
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
  // Scratch space for the views of the writes owed (Owner).
  mutable std::vector<OwedWrite> writeViews_;
  mutable std::vector<OwedRequest> requestViews_;
  RoutineNaming naming_ = RoutineNaming::CatalogueForms;
};

}  // namespace kovir
