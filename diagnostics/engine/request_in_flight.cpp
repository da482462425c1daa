#include "diagnostics/engine/request_in_flight.h"

#include <algorithm>

namespace kovir {

namespace {

// How many bytes after the service name what is asked for, where the positive answer repeats
// them: the local identifier, the session or routine, the identification option.
std::size_t RepeatedIdentifierLength(std::uint8_t service) {
  switch (service) {
    case 0x10:  // start diagnostic session
    case 0x1A:  // read ECU identification
    case 0x21:  // read data by local identifier
    case 0x30:  // input/output control by local identifier
    case 0x31:  // routine control
    case 0x3B:  // write data by local identifier
      return 1;
    case 0x22:  // read data by identifier
    case 0x2E:  // write data by identifier
    case 0x2F:  // input/output control by identifier
      return 2;
    default:
      return 0;
  }
}

}  // namespace

bool AnswersRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer) {
  if (answer.length == 0 || request.empty()) return false;
  const std::uint8_t service = request[0];
  const std::uint8_t first = answer.bytes[0];
  if (first == 0xC1 || first == 0xC2 || first == 0x85) return true;
  if (first == 0x7F) return answer.length >= 2 && answer.bytes[1] == service;
  if (first != static_cast<std::uint8_t>(service + 0x40)) return false;
  // An answer too short to carry the identifier is not told apart by it.
  const std::size_t repeated = std::min(RepeatedIdentifierLength(service), request.size() - 1);
  for (std::size_t k = 1; k <= repeated && k < answer.length; ++k) {
    if (answer.bytes[k] != request[k]) return false;
  }
  return true;
}

bool RepeatsRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer) {
  if (request.empty() || answer.bytes[0] < 0x40 ||
      answer.bytes[0] - 0x40 != request[0]) {
    return false;
  }
  for (std::size_t k = 1; k < request.size() && k < PayloadSize; ++k) {
    if (answer.bytes[k] != request[k]) return false;
  }
  return true;
}

}  // namespace kovir
