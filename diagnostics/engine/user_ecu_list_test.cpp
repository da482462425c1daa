#include "diagnostics/engine/user_ecu_list.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

TEST(UserEcuList, FieldsAreThoseEndedBySemicolons) {
  EXPECT_EQ(SplitUserEcuFields("0;Name;16;"), (std::vector<std::string_view>{"0", "Name", "16"}));
  EXPECT_EQ(SplitUserEcuFields("0;Name;16"), (std::vector<std::string_view>{"0", "Name"}));
  EXPECT_EQ(SplitUserEcuFields(";;"), (std::vector<std::string_view>{"", ""}));
  EXPECT_TRUE(SplitUserEcuFields("no fields").empty());
}

TEST(UserEcuList, EveryFieldOfALineGoesToTheRowItsIndexNames) {
  // "Мой блок" in code page 1251.
  const auto list = ParseUserEcuList(
      "0;\xcc\xee\xe9 \xe1\xeb\xee\xea;16;1;2;3;12;0;18 00 FF 00;14 00 00;\r\n"
      "1;Second;17;0;0;0;5;1;;;extra;\r\n");
  EXPECT_TRUE(list.warnings.empty());
  EXPECT_EQ(list.names, (std::vector<std::string>{"Мой блок", "Second"}));
  const TRecordUserECU& first = list.rows[0];
  EXPECT_EQ(first.name, "Мой блок");
  EXPECT_EQ(first.address, 16);
  EXPECT_EQ(first.reserved, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(first.parameterCount, 12);
  EXPECT_EQ(first.codeListMode, 0);
  EXPECT_EQ(first.readCodesRequest, "18 00 FF 00");
  EXPECT_EQ(first.clearCodesRequest, "14 00 00");
  EXPECT_EQ(list.rows[1].codeListMode, 1);
}

TEST(UserEcuList, BadLinesAreSkippedWithAWarningAndTheRestLoads) {
  struct Case {
    const char* line;
    bool kept;
  };
  for (const Case& c : {Case{"0;A;16;0;0;0;5;0;;;", true}, Case{"x;A;16;", false},
                        Case{"101;A;16;", false}, Case{"-1;A;16;", false},
                        Case{"0;A;256;", false}, Case{"0;A;16;0;0;0;many;", false},
                        Case{"0;A;16;0;0;0;-3;", false}, Case{"no separators", false}}) {
    const auto list = ParseUserEcuList(std::string(c.line) + "\r\n1;B;17;\r\n");
    EXPECT_EQ(list.names.size(), c.kept ? 2u : 1u) << c.line;
    EXPECT_EQ(list.warnings.size(), c.kept ? 0u : 1u) << c.line;
    EXPECT_EQ(list.rows[1].name, "B") << c.line;
  }
}

// Every line the list cannot take is told in Russian with the file's full path, the line and the
// field (counted from 1, as an editor counts them), and the rest of the list loads.
TEST(UserEcuList, EveryBadLineIsToldWithItsPathLineAndField) {
  const std::string head = "Ошибка в файле пользовательского блока: строка 2";
  const std::string path = "\n/kovir/USER_ECU/list.txt";
  struct Case {
    const char* line;
    std::string told;
  };
  const Case cases[] = {
      {"x;A;16;0;0;0;5;0;;;", head + ", поле 1 (номер блока): 'x' не является числом от 0 до 100"},
      {"101;A;16;0;0;0;5;0;;;",
       head + ", поле 1 (номер блока): '101' не является числом от 0 до 100"},
      {"0;A;256;0;0;0;5;0;;;", head + ", поле 3 (адрес): '256' не является числом от 0 до 255"},
      {"0;A;16;0;x;0;5;0;;;", head + ", поле 5 (резерв): 'x' не является числом от 0 до 255"},
      {"0;A;16;0;0;0;5,5;0;;;",
       head + ", поле 7 (число параметров): '5,5' не является целым числом от 0"},
      {"0;A;16;0;0;0;-3;0;;;",
       head + ", поле 7 (число параметров): '-3' не является целым числом от 0"},
      {"0;A;16;0;0;0;5;1x;;;",
       head + ", поле 8 (режим списка кодов): '1x' не является числом от 0 до 255"},
      {"no separators", head + ": полей, закрытых \";\", в строке: 0 из 10"},
      {"0;A;16;0;0;0;5000;0;;;",
       head + ", поле 7 (число параметров): число параметров 5000 уменьшено до 201"},
  };
  for (const Case& c : cases) {
    const auto list = ParseUserEcuList("1;B;17;0;0;0;2;0;;;\r\n" + std::string(c.line) + "\r\n",
                                       "/kovir/USER_ECU/list.txt");
    EXPECT_EQ(list.warnings, std::vector<std::string>{c.told + path}) << c.line;
    EXPECT_EQ(list.rows[1].name, "B") << c.line;
  }
}

// An ECU is loaded only from a whole line of its own: the list's file error, the reason its line
// was skipped, no line for it or a line cut short refuse the load with the words the user reads.
TEST(UserEcuList, EcuLoadsOnlyFromAWholeLineOfItsOwn) {
  TempFolder home;
  const std::string path = (home / "USER_ECU/list.txt").string();
  const std::string head = "Ошибка в файле пользовательского блока: ";
  struct Case {
    const char* name;
    std::optional<std::string> list;  // none: no list.txt
    std::int32_t index;
    std::string refusal;  // empty: loaded
  };
  const Case cases[] = {
      {"a whole line", "3;A;16;0;0;0;2;0;18 00;14 00;\r\n", 3, ""},
      {"no list.txt", std::nullopt, 0, "Путь не найден\n" + path},
      {"no line names it", "3;A;16;0;0;0;2;0;18 00;14 00;\r\n", 4, head + "нет строки блока 4\n" + path},
      {"its line cut short", "0;Mine;16;\r\n", 0,
       head + "строка 1: полей, закрытых \";\", в строке: 3 из 10\n" + path},
      {"its line skipped", "1;B;17;0;0;0;2;0;;;\r\n0;A;16;0;0;0;2;9999;;;\r\n", 0,
       head + "строка 2, поле 8 (режим списка кодов): '9999' не является числом от 0 до 255\n" +
           path},
      {"its line skipped for a NUL byte",
       "1;B;17;0;0;0;2;0;;;\r\n0;A;16;0;0;0;2;9" + std::string(1, '\0') + ";;;\r\n", 0,
       head + "строка 2, поле 8 (режим списка кодов): '9\\x00' не является числом от 0 до 255\n" +
           path},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home / "USER_ECU");
    if (c.list) home.Write("USER_ECU/list.txt", *c.list);
    const UserEcuList list = ReadUserEcuList(home.Path());
    try {
      EXPECT_EQ(UserEcuEntryToLoad(list, c.index).index, c.index) << c.name;
      EXPECT_EQ(c.refusal, "") << c.name;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.Text(), c.refusal) << c.name;
    }
  }
}

TEST(UserEcuList, ParameterCountIsCutToTheFormulaRows) {
  const auto list = ParseUserEcuList("0;A;16;0;0;0;5000;0;");
  EXPECT_EQ(list.rows[0].parameterCount, UserEcuMaxParameters);
  EXPECT_EQ(list.warnings.size(), 1u);
}

TEST(UserEcuList, MissingFileIsAnEmptyList) {
  TempFolder home;
  const auto list = ReadUserEcuList(home.Path());
  EXPECT_TRUE(list.names.empty());
  EXPECT_TRUE(list.warnings.empty());
}

TEST(UserEcuParams, FormulaRowsAreReadWithTheLocaleSeparator) {
  UserEcuParams params{};
  params[7].request = "kept";
  ParseUserEcuParams("0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n3;21 02;2;2;1,5;0;0;0;0;0;;\r\n",
                     params);
  EXPECT_EQ(params[0].request, "21 01");
  EXPECT_EQ(params[0].dataOffset, 5);
  EXPECT_EQ(params[0].dataType, 1);
  EXPECT_EQ(params[0].k1, -1.0);
  EXPECT_EQ(params[0].k4, -1.0);
  EXPECT_EQ(params[0].prefixLength, 2);
  EXPECT_EQ(params[0].prefix, "6101");
  EXPECT_EQ(params[3].k1, 1.5);
  EXPECT_EQ(params[7].request, "kept");
}

TEST(UserEcuParams, RowsOutsideTheTableAreIgnoredWithAWarning) {
  UserEcuParams params{};
  const auto warnings = ParseUserEcuParams(
      "250;21 01;0;0;0;0;0;0;0;0;;\r\n-1;21 01;0;0;0;0;0;0;0;0;;\r\n", params,
      "/kovir/USER_ECU/4.dt");
  for (const auto& row : params) EXPECT_TRUE(row.request.empty());
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "Ошибка в файле пользовательского блока: строка 1, поле 1 (номер параметра): "
                "'250' не является числом от 0 до 200\n/kovir/USER_ECU/4.dt",
                "Ошибка в файле пользовательского блока: строка 2, поле 1 (номер параметра): "
                "'-1' не является числом от 0 до 200\n/kovir/USER_ECU/4.dt"}));
}

// An offset cut to a byte would read another value (300 as 44): such a line is ignored.
TEST(UserEcuParams, ValueReachingPastTheAnswersBytesIsIgnoredWithAWarning) {
  struct Case {
    const char* line;
    bool kept;
  };
  for (const Case& c : {Case{"0;21 01;300;0;0;0;0;0;0;0;;", false},
                        Case{"0;21 01;255;1;0;0;0;0;0;0;;", false},
                        Case{"0;21 01;-1;0;0;0;0;0;0;0;;", false},
                        Case{"0;21 01;255;2;0;0;0;0;0;0;;", true},
                        Case{"0;21 01;254;1;0;0;0;0;0;0;;", true}}) {
    UserEcuParams params{};
    params[0].request = "before";
    const auto warnings = ParseUserEcuParams(c.line, params);
    EXPECT_EQ(params[0].request, c.kept ? "21 01" : "before") << c.line;
    EXPECT_EQ(warnings.size(), c.kept ? 0u : 1u) << c.line;
  }
}

TEST(UserEcuParams, BadNumberStopsTheLoadAndChangesNothing) {
  UserEcuParams params{};
  params[0].request = "before";
  EXPECT_THROW(ParseUserEcuParams("0;21 01;0;0;0;0;0;0;0;0;;\r\n1;21 02;0;0;1.5x;0;0;0;0;0;;\r\n",
                                  params),
               PlatformError);
  EXPECT_EQ(params[0].request, "before");
  EXPECT_THROW(ParseUserEcuParams("zero;", params), PlatformError);
}

// Every line of a formula file that cannot give its parameter's number is told in Russian with
// the file's full path, the line and the field. One that no number can come from stops the load
// (the rows before it are not left half in force); one whose row or bytes lie outside the tables
// is passed over, told, and the rest loads.
TEST(UserEcuParams, EveryBadLineIsToldWithItsPathLineAndField) {
  const std::string head = "Ошибка в файле пользовательского блока: строка 2";
  const std::string path = "\n/kovir/USER_ECU/0.dt";
  struct Case {
    const char* line;
    std::string told;
    bool stopsTheLoad;
  };
  const Case cases[] = {
      {"1;21 01;5;1;-1;0;0;5,2x;0;2;6101;", head + ", поле 8 (k4): '5,2x' не является числом",
       true},
      {"1;21 01;5;1;-1;0;0;1,5.2;0;2;6101;", head + ", поле 8 (k4): '1,5.2' не является числом",
       true},
      {"1;21 01;5;1;;0;0;-1;0;2;6101;", head + ", поле 5 (k1): '' не является числом", true},
      {"1;21 01;5;1;-1;0;0;-1;1E999;2;6101;", head + ", поле 9 (k5): '1E999' не является числом",
       true},
      {"x;21 01;5;1;-1;0;0;-1;0;2;6101;",
       head + ", поле 1 (номер параметра): 'x' не является целым числом", true},
      {"1;21 01;1O;1;-1;0;0;-1;0;2;6101;",
       head + ", поле 3 (смещение данных): '1O' не является целым числом", true},
      {"1;21 01;5;w;-1;0;0;-1;0;2;6101;",
       head + ", поле 4 (тип данных): 'w' не является целым числом", true},
      {"1;21 01;5;1;-1;0;0;-1;0;300;6101;",
       head + ", поле 10 (длина префикса): '300' не является числом от 0 до 255", true},
      {"1;21 01;5;1;-1;0;0;-1;0;2;", head + ": полей, закрытых \";\", в строке: 10 из 11", true},
      {"1;21 01;5;1;-1;0;0;-1;0;2;6101", head + ": полей, закрытых \";\", в строке: 10 из 11",
       true},
      {"201;21 01;5;1;-1;0;0;-1;0;2;6101;",
       head + ", поле 1 (номер параметра): '201' не является числом от 0 до 200", false},
      {"1;21 01;255;1;-1;0;0;-1;0;2;6101;",
       head + ", поле 3 (смещение данных): смещение 255 лежит за 256 байтами ответа", false},
  };
  for (const Case& c : cases) {
    UserEcuParams params{};
    params[0].request = "before";
    const std::string text = "0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n" + std::string(c.line) + "\r\n";
    try {
      const auto warnings = ParseUserEcuParams(text, params, "/kovir/USER_ECU/0.dt");
      EXPECT_FALSE(c.stopsTheLoad) << c.line;
      EXPECT_EQ(warnings, std::vector<std::string>{c.told + path}) << c.line;
      EXPECT_EQ(params[0].request, "21 01") << "the good line loads: " << c.line;
    } catch (const PlatformError& error) {
      EXPECT_TRUE(c.stopsTheLoad) << c.line;
      EXPECT_EQ(error.what(), c.told + path) << c.line;
      EXPECT_EQ(params[0].request, "before") << c.line;
    }
  }
}

// A field of a user ECU's file may hold any byte. Those a message cannot show (control bytes, and
// the byte code page 1251 has no character for) are written "\xNN" and a backslash "\\", so that
// every text reads whole, up to its reason and the file's path, whatever field it quotes. A CR or
// an LF ends the line, so neither stands inside a field.
TEST(UserEcuFiles, BytesAMessageCannotShowAreWrittenEscapedAndTheTextReadsWhole) {
  // "1", NUL, tab, 0x01, escape, delete, "2".
  const std::string odd = std::string("1\0\t\x01\x1b\x7f", 6) + "2";
  const std::string shown = "'1\\x00\\x09\\x01\\x1B\\x7F2'";
  enum class File { List, Formulas };
  struct Case {
    File file;
    std::size_t field;  // counted from 0
    std::string value;  // the field's bytes
    std::string told;   // after "строка 1, "
  };
  const Case cases[] = {
      {File::List, 0, odd, "поле 1 (номер блока): " + shown + " не является числом от 0 до 100"},
      {File::List, 2, odd, "поле 3 (адрес): " + shown + " не является числом от 0 до 255"},
      {File::List, 4, odd, "поле 5 (резерв): " + shown + " не является числом от 0 до 255"},
      {File::List, 6, odd,
       "поле 7 (число параметров): " + shown + " не является целым числом от 0"},
      {File::List, 7, odd,
       "поле 8 (режим списка кодов): " + shown + " не является числом от 0 до 255"},
      {File::Formulas, 0, odd,
       "поле 1 (номер параметра): " + shown + " не является целым числом"},
      {File::Formulas, 2, odd,
       "поле 3 (смещение данных): " + shown + " не является целым числом"},
      {File::Formulas, 3, odd, "поле 4 (тип данных): " + shown + " не является целым числом"},
      {File::Formulas, 4, odd, "поле 5 (k1): " + shown + " не является числом"},
      {File::Formulas, 5, odd, "поле 6 (k2): " + shown + " не является числом"},
      {File::Formulas, 6, odd, "поле 7 (k3): " + shown + " не является числом"},
      {File::Formulas, 7, odd, "поле 8 (k4): " + shown + " не является числом"},
      {File::Formulas, 8, odd, "поле 9 (k5): " + shown + " не является числом"},
      {File::Formulas, 9, odd,
       "поле 10 (длина префикса): " + shown + " не является целым числом"},
      // A NUL alone, and a NUL first: nothing of the text is lost after it either.
      {File::Formulas, 4, std::string(1, '\0'), "поле 5 (k1): '\\x00' не является числом"},
      {File::List, 2, std::string("\0" "16", 3),
       "поле 3 (адрес): '\\x0016' не является числом от 0 до 255"},
      // A backslash of the file stays told apart from an escape; the byte without a character
      // (0x98) is escaped; a letter of code page 1251 ("д") is shown as it is.
      {File::Formulas, 4, "5\\\x98\xe4", "поле 5 (k1): '5\\\\\\x98д' не является числом"},
      {File::List, 2, "\\x00", "поле 3 (адрес): '\\\\x00' не является числом от 0 до 255"},
  };
  const std::string head = "Ошибка в файле пользовательского блока: строка 1, ";
  for (const Case& c : cases) {
    const bool list = c.file == File::List;
    std::vector<std::string> fields =
        list ? std::vector<std::string>{"0", "A", "16", "0", "0", "0", "5", "0", "", ""}
             : std::vector<std::string>{"1", "21 01", "5", "1", "-1", "0", "0", "-1", "0", "2",
                                        "6101"};
    fields[c.field] = c.value;
    std::string line;
    for (const std::string& field : fields) (line += field) += ";";
    line += "\r\n";
    const std::string path = list ? "/kovir/USER_ECU/list.txt" : "/kovir/USER_ECU/0.dt";
    const std::string expected = head + c.told + "\n" + path;
    if (list) {
      const UserEcuList parsed = ParseUserEcuList(line, path);
      EXPECT_EQ(parsed.warnings, std::vector<std::string>{expected}) << c.told;
      continue;
    }
    UserEcuParams params{};
    try {
      ParseUserEcuParams(line, params, path);
      ADD_FAILURE() << "the line loaded: " << c.told;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.Text(), expected);
    }
  }
}

// A formula file reads the same whichever mark its numbers were written with, whatever mark the
// user's settings give and whatever the process's own C locale is.
TEST(UserEcuParams, FactorsReadTheSameWithTheCommaOrThePoint) {
  for (const char* processLocale : {"C", "C.UTF-8"}) {
    const char* before = std::setlocale(LC_NUMERIC, processLocale);
    ASSERT_NE(before, nullptr) << processLocale;
    for (const char* factors : {"-1,5;-40,25;0,5;-0,75;2,5E-1;", "-1.5;-40.25;0.5;-0.75;2.5E-1;"}) {
      UserEcuParams params{};
      ParseUserEcuParams("0;21 01;5;1;" + std::string(factors) + "2;6101;\r\n", params);
      EXPECT_EQ(params[0].k1, -1.5) << factors;
      EXPECT_EQ(params[0].k2, -40.25) << factors;
      EXPECT_EQ(params[0].k3, 0.5) << factors;
      EXPECT_EQ(params[0].k4, -0.75) << factors;
      EXPECT_EQ(params[0].k5, 0.25) << factors;
    }
    std::setlocale(LC_NUMERIC, "C");
  }
}

TEST(UserEcuParams, MissingFormulaFileIsAFileError) {
  TempFolder home;
  UserEcuParams params{};
  try {
    ReadUserEcuParams(home.Path(), 0, params);
    FAIL();
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Путь не найден\n" + (home / "USER_ECU/0.dt").string());
  }
}

}  // namespace
}  // namespace kovir
