// Fuzz target for the .pack files that bring user-defined ECUs: text files from anywhere.
//
// Oracles: no marker line is ever copied; every file written ends each of its lines with CR LF
// and holds no more lines than the pack; the list line begins with the ECU's number and ";";
// a pack rebuilt from the split files splits into the same files again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagnostics/window/user_ecu_packs.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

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
  for (std::string_view line : kovir::PackLines(text)) {
    if (IsMarker(line)) OracleFailed("a marker copied");
    ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const kovir::UserEcuPack pack = kovir::SplitUserEcuPack(input, 7);
  const std::size_t packLines = kovir::PackLines(input).size();
  std::size_t written = 0;
  for (const std::string* file : {&pack.dt, &pack.err, &pack.txt}) written += CheckWritten(*file);
  if (written > packLines) OracleFailed("more lines written than the pack holds");
  if (!pack.listLine.empty()) {
    if (!pack.listLine.starts_with("7;")) OracleFailed("list line without its number");
    if (pack.listLine.find('\n') != std::string::npos) OracleFailed("list line of two lines");
  }

  // Lines with a lone CR inside stay whole; rebuilt in the table's order the pack splits alike.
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
  return 0;
}
