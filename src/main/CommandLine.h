#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mera {

// The program's name, as usage lines and messages give it.
inline constexpr const char* kExecutable = "mera-recorder";

// What the command line asks for: help, the version, the "gridref" and "export" commands, the lists and
// search of the records (LibraryCommands.h), or one month file to show in the viewer (as the desktop passes
// a file opened with the program). Qt's own options (-platform, -style …) pass through to the application
// object.
struct CommandLineOutcome {
    bool startProgram = true;
    int exitCode = 0;
    QString output;     // for standard output
    QString error;      // for standard error
    QString fileToView; // absolute path, or empty
};

// Whether a file named from outside may be opened in the viewer: it must be an existing, readable
// regular file (not a folder, device or pipe, which could block or never end) named *.tsv.
enum class FileToView { Ok, Missing, NotAFile, Unreadable, NotAMonthFile };
FileToView checkFileToView(const QString& path);

// arguments: the whole command line, the program's own name first.
CommandLineOutcome parseCommandLine(const QStringList& arguments);

// Names the program for Qt (application name, organisation, version) before any application object.
void setApplicationIdentity();

// Parses argv and prints what was asked for; an exit code when the program must not start. Needs no
// application object and no display. fileToView receives the file named, if any.
std::optional<int> handleCommandLine(int argc, char* argv[], QString* fileToView = nullptr);

} // namespace mera
