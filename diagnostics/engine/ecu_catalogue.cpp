/*
 * Looks up what is needed to reach one ECU type: name, row count, bus, address and the requests
 * that start a session and read or clear codes. EcuEntries decides whether a number is known and
 * is binary searched; the other tables hold ranges of types and are scanned. A setting comes from
 * the type's own range, else from that of the type it copies, else from a default or as nullopt.
 * The static_asserts check at build time the order and range rules the lookups rely on. The tables
 * are constant, so calls can come in any order.
 */
#include "diagnostics/engine/ecu_catalogue.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "diagnostics/engine/ecu_type_lines.h"
#include "diagnostics/engine/request.h"

namespace kovir {

namespace {

// The type a catalogue line copies: As{1000} in the line of 1002 reads "1002 as 1000".
struct As {
  // Zero means no copy. It can serve as the mark because no catalogue line has the number 0, and
  // the lookups test for it before they follow the number.
  std::int32_t type = 0;
};

// One ECU type of the catalogue: its display name (empty for 203), its ParamTable row count and
// whether it is reached over CAN, and As{N} when it is a copy of type N: it then takes N's lines
// of every other table (here and in ecu_profile.cpp) but those it has itself. Sorted by type, so
// a lookup is a binary search.
struct EcuEntry {
  // The search key. A new line must go in at its numeric place: StrictlyIncreasing stops the build
  // on a duplicate or a line out of order.
  std::int32_t type;
  // Views a string literal, which lives as long as the program, so EcuNameView can hand it out
  // without copying the text.
  std::string_view name;
  // A copy states its own count, since GetEcuParamCount does not go on to the copied type: 1290
  // repeats the 107 of 1090. The detection entries 117 to 119 have 0.
  std::int32_t paramCount;
  // Read from the type's own line, copy or not. It does not supply the request identifier: a CAN
  // type needs its range in CanRequestIds as well.
  bool can;
  // Left out on a line that copies nothing, which leaves the number at 0. The type named here must
  // be in the catalogue and be no copy itself, as FindInRanges goes one step and no further.
  As copies{};
};

// A closed range of ECU type numbers that share one value of a per-type setting.
template <typename Value>
struct TypeRange {
  // Both ends belong to the range, so a single type is written with its number twice, as in {108,
  // 108}, and {1531, 1539} covers nine types.
  std::int32_t first;
  std::int32_t last;
  Value value;
};

// One request in plain hexadecimal ("21 01"), as the links are told it, and the request the PLN
// adapter is sent instead where the program has always asked it another (empty: the same one).
struct CatalogueRequest {
  // A view of a literal, so the request texts can be returned by view after the local
  // CatalogueRequest they were taken from is gone.
  std::string_view plain;
  // Takes effect for start requests alone: StartRequestText reads it through PlnAdapterRequest,
  // while the read-codes and clear-codes functions return the plain text.
  std::string_view plnAdapter = {};
};

// The tables keep one line per ECU type and one group of ranges per request value.
// clang-format off
// The common Chinese-market engine controllers 1090-1094 come back, names and row counts
// unchanged, as copies 1290-1294, 1390-1394 and 1490-1494.
constexpr std::string_view ChinaEngineMe797 = "ЭБУ: Контроллер двигателя ME7.9.7 - China";
// One constant serves four lines, here 1091, 1291, 1391 and 1491, so a changed name reaches the
// copies too. The copies still have to state it, because GetEcuName reads the name from the type's
// own line.
constexpr std::string_view ChinaEngineM797Maf = "ЭБУ: Контроллер двигателя M7.9.7 (MAF) - China";
constexpr std::string_view ChinaEngineM797Map = "ЭБУ: Контроллер двигателя M7.9.7 (MAP) - China";
constexpr std::string_view ChinaEngineMt20uV1 = "ЭБУ: Контроллер двигателя Delphi MT20U v.1 - China";
constexpr std::string_view ChinaEngineMt20uV2 = "ЭБУ: Контроллер двигателя Delphi MT20U v.2 - China";

// Every ECU type the program knows. Numbers not here (the user-defined ECU's included) have
// no name, no rows and are not CAN.
constexpr EcuEntry EcuEntries[] = {
    {100, "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83", 88, false},
    {101, "ЭБУ: LADA(ВАЗ) Январь 5.1 Euro-2", 89, false},
    {102, "ЭБУ: LADA(ВАЗ) Январь 7.2", 107, false},
    {103, "ЭБУ: LADA(ВАЗ) Bosch MP7.0 Euro-2", 45, false},
    {104, "ЭБУ: LADA(ВАЗ) Bosch MP7.0 Euro-3", 99, false},
    {105, "ЭБУ: LADA(ВАЗ) Bosch M7.9.7 Euro-2", 68, false},
    {106, "ЭБУ: LADA(ВАЗ) Bosch M7.9.7 Euro-3", 76, false},
    {107, "ЭБУ: LADA(ВАЗ) Bosch ME17.9.7 Euro-3", 87, false},
    {108, "ЭБУ: LADA(ВАЗ) Итэлма М74 CAN", 87, true},
    {109, "ЭБУ: LADA(ВАЗ) Bosch ME17.9.7 CAN", 86, true},
    {110, "ЭБУ: LADA(ВАЗ) Итэлма М74 ДАД CAN", 96, true},
    {111, "ЭБУ: LADA(ВАЗ) М86 ДАД CAN", 148, true},
    {112, "ЭБУ: LADA(ВАЗ) Итэлма М74 K-Line", 87, false},
    {117, "Автоопределение контроллера двигателя LADA(ВАЗ) К-line", 0, false},
    {118, "Автоопределение контроллера двигателя LADA(ВАЗ)", 0, false},
    {119, "Автоопределение контроллера двигателя LADA(ВАЗ) CAN", 0, true},
    {120, "ЭБУ: Контроллер отопителя ВАЗ-2110 (Старая панель)", 14, false},
    {121, "ЭБУ: Контроллер кондиционера ВАЗ-1118 (Калина)", 20, false},
    {122, "ЭБУ: Контроллер отопителя ВАЗ-2170 (Приора)/ВАЗ-2110 (Новая панель)", 16, false},
    {123, "ЭБУ: Контроллер кондиционера ВАЗ-2170 (Приора) ф. Панасоник", 31, false},
    {124, "ЭБУ: Контроллер кондиционера ВАЗ-2170 (Приора) ф. ВИС/HELLA", 25, false},
    {125, "ЭБУ: Контроллер кондиционера VISTEON (Калина-2/Гранта)", 13, true},
    {130, "ЭБУ: Иммобилизатор АПС-4", 6, false},
    {131, "ЭБУ: Иммобилизатор АПС-6", 30, false},
    {132, "ЭБУ: Иммобилизатор АПС-6.1", 37, false},
    {140, "ЭБУ: Электропакет Калина Норма", 40, false},
    {141, "ЭБУ: Электропакет Калина Люкс", 30, false},
    {142, "ЭБУ: Электропакет Приора", 87, false},
    {143, "ЭБУ: Блок кузовной электроники автомобилей LADA (GRANTA, KALINA-2, PRIORA NEW)", 45, true},
    {150, "ЭБУ: ЭУРУ 1118/2170 Авиаагрегат (Махачкала)", 19, false},
    {151, "ЭБУ: ЭУРУ 1118/2170 Автоэлектроника (Калуга)", 19, false},
    {152, "ЭБУ: ЭУРУ 1118/2170 СЕВЕР(Новосибирск)/ДААЗ", 20, false},
    {153, "ЭБУ: ЭУРУ 1118/2170 КЭМЗ (Кизляр)", 19, false},
    {154, "ЭБУ: ЭУРУ 1118/2170 Mando (Корея)", 6, false},
    {160, "ЭБУ: АБС Bosch 5.3", 20, false},
    {161, "ЭБУ: АБС Bosch 8.1", 17, false},
    {162, "ЭБУ: АБС Bosch 9.0(NIVA)", 17, false},
    {163, "ЭБУ: АБС Bosch 9.0(GRANTA/KALINA-2)", 23, true},
    {164, "ЭБУ: ABS/ESP Bosch 9.0(GRANTA/KALINA-2)", 33, true},
    {170, "ЭБУ: БУСО Приора", 21, false},
    {171, "ЭБУ: LADA(ВАЗ) Система подушек безопасности AUTOLIV Калина/Приора", 7, false},
    {172, "ЭБУ: LADA(ВАЗ) Система подушек безопасности TAKATA VESTA", 21, true},
    {180, "ЭБУ: LADA(ВАЗ) Автоматическая коробка перемены передач (Калина/Гранта)", 55, true},
    {181, "ЭБУ: LADA(ВАЗ) AMT ZF(2180)", 86, true},
    {190, "ЭБУ: LADA(ВАЗ) Приборная панель (Granta/Priora)", 38, true},
    {191, "ЭБУ: LADA(ВАЗ) Приборная панель (Kalina 2)", 45, true},
    {192, "ЭБУ: LADA(ВАЗ) Приборная панель (Kalina 2) (v.2)", 18, true},
    {193, "ЭБУ: LADA(ВАЗ) Приборная панель (TEST 2)", 38, true},
    {194, "ЭБУ: LADA(ВАЗ) Приборная панель (Granta/Priora) (v.2)", 38, true},
    {200, "ЭБУ: GAZ(ГАЗ) Bosch ME 17.9.7 Euro-3", 94, false},
    {201, "ЭБУ: GAZ(ГАЗ) Микас 10.3/11.3", 52, false},
    {202, "ЭБУ: GAZ(ГАЗ) Микас 11 Euro-2", 43, false},
    {203, "", 48, false},
    {204, "ЭБУ: GAZ(ГАЗ) Bosch ME 17.9.7 Euro-4", 101, false},
    {205, "ЭБУ: GAZ(ГАЗ) Bosch ME 17.9.71 Euro-5", 127, true},
    {300, "ЭБУ: UAZ(УАЗ) Bosch ME 17.9.7 Euro-3", 94, false},
    {301, "ЭБУ: UAZ(УАЗ) Микас 10.3/11.3", 52, false},
    {302, "ЭБУ: UAZ(УАЗ) Микас 11 Euro-2", 43, false},
    {303, "ЭБУ: UAZ(УАЗ) Bosch ME 17.9.7 Euro-4", 101, false},
    {320, "ЭБУ: UAZ(УАЗ) Климат - контроль", 16, false},
    {330, "ЭБУ: UAZ(УАЗ) Электропакет", 38, false},
    {400, "ЭБУ: ZAZ(ЗАЗ) Микас 7.6", 55, false},
    {401, "ЭБУ: ZAZ(ЗАЗ) Микас 10.3/11.3", 54, false},
    {402, "ЭБУ: ZAZ(ЗАЗ) Микас 10.3+/11.3+", 52, false},
    {500, "ЭБУ: IZH(ИЖ) Микас 7.6", 55, false},
    {1000, "ЭБУ: BYD F3 Delphi MT20U", 35, false},
    {1001, "ЭБУ: BYD FLYER QCJ7110 Delphi", 71, false},
    {1010, "ЭБУ: BYD F3 ABS", 20, false},
    {1090, ChinaEngineMe797, 107, false},
    {1091, ChinaEngineM797Maf, 92, false},
    {1092, ChinaEngineM797Map, 84, false},
    {1093, ChinaEngineMt20uV1, 35, false},
    {1094, ChinaEngineMt20uV2, 35, false},
    {1100, "ЭБУ: NISSAN Двигатель Обший K-line (10H)", 293, false},
    {1101, "ЭБУ: NISSAN Двигатель Обший CAN", 293, true},
    {1102, "ЭБУ: NISSAN QASHQAI 2.0 Двигатель", 221, false},
    {1110, "ЭБУ: NISSAN CVT CAN v.1", 60, true},
    {1111, "ЭБУ: NISSAN CVT CAN v.2", 110, true},
    {1130, "ЭБУ: NISSAN BCM CAN v.1", 20, true},
    {1131, "ЭБУ: NISSAN BCM CAN v.2", 342, true},
    {1132, "ЭБУ: NISSAN BCM CAN v.3", 521, true},
    {1133, "ЭБУ: NISSAN BCM CAN v.4", 408, true},
    {1140, "ЭБУ: NISSAN EPS CAN v.1", 9, true},
    {1141, "ЭБУ: NISSAN EPS CAN v.2", 202, true},
    {1142, "ЭБУ: NISSAN EPS CAN v.3", 19, true},
    {1150, "ЭБУ: NISSAN 4WD CAN v.1", 11, true},
    {1151, "ЭБУ: NISSAN 4WD CAN v.2", 37, true},
    {1160, "ЭБУ: NISSAN Климат-контроль CAN v.1", 109, true},
    {1161, "ЭБУ: NISSAN Климат-контроль CAN v.2", 92, true},
    {1190, "ЭБУ: NISSAN Комбинация приборов CAN v.1", 16, true},
    {1191, "ЭБУ: NISSAN Комбинация приборов CAN v.2", 527, true},
    {1192, "ЭБУ: NISSAN Комбинация приборов CAN v.3", 54, true},
    {1200, "ЭБУ: Geely M797", 32, false},
    {1201, "ЭБУ: Geely Delphi MT20U2", 20, false},
    {1202, "ЭБУ: Geely Delphi MT20", 48, false},
    {1203, "ЭБУ: Geely Delphi MT80", 162, false},
    {1210, "ЭБУ: Geely ABS MK70", 4, false},
    {1290, ChinaEngineMe797, 107, false, As{1090}},
    {1291, ChinaEngineM797Maf, 92, false, As{1091}},
    {1292, ChinaEngineM797Map, 84, false, As{1092}},
    {1293, ChinaEngineMt20uV1, 35, false, As{1093}},
    {1294, ChinaEngineMt20uV2, 35, false, As{1094}},
    {1300, "ЭБУ: GreatWall Delphi MT20", 51, false},
    {1301, "ЭБУ: GreatWall GW413EF UEOBD", 25, false},
    {1302, "ЭБУ: GreatWall UECUS2G", 23, false},
    {1303, "ЭБУ: GreatWall DEEP SPACEFLIGHT", 13, false},
    {1304, "ЭБУ: GreatWall DEEP DELPHI ECUS", 39, false},
    {1305, "ЭБУ: GreatWall ME7.9.7", 94, false},
    {1306, "ЭБУ: GreatWall MIT", 48, false},
    {1307, "ЭБУ: GreatWall MIT 2", 41, false},
    {1308, "ЭБУ: GreatWall Hover H5 2,4L", 84, false},
    {1309, "ЭБУ: GreatWall Hover H5 2,4L (TEST)", 52, false},
    {1360, "ЭБУ: GreatWall ABS", 20, false},
    {1361, "ЭБУ: GreatWall Hover H5 ABS", 20, false},
    {1370, "ЭБУ: GreatWall SRS", 4, false},
    {1390, ChinaEngineMe797, 107, false, As{1090}},
    {1391, ChinaEngineM797Maf, 92, false, As{1091}},
    {1392, ChinaEngineM797Map, 84, false, As{1092}},
    {1393, ChinaEngineMt20uV1, 35, false, As{1093}},
    {1394, ChinaEngineMt20uV2, 35, false, As{1094}},
    {1400, "ЭБУ: Chery Tiggo Delphi system 2.0L-2.4L (4G63-4G64)", 18, false},
    {1401, "ЭБУ: Chery A15", 25, false},
    {1402, "ЭБУ: Chery QQ3 MM372", 13, false},
    {1403, "ЭБУ: Chery QQ6 M472", 14, false},
    {1404, "ЭБУ: Chery A3/A5", 38, false},
    {1405, "ЭБУ: Chery QQ6 UAES", 102, false},
    {1406, "ЭБУ: Chery QQ6 SIEM", 20, false},
    {1407, "ЭБУ: Chery B11 DELPHI", 41, false},
    {1408, "ЭБУ: Chery UAES ENGINE", 47, false},
    {1409, "ЭБУ: Chery QQ3 MT SIEMENS 372 ENGINE ", 20, false},
    {1410, "ЭБУ: Chery QQ3 MT SIEMENS 472 ENGINE ", 46, false},
    {1411, "ЭБУ: Chery QQ3 MT TROITEC ENGINE ", 20, false},
    {1412, "ЭБУ: Chery QQ3 MT MM472 ENGINE", 27, false},
    {1413, "ЭБУ: Chery QQ3 AT MM372 ENGINE", 48, false},
    {1414, "ЭБУ: CHERY A11 MM MPI AA9 ENGINE ", 41, false},
    {1415, "ЭБУ: CHERY A11 MM NEW EFI_2V ENGINE ", 17, false},
    {1420, "ЭБУ: Chery FORA BCM", 40, false},
    {1421, "ЭБУ: Chery QQ6 BCM", 15, false},
    {1430, "ЭБУ: Chery QQ6 ATECH", 7, false},
    {1431, "ЭБУ: Chery QQ6 AMT", 6, false},
    {1460, "ЭБУ: Chery ABS", 29, false},
    {1470, "ЭБУ: Chery SRS", 11, false},
    {1490, ChinaEngineMe797, 107, false, As{1090}},
    {1491, ChinaEngineM797Maf, 92, false, As{1091}},
    {1492, ChinaEngineM797Map, 84, false, As{1092}},
    {1493, ChinaEngineMt20uV1, 35, false, As{1093}},
    {1494, ChinaEngineMt20uV2, 35, false, As{1094}},
    {1500, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (Без ДК) v.1", 31, false},
    {1501, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (С одним ДК) v.1", 36, false},
    {1502, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (С двумя ДК) v.1", 38, false},
    {1503, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (С двумя ДК) v.2", 51, false},
    {1504, "ЭБУ: Hyundai Контроллер двигателя 1.1L/1.3L/1.5L/1.6L (Без ДК) v.3", 31, false},
    {1505, "ЭБУ: Hyundai Контроллер двигателя 1.1L/1.3L/1.5L/1.6L (С одним ДК) v.3", 36, false},
    {1506, "ЭБУ: Hyundai Контроллер двигателя 1.1L/1.3L/1.5L/1.6L (С двумя ДК) v.3", 38, false},
    {1507, "ЭБУ: Hyundai Контроллер двигателя 1.1L/1.3L/1.5L/1.6L (Без ДК) v.4", 45, false},
    {1508, "ЭБУ: Hyundai Контроллер двигателя 1.1L/1.3L/1.5L/1.6L (С двумя ДК) v.4", 52, false},
    {1509, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (С одним ДК) v.2", 49, false},
    {1510, "ЭБУ: Hyundai Контроллер двигателя 1.3L/1.5L/1.6L (Без ДК) v.2", 43, false},
    {1511, "ЭБУ: Hyundai Контроллер двигателя 1.6L (С двумя ДК)", 51, false},
    {1512, "ЭБУ: Hyundai Контроллер двигателя 1.6L (С одним ДК)", 49, false},
    {1513, "ЭБУ: Hyundai Контроллер двигателя 1.6L (Без ДК)", 43, false},
    {1514, "ЭБУ: Hyundai Контроллер двигателя 1.8L/2.0L (С двумя ДК) v.1", 25, false},
    {1515, "ЭБУ: Hyundai Контроллер двигателя 1.8L/2.0L (С одним ДК) v.1", 24, false},
    {1516, "ЭБУ: Hyundai Контроллер двигателя 1.8L/2.0L (Без ДК) v.1", 21, false},
    {1517, "ЭБУ: Hyundai Контроллер двигателя 1.8L/2.0L (С одним ДК CVVT+) v.2", 35, false},
    {1518, "ЭБУ: Hyundai Контроллер двигателя 1.8L/2.0L (С двумя ДК CVVT+) v.2", 37, false},
    {1519, "ЭБУ: Hyundai Контроллер двигателя 2.7L (С одним ДК) v.1", 43, false},
    {1520, "ЭБУ: Hyundai Контроллер двигателя 2.7L (С двумя ДК) v.1", 48, false},
    {1521, "ЭБУ: Hyundai Контроллер двигателя 2.7L (Без ДК) v.1", 34, false},
    {1522, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С одним ДК) v.2", 39, false},
    {1523, "ЭБУ: Hyundai Контроллер двигателя 2.0L (Без ДК) v.2", 32, false},
    {1524, "ЭБУ: Hyundai Контроллер двигателя M(G) 7.9.8 с системой CVVT", 71, true},
    {1525, "ЭБУ: Hyundai Контроллер двигателя 1.4L/1.6L (С двумя ДК) CAN v.2", 518, true},
    {1526, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.1", 99, true},
    {1527, "ЭБУ: Hyundai Контроллер двигателя 2.7L (С двумя ДК) CAN v.1", 74, true},
    {1528, "ЭБУ: Hyundai Контроллер двигателя 2.4L (С двумя ДК) CAN v.1", 126, true},
    {1529, "ЭБУ: Hyundai Контроллер двигателя M(G) 7.9.8 с системой CVVT", 71, true},
    {1530, "ЭБУ: Hyundai АКПП", 14, false},
    {1531, "ЭБУ: Hyundai АКПП CAN v.2", 21, true},
    {1532, "ЭБУ: Hyundai АКПП CAN v.1", 22, true},
    {1533, "ЭБУ: Hyundai АКПП CAN v.3", 27, true},
    {1534, "ЭБУ: Hyundai АКПП CAN v.4", 23, true},
    {1535, "ЭБУ: Hyundai АКПП CAN v.5", 23, true},
    {1536, "ЭБУ: Hyundai АКПП CAN v.6", 24, true},
    {1537, "ЭБУ: Hyundai АКПП CAN v.7", 27, true},
    {1538, "ЭБУ: Hyundai АКПП CAN v.8", 22, true},
    {1539, "ЭБУ: Hyundai АКПП CAN v.9", 21, true},
    {1540, "ЭБУ: Hyundai Иммобилизатор v.1", 6, false},
    {1541, "ЭБУ: Hyundai Иммобилизатор v.2", 6, false},
    {1542, "ЭБУ: Hyundai Иммобилизатор CAN v.1", 7, true},
    {1543, "ЭБУ: Hyundai Иммобилизатор CAN v.2", 10, true},
    {1550, "ЭБУ: Hyundai Управление 4WD CAN v.1", 14, true},
    {1551, "ЭБУ: Hyundai Управление 4WD CAN v.2", 15, true},
    {1555, "ЭБУ: Hyundai АКПП v.2", 24, false},
    {1556, "ЭБУ: Hyundai АКПП v.3", 21, false},
    {1557, "ЭБУ: Hyundai АКПП v.4", 18, false},
    {1558, "ЭБУ: Hyundai АКПП v.5", 22, false},
    {1560, "ЭБУ: Hyundai Электроусилитель CAN v.1", 16, true},
    {1561, "ЭБУ: Hyundai Электроусилитель CAN v.2", 11, true},
    {1562, "ЭБУ: Hyundai Электроусилитель CAN v.3", 11, true},
    {1563, "ЭБУ: Hyundai Электроусилитель CAN v.4", 6, true},
    {1564, "ЭБУ: Hyundai Электроусилитель CAN v.5", 15, true},
    {1565, "ЭБУ: Hyundai Электроусилитель CAN v.6", 16, true},
    {1566, "ЭБУ: Hyundai Электроусилитель CAN v.7", 16, true},
    {1570, "ЭБУ: Hyundai ABS/ESP CAN v.1", 52, true},
    {1571, "ЭБУ: Hyundai ABS/ESP CAN v.2", 50, true},
    {1572, "ЭБУ: Hyundai ABS/ESP CAN v.3", 46, true},
    {1580, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.4", 112, true},
    {1581, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) v.3", 60, false},
    {1582, "ЭБУ: Hyundai Контроллер двигателя 2.4L (С двумя ДК) v.1", 61, false},
    {1583, "ЭБУ: Hyundai Контроллер двигателя DIESEL 1.5L v.1", 51, true},
    {1584, "ЭБУ: Hyundai Контроллер двигателя DIESEL 1.5L v.2", 50, true},
    {1585, "ЭБУ: Hyundai Контроллер двигателя DIESEL 2.2L v.1", 95, true},
    {1586, "ЭБУ: Hyundai Контроллер двигателя DIESEL 1.6L v.1", 119, true},
    {1590, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.2", 59, true},
    {1591, "ЭБУ: Hyundai Контроллер двигателя 1.8L (С двумя ДК) CAN v.1", 265, true},
    {1592, "ЭБУ: Hyundai Контроллер двигателя 2.4L (С двумя ДК) CAN v.4", 77, true},
    {1593, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.5", 67, true},
    {1594, "ЭБУ: Hyundai Контроллер двигателя 3.3L (С двумя ДК) CAN v.1", 245, true},
    {1595, "ЭБУ: Hyundai Контроллер двигателя M(G) 7.9.8 с системой \"старт-стоп\"", 110, true},
    {1596, "ЭБУ: Hyundai Контроллер двигателя 1.4L (С двумя ДК) CAN v.4", 523, true},
    {1597, "ЭБУ: Hyundai Контроллер двигателя 2.4L (С двумя ДК) CAN v.2", 97, true},
    {1598, "ЭБУ: Hyundai Контроллер двигателя 2.0L (С двумя ДК) CAN v.3", 115, true},
    {1599, "ЭБУ: Hyundai Контроллер двигателя 2.4L (С двумя ДК) CAN v.3", 125, true},
    {1600, "ЭБУ: RENAULT Контроллер двигателя: EMS3132", 34, false},
    {1601, "ЭБУ: RENAULT Контроллер двигателя: EMS3134", 40, false},
    {1602, "ЭБУ: RENAULT Контроллер двигателя: EMS3130 CAN", 289, true},
    {1603, "ЭБУ: RENAULT Контроллер двигателя: EMS3132 v.2", 428, false},
    {1604, "ЭБУ: RENAULT Контроллер двигателя: EMS3134 v.2", 496, false},
    {1630, "ЭБУ: RENAULT АКПП", 683, false},
    {1631, "ЭБУ: RENAULT АКПП CAN", 647, true},
    {1632, "ЭБУ: RENAULT Подушки безопасности CAN", 107, true},
    {1640, "ЭБУ: RENAULT Электропакет Логан", 181, false},
    {1641, "ЭБУ: RENAULT Электропакет CAN", 401, true},
    {1642, "ЭБУ: RENAULT EMM CAN", 49, true},
    {1643, "ЭБУ: RENAULT Электропакет CAN v.2", 295, true},
    {1644, "ЭБУ: RENAULT Электропакет CAN v.3", 321, true},
    {1650, "ЭБУ: RENAULT Климат-контроль CAN v.1", 289, true},
    {1651, "ЭБУ: RENAULT Климат-контроль CAN v.2", 384, true},
    {1652, "ЭБУ: RENAULT Климат-контроль CAN v.3", 801, true},
    {1660, "ЭБУ: RENAULT Электроусилитель руля", 27, true},
    {1661, "ЭБУ: RENAULT Электроусилитель руля Логан", 11, false},
    {1662, "ЭБУ: LADA VESTA Электроусилитель руля CAN", 43, true},
    {1670, "ЭБУ: RENAULT Полный привод v.2", 353, true},
    {1671, "ЭБУ: RENAULT Полный привод v.1", 370, true},
    {1680, "ЭБУ: RENAULT Комбинация приборов CAN v.1", 163, true},
    {1681, "ЭБУ: RENAULT Комбинация приборов CAN v.2", 82, true},
    {1682, "ЭБУ: LADA Комбинация приборов CAN v.2", 45, true},
    {1683, "ЭБУ: RENAULT Комбинация приборов CAN v.3", 163, true},
    {1684, "ЭБУ: RENAULT Комбинация приборов CAN v.4", 310, true},
    {1690, "ЭБУ: RENAULT АБС", 15, false},
    {1691, "ЭБУ: RENAULT АБС CAN v.1", 87, true},
    {1692, "ЭБУ: RENAULT АБС CAN v.2", 188, true},
    {1700, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя Sirius D42", 55, false},
    {1701, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя 1.5L/1.6L", 41, false},
    {1702, "ЭБУ: Daewoo Nexia Контроллер двигателя 1.5L 16V E3 (Chevrolet Lacetti 1.8L/2L 06-07)", 39, false},
    {1703, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя 1.5L 16V", 46, false},
    {1704, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя 1.6L 16V", 48, false},
    {1705, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя Sirius", 78, false},
    {1706, "ЭБУ: CHEVROLET LACETTI Контроллер двигателя DELPHI", 162, false},
    {1730, "ЭБУ: CHEVROLET LACETTI Контроллер АКПП", 35, false},
    {1800, "ЭБУ: CITROEN C3 Контроллер двигателя Sagem S 2000 PM1", 19, false},
    {1801, "ЭБУ: CITROEN C4 Контроллер двигателя 1.6L 16V NFU", 18, false},
    {1802, "ЭБУ: CITROEN C4 Контроллер двигателя 2.0L 16V RFJ/RFN", 14, false},
    {1803, "ЭБУ: CITROEN C4 Контроллер двигателя 1.6L 16V TD", 18, false},
    {1804, "ЭБУ: PEUGEOT Контроллер двигателя MM6LP/MM4.8P(M)", 18, false},
    {1805, "ЭБУ: CITROEN C4 Контроллер двигателя CAN", 50, true},
    {1806, "ЭБУ: CITROEN C5 Контроллер двигателя 5FN", 51, true},
    {1807, "ЭБУ: PEUGEOT Контроллер двигателя ME744", 22, false},
    {1820, "ЭБУ: PEUGEOT Контроллер АКПП AL4", 20, false},
    {1900, "ЭБУ: MITSUBISHI Контроллер двигателя", 43, true},
    {1930, "ЭБУ: MITSUBISHI Контроллер АКПП ", 36, true},
    {1931, "ЭБУ: MITSUBISHI Контроллер АКПП ", 31, true},
    {1960, "ЭБУ: MITSUBISHI АБС", 4, true},
    {1970, "ЭБУ: MITSUBISHI Полный привод", 36, true},
    {1990, "ЭБУ: MITSUBISHI Комбинация приборов", 2, true},
    {2000, "ЭБУ: KIA Контроллер двигателя 1.6L (С двумя ДК) CAN v.1", 69, true},
    {2001, "ЭБУ: KIA Контроллер двигателя 1.4L (С двумя ДК) CAN v.1", 57, true},
    {2002, "ЭБУ: KIA Контроллер двигателя 1.6L (С двумя ДК) CAN v.2", 69, true},
    {2003, "ЭБУ: KIA Контроллер двигателя 1.6L (С двумя ДК) CAN v.3", 65, true},
    {2004, "ЭБУ: KIA Контроллер двигателя 1.4L (С двумя ДК) CAN v.2", 103, true},
    {2005, "ЭБУ: KIA Контроллер двигателя 1.4L (С двумя ДК) CAN v.3", 523, true},
    {2006, "ЭБУ: KIA Контроллер двигателя 2.0L (С двумя ДК) CAN v.1", 49, true},
    {2030, "ЭБУ: KIA АКПП CAN v.1", 22, true},
    {2040, "ЭБУ: KIA Иммобилизатор CAN v.1", 7, true},
    {2041, "ЭБУ: KIA Иммобилизатор CAN v.2", 10, true},
    {2100, "ЭБУ: SUZUKI GRAND VITARA Контроллер двигателя 2.0L v.1", 45, false},
    {2101, "ЭБУ: SUZUKI GRAND VITARA Контроллер двигателя 2.0L v.2", 45, false},
    {2102, "ЭБУ: SUZUKI SWIFT 2005", 13, false},
    {2103, "ЭБУ: SUZUKI Контроллер двигателя v.1", 47, false},
    {2120, "ЭБУ: SUZUKI Контроллер АКПП v.1", 45, false},
    {2130, "ЭБУ: SUZUKI GRAND VITARA BCM", 16, false},
    {2131, "ЭБУ: SUZUKI Контроллер BCM v.1", 45, false},
    {2140, "ЭБУ: SUZUKI GRAND VITARA HVAC", 20, false},
    {2141, "ЭБУ: SUZUKI Контроллер HVAC v.1", 31, false},
    {2150, "ЭБУ: SUZUKI GRAND VITARA SPS", 7, false},
    {2151, "ЭБУ: SUZUKI Контроллер SPS v.1", 25, false},
    {2160, "ЭБУ: SUZUKI GRAND VITARA ABS", 9, false},
    {2161, "ЭБУ: SUZUKI Контроллер ABS v.1", 17, false},
    {2170, "ЭБУ: SUZUKI Контроллер 4WD v.1", 12, false},
    {2200, "ЭБУ: FIAT ALBEA Контроллер двигателя 1.2L v.1", 33, false},
    {2201, "ЭБУ: FIAT ALBEA Контроллер двигателя 1.5L v.1", 21, false},
    {2202, "ЭБУ: FIAT DOBLO Контроллер двигателя 1.3L v.1", 37, false},
    {2300, "ЭБУ: Opel Контроллер двигателя Multec-H", 50, false},
    {2301, "ЭБУ: Opel Контроллер двигателя Multec-F", 51, false},
    {2302, "ЭБУ: Opel Контроллер двигателя Multec-U", 47, false},
    {2303, "ЭБУ: Opel Контроллер двигателя Simtec 7.0", 43, false},
    {2304, "ЭБУ: Opel Контроллер двигателя SimTec 56.5", 41, false},
    {2305, "ЭБУ: Opel Контроллер двигателя Simtec 7.1", 70, false},
    {2400, "ЭБУ: SSANGYOUNG Контроллер двигателя 2.3L", 35, false},
};

// Requests that open a diagnostic session; every other type starts with "21 01".
constexpr CatalogueRequest Start1090{"10 90"};
// The digits in these names are the bytes of the request, not ECU types. Start1090 serves 1524 to
// 1529 among others, while type 1090 has no range here and gets DefaultStart; likewise Start1092
// belongs to type 1930 and Start1000 to type 1161.
constexpr CatalogueRequest Start10C0{"10 C0"};
// The CAN detection type 119 is in this group. A positive answer to the request repeats its
// identifier as 62 00 01, which fits the two bytes DetectedEngineType checks for 119, the first
// and the third.
constexpr CatalogueRequest Start220001{"22 00 01"};
constexpr CatalogueRequest Start1003{"10 03"};
// 1684 is the one type that asks the PLN adapter another start: 10 03 on the ELM327 link, 10 C0
// on the PLN adapter link.
constexpr CatalogueRequest Start1003Or10C0{"10 03", "10 C0"};
constexpr CatalogueRequest Start22FD01{"22 FD 01"};
// Types 190 to 194 share the CAN identifier 0x7E6 but not the start: 190 takes 22 00 01, 191 and
// 192 take this one, 193 and 194 take 10 03. A neighbouring number is no guide to the request.
constexpr CatalogueRequest Start3E00{"3E 00"};
constexpr CatalogueRequest Start1081{"10 81"};
constexpr CatalogueRequest Start21C18001{"21 C1 80 01"};
constexpr CatalogueRequest Start2185{"21 85"};
constexpr CatalogueRequest Start221101{"22 11 01"};
constexpr CatalogueRequest Start1000{"10 00"};
constexpr CatalogueRequest Start1092{"10 92"};
constexpr CatalogueRequest Start2133{"21 33"};
// Grouped by request and not sorted by type, so a lookup has to scan and cannot stop at the first
// larger number. Neighbours such as {1542, 1542} and {1543, 1543} give the same result as one
// range {1542, 1543} would.
constexpr TypeRange<CatalogueRequest> StartRequests[] = {
    {1524, 1529, Start1090}, {1531, 1539, Start1090}, {1542, 1542, Start1090},
    {1543, 1543, Start1090}, {1550, 1550, Start1090}, {1551, 1551, Start1090},
    {1560, 1566, Start1090}, {1570, 1572, Start1090}, {1580, 1580, Start1090},
    {1583, 1586, Start1090}, {1590, 1599, Start1090}, {2000, 2006, Start1090},
    {2030, 2030, Start1090}, {2040, 2040, Start1090}, {2041, 2041, Start1090},
    {180, 180, Start10C0}, {181, 181, Start10C0}, {1110, 1110, Start10C0}, {1111, 1111, Start10C0},
    {1130, 1133, Start10C0}, {1140, 1142, Start10C0}, {1150, 1150, Start10C0},
    {1151, 1151, Start10C0}, {1160, 1160, Start10C0}, {1190, 1192, Start10C0},
    {1601, 1601, Start10C0}, {1602, 1602, Start10C0}, {1604, 1604, Start10C0},
    {1630, 1630, Start10C0}, {1631, 1631, Start10C0}, {1641, 1644, Start10C0},
    {1650, 1652, Start10C0}, {1660, 1660, Start10C0}, {1662, 1662, Start10C0},
    {1670, 1670, Start10C0}, {1671, 1671, Start10C0}, {1680, 1680, Start10C0},
    {1681, 1681, Start10C0}, {1690, 1690, Start10C0}, {1692, 1692, Start10C0},
    {108, 110, Start220001}, {119, 119, Start220001}, {125, 125, Start220001},
    {143, 143, Start220001}, {190, 190, Start220001}, {205, 205, Start220001},
    {111, 111, Start1003}, {172, 172, Start1003}, {193, 193, Start1003}, {194, 194, Start1003},
    {1682, 1682, Start1003}, {1683, 1683, Start1003},
    {1684, 1684, Start1003Or10C0},
    {163, 163, Start22FD01}, {164, 164, Start22FD01},
    {191, 191, Start3E00}, {192, 192, Start3E00},
    {1632, 1632, Start1081}, {1691, 1691, Start1081},
    {1805, 1805, Start21C18001}, {1806, 1806, Start21C18001},
    {171, 171, Start2185},
    {1101, 1101, Start221101},
    {1161, 1161, Start1000},
    {1930, 1930, Start1092},
    {2200, 2200, Start2133},
};

// Clear-codes requests; every other type (but the user-defined ECU) clears with "14 00 00".
constexpr CatalogueRequest Clear14FF00{"14 FF 00"};
constexpr CatalogueRequest Clear14FFFFFF{"14 FF FF FF"};
constexpr CatalogueRequest Clear148000{"14 80 00"};
// The length is part of the request: 14, 14 10 00 and 14 10 00 00 are three different requests for
// different types, so a trailing 00 is not padding that could be dropped or added.
constexpr CatalogueRequest Clear14{"14"};
constexpr CatalogueRequest Clear14100000{"14 10 00 00"};
constexpr CatalogueRequest Clear141000{"14 10 00"};
// The tables are independent, so a range from one must not be carried over to another unchecked.
// 108 to 111 share one read-codes request, but here 108 and 109 take 14 10 00 00 while 110 and 111
// take 14 FF FF FF.
constexpr TypeRange<CatalogueRequest> ClearCodesRequests[] = {
    {150, 150, Clear14FF00}, {154, 154, Clear14FF00}, {160, 162, Clear14FF00},
    {171, 171, Clear14FF00}, {204, 204, Clear14FF00}, {303, 303, Clear14FF00},
    {320, 320, Clear14FF00}, {330, 330, Clear14FF00}, {1001, 1001, Clear14FF00},
    {1111, 1111, Clear14FF00}, {1130, 1130, Clear14FF00}, {1140, 1140, Clear14FF00},
    {1150, 1151, Clear14FF00}, {1190, 1192, Clear14FF00}, {1202, 1202, Clear14FF00},
    {1203, 1203, Clear14FF00}, {1300, 1300, Clear14FF00}, {1360, 1360, Clear14FF00},
    {1361, 1361, Clear14FF00}, {1407, 1415, Clear14FF00}, {1460, 1460, Clear14FF00},
    {1525, 1525, Clear14FF00}, {1543, 1543, Clear14FF00}, {1591, 1591, Clear14FF00},
    {1601, 1601, Clear14FF00}, {1604, 1604, Clear14FF00}, {1630, 1630, Clear14FF00},
    {1631, 1631, Clear14FF00}, {1690, 1690, Clear14FF00}, {1800, 1804, Clear14FF00},
    {2200, 2202, Clear14FF00}, {2300, 2305, Clear14FF00},
    {110, 110, Clear14FFFFFF}, {111, 111, Clear14FFFFFF}, {125, 125, Clear14FFFFFF},
    {143, 143, Clear14FFFFFF}, {163, 163, Clear14FFFFFF}, {180, 180, Clear14FFFFFF},
    {181, 181, Clear14FFFFFF}, {1131, 1131, Clear14FFFFFF}, {1132, 1132, Clear14FFFFFF},
    {1141, 1141, Clear14FFFFFF}, {1160, 1160, Clear14FFFFFF}, {1602, 1602, Clear14FFFFFF},
    {1641, 1641, Clear14FFFFFF}, {1650, 1650, Clear14FFFFFF}, {1651, 1651, Clear14FFFFFF},
    {1670, 1670, Clear14FFFFFF}, {1671, 1671, Clear14FFFFFF}, {1680, 1680, Clear14FFFFFF},
    {1683, 1683, Clear14FFFFFF}, {1691, 1691, Clear14FFFFFF},
    {120, 124, Clear148000}, {142, 142, Clear148000}, {1370, 1370, Clear148000},
    {1470, 1470, Clear148000},
    {130, 132, Clear14}, {140, 140, Clear14}, {141, 141, Clear14},
    {108, 108, Clear14100000}, {109, 109, Clear14100000},
    {1101, 1101, Clear141000}, {1110, 1110, Clear141000},
};

// Read-codes requests; every other type (but the user-defined ECU) reads with "18 00 FF 00".
constexpr CatalogueRequest Read17FF00{"17 FF 00"};
// The seven requests that begin 19 02 differ in the last byte alone: FF, AF, 8F, 09, 0F, 0B and
// 2B. WellFormed looks at type numbers and not at request text, so a wrong digit here would still
// build.
constexpr CatalogueRequest Read1902FF{"19 02 FF"};
constexpr CatalogueRequest Read19DAFF00{"19 DA FF 00"};
constexpr CatalogueRequest Read1902AF{"19 02 AF"};
constexpr CatalogueRequest Read18008000{"18 00 80 00"};
constexpr CatalogueRequest Read18000000{"18 00 00 00"};
constexpr CatalogueRequest Read19028F{"19 02 8F"};
// A request of its own and not a shortened default: 130, 131, 140 and 330 take these two bytes
// without the FF 00 that DefaultReadCodes adds.
constexpr CatalogueRequest Read1800{"18 00"};
constexpr CatalogueRequest Read190209{"19 02 09"};
constexpr CatalogueRequest ReadA3{"A3"};
constexpr CatalogueRequest Read19020F{"19 02 0F"};
constexpr CatalogueRequest Read17{"17"};
constexpr CatalogueRequest Read2123{"21 23"};
constexpr CatalogueRequest Read138000{"13 80 00"};
constexpr CatalogueRequest Read13FF00{"13 FF 00"};
constexpr CatalogueRequest Read19020B{"19 02 0B"};
constexpr CatalogueRequest Read13{"13"};
constexpr CatalogueRequest Read19022B{"19 02 2B"};
// The ranges of 1093 and 1094 also serve their copies 1293, 1393, 1493 and 1294, 1394, 1494, which
// have none here. A range added for a copy would take precedence over the one it inherits.
constexpr TypeRange<CatalogueRequest> ReadCodesRequests[] = {
    {171, 171, Read17FF00}, {1101, 1101, Read17FF00}, {1110, 1110, Read17FF00},
    {1111, 1111, Read17FF00}, {1130, 1130, Read17FF00}, {1140, 1140, Read17FF00},
    {1142, 1142, Read17FF00}, {1600, 1600, Read17FF00}, {1601, 1601, Read17FF00},
    {1603, 1603, Read17FF00}, {1604, 1604, Read17FF00}, {1630, 1630, Read17FF00},
    {1631, 1631, Read17FF00}, {1643, 1643, Read17FF00}, {1644, 1644, Read17FF00},
    {1690, 1690, Read17FF00}, {1800, 1804, Read17FF00},
    {1132, 1132, Read1902FF}, {1133, 1133, Read1902FF}, {1141, 1141, Read1902FF},
    {1150, 1150, Read1902FF}, {1190, 1192, Read1902FF}, {1632, 1632, Read1902FF},
    {1641, 1641, Read1902FF}, {1650, 1650, Read1902FF}, {1651, 1651, Read1902FF},
    {1670, 1670, Read1902FF}, {1671, 1671, Read1902FF}, {1680, 1680, Read1902FF},
    {1683, 1683, Read1902FF},
    {1093, 1093, Read19DAFF00}, {1094, 1094, Read19DAFF00}, {1202, 1202, Read19DAFF00},
    {1203, 1203, Read19DAFF00},
    {1300, 1300, Read19DAFF00}, {1308, 1308, Read19DAFF00}, {1309, 1309, Read19DAFF00},
    {1706, 1706, Read19DAFF00},
    {125, 125, Read1902AF}, {143, 143, Read1902AF}, {172, 172, Read1902AF}, {180, 180, Read1902AF},
    {181, 181, Read1902AF}, {190, 192, Read1902AF}, {194, 194, Read1902AF},
    {1161, 1161, Read1902AF}, {1602, 1602, Read1902AF}, {1682, 1682, Read1902AF},
    {120, 124, Read18008000}, {1370, 1370, Read18008000}, {1470, 1470, Read18008000},
    {2103, 2103, Read18000000}, {2120, 2120, Read18000000}, {2131, 2131, Read18000000},
    {2141, 2141, Read18000000}, {2151, 2151, Read18000000}, {2161, 2161, Read18000000},
    {2170, 2170, Read18000000},
    {108, 111, Read19028F},
    {130, 130, Read1800}, {131, 131, Read1800}, {140, 140, Read1800}, {330, 330, Read1800},
    {205, 205, Read190209}, {1151, 1151, Read190209},
    {1100, 1100, ReadA3}, {1102, 1102, ReadA3},
    {1131, 1131, Read19020F}, {1160, 1160, Read19020F},
    {132, 132, Read17},
    {141, 141, Read2123},
    {142, 142, Read138000},
    {154, 154, Read13FF00},
    {163, 163, Read19020B},
    {170, 170, Read13},
    {1691, 1691, Read19022B},
};

// The 11-bit CAN request identifier of every CAN type; serves the ELM327 header and the PLN
// adapter's CAN channel set-up.
constexpr TypeRange<std::uint16_t> CanRequestIds[] = {
    {108, 111, 0x7E0}, {119, 119, 0x7E0}, {205, 205, 0x7E0}, {1101, 1101, 0x7E0},
    {1525, 1529, 0x7E0}, {1543, 1543, 0x7E0}, {1580, 1580, 0x7E0}, {1585, 1585, 0x7E0},
    {1586, 1586, 0x7E0}, {1590, 1599, 0x7E0}, {1602, 1602, 0x7E0}, {1900, 1900, 0x7E0},
    {2003, 2006, 0x7E0},
    {180, 180, 0x7E1}, {181, 181, 0x7E1}, {1110, 1110, 0x7E1}, {1111, 1111, 0x7E1},
    {1531, 1539, 0x7E1}, {1631, 1631, 0x7E1}, {1930, 1930, 0x7E1}, {1931, 1931, 0x7E1},
    {2030, 2030, 0x7E1},
    {163, 163, 0x7E3}, {164, 164, 0x7E3},
    {125, 125, 0x7E4},
    {1550, 1550, 0x7E5}, {1551, 1551, 0x7E5},
    {190, 194, 0x7E6},
    {143, 143, 0x7E7}, {1524, 1524, 0x7E7}, {1542, 1542, 0x7E7}, {1583, 1583, 0x7E7},
    {1584, 1584, 0x7E7}, {2000, 2002, 0x7E7}, {2040, 2040, 0x7E7}, {2041, 2041, 0x7E7},
    {1570, 1572, 0x7D1},
    {1560, 1566, 0x7D4},
    {1970, 1970, 0x7B6},
    {1990, 1990, 0x79E},
    {1960, 1960, 0x784},
    {172, 172, 0x752}, {1632, 1632, 0x752},
    {1642, 1642, 0x74D},
    {1150, 1150, 0x748}, {1151, 1151, 0x748}, {1670, 1670, 0x748}, {1671, 1671, 0x748},
    {1130, 1133, 0x745}, {1641, 1641, 0x745}, {1643, 1643, 0x745}, {1644, 1644, 0x745},
    {1160, 1160, 0x744}, {1161, 1161, 0x744}, {1650, 1652, 0x744},
    {1190, 1192, 0x743}, {1680, 1684, 0x743},
    {1140, 1142, 0x742}, {1660, 1660, 0x742}, {1662, 1662, 0x742},
    {1691, 1691, 0x740}, {1692, 1692, 0x740},
    {1805, 1805, 0x6A8}, {1806, 1806, 0x6A8},
};

// KWP2000 target addresses on K-line; every other type answers at 0x10.
constexpr TypeRange<std::uint8_t> KLineAddresses[] = {
    {1690, 1690, 0x01}, {2100, 2100, 0x01}, {2400, 2400, 0x01},
    {154, 154, 0x04}, {1661, 1661, 0x04},
    {1511, 1513, 0x0F}, {1530, 1530, 0x0F}, {1541, 1541, 0x0F},
    {103, 103, 0x11}, {104, 104, 0x11}, {1000, 1000, 0x11}, {1001, 1001, 0x11}, {1090, 1094, 0x11},
    {1200, 1203, 0x11}, {1300, 1309, 0x11},
    {1400, 1400, 0x11}, {1401, 1401, 0x11}, {1404, 1413, 0x11},
    {1500, 1510, 0x11}, {1514, 1523, 0x11}, {1540, 1540, 0x11}, {1581, 1581, 0x11},
    {1582, 1582, 0x11}, {1706, 1706, 0x11}, {2101, 2103, 0x11}, {2300, 2305, 0x11},
    {1402, 1402, 0x17}, {1403, 1403, 0x17}, {1414, 1414, 0x17}, {1415, 1415, 0x17},
    {1555, 1558, 0x18}, {1730, 1730, 0x18},
    {2120, 2120, 0x19},
    {2170, 2170, 0x21},
    {161, 161, 0x22}, {162, 162, 0x22}, {1360, 1360, 0x22}, {1361, 1361, 0x22},
    {1820, 1820, 0x24},
    {1640, 1640, 0x26},
    {160, 160, 0x28}, {320, 320, 0x28}, {1010, 1010, 0x28}, {1210, 1210, 0x28}, {1460, 1460, 0x28},
    {2160, 2160, 0x29}, {2161, 2161, 0x29},
    {171, 171, 0x2C},
    {150, 153, 0x30},
    {142, 142, 0x41},
    {1420, 1420, 0x48}, {1421, 1421, 0x48},
    {1370, 1370, 0x59}, {1470, 1470, 0x59}, {2150, 2150, 0x59}, {2151, 2151, 0x59},
    {2130, 2130, 0x5A}, {2131, 2131, 0x5A},
    {1430, 1430, 0x60}, {1431, 1431, 0x60},
    {1630, 1630, 0x6E},
    {1600, 1600, 0x7A}, {1601, 1601, 0x7A}, {1603, 1603, 0x7A}, {1604, 1604, 0x7A},
    {2140, 2140, 0x99}, {2141, 2141, 0x99},
    {140, 140, 0xA0}, {141, 141, 0xA0}, {330, 330, 0xA0},
    {170, 170, 0xA5},
    {120, 124, 0xB1},
    {130, 132, 0xC0},
};
// clang-format on

// Compile-time checks of the converted tables: the catalogue strictly increasing (one entry per
// type, binary search valid), every range well formed and no type in two ranges of one table,
// so the order of the ranges decides nothing. Every number a range takes in is a catalogue type,
// so that a type added later inside or next to a range takes nothing of it by its number; a
// copy copies a type that is itself no copy.
constexpr bool StrictlyIncreasing(std::span<const EcuEntry> entries) {
  // Starts at the second entry so that i - 1 stays in range; a table of no entries or one passes
  // without a comparison.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // Equality fails as well as a smaller number, which is what rules out two lines for one type.
    if (entries[i - 1].type >= entries[i].type) return false;
  }
  return true;
}

// The compile-time counterpart of FindEcu. It scans instead of searching, so its answer does not
// depend on the order of the table, and the checks built on it hold independently of
// StrictlyIncreasing.
constexpr const EcuEntry* CatalogueEntry(std::int32_t ecuType) {
  for (const EcuEntry& entry : EcuEntries) {
    if (entry.type == ecuType) return &entry;
  }
  // A gap in the numbering ends here, for example 113, which lies between the listed 112 and 117.
  return nullptr;
}

// Compares the ranges pair by pair. The work grows with the square of their number, but its uses
// here are in static_asserts, so it costs build time and nothing at run time.
template <typename Value>
constexpr bool DisjointRanges(std::span<const TypeRange<Value>> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // A range with its ends swapped would match no type in OwnLine and its settings would silently
    // fall to the default, so it is refused here.
    if (ranges[i].first > ranges[i].last) return false;
    // Beginning after i takes each pair once and keeps a range from being compared with itself,
    // which would count as an overlap.
    for (std::size_t j = i + 1; j < ranges.size(); ++j) {
      // Two closed ranges overlap when each begins no later than the other ends. {108, 111} and
      // {110, 110} do, as 108 <= 110 and 110 <= 111; {108, 110} and {111, 111} do not, as 111 <=
      // 110 is false.
      if (ranges[i].first <= ranges[j].last && ranges[j].first <= ranges[i].last) return false;
    }
  }
  return true;
}

// Walks through the numbers of each range and looks each one up. A range {1500, 1599}, for
// instance, would fail at 1544, which has no catalogue line, so wide ranges have to be split at
// the gaps.
template <typename Value>
constexpr bool RangesTakeInOnlyCatalogueTypes(std::span<const TypeRange<Value>> ranges) {
  for (const TypeRange<Value>& range : ranges) {
    // The last number is included, as in OwnLine. A range with swapped ends runs through no number
    // at all and would pass here; DisjointRanges is what refuses it.
    for (std::int32_t type = range.first; type <= range.last; ++type) {
      if (CatalogueEntry(type) == nullptr) return false;
    }
  }
  return true;
}

// Keeps the one-step lookup of FindInRanges sufficient: the copied type exists and holds its
// settings itself. A type that named itself would fail too, since its source would then be a copy.
constexpr bool CopiesCopyTypesThatAreNoCopies() {
  for (const EcuEntry& entry : EcuEntries) {
    // Zero is the mark for no copy, not a type to look up; without this skip the first ordinary
    // line would fail the check.
    if (entry.copies.type == 0) continue;
    const EcuEntry* source = CatalogueEntry(entry.copies.type);
    // With an unknown source, the inherited settings would fall to the defaults. With a source
    // that is a copy, FindInRanges would stop at the middle type and miss the lines of the type
    // behind it.
    if (source == nullptr || source->copies.type != 0) return false;
  }
  return true;
}

// The two conditions asked of each range table. A new per-type table that FindInRanges is to read
// needs its own static_assert with this function.
template <typename Value>
constexpr bool WellFormed(std::span<const TypeRange<Value>> ranges) {
  // Both parts are needed: the first refuses overlapping and swapped ranges, the second refuses
  // numbers without a catalogue line.
  return DisjointRanges(ranges) && RangesTakeInOnlyCatalogueTypes(ranges);
}

// The binary search in FindEcu relies on this order; with a misplaced line it could miss types
// that are in the table.
static_assert(StrictlyIncreasing(EcuEntries));
// A copy may stand before or after the type it copies, as the check scans the whole table; here
// the copies 1290 to 1494 follow their sources 1090 to 1094.
static_assert(CopiesCopyTypesThatAreNoCopies());
// The value type is written out because the compiler cannot deduce it from an array that still has
// to be converted to a span. The calls to OwnLine and FindInRanges name it for the same reason.
static_assert(WellFormed<CatalogueRequest>(StartRequests));
static_assert(WellFormed<CatalogueRequest>(ClearCodesRequests));
static_assert(WellFormed<CatalogueRequest>(ReadCodesRequests));
// The check covers the type numbers of the ranges and not the can flag of the catalogue. When a
// CAN type is added, its identifier has to be added with it, or GetEcuCanRequestId returns
// nullopt.
static_assert(WellFormed<std::uint16_t>(CanRequestIds));
static_assert(WellFormed<std::uint8_t>(KLineAddresses));

// The PLN adapter starts these types with the K-line's "81".
constexpr CatalogueRequest DefaultStart{"21 01", "81"};
// Used when neither the type nor the type it copies has a range, as for 100 or 102.
// ClearCodesRequestText deals with the user-defined ECU before it gets this far.
constexpr CatalogueRequest DefaultClearCodes{"14 00 00"};
// Stands in the same way for types without a read-codes range, such as 100, and for numbers the
// catalogue does not know, the user-defined ECU excepted.
constexpr CatalogueRequest DefaultReadCodes{"18 00 FF 00"};
// Also what GetEcuKLineAddress returns for a CAN type or an unknown number, so getting this value
// does not show that the type is on K-line.
constexpr std::uint8_t DefaultKLineAddress = 0x10;

// Returns a pointer into the constant table, valid for the life of the program, or null for a
// number without a line. The name, count, bus and copy functions go through it, and each has to
// handle the null.
const EcuEntry* FindEcu(std::int32_t ecuType) {
  // Finds the first entry whose number is not below the one asked for, which need not be the same
  // number.
  const auto* found =
      std::lower_bound(std::begin(EcuEntries), std::end(EcuEntries), ecuType,
                       [](const EcuEntry& e, std::int32_t t) { return e.type < t; });
  // For 113 the search stops at 117, so the number must be compared. For 2401 it stops at the end,
  // where there is no entry to read, so the end test has to come first.
  if (found == std::end(EcuEntries) || found->type != ecuType) return nullptr;
  return found;
}

// The type's own line of a table.
template <typename Value>
std::optional<Value> OwnLine(std::span<const TypeRange<Value>> ranges, std::int32_t ecuType) {
  // A plain scan, since the ranges are grouped by value. They are disjoint, so the first match is
  // the sole one and reordering the table changes no result.
  for (const auto& range : ranges) {
    // Both ends count: 1531 and 1539 match {1531, 1539} just as 1535 does.
    if (range.first <= ecuType && ecuType <= range.last) return range.value;
  }
  // No range means the table says nothing about the type. That is not yet the default: the caller
  // first decides whether a copied type has to be tried.
  return std::nullopt;
}

// The type's line of a table: its own, else, for a copy, the line of the type it copies.
template <typename Value>
std::optional<Value> FindInRanges(std::span<const TypeRange<Value>> ranges, std::int32_t ecuType) {
  // The type's own range comes first, so a copy can differ from its source in one setting and
  // still inherit the others. The test is for a range being found, not for its value being
  // nonzero.
  if (const std::optional<Value> own = OwnLine(ranges, ecuType)) return own;
  // The range tables know nothing of copies, so the catalogue line is needed to learn the source.
  // An unknown number gives null here and ends at nullopt.
  const EcuEntry* entry = FindEcu(ecuType);
  // Read codes for 1293: no range holds 1293, its line says As{1093}, and the range {1093, 1093}
  // gives 19 DA FF 00. The source is read with OwnLine because it cannot be a copy itself.
  if (entry != nullptr && entry->copies.type != 0) return OwnLine(ranges, entry->copies.type);
  // Left without a value so that each caller settles it: the requests and the K-line address have
  // defaults, the CAN identifier has none.
  return std::nullopt;
}

// The request the PLN adapter is sent for a catalogue request.
std::string_view PlnAdapterRequest(const CatalogueRequest& request) {
  // An empty second text stands for the same request on both links. Type 111 gives 10 03 here,
  // type 1684 gives 10 C0, and a type on DefaultStart gives 81.
  return request.plnAdapter.empty() ? request.plain : request.plnAdapter;
}

}  // namespace

// Returns a string of its own, which the caller may keep or change; EcuNameView gives the same
// text without the copy.
std::string GetEcuName(std::int32_t ecuType) {
  const EcuEntry* entry = FindEcu(ecuType);
  // An empty result does not prove the number unknown, as 203 is listed with an empty name.
  // CopiedEcuType does not settle it either; CatalogueStatedColumns does, being empty for unknown
  // numbers alone.
  return entry != nullptr ? std::string(entry->name) : std::string();
}

// The view points at a literal in the table and stays valid for the whole run, so it can be stored
// without a copy of the text.
std::string_view EcuNameView(std::int32_t ecuType) {
  const EcuEntry* entry = FindEcu(ecuType);
  return entry != nullptr ? entry->name : std::string_view();
}

// Reads the type's own line, for a copy too. The count is the catalogue's figure; no data file is
// opened here.
std::int32_t GetEcuParamCount(std::int32_t ecuType) {
  const EcuEntry* entry = FindEcu(ecuType);
  // Zero has two meanings, a number not in the catalogue or an entry without rows such as 117, so
  // it cannot serve as a test for either.
  return entry != nullptr ? entry->paramCount : 0;
}

// An unknown number counts as not CAN. A caller that has to tell it from a K-line type needs
// another lookup.
bool IsCanEcu(std::int32_t ecuType) {
  const EcuEntry* entry = FindEcu(ecuType);
  return entry != nullptr && entry->can;
}

// Gives the source of a copy, 1090 for 1290, and nullopt for 1090 itself. Since a source is no
// copy, one call reaches the end of the chain.
std::optional<std::int32_t> CopiedEcuType(std::int32_t ecuType) {
  const EcuEntry* entry = FindEcu(ecuType);
  // An unknown number and an ordinary type give the same answer, and the internal 0 does not get
  // out as if it were a type.
  if (entry == nullptr || entry->copies.type == 0) return std::nullopt;
  return entry->copies.type;
}

// Lists the settings a type states itself, not those it ends up with: values inherited from a
// copied type and defaults are left out. 1093 gives name, rows, can, kLineAddress and
// readCodesRequest; its copy 1293 gives the first three, though it uses the same address and
// request.
std::vector<std::string_view> CatalogueStatedColumns(std::int32_t ecuType) {
  std::vector<std::string_view> columns;
  // Without this return an unknown number would be credited with the three columns added next,
  // which belong to a catalogue line.
  if (FindEcu(ecuType) == nullptr) return columns;
  // These three are fields of the catalogue line, so a listed type has them even where the name is
  // empty, as for 203, or the count is 0, as for 117.
  columns = {"name", "rows", "can"};
  // OwnLine and not FindInRanges, which would also report what a copy inherits. The condition asks
  // whether a range was found and does not look at the address.
  if (OwnLine<std::uint8_t>(KLineAddresses, ecuType)) columns.push_back("kLineAddress");
  // The columns are added in the order of these tests, and a setting without a range leaves no
  // gap: for 100, which has none, the result ends after can.
  if (OwnLine<std::uint16_t>(CanRequestIds, ecuType)) columns.push_back("canRequestId");
  if (OwnLine<CatalogueRequest>(StartRequests, ecuType)) columns.push_back("startRequest");
  // True also for a type whose range happened to repeat the default request, since the default
  // plays no part in this test.
  if (OwnLine<CatalogueRequest>(ReadCodesRequests, ecuType)) {
    columns.push_back("readCodesRequest");
  }
  if (OwnLine<CatalogueRequest>(ClearCodesRequests, ecuType)) {
    columns.push_back("clearCodesRequest");
  }
  // The vector belongs to the caller; its elements view string literals and stay valid after the
  // return.
  return columns;
}

// Builds a new list on each call, in ascending order because the table is. Copies and the
// detection entries 117 to 119 are included; the user-defined ECU has no line and is not.
std::vector<std::int32_t> CatalogueEcuTypes() {
  std::vector<std::int32_t> types;
  for (const EcuEntry& entry : EcuEntries) types.push_back(entry.type);
  return types;
}

// Returns two texts, the plain request first and the PLN adapter's second: 100 gives 21 01 and 81,
// 111 gives 10 03 twice, 1684 gives 10 03 and 10 C0.
CatalogueStartRequest StartRequestText(std::int32_t ecuType) {
  // There is no exception for the user-defined ECU here, unlike in the two functions below: as a
  // number without a range it gets DefaultStart.
  const CatalogueRequest request =
      FindInRanges<CatalogueRequest>(StartRequests, ecuType).value_or(DefaultStart);
  // The request is a local copy, but the returned views point at the literals behind it and so
  // outlive the function.
  return {request.plain, PlnAdapterRequest(request)};
}

// Tries the type's range, then that of the type it copies, then the default: 108 gives 19 02 8F,
// 1293 gives the 19 DA FF 00 of 1093, and 100 gives 18 00 FF 00.
std::string_view ReadCodesRequestText(std::int32_t ecuType) {
  // Has to come before the lookup: the user-defined ECU has no range and would otherwise be given
  // the default request. The empty text tells the caller that the catalogue has none for it.
  if (ecuType == UserDefinedEcuType) return {};
  // The optional and the request are temporaries, yet the returned view is good, since it refers
  // to a literal and not into them. A number that is merely unknown gets the default here.
  return FindInRanges<CatalogueRequest>(ReadCodesRequests, ecuType)
      .value_or(DefaultReadCodes)
      .plain;
}

// Works like ReadCodesRequestText on its own table: 140 gives 14, 1203 gives 14 FF 00 and 102,
// without a range, gives 14 00 00.
std::string_view ClearCodesRequestText(std::int32_t ecuType) {
  // The same exception as for reading, needed here too because DefaultClearCodes would otherwise
  // be returned for an ECU the catalogue does not describe.
  if (ecuType == UserDefinedEcuType) return {};
  // Returns the plain text for both links. A request that differed on the PLN adapter would need a
  // second result, as StartRequestText has.
  return FindInRanges<CatalogueRequest>(ClearCodesRequests, ecuType)
      .value_or(DefaultClearCodes)
      .plain;
}

// For 1392 no range matches, its source 1092 lies in {1090, 1094}, and the result is 0x11. Type
// 103 has 0x11 as well, the address that tells it from 102 in DetectedEngineType.
std::uint8_t GetEcuKLineAddress(std::int32_t ecuType) {
  // The detection type 117 has no range and so gets 0x10, the address AlternateDetectionAddress
  // returns to at the end of each round.
  return FindInRanges<std::uint8_t>(KLineAddresses, ecuType).value_or(DefaultKLineAddress);
}

// An empty result means the table has no identifier for the type: K-line types such as 100 and
// unknown numbers end there, so the caller has to check before it uses the value.
std::optional<std::uint16_t> GetEcuCanRequestId(std::int32_t ecuType) {
  // No default is put in, unlike for the K-line address, so a type without a range does not pass
  // for one that is reached at a known identifier.
  return FindInRanges<std::uint16_t>(CanRequestIds, ecuType);
}

}  // namespace kovir
