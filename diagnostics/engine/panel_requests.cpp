/*
 * Turns choices made for an ECU's configuration and identification into the request to send, led
 * by the configuration set and chain named in its profile row. ConfigurationRequest picks by
 * command and leaves writes to WriteRequest, which tries the profile's on/off options first, then
 * typed values, then the value lists. Identification runs over fixed chain tables:
 * IdentificationRequest moves on from the last answer, IdentificationRequestAfter from the last
 * request, passing over refused ones. An empty result means there is nothing to send; a refusal
 * text is set only when a typed value cannot be used.
 */
#include "diagnostics/engine/panel_requests.h"

#include <algorithm>
#include <array>
#include <utility>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/session.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// The value lists of the cluster 1680: the item's position is the data byte.
struct ValueList {
  std::string_view option;
  std::uint8_t identifier;
  // Shorter lists leave their last places empty, and a search has to skip those.
  std::array<std::string_view, 4> items;
};

// Both the option and the item are matched by their exact text, so a changed string here must
// change wherever the choice comes from. Items must keep their places: "Галлон US" is at index 2
// of identifier 05 and is written as 2E 01 05 02, so moving it would write another setting.
constexpr std::array<ValueList, 10> ValueLists = {{
    {"Единица измерения пробега", 0x04, {"КМ", "Мили"}},
    {"Единица измерения расхода", 0x05, {"Литр", "Галлон UK", "Галлон US"}},
    {"Наличие и тип бортового компьютера", 0x06, {"Без БК", "БК объем / пробег", "БК пробег / объем"}},
    {"Предупреждение о непристегнутом ремне безопасности", 0x09, {"Активно", "Неактивно"}},
    {"Предупреждение о превышение скорости", 0x0F, {"Активно", "Неактивно"}},
    {"Функция Freeshift", 0x17,
     {"Без функции Freeshift", "С функцией Freeshift но без индикации",
      "С функцией Freeshift и с индикацией"}},
    {"Индикация часов", 0x21, {"Активно", "Неактивно"}},
    {"Внешняя температура", 0x22,
     {"Без контроля внешней температуры", "Индикация внешней температуры",
      "Измерение внешней температуры", "Индикация и измерение внешней температуры"}},
    {"Подсветка панели приборов в дневном режиме", 0x18, {"Активно", "Неактивно"}},
    {"Подсветка Ambilight", 0x1B, {"Активно", "Неактивно"}},
}};

// Lets a caller refuse and return in one statement. The caller may pass null when it does not want
// the text.
std::optional<ChosenRequest> Refuse(std::string* refusal, std::string text) {
  if (refusal != nullptr) *refusal = std::move(text);
  return std::nullopt;
}

// A value-box option: the request prefix and the byte the value becomes.
std::optional<ChosenRequest> ValueRequest(const TableRequest& prefix, const ByteValue& value,
                                         std::string* refusal) {
  // The conversion has already been done by the caller; an empty byte means it failed, and its own
  // refusal text is passed on unchanged.
  if (!value.byte) return Refuse(refusal, value.refusal);
  ChosenRequest request = prefix.Request();
  request.bytes.push_back(*value.byte);
  return request;
}

// The two 16-bit delays: hundredths of the typed value, low byte first.
std::optional<ChosenRequest> DelayRequest(const TableRequest& prefix, std::string_view text,
                                         std::string* refusal) {
  const auto value = TryStrToInt(text);
  if (!value) return Refuse(refusal, "'" + std::string(text) + "' is not a valid integer value");
  // The cast comes before the multiplication, so the product is formed in 64 bits and a large
  // typed number reaches the range check intact.
  const std::int64_t hundredths = static_cast<std::int64_t>(*value) * 100;
  // The result must fit two bytes, so whole values from 0 to 655 pass: 655 gives 65500, while 656
  // gives 65600 and is refused.
  if (hundredths < 0 || hundredths > 0xFFFF) return Refuse(refusal, OutOfRangeRefusal(text));
  // A typed 5 becomes 500, or 0x01F4: hi is 01 and lo is F4, so the courtesy light request ends in
  // F4 01.
  const auto hi = static_cast<std::uint8_t>(hundredths / 256);
  const auto lo = static_cast<std::uint8_t>(hundredths - 256 * hi);
  ChosenRequest request = prefix.Request();
  request.bytes.insert(request.bytes.end(), {lo, hi});
  return request;
}

// Builds the write for one option, or returns nothing when the option does not belong to this
// row's configuration set. Checking the set as well as the text keeps one unit's request from
// being sent to another that has an option of the same name.
std::optional<ChosenRequest> WriteRequest(const EcuProfile& row, const ConfigurationChoice& choice,
                                         char separator, std::string* refusal) {
  const ConfigurationOption* chosen = FindConfigurationOption(row, choice.option);
  // A switch-on request in the profile marks an on/off option. Such an option is settled here:
  // with neither state chosen nothing is sent, and the typed value is not looked at.
  if (chosen != nullptr && !chosen->switchOn.empty()) {
    if (choice.switchedOn) return chosen->switchOn.Request();
    if (choice.switchedOff) return chosen->switchOff.Request();
    return std::nullopt;
  }
  // The prefixes of the value writes, taken once.
  static const TableRequest WiperDelay = "31 01 00 01";
  static const TableRequest CourtesyLightDelay = "31 01 00 03";
  static const TableRequest PowerSavingDelay = "31 01 00 04";
  static const TableRequest WheelSize = "3B 01";
  static const TableRequest OilPressureWarning = "2E 01 19";
  static const TableRequest ClusterValue = "2E 01";
  const std::string_view option = choice.option;
  const ConfigurationSet set = row.configuration;
  const bool comfort = set == ConfigurationSet::ComfortUnit;
  if (comfort && option == "Задержка стеклоочистителей после омывателя") {
    // The typed number is sent in tenths of its size: 30 becomes 3, giving 31 01 00 01 03.
    return ValueRequest(WiperDelay, ByteFromInteger(choice.value, [](std::int64_t v) {
                          return Round(static_cast<long double>(v) / 10);
                        }),
                        refusal);
  }
  if (comfort && option == "Задержка выключения плафона освещения") {
    return DelayRequest(CourtesyLightDelay, choice.value, refusal);
  }
  if (comfort && option == "Задержка включения режима энергосбережения") {
    return DelayRequest(PowerSavingDelay, choice.value, refusal);
  }
  if (set == ConfigurationSet::Dashboard && option == "Размер колес") {
    // Maps 1700 to 1900 linearly onto 0 to 254: 1800 gives 100 * 254 / 200 = 127, so the request
    // is 3B 01 7F. The separator is needed because this value may have a fractional part.
    return ValueRequest(WheelSize, ByteFromNumber(choice.value, separator, [](long double v) {
                          return Round((v - 1700) * 254 / 200);
                        }),
                        refusal);
  }
  if (set == ConfigurationSet::InstrumentCluster && option == "Предупреждение о давлении масла") {
    // Sent in hundreds: 500 becomes 5, giving 2E 01 19 05.
    return ValueRequest(OilPressureWarning, ByteFromInteger(choice.value, [](std::int64_t v) {
                          return Round(static_cast<long double>(v) / 100);
                        }),
                        refusal);
  }
  if (set == ConfigurationSet::InstrumentCluster) {
    for (const ValueList& list : ValueLists) {
      if (list.option != option) continue;
      for (std::size_t i = 0; i < list.items.size(); ++i) {
        // The empty check matters when no item has been chosen: an empty listItem would otherwise
        // equal the unused places of a shorter list and send their index as a setting.
        if (!list.items[i].empty() && list.items[i] == choice.listItem) {
          ChosenRequest request = ClusterValue.Request();
          request.bytes.push_back(list.identifier);
          request.bytes.push_back(static_cast<std::uint8_t>(i));
          return request;
        }
      }
    }
  }
  // No option matched, or the list item is unknown. The refusal stays untouched, so the caller can
  // tell this from a rejected value.
  return std::nullopt;
}

// One identification chain: the first request, and for each expected answer the next one.
struct ChainStep {
  std::uint8_t service;  // b[0]
  // Held as an int so that -1 stays apart from every possible byte value.
  int option;            // the byte that decides (b[1], or b[2] for 62 answers); -1 any
  TableRequest next;
};

// Finds the step whose expected answer matches and returns its next request. An empty answer, an
// unexpected one and the answer to the last request of a chain without a closing step all fall
// through to the first request, so a chain starts, recovers and repeats by the same path.
std::optional<ChosenRequest> NextInChain(std::span<const ChainStep> steps,
                                        const TableRequest& first,
                                        std::span<const std::uint8_t> answer, bool optionInByte2) {
  const std::size_t optionIndex = optionInByte2 ? 2 : 1;
  for (const ChainStep& step : steps) {
    if (answer.empty() || answer[0] != step.service) continue;
    // The length is checked before the byte is read, so a short answer matches no step that needs
    // an option. Steps with -1 skip both checks.
    if (step.option >= 0 && (answer.size() <= optionIndex || answer[optionIndex] != step.option)) {
      continue;
    }
    return step.next.Request();
  }
  return first.Request();
}

// The chains' requests are bytes from when the tables are built, not parsed at each link.
const std::array<ChainStep, 7> LadaChain = {{{0x5A, 0x90, "1A 91"}, {0x5A, 0x91, "1A 92"},
                                             {0x5A, 0x92, "1A 94"}, {0x5A, 0x94, "1A 97"},
                                             {0x5A, 0x97, "1A 98"}, {0x5A, 0x98, "1A 99"},
                                             {0x5A, 0x99, "1A 9A"}}};
// These answers carry a two-byte identifier, as in 62 00 90, so the deciding byte is the third.
// The middle byte is not compared.
const std::array<ChainStep, 7> LadaCanChain = {
    {{0x62, 0x90, "22 00 91"}, {0x62, 0x91, "22 00 92"}, {0x62, 0x92, "22 00 94"},
     {0x62, 0x94, "22 00 97"}, {0x62, 0x97, "22 00 98"}, {0x62, 0x98, "22 00 99"},
     {0x62, 0x99, "22 00 9A"}}};
// Starts from 1A 90 like LadaChain but steps through other identifiers, and its last step leads
// back to 1A 90 explicitly.
const std::array<ChainStep, 8> HyundaiChain = {{{0x5A, 0x90, "1A 91"}, {0x5A, 0x91, "1A 92"},
                                                {0x5A, 0x92, "1A 93"}, {0x5A, 0x93, "1A 94"},
                                                {0x5A, 0x94, "1A 95"}, {0x5A, 0x95, "1A 97"},
                                                {0x5A, 0x97, "1A 99"}, {0x5A, 0x99, "1A 90"}}};
// Mixes two services: whatever option the 5A answer carries, it leads to 21 20, and from there the
// 61 answers are told apart by their second byte. The last step closes the circle with 1A 80.
const std::array<ChainStep, 5> BodyUnitChain = {{{0x5A, -1, "21 20"}, {0x61, 0x20, "21 21"},
                                                 {0x61, 0x21, "21 22"}, {0x61, 0x22, "21 23"},
                                                 {0x61, 0x23, "1A 80"}}};

}  // namespace

std::optional<ChosenRequest> ConfigurationIdleRequest(const EcuProfile& row) {
  static const TableRequest BodyUnitIdle = "21 35";
  static const TableRequest ComfortUnitIdle = "220001";
  static const TableRequest DashboardIdle = "21 01";
  static const TableRequest ResetClusterIdle = "22 02 00";
  static const TableRequest InstrumentClusterIdle = "22 01 01";
  switch (row.configuration) {
    case ConfigurationSet::BodyUnit:
      return BodyUnitIdle.Request();
    case ConfigurationSet::ComfortUnit:
      return ComfortUnitIdle.Request();
    case ConfigurationSet::Dashboard:
      return DashboardIdle.Request();
    case ConfigurationSet::ResetCluster:
      return ResetClusterIdle.Request();
    case ConfigurationSet::InstrumentCluster:
      return InstrumentClusterIdle.Request();
    case ConfigurationSet::None:
      return std::nullopt;
  }
  // Reached only by a value outside the cases above, each of which returns.
  return std::nullopt;
}

// Returns nothing when the row's set does not support the command. The choice matters only to
// reads and writes, and the refusal and the decimal separator only to writes; the resets depend on
// the set alone.
std::optional<ChosenRequest> ConfigurationRequest(const EcuProfile& row, std::uint8_t command,
                                                 const ConfigurationChoice& choice,
                                                 char decimalSeparator, std::string* refusal) {
  static const TableRequest BodyUnitRead = "21 30";
  static const TableRequest InstrumentClusterReset = "1103";
  static const TableRequest ClusterSoftReset = "1101";
  static const TableRequest ClusterHardReset = "1190";
  static const TableRequest ClusterResetWithLearning = "1191";
  const ConfigurationSet set = row.configuration;
  const bool cluster = set == ConfigurationSet::ResetCluster;
  switch (command) {
    case Command::ConfigurationRead:
      // The body unit has one read request for all its options, so it is answered before any
      // option is looked up. Other sets read an option only if the profile gives it a read
      // request.
      if (set == ConfigurationSet::BodyUnit) return BodyUnitRead.Request();
      if (const ConfigurationOption* chosen = FindConfigurationOption(row, choice.option);
          chosen != nullptr && !chosen->readRequest.empty()) {
        return chosen->readRequest.Request();
      }
      return std::nullopt;
    case Command::ConfigurationWrite:
      return WriteRequest(row, choice, decimalSeparator, refusal);
    case Command::SoftReset:
      // An instrument cluster has only this reset; the hard reset and the one with learning exist
      // for ResetCluster alone.
      if (set == ConfigurationSet::InstrumentCluster) return InstrumentClusterReset.Request();
      if (cluster) return ClusterSoftReset.Request();
      return std::nullopt;
    case Command::HardReset:
      if (cluster) return ClusterHardReset.Request();
      return std::nullopt;
    case Command::ResetWithLearning:
      if (cluster) return ClusterResetWithLearning.Request();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Tells whether a command has something to write for this row and option, without building the
// write itself. For a configuration write it is enough that the profile lists the option: the
// typed value is not examined, so ConfigurationRequest may still refuse it or find nothing chosen.
bool ConfigurationKeyWrites(const EcuProfile& row, std::uint8_t command, std::string_view option) {
  const ConfigurationOption* chosen = FindConfigurationOption(row, option);
  switch (command) {
    case Command::ConfigurationRead:
      return row.configuration == ConfigurationSet::BodyUnit ||
             (chosen != nullptr && !chosen->readRequest.empty());
    case Command::ConfigurationWrite:
      return chosen != nullptr;
    case Command::SoftReset:
    case Command::HardReset:
    case Command::ResetWithLearning:
      // Resets ignore the choice and the separator, so an empty choice and any separator give the
      // right result, and the rules on which set has which reset stay in one place.
      return ConfigurationRequest(row, command, ConfigurationChoice{}, ',').has_value();
    default:
      return false;
  }
}

namespace {

// The chain of a type: its steps, its first request, and where its answers carry the option.
struct Chain {
  // Both the span and the reference below only point at tables, so a Chain may be copied and
  // returned freely as long as what it points at has static lifetime, as everything ChainOf gives
  // it does.
  std::span<const ChainStep> steps;
  const TableRequest& first;
  bool optionInByte2 = false;
};

// The static first requests are built on the first call and then kept, which Chain's reference
// relies on. Lada and Hyundai share the same one.
std::optional<Chain> ChainOf(const EcuProfile& row) {
  static const TableRequest LadaFirst = "1A 90";
  static const TableRequest LadaCanFirst = "22 00 90";
  static const TableRequest BodyUnitFirst = "1A 80";
  switch (row.identification) {
    case IdentificationChain::Lada:
      return Chain{LadaChain, LadaFirst, false};
    case IdentificationChain::LadaCan:
      return Chain{LadaCanChain, LadaCanFirst, true};
    case IdentificationChain::Hyundai:
      return Chain{HyundaiChain, LadaFirst, false};
    case IdentificationChain::BodyUnit:
      return Chain{BodyUnitChain, BodyUnitFirst, false};
    case IdentificationChain::None:
      return std::nullopt;
  }
  return std::nullopt;
}

// The chain's requests in the order the identification panel lists them, each once.
std::vector<const TableRequest*> ChainRequests(const EcuProfile& row) {
  std::vector<const TableRequest*> requests;
  const std::optional<Chain> chain = ChainOf(row);
  if (!chain) return requests;
  requests.push_back(&chain->first);
  // Bound by reference on purpose: the address of step.next is kept, and a copy would be gone
  // after the pass.
  for (const ChainStep& step : chain->steps) {
    if (std::none_of(requests.begin(), requests.end(),
                     [&step](const TableRequest* listed) { return *listed == step.next; })) {
      requests.push_back(&step.next);
    }
  }
  return requests;
}

}  // namespace

// Needs no stored position: the last answer alone decides the next request, and an empty answer
// starts the chain.
std::optional<ChosenRequest> IdentificationRequest(const EcuProfile& row,
                                                  std::span<const std::uint8_t> answer) {
  const std::optional<Chain> chain = ChainOf(row);
  if (!chain) return std::nullopt;
  return NextInChain(chain->steps, chain->first, answer, chain->optionInByte2);
}

// Positions in this list agree with the numbers from IdentificationLine, since both come from
// ChainRequests.
std::vector<std::string_view> IdentificationRequests(const EcuProfile& row) {
  std::vector<std::string_view> texts;
  for (const TableRequest* request : ChainRequests(row)) texts.push_back(request->Text());
  return texts;
}

std::optional<std::size_t> IdentificationLine(const EcuProfile& row,
                                              std::span<const std::uint8_t> request) {
  const std::vector<const TableRequest*> chain = ChainRequests(row);
  for (std::size_t line = 0; line < chain.size(); ++line) {
    const std::vector<std::uint8_t>& bytes = chain[line]->Bytes();
    // Comparing with both ends given also compares the lengths, so a request that is merely the
    // beginning of a listed one does not match.
    if (std::equal(bytes.begin(), bytes.end(), request.begin(), request.end())) return line;
  }
  return std::nullopt;
}

// Returns the next request in the panel's order that is not among the refused ones, or nothing
// once the whole chain has been refused.
std::optional<ChosenRequest> IdentificationRequestAfter(
    const EcuProfile& row, std::span<const std::uint8_t> request,
    const std::vector<std::vector<std::uint8_t>>& refused) {
  const std::vector<const TableRequest*> chain = ChainRequests(row);
  const std::optional<std::size_t> at = IdentificationLine(row, request);
  // A request that is not part of the chain starts the search at the first line.
  std::size_t next = at ? *at + 1 : 0;
  for (std::size_t tried = 0; tried < chain.size(); ++tried, ++next) {
    const ChosenRequest& candidate = chain[next % chain.size()]->Request();
    if (std::find(refused.begin(), refused.end(), candidate.bytes) == refused.end()) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace kovir
