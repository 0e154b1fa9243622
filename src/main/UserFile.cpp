#include "main/UserFile.h"

#include "records/TextFile.h"
#include "support/FileHelpers.h"
#include "support/MessageBox.h"

#include <QFile>

namespace mera {

namespace {
constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
}

QString UserFilePath()
{
    return app().DataPath + QStringLiteral("/user.con");
}

bool ReadUserFile(UserInfo& user)
{
    QString text;
    if (!ReadTextFile(UserFilePath(), text))
        return false;
    const QStringList pieces = text.split(kCrLf);
    if (pieces.size() < 3)
        return false;
    user = UserInfo{pieces[0], pieces[1], pieces[2]};
    return true;
}

bool WriteUserFile(const UserInfo& user)
{
    const QString path = UserFilePath();
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!WriteTextFile(user.UserName + kCrLf + user.UserTown + kCrLf + user.UserGridRef, path, true))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) & ~kWriteBits);
    return true;
}

UserFileWrite SaveUserFileAfterSetup(const UserInfo& user, bool changed)
{
    const bool exists = FileOrFolderExists(UserFilePath(), QString());
    if (exists) {
        if (!changed)
            return UserFileWrite::NotNeeded;
        if (MsgBox(QStringLiteral("User Data Exists. Are You Sure You Want to Overwrite It?"), Buttons::YesNo) !=
            Answer::Yes)
            return UserFileWrite::Declined;
    }
    return WriteUserFile(user) ? UserFileWrite::Written : UserFileWrite::Failed;
}

} // namespace mera
