#pragma once

#include <QStringList>

namespace mera {

struct CommandLineOutcome;

// "lists …" and "search …": the lists and the search of "My Records" printed as tab-separated rows, headings
// first. arguments: the whole command line, the program's own name first and the command second.
bool isLibraryCommand(const QStringList& arguments);
CommandLineOutcome runLibraryCommand(const QStringList& arguments);

// The lines --help adds about these commands.
QString libraryCommandsHelp();

} // namespace mera
