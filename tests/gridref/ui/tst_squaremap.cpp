#include "gridref/ui/SquareMapWidget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mera;

class tst_squaremap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsFilledAndMarkedSquares();
    void pointsNameTheirSquares();
    void savesAPicture();
};

namespace {

constexpr int kSide = 600;

QImage drawn(const SquareMapWidget& map)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    map.render(painter, QRectF(0, 0, kSide, kSide));
    return image;
}

// Where a point of the national grid lands in a picture of kSide pixels: the area's box fills it but for
// the margin the widget keeps for square numbers.
QPoint pixelOf(double easting, double northing)
{
    const double margin = kSide * 0.06;
    const double scale = (kSide - 2 * margin) / 200000.0;
    return QPoint(int(margin + (easting - 400000) * scale), int(margin + (400000 - northing) * scale));
}

QPoint pixelOf(const QString& ref)
{
    const GridPoint centre = GridReference::parse(ref).centre();
    return pixelOf(centre.easting, centre.northing);
}

} // namespace

void tst_squaremap::drawsFilledAndMarkedSquares()
{
    SquareMapWidget map;
    const QColor fill(0x10, 0x60, 0xa0);
    map.setFillColor(fill);
    GridSquareSet tetrads(PrecisionTetrad);
    tetrads.add(GridReference::parse(QStringLiteral("SK5804")));
    tetrads.add(GridReference::parse(QStringLiteral("TF06N")));
    map.setSquares(tetrads);
    map.setMarked(GridReference::parse(QStringLiteral("SP15")));

    const QImage image = drawn(map);
    QCOMPARE(image.pixelColor(pixelOf(QStringLiteral("SK50X"))), fill);
    QCOMPARE(image.pixelColor(pixelOf(QStringLiteral("TF06N"))), fill);
    // The next tetrad north is not filled, and the part of the box outside the area (TL) is not the area's white.
    QCOMPARE(image.pixelColor(pixelOf(QStringLiteral("SK50Y"))), QColor(Qt::white));
    QVERIFY(image.pixelColor(pixelOf(550000, 250000)) != QColor(Qt::white));
    // The marked 10 km square: its outline is red, its inside (off the cross) is not.
    const GridCell marked{410000, 250000, 10000};
    const QPoint west = pixelOf(marked.easting, marked.northing + 2500);
    const QColor outline = image.pixelColor(west);
    QVERIFY2(outline.red() > 150 && outline.green() < 100, qPrintable(outline.name()));
    QCOMPARE(image.pixelColor(pixelOf(412500, 252500)), QColor(Qt::white));

    map.setMarked(GridReference());
    QCOMPARE(drawn(map).pixelColor(west).red(), drawn(map).pixelColor(west).green());
}

void tst_squaremap::pointsNameTheirSquares()
{
    SquareMapWidget map;
    map.resize(kSide, kSide);
    QCOMPARE(map.squareAt(pixelOf(QStringLiteral("SK5804"))), QStringLiteral("SK50"));
    QCOMPARE(map.squareAt(pixelOf(QStringLiteral("SP0000"))), QStringLiteral("SP00"));
    QCOMPARE(map.squareAt(pixelOf(QStringLiteral("TF9999"))), QStringLiteral("TF99"));
    QVERIFY(map.squareAt(pixelOf(550000, 250000)).isEmpty()); // TL
    QVERIFY(map.squareAt(QPoint(2, 2)).isEmpty());            // the margin

    map.setSquares(GridSquareSet(Precision1Km));
    QCOMPARE(map.squareAt(pixelOf(QStringLiteral("SK5804"))), QStringLiteral("SK5804"));

    QSignalSpy clicked(&map, &SquareMapWidget::squareClicked);
    QTest::mouseClick(&map, Qt::LeftButton, {}, pixelOf(QStringLiteral("TF0610")));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("TF0610"));
    QTest::mouseClick(&map, Qt::LeftButton, {}, pixelOf(550000, 250000));
    QCOMPARE(clicked.size(), 1);
}

void tst_squaremap::savesAPicture()
{
    QTemporaryDir dir;
    SquareMapWidget map;
    GridSquareSet squares;
    squares.add(GridReference::parse(QStringLiteral("SK50")));
    map.setSquares(squares);
    const QString path = dir.filePath(QStringLiteral("map.png"));
    QVERIFY(map.savePng(path, 300));
    QImage saved;
    QVERIFY(saved.load(path, "PNG"));
    QCOMPARE(saved.size(), QSize(300, 300));
    QVERIFY(!map.savePng(dir.filePath(QStringLiteral("no such folder/map.png"))));
}

QTEST_MAIN(tst_squaremap)
#include "tst_squaremap.moc"
