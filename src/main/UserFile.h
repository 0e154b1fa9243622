#pragma once

#include "main/AppState.h"

#include <QString>

namespace mera {

// DataPath + "/user.con": the observer's name, town or district and home grid reference, a line each.
QString UserFilePath();

// True when the file gives the three texts. A file of fewer than three pieces (one line, or an empty
// file) is refused, and user is left as it was.
bool ReadUserFile(UserInfo& user);

// Writes the three lines over the file, clearing its read-only mark first, and marks it read-only again.
// False when the write was cancelled at the "File Acces Error" box.
bool WriteUserFile(const UserInfo& user);

enum class UserFileWrite {
    Written,
    NotNeeded, // nothing changed and the file is there
    Declined,  // the user kept the old file
    Failed,    // the write was cancelled
};

// After a setup: writes when the texts changed or there is no file yet, asking first before an
// existing file is overwritten.
UserFileWrite SaveUserFileAfterSetup(const UserInfo& user, bool changed);

} // namespace mera
