/*
 * Copies the program's list rows into a two-column grid and colours each row by its limits.
 * ShowList can be called repeatedly: it reuses the grid's cells, rewrites only changed texts and
 * sets or removes the colours each time. The column widths are fitted last, from the finished
 * texts.
 */
#include "diagnostics/ui/parameter_list_panel.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "diagnostics/views/parameter_list.h"
#include "diagnostics/ui/grid_column_fit.h"
#include "diagnostics/ui/panel_widgets.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

ParameterListPanel::ParameterListPanel(const DiagnosticProgram& program,
                                       std::function<bool()> limitsOn, QWidget* parent)
    : QWidget(parent), program_(program), limitsOn_(std::move(limitsOn)) {
  setObjectName("Panel33");
  auto* listLayout = new QVBoxLayout(this);
  listLayout->setContentsMargins(0, 0, 0, 0);
  StringGrid1 = new QTableWidget(1, 2, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
  StringGrid1->horizontalHeader()->hide();
  listLayout->addWidget(StringGrid1);
  // The grid becomes the parent of the column fitter and so deletes it; columns_ does not own it.
  columns_ = new GridColumnFit(StringGrid1, {100});
}

void ParameterListPanel::ShowList() {
  const ListGrid& listGrid = program_.Choice().List();
  const bool limitsOn = limitsOn_();
  // Both headers are hidden, so grid row 0 holds the captions and list row n - 1 goes to grid row
  // n. Three parameters take four rows, and an empty list leaves only the captions.
  const int rows = static_cast<int>(listGrid.rows.size()) + 1;
  if (StringGrid1->rowCount() != rows) StringGrid1->setRowCount(rows);
  SetGridCell(StringGrid1, 0, 0, "Наименование параметра");
  SetGridCell(StringGrid1, 0, 1, "Значение");
  for (int n = 1; n < rows; ++n) {
    const ListGridRow& row = listGrid.rows[static_cast<std::size_t>(n - 1)];
    SetGridCell(StringGrid1, n, 0, row.name);
    SetGridCell(StringGrid1, n, 1, row.value);
    const LimitColour colour =
        LimitColourOf(row, program_.Selection().tolerances, limitsOn, NumberTextSeparator);
    for (int column = 0; column < 2; ++column) {
      // The item exists here, because SetGridCell has just created it if the cell was empty.
      QTableWidgetItem* item = StringGrid1->item(n, column);
      if (colour == LimitColour::Default) {
        // Cells are reused, so a colour from an earlier call has to be removed. An empty QVariant
        // gives the cell back the grid's own colours.
        item->setData(Qt::BackgroundRole, QVariant());
        item->setData(Qt::ForegroundRole, QVariant());
      } else {
        item->setBackground(colour == LimitColour::Outside ? Qt::red : Qt::blue);
        item->setForeground(Qt::white);
      }
    }
  }
  columns_->Fit();
}

}  // namespace kovir::diagnostics
