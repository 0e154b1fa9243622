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

bool parseUserFile(const QByteArray& bytes, UserInfo& user)
{
    const QStringList pieces = fromCp1252(bytes).split(kCrLf);
    if (pieces.size() < 3 || !isUsableUserName(pieces[0]))
        return false;
    user = UserInfo{pieces[0], pieces[1], pieces[2]};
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
