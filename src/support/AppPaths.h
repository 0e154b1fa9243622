#pragma once

#include <QString>

namespace mera {

// The folders the program looks in come from here; tests point them at temporary folders.
class AppPaths {
public:
    // The user's Documents folder (may not exist yet on a fresh account); empty when none can be named.
    static QString documentsDir();
    // The folder that holds the shipped database and the settings: beside the program in the build,
    // the package's data folder once installed.
    static QString programDir();
    static QString programDirFor(const QString& executableDir);
    // Where the lock that keeps a second copy out lives: the account's runtime folder, else a folder in its
    // cache (or data) folder; never a folder other accounts can write to.
    static QString lockDir();

    static void setDocumentsDir(const QString& dir);
    static void setProgramDir(const QString& dir);
    static void setLockDir(const QString& dir);
    static void reset();
};

} // namespace mera
