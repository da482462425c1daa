/*
 * Reads derived-parameter definitions from fixed-size binary records, encodes them back, and adds
 * the columns they define to a recording's table. Reading takes the file in one block, decodes the
 * whole records in it and hands problems back as text in the result instead of throwing them
 * itself. Adding columns runs in two passes: row 0 decides which columns are added and where, then
 * the rows are filled with values from DerivedValue. Decoder and encoder share the same offsets,
 * so a change of layout reaches both.
 */
#include "recording_analyser/derived_parameters.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/file_error.h"

namespace kovir::recording_analyser {

namespace {

// Each text is a length byte followed by its characters: the source key fills bytes 4 to 14 and
// the new key 15 to 119, right up to the operation at 120. A longer maximum would run into the
// next field.
constexpr std::size_t SourceKeyOffset = 4;
constexpr std::size_t MaxSourceKeyLength = 10;
constexpr std::size_t NewKeyOffset = 15;
constexpr std::size_t OperationOffset = 120;
constexpr std::size_t Operand1Offset = 136;
constexpr std::size_t Operand2Offset = 152;

using RecordView = std::span<const std::uint8_t, DerivedParameterRecordSize>;

// A length-prefixed code page 1251 text; a length byte above the field is cut to the field.
std::string ParameterTextAt(RecordView record, std::size_t offset, std::size_t maxLength) {
  // The cut keeps a damaged length byte from pulling in the fields behind: 200 in a source key
  // reads as 10.
  const std::size_t length = std::min<std::size_t>(record[offset], maxLength);
  return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(record.data() + offset + 1), length));
}

long double ParameterExtendedAt(RecordView record, std::size_t offset) {
  return DecodeExtended(record.subspan(offset).first<10>());
}

// Converts before cutting, so the limit counts code page characters; a Cyrillic letter is two
// bytes in UTF-8 but one here. The record must already have its full size, since the text is
// written in place.
void PutText(std::string& record, std::size_t offset, const std::string& utf8, std::size_t maxLength) {
  const std::string text = Utf8ToCp1251(utf8);
  const std::size_t length = std::min(text.size(), maxLength);
  record[offset] = static_cast<char>(length);
  std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

void PutExtended(std::string& record, std::size_t offset, long double value) {
  const ExtendedBytes bytes = EncodeExtended(value);
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

TDerivedParameter DecodeDerivedParameter(RecordView record) {
  TDerivedParameter parameter;
  parameter.sourceKey = ParameterTextAt(record, SourceKeyOffset, MaxSourceKeyLength);
  parameter.newKey = ParameterTextAt(record, NewKeyOffset, MaxNewKeyLength);
  parameter.operation = ParameterExtendedAt(record, OperationOffset);
  parameter.operand1 = ParameterExtendedAt(record, Operand1Offset);
  parameter.operand2 = ParameterExtendedAt(record, Operand2Offset);
  return parameter;
}

}  // namespace

DerivedParameterSet ReadDerivedParameters(const std::filesystem::path& file) {
  DerivedParameterSet set;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return set;  // no definitions: nothing to report
  // Some platforms let a directory be opened and fail only at the read, so it is told apart before
  // the stream is made.
  if (std::filesystem::is_directory(status)) {
    set.fileError = FileErrorMessage(EISDIR, file);
    return set;
  }

  // Streams need not set errno. Clearing it first keeps an older error from being reported, and
  // EIO stands in when none was set.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    set.fileError = FileErrorMessage(errno != 0 ? errno : EIO, file);
    return set;
  }
  // The size serves only the warning below. If it cannot be found, the count is 0 and the
  // definitions are still read.
  const std::uint64_t size = std::filesystem::file_size(file, error);
  const std::uint64_t recordsInFile = error ? 0 : size / DerivedParameterRecordSize;

  std::vector<std::uint8_t> bytes(MaxDerivedParameters * DerivedParameterRecordSize);
  errno = 0;
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the end and fail bits, which is the usual case, so only
  // bad() counts as an error.
  if (in.bad()) {
    set.fileError = FileErrorMessage(errno != 0 ? errno : EIO, file);
    return set;
  }
  const auto got = static_cast<std::size_t>(in.gcount());
  // Integer division drops an incomplete record: 500 bytes give 2 records and leave 68 bytes
  // unused.
  const std::size_t records = got / DerivedParameterRecordSize;
  set.table.reserve(records);
  for (std::size_t i = 0; i < records; ++i) {
    set.table.push_back(DecodeDerivedParameter(
        RecordView(bytes.data() + i * DerivedParameterRecordSize, DerivedParameterRecordSize)));
  }
  if (recordsInFile > MaxDerivedParameters) {
    set.warning = "modul.set: записей " + std::to_string(recordsInFile) + ", используются первые " +
                  std::to_string(MaxDerivedParameters);
  }
  return set;
}

std::string EncodeDerivedParameter(const TDerivedParameter& parameter) {
  std::string record(DerivedParameterRecordSize, '\0');
  PutText(record, SourceKeyOffset, parameter.sourceKey, MaxSourceKeyLength);
  PutText(record, NewKeyOffset, parameter.newKey, MaxNewKeyLength);
  PutExtended(record, OperationOffset, parameter.operation);
  PutExtended(record, Operand1Offset, parameter.operand1);
  PutExtended(record, Operand2Offset, parameter.operand2);
  return record;
}

std::optional<long double> DerivedValue(const TDerivedParameter& parameter, long double source) {
  // The operation is a floating-point number compared exactly, so 1.5 matches neither case and
  // gives no value.
  if (parameter.operation == 1) return source + parameter.operand1;
  if (parameter.operation == 2 && parameter.operand2 != 0) {
    return source * parameter.operand1 / parameter.operand2;
  }
  return std::nullopt;
}

std::vector<DerivedColumn> AddDerivedColumns(DataTable& table, const std::vector<TDerivedParameter>& parameters,
                                             std::size_t* notAdded) {
  std::vector<DerivedColumn> derived;
  std::vector<DataTable::KeyId> sourceKeys;  // per derived column
  std::vector<DataTable::KeyId> newKeys;
  std::size_t skipped = 0;
  // Fixed before anything is added, so a derived column cannot become the source of another.
  const std::size_t recordedColumns = table.ColumnCount();
  std::size_t next = recordedColumns;
  for (std::size_t column = 0; column < recordedColumns; ++column) {
    const std::string_view key = table.Key(0, column);
    if (key.empty()) continue;
    for (std::size_t entry = 0; entry < parameters.size(); ++entry) {
      if (parameters[entry].sourceKey != key) continue;
      // The loop goes on when the table is full, so that the remaining matches are counted too.
      if (next >= DataTableColumns) {
        ++skipped;
        continue;
      }
      derived.push_back({next++, column, entry});
      sourceKeys.push_back(table.CellKey(0, column));
      newKeys.push_back(table.Intern(parameters[entry].newKey));
    }
  }
  if (notAdded != nullptr) *notAdded = skipped;

  const std::size_t rows = table.RowCount();
  for (std::size_t i = 0; i < derived.size(); ++i) {
    const DerivedColumn& place = derived[i];
    const TDerivedParameter& parameter = parameters[place.entry];
    for (std::size_t row = 0; row < rows; ++row) {
      // Compares key ids instead of texts in each row. A source cell with another key leaves the
      // derived cell untouched.
      if (table.CellKey(row, place.sourceColumn) != sourceKeys[i]) continue;
      const std::optional<long double> value = DerivedValue(parameter, table.Value(row, place.sourceColumn));
      // An entry that gives no value still names the cell, which then holds 0.
      table.Set(row, place.column, newKeys[i], value.value_or(0));
    }
  }
  // Only columns were added, so the row count is the one the table had before.
  table.Finish(rows);
  return derived;
}

}  // namespace kovir::recording_analyser
