#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/poll_plan.h"
#include "diagnostics/engine/refusals.h"
#include "diagnostics/engine/request_forms.h"
#include "diagnostics/engine/session.h"

namespace kovir {

struct ScheduledRequest {
  // The request chosen, its bytes with what it is for (a pending command with its code, the
  // identification chain or the panel's own polling, so that the ECU's refusal of it can be told
  // apart), for the session's link to spell for its adapter (Link::Spell); nothing when none was
  // chosen.
  std::optional<ChosenRequest> request;
  // The ECU ended the communication (answer C2): nothing is sent, the session ends.
  bool stopCommunication = false;
};

// The next request after a complete answer, from what is polled, the pending command (its
// request as the user pressed it, Session::Pressed) and the answer. Moves PollIndex, and changes
// CommandState where the answer or a code without a pressed command calls for it.
ScheduledRequest ChooseNextRequest(const PollPlan& plan, Session& session,
                                   const SelectedEcu& ecu, const ReceivedAnswer& answer);
// The idle request that keeps the link up while nothing else may be sent (row 0's, or the
// user-defined ECU's parameters in turn); it serves no command.
ScheduledRequest ChooseIdleRequest(Session& session, const SelectedEcu& ecu);

}  // namespace kovir
