#include "gridref/GridSquares.h"

#include <QTest>

using namespace mera;

Q_DECLARE_METATYPE(GridSquareSet::AddResult)

class tst_gridsquares : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void areaCells();
    void fill_data();
    void fill();
    void cellsInOrderAndNamed();
};

void tst_gridsquares::areaCells()
{
    const QList<GridCell> tens = RecordingArea::cells(Precision10Km);
    QCOMPARE(tens.size(), 300);
    QCOMPARE(tens.constFirst().ref(), QStringLiteral("SP00"));
    QCOMPARE(tens.constLast().ref(), QStringLiteral("TF99"));
    QCOMPARE(RecordingArea::cells(PrecisionTetrad).size(), 3 * 25 * 100);
    QCOMPARE(RecordingArea::cells(Precision1Km).size(), 30000);
    QVERIFY(RecordingArea::cells(Precision100M).isEmpty());
    QStringList hundreds;
    for (const GridCell& cell : RecordingArea::hundredKmSquares())
        hundreds << cell.ref();
    QCOMPARE(hundreds, (QStringList{QStringLiteral("SP"), QStringLiteral("SK"), QStringLiteral("TF")}));
}

// Each row adds its references in turn to a set of one size; the results and the squares filled.
void tst_gridsquares::fill_data()
{
    using R = GridSquareSet::AddResult;
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("refs");
    QTest::addColumn<QList<R>>("results");
    QTest::addColumn<QStringList>("filled");

    QTest::newRow("10 km from every precision")
        << int(Precision10Km) << QStringList{"SK50", "SK50N", "SK5804", "SK5876504321", "TF06"}
        << QList<R>{R::Added, R::AlreadyThere, R::AlreadyThere, R::AlreadyThere, R::Added}
        << QStringList{"SK50", "TF06"};
    QTest::newRow("tetrads refuse 10 km")
        << int(PrecisionTetrad) << QStringList{"SK50", "SK5804", "SK5905", "SK580040", "SP1234"}
        << QList<R>{R::TooCoarse, R::Added, R::AlreadyThere, R::AlreadyThere, R::Added}
        << QStringList{"SP13H", "SK50X"};
    QTest::newRow("1 km refuses tetrads")
        << int(Precision1Km) << QStringList{"SK50X", "SK5804", "SK580049", "SK5905"}
        << QList<R>{R::TooCoarse, R::Added, R::AlreadyThere, R::Added} << QStringList{"SK5804", "SK5905"};
    QTest::newRow("outside and unreadable")
        << int(Precision10Km) << QStringList{"SU1234", "SK123", "", "TF99"}
        << QList<R>{R::NotInArea, R::NotInArea, R::NotInArea, R::Added} << QStringList{"TF99"};
}

void tst_gridsquares::fill()
{
    QFETCH(int, size);
    QFETCH(QStringList, refs);
    QFETCH(QList<GridSquareSet::AddResult>, results);
    QFETCH(QStringList, filled);

    GridSquareSet set(size);
    QCOMPARE(set.squareSize(), size);
    for (qsizetype i = 0; i < refs.size(); ++i)
        QVERIFY2(set.add(GridReference::parse(refs[i])) == results[i], qPrintable(refs[i]));
    QStringList names;
    for (const GridCell& cell : set.cells())
        names << cell.ref();
    QCOMPARE(names, filled);
    QCOMPARE(set.count(), filled.size());
    for (const QString& name : filled) {
        const GridReference ref = GridReference::parse(name);
        QVERIFY(set.contains(int(ref.centre().easting), int(ref.centre().northing)));
    }
}

void tst_gridsquares::cellsInOrderAndNamed()
{
    GridSquareSet set(Precision1Km);
    QCOMPARE(set.add(599999, 399999), GridSquareSet::AddResult::Added);
    QCOMPARE(set.add(400000, 200000), GridSquareSet::AddResult::Added);
    QCOMPARE(set.add(500000, 250000), GridSquareSet::AddResult::NotInArea); // TL
    QCOMPARE(set.add(399999, 250000), GridSquareSet::AddResult::NotInArea); // SO
    const QList<GridCell> cells = set.cells();
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0], (GridCell{400000, 200000, 1000}));
    QCOMPARE(cells[0].ref(), QStringLiteral("SP0000"));
    QCOMPARE(cells[1].ref(), QStringLiteral("TF9999"));
    QVERIFY(!set.contains(500000, 250000));
    set.clear();
    QVERIFY(set.isEmpty());
    // A size no map uses falls back to 10 km squares.
    QCOMPARE(GridSquareSet(500).squareSize(), int(Precision10Km));
}

QTEST_GUILESS_MAIN(tst_gridsquares)
#include "tst_gridsquares.moc"
