#pragma once

#include <QSize>

class QWidget;

namespace mera {

// Sizes a window to wanted, held within the available area of its screen with its frame and title bar
// counted, and moves it (keeping its place where it can) so that the whole frame lies on that screen.
void fitToScreen(QWidget* window, const QSize& wanted);

// Places a dialog as a window of its own over its parent: cascaded down and right from the parent's
// top-left corner by a title bar's height, so the parent's title, menus and edges still show and none of
// its buttons look like the dialog's. wanted is its size; both are held within the screen.
void cascadeOverParent(QWidget* dialog, const QSize& wanted);

} // namespace mera
