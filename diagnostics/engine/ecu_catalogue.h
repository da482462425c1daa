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
// The catalogue writes every request in plain form ("21 01": two upper-case hexadecimal digits per
// byte, one blank between); each link spells it for its adapter. The PLN adapter's form is "DD:",
// the byte count in two digits, ":", the digits without blanks ("DD:01:81").

// The request that opens a diagnostic session, plain form; "21 01" for unlisted types.
std::string GetElmStartRequest(std::int32_t ecuType);

// The start request in the PLN adapter's form; "DD:01:81" for unlisted types. Only for 1684 the
// two name different requests: "10 03" to the ELM327, "DD:02:10C0" to the PLN adapter.
std::string GetAdapterStartRequest(std::int32_t ecuType);

// The clear-codes request in the spelling of the adapter kind (AdapterType: 0 K-line and
// 2 ELM327 plain, 1 PLN adapter form); "14 00 00" / "DD:03:140000" for unlisted types. Empty for
// the user-defined ECU, whose requests come from its own list, and for any other adapter
// kind. A session does not ask this: it takes the request's bytes from the type's row, and its
// link spells them for its adapter.
std::string GetClearCodesRequest(std::int32_t ecuType, std::int32_t adapterType);

// The read-codes request, spelled and defaulted as GetClearCodesRequest;
// "18 00 FF 00" / "DD:04:1800FF00" for unlisted types.
std::string GetReadCodesRequest(std::int32_t ecuType, std::int32_t adapterType);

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

// The ELM327 header command: "AT SH" and the three hexadecimal digits of the CAN request
// identifier ("AT SH7E0") for a CAN type, else "AT SW00". It does not depend on CanBus.
std::string GetElmHeaderCommand(std::int32_t ecuType);

// The ELM327 protocol command: "AT SP6" (CAN, 11-bit identifiers) when canBus is 1, else
// "AT SP5" (KWP2000 with fast initialisation); the types 1600 and 1603 get "AT SP4" (KWP2000
// with 5-baud initialisation) whatever canBus says.
std::string GetElmProtocolCommand(std::int32_t ecuType, std::uint8_t canBus);

// The ELM327 initialisation step that follows the protocol command's answer: 4 when canBus is 1
// (the "AT IB10" step is passed over, a CAN link has no K-line baud rate), else 2.
std::int32_t GetElmNextInitStep(std::int32_t ecuType, std::uint8_t canBus);

// The PLN adapter's channel set-up command. CAN types: "DS:01:1T1P1 " and the CAN request
// identifier shifted left by 5 bits in four hexadecimal digits, then " 1:81" (0x7E0 gives
// "DS:01:1T1P1 FC00 1:81"); the addresses are not used. K-line types: "DS:01:0TnP1 ", the ECU
// and tester addresses in two digits each separated by a blank, then " 1:81", where n is 2 for
// 1600 and 1603, 3 for the types whose frames carry a length byte (2100-2102, 2130, 2140, 2150,
// 2160), else 1 (type 100 with the tester 0xF1 gives "DS:01:0T1P1 10 F1 1:81").
std::string BuildAdapterChannelSetup(std::int32_t ecuType, std::uint8_t ecuAddress,
                                     std::uint8_t testerAddress);

}  // namespace kovir
