/*
 * Reads the user's own ECU definitions from text files whose fields end in ";": one list of ECUs
 * and one formula file per ECU. The bytes become UTF-8, are cut into lines and fields, and each
 * number is checked before it is stored. The two parsers treat bad input differently: the list
 * goes on and records the reason, while a formula file with an unreadable number throws and leaves
 * the caller's rows as they were. Reasons recorded for the list are thrown later by
 * UserEcuEntryToLoad, so a list is read first and must outlive the entry taken from it.
 */
#include "diagnostics/engine/user_ecu_list.h"

#include "diagnostics/engine/folder_layout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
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

// Indexed by the field number from 0, in the order of the switch in ParseUserEcuList. A larger
// UserEcuListFields without a further name here would leave a null pointer for UserEcuPlace to
// append.
constexpr const char* ListFieldNames[UserEcuListFields] = {
    "номер блока", "имя", "адрес", "резерв", "резерв", "резерв", "число параметров",
    "режим списка кодов", "запрос чтения кодов", "запрос стирания кодов"};
constexpr const char* FormulaFieldNames[UserEcuFormulaFields] = {
    "номер параметра", "запрос", "смещение данных", "тип данных", "k1", "k2", "k3", "k4", "k5",
    "длина префикса", "префикс"};

std::optional<std::uint8_t> ByteField(std::string_view text) {
  auto value = TryStrToInt(text);
  // The range is checked on the full integer before the cast: 256 is refused and does not turn
  // into 0.
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

// Takes text that is already UTF-8, since both parsers convert the whole file first.
// UserEcuFieldText is the counterpart for raw code page 1251 bytes.
std::string Quoted(std::string_view field) { return "'" + ControlCharactersEscaped(field) + "'"; }

std::string NotInRange(std::string_view field, int low, int high) {
  return Quoted(field) + " не является числом от " + std::to_string(low) + " до " +
         std::to_string(high);
}

std::string TooFewFields(std::size_t count, std::size_t needed) {
  return "полей, закрытых \";\", в строке: " + std::to_string(count) + " из " +
         std::to_string(needed);
}

}  // namespace

std::string UserEcuFieldText(std::string_view cp1251Field) {
  // Code page 1251's one byte without a character becomes U+0098, a control character, and is
  // escaped with the others.
  return ControlCharactersEscaped(Cp1251ToUtf8(cp1251Field));
}

std::string UserEcuPlace(int line, std::size_t field, const char* const* names) {
  std::string place = "строка " + std::to_string(line);
  // Without names the whole line is at fault, so the field number is left out.
  if (names != nullptr) {
    place += ", поле " + std::to_string(field + 1) + " (" + names[field] + ")";
  }
  return place;
}

std::string UserEcuFileError(const std::filesystem::path& file, std::string_view where,
                             std::string_view why) {
  std::string text = "Ошибка в файле пользовательского блока: ";
  // An error with no line to point to, such as an ECU that no line names, goes without the place
  // and its colon.
  if (!where.empty()) (text += where) += ": ";
  (text += why) += "\n";
  return text + file.string();
}

// The fields are views into `line`, so the text behind it must outlive them; the parsers copy what
// they keep into strings.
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

// A line can fail for having no field, for its index or for a later field. Only the last case also
// goes into `skipped`, because the first two give no valid index to keep the reason under.
UserEcuList ParseUserEcuList(std::string_view fileBytes, const std::filesystem::path& file) {
  UserEcuList list;
  list.file = file;
  const std::string text = TextFileToUtf8(fileBytes);
  int lineNumber = 0;
  for (std::string_view line : SplitTextLines(text)) {
    // Counted before the test for an empty line, so the numbers in messages agree with an editor.
    ++lineNumber;
    if (line.empty()) continue;
    const auto fields = SplitUserEcuFields(line);
    auto warn = [&](const std::string& where, const std::string& why) {
      list.warnings.push_back(UserEcuFileError(file, where, why));
    };
    if (fields.empty()) {
      warn(UserEcuPlace(lineNumber), TooFewFields(0, UserEcuListFields));
      continue;
    }
    const auto index = TryStrToInt(fields[0]);
    // The index becomes a position in `rows` further down, so nothing of the line is used before
    // this check.
    if (!index || *index < 0 || *index >= static_cast<std::int32_t>(UserEcuListSize)) {
      warn(UserEcuPlace(lineNumber, 0, ListFieldNames),
           NotInRange(fields[0], 0, static_cast<int>(UserEcuListSize) - 1));
      continue;
    }
    TRecordUserECU entry;
    entry.index = *index;
    entry.line = lineNumber;
    // May be below or above ten. A short line such as "0;A;16;" is still listed, with defaults for
    // the rest, and is refused only at load; fields after the tenth are ignored.
    entry.fieldCount = fields.size();
    std::string bad;  // why the line is skipped, with its field
    // A `break` in a case leaves only the switch; it is the test of `bad` that ends the loop. The
    // first bad field thus gives the reason for the skip.
    for (std::size_t f = 1; f < fields.size() && f < UserEcuListFields && bad.empty(); ++f) {
      const std::string_view field = fields[f];
      switch (f) {
        case 1:
          entry.name = std::string(field);
          break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7: {
          auto value = ByteField(field);
          if (!value) {
            bad = UserEcuFileError(file, UserEcuPlace(lineNumber, f, ListFieldNames),
                                   NotInRange(field, 0, 255));
            break;
          }
          // Fields 3, 4 and 5 land in reserved[0], [1] and [2].
          if (f == 2) entry.address = *value;
          else if (f == 7) entry.codeListMode = *value;
          else entry.reserved[f - 3] = *value;
          break;
        }
        case 6: {
          auto count = TryStrToInt(field);
          if (!count || *count < 0) {
            bad = UserEcuFileError(file, UserEcuPlace(lineNumber, f, ListFieldNames),
                                   Quoted(field) + " не является целым числом от 0");
            break;
          }
          entry.parameterCount = *count;
          // Too high a count does not skip the line: 5000 becomes 201, the number of formula rows,
          // and `bad` stays empty.
          if (*count > UserEcuMaxParameters) {
            entry.parameterCount = UserEcuMaxParameters;
            warn(UserEcuPlace(lineNumber, f, ListFieldNames),
                 "число параметров " + std::to_string(*count) + " уменьшено до " +
                     std::to_string(UserEcuMaxParameters));
          }
          break;
        }
        case 8:
          entry.readCodesRequest = std::string(field);
          break;
        case 9:
          entry.clearCodesRequest = std::string(field);
          break;
      }
    }
    if (!bad.empty()) {
      // Copied here and moved on the next line; the other order would put a moved-from string into
      // the warnings.
      list.warnings.push_back(bad);
      list.skipped[entry.index] = std::move(bad);
      continue;
    }
    // The last line that names an index decides. A good line clears the reason left by an earlier
    // bad one, and a bad line after a good one blocks the load.
    list.skipped.erase(entry.index);
    list.rows[static_cast<std::size_t>(entry.index)] = entry;
    // `names` and `indices` grow together, so the same position in both belongs to one line. Two
    // good lines with one index give two items but share the row of the later line.
    list.names.push_back(entry.name);
    list.indices.push_back(entry.index);
  }
  return list;
}

// Turns a failed read into data. An empty `names` can mean a file without usable lines or one that
// could not be read; `readError` tells them apart.
UserEcuList ReadUserEcuList(const std::filesystem::path& programFolder) {
  const std::filesystem::path file = UserEcuListFile(programFolder);
  try {
    return ParseUserEcuList(ReadFileBytes(file), file);
  } catch (const PlatformError& error) {
    // No user ECUs: nothing to choose, nothing to report until one of them is to be loaded.
    UserEcuList none;
    none.file = file;
    none.readError = error.Text();
    return none;
  }
}

const TRecordUserECU& UserEcuEntryToLoad(const UserEcuList& list, std::int32_t index) {
  // Comes first because a list that could not be read has no rows or reasons, and the checks below
  // would blame a missing line instead.
  if (!list.readError.empty()) throw PlatformError(list.readError);
  if (const auto skipped = list.skipped.find(index); skipped != list.skipped.end()) {
    throw PlatformError(skipped->second);
  }
  // Rows that no line filled hold defaults and would pass for an entry. This check also keeps the
  // subscript below in range, as `indices` holds only 0..100.
  if (std::find(list.indices.begin(), list.indices.end(), index) == list.indices.end()) {
    throw PlatformError(
        UserEcuFileError(list.file, "", "нет строки блока " + std::to_string(index)));
  }
  const TRecordUserECU& entry = list.rows[static_cast<std::size_t>(index)];
  // A line cut short leaves the ECU without its parameter count or its requests: loaded, it
  // would poll nothing and look dead.
  if (entry.fieldCount < UserEcuListFields) {
    throw PlatformError(UserEcuFileError(list.file, UserEcuPlace(entry.line),
                                         TooFewFields(entry.fieldCount, UserEcuListFields)));
  }
  return entry;
}

// Trouble is handled in two ways: a throw ends the whole load, while skip() drops one row and goes
// on. The numbers of a line are all read before its row and offset are judged, so row 250 with an
// unreadable k1 stops the load instead of being skipped.
std::vector<std::string> ParseUserEcuParams(std::string_view fileBytes, UserEcuParams& params,
                                            const std::filesystem::path& file) {
  // A file that fails half-way must not leave half of its rows in force.
  UserEcuParams parsed = params;
  std::vector<std::string> warnings;
  const std::string text = TextFileToUtf8(fileBytes);
  int lineNumber = 0;
  for (std::string_view line : SplitTextLines(text)) {
    ++lineNumber;
    // Lines of spaces or tabs are passed over as well; with no closed field they would otherwise
    // stop the load.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const auto fields = SplitUserEcuFields(line);
    // A formula without all its fields would give no number, or a wrong one, without a word.
    if (fields.size() < UserEcuFormulaFields) {
      throw PlatformError(UserEcuFileError(file, UserEcuPlace(lineNumber),
                                           TooFewFields(fields.size(), UserEcuFormulaFields)));
    }
    auto where = [&](std::size_t f) { return UserEcuPlace(lineNumber, f, FormulaFieldNames); };
    auto integer = [&](std::size_t f) {
      const auto value = TryStrToInt(fields[f]);
      if (!value) {
        throw PlatformError(
            UserEcuFileError(file, where(f), Quoted(fields[f]) + " не является целым числом"));
      }
      return *value;
    };
    auto skip = [&](std::size_t f, const std::string& why) {
      warnings.push_back(UserEcuFileError(file, where(f), why));
    };
    const std::int32_t row = integer(0);
    const std::int32_t dataOffset = integer(2);
    TRecordUserECUData data;
    data.row = row;
    data.request = std::string(fields[1]);
    data.dataType = integer(3);
    // Maps fields 4..8 to k1..k5 through f - 4. The pointers lead into `data`, which must stay in
    // place until the loop ends.
    double* factors[] = {&data.k1, &data.k2, &data.k3, &data.k4, &data.k5};
    for (std::size_t f = 4; f <= 8; ++f) {
      const auto value = TryStrToFloatEitherMark(fields[f]);
      // The formula is computed in doubles: a factor no double holds is no number either.
      if (!value || !std::isfinite(static_cast<double>(*value))) {
        throw PlatformError(
            UserEcuFileError(file, where(f), Quoted(fields[f]) + " не является числом"));
      }
      *factors[f - 4] = static_cast<double>(*value);
    }
    const std::int32_t prefixLength = integer(9);
    if (prefixLength < 0 || prefixLength > 255) {
      throw PlatformError(UserEcuFileError(file, where(9), NotInRange(fields[9], 0, 255)));
    }
    data.prefixLength = static_cast<std::uint8_t>(prefixLength);
    data.prefix = std::string(fields[10]);
    // A warning and not a throw: the line reads well but has no place in the table.
    if (row < 0 || row >= static_cast<std::int32_t>(UserEcuParamsSize)) {
      skip(0, NotInRange(fields[0], 0, static_cast<int>(UserEcuParamsSize) - 1));
      continue;
    }
    // The answer has 256 bytes at most: a value that would reach past them reads nothing real,
    // and its offset cut to a byte would read another value.
    const std::int32_t lastByte = dataOffset + (data.dataType == 1 ? 1 : 0);
    // A word (type 1) takes two bytes. At offset 254 its last byte is 255 and the row is kept; at
    // 255 it would be 256 and the row is dropped, while a single byte at 255 still fits.
    if (dataOffset < 0 || lastByte >= static_cast<std::int32_t>(PayloadSize)) {
      skip(2, "смещение " + std::to_string(dataOffset) + " лежит за " +
                  std::to_string(PayloadSize) + " байтами ответа");
      continue;
    }
    data.dataOffset = static_cast<std::uint8_t>(dataOffset);
    // When two lines name the same row, the later one stays.
    parsed[static_cast<std::size_t>(row)] = std::move(data);
  }
  // The only write to `params`, reached once no line has thrown.
  params = std::move(parsed);
  return warnings;
}

std::vector<std::string> ReadUserEcuParams(const std::filesystem::path& programFolder,
                                           std::int32_t userEcuIndex, UserEcuParams& params) {
  // The read is not caught as it is in ReadUserEcuList: a missing file throws to the caller before
  // `params` is touched.
  const auto file = UserEcuFile(programFolder, userEcuIndex, ".dt");
  return ParseUserEcuParams(ReadFileBytes(file), params, file);
}

}  // namespace kovir
