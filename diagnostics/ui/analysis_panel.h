#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "diagnostics/views/analysis_table.h"
#include "diagnostics/views/tolerance_analysis.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

class GridColumnFit;

// The analysis view of the parameter panel (Panel36, "АНАЛИЗ"): its keys, the status line, and
// the grid of values against their limits with the report memo over it. The program runs the
// tolerance analysis; the panel's keys and "Запись" go to it, and the window hands the panel
// what to show. The saves are the window's: they ask for a file in the window's dialog.
class AnalysisPanel : public QWidget {
 public:
  AnalysisPanel(DiagnosticProgram& program, QWidget* parent);

  void ShowGrid(const AnalysisGrid& grid);
  void ShowStatus(const AnalysisSampleOutcome& outcome);
  void ShowReport(bool shown);  // the report memo covers the grid while it is shown
  void SetReportText(const std::vector<std::string>& lines);
  // The value, limit and verdict columns as wide as their widest texts, at least 70 pixels; the
  // caption column takes what they leave, a caption too long for it shown whole as its hint.
  void FitColumns();
  void ShowReportEnabled();  // "ОТЧЕТ" as the analysis allows it

  void SpeedButton1Click();  // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  void KeyReportClick();     // "ОТЧЕТ"

  QWidget* Panel_Analiz = nullptr;
  QPushButton* SpeedButton1 = nullptr;  // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  QPushButton* SpeedButton3 = nullptr;  // "СОХРАНИТЬ ДАННЫЕ"
  QPushButton* KeyReport = nullptr;     // "ОТЧЕТ"
  QCheckBox* CB_WriteAnaliz = nullptr;  // "Запись"
  QPushButton* KeySaveAnaliz = nullptr; // "СОХРАНИТЬ"
  QLabel* Label_Dop_Status_HH_New = nullptr;
  QTableWidget* StringGrid_HH_New = nullptr;
  QPlainTextEdit* Memo4 = nullptr;

 private:
  DiagnosticProgram& program_;
  GridColumnFit* columns_ = nullptr;
};

}  // namespace kovir::diagnostics
