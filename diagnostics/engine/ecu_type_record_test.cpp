// What every ECU type puts on the wire and asks for, through every adapter kind, as a record
// kept beside the decoders' golden record (testdata/ecu_type_record.txt): the bytes a session
// writes from its start up to its first data request (the simulated ECU or adapter behind the
// scripted port answers each start request positively), the answer time-out, the ECU and tester
// addresses, the received-flag marking, the first request of every kind the scheduler polls,
// and the window set-up of the type with the requests of its actuators and configuration
// options. Moving what the engine decides by type from one place to another must leave it byte
// for byte as it is. To rewrite it when a type is meant to change:
//   KOVIR_WRITE_ECU_TYPE_RECORD=1 engine_test --gtest_filter='EcuTypeRecord*'
// The same blocks tell what a copy takes of the type it copies, and what a type added next to
// others takes of them: nothing it does not state.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/ecu_type_lines.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/session_engine.h"
#include "testing/spelled_choice.h"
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
    if (!GetEcuName(t).empty() || GetEcuParamCount(t) > 0 || t == UserDefinedEcuType) {
      types.push_back(t);
    }
  }
  return types;
}

// The selection of a type as a load would leave it, with three ticked rows of known requests.
void Select(SelectedEcu& selected, const EcuProfile& row) {
  selected.ecuType = row;
  selected.userEcuIndex = 0;
  TRecordUserECU& user = selected.userEcus.rows[0];
  user.name = "USER";
  user.address = 0x33;
  user.parameterCount = 3;
  user.readCodesRequest = "18 02 FF 00";
  user.clearCodesRequest = "14 FF 00";
  selected.profile = ConfigureEcuModes(row, row.userDefined ? &user : nullptr);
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
void RecordSession(std::ostream& out, const EcuProfile& row, std::int32_t adapterType,
                   const std::string& portName) {
  const std::int32_t type = row.type;
  TempFolder home;
  ManualClock clock;
  FakeSerialPort port{clock, clock};
  ExchangeLog log{home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; },
                  [](const std::string&) {}};
  testing::NullSessionObserver observer;
  SelectedEcu selected;
  Select(selected, row);
  StartupSettings settings;
  settings.portName = portName;
  settings.adapterType = AdapterKindFromStored(adapterType);

  std::string script;
  for (const std::string& start : {testing::Plain(row.startRequest), std::string("10 C0")}) {
    script += PositiveAnswerLine(start);
  }
  const testing::EcuScript parsed = testing::ParseEcuScript(script);
  const std::uint8_t address =
      row.userDefined ? selected.userEcus.rows[0].address : row.kLineAddress;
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
  if (next.stopCommunication) text += " stop";
  return text;
}

// The first request of every kind of poll after an answer that asks for nothing itself.
void RecordPolls(std::ostream& out, const EcuProfile& row, std::int32_t adapterType) {
  SelectedEcu selected;
  Select(selected, row);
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

std::string FormsText(const std::optional<ChosenRequest>& request, const std::string& refusal) {
  if (!request) return refusal.empty() ? "none" : "refused \"" + refusal + "\"";
  return "\"" + testing::Plain(*request) + "\" / \"" + testing::Adapter(*request) + "\"";
}

void RecordModes(std::ostream& out, const EcuProfile& row) {
  SelectedEcu selected;
  Select(selected, row);
  const EcuModeProfile& p = selected.profile;
  out << "modes " << row.type << ": \"" << row.name << "\" rows " << row.rows << " can "
      << row.can << " caption \"" << p.ecuCaption << "\"\n";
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
          << FormsText(ActuatorRequest(row, item, command, "1", &refusal), refusal);
    }
    out << "\n";
  }
  out << "  configuration " << p.configurationVisible << p.valueEditorVisible
      << p.onOffChoiceVisible << p.valueListVisible << " idle "
      << FormsText(ConfigurationIdleRequest(row), "") << "\n";
  for (const std::string& option : p.configurationOptions) {
    ConfigurationChoice choice;
    choice.option = option;
    choice.switchedOn = true;
    choice.value = "1";
    out << "    \"" << option << "\"";
    for (std::uint8_t command : {Command::ConfigurationRead, Command::ConfigurationWrite}) {
      std::string refusal;
      out << " " << int{command} << ": "
          << FormsText(ConfigurationRequest(row, command, choice, '.', &refusal), refusal);
    }
    out << "\n";
  }
  for (std::uint8_t command : {Command::SoftReset, Command::HardReset,
                               Command::ResetWithLearning}) {
    std::string refusal;
    out << "  reset " << int{command} << ": "
        << FormsText(ConfigurationRequest(row, command, ConfigurationChoice{}, '.', &refusal),
                     refusal)
        << "\n";
  }
}

// The block of one type: its window set-up, then its session and polls through each adapter.
void RecordType(std::ostream& out, const EcuProfile& row, const std::string& portName) {
  RecordModes(out, row);
  for (std::int32_t adapterType : {0, 1, 2}) {
    RecordSession(out, row, adapterType, portName);
    RecordPolls(out, row, adapterType);
  }
}

std::string Record(const std::string& portName) {
  std::ostringstream out;
  out << "# What every ECU type writes and asks for, through every adapter kind "
         "(ecu_type_record_test).\n"
      << "# Rewrite with KOVIR_WRITE_ECU_TYPE_RECORD=1 only when a type is meant to change.\n";
  for (std::int32_t type : RecordedTypes()) RecordType(out, ProfileOf(type), portName);
  return out.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The block of a type as the block of `as` would read: its number and name spelled as those of
// `as` (whose name is `asName`), so that only what else differs is left.
std::vector<std::string> BlockLines(const EcuProfile& row, std::int32_t as,
                                    const std::string& asName, const std::string& portName) {
  const std::int32_t type = row.type;
  std::ostringstream out;
  RecordType(out, row, portName);
  std::string text = out.str();
  ReplaceAll(text, "modes " + std::to_string(type) + ":", "modes " + std::to_string(as) + ":");
  ReplaceAll(text, "session " + std::to_string(type) + " ", "session " + std::to_string(as) + " ");
  ReplaceAll(text, "\"" + std::string(row.name) + "\"", "\"" + asName + "\"");
  ReplaceAll(text, "\"ЭБУ: " + std::to_string(type) + "\"", "\"ЭБУ: " + std::to_string(as) + "\"");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The columns of the row (EcuProfile's member names) a line of a block can show: a line that
// differs between two types is explained only by a column among them that differs.
struct LineColumns {
  std::string_view start;
  std::string_view what;
  std::vector<std::string_view> columns;
};

const std::vector<LineColumns>& LinesAndColumns() {
  static const std::vector<LineColumns> table = {
      {"modes ", "the name, rows and bus", {"name", "rows", "can"}},
      {"  menu ", "the mode buttons and analysis keys",
       {"modes", "identification", "analysisKeys", "rows"}},
      {"  reset ", "the reset group", {"modes", "configuration"}},
      {"  identification ", "the identification captions", {"modes", "identification"}},
      {"  actuators", "the actuators", {"actuators", "modes"}},
      {"  configuration ", "the configuration panel and its options",
       {"configuration", "configurationOptions", "modes"}},
      {"session ", "the session's time-out, addresses and received-row marks",
       {"kLineAddress", "testerAddress", "start", "firstAnswerTimeoutMs", "marksReceivedRows",
        "can", "canRequestId"}},
      {"  poll ", "a request the scheduler polls",
       {"readCodesRequest", "clearCodesRequest", "sequence", "wakeUpEndRequest", "identification",
        "configuration", "startRequest", "rows", "modes", "start"}},
      {"  after ", "a request after a special answer",
       {"sequence", "wakeUpEndRequest", "startRequest", "start", "rows"}},
      // What the session writes up to its first data request.
      {"  ", "the bytes of the start",
       {"start", "kLineAdapterStart", "startRequest", "kLineAddress", "testerAddress",
        "elmTesterByte", "lengthByte", "can", "canRequestId", "firstAnswerTimeoutMs"}},
  };
  return table;
}

// The entry a line of a block belongs to; the items of the actuators and of the configuration
// belong to the heading above them.
const LineColumns& ColumnsOfLine(const std::string& line, const LineColumns*& heading) {
  if (line.starts_with("    ") && heading != nullptr) return *heading;
  for (const LineColumns& entry : LinesAndColumns()) {
    if (line.starts_with(entry.start)) {
      heading = &entry;
      return entry;
    }
  }
  heading = &LinesAndColumns().back();
  return *heading;
}

// Every line in which the blocks of `type` and `as` differ, told with the columns it can show,
// unless one of those columns is in `stated`.
std::vector<std::string> UnstatedDifferences(std::int32_t type, std::int32_t as,
                                             const std::vector<std::string_view>& stated,
                                             const std::string& portName) {
  const std::vector<std::string> mine = BlockLines(ProfileOf(type), as, GetEcuName(as), portName);
  const std::vector<std::string> theirs = BlockLines(ProfileOf(as), as, GetEcuName(as), portName);
  std::vector<std::string> differences;
  const LineColumns* heading = nullptr;
  for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
    const std::string line = i < mine.size() ? mine[i] : "";
    const std::string other = i < theirs.size() ? theirs[i] : "";
    const LineColumns& entry = ColumnsOfLine(line.empty() ? other : line, heading);
    if (line == other) continue;
    const bool explained = std::any_of(
        entry.columns.begin(), entry.columns.end(), [&stated](std::string_view column) {
          return std::find(stated.begin(), stated.end(), column) != stated.end();
        });
    if (explained) continue;
    std::string columns;
    for (std::string_view column : entry.columns) columns += " " + std::string(column);
    differences.push_back(std::string(entry.what) + " (columns" + columns + ")\n    " +
                          std::to_string(as) + ": " + other + "\n    " + std::to_string(type) +
                          ": " + line);
  }
  return differences;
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

// A copy (As{N} in its catalogue line) writes and asks for what the type it copies does, but
// what it states itself: every line of its block that differs names the columns it can show,
// none of which the copy states.
TEST(EcuTypeRecord, EveryCopyRecordsAsItsSourceButWhatItStates) {
  std::string error;
  const auto terminal = testing::PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  int copies = 0;
  for (const EcuProfile& row : EcuProfiles()) {
    const std::optional<std::int32_t> source = CopiedEcuType(row.type);
    if (!source) continue;
    ++copies;
    const std::vector<std::string_view> stated = StatedColumns(row.type);
    for (const std::string& difference :
         UnstatedDifferences(row.type, *source, stated, terminal->SlavePath())) {
      ADD_FAILURE() << "type " << row.type << " as " << *source << " differs without stating it: "
                    << difference << "\n  A copy takes every column of its source's row; a "
                    << "column it differs in is stated in its own line of ProfileLines "
                    << "(ecu_profile.cpp) or of the catalogue's tables (ecu_catalogue.cpp), as "
                    << "\"A type like type N\" in diagnostics/decoders/README.md lists them. "
                    << "Else the difference comes from something decided by the type's number "
                    << "outside its row, which belongs in a column of the row.";
    }
  }
  EXPECT_GT(copies, 0) << "the Chinese-market engine families are copies";
}

// A type added inside or next to the types of others, stating nothing but its catalogue line,
// records as a type far from every other: it takes nothing from its neighbours by its number.
// 113 falls among the LADA engines (which mark unreceived rows), 1002 after the BYD engines
// (analysis keys), 1103 after the NISSAN engines (tester 0xFC), 1152 next to the NISSAN 4WD
// (clear "14 FF 00"), 1605 after the RENAULT engines (5-baud start), 2104 after the SUZUKI
// engines (length byte), 165 after the LADA ABS units (their own requests and identifiers).
TEST(EcuTypeRecord, ATypeAddedAmongOthersRecordsAsTheDefaults) {
  std::string error;
  const auto terminal = testing::PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  constexpr std::int32_t FarFromEveryType = 9000;
  const auto block = [&](std::int32_t type) {
    return BlockLines(RowOfNewType(type, "ЭБУ: новый", 35, false), FarFromEveryType, "ЭБУ: новый",
                      terminal->SlavePath());
  };
  const std::vector<std::string> defaults = block(FarFromEveryType);
  for (const std::int32_t type : {113, 1002, 1103, 1152, 1605, 2104, 165}) {
    if (!GetEcuName(type).empty() || GetEcuParamCount(type) > 0) continue;  // a type by now
    const std::vector<std::string> lines = block(type);
    for (std::size_t i = 0; i < std::max(lines.size(), defaults.size()); ++i) {
      const std::string line = i < lines.size() ? lines[i] : "";
      const std::string expected = i < defaults.size() ? defaults[i] : "";
      if (line != expected) {
        ADD_FAILURE() << "type " << type << " takes what it does not state:\n  defaults: "
                      << expected << "\n  " << type << ": " << line;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace kovir
