#include "diagnostics/engine/param_record_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/param_record.h"
#include "platform/cp1251.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int k = 0; k < times; ++k) repeated += text;
  return repeated;
}

// A record written and read back gives the row, its texts at their fields' full length too; a
// text longer than its field is cut to the field.
TEST(ParamRecord, RowReadsBackAsItWasWrittenAndLongTextsAreCut) {
  TRecord row;
  row.name = Repeated("Ж", 100);
  row.displayKind = 2;
  row.code = "ТОЖ°C";
  row.unit = Repeated("u", 10);
  row.max = 2147483647;
  row.min = -2147483647 - 1;
  row.request = Repeated("A", 63);
  const std::string record = EncodeParamRecord(row);
  ASSERT_EQ(record.size(), ParamRecordSize);
  const TRecord back = DecodeParamRecord(record);
  EXPECT_EQ(back.name, row.name);
  EXPECT_EQ(back.displayKind, 2);
  EXPECT_EQ(back.code, row.code);
  EXPECT_EQ(back.unit, row.unit);
  EXPECT_EQ(back.max, row.max);
  EXPECT_EQ(back.min, row.min);
  EXPECT_EQ(back.request, row.request);

  row.name += "Я";
  row.request = Repeated("B", 64);
  const TRecord cut = DecodeParamRecord(EncodeParamRecord(row));
  EXPECT_EQ(cut.name, Repeated("Ж", 100));
  EXPECT_EQ(cut.request, Repeated("B", 63));
}

// Good lines, one a case: the row each gives.
TEST(ParamRecordTable, GoodLinesGiveTheirRows) {
  struct Case {
    std::string line;
    TRecord row;
  };
  const auto row = [](std::string name, std::uint8_t kind, std::string code, std::string unit,
                      std::int32_t lower, std::int32_t upper, std::string request) {
    TRecord r;
    r.name = std::move(name);
    r.displayKind = kind;
    r.code = std::move(code);
    r.unit = std::move(unit);
    r.min = lower;
    r.max = upper;
    r.request = request;
    return r;
  };
  const std::vector<Case> cases = {
      {"Температура ОЖ;0;TOJ;°C;-40;150;;", row("Температура ОЖ", 0, "TOJ", "°C", -40, 150, "")},
      {"Обороты двигателя;0;N;об/мин;0;8000;2101;",
       row("Обороты двигателя", 0, "N", "об/мин", 0, 8000, "2101")},
      // Lower-case digits are written in upper case.
      {"Реле;1;R;;0;1;21a0ff;", row("Реле", 1, "R", "", 0, 1, "21A0FF")},
      // Kind 2's upper limit is its digit count, whatever the lower limit.
      {"Код;2;K;;255;2;;", row("Код", 2, "K", "", 255, 2, "")},
      {Repeated("Я", 100) + ";2;" + Repeated("К", 10) + ";" + Repeated("№", 10) +
           ";-2147483648;2147483647;" + Repeated("0A", 31) + ";",
       row(Repeated("Я", 100), 2, Repeated("К", 10), Repeated("№", 10), -2147483647 - 1,
           2147483647, Repeated("0A", 31))},
      // Blanks round a number are allowed, as in the unit's other files.
      {"Угол; 2 ;A;град; -10 ; 10 ;;", row("Угол", 2, "A", "град", -10, 10, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParamRecordTable table = ParseParamRecordTable(c.line + "\r\n", "/t/0-rec.txt");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_EQ(table.rows.size(), 1u);
    const TRecord& got = table.rows[0];
    EXPECT_EQ(got.name, c.row.name);
    EXPECT_EQ(got.displayKind, c.row.displayKind);
    EXPECT_EQ(got.code, c.row.code);
    EXPECT_EQ(got.unit, c.row.unit);
    EXPECT_EQ(got.min, c.row.min);
    EXPECT_EQ(got.max, c.row.max);
    EXPECT_EQ(got.request, c.row.request.Text());
  }
}

// Bad lines, one a case: the one message each gives, with the line, the field and the table's
// path, and no row.
TEST(ParamRecordTable, BadLinesAreToldWithTheLineAndTheField) {
  struct Case {
    std::string line;
    std::string where;  // after "Ошибка в файле пользовательского блока: "
  };
  const std::vector<Case> cases = {
      {"Т;0;T;C;-4x0;150;;",
       "строка 1, поле 5 (нижний предел): '-4x0' не является целым числом от -2147483648 до "
       "2147483647"},
      {"Т;0;T;C;0;2147483648;;",
       "строка 1, поле 6 (верхний предел): '2147483648' не является целым числом от "
       "-2147483648 до 2147483647"},
      {"Т;0;T;C;;150;;",
       "строка 1, поле 5 (нижний предел): '' не является целым числом от -2147483648 до "
       "2147483647"},
      {"Т;3;T;C;0;150;;", "строка 1, поле 2 (вид показа): '3' не является целым числом от 0 до 2"},
      {"Т;ноль;T;C;0;150;;",
       "строка 1, поле 2 (вид показа): 'ноль' не является целым числом от 0 до 2"},
      {"Т;0;T;C;0;150;",
       "строка 1, поле 7 (запрос): нет поля: полей, закрытых \";\", в строке 6 из 7"},
      {"Т;0;T;C;0;150",
       "строка 1, поле 6 (верхний предел): нет поля: полей, закрытых \";\", в строке 5 из 7"},
      {"Температура ОЖ", "строка 1, поле 1 (название): нет поля: полей, закрытых \";\", в строке 0 из 7"},
      {"Т;0;T;C;0;150;;x;", "строка 1, поле 8: лишнее поле: полей, закрытых \";\", в строке 8 из 7"},
      {Repeated("Я", 101) + ";0;T;C;0;150;;",
       "строка 1, поле 1 (название): '" + Repeated("Я", 101) + "': знаков 101, а поле вмещает 100"},
      {"Т;0;ABCDEFGHIJK;C;0;150;;",
       "строка 1, поле 3 (краткий код): 'ABCDEFGHIJK': знаков 11, а поле вмещает 10"},
      {"Т;0;T;" + Repeated("м", 11) + ";0;150;;",
       "строка 1, поле 4 (единица): '" + Repeated("м", 11) + "': знаков 11, а поле вмещает 10"},
      {"Т;0;T;C;0;150;" + Repeated("21", 32) + ";",
       "строка 1, поле 7 (запрос): '" + Repeated("21", 32) + "': знаков 64, а поле вмещает 63"},
      {"Температура ✓;0;T;C;0;150;;",
       "строка 1, поле 1 (название): 'Температура ✓' нельзя записать в кодировке 1251"},
      {"Т;0;T;摄氏度;0;150;;", "строка 1, поле 4 (единица): '摄氏度' нельзя записать в кодировке 1251"},
      {"Т;0;T;C;0;150;21 01;",
       "строка 1, поле 7 (запрос): '21 01' не является запросом: шестнадцатеричные цифры без "
       "пробелов, по две на байт"},
      {"Т;0;T;C;0;150;210;",
       "строка 1, поле 7 (запрос): '210' не является запросом: шестнадцатеричные цифры без "
       "пробелов, по две на байт"},
      {"Т;0;T;C;0;150;21G1;",
       "строка 1, поле 7 (запрос): '21G1' не является запросом: шестнадцатеричные цифры без "
       "пробелов, по две на байт"},
      // A scale whose lower limit lies above its upper one, for a number and for "ДА"/"НЕТ";
      // kind 2's upper limit is its digit count (GoodLinesGiveTheirRows).
      {"Обороты двигателя;0;N;об/мин;8000;0;;",
       "строка 1, поле 5 (нижний предел): '8000' больше верхнего предела '0'"},
      {"Т;1;T;;2;1;;", "строка 1, поле 5 (нижний предел): '2' больше верхнего предела '1'"},
      {"Т;0;T;C;-39;-40;;",
       "строка 1, поле 5 (нижний предел): '-39' больше верхнего предела '-40'"},
      // Control characters of a text, quoted escaped: an escape sequence, a tab, a delete, a C1
      // control; a backslash beside them stays told apart.
      {"Т\x1B[2J\x1B[31m;0;T;C;0;150;;",
       "строка 1, поле 1 (название): 'Т\\x1B[2J\\x1B[31m' содержит управляющий символ"},
      {"Т;0;T\tX;C;0;150;;", "строка 1, поле 3 (краткий код): 'T\\x09X' содержит управляющий символ"},
      {"Т;0;T;C\x7F\\;0;150;;",
       "строка 1, поле 4 (единица): 'C\\x7F\\\\' содержит управляющий символ"},
      {"Т;0;T;\xC2\x85;0;150;;", "строка 1, поле 4 (единица): '\\x85' содержит управляющий символ"},
      // Any field is quoted so: a limit and a request with an escape in them.
      {"Т;0;T;C;\x1B" "1;150;;",
       "строка 1, поле 5 (нижний предел): '\\x1B1' не является целым числом от -2147483648 до "
       "2147483647"},
      {"Т;0;T;C;0;150;21\x1B;",
       "строка 1, поле 7 (запрос): '21\\x1B' не является запросом: шестнадцатеричные цифры без "
       "пробелов, по две на байт"},
      // The table saved in code page 1251 instead of UTF-8.
      {Utf8ToCp1251("Температура;0;T;C;0;150;;"),
       "строка 1: строка не является текстом в кодировке UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const ParamRecordTable table = ParseParamRecordTable(c.line + "\n", "/t/0-rec.txt");
    EXPECT_TRUE(table.rows.empty());
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.errors[0],
              "Ошибка в файле пользовательского блока: " + c.where + "\n/t/0-rec.txt");
  }
}

// Lines with two and three faulty fields, one a case: every fault told with the line, the field
// and the table's path, in the order of the fields, a lower limit above the upper one after both
// limits and before the request. A limit or a kind that is no number is not compared: only its
// own fault is told.
TEST(ParamRecordTable, EveryFaultyFieldOfALineIsToldInTheOrderOfTheFields) {
  struct Case {
    std::string line;
    std::vector<std::string> where;  // each after "Ошибка в файле пользовательского блока: "
  };
  const std::string notLimit = " не является целым числом от -2147483648 до 2147483647";
  const std::string notRequest =
      " не является запросом: шестнадцатеричные цифры без пробелов, по две на байт";
  const std::vector<Case> cases = {
      {"Реле\x1B]0;1;R;;2;1;;",
       {"строка 1, поле 1 (название): 'Реле\\x1B]0' содержит управляющий символ",
        "строка 1, поле 5 (нижний предел): '2' больше верхнего предела '1'"}},
      {"Т;0;ABCDEFGHIJK;C;10;5;;",
       {"строка 1, поле 3 (краткий код): 'ABCDEFGHIJK': знаков 11, а поле вмещает 10",
        "строка 1, поле 5 (нижний предел): '10' больше верхнего предела '5'"}},
      {"Т;7;T;C;x;150;;",
       {"строка 1, поле 2 (вид показа): '7' не является целым числом от 0 до 2",
        "строка 1, поле 5 (нижний предел): 'x'" + notLimit}},
      {"Т;1;T;摄氏度;x;-5;;",
       {"строка 1, поле 4 (единица): '摄氏度' нельзя записать в кодировке 1251",
        "строка 1, поле 5 (нижний предел): 'x'" + notLimit}},
      {"Т\t;0;T;C;10;5;210;",
       {"строка 1, поле 1 (название): 'Т\\x09' содержит управляющий символ",
        "строка 1, поле 5 (нижний предел): '10' больше верхнего предела '5'",
        "строка 1, поле 7 (запрос): '210'" + notRequest}},
      {"Т;0;ABCDEFGHIJK;C;10;5;21 01;",
       {"строка 1, поле 3 (краткий код): 'ABCDEFGHIJK': знаков 11, а поле вмещает 10",
        "строка 1, поле 5 (нижний предел): '10' больше верхнего предела '5'",
        "строка 1, поле 7 (запрос): '21 01'" + notRequest}},
      {"Т;7;T;C;x;y;;",
       {"строка 1, поле 2 (вид показа): '7' не является целым числом от 0 до 2",
        "строка 1, поле 5 (нижний предел): 'x'" + notLimit,
        "строка 1, поле 6 (верхний предел): 'y'" + notLimit}},
      // Without the kind it is unknown whether the upper limit is a digit count.
      {"Т;9;T;C;8000;0;;",
       {"строка 1, поле 2 (вид показа): '9' не является целым числом от 0 до 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParamRecordTable table = ParseParamRecordTable(c.line + "\n", "/t/0-rec.txt");
    EXPECT_TRUE(table.rows.empty());
    std::vector<std::string> told;
    for (const std::string& where : c.where) {
      told.push_back("Ошибка в файле пользовательского блока: " + where + "\n/t/0-rec.txt");
    }
    EXPECT_EQ(table.errors, told);
  }
}

// Every bad line of a table is told, lines counted from 1 with the empty ones; a table with a
// fault gives no row at all, and an empty one or one longer than the parameter table is refused.
TEST(ParamRecordTable, EveryFaultIsToldAndNoRowIsGivenWithOne) {
  const ParamRecordTable table = ParseParamRecordTable(
      "\xEF\xBB\xBFА;0;A;;0;1;;\r\n\r\nБ;9;B;;0;1;;\r\nВ;0;C;;0;1;;\r\nГ;0;D;;0;x;;\r\n",
      "/t/0-rec.txt");
  EXPECT_TRUE(table.rows.empty());
  ASSERT_EQ(table.errors.size(), 2u);
  EXPECT_NE(table.errors[0].find("строка 3, поле 2 (вид показа)"), std::string::npos);
  EXPECT_NE(table.errors[1].find("строка 5, поле 6 (верхний предел)"), std::string::npos);

  const ParamRecordTable good =
      ParseParamRecordTable("\xEF\xBB\xBFА;0;A;;0;1;;\r\n\r\nБ;1;B;;0;1;;\r\n", "/t/0-rec.txt");
  ASSERT_TRUE(good.errors.empty()) << good.errors.front();
  ASSERT_EQ(good.rows.size(), 2u);
  EXPECT_EQ(good.rows[0].name, "А") << "the byte order mark is no part of the first name";

  for (const std::string& text : {std::string(), std::string("\r\n\r\n")}) {
    const ParamRecordTable empty = ParseParamRecordTable(text, "/t/0-rec.txt");
    ASSERT_EQ(empty.errors.size(), 1u);
    EXPECT_EQ(empty.errors[0], "Ошибка в файле пользовательского блока: в таблице нет ни одного "
                               "параметра\n/t/0-rec.txt");
  }
  const ParamRecordTable longest =
      ParseParamRecordTable(Repeated("П;0;P;;0;1;;\n", 1001), "/t/0-rec.txt");
  EXPECT_TRUE(longest.errors.empty());
  EXPECT_EQ(longest.rows.size(), 1001u);
  const ParamRecordTable tooLong =
      ParseParamRecordTable(Repeated("П;0;P;;0;1;;\n", 1002), "/t/0-rec.txt");
  EXPECT_TRUE(tooLong.rows.empty());
  ASSERT_EQ(tooLong.errors.size(), 1u);
  EXPECT_NE(tooLong.errors[0].find("строка 1002: параметров больше 1001"), std::string::npos);
}

class ParamFileFromTable : public ::testing::Test {
 protected:
  std::vector<std::string> FolderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The faults told for `tableText` written as 0-rec.txt and made into 0.rec, which held `before`:
  // nothing is written, the file stays byte for byte and nothing else is left in the folder.
  std::vector<std::string> FaultsOfRefusedTable(const std::string& tableText,
                                                const std::string& before) {
    const auto rec = folder.Write("0.rec", before);
    const ParamFileMade made = MakeParamFileFromTable(folder.Write("0-rec.txt", tableText), rec);
    EXPECT_EQ(made.records, 0u);
    EXPECT_EQ(TempFolder::Read(rec), before);
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"0-rec.txt", "0.rec"}));
    return made.errors;
  }
  // A fault of 0-rec.txt as it is told: the message, the place and why, the table's path.
  std::string Told(const std::string& where) const {
    return "Ошибка в файле пользовательского блока: " + where + "\n" +
           (folder / "0-rec.txt").string();
  }
  TempFolder folder;
};

// A good table becomes the file whose records read back as its rows, over a file of that name
// already there.
TEST_F(ParamFileFromTable, GoodTableIsWrittenRecordByRecord) {
  const auto table = folder.Write("0-rec.txt",
                                  "Температура ОЖ;0;TOJ;°C;-40;150;;\n"
                                  "Обороты двигателя;0;N;об/мин;0;8000;2101;\n");
  const auto rec = folder.Write("0.rec", "old");
  const ParamFileMade made = MakeParamFileFromTable(table, rec);
  ASSERT_TRUE(made.errors.empty()) << made.errors.front();
  EXPECT_EQ(made.records, 2u);
  const std::string bytes = TempFolder::Read(rec);
  ASSERT_EQ(bytes.size(), 2 * ParamRecordSize);
  const std::vector<TRecord> rows = DecodeParamRecords(bytes);
  EXPECT_EQ(rows[0].name, "Температура ОЖ");
  EXPECT_EQ(rows[0].unit, "°C");
  EXPECT_EQ(rows[0].min, -40);
  EXPECT_EQ(rows[0].max, 150);
  EXPECT_EQ(rows[1].request, "2101");
  EXPECT_EQ(bytes.substr(ParamRecordSize + 1, 17), Utf8ToCp1251("Обороты двигателя"));
  EXPECT_EQ(FolderContents(), (std::vector<std::string>{"0-rec.txt", "0.rec"}));
}

// Whatever fails, the file the user had stays as it was and nothing else is left in the folder:
// a fault in the table, a missing table, the table given as the file to write, a folder that
// does not exist.
TEST_F(ParamFileFromTable, FailureLeavesTheUsersFileAsItWas) {
  const auto bad = folder.Write("bad.txt", "А;0;A;;0;1;;\nБ;0;B;;0;1;2;\n");
  const auto rec = folder.Write("0.rec", "the user's own");
  struct Case {
    std::filesystem::path table;
    std::filesystem::path target;
    std::string told;
  };
  const std::vector<Case> cases = {
      {bad, rec, "строка 2, поле 7 (запрос)"},
      {folder / "none.txt", rec, "Файл не найден\n" + (folder / "none.txt").string()},
      {rec, rec, "таблица и файл параметров - один и тот же файл"},
      {folder.Write("good.txt", "А;0;A;;0;1;;\n"), folder / "no/such/0.rec",
       (folder / "no/such/0.rec").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    const ParamFileMade made = MakeParamFileFromTable(c.table, c.target);
    EXPECT_EQ(made.records, 0u);
    ASSERT_EQ(made.errors.size(), 1u);
    EXPECT_NE(made.errors[0].find(c.told), std::string::npos) << made.errors[0];
    EXPECT_EQ(TempFolder::Read(rec), "the user's own");
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"0.rec", "bad.txt", "good.txt"}));
  }
}

// A table with a scale the wrong way round or a control character is refused with every fault
// told, and the parameter file already there stays byte for byte.
TEST_F(ParamFileFromTable, RefusedLimitsAndControlCharactersLeaveTheFileThereByteForByte) {
  TRecord kept;
  kept.name = "Температура ОЖ";
  kept.code = "TOJ";
  kept.min = -40;
  kept.max = 150;
  const std::string before = EncodeParamRecord(kept) + EncodeParamRecord(kept);
  EXPECT_EQ(FaultsOfRefusedTable("Температура ОЖ;0;TOJ;°C;-40;150;;\n"
                                 "Обороты двигателя;0;N;об/мин;8000;0;;\n"
                                 "Реле\x1B]0;1;R;;0;1;;\n"
                                 "Код;2;K;\x1B[5m;255;2;;\n",
                                 before),
            (std::vector<std::string>{
                Told("строка 2, поле 5 (нижний предел): '8000' больше верхнего предела '0'"),
                Told("строка 3, поле 1 (название): 'Реле\\x1B]0' содержит управляющий символ"),
                Told("строка 4, поле 4 (единица): '\\x1B[5m' содержит управляющий символ")}));
}

// Lines with several faults each, between good ones: every fault of every line told in the order
// of the lines and of their fields, and the parameter file already there stays byte for byte.
TEST_F(ParamFileFromTable, EveryFaultOfEveryLineIsToldAndTheFileStaysAsItWas) {
  EXPECT_EQ(
      FaultsOfRefusedTable("А;0;A;;0;1;;\n"
                           "Реле\x1B[31m;1;R;;2;1;;\n"
                           "Б;0;B;;0;1;;\n"
                           "Т;0;ABCDEFGHIJK;C;10;5;21 01;\n"
                           "\n"
                           "Т;7;T;C;x;150;;\n",
                           "the user's own"),
      (std::vector<std::string>{
          Told("строка 2, поле 1 (название): 'Реле\\x1B[31m' содержит управляющий символ"),
          Told("строка 2, поле 5 (нижний предел): '2' больше верхнего предела '1'"),
          Told("строка 4, поле 3 (краткий код): 'ABCDEFGHIJK': знаков 11, а поле вмещает 10"),
          Told("строка 4, поле 5 (нижний предел): '10' больше верхнего предела '5'"),
          Told("строка 4, поле 7 (запрос): '21 01' не является запросом: шестнадцатеричные цифры "
               "без пробелов, по две на байт"),
          Told("строка 6, поле 2 (вид показа): '7' не является целым числом от 0 до 2"),
          Told("строка 6, поле 5 (нижний предел): 'x' не является целым числом от -2147483648 до "
               "2147483647")}));
}

}  // namespace
}  // namespace kovir
