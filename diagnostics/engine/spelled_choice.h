#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/kline_link.h"
#include "diagnostics/engine/pln_link.h"
#include "diagnostics/engine/request_scheduler.h"

namespace kovir::testing {

// A choice of the scheduler as the link of an adapter kind spells it (each link's own Spelling,
// the one its Spell gives the session engine), in the two texts the checks state.
struct SpelledChoice : ScheduledRequest {
  // The K-line link's next CurrentRequest; nothing: the previous request goes out again.
  std::optional<std::string> currentRequest;
  // The PLN adapter's and the ELM327's text to send (empty when nothing was chosen).
  std::string outgoingText;
};

// The adapter kinds as the session engine makes their links: 0 K-line, 1 PLN adapter, 2 ELM327.
inline SpelledChoice SpellFor(std::int32_t adapterType, ScheduledRequest choice) {
  SpelledChoice spelled;
  static_cast<ScheduledRequest&>(spelled) = std::move(choice);
  if (!spelled.request) return spelled;
  switch (adapterType) {
    case 0:
      spelled.currentRequest = KLineLink::Spelling(*spelled.request);
      break;
    case 1:
      spelled.outgoingText = PlnLink::Spelling(*spelled.request).value_or(std::string());
      break;
    case 2:
      spelled.outgoingText = Elm327Link::Spelling(*spelled.request).value_or(std::string());
      break;
    default:
      break;
  }
  return spelled;
}

}  // namespace kovir::testing
