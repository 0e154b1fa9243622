#include "support/ui/DesktopIdentity.h"

#include "MeraVersion.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mera {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Named as PNG and not guessed: guessing first loads every image plug-in (SVG, JPEG, GIF...),
        // which costs more than the decoding.
        QImageReader reader(QStringLiteral(":/icons/mera-recorder-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QPixmap pixmap = QPixmap::fromImage(reader.read());
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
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
