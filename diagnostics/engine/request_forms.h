#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kovir {

// A request in both of its spellings: plain ("21 01"), which the K-line and ELM327 links send,
// and the PLN adapter's ("DD:02:2101": "DD:", the byte count, ":", the digits without blanks).
struct RequestForms {
  std::string plain;
  std::string adapter;
  bool operator==(const RequestForms&) const = default;
};

// The two spellings of a request given in plain hexadecimal (blanks optional).
RequestForms Request(std::string_view plain);

// A request of the parameter table: kept as it stands for the K-line and ELM327, and in the
// adapter form with the byte count of its text (its length halved, a half to even).
RequestForms RowRequest(std::string_view request);

// A request as the scheduler chose it, before the link of the session's adapter spells it
// (Link::Spell): its plain text, and its PLN adapter form where the request names one. A request
// of the parameter table names none: the adapter form is built from the row's text and its byte
// count (RowRequest) by the link that sends that form, and by no other.
struct ChosenRequest {
  std::string plain;
  std::optional<std::string> adapter;
  bool operator==(const ChosenRequest&) const = default;
};

// A request chosen in both of its spellings.
inline ChosenRequest Chosen(RequestForms forms) {
  return {std::move(forms.plain), std::move(forms.adapter)};
}
// The request of a parameter-table row, chosen as the row spells it.
inline ChosenRequest ChosenRow(std::string_view request) { return {std::string(request), {}}; }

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
