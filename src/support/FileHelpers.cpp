#include "support/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace mera {

namespace {
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QString toQtPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
} // namespace

bool FileOrFolderExists(const QString& filePath, const QString& folderPath)
{
    if (filePath.isEmpty() && folderPath.isEmpty())
        return false;
    if (filePath.isEmpty()) {
        const QFileInfo folder(toQtPath(folderPath));
        return folder.exists() && folder.isDir();
    }
    return !foundFilePath(filePath).isEmpty();
}

QString foundFilePath(const QString& filePath)
{
    const qsizetype cut = lastSeparator(filePath);
    QString folder = toQtPath(filePath.left(cut + 1));
    const QString name = filePath.mid(cut + 1);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    if (name.isEmpty())
        return {};
    // The exact name is the common case and costs one stat; only a miss needs the folder listing.
    if (QFileInfo::exists(folder + name))
        return folder + name;
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& entry : entries) {
        if (StripNull(entry).compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    return {};
}

QString StripNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

} // namespace mera
