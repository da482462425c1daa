#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/request_forms.h"

namespace kovir {

// One user-defined ECU of USER_ECU/list.txt.
struct TRecordUserECU {
  std::int32_t index = 0;
  std::string name;
  std::uint8_t address = 0;  // K-line address of the ECU
  std::array<std::uint8_t, 3> reserved{};  // three more numbers the list carries, unused
  std::int32_t parameterCount = 0;
  std::uint8_t codeListMode = 0;  // 0: the program lists the codes of answer 58 itself
  TableRequest readCodesRequest;
  TableRequest clearCodesRequest;
  // Where the entry was read: its line of list.txt (from 1) and how many fields that line has.
  int line = 0;
  std::size_t fieldCount = 0;
};

// The fields of a line of list.txt.
inline constexpr std::size_t UserEcuListFields = 10;
// The fields of a line of a formula file <n>.dt.
inline constexpr std::size_t UserEcuFormulaFields = 11;

inline constexpr std::size_t UserEcuListSize = 101;
// The formula rows of a user ECU are 201, so that is the most parameters it can poll.
inline constexpr std::int32_t UserEcuMaxParameters = 201;

struct UserEcuList {
  std::array<TRecordUserECU, UserEcuListSize> rows{};
  std::vector<std::string> names;     // the chooser's items, in file order
  // Per item of the chooser, the index its line gives (the row of `rows`): skipped lines leave
  // no item, so an item's place in the chooser need not be its index.
  std::vector<std::int32_t> indices;
  std::vector<std::string> warnings;  // one text per line of the file that was skipped or cut
  // The file read (its full path when read from the program folder).
  std::filesystem::path file;
  // Why the file could not be read at all (a missing list.txt): no ECU of it can be loaded.
  std::string readError;
  // Why the line that names an index was skipped (that index's text of `warnings`).
  std::map<std::int32_t, std::string> skipped;
};

// One parameter formula of USER_ECU/<n>.dt.
struct TRecordUserECUData {
  std::int32_t row = 0;
  TableRequest request;
  std::uint8_t dataOffset = 0;
  std::int32_t dataType = 0;  // 0 unsigned byte, 1 word low byte first, 2 signed byte
  double k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;
  std::uint8_t prefixLength = 0;
  std::string prefix;
};

inline constexpr std::size_t UserEcuParamsSize = 201;
using UserEcuParams = std::array<TRecordUserECUData, UserEcuParamsSize>;

// Splits a line into the fields that are ended by ";" (a trailing text without ";" is no field).
std::vector<std::string_view> SplitUserEcuFields(std::string_view line);

// A field of a file in code page 1251 as a message quotes it, in UTF-8, as every field of a user
// ECU's files is quoted (ControlCharactersEscaped). The file is the user's and may hold any byte:
// a control byte (0x00-0x1F, 0x7F) and the byte code page 1251 leaves without a character (0x98)
// are written "\xNN" (two upper-case hexadecimal digits, a tab is "\x09"), and a backslash of
// the field "\\", so the message reads whole, up to its reason and path, and tells which bytes
// the field holds.
std::string UserEcuFieldText(std::string_view cp1251Field);

// "строка 2" or, with the names of the line's fields, "строка 2, поле 5 (k1)": lines and fields
// counted from 1, as a mechanic counts them in an editor (`field` counts from 0).
std::string UserEcuPlace(int line, std::size_t field = 0, const char* const* names = nullptr);

// What is wrong with a line of a user ECU's file, as the user is told it: the reason in Russian
// with the line and the field (`where`: "строка 2, поле 5 (k1)"), then the file's path on the
// next line, as every file error is shown.
std::string UserEcuFileError(const std::filesystem::path& file, std::string_view where,
                             std::string_view why);

// The list of user ECUs. A line that does not parse (a field that is not a number, an index
// outside 0..100, a byte field outside 0..255) is skipped with a warning naming `file`, the line
// and the field, instead of stopping the start of the program; a parameter count above 201 is
// cut to 201 with a warning. A line with fewer fields than ten is listed (the chooser shows its
// name) but cannot be loaded (UserEcuEntryToLoad).
//
// The user's text files (list.txt, <n>.dt, <n>.err) are read in the encoding they were written
// in (TextFileToUtf8): UTF-8 or code page 1251, either with or without a byte order mark.
UserEcuList ParseUserEcuList(std::string_view fileBytes,
                             const std::filesystem::path& file = "USER_ECU/list.txt");
// A missing list.txt is an empty list, with the file error kept for a load of one of its ECUs.
UserEcuList ReadUserEcuList(const std::filesystem::path& programFolder);

// The entry of user ECU `index` for its load: raises PlatformError with the reason (the file
// error of list.txt, the reason its line was skipped, no line naming it, a line of fewer than
// ten fields) when the list gives no whole entry for it.
const TRecordUserECU& UserEcuEntryToLoad(const UserEcuList& list, std::int32_t index);

// The formula rows of user ECU n, written into `params` (rows no line names keep their
// contents). k1..k5 are read with the comma or the point, whichever the text has, so a file
// reads the same on every machine. A line whose row lies outside 0..200, or whose value would
// read past the 256 bytes of an answer, is ignored and told in the returned warnings. A field
// that is no number, or a line of fewer than eleven fields, raises PlatformError, and a missing
// file its file error; either way `params` is left as it was. Every text names `file`, the line
// and the field.
std::vector<std::string> ParseUserEcuParams(std::string_view fileBytes, UserEcuParams& params,
                                            const std::filesystem::path& file = "USER_ECU/<n>.dt");
std::vector<std::string> ReadUserEcuParams(const std::filesystem::path& programFolder,
                                           std::int32_t userEcuIndex, UserEcuParams& params);

}  // namespace kovir
