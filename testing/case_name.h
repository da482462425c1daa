#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace kovir::testing {

// A test case name made from a case's own text, for the name generators of parameterised
// tests: letters and digits are kept, every other byte becomes '_', and at most 40 characters
// are used ("KD100-000" gives KD100_000, an empty text "empty"). GoogleTest accepts only such
// names, and ctest lists them instead of a dump of the parameter's bytes.
inline std::string CaseName(std::string_view text) {
  constexpr std::size_t MaxLength = 40;
  std::string name;
  for (const char c : text.substr(0, MaxLength)) {
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_');
  }
  return name.empty() ? "empty" : name;
}

// The same with the case's index in front, for texts that may read alike once cleaned
// ("DROS" and "DROS ", or "KD100-000" and "KD100_000"): 3_A_TOG.
inline std::string CaseName(std::size_t index, std::string_view text) {
  return std::to_string(index) + "_" + CaseName(text);
}

}  // namespace kovir::testing
