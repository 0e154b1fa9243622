#pragma once

#include <QIcon>

namespace mera {

// The program's picture (a bird on a notebook), drawn from the SVG built into the program.
QIcon ProgramIcon();

} // namespace mera
