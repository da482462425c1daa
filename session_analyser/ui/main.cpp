/*
 * Passes the process arguments to SessionAnalyserEntry and returns its result as the exit code.
 */
#include "session_analyser/ui/program_entry.h"

int main(int argc, char** argv) { return kovir::session_analyser::SessionAnalyserEntry(argc, argv); }
