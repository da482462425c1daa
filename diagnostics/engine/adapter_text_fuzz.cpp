// Fuzz target for the receivers of the two text adapters, the maker's PLN adapter and the
// ELM327: the bytes come from the adapter, cut wherever the serial driver cut them.
//
// Oracles: a PLN data line, after a line of no meaning, a noise line past the line limit and the
// port's echo of the channel set-up (each where the input asks for it), cut into any pieces, is
// handed on exactly once with its exact payload, and only the line of no meaning is answered;
// an ELM327 answer after the echo of its request, cut into any pieces, is handed on exactly once
// with its exact payload, on CAN in the chip's multi-frame form with any padding; so it is when
// the read of the last set-up answer carried the beginning (or the whole) of a stale exchange of
// the same request, which answers no request however the reads are cut, or ended with the chip's
// "OK" once more and a damaged prompt (what follows the request's echo is the request's own); when
// a stale exchange of the same request comes in the answer's own read; and when the request, or
// the ECU's start "81", was written several times before (the repeats of a stall): the exchanges
// of the earlier writes, each answering with other data, come before the answer's, in one read or
// cut anywhere, and only the answer to the last write is handed on; and when an earlier stall
// left the exchange of its last write missing (the others came, "NO DATA") and the line then
// stayed quiet: nothing is owed for it any more. Any bytes in any pieces, in the
// set-up or the request phase, never take the receive state out of its buffer, and every answer
// handed on is zero past its length.
//
// Input: flags, payload length, the payload, the padding byte (ELM327) or the noise line's length
// (PLN), for the ELM327 how much of the stale exchange the set-up read carried (or the character
// that stands for the damaged prompt), how many writes the earlier stall made and which of them
// asked for the start, how many earlier writes there were and which of them asked for the start,
// then the sizes of the pieces.
// The whole input is then fed again as raw pieces to both receivers, and run as the script of
// a whole session engine on each of the two links, its waits run and its port delivering
// inside Write (engine_fuzz_session.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/engine_fuzz_session.h"
#include "diagnostics/engine/link_fuzz_host.h"
#include "diagnostics/engine/pln_link.h"

namespace {

using kovir::fuzzing::InputBytes;
using kovir::fuzzing::OracleFailed;
using Host = kovir::fuzzing::LinkFuzzHost;

constexpr char Digits[] = "0123456789ABCDEF";
// A CAN answer longer than this would not fit the chip's text below the receiver's bound.
constexpr std::size_t MaxCanAnswer = 200;

std::string Hex(std::uint8_t byte) { return {Digits[byte >> 4], Digits[byte & 0x0F]}; }

Host& FreshHost() {
  static Host host;
  host.MutableEcu().paramCount = 3;
  host.Reset();
  return host;
}

// Feeds `text` in pieces whose sizes come from the input.
void FeedInPieces(Host& host, kovir::Link& link, const std::string& text, InputBytes& in) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t piece =
        in.Empty() ? text.size() - at : std::min<std::size_t>(1 + in.Next() % 16, text.size() - at);
    const std::vector<std::uint8_t> chunk(text.begin() + static_cast<std::ptrdiff_t>(at),
                                          text.begin() + static_cast<std::ptrdiff_t>(at + piece));
    host.Feed(link, chunk);
    at += piece;
  }
}

// Feeds `text` in one read.
void FeedWhole(Host& host, kovir::Link& link, const std::string& text) {
  const std::vector<std::uint8_t> chunk(text.begin(), text.end());
  host.Feed(link, chunk);
}

void CheckPlnLine(std::span<const std::uint8_t> input) {
  InputBytes in(input);
  const std::uint8_t flags = in.Next();
  std::vector<std::uint8_t> payload(in.Next());
  for (std::uint8_t& byte : payload) byte = in.Next();
  Host& host = FreshHost();
  kovir::PlnLink link(host);
  std::string text;
  if ((flags & 2) != 0) {
    // A port that hears itself gives back the set-up the link writes, sum byte and all.
    link.BeginSession([] {});
    const std::vector<std::uint8_t> setUp = kovir::AdapterCommand(host.CurrentRequest().text, true);
    text += std::string(setUp.begin(), setUp.end());
  }
  if ((flags & 4) != 0) {
    // Noise past the line limit, dropped whole up to its CR however it is cut.
    text += std::string(kovir::PlnLink::MaxLineLength + 1 + in.Next() * 8u, 'N') + "\r";
  }
  if ((flags & 1) != 0) text += "OK\r";  // a line of no meaning first, in the same stream
  text += "PD:" + Hex(static_cast<std::uint8_t>(payload.size())) + ":";
  for (std::uint8_t byte : payload) text += Hex(byte);
  text += '\r';

  FeedInPieces(host, link, text, in);
  if (host.Answers().size() != 1) OracleFailed("a PLN data line was not handed on exactly once");
  if (host.Answers()[0] != payload) OracleFailed("a PLN data line was handed on changed");
  // Only the line of no meaning is answered with the empty command: the echo and every piece of
  // the noise are dropped, never taken as lines of their own.
  if (link.State().lineAnswered != ((flags & 1) != 0)) {
    OracleFailed("the echo or a piece of noise was taken as a line");
  }
}

void CheckElmAnswer(std::span<const std::uint8_t> input) {
  InputBytes in(input);
  const std::uint8_t flags = in.Next();
  const bool canBus = (flags & 1) != 0;
  // The read of the last set-up answer carries the beginning of a stale exchange.
  const bool carried = (flags & 2) != 0;
  // A stale exchange comes in the answer's own read, before it.
  const bool staleInRead = (flags & 4) != 0;
  // The request, or the start request, was written before the last write (repeats during a stall):
  // their exchanges come first.
  const bool earlierWrites = (flags & 8) != 0;
  // The last set-up read ends with the chip's "OK" once more and a damaged prompt instead.
  const bool damagedPrompt = (flags & 16) != 0;
  // Before them, a stall of the same request whose last write's exchange never came.
  const bool earlierStall = (flags & 32) != 0;
  std::vector<std::uint8_t> payload =
      canBus ? std::vector<std::uint8_t>{0x62, 0x00, 0x01} : std::vector<std::uint8_t>{0x61, 0x01};
  const std::size_t extra = in.Next() % (canBus ? MaxCanAnswer - 2 : 254);
  for (std::size_t k = 0; k < extra; ++k) payload.push_back(in.Next());
  const std::uint8_t padding = in.Next();

  const std::string request = canBus ? "22 00 01" : "21 01";
  std::string text = request + "\r";
  if (canBus && payload.size() > 7) {
    text += std::string(1, '0') + Hex(static_cast<std::uint8_t>(payload.size()));
    std::size_t at = 0;
    for (std::size_t frame = 0; at < payload.size(); ++frame) {
      text += std::string("\r") + Digits[frame % 16] + ":";
      const std::size_t size = frame == 0 ? 6 : 7;
      for (std::size_t k = 0; k < size; ++k, ++at) {
        text += " " + Hex(at < payload.size() ? payload[at] : padding);
      }
    }
  } else {
    for (std::uint8_t byte : payload) text += Hex(byte) + " ";
  }
  text += "\r\r>";
  // An exchange of the same request that came before: it answers the request, with other data.
  const std::string stale = request + "\r" + (canBus ? "62 00 01 5A" : "61 01 5A") + "\r\r>";

  Host& host = FreshHost();
  kovir::Elm327Link link(host);
  link.State().CanBus = canBus ? 1 : 0;
  std::string tail;
  if (carried || damagedPrompt) {
    // The last set-up answer, then at least the stale exchange's first character (or the chip's
    // OK and a character that is no prompt), in one read; the session's first request goes out
    // after it.
    std::string leftover;
    if (damagedPrompt) {
      const char damaged = static_cast<char>(in.Next());
      leftover = "OK\r\r";
      if (damaged != '>' && damaged != '\r' && damaged != '\n') leftover += damaged;
    } else {
      const std::size_t cut = 1 + in.Next() % stale.size();
      leftover = stale.substr(0, cut);
      tail = stale.substr(cut);
    }
    link.State().ElmInitState = kovir::ElmStep::Header;
    FeedWhole(host, link, "AT SW00\rOK\r\r>" + leftover);
    if (link.State().ElmInitState != kovir::ElmStep::Requests) {
      OracleFailed("the last set-up answer did not complete the chain");
    }
  } else {
    link.State().ElmInitState = kovir::ElmStep::Requests;
  }
  // The requests go out as the link writes them, so that it knows the exchanges it is owed.
  host.RunWaits(true);
  if (earlierStall) {
    // The chip passes on the exchanges of every write but the last (the ECU silent), then the
    // line stays quiet: the exchange owed for the last write is lost, and no later exchange is
    // taken for it.
    const std::size_t writes = 2 + in.Next() % 6;
    const std::uint8_t starts = in.Next();
    std::string passed = tail;
    tail.clear();
    for (std::size_t k = 0; k < writes; ++k) {
      const bool start = ((starts >> k) & 1) != 0;
      link.SendAfterAnswer(link.Spell(kovir::RequestOfText(start ? "81" : request)));
      if (k + 1 < writes) passed += (start ? "81" : request) + "\rNO DATA\r\r>";
    }
    FeedWhole(host, link, passed);
    link.LineQuietCheck();
    if (!host.Answers().empty()) OracleFailed("an exchange without data was handed on");
  }
  std::string before;
  if (earlierWrites) {
    const std::size_t writes = 1 + in.Next() % 7;
    const std::uint8_t starts = in.Next();
    for (std::size_t k = 0; k < writes; ++k) {
      const bool start = ((starts >> k) & 1) != 0;
      link.SendAfterAnswer(link.Spell(kovir::RequestOfText(start ? "81" : request)));
      before += start ? "81\rC1 EF 8F\r\r>" : stale;
    }
  }
  link.SendAfterAnswer(link.Spell(kovir::RequestOfText(request)));
  host.RunWaits(false);
  if (staleInRead) {
    FeedWhole(host, link, tail + before + stale + text);
  } else {
    FeedInPieces(host, link, tail + before + text, in);
  }
  if (host.Answers().size() != 1) OracleFailed("an ELM327 answer was not handed on exactly once");
  if (host.Answers()[0] != payload) OracleFailed("an ELM327 answer was handed on changed");
}

template <typename LinkType>
void CheckRawBytes(std::span<const std::uint8_t> input, std::int32_t elmStep, bool canBus) {
  Host& host = FreshHost();
  LinkType link(host);
  link.State().CanBus = canBus ? 1 : 0;
  if constexpr (std::is_same_v<LinkType, kovir::Elm327Link>) {
    link.State().ElmInitState = elmStep;
    link.State().Written =
        *link.Spell(kovir::RequestOfText("21 01"));
  }
  std::size_t at = 0;
  std::size_t sizeAt = input.size();
  while (at < input.size()) {
    // The piece sizes are read from the end of the input, the bytes from its start.
    const std::size_t piece = sizeAt > at ? 1 + input[--sizeAt] % 64 : input.size() - at;
    const std::size_t take = std::min(piece, input.size() - at);
    host.Feed(link, input.subspan(at, take));
    at += take;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CheckPlnLine(input);
  CheckElmAnswer(input);
  CheckRawBytes<kovir::PlnLink>(input, 0, false);
  CheckRawBytes<kovir::Elm327Link>(input, kovir::ElmStep::Reset, false);
  CheckRawBytes<kovir::Elm327Link>(input, kovir::ElmStep::Requests, false);
  CheckRawBytes<kovir::Elm327Link>(input, kovir::ElmStep::Requests, true);
  kovir::fuzzing::RunEngineScript(input, 1, {100, 117, 118, 119});
  kovir::fuzzing::RunEngineScript(input, 2, {100, 117, 119, 1651});
  return 0;
}
