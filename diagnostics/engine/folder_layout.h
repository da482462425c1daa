#pragma once

// The program folder's layout: every folder and file the diagnostic program reads or writes
// there, named here and nowhere else, with the names and case the installations rely on.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kovir {

// DATA_ECU/<type><extension>: the ECU type's data files (".rec", ".err", ".dop").
inline std::filesystem::path DataFile(const std::filesystem::path& programFolder,
                                      std::int32_t ecuType, const std::string& extension) {
  return programFolder / "DATA_ECU" / (std::to_string(ecuType) + extension);
}
// DATA_ECU/<type>.dop, the tolerance limits of the analysis.
inline std::filesystem::path DopLimitFile(const std::filesystem::path& programFolder,
                                          std::int32_t ecuType) {
  return DataFile(programFolder, ecuType, ".dop");
}

// USER_ECU, a user ECU's file USER_ECU/<index><extension> (".dt", ".err", ".txt"), and
// USER_ECU/list.txt, the installed user ECUs.
inline std::filesystem::path UserEcuFolder(const std::filesystem::path& programFolder) {
  return programFolder / "USER_ECU";
}
inline std::filesystem::path UserEcuFile(const std::filesystem::path& programFolder,
                                         std::int32_t userEcuIndex, const std::string& extension) {
  return UserEcuFolder(programFolder) / (std::to_string(userEcuIndex) + extension);
}
inline constexpr const char* UserEcuListFileName = "list.txt";
inline std::filesystem::path UserEcuListFile(const std::filesystem::path& programFolder) {
  return UserEcuFolder(programFolder) / UserEcuListFileName;
}

// ini, and its files: setup.ini (the startup settings), paramon.ini (the ticked parameters),
// d<type>.ini (a type's warning limits).
inline std::filesystem::path IniFolder(const std::filesystem::path& programFolder) {
  return programFolder / "ini";
}
inline std::filesystem::path SettingsFile(const std::filesystem::path& programFolder) {
  return IniFolder(programFolder) / "setup.ini";
}
inline std::filesystem::path TickedParametersFile(const std::filesystem::path& programFolder) {
  return IniFolder(programFolder) / "paramon.ini";
}
inline std::filesystem::path WarningLimitFile(const std::filesystem::path& programFolder,
                                              std::int32_t ecuType) {
  return IniFolder(programFolder) / ("d" + std::to_string(ecuType) + ".ini");
}

// setup.ini beside the program: the adapter dialog's own choice.
inline std::filesystem::path AdapterChoiceFile(const std::filesystem::path& programFolder) {
  return programFolder / "setup.ini";
}

// LOG, one exchange log per session.
inline std::filesystem::path LogFolder(const std::filesystem::path& programFolder) {
  return programFolder / "LOG";
}

// BMP, the start/stop button's pictures.
inline std::filesystem::path ButtonPictureFolder(const std::filesystem::path& programFolder) {
  return programFolder / "BMP";
}

// record.tmp, the text recording; rec_anz.tmp, the analysis working file.
inline constexpr const char* RecordingTextFileName = "record.tmp";
inline constexpr const char* AnalysisWorkingFileName = "rec_anz.tmp";
inline std::filesystem::path RecordingTextFile(const std::filesystem::path& programFolder) {
  return programFolder / RecordingTextFileName;
}
inline std::filesystem::path AnalysisWorkingFile(const std::filesystem::path& programFolder) {
  return programFolder / AnalysisWorkingFileName;
}

}  // namespace kovir
