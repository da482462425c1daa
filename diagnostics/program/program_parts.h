#pragma once

// What the program's parts share: where the window is told, as the program's window changes
// while the parts live on.

#include <functional>
#include <string>

namespace kovir {

class ProgramObserver;

// The window the program tells what to show: whichever is attached now (or nowhere).
using WindowOfTheProgram = std::function<ProgramObserver&()>;

}  // namespace kovir
