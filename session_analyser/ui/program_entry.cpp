/*
 * Runs the program through RunProgram, with SessionAnalyserWindow as the window type and
 * ApplicationTitle as the title.
 */
#include "session_analyser/ui/program_entry.h"

#include "platform/qt/run_program.h"
#include "session_analyser/ui/session_analyser_window.h"

namespace kovir::session_analyser {

int SessionAnalyserEntry(int argc, char** argv) {
  return RunProgram<SessionAnalyserWindow>(argc, argv, ApplicationTitle);
}

}  // namespace kovir::session_analyser
