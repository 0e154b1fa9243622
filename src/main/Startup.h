#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace mera {

// Keeps a second running copy out. A lock left by a copy that crashed or was killed is taken over.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool acquired() const { return m_acquired; }
    // The lock could not be made at all (its folder is not the account's own, or it cannot be created):
    // not a second copy.
    bool cannotLock() const { return m_cannotLock; }
    static QString lockPath();

private:
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
    bool m_acquired = false;
    bool m_cannotLock = false;
};

// The data folder for a platform code: "MERA DB Records" under the Documents folder; empty when the
// platform is not known.
QString GetDataPath(int platform, const QString& documentsDir);

// The caption that shows the data folder: whole with a trailing separator under 29 characters,
// otherwise shortened with "........"; tooltip is the full path when shortened.
struct FolderCaption {
    QString caption;
    QString toolTip;
};
FolderCaption dataFolderCaption(const QString& dataPath);

// Twelve names up to and including lastMonth (1-12), English, as the month list shows them.
QStringList monthsUpTo(int lastMonth);

} // namespace mera
