/*
 * Pins the texts that the caption lookup returns, at two depths. Hand-picked keys go through
 * GetParameterCaption and are compared with exact captions, bytes or lengths, while the later
 * tests walk whole tables through CaptionTablePairs. Those walks measure the tables against
 * TableShapes, a second, hand-written description of the key ranges, which ShapeKeysOf expands
 * into concrete keys. Table data and this description therefore have to change together. The
 * expected texts include doubled spaces, missing brackets and cut-off words, so tidying a caption
 * makes a test fail.
 */
#include "recording_analyser/captions/parameter_captions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"
#include "recording_analyser/captions/caption_tables.h"
#include "testing/case_name.h"

namespace kovir {
namespace {

using namespace std::string_literals;

// Column numbers appear in keys as three upper-case hex digits padded with zeros: 0x5B gives "05B"
// and 0x125 gives "125". Lower-case digits would build keys that the tables do not hold, because
// the lookup compares case.
std::string Hex3(int column) {
  char text[8];
  std::snprintf(text, sizeof text, "%03X", column);
  return text;
}

// Length in characters as the recording analyser stores them (one byte per character).
std::size_t Cp1251Length(std::string_view utf8) { return Utf8ToCp1251(utf8).size(); }

struct CaptionCase {
  std::string key;
  std::string caption;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CaptionCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const CaptionCase& c, std::ostream* out) { *out << '"' << c.key << '"'; }

class CaptionOf : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionOf, KeyShowsUnderItsCaption) {
  EXPECT_EQ(GetParameterCaption(GetParam().key), GetParam().caption);
}

// Several neighbours differ by a single character on purpose: NSCCT0103C closes its bracket and
// KD1110-03C does not, KD111-025 ends in a space and KD107-028 does not, KD108-008 has a space
// before the percent sign and KD107-008 has none. GoogleTest accepts only letters, digits and
// underscores in case names and wants them unique, so the raw key, with its dash, cannot serve as
// the name; CaseName gets the index as well.
INSTANTIATE_TEST_SUITE_P(
    KnownCaptions, CaptionOf,
    ::testing::Values(
        CaptionCase{"KD100-000", "ALL_TIME"}, CaptionCase{"KD1519-000", "ALL_TIME"},
        CaptionCase{"A_TOG", "Температура охлаждающей жидкости, °С"},
        CaptionCase{"TOG", "Температура охлаждающей жидкости, °С"},
        CaptionCase{"PROCDLIV", "Процент загруженности форсунок, %"},
        CaptionCase{"KD1111-008", "VIGN_SEN,  "},
        CaptionCase{"KD111-025", "Пароль обхода запрограммирован "},
        CaptionCase{"KD107-028", "Пароль обхода запрограммирован"},
        CaptionCase{"KD200-02A", "KD200-02A"},  // its caption is not given: the key shows
        CaptionCase{"LDKDV03044", ";высокий уровень сигнала с датчика темп. охл. жидкости"},
        CaptionCase{"NSC4W01003", "ETS_SOLENOID, A"}, CaptionCase{"NSC4W01009", "ETS_SOLENOID, A"},
        CaptionCase{"NSCCT0103C", "CVT DRIVE MODE(0-Normal, 01-ECO, 02-Sport, 03-Snow)"},
        CaptionCase{"KD1110-03C", "CVT DRIVE MODE(0-Normal, 01-ECO, 02-Sport, 03-Snow"},
        CaptionCase{"NSCCT01001", "Температурный счетчик"},
        CaptionCase{"KD100-001", "Температура охлаждающей жидкости, °С"},
        CaptionCase{"KD104-063", "EGR"}, CaptionCase{"LDKDV05063", "EGR"},
        CaptionCase{"KD100-059", "вход L-линии"},
        CaptionCase{"KD108-008", "Положение педаль газа, %"},
        CaptionCase{"KD107-008", "Положение педаль газа,%"},
        CaptionCase{"LDKDV08008", "Положение педаль газа,%"},
        CaptionCase{"LDKDV08019", "Величина отброса угла опережения зажигания при детонации, град"},
        CaptionCase{"KD120-001", "Управление электродвигателем ДТВС"},
        CaptionCase{"KD120-006", "Управление электродвигателем ДТВС"},
        CaptionCase{"KD200-010", "Положение дроссельной заслонки (Е-газ), %"},
        CaptionCase{"KD300-010", "Положение дроссельной заслонки, %"},
        CaptionCase{"KD204-010", "Положение дроссельной заслонки, %"},
        CaptionCase{"KD1100-0B0", "Режим  \" Snow"},
        CaptionCase{"KD1101-0B0", "Режим  \" Snow \" "},
        CaptionCase{"KD1102-06A", "Режим  \" Snow"},
        CaptionCase{"KD1203-082", "Число прогревов  \" OBD \"  после сброса кодов"},
        CaptionCase{"KD1203-0A2", "Лампа разрешения круиз-контроля"},
        CaptionCase{"KD1431-006", "Обороты, об/мин"}, CaptionCase{"KD1421-010", "Дверь открыта"},
        CaptionCase{"KD1500-001", "Напряжение на датчике давления во впускном коллекторе, В"},
        CaptionCase{"KD1519-02B", "Статус топливной системы 2"}),
    [](const auto& info) { return ::kovir::testing::CaseName(info.index, info.param.key); });

// Escapes spell out the UTF-8 bytes, so this check does not depend on how an editor or the
// compiler reads the Cyrillic literals of this source file.
TEST(ParameterCaptions, AcceptanceCaptionsHaveTheirExactBytes) {
  EXPECT_EQ(GetParameterCaption("KD100-000"), "ALL_TIME");
  // "°С" is the degree sign and the Cyrillic capital Es.
  EXPECT_EQ(GetParameterCaption("A_TOG"),
            "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB0\xD1\x82\xD1\x83\xD1\x80\xD0"
            "\xB0 \xD0\xBE\xD1\x85\xD0\xBB\xD0\xB0\xD0\xB6\xD0\xB4\xD0\xB0\xD1\x8E\xD1\x89\xD0\xB5"
            "\xD0\xB9 \xD0\xB6\xD0\xB8\xD0\xB4\xD0\xBA\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8, \xC2\xB0"
            "\xD0\xA1");
  // Writing the two trailing spaces as escapes keeps them visible and out of reach of editors that
  // strip or merge blanks.
  EXPECT_EQ(GetParameterCaption("KD1111-008"), "VIGN_SEN,\x20\x20");
}

// Look-alike letters are part of the data: a Latin letter where the parameter list has a
// Latin one, a Cyrillic one where it has a Cyrillic one.
TEST(ParameterCaptions, LookAlikeLettersKeepTheirAlphabet) {
  // The comparison works on bytes: Latin B is the single byte 0x42, while the Cyrillic letter of
  // the same shape takes two, 0xD0 0x92. Retyping a caption on the other keyboard layout looks
  // identical on screen and fails here.
  EXPECT_TRUE(GetParameterCaption("KD105-017").ends_with(", B"));          // Latin B
  EXPECT_TRUE(GetParameterCaption("KD154-001").ends_with(", B"));          // Latin B
  EXPECT_TRUE(GetParameterCaption("UBAT").ends_with(", \xD0\x92"));        // Cyrillic В
  EXPECT_TRUE(GetParameterCaption("KD100-002").ends_with("\xD0\xA1\xD0\x9E"));  // Cyrillic СО
  EXPECT_TRUE(GetParameterCaption("KD100-018").ends_with(" CO"));         // Latin CO
  EXPECT_TRUE(GetParameterCaption("KD200-029").starts_with("C\xD1\x87"));  // Latin C, then ч
  EXPECT_TRUE(GetParameterCaption("KD201-00A").ends_with("/100KM"));       // Latin K and M
  EXPECT_TRUE(GetParameterCaption("KD1000-021").find(" c ") != std::string::npos);  // Latin c
  EXPECT_TRUE(GetParameterCaption("KD1100-07F").find(" XX ") != std::string::npos);  // Latin XX
  EXPECT_TRUE(GetParameterCaption("KD1100-0CF").ends_with("\xD0\xA5\xD0\xA5"));   // Cyrillic ХХ
  EXPECT_TRUE(GetParameterCaption("KD108-034").ends_with("(M74)"));        // Latin M
  EXPECT_TRUE(GetParameterCaption("KD1203-00C").ends_with("\xD0\x90, %"));  // Cyrillic А
  EXPECT_TRUE(GetParameterCaption("KD1203-03E").ends_with(" B, %"));       // Latin B
}

TEST(ParameterCaptions, TypographicCharactersSurviveTheWayToCodePage1251) {
  // Typographic quotes are the code page 1251 bytes 0x93 and 0x94.
  const std::string checkEngine = Utf8ToCp1251(GetParameterCaption("KD103-021"));
  // The literal is split after the first escape because a hex escape takes in as many hex digits
  // as follow, and the C of "Check" is one; joined together it would be read as \x93C.
  EXPECT_TRUE(checkEngine.ends_with("\x93" "Check Engine\x94"));
  EXPECT_EQ(Utf8ToCp1251(GetParameterCaption("KD104-021")), checkEngine);
  // The double space after "Sensor" belongs to the caption, as does the one in the KD190-004 text
  // below.
  EXPECT_EQ(GetParameterCaption("KD103-017"), "O2 Sensor  (downstream cat.)");
  EXPECT_EQ(GetParameterCaption("KD190-004"), "Обороты  двигателя, об/мин");
  EXPECT_NE(GetParameterCaption("KD120-007").find("«ручной режим»"), std::string::npos);
  EXPECT_NE(GetParameterCaption("KD201-030").find("№ 1"), std::string::npos);
  EXPECT_NE(GetParameterCaption("KD1405-032").find(" — "), std::string::npos);
  for (const char* key : {"KD103-021", "KD120-007", "KD201-030", "KD1405-032", "TOG"}) {
    // A question mark is taken as the sign of a character lost in the conversion, so a caption
    // with a question mark of its own cannot join this list.
    EXPECT_EQ(Utf8ToCp1251(GetParameterCaption(key)).find('?'), std::string::npos) << key;
  }
}

// Lengths are counted in code page 1251, where a Cyrillic letter is one byte; in UTF-8 it takes
// two. The KD1100-0B0 caption, for example, has 5 Cyrillic letters and 8 other characters: 13
// here, but 18 bytes in UTF-8. Captions of exactly 100 characters stand at the limit that the
// table walk below enforces, and may stop in the middle of a word, as KD200-015 does.
TEST(ParameterCaptions, CutOffAndExtremeCaptionsKeepTheirLength) {
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD200-015")), 100u);
  EXPECT_TRUE(GetParameterCaption("KD200-015").ends_with("потер"));
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD120-00C")), 100u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD132-001")), 100u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD106-048")), 91u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD1301-004")), 82u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD1519-01C")), 65u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD1100-0B0")), 13u);
  EXPECT_EQ(Cp1251Length(GetParameterCaption("KD1101-0B0")), 16u);
  EXPECT_EQ(GetParameterCaption("KD1421-00B"), "IGN");
  EXPECT_EQ(GetParameterCaption("KD1501-023"), "A/F-B1");
}

// Pairs are taken within one ECU type, between types and between tables. Two unknown keys could
// not pass as sharing, since each would come back as itself and the texts would differ.
TEST(ParameterCaptions, ColumnsThatShareACaptionGiveTheSameText) {
  const std::pair<const char*, const char*> sharing[] = {
      {"NSC4W01003", "NSC4W01009"}, {"KD1202-00D", "KD1202-00F"}, {"KD1405-041", "KD1405-05F"},
      {"KD1518-014", "KD1518-015"}, {"KD1100-027", "KD1100-039"}, {"KD1100-032", "KD1100-046"},
      {"KD112-008", "KD107-008"},   {"KD109-008", "KD108-008"},   {"KD110-036", "KD108-034"},
      {"KD1093-021", "KD1000-021"}, {"KD1301-004", "KD1404-004"}, {"LDKDV04017", "KD103-017"},
      {"LDCDV0204C", "KD111-04C"},  {"KD1100-112", "KD1102-0CC"}};
  for (const auto& [first, second] : sharing) {
    EXPECT_EQ(GetParameterCaption(first), GetParameterCaption(second)) << first << " " << second;
    // Confirms that the shared text is a caption and not the first key echoed back.
    EXPECT_NE(GetParameterCaption(first), first);
  }
  // The opposite case: captions that look alike but must not be merged. The first two differ in
  // the space after the comma, the next two in the closing quote with the blanks around it.
  EXPECT_NE(GetParameterCaption("KD108-008"), GetParameterCaption("KD107-008"));
  EXPECT_NE(GetParameterCaption("KD1100-0B0"), GetParameterCaption("KD1101-0B0"));
  EXPECT_NE(GetParameterCaption("KD111-025"), GetParameterCaption("KD108-028"));
}

// The parameter is a std::string and not a C string, so that a key with a zero byte inside keeps
// its full length on the way to the lookup.
class UnknownKey : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownKey, ShowsUnderTheKeyItself) {
  EXPECT_EQ(GetParameterCaption(GetParam()), GetParam());
}

// Many of these keys lie one column past the end of a range in TableShapes: KD111 ends at 087, so
// KD111-088 is unknown, and KD1100 ends at 125, so KD1100-126 is. Others name an ECU type between
// or after the listed ones, such as KD113 or KD1520. When a range grows, its key here has to move
// along. PPA and A_PPA look like table keys but have no caption, and ALL_TIME is a caption, not a
// key. The s suffix keeps the zero byte in "DROS\0", making a five-character key that must not
// match DROS.
INSTANTIATE_TEST_SUITE_P(
    KeysNoTableHolds, UnknownKey,
    ::testing::Values(
        "", "KD111-088", "KD111-094", "KD113-001", "KD119-000", "KD120-00F", "KD190-027",
        "KD171-000", "KD191-001", "KD205-080", "KD330-027", "KD1100-126", "KD1111-06F",
        "KD1090-001", "KD1094-000", "KD1200-021", "KD1308-001", "KD1500-020", "KD1520-001",
        "LDKDV0104C", "NSCCT0103D", "GWKDV0105C", "A_PPA", "PPA", "FHO", "AHKAT",
        // Exact match only.
        "kd100-000", "KD100-000 ", " KD100-000", "kd120-001", "KD123-01f", "KD1200-01",
        "KD1203-0a2", "KD1500-01f", "a_tog", "tog", "ALL_TIME", "DROS\0"s,
        // Not text at all.
        "\xFF\xFE\x80\x81", std::string(1 << 20, 'K')),
    [](const auto& info) { return ::kovir::testing::CaseName(info.index, info.param); });

// The same string is passed to the three calls on purpose: each must overwrite what the call
// before left in it, which is where this table differs from the KD tables.
TEST(ParameterCaptions, CommonTableGivesTheKeyWhenItDoesNotKnowIt) {
  std::string caption = "left over";
  LookupCaptionCommon("KD100-000", caption);
  EXPECT_EQ(caption, "KD100-000");  // KD keys pass the common table unchanged
  LookupCaptionCommon("A_TOG", caption);
  EXPECT_EQ(caption, "Температура охлаждающей жидкости, °С");
  // An empty key has to clear the text left by the A_TOG call, not leave it standing.
  LookupCaptionCommon("", caption);
  EXPECT_EQ(caption, "");
}

using Lookup = void (*)(std::string_view, std::string&);

// One KD table with a key it holds and one it does not. The lookup is a plain function pointer, so
// the same test body runs against the six functions.
struct KdTableCase {
  const char* name;
  Lookup lookup;
  std::string ownKey;
  std::string ownCaption;
  std::string foreignKey;  // a key of the next table
};

void PrintTo(const KdTableCase& c, std::ostream* out) { *out << c.name; }

class KdTable : public ::testing::TestWithParam<KdTableCase> {};

// A KD table must write on a match and stay silent otherwise; GetParameterCaption asks the tables
// in turn, so a miss that wrote something would disturb the text of another table.
TEST_P(KdTable, KnowsItsOwnKeysAndLeavesTheCallersTextForOthers) {
  const KdTableCase& table = GetParam();
  std::string caption = "caller's text";
  table.lookup(table.ownKey, caption);
  EXPECT_EQ(caption, table.ownCaption);
  // Besides keys of other tables, the list holds near misses made from the table's own key: with a
  // trailing space, and with a lower-case prefix, so KD104-063 becomes kd104-063.
  const std::string others[] = {table.foreignKey, "A_TOG", "", table.ownKey + " ",
                                "kd" + table.ownKey.substr(2)};
  for (const std::string& other : others) {
    // Reset for each key; otherwise one wrong write would be reported again for the keys after it.
    caption = "caller's text";
    table.lookup(other, caption);
    EXPECT_EQ(caption, "caller's text") << other;
  }
}

// Foreign keys come from the neighbouring range, where a wrong boundary would show first. The
// Kd1500 table is the last, so its foreign key is taken from the table before it.
INSTANTIATE_TEST_SUITE_P(
    SixKdTables, KdTable,
    ::testing::Values(
        KdTableCase{"Kd100", LookupCaptionKd100, "KD104-063", "EGR", "KD120-000"},
        KdTableCase{"Kd120", LookupCaptionKd120, "KD152-013", "Положение рулевого вала",
                    "KD200-000"},
        KdTableCase{"Kd200", LookupCaptionKd200, "KD330-014", "Срабатывание от  от багажника",
                    "KD1000-000"},
        KdTableCase{"Kd1000", LookupCaptionKd1000, "KD1111-008", "VIGN_SEN,  ", "KD1200-000"},
        KdTableCase{"Kd1200", LookupCaptionKd1200, "KD1421-00B", "IGN", "KD1500-001"},
        KdTableCase{"Kd1500", LookupCaptionKd1500, "KD1501-023", "A/F-B1", "KD1431-006"}),
    [](const auto& info) { return ::kovir::testing::CaseName(info.param.name); });

// The key ranges of the seven tables: recorder groups from column 001, KD types from their
// time column 000, each to its last column, and the number of pairs each stands for.
struct KeyBlock {
  // The text before the three column digits, including the dash for KD types. The view points at a
  // string literal, so copying or returning a block is fine.
  std::string_view prefix;
  int firstColumn;
  // Inclusive: a block from 0 to 0x59 covers 90 columns.
  int lastColumn;
  // Redundant with the two bounds on purpose, so that a typing error in either shows up as a
  // mismatch. It counts the keys of the range, of which the table may hold fewer: KD200-02A lies
  // inside its range and still has no caption.
  int pairs;
};

// What a table is expected to cover, written down independently of the table data. The count must
// equal the single keys plus the sum of the blocks; for the common table that is 43 + 1037 = 1080.
struct TableShape {
  CaptionTable table;
  Lookup lookup;
  int pairs;
  std::vector<std::string_view> singleKeys;
  std::vector<KeyBlock> blocks;
};

// Adding a column to a type means raising its last column and its count here, then the count of
// its table and the grand total of 6971 below. A new ECU type also raises the number of time
// columns expected by EveryTimeColumnIsAllTime. The list is built anew on each call, so callers
// that need it twice keep a copy.
std::vector<TableShape> TableShapes() {
  return {
      {CaptionTable::Common, LookupCaptionCommon, 1080,
       {"A_TOG", "A_UBAT", "A_FREQ", "A_UOZ", "A_DLIV", "A_DROS", "A_EDROS", "A_SPEED", "A_LOAD",
        "A_UDK1", "A_UDK2", "A_MAF", "A_MAP", "A_MOMPOS", "A_KKDV", "A_DKDV", "A_TVV", "A_LABD",
        "A_TATE", "A_GFREQHH", "A_PRIZHH", "TOG", "UBAT", "FREQ", "UOZ", "DLIV", "DROS", "EDROS",
        "SPEED", "LOAD", "UDK1", "UDK2", "MAF", "MAP", "MOMPOS", "KKDV", "DKDV", "TVV", "LABD",
        "TATE", "GFREQHH", "PRIZHH", "PROCDLIV"},
       {{"NSCCT01", 1, 0x3C, 60}, {"NSC4W01", 1, 0x25, 37}, {"BMKDV01", 1, 0x56, 86},
        {"GWKDV01", 1, 0x5B, 91}, {"LDKDV08", 1, 0x41, 65}, {"LDKDV01", 1, 0x4B, 75},
        {"LDKDV02", 1, 0x4B, 75}, {"LDKDV03", 1, 0x51, 81}, {"LDKDV04", 1, 0x2D, 45},
        {"LDKDV05", 1, 0x63, 99}, {"LDKDV06", 1, 0x39, 57}, {"LDKDV07", 1, 0x41, 65},
        {"LDCDV01", 1, 0x41, 65}, {"LDCDV02", 1, 0x88, 136}}},
      {CaptionTable::Kd100, LookupCaptionKd100, 1164, {},
       {{"KD100-", 0, 0x59, 90}, {"KD101-", 0, 0x59, 90}, {"KD102-", 0, 0x6B, 108},
        {"KD103-", 0, 0x2D, 46}, {"KD104-", 0, 0x63, 100}, {"KD105-", 0, 0x44, 69},
        {"KD106-", 0, 0x4C, 77}, {"KD107-", 0, 0x57, 88}, {"KD108-", 0, 0x57, 88},
        {"KD109-", 0, 0x56, 87}, {"KD110-", 0, 0x60, 97}, {"KD111-", 0, 0x87, 136},
        {"KD112-", 0, 0x57, 88}}},
      {CaptionTable::Kd120, LookupCaptionKd120, 810, {},
       {{"KD120-", 0, 0x0E, 15}, {"KD121-", 0, 0x14, 21}, {"KD122-", 0, 0x10, 17},
        {"KD123-", 0, 0x1F, 32}, {"KD124-", 0, 0x19, 26}, {"KD125-", 0, 0x0D, 14},
        {"KD130-", 0, 0x06, 7},  {"KD131-", 0, 0x1E, 31}, {"KD132-", 0, 0x25, 38},
        {"KD140-", 0, 0x28, 41}, {"KD141-", 0, 0x1E, 31}, {"KD142-", 0, 0x57, 88},
        {"KD143-", 0, 0x2D, 46}, {"KD150-", 0, 0x12, 19}, {"KD151-", 0, 0x12, 19},
        {"KD152-", 0, 0x13, 20}, {"KD153-", 0, 0x12, 19}, {"KD154-", 0, 0x06, 7},
        {"KD160-", 0, 0x14, 21}, {"KD161-", 0, 0x11, 18}, {"KD162-", 0, 0x11, 18},
        {"KD163-", 0, 0x17, 24}, {"KD164-", 0, 0x21, 34}, {"KD170-", 0, 0x15, 22},
        {"KD180-", 0, 0x37, 56}, {"KD181-", 0, 0x56, 87}, {"KD190-", 0, 0x26, 39}}},
      {CaptionTable::Kd200, LookupCaptionKd200, 1043, {},
       {{"KD200-", 0, 0x5E, 95},  {"KD201-", 0, 0x34, 53}, {"KD202-", 0, 0x2B, 44},
        {"KD203-", 0, 0x30, 49},  {"KD204-", 0, 0x65, 102}, {"KD205-", 0, 0x7F, 128},
        {"KD300-", 0, 0x5E, 95},  {"KD301-", 0, 0x34, 53}, {"KD302-", 0, 0x2B, 44},
        {"KD303-", 0, 0x65, 102}, {"KD320-", 0, 0x10, 17}, {"KD330-", 0, 0x26, 39},
        {"KD400-", 0, 0x38, 57},  {"KD401-", 0, 0x36, 55}, {"KD402-", 0, 0x34, 53},
        {"KD500-", 0, 0x38, 57}}},
      {CaptionTable::Kd1000, LookupCaptionKd1000, 1153, {},
       {{"KD1000-", 0, 0x26, 39}, {"KD1001-", 0, 0x47, 72}, {"KD1010-", 0, 0x14, 21},
        {"KD1093-", 0, 0x26, 39}, {"KD1100-", 0, 0x125, 294}, {"KD1101-", 0, 0x125, 294},
        {"KD1102-", 0, 0xDD, 222}, {"KD1110-", 0, 0x3C, 61}, {"KD1111-", 0, 0x6E, 111}}},
      {CaptionTable::Kd1200, LookupCaptionKd1200, 923, {},
       {{"KD1200-", 0, 0x20, 33}, {"KD1201-", 0, 0x14, 21},  {"KD1202-", 0, 0x30, 49},
        {"KD1203-", 0, 0xA2, 163}, {"KD1210-", 0, 0x04, 5},  {"KD1300-", 0, 0x33, 52},
        {"KD1301-", 0, 0x19, 26}, {"KD1302-", 0, 0x17, 24},  {"KD1303-", 0, 0x0D, 14},
        {"KD1304-", 0, 0x27, 40}, {"KD1305-", 0, 0x5E, 95},  {"KD1306-", 0, 0x30, 49},
        {"KD1307-", 0, 0x29, 42}, {"KD1400-", 0, 0x12, 19},  {"KD1401-", 0, 0x19, 26},
        {"KD1402-", 0, 0x0D, 14}, {"KD1403-", 0, 0x0E, 15},  {"KD1404-", 0, 0x26, 39},
        {"KD1405-", 0, 0x66, 103}, {"KD1406-", 0, 0x14, 21}, {"KD1420-", 0, 0x28, 41},
        {"KD1421-", 0, 0x10, 17}, {"KD1430-", 0, 0x07, 8},   {"KD1431-", 0, 0x06, 7}}},
      {CaptionTable::Kd1500, LookupCaptionKd1500, 798, {},
       {{"KD1500-", 0, 0x1F, 32}, {"KD1501-", 0, 0x24, 37}, {"KD1502-", 0, 0x26, 39},
        {"KD1503-", 0, 0x33, 52}, {"KD1504-", 0, 0x1F, 32}, {"KD1505-", 0, 0x24, 37},
        {"KD1506-", 0, 0x26, 39}, {"KD1507-", 0, 0x2D, 46}, {"KD1508-", 0, 0x34, 53},
        {"KD1509-", 0, 0x31, 50}, {"KD1510-", 0, 0x2B, 44}, {"KD1511-", 0, 0x33, 52},
        {"KD1512-", 0, 0x31, 50}, {"KD1513-", 0, 0x2B, 44}, {"KD1514-", 0, 0x19, 26},
        {"KD1515-", 0, 0x18, 25}, {"KD1516-", 0, 0x15, 22}, {"KD1517-", 0, 0x23, 36},
        {"KD1518-", 0, 0x25, 38}, {"KD1519-", 0, 0x2B, 44}}},
  };
}

// Expands a shape into its keys: {"NSCCT01", 1, 0x3C} becomes NSCCT01001 to NSCCT0103C. Collecting
// them in a set folds repeated keys, which lets the caller detect an overlap by comparing sizes.
std::set<std::string> ShapeKeysOf(const TableShape& shape) {
  std::set<std::string> keys(shape.singleKeys.begin(), shape.singleKeys.end());
  for (const KeyBlock& block : shape.blocks) {
    for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
      keys.insert(std::string(block.prefix) + Hex3(column));
    }
  }
  return keys;
}

// Checks the description itself, without touching the caption tables, so that the later tests can
// lean on it.
TEST(CaptionTables, KeyRangesAddUpToTheStatedPairCounts) {
  std::set<std::string> everyKey;
  std::size_t total = 0;
  for (const TableShape& shape : TableShapes()) {
    int stated = static_cast<int>(shape.singleKeys.size());
    for (const KeyBlock& block : shape.blocks) {
      EXPECT_EQ(block.lastColumn - block.firstColumn + 1, block.pairs) << block.prefix;
      stated += block.pairs;
    }
    EXPECT_EQ(stated, shape.pairs);
    const std::set<std::string> keys = ShapeKeysOf(shape);
    // Fewer keys than stated would mean that two blocks of one table overlap, or that a single key
    // falls into a block.
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(shape.pairs));
    total += keys.size();
    everyKey.insert(keys.begin(), keys.end());
  }
  EXPECT_EQ(total, 6971u);
  // The sum of the sizes and the size of the union agree only while the tables have no key in
  // common.
  EXPECT_EQ(everyKey.size(), 6971u);  // no key in two tables
}

// Walks the pairs as stored. The check goes one way: a stored pair must lie in the described
// ranges, but a described key without a pair passes, as KD200-02A needs.
TEST(CaptionTables, EveryPairLiesInItsTableSortedOnceWithARealCaption) {
  // Kept across the tables to catch a key stored in two of them. The views refer to the table data
  // and not to the local key set, which is gone after each round.
  std::set<std::string_view> seen;
  for (const TableShape& shape : TableShapes()) {
    const std::set<std::string> keys = ShapeKeysOf(shape);
    const auto pairs = CaptionTablePairs(shape.table);
    // An empty table would skip the loop below and pass without checking anything.
    ASSERT_FALSE(pairs.empty());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const CaptionPair& pair = pairs[i];
      if (i > 0) {
        // Strictly less, so a repeated key fails as well as a misplaced one. Digits sort before
        // upper-case letters, which puts column 009 before 00A as the numbers require.
        EXPECT_LT(pairs[i - 1].key, pair.key);
      }
      EXPECT_TRUE(keys.contains(std::string(pair.key))) << pair.key << " outside its table";
      EXPECT_TRUE(seen.insert(pair.key).second) << pair.key << " in two tables";
      EXPECT_FALSE(pair.caption.empty()) << pair.key;
      // A caption equal to its key could not be told from the answer for an unknown key.
      EXPECT_NE(pair.caption, pair.key);
      EXPECT_LE(Cp1251Length(pair.caption), 100u) << pair.key;
    }
  }
}

TEST(CaptionTables, EveryTimeColumnIsAllTime) {
  int timeColumns = 0;
  for (const TableShape& shape : TableShapes()) {
    for (const KeyBlock& block : shape.blocks) {
      // The recorder groups of the common table start at column 001 and have no time column.
      if (block.firstColumn != 0) continue;
      const std::string key = std::string(block.prefix) + "000";
      // Starts as the key, so a missing time column is reported under its own name.
      std::string caption = key;
      shape.lookup(key, caption);
      EXPECT_EQ(caption, "ALL_TIME") << key;
      ++timeColumns;
    }
  }
  // Guards against a loop that skipped blocks: the summands are the numbers of ECU types in the
  // six KD tables in table order, 109 together.
  EXPECT_EQ(timeColumns, 13 + 27 + 16 + 9 + 24 + 20);
}

// Asks twice on purpose. The table's own function shows that the search reaches the pair;
// GetParameterCaption shows that no table consulted earlier answers for the key first.
TEST(CaptionTables, EachPairIsFoundByItsOwnTableAndByTheCaptionLookup) {
  for (const TableShape& shape : TableShapes()) {
    for (const CaptionPair& pair : CaptionTablePairs(shape.table)) {
      // Preset to the key, which differs from the stored caption, so a KD lookup that misses its
      // own pair fails the comparison below.
      std::string caption(pair.key);
      shape.lookup(pair.key, caption);
      EXPECT_EQ(caption, pair.caption) << pair.key;
      EXPECT_EQ(GetParameterCaption(pair.key), pair.caption) << pair.key;
    }
  }
}

// Tries the stored keys of each table, the common one included, on the six KD lookups. With no key
// known twice, the order in which the tables are consulted cannot change a caption.
TEST(CaptionTables, TheKdTablesKnowNoKeyOfAnotherTable) {
  const std::vector<TableShape> shapes = TableShapes();
  for (const TableShape& asked : shapes) {
    // The common table cannot be asked this way: it writes the key into the caption even when it
    // does not know it.
    if (asked.table == CaptionTable::Common) continue;
    for (const TableShape& owner : shapes) {
      if (owner.table == asked.table) continue;
      for (const CaptionPair& pair : CaptionTablePairs(owner.table)) {
        std::string caption = "unchanged";
        asked.lookup(pair.key, caption);
        EXPECT_EQ(caption, "unchanged") << pair.key;
      }
    }
  }
}

}  // namespace
}  // namespace kovir
