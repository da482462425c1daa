#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovir {

// What a request that goes out is for. The ECU's refusal of a user's command or of the
// identification is told and ends it; the panel's own requests go on.
enum class RequestPurpose : std::uint8_t {
  RowPoll,         // the panel's own requests: parameter rows, the codes read, the idle request
  Command,         // a command of the user: an actuator, clearing the codes
  Configuration,   // a configuration read or write
  Reset,           // a reset of the ECU
  Identification,  // a link of the identification chain
  Start,           // the ECU's start request, and the request that follows its wake-up
  AdapterSetUp,    // the adapter's own command: it asks the ECU nothing
};

// A command the user gave, which the ECU's refusal ends.
constexpr bool IsUsersCommand(RequestPurpose purpose) {
  return purpose == RequestPurpose::Command || purpose == RequestPurpose::Configuration ||
         purpose == RequestPurpose::Reset;
}

// A request as the scheduler, the panels and the rows choose it, before the session's link spells
// it for its adapter (Link::Spell): the bytes it asks of the ECU (service identifier first), what
// it is for and the pending command it serves. `blanks` keeps how its table writes it, "21 01" or
// "2101": the adapters that take plain text are sent it as the table wrote it.
struct ChosenRequest {
  std::vector<std::uint8_t> bytes;
  RequestPurpose purpose = RequestPurpose::RowPoll;
  std::uint8_t command = 0;
  bool blanks = true;
  bool operator==(const ChosenRequest&) const = default;
};

// A request of a table, written in plain hexadecimal ("21 01", "2101"; the user-defined ECU's
// with blanks where the user put them): its bytes, two digits each with blanks between them
// skipped, and whether it is written with blanks. A pair that is no hexadecimal number is left
// out, a digit left alone at the end too, and no more than 255 bytes are taken (the most a
// frame's length can say). This is the one place a request's text becomes bytes; a table's text
// becomes bytes when the table is read.
ChosenRequest RequestOfText(std::string_view text, RequestPurpose purpose = RequestPurpose::RowPoll,
                            std::uint8_t command = 0);

// The plain spelling of a request's bytes: two upper-case hexadecimal digits per byte, with a
// blank between them where its table writes one. What the K-line link logs and the ELM327 is sent.
std::string PlainText(std::span<const std::uint8_t> bytes, bool blanks);

// One request as the session's link spells it (Link::Spell): the text the link writes (the
// K-line link frames `bytes` instead), the bytes it asks of the ECU (service identifier first;
// none for the adapter's own commands, which no answer of the ECU answers), what it is for, and
// the pending command it serves. Only the link that spelled it reads its text.
struct SpelledRequest {
  std::string text;
  std::vector<std::uint8_t> bytes;
  RequestPurpose purpose = RequestPurpose::RowPoll;
  std::uint8_t command = 0;

  bool AsksTheEcu() const { return !bytes.empty(); }
  bool operator==(const SpelledRequest&) const = default;
};


// How the ECU names, in its positive answer 71, the routine that a routine control (31) asked for.
enum class RoutineNaming : std::uint8_t {
  // The catalogue's types: by its local identifier, the byte after 31; a request in the
  // identifier form (sub-function 01-03 and a two-byte identifier, as the comfort unit's options
  // are asked) by the sub-function and the identifier.
  CatalogueForms,
  // A user-defined ECU: by the local identifier alone, whatever follows it. Its requests are the
  // user's own text, and the protocol names local routines 01-03 like any other.
  LocalIdentifier,
};

// How an adapter closed the exchange of a request without an answer of the ECU to it.
enum class ExchangeClose {
  EcuSilent,    // "NO DATA" after the request's own echo: the ECU gave nothing to it
  Interrupted,  // another text of the adapter's after the echo ("STOPPED": a character reached
                // the busy chip, which cut the exchange short): the ECU may have the request
  Unknown,      // no echo of the request came, or the exchange ended at a later line's echo
};

}  // namespace kovir
