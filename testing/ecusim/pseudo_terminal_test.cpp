/*
 * Tests the terminal pair within one process, then starts the ecusim program and talks to it over
 * the terminal it names. EcusimProcess spawns the program with its standard output on a pipe;
 * FirstLine reads the terminal path from there, and Finish collects the exit code. An exchange has
 * to go in the order FirstLine, open the port, write and read, Finish, as the path is known only
 * once the program has printed it. The ecusim binary must stand in the same directory as the test
 * binary.
 */
#include "testing/ecusim/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kovir::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Bytes a cooked terminal would change or act on: end of text, line ends, flow control,
// delete, and bytes with the top bit set.
const Bytes ControlLikeBytes = {0x81, 0x10, 0xF1, 0x03, 0x0A, 0x0D, 0x11, 0x13,
                                0x04, 0x1A, 0x7F, 0xFF, 0x00, 0x1C};

TEST(PseudoTerminal, BytesWrittenOnTheSlaveArriveUnchangedAtTheMaster) {
  std::string error;
  std::optional<PseudoTerminal> terminal = PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  EXPECT_TRUE(terminal->SlavePath().starts_with("/dev/pts/")) << terminal->SlavePath();
  FileDescriptor port = OpenTerminal(terminal->SlavePath(), error);
  ASSERT_TRUE(port.IsOpen()) << error;

  ASSERT_TRUE(WriteWithTimeout(port.Get(), ControlLikeBytes, 2s));
  EXPECT_EQ(ReadExactly(terminal->MasterFd(), ControlLikeBytes.size(), 2s), ControlLikeBytes);

  // The other direction is tested too, since a terminal has separate settings for processing input
  // and output.
  ASSERT_TRUE(terminal->WriteMaster(ControlLikeBytes, 2s));
  EXPECT_EQ(ReadExactly(port.Get(), ControlLikeBytes.size(), 2s), ControlLikeBytes);
}

TEST(PseudoTerminal, MasterReadWithNothingWrittenGivesNothing) {
  std::string error;
  std::optional<PseudoTerminal> terminal = PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  Bytes buffer(16);
  // With 0 ms the poll returns at once, so a line without bytes gives 0 without a wait.
  EXPECT_EQ(terminal->ReadMaster(buffer, 0ms), 0u);
}

TEST(PseudoTerminal, PortClosedAndReopenedByTheProgramStillReachesTheMaster) {
  std::string error;
  std::optional<PseudoTerminal> terminal = PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal) << error;
  OpenTerminal(terminal->SlavePath(), error).Reset();  // opened and closed again at once
  // The pair's own slave descriptor is still open here, so closing the first port was no hang-up
  // for the master.
  FileDescriptor port = OpenTerminal(terminal->SlavePath(), error);
  ASSERT_TRUE(port.IsOpen()) << error;
  ASSERT_TRUE(WriteWithTimeout(port.Get(), Bytes{0x81, 0x10}, 2s));
  EXPECT_EQ(ReadExactly(terminal->MasterFd(), 2, 2s), (Bytes{0x81, 0x10}));
}

TEST(PseudoTerminal, MovedTerminalKeepsItsLineAndClosesItOnce) {
  std::string error;
  std::optional<PseudoTerminal> first = PseudoTerminal::Open(error);
  ASSERT_TRUE(first) << error;
  int master = first->MasterFd();
  PseudoTerminal moved = std::move(*first);
  // Destroys the moved-from object, which holds -1 for both ends; if it still closed the
  // descriptors, the write below would fail.
  first.reset();
  EXPECT_EQ(moved.MasterFd(), master);
  FileDescriptor port = OpenTerminal(moved.SlavePath(), error);
  ASSERT_TRUE(port.IsOpen()) << error;
  ASSERT_TRUE(moved.WriteMaster(Bytes{0x55}, 2s));
  EXPECT_EQ(ReadExactly(port.Get(), 1, 2s), Bytes{0x55});
}

TEST(PseudoTerminal, OpeningAMissingDeviceFailsWithAReason) {
  std::string error;
  FileDescriptor port = OpenTerminal("/dev/pts/does-not-exist", error);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_NE(error.find("/dev/pts/does-not-exist"), std::string::npos) << error;
}

// The ecusim program, built beside this test.

std::filesystem::path EcusimPath() {
  // The link names the running test binary, so the result does not depend on the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ecusim";
}

// A started ecusim with its standard output on a pipe; killed and reaped if a test gives up early.
class EcusimProcess {
 public:
  // With `quiet` its complaints on standard error are not shown.
  explicit EcusimProcess(std::vector<std::string> arguments, bool quiet = false) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the started program, apart from the copy that dup2
    // makes on its standard output. On failure pid_ stays -1 and Started gives false.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    output_.Reset(fds[0]);
    // Closed when the constructor ends, which leaves the child holding the write end. Otherwise
    // FirstLine would see no end of file when the child exits and would wait out its time.
    FileDescriptor writeEnd(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    if (quiet) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::string program = EcusimPath().string();
    // The argument array takes pointers to writable characters, which is why the arguments come by
    // value. The strings have to live until the spawn call returns.
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The call returns an error number, and after a failure the content of pid_ cannot be relied
    // on.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~EcusimProcess() {
    // Finish sets pid_ to -1, and kill with -1 would signal every process it has permission for.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  EcusimProcess(const EcusimProcess&) = delete;
  EcusimProcess& operator=(const EcusimProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // The first line of standard output, without its line end ("" when none came in time).
  std::string FirstLine() {
    std::string line;
    // One byte at a time, so nothing after the line end is taken from the pipe.
    std::uint8_t byte = 0;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline &&
           ReadWithTimeout(output_.Get(), std::span(&byte, 1), 10s) == 1) {
      if (byte == '\n') return line;
      line += static_cast<char>(byte);
    }
    // A line cut short by end of file or by the time limit counts as none.
    return "";
  }

  // Sends `signal` (none: just waits) and returns the exit code (-1: ended otherwise).
  int Finish(std::optional<int> signal) {
    if (signal) kill(pid_, *signal);
    int status = 0;
    pid_t ended = waitpid(pid_, &status, 0);
    // The process is reaped and its number may be used again, so the destructor must not signal
    // it.
    pid_ = -1;
    // Death by a signal gives -1, so a 0 after SIGTERM means the program handled the signal and
    // exited by itself.
    if (ended <= 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  pid_t pid_ = -1;
  FileDescriptor output_;
};

TEST(EcusimProgram, EchoesAndAnswersStartCommunicationOnItsTerminalUntilTerminated) {
  ASSERT_TRUE(std::filesystem::exists(EcusimPath()))
      << "build the ecusim target beside this test: " << EcusimPath();
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    Bytes request;
    Bytes heard;  // echo and answer
  };
  // In the first two cases the last byte of a frame is the sum of the others modulo 256: 81 10 F1
  // 81 add up to 0x203, hence 03, and with 7A in place of 10 to 0x26D, hence 6D. Options are given
  // both as two arguments and with an equals sign. The PLN cases expect no echo.
  const std::vector<Case> cases = {
      {"default ECU",
       {"--lifetime", "60"},
       {0x81, 0x10, 0xF1, 0x81, 0x03},
       {0x81, 0x10, 0xF1, 0x81, 0x03, 0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}},
      {"ECU 7A without echo",
       {"--address", "7A", "--no-echo", "--delay=0", "--lifetime=60"},
       {0x81, 0x7A, 0xF1, 0x81, 0x6D},
       {0x83, 0xF1, 0x7A, 0xC1, 0xEF, 0x8F, 0x2D}},
      {"PLN adapter answers the start request with its data line",
       {"--adapter=pln", "--lifetime=60"},
       {'D', 'D', ':', '0', '1', ':', '8', '1', 0xC6, 0x0D},
       {'P', 'D', ':', '0', '3', ':', 'C', '1', 'E', 'F', '8', 'F', 0x0D}},
      {"PLN adapter with its line in pieces after another line",
       {"--adapter", "pln", "--split=3", "--extra-line=OK", "--delay=0", "--lifetime=60"},
       {'D', 'D', ':', '0', '1', ':', '8', '1', 0xC6, 0x0D},
       {'O', 'K', 0x0D, 'P', 'D', ':', '0', '3', ':', 'C', '1', 'E', 'F', '8', 'F', 0x0D}},
      {"ELM327 answers its reset after the echo",
       {"--adapter=elm327", "--lifetime=60"},
       {'A', 'T', ' ', 'Z', 0x0D},
       {'A', 'T', ' ', 'Z', 0x0D, 'E', 'L', 'M', '3', '2', '7', ' ', 'v', '1', '.', '5', 0x0D, 0x0D,
        '>'}},
  };
  for (const Case& c : cases) {
    EcusimProcess ecusim(c.arguments);
    ASSERT_TRUE(ecusim.Started()) << c.name;
    std::string path = ecusim.FirstLine();
    ASSERT_FALSE(path.empty()) << c.name;
    std::string error;
    FileDescriptor port = OpenTerminal(path, error);
    ASSERT_TRUE(port.IsOpen()) << c.name << ": " << error;
    ASSERT_TRUE(WriteWithTimeout(port.Get(), c.request, 2s)) << c.name;
    // ReadExactly gathers separate writes, so the case with --split=3 expects the same characters
    // as an unsplit line would give.
    EXPECT_EQ(ReadExactly(port.Get(), c.heard.size(), 5s), c.heard) << c.name;
    EXPECT_EQ(ecusim.Finish(SIGTERM), 0) << c.name;
  }
}

TEST(EcusimProgram, BadArgumentsEndWithCodeTwoAndNoTerminal) {
  ASSERT_TRUE(std::filesystem::exists(EcusimPath()))
      << "build the ecusim target beside this test: " << EcusimPath();
  // Among them are 1FF, which does not fit in one byte, 17 pieces, one above MaxSplitWrites, and
  // an extra line that has the form of a PD line.
  const std::vector<std::vector<std::string>> cases = {
      {"--delay", "soon"},       {"--address", "1FF"}, {"--lifetime", "0"},
      {"--address"},             {"--frobnicate"},     {"one.script", "two.script"},
      {"/no/such/ecu.script"},   {"--adapter=can"},    {"--split=17"},
      {"--extra-line=PD:01:61"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    EcusimProcess ecusim(arguments, /*quiet=*/true);
    ASSERT_TRUE(ecusim.Started());
    // A program that exits without printing closes the pipe, so this returns at the end of file
    // and not after the time limit.
    EXPECT_EQ(ecusim.FirstLine(), "") << arguments[0];
    EXPECT_EQ(ecusim.Finish(std::nullopt), 2) << arguments[0];
  }
}

}  // namespace
}  // namespace kovir::testing
