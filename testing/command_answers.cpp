/*
 * Builds the positive answer to a request in two steps: PositiveAnswerHead copies the leading
 * bytes that the service repeats and raises the first by 0x40, then CommandAnswer appends a device
 * state, a routine's state bytes or a status. An empty request gives an empty answer from both.
 */
#include "testing/command_answers.h"

#include <algorithm>

namespace kovir::testing {

std::vector<std::uint8_t> PositiveAnswerHead(const std::vector<std::uint8_t>& request) {
  if (request.empty()) return {};
  std::size_t repeated = 0;
  switch (request[0]) {
    case 0x10:
    case 0x11:
    case 0x1A:
    case 0x21:
    case 0x3B:
      repeated = 1;
      break;
    case 0x22:
    case 0x2E:
    case 0x30:
      repeated = 2;
      break;
    case 0x2F:
      repeated = 3;
      break;
    case 0x31:
      // 31 01 00 05 repeats three bytes and gives 71 01 00 05, while 31 10 05 repeats only the 10.
      repeated = request.size() >= 4 && request[1] >= 0x01 && request[1] <= 0x03 ? 3 : 1;
      break;
    case 0x14:
      repeated = request.size() - 1;
      break;
    default:
      break;
  }
  // A short request repeats just what it has: 22 F1 gives 62 F1. The subtraction cannot wrap,
  // since an empty request has already returned.
  repeated = std::min(repeated, request.size() - 1);
  std::vector<std::uint8_t> head(request.begin(),
                                 request.begin() + static_cast<std::ptrdiff_t>(repeated) + 1);
  head[0] = static_cast<std::uint8_t>(request[0] + 0x40);
  return head;
}

std::vector<std::uint8_t> CommandAnswer(std::int32_t ecuType,
                                        const std::vector<std::uint8_t>& request,
                                        std::uint8_t state, int status) {
  std::vector<std::uint8_t> answer = PositiveAnswerHead(request);
  if (answer.empty()) return answer;
  const std::size_t head = answer.size();
  switch (request[0]) {
    case 0x30:
    case 0x2F: {
      const std::uint8_t written = request.size() > head ? request[head] : 0x01;
      answer.push_back(written == 0x00 ? 0x01 : 0x00);
      break;
    }
    case 0x31:
      if (ecuType == 140 && request.size() >= 2 && request[1] == 0x10) {
        answer.insert(answer.end(), {state, 0x00, 0x01, 0x01});
      } else if (status >= 0) {
        answer.push_back(static_cast<std::uint8_t>(status));
      }
      break;
    default:
      break;
  }
  return answer;
}

}  // namespace kovir::testing
