#include "recording_analyser/ui/program_entry.h"

#include "platform/qt/run_program.h"
#include "recording_analyser/ui/tform1.h"

namespace kovir::recording_analyser {

int RecorderAnalyserEntry(int argc, char** argv) {
  return RunProgram<TForm1>(argc, argv, ApplicationTitle);
}

}  // namespace kovir::recording_analyser
