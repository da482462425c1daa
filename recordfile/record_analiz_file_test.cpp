/*
 * Checks the 48-byte record format from both sides: fixed bytes and numbers pin the layout, and
 * read-rewrite-read passes show that a record settles after one rewrite. The fixed cases cover key
 * cutting, oversized length bytes, signed slots and the check word. Random records and the corpus
 * files then go through one shared helper, which compares decoded fields instead of the input
 * bytes, since a rewrite clears whatever the fillers and the unused key bytes held.
 */
#include "recordfile/record_analiz_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "recordfile/same_value.h"

namespace kovir {
namespace {

// The check word comes from the function under test, so records built here cannot prove it right;
// the literal bytes and words in the tests do that.
TRecordAnalizFile TimeRecord(long double sample, long double seconds, std::string key) {
  TRecordAnalizFile record;
  record.time = sample;
  record.key = std::move(key);
  record.value = seconds;
  record.slot = 0;
  record.checkWord = RecordCheckWord(seconds);
  record.valid = 1;
  return record;
}

using testing::SameValue;

// The two long doubles go through SameValue because arbitrary bytes can decode to NaN, which ==
// never finds equal to itself.
void ExpectSameRecord(const TRecordAnalizFile& a, const TRecordAnalizFile& b) {
  EXPECT_TRUE(SameValue(a.time, b.time));
  EXPECT_EQ(a.key, b.key);
  EXPECT_TRUE(SameValue(a.value, b.value));
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_EQ(a.checkWord, b.checkWord);
  EXPECT_EQ(a.valid, b.valid);
}

// The bytes a record must have after a read and a rewrite: every field the reader keeps, zero
// in the key bytes past its length and in the fillers.
void ExpectRewritesTheSame(std::span<const std::uint8_t, RecordSize> bytes) {
  const DecodedRecord first = DecodeRecord(bytes);
  const RecordBytes rewritten = EncodeRecord(first.record);
  // The length is asserted first because the next loop starts from it.
  ASSERT_LE(rewritten[10], MaxKeyLength);
  // This covers the unused key bytes and the filler 21 to 23 together: a key of 9 bytes leaves 20
  // to 23 to check.
  for (std::size_t i = 11 + rewritten[10]; i < 24; ++i) EXPECT_EQ(rewritten[i], 0) << i;
  EXPECT_EQ(rewritten[34], 0);
  EXPECT_EQ(rewritten[35], 0);
  for (std::size_t i = 45; i < RecordSize; ++i) EXPECT_EQ(rewritten[i], 0) << i;
  const DecodedRecord second = DecodeRecord(rewritten);
  // The first read may clamp the length, but the rewrite stores at most 10, so the second must
  // not.
  EXPECT_FALSE(second.keyLengthClamped);
  ExpectSameRecord(second.record, first.record);
}

// Sample 2 of an .apm recording of ECU type 100: its time record.
constexpr RecordBytes SampleTwoTimeRecord = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x40,  //  0 Time 2
    0x09,                                                        // 10 key length
    'K',  'D',  '1',  '0',  '0',  '-',  '0',  '0',  '0',  0x00,  // 11 key "KD100-000"
    0x00, 0x00, 0x00,                                            // 21
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFE, 0x3F,  // 24 Value 0.5
    0x00, 0x00,                                                  // 34
    0x00, 0x00, 0x00, 0x00,                                      // 36 Slot 0
    0xAB, 0x54, 0x00, 0x00,                                      // 40 CheckWord of 0.5
    0x01,                                                        // 44 Valid
    0x00, 0x00, 0x00,                                            // 45
};

TEST(RecordAnalizFile, ApmTimeRecordHasItsBytesAtEveryOffset) {
  // An extended value ends with its exponent, low byte first, biased by 16383: 2 gives 16384,
  // written 00 40, and 0.5 gives 16382, written FE 3F. Both have only the top bit of the mantissa
  // set, hence the 0x80 before it.
  const RecordBytes bytes = EncodeRecord(TimeRecord(2, 0.5L, "KD100-000"));
  for (std::size_t i = 0; i < RecordSize; ++i) {
    EXPECT_EQ(bytes[i], SampleTwoTimeRecord[i]) << "offset " << i;
  }
}

TEST(RecordAnalizFile, ApmTimeRecordReadsBackItsFields) {
  const DecodedRecord decoded = DecodeRecord(SampleTwoTimeRecord);
  EXPECT_FALSE(decoded.keyLengthClamped);
  ExpectSameRecord(decoded.record, TimeRecord(2, 0.5L, "KD100-000"));
  EXPECT_EQ(decoded.record.checkWord, 0x54ABu);
}

// The form every writer gives a record: Valid (byte 44) 1 and the bytes after the key field
// (21-23), after the value (34-35) and after Valid (45-47) zero; any other byte may hold anything.
TEST(RecordAnalizFile, FormAsksValidOneAndTheNineFillerBytesZeroAndNothingElse) {
  EXPECT_TRUE(HasRecordForm(SampleTwoTimeRecord.data()));
  // The offsets are spelled out here and not taken from RecordLayout, so the test does not follow
  // a change made there.
  const std::vector<std::size_t> fillers = {21, 22, 23, 34, 35, 45, 46, 47};
  for (std::size_t offset = 0; offset < RecordSize; ++offset) {
    for (const std::uint8_t byte : {0x00, 0x01, 0x02, 0x80, 0xFF}) {
      // Each try starts from a fresh copy, so exactly one byte can decide the answer: 48 offsets
      // with 5 values give 240 records.
      RecordBytes record = SampleTwoTimeRecord;
      record[offset] = byte;
      bool formed = true;
      if (offset == 44) formed = byte == 1;
      if (std::find(fillers.begin(), fillers.end(), offset) != fillers.end()) formed = byte == 0;
      EXPECT_EQ(HasRecordForm(record.data()), formed) << "byte " << offset << " = " << int{byte};
    }
  }
}

TEST(RecordAnalizFile, KeysAreWrittenInCodePage1251AndCutToTenCharacters) {
  struct Case {
    std::string key;
    std::vector<std::uint8_t> written;  // the key field's used bytes
    std::string readBack;
  };
  // "KD12345-001" has 11 characters, so its last 1 is dropped; "KD1600-00A" has exactly 10 and
  // stays whole.
  const Case cases[] = {
      {"", {}, ""},
      {"KD100-001", {'K', 'D', '1', '0', '0', '-', '0', '0', '1'}, "KD100-001"},
      {"KD1600-00A", {'K', 'D', '1', '6', '0', '0', '-', '0', '0', 'A'}, "KD1600-00A"},
      {"KD12345-001", {'K', 'D', '1', '2', '3', '4', '5', '-', '0', '0'}, "KD12345-00"},
      // Eleven Cyrillic letters: 22 bytes of UTF-8, 11 of code page 1251, ten are kept.
      {"ТЕМПЕРАТУРА",
       {0xD2, 0xC5, 0xCC, 0xCF, 0xC5, 0xD0, 0xC0, 0xD2, 0xD3, 0xD0},
       "ТЕМПЕРАТУР"},
      {"A_ДРОС", {'A', '_', 0xC4, 0xD0, 0xCE, 0xD1}, "A_ДРОС"},
  };
  for (const Case& c : cases) {
    TRecordAnalizFile record;
    record.key = c.key;
    const RecordBytes bytes = EncodeRecord(record);
    EXPECT_EQ(bytes[10], c.written.size()) << c.key;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 11, bytes.begin() + 11 + bytes[10]),
              c.written)
        << c.key;
    // Everything from the end of the key up to the value at 24 must be zero, whatever the key's
    // length.
    for (std::size_t i = 11 + c.written.size(); i < 24; ++i) EXPECT_EQ(bytes[i], 0) << c.key;
    EXPECT_EQ(DecodeRecord(bytes).record.key, c.readBack);
  }
}

TEST(RecordAnalizFile, LengthByteAboveTenReadsTheWholeFieldAndIsFlagged) {
  struct Case {
    std::uint8_t lengthByte;
    std::string key;
    bool clamped;
  };
  // The field holds all ten letters in every case, so only the length byte decides: 3 gives "ABC",
  // 10 is the last length taken as it is, and 11 and 0xFF both read ten letters and set the flag.
  const Case cases[] = {
      {0, "", false},
      {3, "ABC", false},
      {10, "ABCDEFGHIJ", false},
      {11, "ABCDEFGHIJ", true},
      {0xFF, "ABCDEFGHIJ", true},
  };
  for (const Case& c : cases) {
    RecordBytes bytes = SampleTwoTimeRecord;
    bytes[10] = c.lengthByte;
    const std::string field = "ABCDEFGHIJ";
    std::copy(field.begin(), field.end(), bytes.begin() + 11);
    bytes[21] = 'X';  // the filler behind the key field never joins the key
    const DecodedRecord decoded = DecodeRecord(bytes);
    EXPECT_EQ(decoded.record.key, c.key) << int{c.lengthByte};
    EXPECT_EQ(decoded.keyLengthClamped, c.clamped) << int{c.lengthByte};
    // The value is read from its fixed offset, so a wrong key length does not shift it.
    EXPECT_EQ(decoded.record.value, 0.5L);
  }
}

// The length byte ends the key, not a zero byte, so the 0x00 in the middle must come back too. The
// whole arrays can be compared because every byte outside the key is zero already.
TEST(RecordAnalizFile, KeyBytesWithoutACharacterSurviveAReadAndARewrite) {
  RecordBytes bytes{};
  bytes[10] = 4;
  bytes[11] = 0x98;  // no character in code page 1251
  bytes[12] = 0xFF;  // я
  bytes[13] = 0x00;
  bytes[14] = 0xB9;  // №
  const RecordBytes rewritten = EncodeRecord(DecodeRecord(bytes).record);
  EXPECT_EQ(rewritten, bytes);
}

TEST(RecordAnalizFile, SlotIsASignedLittleEndianWord) {
  struct Case {
    std::int32_t slot;
    std::array<std::uint8_t, 4> bytes;
  };
  // 700 is 0x02BC, so BC comes first and 02 second; the negative slots show that the sign survives
  // the trip through an unsigned word.
  const Case cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00}},
      {0x5A, {0x5A, 0x00, 0x00, 0x00}},
      {700, {0xBC, 0x02, 0x00, 0x00}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    TRecordAnalizFile record;
    record.slot = c.slot;
    const RecordBytes bytes = EncodeRecord(record);
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), bytes.begin() + 36)) << c.slot;
    EXPECT_EQ(DecodeRecord(bytes).record.slot, c.slot);
  }
}

TEST(RecordAnalizFile, CheckWordIsWrittenAsGivenAndReadBack) {
  // The encoder does not derive the word from the value: the value here is 0, whose own word is
  // 0x4B56, yet the given number is what gets written.
  TRecordAnalizFile record;
  record.checkWord = 0x12345678;  // an absent parameter of an analysis file writes 0 instead
  const RecordBytes bytes = EncodeRecord(record);
  EXPECT_EQ(bytes[40], 0x78);
  EXPECT_EQ(bytes[41], 0x56);
  EXPECT_EQ(bytes[42], 0x34);
  EXPECT_EQ(bytes[43], 0x12);
  EXPECT_EQ(DecodeRecord(bytes).record.checkWord, 0x12345678u);
}

TEST(RecordAnalizFile, CheckWordDependsOnTheValueAndKeepsItsUpperHalfZero) {
  // The last three bytes of 0.5 are 80 FE 3F, the others zero. The fold goes 0x0080, turned to
  // 0x1000 and mixed to 0x10FE, turned to 0x1FC2 and mixed to 0x1FFD; XOR with 0x4B56 gives
  // 0x54AB.
  EXPECT_EQ(RecordCheckWord(0.5L), 0x54ABu);
  EXPECT_EQ(RecordCheckWord(0.25L), 0x54CBu);
  // Ten zero bytes fold to 0, which leaves the constant alone.
  EXPECT_EQ(RecordCheckWord(0.0L), 0x4B56u);
  EXPECT_EQ(RecordCheckWord(2.0L), 0x4B14u);
  // The sign is the top bit of the last byte, so the fold ends in 0x00C2 for -2 and 0x0042 for 2.
  EXPECT_NE(RecordCheckWord(2.0L), RecordCheckWord(-2.0L));

  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 generator(48);
  std::uniform_real_distribution<long double> values(-1e6L, 1e6L);
  for (int i = 0; i < 1000; ++i) {
    const long double value = values(generator);
    EXPECT_EQ(RecordCheckWord(value) >> 16, 0u);
    EXPECT_EQ(RecordCheckWord(value), RecordCheckWord(value));
  }
}

TEST(RecordAnalizFile, AnyFortyEightBytesReadAndRewriteToTheSameRecord) {
  std::mt19937 generator(48);
  std::uniform_int_distribution<int> byteValues(0, 255);
  for (int i = 0; i < 2000; ++i) {
    RecordBytes bytes;
    // A random length byte is above 10 in 245 of 256 cases, so most of these records take the
    // clamping path.
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byteValues(generator));
    // The checks fail inside the helper, so the trace is what tells which record it was.
    SCOPED_TRACE(i);
    ExpectRewritesTheSame(bytes);
  }
}

// The files the fuzz target starts from; each must read, and rewrite to the same records.
TEST(RecordAnalizFile, EveryCorpusFileReadsRecordByRecord) {
  const std::filesystem::path corpus = KOVIR_RECORD_CORPUS;
  // Stopping here matters, since directory_iterator throws when the folder is missing.
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The
    // stream-buffer iterators take every byte, including those that formatted input would skip as
    // white space.
    const std::vector<std::uint8_t> content((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    ASSERT_GT(content.size(), 0u);
    // Only whole records are read: a file of 100 bytes gives records at 0 and 48, and its last 4
    // bytes are ignored.
    for (std::size_t at = 0; at + RecordSize <= content.size(); at += RecordSize) {
      ExpectRewritesTheSame(std::span<const std::uint8_t, RecordSize>(content.data() + at, RecordSize));
    }
  }
  // Without a minimum, an empty corpus folder would pass with nothing checked.
  EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace kovir
