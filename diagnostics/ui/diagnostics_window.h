#pragma once

// The main window of the diagnostic program: a frame of panel widgets (one class each), one
// working panel at a time below the top bar, the status bar at the bottom. The program
// (DiagnosticProgram) owns the settings, the ECU selection, the session with its port, timers
// and log, and the presentation cycle; the window shows what the program tells it and forwards
// the user's clicks. Its options are in diagnostics_window_options.h; the README maps its files.

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/ui/diagnostics_window_options.h"
#include "platform/file_bytes.h"

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace kovir {
class DiagnosticProgram;
struct Screen;
}  // namespace kovir

namespace kovir::diagnostics {

class AnalysisPanel;
class BigValuesPanel;
class ChartsPanel;
class ConfigurationPanel;
class GaugesPanel;
class IdentificationPanel;
class MeasurementsPanel;
class ModeMenuPanel;
class ParameterListPanel;
class ParameterSelectionPanel;
class TroubleCodesPanel;
class WarningLimitsDialog;
class AdapterDialog;
class UserEcuPackDialog;
class AboutDialog;

class DiagnosticsWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The program is made first (MakeProgram) and outlives the window.
  explicit DiagnosticsWindow(DiagnosticProgram& program,
                             DiagnosticsWindowOptions options = DefaultDiagnosticsWindowOptions(),
                             QWidget* parent = nullptr);
  ~DiagnosticsWindow() override;

  DiagnosticProgram& Program() { return program_; }
  const DiagnosticProgram& Program() const { return program_; }

  // Handlers, named as the controls and events they serve: those of the window's own top bar,
  // ECU tree and menus, and the analysis saves, which ask for a file in the window's dialog.
  // The panels' keys are handled by their panels (modeMenu_->Key_ReadErrorsClick(), ...).
  void ToolButton1Click();  // "Выбор блока"
  void TreeView1Click();
  void SelectEBUClick();
  void ToolButton3Click();  // start / stop
  void Key_ExitClick();
  void SpeedButton3Click();   // "СОХРАНИТЬ ДАННЫЕ"
  void KeyReportClick();      // "ОТЧЕТ"
  void KeySaveAnalizClick();  // "СОХРАНИТЬ"
  void N27Click();            // warning-limit colouring on or off
  void N28Click();            // "Допуски" -> "Настройка"
  void N6Click();             // "Начать запись"
  void N8Click();             // "Остановить запись"
  void N9Click();             // "Сохранить запись"
  void apm1Click();           // "Сохранить запись в формате (*.apm)"
  void SelectAdapterClick();
  void N4Click();      // "Пользовательские блоки"
  void N7Click();      // "О программе"
  void Timer4Timer();  // a tick of the program's 250 ms presentation cycle
  void Timer9Timer();  // a tick of its one-second status bar refresh
  // Whether the window may close: over a recording that no save has taken the user is asked
  // first, and "Нет" keeps the program open with the recording as it was.
  bool FormCloseQuery();
  void FormClose();

  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* topBar_ = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* Key_Exit = nullptr;
  ModeMenuPanel* modeMenu_ = nullptr;
  QWidget* ecuTree_ = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* SelectEBU = nullptr;
  TroubleCodesPanel* troubleCodes_ = nullptr;
  IdentificationPanel* identification_ = nullptr;
  QWidget* parameterPanel_ = nullptr;
  ParameterSelectionPanel* parameterChoice_ = nullptr;
  ParameterListPanel* listView_ = nullptr;
  ChartsPanel* chartsView_ = nullptr;
  GaugesPanel* gaugesView_ = nullptr;
  AnalysisPanel* analysisView_ = nullptr;
  BigValuesPanel* bigValuesView_ = nullptr;
  MeasurementsPanel* measurementsView_ = nullptr;
  ConfigurationPanel* configuration_ = nullptr;
  QAction* SelectAdapter = nullptr;
  QAction* N3 = nullptr;
  QAction* N13 = nullptr;
  QAction* N27 = nullptr;
  QAction* N28 = nullptr;
  QAction* N_Value = nullptr;    // "Значения"
  QAction* N_Monitor = nullptr;  // "Монитор"
  QAction* N6 = nullptr;
  QAction* N8 = nullptr;
  QAction* N9 = nullptr;
  QAction* apm1 = nullptr;
  QAction* N4 = nullptr;
  QAction* N7 = nullptr;
  std::array<QLabel*, 5> StatusPanels{};
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QLabel* StatusPanel2 = nullptr;
  QLabel* StatusPanel3 = nullptr;
  WarningLimitsDialog* warningLimitsDialog_ = nullptr;
  AdapterDialog* adapterDialog_ = nullptr;
  UserEcuPackDialog* userEcuPackDialog_ = nullptr;
  AboutDialog* aboutDialog_ = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class ProgramView;  // what the program tells the window (diagnostics_window.cpp)

  void BuildMenus();
  void BuildRecordingMenu();
  void AddGaugeMenuItems(QMenu* diagnosticsMenu);
  QWidget* BuildTopBar(QWidget* parent);
  QWidget* BuildTreePanel(QWidget* parent);
  QWidget* BuildParameterPanel(QWidget* parent);
  void BuildStatusBar();
  void FormCreate();
  void CreateDialogs();
  // A refusal of a dialog that stays above every window: the window's own box is the dialog's,
  // above it while it is open and closed with it; a test's collector takes it as any other.
  void ShowMessageOver(QDialog* dialog, const std::string& text);
  // A refusal of the session's port, as every message; the window's own boxes of it are kept
  // until the program closes them, once a port is taken.
  void ShowPortRefusal(const std::string& text);
  void ClosePortRefusals();
  void ShowSelectedEcu();           // the modes, the parameter choice and the lists of the ECU
  void ShowParameterChoice();       // the ticks and the list afresh
  void ShowListGrid();              // new values into the list, then shown
  // The port, and the adapter's captions in the mode menu and the status bar; an empty caption
  // leaves the one shown.
  void ShowPortAndAdapter(std::string_view portName, std::string_view menuCaption,
                          std::string_view statusCaption);
  void ShowRecordingControls();
  void ShowScreen(const Screen& screen);  // every panel shown or hidden as the program says
  void ShowButtonPicture(bool running);  // the start/stop button's face
  // Where the user chose to save, and whether a file of that name may be replaced; nothing
  // when the user cancelled.
  struct SaveChoice {
    std::filesystem::path file;
    ExistingFile existing;
  };
  std::optional<SaveChoice> ChooseSaveFile(const SaveDialogSettings& dialog);

  DiagnosticsWindowOptions options_;
  std::function<void(const std::string&)> closeMessage_;
  std::function<void(const std::string&)> userMessage_;  // modal: returns when closed
  bool made_ = false;  // the constructor has run: a box raised before waits for the show
  bool ownBoxes_ = false;  // the messages are the window's boxes, not the options' own
  std::vector<QPointer<QMessageBox>> portRefusals_;  // the boxes of ShowPortRefusal
  std::unique_ptr<ProgramView> view_;
  DiagnosticProgram& program_;
};

}  // namespace kovir::diagnostics
