#include "diagnostics/engine/user_ecu_list.h"

#include "diagnostics/engine/folder_layout.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "diagnostics/engine/session.h"
#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"

namespace kovir {

namespace {

std::optional<std::uint8_t> ByteField(std::string_view text) {
  auto value = TryStrToInt(text);
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

}  // namespace

std::vector<std::string_view> SplitUserEcuFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t end = line.find(';'); end != std::string_view::npos;
       end = line.find(';', start)) {
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

UserEcuList ParseUserEcuList(std::string_view cp1251Text) {
  UserEcuList list;
  int lineNumber = 0;
  for (std::string_view line : SplitTextLines(cp1251Text)) {
    ++lineNumber;
    if (line.empty()) continue;
    const auto fields = SplitUserEcuFields(line);
    auto skip = [&](const std::string& why) {
      list.warnings.push_back("USER_ECU/list.txt, line " + std::to_string(lineNumber) + ": " + why);
    };
    if (fields.empty()) {
      skip("no field ended by \";\"");
      continue;
    }
    const auto index = TryStrToInt(fields[0]);
    if (!index || *index < 0 || *index >= static_cast<std::int32_t>(UserEcuListSize)) {
      skip("the index is not a number from 0 to 100");
      continue;
    }
    TRecordUserECU entry;
    entry.index = *index;
    bool valid = true;
    for (std::size_t f = 1; f < fields.size() && f <= 9 && valid; ++f) {
      const std::string_view field = fields[f];
      switch (f) {
        case 1:
          entry.name = Cp1251ToUtf8(field);
          break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7: {
          auto value = ByteField(field);
          if (!value) {
            valid = false;
            break;
          }
          if (f == 2) entry.address = *value;
          else if (f == 7) entry.codeListMode = *value;
          else entry.reserved[f - 3] = *value;
          break;
        }
        case 6: {
          auto count = TryStrToInt(field);
          if (!count || *count < 0) {
            valid = false;
            break;
          }
          entry.parameterCount = *count;
          if (*count > UserEcuMaxParameters) {
            entry.parameterCount = UserEcuMaxParameters;
            skip("the parameter count " + std::to_string(*count) + " is cut to " +
                 std::to_string(UserEcuMaxParameters));
          }
          break;
        }
        case 8:
          entry.readCodesRequest = Cp1251ToUtf8(field);
          break;
        case 9:
          entry.clearCodesRequest = Cp1251ToUtf8(field);
          break;
      }
    }
    if (!valid) {
      skip("a number field does not hold a valid number");
      continue;
    }
    list.rows[static_cast<std::size_t>(entry.index)] = entry;
    list.names.push_back(entry.name);
    list.indices.push_back(entry.index);
  }
  return list;
}

UserEcuList ReadUserEcuList(const std::filesystem::path& programFolder) {
  try {
    return ParseUserEcuList(ReadFileBytes(UserEcuListFile(programFolder)));
  } catch (const PlatformError&) {
    return UserEcuList{};  // no user ECUs: nothing to choose, nothing to report
  }
}

std::vector<std::string> ParseUserEcuParams(std::string_view cp1251Text, char decimalSeparator,
                                            UserEcuParams& params, std::string_view fileName) {
  // A file that fails half-way must not leave half of its rows in force.
  UserEcuParams parsed = params;
  std::vector<std::string> warnings;
  int lineNumber = 0;
  for (std::string_view line : SplitTextLines(cp1251Text)) {
    ++lineNumber;
    const auto fields = SplitUserEcuFields(line);
    if (fields.empty()) continue;
    auto skip = [&](const std::string& why) {
      warnings.push_back(std::string(fileName) + ", line " + std::to_string(lineNumber) + ": " +
                         why);
    };
    const std::int32_t row = StrToInt(fields[0]);
    if (row < 0 || row >= static_cast<std::int32_t>(UserEcuParamsSize)) {
      skip("the row " + std::to_string(row) + " is not a number from 0 to 200");
      continue;
    }
    // Fields the line does not carry keep what the row held.
    TRecordUserECUData data = parsed[static_cast<std::size_t>(row)];
    data.row = row;
    std::int32_t dataOffset = data.dataOffset;
    double* factors[] = {&data.k1, &data.k2, &data.k3, &data.k4, &data.k5};
    for (std::size_t f = 1; f < fields.size() && f <= 10; ++f) {
      const std::string_view field = fields[f];
      if (f == 1) data.request = Cp1251ToUtf8(field);
      else if (f == 2) dataOffset = StrToInt(field);
      else if (f == 3) data.dataType = StrToInt(field);
      else if (f <= 8) *factors[f - 4] = static_cast<double>(StrToFloat(field, decimalSeparator));
      else if (f == 9) data.prefixLength = static_cast<std::uint8_t>(StrToInt(field));
      else data.prefix = Cp1251ToUtf8(field);
    }
    // The answer has 256 bytes at most: a value that would reach past them reads nothing real,
    // and its offset cut to a byte would read another value.
    const std::int32_t lastByte = dataOffset + (data.dataType == 1 ? 1 : 0);
    if (dataOffset < 0 || lastByte >= static_cast<std::int32_t>(PayloadSize)) {
      skip("the data offset " + std::to_string(dataOffset) + " lies outside the answer's " +
           std::to_string(PayloadSize) + " bytes");
      continue;
    }
    data.dataOffset = static_cast<std::uint8_t>(dataOffset);
    parsed[static_cast<std::size_t>(row)] = std::move(data);
  }
  params = std::move(parsed);
  return warnings;
}

std::vector<std::string> ReadUserEcuParams(const std::filesystem::path& programFolder,
                                           std::int32_t userEcuIndex, char decimalSeparator,
                                           UserEcuParams& params) {
  const auto file = UserEcuFile(programFolder, userEcuIndex, ".dt");
  return ParseUserEcuParams(ReadFileBytes(file), decimalSeparator, params,
                            file.lexically_relative(programFolder).generic_string());
}

}  // namespace kovir
