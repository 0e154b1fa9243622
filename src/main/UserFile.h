#pragma once

#include "support/AppState.h"

#include <QString>

namespace mera {

// dataPath + "/user.con": the observer's name, town or district and home grid reference, a line each.
QString userFilePath(const QString& dataPath);

// True when the file gives the three texts. A file of fewer than three pieces (one line, or an empty
// file) is refused, and user is left as it was.
bool ReadUserFile(const QString& dataPath, UserInfo& user);

// Writes the three lines over the file, clearing its read-only mark first, and marks it read-only again.
// One attempt: false when the file could not be written.
bool writeUserFile(const QString& dataPath, const UserInfo& user);

} // namespace mera
