/*
 * Installs and removes user ECUs in a temporary folder and compares the resulting files byte for
 * byte. Each test writes a list.txt and, where needed, the numbered files of some ECUs, calls one
 * operation, then reads the folder back. Together they pin down that an ECU's number ties its list
 * line to its files, so both must move together, and that a failing call leaves the files checked
 * as they were. Packs and lists are in code page 1251, while names and error texts come back as
 * UTF-8.
 */
#include "diagnostics/window/user_ecu_packs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// USER_ECU lies inside a temporary home of each test's own, so no test sees another's files.
class UserEcuPacksTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return home / "USER_ECU"; }
  std::string Read(const std::string& name) const { return TempFolder::Read(Folder() / name); }
  // Each file holds its tag and extension, such as "b.rec", so that after a renumbering its
  // content still tells which ECU it came from.
  void WriteEcu(std::size_t n, const std::string& tag) {
    for (const char* extension : {".dt", ".err", ".txt", ".rec"}) {
      home.Write("USER_ECU/" + std::to_string(n) + extension, tag + extension);
    }
  }
  // The pack is written outside USER_ECU, and the number given to the new ECU comes back as text.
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
  // The line "0;" has a single ";" and is skipped, so two lines give one name; the new ECU still
  // becomes 2.
  EXPECT_EQ(ReadInstalledUserEcus(Folder()).names.size(), 1u);
  EXPECT_EQ(Install(Pack), "2");
  EXPECT_EQ(Read("1.dt"), "b.dt");
  EXPECT_EQ(Read("1.err"), "b.err");
  EXPECT_EQ(Read("1.txt"), "b.txt");
  EXPECT_TRUE(Read("list.txt").ends_with(Utf8ToCp1251("\r\n2;Мой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\r\n")));
}

// In the second case a closing marker of another kind ends a section: "<\txt>" closes dt and
// "<\dt>" closes op. Of the two op lines the later one counts, text outside the sections is
// dropped, and LF endings are written as CR LF.
TEST_F(UserEcuPacksTest, SectionsInAnyOrderWithTextBetweenGiveTheSameFiles) {
  struct Case {
    const char* name;
    std::string pack;
  };
  const Case cases[] = {
      {"table order", Pack},
      {"reversed, LF endings, text around",
       Utf8ToCp1251("заголовок\n</txt>\nСкорость;км/ч\n<\\txt>\nмежду\n</err>\n0102 Датчик\n"
                    "<\\err>\n</dt>\n0;21 01;3;0;-1;0;0;-1;0;2;6101;\n"
                    "1;21 01;4;1;-1;0;0;-1;0;2;6101;\n<\\txt>\n"
                    "</op>\nСтарое имя;1;\nМой блок;16;0;0;0;3;0;18 00 FF 00;14 FF 00;\n<\\dt>\n"
                    "хвост без конца строки")},
  };
  for (const Case& c : cases) {
    // Emptying the list makes every case install as ECU 0 again.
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
  // The leading space and the capitals keep " </dt>" and "</DT>" from being markers; the first
  // lies outside any section and is dropped, the second is copied as data. The lone CR does not
  // split "x\ry", and "lost" follows the closing marker, so it goes nowhere.
  Install(" </dt>\r\n</dt>\r\n</DT>\r\n a\tb \r\n\r\nx\ry\r\n<\\err>\r\nlost\r\n");
  EXPECT_EQ(Read("0.dt"), "</DT>\r\n a\tb \r\n\r\nx\ry\r\n");
  EXPECT_EQ(Read("0.err"), "");
  EXPECT_EQ(Read("0.txt"), "");
  EXPECT_EQ(Read("list.txt"), "\r\n") << "a pack without an op line gives an empty list line";
}

TEST_F(UserEcuPacksTest, MissingPackOrListChangesNothing) {
  // Neither list nor pack exists at this point; the second call below has a list but no pack, and
  // its ECU would have been number 1.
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
  // The removed line goes and the others are renumbered, so "1;B;17;" becomes "0;B;17;", matching
  // the files moved below.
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
  // ECU 2 gets no .rec on purpose: moving its files down has nothing to put over 1.rec, so the
  // removal must delete that file itself.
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
  // The bad number stands in the last line, so the whole list has to be checked before the first
  // file is moved or deleted.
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

TEST_F(UserEcuPacksTest, NumberBeyondTheListChangesNothing) {
  home.Write("USER_ECU/list.txt", "0;A;\r\n");
  WriteEcu(0, "a");
  // The list holds only number 0, so 1 is the first number beyond it; the call returns without an
  // error.
  RemoveUserEcu(Folder(), 1);
  EXPECT_EQ(Read("list.txt"), "0;A;\r\n");
  EXPECT_EQ(Read("0.dt"), "a.dt");
}

TEST_F(UserEcuPacksTest, ListedLineWithoutAnIntegerNumberGivesTheConversionError) {
  // "none" has no ";" and is skipped before its number matters; the third line has two, so it is
  // listed and its number must convert.
  home.Write("USER_ECU/list.txt", Utf8ToCp1251("0;A;\r\nnone\r\nдва;B;\r\n"));
  try {
    ReadInstalledUserEcus(Folder());
    FAIL() << "the list was read";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "'два' is not a valid integer value");
  }
}

}  // namespace
}  // namespace kovir
