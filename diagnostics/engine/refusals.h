#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/engine/session.h"

namespace kovir {

// What a request that went out was for: a command the user gave (an actuator, a configuration
// read or write, a reset, clearing the codes), the identification chain, or anything else (the
// parameters, the codes read, a start).
enum class RequestPurpose : std::uint8_t { Other, Command, Identification };

// The ECU's negative answer "7F <service> 78": it has the request and asks the tester to wait.
inline constexpr std::uint8_t ResponsePendingCode = 0x78;

// Why the ECU refused, in the user's words: the common codes by name, others by number.
std::string RefusalReasonText(std::uint8_t code);
// "ЭБУ отклонил команду: <reason>", in a message box.
std::string CommandRefusedText(std::uint8_t code);
// "ЭБУ отклонил запрос идентификации: <reason>", in the identification view.
std::string IdentificationRefusedText(std::uint8_t code);

// The service identifier a request text asks for: the first byte of plain hexadecimal text
// ("30 0A 06 01", "2101") or of the PLN adapter's form ("DD:04:300A0601"); nothing for a text
// without one (the empty command, "AT" set-up texts are never chosen after an answer).
std::optional<std::uint8_t> RequestService(std::string_view text);

// The negative answers to the user's commands and to the identification chain. An ECU that
// refuses a request refuses it again: without this the request would go out after every
// answer for as long as the view stays, the live values frozen meanwhile. A command or the
// chain refused twice in a row is ended and the refusal told; "response pending" waits for the
// answer the ECU promised.
class RefusalWatch {
 public:
  enum class Verdict {
    None,       // no refusal of what was asked: the answer is handled as ever
    Wait,       // response pending: nothing is sent, the answer time-out runs again
    RepeatOnce, // the first refusal: the request goes out once more
    End,        // refused again: the command (or the chain) ends, and the user is told
  };

  // A session starts: nothing is outstanding.
  void Reset() { *this = RefusalWatch{}; }
  // The request chosen after an answer went out for this purpose (the command code with it).
  void Sent(RequestPurpose purpose, std::uint8_t command, std::string_view request);
  // A complete answer to what went out last.
  Verdict Judge(const ReceivedAnswer& answer);
  // What was refused, for the message (valid after Judge said End).
  RequestPurpose RefusedPurpose() const { return purpose_; }
  std::uint8_t RefusalCode() const { return code_; }

 private:
  RequestPurpose purpose_ = RequestPurpose::Other;
  std::uint8_t command_ = 0;
  std::optional<std::uint8_t> service_;
  int refusals_ = 0;
  std::uint8_t code_ = 0;
};

}  // namespace kovir
