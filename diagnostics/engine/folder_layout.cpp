/*
 * Joins fixed folder and file names onto the program folder it is given. The functions only put
 * paths together and do not touch the disk, so a returned path may name something that does not
 * exist yet. Files in USER_ECU and ini are built on the function for their folder, so a change of
 * folder name there carries over to them.
 */
#include "diagnostics/engine/folder_layout.h"

namespace kovir {

std::filesystem::path DataFile(const std::filesystem::path& programFolder, std::int32_t ecuType,
                               const std::string& extension) {
  // The number and extension are joined as text first, because the path operator would put a
  // separator between them. The extension brings its own dot: 100 and ".rec" give
  // DATA_ECU/100.rec.
  return programFolder / "DATA_ECU" / (std::to_string(ecuType) + extension);
}

std::filesystem::path UserEcuFolder(const std::filesystem::path& programFolder) {
  return programFolder / "USER_ECU";
}

std::filesystem::path UserEcuFile(const std::filesystem::path& programFolder,
                                  std::int32_t userEcuIndex, const std::string& extension) {
  return UserEcuFolder(programFolder) / (std::to_string(userEcuIndex) + extension);
}

std::filesystem::path UserEcuListFile(const std::filesystem::path& programFolder) {
  return UserEcuFolder(programFolder) / UserEcuListFileName;
}

std::filesystem::path IniFolder(const std::filesystem::path& programFolder) {
  return programFolder / "ini";
}

std::filesystem::path SettingsFile(const std::filesystem::path& programFolder) {
  // AdapterChoiceFile has the same file name directly in the program folder; only the ini folder
  // keeps the two files apart.
  return IniFolder(programFolder) / "setup.ini";
}

std::filesystem::path TickedParametersFile(const std::filesystem::path& programFolder) {
  return IniFolder(programFolder) / "paramon.ini";
}

std::filesystem::path WarningLimitFile(const std::filesystem::path& programFolder,
                                       std::int32_t ecuType) {
  return IniFolder(programFolder) / ("d" + std::to_string(ecuType) + ".ini");
}

std::filesystem::path DopLimitFile(const std::filesystem::path& programFolder,
                                   std::int32_t ecuType) {
  return DataFile(programFolder, ecuType, ".dop");
}

std::filesystem::path AdapterChoiceFile(const std::filesystem::path& programFolder) {
  return programFolder / "setup.ini";
}

std::filesystem::path LogFolder(const std::filesystem::path& programFolder) {
  return programFolder / "LOG";
}

std::filesystem::path ButtonPictureFolder(const std::filesystem::path& programFolder) {
  return programFolder / "BMP";
}

std::filesystem::path RecordingTextFile(const std::filesystem::path& programFolder) {
  return programFolder / RecordingTextFileName;
}

std::filesystem::path AnalysisWorkingFile(const std::filesystem::path& programFolder) {
  return programFolder / AnalysisWorkingFileName;
}

}  // namespace kovir
