#include "session_analyser/ui/program_entry.h"

#include "platform/qt/run_program.h"
#include "session_analyser/ui/tform1.h"

namespace kovir::session_analyser {

int SessionAnalyserEntry(int argc, char** argv) {
  return RunProgram<TForm1>(argc, argv, ApplicationTitle);
}

}  // namespace kovir::session_analyser
