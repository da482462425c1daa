#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "diagnostics/engine/request_forms.h"

namespace kovir {

struct EcuProfile;

// What the configuration panel shows: the chosen option, the on/off choice, the value box and
// the value list.
struct ConfigurationChoice {
  std::string option;     // ComboBox3
  bool switchedOn = false;   // RadioButton1 "Включено"
  bool switchedOff = false;  // RadioButton2 "Выключено"
  std::string value;      // Edit1
  std::string listItem;   // ComboBox4
};

// Each request is the row's: its configuration set and options, its identification chain.

// The request the configuration panel keeps going while no command is pending.
std::optional<ChosenRequest> ConfigurationIdleRequest(const EcuProfile& row);

// The request of a configuration or reset command (26 read, 27 write, 28-30 resets); nothing
// when the type or the option has none. A value that does not fit the request is refused:
// nothing, and `refusal` says why.
std::optional<ChosenRequest> ConfigurationRequest(const EcuProfile& row, std::uint8_t command,
                                                 const ConfigurationChoice& choice,
                                                 char decimalSeparator,
                                                 std::string* refusal = nullptr);
// Whether the key of this command (26 read, 27 write, 28-30 resets) writes a request for the
// chosen option, whatever its editor holds: every option offered is read and written, the body
// unit reads them all at once, and a reset goes by the type alone. A key that would write nothing
// (read or write while no option is chosen) is disabled while so.
bool ConfigurationKeyWrites(const EcuProfile& row, std::uint8_t command, std::string_view option);

// The next request of the identification chain after `answer`; the chain starts again from its
// first request after any answer it does not expect. Nothing for a type without a chain.
std::optional<ChosenRequest> IdentificationRequest(const EcuProfile& row,
                                                  std::span<const std::uint8_t> answer);
// The chain's requests in the order it asks them (none for a type without a chain).
std::vector<std::string_view> IdentificationRequests(const EcuProfile& row);
// The identification line a request of the chain fills: its place in the chain.
std::optional<std::size_t> IdentificationLine(const EcuProfile& row,
                                              std::span<const std::uint8_t> request);
// The chain's next request after `request` (the first when `request` is none of it) that is not
// among `refused`; nothing when the ECU refused every one.
std::optional<ChosenRequest> IdentificationRequestAfter(
    const EcuProfile& row, std::span<const std::uint8_t> request,
    const std::vector<std::vector<std::uint8_t>>& refused);

}  // namespace kovir
