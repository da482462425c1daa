/*
 * Runs the trouble-code listings on small hand-built payloads and compares the complete list of
 * shown lines, so order, prefixes and extra lines all count. A test sets the text table and, where
 * it matters, the lines already on the display, then calls a listing inside harness.Run and reads
 * the result through Shown. Old lines are put on the display first where a listing has to replace
 * or clear them. The cases concentrate on the edges: counts past the answer, part records, skipped
 * codes and empty lists.
 */
#include "diagnostics/decoders/common/trouble_code_listing.h"

#include <gtest/gtest.h>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::trouble_code_listing_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so texts and shown lines set in one test do not
// reach the next.
class ListingTest : public ::testing::Test {
 protected:
  Lines Shown() const { return harness.display.shownCodes; }
  DecoderHarness harness;
};

TEST_F(ListingTest, Answer58LinesCarryLettersAndTheTextOrTheUnknownMark) {
  struct Case {
    std::uint8_t status;
    Lines texts;
    Lines shown;
  };
  // All cases list code 0300. Status 0x00 keeps the separator without letters, and 0x1F has none
  // of the three letter bits. That case also has two lines for 0300 around one for 0301, and both
  // must appear in table order. The text "03" is too short to be compared, and "0a1b x" belongs to
  // another code, so the unknown mark follows.
  for (const Case& c : {Case{0xE0, {"0300 Текст"}, {"MSA : 0300 Текст"}},
                        Case{0x00, {"0300 Текст"}, {" : 0300 Текст"}},
                        Case{0x80, {}, {"M : 0300 - Неизвестная ошибка"}},
                        Case{0x1F, {"0300 A", "0301 B", "0300 C"}, {" : 0300 A", " : 0300 C"}},
                        Case{0x40, {"03", "0300"}, {"S : 0300"}},
                        Case{0x20, {"0a1b x"}, {"A : 0300 - Неизвестная ошибка"}}}) {
    harness.dtcTexts = c.texts;
    harness.Run([&](DecoderContext& context) {
      ListTroubleCodes(context, PayloadBuilder({0x58, 0x01, 0x03, 0x00, c.status}).Build());
    });
    // The cast prints the status as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(Shown(), c.shown) << int(c.status);
  }
}

// The bytes 0x0A and 0x1B become "0A1B" in upper case, so the lower-case line of the table is no
// match.
TEST_F(ListingTest, CaseOfTheCodeMatters) {
  harness.dtcTexts = {"0a1b lower", "0A1B upper"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes(context, PayloadBuilder({0x58, 0x01, 0x0A, 0x1B, 0x00}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" : 0A1B upper"}));
}

TEST_F(ListingTest, EmptyListShowsItsLineOrNothing) {
  harness.display.shownCodes = {"M : 0300 old"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes(context, PayloadBuilder({0x58, 0x00}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
  // The first run replaced the old line, so it is put back to show that the second run clears it.
  harness.display.shownCodes = {"M : 0300 old"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes(context, PayloadBuilder({0x58, 0x00}).Build(), WithoutEmptyLine);
  });
  EXPECT_TRUE(Shown().empty()) << "codes of an earlier answer never stay on screen";
}

// Healed codes leave the screen even when the new list is the start of the old one.
TEST_F(ListingTest, ShownListIsReplacedWheneverTheNewListDiffers) {
  harness.display.shownCodes = {"L1", "L2"};
  // ShowTroubleCodeList is called without StartCodeList, so the staging list set here is the one
  // compared.
  harness.display.stagingCodes = {"L1"};
  harness.Run([](DecoderContext& context) { ShowTroubleCodeList(context); });
  EXPECT_EQ(Shown(), (Lines{"L1"}));
  // Now both lists have one line, so only the comparison of the text can tell them apart.
  harness.display.stagingCodes = {"L2"};
  harness.Run([](DecoderContext& context) { ShowTroubleCodeList(context); });
  EXPECT_EQ(Shown(), (Lines{"L2"}));
}

TEST_F(ListingTest, RecordsPastTheAnswerAreNotListed) {
  // Two records announced, one carried; then a count of 255 in a full buffer.
  harness.Run([&](DecoderContext& context) {
    // Six bytes leave four after the count, (6 - 2) / 3 = 1 whole record; the lone 0x02 begins a
    // second one that is dropped.
    ListTroubleCodes(context, PayloadBuilder({0x58, 0x02, 0x01, 0x00, 0x80, 0x02}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{"M : 0100 - Неизвестная ошибка"}));
  PayloadBuilder full({0x58, 0xFF});
  full.Length(255);
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes(context, full.Build());
  });
  // (255 - 2) / 3 = 84 with one byte left over. The records are all zero, and this listing does
  // not skip code 0000, so each gives a line.
  EXPECT_EQ(Shown().size(), 84u) << "the records that lie wholly inside 255 bytes";
}

TEST_F(ListingTest, Answer59CountsRecordsByLength) {
  struct Case {
    std::size_t length;
    std::size_t lines;
  };
  // Lengths 3 and 2 hold no record, and their one line is the empty-list line. Length 7 holds one
  // record. Length 9 is one and a half and rounds up to 2, length 13 is two and a half and rounds
  // down to 2, and length 15 holds three.
  for (const Case& c : {Case{3, 1}, Case{2, 1}, Case{7, 1}, Case{9, 2}, Case{13, 2}, Case{15, 3}}) {
    PayloadBuilder answer({0x59, 0x02, 0xFF});
    // Gives the records codes such as 0304 and 0708, which are not skipped, and fills the bytes
    // past the shorter lengths too, so that only the length decides the count.
    for (std::size_t k = 3; k < 20; ++k) answer.Set(k, static_cast<std::uint8_t>(k));
    answer.Length(c.length);
    harness.Run([&](DecoderContext& context) {
      ListUdsTroubleCodes(context, answer.Build());
    });
    EXPECT_EQ(Shown().size(), c.lines) << c.length;
  }
  // A line count of 1 does not tell a record from the empty-list line, so the text is checked
  // here.
  harness.Run([&](DecoderContext& context) {
    ListUdsTroubleCodes(context, PayloadBuilder({0x59, 0x02, 0xFF}).Length(3).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
}

TEST_F(ListingTest, Answer59HalfRecordReadsItsMissingStatusAsZero) {
  harness.Run([&](DecoderContext& context) {
    // Three bytes after the header round up to one record, whose status would be at index 6, just
    // past the answer.
    ListUdsTroubleCodes(context,
                        PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" : 0123 - Неизвестная ошибка"}));
  // Whatever the buffer holds past the answer is not read as the status.
  harness.Run([&](DecoderContext& context) {
    // The 0x80 at index 6 lies outside the length of 6; read as the status, it would put "M"
    // before the line.
    ListUdsTroubleCodes(
        context, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x80}).Length(6).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" : 0123 - Неизвестная ошибка"}));
}

TEST_F(ListingTest, Answer59SkipsEmptyCodes) {
  harness.Run([&](DecoderContext& context) {
    // Two whole records, 0000 and AAAA, both with status 0x80: a set status bit does not save a
    // code from being skipped.
    ListUdsTroubleCodes(
        context,
        PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xAA, 0xAA, 0x00, 0x80}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
}

TEST_F(ListingTest, CountedAnswer59HasFourByteRecordsAndNoEmptyLine) {
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes59Counted(
        context,
        PayloadBuilder({0x59, 0x02, 0x00, 0x00, 0x80, 0x77, 0xFF, 0xFF, 0x20, 0x77}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{"M : 0000 - Неизвестная ошибка", "A : FFFF - Неизвестная ошибка"}));
  harness.display.shownCodes = {"old"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes59Counted(context, PayloadBuilder({0x59, 0x00}).Build());
  });
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ListingTest, TwoByteRecords) {
  harness.dtcTexts = {"0102 Датчик"};
  // Both listings get the same answer, so their results differ only in the prefix. Neither reads
  // the service byte, which is why 0x58 serves for both.
  const auto answer = PayloadBuilder({0x58, 0x02, 0x01, 0x02, 0x03, 0x04}).Build();
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes57Short(context, answer);
  });
  EXPECT_EQ(Shown(), (Lines{" : 0102 Датчик", " : 0304 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes53(context, answer);
  });
  EXPECT_EQ(Shown(), (Lines{"0102 Датчик", "0304 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodes53(context, PayloadBuilder({0x53, 0x00}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
}

TEST_F(ListingTest, CodesFromStatusBits) {
  harness.dtcTexts = {"6001 Обрыв"};
  // The entry 6002 is not reported and must leave no line, while the other two keep their order.
  const std::array<FixedCode, 3> entries = {{{"6001", true, "SA"}, {"6002", false, "A"},
                                             {"6003", true, "A"}}};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodesFromBits(context, entries, true);
  });
  EXPECT_EQ(Shown(), (Lines{"SA : 6001 Обрыв", "A : 6003 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    // The entries still carry letters, but without the flag the lines appear with no prefix at
    // all.
    ListTroubleCodesFromBits(context, entries, false);
  });
  EXPECT_EQ(Shown(), (Lines{"6001 Обрыв", "6003 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    // An empty span stands for a list with no entries and gives the empty-list line.
    ListTroubleCodesFromBits(context, std::span<const FixedCode>(entries).first(0), true);
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
}

TEST_F(ListingTest, GroupedCodesExpandByTheirStatusBits) {
  // Static, because a CodeGroup holds only a span of these pairs and does not own them.
  static constexpr std::array<std::pair<std::uint8_t, std::string_view>, 2> Bits9201 = {
      {{0x02, "6062"}, {0x04, "6063"}}};
  const std::array<CodeGroup, 1> groups = {{{"9201", Bits9201}}};
  harness.Run([&](DecoderContext& context) {
    // Status 0x06 has bits 0x02 and 0x04 set, so code 9201 becomes two lines. Code 1234 belongs to
    // no group and adds nothing, though its status is 0xFF.
    ListTroubleCodesGrouped(
        context,
        PayloadBuilder({0x57, 0x02, 0x92, 0x01, 0x06, 0x12, 0x34, 0xFF}).Build(), groups);
  });
  EXPECT_EQ(Shown(), (Lines{"6062 - Неизвестная ошибка", "6063 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    // Status 0x01 matches neither bit: the group is found but lists no code, so the empty-list
    // line appears.
    ListTroubleCodesGrouped(context, PayloadBuilder({0x57, 0x01, 0x92, 0x01, 0x01}).Build(),
                            groups);
  });
  EXPECT_EQ(Shown(), (Lines{" Ошибки не обнаружены"}));
}

// The GAZ ME17.9.7.1 Euro-5 variant adds no line of its own: an answer that lists no code shows
// an empty list.
TEST_F(ListingTest, Answer59WithoutTheEmptyLine) {
  struct Case {
    const char* name;
    PayloadBuilder answer;
    Lines withLine;
    Lines withoutLine;
  };
  const Lines none{" Ошибки не обнаружены"};
  for (const Case& c :
       {Case{"NoRecord", PayloadBuilder({0x59, 0x02, 0xFF}), none, {}},
        Case{"OnlySkippedCodes", PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xAA,
                                                 0xAA, 0x00, 0x80}),
             none, {}},
        Case{"OneCode", PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x80}),
             {"M : 0123 - Неизвестная ошибка"}, {"M : 0123 - Неизвестная ошибка"}}}) {
    SCOPED_TRACE(c.name);
    harness.display.shownCodes = {"M : 0300 old"};
    harness.Run([&](DecoderContext& context) {
      ListUdsTroubleCodes(context, c.answer.Build());
    });
    EXPECT_EQ(Shown(), c.withLine);
    // Restored before the second run; otherwise the line left by the first run would already be
    // the expected one in the OneCode case, and a run that changed nothing would pass.
    harness.display.shownCodes = {"M : 0300 old"};
    harness.Run([&](DecoderContext& context) {
      ListUdsTroubleCodes(context, c.answer.Build(), WithoutEmptyLine);
    });
    EXPECT_EQ(Shown(), c.withoutLine);
  }
}

// The Suzuki 1192 listing skips FFFF as well as 0000 and AAAA.
TEST_F(ListingTest, Answer59SkipsAFurtherCode) {
  // Two records: FFFF with status 0x80, then 0123 with status 0x20.
  const auto answer = PayloadBuilder({0x59, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x01, 0x23, 0x00,
                                      0x20})
                          .Build();
  harness.Run([&](DecoderContext& context) {
    ListUdsTroubleCodes(context, answer, WithoutEmptyLine, "FFFF");
  });
  EXPECT_EQ(Shown(), (Lines{"A : 0123 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    // Without the extra argument FFFF is an ordinary code and is listed with its letter.
    ListUdsTroubleCodes(context, answer, WithoutEmptyLine);
  });
  EXPECT_EQ(Shown(), (Lines{"M : FFFF - Неизвестная ошибка", "A : 0123 - Неизвестная ошибка"}));
}

TEST_F(ListingTest, AnswerE3ListsEveryLineOfEveryRecord) {
  harness.dtcTexts = {"0100 first", "0100 second"};
  harness.Run([&](DecoderContext& context) {
    // The same code comes twice with different status bytes. Repeats are not merged: each record
    // adds both table lines under its own letter, record after record.
    ListTroubleCodesE3(context,
                       PayloadBuilder({0xE3, 0x02, 0x01, 0x00, 0x80, 0x01, 0x00, 0x20}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{"M : 0100 first", "M : 0100 second", "A : 0100 first",
                            "A : 0100 second"}));
  harness.dtcTexts = {"0abc lower"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodesE3(context, PayloadBuilder({0xE3, 0x01, 0x0A, 0xBC, 0x00}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{" : 0ABC - Неизвестная ошибка"}));
}

// An E3 count past the answer lists only the records the answer carried whole.
TEST_F(ListingTest, AnswerE3CountPastTheAnswerListsOnlyWholeRecords) {
  harness.Run([&](DecoderContext& context) {
    // The count says 3, but five bytes hold (5 - 2) / 3 = 1 record.
    ListTroubleCodesE3(context, PayloadBuilder({0xE3, 0x03, 0x01, 0x00, 0x80}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{"M : 0100 - Неизвестная ошибка"}));
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodesE3(context,
                       PayloadBuilder({0xE3, 0x03, 0x01, 0x00, 0x80, 0x02}).Build());
  });
  EXPECT_EQ(Shown(), (Lines{"M : 0100 - Неизвестная ошибка"})) << "a part record is not listed";
  harness.Run([&](DecoderContext& context) {
    // Only service and count are there, so the records would start right at the end of the answer
    // and none is listed.
    ListTroubleCodesE3(context, PayloadBuilder({0xE3, 0xFF}).Build());
  });
  EXPECT_TRUE(Shown().empty());
  // An old line is needed here, because an already empty display would not show that a count of 0
  // clears it.
  harness.display.shownCodes = {"M : 0300 old"};
  harness.Run([&](DecoderContext& context) {
    ListTroubleCodesE3(context, PayloadBuilder({0xE3, 0x00}).Build());
  });
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace kovir::trouble_code_listing_test
