#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "diagnostics/engine/link.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// The three catalogue entries that ask which LADA engine controller is fitted: 117 K-line,
// 118 (a stored last type only) and 119 CAN.
inline constexpr std::int32_t AutodetectKLine = 117;
inline constexpr std::int32_t AutodetectAny = 118;
inline constexpr std::int32_t AutodetectCan = 119;

// The engine controller that answered, from the first data answer of a detection session:
// 117 and 118 take a 61 01 answer and tell the controllers apart by its length measure (117
// also by the address it reached: the January 7.2 at 0x10, the MP7.0 at 0x11); 119 takes a
// 62 xx 01 answer and its byte count. Nothing for any other answer or selected type; an
// unknown length still names a type (102 for 117, 107 for 118).
std::optional<std::int32_t> DetectedEngineType(std::int32_t selectedType,
                                               std::span<const std::uint8_t, PayloadSize> payload,
                                               const AnswerMeasures& measures,
                                               std::uint8_t ecuAddress);

// One more unanswered try of type 117: tries 1-3 of each round of seven go to the address of
// before, 4-6 to 0x11, the seventh back to 0x10.
void AlternateDetectionAddress(Session& session);

}  // namespace kovir
