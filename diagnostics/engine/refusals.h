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

// "ЭБУ не ответил на команду" and its identification form: the ECU asked to wait ("response
// pending") for longer than the tester waits.
std::string CommandUnansweredText();
std::string IdentificationUnansweredText();
// "ЭБУ отклонил запрос: <reason>": the ECU refuses the requests the panel polls by itself.
std::string RequestRefusedText(std::uint8_t code);

// The service identifier a request text asks for: the first byte of plain hexadecimal text
// ("30 0A 06 01", "2101") or of the PLN adapter's form ("DD:04:300A0601"); nothing for a text
// without one (the empty command, "AT" set-up texts are never chosen after an answer).
std::optional<std::uint8_t> RequestService(std::string_view text);

// Whether a complete answer answers this request: its service is the request's plus 0x40
// (repeating the request's identifier where such an answer carries it), or it is the negative
// answer 7F to the request's service, or one of the answers an ECU gives whatever was asked last:
// the start of the communication (C1), its end (C2) and the end of the 5-baud wake-up (85). A
// request text without a service (the adapter's empty command, its own set-up texts) is answered
// by nothing.
bool AnswersRequest(std::string_view request, const ReceivedAnswer& answer);
// A request's bytes in upper-case hexadecimal without blanks, whichever form it is written in
// ("21 03", "2103" and "DD:02:2103" are all "2103"); what follows the first character that is no
// hexadecimal pair is left out.
std::string RequestKey(std::string_view request);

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
    GiveUp,     // the ECU has asked to wait for longer than PendingLimitMs: the command (or the
                // chain) ends, and the user is told that the ECU did not answer it
  };

  // How long the tester waits for an answer after each "response pending": the ECU may take
  // 5 s from its 78 to begin the answer, and the answer's bytes need time to come in.
  static constexpr std::uint32_t PendingAnswerWaitMs = 5500;
  // How long an ECU may go on asking to wait for one request.
  static constexpr std::uint32_t PendingLimitMs = 30000;

  // A session starts: nothing is outstanding.
  void Reset() { *this = RefusalWatch{}; }
  // The request chosen after an answer went out for this purpose (the command code with it).
  void Sent(RequestPurpose purpose, std::uint8_t command, std::string_view request);
  // A complete answer to what went out last, come in at this tick.
  Verdict Judge(const ReceivedAnswer& answer, std::uint32_t nowMs);
  // What went out last was a command of the user (and which) or a link of the identification.
  RequestPurpose SentPurpose() const { return purpose_; }
  std::uint8_t SentCommand() const { return command_; }
  // The service of what went out last, if its text has one.
  std::optional<std::uint8_t> SentService() const { return service_; }
  // Why the ECU refused, for the message (valid after Judge said End).
  std::uint8_t RefusalCode() const { return code_; }

 private:
  RequestPurpose purpose_ = RequestPurpose::Other;
  std::uint8_t command_ = 0;
  std::optional<std::uint8_t> service_;
  int refusals_ = 0;
  std::uint8_t code_ = 0;
  // The tick of the first "response pending" for what went out last.
  std::optional<std::uint32_t> pendingSinceMs_;
};

}  // namespace kovir
