#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kovir {

// The serial line to the adapter: 8 data bits, no parity, one stop bit, no flow control, at any
// rate including the K-line's 10400 baud. Failures are reported by the return value and
// LastError(), never by an exception, because the engine decides what the user sees.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens a device path ("/dev/ttyUSB0"). Opening an open port closes it first.
  virtual bool Open(const std::string& devicePath, std::uint32_t baudRate) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Some devices (pseudo-terminals, some USB bridges) refuse the modem lines: that is a
  // warning in LastError(), and the call returns false, but the port stays usable.
  virtual bool SetDtr(bool on) = 0;
  // The break condition holds the transmit line at the space level (the K-line wake-up).
  virtual bool SetBreak(bool on) = 0;

  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  virtual std::size_t BytesAvailable() const = 0;
  // Reads up to into.size() waiting bytes; returns how many were read.
  virtual std::size_t Read(std::span<std::uint8_t> into) = 0;

  // Called on the engine's thread whenever bytes are waiting, with their count. A port whose
  // device vanished closes itself and reports the error instead of calling this in a loop.
  virtual void SetDataReadyHandler(std::function<void(std::size_t waiting)> handler) = 0;
  virtual void SetErrorHandler(std::function<void(const std::string& message)> handler) = 0;

  virtual std::string LastError() const = 0;
};

}  // namespace kovir
