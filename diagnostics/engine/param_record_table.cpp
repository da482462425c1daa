#include "diagnostics/engine/param_record_table.h"

#include <limits>
#include <optional>
#include <system_error>

#include "diagnostics/engine/param_record.h"
#include "diagnostics/engine/user_ecu_list.h"
#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"

namespace kovir {

namespace {

enum TableField : std::size_t {
  NameColumn,
  KindColumn,
  CodeColumn,
  UnitColumn,
  LowerColumn,
  UpperColumn,
  RequestColumn
};
constexpr const char* TableFieldNames[ParamRecordTableFields] = {
    "название", "вид показа", "краткий код", "единица", "нижний предел", "верхний предел",
    "запрос"};

// A field as its messages quote it: a control character of the table would reach the terminal
// raw, and an escape sequence would change what the terminal shows.
std::string InQuotes(std::string_view utf8) { return "'" + ControlCharactersEscaped(utf8) + "'"; }

bool IsRequestDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// One line's fields checked into a row. Every field is checked, so that the user mends all of a
// line's faults at one run; a line he cannot split into its fields is told once, as a whole.
class TableLineCheck {
 public:
  TableLineCheck(int line, const std::filesystem::path& file) : line_(line), file_(file) {}

  // The text, or nothing once its fault is told.
  std::optional<std::string> Text(std::string_view field, TableField which, std::size_t capacity) {
    // A control character (a tab, an escape) would reach the screens and files that show the
    // text as it stands.
    if (HoldsControlCharacter(field)) {
      Fault(which, InQuotes(field) + " содержит управляющий символ");
      return std::nullopt;
    }
    const std::optional<std::string> cp1251 = Utf8ToCp1251Exactly(field);
    if (!cp1251) {
      Fault(which, InQuotes(field) + " нельзя записать в кодировке 1251");
      return std::nullopt;
    }
    if (cp1251->size() > capacity) {
      Fault(which, InQuotes(field) + ": знаков " + std::to_string(cp1251->size()) +
                       ", а поле вмещает " + std::to_string(capacity));
      return std::nullopt;
    }
    return std::string(field);
  }

  std::optional<std::int32_t> Number(std::string_view field, TableField which, std::int32_t low,
                                     std::int32_t high) {
    const std::optional<std::int32_t> value = TryStrToInt(field);
    if (!value || *value < low || *value > high) {
      Fault(which, InQuotes(field) + " не является целым числом от " + std::to_string(low) +
                       " до " + std::to_string(high));
      return std::nullopt;
    }
    return value;
  }

  std::optional<std::string> RequestText(std::string_view field) {
    std::string request;
    for (const char c : field) {
      request.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    bool digits = request.size() % 2 == 0;
    for (const char c : request) digits = digits && IsRequestDigit(c);
    if (!digits) {
      Fault(RequestColumn, InQuotes(field) +
                         " не является запросом: шестнадцатеричные цифры без пробелов, по две "
                         "на байт");
      return std::nullopt;
    }
    if (request.size() > ParamRequestCapacity) {
      Fault(RequestColumn, InQuotes(field) + ": знаков " + std::to_string(request.size()) +
                         ", а поле вмещает " + std::to_string(ParamRequestCapacity));
      return std::nullopt;
    }
    return request;
  }

  void Fault(std::size_t field, const std::string& why) {
    const std::string where = field < ParamRecordTableFields
                                  ? UserEcuPlace(line_, field, TableFieldNames)
                                  : UserEcuPlace(line_) + ", поле " + std::to_string(field + 1);
    errors_.push_back(UserEcuFileError(file_, where, why));
  }
  void LineFault(const std::string& why) {
    errors_.push_back(UserEcuFileError(file_, UserEcuPlace(line_), why));
  }

  bool ok() const { return errors_.empty(); }
  // The line's faults in the order they were found.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  int line_;
  const std::filesystem::path& file_;
  std::vector<std::string> errors_;
};

std::optional<TRecord> TableRowOfLine(std::string_view line, TableLineCheck& check) {
  if (!IsWellFormedUtf8(line)) {
    check.LineFault("строка не является текстом в кодировке UTF-8");
    return std::nullopt;
  }
  const std::vector<std::string_view> fields = SplitUserEcuFields(line);
  const std::string count = "полей, закрытых \";\", в строке " + std::to_string(fields.size()) +
                            " из " + std::to_string(ParamRecordTableFields);
  if (fields.size() < ParamRecordTableFields) {
    check.Fault(fields.size(), "нет поля: " + count);
    return std::nullopt;
  }
  if (fields.size() > ParamRecordTableFields) {
    check.Fault(ParamRecordTableFields, "лишнее поле: " + count);
    return std::nullopt;
  }
  const auto name = check.Text(fields[NameColumn], NameColumn, ParamNameCapacity);
  const auto kind = check.Number(fields[KindColumn], KindColumn, 0, 2);
  const auto code = check.Text(fields[CodeColumn], CodeColumn, ParamCodeCapacity);
  const auto unit = check.Text(fields[UnitColumn], UnitColumn, ParamUnitCapacity);
  constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();
  const auto lower = check.Number(fields[LowerColumn], LowerColumn, Lowest, Highest);
  const auto upper = check.Number(fields[UpperColumn], UpperColumn, Lowest, Highest);
  // A scale whose lower end lies above its upper one has no place for a value; kind 2's upper
  // limit is its digit count, no end of a scale. Without both limits and the kind there is
  // nothing to compare: their own faults are told.
  if (kind && *kind != 2 && lower && upper && *lower > *upper) {
    check.Fault(LowerColumn, InQuotes(fields[LowerColumn]) + " больше верхнего предела " +
                                 InQuotes(fields[UpperColumn]));
  }
  const auto request = check.RequestText(fields[RequestColumn]);
  if (!check.ok()) return std::nullopt;
  TRecord row;
  row.name = *name;
  row.displayKind = static_cast<std::uint8_t>(*kind);
  row.code = *code;
  row.unit = *unit;
  row.min = *lower;
  row.max = *upper;
  row.request = *request;
  return row;
}

}  // namespace

ParamRecordTable ParseParamRecordTable(std::string_view utf8Text,
                                       const std::filesystem::path& tableFile) {
  ParamRecordTable table;
  // An editor may begin a UTF-8 file with the byte order mark, which is no part of the text.
  if (utf8Text.starts_with("\xEF\xBB\xBF")) utf8Text.remove_prefix(3);
  std::size_t rows = 0;
  int lineNumber = 0;
  for (std::string_view line : SplitTextLines(utf8Text)) {
    ++lineNumber;
    if (line.empty()) continue;
    TableLineCheck check(lineNumber, tableFile);
    if (++rows > ParamTableSize) {
      check.LineFault("параметров больше " + std::to_string(ParamTableSize));
      table.errors.insert(table.errors.end(), check.Errors().begin(), check.Errors().end());
      break;
    }
    std::optional<TRecord> row = TableRowOfLine(line, check);
    if (!row) {
      table.errors.insert(table.errors.end(), check.Errors().begin(), check.Errors().end());
    } else {
      table.rows.push_back(std::move(*row));
    }
  }
  if (rows == 0) {
    table.errors.push_back(UserEcuFileError(tableFile, "", "в таблице нет ни одного параметра"));
  }
  if (!table.errors.empty()) table.rows.clear();
  return table;
}

ParamFileMade MakeParamFileFromTable(const std::filesystem::path& tableFile,
                                     const std::filesystem::path& recFile) {
  ParamFileMade made;
  try {
    std::error_code unknown;
    if (std::filesystem::equivalent(tableFile, recFile, unknown)) {
      made.errors.push_back(
          UserEcuFileError(tableFile, "", "таблица и файл параметров - один и тот же файл"));
      return made;
    }
    const ParamRecordTable table = ParseParamRecordTable(ReadFileBytes(tableFile), tableFile);
    if (!table.errors.empty()) {
      made.errors = table.errors;
      return made;
    }
    std::string bytes;
    for (const TRecord& row : table.rows) bytes += EncodeParamRecord(row);
    SaveFileBytes(recFile, bytes, ExistingFile::Replace);
    made.records = table.rows.size();
  } catch (const PlatformError& error) {
    made.errors.push_back(error.Text());
  }
  return made;
}

}  // namespace kovir
