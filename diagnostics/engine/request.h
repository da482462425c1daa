#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kovir {

// What a request that goes out is for. The ECU's refusal of a user's command or of the
// identification is told and ends it; the panel's own requests go on.
enum class RequestPurpose : std::uint8_t {
  RowPoll,         // the panel's own requests: parameter rows, the codes read, the idle request
  Command,         // a command of the user: an actuator, clearing the codes
  Configuration,   // a configuration read or write
  Reset,           // a reset of the ECU
  Identification,  // a link of the identification chain
  Start,           // the ECU's start request, and the request that follows its wake-up
  AdapterSetUp,    // the adapter's own command: it asks the ECU nothing
};

// A command the user gave, which the ECU's refusal ends.
constexpr bool IsUsersCommand(RequestPurpose purpose) {
  return purpose == RequestPurpose::Command || purpose == RequestPurpose::Configuration ||
         purpose == RequestPurpose::Reset;
}

// One request as the session's link spells it (Link::Spell): the text the link writes (the
// K-line link frames `bytes` instead), the bytes it asks of the ECU (service identifier first;
// none for the adapter's own commands, which no answer of the ECU answers), what it is for, and
// the pending command it serves. Only the link that spelled it reads its text.
struct SpelledRequest {
  std::string text;
  std::vector<std::uint8_t> bytes;
  RequestPurpose purpose = RequestPurpose::RowPoll;
  std::uint8_t command = 0;

  bool AsksTheEcu() const { return !bytes.empty(); }
  bool operator==(const SpelledRequest&) const = default;
};

// A request's bytes in upper-case hexadecimal without blanks ("2101"): the key the polling round
// keeps of a refused parameter request.
std::string HexKey(const std::vector<std::uint8_t>& bytes);

}  // namespace kovir
