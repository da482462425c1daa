#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/param_record.h"
#include "diagnostics/engine/param_table.h"

namespace kovir {

// The rows of a .rec parameter file: fixed 196-byte records (param_record.h). Length bytes
// larger than their field are cut to the field; records beyond the 1001 rows
// of the parameter table are ignored; a trailing piece shorter than a record is ignored.
// Each row comes with `value` 0, `selected` false and `received` false.
std::vector<TRecord> DecodeParamRecords(std::string_view bytes);
std::vector<TRecord> ReadParamFile(const std::filesystem::path& file);

// The lines of an .err trouble-code text file, unchanged (CR, LF and CRLF end a line).
DtcTextTable DecodeDtcTextLines(std::string_view cp1251Text);
DtcTextTable ReadDtcTextFile(const std::filesystem::path& file);
// The same for a user-defined ECU's <n>.err, which the user writes with an editor of his own: read
// in the encoding it was written in, UTF-8 or code page 1251 (TextFileToUtf8).
DtcTextTable DecodeUserEcuDtcTextLines(std::string_view fileBytes);

// Both data files of one ECU type, read but not yet applied.
struct EcuDataFiles {
  DtcTextTable dtcTexts;
  std::vector<TRecord> params;
  std::vector<std::string> warnings;  // a .rec that ends in part of a record
};

// Where the data files of a type live: DATA_ECU/<type>.err and .rec, and for the user-defined
// ECU USER_ECU/<userEcuIndex>.err and .rec.
std::filesystem::path DtcTextFilePath(const std::filesystem::path& programFolder,
                                      std::int32_t ecuType, std::int32_t userEcuIndex);
std::filesystem::path ParamFilePath(const std::filesystem::path& programFolder,
                                    std::int32_t ecuType, std::int32_t userEcuIndex);

// Reads both files before anything is changed, so that a missing file leaves the previous
// selection wholly in force. Raises PlatformError with the platform's file error.
EcuDataFiles ReadEcuDataFiles(const std::filesystem::path& programFolder, std::int32_t ecuType,
                              std::int32_t userEcuIndex);

// Puts loaded files in force: the trouble-code texts replace the table; row k of the parameter
// table takes record k (its `received` flag is left alone), and every row beyond the records is
// emptied, so that nothing of an earlier type is left to poll or show.
void ApplyEcuDataFiles(EcuDataFiles files, DtcTextTable& dtcTexts, ParamTable& params);

}  // namespace kovir
