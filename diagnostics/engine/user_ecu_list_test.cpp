#include "diagnostics/engine/user_ecu_list.h"

#include <gtest/gtest.h>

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
