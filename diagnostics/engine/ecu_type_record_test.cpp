// What every ECU type puts on the wire and asks for, through every adapter kind, as a record
// kept beside the decoders' golden record (testdata/ecu_type_record.txt): the bytes a session
// writes from its start up to its first data request (the simulated ECU or adapter behind the
// scripted port answers each start request positively), the answer time-out, the ECU and tester
// addresses, the received-flag marking, the first request of every kind the scheduler polls,
// and the window set-up of the type with the requests of its actuators and configuration
// options. Moving what the engine decides by type from one place to another must leave it byte
// for byte as it is. To rewrite it when a type is meant to change:
//   KOVIR_WRITE_ECU_TYPE_RECORD=1 engine_test --gtest_filter='EcuTypeRecord*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/engine/spelled_choice.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_line.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/null_session_observer.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::FakeSerialPort;
using testing::ManualClock;
using testing::TempFolder;

constexpr std::int32_t UserDefinedType = 999;
// How long a session may take to reach its first data request before the record says so.
constexpr std::uint32_t StartLimitMs = 15000;

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", b);
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string HexByteText(std::uint8_t b) { return Hex(std::span<const std::uint8_t>(&b, 1)); }

// Every type the catalogue knows, and the user-defined ECU.
std::vector<std::int32_t> RecordedTypes() {
  std::vector<std::int32_t> types;
  for (std::int32_t t = 0; t <= 10000; ++t) {
    if (!GetEcuName(t).empty() || GetEcuParamCount(t) > 0 || t == UserDefinedType) {
      types.push_back(t);
    }
  }
  return types;
}

// The selection of a type as a load would leave it, with three ticked rows of known requests.
void Select(SelectedEcu& selected, std::int32_t type) {
  selected.ecuType = type;
  selected.userEcuIndex = 0;
  TRecordUserECU& user = selected.userEcus.rows[0];
  user.name = "USER";
  user.address = 0x33;
  user.parameterCount = 3;
  user.readCodesRequest = "18 02 FF 00";
  user.clearCodesRequest = "14 FF 00";
  selected.profile = ConfigureEcuModes(type, type == UserDefinedType ? &user : nullptr);
  selected.paramCount = 3;
  for (int row = 0; row < 3; ++row) {
    selected.params[static_cast<std::size_t>(row)].request = "210" + std::to_string(row + 1);
    selected.params[static_cast<std::size_t>(row)].selected = true;
    selected.userEcuParams[static_cast<std::size_t>(row)].request =
        "22 00 0" + std::to_string(row + 1);
  }
}

// A positive answer to a plain request: its service identifier plus 0x40, then its other bytes.
std::string PositiveAnswerLine(const std::string& plain) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < plain.size(); i += 3) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(plain.substr(i, 2), nullptr, 16)));
  }
  if (bytes.empty()) return {};
  const std::vector<std::uint8_t> request = bytes;
  bytes[0] = static_cast<std::uint8_t>(bytes[0] + 0x40);
  return Hex(request) + " = " + Hex(bytes) + "\n";
}

// The session of one type through one adapter kind, up to its first data request.
void RecordSession(std::ostream& out, std::int32_t type, std::int32_t adapterType,
                   const std::string& portName) {
  TempFolder home;
  ManualClock clock;
  FakeSerialPort port{clock, clock};
  ExchangeLog log{home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; },
                  [](const std::string&) {}};
  testing::NullSessionObserver observer;
  SelectedEcu selected;
  Select(selected, type);
  StartupSettings settings;
  settings.portName = portName;
  settings.adapterType = adapterType;

  std::string script;
  for (const std::string& start : {GetElmStartRequest(type), std::string("10 C0")}) {
    script += PositiveAnswerLine(start);
  }
  const testing::EcuScript parsed = testing::ParseEcuScript(script);
  const std::uint8_t address =
      type == UserDefinedType ? selected.userEcus.rows[0].address : GetEcuKLineAddress(type);
  std::unique_ptr<testing::Device> device;
  switch (adapterType) {
    case 0:
      device = testing::KLineEcu(parsed, address);
      break;
    case 1:
      device = testing::PlnAdapter(parsed);
      break;
    default:
      device = testing::Elm327Adapter(parsed);
      break;
  }
  testing::SimulatedLine line(port, clock, clock, std::move(device));

  SessionEngine engine(selected, settings,
                       SessionEngine::Environment{port, clock, clock, log, observer});
  engine.SetPollPlan(PollPlan{});
  engine.SetDispatch([](std::int32_t, AnswerPayload, std::uint8_t, std::uint8_t) {
    return AnswerOutcome{};
  });
  engine.StartOrStop();
  out << "session " << type << " adapter " << adapterType << ": answer time-out "
      << engine.AnswerTimeoutMs() << " ms, ECU " << HexByteText(engine.State().EcuAddress)
      << ", tester " << HexByteText(engine.State().TesterAddress) << ", received flags "
      << int{engine.State().UsesReceivedFlags} << "\n";

  std::size_t writesAtAnswer = 0;
  bool answered = false;
  bool reached = false;
  for (std::uint32_t waited = 0; waited < StartLimitMs; waited += 5) {
    clock.AdvanceMs(5);
    const std::size_t writes = port.Writes().size();
    if (!answered && engine.State().NewData == 1) {
      answered = true;
      writesAtAnswer = writes;
    }
    if (answered && writes > writesAtAnswer) {
      reached = true;
      break;
    }
  }
  for (const FakeSerialPort::Event& event : port.Events()) {
    switch (event.kind) {
      case FakeSerialPort::EventKind::Open:
        out << "  open " << event.baudRate << "\n";
        break;
      case FakeSerialPort::EventKind::Close:
        out << "  close\n";
        break;
      case FakeSerialPort::EventKind::Write:
        out << "  > " << Hex(event.bytes) << "\n";
        break;
      case FakeSerialPort::EventKind::DtrOn:
        out << "  dtr on\n";
        break;
      case FakeSerialPort::EventKind::DtrOff:
        out << "  dtr off\n";
        break;
      case FakeSerialPort::EventKind::BreakOn:
        out << "  break on\n";
        break;
      case FakeSerialPort::EventKind::BreakOff:
        out << "  break off\n";
        break;
    }
  }
  if (!reached) out << "  (no data request within " << StartLimitMs << " ms)\n";
  out << "  later answer time-out " << engine.AnswerTimeoutMs() << " ms\n";
}

std::string Describe(const testing::SpelledChoice& next) {
  std::string text;
  if (next.currentRequest) text += "current \"" + *next.currentRequest + "\" ";
  text += "out \"" + next.outgoingText + "\"";
  if (next.purpose == RequestPurpose::Command) text += " command " + std::to_string(next.command);
  if (next.purpose == RequestPurpose::Identification) text += " identification";
  if (!next.refusal.empty()) text += " refusal \"" + next.refusal + "\"";
  if (next.stopCommunication) text += " stop";
  return text;
}

// The first request of every kind of poll after an answer that asks for nothing itself.
void RecordPolls(std::ostream& out, std::int32_t type, std::int32_t adapterType) {
  SelectedEcu selected;
  Select(selected, type);
  const ReceivedAnswer answer;
  struct Kind {
    const char* name;
    PollPlan plan;
    std::uint8_t command;
  };
  PollPlan idle;
  idle.idle = true;
  PollPlan parameters;
  parameters.parameters = true;
  PollPlan codes;
  codes.troubleCodes = true;
  PollPlan configuration;
  configuration.configuration = true;
  PollPlan identification;
  identification.identification = true;
  for (const Kind& kind : {Kind{"idle", idle, Command::None},
                           Kind{"parameters", parameters, Command::None},
                           Kind{"codes read", codes, Command::None},
                           Kind{"codes cleared", codes, Command::ClearCodes},
                           Kind{"configuration idle", configuration, Command::None},
                           Kind{"identification", identification, Command::None}}) {
    Session session;
    session.CommandState = kind.command;
    out << "  poll " << kind.name << ": "
        << Describe(testing::SpellFor(adapterType,
                                      ChooseNextRequest(kind.plan, session, selected, answer)))
        << "\n";
  }
  // The special answers: codes cleared, the end of the 5-baud wake-up, communication started.
  for (std::uint8_t service : {0x54, 0x85, 0xC1, 0x50}) {
    Session session;
    const std::uint8_t payload[] = {service, 0x00};
    out << "  after " << HexByteText(service) << ": "
        << Describe(testing::SpellFor(
               adapterType,
               ChooseNextRequest(PollPlan{}, session, selected, ReceivedAnswer(payload))))
        << "\n";
  }
}

std::string FormsText(const std::optional<RequestForms>& forms, const std::string& refusal) {
  if (!forms) return refusal.empty() ? "none" : "refused \"" + refusal + "\"";
  return "\"" + forms->plain + "\" / \"" + forms->adapter + "\"";
}

void RecordModes(std::ostream& out, std::int32_t type) {
  SelectedEcu selected;
  Select(selected, type);
  const EcuModeProfile& p = selected.profile;
  out << "modes " << type << ": \"" << GetEcuName(type) << "\" rows " << GetEcuParamCount(type)
      << " can " << IsCanEcu(type) << " caption \"" << p.ecuCaption << "\"\n";
  out << "  menu " << p.readErrorsVisible << p.readParametersVisible
      << p.readIdentificationVisible << p.readIdentificationEnabled << p.additionalModesVisible
      << p.additionalModesEnabled << " analysis keys " << p.analysisKeysVisible << " capable "
      << p.analysisCapable << " autodetect " << int{p.autodetectMode} << " profile rows "
      << p.paramCount << "\n";
  out << "  reset " << p.resetGroupVisible << p.softResetVisible << p.hardResetVisible
      << p.learningVisible << " \"" << p.learningCaption << "\"\n";
  out << "  identification " << p.identificationRows;
  for (const std::string& caption : p.identificationCaptions) out << " \"" << caption << "\"";
  out << "\n";
  out << "  actuators " << static_cast<int>(p.actuatorControls) << "\n";
  for (const std::string& item : p.actuatorItems) {
    out << "    \"" << item << "\"";
    for (std::uint8_t command : {Command::ActuatorOn, Command::ActuatorOff,
                                 Command::ActuatorReturn, Command::ActuatorSet,
                                 Command::ActuatorQuery}) {
      std::string refusal;
      out << " " << int{command} << ": "
          << FormsText(ActuatorRequest(type, item, command, "1", &refusal), refusal);
    }
    out << "\n";
  }
  out << "  configuration " << p.configurationVisible << p.valueEditorVisible
      << p.onOffChoiceVisible << p.valueListVisible << " idle "
      << FormsText(ConfigurationIdleRequest(type), "") << "\n";
  for (const std::string& option : p.configurationOptions) {
    ConfigurationChoice choice;
    choice.option = option;
    choice.switchedOn = true;
    choice.value = "1";
    out << "    \"" << option << "\"";
    for (std::uint8_t command : {Command::ConfigurationRead, Command::ConfigurationWrite}) {
      std::string refusal;
      out << " " << int{command} << ": "
          << FormsText(ConfigurationRequest(type, command, choice, '.', &refusal), refusal);
    }
    out << "\n";
  }
  for (std::uint8_t command : {Command::SoftReset, Command::HardReset,
                               Command::ResetWithLearning}) {
    std::string refusal;
    out << "  reset " << int{command} << ": "
        << FormsText(ConfigurationRequest(type, command, ConfigurationChoice{}, '.', &refusal),
                     refusal)
        << "\n";
  }
}

std::string Record(const std::string& portName) {
  std::ostringstream out;
  out << "# What every ECU type writes and asks for, through every adapter kind "
         "(ecu_type_record_test).\n"
      << "# Rewrite with KOVIR_WRITE_ECU_TYPE_RECORD=1 only when a type is meant to change.\n";
  for (std::int32_t type : RecordedTypes()) {
    RecordModes(out, type);
    for (std::int32_t adapterType : {0, 1, 2}) {
      RecordSession(out, type, adapterType, portName);
      RecordPolls(out, type, adapterType);
    }
  }
  return out.str();
}

TEST(EcuTypeRecord, EveryTypeThroughEveryAdapterWritesAndAsksAsRecorded) {
  std::string error;
  const auto terminal = testing::PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  const std::string record = Record(terminal->SlavePath());
  if (std::getenv("KOVIR_WRITE_ECU_TYPE_RECORD") != nullptr) {
    std::ofstream(KOVIR_ECU_TYPE_RECORD, std::ios::binary) << record;
    GTEST_SKIP() << "rewritten: " << KOVIR_ECU_TYPE_RECORD;
  }
  std::ifstream file(KOVIR_ECU_TYPE_RECORD, std::ios::binary);
  ASSERT_TRUE(file) << KOVIR_ECU_TYPE_RECORD;
  std::stringstream stored;
  stored << file.rdbuf();
  const std::string expected = stored.str();
  if (record == expected) return;
  // The first line that differs, with the type it belongs to.
  std::istringstream now(record);
  std::istringstream before(expected);
  std::string nowLine;
  std::string beforeLine;
  std::string heading;
  for (int number = 1;; ++number) {
    const bool more = static_cast<bool>(std::getline(now, nowLine));
    const bool moreBefore = static_cast<bool>(std::getline(before, beforeLine));
    if (!more && !moreBefore) break;
    if (more && !nowLine.starts_with(" ")) heading = nowLine;
    if (!more || !moreBefore || nowLine != beforeLine) {
      FAIL() << "line " << number << " under \"" << heading << "\"\n  recorded: " << beforeLine
             << "\n  now:      " << nowLine;
    }
  }
  FAIL() << "the record differs";
}

}  // namespace
}  // namespace kovir
