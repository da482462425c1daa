#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/kline_link.h"
#include "diagnostics/engine/pln_link.h"
#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/session_engine.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir::testing {

// The answer of the type-100 ECU (address 0x10) to the K-line start request 81: positive (C1)
// with the key bytes EF 8F.
inline const std::vector<std::uint8_t> KLineStartAnswer = {0x83, 0xF1, 0x10, 0xC1,
                                                           0xEF, 0x8F, 0xC3};

// What the engine showed, in order.
class RecordingObserver final : public SessionObserver {
 public:
  void ShowLinkStatus(std::string_view text) override { linkStatus = std::string(text); }
  void ShowSessionRunning(bool running) override { sessionRunning = running; }
  void SetSessionActionEnabled(bool enabled) override { actionEnabled = enabled; }
  void SetPresentationTimer(bool enabled) override { presentationTimer = enabled; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  void ShowDetectedEcu() override { ++detectedEcuShown; }
  void ShowUserMessage(const std::string& text) override { userMessages.push_back(text); }
  void ShowLinkDown() override { ++linkDownShown; }
  void ShowValuesCleared() override { ++valuesCleared; }
  void ShowRefusal(RequestPurpose purpose, const std::string& text) override {
    refusals.emplace_back(purpose, text);
  }
  void ShowIdentificationRefused(std::optional<std::size_t> line,
                                 const std::string& text) override {
    identificationRefusals.emplace_back(line, text);
  }

  std::string linkStatus;
  bool sessionRunning = false;
  bool actionEnabled = true;
  bool presentationTimer = false;
  std::vector<std::string> errors;
  int detectedEcuShown = 0;
  std::vector<std::string> userMessages;  // boxes shown, in order
  int linkDownShown = 0;
  int valuesCleared = 0;
  std::vector<std::pair<RequestPurpose, std::string>> refusals;
  std::vector<std::pair<std::optional<std::size_t>, std::string>> identificationRefusals;
};

// A session engine on a scripted port and a manual clock, with its log in a temporary folder.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    selected.ecuType = 100;
    selected.paramCount = 88;
    selected.params[0].request = "2101";
    // The port name must name a terminal; the scripted port stands in for it.
    std::string error;
    terminal = PseudoTerminal::Open(error);
    EXPECT_TRUE(terminal) << error;
    if (terminal) settings.portName = terminal->SlavePath();
    log.SetEnabled(true);
  }

  SessionEngine& Engine() {
    if (!engine) {
      engine = std::make_unique<SessionEngine>(
          selected, settings, SessionEngine::Environment{port, clock, clock, log, observer});
      engine->SetPollPlan(plan);
      engine->SetDispatch([this](std::int32_t type, AnswerPayload payload, std::uint8_t length,
                                 std::uint8_t) {
        answers.emplace_back(payload.begin(), payload.begin() + length);
        payloadLengths.push_back(length);
        fullPayloads.emplace_back();
        std::copy(payload.begin(), payload.end(), fullPayloads.back().begin());
        dispatchedTypes.push_back(type);
        return AnswerOutcome{};
      });
    }
    return *engine;
  }
  // The plan changed: the engine polls by it from the next answer on, as when the program
  // hands it a fresh one.
  void PlanChanged() {
    if (engine) engine->SetPollPlan(plan);
  }
  Session& State() { return Engine().State(); }
  // A key pressed, as the program posts it: an actuator or configuration key makes its command
  // of what the panels show now (below; nothing when the key has no request for the chosen
  // item), any other code is posted as it is.
  void Press(std::uint8_t code) {
    if (!IsPressedCommandCode(code)) {
      Engine().PostCommand(code);
      return;
    }
    if (auto pressed = CommandOfKey(selected, code, actuatorItem, actuatorValue,
                                    configurationChoice, NumberTextSeparator)) {
      Engine().PostCommand(std::move(*pressed));
    }
  }
  // The request the link sends or repeats (`CurrentRequest`).
  const SpelledRequest& CurrentRequest() { return Engine().Requests().Outgoing(); }
  // The own state of the session's link, of the kind the test set up (KLineLink, PlnLink,
  // Elm327Link).
  template <typename LinkType>
  auto& LinkState() {
    Link* link = Engine().CurrentLink();
    if (link == nullptr) throw std::logic_error("no session has been started");
    return dynamic_cast<LinkType&>(*link).State();
  }

  // Starts a session and lets the port wait and the wake-up run.
  void StartSession() {
    Engine().StartOrStop();
    clock.AdvanceMs(350);
  }
  void Receive(const std::vector<std::uint8_t>& bytes) { port.Receive(bytes); }

  std::vector<std::vector<std::uint8_t>> Writes() const { return port.Writes(); }
  std::size_t Opens() const {
    return static_cast<std::size_t>(
        std::count_if(port.Events().begin(), port.Events().end(),
                      [](const auto& event) { return event.kind == FakeSerialPort::EventKind::Open; }));
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = Cp1251ToUtf8(TempFolder::Read(log.FileName()));
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start + 19, end - start - 19));  // without date and time
      start = end + 2;
    }
    return lines;
  }

  // The device path the engine names in its messages.
  std::string Device() const { return settings.portName; }

  std::optional<PseudoTerminal> terminal;
  TempFolder home;
  ManualClock clock;
  FakeSerialPort port{clock, clock};
  ExchangeLog log{home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; },
                  [this](const std::string& message) { logErrors.push_back(message); }};
  RecordingObserver observer;
  PollPlan plan;  // what the engine polls (handed over by Engine() and PlanChanged())
  // What the actuator and configuration panels show: the keys pressed (Press) go by it.
  std::string actuatorItem;
  std::string actuatorValue;
  ConfigurationChoice configurationChoice;
  SelectedEcu selected;
  StartupSettings settings;
  std::unique_ptr<SessionEngine> engine;
  std::vector<std::vector<std::uint8_t>> answers;
  std::vector<std::uint8_t> payloadLengths;  // the length handed on with each answer
  std::vector<std::array<std::uint8_t, PayloadSize>> fullPayloads;
  std::vector<std::int32_t> dispatchedTypes;
  std::vector<std::string> logErrors;
};

}  // namespace kovir::testing
