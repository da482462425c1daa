#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/request_forms.h"

namespace kovir {


// One parameter of the selected ECU type: what the lists, charts and gauges show, and the
// request that polls it.
struct TRecord {
  std::string name;
  float value = 0;             // latest decoded value
  bool selected = false;       // ticked in the parameter list: polled and shown
  std::uint8_t displayKind = 0;  // 0 number, 1 "ДА"/"НЕТ", 2 hexadecimal with `max` digits
  std::string code;            // short code: gauge caption, key of the tolerance analysis
  std::string unit;
  std::int32_t max = 0;        // upper scale limit; digit count for display kind 2
  std::int32_t min = 0;        // lower scale limit
  TableRequest request;        // hexadecimal digits without blanks; row 0's is the idle request
  bool received = false;       // decoded in the current session
  // An answer of the session in progress wrote the value: until then it holds the zero of the
  // start (or the data file's), which no view shows and no recording keeps as a reading.
  bool read = false;
  // The ECU refused this row's request in the session in progress: the row is not given, and
  // no view or recording waits for it.
  bool refused = false;
};

inline constexpr std::size_t ParamTableSize = 1001;

// The parameter table: always exactly 1001 rows. Rows 0..ParamCount-1 belong to the selected
// ECU type; rows above keep whatever an earlier type left and are never read.
class ParamTable {
 public:
  ParamTable() : rows_(ParamTableSize) {}

  TRecord& operator[](std::size_t row) { return rows_.at(row); }
  const TRecord& operator[](std::size_t row) const { return rows_.at(row); }
  static constexpr std::size_t size() { return ParamTableSize; }
  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::vector<TRecord> rows_;
};

// The trouble-code text table: the lines of the ECU type's .err file; the first four
// characters of a line are the code in hexadecimal.
using DtcTextTable = std::vector<std::string>;

}  // namespace kovir
