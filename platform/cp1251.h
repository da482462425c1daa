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

// How a text file the user writes with an editor of his own is encoded. The program's own files
// are code page 1251; an editor on Linux writes UTF-8, often with a byte order mark in front,
// and some editors put that mark before a code page 1251 text too. The mark is never text,
// whatever follows it. A file that is whole UTF-8 after its mark and holds more than ASCII (or
// has the mark) is UTF-8; any other file with a byte beyond ASCII is code page 1251, as the
// program's own files are. ASCII alone reads the same either way.
enum class TextFileEncoding { Ascii, Utf8, Cp1251 };
struct TextFileForm {
  TextFileEncoding encoding = TextFileEncoding::Ascii;
  bool byteOrderMark = false;  // the file begins with EF BB BF, in either encoding
};
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
TextFileForm TextFileFormOf(std::string_view bytes);

// The file's text after its byte order mark (the bytes themselves when it has none), still in
// the file's own encoding.
std::string_view TextFileBody(std::string_view bytes);

// The text of a user's text file in UTF-8, read in its own encoding, without the byte order mark.
std::string TextFileToUtf8(std::string_view bytes);

// A text of a file of form `form` (a line, a field: no byte order mark) in UTF-8; the inverse of
// Utf8ToTextFile.
std::string TextOfFileToUtf8(std::string_view text, TextFileForm form);

// A UTF-8 text (the program's) in the encoding of a file of form `form`: code page 1251 (as
// Utf8ToCp1251) for a code page 1251 file, unchanged for the others. Only the body: the byte
// order mark is the file's, written once in front of it.
std::string Utf8ToTextFile(std::string_view utf8, TextFileForm form);

// A text as a message quotes it, so that it reads whole up to the message's end: every control
// character (U+0000-U+001F, U+007F, U+0080-U+009F) is written "\xNN" with its number in two
// upper-case hexadecimal digits (a tab is "\x09"), a backslash "\\", and a byte that is no part
// of well-formed UTF-8 "\xNN" with the byte's value. Every other character stays as it is.
std::string ControlCharactersEscaped(std::string_view utf8);
// Whether a UTF-8 text holds a control character of those above.
bool HoldsControlCharacter(std::string_view utf8);

}  // namespace kovir
