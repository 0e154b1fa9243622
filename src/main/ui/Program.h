#pragma once

namespace mera {

// Builds the main window, runs start-up and the event loop; the program's exit code.
int runProgram();

} // namespace mera
