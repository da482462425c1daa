#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/configuration_option.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/request.h"

namespace kovir {

// How the ECU is woken before its start request.
enum class StartKind : std::uint8_t {
  FastInit,  // the 25 ms break (K-line), "AT SP5" (ELM327), channel variant 1 (PLN adapter)
  SlowInit,  // the address at 5 baud and the key bytes
};

// The window's set-up of the type beyond what every type has: the mode buttons, the
// identification captions, the configuration panel and the reset group.
enum class ModeSetUp : std::uint8_t {
  Plain,
  Autodetect,      // the engine-controller detection entries: no mode, nothing polled
  LadaEngine,      // identification of eight lines; the tolerance analysis
  BodyUnit,        // identification of five lines, on/off configuration
  ComfortUnit,     // configuration by value and on/off
  Dashboard,       // the wheel size; no identification, no reset group
  ResetCluster,    // the reset group with learning; no identification
  BodyController,  // on/off configuration
  InstrumentCluster,  // configuration by lists
  HyundaiEngine,   // identification of eight lines
};

// The identification chain the type's identification panel runs.
enum class IdentificationChain : std::uint8_t { None, Lada, LadaCan, Hyundai, BodyUnit };

// The requests of the configuration panel: its idle request, its reads, writes and resets.
enum class ConfigurationSet : std::uint8_t {
  None,
  BodyUnit,
  ComfortUnit,
  Dashboard,
  ResetCluster,       // resets 1101, 1190, 1191 and the idle request 22 02 00
  InstrumentCluster,  // configuration lists, soft reset 1103
};

// The actuators the parameter panel offers and the column of their identifiers.
enum class ActuatorSet : std::uint8_t {
  None,
  January51,
  January72,
  BoschM797,
  CanEngines,
  BodyUnit,
  Hyundai,
};

// One step of an answer-driven request sequence of the parameter polling: after an answer of
// this service and option (b[0] and b[1]), this request instead of the next row's, its bytes
// taken once when the sequence's table is built.
struct AnswerSequenceStep {
  int service;  // -1: whatever the answer
  int option;
  TableRequest next;
};

// Everything the engine, the program and the views decide by the ECU type, as one row per type.
// Code asks the row, never the type's number. The names, row counts, buses, addresses and
// service requests are the catalogue's (ecu_catalogue.cpp); the row gathers them with the type's
// own line of what the links, the scheduler and the window set-up decide by type
// (ecu_profile.cpp). A column no line states keeps the default below; a copy (As{N} in its
// catalogue line) keeps the columns of type N but those it states.
struct EcuProfile {
  std::int32_t type = 0;
  std::string_view name;        // the catalogue's caption; empty for 203 and the user's ECU
  std::int32_t rows = 0;        // ParamTable rows; the user's ECU takes its count from its list
  bool can = false;             // reached over CAN
  bool userDefined = false;     // the user-defined ECU: address, rows and requests its own

  // Addresses.
  std::uint8_t kLineAddress = 0x10;
  std::optional<std::uint16_t> canRequestId;
  // The tester's address in the K-line frames and the PLN adapter's channel: 0xFC for 1100 and
  // 1102, else 0xF1.
  std::uint8_t testerAddress = 0xF1;
  // The tester byte of the ELM327's K-line header: "FC" for 1100 only; 1102 sends "F1" to the
  // ELM327 although its frames carry 0xFC otherwise. Kept apart as the program has always sent
  // it: no reason is known, so neither is changed to match the other.
  std::string_view elmTesterByte = "F1";

  // The start.
  // The ECU wakes at 5 baud (1600 and 1603): the ELM327 sets up "AT SP4" and its wake-up chain,
  // the PLN adapter's channel variant 2, the first answer time-out 5000 ms, and answer 85 (the
  // end of the wake-up) asks wakeUpEndRequest.
  StartKind start = StartKind::FastInit;
  // The K-line adapter itself sends the 5-baud address only for 1600; 1603 is started with the
  // fast initialisation on the K-line adapter. Kept apart as the program has always done it.
  StartKind kLineAdapterStart = StartKind::FastInit;
  std::uint32_t firstAnswerTimeoutMs = 3000;
  // (The PLN adapter link asks its own request there.)
  std::optional<ChosenRequest> wakeUpEndRequest;
  // The catalogue's requests: the start and the trouble codes read and cleared (empty for the
  // user-defined ECU, whose list has its own). The PLN adapter starts a CAN ECU with
  // plnStartRequest: the start's bytes but for 1684 (10 C0) and the types the catalogue lists
  // no start for (81).
  ChosenRequest startRequest;
  std::vector<std::uint8_t> plnStartRequest;
  ChosenRequest readCodesRequest;
  ChosenRequest clearCodesRequest;
  // K-line frames always carry a length byte (also the ELM327's "AT SH80" and the PLN
  // adapter's channel variant 3).
  bool lengthByte = false;

  // The list view marks the rows not yet received in this session.
  bool marksReceivedRows = false;
  // The parameter polling's answer-driven requests, the first step that fits the answer.
  std::span<const AnswerSequenceStep> sequence;

  // The window and the panels.
  ModeSetUp modes = ModeSetUp::Plain;
  IdentificationChain identification = IdentificationChain::None;
  ConfigurationSet configuration = ConfigurationSet::None;
  // The options of the configuration panel, in the order its list offers them, each with its
  // own read and on/off requests and its editor.
  std::span<const ConfigurationOption> configurationOptions;
  ActuatorSet actuators = ActuatorSet::None;
  bool analysisKeys = false;  // the tolerance analysis and measurement keys

  // A decoder of the registry (diagnostics/decoders) takes the type's answers. A few types have
  // rows but no decoder yet: their answers are logged, their values stay empty.
  bool decoded = true;
};

// How the type's ECU names the routine in its answers: a user-defined ECU by local identifier
// alone, the catalogue's types as they ask.
inline RoutineNaming RoutineNamingOf(const EcuProfile& row) {
  return row.userDefined ? RoutineNaming::LocalIdentifier : RoutineNaming::CatalogueForms;
}

// The row of the type. A number that is no ECU type gets the defaults (no name, no rows): no
// column is given to a number by where it falls among the types.
EcuProfile ProfileOf(std::int32_t ecuType);

// The configuration option of the row whose list item is `text`; nothing for an empty text or
// an option the row lacks.
const ConfigurationOption* FindConfigurationOption(const EcuProfile& row, std::string_view text);

// The ECU type a selection holds: the type's whole row, taken once when the type is chosen (by
// hand, by the detection of the engine controller or at start-up), so that the links, the
// scheduler, the panels and the actuators read the row and never look the number up again. It
// reads as the type's number where a number is meant: its files, the settings, the log, the
// program's choice of the decoder.
class ChosenEcuType {
 public:
  ChosenEcuType() : row_(ProfileOf(0)) {}
  // Choosing by number is the one look-up of the row.
  ChosenEcuType& operator=(std::int32_t type) {
    row_ = ProfileOf(type);
    return *this;
  }
  // A row already gathered: the one a load looked up, or a test's row of a number that no
  // catalogue line holds.
  ChosenEcuType& operator=(const EcuProfile& row) {
    row_ = row;
    return *this;
  }
  operator std::int32_t() const { return row_.type; }
  const EcuProfile& Row() const { return row_; }

 private:
  EcuProfile row_;
};

// Every row in ascending order of type: the catalogue's types and the user-defined ECU.
std::span<const EcuProfile> EcuProfiles();

// The PLN adapter's channel variant n of "DS:01:0TnP1": 2 for a 5-baud start, 3 for frames
// with a length byte, else 1.
char PlnChannelVariant(const EcuProfile& profile);

// What the links send the adapters for a row: the ELM327's header command ("AT SH" and the three
// hexadecimal digits of the CAN request identifier, "AT SH7E0", for a CAN type, else "AT SW00"),
// its protocol command ("AT SP4" for a 5-baud start whatever the bus, else "AT SP6" on CAN and
// "AT SP5" on the K-line), and the PLN adapter's channel set-up (CAN: "DS:01:1T1P1 ", the CAN
// request identifier shifted left by 5 bits in four digits, " 1:81"; K-line: "DS:01:0TnP1 ",
// the ECU and tester addresses, " 1:81", n being PlnChannelVariant).
std::string ElmHeaderCommand(const EcuProfile& profile);
std::string ElmProtocolCommand(const EcuProfile& profile, bool canBus);
std::string AdapterChannelSetup(const EcuProfile& profile, std::uint8_t ecuAddress,
                                std::uint8_t testerAddress);

}  // namespace kovir
