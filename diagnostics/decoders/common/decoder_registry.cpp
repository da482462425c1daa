#include "diagnostics/decoders/common/decoder_registry.h"

#include <unordered_map>
#include <vector>

#include "diagnostics/decoders/chinese/byd.h"
#include "diagnostics/decoders/chinese/chery.h"
#include "diagnostics/decoders/chinese/china_engines.h"
#include "diagnostics/decoders/chinese/geely.h"
#include "diagnostics/decoders/chinese/great_wall.h"
#include "diagnostics/decoders/european/citroen.h"
#include "diagnostics/decoders/european/fiat.h"
#include "diagnostics/decoders/european/opel.h"
#include "diagnostics/decoders/european/renault.h"
#include "diagnostics/decoders/korean/chevrolet.h"
#include "diagnostics/decoders/korean/hyundai.h"
#include "diagnostics/decoders/korean/kia.h"
#include "diagnostics/decoders/korean/korean_chassis.h"
#include "diagnostics/decoders/japanese/mitsubishi.h"
#include "diagnostics/decoders/korean/ssangyong.h"
#include "diagnostics/decoders/japanese/nissan.h"
#include "diagnostics/decoders/japanese/suzuki.h"
#include "diagnostics/decoders/russian/lada.h"
#include "diagnostics/decoders/russian/rus_other.h"
#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"

namespace kovir {

std::span<const RegisteredDecoder> RegisteredDecoders() {
  static const std::vector<RegisteredDecoder> all = [] {
    std::vector<RegisteredDecoder> decoders;
    // One make unit a line.
    for (auto unit : {
             LadaDecoders,
             RusOtherDecoders,
             HyundaiDecoders,
             KiaDecoders,
             HyundaiDieselDecoders,
             ChevroletDecoders,
             SsangYongDecoders,
             NissanDecoders,
             SuzukiDecoders,
             MitsubishiDecoders,
             RenaultDecoders,
             CitroenDecoders,
             FiatDecoders,
             OpelDecoders,
             CheryDecoders,
             ChinaEngineDecoders,
             GreatWallDecoders,
             GeelyDecoders,
             BydDecoders,
             KoreanChassisDecoders,
             UserEcuDecoders,
         }) {
      const auto list = unit();
      decoders.insert(decoders.end(), list.begin(), list.end());
    }
    return decoders;
  }();
  return all;
}

void DecodeAnswer(const RegisteredDecoder& decoder, DecoderContext& context, const Answer& answer) {
  for (const AnswerRoute& route : decoder.routes) {
    if (route.service == answer.b(0) || route.service == EveryOtherService) {
      route.step(context, answer, decoder.blocks);
      return;
    }
  }
}

const RegisteredDecoder* FindEcuDecoder(std::int32_t ecuType) {
  // ECU type -> decoder, built once from the registry rows' type lists. A type two rows name
  // goes to the first (the dispatch table's test refuses such a type).
  static const std::unordered_map<std::int32_t, const RegisteredDecoder*> byType = [] {
    std::unordered_map<std::int32_t, const RegisteredDecoder*> table;
    for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
      for (const std::int32_t ecuType : decoder.ecuTypes) table.emplace(ecuType, &decoder);
    }
    return table;
  }();
  // A session asks for one type with every answer: the last one found is kept at hand (the
  // table above never changes once built).
  thread_local std::int32_t lastType = 0;
  thread_local const RegisteredDecoder* lastDecoder = nullptr;
  if (lastDecoder != nullptr && lastType == ecuType) return lastDecoder;
  const auto found = byType.find(ecuType);
  if (found == byType.end()) return nullptr;
  lastType = ecuType;
  lastDecoder = found->second;
  return lastDecoder;
}

DecoderResult DispatchAnswer(const RegisteredDecoder* decoder, DecoderContext& context,
                             const Answer& answer) {
  // A frame with no data byte carries no service identifier: there is nothing to decode, and
  // b(0) would be a byte the answer does not carry.
  if (answer.Length() == 0) return context.TakeResult();
  if (decoder != nullptr) DecodeAnswer(*decoder, context, answer);
  return context.TakeResult();
}

DecoderResult DispatchEcuAnswer(std::int32_t ecuType, DecoderContext& context,
                                const Answer& answer) {
  return DispatchAnswer(FindEcuDecoder(ecuType), context, answer);
}

}  // namespace kovir
