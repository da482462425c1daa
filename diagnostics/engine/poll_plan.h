#pragma once

namespace kovir {

// What the engine polls after each answer: the kinds of request it may choose from, with what
// they need. The scheduler goes through them in the order below, a later one's request taking
// the place of an earlier one's, so the same plan always puts the same bytes on the wire. The
// program derives the plan from what it shows and hands the engine a fresh one whenever that
// changes; nothing is polled until it does. A command is no part of it: the session holds the
// command as the user pressed it (Session::Pressed), whatever the screen shows since.
struct PollPlan {
  // The idle request that keeps the link up: the first row's request, or the user-defined ECU's
  // parameters in turn.
  bool idle = false;
  // The ticked parameters in turn; a pending actuator command instead, as it was pressed.
  bool parameters = false;
  // The trouble codes: read, or cleared while the clear command is pending.
  bool troubleCodes = false;
  // The configuration's idle request; a pending configuration or reset command instead, as it
  // was pressed.
  bool configuration = false;
  // The identification chain (the idle request once the ECU has refused it).
  bool identification = false;

  // A screen with nothing to ask (the ECU tree): the link is only kept up.
  bool AsksNothing() const {
    return !idle && !parameters && !troubleCodes && !configuration && !identification;
  }
};

}  // namespace kovir
