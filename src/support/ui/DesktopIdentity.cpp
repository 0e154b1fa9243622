#include "support/ui/DesktopIdentity.h"

#include "MeraVersion.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mera {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // The build wrote each size's pixels as Qt keeps them (premultiplied ARGB), stored uncompressed: they
        // are copied, not decoded.
        const QResource pixels(QStringLiteral(":/icons/mera-recorder-%1.argb32").arg(size));
        if (pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != qint64(size) * size * 4)
            continue;
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

namespace {
// Gives every window the program icon once: a turn of the event loop after the main window's first
// paint, or just before another window shows if one shows sooner (a Show event comes before the
// window is mapped).
class IconOnceShown : public QObject {
public:
    explicit IconOnceShown(QWidget* mainWindow)
        : QObject(qApp)
        , m_main(mainWindow)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched != m_main && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            giveIcon();
        } else if (event->type() == QEvent::Expose && m_main && watched == m_main->windowHandle() &&
                   m_main->windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, &IconOnceShown::giveIcon); // after the expose has been painted
        }
        return false;
    }

private:
    void giveIcon()
    {
        qApp->removeEventFilter(this);
        if (m_given)
            return;
        m_given = true;
        QApplication::setWindowIcon(programIcon());
        deleteLater();
    }

    QPointer<QWidget> m_main;
    bool m_given = false;
};
} // namespace

// No display name: Qt would append it to every window title.
void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(MERA_APP_ID));
    QApplication::setWindowIcon(programIcon());
}

void setDesktopIdentityOnceShown(QWidget* mainWindow)
{
    QGuiApplication::setDesktopFileName(QStringLiteral(MERA_APP_ID));
    new IconOnceShown(mainWindow);
}

} // namespace mera
