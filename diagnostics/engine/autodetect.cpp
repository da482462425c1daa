/*
 * Names the engine controller behind a detection answer and picks the address for the next
 * unanswered try. DetectedEngineType keeps no state: the selected type decides which leading bytes
 * are checked, then a table of lengths or the byte count gives the type. AlternateDetectionAddress
 * changes nothing but the session's counter and address.
 */
#include "diagnostics/engine/autodetect.h"

namespace kovir {

namespace {

// The 61 01 block's length measure of each controller; the MP7.0 (103) answers at 0x11 with
// the January 7.2's length.
struct LengthRule {
  std::int32_t length;
  std::int32_t type;
};
constexpr LengthRule KLineLengths[] = {{34, 100}, {36, 101}, {38, 102}, {66, 105},
                                       {74, 106}, {79, 106}, {60, 107}};

std::int32_t TypeByLength(std::int32_t length, std::int32_t otherwise) {
  for (const LengthRule& rule : KLineLengths) {
    if (rule.length == length) return rule.type;
  }
  return otherwise;
}

}  // namespace

std::optional<std::int32_t> DetectedEngineType(std::int32_t selectedType,
                                               std::span<const std::uint8_t, PayloadSize> payload,
                                               const AnswerMeasures& measures,
                                               std::uint8_t ecuAddress) {
  const auto& b = payload;
  switch (selectedType) {
    case AutodetectKLine:
      if (b[0] != 0x61 || b[1] != 0x01) return std::nullopt;
      // Has to come before the table lookup, which gives 102 for length 38 whatever the address.
      if (measures.length == 38 && ecuAddress == 0x11) return 103;
      if (measures.length == 92) return 104;
      return TypeByLength(measures.length, 102);
    case AutodetectAny:
      if (b[0] != 0x61 || b[1] != 0x01) return std::nullopt;
      return TypeByLength(measures.length, 107);
    case AutodetectCan:
      if (b[0] != 0x62 || b[2] != 0x01) return std::nullopt;
      return measures.byteCount == 67 ? 109 : 108;
    default:
      return std::nullopt;
  }
}

void AlternateDetectionAddress(Session& session) {
  ++session.AutodetectCounter;
  if (session.AutodetectCounter > 3) session.EcuAddress = 0x11;
  // The seventh call passes both tests: 0x11 is set above, then replaced here by 0x10.
  if (session.AutodetectCounter > 6) {
    session.AutodetectCounter = 0;
    session.EcuAddress = 0x10;
  }
}

}  // namespace kovir
