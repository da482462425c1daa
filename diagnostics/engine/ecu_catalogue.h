#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovir {

// The catalogue of ECU types (the unit UnitEBU of the program): for every ECU type number the
// display name, the parameter row count, the bus, the service requests that open a session and
// read or clear the trouble codes, and how each adapter addresses the ECU.
//
// Every function is a pure lookup in constant tables: no state, no side effects, no failure. Any
// int is a valid argument; a number that is no ECU type (the user-defined ECU's included)
// gets the default of the lookup. Texts are UTF-8.

// The user-defined ECU: its name, address, rows and trouble-code requests come from the user's
// own list (USER_ECU), its values from its own formula file.
inline constexpr std::int32_t UserDefinedEcuType = 999;

// Names, row counts and bus ---------------------------------------------------------------------

// The caption of the ECU label and of the log's second line; empty for a number the catalogue
// does not name (203 has rows but no name). Seven names keep a trailing blank.
std::string GetEcuName(std::int32_t ecuType);
// The same caption, kept by the catalogue for the program's run.
std::string_view EcuNameView(std::int32_t ecuType);

// The number of ParamTable rows of the type (at most 801, always below the table's 1001 rows);
// 0 for the auto-detection types 117-119 and for every number the catalogue does not know.
std::int32_t GetEcuParamCount(std::int32_t ecuType);

// True for the ECU types reached over CAN; becomes CanBus at session start.
bool IsCanEcu(std::int32_t ecuType);

// Every type the catalogue holds, in ascending order.
std::vector<std::int32_t> CatalogueEcuTypes();

// Service requests ------------------------------------------------------------------------------
// The catalogue writes every request in plain form ("21 01": two upper-case hexadecimal digits
// per byte, one blank between); each link spells it for its adapter (the PLN adapter's form is
// "DD:", the byte count in two digits, ":", the digits without blanks). Only for 1684 the PLN
// adapter is sent another start: "10 03" to the ELM327, "DD:02:10C0" to the PLN adapter.
// Unlisted types start with "21 01" ("81" to the PLN adapter), read codes with "18 00 FF 00" and
// clear them with "14 00 00".

// The start request as the catalogue writes it, and the request the PLN adapter is sent instead
// (the same but for 1684's "10 C0" and the unlisted types' "81").
struct CatalogueStartRequest {
  std::string_view plain;
  std::string_view plnAdapter;
};
CatalogueStartRequest StartRequestText(std::int32_t ecuType);
// The trouble-code requests as the catalogue writes them; empty for the user-defined ECU.
std::string_view ReadCodesRequestText(std::int32_t ecuType);
std::string_view ClearCodesRequestText(std::int32_t ecuType);

// Link settings ---------------------------------------------------------------------------------

// The KWP2000 target address of the ECU on K-line; 0x10 for unlisted types.
std::uint8_t GetEcuKLineAddress(std::int32_t ecuType);

// The 11-bit CAN request identifier of a CAN ECU type; nothing for every other number. It
// covers exactly the types IsCanEcu reports.
std::optional<std::uint16_t> GetEcuCanRequestId(std::int32_t ecuType);

}  // namespace kovir
