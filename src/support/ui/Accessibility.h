#pragma once

class QWidget;

namespace mera {

// Names every control of a window for screen readers from what the user sees: a control a label stands
// for (its buddy) is named by the label's text, and every control with a tooltip is described by it.
// Names and descriptions already given are kept; a list box with a name is announced by it, its entry as
// its value. Call once the window's controls are built.
void nameControlsFromLabels(QWidget* window);

// A plain widget shown as a window of its own is announced as a window (not as a filler).
void announceAsWindow();

} // namespace mera
