// Fuzz target for the K-line receiver: the bytes come from the adapter, which passes whatever
// the line carried, cut wherever the serial driver cut it.
//
// Oracles: an ECU answer to the request the link wrote, cut into any pieces, after any noise
// (before or after the echo of the request, or with no echo), is handed on exactly once with its
// exact payload and length and zeros past them, and nothing else is handed on: at once, or once
// the line has been quiet. The noise may start with any byte; it holds no byte 0xF1, so that no
// frame it begins is addressed to the tester, nor is it the echo. Only an answer whose own bytes
// hold another frame that noise cannot make (the echo, or a whole frame of the ECU to the tester)
// is ambiguous, and is not judged. Any bytes in any pieces never take the receive state out of
// its buffer, and every answer handed on is zero past its length.
//
// Input: flags, payload length, ECU address, the payload, the request's second byte, a noise
// count with its chunks, then the sizes of the answer's pieces. The whole input is then fed again
// as raw pieces, and run as the script of a whole session engine on the K-line link, its waits run
// and its port delivering inside Write (engine_fuzz_session.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/engine/engine_fuzz_session.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/kline_link.h"
#include "diagnostics/engine/link_fuzz_host.h"

namespace {

using kovir::fuzzing::OracleFailed;

constexpr std::uint8_t Tester = 0xF1;

using Bytes = kovir::fuzzing::InputBytes;
using Host = kovir::fuzzing::LinkFuzzHost;

Host& FreshHost() {
  static Host host;
  host.Reset();
  return host;
}

// The frame being gathered, and the length it waits for, stay within the link's buffer.
void CheckBounds(const kovir::KLineLink& link) {
  Host::CheckBounds(link);
  const std::int32_t expected = link.State().RxExpectedLength;
  if (expected < 0 || static_cast<std::size_t>(expected) > kovir::RxBufferSize) {
    OracleFailed("the receive state left its buffer");
  }
}

// Whether a frame that noise cannot make starts inside the answer and ends within it: the echo
// of the request, or a whole frame to the tester from the ECU.
bool HoldsAnotherUnmistakableFrame(const std::vector<std::uint8_t>& answer,
                                   const std::vector<std::uint8_t>& echo,
                                   std::uint8_t ecuAddress) {
  if (std::search(answer.begin() + 1, answer.end(), echo.begin(), echo.end()) != answer.end()) {
    return true;
  }
  for (std::size_t at = 1; at < answer.size(); ++at) {
    const std::uint8_t format = answer[at];
    if (format < 0x80 || format > 0xBF) continue;
    if (format == 0x80 && answer.size() - at < 4) continue;
    const std::size_t length = format == 0x80 ? answer[at + 3] + 5u : format - 0x80 + 4u;
    if (length > answer.size() - at || answer[at + 1] != Tester || answer[at + 2] != ecuAddress) {
      continue;
    }
    const std::span<const std::uint8_t> frame(answer.data() + at, length);
    if (kovir::KLineChecksum(frame.first(length - 1)) == frame.back()) return true;
  }
  return false;
}

void CheckOneAnswer(std::span<const std::uint8_t> input) {
  Bytes in(input);
  const std::uint8_t flags = in.Next();
  const std::size_t length = std::max<std::size_t>(in.Next(), 1);
  std::uint8_t ecuAddress = in.Next();
  if (ecuAddress == Tester) ecuAddress = 0x10;  // the echo would be addressed to the tester
  std::vector<std::uint8_t> payload(length);
  for (std::uint8_t& byte : payload) byte = in.Next();
  const std::vector<std::uint8_t> answer = kovir::BuildKLineFrame(payload, Tester, ecuAddress, (flags & 1) != 0);

  Host& host = FreshHost();
  host.State().EcuAddress = ecuAddress;
  host.State().TesterAddress = Tester;
  kovir::KLineLink link(host);
  const bool lengthByteRequest = (flags & 4) != 0;
  link.State().LengthByteHeader = lengthByteRequest ? 1 : 0;
  // The link writes the request, and so knows the echo to come.
  const std::vector<std::uint8_t> request = {0x21, in.Next()};
  host.SetCurrentRequest(kovir::SpelledRequest{"21", request, kovir::RequestPurpose::RowPoll, 0});
  host.RunWaits(true);
  link.SendAfterAnswer(std::nullopt);
  host.RunWaits(false);
  const std::vector<std::uint8_t> echo =
      kovir::BuildKLineFrame(request, ecuAddress, Tester, lengthByteRequest);

  const bool echoes = (flags & 2) != 0;
  const bool noiseAfterEcho = (flags & 0x10) != 0;
  const auto feedNoise = [&] {
    const std::size_t noiseChunks = in.Next() % 4;
    for (std::size_t c = 0; c < noiseChunks; ++c) {
      std::vector<std::uint8_t> noise(1 + in.Next() % 8);
      for (std::uint8_t& byte : noise) {
        byte = in.Next();
        if (byte == Tester) byte = 0x71;  // no frame the noise begins is for the tester
      }
      link.Receive(noise);
      CheckBounds(link);
    }
  };
  std::vector<std::uint8_t> chunk;
  if (!(echoes && noiseAfterEcho)) feedNoise();
  if (echoes) {
    chunk = echo;
    if ((flags & 8) == 0 || noiseAfterEcho) {
      link.Receive(chunk);
      CheckBounds(link);
      chunk.clear();
    }
    if (noiseAfterEcho) feedNoise();
  }
  std::size_t at = 0;
  while (at < answer.size()) {
    const std::size_t piece = in.Empty() ? answer.size() - at : std::min<std::size_t>(1 + in.Next() % 16, answer.size() - at);
    chunk.insert(chunk.end(), answer.begin() + static_cast<std::ptrdiff_t>(at),
                 answer.begin() + static_cast<std::ptrdiff_t>(at + piece));
    link.Receive(chunk);
    CheckBounds(link);
    chunk.clear();
    at += piece;
  }
  // The line falls quiet: an answer found only then is handed on now.
  host.Pass(kovir::KLineLink::FrameByteGapMs + 1);
  link.LineQuietCheck();
  CheckBounds(link);
  if (HoldsAnotherUnmistakableFrame(answer, echo, ecuAddress)) return;
  if (host.Answers().size() != 1) OracleFailed("a valid answer was not handed on exactly once");
  if (host.Answers()[0] != payload) OracleFailed("an answer was handed on with another payload");
}

void CheckRawBytes(std::span<const std::uint8_t> input, bool lengthByteHeader) {
  Host& host = FreshHost();
  kovir::KLineLink link(host);
  link.State().LengthByteHeader = lengthByteHeader ? 1 : 0;
  std::size_t at = 0;
  std::size_t sizeAt = input.size();
  while (at < input.size()) {
    // The piece sizes are read from the end of the input, the bytes from its start.
    const std::size_t piece = sizeAt > at ? 1 + input[--sizeAt] % 32 : input.size() - at;
    const std::size_t take = std::min(piece, input.size() - at);
    link.Receive(input.subspan(at, take));
    CheckBounds(link);
    at += take;
  }
  if (host.Answers().size() > input.size() / 5 + 1) OracleFailed("more answers than frames");
}

void CheckHandshake(std::span<const std::uint8_t> input) {
  Host& host = FreshHost();
  kovir::KLineLink link(host);
  link.State().SlowInit = 1;
  link.State().SlowInitState = 1;
  for (std::size_t at = 0; at < input.size(); at += 3) {
    link.Receive(input.subspan(at, std::min<std::size_t>(3, input.size() - at)));
    CheckBounds(link);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CheckOneAnswer(input);
  CheckRawBytes(input, false);
  CheckRawBytes(input, true);
  CheckHandshake(input);
  kovir::fuzzing::RunEngineScript(input, 0, {100, 117, 1100, 999});
  return 0;
}
