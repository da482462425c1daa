#include "diagnostics/decoders/common/dispatch_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/ecu_type_lines.h"

namespace kovir::dispatch_table_test {
namespace {

std::vector<std::int32_t> TypesOf(std::string_view decoderName) {
  std::vector<std::int32_t> types;
  for (const EcuDecoderEntry& entry : EcuDecoderTable()) {
    if (entry.decoderName == decoderName) types.push_back(entry.ecuType);
  }
  return types;
}

bool InCatalogue(std::int32_t ecuType) {
  return GetEcuParamCount(ecuType) > 0 || !GetEcuName(ecuType).empty();
}

// The decoded rows of the profile table, in ascending order.
std::vector<std::int32_t> DecodedTypes() {
  std::vector<std::int32_t> types;
  for (const EcuProfile& row : EcuProfiles()) {
    if (row.decoded) types.push_back(row.type);
  }
  return types;
}

TEST(EcuDecoderTable, DispatchesEveryDecodedTypeAscendingToOneOfTheRegisteredDecoders) {
  const auto table = EcuDecoderTable();
  const std::vector<std::int32_t> decoded = DecodedTypes();
  ASSERT_EQ(table.size(), decoded.size());
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return a.ecuType <= b.ecuType;  // strictly ascending: no type listed twice
  }));
  EXPECT_EQ(table.front().ecuType, decoded.front());
  EXPECT_EQ(table.back().ecuType, decoded.back());

  const auto names = EcuDecoderNames();
  EXPECT_EQ(names.size(), RegisteredDecoders().size());
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) ==
              names.end());  // ascending and distinct
  for (std::string_view name : names) EXPECT_TRUE(name.starts_with("Decode")) << name;
}

// The committed list of which decoder serves each type (testdata/ecu_decoders.txt, one
// "type name" a line) against the table the registry rows make: no type gains, loses or
// changes its decoder when rows move between files.
TEST(EcuDecoderTable, EveryTypeKeepsItsRecordedDecoder) {
  std::ifstream file(KOVIR_ECU_DECODERS);
  ASSERT_TRUE(file) << KOVIR_ECU_DECODERS;
  std::vector<std::pair<std::int32_t, std::string>> recorded;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::int32_t ecuType = 0;
    std::string name;
    ASSERT_TRUE(fields >> ecuType >> name) << line;
    recorded.emplace_back(ecuType, name);
  }
  std::vector<std::pair<std::int32_t, std::string>> table;
  for (const EcuDecoderEntry& entry : EcuDecoderTable()) {
    table.emplace_back(entry.ecuType, std::string(entry.decoderName));
  }
  // Both lists ascend by type: the first type in which they part is the one to tell.
  const auto [now, before] = std::mismatch(table.begin(), table.end(), recorded.begin(),
                                           recorded.end());
  if (now == table.end() && before == recorded.end()) return;
  if (before == recorded.end() || (now != table.end() && now->first < before->first)) {
    FAIL() << "type " << now->first << " is served by " << now->second
           << " but has no line in testdata/ecu_decoders.txt";
  }
  if (now == table.end() || before->first < now->first) {
    FAIL() << "type " << before->first << " is recorded as served by " << before->second
           << " but no registry row serves it";
  }
  FAIL() << "type " << now->first << " is served by " << now->second
         << " but recorded as served by " << before->second;
}

TEST(EcuDecoderTable, EveryListedTypeFindsItsOwnDecoder) {
  for (const EcuDecoderEntry& entry : EcuDecoderTable()) {
    EXPECT_EQ(EcuDecoderName(entry.ecuType), entry.decoderName) << entry.ecuType;
  }
}

TEST(EcuDecoderTable, TypesGoToTheirDecoders) {
  struct Case {
    std::int32_t ecuType;
    std::string_view decoder;
  };
  for (const Case& c :
       {Case{100, "DecodeLadaJanuary51R83"}, Case{112, "DecodeLadaM74Kline"},
        Case{161, "DecodeLadaAbs81"}, Case{203, "DecodeGazType203"},
        Case{300, "DecodeGazMe1797Euro3"}, Case{500, "DecodeMikas76"},
        Case{1100, "DecodeNissanEngine1100"}, Case{1403, "DecodeCheryQqMm372"},
        Case{1596, "DecodeHyundaiEngine1525"}, Case{1662, "DecodeLadaVestaPowerSteering"},
        Case{1706, "DecodeLacettiDelphi"}, Case{1804, "DecodePeugeotMm6lp"},
        Case{2041, "DecodeKiaImmobiliser2040"}, Case{2400, "DecodeSsangYongEngine2400"}}) {
    EXPECT_EQ(EcuDecoderName(c.ecuType), c.decoder) << c.ecuType;
  }
}

TEST(EcuDecoderTable, SharedDecodersServeExactlyTheirTypes) {
  struct Case {
    std::string_view decoder;
    std::vector<std::int32_t> types;
  };
  for (const Case& c :
       {Case{"DecodeRenaultClusterCanV1", {1680, 1683}}, Case{"DecodeLadaCluster", {190, 193, 194}},
        Case{"DecodeLadaClusterCanV2", {191, 192, 1682}},
        Case{"DecodeHyundaiEngine1595", {1524, 1529, 1595}},
        Case{"DecodeChinaMt20uV1", {1000, 1093, 1293, 1393, 1493}},
        Case{"DecodeMikas103", {201, 301, 401}}, Case{"DecodeLacettiDelphi", {1203, 1706}}}) {
    EXPECT_EQ(TypesOf(c.decoder), c.types) << c.decoder;
  }
}

TEST(EcuDecoderTable, TypesWithoutADecoderGetNoName) {
  for (std::int32_t ecuType :
       {117, 118, 119, 1805, 1806, 1807, 1820, 0, -1, 2500, 99, 113, 1685, 2401,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_TRUE(EcuDecoderName(ecuType).empty()) << ecuType;
  }
}

TEST(EcuDecoderTable, EveryDispatchedTypeIsACatalogueType) {
  // No type outside the catalogue is dispatched but the user-defined ECU, whose rows and name
  // come from its own files. 203 is a catalogue type with rows but no name.
  const std::set<std::int32_t> dispatchedOutsideCatalogue = {UserDefinedEcuType};
  std::set<std::int32_t> found;
  for (const EcuDecoderEntry& entry : EcuDecoderTable()) {
    if (!InCatalogue(entry.ecuType)) found.insert(entry.ecuType);
  }
  EXPECT_EQ(found, dispatchedOutsideCatalogue);
  EXPECT_GT(GetEcuParamCount(203), 0);
  EXPECT_TRUE(GetEcuName(203).empty());
}

// A row that has parameters is decoded, unless the table says it is not yet; a row that says so
// has no decoder.
TEST(EcuProfileTable, EveryRowWithParametersHasADecoder) {
  for (const EcuProfile& row : EcuProfiles()) {
    if (row.decoded) {
      EXPECT_FALSE(EcuDecoderName(row.type).empty())
          << "ECU type " << row.type << " has rows but no decoder: it needs a registry row in "
          << "its make's decoder file and its line in testdata/ecu_decoders.txt";
    } else {
      EXPECT_TRUE(EcuDecoderName(row.type).empty())
          << "ECU type " << row.type << " has a decoder but its row says it has none";
    }
    if (row.rows > 0 || row.userDefined) {
      EXPECT_TRUE(row.decoded || row.type == 1805 || row.type == 1806 || row.type == 1807 ||
                  row.type == 1820)
          << "ECU type " << row.type << " is left without a decoder";
    }
  }
}

TEST(EcuDecoderTable, CatalogueTypesWithoutADecoderAreAutoDetectionAndTheUndecodedOnes) {
  std::set<std::int32_t> undecoded;
  for (std::int32_t ecuType = -1; ecuType < 10000; ++ecuType) {
    if (InCatalogue(ecuType) && EcuDecoderName(ecuType).empty()) undecoded.insert(ecuType);
  }
  EXPECT_EQ(undecoded, (std::set<std::int32_t>{117, 118, 119, 1805, 1806, 1807, 1820}));
}

// The pairs of types that share a decoder but are written apart on purpose, each with why: the
// same controller in other cars, addressed or started otherwise.
struct ApartPair {
  std::int32_t type;
  std::int32_t other;
  const char* reason;
};
const ApartPair DeliberatelyApart[] = {
    {1000, 1093, "the BYD F3 engine reads its codes with the default request and offers the "
                 "analysis keys; the Chinese-market MT20U v.1 and its copies do neither"},
    {1542, 1543, "the two Hyundai CAN immobilisers clear their codes each with its own request"},
    {1596, 1525, "the Hyundai CAN engine 1596 clears its codes with the default request"},
    {1682, 191, "the RENAULT cluster has its own window set-up and marks no received rows"},
    {1682, 192, "the RENAULT cluster has its own window set-up and marks no received rows"},
    {1683, 1680, "the second RENAULT cluster offers no configuration panel"},
    {1706, 1203, "the Lacetti engine clears its codes with the default request, no analysis keys"},
    {193, 190, "the TEST 2 cluster reads its codes with the default request"},
    {193, 194, "the TEST 2 cluster reads its codes with the default request"},
};

// A copy stands for the type it copies.
std::int32_t Family(std::int32_t type) { return CopiedEcuType(type).value_or(type); }

bool ListedApart(std::int32_t a, std::int32_t b) {
  return std::any_of(std::begin(DeliberatelyApart), std::end(DeliberatelyApart),
                     [a, b](const ApartPair& pair) {
                       return (pair.type == a && pair.other == b) ||
                              (pair.type == b && pair.other == a);
                     });
}

bool States(std::int32_t type, std::string_view column) {
  const std::vector<std::string_view> stated = StatedColumns(type);
  return std::find(stated.begin(), stated.end(), column) != stated.end();
}

// A type that shares another's decoder but is no copy of it (As{N}) takes the defaults in every
// column it does not state: where the other states a column the first leaves to the default,
// the first most likely wanted to be a copy. Such a pair is written As{N}, states the column,
// or is listed above as deliberately apart.
TEST(EcuDecoderTable, TypesSharingADecoderAreCopiesOrStateWhereTheyDiffer) {
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    for (const std::int32_t type : decoder.ecuTypes) {
      for (const std::int32_t other : decoder.ecuTypes) {
        if (Family(type) == Family(other) || ListedApart(Family(type), Family(other))) continue;
        for (const std::string_view column : DifferingColumns(ProfileOf(type), ProfileOf(other))) {
          if (States(other, column) && !States(type, column)) {
            ADD_FAILURE() << "type " << type << " shares " << decoder.name << " with " << other
                          << " but takes the default " << column << " where " << other
                          << " states its own: write it As{" << other << "}, state its "
                          << column << ", or list the pair in DeliberatelyApart with why";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovir::dispatch_table_test
