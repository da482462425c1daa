/*
 * Plays both ends of a serial line in memory. Calls by the program are recorded as events with the
 * clock's times, and bytes from the device collect in a buffer that Read drains. A write can be
 * answered at once, by the echo and the DuringWrite hook, or later, by the first matching rule
 * through the timers. A generation number, raised on each successful open and each close, ties
 * scheduled replies to the session they were asked in.
 */
#include "testing/fake_serial_port.h"

#include <algorithm>

namespace kovir::testing {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

FakeSerialPort::FakeSerialPort(const Clock& clock, Timers& timers)
    : clock_(clock), timers_(timers) {}

void FakeSerialPort::Record(EventKind kind, std::vector<std::uint8_t> bytes) {
  // The device and baud rate stay empty here; Open fills them in on the event just added.
  events_.push_back(Event{kind, clock_.TickCount(), clock_.PerformanceCounter(), std::move(bytes),
                          {}, 0});
}

bool FakeSerialPort::Open(const std::string& devicePath, std::uint32_t baudRate) {
  // Reopening an open port records a Close before the Open. If the open is then refused, the port
  // stays closed.
  if (open_) Close();
  if (!openError_.empty()) {
    lastError_ = openError_;
    return false;
  }
  open_ = true;
  ++openGeneration_;
  received_.clear();
  lastError_.clear();
  Record(EventKind::Open);
  events_.back().device = devicePath;
  events_.back().baudRate = baudRate;
  return true;
}

void FakeSerialPort::Close() {
  if (!open_) return;
  open_ = false;
  ++openGeneration_;
  received_.clear();
  Record(EventKind::Close);
}

bool FakeSerialPort::SetDtr(bool on) {
  if (!open_) {
    lastError_ = "port not open";
    return false;
  }
  // Recorded before the refusal is checked, so a refused change shows among the events too.
  Record(on ? EventKind::DtrOn : EventKind::DtrOff);
  if (refuseModemLines_) {
    lastError_ = "the device refuses the modem lines";
    return false;
  }
  return true;
}

bool FakeSerialPort::SetBreak(bool on) {
  if (!open_) {
    lastError_ = "port not open";
    return false;
  }
  Record(on ? EventKind::BreakOn : EventKind::BreakOff);
  return true;
}

bool FakeSerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (!open_) {
    lastError_ = "port not open";
    return false;
  }
  // The echo, the hook and the rule search all use this copy, so handlers that run in between may
  // reuse the caller's buffer.
  std::vector<std::uint8_t> written(bytes.begin(), bytes.end());
  Record(EventKind::Write, written);
  if (echo_) Receive(written);
  if (duringWrite_) duringWrite_(written);
  // A rule must equal the whole write: a request split over two writes matches neither time. An
  // unmatched write still succeeds, as a silent device would let it.
  auto rule = std::find_if(rules_.begin(), rules_.end(),
                           [&](const Rule& r) { return r.request == written; });
  if (rule == rules_.end()) return true;
  std::uint32_t at = rule->delayMs;
  const std::uint64_t generation = openGeneration_;
  for (const auto& chunk : rule->reply) {
    // Each chunk is copied into its timer because a once rule is erased below, before its chunks
    // are due. With a delay of 300 and a gap of 20, two chunks arrive at 300 and 320 ms. Even a
    // delay of 0 goes through the timers.
    timers_.Defer(at, [this, chunk, generation] {
      if (open_ && generation == openGeneration_) Receive(chunk);
    });
    at += rule->chunkGapMs;
  }
  if (rule->once) rules_.erase(rule);
  return true;
}

std::size_t FakeSerialPort::Read(std::span<std::uint8_t> into) {
  // Takes no more than is waiting or fits; the rest stays for the next Read.
  std::size_t count = std::min(into.size(), received_.size());
  std::copy_n(received_.begin(), count, into.begin());
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

void FakeSerialPort::SetDataReadyHandler(std::function<void(std::size_t)> handler) {
  dataReady_ = std::move(handler);
}

void FakeSerialPort::SetErrorHandler(std::function<void(const std::string&)> handler) {
  errorHandler_ = std::move(handler);
}

void FakeSerialPort::Answer(std::vector<std::uint8_t> request,
                            std::vector<std::vector<std::uint8_t>> reply, std::uint32_t delayMs,
                            std::uint32_t chunkGapMs, bool once) {
  rules_.push_back(Rule{std::move(request), std::move(reply), delayMs, chunkGapMs, once});
}

void FakeSerialPort::AnswerText(std::string_view request, std::vector<std::string> reply,
                                std::uint32_t delayMs, std::uint32_t chunkGapMs, bool once) {
  std::vector<std::vector<std::uint8_t>> chunks;
  for (const auto& text : reply) chunks.push_back(Bytes(text));
  Answer(Bytes(request), std::move(chunks), delayMs, chunkGapMs, once);
}

void FakeSerialPort::Receive(std::span<const std::uint8_t> bytes) {
  if (!open_ || bytes.empty()) return;
  received_.insert(received_.end(), bytes.begin(), bytes.end());
  // Passes the total now waiting, not just the bytes added. The handler runs inside this call, and
  // for an echo that means inside Write.
  if (dataReady_) dataReady_(received_.size());
}

void FakeSerialPort::ReceiveText(std::string_view text) { Receive(Bytes(text)); }

void FakeSerialPort::Disconnect(std::string error) {
  if (!open_) return;
  // Closing first lets the handler find the port already closed, and makes a second Disconnect
  // return early without another report.
  Close();
  lastError_ = std::move(error);
  if (errorHandler_) errorHandler_(lastError_);
}

std::vector<std::vector<std::uint8_t>> FakeSerialPort::Writes() const {
  std::vector<std::vector<std::uint8_t>> writes;
  for (const auto& event : events_) {
    if (event.kind == EventKind::Write) writes.push_back(event.bytes);
  }
  return writes;
}

std::vector<std::string> FakeSerialPort::WrittenTexts() const {
  std::vector<std::string> texts;
  for (const auto& bytes : Writes()) texts.emplace_back(bytes.begin(), bytes.end());
  return texts;
}

}  // namespace kovir::testing
