#pragma once

// What the tests ask of the catalogue and the rows by a type's number, for brevity: each is the
// row's column or the row's request, the row found once by ProfileOf. Nothing here is global.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/pln_link.h"
#include "testing/spelled_choice.h"

namespace kovir {

// The catalogue's start request, plain form ("21 01" for unlisted types).
inline std::string GetElmStartRequest(std::int32_t ecuType) {
  return testing::Plain(ProfileOf(ecuType).startRequest);
}

// The start request in the PLN adapter's form ("DD:01:81" for unlisted types).
inline std::string GetAdapterStartRequest(std::int32_t ecuType) {
  return PlnAdapterForm(ProfileOf(ecuType).plnStartRequest);
}

namespace test_support {
// A request as the adapter kind (AdapterType: 0 K-line, 1 PLN adapter, 2 ELM327) spells it;
// nothing for a kind the program does not have.
inline std::string SpelledFor(const ChosenRequest& request, std::int32_t adapterType) {
  if (request.bytes.empty()) return {};  // the user-defined ECU's are its own list's
  if (adapterType == 0 || adapterType == 2) return testing::Plain(request);
  if (adapterType == 1) return testing::Adapter(request);
  return {};
}
}  // namespace test_support

// The clear-codes and read-codes requests in the spelling of the adapter kind; empty for the
// user-defined ECU, whose requests come from its own list.
inline std::string GetClearCodesRequest(std::int32_t ecuType, std::int32_t adapterType) {
  return test_support::SpelledFor(ProfileOf(ecuType).clearCodesRequest, adapterType);
}
inline std::string GetReadCodesRequest(std::int32_t ecuType, std::int32_t adapterType) {
  return test_support::SpelledFor(ProfileOf(ecuType).readCodesRequest, adapterType);
}

// The ELM327's header and protocol commands and the PLN adapter's channel set-up of the type.
inline std::string GetElmHeaderCommand(std::int32_t ecuType) {
  return ElmHeaderCommand(ProfileOf(ecuType));
}
inline std::string GetElmProtocolCommand(std::int32_t ecuType, std::uint8_t canBus) {
  return ElmProtocolCommand(ProfileOf(ecuType), canBus == 1);
}
// The ELM327 initialisation step after the protocol command's answer: 4 on CAN (no baud rate
// step), else 2.
inline std::int32_t GetElmNextInitStep(std::int32_t /*ecuType*/, std::uint8_t canBus) {
  return canBus == 1 ? 4 : 2;
}
inline std::string BuildAdapterChannelSetup(std::int32_t ecuType, std::uint8_t ecuAddress,
                                            std::uint8_t testerAddress) {
  return AdapterChannelSetup(ProfileOf(ecuType), ecuAddress, testerAddress);
}

// The row a catalogue line {type, name, rows, can} with no line of any other table would give
// a number that is no type yet: what the number itself brings, with the line's three columns.
inline EcuProfile RowOfNewType(std::int32_t ecuType, std::string_view name, std::int32_t rows,
                               bool can) {
  EcuProfile row = ProfileOf(ecuType);
  row.name = name;
  row.rows = rows;
  row.can = can;
  row.decoded = rows > 0;
  return row;
}

// The panels' and actuators' requests and the window set-up of a type by its number.
inline EcuModeProfile ConfigureEcuModes(std::int32_t ecuType,
                                        const TRecordUserECU* userEcu = nullptr) {
  return ConfigureEcuModes(ProfileOf(ecuType), userEcu);
}
inline std::optional<ChosenRequest> ConfigurationIdleRequest(std::int32_t ecuType) {
  return ConfigurationIdleRequest(ProfileOf(ecuType));
}
inline std::optional<ChosenRequest> ConfigurationRequest(std::int32_t ecuType, std::uint8_t command,
                                                        const ConfigurationChoice& choice,
                                                        char decimalSeparator,
                                                        std::string* refusal = nullptr) {
  return ConfigurationRequest(ProfileOf(ecuType), command, choice, decimalSeparator, refusal);
}
inline std::optional<ChosenRequest> IdentificationRequest(std::int32_t ecuType,
                                                         std::span<const std::uint8_t> answer) {
  return IdentificationRequest(ProfileOf(ecuType), answer);
}
inline std::vector<std::string_view> IdentificationRequests(std::int32_t ecuType) {
  return IdentificationRequests(ProfileOf(ecuType));
}
inline std::optional<std::size_t> IdentificationLine(std::int32_t ecuType,
                                                     std::string_view request) {
  return IdentificationLine(ProfileOf(ecuType), RequestOfText(request).bytes);
}
inline std::optional<ChosenRequest> IdentificationRequestAfter(
    std::int32_t ecuType, std::string_view request, const std::vector<std::string>& refused) {
  std::vector<std::vector<std::uint8_t>> refusedBytes;
  for (const std::string& text : refused) refusedBytes.push_back(RequestOfText(text).bytes);
  return IdentificationRequestAfter(ProfileOf(ecuType), RequestOfText(request).bytes,
                                    refusedBytes);
}
inline std::optional<ChosenRequest> ActuatorRequest(std::int32_t ecuType, std::string_view item,
                                                   std::uint8_t command, std::string_view value,
                                                   std::string* refusal = nullptr) {
  return ActuatorRequest(ProfileOf(ecuType), item, command, value, refusal);
}

// The columns of EcuProfile, by their member names, in which two rows differ.
inline std::vector<std::string_view> DifferingColumns(const EcuProfile& a, const EcuProfile& b) {
  std::vector<std::string_view> columns;
  const auto differ = [&columns](bool differs, std::string_view column) {
    if (differs) columns.push_back(column);
  };
  const auto sameSteps = [](std::span<const AnswerSequenceStep> x,
                            std::span<const AnswerSequenceStep> y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const AnswerSequenceStep& p, const AnswerSequenceStep& q) {
                        return p.service == q.service && p.option == q.option && p.next == q.next;
                      });
  };
  differ(a.name != b.name, "name");
  differ(a.rows != b.rows, "rows");
  differ(a.can != b.can, "can");
  differ(a.userDefined != b.userDefined, "userDefined");
  differ(a.kLineAddress != b.kLineAddress, "kLineAddress");
  differ(a.canRequestId != b.canRequestId, "canRequestId");
  differ(a.testerAddress != b.testerAddress, "testerAddress");
  differ(a.elmTesterByte != b.elmTesterByte, "elmTesterByte");
  differ(a.start != b.start, "start");
  differ(a.kLineAdapterStart != b.kLineAdapterStart, "kLineAdapterStart");
  differ(a.firstAnswerTimeoutMs != b.firstAnswerTimeoutMs, "firstAnswerTimeoutMs");
  differ(a.wakeUpEndRequest != b.wakeUpEndRequest, "wakeUpEndRequest");
  differ(a.startRequest != b.startRequest || a.plnStartRequest != b.plnStartRequest,
         "startRequest");
  differ(a.readCodesRequest != b.readCodesRequest, "readCodesRequest");
  differ(a.clearCodesRequest != b.clearCodesRequest, "clearCodesRequest");
  differ(a.lengthByte != b.lengthByte, "lengthByte");
  differ(a.marksReceivedRows != b.marksReceivedRows, "marksReceivedRows");
  differ(!sameSteps(a.sequence, b.sequence), "sequence");
  differ(a.modes != b.modes, "modes");
  differ(a.identification != b.identification, "identification");
  differ(a.configuration != b.configuration, "configuration");
  differ(!std::equal(a.configurationOptions.begin(), a.configurationOptions.end(),
                     b.configurationOptions.begin(), b.configurationOptions.end(),
                     [](const ConfigurationOption& x, const ConfigurationOption& y) {
                       return x.text == y.text && x.readRequest == y.readRequest &&
                              x.switchOn == y.switchOn && x.switchOff == y.switchOff &&
                              x.entry == y.entry && x.editor == y.editor &&
                              std::equal(x.listItems.begin(), x.listItems.end(),
                                         y.listItems.begin(), y.listItems.end());
                     }),
         "configurationOptions");
  differ(a.actuators != b.actuators, "actuators");
  differ(a.analysisKeys != b.analysisKeys, "analysisKeys");
  differ(a.decoded != b.decoded, "decoded");
  return columns;
}

}  // namespace kovir
