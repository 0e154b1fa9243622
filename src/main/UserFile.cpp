#include "main/UserFile.h"

#include "records/Cp1252.h"
#include "records/TextFile.h"
#include "support/FileHelpers.h"

#include <QFile>

namespace mera {

namespace {
constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
}

QString userFilePath(const QString& dataPath)
{
    return dataPath + QStringLiteral("/user.con");
}

UserNameFault userNameFault(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\\/:*?\"<>|").contains(c))
            return UserNameFault::Character;
    }
    // The name never ends a file name ("_March_2012.tsv" follows it), so only its start matters.
    if (name.startsWith(u'.'))
        return UserNameFault::Ends;
    // Most file systems allow 255 bytes for a name. The longest month file adds "_September_2012.tsv"
    // to the user name, and a save writes first to that name plus "." and six letters; the rest is room
    // to spare for copies kept beside it.
    constexpr qsizetype kLongestName = 255;
    constexpr qsizetype kRoom = 64;
    if (QFile::encodeName(name).size() > kLongestName - kRoom || name.size() > kLongestName - kRoom)
        return UserNameFault::TooLong;
    return UserNameFault::None;
}

QString withoutTrailingBlanks(QString name)
{
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

bool parseUserFile(const QByteArray& bytes, UserInfo& user)
{
    const QString text = fromCp1252(bytes);
    // Lines end at CR LF; a file written elsewhere with LF alone is read by its own line ends.
    const QStringList pieces = text.split(text.contains(kCrLf) ? kCrLf : QStringLiteral("\n"));
    if (pieces.size() < 3)
        return false;
    const QString name = withoutTrailingBlanks(pieces[0]);
    if (!isUsableUserName(name))
        return false;
    user = UserInfo{name, pieces[1], pieces[2]};
    return true;
}

bool ReadUserFile(const QString& dataPath, UserInfo& user)
{
    QByteArray bytes;
    if (!readTextFileBytes(userFilePath(dataPath), bytes))
        return false;
    return parseUserFile(bytes, user);
}

bool writeUserFile(const QString& dataPath, const UserInfo& user)
{
    const QString path = userFilePath(dataPath);
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!WriteTextFile(user.UserName + kCrLf + user.UserTown + kCrLf + user.UserGridRef, path, true))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) & ~kWriteBits);
    return true;
}

} // namespace mera
