#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/refusals.h"

namespace kovir {

// What the session engine tells the main window. The window only shows it; the engine never
// touches a widget.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  // The link-status panel of the status bar ("Связь с ЭБУ установлена", "Остановка связи", "").
  virtual void ShowLinkStatus(std::string_view text) = 0;
  // The start/stop button: the stop picture and "Остановить тестирование" while a session
  // runs, else the start picture and "Начать тестирование".
  virtual void ShowSessionRunning(bool running) = 0;
  // The start/stop button is refused while the port is still closing; the menu item and its key
  // stay enabled, and a start through them is taken once the port has closed.
  virtual void SetSessionActionEnabled(bool enabled) = 0;
  // The session ended without the user's stop (the watchdog, the adapter lost, the ECU's own
  // end of the communication): nothing comes from the ECU any more, so nothing in the status bar
  // may look live (the link status has been cleared through ShowLinkStatus already).
  virtual void ShowLinkDown() {}
  // A session starts: the parameter rows hold no value read in it, so every view drops what an
  // earlier session showed and shows its placeholders until an answer writes a row.
  virtual void ShowValuesCleared() {}
  // The ECU refused a command twice, or kept asking to wait for it (RefusalWatch): told in a
  // message box. An identification is told in its own line (ShowIdentificationRefused).
  virtual void ShowRefusal(RequestPurpose purpose, const std::string& text) {
    if (purpose == RequestPurpose::Command) ShowError(text);
  }
  // The ECU does not give one identification (refused twice, or asked to wait too long): the
  // text goes into that identification's line (none: the type's lines do not name it).
  virtual void ShowIdentificationRefused(std::optional<std::size_t> /*line*/,
                                         const std::string& /*text*/) {}
  // The 250 ms presentation timer of the window.
  virtual void SetPresentationTimer(bool enabled) = 0;
  // A failure the user must see, in a message box.
  virtual void ShowError(const std::string& message) = 0;
  // The engine controller was detected and the selection now holds its type, its mode set-up
  // and (unless its files failed to load) its data files: the window sets up its mode buttons
  // and fills its parameter lists for it.
  virtual void ShowDetectedEcu() = 0;
  // A message a decoder left for the user (a reset carried out). The window shows it in a modal
  // box from its own event loop, never from inside this call, and reports the box closed with
  // SessionEngine::UserMessageClosed(); until then the engine sends nothing and handles no input.
  // One of an answer read after "Стоп" holds nothing back: the port closes at its time.
  virtual void ShowUserMessage(const std::string& text) = 0;
};

}  // namespace kovir
