#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/derived_parameters.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QTimer;
class QWidget;

namespace kovir::recording_analyser {

// The filter of OpenDialog1: "Analiz files|*.apm|All files|*.*" in the dialog's own notation.
inline constexpr const char* OpenDialog1Filter = "Analiz files (*.apm);;All files (*.*)";

// Where the main window finds modul.set, how it asks for a recording and how it reports errors.
// The program uses the defaults; tests give a folder of their own, answer the dialog with a file
// name and collect the messages instead of showing boxes.
struct TForm1Options {
  std::filesystem::path programFolder;
  // OpenDialog1: the chosen file name, or empty when the user cancelled.
  std::function<std::string(QWidget* parent)> openDialog;
  // The general error report.
  std::function<void(const std::string&)> showMessage;
};
TForm1Options DefaultTForm1Options();

// The main window of Vorodev_PLNMiniRec: the two recordings ДАТА1 and ДАТА2, their parameter
// lists and the result pages. The data sets and lists are the core's (DataSetLoader); the
// window shows them.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = DefaultTForm1Options(), QWidget* parent = nullptr);
  ~TForm1() override;

  const DataSetLoader& Loader() const { return loader_; }

  // Handlers, named as the controls and events they serve.
  void Button1Click();       // SpeedButton1 "Открыть ДАТА1"
  void SpeedButton6Click();  // SpeedButton6 "Открыть ДАТА2"

 private:
  void FormCreate();
  void BuildWindow();
  void BuildToolbar(QWidget* parent);
  void BuildRangeStrip(QWidget* parent);
  void BuildViews(QWidget* parent);
  void BuildPages(QWidget* parent);
  void ShowStatus(const std::string& text);
  void AppendMemo1(const std::string& line);
  // Runs one load with the controls that start loads or views disabled, showing its progress.
  // Returns false when the load did not take effect (its error has been reported, and the
  // status line says that the load of `dataSet` from `file` failed).
  bool RunLoad(const std::string& dataSet, const std::string& file,
               const std::function<LoadResult(const LoadProgressCallback&)>& load, LoadResult& result);
  void ShowData1Lists();
  void ShowData2Items();

  TForm1Options options_;
  DataSetLoader loader_;

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel8 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QPushButton* SpeedButton7 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton8 = nullptr;

  QWidget* Panel19 = nullptr;
  QSpinBox* SpinEdit19 = nullptr;
  QSpinBox* SpinEdit20 = nullptr;
  QSpinBox* SpinEdit21 = nullptr;
  QSpinBox* SpinEdit22 = nullptr;
  QCheckBox* ChB_Limit_1 = nullptr;
  QComboBox* CB_Lim_1 = nullptr;
  QSpinBox* SpinEditLimMin_1 = nullptr;
  QSpinBox* SpinEditLimMax_1 = nullptr;
  QCheckBox* No_Grafics = nullptr;

  QWidget* Panel1 = nullptr;
  QWidget* Panel9 = nullptr;
  QWidget* Panel14 = nullptr;
  QWidget* Panel4_A = nullptr;
  QFrame* Chart1 = nullptr;
  QFrame* Chart2 = nullptr;
  QFrame* Chart3 = nullptr;
  QFrame* Chart4 = nullptr;

  // The parameter lists: ComboBox1..ComboBox11 (index 1..11), ComboBox15, CB4_1..CB4_3.
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QComboBox* ComboBox7 = nullptr;
  QComboBox* ComboBox8 = nullptr;
  QComboBox* ComboBox9 = nullptr;
  QComboBox* ComboBox10 = nullptr;
  QComboBox* ComboBox11 = nullptr;
  QComboBox* ComboBox15 = nullptr;
  QComboBox* CB4_1 = nullptr;
  QComboBox* CB4_2 = nullptr;
  QComboBox* CB4_3 = nullptr;
  // The processing methods of the extended view and the curve types of the offset view.
  QComboBox* ComboBox16 = nullptr;
  QComboBox* ComboBox17 = nullptr;
  QComboBox* ComboBox18 = nullptr;
  QComboBox* CB4_1_1 = nullptr;
  QComboBox* CB4_2_1 = nullptr;
  QComboBox* CB4_3_1 = nullptr;

  // Axis limit editors SpinEdit1..SpinEdit18, Auto boxes CheckBox1..CheckBox9, visibility boxes
  // CB1_V..CB12_V and right-axis boxes CB1_A..CB12_A; element k - 1 is control k.
  std::vector<QSpinBox*> SpinEdit;
  std::vector<QCheckBox*> CheckBox;
  std::vector<QCheckBox*> CB_V;
  std::vector<QCheckBox*> CB_A;

  QTabWidget* PageControl1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QTableWidget* StringGrid2 = nullptr;
  QTableWidget* StringGrid3 = nullptr;
  QTableWidget* StringGrid4 = nullptr;
  QTableWidget* StringGrid5 = nullptr;
  QTableWidget* StringGrid6 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QTimer* Timer1 = nullptr;

 private:
  // The lists by role, for the loaders' passes over them.
  std::vector<QComboBox*> comparisonLists_;  // ComboBox1..6, CB4_1..3: ДАТА1 and ДАТА2 items
  std::vector<QComboBox*> data1Lists_;       // ComboBox7..11, ComboBox15, CB_Lim_1
  std::vector<QWidget*> loadBlockedControls_;
};

}  // namespace kovir::recording_analyser
