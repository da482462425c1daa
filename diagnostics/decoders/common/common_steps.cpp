/*
 * Turns identification, actuator and trouble-code answers into changes recorded in the
 * DecoderContext; the display itself changes only when the result is applied to it. The functions
 * at the end share the signature that routes call, and forward to the shared helpers with the
 * right map or empty-line choice. Of these, only ReadRowBlocks uses the row blocks it is given.
 */
#include "diagnostics/decoders/common/common_steps.h"

#include <string>

#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/engine/session.h"
#include "platform/cp1251.h"

namespace kovir {

namespace {

// The text a label shows: the bytes from `first` to the end of the answer, up to a zero byte.
std::string LabelText(const Answer& answer, std::size_t first) {
  std::string bytes;
  // An answer no longer than `first` gives an empty text, not a skipped one: 5A 90 with length 2
  // blanks label 0.
  for (std::size_t k = first; k < answer.Length(); ++k) {
    if (answer.b(k) == 0) break;
    bytes.push_back(static_cast<char>(answer.b(k)));
  }
  return Cp1251ToUtf8(bytes);
}

void SetLabel(DecoderContext& context, const IdentificationMap& map, std::uint8_t option,
              const Answer& answer, std::size_t first) {
  // The position in the map is the label number, so 0x98 in the LADA map sets label 5. Without a
  // match nothing is recorded and the labels keep their texts.
  for (std::size_t label = 0; label < map.size(); ++label) {
    if (map[label] == option) {
      context.ShowIdentification(label, LabelText(answer, first));
      return;
    }
  }
}

}  // namespace

void ShowEcuIdentification(DecoderContext& context, const Answer& answer,
                           const IdentificationMap& map) {
  SetLabel(context, map, answer.b(1), answer, 2);
}

void ShowEcuIdentification62(DecoderContext& context, const Answer& answer) {
  // b[1], the high identifier byte, is not tested: 62 F1 90 and 62 00 90 both set label 0.
  SetLabel(context, LadaIdentification, answer.b(2), answer, 3);
}

void ShowActuatorReply(DecoderContext& context, const Answer& answer) {
  // The state byte follows the status byte; a reply cut before it shows no state (the buffer is
  // zero there, and a 0 would read as "off").
  if (answer.b(0) == 0x70 && answer.b(2) == 1 && answer.Length() > 3) {
    context.ShowActuatorValue(std::to_string(answer.b(3)));
  } else if (answer.b(0) == 0x6F && answer.b(3) == 1 && answer.Length() > 4) {
    // The identifier in a 6F reply takes two bytes, so its status and state sit one place later
    // than in a 70 reply.
    context.ShowActuatorValue(std::to_string(answer.b(4)));
  }
  // Runs even when no state was shown; otherwise a refused or cut reply would leave the command
  // pending.
  context.ActuatorAnswered();
}

void ReadRowBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  DecodeBlocks(context, answer, blocks);
}

void ListCodes58(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodes(context, answer, WithEmptyLine);
}

void ListCodes58NoEmptyLine(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock>) {
  ListTroubleCodes(context, answer, WithoutEmptyLine);
}

void ListCodes59(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListUdsTroubleCodes(context, answer, WithEmptyLine);
}

void ListCodes59NoEmptyLine(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock>) {
  ListUdsTroubleCodes(context, answer, WithoutEmptyLine);
}

void ListCodes59Counted(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodes59Counted(context, answer);
}

void ShowIdentification5A(DecoderContext& context, const Answer& answer,
                          std::span<const RowBlock>) {
  ShowEcuIdentification(context, answer, LadaIdentification);
}

void ShowKoreanIdentification5A(DecoderContext& context, const Answer& answer,
                                std::span<const RowBlock>) {
  ShowEcuIdentification(context, answer, KoreanIdentification);
}

void ShowActuatorState(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ShowActuatorReply(context, answer);
}

}  // namespace kovir
