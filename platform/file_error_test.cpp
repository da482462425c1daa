/*
 * Pins the wording a user sees for file, port and settings-write failures. Errno values go in as
 * plain numbers, so no call has to fail for real; the disk matters only where a missing file must
 * be told from a missing folder, and a temporary folder supplies that. The expected texts are
 * spelled out here rather than taken from the header's constants, so a changed constant fails a
 * test.
 */
#include "platform/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/temp_folder.h"

namespace kovir {
namespace {

TEST(FileError, ErrnoValuesReadAsThePlatformTexts) {
  testing::TempFolder folder;
  struct Case {
    int errorNumber;
    std::filesystem::path path;
    std::string expected;
  };
  // ENOENT is decided by the parent folder: the temporary folder exists, so "setup.ini" in it is a
  // missing file, while "ini" is never created, so "ini/setup.ini" is a missing path. The last two
  // rows expect the English wording of glibc.
  const Case cases[] = {
      {ENOENT, folder / "setup.ini", "Файл не найден"},
      {ENOENT, folder / "ini" / "setup.ini", "Путь не найден"},
      {ENOENT, "", "Файл не найден"},
      {ENOENT, "setup.ini", "Файл не найден"},  // in the working folder, which exists
      {ENOTDIR, folder / "setup.ini" / "x", "Путь не найден"},
      {EACCES, folder / "setup.ini", "Доступ к файлу запрещен"},
      {EPERM, folder / "setup.ini", "Доступ к файлу запрещен"},
      {EISDIR, folder.Path(), "Доступ к файлу запрещен"},
      {EROFS, folder / "setup.ini", "Файловая система только для чтения"},
      {EMFILE, "", "Слишком много открытых файлов"},
      {ENFILE, "", "Слишком много открытых файлов"},
      {EEXIST, folder / "saved.txt", "Файл уже существует"},
      {ENOSPC, "", "Диск заполнен"},
      {EDQUOT, "", "Диск заполнен"},
      {EBUSY, "/dev/ttyUSB0", "Устройство занято"},
      {ENODEV, "/dev/ttyUSB0", "Устройство отключено"},
      {ENXIO, "/dev/ttyUSB0", "Устройство отключено"},
      {EIO, folder / "setup.ini", "Ошибка ввода-вывода"},
      {0, "", "Ошибка ввода-вывода"},
      // A code the table lacks keeps the system's own text.
      {EFBIG, "", "File too large"},
      {-7, "", "Unknown error -7"},
  };
  for (const Case& c : cases) {
    // All rows share this one check, so the errno and path are printed to tell which row failed.
    EXPECT_EQ(FileErrorText(c.errorNumber, c.path), c.expected)
        << "errno " << c.errorNumber << " for '" << c.path.string() << "'";
  }
}

TEST(FileError, MissingFileInAFileInsteadOfAFolderIsAMissingPath) {
  testing::TempFolder folder;
  // "LOG" exists but is a regular file, so checking only that the parent exists would wrongly give
  // "Файл не найден".
  const std::filesystem::path file = folder.Write("LOG", "not a folder");
  EXPECT_EQ(FileErrorText(ENOENT, file / "session.log"), "Путь не найден");
}

TEST(FileError, MessageGivesTheReasonAndNamesTheFullPathOnTheNextLine) {
  testing::TempFolder folder;
  EXPECT_EQ(FileErrorMessage(ENOENT, folder / "DATA_ECU" / "100.err"),
            "Путь не найден\n" + (folder / "DATA_ECU" / "100.err").string());
  EXPECT_EQ(FileErrorMessage(ENOENT, folder / "100.err"),
            "Файл не найден\n" + (folder / "100.err").string());
  // Folder "a" is never created, so ".." has to fold away without it.
  EXPECT_EQ(FileErrorMessage(ReadBeyondEndOfFileText, folder / "a" / ".." / "rec.apm"),
            "Чтение за концом файла\n" + (folder / "rec.apm").string());
  // A path relative to the working folder is shown as the full path the user can look for.
  EXPECT_EQ(FileErrorMessage(ENOSPC, "LOG/x.log"),
            "Диск заполнен\n" + (std::filesystem::current_path() / "LOG/x.log").string());
}

TEST(FileError, PortMessageGivesTheReasonThenTheDevice) {
  // The same ENOENT that means a missing file elsewhere must name the port here.
  EXPECT_EQ(PortErrorMessage(PortErrorText(ENOENT), "/dev/ttyUSB7"), "Порт не найден\n/dev/ttyUSB7");
  EXPECT_EQ(PortErrorMessage(PortErrorText(EBUSY), "/dev/ttyUSB7"), "Устройство занято\n/dev/ttyUSB7");
  EXPECT_EQ(PortErrorText(EACCES), "Доступ к порту запрещен");
  EXPECT_EQ(PortErrorText(ENODEV), "Устройство отключено");
  EXPECT_EQ(PortErrorMessage(AdapterDisconnectedText, "/dev/ttyUSB0"),
            "Адаптер отключен\n/dev/ttyUSB0");
}

TEST(FileError, UnableToWriteNamesThePath) {
  // The path stays relative as given, whereas FileErrorMessage makes it full.
  EXPECT_EQ(UnableToWriteText("ini/setup.ini"), "Не удается записать файл ini/setup.ini");
  EXPECT_EQ(UnableToWriteText("/home/user/.config/kovir/registry.ini"),
            "Не удается записать файл /home/user/.config/kovir/registry.ini");
  EXPECT_EQ(UnableToWriteText(""), "Не удается записать файл ");
}

TEST(FileError, UnableToWriteGivesTheReasonOnTheNextLine) {
  EXPECT_EQ(UnableToWriteMessage("/opt/kovir/ini/paramon.ini", ENOSPC),
            "Не удается записать файл /opt/kovir/ini/paramon.ini\nДиск заполнен");
  // Zero means no reason is known: the second line and its line break are left out, although
  // FileErrorText turns 0 into "Ошибка ввода-вывода".
  EXPECT_EQ(UnableToWriteMessage("/opt/kovir/ini/paramon.ini", 0),
            "Не удается записать файл /opt/kovir/ini/paramon.ini");
}

}  // namespace
}  // namespace kovir
