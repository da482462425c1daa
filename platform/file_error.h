#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kovir {

// The reasons a user meets when a file or a port fails, in the program's language. One table
// serves every file and port message; a system error the table lacks keeps the system's own
// text.
inline constexpr const char* FileNotFoundText = "Файл не найден";
inline constexpr const char* PathNotFoundText = "Путь не найден";
inline constexpr const char* FileAccessDeniedText = "Доступ к файлу запрещен";
inline constexpr const char* TooManyOpenFilesText = "Слишком много открытых файлов";
inline constexpr const char* DiskFullText = "Диск заполнен";
inline constexpr const char* ReadOnlyFileSystemText = "Файловая система только для чтения";
inline constexpr const char* DeviceBusyText = "Устройство занято";
inline constexpr const char* DeviceGoneText = "Устройство отключено";
inline constexpr const char* InputOutputErrorText = "Ошибка ввода-вывода";
inline constexpr const char* ReadBeyondEndOfFileText = "Чтение за концом файла";
// A file the program must not replace is already there.
inline constexpr const char* FileExistsText = "Файл уже существует";
// A settings or record file that could not be written; the path follows on the same line.
inline constexpr const char* UnableToWriteFileText = "Не удается записать файл";
// A port whose device does not exist, or that the user may not open.
inline constexpr const char* PortNotFoundText = "Порт не найден";
inline constexpr const char* PortAccessDeniedText = "Доступ к порту запрещен";
// The port hung up or read end-of-file: the adapter was unplugged or lost its power.
inline constexpr const char* AdapterDisconnectedText = "Адаптер отключен";

// The reason for an errno value from the table above, or the system's text for a code the table
// lacks. A missing file reads as "Файл не найден" here; FileErrorText tells it from a missing
// folder.
std::string SystemErrorText(int errorNumber);

// The text for an errno value from opening, reading or writing `path`. A missing file whose
// folder exists is "Файл не найден"; a missing folder is "Путь не найден".
std::string FileErrorText(int errorNumber, const std::filesystem::path& path = {});

// The text for an errno value from opening or using a serial port: a missing device is
// "Порт не найден", one the user may not open "Доступ к порту запрещен", the rest as
// SystemErrorText ("Устройство занято", "Устройство отключено", ...).
std::string PortErrorText(int errorNumber);

// What a message box shows for a file failure: the reason, then the file's full path on a second
// line, so the user knows which file to put right ("Файл не найден\n/opt/kovir/DATA_ECU/100.err").
std::string FileErrorMessage(std::string_view text, const std::filesystem::path& path);
std::string FileErrorMessage(int errorNumber, const std::filesystem::path& path);

// What a message box shows for a serial port failure: the reason, then the port's device path on
// a second line.
std::string PortErrorMessage(std::string_view reason, std::string_view devicePath);

// "Не удается записать файл %s", the message of a settings file that cannot be written.
std::string UnableToWriteText(const std::filesystem::path& path);
// The same with the reason on a second line when the system gave one (errorNumber != 0).
std::string UnableToWriteMessage(const std::filesystem::path& path, int errorNumber);

}  // namespace kovir
