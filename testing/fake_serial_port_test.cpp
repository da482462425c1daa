/*
 * Checks the scripted port on a manual clock: when replies and echoes arrive, what the data
 * handler is told, what is recorded, and what a closed or failed port refuses. No test waits in
 * real time; scripted replies come only when the clock is advanced.
 */
#include "testing/fake_serial_port.h"

#include <gtest/gtest.h>

#include "testing/manual_clock.h"

namespace kovir::testing {
namespace {

class FakeSerialPortTest : public ::testing::Test {
 protected:
  // Empties the port, so a later call returns only what has arrived since.
  std::vector<std::uint8_t> ReadAll() {
    std::vector<std::uint8_t> bytes(port.BytesAvailable());
    bytes.resize(port.Read(bytes));
    return bytes;
  }

  ManualClock clock;
  // One object serves as both clock and timers, so advancing it also delivers the replies that
  // fall due. It is declared first because the port keeps references to it.
  FakeSerialPort port{clock, clock};
};

TEST_F(FakeSerialPortTest, ScriptedReplyArrivesInChunksAfterItsDelay) {
  std::vector<std::size_t> notified;
  port.SetDataReadyHandler([&](std::size_t waiting) { notified.push_back(waiting); });
  port.AnswerText("ATZ\r", {"ELM327 v1.5", "\r\r>"}, 300, 20);
  ASSERT_TRUE(port.Open("/dev/ttyUSB0", 38400));
  port.Write(Bytes("ATZ\r"));
  clock.AdvanceMs(299);
  EXPECT_TRUE(notified.empty());
  clock.AdvanceMs(1);
  // The first chunk has 11 characters and the second 3. Nothing is read in between, so the second
  // notice reports 14 waiting.
  EXPECT_EQ(notified, (std::vector<std::size_t>{11}));
  clock.AdvanceMs(20);
  EXPECT_EQ(notified, (std::vector<std::size_t>{11, 14}));
  EXPECT_EQ(ReadAll(), Bytes("ELM327 v1.5\r\r>"));
  EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST_F(FakeSerialPortTest, EchoReturnsEveryWriteBeforeTheAnswer) {
  port.SetEcho(true);
  port.Answer({0x81, 0x10, 0xF1, 0x81, 0x03}, {{0x83, 0xF1, 0x10, 0xC1, 0x8F, 0xEF, 0xC3}}, 40);
  port.Open("/dev/ttyUSB0", 10400);
  port.Write(std::vector<std::uint8_t>{0x81, 0x10, 0xF1, 0x81, 0x03});
  // The echo is there without advancing the clock, while the 7-byte answer needs the full 40 ms.
  EXPECT_EQ(ReadAll(), (std::vector<std::uint8_t>{0x81, 0x10, 0xF1, 0x81, 0x03}));
  clock.AdvanceMs(40);
  EXPECT_EQ(ReadAll().size(), 7u);
}

TEST_F(FakeSerialPortTest, DeviceDuringWriteDeliversBeforeTheWriteReturns) {
  port.SetEcho(true);
  std::vector<std::size_t> notified;
  port.SetDataReadyHandler([&](std::size_t waiting) { notified.push_back(waiting); });
  port.DuringWrite([&](std::span<const std::uint8_t> written) {
    // Only the one-byte write is answered, so the later "AT" brings back nothing but its echo.
    if (written.size() == 1) port.ReceiveText("OK\r");
  });
  port.Open("/dev/ttyUSB0", 38400);
  port.Write(Bytes("Z"));
  EXPECT_EQ(notified, (std::vector<std::size_t>{1, 4})) << "the echo, then the answer";
  EXPECT_EQ(ReadAll(), Bytes("ZOK\r"));
  port.Write(Bytes("AT"));
  EXPECT_EQ(ReadAll(), Bytes("AT"));
}

TEST_F(FakeSerialPortTest, OnceRuleAnswersOnlyTheFirstMatch) {
  port.AnswerText("0100\r", {"41 00 BE 3E B8 11\r>"}, 0, 0, true);
  port.Open("/dev/ttyUSB0", 38400);
  port.Write(Bytes("0100\r"));
  // A reply without delay is still deferred, so the clock has to move before it can be read.
  clock.AdvanceMs(1);
  EXPECT_FALSE(ReadAll().empty());
  port.Write(Bytes("0100\r"));
  clock.AdvanceMs(1);
  EXPECT_TRUE(ReadAll().empty());
}

TEST_F(FakeSerialPortTest, ReplyScheduledBeforeACloseNeverArrivesAfterIt) {
  port.AnswerText("ATZ\r", {">"}, 100);
  port.Open("/dev/ttyUSB0", 38400);
  port.Write(Bytes("ATZ\r"));
  port.Close();
  // The port is open again when the reply falls due at 100 ms, so checking for an open port would
  // not stop it. The generation does: it was 1 at the write and is 3 after the close and the
  // reopening.
  port.Open("/dev/ttyUSB0", 38400);
  clock.AdvanceMs(200);
  EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST_F(FakeSerialPortTest, RecordsLineChangesWithTheirTimes) {
  port.Open("/dev/ttyUSB0", 10400);
  clock.AdvanceMs(300);
  port.SetBreak(true);
  clock.Block(std::chrono::microseconds(25000));
  port.SetBreak(false);
  port.RefuseModemLines(true);
  EXPECT_FALSE(port.SetDtr(true));
  EXPECT_FALSE(port.LastError().empty());
  ASSERT_EQ(port.Events().size(), 4u);
  EXPECT_EQ(port.Events()[0].kind, FakeSerialPort::EventKind::Open);
  EXPECT_EQ(port.Events()[0].baudRate, 10400u);
  EXPECT_EQ(port.Events()[1].kind, FakeSerialPort::EventKind::BreakOn);
  EXPECT_EQ(port.Events()[1].tickMs, 300u);
  // The 25000 microseconds blocked appear as 25000 counts, so the manual clock's performance
  // counter runs in microseconds.
  EXPECT_EQ(port.Events()[2].counter - port.Events()[1].counter, 25000);
  // The refused DTR change is the fourth event, since it is recorded before it fails.
  EXPECT_EQ(port.Events()[3].kind, FakeSerialPort::EventKind::DtrOn);
}

TEST_F(FakeSerialPortTest, ClosedOrFailedPortRefusesEverything) {
  EXPECT_FALSE(port.Write(Bytes("x")));
  port.FailOpen("No such file or directory");
  EXPECT_FALSE(port.Open("/dev/ttyUSB9", 38400));
  EXPECT_EQ(port.LastError(), "No such file or directory");
  EXPECT_FALSE(port.IsOpen());
  // Bytes sent to a port that is not open are dropped, not kept for a later open.
  port.ReceiveText("lost");
  EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST_F(FakeSerialPortTest, DisconnectClosesThePortAndReportsOnce) {
  std::vector<std::string> errors;
  port.SetErrorHandler([&](const std::string& message) { errors.push_back(message); });
  port.Open("/dev/ttyUSB0", 38400);
  port.Disconnect("device removed");
  // The port is already closed here, so the handler is not called again.
  port.Disconnect("device removed");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(errors, (std::vector<std::string>{"device removed"}));
}

}  // namespace
}  // namespace kovir::testing
