#include "platform/cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/platform_error.h"

namespace kovir {

namespace {

// The byte that code page 1251 leaves without a character. It is carried through as U+0098 so
// that a file holding it reads and rewrites unchanged.
constexpr unsigned char UndefinedByte = 0x98;
constexpr char Replacement = '?';

// One pair of conversion descriptors per thread: iconv descriptors keep conversion state and must
// not be shared, and opening them for every short key of a recording would cost more than the
// conversion itself.
class ConversionHandles {
 public:
  ConversionHandles()
      : decode_(iconv_open("UTF-8", "CP1251")), encode_(iconv_open("CP1251", "UTF-8")) {}
  ~ConversionHandles() {
    if (decode_ != Invalid()) iconv_close(decode_);
    if (encode_ != Invalid()) iconv_close(encode_);
  }
  ConversionHandles(const ConversionHandles&) = delete;
  ConversionHandles& operator=(const ConversionHandles&) = delete;

  iconv_t Decoder() const { return Checked(decode_); }
  iconv_t Encoder() const { return Checked(encode_); }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  static iconv_t Checked(iconv_t handle) {
    if (handle == Invalid()) {
      throw PlatformError("Code page 1251 conversion is not available on this system");
    }
    // A fresh start for every text: no shift state is carried over from the previous one.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    return handle;
  }

  iconv_t decode_;
  iconv_t encode_;
};

ConversionHandles& Handles() {
  thread_local ConversionHandles handles;
  return handles;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Utf8Sequence {
  std::size_t length = 0;  // 0: the bytes do not start a well-formed sequence
  std::uint32_t codePoint = 0;
};

// The well-formed UTF-8 sequence at the start of `text` (no overlong forms, no surrogates, nothing
// above U+10FFFF), or length 0.
Utf8Sequence ReadUtf8Sequence(std::string_view text) {
  if (text.empty()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead < 0x80) {
    return {1, lead};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  if (byte(1) < secondLow || byte(1) > secondHigh) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return {};
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  return {length, codePoint};
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
  if (IsAscii(cp1251)) return std::string(cp1251);

  // Every code page 1251 character takes at most three UTF-8 bytes (the euro sign, the numero
  // sign), so the conversion never runs out of room.
  std::string utf8(cp1251.size() * 3, '\0');
  iconv_t decoder = Handles().Decoder();
  // iconv takes a non-const input pointer for historical reasons; it never writes through it.
  char* in = const_cast<char*>(cp1251.data());
  std::size_t inLeft = cp1251.size();
  char* out = utf8.data();
  std::size_t outLeft = utf8.size();
  while (inLeft > 0) {
    if (iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) throw PlatformError("Code page 1251 conversion overflow");
    // Only the undefined byte stops the decoder; it becomes the character of the same number.
    const auto byte = static_cast<unsigned char>(*in);
    *out++ = static_cast<char>(0xC0 | (byte >> 6));
    *out++ = static_cast<char>(0x80 | (byte & 0x3F));
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  utf8.resize(static_cast<std::size_t>(out - utf8.data()));
  return utf8;
}

namespace {

// The conversion of Utf8ToCp1251; `lost` tells whether a character went in without a byte of
// its own in the page (as '?', or U+0098 as the byte that has no character).
std::string EncodeCp1251(std::string_view utf8, bool& lost) {
  lost = false;
  if (IsAscii(utf8)) return std::string(utf8);

  // Every input sequence gives at most one byte.
  std::string cp1251(utf8.size(), '\0');
  iconv_t encoder = Handles().Encoder();
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = cp1251.data();
  std::size_t outLeft = cp1251.size();
  while (inLeft > 0) {
    if (iconv(encoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) throw PlatformError("Code page 1251 conversion overflow");
    // The encoder stopped at a character it cannot write or at bytes that are not UTF-8.
    const Utf8Sequence sequence = ReadUtf8Sequence(std::string_view(in, inLeft));
    std::size_t consumed = 1;  // malformed: one '?' per byte
    char written = Replacement;
    if (sequence.length != 0) {
      consumed = sequence.length;
      if (sequence.codePoint == UndefinedByte) written = static_cast<char>(UndefinedByte);
    }
    lost = true;  // U+0098 too: the page has no character for its byte
    *out++ = written;
    --outLeft;
    in += consumed;
    inLeft -= consumed;
  }
  cp1251.resize(static_cast<std::size_t>(out - cp1251.data()));
  return cp1251;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  bool lost = false;
  return EncodeCp1251(utf8, lost);
}

std::optional<std::string> Utf8ToCp1251Exactly(std::string_view utf8) {
  bool lost = false;
  std::string cp1251 = EncodeCp1251(utf8, lost);
  if (lost) return std::nullopt;
  return cp1251;
}

bool IsWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(text);
    if (sequence.length == 0) return false;
    text.remove_prefix(sequence.length);
  }
  return true;
}

namespace {

// The file's text after the mark its form says it has.
std::string_view BodyOf(std::string_view bytes, TextFileForm form) {
  return form.byteOrderMark ? bytes.substr(Utf8ByteOrderMark.size()) : bytes;
}

}  // namespace

TextFileForm TextFileFormOf(std::string_view bytes) {
  TextFileForm form;
  form.byteOrderMark = bytes.starts_with(Utf8ByteOrderMark);
  const std::string_view body = BodyOf(bytes, form);
  if (!IsWellFormedUtf8(body)) {
    form.encoding = TextFileEncoding::Cp1251;
    return form;
  }
  form.encoding = form.byteOrderMark || !IsAscii(body) ? TextFileEncoding::Utf8
                                                       : TextFileEncoding::Ascii;
  return form;
}

std::string_view TextFileBody(std::string_view bytes) {
  return BodyOf(bytes, TextFileFormOf(bytes));
}

std::string TextFileToUtf8(std::string_view bytes) {
  const TextFileForm form = TextFileFormOf(bytes);
  return TextOfFileToUtf8(BodyOf(bytes, form), form);
}

std::string TextOfFileToUtf8(std::string_view text, TextFileForm form) {
  return form.encoding == TextFileEncoding::Cp1251 ? Cp1251ToUtf8(text) : std::string(text);
}

std::string Utf8ToTextFile(std::string_view utf8, TextFileForm form) {
  return form.encoding == TextFileEncoding::Cp1251 ? Utf8ToCp1251(utf8) : std::string(utf8);
}

namespace {

bool IsControlCharacter(std::uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

bool HoldsControlCharacter(std::string_view utf8) {
  while (!utf8.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(utf8);
    if (sequence.length != 0 && IsControlCharacter(sequence.codePoint)) return true;
    utf8.remove_prefix(std::max<std::size_t>(sequence.length, 1));
  }
  return false;
}

std::string ControlCharactersEscaped(std::string_view utf8) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  const auto escape = [](std::string& text, unsigned value) {
    ((text += "\\x") += Digits[(value >> 4) & 0x0F]) += Digits[value & 0x0F];
  };
  std::string text;
  while (!utf8.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(utf8);
    if (sequence.length == 0) {
      escape(text, static_cast<unsigned char>(utf8.front()));
      utf8.remove_prefix(1);
      continue;
    }
    const std::uint32_t c = sequence.codePoint;
    if (c == '\\') {
      text += "\\\\";
    } else if (IsControlCharacter(c)) {
      escape(text, c);
    } else {
      text += utf8.substr(0, sequence.length);
    }
    utf8.remove_prefix(sequence.length);
  }
  return text;
}

}  // namespace kovir
