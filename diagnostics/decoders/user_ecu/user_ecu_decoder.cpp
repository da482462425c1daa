#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/engine/ecu_profile.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// The answer's first `count` bytes as upper-case hexadecimal digits without blanks.
std::string LeadingDigits(std::span<const std::uint8_t, PayloadSize> payload, std::size_t count) {
  std::string digits;
  for (std::size_t k = 0; k < count; ++k) digits += UpperHex(payload[k], 2);
  return digits;
}

// The value x a formula row reads, or nothing when its type is unknown or its bytes lie past
// the answer.
std::optional<long double> RowInput(const TRecordUserECUData& formula,
                                    std::span<const std::uint8_t, PayloadSize> b,
                                    std::size_t length) {
  const std::size_t at = formula.dataOffset;
  switch (formula.dataType) {
    case 0:
      if (at >= length) return std::nullopt;
      return b[at];
    case 1:
      if (at + 1 >= length) return std::nullopt;
      return b[at] + 256.0L * b[at + 1];
    case 2:
      if (at >= length) return std::nullopt;
      return b[at] >= 128 ? b[at] - 256 : b[at];
    default:
      return std::nullopt;
  }
}

// Every answer: the formula rows, then the code list of an answer 58.
void DecodeUserEcuAnswer(DecoderContext& context, const Answer& answer,
                         std::span<const RowBlock>) {
  const UserEcuDefinition* ecu = context.UserEcu();
  if (ecu == nullptr) return;
  DecodeUserEcuParameters(answer.Bytes(), answer.Length(), ecu->formulas, ecu->paramCount,
                          context);
  if (auto lines = ListUserEcuTroubleCodes(answer.Bytes(), answer.Length(), ecu->entry,
                                           context.DtcTexts())) {
    context.ShowCodes(std::move(*lines));
  }
}

constexpr AnswerRoute UserEcuRoutes[] = {{EveryOtherService, DecodeUserEcuAnswer}};

}  // namespace

UserEcuDefinition UserEcuOf(const SelectedEcu& selected) {
  const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(
      selected.userEcuIndex, 0, static_cast<std::int32_t>(UserEcuListSize) - 1));
  return UserEcuDefinition{selected.userEcus.rows[index], selected.userEcuParams,
                           selected.paramCount};
}

std::span<const RegisteredDecoder> UserEcuDecoders() {
  static const std::array<RegisteredDecoder, 1> decoders = {{
      {{UserDefinedEcuType}, "DecodeUserEcu", UserEcuRoutes, {}},
  }};
  return decoders;
}

void DecodeUserEcuParameters(std::span<const std::uint8_t, PayloadSize> payload,
                             std::uint8_t payloadLength, const UserEcuParams& formulas,
                             std::int32_t paramCount, DecoderContext& context) {
  const std::int32_t rows = std::clamp<std::int32_t>(
      paramCount, 0, static_cast<std::int32_t>(std::min(UserEcuParamsSize, ParamTableSize)));
  for (std::int32_t r = 0; r < rows; ++r) {
    const TRecordUserECUData& formula = formulas[static_cast<std::size_t>(r)];
    // An answer shorter than the prefix does not carry it.
    if (formula.prefixLength > payloadLength) continue;
    if (LeadingDigits(payload, formula.prefixLength) != formula.prefix) continue;
    const auto x = RowInput(formula, payload, payloadLength);
    if (!x) continue;
    const long double k1 = formula.k1, k2 = formula.k2, k3 = formula.k3, k4 = formula.k4,
                      k5 = formula.k5;
    const long double value = (k2 + k4 * k5 - k4 * *x) / (k3 * *x - k1 + k3 * k5);
    // No value at all (a zero denominator) or none a float can hold: the row keeps the last one.
    const auto shown = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(shown)) continue;
    // Decoded by this answer: the list shows it as it shows any type's decoded row.
    context.SetStoredValue(static_cast<std::size_t>(r), shown);
    context.SetReceived(static_cast<std::size_t>(r));
  }
}

std::optional<std::vector<std::string>> ListUserEcuTroubleCodes(
    std::span<const std::uint8_t, PayloadSize> payload, std::uint8_t payloadLength,
    const TRecordUserECU& entry, const DtcTextTable& texts) {
  if (payloadLength == 0 || payload[0] != 0x58 || entry.codeListMode != 0) return std::nullopt;
  std::vector<std::string> lines;
  const std::size_t count = payloadLength > 1 ? payload[1] : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Records of three bytes (code high, code low, status); a code the answer does not carry
    // is not listed.
    const std::size_t at = 2 + 3 * i;
    if (at + 1 >= payloadLength) break;
    const std::string code =
        UpperHex(static_cast<std::uint32_t>(payload[at]) << 8 | payload[at + 1], 4);
    for (const std::string& line : texts) {
      if (line.size() >= 4 && line.compare(0, 4, code) == 0) lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace kovir
