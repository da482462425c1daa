#include "platform/qt/qt_serial_port.h"
#include "platform/file_error.h"
#include "testing/event_wait.h"

#include <fcntl.h>
#include <sys/file.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovir {
namespace {

// The adapter's end of the line: a pseudo-terminal master, so no real device is ever opened.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      devicePath_ = name;
      struct termios raw {};
      tcgetattr(master_, &raw);
      cfmakeraw(&raw);
      tcsetattr(master_, TCSANOW, &raw);
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    CloseMaster();
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  const std::string& DevicePath() const { return devicePath_; }
  void Send(const std::string& text) {
    ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  std::string Receive(std::size_t expected) {
    std::string got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < expected && timer.elapsed() < 15000) {
      char buffer[256];
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count > 0) got.append(buffer, static_cast<std::size_t>(count));
      QCoreApplication::processEvents();
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string devicePath_;
};

bool WaitFor(const std::function<bool()>& condition) {
  return testing::ProcessEventsUntil(condition);
}

TEST(QtSerialPort, OpensAtTheKLineRateAndCarriesBytesBothWays) {
  PseudoTerminal adapter;
  ASSERT_FALSE(adapter.DevicePath().empty());
  QtSerialPort port;
  ASSERT_TRUE(port.Open(adapter.DevicePath(), 10400)) << port.LastError();

  const std::vector<std::uint8_t> request{0xC1, 0x33, 0xF1, 0x81, 0x66};
  ASSERT_TRUE(port.Write(request));
  EXPECT_EQ(adapter.Receive(request.size()), std::string(request.begin(), request.end()));

  std::size_t notified = 0;
  port.SetDataReadyHandler([&](std::size_t waiting) { notified = waiting; });
  adapter.Send("41 00\r>");
  ASSERT_TRUE(WaitFor([&] { return port.BytesAvailable() >= 7; }));
  EXPECT_GT(notified, 0u);
  std::vector<std::uint8_t> answer(16);
  answer.resize(port.Read(answer));
  EXPECT_EQ(std::string(answer.begin(), answer.end()), "41 00\r>");
}

TEST(QtSerialPort, RefusedModemLinesAreAWarningNotAFailure) {
  PseudoTerminal adapter;
  QtSerialPort port;
  ASSERT_TRUE(port.Open(adapter.DevicePath(), 38400));
  port.SetDtr(true);  // a pseudo-terminal may refuse it
  port.SetBreak(true);
  port.SetBreak(false);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(port.Write(std::vector<std::uint8_t>{'A', 'T', 'Z', '\r'}));
  EXPECT_EQ(adapter.Receive(4), "ATZ\r");
}

// Two programs on one line would write into each other's session: the second is refused with
// "Устройство занято", whoever holds the port (a program of this suite, through Qt's lock file,
// or one holding it with flock()), and the port opens again once it is let go.
TEST(QtSerialPort, PortHeldByAnotherIsBusy) {
  PseudoTerminal adapter;
  ASSERT_FALSE(adapter.DevicePath().empty());
  {
    QtSerialPort first;
    ASSERT_TRUE(first.Open(adapter.DevicePath(), 10400)) << first.LastError();
    QtSerialPort second;
    EXPECT_FALSE(second.Open(adapter.DevicePath(), 10400));
    EXPECT_EQ(second.LastError(), DeviceBusyText);
    EXPECT_EQ(PortErrorMessage(second.LastError(), adapter.DevicePath()),
              "Устройство занято\n" + adapter.DevicePath());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(first.IsOpen()) << "the refused open leaves the session's port alone";
  }
  {
    const int held = ::open(adapter.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    QtSerialPort port;
    EXPECT_FALSE(port.Open(adapter.DevicePath(), 10400));
    EXPECT_EQ(port.LastError(), DeviceBusyText);
    ::close(held);
  }
  QtSerialPort port;
  EXPECT_TRUE(port.Open(adapter.DevicePath(), 10400)) << port.LastError();
}

TEST(QtSerialPort, MissingDeviceFailsWithAMessage) {
  QtSerialPort port;
  EXPECT_FALSE(port.Open("/dev/kovir-no-such-port", 38400));
  EXPECT_EQ(port.LastError(), PortNotFoundText);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.Write(std::vector<std::uint8_t>{1}));
  EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST(QtSerialPort, VanishedAdapterClosesThePortAndReportsOnce) {
  auto adapter = std::make_unique<PseudoTerminal>();
  QtSerialPort port;
  ASSERT_TRUE(port.Open(adapter->DevicePath(), 38400));
  int reports = 0;
  std::string reason;
  port.SetErrorHandler([&](const std::string& message) {
    ++reports;
    reason = message;
  });
  adapter.reset();  // both ends gone: reads on the port now fail
  WaitFor([&] { return !port.IsOpen(); });
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 100) QCoreApplication::processEvents();
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(port.IsOpen());
  // Told as what happened, never as a leftover "Resource temporarily unavailable".
  EXPECT_EQ(reason, AdapterDisconnectedText);
}

// The other end hangs up while the port's own end stays: the adapter's reads give end-of-file.
TEST(QtSerialPort, HungUpLineIsReportedAsTheAdapterDisconnected) {
  PseudoTerminal adapter;
  QtSerialPort port;
  ASSERT_TRUE(port.Open(adapter.DevicePath(), 38400));
  std::vector<std::string> reasons;
  port.SetErrorHandler([&](const std::string& message) { reasons.push_back(message); });
  adapter.CloseMaster();
  ASSERT_TRUE(WaitFor([&] { return !port.IsOpen(); }));
  EXPECT_EQ(reasons, std::vector<std::string>{AdapterDisconnectedText});
}

}  // namespace
}  // namespace kovir
