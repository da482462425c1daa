/*
 * Checks the decoders of the Korean chassis units row by row against values worked out here, apart
 * from the decoders. Most tests describe a group of ECU types as a table and hand it to
 * CheckFamily, which feeds six byte patterns under every answer identifier and compares both the
 * values and the exact set of rows written. Cases with literal bytes and results follow, so that a
 * mistake shared by a table and its decoder still shows. The last tests cover answers that must
 * write no row: foreign identifiers and services, trouble code lists, identification and refusals.
 * A harness keeps what it has decoded, so a check that needs untouched rows starts with a new one.
 */
#include "diagnostics/decoders/korean/korean_chassis.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::korean_chassis_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowCase;

// The value a row holds until a decoder writes it. Tests expect it where an answer must leave a
// row alone, and since they compare it with EXPECT_EQ it has to equal itself, which NaN would not.
constexpr float Untouched = DecoderHarness::Untouched;
// Must stay outside the row numbers, as 0 is a real row. Code that indexes by a row or adds to it
// has to test for this value first.
constexpr int No = -1;
// Counts the service and identifier bytes too. The highest byte the tables read is 45, so an
// answer of this length carries the bytes of every line; a new line that reads past 63 needs a
// larger length.
constexpr std::size_t AnswerLength = 64;

// The data bytes of one answer and the notation of the decoder tables over them, computed here
// on their own (in extended precision, left to right) to check the decoders against.
struct Bytes {
  // Indexed by position in the whole payload, so the data starts at p[2]; p[0] and p[1] stay 0
  // here because AnswerOf writes the service and identifier itself.
  std::array<std::uint8_t, AnswerLength> p{};
  // Set by CheckFamily from the member's column before the values are computed. Only W looks at
  // it; LE and BE have a fixed order.
  bool lowFirst = false;  // the member's W(k)

  // Returning long double keeps the tables' formulas out of integer division: b(k) * 100 / 255 for
  // a byte of 1 gives 0.392..., not 0.
  long double b(int k) const { return p[k]; }
  // Stays an int so that a line can shift the result down; without a shift the bit keeps its
  // weight, so mask 0x40 gives 0 or 64.
  int bits(int k, int mask) const { return p[k] & mask; }
  // Bytes 0C 80 give 12 + 256 * 128 = 32780.
  long double LE(int k) const { return p[k] + 256.0L * p[k + 1]; }
  // Bytes 0C 80 give 256 * 12 + 128 = 3200.
  long double BE(int k) const { return 256.0L * p[k] + p[k + 1]; }
  // Lets one line serve members that place the same word at the same byte but in opposite orders.
  long double W(int k) const { return lowFirst ? LE(k) : BE(k); }
  // Takes off 255, not the 256 of two's complement, so the range is -127 to 127: 0x80 gives -127,
  // 0xFF gives 0 and 0x7F gives 127. The acceptance cases for byte 4 of 1560 and 1566 pin this
  // down.
  long double s8b(int k) const { return p[k] >= 128 ? p[k] - 255.0L : p[k]; }
  // Two's complement of a word already put together by LE or BE: 65535 gives -1 and 32768 gives
  // -32768.
  static long double s16(long double w) { return w >= 32768 ? w - 65536 : w; }
};

// A row's value; nothing when the answer leaves the row as it was.
using Value = std::function<std::optional<long double>(const Bytes&)>;

// The values most lines share: b[k], b[k] & mask (unshifted) and b[k] * 100 / 255.
Value Byte(int k) {
  // The lambda holds its own copy of k, since it is called long after this function has returned.
  return [k](const Bytes& p) { return p.b(k); };
}
// The bits keep their place in the byte, so a single-bit flag reads 0 or its mask: Flag(29, 0x80)
// gives 0 or 128, never 1. Lines that want a field counted from 0 shift it themselves.
Value Flag(int k, int mask) {
  return [k, mask](const Bytes& p) { return p.bits(k, mask); };
}
Value Percent(int k) {
  // Full scale is 255, so 0xFF gives exactly 100 and 0x00 gives 0.
  return [k](const Bytes& p) { return p.b(k) * 100 / 255; };
}

// One line of a decoder table: the answer's identifier, the row of each member (No: the member
// has no such row) and the value.
template <std::size_t N>
struct Line {
  // A line applies to this identifier only; CheckFamily passes over it for the other 255.
  std::uint8_t id;
  // Indexed by member, in the same order as Family::types and Family::lowFirst, so a column must
  // keep its place in all three.
  std::array<int, N> rows;
  // Called once for each type, pattern and matching answer. An empty result means the decoder must
  // leave the row alone, and the row is then left out of the expected set.
  Value value;
};

// A family of decoders written as one table: each member is one column, served to the ECU types
// it lists.
template <std::size_t N>
struct Family {
  // The first byte of each answer built for the family. It is the same for all members, so the
  // check never tries a member with another service; AnswersWriteTheirRowsOnly does that.
  std::uint8_t service;
  // The types in one column share its rows and formulas, and each of them goes through the whole
  // check by itself.
  std::array<std::vector<std::int32_t>, N> types;
  // Matters only to lines that use W. In a table written with LE and BE alone the entry has no
  // effect on the expected values.
  std::array<bool, N> lowFirst;
  // The order is free, because CheckFamily goes through all lines for every answer. Several lines
  // may read the same byte for different rows.
  std::vector<Line<N>> lines;
};

// The 2-bit fields of b[k] from the lowest up, one line per field from the members' first rows.
template <std::size_t N>
void AddFields(std::vector<Line<N>>& lines, std::uint8_t id, std::array<int, N> first, int k,
               int count) {
  // Field i takes bits 2i and 2i + 1, shifted down to 0..3. For 0xE4, which is 11 10 01 00, the
  // rows from the first up get 0, 1, 2 and 3. A byte holds four fields, so count is at most 4;
  // with 3 the top two bits are left to another line.
  for (int i = 0; i < count; ++i) {
    std::array<int, N> rows = first;
    for (int& row : rows) {
      // Without this test a member that lacks the fields would get No + 1 = 0 for the second one,
      // a claim on its real row 0.
      if (row != No) row += i;
    }
    // Both k and i are captured by value; the lambda runs after the loop has ended, when a
    // reference to i would be dead.
    lines.push_back(
        {id, rows, [k, i](const Bytes& p) { return p.bits(k, 0x03 << (2 * i)) >> (2 * i); }});
  }
}

// Answer payloads: two spreads of values, one bit per byte (every one-hot map entry) and one bit
// clear per byte, high bytes (negative signed forms) and every bit set (a wrong mask shows).
constexpr std::size_t OneHotPattern = 1;
std::array<Bytes, 6> Patterns() {
  // No braces are needed for zeroed data: Bytes gives its members default values, so p[0] and p[1]
  // are 0 although the loop starts at 2.
  std::array<Bytes, 6> patterns;
  for (std::size_t k = 2; k < AnswerLength; ++k) {
    // The odd factor gives each byte of the answer a different value, so a decoder that reads a
    // neighbouring byte gets another number. The cast keeps the low 8 bits; byte 2 gets 85.
    patterns[0].p[k] = static_cast<std::uint8_t>(k * 37 + 11);
    // The bit depends on the position: byte 20 gets 0x10 and byte 21 gets 0x20. Both have an entry
    // in the maps of type 1530, so its rows 10 and 11 are written under this pattern.
    patterns[OneHotPattern].p[k] = static_cast<std::uint8_t>(1u << (k % 8));
    // The subtraction wraps below zero from byte 20 on, which is well defined for an unsigned
    // type; the cast then leaves 251 for byte 20.
    patterns[2].p[k] = static_cast<std::uint8_t>(255 - k * 13);
    patterns[3].p[k] = 0xFF;
    // The clear bit is three places further on than the set bit of the one-hot pattern; byte 5
    // gets 0xFE. The cast drops the upper ones that the inversion sets in the wider integer.
    patterns[4].p[k] = static_cast<std::uint8_t>(~(1u << ((k + 3) % 8)));
    patterns[5].p[k] = static_cast<std::uint8_t>(k * 73 + 5);
  }
  return patterns;
}

// Turns a pattern into an answer that carries all its data bytes, so in CheckFamily no row can
// stay unwritten because its byte is absent.
testing::BuiltAnswer AnswerOf(std::uint8_t service, std::uint8_t id, const Bytes& bytes) {
  PayloadBuilder answer({service, id});
  for (std::size_t k = 2; k < AnswerLength; ++k) answer.Set(k, bytes.p[k]);
  return answer.Build();
}

// Every line of the family against every member's decoder: each answer writes exactly the rows
// its lines give, with the lines' values; together the answers write every row 0..last once.
template <std::size_t N>
void CheckFamily(const Family<N>& family, const std::array<int, N>& lastRows) {
  // The members are checked one after another, each with its own column of rows, types and byte
  // order.
  for (std::size_t member = 0; member < N; ++member) {
    // Counts, for one type, how many answers wrote each row under the one-hot pattern. It covers
    // the whole parameter table, so rows beyond the member's last one are looked at too.
    std::vector<int> timesWritten(ParamTableSize, 0);
    for (std::int32_t type : family.types[member]) {
      const auto patterns = Patterns();
      for (std::size_t pattern = 0; pattern < patterns.size(); ++pattern) {
        Bytes bytes = patterns[pattern];
        // Has to come before any line's value is computed, as W depends on it; the patterns
        // themselves leave it false.
        bytes.lowFirst = family.lowFirst[member];
        // Identifiers without a line are sent as well, and for them the expected set stays empty.
        // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would
        // not end.
        for (int id = 0; id <= 0xFF; ++id) {
          // A new harness for each answer, so a row written by an earlier one cannot hide that
          // this one failed to write it.
          DecoderHarness harness;
          harness.Decode(type, AnswerOf(family.service, static_cast<std::uint8_t>(id), bytes));
          std::set<std::size_t> expected;
          for (const Line<N>& line : family.lines) {
            const int row = line.rows[member];
            // Must precede the lookup of the row: No is negative and would be used as a row number
            // below.
            if (line.id != id || row == No) continue;
            const auto value = line.value(bytes);
            if (value) expected.insert(static_cast<std::size_t>(row));
            // The expected value is computed in long double and rounded to float once, then
            // compared exactly. A decoder that rounds an intermediate result may differ in the
            // last bit and fail here.
            EXPECT_EQ(harness.Row(row), value ? static_cast<float>(*value) : Untouched)
                << "type " << type << ", answer " << std::hex << id << std::dec << ", row " << row;
          }
          // The loop above looks only at rows that have a line; comparing the whole set also
          // catches a decoder that writes a row no line gives for this answer.
          EXPECT_EQ(harness.WrittenRows(), expected) << "type " << type << ", answer " << std::hex
                                                     << id;
          EXPECT_TRUE(harness.ReceivedRows().empty()) << type;
          // Counting under one pattern keeps the right total at 1 per row. Other patterns could
          // not serve for type 1530: 0xFF, for one, is in neither of its maps.
          if (pattern == OneHotPattern) {  // the one-hot pattern writes every row
            for (std::size_t row : harness.WrittenRows()) ++timesWritten[row];
          }
        }
      }
      for (std::size_t row = 0; row < ParamTableSize; ++row) {
        // Finds faults in the table itself: a row that no line covers counts 0, a row given to two
        // different answers counts 2, and any count above the member's last row is an error.
        EXPECT_EQ(timesWritten[row], static_cast<int>(row) <= lastRows[member] ? 1 : 0)
            << "type " << type << " row " << row;
      }
      // The counter is shared by the types of one member. Left as it is, 1537 would start with the
      // counts of 1533 and every row would reach 2.
      std::fill(timesWritten.begin(), timesWritten.end(), 0);
    }
  }
}

// ------------------------------------------------------------------------------------------------
// CAN automatic gearboxes.

TEST(KoreanGearboxes, LayoutAEveryRowOfEveryMember) {
  using L = Line<3>;
  // Works out to 5 per step, so 0xFF gives 1275. The table below has three columns, the last one
  // shared by 1533 and 1537. Some bytes feed two rows: in that last column byte 24 gives row 12
  // from bit 0x10 and row 13 whole, and for 1531 byte 29 = 0xFF gives 127 in row 13 and 128 in row
  // 14.
  const auto x1275 = [](int k) { return [k](const Bytes& p) { return p.b(k) * 1275 / 255; }; };
  CheckFamily<3>(
      {0x61,
       {{{1531}, {1534}, {1533, 1537}}},
       {true, true, true},
       {
           L{0xA0, {0, 0, 0}, [](const Bytes& p) { return p.W(6) / 4; }},
           L{0xA0, {1, 1, 1}, [](const Bytes& p) { return p.b(8); }},
           L{0xA0, {2, 2, 2}, Percent(9)},
           L{0xA0, {No, No, 3}, Percent(10)},
           L{0xA0, {3, 3, 4}, [](const Bytes& p) { return p.W(11) / 4; }},
           L{0xA0, {4, 4, 5}, [](const Bytes& p) { return p.W(13) / 4; }},
           L{0xA0, {5, 5, 6}, [](const Bytes& p) { return p.b(15) - 41; }},
           L{0xA0, {6, 6, 7}, [](const Bytes& p) { return p.W(16) / 1000; }},
           L{0xA0, {7, 7, 8}, [](const Bytes& p) { return p.W(18) / 4 - 513; }},
           L{0xA0, {8, 8, No}, [](const Bytes& p) { return p.b(20) * 18.8L / 255; }},
           L{0xA0, {No, 9, 9}, Percent(21)},
           L{0xA0, {9, 10, No}, Flag(22, 0x0F)},
           L{0xA0, {No, No, 10}, Flag(22, 0x1F)},
           L{0xA0, {10, 11, 11}, Flag(23, 0x0F)},
           L{0xA0, {11, 12, No}, Flag(24, 0x0F)},
           L{0xA0, {12, No, 12}, Flag(24, 0x10)},
           L{0xA0, {No, 13, No}, [](const Bytes& p) { return p.bits(25, 0xC0) >> 6; }},
           L{0xA0, {No, 14, No}, Flag(26, 0x03)},
           L{0xA0, {13, 15, No}, Flag(29, 0x7F)},
           L{0xA0, {No, No, 13}, [](const Bytes& p) { return p.b(24); }},
           L{0xA0, {No, No, 14}, Flag(26, 0x01)},
           L{0xA0, {No, No, 15}, Flag(27, 0x10)},
           L{0xA0, {No, No, 16}, Flag(27, 0x04)},
           L{0xA0, {No, No, 17}, Flag(27, 0x01)},
           L{0xA0, {14, 16, 18}, Flag(29, 0x80)},
           L{0xA1, {15, 17, No}, Flag(6, 0x20)},
           L{0xA1, {16, 18, No}, Percent(13)},
           L{0xA1, {17, No, No}, Percent(14)},
           L{0xA1, {No, 19, No}, [](const Bytes& p) { return p.b(14) * 10 / 255; }},
           L{0xA1, {18, 20, No}, Percent(15)},
           L{0xA1, {No, No, 19}, [](const Bytes& p) { return p.b(10); }},
           L{0xA1, {No, No, 20}, [](const Bytes& p) { return p.b(11); }},
           L{0xA1, {No, No, 21}, x1275(18)},
           L{0xA1, {No, No, 22}, x1275(19)},
           L{0xA1, {No, No, 23}, x1275(20)},
           L{0xA1, {No, No, 24}, x1275(21)},
           L{0xA1, {19, 21, 25}, x1275(34)},
           L{0xA1, {20, 22, No}, Percent(43)},
           L{0xA1, {No, No, 26}, x1275(44)},
       }},
      {20, 22, 26});
}

// The two types share one column, so they must decode alike. Apart from row 21, which answer A1
// brings, all rows come from A0. The lines use LE directly, so the byte order flag plays no part
// here.
TEST(KoreanGearboxes, LayoutBEveryRow) {
  using L = Line<1>;
  CheckFamily<1>({0x61,
                  {{{1532, 2030}}},
                  {true},
                  {
                      L{0xA0, {0}, [](const Bytes& p) { return p.LE(6) / 4; }},
                      L{0xA0, {1}, [](const Bytes& p) { return p.b(8); }},
                      L{0xA0, {2}, Percent(9)},
                      L{0xA0, {3}, [](const Bytes& p) { return p.LE(10) / 4; }},
                      L{0xA0, {4}, [](const Bytes& p) { return p.LE(12) / 4; }},
                      L{0xA0, {5}, Percent(15)},
                      L{0xA0, {6}, [](const Bytes& p) { return p.LE(16) / 4 - 513; }},
                      L{0xA0, {7}, Percent(22)},
                      L{0xA0, {8}, Percent(23)},
                      L{0xA0, {9}, Flag(28, 0x01)},
                      L{0xA0, {10}, Flag(29, 0x01)},
                      L{0xA0, {11}, Flag(30, 0x01)},
                      L{0xA0, {12}, [](const Bytes& p) { return p.b(35) - 41; }},
                      L{0xA0, {13}, [](const Bytes& p) { return p.LE(36) / 1000; }},
                      L{0xA0, {14}, Flag(39, 0x0F)},
                      L{0xA0, {15}, Flag(38, 0x0F)},
                      L{0xA0, {16}, Flag(41, 0x40)},
                      L{0xA0, {17}, Flag(41, 0x10)},
                      L{0xA0, {18}, Flag(41, 0x01)},
                      L{0xA0, {19}, Flag(42, 0x10)},
                      L{0xA0, {20}, Flag(45, 0x08)},
                      L{0xA1, {21}, Percent(9)},
                  }},
                 {21});
}

// The members drift apart from row 7 on: 1535 and 1536 take it from byte 17, 1538 and 1539 from
// byte 22. Only 1539 sends words low byte first, which is why the shared lines use W. Equal row
// numbers need not mean equal contents: row 18 from answer A1 is scaled byte 8 for 1538 but plain
// byte 7 for 1539.
TEST(KoreanGearboxes, LayoutCEveryRowOfEveryMember) {
  using L = Line<4>;
  CheckFamily<4>(
      {0x61,
       {{{1535}, {1536}, {1538}, {1539}}},
       {false, false, false, true},
       {
           L{0xA0, {0, 0, 0, 0}, [](const Bytes& p) { return p.W(6) / 4; }},
           L{0xA0, {1, 1, 1, 1}, Byte(8)},
           L{0xA0, {2, 2, 2, 2}, Percent(9)},
           L{0xA0, {3, 3, 3, 3}, [](const Bytes& p) { return p.W(10) / 4; }},
           L{0xA0, {4, 4, 4, 4}, [](const Bytes& p) { return p.W(12) / 4; }},
           L{0xA0, {5, 5, 5, 5}, Percent(14)},
           L{0xA0, {6, 6, 6, 6}, [](const Bytes& p) { return p.W(15) / 4 - 513; }},
           L{0xA0, {7, 7, No, No}, Percent(17)},
           L{0xA0, {8, 8, No, No}, Percent(18)},
           L{0xA0, {9, 9, No, No}, Percent(19)},
           L{0xA0, {10, 10, No, No}, Percent(20)},
           L{0xA0, {No, 11, No, No}, Percent(21)},
           L{0xA0, {No, No, 7, 7}, Percent(22)},
           L{0xA0, {No, No, 8, 8}, Percent(23)},
           L{0xA0, {No, No, 9, 9}, Percent(24)},
           L{0xA0, {No, No, 10, 10}, Flag(28, 0x01)},
           L{0xA0, {11, 12, 11, No}, Percent(34)},
           L{0xA0, {No, No, No, 11}, Percent(32)},
           L{0xA0, {12, 13, 12, 12}, [](const Bytes& p) { return p.b(35) - 41; }},
           L{0xA0, {No, No, 13, 13}, [](const Bytes& p) { return p.W(36) / 1000; }},
           L{0xA0, {13, 14, 14, 14}, Byte(38)},
           L{0xA0, {14, 15, 15, 15}, Byte(39)},
           L{0xA0, {15, 16, No, No}, Flag(41, 0x03)},
           L{0xA0, {No, No, 16, 16}, Flag(41, 0x01)},
           L{0xA0, {16, 17, 17, 17}, [](const Bytes& p) { return p.bits(42, 0x30) >> 4; }},
           L{0xA0, {17, 18, No, No}, [](const Bytes& p) { return p.bits(44, 0x30) >> 4; }},
           L{0xA0, {18, 19, No, No}, [](const Bytes& p) { return p.bits(44, 0x0C) >> 2; }},
           L{0xA0, {19, 20, No, No}, Flag(44, 0x03)},
           L{0xA1, {20, 21, 18, No}, [](const Bytes& p) { return p.b(8) * 18.8L / 255; }},
           L{0xA1, {21, 22, 19, 18}, Byte(7)},
           L{0xA1, {22, 23, 20, 19}, Percent(9)},
           L{0xA1, {No, No, No, 20}, Flag(11, 0x0F)},
       }},
      {22, 23, 20, 20});
}

// ------------------------------------------------------------------------------------------------
// K-line automatic gearboxes.

// Rows 10 and 11 of 1530: a one-hot byte through its map; nothing for a byte outside it.
std::optional<long double> SelectorPosition(std::uint8_t byte) {
  switch (byte) {
    case 0x01: return 0;
    case 0x02: return 1;
    case 0x04: return 2;
    case 0x08: return 3;
    case 0x10: return 4;
    case 0x20: return 5;
    // This bit and the next give the same position, so the byte cannot be told from the row's
    // value.
    case 0x40: return 9;
    case 0x80: return 9;
    // Reached by 0x00 and by every byte with more than one bit set, such as 0x03. The row then
    // keeps what it had and is not set to a default.
    default: return std::nullopt;
  }
}
std::optional<long double> GearPosition(std::uint8_t byte) {
  // Not the same order as the selector's map: the values fall from 9 to 7 over the first three
  // bits, then go 1, 2, 3 and 6.
  switch (byte) {
    case 0x01: return 9;
    case 0x02: return 8;
    case 0x04: return 7;
    case 0x08: return 1;
    case 0x10: return 2;
    case 0x20: return 3;
    case 0x40: return 6;
    // Unlike the selector's map this one has no entry for 0x80, so that byte also leaves the row
    // as it was.
    default: return std::nullopt;
  }
}

TEST(KoreanGearboxes, Type1530EveryRow) {
  using L = Line<1>;
  // Rows 10 and 11 are the only ones that may stay unwritten although their byte arrived. Row 12
  // is inverted: bit 0x01 set gives 0 and clear gives 1. Row 13 is a plain flag that reads 0 or
  // 16.
  CheckFamily<1>(
      {0x61,
       {{{1530}}},
       {true},
       {
           L{0x41, {0}, [](const Bytes& p) { return p.LE(6) / 4; }},
           L{0x41, {1}, [](const Bytes& p) { return p.b(8); }},
           L{0x41, {2}, Percent(9)},
           L{0x41, {3}, [](const Bytes& p) { return p.LE(10) / 4; }},
           L{0x41, {4}, [](const Bytes& p) { return p.LE(12) / 4; }},
           L{0x41, {5}, Percent(14)},
           L{0x41, {6}, [](const Bytes& p) { return p.LE(15) / 4 - 513; }},
           L{0x41, {7}, Percent(17)},
           L{0x41, {8}, Percent(18)},
           L{0x41, {9}, [](const Bytes& p) { return p.b(19) - 41; }},
           L{0x41, {10}, [](const Bytes& p) { return SelectorPosition(p.p[20]); }},
           L{0x41, {11}, [](const Bytes& p) { return GearPosition(p.p[21]); }},
           L{0x41, {12}, [](const Bytes& p) { return p.bits(22, 0x01) ? 0 : 1; }},
           L{0x41, {13}, [](const Bytes& p) { return p.bits(22, 0x10); }},
       }},
      {13});
}

// CheckFamily tries at most six values per byte, too few for maps of seven or eight entries, so
// all 256 are sent here.
TEST(KoreanGearboxes, Type1530MapsEveryByteOfRows10And11) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    DecoderHarness harness;
    // Both bytes get the same value, yet the rows have to differ by their own maps: 0x02 gives 1
    // in row 10 and 8 in row 11, while 0x80 gives 9 and an untouched row. Setting byte 22 makes
    // the answer reach the last byte this type reads.
    harness.Decode(1530, PayloadBuilder({0x61, 0x41})
                             .Set(20, static_cast<std::uint8_t>(byte))
                             .Set(21, static_cast<std::uint8_t>(byte))
                             .Set(22, 0)
                             .Build());
    const auto selector = SelectorPosition(static_cast<std::uint8_t>(byte));
    const auto gear = GearPosition(static_cast<std::uint8_t>(byte));
    // The harness is new for each byte, so an untouched row here means that the decoder did not
    // write it for this value.
    EXPECT_EQ(harness.Row(10), selector ? static_cast<float>(*selector) : Untouched) << byte;
    EXPECT_EQ(harness.Row(11), gear ? static_cast<float>(*gear) : Untouched) << byte;
  }
}

// One line missing from a member moves all its later rows: only 1555 has byte 21 in row 11, so
// byte 22 is its row 12 and row 11 of the others. 1557 has no rows for bytes 26, 29 and 35 but
// alone reads byte 32, which is why it ends at row 17.
TEST(KoreanGearboxes, Types1555To1558EveryRowOfEveryMember) {
  using L = Line<4>;
  CheckFamily<4>(
      {0x61,
       {{{1555}, {1556}, {1557}, {1558}}},
       {false, false, false, false},
       {
           L{0x01, {0, 0, 0, 0}, [](const Bytes& p) { return p.BE(6) / 4; }},
           L{0x01, {1, 1, 1, 1}, Byte(8)},
           L{0x01, {2, 2, 2, 2}, Percent(9)},
           L{0x01, {3, 3, 3, 3}, [](const Bytes& p) { return p.BE(10) / 4; }},
           L{0x01, {4, 4, 4, 4}, [](const Bytes& p) { return p.BE(12) / 4; }},
           L{0x01, {5, 5, 5, 5}, Percent(14)},
           L{0x01, {6, 6, 6, 6}, [](const Bytes& p) { return p.BE(15) / 4 - 513; }},
           L{0x01, {7, 7, 7, 7}, Percent(17)},
           L{0x01, {8, 8, 8, 8}, Percent(18)},
           L{0x01, {9, 9, 9, 9}, Percent(19)},
           L{0x01, {10, 10, 10, 10}, Percent(20)},
           L{0x01, {11, No, No, No}, Percent(21)},
           L{0x01, {12, 11, 11, 11}, [](const Bytes& p) { return p.b(22) - 41; }},
           L{0x01, {13, 12, 12, 12}, Byte(23)},
           L{0x01, {14, 13, 13, 13}, Byte(24)},
           L{0x01, {15, 14, No, 14}, Flag(26, 0x03)},
           L{0x01, {16, 15, 14, 15}, [](const Bytes& p) { return p.bits(27, 0x30) >> 4; }},
           L{0x01, {17, No, No, No}, Flag(28, 0x03)},
           L{0x01, {18, 16, No, 16}, [](const Bytes& p) { return p.bits(29, 0x30) >> 4; }},
           L{0x01, {19, 17, No, 17}, [](const Bytes& p) { return p.bits(29, 0x0C) >> 2; }},
           L{0x01, {20, 18, No, 18}, Flag(29, 0x03)},
           L{0x01, {21, 19, 15, 19}, [](const Bytes& p) { return p.b(30) * 18.75L / 255; }},
           L{0x01, {No, No, 16, No}, Flag(32, 0x0F)},
           L{0x01, {22, No, 17, 20}, Percent(33)},
           L{0x01, {23, 20, No, 21}, Flag(35, 0x0F)},
       }},
      {23, 20, 17, 21});
}

// ------------------------------------------------------------------------------------------------
// Immobilisers.

TEST(KoreanImmobilisers, EveryRowOfEveryMember) {
  using L = Line<2>;
  // The data starts right after the identifier, at byte 2. Both columns agree on rows 0 to 5, and
  // the second goes on with four more flags. The flags are unshifted, so row 3 reads 0 or 4.
  CheckFamily<2>({0x71,
                  {{{1540, 1541}, {1542, 1543, 2040, 2041}}},
                  {false, false},
                  {
                      L{0x12, {0, 0}, [](const Bytes& p) { return p.b(2); }},
                      L{0x12, {1, 1}, Flag(3, 0x01)},
                      L{0x12, {2, 2}, Flag(3, 0x02)},
                      L{0x12, {3, 3}, Flag(3, 0x04)},
                      L{0x12, {4, 4}, Flag(4, 0x01)},
                      L{0x12, {5, 5}, Flag(4, 0x02)},
                      L{0x12, {No, 6}, Flag(4, 0x04)},
                      L{0x12, {No, 7}, Flag(5, 0x01)},
                      L{0x12, {No, 8}, Flag(5, 0x02)},
                      L{0x12, {No, 9}, Flag(5, 0x04)},
                  }},
                 {5, 9});
}

// ------------------------------------------------------------------------------------------------
// Four-wheel drive.

TEST(Korean4wd, EveryRowOfBothMembers) {
  using L = Line<2>;
  // Scales a low-first word so that FF FF gives 8191.9.
  const auto ratio = [](int k) {
    return [k](const Bytes& p) { return p.LE(k) * 8191.9L / 65535; };
  };
  // Both members number their rows alike up to 12 but pack the bytes differently. Rows 9 to 11 are
  // words at 16, 18 and 20 for 1550 and single bytes 16 to 18 for 1551. Row 12 of 1551 is a
  // high-first word less 601, so 02 59 gives 0 and an empty word gives -601.
  CheckFamily<2>({0x61,
                  {{{1550}, {1551}}},
                  {true, false},
                  {
                      L{0xC0, {0, No}, [](const Bytes& p) { return p.LE(6) / 4; }},
                      L{0xC0, {No, 0}, [](const Bytes& p) { return p.BE(6) / 4; }},
                      L{0xC0, {1, 1}, Byte(8)},
                      L{0xC0, {2, 2}, [](const Bytes& p) { return p.b(9) * 100 / 255; }},
                      L{0xC0, {3, 3}, [](const Bytes& p) { return p.b(10) / 10; }},
                      L{0xC0, {4, 4}, [](const Bytes& p) { return p.b(11) / 10; }},
                      L{0xC0, {5, 5}, [](const Bytes& p) { return p.b(12) * 10; }},
                      L{0xC0, {6, 6}, Byte(13)},
                      L{0xC0, {7, 7}, Byte(14)},
                      L{0xC0, {8, No}, [](const Bytes& p) { return p.bits(15, 0x0F); }},
                      L{0xC0, {No, 8}, Byte(15)},
                      L{0xC0, {9, No}, ratio(16)},
                      L{0xC0, {No, 9}, Byte(16)},
                      L{0xC0, {10, No}, ratio(18)},
                      L{0xC0, {No, 10}, Byte(17)},
                      L{0xC0, {11, No}, ratio(20)},
                      L{0xC0, {No, 11}, Byte(18)},
                      L{0xC0, {12, No}, ratio(22)},
                      L{0xC0, {No, 12}, [](const Bytes& p) { return p.BE(21) - 601; }},
                      L{0xC0, {13, No}, [](const Bytes& p) { return p.bits(24, 0x01); }},
                      L{0xC0, {No, 13}, [](const Bytes& p) { return p.bits(23, 0x01); }},
                      L{0xC0, {No, 14}, [](const Bytes& p) { return p.b(24) * 63.75L / 255; }},
                  }},
                 {13, 14});
}

// ------------------------------------------------------------------------------------------------
// Electric power steering.

TEST(KoreanSteering, LayoutAEveryRowOfEveryMember) {
  using L = Line<4>;
  const auto s8b = [](int k) { return [k](const Bytes& p) { return p.s8b(k); }; };
  // The sign is taken before the division: FF 9C is -100 and gives -10, and 80 00 gives -3276.8.
  const auto tenths = [](int k) {
    return [k](const Bytes& p) { return Bytes::s16(p.BE(k)) / 10; };
  };
  // All fields come from byte 22. Mask 0x40 is used with shift 0, so that row reads 0 or 64, while
  // the 2-bit fields read 0 to 3.
  const auto field = [](int mask, int shift) {
    return [mask, shift](const Bytes& p) { return p.bits(22, mask) >> shift; };
  };
  // The members differ in small ways that are easy to merge by mistake. With word 8 = 00 64, row 4
  // is 100 / 10 = 10 for 1560 and 1566 but 100 * 8192 / 32768 = 25 for 1564 and 1565. Byte 22
  // fills rows 13 to 15 of 1560 in another order than those of 1565 and 1566, and 1564 has no row
  // for mask 0x0C.
  CheckFamily<4>(
      {0x61,
       {{{1560}, {1564}, {1565}, {1566}}},
       {false, false, false, false},
       {
           L{0x01, {0, No, No, No}, [](const Bytes& p) { return p.BE(2) * 255.6L / 65535; }},
           L{0x01, {No, 0, 0, 0}, [](const Bytes& p) { return p.BE(2) * 256 / 65535; }},
           L{0x01, {1, No, No, No}, [](const Bytes& p) { return p.s8b(4) * 13 / 127; }},
           L{0x01, {No, 1, 1, 1}, [](const Bytes& p) { return p.s8b(4) * 12.7L / 127; }},
           L{0x01, {2, 2, 2, 2}, tenths(5)},
           L{0x01, {3, 3, 3, 3}, s8b(7)},
           L{0x01, {4, No, No, 4}, tenths(8)},
           L{0x01, {No, 4, 4, No},
             [](const Bytes& p) { return Bytes::s16(p.BE(8)) * 8192 / 32768; }},
           L{0x01, {5, 5, 5, 5}, s8b(10)},
           L{0x01, {6, 6, 6, 6}, s8b(11)},
           L{0x01, {7, 7, 7, 7}, tenths(12)},
           L{0x01, {8, 8, 8, 8}, Byte(15)},
           L{0x01, {9, 9, 9, 9}, Byte(16)},
           L{0x01, {10, 10, 10, 10}, Byte(17)},
           L{0x01, {11, 11, 11, 11}, [](const Bytes& p) { return p.BE(18) / 100; }},
           L{0x01, {12, 12, 12, 12}, [](const Bytes& p) { return p.BE(20); }},
           L{0x01, {13, No, 15, 15}, field(0x0C, 2)},
           L{0x01, {14, 13, 13, 13}, field(0x30, 4)},
           L{0x01, {15, 14, 14, 14}, field(0x40, 0)},
       }},
      {15, 14, 15, 15});
}

TEST(KoreanSteering, LayoutBEveryRowOfBothMembers) {
  using L = Line<2>;
  // The second argument is the value at full scale: with 24.5 a byte of 0xFF gives 24.5 and 0x00
  // gives 0.
  const auto scaled = [](int k, long double c) {
    return [k, c](const Bytes& p) { return p.b(k) * c / 255; };
  };
  const auto tenths = [](int k) {
    return [k](const Bytes& p) { return Bytes::s16(p.BE(k)) / 10; };
  };
  // Divides by 32768, so 80 00 gives exactly -186.39 while the highest word, 7F FF, stays just
  // below 186.39.
  const auto torque = [](int k) {
    return [k](const Bytes& p) { return Bytes::s16(p.BE(k)) * 186.39L / 32768; };
  };
  // The same bytes land in different rows. For 1561 rows 7 and 8 are single bytes 9 and 10, for
  // 1562 they are words at 9 and 11. So the word at 11 is row 9 of 1561 but row 8 of 1562, and the
  // word at 13 is row 10 of one and row 9 of the other.
  CheckFamily<2>({0x61,
                  {{{1561}, {1562}}},
                  {false, false},
                  {
                      L{0x01, {0, No}, scaled(2, 24.5L)},
                      L{0x01, {No, 0}, scaled(2, 28.5L)},
                      L{0x01, {1, No}, scaled(3, 24.5L)},
                      L{0x01, {No, 1}, scaled(3, 28.5L)},
                      L{0x01, {2, No}, scaled(4, 6.63L)},
                      L{0x01, {No, 2}, scaled(4, 10.03L)},
                      L{0x01, {3, 3}, Byte(5)},
                      L{0x01, {4, 4}, Byte(6)},
                      L{0x01, {5, 5}, [](const Bytes& p) { return p.b(7) * 4; }},
                      L{0x01, {6, 6}, [](const Bytes& p) { return p.b(8) * 4; }},
                      L{0x01, {7, No}, scaled(9, 5.02L)},
                      L{0x01, {No, 7}, tenths(9)},
                      L{0x01, {8, No}, scaled(10, 5.02L)},
                      L{0x01, {No, 8}, tenths(11)},
                      L{0x01, {9, No}, tenths(11)},
                      L{0x01, {No, 9}, torque(13)},
                      L{0x01, {10, No}, torque(13)},
                      L{0x01, {No, 10}, Byte(15)},
                  }},
                 {10, 10});
}

// The only steering type whose rows come from answer A2; with 01 it must write nothing. In row 1
// the offset comes after the scaling: byte 3 gives -8 at 0x00 and 14.1 - 8 = 6.1 at 0xFF.
TEST(KoreanSteering, LayoutCEveryRow) {
  using L = Line<1>;
  CheckFamily<1>({0x61,
                  {{{1563}}},
                  {false},
                  {
                      L{0xA2, {0}, [](const Bytes& p) { return p.b(2) * 30 / 255; }},
                      L{0xA2, {1}, [](const Bytes& p) { return p.b(3) * 14.1L / 255 - 8; }},
                      L{0xA2, {2}, [](const Bytes& p) { return p.b(4) * 67.6L / 255; }},
                      L{0xA2, {3}, [](const Bytes& p) { return p.b(5); }},
                      L{0xA2, {4}, [](const Bytes& p) { return p.b(6) * 20; }},
                      L{0xA2, {5}, [](const Bytes& p) { return p.b(7) * 67.6L / 255; }},
                  }},
                 {5});
}

// ------------------------------------------------------------------------------------------------
// ABS/ESP.

TEST(KoreanAbs, EveryRowOfEveryMember) {
  using L = Line<3>;
  // Divides by 32767, so 7F FF gives exactly c, and 80 00 falls slightly below -c.
  const auto signedScaled = [](int k, long double c) {
    return [k, c](const Bytes& p) { return Bytes::s16(p.BE(k)) * c / 32767; };
  };
  // Kept in a variable, not written inside the call, because AddFields appends the 2-bit fields
  // below. Until they are added the rows have gaps, such as 10 to 12, which CheckFamily would
  // report.
  std::vector<L> lines = {
      L{0x01, {0, No, No}, [](const Bytes& p) { return p.LE(6) / 4; }},
      L{0x01, {No, 0, 0}, [](const Bytes& p) { return p.BE(6) / 4; }},
      L{0x01, {1, 1, 1}, Byte(8)},
      L{0x01, {2, 2, 2}, [](const Bytes& p) { return p.b(9) * 100 / 255; }},
      L{0x01, {3, 3, 3}, Byte(10)},
      L{0x01, {4, 4, 4}, [](const Bytes& p) { return p.b(11) * 16 / 255; }},
      L{0x01, {5, No, No}, [](const Bytes& p) { return p.b(12) * 6 / 255; }},
      L{0x01, {No, 5, 5}, Byte(12)},
      L{0x01, {6, 6, 6}, Byte(13)},
      L{0x01, {7, 7, 7}, Byte(14)},
      L{0x01, {8, 8, 8}, Byte(15)},
      L{0x01, {9, 9, 9}, Byte(16)},
      L{0x01, {13, 13, 13}, [](const Bytes& p) { return p.b(18) * 4 / 255 - 2.99L; }},
      L{0x01, {14, 14, 14}, [](const Bytes& p) { return p.b(19) / 10; }},
      // 1571 and 1572.
      L{0x01, {No, 26, 26}, Flag(23, 0x01)},
      L{0x01, {No, 39, 39}, [](const Bytes& p) { return Bytes::s16(p.BE(27)) / 10; }},
      L{0x01, {No, 42, 42}, signedScaled(30, 131.07L)},
      L{0x01, {No, 43, 43}, [](const Bytes& p) { return Bytes::s16(p.BE(32)) / 5; }},
      L{0x01, {No, 44, 44}, signedScaled(34, 501)},
      L{0x01, {No, 45, 45}, Flag(36, 0x03)},
      L{0x01, {No, 46, 46}, signedScaled(37, 131.1L)},
      L{0x02, {No, 47, No}, Byte(2)},
      L{0x03, {No, 48, No}, [](const Bytes& p) { return p.p[2] == 0xFF ? 1 : 0; }},
      L{0x04, {No, 49, No}, [](const Bytes& p) { return p.p[2] == 0xFF ? 1 : 0; }},
      // 1570.
      L{0x01, {22, No, No}, [](const Bytes& p) { return p.bits(21, 0xC0) >> 6; }},
      L{0x01, {27, No, No}, Flag(23, 0x01)},
      L{0x01, {42, No, No}, [](const Bytes& p) { return p.BE(28) / 20 - 3276.7L; }},
      L{0x01, {43, No, No}, [](const Bytes& p) { return p.BE(30) * 104.2L / 65535 - 4.25L; }},
      L{0x01, {44, No, No}, [](const Bytes& p) { return p.BE(32) * 4096 / 65536 - 129; }},
      L{0x01, {45, No, No}, Byte(34)},
      L{0x01, {46, No, No}, Byte(35)},
      L{0x01, {47, No, No}, Byte(36)},
      L{0x01, {48, No, No}, Byte(37)},
      L{0x01, {49, No, No}, Flag(38, 0x0F)},
      L{0x01, {50, No, No}, [](const Bytes& p) { return p.bits(38, 0x30) >> 4; }},
      L{0x01, {51, No, No}, [](const Bytes& p) { return p.BE(39) - 32767; }},
  };
  // Only the three lower fields of byte 17 have rows, 10 to 12; its top two bits belong to none.
  AddFields<3>(lines, 0x01, {10, 10, 10}, 17, 3);
  AddFields<3>(lines, 0x01, {15, 15, 15}, 20, 4);
  // The top field of byte 21 is a row of 1570 alone, row 22 in the list above. It pushes the
  // following rows of 1570 one place beyond those of 1571 and 1572.
  AddFields<3>(lines, 0x01, {19, 19, 19}, 21, 3);
  // Fills rows 22 to 25, followed by the flag of byte 23 in row 26. For 1570 the same byte fills
  // rows 23 to 26 and the flag is row 27.
  AddFields<3>(lines, 0x01, {No, 22, 22}, 22, 4);
  AddFields<3>(lines, 0x01, {No, 27, 27}, 24, 4);
  AddFields<3>(lines, 0x01, {No, 31, 31}, 25, 4);
  AddFields<3>(lines, 0x01, {No, 35, 35}, 26, 4);
  // 1571 and 1572 read a signed word at bytes 27 and 28 for row 39, so their two fields for rows
  // 40 and 41 come from byte 29.
  AddFields<3>(lines, 0x01, {No, 40, 40}, 29, 2);
  AddFields<3>(lines, 0x01, {23, No, No}, 22, 4);
  AddFields<3>(lines, 0x01, {28, No, No}, 24, 4);
  AddFields<3>(lines, 0x01, {32, No, No}, 25, 4);
  AddFields<3>(lines, 0x01, {36, No, No}, 26, 4);
  // Here 1570 parts from the others: byte 27 holds its two fields for rows 40 and 41, and its next
  // word starts at byte 28.
  AddFields<3>(lines, 0x01, {40, No, No}, 27, 2);
  // 1571 ends three rows after 1572 because answers 02, 03 and 04 each bring it one more row, 47
  // to 49.
  CheckFamily<3>({0x61, {{{1570}, {1571}, {1572}}}, {false, false, false}, lines}, {51, 49, 46});
}

// ------------------------------------------------------------------------------------------------
// Acceptance values: one row after one answer.

class ChassisRows : public ::testing::TestWithParam<RowCase> {};

// Looks at one row only, so a case says nothing about what else the answer wrote. A case whose
// value is Untouched checks that the row was left alone.
TEST_P(ChassisRows, Value) {
  const RowCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_EQ(harness.Row(c.row), c.value) << "row " << c.row;
}

// An answer that carries every byte its block reads.
PayloadBuilder Answer61(std::uint8_t id) { return PayloadBuilder({0x61, id}).Length(AnswerLength); }
// Bytes that a case does not set count as 0, and several cases rely on it: 1551 expects -601 in
// row 12 from an answer with no byte set.
PayloadBuilder Answer71(std::uint8_t id) { return PayloadBuilder({0x71, id}).Length(AnswerLength); }

std::vector<RowCase> AcceptanceCases() {
  // The expected results are literal numbers and do not come from the Bytes helpers, so they also
  // hold the tables' own notation to account.
  std::vector<RowCase> cases;
  for (std::int32_t type : {1535, 1536, 1538}) {
    // High byte first: 0C 80 is 3200, and 3200 / 4 = 800.
    cases.push_back({"A0Word6HighFirst", type, Answer61(0xA0).Set(6, 0x0C).Set(7, 0x80), 0, 800});
  }
  for (std::int32_t type : {1539, 1531, 1533, 1534, 1537, 1532, 2030}) {
    // The same two bytes read low first are 32780, and 32780 / 4 = 8195, so a swapped byte order
    // cannot pass either loop.
    cases.push_back({"A0Word6LowFirst", type, Answer61(0xA0).Set(6, 0x0C).Set(7, 0x80), 0, 8195});
  }
  // Chosen at ends and turning points. Byte 15 = 08 gives 2048 / 4 - 513 = -1 high first and 8 / 4
  // - 513 = -511 low first. Word 32 of 1570 = 08 10 is 2064, and 2064 / 16 - 129 = 0. An answer of
  // length 44 ends at byte 43, so 1533 keeps row 26, read from byte 44, but still writes row 25
  // from byte 34: 255 * 5 = 1275.
  const std::vector<RowCase> named = {
      {"A0Word15HighFirst", 1535, Answer61(0xA0).Set(15, 0x08), 6, -1},
      {"A0Word15LowFirst", 1539, Answer61(0xA0).Set(15, 0x08), 6, -511},
      {"A0Fields44All", 1535, Answer61(0xA0).Set(44, 0x3F), 17, 3},
      {"A0Fields44AllRow18", 1535, Answer61(0xA0).Set(44, 0x3F), 18, 3},
      {"A0Fields44AllRow19", 1535, Answer61(0xA0).Set(44, 0x3F), 19, 3},
      {"A0Fields44Mixed", 1535, Answer61(0xA0).Set(44, 0x24), 17, 2},
      {"A0Fields44MixedRow18", 1535, Answer61(0xA0).Set(44, 0x24), 18, 1},
      {"A0Fields44MixedRow19", 1535, Answer61(0xA0).Set(44, 0x24), 19, 0},
      {"A0Byte29Low7Bits", 1531, Answer61(0xA0).Set(29, 0xFF), 13, 127},
      {"A0Byte29Bit7", 1531, Answer61(0xA0).Set(29, 0xFF), 14, 128},
      {"Type1530Selector08", 1530, Answer61(0x41).Set(20, 0x08).Set(21, 0x02), 10, 3},
      {"Type1530Gear02", 1530, Answer61(0x41).Set(20, 0x08).Set(21, 0x02), 11, 8},
      {"Type1530Selector80", 1530, Answer61(0x41).Set(20, 0x80), 10, 9},
      {"Type1530Selector03Kept", 1530, Answer61(0x41).Set(20, 0x03), 10, Untouched},
      {"Type1530Selector00Kept", 1530, Answer61(0x41), 10, Untouched},
      {"Type1530Gear80Kept", 1530, Answer61(0x41).Set(21, 0x80), 11, Untouched},
      {"Type1530Row12BitSet", 1530, Answer61(0x41).Set(22, 0x01), 12, 0},
      {"Type1530Row12BitClear", 1530, Answer61(0x41).Set(22, 0xFE), 12, 1},
      {"Type1555Fields29", 1555, Answer61(0x01).Set(29, 0x24), 18, 2},
      {"Type1555Fields29Row19", 1555, Answer61(0x01).Set(29, 0x24), 19, 1},
      {"Type1555Fields29Row20", 1555, Answer61(0x01).Set(29, 0x24), 20, 0},
      {"Type1555Word15", 1555, Answer61(0x01).Set(15, 0x08), 6, -1},
      {"Type1558Word6", 1558, Answer61(0x01).Set(6, 0x0C).Set(7, 0x80), 0, 800},
      {"Type1550Word6", 1550, Answer61(0xC0).Set(6, 0x01).Set(7, 0x90), 0, 9216.25f},
      {"Type1551Word6", 1551, Answer61(0xC0).Set(6, 0x01).Set(7, 0x90), 0, 100},
      {"Type1551Word21Zero", 1551, Answer61(0xC0), 12, -601},
      {"Type1551Word21Offset", 1551, Answer61(0xC0).Set(21, 0x02).Set(22, 0x59), 12, 0},
      {"Type1550Ratio16Full", 1550, Answer61(0xC0).Set(16, 0xFF).Set(17, 0xFF), 9, 8191.9f},
      {"Type1550Byte12", 1550, Answer61(0xC0).Set(12, 0x19), 5, 250},
      {"Type1560Byte4", 1560, Answer61(0x01).Set(4, 0x80), 1, -13},
      {"Type1564Byte4", 1564, Answer61(0x01).Set(4, 0x80), 1, -12.7f},
      {"Type1565Byte4", 1565, Answer61(0x01).Set(4, 0x80), 1, -12.7f},
      {"Type1566Byte4", 1566, Answer61(0x01).Set(4, 0x80), 1, -12.7f},
      {"Type1566Byte4FF", 1566, Answer61(0x01).Set(4, 0xFF), 1, 0},
      {"Type1560Word8", 1560, Answer61(0x01).Set(9, 0x64), 4, 10},
      {"Type1566Word8", 1566, Answer61(0x01).Set(9, 0x64), 4, 10},
      {"Type1564Word8", 1564, Answer61(0x01).Set(9, 0x64), 4, 25},
      {"Type1565Word8", 1565, Answer61(0x01).Set(9, 0x64), 4, 25},
      {"Type1565Word8Negative", 1565, Answer61(0x01).Set(8, 0xFF).Set(9, 0x9C), 4, -25},
      {"Type1560Word5Lowest", 1560, Answer61(0x01).Set(5, 0x80), 2, -3276.8f},
      {"Type1560Byte22Row13", 1560, Answer61(0x01).Set(22, 0xFF), 13, 3},
      {"Type1560Byte22Row14", 1560, Answer61(0x01).Set(22, 0xFF), 14, 3},
      {"Type1560Byte22Row15", 1560, Answer61(0x01).Set(22, 0xFF), 15, 64},
      {"Type1565Byte22Row13", 1565, Answer61(0x01).Set(22, 0xFF), 13, 3},
      {"Type1565Byte22Row14", 1565, Answer61(0x01).Set(22, 0xFF), 14, 64},
      {"Type1565Byte22Row15", 1565, Answer61(0x01).Set(22, 0xFF), 15, 3},
      {"Type1566Byte22Row13", 1566, Answer61(0x01).Set(22, 0xFF), 13, 3},
      {"Type1566Byte22Row14", 1566, Answer61(0x01).Set(22, 0xFF), 14, 64},
      {"Type1566Byte22Row15", 1566, Answer61(0x01).Set(22, 0xFF), 15, 3},
      {"Type1564Byte22Row13", 1564, Answer61(0x01).Set(22, 0xFF), 13, 3},
      {"Type1564Byte22Row14", 1564, Answer61(0x01).Set(22, 0xFF), 14, 64},
      {"Type1564Byte22Row15Kept", 1564, Answer61(0x01).Set(22, 0xFF), 15, Untouched},
      {"Type1563Byte3Zero", 1563, Answer61(0xA2), 1, -8},
      {"Type1563Byte3Full", 1563, Answer61(0xA2).Set(3, 0xFF), 1, 6.1f},
      {"Type1561Word13Lowest", 1561, Answer61(0x01).Set(13, 0x80), 10, -186.39f},
      {"Type1562Word13Lowest", 1562, Answer61(0x01).Set(13, 0x80), 9, -186.39f},
      {"Type1571Word6", 1571, Answer61(0x01).Set(6, 0x01).Set(7, 0x90), 0, 100},
      {"Type1572Word6", 1572, Answer61(0x01).Set(6, 0x01).Set(7, 0x90), 0, 100},
      {"Type1570Word6", 1570, Answer61(0x01).Set(6, 0x01).Set(7, 0x90), 0, 9216.25f},
      {"Type1570Byte12", 1570, Answer61(0x01).Set(12, 0xFF), 5, 6},
      {"Type1571Byte12", 1571, Answer61(0x01).Set(12, 0xFF), 5, 255},
      {"Type1572Byte18Zero", 1572, Answer61(0x01), 13, -2.99f},
      {"Type1572Byte18Full", 1572, Answer61(0x01).Set(18, 0xFF), 13, 1.01f},
      {"Type1571Fields20Row15", 1571, Answer61(0x01).Set(20, 0xE4), 15, 0},
      {"Type1571Fields20Row16", 1571, Answer61(0x01).Set(20, 0xE4), 16, 1},
      {"Type1571Fields20Row17", 1571, Answer61(0x01).Set(20, 0xE4), 17, 2},
      {"Type1571Fields20Row18", 1571, Answer61(0x01).Set(20, 0xE4), 18, 3},
      {"Type1570Fields20Row18", 1570, Answer61(0x01).Set(20, 0xE4), 18, 3},
      {"Type1572Word32Minus1", 1572, Answer61(0x01).Set(32, 0xFF).Set(33, 0xFF), 43, -0.2f},
      {"Type1572Word32Lowest", 1572, Answer61(0x01).Set(32, 0x80), 43, -6553.6f},
      {"Type1571Word30Highest", 1571, Answer61(0x01).Set(30, 0x7F).Set(31, 0xFF), 42, 131.07f},
      {"Type1570Word28Zero", 1570, Answer61(0x01), 42, -3276.7f},
      {"Type1570Word39Zero", 1570, Answer61(0x01), 51, -32767},
      {"Type1570Word32Offset", 1570, Answer61(0x01).Set(32, 0x08).Set(33, 0x10), 44, 0},
      {"Type1571Answer03Full", 1571, Answer61(0x03).Set(2, 0xFF), 48, 1},
      {"Type1571Answer03FE", 1571, Answer61(0x03).Set(2, 0xFE), 48, 0},
      {"Type1571Answer03KeepsRow49", 1571, Answer61(0x03).Set(2, 0xFF), 49, Untouched},
      {"Type1571Answer04Full", 1571, Answer61(0x04).Set(2, 0xFF), 49, 1},
      {"Type1571Answer02", 1571, Answer61(0x02).Set(2, 0xFE), 47, 254},
      // A row whose bytes the answer did not carry keeps its value.
      {"ShortAnswerKeepsRow26", 1533, PayloadBuilder({0x61, 0xA1}).Length(44), 26, Untouched},
      {"ShortAnswerWritesRow25", 1533, PayloadBuilder({0x61, 0xA1}).Set(34, 0xFF).Length(44), 25,
       1275},
  };
  cases.insert(cases.end(), named.begin(), named.end());
  // The immobilisers: 71 12 C8 FF 05 02.
  const PayloadBuilder immobiliser =
      Answer71(0x12).Set(2, 0xC8).Set(3, 0xFF).Set(4, 0x05).Set(5, 0x02);
  // Traced from the bytes: C8 is 200 in row 0; FF sets all three flags of rows 1 to 3, giving 1, 2
  // and 4; 05 gives 1, 0, 4 in rows 4 to 6; 02 gives 0, 2, 0 in rows 7 to 9.
  const std::array<float, 10> full = {200, 1, 2, 4, 1, 0, 4, 0, 2, 0};
  for (std::int32_t type : {1542, 1543, 2040, 2041}) {
    for (std::size_t row = 0; row < full.size(); ++row) {
      cases.push_back({"Immobiliser", type, immobiliser, row, full[row]});
    }
  }
  for (std::int32_t type : {1540, 1541}) {
    for (std::size_t row = 0; row < full.size(); ++row) {
      // These two types end at row 5. Bits 0x04 of byte 4 and 0x02 of byte 5 are set in the
      // answer, so a decoder that wrongly served them the longer layout would show in rows 6 to 9.
      cases.push_back({"Immobiliser", type, immobiliser, row, row <= 5 ? full[row] : Untouched});
    }
  }
  return cases;
}

std::string RowCaseName(const ::testing::TestParamInfo<RowCase>& info) {
  // GoogleTest needs a unique name for each case, made of letters, digits and underscores. Several
  // cases share a name, such as Immobiliser, so type and row are added to keep them apart; two
  // cases alike in all three would clash.
  return std::string(info.param.name) + "Type" + std::to_string(info.param.type) + "Row" +
         std::to_string(info.param.row);
}

INSTANTIATE_TEST_SUITE_P(Acceptance, ChassisRows, ::testing::ValuesIn(AcceptanceCases()),
                         RowCaseName);

// ------------------------------------------------------------------------------------------------
// Which answers write which rows.

struct WrittenCase {
  // Shown when a case fails. The cases run in one loop within a single test, so this is what tells
  // them apart.
  const char* name;
  std::int32_t type;
  PayloadBuilder answer;
  // The exact set, not a minimum: an extra row fails the case just as a missing one does, and an
  // empty set means that the answer must be ignored.
  std::set<std::size_t> rows;
};

TEST(ChassisAnswers, AnswersWriteTheirRowsOnly) {
  // Besides the rows of whole answers, this tries identifiers that belong to a neighbouring type,
  // such as 41 for 1555 and 01 for 1530, and right identifiers under the wrong service: 61 12 for
  // 1542 and 71 A0 for 1531. Both ends given to Rows are included.
  const std::vector<WrittenCase> cases = {
      {"Type1538A1", 1538, Answer61(0xA1), DecoderHarness::Rows(18, 20)},
      {"Type1539A1", 1539, Answer61(0xA1), DecoderHarness::Rows(18, 20)},
      {"Type1557", 1557, Answer61(0x01), DecoderHarness::Rows(0, 17)},
      {"Type1572WritesRow46", 1572, Answer61(0x01), DecoderHarness::Rows(0, 46)},
      {"Type1571Answer03", 1571, Answer61(0x03), {48}},
      {"Type1570Answer02", 1570, Answer61(0x02), {}},
      {"Type1572Answer02", 1572, Answer61(0x02), {}},
      {"Type1530Answer01", 1530, Answer61(0x01), {}},
      {"Type1555Answer41", 1555, Answer61(0x41), {}},
      {"Type1563Answer01", 1563, Answer61(0x01), {}},
      {"Type1560AnswerA2", 1560, Answer61(0xA2), {}},
      {"Type1550AnswerC1", 1550, Answer61(0xC1), {}},
      {"Type1540Routine13", 1540, Answer71(0x13), {}},
      {"Type1542Routine13", 1542, Answer71(0x13), {}},
      {"Type2040Routine13", 2040, Answer71(0x13), {}},
      {"Type1542Answer61", 1542, Answer61(0x12), {}},
      {"Type1531Answer71", 1531, Answer71(0xA0), {}},
  };
  for (const WrittenCase& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    // The answers carry all 64 bytes, so an empty result comes from the service or identifier and
    // not from missing data.
    EXPECT_EQ(harness.WrittenRows(), c.rows) << c.name;
  }
}

// ------------------------------------------------------------------------------------------------
// Trouble codes, identification and negative answers.

constexpr std::array<std::int32_t, 30> HyundaiTypes = {
    1530, 1531, 1532, 1533, 1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1550,
    1551, 1555, 1556, 1557, 1558, 1560, 1561, 1562, 1563, 1564, 1565, 1566, 1570, 1571, 1572};
// Kept apart from the list above because an empty trouble code list is shown differently. The
// trouble code and identification tests cover only types named in these two arrays, so a new type
// has to be added to one of them, together with the array's size.
constexpr std::array<std::int32_t, 3> KiaTypes = {2030, 2040, 2041};

TEST(ChassisAnswers, HyundaiListsShowTheEmptyListLine) {
  for (std::int32_t type : HyundaiTypes) {
    DecoderHarness harness;
    // Gives a text for 0700 only, so that the next answer shows both a known code and, with 1234,
    // the line for a code without one.
    harness.dtcTexts = {"0700 Неисправность АКПП"};
    // The byte after 58 is the number of codes, and each code takes three bytes: two for the
    // number and one for the status. Status E0 puts MSA before the first line, and 00 leaves the
    // second with nothing before its colon.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x07, 0x00, 0xE0, 0x12, 0x34, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 0700 Неисправность АКПП",
                                        " : 1234 - Неизвестная ошибка"}))
        << type;
    // Sent to the same harness on purpose: the line for an empty list has to replace the two codes
    // shown before, not follow them.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
    // Covers both answers above, as the harness has kept its rows since the start of this type.
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(ChassisAnswers, KiaListsEmptyTheShownList) {
  for (std::int32_t type : KiaTypes) {
    DecoderHarness harness;
    // The list needs an entry first, or the check for an empty one below would hold without the
    // decoder doing anything. No texts are loaded here, so 0700 appears as an unknown code.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x07, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0700 - Неизвестная ошибка"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    // For these types no line takes the place of the codes; the shown list is left with nothing in
    // it.
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

TEST(ChassisAnswers, IdentificationAndNegativeAnswersChangeNothing) {
  std::vector<std::int32_t> types(HyundaiTypes.begin(), HyundaiTypes.end());
  types.insert(types.end(), KiaTypes.begin(), KiaTypes.end());
  for (std::int32_t type : types) {
    // The checks below expect no change, so they cannot show by themselves that the type has a
    // decoder at all. ASSERT leaves the test at the first type without one.
    ASSERT_NE(FindEcuDecoder(type), nullptr) << type;
    DecoderHarness harness;
    // An identification answer with readable text from byte 2 on, so a decoder that did handle it
    // would have something to show.
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "KMHDN41").Build());
    EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{})) << type;
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    // A refusal: 7F, then the service asked for and the reason code. Service 21 is the one whose
    // positive answer starts with 61, so this is what a unit sends in place of a data block.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
    // The staging list is checked as well as the shown one, so codes gathered but not yet
    // displayed would also fail the test.
    EXPECT_TRUE(harness.display.stagingCodes.empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::korean_chassis_test
