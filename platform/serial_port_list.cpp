#include "platform/serial_port_list.h"

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace kovir {

namespace {

// Compares names with their digit runs taken as numbers, so ttyS2 comes before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (digitA && digitB) {
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])) != 0) ++endA;
      while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])) != 0) ++endB;
      // Without leading zeros the longer run is the bigger number.
      std::size_t startA = i;
      std::size_t startB = j;
      while (startA + 1 < endA && a[startA] == '0') ++startA;
      while (startB + 1 < endB && b[startB] == '0') ++startB;
      if (endA - startA != endB - startB) return endA - startA < endB - startB;
      const int order = a.compare(startA, endA - startA, b, startB, endB - startB);
      if (order != 0) return order < 0;
      i = endA;
      j = endB;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

std::vector<std::string> Matches(const std::string& pattern) {
  glob_t found{};
  std::vector<std::string> paths;
  if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
    for (std::size_t k = 0; k < found.gl_pathc; ++k) paths.emplace_back(found.gl_pathv[k]);
  }
  ::globfree(&found);
  std::sort(paths.begin(), paths.end(), NaturalLess);
  return paths;
}

// A lock file names its owner's process id, as text ("  1234\n", or the first line of a
// longer file) or, in the oldest form, as four binary bytes. A file that names no process is
// taken as held: its owner is unknown.
bool LockFileHeld(const std::filesystem::path& file) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  long pid = 0;
  std::size_t start = bytes.find_first_not_of(" \t");
  const char* first = bytes.data() + (start == std::string::npos ? bytes.size() : start);
  const auto [end, error] = std::from_chars(first, bytes.data() + bytes.size(), pid);
  if (error != std::errc() || end == first) {
    if (bytes.size() != 4) return true;
    std::int32_t binary = 0;
    std::memcpy(&binary, bytes.data(), sizeof binary);
    pid = binary;
  }
  if (pid <= 0) return true;
  // A lock left behind by a process that has gone holds nothing.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::vector<std::string> DefaultSerialPortPatterns() {
  return {"/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*", "/dev/serial/by-id/*"};
}

std::vector<std::filesystem::path> DefaultSerialLockFolders() {
  return {"/var/lock", "/run/lock", "/var/spool/locks", "/tmp"};
}

bool SerialPortIsFree(const std::string& devicePath,
                      const std::vector<std::filesystem::path>& lockFolders) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(devicePath, error);
  std::set<std::string> names;
  for (const std::filesystem::path& path : {std::filesystem::path(devicePath), resolved}) {
    if (path.empty()) continue;
    names.insert(path.filename().string());
    // Qt names the lock of a device below /dev by its path there, '/' read as '_'
    // ("LCK..pts_3" for /dev/pts/3).
    std::string below = path.lexically_relative("/dev").string();
    if (below.empty() || below.rfind("..", 0) == 0) continue;
    std::replace(below.begin(), below.end(), '/', '_');
    names.insert(below);
  }
  for (const std::filesystem::path& folder : lockFolders) {
    for (const std::string& name : names) {
      if (LockFileHeld(folder / ("LCK.." + name))) return false;
    }
  }

  // A port in exclusive mode refuses this open with EBUSY.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool free = ::isatty(fd) == 1;
  if (free) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      free = false;
    } else {
      ::flock(fd, LOCK_UN);
    }
  }
  ::close(fd);
  return free;
}

std::vector<std::string> ListSerialPorts(const std::vector<std::string>& patterns,
                                         const SerialPortProbe& probe) {
  std::vector<std::string> ports;
  std::set<std::pair<dev_t, ino_t>> devices;
  for (const std::string& pattern : patterns) {
    for (const std::string& path : Matches(pattern)) {
      struct stat status {};
      if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) continue;
      if (!devices.insert({status.st_dev, status.st_ino}).second) continue;
      if (probe && probe(path)) ports.push_back(path);
    }
  }
  return ports;
}

}  // namespace kovir
