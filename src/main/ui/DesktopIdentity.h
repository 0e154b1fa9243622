#pragma once

#include <QIcon>

namespace mera {

// The program's icon in every size it is drawn at.
QIcon programIcon();

// Ties the running program to its desktop entry and gives every window the program's icon.
void setDesktopIdentity();

} // namespace mera
