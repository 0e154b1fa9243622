#pragma once

#include <QString>

namespace mera {

// What the setup window leaves for its caller. The caller keeps one for the whole run and hands it to
// every showing: the values carry from one showing to the next (an earlier acceptance still counts when
// a later showing is cancelled with the boxes filled).
struct UserSetupState {
    QString AcceptedName;
    QString AcceptedTown;
    QString AcceptedGridRef;
    bool Accepted = false; // closed with accepted data
    bool Changed = false;  // a field was edited since the window was loaded
};

} // namespace mera
