#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/engine/session_observer.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timers.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kovir::diagnostics {

// Where the main window finds its files and how it reports to the user. The program uses the
// defaults; tests give a folder of their own and collect the messages instead of showing boxes.
struct TForm1Options {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;
  std::function<void(const std::string&)> showMessage;
  char decimalSeparator = '.';
  WallClock wallClock;  // the log's clock; the system's when empty
};
TForm1Options DefaultTForm1Options();

// The main window of the diagnostic program.
class TForm1 : public QMainWindow, private SessionObserver {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = DefaultTForm1Options(), QWidget* parent = nullptr);
  ~TForm1() override;

  const SelectedEcu& Selection() const { return selected_; }
  const StartupSettings& Settings() const { return settings_; }
  SessionEngine& Engine() { return *engine_; }
  const ExchangeLog& Log() const { return *log_; }
  const Timer& Timer4() const { return *timer4_; }
  const DecoderDisplay& Display() const { return display_; }

  // Handlers, named as the controls and events they serve.
  void ToolButton1Click();
  void TreeView1Click();
  void SelectEBUClick();
  void ToolButton3Click();
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildWindow();
  void FillTree();
  void ApplyModeProfile();
  std::int32_t SelectedNodeType() const;
  void ShowButtonPicture(const char* file, const char* hint);

  // SessionObserver
  void ShowLinkStatus(std::string_view text) override;
  void ShowSessionRunning(bool running) override;
  void SetSessionActionEnabled(bool enabled) override;
  void SetPresentationTimer(bool enabled) override;
  void ShowError(const std::string& message) override;

  TForm1Options options_;
  SettingsStore store_;
  StartupSettings settings_;
  SelectedEcu selected_;
  DecoderDisplay display_;
  bool closed_ = false;
  SteadyClock clock_;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<ExchangeLog> log_;
  std::unique_ptr<SessionEngine> engine_;
  std::unique_ptr<Timer> timer4_;  // the 250 ms presentation cycle

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel_UpMenu = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QWidget* Panel_MainMenu = nullptr;
  QPushButton* Key_ReadErrors = nullptr;
  QPushButton* Key_ReadParametrs = nullptr;
  QPushButton* Key_ReadIdentificator = nullptr;
  QPushButton* Key_DopMode = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* Panel2 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* SelectEBU = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* Panel8 = nullptr;
  QAction* SelectAdapter = nullptr;
  QAction* N3 = nullptr;
  QAction* N13 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QLabel* StatusPanel2 = nullptr;
  QLabel* StatusPanel3 = nullptr;
};

}  // namespace kovir::diagnostics
