#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// The ECU's negative answer "7F <service> 78": it has the request and asks the tester to wait.
inline constexpr std::uint8_t ResponsePendingCode = 0x78;

// Why the ECU refused, in the user's words: the common codes by name, others by number.
std::string RefusalReasonText(std::uint8_t code);
// "ЭБУ отклонил команду: <command>: <reason>", in a message box; the command named as the user
// knows it ("<item> (<key>)").
std::string CommandRefusedText(std::string_view naming, std::uint8_t code);
// "ЭБУ отклонил запрос идентификации: <reason>", in the identification view.
std::string IdentificationRefusedText(std::uint8_t code);

// "ЭБУ не ответил на команду: <command>" and the identification's "ЭБУ не ответил на запрос
// идентификации": silence met the command and its repeat, or the ECU asked to wait ("response
// pending") for longer than the tester waits.
std::string CommandUnansweredText(std::string_view naming);
std::string IdentificationUnansweredText();
// "ЭБУ отклонил запрос: <reason>": the ECU refuses the requests the panel polls by itself.
std::string RequestRefusedText(std::uint8_t code);
// "Ответ ЭБУ не соответствует запросу: <request>": the ECU answers a row's request with an answer
// of its service that names something else than the request.
std::string RequestAnsweredOtherwiseText(std::span<const std::uint8_t> request);

// The negative answers to the user's commands and to the identification chain. An ECU that
// refuses a request refuses it again: without this the request would go out after every
// answer for as long as the view stays, the live values frozen meanwhile. A command or the
// chain refused twice in a row is ended and the refusal told; "response pending" waits for the
// answer the ECU promised.
class RefusalWatch {
 public:
  enum class Verdict {
    None,       // no refusal of what was asked: the answer is handled as ever
    Wait,       // response pending, whatever was asked: nothing is sent, a longer wait starts
    RepeatOnce, // the first refusal: the request goes out once more
    End,        // refused again: the command (or the chain) ends, and the user is told
    GiveUp,     // the ECU has asked to wait for a command (or the chain) for longer than
                // PendingLimitMs: it ends, and the user is told that the ECU did not answer it
  };

  // How long the tester waits for an answer after each "response pending": the ECU may take
  // 5 s from its 78 to begin the answer, and the answer's bytes need time to come in.
  static constexpr std::uint32_t PendingAnswerWaitMs = 5500;
  // How long an ECU may go on asking to wait for one request.
  static constexpr std::uint32_t PendingLimitMs = 30000;

  // A session starts: nothing is outstanding.
  void Reset() { *this = RefusalWatch{}; }
  // The link wrote `request`. Refusals are counted per request: the same command going out again
  // keeps its count, which is the repeat, and another request going out in its place (another
  // command, the panel's own request) ends the count. The ECU's start request, which the link
  // writes by itself after a silence, neither adds to the count nor clears it, its own refusals
  // being its own; nor does the panel's request that the start's answer calls for, after which
  // the command goes out again. Every request written has its own bound for "response pending".
  void Written(const SpelledRequest& request);
  // A complete answer to `inFlight`, the request in flight, come in at this tick. What the request
  // is for (a command of the user, a link of the identification, the panel's own request) is read
  // from it: the watch keeps only which request its count is for, never what is in flight.
  Verdict Judge(const SpelledRequest& inFlight, const ReceivedAnswer& answer, std::uint32_t nowMs);
  // Why the ECU refused, for the message (valid after Judge said End).
  std::uint8_t RefusalCode() const { return code_; }

 private:
  // Which request the refusals are counted for: what it is for, the command it serves and its
  // bytes.
  struct Counted {
    RequestPurpose purpose = RequestPurpose::RowPoll;
    std::uint8_t command = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Counted&) const = default;
  };
  static Counted CountedAs(const SpelledRequest& request);

  Counted counted_;
  int refusals_ = 0;
  // A start request has gone out since the counted request did: the panel's request after it
  // belongs to the start.
  bool restarting_ = false;
  std::uint8_t code_ = 0;
  // The tick of the first "response pending" for the request in flight.
  std::optional<std::uint32_t> pendingSinceMs_;
};

}  // namespace kovir
