#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mera {

// What the command line asks for: help, the version, or the lists and search of the records (LibraryCommands.h),
// none of which starts the program; Qt's own options (-platform, -style …) pass through to the application object.
struct CommandLineOutcome {
    bool startProgram = true;
    int exitCode = 0;
    QString output; // for standard output
    QString error;  // for standard error
};

// arguments: the whole command line, the program's own name first.
CommandLineOutcome parseCommandLine(const QStringList& arguments);

// Names the program for Qt (application name, organisation, version) before any application object.
void setApplicationIdentity();

// Parses argv and prints what was asked for; an exit code when the program must not start. Needs no
// application object and no display.
std::optional<int> handleCommandLine(int argc, char* argv[]);

} // namespace mera
