// Fuzz target for the text table kovir_make_rec makes a user ECU's parameter file from: the
// user writes it in an editor, so any bytes may come.
//
// Oracles: a table either gives rows and no fault, or faults and no row; every fault is the
// program's message naming the table's path, with no control character before it; a table's rows
// are 1 to 1001, each written into its record and read back unchanged (no text cut, no character
// lost), its texts without a control character, its display kind 0 to 2, its lower limit no
// greater than its upper one unless the kind is 2, and its request hexadecimal digits in upper
// case, two per byte. The file made from the table is
// exactly its records, or, with a fault, the file that was there stays as it was.
//
// Input: the table's bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "diagnostics/engine/param_record.h"
#include "diagnostics/engine/param_record_table.h"
#include "platform/cp1251.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckRow(const kovir::TRecord& row) {
  const kovir::TRecord back = kovir::DecodeParamRecord(kovir::EncodeParamRecord(row));
  if (back.name != row.name || back.code != row.code || back.unit != row.unit ||
      back.request != row.request || back.displayKind != row.displayKind ||
      back.min != row.min || back.max != row.max) {
    OracleFailed("a row of the table does not read back from its record unchanged");
  }
  if (row.displayKind > 2) OracleFailed("a display kind beyond 2");
  if (row.displayKind != 2 && row.min > row.max) {
    OracleFailed("a scale whose lower limit lies above its upper one");
  }
  for (const std::string* text : {&row.name, &row.code, &row.unit}) {
    if (kovir::HoldsControlCharacter(*text)) OracleFailed("a record's text holds a control character");
  }
  const std::string& request = row.request.Text();
  if (request.size() % 2 != 0) OracleFailed("a request with half a byte");
  for (const char c : request) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      OracleFailed("a request with a character other than an upper-case hexadecimal digit");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = kovir::fuzzing::WorkFolder();
  const std::filesystem::path tableFile = folder / "0-rec.txt";
  const kovir::ParamRecordTable table = kovir::ParseParamRecordTable(text, tableFile);
  if (table.errors.empty() == table.rows.empty()) {
    OracleFailed("a table gives both rows and faults, or neither");
  }
  for (const std::string& error : table.errors) {
    if (!error.starts_with("Ошибка в файле пользовательского блока: ") ||
        !error.ends_with("\n" + tableFile.string())) {
      OracleFailed("a fault not told as the program's message with the table's path");
    }
    const std::string_view told(error.data(), error.size() - tableFile.string().size() - 1);
    if (kovir::HoldsControlCharacter(told)) OracleFailed("a fault's text holds a control character");
  }
  if (table.rows.size() > kovir::ParamTableSize) OracleFailed("more rows than the parameter table");
  for (const kovir::TRecord& row : table.rows) CheckRow(row);

  {
    std::ofstream out(tableFile, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const std::filesystem::path recFile = folder / "0.rec";
  const std::string before = "the user's own file";
  {
    std::ofstream out(recFile, std::ios::binary | std::ios::trunc);
    out << before;
  }
  const kovir::ParamFileMade made = kovir::MakeParamFileFromTable(tableFile, recFile);
  const std::string after = Contents(recFile);
  if (!made.errors.empty()) {
    if (after != before) OracleFailed("a refused table changed the file that was there");
  } else {
    std::string expected;
    for (const kovir::TRecord& row : table.rows) expected += kovir::EncodeParamRecord(row);
    if (made.records != table.rows.size() || after != expected) {
      OracleFailed("the file made is not the table's records");
    }
  }
  return 0;
}
