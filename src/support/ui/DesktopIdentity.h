#pragma once

#include <QIcon>

class QWidget;

namespace mera {

// The program's icon in every size it is drawn at.
QIcon programIcon();

// Ties the running program to its desktop entry and gives every window the program's icon.
void setDesktopIdentity();

// The same at start: the icon follows once mainWindow has been painted the first time, or just before
// another window shows if one shows sooner. Handing every size of it to the window system is one of
// the dearest steps of a start, and nothing on screen waits for it.
void setDesktopIdentityOnceShown(QWidget* mainWindow);

} // namespace mera
