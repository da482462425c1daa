/*
 * Checks an ini file reader and writer by comparing exact bytes on disk with what its reading
 * calls return. A test typically puts known bytes in a temporary folder, opens an IniFile on the
 * path, writes through it, and then inspects both the raw file and a second IniFile opened on the
 * same path. The second object matters because the first could answer from memory even if the save
 * went wrong. Tables of cases cover lookup, number conversion, placement of new lines, refused
 * names and failed saves. The last tests feed damaged and random files, where other keys must keep
 * their values.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

// directory_iterator gives entries in no fixed order, so the result suits comparison with a list
// of one name; a longer list would have to be sorted first.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The whole file is compared, so a change to a comment, a blank line or the spacing in "Speed =
// 10400" fails the test. Only the 7 may become 12, although the section is asked for as "ecu" and
// stands as "[ECU]".
TEST(IniFile, KeyWrittenInAFileWithCommentsKeepsEveryOtherLineAndReadsBackInAnyCase) {
  TempFolder folder;
  const std::string before =
      "; KOVIR diagnostics setup\r\n"
      "[SETUP]\r\n"
      "Port=COM1\r\n"
      "; the adapter's speed\r\n"
      "Speed = 10400\r\n"
      "\r\n"
      "[ECU]\r\n"
      "TYPE_BLOK=7\r\n"
      "  ; indented comment \r\n";
  const auto file = folder.Write("setup.ini", before);

  IniFile ini(file);
  ini.WriteString("ecu", "TYPE_BLOK", "12");

  EXPECT_EQ(TempFolder::Read(file),
            "; KOVIR diagnostics setup\r\n"
            "[SETUP]\r\n"
            "Port=COM1\r\n"
            "; the adapter's speed\r\n"
            "Speed = 10400\r\n"
            "\r\n"
            "[ECU]\r\n"
            "TYPE_BLOK=12\r\n"
            "  ; indented comment \r\n");
  // A fresh object has to take its answers from the disk, not from what the writing object
  // remembers.
  const IniFile reread(file);
  EXPECT_EQ(reread.ReadString("Ecu", "type_blok", "none"), "12");
  EXPECT_EQ(reread.ReadInteger("setup", "SPEED", 0), 10400);
}

TEST(IniFile, KeyWrittenUpperCaseReadsBackLowerCase) {
  TempFolder folder;
  // The slash only joins the path; nothing exists there until WriteString saves, so this also
  // covers creating the file.
  IniFile ini(folder / "setup.ini");
  ini.WriteString("Setup", "TYPE_BLOK", "5");
  EXPECT_EQ(IniFile(folder / "setup.ini").ReadString("SETUP", "type_blok", ""), "5");
}

// Two tests share this text, so a new or changed line must be matched in the lookup table and
// possibly in the list of key names. "[Broken" has no closing bracket and therefore opens nothing:
// the key after it still belongs to the section above. The second "[Names]" is there to show that
// it is ignored, not merged.
constexpr const char* LookupFile =
    "Orphan=before any section\n"
    "[Names]\n"
    "Plain=value\n"
    "  Padded  =  spaced value  \n"
    "Tabbed\t=\tx\t\n"
    "Double=\"quoted value\"\n"
    "Single='quoted'\n"
    "Mismatched=\"half'\n"
    "LoneQuote=\"\n"
    "Inner=a \"b\" c\n"
    "Equals=a=b=c\n"
    "Empty=\n"
    "Dup=first\n"
    "DUP=second\n"
    ";Commented=1\n"
    "=no name\n"
    "no equals sign\n"
    "[Names]\n"
    "Plain=second section\n"
    "Later=only in the second section\n"
    "[Настройки]\n"
    "Язык=Русский\n"
    "[Broken\n"
    "AfterBroken=still in Настройки\n"
    "  [ Padded Section ]  \n"
    "k=v\n"
    "[]\n"
    "InEmpty=1\n";

// One question to the file and its answer. An optional is needed because "Empty=" exists with the
// value "", which must not be confused with a key that is absent.
struct Lookup {
  const char* section;
  const char* key;
  std::optional<std::string> value;  // nullopt: the key does not exist
};

TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo) {
  TempFolder folder;
  const IniFile ini(folder.Write("lookup.ini", LookupFile), IniFile::Encoding::Utf8);
  // Names match without regard to case, Cyrillic included, and blanks around them are ignored. One
  // pair of equal quotes is taken off a value, so 'quoted' gives quoted, while the mismatched
  // "half' and the single quote mark stay as they are. Only the first equals sign splits a line,
  // which is why "Equals=a=b=c" gives a=b=c. The first of two equal keys wins.
  const std::vector<Lookup> cases = {
      {"Names", "Plain", "value"},
      {"NAMES", "plain", "value"},
      {" names ", " PLAIN ", "value"},
      {"Names", "Padded", "spaced value"},
      {"Names", "Tabbed", "x"},
      {"Names", "Double", "quoted value"},
      {"Names", "Single", "quoted"},
      {"Names", "Mismatched", "\"half'"},
      {"Names", "LoneQuote", "\""},
      {"Names", "Inner", "a \"b\" c"},
      {"Names", "Equals", "a=b=c"},
      {"Names", "Empty", ""},
      {"Names", "dup", "first"},
      {"Names", "Later", std::nullopt},
      {"Names", ";Commented", std::nullopt},
      {"Names", "Commented", std::nullopt},
      {"Names", "", std::nullopt},
      {"Names", "no equals sign", std::nullopt},
      {"Names", "Orphan", std::nullopt},
      {"", "Orphan", std::nullopt},
      {"НАСТРОЙКИ", "язык", "Русский"},
      {"настройки", "AfterBroken", "still in Настройки"},
      {"Broken", "AfterBroken", std::nullopt},
      {"Padded Section", "K", "v"},
      {"", "InEmpty", "1"},
      {"Missing", "Plain", std::nullopt},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(std::string("[") + c.section + "] " + c.key);
    EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value.has_value());
    // No value in the file reads "<fallback>", so getting it back proves that the key was not
    // found, and an empty value cannot pass for a missing one.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<fallback>"), c.value.value_or("<fallback>"));
  }
}

TEST(IniFile, SectionsAndTheirKeyNamesAreListedInFileOrder) {
  TempFolder folder;
  const IniFile ini(folder.Write("lookup.ini", LookupFile), IniFile::Encoding::Utf8);
  EXPECT_TRUE(ini.SectionExists("names"));
  EXPECT_TRUE(ini.SectionExists("НАСТРОЙКИ"));
  EXPECT_FALSE(ini.SectionExists("Broken"));
  EXPECT_FALSE(ini.SectionExists("Missing"));
  // Names keep the spelling and order of the file. "DUP" is left out as a repeat of "Dup", and so
  // are the comment, the line without a name, the line without an equals sign and the keys of the
  // second "[Names]".
  EXPECT_EQ(ini.ReadSection("NAMES"),
            (std::vector<std::string>{"Plain", "Padded", "Tabbed", "Double", "Single",
                                      "Mismatched", "LoneQuote", "Inner", "Equals", "Empty",
                                      "Dup"}));
  EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

// Text that is not wholly a 32-bit integer gives the fallback, with no partial reading: "12a" is
// -1 here, not 12. Both "$1F" and "0x1F" are hexadecimal, 1 * 16 + 15 = 31, and 99999999999 is
// refused because it exceeds 2147483647.
TEST(IniFile, IntegersReadAsThePlatformConvertsThem) {
  TempFolder folder;
  const IniFile ini(folder.Write("numbers.ini",
                                 "[N]\r\n"
                                 "Decimal=12\r\n"
                                 "Negative= -5 \r\n"
                                 "Dollar=$1F\r\n"
                                 "Hex=0x1F\r\n"
                                 "Quoted=\"42\"\r\n"
                                 "Trailing=12a\r\n"
                                 "Empty=\r\n"
                                 "TooBig=99999999999\r\n"
                                 "Fraction=1.5\r\n"));
  // The fallback is -1, so the negative sample is -5; with -1 in the file a failed reading would
  // look like a success.
  const std::vector<std::pair<const char*, std::int32_t>> cases = {
      {"Decimal", 12}, {"Negative", -5}, {"Dollar", 31}, {"Hex", 31},     {"Quoted", 42},
      {"Trailing", -1}, {"Empty", -1},   {"TooBig", -1}, {"Fraction", -1}, {"Missing", -1},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(ini.ReadInteger("n", key, -1), expected) << key;
  }
}

TEST(IniFile, FloatsUseTheDecimalSeparatorTheyAreGiven) {
  TempFolder folder;
  IniFile ini(folder.Write("numbers.ini", "[N]\r\nComma=13,6\r\nPoint=0.25\r\nText=abc\r\n"));
  // The L suffix is essential. 13.6 has no exact binary form, so a double literal would differ
  // from the extended value and the exact comparison would fail.
  EXPECT_EQ(ini.ReadFloat("N", "Comma", -1, ','), 13.6L);
  EXPECT_EQ(ini.ReadFloat("N", "Point", -1, '.'), 0.25L);
  EXPECT_EQ(ini.ReadFloat("N", "Text", -1, ','), -1);
  EXPECT_EQ(ini.ReadFloat("N", "Missing", -1, ','), -1);

  ini.WriteFloat("N", "Gain", 13.6L, ',');
  // A whole number is written without a separator, as "1000" and not "1000,0".
  ini.WriteFloat("N", "Whole", 1000, ',');
  ini.WriteInteger("N", "Count", -42);
  // The three new keys stand after "Text" in the order they were written, since each one joins the
  // end of the section as it is at that moment.
  EXPECT_EQ(TempFolder::Read(ini.Path()),
            "[N]\r\nComma=13,6\r\nPoint=0.25\r\nText=abc\r\nGain=13,6\r\nWhole=1000\r\n"
            "Count=-42\r\n");
  EXPECT_EQ(IniFile(ini.Path()).ReadFloat("N", "Gain", -1, ','), 13.6L);
}

// One write of the value COM3, with the file before and after it. An empty `before` stands for a
// file that does not exist, not for one of zero length.
struct Placement {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  std::string after;
};

TEST(IniFile, WrittenKeyReplacesItsLineOrJoinsTheEndOfItsSection) {
  // The first matching key in the first matching section is replaced; otherwise the line goes
  // after the section's last key, or right under its header if it has none. That keeps "; about B"
  // next to "[B]" when Port is added to A. A replaced line keeps the file's spelling of the key
  // but loses the blanks around the sign: "port = COM1 " becomes "port=COM3". All line ends come
  // out as CRLF.
  const std::vector<Placement> cases = {
      {"missing file", "", "SETUP", "Port", "[SETUP]\r\nPort=COM3\r\n"},
      {"replaced in place, spelling kept", "[A]\r\nx=1\r\nport = COM1 \r\ny=2\r\n", "a", "PORT",
       "[A]\r\nx=1\r\nport=COM3\r\ny=2\r\n"},
      {"first of two keys replaced", "[A]\r\nPort=1\r\nPort=2\r\n", "A", "Port",
       "[A]\r\nPort=COM3\r\nPort=2\r\n"},
      {"first of two sections used", "[A]\r\nx=1\r\n[A]\r\ny=2\r\n", "A", "Port",
       "[A]\r\nx=1\r\nPort=COM3\r\n[A]\r\ny=2\r\n"},
      {"after the last key, before blank lines and the next section's comment",
       "[A]\r\nx=1\r\n; about x\r\ny=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\n", "A", "Port",
       "[A]\r\nx=1\r\n; about x\r\ny=2\r\nPort=COM3\r\n\r\n; about B\r\n[B]\r\nz=3\r\n"},
      {"right after the header of a section without keys", "[A]\r\n\r\n[B]\r\nz=3\r\n", "A",
       "Port", "[A]\r\nPort=COM3\r\n\r\n[B]\r\nz=3\r\n"},
      {"new section at the end of the file", "; top\r\n[A]\r\nx=1\r\n\r\n", "B", "Port",
       "; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\nPort=COM3\r\n"},
      {"lines before the first section kept", "orphan=1\r\n; note\r\n[A]\r\n", "A", "Port",
       "orphan=1\r\n; note\r\n[A]\r\nPort=COM3\r\n"},
      {"LF line ends become CRLF, last line without end gets one", "[A]\nx=1\n; end", "A", "x",
       "[A]\r\nx=COM3\r\n; end\r\n"},
      {"blanks around the written names are dropped", "", " B ", " Port ",
       "[B]\r\nPort=COM3\r\n"},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "f.ini";
    // Skipping the write leaves the path without a file, so that WriteString has to create it.
    if (!c.before.empty()) folder.Write("f.ini", c.before);
    IniFile ini(file);
    ini.WriteString(c.section, c.key, "COM3");
    EXPECT_EQ(TempFolder::Read(file), c.after);
    // Asked of the writing object first and then of a new one, so that memory and disk are shown
    // to agree.
    EXPECT_EQ(ini.ReadString(c.section, c.key, ""), "COM3");
    EXPECT_EQ(IniFile(file).ReadString(c.section, c.key, ""), "COM3");
  }
}

TEST(IniFile, LineBreaksInAWrittenValueCannotOpenANewSection) {
  TempFolder folder;
  IniFile ini(folder / "f.ini");
  ini.WriteString("A", "Note", "one\r\n[B]\nInjected=1");
  const IniFile reread(folder / "f.ini");
  EXPECT_FALSE(reread.SectionExists("B"));
  // Each break character becomes one space: the CR and LF after "one" leave two, the single LF
  // after "[B]" leaves one. The text stays on one line, so "[B]" is never seen as a header.
  EXPECT_EQ(reread.ReadString("A", "Note", ""), "one  [B] Injected=1");
}

// Reading strips outer blanks and one pair of equal quotes, so values that have these themselves
// must be protected when written, or " outer spaces " would come back shorter. A leading ';' or
// '[' does no harm after "Key=".
TEST(IniFile, WrittenValuesReadBackUnchanged) {
  const char* const values[] = {"\"quoted\"", "'single'", " outer spaces ", "\"", "\"\"", " ", "\t1",
                                "a=b", "; not a comment", "[not a section]", "plain", ""};
  for (const char* value : values) {
    TempFolder folder;
    IniFile ini(folder / "f.ini");
    ini.WriteString("A", "Key", value);
    // The fallback "?" differs from all the values, so the empty string at the end of the list is
    // told apart from a key that was lost.
    EXPECT_EQ(ini.ReadString("A", "Key", "?"), value) << "'" << value << "'";
    EXPECT_EQ(IniFile(folder / "f.ini").ReadString("A", "Key", "?"), value) << "'" << value << "'";
  }
}

// A character code page 1251 lacks is written as '?': the object shows what its file holds.
TEST(IniFile, ValueOutsideCodePage1251ReadsAsTheFileHoldsIt) {
  TempFolder folder;
  IniFile ini(folder / "f.ini");
  // The ideograph takes three bytes in UTF-8 but is one character and gives one '?'. The lone byte
  // 0xFF is not valid UTF-8 and gives the second.
  ini.WriteString("A", "Key", "x日\xFFy");
  EXPECT_EQ(ini.ReadString("A", "Key", ""), "x??y");
  EXPECT_EQ(IniFile(folder / "f.ini").ReadString("A", "Key", ""), "x??y");
}

// Names that would read back as something else are refused, and the file stays as it was.
TEST(IniFile, NamesThatCannotBeReadBackAreRefused) {
  // An equals sign in a key would move the split: "a=b" with the value 1 makes the line "a=b=1",
  // which reads as key "a" with the value "b=1". In the last row one character outside the code
  // page is enough to refuse a key that is otherwise Cyrillic.
  const struct {
    const char* name;
    const char* section;
    const char* key;
  } cases[] = {
      {"key opening a section", "A", "[B]"},
      {"key as a comment", "A", "; x"},
      {"key with an equals sign", "A", "a=b"},
      {"key with a line break", "A", "a\nb"},
      {"section with a bracket", "A]B", "k"},
      {"section outside code page 1251", "日本", "k"},
      {"key outside code page 1251", "A", "ключ日"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const auto file = folder.Write("f.ini", "[A]\r\nx=1\r\n");
    IniFile ini(file);
    EXPECT_THROW(ini.WriteString(c.section, c.key, "1"), PlatformError) << c.name;
    // The refusal must come before anything is saved, and the next check asks the same of the
    // object's memory.
    EXPECT_EQ(TempFolder::Read(file), "[A]\r\nx=1\r\n") << c.name;
    EXPECT_FALSE(ini.ValueExists(c.section, c.key)) << c.name;
  }
  TempFolder folder;
  IniFile ini(folder / "f.ini");
  EXPECT_THROW(ini.CreateSection("A]B"), PlatformError);
  // A refused section name must not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "f.ini"));
  // The same names in a UTF-8 file need only their brackets and signs to be right.
  IniFile utf8(folder / "u.ini", IniFile::Encoding::Utf8);
  utf8.WriteString("日本", "k", "1");
  EXPECT_EQ(utf8.ReadString("日本", "k", ""), "1");
}

TEST(IniFile, ManyKeysAreWrittenWithOneSave) {
  TempFolder folder;
  IniFile ini(folder.Write("f.ini", "[A]\r\nb=old\r\n[C]\r\n"));
  // "B" finds "b=old" and replaces it in place with the file's spelling, while First and Last are
  // added after it in the order given, still ahead of "[C]".
  ini.WriteStrings("a", {{"First", "1"}, {"B", "new"}, {"Last", "3"}});
  EXPECT_EQ(TempFolder::Read(ini.Path()), "[A]\r\nb=new\r\nFirst=1\r\nLast=3\r\n[C]\r\n");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"f.ini"});
}

TEST(IniFile, SectionIsCreatedEmptyOnlyWhenMissing) {
  TempFolder folder;
  IniFile ini(folder.Write("f.ini", "[A]\r\nx=1\r\n"));
  // "a" matches "[A]", so the call must leave the file byte for byte as it was.
  ini.CreateSection("a");
  EXPECT_EQ(TempFolder::Read(ini.Path()), "[A]\r\nx=1\r\n");
  ini.CreateSection("B");
  EXPECT_EQ(TempFolder::Read(ini.Path()), "[A]\r\nx=1\r\n[B]\r\n");
  EXPECT_TRUE(IniFile(ini.Path()).SectionExists("b"));
}

TEST(IniFile, FileIsCodePage1251OnDisk) {
  TempFolder folder;
  // 0x98 has no character in the code page; the comment holding it must survive the rewrite.
  const auto file =
      folder.Write("f.ini", "; \x98\xC0\r\n[\xCF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB]\r\n");
  IniFile ini(file);
  // Found through another letter case than the one on disk, so case folding has to work on
  // Cyrillic letters after decoding, not just on ASCII bytes.
  EXPECT_TRUE(ini.SectionExists("ПАРАМЕТРЫ"));
  ini.WriteString("параметры", "Время", "Ёж №5 €");
  // The literal is split before the 5 because a hex escape takes in all the hex digits that
  // follow; unsplit, it would be read as \xB95, which does not fit in a char.
  EXPECT_EQ(TempFolder::Read(file),
            "; \x98\xC0\r\n[\xCF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB]\r\n"
            "\xC2\xF0\xE5\xEC\xFF=\xA8\xE6 \xB9" "5 \x88\r\n");
  EXPECT_EQ(IniFile(file).ReadString("Параметры", "ВРЕМЯ", ""), "Ёж №5 €");
}

TEST(IniFile, Utf8FileKeepsUtf8OnDisk) {
  TempFolder folder;
  IniFile ini(folder / "f.ini", IniFile::Encoding::Utf8);
  ini.WriteString("Язык", "Имя", "Ёж");
  // The expected text begins with the bracket itself, so a byte order mark at the start of the
  // file would fail here.
  EXPECT_EQ(TempFolder::Read(ini.Path()), "[Язык]\r\nИмя=Ёж\r\n");
  EXPECT_EQ(IniFile(ini.Path(), IniFile::Encoding::Utf8).ReadString("ЯЗЫК", "имя", ""), "Ёж");
}

// Opening and reading a path without a file is no error and must not create the file.
TEST(IniFile, MissingFileReadsEmpty) {
  TempFolder folder;
  const IniFile ini(folder / "absent.ini");
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ini.ReadString("A", "x", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadInteger("A", "x", 7), 7);
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.ini"));
}

// Three ways for a save to fail: the parent folder is missing, the parent is a plain file, and the
// path itself is a folder. The final checks make sure that none of these obstacles was created,
// removed or altered by the attempt.
TEST(IniFile, FileThatCannotBeWrittenRaisesUnableToWrite) {
  TempFolder folder;
  folder.Write("plain-file", "not a folder");
  std::filesystem::create_directory(folder / "folder.ini");
  // The message names the file, then the reason on its own line.
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {folder / "missing-folder" / "f.ini", "Путь не найден"},
      {folder / "plain-file" / "f.ini", "Путь не найден"},
      {folder / "folder.ini", "Доступ к файлу запрещен"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.string());
    // Stands outside the try block, so opening such a path must not throw; the error is expected
    // from the write alone.
    IniFile ini(path);
    try {
      ini.WriteString("A", "x", "1");
      ADD_FAILURE() << "no error raised";
    } catch (const PlatformError& error) {
      // Caught by hand because EXPECT_THROW checks the type and not the text. This line ties the
      // message to UnableToWriteText, and the next one pins the wording itself, so a change in the
      // helper is noticed as well.
      EXPECT_EQ(std::string(error.what()), UnableToWriteText(path) + "\n" + reason);
      EXPECT_EQ(std::string(error.what()), "Не удается записать файл " + path.string() + "\n" + reason);
    }
    // A failed write changes nothing, not even what the object reads.
    EXPECT_FALSE(ini.ValueExists("A", "x"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
  EXPECT_EQ(TempFolder::Read(folder / "plain-file"), "not a folder");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.ini"));
  // An empty folder also shows that no temporary file was left inside it.
  EXPECT_TRUE(std::filesystem::is_empty(folder / "folder.ini"));
}

// Putting a new file in the place of the old one would give it default permissions unless the old
// ones are carried over. Three saves in a row show that neither the permissions nor the folder's
// contents drift with repetition.
TEST(IniFile, SavingLeavesNoTemporaryFileAndKeepsPermissions) {
  TempFolder folder;
  const auto file = folder.Write("f.ini", "[A]\r\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  IniFile ini(file);
  for (int i = 0; i < 3; ++i) ini.WriteInteger("A", "x", i);
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"f.ini"});
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

// Renaming a new file onto the link's own path would replace the link and leave the target with
// its old contents, so the link must be followed before the file is replaced.
TEST(IniFile, LinkedFileIsReplacedBehindItsLink) {
  TempFolder folder;
  const auto target = folder.Write("real/f.ini", "[A]\r\n");
  std::filesystem::create_symlink(target, folder / "link.ini");
  IniFile ini(folder / "link.ini");
  ini.WriteString("A", "x", "1");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
  EXPECT_EQ(TempFolder::Read(target), "[A]\r\nx=1\r\n");
}

// Compares byte by byte with ASCII letters folded, so "Key1" equals "key1" but "Ж" differs from
// "ж". That is enough for the random test, where a key with other letters is copied from the
// file's own list and so matches itself exactly.
bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, and the bytes of UTF-8 letters are negative where
    // char is signed, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The contents are a std::string because some of them hold NUL bytes, which would end a C string
// early.
struct StrangeFile {
  const char* what;
  std::string bytes;
};

TEST(IniFile, StrangeFilesReadAndRewriteWithoutHarm) {
  std::string binary;
  // 7919 is odd, so each run of 256 steps yields every byte value exactly once; 4096 steps go
  // through them all 16 times.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  // The NUL case passes its length of 16 explicitly; without it the string would stop after "[A]".
  // Update the count whenever that literal changes.
  const std::vector<StrangeFile> cases = {
      {"binary junk", binary},
      {"header without closing bracket", "[A\r\nx=1\r\n["},
      {"only brackets and equals signs", "[]]\r\n[[]\r\n=\r\n==\r\n]=[\r\n"},
      {"equals sign with empty key", "[A]\r\n=1\r\n =2\r\n"},
      {"nul bytes", std::string("[A]\0\r\nx\0=1\0\r\n\0\0\0", 16)},
      {"very long line",
       "[A]\r\nx=" + std::string(1 << 20, 'v') + "\r\n" + std::string(1 << 20, '[')},
      {"only line ends", "\r\n\n\r\r\r\n"},
      {"broken utf-8 in a cp1251 file", "[\xE2\x82]\r\n\xD0=\xFF\r\n"},
  };
  for (const StrangeFile& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder.Write("f.ini", c.bytes);
    // The file is laid down once for both encodings, so the UTF-8 pass opens what the code page
    // 1251 pass has already rewritten and finds "[Written]" in it.
    for (const IniFile::Encoding encoding : {IniFile::Encoding::Cp1251, IniFile::Encoding::Utf8}) {
      IniFile ini(file, encoding);
      // The results of these four reads are ignored on purpose: what counts is that none of them
      // throws or crashes.
      ini.ReadSection("A");
      ini.ReadString("A", "x", "");
      ini.ReadInteger("A", "x", 0);
      ini.ReadFloat("A", "x", 0, ',');
      ini.WriteString("Written", "Key", "Value");
      EXPECT_EQ(IniFile(file, encoding).ReadString("WRITTEN", "key", ""), "Value");
    }
  }
}

// Random bytes, or a random choice among the few words of the given alphabet.
std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  // The + 1 makes lengths from 0 to maxLength possible. The alphabet must not be empty, as its
  // size is used as a divisor below.
  std::string text(random() % (maxLength + 1), '\0');
  for (char& c : text) {
    // About one character in four is any byte at all; the others come from the alphabet, which
    // keeps the text close to ini syntax.
    c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                          : alphabet[random() % alphabet.size()];
  }
  return text;
}

// A file made of lines that look like an ini file's (headers, keys, comments, blank lines) mixed
// with junk, joined by either line end, then damaged at a few random bytes.
std::string RandomIniFile(std::mt19937& random, const std::vector<std::string>& sections,
                          const std::vector<std::string>& keys) {
  const auto section = [&] { return sections[random() % sections.size()]; };
  const auto key = [&] { return keys[random() % keys.size()]; };
  const auto blanks = [&] { return std::string(random() % 3, random() % 2 ? ' ' : '\t'); };
  std::string file;
  const std::size_t lineCount = 5 + random() % 30;
  for (std::size_t i = 0; i < lineCount; ++i) {
    // Out of eight equal chances two give a header, three a key, and one each a comment, a blank
    // line and junk, so most files have sections with keys to work on.
    switch (random() % 8) {
      case 0:
      case 7:
        file += blanks() + "[" + blanks() + section() + blanks();
        // One header in eight lacks its closing bracket and so should not open a section.
        file += (random() % 8 ? "]" : "") + blanks();
        break;
      case 1:
      case 2:
      case 3:
        file += blanks() + key() + blanks() + "=" + blanks() + RandomText(random, "ab\"'=1$x ", 8);
        break;
      case 4:
        file += ";" + RandomText(random, "[]=; ", 10);
        break;
      case 5:
        break;
      default:
        // The alphabet includes CR and LF, so one piece of junk may turn into several lines.
        file += RandomText(random, "[]=;\r\n", 20);
        break;
    }
    file += random() % 2 ? "\r\n" : "\n";
  }
  // Up to three bytes are overwritten without changing the length; a hit on a bracket, an equals
  // sign or a line end can merge or split lines.
  for (std::size_t damage = random() % 4; damage > 0 && !file.empty(); --damage) {
    file[random() % file.size()] = static_cast<char>(random() % 256);
  }
  return file;
}

// Random files must read, and take a written key without disturbing any other key of its
// section. The generator starts from a fixed value so that a failure repeats.
TEST(IniFile, RandomFilesNeverBreakReadingOrWriting) {
  // The standard fixes the number sequence of mt19937 for a given seed, while the results of its
  // distributions may differ between libraries; the draws here use plain remainders.
  std::mt19937 random(20240611u);
  // The Cyrillic names go into the file as UTF-8 bytes. In the code page 1251 rounds those bytes
  // read as other characters, so asking for "ж" there usually means a section that does not exist
  // yet.
  const std::vector<std::string> sections = {"a", "A", " b", "ж", "Ж", ""};
  const std::vector<std::string> keys = {"a", "A", " b", "k", "Kk", "ж", "Ж", "Key1", "key1"};
  TempFolder folder;
  const auto file = folder / "f.ini";
  int replaced = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = RandomIniFile(random, sections, keys);
    folder.Write("f.ini", bytes);
    const auto encoding = round % 2 == 0 ? IniFile::Encoding::Cp1251 : IniFile::Encoding::Utf8;
    const std::string& section = sections[random() % sections.size()];

    IniFile ini(file, encoding);
    const std::vector<std::string> existing = ini.ReadSection(section);
    // Mostly a key the file already has, so that replacing a line is tried as well as adding one.
    std::string key = "Key" + std::to_string(round % 5);
    if (!existing.empty() && random() % 4 != 0) {
      const std::string& name = existing[random() % existing.size()];
      // A lone carriage return can end up inside a name that is read, but names with line breaks
      // are refused on writing. Such a name is passed over and the made-up key is kept.
      if (name.find('\r') == std::string::npos) {
        key = name;
        ++replaced;
      }
    }
    std::vector<std::pair<std::string, std::string>> others;
    for (const std::string& name : existing) {
      // Values are noted before the write, to be compared afterwards. The key about to be written
      // is left out in any ASCII case, since "Key1" would replace "key1" and change its value
      // rightly.
      if (!SameAsciiName(name, key)) others.emplace_back(name, ini.ReadString(section, name, ""));
      ini.ReadInteger(section, name, 0);
      ini.ReadFloat(section, name, 0, '.');
    }
    ini.WriteString(section, key, "written");

    const IniFile reread(file, encoding);
    // ASSERT ends the whole test here, because comparing the other keys says little once the
    // written one is lost.
    ASSERT_EQ(reread.ReadString(section, key, ""), "written") << "round " << round;
    for (const auto& [name, value] : others) {
      // "<gone>" separates a key that vanished from one whose value is empty.
      EXPECT_EQ(reread.ReadString(section, name, "<gone>"), value) << "round " << round;
    }
  }
  // The generator must keep producing sections with keys, or the test would prove little.
  EXPECT_GT(replaced, 50) << replaced;
}

}  // namespace
}  // namespace kovir
