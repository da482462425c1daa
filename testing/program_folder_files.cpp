/*
 * Turns rows and limits into the bytes of data files, and reads ini values and saved recordings
 * back for the checks. The writers join fixed-size records with no header or separator, so the
 * order of the rows is the order in the file. The readers go through the program's own ini reader
 * and record decoder, and keep nothing between calls.
 */
#include "testing/program_folder_files.h"

#include <algorithm>
#include <utility>

#include "platform/ini_file.h"
#include "recordfile/record_analiz_file.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir::testing {

std::string ParameterFile(const std::vector<ParameterFileRow>& rows) {
  std::string file;
  for (const ParameterFileRow& row : rows) file += ParamRecordBytes(row);
  return file;
}

std::vector<ParameterFileRow> NumberedParameters(int count, std::string_view prefix,
                                                 std::string_view request) {
  std::vector<ParameterFileRow> rows;
  // Numbers start at 0, so a count of 3 with prefix "P" gives P0, P1 and P2; a count of 0 or less
  // gives no rows.
  for (int number = 0; number < count; ++number) {
    rows.push_back({.name = std::string(prefix) + std::to_string(number),
                    .request = std::string(request)});
  }
  return rows;
}

std::string ToleranceLimitFile(const std::vector<ToleranceLimit>& limits) {
  std::string file;
  for (const ToleranceLimit& limit : limits) {
    file += DopRecordBytes(limit.code, limit.minimum, limit.maximum);
  }
  return file;
}

std::string IniText(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view fallback) {
  return IniFile(file).ReadString(section, key, fallback);
}

std::int32_t IniNumber(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::int32_t fallback) {
  return IniFile(file).ReadInteger(section, key, fallback);
}

std::size_t ApmRecordSize() { return RecordSize; }

std::vector<ApmRecord> ApmRecords(const std::filesystem::path& file) {
  const std::string bytes = TempFolder::Read(file);
  std::vector<ApmRecord> records;
  // Stops when less than a whole record is left, so two and a half records give two, and an empty
  // or absent file gives none.
  for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
    RecordBytes record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), RecordSize, record.begin());
    TRecordAnalizFile decoded = DecodeRecord(record).record;
    records.push_back({std::move(decoded.key), decoded.value});
  }
  return records;
}

}  // namespace kovir::testing
