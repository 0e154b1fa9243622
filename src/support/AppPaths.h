#pragma once

#include <QString>

namespace mera {

// The folders the program looks in come from here; tests point them at temporary folders.
class AppPaths {
public:
    // The user's Documents folder (may not exist yet on a fresh account); empty when none can be named.
    static QString documentsDir();
    // The folder the program runs from, where the seed database and settings lie.
    static QString programDir();
    // Where the lock that keeps a second copy out lives: the account's runtime folder, else the temporary one.
    static QString lockDir();

    static void setDocumentsDir(const QString& dir);
    static void setProgramDir(const QString& dir);
    static void setLockDir(const QString& dir);
    static void reset();
};

} // namespace mera
