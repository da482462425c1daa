#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kovir {

inline constexpr std::size_t AnswerBufferSize = 256;

// The answer as a decoder sees it: the 256-byte payload buffer (service identifier first, zero
// past the answer) and the payload length. The notation of the decoder tables is spelled out
// here once for every make; where makes name the same form differently, the other name is an
// alias below.
class Answer {
 public:
  Answer(std::span<const std::uint8_t, AnswerBufferSize> bytes, std::uint8_t length)
      : bytes_(bytes), length_(length) {}
  // A view of a buffer it does not own: passed on by reference, never copied, so that no copy
  // outlives the buffer.
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;

  // b[k]: payload byte k, unsigned. Positions past the buffer read as 0.
  std::uint8_t b(std::size_t k) const { return k < AnswerBufferSize ? bytes_[k] : 0; }
  std::uint8_t Length() const { return length_; }
  std::span<const std::uint8_t, AnswerBufferSize> Bytes() const { return bytes_; }

  // W(k): high byte first; WL(k): low byte first. Unsigned.
  std::int32_t W(std::size_t k) const { return b(k) * 256 + b(k + 1); }
  std::int32_t WL(std::size_t k) const { return b(k) + b(k + 1) * 256; }
  // SW(k), SWL(k): the words as two's complement.
  std::int32_t SW(std::size_t k) const { return Signed16(W(k)); }
  std::int32_t SWL(std::size_t k) const { return Signed16(WL(k)); }

  // T24(k): three bytes as one unsigned number, high byte first (b[k]:b[k+1]:b[k+2]);
  // T24L(k): low byte first.
  std::int64_t T24(std::size_t k) const {
    return std::int64_t{b(k)} * 65536 + b(k + 1) * 256 + b(k + 2);
  }
  std::int64_t T24L(std::size_t k) const {
    return b(k) + b(k + 1) * 256 + std::int64_t{b(k + 2)} * 65536;
  }
  // U32(k), U32L(k): four bytes as one unsigned 32-bit number, high or low byte first.
  std::int64_t U32(std::size_t k) const { return std::int64_t{W(k)} * 65536 + W(k + 2); }
  std::int64_t U32L(std::size_t k) const { return WL(k) + std::int64_t{WL(k + 2)} * 65536; }
  // L32(k), L32L(k): the same four bytes as a signed (two's complement) 32-bit number.
  std::int64_t L32(std::size_t k) const { return Signed32(U32(k)); }
  std::int64_t L32L(std::size_t k) const { return Signed32(U32L(k)); }
  // P7(k): two bytes of seven bits each, the second byte the high part; bit 0x80 of each byte is
  // not part of the number.
  std::int32_t P7(std::size_t k) const { return (b(k + 1) & 0x7F) * 128 + (b(k) & 0x7F); }

  static constexpr std::int32_t Signed16(std::int32_t word) {
    return word >= 32768 ? word - 65536 : word;
  }
  static constexpr std::int64_t Signed32(std::int64_t value) {
    return value >= 2147483648LL ? value - 4294967296LL : value;
  }

 private:
  std::span<const std::uint8_t, AnswerBufferSize> bytes_;
  std::uint8_t length_;
};

// The three signed forms of a byte; they differ at 0x80 and 0xFF and are not interchangeable.
// S255: 0x80 gives -127, 0xFF gives 0.
constexpr std::int32_t S255(std::int32_t x) { return x < 128 ? x : x - 255; }
// S256: two's complement, 0x80 gives -128, 0xFF gives -1.
constexpr std::int32_t S256(std::int32_t x) { return x < 128 ? x : x - 256; }
// S256gt: 0x80 stays +128, 0x81 gives -127.
constexpr std::int32_t S256gt(std::int32_t x) { return x <= 128 ? x : x - 256; }

// S254: 0x80 gives -126, 0xFE gives 0, 0xFF gives 1.
constexpr std::int32_t S254(std::int32_t x) { return x < 128 ? x : x - 254; }
// The 16-bit form that subtracts 65534: 0x8000 gives -32766, 0xFFFF gives 1.
constexpr std::int32_t S65534(std::int32_t word) { return word < 32768 ? word : word - 65534; }

// The names other makes' tables use for the same forms.
constexpr std::int32_t s8a(std::int32_t x) { return S256gt(x); }
constexpr std::int32_t s8b(std::int32_t x) { return S255(x); }
constexpr std::int32_t s8(std::int32_t x) { return S256(x); }
constexpr std::int32_t s16(std::int32_t word) { return Answer::Signed16(word); }

}  // namespace kovir
