/*
 * Passes the command line to ProgramEntry and returns its result as the exit code.
 */
#include "diagnostics/ui/program_entry.h"

int main(int argc, char** argv) { return kovir::diagnostics::ProgramEntry(argc, argv); }
