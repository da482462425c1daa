// Fuzz target for the .pack files that bring user-defined ECUs (text files from anywhere), and
// for the list.txt they are installed into (written by hand or by other programs).
//
// Oracles, splitting: no marker line is ever copied; every file written ends each of its lines
// with CR LF and holds no more lines than the pack; the list line begins with the ECU's number
// and ";" and is one line as the engine splits lines; a pack rebuilt from the split files
// splits into the same files again.
// Oracles, installing and removing on a real folder: the new ECU's number is named by no line
// of the list; every ECU the list names keeps its files byte for byte; the list the engine
// reads back keeps every row it read before and adds at most the new one, and no empty line;
// a pack without a list line leaves the list as it was; removing the new ECU again gives back
// the list as the engine read it and leaves no file of the new number.
//
// Input: the pack, then list.txt, separated by PartSeparator.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/user_ecu_list.h"
#include "diagnostics/views/user_ecu_packs.h"
#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

// The files of this many ECUs the list names are written and watched; more add nothing new.
constexpr std::size_t WatchedEcus = 8;
constexpr const char* Extensions[] = {".dt", ".err", ".txt", ".rec"};

bool IsMarker(std::string_view line) {
  for (std::string_view marker : {"</op>", "</dt>", "</err>", "</txt>", "<\\op>", "<\\dt>",
                                  "<\\err>", "<\\txt>"}) {
    if (line == marker) return true;
  }
  return false;
}

// The lines of a written file: each must end with CR LF and none may be a marker.
std::size_t CheckWritten(const std::string& text) {
  if (!text.empty() && !text.ends_with("\r\n")) OracleFailed("a file not ended by CR LF");
  std::size_t lines = 0;
  for (std::string_view line : kovir::SplitTextLines(text)) {
    if (IsMarker(line)) OracleFailed("a marker copied");
    ++lines;
  }
  return lines;
}

void CheckSplit(std::string_view input) {
  const kovir::UserEcuPack pack = kovir::SplitUserEcuPack(input, 7);
  const std::size_t packLines = kovir::SplitTextLines(input).size();
  std::size_t written = 0;
  for (const std::string* file : {&pack.dt, &pack.err, &pack.txt}) written += CheckWritten(*file);
  if (written > packLines) OracleFailed("more lines written than the pack holds");
  if (!pack.listLine.empty()) {
    if (!pack.listLine.starts_with("7;")) OracleFailed("list line without its number");
    if (pack.listLine.find_first_of("\r\n") != std::string::npos) {
      OracleFailed("list line of two lines");
    }
  }

  // Rebuilt in the table's order, the pack splits alike.
  std::string rebuilt;
  if (!pack.listLine.empty()) rebuilt += "</op>\r\n" + pack.listLine.substr(2) + "\r\n<\\op>\r\n";
  rebuilt += "</dt>\r\n" + pack.dt + "<\\dt>\r\n";
  rebuilt += "</err>\r\n" + pack.err + "<\\err>\r\n";
  rebuilt += "</txt>\r\n" + pack.txt + "<\\txt>\r\n";
  const kovir::UserEcuPack again = kovir::SplitUserEcuPack(rebuilt, 7);
  if (again.listLine != pack.listLine || again.dt != pack.dt || again.err != pack.err ||
      again.txt != pack.txt) {
    OracleFailed("the rebuilt pack splits otherwise");
  }
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool SameRow(const kovir::TRecordUserECU& a, const kovir::TRecordUserECU& b) {
  return a.index == b.index && a.name == b.name && a.address == b.address &&
         a.reserved == b.reserved && a.parameterCount == b.parameterCount &&
         a.codeListMode == b.codeListMode && a.readCodesRequest == b.readCodesRequest &&
         a.clearCodesRequest == b.clearCodesRequest;
}

// The numbers the list names in field 0, as the engine reads them.
std::vector<std::int64_t> NamedNumbers(std::string_view list) {
  std::vector<std::int64_t> numbers;
  for (std::string_view line : kovir::SplitTextLines(list)) {
    const auto fields = kovir::SplitUserEcuFields(line);
    if (fields.empty()) continue;
    if (const auto number = kovir::TryStrToInt(fields[0])) numbers.push_back(*number);
  }
  return numbers;
}

// The empty lines of a list after its byte order mark: a line without a number, which stops
// every removal.
std::size_t EmptyLines(std::string_view list) {
  const std::vector<std::string_view> lines = kovir::SplitTextLines(kovir::TextFileBody(list));
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string_view()));
}

std::filesystem::path EcuFile(const std::filesystem::path& folder, std::int64_t number,
                              const char* extension) {
  return folder / (std::to_string(number) + extension);
}

void CheckInstallAndRemove(const std::string& pack, const std::string& list) {
  const std::filesystem::path folder = kovir::fuzzing::WorkFolder() / "USER_ECU";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Write(folder / "list.txt", list);
  const std::filesystem::path packFile = kovir::fuzzing::WorkFolder() / "block.pack";
  Write(packFile, pack);

  // Every ECU the list names has files of its own, each with a text of its own.
  std::map<std::filesystem::path, std::string> owned;
  for (const std::int64_t number : NamedNumbers(list)) {
    if (number < 0 || owned.size() >= WatchedEcus * std::size(Extensions)) continue;
    for (const char* extension : Extensions) {
      const std::filesystem::path file = EcuFile(folder, number, extension);
      const std::string text = std::to_string(number) + extension + " of an installed ECU";
      Write(file, text);
      owned[file] = text;
    }
  }
  const auto checkOwned = [&owned](const char* when) {
    for (const auto& [file, text] : owned) {
      if (kovir::ReadFileBytes(file) != text) OracleFailed(when);
    }
  };
  const kovir::UserEcuList before = kovir::ParseUserEcuList(list);

  const std::size_t number = kovir::InstallUserEcuPack(folder, packFile);
  const std::vector<std::int64_t> named = NamedNumbers(list);
  if (std::find(named.begin(), named.end(), static_cast<std::int64_t>(number)) != named.end()) {
    OracleFailed("the new ECU took a number the list names");
  }
  checkOwned("an installed ECU's file changed by an install");
  const std::string installed = kovir::ReadFileBytes(folder / "list.txt");
  if (EmptyLines(installed) > EmptyLines(list)) OracleFailed("an install wrote an empty line");
  const kovir::UserEcuList after = kovir::ParseUserEcuList(installed);
  if (after.indices.size() < before.indices.size() ||
      !std::equal(before.indices.begin(), before.indices.end(), after.indices.begin())) {
    OracleFailed("the engine reads the installed ECUs otherwise after an install");
  }
  if (after.indices.size() > before.indices.size() + 1 ||
      (after.indices.size() == before.indices.size() + 1 &&
       after.indices.back() != static_cast<std::int32_t>(number))) {
    OracleFailed("an install added a row other than its own");
  }
  for (const std::int32_t index : before.indices) {
    const auto row = static_cast<std::size_t>(index);
    if (!SameRow(before.rows[row], after.rows[row])) OracleFailed("an install changed a row");
  }

  // A pack without a list line lists nothing, so there is no new ECU to remove.
  if (kovir::SplitUserEcuPack(kovir::TextFileBody(pack), number).listLine.empty()) {
    if (installed != list) OracleFailed("a pack without a list line changed the list");
    return;
  }
  // The new ECU's line follows the list's lines, counted as the install counts them: after the
  // list's byte order mark.
  const std::size_t lines = kovir::SplitTextLines(kovir::TextFileBody(list)).size();
  try {
    kovir::RemoveUserEcu(folder, lines);
  } catch (const kovir::PlatformError&) {
    // A line without an integer number stops the removal before anything changes.
    if (kovir::ReadFileBytes(folder / "list.txt") != installed) {
      OracleFailed("a refused removal changed the list");
    }
    checkOwned("an installed ECU's file changed by a refused removal");
    return;
  }
  checkOwned("an installed ECU's file changed by a removal");
  const kovir::UserEcuList removed = kovir::ParseUserEcuList(kovir::ReadFileBytes(folder / "list.txt"));
  if (removed.indices != before.indices) OracleFailed("a removal left other rows than before");
  for (const std::int32_t index : before.indices) {
    const auto row = static_cast<std::size_t>(index);
    if (!SameRow(before.rows[row], removed.rows[row])) OracleFailed("a removal changed a row");
  }
  for (const char* extension : Extensions) {
    if (std::filesystem::exists(EcuFile(folder, static_cast<std::int64_t>(number), extension))) {
      OracleFailed("a removed ECU left a file");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = kovir::fuzzing::SplitParts({data, size}, 2);
  CheckSplit(parts[0]);
  CheckInstallAndRemove(parts[0], parts[1]);
  return 0;
}
