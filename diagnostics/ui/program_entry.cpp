#include "diagnostics/ui/program_entry.h"

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "platform/qt/run_program.h"

namespace kovir::diagnostics {

int ProgramEntry(int argc, char** argv) {
  // The program first: its window shows it and goes before it.
  return RunProgram<DiagnosticsWindow>(argc, argv, ApplicationTitle,
                            [] { return MakeProgram(DefaultDiagnosticsWindowOptions()); });
}

}  // namespace kovir::diagnostics
