#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/window/parameter_list.h"
#include "diagnostics/window/parameter_recording.h"
#include "diagnostics/window/presentation_cycle.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/identification_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/timers.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace kovir::diagnostics {

class TForm_Dopuski;

// A save dialog of the main window: its name, its filter in the file dialog's form, and the
// extension added to a name typed without one (none when empty).
struct SaveDialogSettings {
  const char* name;
  const char* filter;
  const char* defaultExtension;
};

// Where the main window finds its files and how it reports to the user. The program uses the
// defaults; tests give a folder of their own and collect the messages instead of showing boxes.
struct TForm1Options {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;
  // Shows a message; by default a box that does not hold back the engine (the message at close
  // is the one modal box, since the window goes away behind it).
  std::function<void(const std::string&)> showMessage;
  // The decimal separator of the files the program reads and writes (data files, limits,
  // recordings): the user's regional settings. What the window shows and reads from its boxes
  // has the decimal comma whatever the settings.
  char decimalSeparator = '.';
  WallClock wallClock;  // the log's clock; the system's when empty
  // Shows a decoder's message for the user (a reset carried out) and returns once it is closed;
  // by default a modal box. Without it, a given showMessage stands in for it.
  std::function<void(const std::string&)> showUserMessage;
  // Asks where to save; an empty path means the user cancelled. By default a file dialog.
  std::function<std::filesystem::path(const SaveDialogSettings&)> chooseSaveFile;
  // The serial ports the adapter dialog offers, probed once when it is made; by default the
  // system's serial devices that no other program holds. Without it no port is listed.
  std::function<std::vector<std::string>()> listSerialPorts;
  // The session engine's clock and timers, which time its waits and silences; the system's when
  // not given. Not owned: they outlive the window.
  Clock* engineClock = nullptr;
  Timers* engineTimers = nullptr;
  // The presentation cycle's and the window's own timers; the event loop's when not given. Not
  // owned.
  Timers* windowTimers = nullptr;
  // Makes the serial port the sessions use; the system's serial port when not given.
  std::function<std::unique_ptr<SerialPort>()> makePort;
};
TForm1Options DefaultTForm1Options();

// The main window of the diagnostic program: one working panel at a time below the top bar,
// the status bar at the bottom. The program (DiagnosticProgram) owns the settings, the
// selection, the session and the presentation cycle; the window shows what it is told and
// forwards clicks and ticks.
class TForm1 : public QMainWindow, private ProgramObserver {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = DefaultTForm1Options(), QWidget* parent = nullptr);
  ~TForm1() override;

  DiagnosticProgram& Program() { return *program_; }
  const SelectedEcu& Selection() const { return selected_; }
  const StartupSettings& Settings() const { return settings_; }
  const ExchangeLog& Log() const { return program_->Log(); }
  const Timer& Timer4() const { return program_->Timer4(); }
  const DecoderDisplay& Display() const { return display_; }
  const ToleranceAnalysis& Analysis() const { return program_->Analysis(); }
  const AnalysisTable& AnalysisRows() const { return program_->AnalysisRows(); }

  // Handlers, named as the controls and events they serve.
  void ToolButton1Click();      // "Выбор блока"
  void TreeView1Click();
  void SelectEBUClick();
  void ToolButton3Click();      // start / stop
  void Key_ReadErrorsClick();
  void Key_Clear_ErrorsClick();
  void Key_ReadParametrsClick();
  void Key_ReadIdentificatorClick();
  void Key_DopModeClick();
  void Key_ExitClick();
  void Key_IO_OnClick();
  void Key_IO_OffClick();
  void Key_IO_ReturnClick();
  void Key_IO_SetClick();
  void Key_IO_TValueClick();
  void btn_get_valueClick();
  void btn_set_valueClick();
  void btn_soft_resetClick();
  void btn_hard_resetClick();
  void btn_learningClick();
  void CheckListBox1Click();
  void Key_SelectAllClick();
  void Key_UnSelectAllClick();
  void Key_SpisokClick();
  void N27Click();              // warning-limit colouring on or off
  void Timer4Timer();
  void Key_DopuskiClick();      // "АНАЛИЗ"
  void SpeedButton1Click();     // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  void SpeedButton3Click();     // "СОХРАНИТЬ ДАННЫЕ"
  void KeyReportClick();        // "ОТЧЕТ"
  void KeySaveAnalizClick();    // "СОХРАНИТЬ"
  const AnalysisFile& AnalysisWorkingFile() const { return program_->AnalysisWorkingFile(); }
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildMenus();
  QWidget* BuildTopBar(QWidget* parent);
  QWidget* BuildTreePanel(QWidget* parent);
  QWidget* BuildParameterPanel(QWidget* parent);
  void BuildStatusBar();
  void FillTree();
  void ApplyModeProfile();
  void FillParameterLists();
  void ShowListGrid();  // new values into the list, then shown
  void RefreshDecoderDisplay();
  void PostCommand(std::uint8_t command);
  void HideMenuPanels();  // the tree, the trouble codes, the identification and the mode menu
  std::int32_t SelectedNodeType() const;
  // The start/stop button's picture and hint; a missing picture gives a text button and, with
  // `warn`, one warning per run.
  void ShowButtonPicture(bool running, bool warn);
  void ShowListView();
  // CheckListBox1Click's work: the check marks into the selection (and into paramon.ini when
  // `store`), then the views rebuilt.
  void TakeCheckMarks(bool store);
  void BuildAnalysisTableOfType();

  // ProgramObserver
  void ShowLinkStatus(std::string_view text) override;
  void ShowLinkDown() override;
  void ShowSessionRunning(bool running) override;
  void SetSessionActionEnabled(bool enabled) override;
  void ShowError(const std::string& message) override;
  void ShowDetectedEcu() override;
  void ShowUserMessage(const std::string& text) override;
  PanelView CurrentPanelView() const override;
  ShownViews CurrentViews() const override;
  void ShowDecoderDisplay() override { RefreshDecoderDisplay(); }
  void ShowList() override;
  void ShowRecording(bool sampleTaken) override;
  void ShowAnalysis(const AnalysisSampleOutcome& outcome) override;
  void StopAnalysisWriting() override;

  TForm1Options options_;
  bool limitsOn_ = false;
  bool pictureWarned_ = false;  // a missing button picture is told once per run
  std::function<void(const std::string&)> closeMessage_;
  std::function<void(const std::string&)> userMessage_;  // modal: returns when closed
  // The platform the program runs on: the system's clock and the window's event loop timers.
  SteadyClock clock_;
  std::unique_ptr<Timers> ownTimers_;
  Timers* timers_;
  std::unique_ptr<DiagnosticProgram> program_;
  SelectedEcu& selected_;
  StartupSettings& settings_;
  DecoderDisplay& display_;

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel_UpMenu = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* Key_Exit = nullptr;
  ModeMenuPanel* Panel_MainMenu = nullptr;
  QWidget* Panel2 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* SelectEBU = nullptr;
  TroubleCodesPanel* Panel4 = nullptr;
  IdentificationPanel* Panel6 = nullptr;
  QWidget* Panel3 = nullptr;
  ParameterSelectionPanel* Panel32 = nullptr;
  ParameterListPanel* Panel33 = nullptr;
  ChartsPanel* Panel34 = nullptr;
  GaugesPanel* Panel35 = nullptr;
  AnalysisPanel* Panel36 = nullptr;
  BigValuesPanel* Panel37 = nullptr;
  MeasurementsPanel* Panel38 = nullptr;
  ConfigurationPanel* Panel8 = nullptr;
  QAction* SelectAdapter = nullptr;
  QAction* N3 = nullptr;
  QAction* N13 = nullptr;
  QAction* N27 = nullptr;
  std::array<QLabel*, 5> StatusPanels{};
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QLabel* StatusPanel2 = nullptr;
  QLabel* StatusPanel3 = nullptr;

  // The warning-limit dialog.
  void N28Click();  // "Допуски" -> "Настройка"
  QAction* N28 = nullptr;
  TForm_Dopuski* Form_Dopuski = nullptr;

 private:
  void CreateDopuskiDialog();

  // The parameter panel's view keys and the views the window fills (tform1_gauges.cpp).
 public:
  void Key_ValueClick();    // "ЗНАЧЕНИЯ"
  void Key_GraficClick();   // "ГРАФИК"
  void Key_MonitorClick();  // "МОНИТОР"
  void Key_IzmerClick();    // "ИЗМЕРЕНИЯ"

 private:
  void ConnectGaugeViewKeys();
  void AddGaugeMenuItems(QMenu* diagnosticsMenu);
  void FillBigValues();
  bool SetUpGauges();  // false when no parameter is ticked and the list is shown instead
  void RefreshGaugeViewsForSelection();
  void EmptyGaugeViews();

 public:
  QAction* N_Value = nullptr;    // "Значения"
  QAction* N_Monitor = nullptr;  // "Монитор"
  // Parameter recording ("Запись параметров"): tform1_recording.cpp.
  void N6Click();    // "Начать запись"
  void N8Click();    // "Остановить запись"
  void N9Click();    // "Сохранить запись"
  void apm1Click();  // "Сохранить запись в формате (*.apm)"
  const ParameterRecording& Recording() const { return program_->Recording(); }
  QAction* N6 = nullptr;
  QAction* N8 = nullptr;
  QAction* N9 = nullptr;
  QAction* apm1 = nullptr;

 private:
  void BuildRecordingMenu();
  void ShowRecordingControls();
  // The adapter dialog, the user ECU packs and the about box (tform1_dialogs.cpp).
 public:
  void SelectAdapterClick();
  void N4Click();      // "Пользовательские блоки"
  void N7Click();      // "О программе"
  void Timer9Timer();  // the status bar's port and adapter, every second
  QAction* N4 = nullptr;
  QAction* N7 = nullptr;
  class TForm_SelAdap* Form_SelAdap = nullptr;
  class TForm3* Form3 = nullptr;
  class TForm_About* Form_About = nullptr;

 private:
  void CreateDialogs();
  void ShowChosenAdapter();  // after OK of the adapter dialog
  std::unique_ptr<Timer> timer9_;
};

}  // namespace kovir::diagnostics
