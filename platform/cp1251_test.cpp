#include "platform/cp1251.h"
#include "testing/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kovir {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

std::string Utf8Of(std::uint32_t codePoint) {
  std::string text;
  if (codePoint < 0x80) {
    text.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
  return text;
}

struct KnownText {
  const char* what;
  std::string cp1251;
  std::string utf8;
};

void PrintTo(const KnownText& text, std::ostream* out) { *out << text.what; }

class Cp1251KnownText : public ::testing::TestWithParam<KnownText> {};

TEST_P(Cp1251KnownText, DecodesAndEncodesToTheKnownBytes) {
  const KnownText& text = GetParam();
  EXPECT_EQ(Cp1251ToUtf8(text.cp1251), text.utf8);
  EXPECT_EQ(Utf8ToCp1251(text.utf8), text.cp1251);
}

INSTANTIATE_TEST_SUITE_P(
    Cp1251, Cp1251KnownText,
    ::testing::Values(
        KnownText{"empty", "", ""},
        KnownText{"ascii", "TYPE_BLOK=1;x", "TYPE_BLOK=1;x"},
        KnownText{"nul byte", std::string("a\0b", 3), std::string("a\0b", 3)},
        KnownText{"time caption", "\xC2\xF0\xE5\xEC\xFF;", "Время;"},
        KnownText{"capital yo", "\xA8", "Ё"},
        KnownText{"small yo", "\xB8", "ё"},
        KnownText{"numero sign", "\xB9", "№"},
        KnownText{"euro sign", "\x88", "€"},
        KnownText{"undefined byte", "\x98", "\xC2\x98"},
        KnownText{"undefined byte among letters", "\xC0\x98\xFF", "А\xC2\x98я"},
        KnownText{"mixed line", "\xCE\xE1\xEE\xF0\xEE\xF2\xFB=850 \xEE\xE1/\xEC\xE8\xED",
                  "Обороты=850 об/мин"}),
    [](const ::testing::TestParamInfo<KnownText>& info) {
      return ::kovir::testing::CaseName(info.param.what);
    });

TEST(Cp1251, EveryByteSurvivesReadAndRewrite) {
  const std::string bytes = AllBytes();
  const std::string text = Cp1251ToUtf8(bytes);
  EXPECT_EQ(Utf8ToCp1251(text), bytes);
  // One by one as well, so a byte that stops the converter is also seen at the end of a text.
  for (const char byte : bytes) {
    const std::string one(1, byte);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << static_cast<int>(byte);
  }
}

TEST(Cp1251, CyrillicAlphabetFillsTheUpperQuarter) {
  for (int b = 0xC0; b <= 0xFF; ++b) {
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(b))),
              Utf8Of(0x0410 + static_cast<std::uint32_t>(b - 0xC0)))
        << b;
  }
}

struct UnwritableText {
  const char* what;
  std::string utf8;
  std::string cp1251;
};

TEST(Cp1251, CharactersTheCodePageLacksAndBrokenUtf8BecomeQuestionMarks) {
  const std::vector<UnwritableText> cases = {
      {"chinese character", "a中b", "a?b"},
      {"latin letter with accent outside the page", "é", "?"},
      {"byte order mark", "\xEF\xBB\xBF" "A", "?A"},
      {"lone continuation byte", "\x80" "A", "?A"},
      {"byte never in utf-8", "\xFF\xFE", "??"},
      {"lead byte without continuation", "\xD0" "A", "?A"},
      {"sequence cut at the end", "Я\xE2\x82", "\xDF??"},
      {"overlong nul", "\xC0\x80", "??"},
      {"surrogate half", "\xED\xA0\x80", "???"},
      {"beyond unicode", "\xF4\x90\x80\x80", "????"},
      {"broken sequence between letters", "Ж\xE2\x28\xA1Ж", "\xC6?(?\xC6"},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const UnwritableText& c = cases[k];
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.what;
    // The exact conversion refuses every one of them; the first three are well-formed UTF-8.
    EXPECT_EQ(Utf8ToCp1251Exactly(c.utf8), std::nullopt) << c.what;
    EXPECT_EQ(IsWellFormedUtf8(c.utf8), k < 3) << c.what;
  }
}

// Texts every character of which the code page has, a question mark and U+0098 (the byte the
// page leaves without a character) among them: the exact conversion gives the bytes of the
// ordinary one, except for U+0098, which has no character of its own there.
TEST(Cp1251, ExactConversionKeepsEveryCharacterThePageHas) {
  const std::string page = Cp1251ToUtf8(AllBytes());
  const std::string withoutUndefined = Cp1251ToUtf8(std::string("\x00\x7F\x97\x99\xFF", 5));
  for (const std::string& text :
       {std::string(), std::string("?"), std::string("Температура ОЖ, °C, №"), withoutUndefined}) {
    ASSERT_TRUE(IsWellFormedUtf8(text)) << text;
    EXPECT_EQ(Utf8ToCp1251Exactly(text), Utf8ToCp1251(text)) << text;
  }
  EXPECT_TRUE(IsWellFormedUtf8(page));
  EXPECT_EQ(Utf8ToCp1251Exactly(page), std::nullopt) << "U+0098 has no character of its own";
}

// A user's text file is read in the encoding it was written in: whole UTF-8 with letters beyond
// ASCII as UTF-8, anything else with a byte beyond ASCII as code page 1251; a byte order mark in
// front is dropped in either.
TEST(TextFile, IsReadInTheEncodingItWasWrittenIn) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFileEncoding encoding;
    bool mark;
    std::string text;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"UTF-8", "0;Мой блок;\r\n", TextFileEncoding::Utf8, false, "0;Мой блок;\r\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "0;Мой блок;\n", TextFileEncoding::Utf8, true,
       "0;Мой блок;\n"},
      {"ASCII with the mark", "\xEF\xBB\xBF" "0;A;", TextFileEncoding::Utf8, true, "0;A;"},
      {"code page 1251", Utf8ToCp1251("0;Мой блок;\r\n"), TextFileEncoding::Cp1251, false,
       "0;Мой блок;\r\n"},
      // An editor may put the mark before code page 1251 too: it is no text in either.
      {"code page 1251 with the mark", "\xEF\xBB\xBF" + Utf8ToCp1251("0;Мой блок;\r\n"),
       TextFileEncoding::Cp1251, true, "0;Мой блок;\r\n"},
      // One stray byte makes the whole file code page 1251, its mark still no text.
      {"UTF-8 with a code page 1251 byte", "\xEF\xBB\xBFМой\xC0", TextFileEncoding::Cp1251,
       true, "РњРѕР№А"},
      {"ASCII", "0;A;\r\n", TextFileEncoding::Ascii, false, "0;A;\r\n"},
      {"empty", "", TextFileEncoding::Ascii, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextFileForm form = TextFileFormOf(c.bytes);
    EXPECT_EQ(form.encoding, c.encoding);
    EXPECT_EQ(form.byteOrderMark, c.mark);
    EXPECT_EQ(TextFileToUtf8(c.bytes), c.text);
    EXPECT_EQ(std::string(TextFileBody(c.bytes)), c.bytes.substr(c.mark ? 3 : 0));
  }
  EXPECT_EQ(Utf8ToTextFile("Мой", {TextFileEncoding::Cp1251, false}), "\xCC\xEE\xE9");
  EXPECT_EQ(Utf8ToTextFile("Мой", {TextFileEncoding::Utf8, true}), "Мой");
}

// A text quoted in a message reads whole: every control character escaped with its number, a
// backslash doubled, a byte that is no part of a character shown by its value.
TEST(TextFile, ControlCharactersAreEscapedInAQuotedText) {
  struct Case {
    std::string text;
    std::string shown;
    bool control;
  };
  const std::vector<Case> cases = {
      {"Температура ОЖ °C", "Температура ОЖ °C", false},
      {std::string("A\0B", 3), "A\\x00B", true},
      {"\t\x1B[31m\x7F", "\\x09\\x1B[31m\\x7F", true},
      {"\xC2\x85\xC2\x98\xC2\x9F\xC2\xA0", "\\x85\\x98\\x9F\xC2\xA0", true},
      {"C:\\x00", "C:\\\\x00", false},
      {"Мой\xFF\xC0", "Мой\\xFF\\xC0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlCharactersEscaped(c.text), c.shown) << c.shown;
    EXPECT_EQ(HoldsControlCharacter(c.text), c.control) << c.shown;
  }
}

TEST(Cp1251, ThreadsConvertAtTheSameTimeWithTheirOwnConverters) {
  const std::string bytes = AllBytes();
  const std::string expected = Cp1251ToUtf8(bytes);
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        if (Cp1251ToUtf8(bytes) != expected || Utf8ToCp1251(expected) != bytes) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const int count : failures) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace kovir
