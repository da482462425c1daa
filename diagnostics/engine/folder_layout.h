#pragma once

// The program folder's layout: every folder and file the diagnostic program reads or writes
// there, named here and nowhere else, with the names and case the installations rely on.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kovir {

// DATA_ECU/<type><extension>: the ECU type's data files (".rec", ".err", ".dop").
std::filesystem::path DataFile(const std::filesystem::path& programFolder, std::int32_t ecuType,
                               const std::string& extension);
// USER_ECU, and a user ECU's file USER_ECU/<index><extension> (".dt", ".err", ".txt").
std::filesystem::path UserEcuFolder(const std::filesystem::path& programFolder);
std::filesystem::path UserEcuFile(const std::filesystem::path& programFolder,
                                  std::int32_t userEcuIndex, const std::string& extension);
// USER_ECU/list.txt, the installed user ECUs.
inline constexpr const char* UserEcuListFileName = "list.txt";
std::filesystem::path UserEcuListFile(const std::filesystem::path& programFolder);
// ini, and its files: setup.ini (the startup settings), paramon.ini (the ticked parameters),
// d<type>.ini (a type's warning limits).
std::filesystem::path IniFolder(const std::filesystem::path& programFolder);
std::filesystem::path SettingsFile(const std::filesystem::path& programFolder);
std::filesystem::path TickedParametersFile(const std::filesystem::path& programFolder);
std::filesystem::path WarningLimitFile(const std::filesystem::path& programFolder,
                                       std::int32_t ecuType);
// DATA_ECU/<type>.dop, the tolerance limits of the analysis.
std::filesystem::path DopLimitFile(const std::filesystem::path& programFolder, std::int32_t ecuType);
// setup.ini beside the program: the adapter dialog's own choice.
std::filesystem::path AdapterChoiceFile(const std::filesystem::path& programFolder);
// LOG, one exchange log per session.
std::filesystem::path LogFolder(const std::filesystem::path& programFolder);
// BMP, the start/stop button's pictures.
std::filesystem::path ButtonPictureFolder(const std::filesystem::path& programFolder);
// record.tmp, the text recording; rec_anz.tmp, the analysis working file.
inline constexpr const char* RecordingTextFileName = "record.tmp";
inline constexpr const char* AnalysisWorkingFileName = "rec_anz.tmp";
std::filesystem::path RecordingTextFile(const std::filesystem::path& programFolder);
std::filesystem::path AnalysisWorkingFile(const std::filesystem::path& programFolder);

}  // namespace kovir
