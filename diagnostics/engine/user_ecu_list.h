#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/request_forms.h"

namespace kovir {

// One user-defined ECU of USER_ECU/list.txt.
struct TRecordUserECU {
  std::int32_t index = 0;
  std::string name;
  std::uint8_t address = 0;  // K-line address of the ECU
  std::array<std::uint8_t, 3> reserved{};  // three more numbers the list carries, unused
  std::int32_t parameterCount = 0;
  std::uint8_t codeListMode = 0;  // 0: the program lists the codes of answer 58 itself
  TableRequest readCodesRequest;
  TableRequest clearCodesRequest;
};

inline constexpr std::size_t UserEcuListSize = 101;
// The formula rows of a user ECU are 201, so that is the most parameters it can poll.
inline constexpr std::int32_t UserEcuMaxParameters = 201;

struct UserEcuList {
  std::array<TRecordUserECU, UserEcuListSize> rows{};
  std::vector<std::string> names;     // the chooser's items, in file order
  // Per item of the chooser, the index its line gives (the row of `rows`): skipped lines leave
  // no item, so an item's place in the chooser need not be its index.
  std::vector<std::int32_t> indices;
  std::vector<std::string> warnings;  // one line per line of the file that was skipped or cut
};

// One parameter formula of USER_ECU/<n>.dt.
struct TRecordUserECUData {
  std::int32_t row = 0;
  TableRequest request;
  std::uint8_t dataOffset = 0;
  std::int32_t dataType = 0;  // 0 unsigned byte, 1 word low byte first, 2 signed byte
  double k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;
  std::uint8_t prefixLength = 0;
  std::string prefix;
};

inline constexpr std::size_t UserEcuParamsSize = 201;
using UserEcuParams = std::array<TRecordUserECUData, UserEcuParamsSize>;

// Splits a line into the fields that are ended by ";" (a trailing text without ";" is no field).
std::vector<std::string_view> SplitUserEcuFields(std::string_view line);

// The list of user ECUs. A line that does not parse (a field that is not a number, an index
// outside 0..100, a byte field outside 0..255) is skipped with a warning instead of stopping
// the start of the program; a parameter count above 201 is cut to 201 with a warning.
UserEcuList ParseUserEcuList(std::string_view cp1251Text);
// A missing list.txt is an empty list.
UserEcuList ReadUserEcuList(const std::filesystem::path& programFolder);

// The formula rows of user ECU n, written into `params` (rows no line names keep their
// contents). A line whose row lies outside 0..200, or whose value would read past the 256
// bytes of an answer, is ignored and told in the returned warnings (each naming `fileName`
// and the line). A field that is not a number raises PlatformError with the platform's
// conversion message, and a missing file its file error; either way `params` is left as it was.
std::vector<std::string> ParseUserEcuParams(std::string_view cp1251Text, char decimalSeparator,
                                            UserEcuParams& params,
                                            std::string_view fileName = "USER_ECU/<n>.dt");
std::vector<std::string> ReadUserEcuParams(const std::filesystem::path& programFolder,
                                           std::int32_t userEcuIndex, char decimalSeparator,
                                           UserEcuParams& params);

}  // namespace kovir
