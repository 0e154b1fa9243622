#include "main/ui/DesktopIdentity.h"

#include "MeraVersion.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>

namespace mera {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Named as PNG and not guessed: guessing asks every image plug-in (SVG, JPEG, GIF...) to load
        // first, which costs start-up more than the decoding.
        QImageReader reader(QStringLiteral(":/icons/mera-recorder-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        // Kept as decoded (not premultiplied): the window system takes the icon in that form, so
        // handing it over needs no conversion of every pixel.
        QPixmap pixmap = QPixmap::fromImage(reader.read(), Qt::NoFormatConversion);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

// No display name: Qt would append it to every window title.
void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(MERA_APP_ID));
    QApplication::setWindowIcon(programIcon());
}

} // namespace mera
