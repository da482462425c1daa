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

// How many bytes after the service a command's positive answer carries back as they were written,
// where the answer goes on with what the ECU reports: the control services give the device's state
// after the identifier and the control option. Every other command's answer repeats what it
// carries back of the command.
std::size_t CommandBytesCarriedBack(const std::vector<std::uint8_t>& command) {
  switch (command[0]) {
    case 0x30:  // input/output control by local identifier: identifier, control option
      return 2;
    case 0x2F:  // input/output control by identifier: identifier (two bytes), control option
      return 3;
    default:
      return command.size() - 1;
  }
}

}  // namespace

bool AnswersRequest(const SpelledRequest& request, const ReceivedAnswer& answer) {
  if (!AnswersRequest(request.bytes, answer)) return false;
  if (!IsUsersCommand(request.purpose) || answer.bytes[0] == 0x7F) return true;
  // The start's and the communication's own answers are answered to whatever was asked last.
  if (answer.bytes[0] != static_cast<std::uint8_t>(request.bytes[0] + 0x40)) return true;
  const std::size_t carried =
      std::min(CommandBytesCarriedBack(request.bytes), request.bytes.size() - 1);
  for (std::size_t k = 1; k <= carried && k < answer.length; ++k) {
    if (answer.bytes[k] != request.bytes[k]) return false;
  }
  return true;
}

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
