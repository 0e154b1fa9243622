#include "main/ui/DesktopIdentity.h"

#include "MeraVersion.h"

#include <QApplication>

namespace mera {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/mera-recorder-%1.png").arg(size), QSize(size, size));
    return icon;
}

// No display name: Qt would append it to every window title.
void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(MERA_APP_ID));
    QApplication::setWindowIcon(programIcon());
}

} // namespace mera
