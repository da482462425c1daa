#pragma once

// The main window of the diagnostic program: a frame of panel widgets (one class each), one
// working panel at a time below the top bar, the status bar at the bottom. The program
// (DiagnosticProgram) owns the settings, the ECU selection, the session with its port, timers
// and log, and the presentation cycle; the window shows what the program tells it and forwards
// the user's clicks. Its options are in tform1_options.h; the README maps its files.

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "diagnostics/ui/tform1_options.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace kovir {
class DiagnosticProgram;
struct Screen;
}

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
class TForm_Dopuski;
class TForm_SelAdap;
class TForm3;
class TForm_About;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The program is made first (MakeProgram) and outlives the window.
  explicit TForm1(DiagnosticProgram& program, TForm1Options options = DefaultTForm1Options(),
                  QWidget* parent = nullptr);
  ~TForm1() override;

  DiagnosticProgram& Program() { return program_; }
  const DiagnosticProgram& Program() const { return program_; }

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
  void Key_ValueClick();        // "ЗНАЧЕНИЯ"
  void Key_GraficClick();       // "ГРАФИК"
  void Key_MonitorClick();      // "МОНИТОР"
  void Key_IzmerClick();        // "ИЗМЕРЕНИЯ"
  void Key_DopuskiClick();      // "АНАЛИЗ"
  void SpeedButton1Click();     // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  void SpeedButton3Click();     // "СОХРАНИТЬ ДАННЫЕ"
  void KeyReportClick();        // "ОТЧЕТ"
  void KeySaveAnalizClick();    // "СОХРАНИТЬ"
  void N27Click();              // warning-limit colouring on or off
  void N28Click();              // "Допуски" -> "Настройка"
  void N6Click();               // "Начать запись"
  void N8Click();               // "Остановить запись"
  void N9Click();               // "Сохранить запись"
  void apm1Click();             // "Сохранить запись в формате (*.apm)"
  void SelectAdapterClick();
  void N4Click();               // "Пользовательские блоки"
  void N7Click();               // "О программе"
  void Timer4Timer();           // a tick of the program's 250 ms presentation cycle
  void Timer9Timer();           // a tick of its one-second status bar refresh
  void FormClose();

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
  TForm_Dopuski* Form_Dopuski = nullptr;
  TForm_SelAdap* Form_SelAdap = nullptr;
  TForm3* Form3 = nullptr;
  TForm_About* Form_About = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class ProgramView;  // what the program tells the window (tform1.cpp)

  void BuildMenus();
  void BuildRecordingMenu();
  void AddGaugeMenuItems(QMenu* diagnosticsMenu);
  QWidget* BuildTopBar(QWidget* parent);
  QWidget* BuildTreePanel(QWidget* parent);
  QWidget* BuildParameterPanel(QWidget* parent);
  void BuildStatusBar();
  void FormCreate();
  void CreateDialogs();
  void ShowSelectedEcu();      // the modes, the parameter choice and the lists of the ECU
  void ShowParameterChoice();  // the ticks and the list afresh
  void ShowListGrid();  // new values into the list, then shown
  void TakeCheckMarks(bool store);  // CheckListBox1Click's work
  void RefreshGaugeViewsForSelection();
  void EmptyGaugeViews();
  void ShowRecordingControls();
  void ShowScreen(const Screen& screen);  // every panel shown or hidden as the program says
  void ShowButtonPicture(bool running, bool warn);  // the start/stop button's face

  TForm1Options options_;
  bool limitsOn_ = false;
  bool pictureWarned_ = false;  // a missing button picture is told once per run
  std::function<void(const std::string&)> closeMessage_;
  std::function<void(const std::string&)> userMessage_;  // modal: returns when closed
  std::unique_ptr<ProgramView> view_;
  DiagnosticProgram& program_;
};

}  // namespace kovir::diagnostics
