#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kovir::testing {

// An owned file descriptor, closed when the object goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the current descriptor and owns `fd` instead.
  void Reset(int fd = -1);
  // Gives up ownership without closing.
  int Release();

 private:
  int fd_ = -1;
};

// A pseudo-terminal pair standing in for a serial adapter: the program under test opens
// SlavePath() as its port, the simulator reads and writes the master side. The master is raw and
// non-blocking. The simulator keeps its own slave descriptor open, so the path stays valid and
// the master sees no hang-up while the program closes and reopens its port.
class PseudoTerminal {
 public:
  // A new pair; no value and `error` set when the system refuses one.
  static std::optional<PseudoTerminal> Open(std::string& error);

  int MasterFd() const { return master_.Get(); }
  int SlaveFd() const { return slave_.Get(); }
  const std::string& SlavePath() const { return slavePath_; }

  // Waits up to `timeout` for bytes from the program and reads what is there (0: none came).
  std::size_t ReadMaster(std::span<std::uint8_t> into, std::chrono::milliseconds timeout);
  // Writes every byte towards the program within `timeout`; false when not all could be written.
  bool WriteMaster(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout);

 private:
  PseudoTerminal(FileDescriptor master, FileDescriptor slave, std::string slavePath);

  FileDescriptor master_;
  FileDescriptor slave_;
  std::string slavePath_;
};

// Opens a terminal device the way a serial port is opened (read and write, not the controlling
// terminal, non-blocking) and puts it in raw mode; an invalid descriptor and `error` set on
// failure.
FileDescriptor OpenTerminal(const std::string& path, std::string& error);

// Waits up to `timeout` for bytes on `fd` and reads what is there: 0 when nothing came in time,
// the other end is gone or the read failed.
std::size_t ReadWithTimeout(int fd, std::span<std::uint8_t> into,
                            std::chrono::milliseconds timeout);
// Reads until `count` bytes have come or `timeout` has passed in all; returns what came.
std::vector<std::uint8_t> ReadExactly(int fd, std::size_t count,
                                      std::chrono::milliseconds timeout);
// Writes every byte within `timeout` in all; false when not all could be written.
bool WriteWithTimeout(int fd, std::span<const std::uint8_t> bytes,
                      std::chrono::milliseconds timeout);

}  // namespace kovir::testing
