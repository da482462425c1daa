#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "diagnostics/engine/param_table.h"

namespace kovir {

// One record of a .rec parameter file, the one place its layout is spelled: 196 bytes, no
// header; texts in code page 1251 with one length byte in front (the rest of the field unused),
// integers little-endian.
//
//   offset size  content
//        0  101  name, up to 100 characters
//      101    1  display kind
//      102   11  short code, up to 10 characters
//      113   11  unit, up to 10 characters
//      124    4  upper scale limit, 32-bit signed
//      128    4  lower scale limit, 32-bit signed
//      132   64  request, up to 63 characters
inline constexpr std::size_t ParamRecordSize = 196;

// How many characters each text field holds (its size less the length byte).
inline constexpr std::size_t ParamNameCapacity = 100;
inline constexpr std::size_t ParamCodeCapacity = 10;
inline constexpr std::size_t ParamUnitCapacity = 10;
inline constexpr std::size_t ParamRequestCapacity = 63;

// The row a record holds, with `value` 0 and every flag false. A length byte larger than its
// field is cut to the field. `record` holds at least ParamRecordSize bytes.
TRecord DecodeParamRecord(std::string_view record);

// The record of a row: its texts converted to code page 1251 and each cut to its field (a
// character the code page lacks becomes '?'); the value and the flags are not kept. Whoever
// must not lose a character checks the texts first (ParamRecordTable does).
std::string EncodeParamRecord(const TRecord& row);

}  // namespace kovir
