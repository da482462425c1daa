#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/session_observer.h"

namespace kovir::testing {

// An observer for runs of the session engine that look at the engine, the port and the clock,
// not at what the window would show.
class NullSessionObserver final : public SessionObserver {
 public:
  void ShowLinkStatus(std::string_view) override {}
  void ShowSessionRunning(bool) override {}
  void SetSessionActionEnabled(bool) override {}
  void SetPresentationTimer(bool) override {}
  void ShowError(const std::string&) override {}
  void ShowDetectedEcu() override {}
  void ShowUserMessage(const std::string&) override {}
};

}  // namespace kovir::testing
