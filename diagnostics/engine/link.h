#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace kovir {

// The engine's silence timers that a link arms and disarms.
// KeepAlive is Timer8, the PLN adapter's channel keep-alive while the engine controller is
// detected.
enum class SessionTimer { FirstCommand, Answer, Watchdog, KeepAlive };

// What a link measured of a complete answer besides its payload. While the engine detects
// which LADA engine controller is fitted, it tells them apart by these numbers.
struct AnswerMeasures {
  // L: K-line the data length + 4 (length in the format byte) or + 3 (separate length byte);
  // PLN adapter the byte count of the data line; ELM327 the hexadecimal characters of the
  // answer text once cleaned and cut.
  std::int32_t length = 0;
  // C: the bytes an ELM327 answer text gave; 0 for the other adapters.
  std::int32_t byteCount = 0;
};

// What the session engine offers to the link of the adapter kind.
class LinkHost {
 public:
  virtual ~LinkHost() = default;
  virtual Session& State() = 0;
  virtual const SelectedEcu& Ecu() const = 0;
  virtual const StartupSettings& Settings() const = 0;
  virtual SerialPort& Port() = 0;
  virtual Clock& Time() = 0;
  virtual ExchangeLog& Log() = 0;
  // A wait of the link: `next` runs `ms` milliseconds from now; every engine input that comes
  // in meanwhile waits until it has run, as if the wait had been a busy loop.
  virtual void After(std::uint32_t ms, std::function<void()> next) = 0;
  virtual void EnableTimer(SessionTimer timer, bool enabled) = 0;
  // The payload in State() is a complete answer: decode it and send the next request. Every
  // link hands over its measures of the answer with it.
  virtual void CompleteAnswer(const AnswerMeasures& measures) = 0;
  // Bytes of this receive event that belong to the next line: they are handled as a receive
  // event of their own right after this one (after any wait it started), before any input
  // that came in meanwhile.
  virtual void ReceiveLater(std::vector<std::uint8_t> rest) = 0;
};

// One adapter kind: how its port is opened, how the session's first command is sent, how
// answers are reassembled from the received bytes, and how requests are framed and repeated.
class Link {
 public:
  virtual ~Link() = default;
  virtual std::uint32_t BaudRate() const = 0;
  virtual bool SetsDtr() const = 0;
  virtual std::uint32_t OpenWaitMs() const = 0;
  // Session start, before the port is opened: the link's own per-type settings.
  virtual void PrepareSession() {}
  // After the port is open and the wait is over: wake the ECU or set up the adapter and write
  // the first command, then call `done`.
  virtual void BeginSession(std::function<void()> done) = 0;
  // Bytes read in one receive event.
  virtual void Receive(std::span<const std::uint8_t> chunk) = 0;
  // The end of a receive event that completed an answer: write CurrentRequest.
  virtual void SendAfterAnswer() = 0;
  // The first-command time-out, every 2 s until the first answer.
  virtual void RepeatFirstCommand() = 0;
  // The answer time-out while the session runs.
  virtual void RepeatAfterSilence() = 0;
  // Timer8, the channel keep-alive while the engine controller is detected: CurrentRequest
  // goes out at once in the adapter's framing, without a log line. Only a link that arms the
  // keep-alive (the PLN adapter's, on its ready line) writes anything.
  virtual void KeepChannelAlive() {}
};

}  // namespace kovir
