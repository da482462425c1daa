/*
 * Hands the command line, without the program name, to RunDecodeTool and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "testing/decode/decode_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return kovir::testing::RunDecodeTool(arguments, std::cout, std::cerr);
}
