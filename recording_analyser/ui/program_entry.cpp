/*
 * Starts the analyser by handing the command line, the window type and the title to RunProgram,
 * whose result it returns.
 */
#include "recording_analyser/ui/program_entry.h"

#include "platform/qt/run_program.h"
#include "recording_analyser/ui/recording_analyser_window.h"

namespace kovir::recording_analyser {

int RecorderAnalyserEntry(int argc, char** argv) {
  return RunProgram<RecordingAnalyserWindow>(argc, argv, ApplicationTitle);
}

}  // namespace kovir::recording_analyser
