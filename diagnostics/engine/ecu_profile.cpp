#include "diagnostics/engine/ecu_profile.h"

#include <algorithm>
#include <vector>

#include "diagnostics/engine/ecu_catalogue.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// A closed range of type numbers that share one value of a column.
template <typename Value>
struct ProfileRange {
  std::int32_t first;
  std::int32_t last;
  Value value;
};

template <typename Value, std::size_t N>
Value ValueIn(const ProfileRange<Value> (&spans)[N], std::int32_t type, Value fallback) {
  for (const ProfileRange<Value>& span : spans) {
    if (span.first <= type && type <= span.last) return span.value;
  }
  return fallback;
}

// The columns in which a type differs from the default, each as ranges of types. What is the
// catalogue's (name, rows, bus, addresses, requests) stays in the catalogue's tables.

// The tester's address 0xFC (default 0xF1).
constexpr ProfileRange<std::uint8_t> TesterAddresses[] = {{1100, 1100, 0xFC},
                                                         {1102, 1102, 0xFC}};
// The ELM327 K-line header's tester byte (default "F1"): see EcuProfile::elmTesterByte.
constexpr ProfileRange<std::string_view> ElmTesterBytes[] = {{1100, 1100, "FC"}};
// The ECUs that wake at 5 baud.
constexpr ProfileRange<StartKind> Starts[] = {{1600, 1600, StartKind::SlowInit},
                                              {1603, 1603, StartKind::SlowInit}};
// The K-line adapter's own 5-baud start: see EcuProfile::kLineAdapterStart.
constexpr ProfileRange<StartKind> KLineAdapterStarts[] = {{1600, 1600, StartKind::SlowInit}};
// K-line frames with a length byte.
constexpr ProfileRange<bool> LengthBytes[] = {{2100, 2102, true},
                                              {2130, 2130, true},
                                              {2140, 2140, true},
                                              {2150, 2150, true},
                                              {2160, 2160, true}};
// The list view marks the rows not yet received: the types 100 up to the user's ECU, and a few
// others.
constexpr ProfileRange<bool> ReceivedRowMarks[] = {
    {100, UserDefinedEcuType, true}, {1110, 1111, true}, {1130, 1130, true}, {1132, 1132, true},
    {1140, 1140, true}, {1142, 1142, true}, {1150, 1151, true}, {1190, 1192, true},
    {1651, 1651, true}};
constexpr ProfileRange<ModeSetUp> ModeSetUps[] = {
    {100, 111, ModeSetUp::LadaEngine},          {117, 119, ModeSetUp::Autodetect},
    {140, 140, ModeSetUp::BodyUnit},            {143, 143, ModeSetUp::ComfortUnit},
    {161, 161, ModeSetUp::Dashboard},           {190, 194, ModeSetUp::ResetCluster},
    {1500, 1529, ModeSetUp::HyundaiEngine},     {1580, 1599, ModeSetUp::HyundaiEngine},
    {1641, 1641, ModeSetUp::BodyController},    {1680, 1680, ModeSetUp::InstrumentCluster},
};
constexpr ProfileRange<IdentificationChain> IdentificationChains[] = {
    {100, 107, IdentificationChain::Lada},     {108, 111, IdentificationChain::LadaCan},
    {140, 140, IdentificationChain::BodyUnit}, {1500, 1529, IdentificationChain::Hyundai},
    {1580, 1599, IdentificationChain::Hyundai},
};
constexpr ProfileRange<ConfigurationSet> ConfigurationSets[] = {
    {140, 140, ConfigurationSet::BodyUnit},     {143, 143, ConfigurationSet::ComfortUnit},
    {161, 161, ConfigurationSet::Dashboard},    {191, 192, ConfigurationSet::ResetCluster},
    {1680, 1680, ConfigurationSet::InstrumentCluster},
};
constexpr ProfileRange<ActuatorSet> ActuatorSets[] = {
    {100, 100, ActuatorSet::January51},   {101, 102, ActuatorSet::January72},
    {105, 107, ActuatorSet::BoschM797},   {108, 111, ActuatorSet::CanEngines},
    {140, 140, ActuatorSet::BodyUnit},    {1524, 1524, ActuatorSet::Hyundai},
    {1529, 1529, ActuatorSet::Hyundai},   {1595, 1595, ActuatorSet::Hyundai},
};
// The tolerance analysis and measurement keys.
constexpr ProfileRange<bool> AnalysisKeys[] = {
    {100, 111, true},   {200, 205, true},   {300, 305, true},   {400, 402, true},
    {500, 500, true},   {1000, 1001, true}, {1100, 1102, true}, {1200, 1203, true},
    {1300, 1307, true}, {1400, 1406, true}, {1500, 1529, true}, {1580, 1599, true},
    {1600, 1604, true}, {1700, 1704, true}, {1800, 1804, true}, {2000, 2006, true},
    {2100, 2101, true}};

// The answer-driven request sequences of the parameter polling: after an answer of this service
// and option, the next request.
constexpr AnswerSequenceStep Sequence130[] = {
    {0x61, 0x23, "30 64 01"},
    {0x70, 0x64, "21 23"},
};
constexpr AnswerSequenceStep Sequence131[] = {
    {0x61, 0x23, "30 65 01"},
    {0x70, 0x65, "30 51 01"},
    {0x70, 0x51, "30 64 01"},
    {0x70, 0x64, "30 50 01"},
    {0x70, 0x50, "30 66 01"},
    {0x70, 0x66, "30 67 01"},
    {0x70, 0x67, "21 23"},
};
constexpr AnswerSequenceStep Sequence132[] = {
    {0x61, 0x26, "21 23"},
    {0x61, 0x23, "21 26"},
};
constexpr AnswerSequenceStep Sequence140[] = {
    {0x61, 0x30, "21 35"},
    {0x61, 0x35, "31 10 00 00 00"},
    {0x71, 0x10, "21 30"},
};
constexpr AnswerSequenceStep Sequence141[] = {
    {0x61, 0x33, "21 34"},
    {0x61, 0x34, "21 35"},
    {0x61, 0x35, "21 33"},
};
constexpr AnswerSequenceStep Sequence154[] = {
    {-1, -1, "21 C2"},
};
constexpr AnswerSequenceStep Sequence161[] = {
    {0x61, 0x02, "21 03"},
    {0x61, 0x03, "21 04"},
    {0x61, 0x04, "21 02"},
};
constexpr AnswerSequenceStep Sequence162[] = {
    {0x61, 0x02, "21 03"},
    {0x61, 0x03, "21 04"},
    {0x61, 0x04, "21 02"},
};
constexpr AnswerSequenceStep Sequence170[] = {
    {-1, -1, "21 26"},
};
constexpr AnswerSequenceStep Sequence330[] = {
    {0x61, 0x30, "21 65"},
    {0x61, 0x65, "31 11 00"},
    {0x71, 0x11, "31 10 00"},
    {0x71, 0x10, "21 30"},
};
constexpr ProfileRange<std::span<const AnswerSequenceStep>> Sequences[] = {
    {130, 130, Sequence130},
    {131, 131, Sequence131},
    {132, 132, Sequence132},
    {140, 140, Sequence140},
    {141, 141, Sequence141},
    {154, 154, Sequence154},
    {161, 161, Sequence161},
    {162, 162, Sequence162},
    {170, 170, Sequence170},
    {330, 330, Sequence330},
};

// Types with rows whose answers no decoder takes yet.
constexpr ProfileRange<bool> Undecoded[] = {{1805, 1807, true}, {1820, 1820, true}};

EcuProfile MakeRow(std::int32_t type) {
  EcuProfile row;
  row.type = type;
  row.userDefined = type == UserDefinedEcuType;
  row.name = EcuNameView(type);
  row.rows = GetEcuParamCount(type);
  row.can = IsCanEcu(type);
  row.kLineAddress = GetEcuKLineAddress(type);
  row.canRequestId = GetEcuCanRequestId(type);
  row.testerAddress = ValueIn(TesterAddresses, type, std::uint8_t{0xF1});
  row.elmTesterByte = ValueIn(ElmTesterBytes, type, std::string_view("F1"));
  row.start = ValueIn(Starts, type, StartKind::FastInit);
  row.kLineAdapterStart = ValueIn(KLineAdapterStarts, type, StartKind::FastInit);
  if (row.start == StartKind::SlowInit) {
    // The 5-baud wake-up takes longer to be answered.
    row.firstAnswerTimeoutMs = 5000;
    row.wakeUpEndRequest = ProfileRequest{"10 C0", "DD:02:21A9"};
  }
  const auto spellings = [](CatalogueSpellings request) {
    return ProfileRequest{request.plain, request.adapter};
  };
  row.startRequest = spellings(StartRequestSpellings(type));
  row.readCodesRequest = spellings(ReadCodesRequestSpellings(type));
  row.clearCodesRequest = spellings(ClearCodesRequestSpellings(type));
  row.lengthByte = ValueIn(LengthBytes, type, false);
  row.marksReceivedRows = ValueIn(ReceivedRowMarks, type, false);
  row.modes = ValueIn(ModeSetUps, type, ModeSetUp::Plain);
  row.identification = ValueIn(IdentificationChains, type, IdentificationChain::None);
  row.configuration = ValueIn(ConfigurationSets, type, ConfigurationSet::None);
  row.actuators = ValueIn(ActuatorSets, type, ActuatorSet::None);
  row.analysisKeys = ValueIn(AnalysisKeys, type, false);
  row.sequence = ValueIn(Sequences, type, std::span<const AnswerSequenceStep>());
  row.decoded = row.rows > 0 && !ValueIn(Undecoded, type, false);
  if (row.userDefined) row.decoded = true;  // by its own formula file
  return row;
}

std::vector<EcuProfile> MakeTable() {
  std::vector<EcuProfile> rows;
  for (std::int32_t type : CatalogueEcuTypes()) rows.push_back(MakeRow(type));
  rows.push_back(MakeRow(UserDefinedEcuType));
  std::sort(rows.begin(), rows.end(),
            [](const EcuProfile& a, const EcuProfile& b) { return a.type < b.type; });
  return rows;
}

const std::vector<EcuProfile>& Table() {
  static const std::vector<EcuProfile> table = MakeTable();
  return table;
}

}  // namespace

EcuProfile ProfileOf(std::int32_t ecuType) {
  const std::vector<EcuProfile>& table = Table();
  const auto found = std::lower_bound(
      table.begin(), table.end(), ecuType,
      [](const EcuProfile& row, std::int32_t type) { return row.type < type; });
  if (found != table.end() && found->type == ecuType) return *found;
  return MakeRow(ecuType);
}

std::span<const EcuProfile> EcuProfiles() { return Table(); }

char PlnChannelVariant(const EcuProfile& profile) {
  if (profile.start == StartKind::SlowInit) return '2';
  if (profile.lengthByte) return '3';
  return '1';
}

std::string ElmHeaderCommand(const EcuProfile& profile) {
  if (!profile.canRequestId) return "AT SW00";
  return "AT SH" + UpperHex(*profile.canRequestId, 3);
}

std::string ElmProtocolCommand(const EcuProfile& profile, bool canBus) {
  if (profile.start == StartKind::SlowInit) return "AT SP4";
  return canBus ? "AT SP6" : "AT SP5";
}

std::string AdapterChannelSetup(const EcuProfile& profile, std::uint8_t ecuAddress,
                                std::uint8_t testerAddress) {
  if (profile.canRequestId) {
    // The adapter takes the 11-bit identifier left-aligned in a 16-bit word.
    return "DS:01:1T1P1 " + UpperHex(static_cast<unsigned>(*profile.canRequestId) << 5, 4) +
           " 1:81";
  }
  std::string command = "DS:01:0TnP1 ";
  command[8] = PlnChannelVariant(profile);
  return command + UpperHex(ecuAddress, 2) + ' ' + UpperHex(testerAddress, 2) + " 1:81";
}

}  // namespace kovir
