#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/param_table.h"

namespace kovir {

// The text table from which a user makes the parameter file of a user-defined ECU
// (USER_ECU/<n>.rec, whose records no text editor can write). One parameter a line, seven
// fields, each ended by ";" as in the unit's other files:
//
//   name;display kind;short code;unit;lower limit;upper limit;request;
//
// The k-th line that is not empty becomes record k. The table is UTF-8 text, as an editor on
// this system writes it; its texts go into the record in code page 1251.
inline constexpr std::size_t ParamRecordTableFields = 7;

// The rows of a table, or every fault in it: each told in Russian with the line, the field and
// the table's path (as the unit's other files are told), the field quoted with its control
// characters escaped (ControlCharactersEscaped). Every faulty field of a line is told, in the
// order of the fields, a lower limit above the upper one after both limits; a line without its
// seven fields, or not UTF-8, is told once. A table with a fault gives no rows.
struct ParamRecordTable {
  std::vector<TRecord> rows;
  std::vector<std::string> errors;
};

// Every field is checked: a name of at most 100 characters, a code and a unit of at most 10,
// each of characters that code page 1251 has and no control character (a tab, an escape); a
// display kind 0, 1 or 2; the limits whole 32-bit numbers, the lower no greater than the upper
// for a number or "ДА"/"НЕТ" (kind 2's upper limit is its digit count); the request empty or
// hexadecimal digits without blanks, two per byte, at most 63 (written in upper case). Neither
// fewer nor more fields than seven, and at most 1001 lines (the parameter table's rows), at least
// one.
ParamRecordTable ParseParamRecordTable(std::string_view utf8Text,
                                       const std::filesystem::path& tableFile);

// The parameter file made from a table: how many records were written, or why none was.
struct ParamFileMade {
  std::size_t records = 0;
  std::vector<std::string> errors;
};

// Reads the table `tableFile` and writes its records as `recFile`. The file is written beside
// its place and moved there once whole, so that a failure (a fault in the table, a full disk, a
// folder the user may not write) leaves a file the user had as it was; the table itself is never
// written over.
ParamFileMade MakeParamFileFromTable(const std::filesystem::path& tableFile,
                                     const std::filesystem::path& recFile);

}  // namespace kovir
