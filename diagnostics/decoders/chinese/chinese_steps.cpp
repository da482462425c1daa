#include "diagnostics/decoders/chinese/chinese_steps.h"

#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

void DecodeChineseKwpAnswer(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer, WithoutEmptyLine);
      return;
    default:
      return;
  }
}

std::optional<long double> WeightedPair97(const Answer& answer) {
  return (std::int64_t{answer.b(97)} * 256 + std::int64_t{answer.b(98)} * 1533) / 65535.0L;
}

}  // namespace kovir
