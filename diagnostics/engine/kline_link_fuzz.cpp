// Fuzz target for the K-line receiver: the bytes come from the adapter, which passes whatever
// the line carried, cut wherever the serial driver cut it.
//
// Oracles: an ECU answer, cut into any pieces, after any noise that starts no frame and with or
// without the echo of the request before it (alone or in the answer's first piece), is handed on
// exactly once with its exact payload and length and zeros past them. Any bytes in any pieces
// never take the receive state out of its buffer, and every answer handed on is zero past its
// length.
//
// Input: flags, payload length, ECU address, the payload, a noise count with its chunks, then
// the sizes of the answer's pieces. The whole input is then fed again as raw pieces.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/kline_link.h"
#include "testing/fake_serial_port.h"
#include "testing/fuzz/fuzz_input.h"
#include "testing/manual_clock.h"

namespace {

using kovir::fuzzing::OracleFailed;

constexpr std::uint8_t Tester = 0xF1;

// The reader of the input's bytes; past its end it reads zeros.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> input) : input_(input) {}
  std::uint8_t Next() { return at_ < input_.size() ? input_[at_++] : 0; }
  bool Empty() const { return at_ >= input_.size(); }

 private:
  std::span<const std::uint8_t> input_;
  std::size_t at_ = 0;
};

class Host final : public kovir::LinkHost {
 public:
  Host() : port_(clock_, clock_), log_({}, {}, {}) { log_.SetEnabled(false); }

  kovir::Session& State() override { return session_; }
  const kovir::SelectedEcu& Ecu() const override { return ecu_; }
  const kovir::StartupSettings& Settings() const override { return settings_; }
  kovir::SerialPort& Port() override { return port_; }
  kovir::Clock& Time() override { return clock_; }
  kovir::ExchangeLog& Log() override { return log_; }
  // The request after an answer is not what this target checks: its wait is never run.
  void After(std::uint32_t, std::function<void()>) override {}
  void EnableTimer(kovir::SessionTimer, bool) override {}
  void CompleteAnswer(const kovir::AnswerMeasures& measures) override {
    const kovir::Session& s = session_;
    // The frame's length without its header (short header) or without its checksum and one
    // header byte (length byte): the data length + 4 or + 3, never anything else.
    if (measures.length != s.PayloadLength + 4 && measures.length != s.PayloadLength + 3) {
      OracleFailed("the answer's length measure does not follow its frame");
    }
    if (measures.byteCount != 0) OracleFailed("a K-line answer has no byte count");
    for (std::size_t k = s.PayloadLength; k < s.Payload.size(); ++k) {
      if (s.Payload[k] != 0) OracleFailed("an answer is not zero past its length");
    }
    answers_.emplace_back(s.Payload.begin(), s.Payload.begin() + s.PayloadLength);
  }

  void CheckBounds() const {
    if (session_.RxPos < 0 || static_cast<std::size_t>(session_.RxPos) > kovir::RxBufferSize ||
        session_.RxExpectedLength < 0 ||
        static_cast<std::size_t>(session_.RxExpectedLength) > kovir::RxBufferSize) {
      OracleFailed("the receive state left its buffer");
    }
  }

  const std::vector<std::vector<std::uint8_t>>& Answers() const { return answers_; }

  // A fresh session for the next check; the rest of the host (a whole ECU selection, costly to
  // build) is only read by the receiver and is kept.
  void Reset() {
    session_ = kovir::Session{};
    answers_.clear();
  }

 private:
  kovir::Session session_;
  kovir::SelectedEcu ecu_;
  kovir::StartupSettings settings_;
  kovir::testing::ManualClock clock_;
  kovir::testing::FakeSerialPort port_;
  kovir::ExchangeLog log_;
  std::vector<std::vector<std::uint8_t>> answers_;
};

Host& FreshHost() {
  static Host host;
  host.Reset();
  return host;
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
  kovir::KLineLink link(host);
  const std::size_t noiseChunks = in.Next() % 4;
  for (std::size_t c = 0; c < noiseChunks; ++c) {
    std::vector<std::uint8_t> noise(1 + in.Next() % 8);
    for (std::uint8_t& byte : noise) byte = in.Next();
    noise[0] &= 0x7F;  // no frame starts with it
    link.Receive(noise);
    host.CheckBounds();
  }
  std::vector<std::uint8_t> chunk;
  if ((flags & 2) != 0) {
    const std::vector<std::uint8_t> request = {0x21, in.Next()};
    chunk = kovir::BuildKLineFrame(request, ecuAddress, Tester, (flags & 4) != 0);
    if ((flags & 8) == 0) {
      link.Receive(chunk);
      chunk.clear();
    }
  }
  std::size_t at = 0;
  while (at < answer.size()) {
    const std::size_t piece = in.Empty() ? answer.size() - at : std::min<std::size_t>(1 + in.Next() % 16, answer.size() - at);
    chunk.insert(chunk.end(), answer.begin() + static_cast<std::ptrdiff_t>(at),
                 answer.begin() + static_cast<std::ptrdiff_t>(at + piece));
    link.Receive(chunk);
    host.CheckBounds();
    chunk.clear();
    at += piece;
  }
  if (host.Answers().size() != 1) OracleFailed("a valid answer was not handed on exactly once");
  if (host.Answers()[0] != payload) OracleFailed("an answer was handed on with another payload");
}

void CheckRawBytes(std::span<const std::uint8_t> input, bool lengthByteHeader) {
  Host& host = FreshHost();
  host.State().LengthByteHeader = lengthByteHeader ? 1 : 0;
  kovir::KLineLink link(host);
  std::size_t at = 0;
  std::size_t sizeAt = input.size();
  while (at < input.size()) {
    // The piece sizes are read from the end of the input, the bytes from its start.
    const std::size_t piece = sizeAt > at ? 1 + input[--sizeAt] % 32 : input.size() - at;
    const std::size_t take = std::min(piece, input.size() - at);
    link.Receive(input.subspan(at, take));
    host.CheckBounds();
    at += take;
  }
  if (host.Answers().size() > input.size() / 5 + 1) OracleFailed("more answers than frames");
}

void CheckHandshake(std::span<const std::uint8_t> input) {
  Host& host = FreshHost();
  host.State().SlowInit = 1;
  host.State().SlowInitState = 1;
  kovir::KLineLink link(host);
  for (std::size_t at = 0; at < input.size(); at += 3) {
    link.Receive(input.subspan(at, std::min<std::size_t>(3, input.size() - at)));
    host.CheckBounds();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CheckOneAnswer(input);
  CheckRawBytes(input, false);
  CheckRawBytes(input, true);
  CheckHandshake(input);
  return 0;
}
