/*
 * Pins the ECU lookup tables in two ways. Hand-picked types are compared with literal names, row
 * counts, requests and addresses, many of them on both sides of a range boundary, while scans over
 * a wide window of numbers check rules that hold for the whole catalogue, such as agreement
 * between the CAN flag and the CAN identifier. The plain request texts tie the two together:
 * AdapterForm rebuilds the PLN spelling from them, so a scan can compare both spellings without a
 * literal for each type. The lookups keep no state, so the tests can run in any order. The last
 * test checks that the types offered in the ECU tree are also known here.
 */
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kovir {
namespace {

// Both ends of int lie outside the scan window, so the lookups have to be asked about them
// separately. MaxInt also serves as the starting value when a scan looks for the smallest row
// count.
constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// Every ECU type number lies well inside this window; scanning it checks the whole catalogue,
// and its ends show that numbers around it are harmless.
constexpr std::int32_t ScanFirst = -1000;
// Inclusive, as the loops run with <=. A catalogue type numbered above this would escape the
// scans, and the count compared with CatalogueEcuTypes() would then come out too small, so the
// window has to grow with the numbering.
constexpr std::int32_t ScanLast = 10000;

// Numbers that are no ECU type: the user-defined ECU, gaps, the ends of int.
const std::vector<std::int32_t> NumbersOfNoCatalogueType = {999,  0,    -1,   99,     113,
                                                            2401, 2500, 3000, MinInt, MaxInt};

// The PLN adapter spelling of a plain request: "DD:", the byte count, ":", the digits.
std::string AdapterForm(const std::string& plain) {
  // The user-defined ECU has empty trouble-code requests, and its adapter form is expected to be
  // empty as well. Without this exit the result would be "DD:00:".
  if (plain.empty()) return {};
  std::string digits;
  for (char c : plain) {
    if (c != ' ') digits.push_back(c);
  }
  // Relies on plain texts holding two digits per byte. "22 FD 01" becomes "22FD01", six digits and
  // so three bytes, which gives "DD:03:22FD01".
  const std::size_t byteCount = digits.size() / 2;
  static constexpr char HexDigits[] = "0123456789ABCDEF";
  std::string text = "DD:";
  // The count is written as two hexadecimal digits, high half first: 3 gives "03" and 16 would
  // give "10". The masks keep the index inside HexDigits, so the form holds for up to 255 bytes.
  text.push_back(HexDigits[(byteCount >> 4) & 0xF]);
  text.push_back(HexDigits[byteCount & 0xF]);
  text += ":";
  return text + digits;
}

// Names, row counts and bus ---------------------------------------------------------------------

struct NameCase {
  std::int32_t ecuType;
  // Compared as a whole, so a trailing blank counts. Empty is a real expectation here: 203 has 48
  // rows but no caption.
  std::string name;
  std::int32_t paramCount;
  bool can;
};

// The cases include the irregular entries: 203 without a name, 117-119 without rows (of which 119
// alone is CAN), captions shared by several numbers, and the smallest and largest row counts, 2
// for 1990 and 801 for 1652. 1930 and 1931 have the same caption but 36 and 31 rows, so a caption
// does not identify a type.
TEST(EcuCatalogueTest, RepresentativeTypesHaveTheirNameRowCountAndBus) {
  const std::vector<NameCase> cases = {
      {100, "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83", 88, false},
      {108, "ЭБУ: LADA(ВАЗ) Итэлма М74 CAN", 87, true},
      {111, "ЭБУ: LADA(ВАЗ) М86 ДАД CAN", 148, true},
      {117, "Автоопределение контроллера двигателя LADA(ВАЗ) К-line", 0, false},
      {118, "Автоопределение контроллера двигателя LADA(ВАЗ)", 0, false},
      {119, "Автоопределение контроллера двигателя LADA(ВАЗ) CAN", 0, true},
      {143, "ЭБУ: Блок кузовной электроники автомобилей LADA (GRANTA, KALINA-2, PRIORA NEW)", 45,
       true},
      {203, "", 48, false},
      {205, "ЭБУ: GAZ(ГАЗ) Bosch ME 17.9.71 Euro-5", 127, true},
      {500, "ЭБУ: IZH(ИЖ) Микас 7.6", 55, false},
      {1090, "ЭБУ: Контроллер двигателя ME7.9.7 - China", 107, false},
      {1290, "ЭБУ: Контроллер двигателя ME7.9.7 - China", 107, false},
      {1494, "ЭБУ: Контроллер двигателя Delphi MT20U v.2 - China", 35, false},
      {1409, "ЭБУ: Chery QQ3 MT SIEMENS 372 ENGINE ", 20, false},
      {1532, "ЭБУ: Hyundai АКПП CAN v.1", 22, true},
      {1540, "ЭБУ: Hyundai Иммобилизатор v.1", 6, false},
      {1595, "ЭБУ: Hyundai Контроллер двигателя M(G) 7.9.8 с системой \"старт-стоп\"", 110, true},
      {1598, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.3", 115, true},
      {1652, "ЭБУ: RENAULT Климат-контроль CAN v.3", 801, true},
      {1702, "ЭБУ: Daewoo Nexia Контроллер двигателя 1.5L 16V E3 (Chevrolet Lacetti 1.8L/2L 06-07)",
       39, false},
      {1930, "ЭБУ: MITSUBISHI Контроллер АКПП ", 36, true},
      {1931, "ЭБУ: MITSUBISHI Контроллер АКПП ", 31, true},
      {1990, "ЭБУ: MITSUBISHI Комбинация приборов", 2, true},
      {2041, "ЭБУ: KIA Иммобилизатор CAN v.2", 10, true},
      {2400, "ЭБУ: SSANGYOUNG Контроллер двигателя 2.3L", 35, false},
  };
  for (const NameCase& c : cases) {
    // Adds the type number to the message of a failing check. The checks are EXPECT, so one wrong
    // row does not hide the rows after it.
    SCOPED_TRACE(c.ecuType);
    EXPECT_EQ(GetEcuName(c.ecuType), c.name);
    EXPECT_EQ(GetEcuParamCount(c.ecuType), c.paramCount);
    EXPECT_EQ(IsCanEcu(c.ecuType), c.can);
  }
}

// 999 belongs here although it is a usable ECU: its name and rows come from the user's list, so
// the catalogue has to answer as it does for a gap. 99 and 2401 sit right beside the types 100 and
// 2400 and would show a range that reaches one number too far.
TEST(EcuCatalogueTest, NumbersOfNoTypeHaveNoNameNoRowsAndNoCan) {
  for (std::int32_t ecuType : NumbersOfNoCatalogueType) {
    SCOPED_TRACE(ecuType);
    EXPECT_EQ(GetEcuName(ecuType), "");
    EXPECT_EQ(GetEcuParamCount(ecuType), 0);
    EXPECT_FALSE(IsCanEcu(ecuType));
  }
}

TEST(EcuCatalogueTest, EveryCatalogueTypeHasItsNameRowsAndCanFlag) {
  int types = 0;
  int named = 0;
  int withRows = 0;
  int can = 0;
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    const bool hasName = !GetEcuName(t).empty();
    const bool hasRows = GetEcuParamCount(t) > 0;
    // Either sign is enough to count a number as a type. 203 has rows but no name, and 117-119
    // have names but no rows, so testing just one of the two would lose some of them.
    types += (hasName || hasRows) ? 1 : 0;
    named += hasName ? 1 : 0;
    withRows += hasRows ? 1 : 0;
    can += IsCanEcu(t) ? 1 : 0;
  }
  // Every type listed is found, and nothing else: 203 is the one without a name, 117-119 (the
  // engine-controller detection) the three without rows, and the CAN types are those with a
  // CAN request identifier.
  EXPECT_EQ(types, static_cast<int>(CatalogueEcuTypes().size()));
  EXPECT_EQ(named, types - 1);
  EXPECT_EQ(withRows, types - 3);
  int withCanId = 0;
  for (std::int32_t t : CatalogueEcuTypes()) withCanId += GetEcuCanRequestId(t) ? 1 : 0;
  // Equal totals alone would not prove that the same types are meant. The number-by-number
  // comparison is made in CanRequestIdentifiersCoverExactlyTheCanTypes.
  EXPECT_EQ(can, withCanId);
}

// The upper bound comes from the ParamTable, which has 1001 rows: a type with that many or more
// would not stay below its end. The exact extremes are pinned too, so adding a type with fewer
// than 2 or more than 801 rows means updating this test.
TEST(EcuCatalogueTest, RowCountsRunFromTwoToEightHundredOneAndFitTheParamTable) {
  std::int32_t smallest = MaxInt;
  std::int32_t largest = 0;
  std::int32_t typeOfSmallest = 0;
  std::int32_t typeOfLargest = 0;
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    const std::int32_t rows = GetEcuParamCount(t);
    EXPECT_GE(rows, 0) << t;
    EXPECT_LT(rows, 1001) << t;
    // Zero stands for an unknown number or an auto-detection type and must not win as the smallest
    // count. The strict comparison keeps the lowest type number on a tie, so typeOfSmallest is the
    // first type with that count.
    if (rows > 0 && rows < smallest) {
      smallest = rows;
      typeOfSmallest = t;
    }
    if (rows > largest) {
      largest = rows;
      typeOfLargest = t;
    }
  }
  EXPECT_EQ(smallest, 2);
  EXPECT_EQ(typeOfSmallest, 1990);
  EXPECT_EQ(largest, 801);
  EXPECT_EQ(typeOfLargest, 1652);
}

TEST(EcuCatalogueTest, SevenNamesKeepTheirTrailingBlank) {
  std::set<std::int32_t> withTrailingBlank;
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    const std::string name = GetEcuName(t);
    // The emptiness test has to come first, because back() on an empty string is undefined, and
    // most numbers in the window have no name.
    if (!name.empty() && name.back() == ' ') withTrailingBlank.insert(t);
  }
  // Comparing whole sets catches both directions: a name that lost its blank and a name that
  // gained one. The blanks are part of the caption, so tidying the table would break this on
  // purpose.
  EXPECT_EQ(withTrailingBlank, (std::set<std::int32_t>{1409, 1410, 1411, 1414, 1415, 1930, 1931}));
  EXPECT_EQ(GetEcuName(1930), GetEcuName(1931));
}

TEST(EcuCatalogueTest, ChineseEngineControllersComeBackUnderThreeMoreNumbers) {
  // Five types, 1090-1094, reappear at 1290-1294, 1390-1394 and 1490-1494 with the same offset.
  // For k = 4, type 1494 must have the name and the 35 rows of 1094.
  for (std::int32_t k = 0; k < 5; ++k) {
    for (std::int32_t again : {1290, 1390, 1490}) {
      SCOPED_TRACE(again + k);
      // Guards the comparison below, which would also hold if both names were empty.
      EXPECT_FALSE(GetEcuName(1090 + k).empty());
      EXPECT_EQ(GetEcuName(again + k), GetEcuName(1090 + k));
      EXPECT_EQ(GetEcuParamCount(again + k), GetEcuParamCount(1090 + k));
    }
  }
  // The loop compares the numbers with one another only, so a wrong count repeated in all four
  // places would pass. These literals fix the actual values.
  EXPECT_EQ(GetEcuParamCount(1090), 107);
  EXPECT_EQ(GetEcuParamCount(1091), 92);
  EXPECT_EQ(GetEcuParamCount(1092), 84);
  EXPECT_EQ(GetEcuParamCount(1093), 35);
  EXPECT_EQ(GetEcuParamCount(1094), 35);
}

// Whether a type is reached over CAN is one fact, its catalogue line's, which the row carries
// (which types they are is kept per type in ecu_type_record.txt): every CAN row is a named
// catalogue type, and no number without a CAN row is CAN.
TEST(EcuCatalogueTest, CanTypesAreExactlyTheRowsReachedOverCan) {
  std::set<std::int32_t> canTypes;
  for (const EcuProfile& row : EcuProfiles()) {
    // Rows without the flag are left out of the set, so a number that has only such rows must be
    // reported as not CAN by the scan below.
    if (!row.can) continue;
    canTypes.insert(row.type);
    EXPECT_FALSE(row.name.empty()) << row.type;
  }
  // With no CAN row at all, an IsCanEcu that returned false throughout would satisfy the scan, so
  // the set must hold something first.
  EXPECT_FALSE(canTypes.empty());
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    EXPECT_EQ(IsCanEcu(t), canTypes.contains(t)) << t;
  }
}

// Service requests ------------------------------------------------------------------------------

struct StartCase {
  // plain is what GetElmStartRequest must return, adapter what GetAdapterStartRequest must return.
  // They are written out separately because the bytes differ for 1684 and for types with the
  // default start.
  std::int32_t ecuType;
  std::string plain;
  std::string adapter;
};

// Neighbouring numbers are listed to fix where the ranges begin and end. 1524-1529 and 1531-1539
// are bounded by cases that start with 10 90, while 1530 between them takes the default. Sharing a
// caption does not mean sharing a request either: 1930 starts with "10 92", 1931 with the default.
TEST(EcuCatalogueTest, StartRequestsFollowTheirTypeRangesWithOneDefaultForAllOthers) {
  const std::vector<StartCase> cases = {
      {1523, "21 01", "DD:01:81"},  // below the first 10 90 range
      {1524, "10 90", "DD:02:1090"},
      {1529, "10 90", "DD:02:1090"},
      {1530, "21 01", "DD:01:81"},
      {1531, "10 90", "DD:02:1090"},
      {1539, "10 90", "DD:02:1090"},
      {1540, "21 01", "DD:01:81"},
      {1599, "10 90", "DD:02:1090"},
      {2041, "10 90", "DD:02:1090"},
      {2042, "21 01", "DD:01:81"},
      {180, "10 C0", "DD:02:10C0"},
      {1130, "10 C0", "DD:02:10C0"},
      {1133, "10 C0", "DD:02:10C0"},
      {1603, "21 01", "DD:01:81"},
      {1692, "10 C0", "DD:02:10C0"},
      {107, "21 01", "DD:01:81"},
      {108, "22 00 01", "DD:03:220001"},
      {110, "22 00 01", "DD:03:220001"},
      {119, "22 00 01", "DD:03:220001"},
      {205, "22 00 01", "DD:03:220001"},
      {111, "10 03", "DD:02:1003"},
      {1683, "10 03", "DD:02:1003"},
      {1684, "10 03", "DD:02:10C0"},
      {163, "22 FD 01", "DD:03:22FD01"},
      {164, "22 FD 01", "DD:03:22FD01"},
      {191, "3E 00", "DD:02:3E00"},
      {192, "3E 00", "DD:02:3E00"},
      {1632, "10 81", "DD:02:1081"},
      {1691, "10 81", "DD:02:1081"},
      {1805, "21 C1 80 01", "DD:04:21C18001"},
      {1806, "21 C1 80 01", "DD:04:21C18001"},
      {171, "21 85", "DD:02:2185"},
      {1101, "22 11 01", "DD:03:221101"},
      {1161, "10 00", "DD:02:1000"},
      {1930, "10 92", "DD:02:1092"},
      {1931, "21 01", "DD:01:81"},
      {2200, "21 33", "DD:02:2133"},
      {100, "21 01", "DD:01:81"},
      {117, "21 01", "DD:01:81"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.ecuType);
    EXPECT_EQ(GetElmStartRequest(c.ecuType), c.plain);
    EXPECT_EQ(GetAdapterStartRequest(c.ecuType), c.adapter);
  }
  // A number outside the catalogue gets the default pair and not an empty text, and this includes
  // 999, whose trouble-code requests are empty.
  for (std::int32_t ecuType : NumbersOfNoCatalogueType) {
    SCOPED_TRACE(ecuType);
    EXPECT_EQ(GetElmStartRequest(ecuType), "21 01");
    EXPECT_EQ(GetAdapterStartRequest(ecuType), "DD:01:81");
  }
}

TEST(EcuCatalogueTest, ListedStartRequestSpellingsNameTheSameBytesExceptFor1684) {
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    const std::string plain = GetElmStartRequest(t);
    if (plain == "21 01") {
      // The default is no common request: "21 01" tells the ELM327 link to start with the
      // request of ParamTable row 0, and a K-line ECU behind the PLN adapter is woken with 81.
      EXPECT_EQ(GetAdapterStartRequest(t), "DD:01:81") << t;
    } else if (t != 1684) {
      // The expected text is computed from the plain one. For 1805, "21 C1 80 01" has eight
      // digits, so the adapter form must be "DD:04:21C18001".
      EXPECT_EQ(GetAdapterStartRequest(t), AdapterForm(plain)) << t;
    }
  }
  // The loop passes over 1684, so its two spellings are fixed here. They name different bytes, 10
  // 03 and 10 C0, and AdapterForm cannot derive one from the other.
  EXPECT_EQ(GetElmStartRequest(1684), "10 03");
  EXPECT_EQ(GetAdapterStartRequest(1684), "DD:02:10C0");
}

struct CodesCase {
  std::int32_t ecuType;
  std::string plain;
  std::string adapter;
};

// Checks one trouble-code lookup for every adapter kind: plain for K-line (0) and ELM327 (2),
// adapter form for the PLN adapter (1), nothing for kinds the program does not have.
template <typename Lookup>
void ExpectCodesRequests(Lookup lookup, const std::vector<CodesCase>& cases) {
  // The lookup is a parameter so that the read and clear requests go through the same checks. It
  // is called with the ECU type and then the adapter kind.
  for (const CodesCase& c : cases) {
    SCOPED_TRACE(c.ecuType);
    EXPECT_EQ(lookup(c.ecuType, 0), c.plain);
    EXPECT_EQ(lookup(c.ecuType, 1), c.adapter);
    EXPECT_EQ(lookup(c.ecuType, 2), c.plain);
    EXPECT_EQ(lookup(c.ecuType, 3), "");
    EXPECT_EQ(lookup(c.ecuType, -1), "");
    // 256 and 257 would turn into the valid kinds 0 and 1 if the kind were cut down to one byte.
    // Expecting an empty text makes sure the whole number is compared.
    EXPECT_EQ(lookup(c.ecuType, 256), "");
    EXPECT_EQ(lookup(c.ecuType, 257), "");
  }
}

// Several ranges are single numbers or short runs inside the default: 150 clears with "14 FF 00"
// while 149 and 151 use "14 00 00". The request length varies from the one byte "14" to four
// bytes, so the adapter count has to follow the text. 999 is the one number here that yields
// nothing; other numbers without a type still get the default.
TEST(EcuCatalogueTest, ClearCodesRequestsFollowTheirTypeRanges) {
  const std::vector<CodesCase> cases = {
      {149, "14 00 00", "DD:03:140000"},
      {150, "14 FF 00", "DD:03:14FF00"},
      {151, "14 00 00", "DD:03:140000"},
      {160, "14 FF 00", "DD:03:14FF00"},
      {162, "14 FF 00", "DD:03:14FF00"},
      {1150, "14 FF 00", "DD:03:14FF00"},
      {1151, "14 FF 00", "DD:03:14FF00"},
      {1152, "14 00 00", "DD:03:140000"},  // no type: it takes nothing from its neighbours
      {1153, "14 00 00", "DD:03:140000"},
      {1406, "14 00 00", "DD:03:140000"},
      {1407, "14 FF 00", "DD:03:14FF00"},
      {1415, "14 FF 00", "DD:03:14FF00"},
      {1416, "14 00 00", "DD:03:140000"},
      {2305, "14 FF 00", "DD:03:14FF00"},
      {2306, "14 00 00", "DD:03:140000"},
      {110, "14 FF FF FF", "DD:04:14FFFFFF"},
      {111, "14 FF FF FF", "DD:04:14FFFFFF"},
      {1691, "14 FF FF FF", "DD:04:14FFFFFF"},
      {119, "14 00 00", "DD:03:140000"},
      {120, "14 80 00", "DD:03:148000"},
      {124, "14 80 00", "DD:03:148000"},
      {125, "14 FF FF FF", "DD:04:14FFFFFF"},
      {1470, "14 80 00", "DD:03:148000"},
      {130, "14", "DD:01:14"},
      {132, "14", "DD:01:14"},
      {141, "14", "DD:01:14"},
      {108, "14 10 00 00", "DD:04:14100000"},
      {109, "14 10 00 00", "DD:04:14100000"},
      {1101, "14 10 00", "DD:03:141000"},
      {1110, "14 10 00", "DD:03:141000"},
      {100, "14 00 00", "DD:03:140000"},
      {0, "14 00 00", "DD:03:140000"},
      {2500, "14 00 00", "DD:03:140000"},
      {-1, "14 00 00", "DD:03:140000"},
      {MinInt, "14 00 00", "DD:03:140000"},
      {MaxInt, "14 00 00", "DD:03:140000"},
      {999, "", ""},
  };
  ExpectCodesRequests(GetClearCodesRequest, cases);
}

// Neighbours can differ completely here: 1100 and 1102 read with "A3" but 1101 between them with
// "17 FF 00", and 193 takes the default between 192 and 194, which use "19 02 AF". Ranges must
// therefore not be merged across such a number. The read ranges are also separate from the clear
// ranges: 1805 reads with the default although 1804 does not.
TEST(EcuCatalogueTest, ReadCodesRequestsFollowTheirTypeRanges) {
  const std::vector<CodesCase> cases = {
      {170, "13", "DD:01:13"},
      {171, "17 FF 00", "DD:03:17FF00"},
      {1600, "17 FF 00", "DD:03:17FF00"},
      {1602, "19 02 AF", "DD:03:1902AF"},
      {1800, "17 FF 00", "DD:03:17FF00"},
      {1804, "17 FF 00", "DD:03:17FF00"},
      {1805, "18 00 FF 00", "DD:04:1800FF00"},
      {1132, "19 02 FF", "DD:03:1902FF"},
      {1683, "19 02 FF", "DD:03:1902FF"},
      {1093, "19 DA FF 00", "DD:04:19DAFF00"},
      {1092, "18 00 FF 00", "DD:04:1800FF00"},
      {1706, "19 DA FF 00", "DD:04:19DAFF00"},
      {190, "19 02 AF", "DD:03:1902AF"},
      {192, "19 02 AF", "DD:03:1902AF"},
      {193, "18 00 FF 00", "DD:04:1800FF00"},
      {194, "19 02 AF", "DD:03:1902AF"},
      {120, "18 00 80 00", "DD:04:18008000"},
      {124, "18 00 80 00", "DD:04:18008000"},
      {2103, "18 00 00 00", "DD:04:18000000"},
      {2170, "18 00 00 00", "DD:04:18000000"},
      {107, "18 00 FF 00", "DD:04:1800FF00"},
      {108, "19 02 8F", "DD:03:19028F"},
      {111, "19 02 8F", "DD:03:19028F"},
      {112, "18 00 FF 00", "DD:04:1800FF00"},
      {130, "18 00", "DD:02:1800"},
      {330, "18 00", "DD:02:1800"},
      {205, "19 02 09", "DD:03:190209"},
      {1151, "19 02 09", "DD:03:190209"},
      {1100, "A3", "DD:01:A3"},
      {1101, "17 FF 00", "DD:03:17FF00"},
      {1102, "A3", "DD:01:A3"},
      {1131, "19 02 0F", "DD:03:19020F"},
      {1160, "19 02 0F", "DD:03:19020F"},
      {132, "17", "DD:01:17"},
      {141, "21 23", "DD:02:2123"},
      {142, "13 80 00", "DD:03:138000"},
      {154, "13 FF 00", "DD:03:13FF00"},
      {163, "19 02 0B", "DD:03:19020B"},
      {1691, "19 02 2B", "DD:03:19022B"},
      {1640, "18 00 FF 00", "DD:04:1800FF00"},
      {100, "18 00 FF 00", "DD:04:1800FF00"},
      {0, "18 00 FF 00", "DD:04:1800FF00"},
      {2500, "18 00 FF 00", "DD:04:1800FF00"},
      {-1, "18 00 FF 00", "DD:04:1800FF00"},
      {MinInt, "18 00 FF 00", "DD:04:1800FF00"},
      {MaxInt, "18 00 FF 00", "DD:04:1800FF00"},
      {999, "", ""},
  };
  ExpectCodesRequests(GetReadCodesRequest, cases);
}

TEST(EcuCatalogueTest, TroubleCodeRequestSpellingsAgreeForEveryType) {
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    SCOPED_TRACE(t);
    const std::string clearPlain = GetClearCodesRequest(t, 0);
    const std::string readPlain = GetReadCodesRequest(t, 0);
    // Written as an equality, this checks both directions: 999 has no request, and no other number
    // in the window lacks one.
    EXPECT_EQ(t == 999, clearPlain.empty());
    EXPECT_EQ(t == 999, readPlain.empty());
    EXPECT_EQ(GetClearCodesRequest(t, 2), clearPlain);
    EXPECT_EQ(GetReadCodesRequest(t, 2), readPlain);
    // Holds for 999 as well, because AdapterForm turns an empty text into an empty text.
    EXPECT_EQ(GetClearCodesRequest(t, 1), AdapterForm(clearPlain));
    EXPECT_EQ(GetReadCodesRequest(t, 1), AdapterForm(readPlain));
    // Every clear-codes request asks for service 14, clear diagnostic information.
    if (!clearPlain.empty()) {
      EXPECT_EQ(clearPlain.substr(0, 2), "14");
    }
  }
}

// Link settings ---------------------------------------------------------------------------------

TEST(EcuCatalogueTest, KLineAddressesFollowTheirTypeRangesAndDefaultTo10) {
  // Range ends appear next to their neighbours, for example 1510 with 0x11, 1511 and 1513 with
  // 0x0F, and 1514 with 0x11 again. Some types, such as 100, are expected at 0x10, the same value
  // that unlisted numbers get, so 0x10 does not tell whether a number is a type.
  const std::vector<std::pair<std::int32_t, std::uint8_t>> cases = {
      {100, 0x10},  {1100, 0x10}, {1602, 0x10}, {1690, 0x01}, {2100, 0x01},   {2400, 0x01},
      {154, 0x04},  {1661, 0x04}, {1510, 0x11}, {1511, 0x0F}, {1513, 0x0F},   {1514, 0x11},
      {1523, 0x11}, {1530, 0x0F}, {1540, 0x11}, {1541, 0x0F}, {103, 0x11},    {104, 0x11},
      {105, 0x10},  {1090, 0x11}, {1494, 0x11}, {2101, 0x11}, {2102, 0x11},   {2103, 0x11},
      {2300, 0x11}, {2305, 0x11}, {2306, 0x10}, {1402, 0x17}, {1403, 0x17},   {1404, 0x11},
      {1413, 0x11}, {1414, 0x17}, {1415, 0x17}, {1416, 0x10}, {1555, 0x18},   {1558, 0x18},
      {1730, 0x18}, {2120, 0x19}, {2170, 0x21}, {161, 0x22},  {1361, 0x22},   {1820, 0x24},
      {1640, 0x26}, {160, 0x28},  {1460, 0x28}, {2160, 0x29}, {2161, 0x29},   {171, 0x2C},
      {149, 0x10},  {150, 0x30},  {153, 0x30},  {142, 0x41},  {1420, 0x48},   {1421, 0x48},
      {1370, 0x59}, {2151, 0x59}, {2130, 0x5A}, {2131, 0x5A}, {1430, 0x60},   {1431, 0x60},
      {1630, 0x6E}, {1600, 0x7A}, {1601, 0x7A}, {1603, 0x7A}, {1604, 0x7A},   {2140, 0x99},
      {2141, 0x99}, {140, 0xA0},  {141, 0xA0},  {330, 0xA0},  {170, 0xA5},    {119, 0x10},
      {120, 0xB1},  {124, 0xB1},  {125, 0x10},  {130, 0xC0},  {132, 0xC0},    {117, 0x10},
      {999, 0x10},  {0, 0x10},    {2500, 0x10}, {-1, 0x10},   {MinInt, 0x10}, {MaxInt, 0x10}};
  for (const auto& [ecuType, address] : cases) {
    EXPECT_EQ(GetEcuKLineAddress(ecuType), address) << ecuType;
  }
}

// A CAN ECU is addressed by its request identifier, so its K-line address has to stay at the
// default. 108, for instance, gives 0x10 here and 0x7E0 as its identifier. An address entered for
// a CAN type by mistake would show up in this scan.
TEST(EcuCatalogueTest, NoCanTypeHasAKLineAddressOfItsOwn) {
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    if (IsCanEcu(t)) {
      EXPECT_EQ(GetEcuKLineAddress(t), 0x10) << t;
    }
  }
}

// One identifier, spelled for two adapters. The ELM327 header carries it as three hexadecimal
// digits, while the PLN set-up carries it shifted left by five bits, so that its 11 bits fill the
// top of a 16-bit word: 0x7E1 becomes 0xFC20 and 0x6A8 becomes 0xD500. A new case needs both texts
// worked out this way.
struct CanIdCase {
  std::int32_t ecuType;
  std::uint16_t canId;
  std::string elmHeader;
  std::string plnSetup;
};

TEST(EcuCatalogueTest, CanTypesGetTheirRequestIdentifierInBothAdapterCommands) {
  const std::vector<CanIdCase> cases = {
      {108, 0x7E0, "AT SH7E0", "DS:01:1T1P1 FC00 1:81"},
      {119, 0x7E0, "AT SH7E0", "DS:01:1T1P1 FC00 1:81"},
      {2006, 0x7E0, "AT SH7E0", "DS:01:1T1P1 FC00 1:81"},
      {180, 0x7E1, "AT SH7E1", "DS:01:1T1P1 FC20 1:81"},
      {2030, 0x7E1, "AT SH7E1", "DS:01:1T1P1 FC20 1:81"},
      {163, 0x7E3, "AT SH7E3", "DS:01:1T1P1 FC60 1:81"},
      {125, 0x7E4, "AT SH7E4", "DS:01:1T1P1 FC80 1:81"},
      {1551, 0x7E5, "AT SH7E5", "DS:01:1T1P1 FCA0 1:81"},
      {194, 0x7E6, "AT SH7E6", "DS:01:1T1P1 FCC0 1:81"},
      {1524, 0x7E7, "AT SH7E7", "DS:01:1T1P1 FCE0 1:81"},
      {2041, 0x7E7, "AT SH7E7", "DS:01:1T1P1 FCE0 1:81"},
      {1570, 0x7D1, "AT SH7D1", "DS:01:1T1P1 FA20 1:81"},
      {1566, 0x7D4, "AT SH7D4", "DS:01:1T1P1 FA80 1:81"},
      {1970, 0x7B6, "AT SH7B6", "DS:01:1T1P1 F6C0 1:81"},
      {1990, 0x79E, "AT SH79E", "DS:01:1T1P1 F3C0 1:81"},
      {1960, 0x784, "AT SH784", "DS:01:1T1P1 F080 1:81"},
      {172, 0x752, "AT SH752", "DS:01:1T1P1 EA40 1:81"},
      {1632, 0x752, "AT SH752", "DS:01:1T1P1 EA40 1:81"},
      {1642, 0x74D, "AT SH74D", "DS:01:1T1P1 E9A0 1:81"},
      {1671, 0x748, "AT SH748", "DS:01:1T1P1 E900 1:81"},
      {1130, 0x745, "AT SH745", "DS:01:1T1P1 E8A0 1:81"},
      {1652, 0x744, "AT SH744", "DS:01:1T1P1 E880 1:81"},
      {1684, 0x743, "AT SH743", "DS:01:1T1P1 E860 1:81"},
      {1662, 0x742, "AT SH742", "DS:01:1T1P1 E840 1:81"},
      {1692, 0x740, "AT SH740", "DS:01:1T1P1 E800 1:81"},
      {1805, 0x6A8, "AT SH6A8", "DS:01:1T1P1 D500 1:81"},
      {1806, 0x6A8, "AT SH6A8", "DS:01:1T1P1 D500 1:81"},
  };
  for (const CanIdCase& c : cases) {
    SCOPED_TRACE(c.ecuType);
    // An empty optional is unequal to any number, so this also fails when the type has no
    // identifier.
    EXPECT_EQ(GetEcuCanRequestId(c.ecuType), c.canId);
    EXPECT_EQ(GetElmHeaderCommand(c.ecuType), c.elmHeader);
    // The CAN set-up carries no addresses: any pair gives the same text.
    EXPECT_EQ(BuildAdapterChannelSetup(c.ecuType, 0x10, 0xF1), c.plnSetup);
    EXPECT_EQ(BuildAdapterChannelSetup(c.ecuType, 0x00, 0xFF), c.plnSetup);
  }
}

TEST(EcuCatalogueTest, CanRequestIdentifiersCoverExactlyTheCanTypes) {
  for (std::int32_t t = ScanFirst; t <= ScanLast; ++t) {
    SCOPED_TRACE(t);
    const std::optional<std::uint16_t> canId = GetEcuCanRequestId(t);
    // Checked for each number, so neither table can gain or lose a CAN type without the other.
    // Code that sees the CAN flag may then count on an identifier being there.
    EXPECT_EQ(canId.has_value(), IsCanEcu(t));
    if (canId) {
      // The limit also keeps the PLN form within four digits: the largest identifier, 0x7FF,
      // shifted by five bits is 0xFFE0.
      EXPECT_LT(*canId, 0x800);  // 11-bit identifiers
      EXPECT_EQ(GetElmHeaderCommand(t).substr(0, 5), "AT SH");
      EXPECT_EQ(BuildAdapterChannelSetup(t, 0x10, 0xF1).substr(0, 12), "DS:01:1T1P1 ");
    } else {
      EXPECT_EQ(GetElmHeaderCommand(t), "AT SW00");
      // The digit after "DS:01:" is 0 for K-line and 1 for CAN. The comparison stops there because
      // the channel variant that follows differs between K-line types.
      EXPECT_EQ(BuildAdapterChannelSetup(t, 0x10, 0xF1).substr(0, 7), "DS:01:0");
    }
  }
  // Repeated outside the scan because this list also holds the two ends of int.
  for (std::int32_t ecuType : NumbersOfNoCatalogueType) {
    EXPECT_FALSE(GetEcuCanRequestId(ecuType).has_value()) << ecuType;
    EXPECT_EQ(GetElmHeaderCommand(ecuType), "AT SW00") << ecuType;
  }
}

struct KLineSetupCase {
  std::int32_t ecuType;
  // Both addresses are handed to the builder and not looked up by it. 117 shows this: it is given
  // 0x11 and the text must carry 11, although GetEcuKLineAddress returns 0x10 for that type.
  std::uint8_t ecuAddress;
  std::uint8_t testerAddress;
  std::string plnSetup;
};

// The type picks the variant after the 0: T2 for 1600 and 1603, T3 for 2100-2102, 2130, 2140, 2150
// and 2160, and T1 for the other cases, including numbers that are no type. The addresses follow
// as two upper-case digits each, with a leading zero where needed, so 0x0A is written "0A".
TEST(EcuCatalogueTest, KLineTypesGetTheirChannelVariantWithBothAddresses) {
  const std::vector<KLineSetupCase> cases = {
      {100, 0x10, 0xF1, "DS:01:0T1P1 10 F1 1:81"},
      {1100, 0x10, 0xFC, "DS:01:0T1P1 10 FC 1:81"},
      {1600, 0x7A, 0xF1, "DS:01:0T2P1 7A F1 1:81"},
      {1603, 0x7A, 0xF1, "DS:01:0T2P1 7A F1 1:81"},
      {1604, 0x7A, 0xF1, "DS:01:0T1P1 7A F1 1:81"},
      {2100, 0x01, 0xF1, "DS:01:0T3P1 01 F1 1:81"},
      {2101, 0x11, 0xF1, "DS:01:0T3P1 11 F1 1:81"},
      {2102, 0x11, 0xF1, "DS:01:0T3P1 11 F1 1:81"},
      {2103, 0x11, 0xF1, "DS:01:0T1P1 11 F1 1:81"},
      {2130, 0x5A, 0xF1, "DS:01:0T3P1 5A F1 1:81"},
      {2131, 0x5A, 0xF1, "DS:01:0T1P1 5A F1 1:81"},
      {2140, 0x99, 0xF1, "DS:01:0T3P1 99 F1 1:81"},
      {2150, 0x59, 0xF1, "DS:01:0T3P1 59 F1 1:81"},
      {2160, 0x29, 0xF1, "DS:01:0T3P1 29 F1 1:81"},
      {2161, 0x29, 0xF1, "DS:01:0T1P1 29 F1 1:81"},
      {117, 0x11, 0xF1, "DS:01:0T1P1 11 F1 1:81"},
      {999, 0x33, 0xF1, "DS:01:0T1P1 33 F1 1:81"},
      {130, 0x00, 0xFF, "DS:01:0T1P1 00 FF 1:81"},
      {-1, 0x0A, 0xA0, "DS:01:0T1P1 0A A0 1:81"},
      {MinInt, 0x10, 0xF1, "DS:01:0T1P1 10 F1 1:81"},
      {MaxInt, 0x10, 0xF1, "DS:01:0T1P1 10 F1 1:81"},
  };
  for (const KLineSetupCase& c : cases) {
    SCOPED_TRACE(c.ecuType);
    EXPECT_EQ(BuildAdapterChannelSetup(c.ecuType, c.ecuAddress, c.testerAddress), c.plnSetup);
  }
}

struct ProtocolCase {
  std::int32_t ecuType;
  // Passed separately from the type, so the cases can combine a K-line type with a set flag and a
  // CAN type with a cleared one.
  std::uint8_t canBus;
  std::string protocolCommand;
  std::int32_t nextStep;
};

// Two rules meet here. 1600 and 1603 keep "AT SP4" whatever the flag says; for the other types the
// flag chooses "AT SP6" or "AT SP5". The next step looks at the flag alone, so 1600 with the flag
// set still goes to step 4. Only the value 1 counts as set: 2 and 255 give the same results as 0.
TEST(EcuCatalogueTest, ElmProtocolAndNextStepFollowTheCanFlag) {
  const std::vector<ProtocolCase> cases = {
      {100, 0, "AT SP5", 2},  {100, 1, "AT SP6", 4},    {108, 0, "AT SP5", 2},
      {108, 1, "AT SP6", 4},  {1600, 0, "AT SP4", 2},   {1600, 1, "AT SP4", 4},
      {1603, 0, "AT SP4", 2}, {1603, 1, "AT SP4", 4},   {1601, 0, "AT SP5", 2},
      {1604, 0, "AT SP5", 2}, {999, 0, "AT SP5", 2},    {999, 1, "AT SP6", 4},
      {-1, 1, "AT SP6", 4},   {MinInt, 0, "AT SP5", 2}, {MaxInt, 1, "AT SP6", 4},
      {100, 2, "AT SP5", 2},  {108, 255, "AT SP5", 2},
  };
  for (const ProtocolCase& c : cases) {
    // A std::uint8_t would be streamed as a character, so the flag is widened to int to appear as
    // a number in the message.
    SCOPED_TRACE(::testing::Message() << c.ecuType << " can " << int{c.canBus});
    EXPECT_EQ(GetElmProtocolCommand(c.ecuType, c.canBus), c.protocolCommand);
    EXPECT_EQ(GetElmNextInitStep(c.ecuType, c.canBus), c.nextStep);
  }
}

// Combines the lookups for one K-line type, feeding the results of IsCanEcu and GetEcuKLineAddress
// into the functions that take them as arguments. The tests above mostly pass literals there.
TEST(EcuCatalogueTest, JanuaryControllerOnKLineGetsTheDefaultLinkSettings) {
  EXPECT_EQ(GetEcuKLineAddress(100), 0x10);
  EXPECT_EQ(GetElmHeaderCommand(100), "AT SW00");
  EXPECT_EQ(GetElmProtocolCommand(100, IsCanEcu(100)), "AT SP5");
  EXPECT_EQ(GetElmNextInitStep(100, IsCanEcu(100)), 2);
  EXPECT_EQ(BuildAdapterChannelSetup(100, GetEcuKLineAddress(100), 0xF1), "DS:01:0T1P1 10 F1 1:81");
}

// The header and the channel set-up depend on the type, the protocol and the next step on the
// flag. Clearing the flag for 108 therefore moves it to "AT SP5" and step 2 but leaves its CAN
// identifier in both adapter texts, so a caller has to keep the flag in line with the type.
TEST(EcuCatalogueTest, CanTypeWithTheCanFlagClearedKeepsItsHeaderButNotItsProtocol) {
  EXPECT_EQ(GetElmHeaderCommand(108), "AT SH7E0");
  EXPECT_EQ(GetElmProtocolCommand(108, 0), "AT SP5");
  EXPECT_EQ(GetElmNextInitStep(108, 0), 2);
  EXPECT_EQ(BuildAdapterChannelSetup(108, GetEcuKLineAddress(108), 0xF1), "DS:01:1T1P1 FC00 1:81");
}

}  // namespace
}  // namespace kovir

#include "diagnostics/engine/ecu_tree.h"

namespace kovir {
namespace {

// Whatever the mechanic picks in the tree, the catalogue knows what it is and how many
// parameters it has.
TEST(EcuCatalogueAndTree, EveryTypeOfTheTreeHasANameAndAParameterCount) {
  const auto types = EcuTypesInTree(LoadBuiltInEcuTree());
  // ASSERT ends the test here, since an empty list would let the loop below pass without checking
  // a single type.
  ASSERT_FALSE(types.empty());
  for (int type : types) {
    EXPECT_FALSE(GetEcuName(type).empty()) << type;
    // 117-119 stand for detecting the controller and have no parameter rows of their own, so a
    // count of 0 is right for them. They still need a name, which is checked before this exception
    // applies.
    const bool autodetection = type >= 117 && type <= 119;
    if (!autodetection) {
      EXPECT_GT(GetEcuParamCount(type), 0) << type;
    }
  }
}

}  // namespace
}  // namespace kovir
