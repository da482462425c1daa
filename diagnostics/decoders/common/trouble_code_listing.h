#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"

namespace kovir {

// The line of an empty trouble-code list.
inline constexpr std::string_view NoTroubleCodesLine = " Ошибки не обнаружены";
// What follows a code that the trouble-code text table has no line for.
inline constexpr std::string_view UnknownCodeText = " - Неизвестная ошибка";

// How a listing writes its lines. The makes differ only in these choices.
struct ListingStyle {
  bool emptyListLine = true;  // an empty list shows NoTroubleCodesLine (else it shows nothing)
  bool statusLetters = true;  // "M", "S", "A" from status bits 0x80, 0x40, 0x20
  bool separator = true;      // " : " between the letters and the text (else lines unchanged)
  // Records that the count names past the answer are read from the zero-filled buffer (up to
  // its end) and listed; else only the records the answer carried whole are listed.
  bool recordsPastAnswer = false;
};

inline constexpr ListingStyle WithEmptyLine{true, true, true};
inline constexpr ListingStyle WithoutEmptyLine{false, true, true};
inline constexpr ListingStyle WithoutLetters{true, false, true};
// Answer E3: no empty-list line, so an empty answer empties the shown list; only the records
// the answer carried whole are listed (a count past the answer would list zero records that no
// ECU reported).
inline constexpr ListingStyle E3Listing{false, true, true, false};

// Hands the staging list back as the list to show when it differs from the shown one in any
// line or in its line count, so codes that have healed never stay on screen.
void ShowTroubleCodeList(DecoderContext& context);

// Adds the lines of one code to the staging list (the answer's own, else the display's): every
// line of the text table that starts with the code, or code + UnknownCodeText when none does.
void AddTroubleCode(DecoderContext& context, std::string_view code, std::string_view letters,
                    const ListingStyle& style);

// The code as four upper-case hexadecimal digits, high byte first.
std::string TroubleCodeText(std::uint8_t high, std::uint8_t low);
// The status letters of a status byte.
std::string StatusLetters(std::uint8_t status);

// Answers 58 and 57: count b[1], three-byte records (code high, code low, status) from b[2].
void ListTroubleCodes(DecoderContext& context, const Answer& answer,
                      const ListingStyle& style = WithEmptyLine);
// Answer 57 of the European makes: the same listing.
inline void ListTroubleCodes57(DecoderContext& context, const Answer& answer,
                               const ListingStyle& style = WithEmptyLine) {
  ListTroubleCodes(context, answer, style);
}
// Answer 59 of the CAN ECUs: the record count from the payload length, four-byte records from
// b[3] (code high, code middle, unused, status); codes 0000 and AAAA are skipped, and
// `alsoSkipped` too when it is given (four upper-case digits, "FFFF"). With WithoutEmptyLine an
// empty result (no record, or every record skipped) shows an empty list; with WithEmptyLine
// the one line NoTroubleCodesLine.
void ListUdsTroubleCodes(DecoderContext& context, const Answer& answer,
                         const ListingStyle& style = WithEmptyLine,
                         std::string_view alsoSkipped = {});
// Answer E3: count b[1], three-byte records from b[2] (code high, code low, status), with the
// E3Listing style.
inline void ListTroubleCodesE3(DecoderContext& context, const Answer& answer) {
  ListTroubleCodes(context, answer, E3Listing);
}
// Answer 59 with a count: count b[1], four-byte records from b[2] (code high, code low, status,
// unused), no empty-list line.
void ListTroubleCodes59Counted(DecoderContext& context, const Answer& answer);
// Two-byte records (code high, code low) after the count b[1]: with " : " before every line
// (answers 58 of 140, 53 of 170, 57 of 171) or lines unchanged (answer 53 of 142).
void ListTroubleCodes57Short(DecoderContext& context, const Answer& answer);
void ListTroubleCodes53(DecoderContext& context, const Answer& answer);

// A fault reported by a status bit: the code it stands for, listed when the condition holds.
struct FixedCode {
  std::string_view code;
  bool reported;
  std::string_view letters;
};
// Codes from status bits: the entries whose bit is reported, in order; an empty list shows
// NoTroubleCodesLine.
void ListTroubleCodesFromBits(DecoderContext& context, std::span<const FixedCode> entries,
                              bool withLetters);

// A group code whose status bits each stand for a fixed code.
struct CodeGroup {
  std::string_view groupCode;
  std::span<const std::pair<std::uint8_t, std::string_view>> bits;  // tested in this order
};
// Grouped codes: count b[1], three-byte records from b[2]; a record whose code is a group is
// expanded by its status bits into fixed codes (lines unchanged); other records add nothing.
void ListTroubleCodesGrouped(DecoderContext& context, const Answer& answer,
                             std::span<const CodeGroup> groups);

}  // namespace kovir
