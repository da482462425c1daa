#include "diagnostics/ui/program_entry.h"

#include "platform/qt/run_program.h"
#include "diagnostics/ui/tform1.h"

namespace kovir::diagnostics {

int ProgramEntry(int argc, char** argv) {
  return RunProgram<TForm1>(argc, argv, ApplicationTitle);
}

}  // namespace kovir::diagnostics
