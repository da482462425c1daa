#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "testing/program_folder_files.h"

namespace kovir::testing {

// The fields of one 196-byte record of a .rec parameter file, for building test files.
using ParamRecordFields = ParameterFileRow;

// The record as the installation's data files hold it: code page 1251, length-prefixed texts,
// little-endian integers.
std::string ParamRecordBytes(const ParamRecordFields& fields);

// One 48-byte record of a .dop tolerance-limit file: the name's length byte (the name's length
// unless `lengthByte` gives another), the name's bytes as the file holds them (code page 1251,
// at most 15), and the lower and upper limits as 80-bit extended floats at offsets 16 and 32.
std::string DopRecordBytes(std::string_view name, long double minimum, long double maximum,
                           int lengthByte = -1);

}  // namespace kovir::testing
