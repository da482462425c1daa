/*
 * Checks which ports are listed, and in what order, using two pseudo-terminals as devices and a
 * temporary folder for lock files and links. Most tests go through List(), which joins
 * ListSerialPorts to the real SerialPortIsFree probe; the wildcard test uses a recording probe
 * instead, to see which paths get that far.
 */
#include "platform/serial_port_list.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/ecusim/pseudo_terminal.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

class SerialPortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& terminal : terminals) {
      std::string error;
      terminal = testing::PseudoTerminal::Open(error);
      ASSERT_TRUE(terminal) << error;
    }
  }

  // Looks for lock files only in the test's own folder, so locks left in the system's folders
  // cannot change the result.
  std::vector<std::string> List(const std::vector<std::string>& patterns) {
    const std::vector<std::filesystem::path> lockFolders{locks.Path()};
    return ListSerialPorts(patterns, [&lockFolders](const std::string& path) {
      return SerialPortIsFree(path, lockFolders);
    });
  }
  std::string Path(int k) const { return terminals[k]->SlavePath(); }

  std::optional<testing::PseudoTerminal> terminals[2];
  testing::TempFolder locks;
};

// A path without wildcards matches itself, so asking in reverse shows that the order of patterns
// is kept and not sorted.
TEST_F(SerialPortListTest, FreeTerminalsAreListedInPatternOrder) {
  EXPECT_EQ(List({Path(1), Path(0)}), (std::vector<std::string>{Path(1), Path(0)}));
}

TEST_F(SerialPortListTest, TerminalHeldWithFlockIsNotListed) {
  // A flock() belongs to the open file description. The probe opens the device anew, so its own
  // flock() is refused even though the same process holds this one.
  testing::FileDescriptor held(::open(Path(0).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  ASSERT_TRUE(held.IsOpen());
  ASSERT_EQ(::flock(held.Get(), LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(List({Path(0), Path(1)}), (std::vector<std::string>{Path(1)}));
  ::flock(held.Get(), LOCK_UN);
  EXPECT_EQ(List({Path(0), Path(1)}), (std::vector<std::string>{Path(0), Path(1)}))
      << "listed again once let go, and the probe itself left no lock behind";
}

TEST_F(SerialPortListTest, TerminalInExclusiveModeIsNotListed) {
  // Exclusive mode makes later opens fail with EBUSY, which the probe reads as not free.
  ASSERT_EQ(::ioctl(terminals[0]->SlaveFd(), TIOCEXCL), 0);
  const bool root = ::geteuid() == 0;  // the exclusive mode does not bind the superuser
  if (!root) {
    EXPECT_EQ(List({Path(0), Path(1)}), (std::vector<std::string>{Path(1)}));
  }
  ::ioctl(terminals[0]->SlaveFd(), TIOCNXCL);
}

// The cases follow the way a lock file is read: leading blanks are skipped and the number ends at
// the first line break. "garbage" has no number and is seven bytes long, not the four of the
// binary form, so its owner is unknown and the port counts as held. 999999999 is above the highest
// process id Linux gives out, so no such process exists and the lock is ignored.
TEST_F(SerialPortListTest, LockFileOfARunningProgramHoldsThePort) {
  const std::string name = std::filesystem::path(Path(0)).filename().string();
  struct Case {
    const char* label;
    std::string content;
    bool listed;
  };
  const Case cases[] = {
      {"this process, text", "     " + std::to_string(::getpid()) + "\n", false},
      {"this process, first line of three", std::to_string(::getpid()) + "\nkovir\nhost\n",
       false},
      {"no process names", "garbage", false},
      {"process gone", "999999999\n", true},
  };
  for (const Case& c : cases) {
    locks.Write("LCK.." + name, c.content);
    const std::vector<std::string> listed = List({Path(0)});
    EXPECT_EQ(listed.size(), c.listed ? 1u : 0u) << c.label;
  }
}

// Qt's serial port names its lock after the device's path below /dev.
TEST_F(SerialPortListTest, LockFileNamedAfterThePathBelowDevHoldsThePort) {
  // For /dev/pts/3 this gives "pts/3" and the lock name "LCK..pts_3", whereas the file name alone
  // would give "LCK..3".
  const std::filesystem::path below = std::filesystem::path(Path(0)).lexically_relative("/dev");
  ASSERT_EQ(below.begin()->string(), "pts") << Path(0);
  std::string name = below.string();
  std::replace(name.begin(), name.end(), '/', '_');
  locks.Write("LCK.." + name, std::to_string(::getpid()) + "\n");
  EXPECT_EQ(List({Path(0), Path(1)}), (std::vector<std::string>{Path(1)}));
}

// Devices are compared by the file system and inode numbers that stat() finds behind a link, so
// whichever name is asked for first is the one listed.
TEST_F(SerialPortListTest, EachDeviceIsListedOnceWhateverItsNames) {
  const std::filesystem::path link = locks / "by-id-adapter";
  std::filesystem::create_symlink(Path(0), link);
  EXPECT_EQ(List({Path(0), link.string(), Path(0)}), (std::vector<std::string>{Path(0)}));
  EXPECT_EQ(List({link.string(), Path(0)}), (std::vector<std::string>{link.string()}));
}

TEST_F(SerialPortListTest, WildcardsMatchInNaturalOrderAndOnlyCharacterDevices) {
  std::vector<std::string> asked;
  const auto probe = [&asked](const std::string& path) {
    asked.push_back(path);
    return true;
  };
  for (const char* name : {"ttyX10", "ttyX2", "ttyX1"}) {
    std::filesystem::create_symlink(Path(0), locks / name);
  }
  // The name matches the pattern, but stat() shows no character device, so the path is dropped
  // before the probe.
  locks.Write("ttyX3", "a regular file is no port");
  const std::string pattern = (locks / "ttyX*").string();
  // The three links lead to one device: the first in natural order stands for it.
  EXPECT_EQ(ListSerialPorts({pattern}, probe),
            (std::vector<std::string>{(locks / "ttyX1").string()}));
  // Repeated devices are dropped before the probe as well, so it is asked once and not three
  // times.
  EXPECT_EQ(asked, (std::vector<std::string>{(locks / "ttyX1").string()}));
}

TEST_F(SerialPortListTest, NoMatchGivesAnEmptyList) {
  EXPECT_TRUE(List({(locks / "ttyNone*").string()}).empty());
}

// The order matters too: a by-id link comes last, so it is left out when its device was already
// met as ttyUSB or ttyACM.
TEST(SerialPortPatterns, CandidatesAreTheSerialDeviceFamilies) {
  EXPECT_EQ(DefaultSerialPortPatterns(),
            (std::vector<std::string>{"/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*",
                                      "/dev/serial/by-id/*"}));
}

}  // namespace
}  // namespace kovir
