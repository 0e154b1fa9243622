#pragma once

class QString;

namespace mera {

// Builds the main window, runs start-up and the event loop; the program's exit code. A file given is
// shown in the record viewer once the main window is up.
int runProgram(const QString& fileToView = QString());

} // namespace mera
