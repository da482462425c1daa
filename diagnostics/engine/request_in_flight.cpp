#include "diagnostics/engine/request_in_flight.h"

#include <algorithm>

namespace kovir {

namespace {

// The identifier form of routine control names a sub-function (start 01, stop 02, results 03) and a
// two-byte routine identifier; by local identifier it names the routine alone. No type of the
// catalogue names a local routine 01-03, and a request too short to hold a two-byte identifier
// is by local identifier; a user-defined ECU's routines are all by local identifier.
bool RoutineByIdentifier(std::span<const std::uint8_t> request, RoutineNaming naming) {
  return naming == RoutineNaming::CatalogueForms && request.size() >= 4 && request[1] >= 0x01 &&
         request[1] <= 0x03;
}

}  // namespace

std::size_t BytesCarriedBack(std::span<const std::uint8_t> request, RoutineNaming naming) {
  if (request.empty()) return 0;
  std::size_t carried = 0;
  switch (request[0]) {
    case 0x10:  // start diagnostic session: 50, the session
    case 0x11:  // ECU reset: 51, the reset's type
    case 0x1A:  // read ECU identification: 5A, the identification option, then the data
    case 0x21:  // read data by local identifier: 61, the local identifier, then the data
    case 0x3B:  // write data by local identifier: 7B, the local identifier
      carried = 1;
      break;
    case 0x22:  // read data by identifier: 62, the identifier (two bytes), then the data
    case 0x2E:  // write data by identifier: 6E, the identifier (two bytes)
    case 0x30:  // input/output control by local identifier: 70, the identifier, the control
                // option, then the device's state
      carried = 2;
      break;
    case 0x2F:  // input/output control by identifier: 6F, the identifier (two bytes), the control
                // option, then the device's state
      carried = 3;
      break;
    case 0x31:  // routine control: 71 and the routine's local identifier, then the routine's
                // status; in the identifier form 71, the sub-function, the identifier (two
                // bytes), then the status
      carried = RoutineByIdentifier(request, naming) ? 3 : 1;
      break;
    default:  // the codes cleared (54, then a group ECUs name differently, or none), the codes
              // read (58, 59, 53, 57: the codes), the tester present (7E), the communication's
              // start and end (C1, C2): nothing of the request
      carried = 0;
      break;
  }
  return std::min(carried, request.size() - 1);
}

bool CarriesBack(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                 RoutineNaming naming) {
  if (request.empty() || answer.length == 0 ||
      answer.bytes[0] != static_cast<std::uint8_t>(request[0] + 0x40)) {
    return false;
  }
  // An answer too short to carry them all is told apart by those it carries.
  const std::size_t carried = BytesCarriedBack(request, naming);
  for (std::size_t k = 1; k <= carried && k < answer.length; ++k) {
    if (answer.bytes[k] != request[k]) return false;
  }
  return true;
}

bool CarriesAllBack(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                    RoutineNaming naming) {
  return answer.length > BytesCarriedBack(request, naming) && CarriesBack(request, answer, naming);
}

bool GivenWhateverWasAsked(const ReceivedAnswer& answer) {
  if (answer.length == 0) return false;
  const std::uint8_t first = answer.bytes[0];
  return first == 0xC1 || first == 0xC2 || first == 0x85;
}

bool AnswersRequest(std::span<const std::uint8_t> request, const ReceivedAnswer& answer,
                    RoutineNaming naming) {
  if (answer.length == 0 || request.empty()) return false;
  if (GivenWhateverWasAsked(answer)) return true;
  if (answer.bytes[0] == 0x7F) return answer.length >= 2 && answer.bytes[1] == request[0];
  return CarriesBack(request, answer, naming);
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
