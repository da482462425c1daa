/*
 * Checks the in-place record access against the plain decoding, and the numbering of raw keys
 * against a minimal table. Encodings of the 80-bit field go through both ExtendedAt and
 * CopyExtendedAt and must match DecodeExtended. The key test runs as one sequence on a single
 * numbering, so each step depends on the keys met before it. The last test counts the process's
 * open descriptors around failed openings.
 */
#include "recordfile/record_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/extended_float.h"
#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "recordfile/same_value.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::SameValue;

struct ExtendedCase {
  const char* name;
  std::uint64_t mantissa;
  std::uint16_t signAndExponent;
};
// Googletest finds this by argument-dependent lookup, so a failure shows the case name and not the
// raw bytes of the struct.
void PrintTo(const ExtendedCase& c, std::ostream* os) { *os << c.name; }

class ExtendedInPlace : public ::testing::TestWithParam<ExtendedCase> {};

// Read in place, every encoding gives the value the field-by-field decoding gives.
TEST_P(ExtendedInPlace, ReadsAsTheFieldByFieldDecoding) {
  std::array<std::uint8_t, RecordSize> record{};
  // The field is stored lowest byte first: eight bytes of mantissa, then two of sign and exponent.
  for (int i = 0; i < 8; ++i) record[RecordLayout::ValueOffset + i] = static_cast<std::uint8_t>(GetParam().mantissa >> (8 * i));
  record[RecordLayout::ValueOffset + 8] = static_cast<std::uint8_t>(GetParam().signAndExponent);
  record[RecordLayout::ValueOffset + 9] = static_cast<std::uint8_t>(GetParam().signAndExponent >> 8);
  const long double decoded =
      DecodeExtended(std::span<const std::uint8_t, 10>(record.data() + RecordLayout::ValueOffset, 10));
  EXPECT_TRUE(SameValue(ExtendedAt(record.data(), RecordLayout::ValueOffset), decoded));
  // A starting value that none of the cases encodes, so a copy that stored nothing would fail the
  // comparison.
  long double copied = 12345;
  CopyExtendedAt(record.data(), RecordLayout::ValueOffset, copied);
  EXPECT_TRUE(SameValue(copied, decoded));
}

// The cases cover the plain copy and the ways around it. MinusTwelveAndAHalf is copied: mantissa
// 0xC8... is 1.5625, exponent 0x4002 less the bias 0x3FFF is 3, and 1.5625 * 8 = 12.5 with the
// sign bit set. Exponent 0, exponent 0x7FFF or a clear integer bit leaves that path.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ExtendedInPlace,
    ::testing::Values(ExtendedCase{"Zero", 0, 0}, ExtendedCase{"NegativeZero", 0, 0x8000},
                      ExtendedCase{"One", 0x8000000000000000ULL, 0x3FFF},
                      ExtendedCase{"MinusTwelveAndAHalf", 0xC800000000000000ULL, 0xC002},
                      ExtendedCase{"Largest", 0xFFFFFFFFFFFFFFFFULL, 0x7FFE},
                      ExtendedCase{"Denormal", 0x0000000000000001ULL, 0},
                      ExtendedCase{"PseudoDenormal", 0x8000000000000001ULL, 0},
                      ExtendedCase{"UnnormalWithoutIntegerBit", 0x4000000000000000ULL, 0x3FFF},
                      ExtendedCase{"Infinity", 0x8000000000000000ULL, 0x7FFF},
                      ExtendedCase{"QuietNaN", 0xC000000000000000ULL, 0x7FFF},
                      ExtendedCase{"PseudoInfinity", 0, 0x7FFF}),
    [](const ::testing::TestParamInfo<ExtendedCase>& info) { return std::string(info.param.name); });

// The least table a numbering serves: key texts by number, the empty key first.
struct KeyTexts {
  using KeyId = std::uint32_t;
  static constexpr KeyId NoKey = 0;
  std::vector<std::string> texts{""};
  // Adds the text without looking for an equal one, so a key interned twice would show in the size
  // of texts.
  KeyId Intern(std::string_view text) {
    texts.emplace_back(text);
    return static_cast<KeyId>(texts.size() - 1);
  }
};

TEST(RawKeyNumbering, NumbersAKeyByItsLengthAndTextOnly) {
  KeyTexts table;
  RawKeyNumbering<KeyTexts> numbering(table, 2);
  // The length byte is given apart from the text, so the two can disagree. The filler goes in
  // first and stays wherever nothing is written over it.
  const auto record = [](std::string_view text, std::uint8_t length, char filler) {
    std::array<std::uint8_t, RecordSize> bytes{};
    bytes.fill(static_cast<std::uint8_t>(filler));
    bytes[RecordLayout::KeyLengthOffset] = length;
    for (std::size_t i = 0; i < text.size(); ++i) bytes[RecordLayout::KeyOffset + i] = static_cast<std::uint8_t>(text[i]);
    return bytes;
  };
  // The temporary record lives until the end of the full expression, which is long enough because
  // Number copies the key bytes it remembers.
  const auto tog = numbering.Number(0, record("TOG", 3, 0).data());
  EXPECT_EQ(table.texts.at(tog), "TOG");
  // Other bytes after the text, in the other column: still the same key, converted once.
  EXPECT_EQ(numbering.Number(1, record("TOG", 3, 'x').data()), tog);
  // The raw bytes differ from the last ones in column 0, so this goes through the lookup, where
  // only the three counted characters remain.
  EXPECT_EQ(numbering.Number(0, record("TOGX", 3, 0).data()), tog);  // the length byte counts
  const auto togx = numbering.Number(0, record("TOGX", 4, 0).data());
  EXPECT_NE(togx, tog);
  // Length 0 gives NoKey without a call to Intern, whatever the filler holds.
  EXPECT_EQ(numbering.Number(0, record("", 0, 'y').data()), KeyTexts::NoKey);
  // A length above 10 reads the whole field of 10 characters.
  EXPECT_EQ(table.texts.at(numbering.Number(1, record("ABCDEFGHIJKL", 200, 0).data())), "ABCDEFGHIJ");
  EXPECT_EQ(table.texts.size(), 4u);  // "", "TOG", "TOGX", "ABCDEFGHIJ"
}

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  // The iterator holds a descriptor of its own while it counts. It is in both counts, so comparing
  // them is still fair.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A folder chosen in place of a file is refused with its path, and leaves no descriptor open.
TEST(RecordBlockFile, AFolderIsRefusedAndLeavesNothingOpen) {
  testing::TempFolder folder;
  const std::size_t before = OpenDescriptors();
  // On a folder the read-only open itself can succeed and the refusal comes after it, so each
  // attempt has a descriptor to give back.
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      RecordBlockFile file(folder.Path(), 16);
      FAIL() << "a folder was opened as a record file";
    } catch (const PlatformError& error) {
      EXPECT_NE(std::string(error.what()).find(folder.Path().string()), std::string::npos);
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace kovir
