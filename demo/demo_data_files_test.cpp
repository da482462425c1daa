#include "demo/demo_data_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/views/analysis_table.h"

namespace kovir::demo {
namespace {

TEST(DemoDataFiles, RowsLimitsAndTicksComeOutAsTheProgramReadsThem) {
  const DemoDataFiles files = BuildDemoDataFiles(
      100,
      "# a comment\n"
      "rows 4\r\n"
      "request 0-2 2101\n"
      "request 3 2103\n"
      "flags 2-3\n"
      "select 0 3\n"
      "0 | Обороты двигателя, об/мин | 0 | FREQ | об/мин | 6000 | 0   # rpm\n"
      "limit FREQ 750 2500.5\n",
      "0300 Пропуски (демо)\n0562 Напряжение\n");
  ASSERT_TRUE(files.errors.empty()) << files.errors.front();

  const std::vector<TRecord> rows = DecodeParamRecords(files.paramFile);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "Обороты двигателя, об/мин");
  EXPECT_EQ(rows[0].code, "FREQ");
  EXPECT_EQ(rows[0].unit, "об/мин");
  EXPECT_EQ(rows[0].max, 6000);
  EXPECT_EQ(rows[0].min, 0);
  EXPECT_EQ(rows[0].displayKind, 0);
  EXPECT_EQ(rows[1].name, "Параметр 1");
  EXPECT_EQ(rows[1].code, "P1") << "a row without a line of its own has a code too";
  EXPECT_EQ(rows[2].displayKind, 1);
  EXPECT_EQ(rows[2].request, "2101");
  EXPECT_EQ(rows[3].request, "2103");

  EXPECT_EQ(DecodeDtcTextLines(files.troubleCodeFile),
            (DtcTextTable{"0300 Пропуски (демо)", "0562 Напряжение"}));
  EXPECT_EQ(files.troubleCodeFile.substr(0, 5), "0300 ");
  EXPECT_EQ(files.troubleCodeFile.back(), '\n');

  DopLimitTable limits;
  const std::string& dop = files.limitFile;
  DecodeDopLimits({reinterpret_cast<const std::uint8_t*>(dop.data()), dop.size()}, limits);
  EXPECT_EQ(limits[0].name, "FREQ");
  EXPECT_EQ(limits[0].minLimit, 750);
  EXPECT_EQ(limits[0].maxLimit, 2500.5L);

  EXPECT_EQ(files.selectionFile, "[100]\r\n0=1\r\n1=0\r\n2=0\r\n3=1\r\n");
}

TEST(DemoDataFiles, WithoutSelectEveryRowIsTicked) {
  const DemoDataFiles files = BuildDemoDataFiles(100, "rows 2\n", "");
  ASSERT_TRUE(files.errors.empty());
  EXPECT_EQ(files.selectionFile, "[100]\r\n0=1\r\n1=1\r\n");
}

TEST(DemoDataFiles, LinesThatAreNotUnderstoodAreReportedWithTheirNumbersAndGiveNoFiles) {
  struct Case {
    std::string name;
    std::string text;
    std::string line;  // the start of the report
  };
  const std::string longName(101, 'a');
  const std::vector<Case> cases = {
      {"no rows line", "# nothing\n", "no 'rows N' line"},
      {"rows twice", "rows 2\nrows 3\n", "line 2: "},
      {"too many rows", "rows 1002\n", "line 1: "},
      {"request beyond the rows", "rows 2\nrequest 0-2 2101\n", "line 2: "},
      {"request without its bytes", "rows 2\nrequest 0-1\n", "line 2: "},
      {"range backwards", "rows 4\nflags 3-1\n", "line 2: "},
      {"select beyond the rows", "rows 2\nselect 0 2\n", "line 2: "},
      {"row beyond the rows", "rows 2\n2 | a | 0 | | | 1 | 0\n", "line 2: "},
      {"row with a field missing", "rows 2\n1 | a | 0 | | | 1\n", "line 2: "},
      {"display kind 3", "rows 2\n1 | a | 3 | | | 1 | 0\n", "line 2: "},
      {"name too long", "rows 2\n1 | " + longName + " | 0 | | | 1 | 0\n", "line 2: "},
      {"code too long", "rows 2\n1 | a | 0 | ABCDEFGHIJK | | 1 | 0\n", "line 2: "},
      {"limit crossed", "rows 2\nlimit TOG 95 80\n", "line 2: "},
      {"limit not a number", "rows 2\nlimit TOG x 80\n", "line 2: "},
  };
  for (const Case& c : cases) {
    const DemoDataFiles files = BuildDemoDataFiles(100, c.text, "");
    ASSERT_FALSE(files.errors.empty()) << c.name;
    EXPECT_EQ(files.errors.front().rfind(c.line, 0), 0u) << c.name << ": " << files.errors.front();
    EXPECT_TRUE(files.paramFile.empty()) << c.name;
  }
}

}  // namespace
}  // namespace kovir::demo
