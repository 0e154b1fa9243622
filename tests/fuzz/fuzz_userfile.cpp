// The user file's reader on any bytes: what it accepts is written back and read again unchanged.
#include "FuzzCheck.h"
#include "main/UserFile.h"
#include "records/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    mera::UserInfo user;
    if (!mera::parseUserFile(bytes, user))
        return 0;
    FUZZ_CHECK(mera::isUsableUserName(user.UserName));
    const QString crlf = QStringLiteral("\r\n");
    const QByteArray again = mera::toCp1252(user.UserName + crlf + user.UserTown + crlf + user.UserGridRef + crlf);
    mera::UserInfo reread;
    FUZZ_CHECK(mera::parseUserFile(again, reread));
    FUZZ_CHECK(reread.UserName == user.UserName && reread.UserTown == user.UserTown &&
               reread.UserGridRef == user.UserGridRef);
    return 0;
}
