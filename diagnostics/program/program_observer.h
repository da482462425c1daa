#pragma once

#include <string>
#include <string_view>

#include "diagnostics/engine/session_observer.h"
#include "diagnostics/program/screen.h"
#include "diagnostics/views/tolerance_analysis.h"

namespace kovir {

// What the program tells its window. The session's own news (link status, start/stop button,
// errors, user messages) come as the engine gives them; the rest is the program's.
class ProgramObserver : public SessionObserver {
 public:
  // The presentation timer is the program's own; a window has nothing to do for it.
  void SetPresentationTimer(bool) override {}

  // What the screen shows changed (DiagnosticProgram::Shown()): the window sets its panels from
  // it.
  virtual void ShowScreen(const Screen& screen) = 0;
  // The engine's detected type reaches the window as ShowSelectedEcu.
  void ShowDetectedEcu() override {}
  // The selected ECU changed (chosen, detected or read at the start): the window sets up the
  // mode keys, the parameter choice, the list (DiagnosticProgram::Choice().List()), the analysis grid and
  // the views' lists from the selection.
  virtual void ShowSelectedEcu() = 0;
  // "ПРОСМОТР ПАРАМЕТРОВ" began: the ticks (the selection's) and the list are shown afresh.
  virtual void ShowParameterChoice() = 0;
  // The decoder display changed (trouble codes, identification, actuator value, configuration).
  virtual void ShowDecoderDisplay() = 0;
  // A configuration value read from the ECU: the value box shows it.
  virtual void ShowConfigurationValue(const std::string& text) = 0;
  // The status of a configuration write was set: the window's ten-second refresh clears it.
  virtual void RefreshValueStatus() = 0;
  // The rows of the parameter list (DiagnosticProgram::Choice().List()) have new values.
  virtual void ShowList() = 0;
  // The recording started, stopped or ended (a lost link ends it too); with `sampleTaken`, a
  // sample was recorded.
  virtual void ShowRecording(bool sampleTaken) = 0;
  // A tick of the tolerance analysis: its grid (DiagnosticProgram::Analysis().View()), the report
  // key and the status line.
  virtual void ShowAnalysis(const AnalysisSampleOutcome& outcome) = 0;
  // A refusal of the session's port (not found, busy, the adapter lost), told as ShowError is,
  // until ClosePortRefusals.
  virtual void ShowPortRefusal(const std::string& message) { ShowError(message); }
  // "Выбор адаптера" has put a port in force, or the ECU has answered a session started on a
  // port: every port refusal still on show tells of the set-up before it, and goes, so that none
  // stays on the screen over a port put right.
  virtual void ClosePortRefusals() {}
  // The status bar's once-a-second news: the port and the adapter's caption (none when empty).
  virtual void ShowPortAndAdapter(std::string_view portName, std::string_view adapterCaption) = 0;
};

}  // namespace kovir
