#pragma once

#include <string>
#include <string_view>

namespace kovir {

// Text inside the programs is UTF-8; data files, ini files, logs, recordings and reports are
// code page 1251 on disk. These convert at the file boundary.
//
// Decoding maps every one of the 256 bytes to a character, so any file reads: the byte 0x98,
// which has no character in code page 1251, becomes U+0098, and encoding U+0098 gives 0x98 back,
// so such a byte survives a read and a rewrite unchanged.
// Encoding writes '?' for every character code page 1251 cannot hold, and for every byte of
// malformed UTF-8.
std::string Cp1251ToUtf8(std::string_view cp1251);
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace kovir
