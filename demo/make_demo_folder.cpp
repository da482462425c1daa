// make_demo_folder: writes the demo's data files of ECU type 100 (with its tolerance limits) and
// its parameter ticks (ini/paramon.ini) into a program folder, from the sources in this folder,
// and reads the data files back with the program's own readers to be sure the program will take
// them.
//   make_demo_folder ROWS TROUBLE_CODES PROGRAM_FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "demo/demo_data_files.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/views/analysis_table.h"
#include "platform/platform_error.h"

namespace {

constexpr int DemoEcuType = 100;

// The result is judged after the read, so a file that never opened gives false with text left
// empty, while an empty file that opened gives true. Binary mode keeps the line ends as they are
// in the source.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.is_open() && !in.bad();
}

// Closing comes before the check because buffered bytes may reach the disk only then, and a failed
// flush would otherwise go unseen. A failed open also sets the fail state, so it needs no check of
// its own. An existing file is replaced whole.
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_demo_folder ROWS TROUBLE_CODES PROGRAM_FOLDER\n";
    return 2;
  }
  std::string rowsText;
  std::string troubleCodesText;
  if (!ReadText(argv[1], rowsText) || !ReadText(argv[2], troubleCodesText)) {
    std::cerr << "make_demo_folder: cannot read " << argv[1] << " or " << argv[2] << '\n';
    return 1;
  }
  const kovir::demo::DemoDataFiles files =
      kovir::demo::BuildDemoDataFiles(DemoEcuType, rowsText, troubleCodesText);
  for (const std::string& error : files.errors) {
    std::cerr << "make_demo_folder: " << argv[1] << ": " << error << '\n';
  }
  // The loop above prints each error before this exit, so one run shows them together. Nothing has
  // been written to the program folder up to here.
  if (!files.errors.empty()) return 1;

  const std::filesystem::path folder = argv[3];
  const std::filesystem::path paramFile = kovir::ParamFilePath(folder, DemoEcuType, 0);
  const std::filesystem::path troubleCodeFile = kovir::DtcTextFilePath(folder, DemoEcuType, 0);
  const std::filesystem::path selectionFile = kovir::TickedParametersFile(folder);
  const std::filesystem::path limitFile = kovir::DopLimitFile(folder, DemoEcuType);
  // The error_code overload keeps create_directories from throwing. A folder that could not be
  // made shows up below as a failed write.
  std::error_code error;
  std::filesystem::create_directories(paramFile.parent_path(), error);
  std::filesystem::create_directories(selectionFile.parent_path(), error);
  // The chain stops at the first failed write, and the files written before it stay in the folder.
  if (!WriteBytes(paramFile, files.paramFile) ||
      !WriteBytes(troubleCodeFile, files.troubleCodeFile) ||
      !WriteBytes(selectionFile, files.selectionFile) ||
      !WriteBytes(limitFile, files.limitFile)) {
    std::cerr << "make_demo_folder: cannot write into " << folder << '\n';
    return 1;
  }
  try {
    const kovir::EcuDataFiles read = kovir::ReadEcuDataFiles(folder, DemoEcuType, 0);
    // A single warning fails the run even when the parameter count matches, since the demo data
    // must read without complaint.
    if (read.params.size() != files.rows.size() || !read.warnings.empty()) {
      std::cerr << "make_demo_folder: " << paramFile << " does not read back whole\n";
      return 1;
    }
    kovir::DopLimitTable limits;
    // An empty optional means the limits were read; otherwise it holds the message to print. The
    // table itself is not used afterwards.
    if (const std::optional<std::string> failure = kovir::ReadDopLimitFile(limitFile, limits)) {
      std::cerr << "make_demo_folder: " << *failure << '\n';
      return 1;
    }
  } catch (const kovir::PlatformError& failure) {
    std::cerr << "make_demo_folder: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
