/*
 * Checks the decoders of types 2300 to 2305 against row lists written as text formulas. List
 * builds the expected rows for one type, and the parameterised test turns them into an answer just
 * long enough and has the harness compare each row. The other tests feed hand-made answers through
 * a fresh harness: byte values at the turning points of the formulas, answers that must write no
 * row, and trouble-code lists. In the lists bN is byte N of the answer, counted from the leading
 * 61 as byte 0.
 */
#include "diagnostics/decoders/european/opel.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/european_test_support.h"

namespace kovir::opel_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowListOracle;

// The Simtec engines write their signed byte less 254 and their signed word less 65534.
constexpr testing::SignedNotation OpelSigned{254, 65534};

// The row lists of answer 61 01, as the decoders are reviewed against them. The Multec-F and
// Multec-U lists give only their own rows; the rest they take from the Multec-H list.
constexpr const char* Type2300 = R"(
0 := b10*5/255
1 := b10*0.94/255 + 0.1
2 := b11/10
3 := b13*191/255 - 40
4 := 5 - b13*5/255
5 := b14*5/255
6 := b15*191/255 - 40
7 := (b16 - 127)*90/127 when b16 < 128, else (b16 - 128)*90/127 (form A)
8 := b17*100/255
9 := b19
10-13 := b20*90/255, b21*90/255, b22*90/255, b23*90/255
14 := b24*4.98/255
15 := b25*100/255
16 := b26*263/255
17 := b27*6375/255
18 := b28*21.7/255
19 := b29
20-21 := b30*3188/255, b31*3188/255
22 := b32*1.129/255
23-25 := b33, b34, b35
26 := b38/10
27-28 := b39*100/255, b40*100/255
29 := b50*5/255
30-36 := b41&0x01, b41&0x02, b41&0x04, b41&0x08, b41&0x10, b41&0x20, b41&0x40
37-40 := b42&0x01, b42&0x04, b42&0x08, b42&0x40
41-46 := b43&0x04, b43&0x08, b43&0x10, b43&0x20, b43&0x40, b43&0x80
47-49 := b44&0x01, b44&0x02, b44&0x04
)";
// Rows 0-46 come from the Multec-H list, so only the four bits of byte 44 are written here. The
// masks differ from rows 47-49 of that list, which test bits 0, 1 and 2 of the same byte.
constexpr const char* Type2301 = R"(
47-50 := b44&0x01, b44&0x04, b44&0x10, b44&0x40
)";
// One formula on b18 stands where the Multec-H list has two rows on b13, so the rows after it move
// down by one and row 46 becomes free for the bit of b44.
constexpr const char* Type2302 = R"(
3 := b18*51/255
46 := b44&0x40
)";
constexpr const char* Type2303 = R"(
0 := (b10:b11)*7008/65535
1 := b12/10
2 := b13*5/255
3 := 140 - b13*180/255
4 := b14*5/255
5 := 205 - b14*243/255
6 := b15*96/255 - 24
7-10 := b16*96/255, b17*96/255, b18*96/255, b19*96/255
11 := b20*4.98/255
12 := b21*8160/255
13 := (b22:b23)/256
14-16 := b24, b25, b26
17-18 := sb27, sb28 (form B)
19 := b29*4080/255
20 := b30*4.98/255
21 := b31
22 := b32*100/255
23 := b38
24-26 := b39*100/255, b41*100/255, b43*100/255
27-32 := b34&0x01, b34&0x04, b34&0x08, b34&0x10, b34&0x20, b34&0x80
33-37 := b35&0x01, b35&0x02, b35&0x04, b35&0x10, b35&0x80
38-39 := b36&0x01, b36&0x08
40-42 := b37&0x01, b37&0x02, b37&0x08
)";
constexpr const char* Type2304 = R"(
0 := (b10:b11)*8192/65535
1 := b12/10
2-3 := b13*191/255 - 48, b14*191/255 - 48
4 := b15*96/255 - 24
5-8 := b16*48/255, b17*48/255, b18*48/255, b19*48/255
9 := b21:b22
10 := (b23:b24)*209.8/65535
11-12 := b25, b27
13 := b29*100/255
14-15 := sb31, sb33 (form B)
16 := b35:b36
17 := b37*4.98/255
18 := b38
19-20 := b39*100/255, b40*100/255
21 := b48
22-23 := b49*100/255, b50*100/255
24-29 := b67*5.1/255, b68*5.1/255, b69*5.1/255, b70*5.1/255, b71*5.1/255, b72*5.1/255
30-32 := b41&0x04, b41&0x08, b42&0x04
33-36 := b43&0x10, b43&0x20, b43&0x40, b43&0x80
37-39 := b46&0x04, b46&0x20, b47&0x02
40 := b74&0x01
)";
// The highest byte named is b106, the second choice of sb106 aside from the words, so an answer
// for this list needs 107 bytes. Rows 34-35 keep two mask bits at once: b11 = FF gives 17 for the
// mask 0x11.
constexpr const char* Type2305 = R"(
0 := b34*25.9/255
1 := (b35:b36)/4
2 := b38*3188/255
3 := b39/10
4 := sb40*0.2 (form B)
5 := b41*5/255
6 := b42 - 40
7 := b43*5/255
8 := b44 - 40
9 := b46*5/255
10 := (b47:b48)*2357/65535
11-12 := b51*5/255, b52*5/255
13 := b54*100/255
14-15 := b55*5/255, b56*5/255
16 := b58*100/255
17 := b64*10.36/255
18-19 := b67/10, b68/10
20 := b69/2 - 64
21 := b71*5100/255
22 := (b75:b76)/205
23-26 := b79, b80, b81, b82
27 := sb85*50/127 (form B)
28-29 := b87*5/255, b88*5/255
30 := b97
31 := s(b98:b99)*50/32767 (form B)
32 := s(b104:b105)*50/32767 (form B)
33 := sb106*50/127 (form B)
34-35 := b11&0x11, b11&0x88
36-37 := b22&0x01, b22&0x02
38-41 := b23&0x02, b23&0x04, b23&0x01, b23&0x40
42-45 := b24&0x04, b24&0x20, b24&0x10, b24&0x08
46-47 := b25&0x02, b25&0x04
48-51 := b26&0x10, b26&0x20, b26&0x01, b26&0x02
52 := b27&0x01
53-54 := b28&0x03, b28&0x30
55 := b29&0x07
56-57 := b30&0x01, b30&0xFE
58-62 := b32&0x08, b32&0x10, b32&0x07, b32&0x40, b32&0x80
63 := b10&0x02
64-69 := b11&0x01, b11&0x08, b11&0x10, b11&0x20, b11&0x40, b11&0x80
)";

// Rows [first, last] of the Multec-H list, placed from row `to`.
void TakeMultecRows(std::map<int, std::string>& rows, int first, int last, int to) {
  const RowListOracle multec(Type2300, OpelSigned);
  // The shift is to - first: with first 5 and to 4, list row 5 lands on row 4 and row 46 on row
  // 45. A row already present at the target is overwritten, and at() throws if the Multec-H list
  // lacks the row asked for.
  for (int row = first; row <= last; ++row) rows[to + row - first] = multec.Rows().at(row);
}

// Gives the complete expected list for a type. Types 2301 and 2302 are put together from their own
// rows and the Multec-H rows; a type without a case of its own gets the 2305 list.
RowListOracle List(std::int32_t type) {
  switch (type) {
    case 2301: {
      auto rows = RowListOracle(Type2301, OpelSigned).Rows();
      TakeMultecRows(rows, 0, 46, 0);
      return RowListOracle(rows, OpelSigned);
    }
    case 2302: {
      auto rows = RowListOracle(Type2302, OpelSigned).Rows();
      // Multec-H rows 3 and 4 are left out. Rows 0-2 keep their numbers, rows 5-46 become 4-45,
      // and rows 3 and 46 stay as the type's own list gave them.
      TakeMultecRows(rows, 0, 2, 0);
      TakeMultecRows(rows, 5, 46, 4);
      return RowListOracle(rows, OpelSigned);
    }
    case 2300:
      return RowListOracle(Type2300, OpelSigned);
    case 2303:
      return RowListOracle(Type2303, OpelSigned);
    case 2304:
      return RowListOracle(Type2304, OpelSigned);
    default:
      return RowListOracle(Type2305, OpelSigned);
  }
}

class OpelEngineRows : public ::testing::TestWithParam<std::int32_t> {};

// Answer 61 01 writes exactly the rows of the type's list, with the list's values, and reads no
// byte past the answer.
TEST_P(OpelEngineRows, Answer01WritesItsListedRows) {
  const RowListOracle list = List(GetParam());
  std::size_t length = 0;
  // Since k only rises, the last match leaves the highest byte index plus one: b50 in the 2300
  // list gives 51. The check on the next character keeps b1 from matching inside b10.
  for (int k = 0; k < 256; ++k) {
    // The answer is long enough for the last byte any row reads.
    for (const auto& [row, expression] : list.Rows()) {
      const std::string name = "b" + std::to_string(k);
      const auto at = expression.find(name);
      if (at != std::string::npos &&
          (at + name.size() == expression.size() || !std::isdigit(expression[at + name.size()]))) {
        length = static_cast<std::size_t>(k) + 1;
      }
    }
  }
  testing::ExpectRowsAsListed(GetParam(), {0x61, 0x01}, length, list);
}

INSTANTIATE_TEST_SUITE_P(Lists, OpelEngineRows,
                         ::testing::Values(2300, 2301, 2302, 2303, 2304, 2305),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           // The suffix uses letters and digits only, as GoogleTest requires of
                           // parameter names, and differs for each type.
                           return "Type" + std::to_string(info.param);
                         });

// Starts a positive answer of the given total length, header included. Cases then set single bytes
// by the same index the row lists use.
PayloadBuilder Answer01(std::size_t length) {
  PayloadBuilder answer({0x61, 0x01});
  answer.Length(length);
  return answer;
}

// Fixes the results where a formula changes branch or sign. In row 7 of 2300 both 7F and 80 give
// 0, because each half subtracts its own centre. For signed bytes 80 is 128 - 254 = -126, FE is 0
// and FF is 1; the word 8000 is 32768 - 65534 = -32766.
TEST(OpelEngines, EdgeValues) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  const std::vector<Case> cases = {
      {"2300 row 7 of 7F", 2300, Answer01(51).Set(16, 0x7F), 7, 0.0f},
      {"2300 row 7 of 80", 2300, Answer01(51).Set(16, 0x80), 7, 0.0f},
      {"2300 row 7 of 00", 2300, Answer01(51).Set(16, 0x00), 7, -90.0f},
      {"2300 row 7 of FF", 2300, Answer01(51).Set(16, 0xFF), 7, 90.0f},
      {"2300 row 3 of b13 = 00", 2300, Answer01(51).Set(13, 0x00), 3, -40.0f},
      {"2300 row 4 of b13 = 00", 2300, Answer01(51).Set(13, 0x00), 4, 5.0f},
      {"2300 row 3 of b13 = FF", 2300, Answer01(51).Set(13, 0xFF), 3, 151.0f},
      {"2300 row 4 of b13 = FF", 2300, Answer01(51).Set(13, 0xFF), 4, 0.0f},
      {"2302 row 6 of 00", 2302, Answer01(51).Set(16, 0x00), 6, -90.0f},
      {"2303 row 17 of 7F", 2303, Answer01(44).Set(27, 0x7F), 17, 127.0f},
      {"2303 row 17 of 80", 2303, Answer01(44).Set(27, 0x80), 17, -126.0f},
      {"2303 row 17 of FE", 2303, Answer01(44).Set(27, 0xFE), 17, 0.0f},
      {"2303 row 17 of FF", 2303, Answer01(44).Set(27, 0xFF), 17, 1.0f},
      {"2305 row 4 of 80", 2305, Answer01(107).Set(40, 0x80), 4, -25.2f},
      {"2305 row 4 of FF", 2305, Answer01(107).Set(40, 0xFF), 4, 0.2f},
      {"2305 row 31 of 7FFF", 2305, Answer01(107).Set(98, 0x7F).Set(99, 0xFF), 31, 50.0f},
      {"2305 row 31 of 8000", 2305, Answer01(107).Set(98, 0x80), 31,
       static_cast<float>(-32766 * 50 / 32767.0L)},
      {"2305 row 31 of FFFF", 2305, Answer01(107).Set(98, 0xFF).Set(99, 0xFF), 31,
       static_cast<float>(50 / 32767.0L)},
      {"2305 row 34 of b11 = FF", 2305, Answer01(107).Set(11, 0xFF), 34, 17.0f},
      {"2305 row 57 of b30 = FF", 2305, Answer01(107).Set(30, 0xFF), 57, 254.0f},
      {"2305 row 20 of b69 = 01", 2305, Answer01(107).Set(69, 0x01), 20, -63.5f},
      {"2302 row 46", 2302, Answer01(51).Set(44, 0x40).Set(43, 0x80), 46, 64.0f},
      {"2300 row 46", 2300, Answer01(51).Set(44, 0x40).Set(43, 0x80), 46, 128.0f},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps a row written by an earlier case from satisfying this one.
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    // The comparison allows one unit in the last place, as scaled values such as 50/32767 have no
    // exact float form.
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value) << c.name;
  }
}

// The 61 02 answer is 120 bytes long, more than any list needs, so a silent decoder cannot be
// explained by a short answer. The second input is a negative response to request 21. Both go to
// one harness, so a row written by either fails the test.
TEST(OpelEngines, OtherLocalIdentifiersWriteNothing) {
  for (std::int32_t type : {2300, 2301, 2302, 2303, 2304, 2305}) {
    DecoderHarness harness;
    PayloadBuilder answer({0x61, 0x02});
    answer.Length(120);
    harness.Decode(type, answer.Build());
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

// Answer 58 without the empty-list line: an empty list empties the shown list.
TEST(OpelEngines, Answer58ListsCodesAndAnEmptyListEmptiesTheShownList) {
  for (std::int32_t type : {2300, 2301, 2302, 2303, 2304, 2305}) {
    DecoderHarness harness;
    harness.dtcTexts = {"0130 Датчик", "0130 Цепь"};
    // One code, 0130, has two texts, and both must be shown in their given order. The second
    // answer goes to the same harness, because only a list already on display can prove that 58 00
    // clears it.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x30, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"A : 0130 Датчик", "A : 0130 Цепь"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.stagingCodes.empty()) << type;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

// A type number that is not registered would make the lookup return null, so this catches an entry
// dropped from the registry.
TEST(OpelEngines, EveryTypeReachesItsDecoder) {
  for (std::int32_t type : {2300, 2301, 2302, 2303, 2304, 2305}) EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
}

}  // namespace
}  // namespace kovir::opel_test
