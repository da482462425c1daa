#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/param_record_builder.h"

namespace kovir::demo {

// The demo's data files of one ECU type, as bytes ready to be written.
struct DemoDataFiles {
  std::vector<testing::ParamRecordFields> rows;  // row k of the parameter table
  std::string paramFile;                         // <type>.rec: 196-byte records
  std::string troubleCodeFile;                   // <type>.err: code page 1251, CR LF lines
  std::string selectionFile;                     // ini/paramon.ini: the ticked rows
  std::string limitFile;                         // <type>.dop: tolerance limits, 48-byte records
  std::vector<std::string> errors;               // "line 4: ..."; no files when not empty
};

// Builds the files of ECU type `ecuType` from their sources: the row table (see
// demo/ecu100_rows.txt for its form) and the trouble-code texts (UTF-8, one code a line).
DemoDataFiles BuildDemoDataFiles(int ecuType, std::string_view rowsText,
                                 std::string_view troubleCodesText);

}  // namespace kovir::demo
