/*
 * Checks the two questions asked of a recorded key: GetCanonicalKey, which gives a canonical key,
 * a caption or the key itself, and ClassifyRecordingKind, which gives a number from 0 to 5. Listed
 * cases pin single keys for both. The other tests walk the rows of CanonicalKeyPairs() and check
 * their order, their counts per canonical key and per prefix, and that spellings close to a row's
 * key do not match. Changing a row of the table usually means changing the counts here too.
 */
#include "recording_analyser/captions/parameter_captions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "recording_analyser/captions/caption_tables.h"
#include "testing/case_name.h"

namespace kovir {
namespace {

using namespace std::string_literals;

struct KeyCase {
  // A std::string, so that a case can hold a NUL character: "DROS\0"s is five characters long and
  // must not match "DROS".
  std::string key;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << '"' << c.key << '"'; }

class CanonicalKeyOf : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CanonicalKeyOf, KnownKeysGiveTheirCanonicalKeyCaptionOrThemselves) {
  EXPECT_EQ(GetCanonicalKey(GetParam().key), GetParam().expected);
}

// The cases follow the three ways out of the lookup: a row with a canonical key, a row with an
// empty one (the caption), and no row (the key unchanged). "A_DROS" giving "DROS" while "DROS"
// gives "EDROS" shows that a result is not looked up again. GoogleTest wants unique test names
// without blanks or dashes, hence CaseName with the index and the key.
INSTANTIATE_TEST_SUITE_P(
    CanonicalKeys, CanonicalKeyOf,
    ::testing::Values(
        // The bare key "DROS" stands for the electronic throttle; its adapter key does not.
        KeyCase{"DROS", "EDROS"}, KeyCase{"A_DROS", "DROS"}, KeyCase{"A_TOG", "TOG"},
        KeyCase{"A_LABD", "LABD"}, KeyCase{"A_PRIZHH", "PRIZHH"},
        KeyCase{"LDKDV0100B", "UBAT"}, KeyCase{"KD107-007", "EDROS"}, KeyCase{"KD111-00F", "FHO"},
        KeyCase{"KD107-008", "PPA"}, KeyCase{"KD112-008", "PPA"}, KeyCase{"GWKDV01001", "MAP"},
        KeyCase{"BMKDV01013", "DROS"}, KeyCase{"LDKDV08014", "AHKAT"},
        KeyCase{"LDCDV02033", "PRIZHH"}, KeyCase{"KD106-045", "UDK2"},
        KeyCase{"KD101-00F", "MAF"}, KeyCase{"KD102-013", "TVV"},
        // Keys of the table that the rule analysis does not judge give their caption.
        KeyCase{"KD108-008", "Положение педаль газа, %"},
        KeyCase{"KD109-008", "Положение педаль газа, %"},
        KeyCase{"KD110-022", "Давление во впускном коллекторе, кПа"},
        KeyCase{"LABD", "Заданное значение лямбда"},
        KeyCase{"BMKDV01001", "Количество неисправностей"},
        KeyCase{"LDKDV03044", ";высокий уровень сигнала с датчика темп. охл. жидкости"},
        KeyCase{"KD101-021", "признак обгащения по мощности"},
        // Keys outside the table give themselves, even where a caption table knows them.
        KeyCase{"EDROS", "EDROS"}, KeyCase{"TOG", "TOG"}, KeyCase{"PROCDLIV", "PROCDLIV"},
        KeyCase{"KD100-000", "KD100-000"}, KeyCase{"KD120-001", "KD120-001"},
        KeyCase{"KD1100-001", "KD1100-001"}, KeyCase{"NSCCT01001", "NSCCT01001"},
        KeyCase{"NSC4W01001", "NSC4W01001"}, KeyCase{"KD102-061", "KD102-061"},
        KeyCase{"KD100-020", "KD100-020"}, KeyCase{"KD101-013", "KD101-013"},
        KeyCase{"LDKDV0104C", "LDKDV0104C"}, KeyCase{"A_PPA", "A_PPA"},
        // Exact match only: case, blanks and hexadecimal spelling count.
        KeyCase{"a_tog", "a_tog"}, KeyCase{"A_TOG ", "A_TOG "}, KeyCase{" A_TOG", " A_TOG"},
        KeyCase{"ldkdv0100b", "ldkdv0100b"}, KeyCase{"LDKDV0100b", "LDKDV0100b"},
        KeyCase{"DROS\0"s, "DROS\0"s}, KeyCase{"", ""}),
    [](const auto& info) { return ::kovir::testing::CaseName(info.index, info.param.key); });

// Compares with the caption lookup instead of a fixed text, so that rewording a caption does not
// break the test.
TEST(CanonicalKeys, ThrottleOfTheOldEngineControllersGivesItsCaptionNotDros) {
  EXPECT_NE(GetCanonicalKey("KD100-003"), "DROS");
  EXPECT_EQ(GetCanonicalKey("KD100-003"), GetParameterCaption("KD100-003"));
  EXPECT_EQ(GetCanonicalKey("KD103-007"), GetParameterCaption("KD103-007"));
}

// The strict less-than covers both order and uniqueness, which the binary search in
// GetCanonicalKey relies on.
TEST(CanonicalKeys, TableHolds1914KeysInAscendingOrderWithoutRepeats) {
  const auto table = CanonicalKeyPairs();
  EXPECT_EQ(table.size(), 1914u);
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_LT(table[i - 1].key, table[i].key) << "at " << table[i].key;
  }
}

// Comparing whole maps also catches a canonical key that is missing here or misspelt in the table,
// since it would appear as an entry of its own. The counts add up to 370, which leaves 1914 - 370
// = 1544 rows that give a caption.
TEST(CanonicalKeys, EachCanonicalKeyComesFromTheStatedNumberOfRecordedKeys) {
  const std::map<std::string_view, int> expected = {
      {"TOG", 26},  {"UBAT", 26},   {"FREQ", 26},    {"UOZ", 26},     {"DLIV", 26},
      {"DROS", 10}, {"EDROS", 11},  {"SPEED", 26},   {"LOAD", 15},    {"UDK1", 24},
      {"UDK2", 13}, {"MAF", 22},    {"MAP", 3},      {"MOMPOS", 10},  {"KKDV", 22},
      {"DKDV", 7},  {"TVV", 20},    {"LABD", 1},     {"TATE", 9},     {"GFREQHH", 13},
      {"PRIZHH", 13}, {"PPA", 5},   {"FHO", 13},     {"AHKAT", 3}};
  std::map<std::string_view, int> counted;
  int canonicalRows = 0;
  for (const CanonicalKeyPair& pair : CanonicalKeyPairs()) {
    if (pair.canonicalKey.empty()) continue;
    ++counted[pair.canonicalKey];
    ++canonicalRows;
  }
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(canonicalRows, 370);
}

// A caller gets a plain string and cannot tell a caption from a canonical key, so the two sets
// must not overlap. "LABD" shows the risk: its row has no canonical key, and if its caption were
// missing, GetParameterCaption would return "LABD" itself, which is a canonical key.
TEST(CanonicalKeys, RowsThatGiveACaptionNeverGiveACanonicalKey) {
  const std::set<std::string> canonical = {
      "TOG",  "UBAT", "FREQ", "UOZ",  "DLIV", "DROS",    "EDROS",  "SPEED",
      "LOAD", "UDK1", "UDK2", "MAF",  "MAP",  "MOMPOS",  "KKDV",   "DKDV",
      "TVV",  "LABD", "TATE", "GFREQHH", "PRIZHH", "PPA", "FHO",   "AHKAT"};
  for (const CanonicalKeyPair& pair : CanonicalKeyPairs()) {
    const std::string result = GetCanonicalKey(pair.key);
    if (pair.canonicalKey.empty()) {
      EXPECT_EQ(result, GetParameterCaption(pair.key)) << pair.key;
      EXPECT_FALSE(canonical.contains(result)) << pair.key;
    } else {
      EXPECT_EQ(result, pair.canonicalKey) << pair.key;
      EXPECT_TRUE(canonical.contains(result)) << pair.key;
    }
  }
}

TEST(CanonicalKeys, NearMissesOfEveryTableKeyGiveThemselves) {
  std::set<std::string_view> keys;
  for (const CanonicalKeyPair& pair : CanonicalKeyPairs()) keys.insert(pair.key);
  for (const std::string_view key : keys) {
    std::string lower(key);
    // The parameter is unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // For "LABD" these are "LABD ", " LABD", "labd" and "LAB". Cutting the last character needs a
    // key that is not empty.
    const std::string nearMisses[] = {std::string(key) + " ", " " + std::string(key), lower,
                                      std::string(key.substr(0, key.size() - 1))};
    for (const std::string& nearMiss : nearMisses) {
      // Guards the test's own premise: a new row whose key is a near miss of another would rightly
      // give something else than itself, so the test stops here and names it.
      ASSERT_FALSE(keys.contains(nearMiss)) << nearMiss;
      EXPECT_EQ(GetCanonicalKey(nearMiss), nearMiss) << "near miss of " << key;
    }
  }
}

struct KeyGroup {
  std::string_view prefix;
  int keys;
};

// No prefix here begins another one, so a row is counted at most once. The dash matters: "KD100-"
// leaves out keys such as "KD1000-001".
TEST(CanonicalKeys, TableHoldsTheStatedKeysOfEachGroup) {
  // Recorder groups run from column 001 to their last column; the KD types of the engine
  // controllers hold only the columns named here.
  const KeyGroup groups[] = {
      {"A_", 21},       {"GWKDV01", 91},  {"BMKDV01", 86},  {"LDKDV01", 75},  {"LDKDV02", 75},
      {"LDKDV03", 81},  {"LDKDV04", 45},  {"LDKDV05", 99},  {"LDKDV06", 57},  {"LDKDV07", 65},
      {"LDKDV08", 65},  {"LDCDV01", 65},  {"LDCDV02", 136}, {"KD100-", 14},   {"KD101-", 50},
      {"KD102-", 21},   {"KD103-", 45},   {"KD104-", 99},   {"KD105-", 68},   {"KD106-", 76},
      {"KD107-", 87},   {"KD108-", 87},   {"KD109-", 86},   {"KD110-", 96},   {"KD111-", 135},
      {"KD112-", 87}};
  int total = 2;  // the bare keys "DROS" and "LABD"
  for (const KeyGroup& group : groups) {
    // begin() and end() come from two calls, which is fine because both spans view the same
    // constant table.
    const auto count = std::count_if(
        CanonicalKeyPairs().begin(), CanonicalKeyPairs().end(),
        [&](const CanonicalKeyPair& pair) { return pair.key.starts_with(group.prefix); });
    EXPECT_EQ(count, group.keys) << group.prefix;
    total += group.keys;
  }
  // The groups and the two bare keys reach the table's full size, so a row outside them would make
  // this total disagree with the size checked above.
  EXPECT_EQ(total, 1914);
  // The gaps of the first engine controllers stay outside the table.
  for (const char* key : {"KD101-013", "KD101-01E", "KD101-02F", "KD101-049", "KD101-05A",
                          "KD102-014", "KD102-023", "KD102-026", "KD100-00F", "KD111-088"}) {
    EXPECT_EQ(GetCanonicalKey(key), key);
  }
}

// The huge key is 1048576 times 'A'; it starts with "AA", not "A_", so its kind is 0. The binary
// key has bytes that are not valid UTF-8 after "A_" and is still kind 5, as keys are compared byte
// by byte.
TEST(CanonicalKeys, HugeAndNonUtf8KeysGiveThemselves) {
  const std::string huge(1 << 20, 'A');
  EXPECT_EQ(GetCanonicalKey(huge), huge);
  const std::string binary = "A_\xFF\xFE\x80TOG";
  EXPECT_EQ(GetCanonicalKey(binary), binary);
  EXPECT_EQ(ClassifyRecordingKind(binary), 5);
  EXPECT_EQ(ClassifyRecordingKind(huge), 0);
}

struct KindCase {
  std::string key;
  int kind;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << '"' << c.key << '"'; }

class RecordingKindOf : public ::testing::TestWithParam<KindCase> {};

TEST_P(RecordingKindOf, KeyTellsItsRecordingFamily) {
  EXPECT_EQ(ClassifyRecordingKind(GetParam().key), GetParam().kind);
}

// Kinds 1 and 5 go by prefix, so "KD1" and "A_" are enough by themselves and "KD1999-001" counts
// while "KD2100-001" does not. Kinds 2, 3 and 4 need the whole key: "DROS " with a blank gives 0,
// as does "GWKDV01002". Lower case and the empty key match nothing and give 0.
INSTANTIATE_TEST_SUITE_P(
    RecordingKinds, RecordingKindOf,
    ::testing::Values(KindCase{"KD1500-001", 1}, KindCase{"KD200-001", 0}, KindCase{"A_", 5},
                      KindCase{"A", 0}, KindCase{"A_DROS", 5}, KindCase{"A_TOG", 5},
                      KindCase{"LDKDV", 1}, KindCase{"LDKD", 0}, KindCase{"LDKDV0100B", 1},
                      KindCase{"LDCDV02088", 1}, KindCase{"KD100-000", 1}, KindCase{"KD1", 1},
                      KindCase{"KD", 0}, KindCase{"KD1999-001", 1}, KindCase{"KD2100-001", 0},
                      KindCase{"DROS", 2}, KindCase{"DROS ", 0}, KindCase{"EDROS", 0},
                      KindCase{"GWKDV01001", 3}, KindCase{"GWKDV01002", 0},
                      KindCase{"BMKDV01002", 4}, KindCase{"BMKDV01001", 0},
                      KindCase{"NSCCT01001", 0}, KindCase{"kd100-001", 0},
                      KindCase{"a_TOG", 0}, KindCase{"", 0}),
    [](const auto& info) { return ::kovir::testing::CaseName(info.index, info.param.key); });

}  // namespace
}  // namespace kovir
