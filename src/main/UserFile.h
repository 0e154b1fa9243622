#pragma once

#include "support/AppState.h"

#include <QString>

namespace mera {

// dataPath + "/user.con": the observer's name, town or district and home grid reference, a line each.
QString userFilePath(const QString& dataPath);

// Why a user name cannot name the month files, which carry it in their names.
enum class UserNameFault {
    None,
    Character, // \ / : * ? " < > | or a control character
    Ends,      // begins with "." or ends with a blank or "."
};
UserNameFault userNameFault(const QString& name);
inline bool isUsableUserName(const QString& name)
{
    return userNameFault(name) == UserNameFault::None;
}

// True when the file gives the three texts. A file of fewer than three pieces (one line, or an empty
// file), or whose name cannot name a file, is refused, and user is left as it was.
bool ReadUserFile(const QString& dataPath, UserInfo& user);

// Writes the three lines over the file, clearing its read-only mark first, and marks it read-only again.
// One attempt: false when the file could not be written.
bool writeUserFile(const QString& dataPath, const UserInfo& user);

} // namespace mera
