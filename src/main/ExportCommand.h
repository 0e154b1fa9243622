#pragma once

#include "main/CommandLine.h"

#include <QStringList>

namespace mera {

// "mera-recorder export --format xlsx|csv|dwc|birdtrack [--from DATE --to DATE] -o OUT FILE.tsv…": converts
// month files without a window. arguments: the whole command line, the program's own name first and "export"
// second. Each file is read as the program opens a month file, and a damaged one is told in the same words.
CommandLineOutcome runExportCommand(const QStringList& arguments);

} // namespace mera
