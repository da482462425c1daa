/*
 * Shows the tolerance analysis as a grid of values against their limits, with a status line above
 * and a text report that can take the grid's place. The analysis itself lives in the program: the
 * reset and report keys and the write box act on it there, while ShowGrid, ShowStatus and
 * ShowReport put the results handed to them on screen. The grid and the report memo share one area
 * and are shown in turn. The program is held by reference and must outlive the panel.
 */
#include "diagnostics/ui/analysis_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/grid_column_fit.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

AnalysisPanel::AnalysisPanel(DiagnosticProgram& program, QWidget* parent)
    : QWidget(parent), program_(program) {
  setObjectName("Panel36");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel_Analiz = NamedPanel("Panel_Analiz", this);
  auto* keys = new QHBoxLayout(Panel_Analiz);
  SpeedButton1 = NamedButton("SpeedButton1", "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ", Panel_Analiz);
  SpeedButton3 = NamedButton("SpeedButton3", "СОХРАНИТЬ ДАННЫЕ", Panel_Analiz);
  KeyReport = NamedButton("KeyReport", "ОТЧЕТ", Panel_Analiz);
  // The key stays disabled until ShowReportEnabled finds that the analysis allows a report.
  KeyReport->setEnabled(false);
  CB_WriteAnaliz = new QCheckBox(Utf8("Запись"), Panel_Analiz);
  CB_WriteAnaliz->setObjectName("CB_WriteAnaliz");
  // Ticked before the toggled signal is connected below, so the program is not told of this first
  // state. A change of the default here would not reach it either.
  CB_WriteAnaliz->setChecked(true);
  KeySaveAnaliz = NamedButton("KeySaveAnaliz", "СОХРАНИТЬ", Panel_Analiz);
  for (QWidget* key : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton3),
                       static_cast<QWidget*>(KeyReport), static_cast<QWidget*>(CB_WriteAnaliz),
                       static_cast<QWidget*>(KeySaveAnaliz)}) {
    keys->addWidget(key);
  }
  keys->addStretch(1);
  layout->addWidget(Panel_Analiz);

  Label_Dop_Status_HH_New = new QLabel(this);
  Label_Dop_Status_HH_New->setObjectName("Label_Dop_Status_HH_New");
  layout->addWidget(Label_Dop_Status_HH_New);

  // Both of the table's own headers are hidden, so row 0 is an ordinary row that ShowGrid fills
  // with the captions. That leaves one row even with no data.
  StringGrid_HH_New = new QTableWidget(1, 5, this);
  StringGrid_HH_New->setObjectName("StringGrid_HH_New");
  StringGrid_HH_New->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid_HH_New->verticalHeader()->hide();
  StringGrid_HH_New->horizontalHeader()->hide();
  QFont font = StringGrid_HH_New->font();
  font.setBold(true);
  font.setPixelSize(19);
  StringGrid_HH_New->setFont(font);
  // The row height is taken from the bold 19-pixel font plus 6 pixels of room, so it has to be set
  // after the font is chosen.
  StringGrid_HH_New->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
  // First widths, 980 pixels in sum, which hold until FitColumns runs.
  for (const auto& [column, width] : {std::pair{0, 700}, std::pair{1, 71}, std::pair{2, 71},
                                      std::pair{3, 74}, std::pair{4, 64}}) {
    StringGrid_HH_New->setColumnWidth(column, width);
  }
  layout->addWidget(StringGrid_HH_New, 1);
  // The four numbers are the least widths of columns 1 to 4; column 0, the caption, has none here
  // because it takes the remaining width.
  columns_ = new GridColumnFit(StringGrid_HH_New, {70, 70, 70, 70});
  Memo4 = new QPlainTextEdit(this);
  Memo4->setObjectName("Memo4");
  Memo4->setReadOnly(true);
  Memo4->hide();
  layout->addWidget(Memo4, 1);
  connect(SpeedButton1, &QPushButton::clicked, this, &AnalysisPanel::SpeedButton1Click);
  connect(KeyReport, &QPushButton::clicked, this, &AnalysisPanel::KeyReportClick);
  // The toggled signal also fires when code changes the tick, so the program follows the box in
  // both cases.
  connect(CB_WriteAnaliz, &QCheckBox::toggled, this,
          [this](bool ticked) { program_.SetAnalysisWriting(ticked); });
}

void AnalysisPanel::ShowReportEnabled() {
  KeyReport->setEnabled(program_.Analysis().Analysis().ReportEnabled());
}

void AnalysisPanel::SpeedButton1Click() {
  program_.Analysis().Restart();
  // A restart can change whether a report is allowed, so the key is refreshed straight after it.
  ShowReportEnabled();
}

void AnalysisPanel::KeyReportClick() {
  // Flips the flag the program holds. The grid and the memo are swapped in ShowReport, which this
  // method does not call itself.
  program_.ShowAnalysisReport(!program_.Shown().analysisReport);
  // Rebuilt on every click, also when hiding: the report is a snapshot of this moment.
  SetReportText(program_.Analysis().Report());
}

void AnalysisPanel::ShowGrid(const AnalysisGrid& grid) {
  const int rows = static_cast<int>(grid.rows.size()) + 1;
  // One row more than the data, for the captions: 3 data rows make 4 grid rows, and grid row n
  // shows grid.rows[n - 1]. Resizing also removes rows left over from a longer grid.
  if (StringGrid_HH_New->rowCount() != rows) StringGrid_HH_New->setRowCount(rows);
  for (int column = 0; column < 5; ++column) {
    SetGridCell(StringGrid_HH_New, 0, column,
                AnalysisGridHeaders[static_cast<std::size_t>(column)]);
  }
  for (int n = 1; n < rows; ++n) {
    const AnalysisGridRow& row = grid.rows[static_cast<std::size_t>(n - 1)];
    SetGridCell(StringGrid_HH_New, n, 0, row.caption);
    SetGridCell(StringGrid_HH_New, n, 1, row.value);
    SetGridCell(StringGrid_HH_New, n, 2, row.minimum);
    SetGridCell(StringGrid_HH_New, n, 3, row.maximum);
    SetGridCell(StringGrid_HH_New, n, 4, row.verdict);
  }
  // Only while the view is shown: until then the grid keeps its first widths.
  if (isVisible()) FitColumns();
}

void AnalysisPanel::ShowStatus(const AnalysisSampleOutcome& outcome) {
  Label_Dop_Status_HH_New->setText(QString::fromStdString(outcome.status));
  // Black is set explicitly, as the style sheet would otherwise keep the red of an earlier
  // outcome.
  Label_Dop_Status_HH_New->setStyleSheet(outcome.statusRed ? QStringLiteral("color: red")
                                                           : QStringLiteral("color: black"));
}

void AnalysisPanel::ShowReport(bool shown) {
  Memo4->setVisible(shown);
  StringGrid_HH_New->setVisible(!shown);
}

void AnalysisPanel::SetReportText(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) {
    // The break goes before a line once there is text, so none trails at the end: "A", "", "B"
    // becomes "A", a blank line and "B". Empty lines ahead of the first text add nothing.
    if (!text.isEmpty()) text += '\n';
    text += QString::fromStdString(line);
  }
  Memo4->setPlainText(text);
}

// ShowGrid skips the fitting while the view is hidden, so after the view appears the widths stay
// as they were until this is called or the next grid arrives.
void AnalysisPanel::FitColumns() { columns_->Fit(); }

}  // namespace kovir::diagnostics
