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
