#pragma once

#include "entry/TextCheck.h"
#include "support/AppState.h"

#include <QString>

namespace mera {

// dataPath + "/user.con": the observer's name, town or district and home grid reference, a line each.
QString userFilePath(const QString& dataPath);

// The name as it is kept: blanks typed after it are dropped rather than refused.
QString withoutTrailingBlanks(QString name);
inline bool isUsableUserName(const QString& name)
{
    return userNameFault(name) == UserNameFault::None;
}

// The three texts of a user file's bytes (lines ending at CR LF, or at LF in a file without CR LF), the
// name without trailing blanks; false (user untouched) for fewer than three pieces or a name
// that cannot name a file.
bool parseUserFile(const QByteArray& bytes, UserInfo& user);

// True when the file gives the three texts. A file of fewer than three pieces (one line, or an empty
// file), or whose name cannot name a file, is refused, and user is left as it was.
bool ReadUserFile(const QString& dataPath, UserInfo& user);

// Writes the three lines over the file, clearing its read-only mark first, and marks it read-only again.
// One attempt: false when the file could not be written.
bool writeUserFile(const QString& dataPath, const UserInfo& user);

} // namespace mera
