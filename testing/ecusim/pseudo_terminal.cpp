/*
 * Creates a pseudo-terminal pair, opens terminals the way a port is opened, and reads and writes
 * descriptors under a time limit. FileDescriptor owns what was opened, so an early return closes
 * it. The read and write functions turn their timeout into one fixed deadline and let WaitFor poll
 * until then, so interruptions and partial transfers do not start the wait afresh. The limit on
 * writing relies on a non-blocking descriptor, which Open sets up for the master and OpenTerminal
 * for a port.
 */
#include "testing/ecusim/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovir::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it has to run before another call, such as a close, can change it.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  // A read is satisfied as soon as one byte is there, with no timer between bytes.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool MakeNonBlocking(int fd) {
  // The existing flags are read first, as F_SETFL replaces the whole set.
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A program started from a test must not inherit the line.
void CloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// Milliseconds left until `deadline` for poll(), never negative.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return 0;
  // Rounded up so a wait never ends just before the deadline and spins.
  return static_cast<int>(left.count()) + 1;
}

// Waits until `fd` is ready for `events` or the deadline passes; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd entry{fd, events, 0};
    int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    // Hang-up and error count as ready, so the caller's own read or write finds out what happened.
    if (ready > 0) return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready == 0) return false;
    // A signal only restarts the poll, with the time left until the same deadline.
    if (errno != EINTR) return false;
  }
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Release leaves -1 in the other object, so its destructor closes nothing.
  if (this != &other) Reset(other.Release());
  return *this;
}

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

int FileDescriptor::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

std::optional<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
  int masterFd = -1;
  int slaveFd = -1;
  if (openpty(&masterFd, &slaveFd, nullptr, nullptr, nullptr) != 0) {
    error = SystemError("openpty");
    return std::nullopt;
  }
  // Owned from here on, so each failure below closes both ends.
  FileDescriptor master(masterFd);
  FileDescriptor slave(slaveFd);
  CloseOnExec(master.Get());
  CloseOnExec(slave.Get());
  // The master's settings are the line's settings: raw, so no byte is changed or echoed by the
  // terminal itself (the adapter's echo is the simulator's business).
  if (!MakeRaw(master.Get())) {
    error = SystemError("raw mode");
    return std::nullopt;
  }
  // Without this a write to a full line would block past the timeout of WriteWithTimeout.
  if (!MakeNonBlocking(master.Get())) {
    error = SystemError("non-blocking mode");
    return std::nullopt;
  }
  char name[256] = {};
  if (ptsname_r(master.Get(), name, sizeof name) != 0) {
    error = SystemError("ptsname");
    return std::nullopt;
  }
  return PseudoTerminal(std::move(master), std::move(slave), name);
}

PseudoTerminal::PseudoTerminal(FileDescriptor master, FileDescriptor slave, std::string slavePath)
    : master_(std::move(master)), slave_(std::move(slave)), slavePath_(std::move(slavePath)) {}

std::size_t PseudoTerminal::ReadMaster(std::span<std::uint8_t> into,
                                       std::chrono::milliseconds timeout) {
  return ReadWithTimeout(master_.Get(), into, timeout);
}

bool PseudoTerminal::WriteMaster(std::span<const std::uint8_t> bytes,
                                 std::chrono::milliseconds timeout) {
  return WriteWithTimeout(master_.Get(), bytes, timeout);
}

FileDescriptor OpenTerminal(const std::string& path, std::string& error) {
  FileDescriptor fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) {
    error = SystemError("cannot open " + path);
    return fd;
  }
  if (!MakeRaw(fd.Get())) {
    error = SystemError("raw mode on " + path);
    // The message is built before this, since closing may change errno. The invalid descriptor is
    // what tells the caller of the failure.
    fd.Reset();
  }
  return fd;
}

std::size_t ReadWithTimeout(int fd, std::span<std::uint8_t> into,
                            std::chrono::milliseconds timeout) {
  if (into.empty()) return 0;
  Clock::time_point deadline = Clock::now() + timeout;
  while (WaitFor(fd, POLLIN, deadline)) {
    ssize_t got = read(fd, into.data(), into.size());
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) return 0;  // end of file: the other end is gone
    // Readiness can be gone by the time of the read, so these three go back to waiting; another
    // error ends the read with 0.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return 0;
  }
  return 0;
}

std::vector<std::uint8_t> ReadExactly(int fd, std::size_t count,
                                      std::chrono::milliseconds timeout) {
  std::vector<std::uint8_t> bytes(count);
  std::size_t have = 0;
  Clock::time_point deadline = Clock::now() + timeout;
  while (have < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Zero milliseconds left still goes on, so a timeout of 0 collects bytes that are already
    // there.
    if (left.count() < 0) break;
    std::size_t got = ReadWithTimeout(fd, std::span(bytes).subspan(have), left);
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return bytes;
}

bool WriteWithTimeout(int fd, std::span<const std::uint8_t> bytes,
                      std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    // Writes first and waits only when the line takes nothing, so a timeout of 0 works while there
    // is room.
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    if (put < 0 && errno == EINTR) continue;
    // False can follow a partial write; how many bytes were taken is not reported.
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

}  // namespace kovir::testing
