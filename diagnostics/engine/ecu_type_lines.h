#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovir {

// What each ECU type states itself, for the checks that a type added as "Adding an ECU type"
// (diagnostics/decoders/README.md) tells has every place it needs and takes nothing by accident.

// The type whose lines a copy takes (its catalogue line says As{N}); nothing for every other
// number.
std::optional<std::int32_t> CopiedEcuType(std::int32_t ecuType);

// The columns of EcuProfile, by their member names, that the catalogue states for the type
// itself: "name", "rows" and "can" of its line in EcuEntries, then each of "kLineAddress",
// "canRequestId", "startRequest", "readCodesRequest", "clearCodesRequest" it has its own line
// for. Empty for a number that is no catalogue type.
std::vector<std::string_view> CatalogueStatedColumns(std::int32_t ecuType);

// Every column the type states itself rather than taking it from the defaults or from the type
// it copies: its catalogue's (above) and those of its line in the profile table
// (ecu_profile.cpp), with "firstAnswerTimeoutMs" and "wakeUpEndRequest", which follow "start".
std::vector<std::string_view> StatedColumns(std::int32_t ecuType);

}  // namespace kovir
