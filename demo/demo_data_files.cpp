#include "demo/demo_data_files.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "diagnostics/engine/param_record.h"
#include "platform/cp1251.h"

namespace kovir::demo {

namespace {

// The parameter table holds at most this many rows.
constexpr int MaxRows = static_cast<int>(ParamTableSize);
constexpr std::size_t MaxLimitKeyLength = 15;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(Trim(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text = text.substr(at + 1);
  }
}

// The whole text as a number of that type, or none.
template <typename T>
std::optional<T> Parse(std::string_view text) {
  T value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || problem != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> Number(std::string_view text) { return Parse<int>(text); }
std::optional<double> Decimal(std::string_view text) { return Parse<double>(text); }

// "17-73" or "5".
std::optional<std::pair<int, int>> Range(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> first = Number(text.substr(0, dash));
  const std::optional<int> last =
      dash == std::string_view::npos ? first : Number(text.substr(dash + 1));
  if (!first || !last || *first < 0 || *last < *first) return std::nullopt;
  return std::pair{*first, *last};
}

class RowTable {
 public:
  explicit RowTable(DemoDataFiles& files) : files_(files) {}

  void Line(std::size_t number, std::string_view line) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) return;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.starts_with("rows ")) {
      const std::optional<int> rows = Number(Trim(line.substr(5)));
      if (!rows || *rows < 1 || *rows > MaxRows || !files_.rows.empty()) {
        files_.errors.push_back(where + "one 'rows N' with N from 1 to 1001 comes first");
        return;
      }
      for (int row = 0; row < *rows; ++row) {
        testing::ParamRecordFields fields;
        fields.name = "Параметр " + std::to_string(row);
        // A code of its own: an empty one would be taken for the analysis's unused keys.
        fields.code = "P" + std::to_string(row);
        files_.rows.push_back(std::move(fields));
      }
    } else if (line.starts_with("select ")) {
      for (std::string_view word : Split(line.substr(7), ' ')) {
        if (word.empty()) continue;
        const std::optional<int> row = Number(word);
        if (!row || *row < 0 || !Rows({*row, *row})) {
          files_.errors.push_back(where + "expected 'select ROW ROW ...' within the rows");
          return;
        }
        selected_.push_back(*row);
      }
    } else if (line.starts_with("limit ")) {
      std::vector<std::string_view> words = Split(line, ' ');
      std::erase_if(words, [](std::string_view word) { return word.empty(); });
      const std::optional<double> minimum = words.size() == 4 ? Decimal(words[2]) : std::nullopt;
      const std::optional<double> maximum = words.size() == 4 ? Decimal(words[3]) : std::nullopt;
      if (!minimum || !maximum || Utf8ToCp1251(words[1]).size() > MaxLimitKeyLength ||
          *minimum > *maximum) {
        files_.errors.push_back(where + "expected 'limit KEY LOWER UPPER', a key of at most 15 "
                                        "characters and the lower limit not above the upper");
        return;
      }
      files_.limitFile += testing::DopRecordBytes(Utf8ToCp1251(words[1]), *minimum, *maximum);
    } else if (line.starts_with("request ") || line.starts_with("flags ")) {
      std::vector<std::string_view> words = Split(line, ' ');
      std::erase_if(words, [](std::string_view word) { return word.empty(); });
      const std::optional<std::pair<int, int>> range =
          words.size() >= 2 ? Range(words[1]) : std::nullopt;
      const bool request = words[0] == "request";
      if (!range || words.size() != (request ? 3u : 2u) || !Rows(*range)) {
        files_.errors.push_back(where + "expected 'request FIRST-LAST HEX' or 'flags FIRST-LAST'"
                                        " within the rows");
        return;
      }
      if (request && words[2].size() > ParamRequestCapacity) {
        files_.errors.push_back(where + "a request has at most 63 characters");
        return;
      }
      for (int row = range->first; row <= range->second; ++row) {
        auto& fields = files_.rows[static_cast<std::size_t>(row)];
        if (request) {
          fields.request = std::string(words[2]);
        } else {
          fields.displayKind = 1;
        }
      }
    } else {
      NamedRow(where, line);
    }
  }

 // The rows ticked in the parameter list; every row when the source names none.
  bool Selected(int row) const {
    return selected_.empty() || std::find(selected_.begin(), selected_.end(), row) != selected_.end();
  }

 private:
  bool Rows(std::pair<int, int> range) const {
    return range.second < static_cast<int>(files_.rows.size());
  }

  // "ROW | name | display kind | short code | unit | upper | lower"
  void NamedRow(const std::string& where, std::string_view line) {
    const std::vector<std::string_view> parts = Split(line, '|');
    const std::optional<int> row = parts.size() == 7 ? Number(parts[0]) : std::nullopt;
    const std::optional<int> kind = parts.size() == 7 ? Number(parts[2]) : std::nullopt;
    const std::optional<int> upper = parts.size() == 7 ? Number(parts[5]) : std::nullopt;
    const std::optional<int> lower = parts.size() == 7 ? Number(parts[6]) : std::nullopt;
    if (!row || !kind || !upper || !lower || !Rows({*row, *row}) || *row < 0 || *kind < 0 ||
        *kind > 2 || parts[1].empty()) {
      files_.errors.push_back(where + "expected 'ROW | name | kind 0-2 | code | unit | upper | "
                                      "lower' for a row of the table");
      return;
    }
    if (Utf8ToCp1251(parts[1]).size() > ParamNameCapacity ||
        Utf8ToCp1251(parts[3]).size() > ParamCodeCapacity ||
        Utf8ToCp1251(parts[4]).size() > ParamUnitCapacity) {
      files_.errors.push_back(where + "a name has at most 100 characters, a code or unit 10");
      return;
    }
    auto& fields = files_.rows[static_cast<std::size_t>(*row)];
    fields.name = std::string(parts[1]);
    fields.displayKind = static_cast<std::uint8_t>(*kind);
    fields.code = std::string(parts[3]);
    fields.unit = std::string(parts[4]);
    fields.max = *upper;
    fields.min = *lower;
  }

  DemoDataFiles& files_;
  std::vector<int> selected_;
};

}  // namespace

DemoDataFiles BuildDemoDataFiles(int ecuType, std::string_view rowsText,
                                 std::string_view troubleCodesText) {
  DemoDataFiles files;
  RowTable table(files);
  std::size_t number = 0;
  for (std::string_view line : Split(rowsText, '\n')) table.Line(++number, line);
  if (files.rows.empty() && files.errors.empty()) files.errors.push_back("no 'rows N' line");
  if (!files.errors.empty()) return files;

  files.selectionFile = "[" + std::to_string(ecuType) + "]\r\n";
  for (std::size_t row = 0; row < files.rows.size(); ++row) {
    files.paramFile += testing::ParamRecordBytes(files.rows[row]);
    files.selectionFile += std::to_string(row) + "=" +
                           (table.Selected(static_cast<int>(row)) ? "1" : "0") + "\r\n";
  }
  for (std::string_view line : Split(troubleCodesText, '\n')) {
    if (line.empty()) continue;
    files.troubleCodeFile += Utf8ToCp1251(line) + "\r\n";
  }
  return files;
}

}  // namespace kovir::demo
