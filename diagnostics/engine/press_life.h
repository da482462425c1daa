#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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
// Its marks count from the click: a first write within PressedCommandFirstWriteMs, any write
// within PressedCommandLifeMs; past them the press ends where it would have been written.
class PressLife {
 public:
  PressLife(Session& session, SessionObserver& observer, Clock& clock)
      : session_(session), observer_(observer), clock_(clock) {}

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

  // The link wrote `request`: a write of the pending press marks it written, and any request
  // that asks the ECU ends the exchange of a replaced press still waiting.
  void Written(const SpelledRequest& request);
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

  Session& session_;
  SessionObserver& observer_;
  Clock& clock_;
  // A written press that a new one replaced while its write was in flight: it ends when that
  // exchange closes, told unless its positive answer came.
  std::optional<PressedCommand> replaced_;
};

}  // namespace kovir
