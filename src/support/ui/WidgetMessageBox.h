#pragma once

namespace mera {

// Shows the program's boxes with QMessageBox and beeps with the desktop's bell.
void installWidgetMessageBoxes();

} // namespace mera
