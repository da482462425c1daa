#pragma once

// A window stand-in for tests of the diagnostic program: it keeps what the program told it.

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"

namespace kovir {

// What the program told its window.
class ShownToTheUser final : public ProgramObserver {
 public:
  void ShowLinkStatus(std::string_view text) override { linkStatus = std::string(text); }
  void ShowSessionRunning(bool running) override { sessionRunning = running; }
  void SetSessionActionEnabled(bool) override {}
  void ShowLinkDown() override { ++linkDownShown; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  void ShowPortRefusal(const std::string& message) override {
    errors.push_back(message);
    portRefusals.push_back(message);
    portRefusalsOnShow.push_back(message);
  }
  void ClosePortRefusals() override {
    ++portRefusalsClosed;
    portRefusalsOnShow.clear();
  }
  void ShowSelectedEcu() override { ++ecuShown; }
  void ShowParameterChoice() override { ++parameterChoiceShown; }
  void ShowUserMessage(const std::string& text) override { errors.push_back(text); }
  void ShowScreen(const Screen& shown) override {
    screen = shown;
    ++screenShown;
  }
  void ShowDecoderDisplay() override { ++displayShown; }
  void ShowConfigurationValue(const std::string& text) override { configurationValue = text; }
  void RefreshValueStatus() override { valueStatusRefreshed = true; }
  void ShowList() override { ++listShown; }
  void ShowRecording(bool) override { ++recordingShown; }
  void ShowAnalysis(const AnalysisSampleOutcome&) override {}
  void ShowPortAndAdapter(std::string_view portName, std::string_view adapterCaption) override {
    portShown = std::string(portName);
    adapterShown = std::string(adapterCaption);
    ++portAndAdapterShown;
  }

  Screen screen;
  int screenShown = 0;
  std::string linkStatus;
  bool sessionRunning = false;
  int linkDownShown = 0;
  int ecuShown = 0;
  int parameterChoiceShown = 0;
  int displayShown = 0;
  std::string configurationValue;     // the value box
  bool valueStatusRefreshed = false;  // asked once, it stays asked
  int listShown = 0;
  int recordingShown = 0;
  std::string portShown;
  std::string adapterShown;
  int portAndAdapterShown = 0;
  std::vector<std::string> errors;
  std::vector<std::string> portRefusals;  // of `errors`, those told as refusals of the port
  int portRefusalsClosed = 0;
  std::vector<std::string> portRefusalsOnShow;  // of `portRefusals`, those since the last close
};

}  // namespace kovir
