#pragma once

#include <QWidget>
#include <functional>

#include "diagnostics/program/diagnostic_program.h"

class QTableWidget;

namespace kovir::diagnostics {

class GridColumnFit;

// The list view of the parameter panel (Panel33, "СПИСОК"): the ticked parameters' names and
// values, coloured against their warning limits while the limits are on. The program keeps the
// list's rows and runs its section of the presentation cycle; the panel shows them.
class ParameterListPanel : public QWidget {
 public:
  ParameterListPanel(const DiagnosticProgram& program, std::function<bool()> limitsOn,
                     QWidget* parent);

  void ShowList();  // the program's rows as they are now

  QTableWidget* StringGrid1 = nullptr;

 private:
  const DiagnosticProgram& program_;
  std::function<bool()> limitsOn_;
  GridColumnFit* columns_ = nullptr;  // the value column as wide as its widest value, 100 at least
};

}  // namespace kovir::diagnostics
