/*
 * Turns trouble-code answers into the text lines of the code list. Each listing calls
 * StartCodeList, walks its records or entries, hands the codes it lists to AddTroubleCode, and
 * ends in Finish, which may add the empty-list line and then shows the staging list. The listings
 * differ in where records start, how long they are and how their number is found; the ListingStyle
 * settles the prefix and the empty-list line.
 */
#include "diagnostics/decoders/common/trouble_code_listing.h"

#include <algorithm>

#include "platform/number_format.h"

namespace kovir {

namespace {

// How many records of `recordSize` bytes from `first` the answer holds whole, at most `count`:
// records past the answer's end (or the buffer's) are not listed.
std::size_t WholeRecords(const Answer& answer, std::size_t first, std::size_t recordSize,
                         std::size_t count) {
  const std::size_t end = std::min<std::size_t>(answer.Length(), AnswerBufferSize);
  // Must come before the subtraction, which is unsigned and would wrap for an answer shorter than
  // `first`.
  if (end <= first) return 0;
  // A part record is dropped by the division: length 6, first 2, size 3 and count 2 give min(2, 4
  // / 3) = 1.
  return std::min(count, (end - first) / recordSize);
}

// Looks at the staging list after the walk, so a list whose codes were all skipped gets the
// empty-list line just like an answer without records.
void Finish(DecoderContext& context, const ListingStyle& style) {
  auto& staging = context.StagingCodesToBuild();
  if (staging.empty() && style.emptyListLine) staging.emplace_back(NoTroubleCodesLine);
  ShowTroubleCodeList(context);
}

}  // namespace

void ShowTroubleCodeList(DecoderContext& context) {
  if (context.ShownCodes() != context.StagingCodes()) context.ShowCodes(context.StagingCodes());
}

std::string TroubleCodeText(std::uint8_t high, std::uint8_t low) {
  // The width of 4 keeps leading zeros, 0x03 and 0x00 giving "0300"; AddTroubleCode compares
  // exactly four characters.
  return UpperHex(static_cast<std::uint64_t>(high) << 8 | low, 4);
}

// The letters keep the order M, S, A: 0xE0 gives "MSA", while 0x1F gives an empty string.
std::string StatusLetters(std::uint8_t status) {
  std::string letters;
  if ((status & 0x80) != 0) letters += 'M';
  if ((status & 0x40) != 0) letters += 'S';
  if ((status & 0x20) != 0) letters += 'A';
  return letters;
}

void AddTroubleCode(DecoderContext& context, std::string_view code, std::string_view letters,
                    const ListingStyle& style) {
  auto& staging = context.StagingCodesToBuild();
  // Empty letters still leave " : " in front of the line; without the separator, letters that were
  // passed in are dropped too.
  const std::string prefix =
      style.separator ? std::string(letters) + " : " : std::string();
  bool found = false;
  for (const std::string& line : context.DtcTexts()) {
    // The comparison is case-sensitive, and the loop runs on after a match because a code may have
    // several lines.
    if (line.size() >= 4 && std::string_view(line).substr(0, 4) == code) {
      staging.push_back(prefix + line);
      found = true;
    }
  }
  if (!found) staging.push_back(prefix + std::string(code) + std::string(UnknownCodeText));
}

void ListTroubleCodes(DecoderContext& context, const Answer& answer, const ListingStyle& style) {
  context.StartCodeList();
  // Either bound keeps at + 2 inside the buffer, whatever count the answer names.
  const std::size_t records = style.recordsPastAnswer
                                  ? std::min<std::size_t>(answer.b(1), (AnswerBufferSize - 2) / 3)
                                  : WholeRecords(answer, 2, 3, answer.b(1));
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = 2 + 3 * i;
    const std::string letters = style.statusLetters ? StatusLetters(answer.b(at + 2)) : "";
    AddTroubleCode(context, TroubleCodeText(answer.b(at), answer.b(at + 1)), letters, style);
  }
  Finish(context, style);
}

void ListUdsTroubleCodes(DecoderContext& context, const Answer& answer, const ListingStyle& style,
                         std::string_view alsoSkipped) {
  context.StartCodeList();
  // The count rounds half records to the even neighbour: a last half record takes its code bytes
  // from the answer, and a status byte past the answer reads as 0.
  const std::size_t length = answer.Length();
  std::size_t records = 0;
  // Guards the unsigned length - 3 against wrapping on a short answer.
  if (length > 3) {
    const std::size_t quarters = length - 3;
    records = quarters / 4;
    const std::size_t rest = quarters % 4;
    // Length 9 leaves 6 bytes: one record, rest 2, odd, so 2 records. Length 13 leaves 10: two
    // records, rest 2, even, so it stays 2.
    if (rest > 2 || (rest == 2 && records % 2 == 1)) ++records;
  }
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = 3 + 4 * i;
    // The count comes from the length alone, so this check keeps the reads inside the buffer.
    if (at + 3 >= AnswerBufferSize) break;
    const std::string code = TroubleCodeText(answer.b(at), answer.b(at + 1));
    if (code == "0000" || code == "AAAA") continue;
    if (!alsoSkipped.empty() && code == alsoSkipped) continue;
    // Read as 0 rather than from the buffer, whatever lies past the answer there.
    const std::uint8_t status = at + 3 < length ? answer.b(at + 3) : 0;
    AddTroubleCode(context, code, style.statusLetters ? StatusLetters(status) : "", style);
  }
  Finish(context, style);
}

// The status is the third byte of a record here, not the fourth as in ListUdsTroubleCodes, and
// codes 0000 and AAAA are listed.
void ListTroubleCodes59Counted(DecoderContext& context, const Answer& answer) {
  context.StartCodeList();
  const std::size_t records = WholeRecords(answer, 2, 4, answer.b(1));
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = 2 + 4 * i;
    AddTroubleCode(context, TroubleCodeText(answer.b(at), answer.b(at + 1)),
                   StatusLetters(answer.b(at + 2)), WithoutEmptyLine);
  }
  Finish(context, WithoutEmptyLine);
}

namespace {

void ListTwoByteRecords(DecoderContext& context, const Answer& answer, bool separator) {
  context.StartCodeList();
  const ListingStyle style{true, false, separator};
  const std::size_t records = WholeRecords(answer, 2, 2, answer.b(1));
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = 2 + 2 * i;
    AddTroubleCode(context, TroubleCodeText(answer.b(at), answer.b(at + 1)), "", style);
  }
  Finish(context, style);
}

}  // namespace

void ListTroubleCodes57Short(DecoderContext& context, const Answer& answer) {
  ListTwoByteRecords(context, answer, true);
}

void ListTroubleCodes53(DecoderContext& context, const Answer& answer) {
  ListTwoByteRecords(context, answer, false);
}

void ListTroubleCodesFromBits(DecoderContext& context, std::span<const FixedCode> entries,
                              bool withLetters) {
  context.StartCodeList();
  // One flag sets letters and separator together, since AddTroubleCode decides by the separator
  // whether entry.letters appear.
  const ListingStyle style{true, withLetters, withLetters};
  for (const FixedCode& entry : entries) {
    if (entry.reported) AddTroubleCode(context, entry.code, entry.letters, style);
  }
  Finish(context, style);
}

void ListTroubleCodesGrouped(DecoderContext& context, const Answer& answer,
                             std::span<const CodeGroup> groups) {
  context.StartCodeList();
  const ListingStyle style{true, false, false};
  const std::size_t records = WholeRecords(answer, 2, 3, answer.b(1));
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = 2 + 3 * i;
    const std::string code = TroubleCodeText(answer.b(at), answer.b(at + 1));
    const std::uint8_t status = answer.b(at + 2);
    // The search goes on after a match, so groups sharing a code are all expanded, in their order.
    for (const CodeGroup& group : groups) {
      if (group.groupCode != code) continue;
      for (const auto& [bit, fixedCode] : group.bits) {
        if ((status & bit) != 0) AddTroubleCode(context, fixedCode, "", style);
      }
    }
  }
  Finish(context, style);
}

}  // namespace kovir
