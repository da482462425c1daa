#pragma once

#include <optional>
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

// The text in code page 1251 when every character of it is written there as itself; none when
// a character has no byte of its own there (U+0098 included) or the text is not well-formed
// UTF-8. For a text that must not lose a character on its way into a file.
std::optional<std::string> Utf8ToCp1251Exactly(std::string_view utf8);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

}  // namespace kovir
