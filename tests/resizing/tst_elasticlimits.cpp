#include "support/ElasticLimits.h"

#include <QTest>

using namespace mera;

class tst_elasticlimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limits_data();
    void limits();
};

void tst_elasticlimits::limits_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("stepped");
    QTest::newRow("up") << 9 << 1 << 10;
    QTest::newRow("up at the top") << 16 << 1 << 16;
    QTest::newRow("above the top, up") << 20 << 1 << 16;
    QTest::newRow("down") << 9 << -1 << 8;
    QTest::newRow("down at the floor") << 8 << -1 << 8;
    QTest::newRow("below the floor, down") << 6 << -1 << 8;
}

void tst_elasticlimits::limits()
{
    QFETCH(int, points);
    QFETCH(int, delta);
    QFETCH(int, stepped);
    QCOMPARE(stepFontPoints(points, delta), stepped);
    QCOMPARE(halfSizeMinimum(QSize(9001, 6401)), QSize(4500, 3200));
    QCOMPARE(floorFontPoints(7.5), 8.0);
    QCOMPARE(floorFontPoints(12), 12.0);
    QCOMPARE(floorFontPoints(-1), -1.0); // a size in pixels is not ours to change
}

QTEST_GUILESS_MAIN(tst_elasticlimits)
#include "tst_elasticlimits.moc"
