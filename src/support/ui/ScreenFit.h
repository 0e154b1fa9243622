#pragma once

#include <QSize>

class QWidget;

namespace mera {

// Sizes a window to wanted, held within the available area of its screen with its frame and title bar
// counted, and moves it (keeping its place where it can) so that the whole frame lies on that screen.
void fitToScreen(QWidget* window, const QSize& wanted);

// Places a dialog as a window of its own over its parent: moved down from the parent's top-left corner by a
// title bar's height, so the parent's title still shows above it, and at least as large as the parent, so
// none of the parent's buttons show beside it as if they were its own. wanted is its size; both are held
// within the screen. Call when the dialog is shown, once its frame is known.
void cascadeOverParent(QWidget* dialog, const QSize& wanted);

} // namespace mera
