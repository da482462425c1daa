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
// Two spellings of every request: plain ("21 01": two upper-case hexadecimal digits per byte,
// one blank between) for the K-line and ELM327 links, and adapter ("DD:01:81": "DD:", the byte
// count in two digits, ":", the digits without blanks) for the PLN adapter link. Only for 1684
// the two spellings of the start name different requests: "10 03" to the ELM327, "DD:02:10C0"
// to the PLN adapter. Unlisted types start with "21 01", read codes with "18 00 FF 00" and
// clear them with "14 00 00".

// The two spellings of each of the three requests as the catalogue keeps them for the program's
// run: {plain, adapter form}. The trouble-code requests of the user-defined ECU are empty.
struct CatalogueSpellings {
  std::string_view plain;
  std::string_view adapter;
};
CatalogueSpellings StartRequestSpellings(std::int32_t ecuType);
CatalogueSpellings ReadCodesRequestSpellings(std::int32_t ecuType);
CatalogueSpellings ClearCodesRequestSpellings(std::int32_t ecuType);

// Link settings ---------------------------------------------------------------------------------

// The KWP2000 target address of the ECU on K-line; 0x10 for unlisted types.
std::uint8_t GetEcuKLineAddress(std::int32_t ecuType);

// The 11-bit CAN request identifier of a CAN ECU type; nothing for every other number. It
// covers exactly the types IsCanEcu reports.
std::optional<std::uint16_t> GetEcuCanRequestId(std::int32_t ecuType);

}  // namespace kovir
