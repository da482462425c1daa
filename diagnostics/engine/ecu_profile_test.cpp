// What must hold of every row of the ECU profile table, whatever the number of types: a type
// added to the tree, the catalogue or the table but left out of a place it needs fails one of
// these, named by its number and the place.
#include "diagnostics/engine/ecu_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_tree.h"
#include "diagnostics/engine/ecu_type_lines.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/session.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

bool HasRow(std::int32_t type) {
  const auto rows = EcuProfiles();
  return std::any_of(rows.begin(), rows.end(),
                     [type](const EcuProfile& row) { return row.type == type; });
}

bool IsHexDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

// A request as the K-line and the ELM327 send it: 1..255 bytes of two upper-case hexadecimal
// digits each, with at most one blank between bytes and none inside a byte.
std::optional<std::string> PlainProblem(std::string_view text) {
  if (text.empty()) return "empty";
  std::size_t digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (digits % 2 != 0) return "a blank inside a byte";
      if (i == 0 || i + 1 == text.size() || text[i + 1] == ' ') return "a stray blank";
      continue;
    }
    if (!IsHexDigit(c)) return std::string("the character '") + c + "'";
    ++digits;
  }
  if (digits % 2 != 0) return "an odd number of digits";
  if (digits / 2 > 255) return "more than 255 bytes";
  return std::nullopt;
}

// The PLN adapter's form: "DD:", the byte count in two hexadecimal digits, ":", the digits.
std::optional<std::string> AdapterProblem(std::string_view text) {
  if (text.size() < 8 || text.substr(0, 3) != "DD:" || text[5] != ':') return "not DD:NN:...";
  if (!IsHexDigit(text[3]) || !IsHexDigit(text[4])) return "a count that is not hexadecimal";
  const std::string_view digits = text.substr(6);
  if (std::any_of(digits.begin(), digits.end(), [](char c) { return !IsHexDigit(c); })) {
    return "a digit that is not hexadecimal";
  }
  if (digits.size() % 2 != 0) return "an odd number of digits";
  const auto count =
      static_cast<std::size_t>(std::stoi(std::string(text.substr(3, 2)), nullptr, 16));
  if (count != digits.size() / 2) return "a count that is not the number of bytes";
  return std::nullopt;
}

// A request in the two spellings the checks state: plain and the PLN adapter's form.
struct RequestForms {
  std::string plain;
  std::string adapter;
  bool operator==(const RequestForms&) const = default;
};
RequestForms Forms(const ChosenRequest& request) {
  return {testing::Plain(request), testing::Adapter(request)};
}

// The spelling of `request` the adapter sends: plain for the K-line (0) and the ELM327 (2), the
// adapter form for the PLN adapter (1).
void ExpectSpelledFor(std::int32_t adapterType, const ChosenRequest& request, std::int32_t type,
                      std::string_view what) {
  const RequestForms forms = Forms(request);
  const std::string& text = adapterType == 1 ? forms.adapter : forms.plain;
  const std::optional<std::string> problem =
      adapterType == 1 ? AdapterProblem(text) : PlainProblem(text);
  EXPECT_FALSE(problem) << "type " << type << ", adapter " << adapterType << ", " << what << " \""
                        << text << "\": " << problem.value_or("");
}

// The types of the shipped ECU tree.
std::vector<int> TreeTypes() { return EcuTypesInTree(LoadBuiltInEcuTree()); }

TEST(EcuProfileTable, EveryTypeOfTheEcuTreeHasARow) {
  for (const int type : TreeTypes()) {
    EXPECT_TRUE(HasRow(type)) << "ECU type " << type
                              << " is on the ECU tree (ecu_tree.txt) but has no row: it needs "
                                 "its line in EcuEntries (ecu_catalogue.cpp)";
  }
}

// A type with a decoder that no leaf carries can be chosen only by the engine-controller
// detection or as the stored last type: the ones that are so today are named (the Mitsubishi and
// SsangYong leaves carry no type).
TEST(EcuProfileTable, EveryDecodedTypeIsOnTheEcuTreeSaveThoseReachedOtherwise) {
  const std::vector<int> tree = TreeTypes();
  std::vector<std::int32_t> offTree;
  for (const EcuProfile& row : EcuProfiles()) {
    if (row.decoded && !std::binary_search(tree.begin(), tree.end(), row.type)) {
      offTree.push_back(row.type);
    }
  }
  EXPECT_EQ(offTree, (std::vector<std::int32_t>{172, 193, 203, 500, UserDefinedEcuType, 1531, 1900,
                                                1930, 1931, 1960, 1970, 1990, 2400}))
      << "a type with a decoder needs its leaf in ecu_tree.txt";
}

TEST(EcuProfileTable, RowsAscendOneForEachTypeAndTheUserDefinedEcuIsOneOfThem) {
  const auto rows = EcuProfiles();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LT(rows[i - 1].type, rows[i].type) << "type " << rows[i].type << " after "
                                              << rows[i - 1].type;
  }
  std::vector<std::int32_t> userDefined;
  for (const EcuProfile& row : rows) {
    if (row.userDefined) userDefined.push_back(row.type);
  }
  EXPECT_EQ(userDefined, std::vector<std::int32_t>{UserDefinedEcuType});
  for (const std::int32_t type : CatalogueEcuTypes()) {
    EXPECT_TRUE(HasRow(type)) << "catalogue type " << type << " has no row";
  }
  for (const EcuProfile& row : rows) {
    EXPECT_EQ(row.type, ProfileOf(row.type).type);
  }
}

// A name is shown as the ECU caption and logged: it tells one type from another, save for the
// families the catalogue lists under one name on purpose (the Chinese-market engine controllers
// 1090-1094 again as 1290-1294, 1390-1394 and 1490-1494; two controllers each of Hyundai and
// Mitsubishi).
TEST(EcuProfileTable, NamesAreUniqueSaveTheFamiliesThatShareOne) {
  std::set<std::set<std::int32_t>> families = {{1524, 1529}, {1930, 1931}};
  for (std::int32_t k = 0; k < 5; ++k) families.insert({1090 + k, 1290 + k, 1390 + k, 1490 + k});
  std::map<std::string_view, std::set<std::int32_t>> typesOfName;
  for (const EcuProfile& row : EcuProfiles()) {
    if (!row.name.empty()) typesOfName[row.name].insert(row.type);
  }
  for (const auto& [name, types] : typesOfName) {
    if (types.size() == 1) continue;
    EXPECT_TRUE(families.contains(types))
        << "types " << *types.begin() << " and " << *types.rbegin() << " share the name " << name;
  }
}

TEST(EcuProfileTable, EveryRowButTheUnnamedOnesHasANameAndEveryPolledRowItsRows) {
  for (const EcuProfile& row : EcuProfiles()) {
    // 203 is the catalogue's one type without a name; the user-defined ECU takes its own.
    if (row.type != 203 && !row.userDefined) {
      EXPECT_FALSE(row.name.empty()) << "type " << row.type << " has no name (EcuEntries)";
    }
    // The detection entries poll nothing; the user-defined ECU counts its own rows.
    if (row.modes != ModeSetUp::Autodetect && !row.userDefined) {
      EXPECT_GT(row.rows, 0) << "type " << row.type << " has no rows (EcuEntries)";
      EXPECT_LT(row.rows, static_cast<std::int32_t>(ParamTableSize)) << row.type;
    }
  }
}

TEST(EcuProfileTable, EveryRowWithParametersNamesItsDataFiles) {
  const std::filesystem::path folder = "/kovir";
  for (const EcuProfile& row : EcuProfiles()) {
    if (row.rows == 0 && !row.userDefined) continue;
    const std::string stem =
        row.userDefined ? "/kovir/USER_ECU/4" : "/kovir/DATA_ECU/" + std::to_string(row.type);
    EXPECT_EQ(ParamFilePath(folder, row.type, 4).string(), stem + ".rec") << row.type;
    EXPECT_EQ(DtcTextFilePath(folder, row.type, 4).string(), stem + ".err") << row.type;
  }
}

TEST(EcuProfileTable, EveryRowAgreesWithTheCatalogue) {
  for (const EcuProfile& row : EcuProfiles()) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(row.name, GetEcuName(row.type));
    EXPECT_EQ(row.rows, GetEcuParamCount(row.type));
    EXPECT_EQ(row.can, IsCanEcu(row.type));
    EXPECT_EQ(row.can, row.canRequestId.has_value()) << "a CAN type needs its identifier";
    EXPECT_EQ(row.kLineAddress, GetEcuKLineAddress(row.type));
    EXPECT_EQ((RequestForms{testing::Plain(row.startRequest), PlnAdapterForm(row.plnStartRequest)}),
              (RequestForms{GetElmStartRequest(row.type), GetAdapterStartRequest(row.type)}));
    if (!row.userDefined) {
      EXPECT_EQ(Forms(row.readCodesRequest),
                (RequestForms{GetReadCodesRequest(row.type, 0), GetReadCodesRequest(row.type, 1)}));
      EXPECT_EQ(Forms(row.clearCodesRequest), (RequestForms{GetClearCodesRequest(row.type, 0),
                                                            GetClearCodesRequest(row.type, 1)}));
    } else {
      // The user-defined ECU's own list holds its trouble-code requests.
      EXPECT_TRUE(row.readCodesRequest.bytes.empty());
      EXPECT_TRUE(row.clearCodesRequest.bytes.empty());
    }
    EXPECT_NE(row.kLineAddress, row.testerAddress);
    // The ELM327 header names the tester byte of the row, or F1 (see elmTesterByte).
    EXPECT_TRUE(row.elmTesterByte == "F1" || row.elmTesterByte == HexByte(row.testerAddress));
    // The K-line adapter wakes at 5 baud only an ECU that wakes at 5 baud.
    if (row.kLineAdapterStart == StartKind::SlowInit) {
      EXPECT_EQ(row.start, StartKind::SlowInit);
    }
    EXPECT_EQ(row.wakeUpEndRequest.has_value(), row.start == StartKind::SlowInit);
  }
}

// Every request a row can put on the wire, in the spelling of every adapter kind.
TEST(EcuProfileTable, EveryRequestOfARowIsWellFormedForEveryAdapter) {
  for (const EcuProfile& row : EcuProfiles()) {
    const std::int32_t type = row.type;
    const EcuModeProfile modes = ConfigureEcuModes(type);
    for (const std::int32_t adapter : {0, 1, 2}) {
      ExpectSpelledFor(adapter, row.startRequest, type, "start");
      if (!row.userDefined) {
        // The user-defined ECU's trouble-code requests are its own list's.
        ExpectSpelledFor(adapter, row.readCodesRequest, type, "read codes");
        ExpectSpelledFor(adapter, row.clearCodesRequest, type, "clear codes");
      }
      for (const AnswerSequenceStep& step : row.sequence) {
        ExpectSpelledFor(adapter, step.next.Request(), type, "answer-driven request");
      }
      if (row.wakeUpEndRequest) {
        ExpectSpelledFor(adapter, *row.wakeUpEndRequest, type, "end of the wake-up");
      }
      if (const auto first = IdentificationRequest(type, {})) {
        ExpectSpelledFor(adapter, *first, type, "identification");
      }
      if (const auto idle = ConfigurationIdleRequest(type)) {
        ExpectSpelledFor(adapter, *idle, type, "configuration idle");
      }
      for (const std::string& item : modes.actuatorItems) {
        for (const std::uint8_t command :
             {Command::ActuatorOn, Command::ActuatorOff, Command::ActuatorReturn,
              Command::ActuatorSet, Command::ActuatorQuery}) {
          if (const auto request = ActuatorRequest(type, item, command, "1")) {
            ExpectSpelledFor(adapter, *request, type, item);
          }
        }
      }
      for (const std::string& option : modes.configurationOptions) {
        ConfigurationChoice choice;
        choice.option = option;
        choice.switchedOn = true;
        choice.value = "1";
        for (const std::uint8_t command :
             {Command::ConfigurationRead, Command::ConfigurationWrite}) {
          if (const auto request = ConfigurationRequest(type, command, choice, '.')) {
            ExpectSpelledFor(adapter, *request, type, option);
          }
        }
      }
    }
    // The adapters' own set-up of the row.
    const std::string header = GetElmHeaderCommand(type);
    if (row.canRequestId) {
      EXPECT_EQ(header.size(), 8u) << type << ": " << header;
      EXPECT_EQ(header.substr(0, 5), "AT SH") << type;
    } else {
      EXPECT_EQ(header, "AT SW00") << type;
    }
    // "DS:01:1T1P1 FC00 1:81" for CAN, "DS:01:0TnP1 10 F1 1:81" for the K-line.
    const std::string channel =
        BuildAdapterChannelSetup(type, row.kLineAddress, row.testerAddress);
    const std::string head =
        row.can ? "DS:01:1T1P1 " : "DS:01:0T" + std::string(1, PlnChannelVariant(row)) + "P1 ";
    EXPECT_EQ(channel.substr(0, 12), head) << type;
    EXPECT_TRUE(channel.ends_with(" 1:81")) << type << ": " << channel;
    EXPECT_EQ(channel.size(), row.can ? 21u : 22u) << type << ": " << channel;
  }
}

// What a row says of its panels is what the window is set up with and what the panels ask.
TEST(EcuProfileTable, EveryPanelOfARowIsOfferedByItsSetUp) {
  for (const EcuProfile& row : EcuProfiles()) {
    const EcuModeProfile modes = ConfigureEcuModes(row.type);
    SCOPED_TRACE(row.type);
    EXPECT_EQ(modes.actuatorItems.empty(), row.actuators == ActuatorSet::None);
    EXPECT_EQ(modes.analysisKeysVisible, row.analysisKeys);
    EXPECT_EQ(IdentificationRequest(row.type, {}).has_value(),
              row.identification != IdentificationChain::None);
    if (row.identification != IdentificationChain::None) {
      EXPECT_TRUE(modes.readIdentificationVisible) << "a chain without its panel";
    }
    EXPECT_EQ(ConfigurationIdleRequest(row.type).has_value(),
              row.configuration != ConfigurationSet::None);
    EXPECT_EQ(modes.autodetectMode == 1, row.modes == ModeSetUp::Autodetect);
  }
}

// The columns (EcuProfile's member names) in which two rows differ, the type aside.

// A copy keeps every column of the type it copies but those it states itself.
TEST(EcuProfileTable, EveryCopyHasTheColumnsOfItsSourceButThoseItStates) {
  for (const EcuProfile& row : EcuProfiles()) {
    const std::optional<std::int32_t> source = CopiedEcuType(row.type);
    if (!source) continue;
    EXPECT_TRUE(HasRow(*source)) << "type " << row.type << " copies " << *source
                                 << ", which has no row";
    const std::vector<std::string_view> stated = StatedColumns(row.type);
    for (const std::string_view column : DifferingColumns(row, ProfileOf(*source))) {
      EXPECT_NE(std::find(stated.begin(), stated.end(), column), stated.end())
          << "type " << row.type << " as " << *source << ": its " << column
          << " differs from that of " << *source << " without being stated in its line";
    }
  }
}

// A type added with its catalogue line only, at any number next to a type of the catalogue,
// has the defaults in every column but those of its line: the catalogue's requests, address
// 0x10, tester 0xF1, fast initialisation, nothing marked, no panel beyond the common ones.
TEST(EcuProfileTable, ATypeAddedNextToOthersTakesOnlyTheDefaults) {
  const std::vector<std::int32_t> types = CatalogueEcuTypes();
  std::set<std::int32_t> neighbours = {1152};  // inside a range of the clear-codes requests once
  for (const std::int32_t type : types) {
    for (const std::int32_t next : {type - 1, type + 1}) {
      if (!HasRow(next) && next != UserDefinedEcuType) neighbours.insert(next);
    }
  }
  for (const std::int32_t type : neighbours) {
    EcuProfile expected;
    expected.type = type;
    expected.name = "ЭБУ: новый";
    expected.rows = 35;
    expected.startRequest = RequestOfText("21 01");
    expected.plnStartRequest = {0x81};
    expected.readCodesRequest = RequestOfText("18 00 FF 00");
    expected.clearCodesRequest = RequestOfText("14 00 00");
    for (const std::string_view column :
         DifferingColumns(RowOfNewType(type, "ЭБУ: новый", 35, false), expected)) {
      ADD_FAILURE() << "type " << type << " added next to others takes its " << column
                    << " by its number";
    }
    // No line of any table speaks for the number: its own catalogue line would state only
    // "name", "rows" and "can".
    EXPECT_EQ(StatedColumns(type), (std::vector<std::string_view>{})) << type;
  }
}

// A line of the profile table or of the catalogue's tables belongs to a type of the catalogue
// (or to the user-defined ECU): a line left behind for a number with no catalogue line would
// otherwise wait for whatever type is given that number.
TEST(EcuProfileTable, EveryTypeThatStatesAColumnHasARow) {
  for (std::int32_t type = -1000; type <= 10000; ++type) {
    if (StatedColumns(type).empty()) continue;
    EXPECT_TRUE(HasRow(type)) << "type " << type
                              << " has a line in ecu_profile.cpp but none in EcuEntries";
  }
}

}  // namespace
}  // namespace kovir
