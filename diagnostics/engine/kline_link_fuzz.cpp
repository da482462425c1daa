// Fuzz target for the K-line receiver: the bytes come from the adapter, which passes whatever
// the line carried, cut wherever the serial driver cut it.
//
// Oracles: an ECU answer to the request the link wrote, cut into any pieces, after any noise
// (before or after the echo of the request, or with no echo), behind a frame to the tester from
// another station and behind a false start to the tester whose sum fits with the answer's head,
// is handed on exactly once with its exact payload and length and zeros past them, and nothing
// else is handed on: at once, or once the line has been quiet. Whatever frames the answer holds
// (one of the ECU's, the request's echo) are its data. The noise may start with any byte; it
// forms no header of the ECU (no 0xF1 before the ECU's address, none at its end), so that no
// frame it begins is the ECU's, nor is it the echo. Any bytes in any pieces never take the
// receive state out of its buffer, and every answer handed on is zero past its length.
//
// Input: flags, payload length, ECU address, the payload, the request's second byte, a noise
// count with its chunks, the other station's frame and the false start (when their flags ask),
// then the sizes of the pieces of what follows the noise. The whole input is then fed again as
// raw pieces, and run as the script of a whole session engine on the K-line link, its waits run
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

// Another station's address: neither the ECU's nor the tester's.
std::uint8_t OtherStation(std::uint8_t wanted, std::uint8_t ecuAddress) {
  while (wanted == ecuAddress || wanted == Tester) ++wanted;
  return wanted;
}

// A whole frame to the tester from another station: its data hold no 0xF1 and its checksum is
// none, so that no frame of the ECU starts inside it or runs on into what follows it.
std::vector<std::uint8_t> FrameFromAnotherStation(Bytes& in, std::uint8_t ecuAddress) {
  const std::uint8_t other = OtherStation(in.Next(), ecuAddress);
  std::vector<std::uint8_t> data(1 + in.Next() % 8);
  for (std::uint8_t& byte : data) {
    byte = in.Next();
    if (byte == Tester) byte = 0x71;
  }
  std::vector<std::uint8_t> frame = kovir::BuildKLineFrame(data, Tester, other, false);
  while (frame.back() == Tester) {
    data[0] = static_cast<std::uint8_t>(data[0] + (data[0] + 1 == Tester ? 2 : 1));
    frame = kovir::BuildKLineFrame(data, Tester, other, false);
  }
  return frame;
}

// The head of a "frame" to the tester from another address whose length runs into the answer
// and whose sum fits with the answer's first bytes (82 F1 29 before 83 F1 10 ...): its address
// is what makes the sum fit. None when that address is the ECU's (the ECU's header, which noise
// can form only by chance).
std::vector<std::uint8_t> FalseStartOver(Bytes& in, const std::vector<std::uint8_t>& answer,
                                         std::uint8_t ecuAddress) {
  // It covers the answer's first `covered` bytes, 2 to 64 of them: 1 to 63 data bytes.
  const std::size_t covered = 2 + in.Next() % (std::min<std::size_t>(answer.size(), 64) - 1);
  const auto format = static_cast<std::uint8_t>(0x80 + covered - 1);
  const std::uint8_t head = kovir::KLineChecksum(
      std::span<const std::uint8_t>(answer.data(), covered - 1));
  const auto other = static_cast<std::uint8_t>(answer[covered - 1] - format - Tester - head);
  if (other == ecuAddress) return {};
  return {format, Tester, other};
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
  const bool noiseToTester = (flags & 0x80) != 0;
  const auto feedNoise = [&] {
    std::vector<std::vector<std::uint8_t>> chunks(in.Next() % 4);
    for (std::vector<std::uint8_t>& noise : chunks) {
      noise.resize(1 + in.Next() % 8);
      for (std::uint8_t& byte : noise) byte = in.Next();
    }
    // No frame the noise begins is the ECU's: 0xF1 stands before no ECU address and not last
    // (what follows the noise may start with the ECU's address); without the flag, the noise
    // holds no 0xF1 at all.
    for (std::size_t c = 0; c < chunks.size(); ++c) {
      for (std::size_t k = 0; k < chunks[c].size(); ++k) {
        if (chunks[c][k] != Tester) continue;
        const bool last = k + 1 == chunks[c].size();
        const std::uint8_t* next =
            !last ? &chunks[c][k + 1] : c + 1 < chunks.size() ? &chunks[c + 1][0] : nullptr;
        if (!noiseToTester || next == nullptr || *next == ecuAddress) chunks[c][k] = 0x71;
      }
    }
    for (const std::vector<std::uint8_t>& noise : chunks) {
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
  // Another station's frame to the tester and a false start may stand before the answer.
  std::vector<std::uint8_t> line;
  if ((flags & 0x20) != 0) line = FrameFromAnotherStation(in, ecuAddress);
  if ((flags & 0x40) != 0) {
    const std::vector<std::uint8_t> falseStart = FalseStartOver(in, answer, ecuAddress);
    line.insert(line.end(), falseStart.begin(), falseStart.end());
  }
  line.insert(line.end(), answer.begin(), answer.end());
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t piece = in.Empty() ? line.size() - at : std::min<std::size_t>(1 + in.Next() % 16, line.size() - at);
    chunk.insert(chunk.end(), line.begin() + static_cast<std::ptrdiff_t>(at),
                 line.begin() + static_cast<std::ptrdiff_t>(at + piece));
    link.Receive(chunk);
    CheckBounds(link);
    chunk.clear();
    at += piece;
  }
  // The line falls quiet: an answer found only then is handed on now.
  host.Pass(kovir::KLineLink::FrameByteGapMs + 1);
  link.LineQuietCheck();
  CheckBounds(link);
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
