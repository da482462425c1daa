#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovir::fuzzing {

// The separator between the parts of an input that carries several files or fields; the
// targets' dictionaries hold it, so the fuzzer finds it at once.
inline constexpr std::string_view PartSeparator = "\n=====\n";

// The input cut at each separator: `count` parts, the last empty ones when the input has fewer.
inline std::vector<std::string> SplitParts(std::span<const std::uint8_t> input, std::size_t count) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < count) {
    const std::size_t at = text.find(PartSeparator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + PartSeparator.size();
  }
  parts.emplace_back(start <= text.size() ? text.substr(start) : std::string_view());
  parts.resize(count);
  return parts;
}

// A folder of this process for the files a target writes, removed when the process ends.
const std::filesystem::path& WorkFolder();

// An oracle that does not hold: the input is a finding. Aborts, so that both libFuzzer and the
// corpus replay stop with the reason on standard error.
[[noreturn]] void OracleFailed(const char* what);

}  // namespace kovir::fuzzing
