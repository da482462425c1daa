#include "diagnostics/engine/autodetect.h"
#include "diagnostics/engine/pressed_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/pln_link.h"
#include "testing/param_record_builder.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint8_t, PayloadSize> Payload(const Bytes& leading) {
  std::array<std::uint8_t, PayloadSize> payload{};
  std::copy(leading.begin(), leading.end(), payload.begin());
  return payload;
}

TEST(DetectedEngineType, ByTypeAnswerAndMeasures) {
  struct Case {
    const char* name;
    std::int32_t selected;
    Bytes answer;
    AnswerMeasures measures;
    std::uint8_t address;
    std::optional<std::int32_t> detected;
  };
  const Bytes block = {0x61, 0x01};
  const Bytes can = {0x62, 0x00, 0x01};
  const std::vector<Case> cases = {
      {"KLineJanuary51", 117, block, {34, 0}, 0x10, 100},
      {"KLineJanuary51Euro2", 117, block, {36, 0}, 0x10, 101},
      {"KLineJanuary72At10", 117, block, {38, 0}, 0x10, 102},
      {"KLineMp70At11", 117, block, {38, 0}, 0x11, 103},
      {"KLineMp70Euro3", 117, block, {92, 0}, 0x10, 104},
      {"KLineM797Euro2", 117, block, {66, 0}, 0x11, 105},
      {"KLineM797Euro3Length74", 117, block, {74, 0}, 0x10, 106},
      {"KLineM797Euro3Length79", 117, block, {79, 0}, 0x10, 106},
      {"KLineMe1797", 117, block, {60, 0}, 0x10, 107},
      {"KLineUnknownLength", 117, block, {50, 0}, 0x11, 102},
      {"KLineOtherBlock", 117, {0x61, 0x02}, {34, 0}, 0x10, std::nullopt},
      {"KLineStartAnswer", 117, {0xC1, 0xEF, 0x8F}, {7, 0}, 0x10, std::nullopt},
      {"KLineNegativeAnswer", 117, {0x7F, 0x21, 0x12}, {7, 0}, 0x10, std::nullopt},
      {"AnyJanuary72Whatever11", 118, block, {38, 0}, 0x11, 102},
      {"AnyLength92IsOnlyKLine", 118, block, {92, 0}, 0x10, 107},
      {"AnyM797Euro2", 118, block, {66, 0}, 0x10, 105},
      {"AnyUnknownLength", 118, block, {40, 0}, 0x10, 107},
      {"Can67Bytes", 119, can, {134, 67}, 0x10, 109},
      {"Can20Bytes", 119, can, {40, 20}, 0x10, 108},
      {"CanWithoutByteCount", 119, {0x62, 0xF1, 0x01}, {36, 0}, 0x10, 108},
      {"CanOtherIdentifier", 119, {0x62, 0x00, 0x02}, {40, 67}, 0x10, std::nullopt},
      {"CanKLineBlock", 119, block, {34, 0}, 0x10, std::nullopt},
      {"NotADetectionType", 100, block, {34, 0}, 0x10, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectedEngineType(c.selected, Payload(c.answer), c.measures, c.address), c.detected)
        << c.name;
  }
}

TEST(AlternateDetectionAddress, TriesFourToSixGoToTheSecondAddress) {
  Session session;
  session.EcuAddress = 0x10;
  std::vector<int> addresses;
  for (int attempt = 1; attempt <= 14; ++attempt) {
    AlternateDetectionAddress(session);
    addresses.push_back(session.EcuAddress);
  }
  EXPECT_EQ(addresses, (std::vector<int>{0x10, 0x10, 0x10, 0x11, 0x11, 0x11, 0x10,  //
                                         0x10, 0x10, 0x10, 0x11, 0x11, 0x11, 0x10}));
}

// Detection sessions on the K-line adapter, on the fake port and the manual clock.
class AutodetectSessionTest : public testing::EngineTest {
 protected:
  AutodetectSessionTest() {
    SelectType(117);
    // What an earlier type left in the table: the detection session has no files of its own.
    selected.params[0].request = "2101";
    std::string rec;
    for (int row = 0; row < 88; ++row) {
      rec += kovir::testing::ParamRecordBytes(
          {.name = "P" + std::to_string(row), .displayKind = 0, .code = "", .unit = "", .max = 0,
           .min = 0, .request = row == 0 ? "2101" : "2102"});
    }
    home.Write("DATA_ECU/100.rec", rec);
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    Engine().SetProgramFolder(home.Path());
  }

  void SelectType(std::int32_t type) {
    selected.ecuType = type;
    selected.profile = ConfigureEcuModes(type);
    selected.paramCount = selected.profile.paramCount;
  }

  // A K-line answer frame from `source` carrying `dataLength` bytes that begin with `leading`.
  static Bytes Answer(const Bytes& leading, std::size_t dataLength, std::uint8_t source = 0x10,
                      bool lengthByte = false) {
    Bytes data(dataLength, 0x5A);
    std::copy(leading.begin(), leading.end(), data.begin());
    return BuildKLineFrame(data, 0xF1, source, lengthByte);
  }

  static Bytes StartFrame(std::uint8_t address) {
    return BuildKLineFrame(Bytes{0x81}, address, 0xF1, false);
  }

  // The session has answered the start: "21 01" is on the wire.
  void StartAndAnswerTheStart(std::uint8_t source = 0x10) {
    StartSession();
    Receive(BuildKLineFrame(Bytes{0xC1, 0xEF, 0x8F}, 0xF1, source, false));
    clock.AdvanceMs(200);
  }

};

// The restart after a detection comes due while a PLN step waits, and the step's own write
// brings in more bytes than one receive event takes (an adapter that hears itself, after a
// flood): the restart still waits until the step has returned, so the link the step runs in is
// not replaced under it.
TEST_F(AutodetectSessionTest, RestartDueDuringAPlnStepWaitsForTheStep) {
  settings.adapterType = AdapterKind::Pln;
  port.SetEcho(true);
  Engine().StartOrStop();
  clock.AdvanceMs(400);
  port.ReceiveText("PS\r");  // the channel is ready: the start request goes out
  clock.AdvanceMs(300);
  port.ReceiveText("PD:03:C1EF8F\r");  // the start's answer: block 01 is asked for
  clock.AdvanceMs(300);
  port.ReceiveText("PD:22:6101\r");  // block 01 announced with 34 bytes: the January 5.1
  clock.AdvanceMs(900);
  port.ReceiveText("OK\r");  // answered with the empty command 200 ms later, after the restart
  clock.AdvanceMs(50);
  port.Receive(Bytes(SessionEngine::ReadBufferSize + 32, 'A'));
  clock.AdvanceMs(800);  // the restart waits for the steps under way
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(Opens(), 2u);
  const auto& events = port.Events();
  const auto close = std::find_if(events.begin(), events.end(), [](const auto& event) {
    return event.kind == kovir::testing::FakeSerialPort::EventKind::Close;
  });
  ASSERT_NE(close, events.end());
  ASSERT_NE(close, events.begin());
  EXPECT_EQ(std::prev(close)->bytes, AdapterCommand("", true)) << "the step wrote before the restart";
  EXPECT_TRUE(observer.errors.empty());
}

TEST_F(AutodetectSessionTest, StartAnswerAsksForBlock01) {
  StartAndAnswerTheStart();
  EXPECT_EQ(Writes().back(), (Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}));
  EXPECT_EQ(State().AutodetectState, 1);
  EXPECT_EQ(selected.ecuType, 117);
}

// Format byte 0x9E: 30 data bytes, so L = 34, the January 5.1.
TEST_F(AutodetectSessionTest, Block01Of30BytesDetects100AndOneSecondLaterASessionOf100Starts) {
  StartAndAnswerTheStart();
  const auto writes = Writes().size();
  const Bytes block = Answer({0x61, 0x01}, 30);
  ASSERT_EQ(block[0], 0x9E);
  Receive(block);
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(State().AutodetectState, 2);
  EXPECT_EQ(selected.profile.autodetectMode, 0);
  EXPECT_EQ(dispatchedTypes, (std::vector<std::int32_t>{117})) << "only the start answer";
  EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");

  clock.AdvanceMs(999);
  EXPECT_EQ(Writes().size(), writes) << "nothing decoded, nothing sent, no time-out repeats";
  EXPECT_EQ(observer.detectedEcuShown, 0);
  EXPECT_EQ(selected.paramCount, 0);
  EXPECT_EQ(Opens(), 1u);

  clock.AdvanceMs(1);
  EXPECT_EQ(observer.detectedEcuShown, 1);
  EXPECT_EQ(selected.paramCount, 88);
  EXPECT_EQ(selected.params[87].name, "P87");
  EXPECT_TRUE(selected.params[87].selected);
  EXPECT_EQ(selected.dtcTexts, (DtcTextTable{"0100 A"}));
  EXPECT_EQ(selected.profile.ecuCaption, ConfigureEcuModes(100).ecuCaption);
  using Kind = kovir::testing::FakeSerialPort::EventKind;
  std::vector<Kind> openings;
  for (const auto& event : port.Events()) {
    if (event.kind == Kind::Open || event.kind == Kind::Close) openings.push_back(event.kind);
  }
  EXPECT_EQ(openings, (std::vector<Kind>{Kind::Open, Kind::Close, Kind::Open}))
      << "closed and opened again";
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(observer.errors.empty());
  EXPECT_EQ(State().NewData, 0);

  clock.AdvanceMs(350);
  EXPECT_EQ(Writes().back(), StartFrame(0x10)) << "the new session's start";
  EXPECT_EQ(State().LinkActive, 1);
  Receive(BuildKLineFrame(Bytes{0xC1, 0xEF, 0x8F}, 0xF1, 0x10, false));
  clock.AdvanceMs(200);
  Receive(block);
  EXPECT_EQ(dispatchedTypes, (std::vector<std::int32_t>{117, 100, 100}))
      << "the next block reaches type 100's decoder";
  EXPECT_EQ(selected.ecuType, 100);
  const auto lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83"), 1);
}

TEST_F(AutodetectSessionTest, SilentEcuIsAskedAtTheSecondAddressOnTriesFourToSix) {
  StartSession();
  std::vector<Bytes> starts = {Writes().back()};
  for (int repeat = 1; repeat <= 7; ++repeat) {
    clock.AdvanceMs(2000);
    starts.push_back(Writes().back());
  }
  const Bytes at10 = StartFrame(0x10);
  const Bytes at11 = StartFrame(0x11);
  ASSERT_EQ(at11, (Bytes{0x81, 0x11, 0xF1, 0x81, 0x04}));
  EXPECT_EQ(starts, (std::vector<Bytes>{at10, at10, at10, at10, at11, at11, at11, at10}));
}

TEST_F(AutodetectSessionTest, AnswerAtTheSecondAddressWithLength38Detects103) {
  struct Case {
    const char* name;
    int silentRepeats;
    std::uint8_t address;
    std::int32_t detected;
  };
  for (const Case& c : {Case{"At10", 0, 0x10, 102}, Case{"At11", 4, 0x11, 103}}) {
    engine.reset();
    port.ClearEvents();
    SelectType(117);
    Engine().SetProgramFolder(home.Path());
    StartSession();
    for (int repeat = 0; repeat < c.silentRepeats; ++repeat) clock.AdvanceMs(2000);
    EXPECT_EQ(State().EcuAddress, c.address) << c.name;
    Receive(BuildKLineFrame(Bytes{0xC1, 0xEF, 0x8F}, 0xF1, c.address, false));
    clock.AdvanceMs(200);
    EXPECT_EQ(State().AutodetectCounter, 0) << c.name << ": the start answer resets the count";
    Receive(Answer({0x61, 0x01}, 34, c.address));  // L = 38
    EXPECT_EQ(selected.ecuType, c.detected) << c.name;
    Engine().StartOrStop();  // stop: the detection ends there
    clock.AdvanceMs(4000);
  }
}

// A separate length byte gives L = data length + 3.
TEST_F(AutodetectSessionTest, LengthByteFrameMeasuresThreeMoreThanItsData) {
  SelectType(118);
  StartAndAnswerTheStart();
  Receive(Answer({0x61, 0x01}, 63, 0x10, true));  // L = 66
  EXPECT_EQ(selected.ecuType, 105);
}

TEST_F(AutodetectSessionTest, Type118WithLength92Detects107) {
  SelectType(118);
  StartAndAnswerTheStart();
  Receive(Answer({0x61, 0x01}, 89, 0x10, true));  // L = 92
  EXPECT_EQ(selected.ecuType, 107);
}

// A key pressed while the engine controller is being detected: the session is only a probe
// that a restart follows, so the command ends at the press, told, and is never written.
TEST_F(AutodetectSessionTest, CommandPressedWhileDetectingEndsAtThePressTold) {
  StartAndAnswerTheStart();
  PressedCommand pump;
  pump.code = Command::ActuatorOn;
  pump.request = ChosenRequest{{0x30, 0x09, 0x06, 0x01}, RequestPurpose::Command,
                               Command::ActuatorOn};
  pump.item = "Управление реле бензонасоса";
  pump.value = "Включить устройство";
  Engine().PostCommand(pump);
  ASSERT_EQ(observer.refusals.size(), 1u);
  EXPECT_EQ(observer.refusals[0].second, "Команда не выполнена, нет ответа от ЭБУ: Управление "
                                         "реле бензонасоса (Включить устройство)");
  Receive(Answer({0x7F, 0x21, 0x12}, 3));  // an answer that detects nothing: the probe goes on
  clock.AdvanceMs(3000);
  for (const Bytes& write : Writes()) {
    EXPECT_EQ(std::search(write.begin(), write.end(), pump.request.bytes.begin(),
                          pump.request.bytes.end()),
              write.end());
  }
  EXPECT_EQ(observer.refusals.size(), 1u) << "told once";
}

TEST_F(AutodetectSessionTest, OtherAnswersPassOnToTheScheduler) {
  StartAndAnswerTheStart();
  const auto writes = Writes().size();
  Receive(Answer({0x7F, 0x21, 0x12}, 3));
  clock.AdvanceMs(200);
  EXPECT_EQ(selected.ecuType, 117);
  EXPECT_EQ(Writes().size(), writes + 1);
  EXPECT_EQ(dispatchedTypes, (std::vector<std::int32_t>{117, 117}));
}

// The data files of the detected type cannot be loaded: the error is shown and the port stays
// closed, with nothing of another type's rows to poll.
TEST_F(AutodetectSessionTest, MissingDataFileOfTheDetectedTypeClosesThePort) {
  std::filesystem::remove(home / "DATA_ECU/100.rec");
  StartAndAnswerTheStart();
  Receive(Answer({0x61, 0x01}, 30));
  clock.AdvanceMs(1000);
  ASSERT_EQ(observer.errors.size(), 1u);
  EXPECT_NE(observer.errors[0].find("100.rec"), std::string::npos) << observer.errors[0];
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(State().LinkActive, 0);
  EXPECT_FALSE(observer.sessionRunning) << "the start picture";
  EXPECT_EQ(observer.linkStatus, "");
  EXPECT_EQ(selected.ecuType, 100);
  EXPECT_EQ(selected.paramCount, 0);
  EXPECT_EQ(observer.detectedEcuShown, 1);
  const auto writes = Writes().size();
  clock.AdvanceMs(70000);
  EXPECT_EQ(Writes().size(), writes);
  EXPECT_EQ(Opens(), 1u);
}

TEST_F(AutodetectSessionTest, StopDuringTheSecondLoadsTheTypeButStartsNoSession) {
  StartAndAnswerTheStart();
  Receive(Answer({0x61, 0x01}, 30));
  Engine().StartOrStop();
  clock.AdvanceMs(1000);
  EXPECT_EQ(selected.paramCount, 88);
  EXPECT_EQ(State().LinkActive, 0);
  clock.AdvanceMs(5000);
  EXPECT_EQ(Opens(), 1u);
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace kovir
