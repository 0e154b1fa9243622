#include "main/UserFile.h"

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
    if (name.startsWith(u'.') || name.endsWith(u'.') || name.endsWith(u' '))
        return UserNameFault::Ends;
    return UserNameFault::None;
}

bool ReadUserFile(const QString& dataPath, UserInfo& user)
{
    QString text;
    if (!ReadTextFile(userFilePath(dataPath), text))
        return false;
    const QStringList pieces = text.split(kCrLf);
    if (pieces.size() < 3 || !isUsableUserName(pieces[0]))
        return false;
    user = UserInfo{pieces[0], pieces[1], pieces[2]};
    return true;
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
