/*
 * Hands the command line to RecorderAnalyserEntry and returns its result.
 */
#include "recording_analyser/ui/program_entry.h"

int main(int argc, char** argv) { return kovir::recording_analyser::RecorderAnalyserEntry(argc, argv); }
