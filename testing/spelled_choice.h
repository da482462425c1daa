#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/kline_link.h"
#include "diagnostics/engine/pln_link.h"
#include "diagnostics/engine/request_forms.h"
#include "diagnostics/engine/request_scheduler.h"

namespace kovir {

// A request text's bytes, as the tables' texts are read (RequestOfText).
inline std::vector<std::uint8_t> RequestBytes(std::string_view text) {
  return RequestOfText(text).bytes;
}

}  // namespace kovir

namespace kovir::testing {

// A choice of the scheduler as the link of an adapter kind spells it (each link's own Spelling,
// the one its Spell gives the session engine), in the two texts the checks state.
struct SpelledChoice : ScheduledRequest {
  // What the chosen request is for, and the command it serves (RowPoll and 0 when none).
  RequestPurpose purpose = RequestPurpose::RowPoll;
  std::uint8_t command = 0;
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
  spelled.purpose = spelled.request->purpose;
  spelled.command = spelled.request->command;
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

// A chosen request in the two spellings the checks state: plain, as the K-line and ELM327 links
// spell it, and the PLN adapter's form.
inline std::string Plain(const ChosenRequest& request) {
  return KLineLink::Spelling(request).value_or(std::string());
}
inline std::string Adapter(const ChosenRequest& request) {
  return PlnLink::Spelling(request).value_or(std::string());
}
inline std::string Plain(const std::optional<ChosenRequest> &request) {
  return Plain(request.value());
}
inline std::string Adapter(const std::optional<ChosenRequest> &request) {
  return Adapter(request.value());
}

// The service identifier of a request text as a link spells it, plain ("30 0A 06 01", "2101")
// or in the PLN adapter's form ("DD:04:300A0601"); nothing for a text without one (the empty
// command).
inline std::optional<std::uint8_t> RequestService(std::string_view text) {
  if (text.starts_with("DD:")) {
    const std::size_t colon = text.find(':', 3);
    if (colon == std::string_view::npos) return std::nullopt;
    text.remove_prefix(colon + 1);
  }
  const std::vector<std::uint8_t> bytes = RequestOfText(text.substr(0, 3)).bytes;
  if (bytes.empty()) return std::nullopt;
  return bytes[0];
}

}  // namespace kovir::testing
