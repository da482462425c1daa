#include "diagnostics/views/user_ecu_packs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/user_ecu_list.h"
#include "platform/cp1251.h"
#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

// A pack in the order the files list them, with a name in code page 1251.
const std::string Pack = Utf8ToCp1251(
    "</op>\r\n"
    "Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n"
    "<\\op>\r\n"
    "</dt>\r\n"
    "0;21 01;3;0;-1;0;0;-1;0;2;6101;\r\n"
    "1;21 01;4;1;-1;0;0;-1;0;2;6101;\r\n"
    "<\\dt>\r\n"
    "</err>\r\n"
    "0102 Датчик\r\n"
    "<\\err>\r\n"
    "</txt>\r\n"
    "Скорость;км/ч\r\n"
    "<\\txt>\r\n");

class UserEcuPacksTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return home / "USER_ECU"; }
  std::string Read(const std::string& name) const { return TempFolder::Read(Folder() / name); }
  void WriteEcu(std::size_t n, const std::string& tag) {
    for (const char* extension : {".dt", ".err", ".txt", ".rec"}) {
      home.Write("USER_ECU/" + std::to_string(n) + extension, tag + extension);
    }
  }
  std::string Install(const std::string& pack) {
    const std::filesystem::path file = home.Write("block.pack", pack);
    return std::to_string(InstallUserEcuPack(Folder(), file));
  }

  TempFolder home;
};

TEST_F(UserEcuPacksTest, PackAfterTwoInstalledEcusBecomesEcuTwo) {
  home.Write("USER_ECU/list.txt", "0;A;16;0;0;0;1;0;;;\r\n1;B;17;0;0;0;1;0;;;\r\n");
  WriteEcu(0, "a");
  WriteEcu(1, "b");
  EXPECT_EQ(Install(Pack), "2");
  EXPECT_EQ(Read("2.dt"),
            "0;21 01;3;0;-1;0;0;-1;0;2;6101;\r\n1;21 01;4;1;-1;0;0;-1;0;2;6101;\r\n");
  EXPECT_EQ(Read("2.err"), Utf8ToCp1251("0102 Датчик\r\n"));
  EXPECT_EQ(Read("2.txt"), Utf8ToCp1251("Скорость;км/ч\r\n"));
  EXPECT_EQ(Read("list.txt"), "0;A;16;0;0;0;1;0;;;\r\n1;B;17;0;0;0;1;0;;;\r\n" +
                                  Utf8ToCp1251("2;Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n"));
  EXPECT_EQ(Read("0.dt"), "a.dt");
  EXPECT_EQ(Read("1.rec"), "b.rec");
  const InstalledUserEcus installed = ReadInstalledUserEcus(Folder());
  EXPECT_EQ(installed.names, (std::vector<std::string>{"A", "B", "Мой блок"}));
  EXPECT_EQ(installed.lines, (std::vector<std::size_t>{0, 1, 2}));
}

// The list box skips a line with fewer than two ";", so its item count is not the number of
// the next ECU: counting items would write over ECU 1's files.
TEST_F(UserEcuPacksTest, NumberIsTheLineCountSoNoInstalledEcuIsOverwritten) {
  home.Write("USER_ECU/list.txt", "0;\r\n1;B;17;0;0;0;1;0;;;\r\n");
  WriteEcu(1, "b");
  EXPECT_EQ(ReadInstalledUserEcus(Folder()).names.size(), 1u);
  EXPECT_EQ(Install(Pack), "2");
  EXPECT_EQ(Read("1.dt"), "b.dt");
  EXPECT_EQ(Read("1.err"), "b.err");
  EXPECT_EQ(Read("1.txt"), "b.txt");
  EXPECT_TRUE(Read("list.txt").ends_with(Utf8ToCp1251("\r\n2;Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n")));
}

TEST_F(UserEcuPacksTest, SectionsInAnyOrderWithTextBetweenGiveTheSameFiles) {
  struct Case {
    const char* name;
    std::string pack;
  };
  const Case cases[] = {
      {"table order", Pack},
      // The mark is no part of the first marker, whatever encoding follows it.
      {"table order after a byte order mark", "\xEF\xBB\xBF" + Pack},
      {"reversed, LF endings, text around",
       Utf8ToCp1251("заголовок\n</txt>\nСкорость;км/ч\n<\\txt>\nмежду\n</err>\n0102 Датчик\n"
                    "<\\err>\n</dt>\n0;21 01;3;0;-1;0;0;-1;0;2;6101;\n"
                    "1;21 01;4;1;-1;0;0;-1;0;2;6101;\n<\\txt>\n"
                    "</op>\nСтарое имя;1;\nМой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\n<\\dt>\n"
                    "хвост без конца строки")},
  };
  for (const Case& c : cases) {
    home.Write("USER_ECU/list.txt", "");
    Install(c.pack);
    EXPECT_EQ(Read("0.dt"),
              "0;21 01;3;0;-1;0;0;-1;0;2;6101;\r\n1;21 01;4;1;-1;0;0;-1;0;2;6101;\r\n")
        << c.name;
    EXPECT_EQ(Read("0.err"), Utf8ToCp1251("0102 Датчик\r\n")) << c.name;
    EXPECT_EQ(Read("0.txt"), Utf8ToCp1251("Скорость;км/ч\r\n")) << c.name;
    EXPECT_EQ(Read("list.txt"),
              Utf8ToCp1251("0;Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n"))
        << c.name;
  }
}

TEST_F(UserEcuPacksTest, MarkersAreWholeLinesAndLinesAreCopiedByteForByte) {
  home.Write("USER_ECU/list.txt", "");
  Install(" </dt>\r\n</dt>\r\n</DT>\r\n a\tb \r\n\r\nx\ry\r\n<\\err>\r\nlost\r\n");
  EXPECT_EQ(Read("0.dt"), "</DT>\r\n a\tb \r\n\r\nx\r\ny\r\n") << "a lone CR ends a line, as the engine reads it";
  EXPECT_EQ(Read("0.err"), "");
  EXPECT_EQ(Read("0.txt"), "");
  EXPECT_EQ(Read("list.txt"), "") << "a pack without an op line lists nothing, not an empty line";
}

// A list written by hand or by another program need not number its lines by position: the
// new ECU takes a number no line names, and every installed ECU keeps its files and its row.
TEST_F(UserEcuPacksTest, InstallOntoAListNotNumberedByPositionLeavesEveryEcuAsItWas) {
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::size_t> installed;  // the numbers the list names
    std::string number;                  // the new ECU's
  };
  const Case cases[] = {
      {"one ECU numbered 1", "1;A;\r\n", {1}, "2"},
      {"numbers 2 and 1", "2;A;\r\n1;B;\r\n", {2, 1}, "3"},
      {"a gap", "0;A;\r\n3;B;\r\n", {0, 3}, "2"},
      {"lines split by lone CRs", "0;A;\r1;B;\r", {0, 1}, "2"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Folder());
    home.Write("USER_ECU/list.txt", c.list);
    for (std::size_t n : c.installed) WriteEcu(n, "ecu" + std::to_string(n));
    EXPECT_EQ(Install(Pack), c.number) << c.name;
    for (std::size_t n : c.installed) {
      for (const char* extension : {".dt", ".err", ".txt", ".rec"}) {
        EXPECT_EQ(Read(std::to_string(n) + extension), "ecu" + std::to_string(n) + extension)
            << c.name;
      }
    }
    const UserEcuList read = ParseUserEcuList(Read("list.txt"));
    EXPECT_TRUE(read.warnings.empty()) << c.name;
    std::vector<std::int32_t> rows;
    for (std::size_t n : c.installed) rows.push_back(static_cast<std::int32_t>(n));
    rows.push_back(std::stoi(c.number));
    EXPECT_EQ(read.indices, rows) << c.name;
    EXPECT_EQ(read.rows[static_cast<std::size_t>(rows.back())].name, "Мой блок") << c.name;
  }
}

// A lone CR inside a pack's op line ends the line there, as the engine would split it in
// list.txt: what follows can never become another ECU's row.
TEST_F(UserEcuPacksTest, LoneCrInAPackLineCannotWriteAnotherRow) {
  home.Write("USER_ECU/list.txt", "0;A;16;\r\n");
  WriteEcu(0, "a");
  EXPECT_EQ(Install("</op>\r\nB;17;\r0;Evil;\r\n<\\op>\r\n"), "1");
  const UserEcuList read = ParseUserEcuList(Read("list.txt"));
  EXPECT_EQ(read.rows[0].name, "A");
  EXPECT_EQ(read.rows[0].address, 16);
  EXPECT_EQ(Read("list.txt"), "0;A;16;\r\n1;0;Evil;\r\n") << "the op section's last line";
  EXPECT_EQ(Read("0.dt"), "a.dt");
}

TEST_F(UserEcuPacksTest, MissingPackOrListChangesNothing) {
  EXPECT_THROW(InstallUserEcuPack(Folder(), home / "block.pack"), PlatformError);
  home.Write("USER_ECU/list.txt", "0;A;\r\n");
  EXPECT_THROW(InstallUserEcuPack(Folder(), home / "none.pack"), PlatformError);
  EXPECT_EQ(Read("list.txt"), "0;A;\r\n");
  EXPECT_FALSE(std::filesystem::exists(Folder() / "1.dt"));
}

TEST_F(UserEcuPacksTest, RemovingEcuZeroOfThreeMovesTheOthersDownRecIncluded) {
  home.Write("USER_ECU/list.txt", "0;A;16;\r\n1;B;17;\r\n2;C;18;\r\n");
  WriteEcu(0, "a");
  WriteEcu(1, "b");
  WriteEcu(2, "c");
  RemoveUserEcu(Folder(), 0);
  EXPECT_EQ(Read("list.txt"), "0;B;17;\r\n1;C;18;\r\n");
  for (const char* extension : {".dt", ".err", ".txt", ".rec"}) {
    EXPECT_EQ(Read(std::string("0") + extension), std::string("b") + extension);
    EXPECT_EQ(Read(std::string("1") + extension), std::string("c") + extension);
    EXPECT_FALSE(std::filesystem::exists(Folder() / (std::string("2") + extension)));
  }
  EXPECT_EQ(ReadInstalledUserEcus(Folder()).names, (std::vector<std::string>{"B", "C"}));
}

TEST_F(UserEcuPacksTest, RemovingTheMiddleEcuKeepsTheFirstAndLeavesNoStaleRec) {
  home.Write("USER_ECU/list.txt", "0;A;\r\n1;B;\r\n2;C;\r\n");
  WriteEcu(0, "a");
  WriteEcu(1, "b");
  for (const char* extension : {".dt", ".err", ".txt"}) {
    home.Write(std::string("USER_ECU/2") + extension, std::string("c") + extension);
  }
  RemoveUserEcu(Folder(), 1);
  EXPECT_EQ(Read("list.txt"), "0;A;\r\n1;C;\r\n");
  EXPECT_EQ(Read("0.rec"), "a.rec");
  EXPECT_EQ(Read("1.dt"), "c.dt");
  EXPECT_FALSE(std::filesystem::exists(Folder() / "1.rec"))
      << "ECU 1 must not keep the parameter names of the ECU removed";
  EXPECT_FALSE(std::filesystem::exists(Folder() / "2.dt"));
}

TEST_F(UserEcuPacksTest, LineWithoutAnIntegerNumberStopsTheRemovalBeforeAnyFileChanges) {
  const std::string list = "0;A;\r\n1;B;\r\nx;C;\r\n";
  home.Write("USER_ECU/list.txt", list);
  WriteEcu(0, "a");
  WriteEcu(1, "b");
  WriteEcu(2, "c");
  try {
    RemoveUserEcu(Folder(), 0);
    FAIL() << "removal went ahead";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
  }
  EXPECT_EQ(Read("list.txt"), list);
  EXPECT_EQ(Read("0.dt"), "a.dt");
  EXPECT_EQ(Read("2.rec"), "c.rec");
}

// Renaming by position would move other ECUs' files: only the line goes, with the files of
// its own number unless another line names that number too.
TEST_F(UserEcuPacksTest, RemovalFromAListNotNumberedByPositionTouchesNoOtherEcu) {
  struct Case {
    const char* name;
    std::string list;
    std::size_t line;
    std::string left;
    std::vector<std::size_t> kept;     // numbers whose files stay
    std::vector<std::size_t> deleted;  // numbers whose files go
  };
  const Case cases[] = {
      {"first of 1 and 0", "1;A;\r\n0;B;\r\n", 0, "0;B;\r\n", {0}, {1}},
      {"second of 1 and 0", "1;A;\r\n0;B;\r\n", 1, "1;A;\r\n", {1}, {0}},
      {"one of two lines naming 2", "2;A;\r\n2;B;\r\n", 0, "2;B;\r\n", {2}, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Folder());
    home.Write("USER_ECU/list.txt", c.list);
    for (std::size_t n : {0, 1, 2}) WriteEcu(n, "ecu" + std::to_string(n));
    RemoveUserEcu(Folder(), c.line);
    EXPECT_EQ(Read("list.txt"), c.left) << c.name;
    for (std::size_t n : c.kept) EXPECT_EQ(Read(std::to_string(n) + ".dt"), "ecu" + std::to_string(n) + ".dt") << c.name;
    for (std::size_t n : c.deleted) {
      EXPECT_FALSE(std::filesystem::exists(Folder() / (std::to_string(n) + ".rec"))) << c.name;
    }
  }
}

TEST_F(UserEcuPacksTest, NumberBeyondTheListChangesNothing) {
  home.Write("USER_ECU/list.txt", "0;A;\r\n");
  WriteEcu(0, "a");
  RemoveUserEcu(Folder(), 1);
  EXPECT_EQ(Read("list.txt"), "0;A;\r\n");
  EXPECT_EQ(Read("0.dt"), "a.dt");
}

TEST_F(UserEcuPacksTest, ListedLineWithoutAnIntegerNumberGivesTheConversionError) {
  home.Write("USER_ECU/list.txt", Utf8ToCp1251("0;A;\r\nnone\r\nдва;B;\r\n"));
  try {
    ReadInstalledUserEcus(Folder());
    FAIL() << "the list was read";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "'два' is not a valid integer value");
  }
}

// The number quoted as every message of the user ECUs' files quotes a field: a NUL byte or
// another control byte is written escaped, so the text is not cut at it.
TEST_F(UserEcuPacksTest, ListedNumberWithAControlByteIsQuotedEscaped) {
  home.Write("USER_ECU/list.txt", "0;A;\r\n1" + std::string(1, '\0') + "\t2;B;\r\n");
  try {
    ReadInstalledUserEcus(Folder());
    FAIL() << "the list was read";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Text(), "'1\\x00\\x092' is not a valid integer value");
  }
}

// list.txt stays in the encoding the user wrote it in, its byte order mark kept, through an
// install of a pack in code page 1251 and a removal: a list of two encodings would read as
// neither. The names read as they were written all along.
TEST_F(UserEcuPacksTest, ListKeepsItsEncodingAndItsMarkThroughInstallAndRemoval) {
  struct Form {
    const char* name;
    std::string (*write)(const std::string& utf8);
  };
  const std::vector<Form> forms = {
      {"UTF-8", [](const std::string& t) { return t; }},
      {"UTF-8 with its mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"code page 1251", [](const std::string& t) { return Utf8ToCp1251(t); }},
      {"code page 1251 after a byte order mark",
       [](const std::string& t) { return "\xEF\xBB\xBF" + Utf8ToCp1251(t); }},
  };
  const std::string first = "0;Блок один;16;0;0;0;1;0;;;\r\n";
  const std::string second = "1;Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n";
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    home.Write("USER_ECU/list.txt", form.write(first));
    WriteEcu(0, "a");
    EXPECT_EQ(Install(Pack), "1");
    EXPECT_EQ(Read("list.txt"), form.write(first + second));
    EXPECT_EQ(ReadInstalledUserEcus(Folder()).names,
              (std::vector<std::string>{"Блок один", "Мой блок"}));
    EXPECT_EQ(ParseUserEcuList(Read("list.txt")).names,
              (std::vector<std::string>{"Блок один", "Мой блок"}));

    RemoveUserEcu(Folder(), 0);
    EXPECT_EQ(Read("list.txt"), form.write("0" + second.substr(1)));
    EXPECT_EQ(ReadInstalledUserEcus(Folder()).names, (std::vector<std::string>{"Мой блок"}));
  }
}

}  // namespace
}  // namespace kovir
