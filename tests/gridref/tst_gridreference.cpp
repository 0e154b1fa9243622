#include "gridref/GridRefSummary.h"
#include "gridref/GridReference.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace mera;

Q_DECLARE_METATYPE(GridRefFault)

class tst_gridreference : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void references_data();
    void references();
    void faults_data();
    void faults();
    void everyTetradLetterRoundTrips();
    void squaresOfPoints();
    void datumChangeIsNamedAndRated();
    void summary_data();
    void summary();
};

namespace {

double metresBetween(LatLon a, LatLon b)
{
    constexpr double kMetresPerDegree = 111320.0;
    const double north = (a.latitude - b.latitude) * kMetresPerDegree;
    const double east = (a.longitude - b.longitude) * kMetresPerDegree * std::cos(a.latitude * M_PI / 180.0);
    return std::hypot(north, east);
}

} // namespace

// The squares are worked by hand; the positions are PROJ's own command-line answers for each square's centre:
//   echo "458500 304500" | cs2cs -f %.7f EPSG:27700 EPSG:4326      (PROJ 9.1.1, no OSTN15 grid installed)
void tst_gridreference::references_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tenKm");
    QTest::addColumn<QString>("tetrad");
    QTest::addColumn<QString>("oneKm");
    QTest::addColumn<double>("east"); // south-west corner
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("latitude"); // cs2cs, for the centre
    QTest::addColumn<double>("longitude");

    const QString none;
    // SK: each precision of one place, and the squares' corners.
    QTest::newRow("10 km") << "SK50" << 10000 << "SK50" << "SK50" << none << none << 450000.0 << 300000.0
                           << 52.6399653 << -1.1886513;
    QTest::newRow("tetrad") << "SK50X" << 2000 << "SK50X" << "SK50" << "SK50X" << none << 458000.0 << 304000.0
                            << 52.6395459 << -1.1295469;
    QTest::newRow("1 km") << "SK5804" << 1000 << "SK5804" << "SK50" << "SK50X" << "SK5804" << 458000.0 << 304000.0
                          << 52.6351056 << -1.1370233;
    QTest::newRow("100 m") << "SK580040" << 100 << "SK580040" << "SK50" << "SK50X" << "SK5804" << 458000.0
                           << 304000.0 << 52.6311089 << -1.1437507;
    QTest::newRow("10 m") << "SK58000400" << 10 << "SK58000400" << "SK50" << "SK50X" << "SK5804" << 458000.0
                          << 304000.0 << 52.6307092 << -1.1444234;
    QTest::newRow("1 m") << "SK5800004000" << 1 << "SK5800004000" << "SK50" << "SK50X" << "SK5804" << 458000.0
                         << 304000.0 << 52.6306693 << -1.1444907;
    QTest::newRow("blanks") << " SK 580 040 " << 100 << "SK580040" << "SK50" << "SK50X" << "SK5804" << 458000.0
                            << 304000.0 << 52.6311089 << -1.1437507;
    QTest::newRow("north-west 1 km") << "SK0099" << 1000 << "SK0099" << "SK09" << "SK09E" << "SK0099" << 400000.0
                                     << 399000.0 << 53.4922074 << -1.9939324;
    QTest::newRow("north-east tetrad") << "SK99Z" << 2000 << "SK99Z" << "SK99" << "SK99Z" << none << 498000.0
                                       << 398000.0 << 53.4784248 << -0.5097397;
    // SP
    QTest::newRow("SP 10 km") << "SP10" << 10000 << "SP10" << "SP10" << none << none << 410000.0 << 200000.0
                              << 51.7435037 << -1.7841488;
    QTest::newRow("SP 1 km") << "SP1234" << 1000 << "SP1234" << "SP13" << "SP13H" << "SP1234" << 412000.0
                             << 234000.0 << 52.0087943 << -1.8192988;
    QTest::newRow("SP 100 m") << "SP543210" << 100 << "SP543210" << "SP52" << "SP52K" << "SP5421" << 454300.0
                              << 221000.0 << 51.8853684 << -1.2117482;
    QTest::newRow("SP 10 km north-east") << "SP99" << 10000 << "SP99" << "SP99" << none << none << 490000.0
                                         << 290000.0 << 52.5445748 << -0.6005538;
    // TF, east of the central meridian's 100 km column, out to the coast.
    QTest::newRow("TF 10 km") << "TF06" << 10000 << "TF06" << "TF06" << none << none << 500000.0 << 360000.0
                              << 53.1717644 << -0.4306192;
    QTest::newRow("TF tetrad DINTY") << "TF06N" << 2000 << "TF06N" << "TF06" << "TF06N" << none << 504000.0
                                     << 366000.0 << 53.1897354 << -0.4299631;
    QTest::newRow("TF 1 km") << "TF1020" << 1000 << "TF1020" << "TF12" << "TF12A" << "TF1020" << 510000.0
                             << 320000.0 << 52.7707974 << -0.3635480;
    QTest::newRow("TF east of Greenwich") << "TF4523" << 1000 << "TF4523" << "TF42" << "TF42L" << "TF4523"
                                          << 545000.0 << 323000.0 << 52.7894613 << 0.1562214;
    QTest::newRow("TF far east") << "TF7909" << 1000 << "TF7909" << "TF70" << "TF70Z" << "TF7909" << 579000.0
                                 << 309000.0 << 52.6535166 << 0.6522407;
}

void tst_gridreference::references()
{
    QFETCH(QString, input);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QFETCH(QString, tenKm);
    QFETCH(QString, tetrad);
    QFETCH(QString, oneKm);
    QFETCH(double, east);
    QFETCH(double, north);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    const GridReference ref = GridReference::parse(input);
    QCOMPARE(ref.fault(), GridRefFault::None);
    QVERIFY(ref.isValid());
    QCOMPARE(ref.precision(), precision);
    QCOMPARE(ref.text(), text);
    QCOMPARE(ref.tenKmSquare(), tenKm);
    QCOMPARE(ref.tetrad(), tetrad);
    QCOMPARE(ref.oneKmSquare(), oneKm);
    QCOMPARE(ref.southWest().easting, east);
    QCOMPARE(ref.southWest().northing, north);
    QCOMPARE(ref.centre().easting, east + precision / 2.0);
    QCOMPARE(ref.centre().northing, north + precision / 2.0);

    const std::optional<LatLon> position = ref.wgs84();
    QVERIFY(position.has_value());
    const double off = metresBetween(*position, LatLon{latitude, longitude});
    QVERIFY2(off <= 5.0, qPrintable(QStringLiteral("%1 m from cs2cs").arg(off)));
}

void tst_gridreference::faults_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<GridRefFault>("fault");

    QTest::newRow("empty") << "" << GridRefFault::Empty;
    QTest::newRow("blanks") << "   " << GridRefFault::Empty;
    QTest::newRow("one letter") << "S" << GridRefFault::BadCharacters;
    QTest::newRow("digit in letters") << "S11234" << GridRefFault::BadCharacters;
    QTest::newRow("letter among digits") << "SK12A4" << GridRefFault::BadCharacters;
    QTest::newRow("punctuation") << "SK12-34" << GridRefFault::BadCharacters;
    QTest::newRow("not ASCII") << QString::fromUtf8("SK12\u00b334") << GridRefFault::BadCharacters;
    QTest::newRow("small letters") << "sk5804" << GridRefFault::LowerCase;
    QTest::newRow("small tetrad letter") << "SK50x" << GridRefFault::LowerCase;
    QTest::newRow("no such letters") << "XY1234" << GridRefFault::NotOnNationalGrid;
    QTest::newRow("letter I") << "SI1234" << GridRefFault::NotOnNationalGrid;
    QTest::newRow("east of the grid") << "TK1234" << GridRefFault::NotOnNationalGrid;
    QTest::newRow("letters alone") << "SK" << GridRefFault::NoDigits;
    QTest::newRow("one digit") << "SK5" << GridRefFault::OddDigits;
    QTest::newRow("odd digits") << "SK58040" << GridRefFault::OddDigits;
    QTest::newRow("nine digits") << "TF123456789" << GridRefFault::OddDigits;
    QTest::newRow("twelve digits") << "SK123456789012" << GridRefFault::TooManyDigits;
    QTest::newRow("eleven digits") << "SK12345678901" << GridRefFault::TooManyDigits;
    QTest::newRow("tetrad after four digits") << "SK5804N" << GridRefFault::BadTetrad;
    QTest::newRow("tetrad letter O") << "SK50O" << GridRefFault::BadTetrad;
    QTest::newRow("anything after a tetrad") << "SK50N1" << GridRefFault::BadCharacters;
    QTest::newRow("SU") << "SU1234" << GridRefFault::OutsideArea;
    QTest::newRow("NK") << "NK1234" << GridRefFault::OutsideArea;
    QTest::newRow("TG next to TF") << "TG2308" << GridRefFault::OutsideArea;
    QTest::newRow("Shetland") << "HU4039" << GridRefFault::OutsideArea;
}

void tst_gridreference::faults()
{
    QFETCH(QString, input);
    QFETCH(GridRefFault, fault);

    const GridReference ref = GridReference::parse(input);
    QCOMPARE(ref.fault(), fault);
    QVERIFY(!ref.isValid());
    QCOMPARE(ref.precision(), 0);
    QVERIFY(ref.text().isEmpty());
    QVERIFY(ref.tenKmSquare().isEmpty());
    QVERIFY(!ref.wgs84().has_value());
    QVERIFY(!gridRefFaultText(fault).isEmpty());
}

void tst_gridreference::everyTetradLetterRoundTrips()
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNPQRSTUVWXYZ");
    QSet<QString> oneKmSquares;
    for (const QChar letter : letters) {
        const GridReference tetrad = GridReference::parse(QString(QStringLiteral("TF42") + letter));
        QVERIFY(tetrad.isValid());
        QCOMPARE(gridRefAt(int(tetrad.southWest().easting), int(tetrad.southWest().northing), PrecisionTetrad),
                 tetrad.text());
        // Each of its four 1 km squares lies in it.
        for (int dx : {0, 1000})
            for (int dy : {0, 1000}) {
                const QString km = gridRefAt(int(tetrad.southWest().easting) + dx,
                                             int(tetrad.southWest().northing) + dy, Precision1Km);
                QCOMPARE(GridReference::parse(km).tetrad(), tetrad.text());
                oneKmSquares.insert(km);
            }
    }
    QCOMPARE(oneKmSquares.size(), 100);
}

void tst_gridreference::squaresOfPoints()
{
    QCOMPARE(gridRefAt(458765, 304321, Precision1Km), QStringLiteral("SK5804"));
    QCOMPARE(gridRefAt(458765, 304321, Precision100M), QStringLiteral("SK587043"));
    QCOMPARE(gridRefAt(458765, 304321, Precision1M), QStringLiteral("SK5876504321"));
    QCOMPARE(gridRefAt(458765, 304321, PrecisionTetrad), QStringLiteral("SK50X"));
    QCOMPARE(gridRefAt(458765, 304321, Precision100Km), QStringLiteral("SK"));
    QCOMPARE(gridRefAt(501000, 301000, Precision10Km), QStringLiteral("TF00"));
    QCOMPARE(gridRefAt(440000, 1210000, Precision10Km), QStringLiteral("HP41"));
    QCOMPARE(gridRefAt(0, 0, Precision1Km), QStringLiteral("SV0000"));
    QVERIFY(gridRefAt(-1, 0, Precision1Km).isEmpty());
    QVERIFY(gridRefAt(700000, 0, Precision1Km).isEmpty());
    QVERIFY(gridRefAt(458765, 304321, 500).isEmpty());
    QCOMPARE(tetradLetter(0, 0), QLatin1Char('A'));
    QCOMPARE(tetradLetter(0, 9999), QLatin1Char('E'));
    QCOMPARE(tetradLetter(9999, 0), QLatin1Char('V'));
    QVERIFY(inRecordingArea(499999, 399999));
    QVERIFY(!inRecordingArea(600000, 300000));
    QVERIFY(!inRecordingArea(500000, 200000)); // TL
}

void tst_gridreference::datumChangeIsNamedAndRated()
{
    const DatumChange& change = datumChange();
    QVERIFY2(change.available, qPrintable(change.name));
    QVERIFY2(change.name.contains(QStringLiteral("WGS 84")), qPrintable(change.name));
    // Without the OSTN15 grid a Helmert transformation is all there is, and it is no better than a metre.
    QVERIFY2(change.accuracyMetres > 0, qPrintable(QString::number(change.accuracyMetres)));
}

void tst_gridreference::summary_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("line");

    const QString dot = QStringLiteral(" \u00b7 ");
    const QString deg = QStringLiteral("\u00b0");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("10 km") << "SK50" << "10 km square SK50" + dot + "52.64" + deg + " N 1.19" + deg + " W";
    QTest::newRow("tetrad") << "TF06N" << "tetrad TF06N" + dot + "53.19" + deg + " N 0.43" + deg + " W";
    QTest::newRow("1 km") << "SK5804" << "1 km square" + dot + "tetrad SK50X" + dot + "52.64" + deg + " N 1.14" + deg +
                                              " W";
    QTest::newRow("100 m east") << "TF452231"
                                << "100 m" + dot + "tetrad TF42L" + dot + "52.786" + deg + " N 0.152" + deg + " E";
    QTest::newRow("1 m") << "SK5800004000" << "1 m" + dot + "tetrad SK50X" + dot + "52.63067" + deg + " N 1.14449" +
                                                  deg + " W";
    QTest::newRow("odd digits") << "SK12345" << "An odd number of digits: easting and northing need as many each";
    QTest::newRow("outside") << "SU1234" << "Outside the recording area (SK, SP and TF)";
    QTest::newRow("letters alone") << "SK" << "The letters alone: 2 to 10 digits are needed";
}

void tst_gridreference::summary()
{
    QFETCH(QString, input);
    QFETCH(QString, line);
    QCOMPARE(gridRefSummary(input), line);
}

QTEST_GUILESS_MAIN(tst_gridreference)
#include "tst_gridreference.moc"
