#pragma once

#include <cstdint>
#include <string>

namespace kovir::testing {

// The fields of one 196-byte record of a .rec parameter file, for building test files.
struct ParamRecordFields {
  std::string name;  // UTF-8
  std::uint8_t displayKind = 0;
  std::string code;
  std::string unit;
  std::int32_t max = 0;
  std::int32_t min = 0;
  std::string request;
};

// The record as the installation's data files hold it: code page 1251, length-prefixed texts,
// little-endian integers.
std::string ParamRecordBytes(const ParamRecordFields& fields);

}  // namespace kovir::testing
