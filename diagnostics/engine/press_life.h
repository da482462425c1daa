#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/session_observer.h"
#include "platform/clock.h"

namespace kovir {

// The life of the commands the user pressed, from the click to their one end, owned in one
// place. The pending press is the session's (Session::Pressed, which the scheduler puts in the
// next slot); a written press that a new one replaced while its write was in flight is kept here
// until that exchange closes. What the session does is told to it as it happens: a press taken, a
// request written, an answer to the request in flight, an answer time-out, another press or code,
// and the ends the link meets (a stop, a start request, the adapter's own text).
//
// Every end of a press goes through End (or, for a replaced one, its settling), which tells the
// press once, by name, unless its own answer carried it out: written, that its answer never came
// ("ЭБУ не ответил на команду"), or the ECU's refusal of it; never written, "Команда не
// выполнена" with the reason it could not go out. So a press is carried out once, or told.
//
// A written press whose last write the adapter had not taken up when it ended (through an ELM327
// that stalled: no echo of it came) is told so instead, since the ECU may still get it when the
// adapter answers again; when the adapter gives back that write's exchange, what the ECU did with
// it is told once more: carried out late, refused, or not answered. An exchange of a pending
// press's write that comes back only after a later write is its outcome all the same: carried out
// by it, the press ends and is not written again; refused by it, the press ends told.
//
// Its marks count from the click: a first write within PressedCommandFirstWriteMs, any write
// within PressedCommandLifeMs; past them the press ends where it would have been written.
class PressLife {
 public:
  // Whether the adapter has not taken up the write with this mark (Link::WriteUntaken); unset,
  // every write is taken.
  using WriteUntakenCheck = std::function<bool(std::uint64_t writeMark)>;

  PressLife(Session& session, SessionObserver& observer, Clock& clock,
            WriteUntakenCheck writeUntaken = nullptr)
      : session_(session), observer_(observer), clock_(clock),
        writeUntaken_(std::move(writeUntaken)) {}

  // The press's moment is its click, however long a wait of the engine holds it back after.
  void Clicked(PressedCommand& command) const { command.pressedAtMs = clock_.TickCount(); }
  // The click is taken: the press is the pending command from now on (what it replaces has been
  // ended by Replaced). `heldByWait`: the ECU is asking to wait for the request in flight.
  PressedCommand& Take(PressedCommand command, bool heldByWait);
  // A new press or code replaces the pending press. Never written, it ends told; written with its
  // exchange still open (`inFlight` is its write), it waits for that exchange (SettleReplaced);
  // else it ends told by its true end.
  void Replaced(const SpelledRequest* inFlight);

  // The pending press, while `CommandState` holds its code.
  PressedCommand* Pending() { return session_.PendingPress(); }
  const PressedCommand* Pending() const { return session_.PendingPress(); }
  // Whether `request` is a write of this press.
  static bool IsWriteOf(const PressedCommand& pressed, const SpelledRequest& request);
  // Whether `request` is a write of the pending press.
  bool IsPendingWrite(const SpelledRequest& request) const;

  // The link wrote `request` (marked `writeMark`): a write of the pending press marks it written,
  // and any request that asks the ECU ends the exchange of a replaced press still waiting.
  void Written(const SpelledRequest& request, std::uint64_t writeMark = 0);
  // An answer to the request in flight (`inFlight`) was taken: a replaced press's exchange
  // settles with it; the pending press's own answer is its outcome (or its refusal), and a
  // "response pending" (`asksToWait`) to the request before it holds it back.
  void Answered(const SpelledRequest& inFlight, const ReceivedAnswer& answer, bool asksToWait);
  // The answer time-out met the request in flight (nothing: none was): after the pending press's
  // repeat met it too, or after the ECU refused it, the press ends.
  void TimedOut(const SpelledRequest* inFlight);
  // The exchange of a written press a new one replaced has closed with this answer (nothing:
  // without an answer to it): carried out by its positive answer it ends without a word, a
  // "response pending" keeps it open, anything else tells it.
  void SettleReplaced(const ReceivedAnswer* answer);

  // Whether what the adapter gives back for the write marked `writeMark` is wanted: the write of a
  // press told as untaken, or the pending press's write that is no longer the last written
  // (`lastWriteMark`), whose exchange the normal answer path does not take.
  bool Watches(std::uint64_t writeMark, std::uint64_t lastWriteMark) const;
  // The exchange of the watched write has come back with this answer of the ECU to it (nothing:
  // none): a press told as untaken is told what became of it; the pending press ends by it.
  void WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer);
  // The link stopped or a new one starts: no exchange of the writes watched will come.
  void ForgetWatched() { untakenTold_.clear(); }

  // The pending press if a write of it `inMs` from now keeps its marks; past them it ends, told.
  const PressedCommand* WriteDue(std::uint32_t inMs);
  // How long the pending press, taken now, has left for its first write (0: its time is over).
  std::uint32_t FirstWriteTimeLeft() const;
  // Its first-write mark has come: unwritten, the press ends, told.
  void FirstWriteTimeOver();

  // The one end of the pending press without its outcome (see the class).
  void End(std::string_view unwrittenReason);
  // The end of a press whose first write could not come in time: the ECU kept asking to wait,
  // or did not answer.
  void EndLate() {
    if (const PressedCommand* pressed = Pending()) End(LateReason(*pressed));
  }

 private:
  static const char* LateReason(const PressedCommand& pressed) {
    return pressed.heldByWait ? NotWrittenEcuAsksToWait : NotWrittenNoAnswer;
  }
  // Tells the end of a press without its outcome (see the class); one whose last write the
  // adapter has not taken up is watched for that write's exchange.
  void Tell(PressedCommand pressed, std::string_view unwrittenReason);

  Session& session_;
  SessionObserver& observer_;
  Clock& clock_;
  // A written press that a new one replaced while its write was in flight: it ends when that
  // exchange closes, told unless its positive answer came.
  std::optional<PressedCommand> replaced_;
  WriteUntakenCheck writeUntaken_;
  // The presses told as untaken whose last write's exchange has not come back yet, oldest first.
  std::vector<PressedCommand> untakenTold_;
};

}  // namespace kovir
