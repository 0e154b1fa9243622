#include "main/ui/StartupStyle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace mera;

// The start-up style reads the menu bar's overflow icon late, and Fusion's group box frame without the
// image plug-ins; drawn, each must be the style's own.
class tst_startupstyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First, while no image plug-in is loaded yet.
    void groupBoxFrameLoadsNoImagePlugin();
    void groupBoxFrameIsFusions_data();
    void groupBoxFrameIsFusions();
    void overflowIconIsTheStylesOwn_data();
    void overflowIconIsTheStylesOwn();
};

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage groupBoxDrawn(QStyle* style, const QString& title, bool checkable, int pointSize)
{
    QGroupBox box(title);
    box.setStyle(style);
    box.setCheckable(checkable);
    QFont font = box.font();
    font.setPointSize(pointSize);
    box.setFont(font);
    box.resize(220, 90);
    return box.grab().toImage();
}
} // namespace

void tst_startupstyle::groupBoxFrameLoadsNoImagePlugin()
{
    QVERIFY2(!imagePluginLoaded(), "an image plug-in was loaded before the test");
    StartupStyle startup(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(!groupBoxDrawn(&startup, QStringLiteral("Enter Data Here"), false, 9).isNull());
    QVERIFY(!imagePluginLoaded());
}

void tst_startupstyle::groupBoxFrameIsFusions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("titled") << "Enter Data Here" << false << 9;
    QTest::newRow("untitled") << "" << false << 9;
    QTest::newRow("checkable") << "Choose" << true << 9;
    QTest::newRow("checkable untitled") << "" << true << 9;
    QTest::newRow("large title") << "Choose the Month" << false << 20;
}

void tst_startupstyle::groupBoxFrameIsFusions()
{
    QFETCH(QString, title);
    QFETCH(bool, checkable);
    QFETCH(int, pointSize);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    StartupStyle startup(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(groupBoxDrawn(&startup, title, checkable, pointSize),
             groupBoxDrawn(plain.get(), title, checkable, pointSize));
}

void tst_startupstyle::overflowIconIsTheStylesOwn_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::newRow("16 normal") << 16 << 1.0 << QIcon::Normal;
    QTest::newRow("8 normal") << 8 << 1.0 << QIcon::Normal;
    QTest::newRow("24 disabled") << 24 << 1.0 << QIcon::Disabled;
    QTest::newRow("16 at ratio 2") << 16 << 2.0 << QIcon::Normal;
    QTest::newRow("32 active at ratio 1.5") << 32 << 1.5 << QIcon::Active;
}

void tst_startupstyle::overflowIconIsTheStylesOwn()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    QFETCH(QIcon::Mode, mode);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    StartupStyle startup(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon late = startup.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!expected.isNull());

    QCOMPARE(late.isNull(), expected.isNull());
    QCOMPARE(late.availableSizes(mode), expected.availableSizes(mode));
    QCOMPARE(late.actualSize(QSize(size, size), mode), expected.actualSize(QSize(size, size), mode));
    const QPixmap got = late.pixmap(QSize(size, size), ratio, mode);
    const QPixmap want = expected.pixmap(QSize(size, size), ratio, mode);
    QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
    QCOMPARE(got.toImage(), want.toImage());

    // Painted, centred in a larger box, as a tool button draws it.
    const auto painted = [&](const QIcon& icon) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(2, 3, 30, 20), Qt::AlignCenter, mode);
        return image;
    };
    QCOMPARE(painted(late), painted(expected));
    // A copy shares the icon made once.
    const QIcon copy = late;
    QCOMPARE(copy.pixmap(QSize(size, size), ratio, mode).toImage(), want.toImage());
}

QTEST_MAIN(tst_startupstyle)
#include "tst_startupstyle.moc"
