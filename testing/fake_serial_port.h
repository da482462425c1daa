#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/timers.h"

namespace kovir::testing {

// A serial port whose device is a script. It records everything the program does to the line
// (open, close, writes, DTR and break changes, each with its time), and answers writes that
// match a scripted request, after a delay and in chunks, the way an adapter's bytes trickle in.
class FakeSerialPort final : public SerialPort {
 public:
  enum class EventKind { Open, Close, Write, DtrOn, DtrOff, BreakOn, BreakOff };
  struct Event {
    EventKind kind;
    std::uint32_t tickMs;        // Clock::TickCount() at the event
    std::int64_t counter;        // Clock::PerformanceCounter() at the event
    std::vector<std::uint8_t> bytes;  // the written bytes (Write)
    std::string device;          // Open
    std::uint32_t baudRate = 0;  // Open
  };

  FakeSerialPort(const Clock& clock, Timers& timers);

  // SerialPort
  bool Open(const std::string& devicePath, std::uint32_t baudRate) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  bool SetDtr(bool on) override;
  bool SetBreak(bool on) override;
  bool Write(std::span<const std::uint8_t> bytes) override;
  std::size_t BytesAvailable() const override { return received_.size(); }
  std::size_t Read(std::span<std::uint8_t> into) override;
  void SetDataReadyHandler(std::function<void(std::size_t)> handler) override;
  void SetErrorHandler(std::function<void(const std::string&)> handler) override;
  std::string LastError() const override { return lastError_; }

  // Script. When a write equals `request`, each chunk of `reply` arrives `delayMs` after the
  // write and `chunkGapMs` after the previous chunk. The first matching rule answers; a rule
  // made with `once` is used up by its first match.
  void Answer(std::vector<std::uint8_t> request, std::vector<std::vector<std::uint8_t>> reply,
              std::uint32_t delayMs = 0, std::uint32_t chunkGapMs = 0, bool once = false);
  void AnswerText(std::string_view request, std::vector<std::string> reply,
                  std::uint32_t delayMs = 0, std::uint32_t chunkGapMs = 0, bool once = false);
  // The adapter hears its own transmission (a K-line interface): every write is received back.
  void SetEcho(bool echo) { echo_ = echo; }
  // Runs inside every write, after the echo and before Write returns: what it sends with
  // Receive() arrives as a driver delivers from within its write call.
  void DuringWrite(std::function<void(std::span<const std::uint8_t>)> device) {
    duringWrite_ = std::move(device);
  }
  // The device refuses to open, with this error text ("" opens again).
  void FailOpen(std::string error) { openError_ = std::move(error); }
  // The device refuses the modem lines, as a pseudo-terminal does.
  void RefuseModemLines(bool refuse) { refuseModemLines_ = refuse; }
  // The device sends these bytes now.
  void Receive(std::span<const std::uint8_t> bytes);
  void ReceiveText(std::string_view text);
  // The device goes away: the port closes and reports the error.
  void Disconnect(std::string error);

  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::vector<std::uint8_t>> Writes() const;
  std::vector<std::string> WrittenTexts() const;
  void ClearEvents() { events_.clear(); }

 private:
  struct Rule {
    std::vector<std::uint8_t> request;
    std::vector<std::vector<std::uint8_t>> reply;
    std::uint32_t delayMs;
    std::uint32_t chunkGapMs;
    bool once;
  };
  void Record(EventKind kind, std::vector<std::uint8_t> bytes = {});

  const Clock& clock_;
  Timers& timers_;
  bool open_ = false;
  bool echo_ = false;
  bool refuseModemLines_ = false;
  std::string openError_;
  std::string lastError_;
  std::uint64_t openGeneration_ = 0;  // replies scheduled before a close never arrive after it
  std::deque<std::uint8_t> received_;
  std::vector<Rule> rules_;
  std::vector<Event> events_;
  std::function<void(std::span<const std::uint8_t>)> duringWrite_;
  std::function<void(std::size_t)> dataReady_;
  std::function<void(const std::string&)> errorHandler_;
};

std::vector<std::uint8_t> Bytes(std::string_view text);

}  // namespace kovir::testing
