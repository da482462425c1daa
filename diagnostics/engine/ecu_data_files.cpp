/*
 * Turns an ECU type's two data files into trouble-code texts and parameter rows, then puts them in
 * force as a separate step. ReadEcuDataFiles finds both paths, reads and decodes into a result of
 * its own; ApplyEcuDataFiles moves that result into the caller's tables. Reading must be complete
 * before applying, so a read that throws leaves the tables untouched. Whether the type's row is
 * user-defined decides both the folder and how the text file is decoded.
 */
#include "diagnostics/engine/ecu_data_files.h"

#include "diagnostics/engine/folder_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "diagnostics/engine/ecu_profile.h"
#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"

namespace kovir {

namespace {

// The index counts only for a user-defined row and the type number only for the others: type 100
// with index 3 gives 100.rec, type 999 with index 3 gives 3.rec.
std::filesystem::path DataFilePath(const std::filesystem::path& programFolder,
                                   std::int32_t ecuType, std::int32_t userEcuIndex,
                                   const char* extension) {
  if (ProfileOf(ecuType).userDefined) return UserEcuFile(programFolder, userEcuIndex, extension);
  return DataFile(programFolder, ecuType, extension);
}

}  // namespace

std::vector<TRecord> DecodeParamRecords(std::string_view bytes) {
  // The division drops a trailing piece, so 197 bytes give one row. The cap matters to
  // ApplyEcuDataFiles, which writes one table row per record without a bounds check of its own.
  const std::size_t count = std::min(bytes.size() / ParamRecordSize, ParamTableSize);
  std::vector<TRecord> rows(count);
  for (std::size_t k = 0; k < count; ++k) {
    rows[k] = DecodeParamRecord(bytes.substr(k * ParamRecordSize, ParamRecordSize));
  }
  return rows;
}

std::vector<TRecord> ReadParamFile(const std::filesystem::path& file) {
  return DecodeParamRecords(ReadFileBytes(file));
}

DtcTextTable DecodeDtcTextLines(std::string_view cp1251Text) {
  DtcTextTable lines;
  for (std::string_view line : SplitTextLines(cp1251Text)) lines.push_back(Cp1251ToUtf8(line));
  return lines;
}

DtcTextTable ReadDtcTextFile(const std::filesystem::path& file) {
  return DecodeDtcTextLines(ReadFileBytes(file));
}

DtcTextTable DecodeUserEcuDtcTextLines(std::string_view fileBytes) {
  // The split lines are views into this text, so it must live until the returned table has copied
  // them.
  const std::string text = TextFileToUtf8(fileBytes);
  const std::vector<std::string_view> lines = SplitTextLines(text);
  return DtcTextTable(lines.begin(), lines.end());
}

std::filesystem::path DtcTextFilePath(const std::filesystem::path& programFolder,
                                      std::int32_t ecuType, std::int32_t userEcuIndex) {
  return DataFilePath(programFolder, ecuType, userEcuIndex, ".err");
}

std::filesystem::path ParamFilePath(const std::filesystem::path& programFolder,
                                    std::int32_t ecuType, std::int32_t userEcuIndex) {
  return DataFilePath(programFolder, ecuType, userEcuIndex, ".rec");
}

EcuDataFiles ReadEcuDataFiles(const std::filesystem::path& programFolder, std::int32_t ecuType,
                              std::int32_t userEcuIndex) {
  EcuDataFiles files;
  const std::filesystem::path dtcFile = DtcTextFilePath(programFolder, ecuType, userEcuIndex);
  files.dtcTexts = ProfileOf(ecuType).userDefined
                       ? DecodeUserEcuDtcTextLines(ReadFileBytes(dtcFile))
                       : ReadDtcTextFile(dtcFile);
  const std::filesystem::path paramFile = ParamFilePath(programFolder, ecuType, userEcuIndex);
  // The raw bytes are kept because the decoded rows no longer show whether a piece was left over.
  const std::string bytes = ReadFileBytes(paramFile);
  files.params = DecodeParamRecords(bytes);
  // With 197 bytes the remainder is 1: one row is loaded and a warning added. Whole records beyond
  // the table leave no remainder and so raise no warning.
  if (const std::size_t partial = bytes.size() % ParamRecordSize; partial != 0) {
    files.warnings.push_back(paramFile.string() + ": the last " + std::to_string(partial) +
                             " bytes are not a whole record and are ignored");
  }
  return files;
}

void ApplyEcuDataFiles(EcuDataFiles files, DtcTextTable& dtcTexts, ParamTable& params) {
  dtcTexts = std::move(files.dtcTexts);
  for (std::size_t k = 0; k < files.params.size(); ++k) {
    // The record overwrites the whole row, flag included, so the flag is saved first and put back
    // afterwards.
    const bool received = params[k].received;
    params[k] = std::move(files.params[k]);
    params[k].received = received;
  }
  // These rows are replaced whole, so unlike the loaded ones they lose their old `received` flag
  // too.
  for (std::size_t k = files.params.size(); k < ParamTableSize; ++k) params[k] = TRecord{};
}

}  // namespace kovir
