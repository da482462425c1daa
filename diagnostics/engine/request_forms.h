#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/engine/request.h"

namespace kovir {

// A request as a data file or the user's list writes it (a parameter row's: hexadecimal digits
// without blanks, two per byte), turned into the request's bytes once, when the row is read or
// set. Above the links only the bytes are used; the text stays as the file gave it.
class TableRequest {
 public:
  TableRequest() = default;
  TableRequest(std::string_view text) : text_(text), request_(RequestOfText(text)) {}
  TableRequest(const char* text) : TableRequest(std::string_view(text)) {}
  TableRequest(const std::string& text) : TableRequest(std::string_view(text)) {}

  // The request as the scheduler chooses it.
  const ChosenRequest& Request() const { return request_; }
  const std::vector<std::uint8_t>& Bytes() const { return request_.bytes; }
  // The file's text.
  const std::string& Text() const { return text_; }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }
  bool operator==(const TableRequest& other) const { return text_ == other.text_; }
  bool operator==(std::string_view text) const { return text_ == text; }
  bool operator==(const std::string& text) const { return text_ == text; }
  bool operator==(const char* text) const { return text_ == text; }

 private:
  std::string text_;
  ChosenRequest request_;
};

// A byte as two upper-case hexadecimal digits.
std::string HexByte(std::uint8_t value);

// A value typed by the user that becomes one byte of a request: either the byte, or the message
// that refuses the value. Nothing malformed ever goes on the wire.
struct ByteValue {
  std::optional<std::uint8_t> byte;
  std::string refusal;
};
// A whole number of the value box (surrounding blanks allowed) that must lie in 0..255 once
// `encode` has turned it into the byte.
ByteValue ByteFromInteger(std::string_view text, std::int64_t (*encode)(std::int64_t));
ByteValue ByteFromNumber(std::string_view text, char decimalSeparator,
                         std::int64_t (*encode)(long double));

// The refusal of a value whose byte falls outside 0..255.
std::string OutOfRangeRefusal(std::string_view text);

}  // namespace kovir
