#pragma once

// The program folder's files as a window test installs and reads them, so that the test says
// what the folder holds (the parameters of a type, the warning limits, an ini key's value, the
// records of a saved recording) without knowing how the files spell it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovir::testing {

// One parameter of a .rec parameter file; texts in UTF-8.
struct ParameterFileRow {
  std::string name;
  std::uint8_t displayKind = 0;
  std::string code = {};
  std::string unit = {};
  std::int32_t max = 0;
  std::int32_t min = 0;
  std::string request;
};

// The DATA_ECU/<type>.rec file holding `rows`, in order.
std::string ParameterFile(const std::vector<ParameterFileRow>& rows);

// The parameters "<prefix>0", "<prefix>1", ... of a type, `count` of them, each asking `request`.
std::vector<ParameterFileRow> NumberedParameters(int count, std::string_view prefix = "P",
                                                 std::string_view request = "");

// One warning limit of a .dop tolerance file: the analysis code and its lower and upper limits.
struct ToleranceLimit {
  std::string code;
  long double minimum = 0;
  long double maximum = 0;
};

// The DATA_ECU/<type>.dop file holding `limits`, in order.
std::string ToleranceLimitFile(const std::vector<ToleranceLimit>& limits);

// A key's text in an ini file, as the program reads it; `fallback` when the key is missing.
std::string IniText(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view fallback = "");
// A key's whole number; `fallback` when the key is missing or holds no number.
std::int32_t IniNumber(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::int32_t fallback);

// The bytes of one record of an .apm recording.
std::size_t ApmRecordSize();
// A record of a saved .apm recording: the parameter's key and its value.
struct ApmRecord {
  std::string key;
  long double value = 0;
};
// The records of a saved .apm recording, in file order; a cut last record is left out.
std::vector<ApmRecord> ApmRecords(const std::filesystem::path& file);

}  // namespace kovir::testing
