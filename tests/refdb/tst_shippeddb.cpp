#include "gridref/GridRef.h"
#include "entry/TextCheck.h"
#include "refdb/Abbreviations.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "support/AppPaths.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace mera;

// The shipped database that the build lays beside the program, opened as the program opens it.
class tst_shippeddb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void species();
    void rareSpecies_data();
    void rareSpecies();
    void sites();
    void keyIsNeeded();
    void rawKeyOpensCopiesOfTheShippedFileOnly();
    void abbreviationsFile_data();
    void abbreviationsFile();

private:
    QString shippedPath() const { return QStringLiteral(MERA_RUNTIME_DIR "/MERADb.mdb"); }
    QTemporaryDir m_dir;
    RefDb m_db;
};

void tst_shippeddb::initTestCase()
{
    AppPaths::setProgramDir(QStringLiteral(MERA_RUNTIME_DIR));
    // A working copy, as start-up makes one; the shipped database itself is never opened for writing.
    const QString copy = m_dir.filePath(QStringLiteral("MERADb.mdb"));
    QVERIFY(QFile::copy(shippedPath(), copy));
    QString error;
    QVERIFY2(m_db.open(copy, databaseKey(), &error), qPrintable(error));
}

void tst_shippeddb::cleanupTestCase()
{
    AppPaths::reset();
}

void tst_shippeddb::species()
{
    const QStringList names = readColumn(m_db, "Speciesinorder", "Species");
    QCOMPARE(names.size(), 640);
    for (const QString& name : names)
        QVERIFY2(CheckText(name), qPrintable(name));
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(names, sorted);
    for (const QString& taxon : readColumn(m_db, "Species", "Taxon"))
        QVERIFY2(CheckText(taxon), qPrintable(taxon));
}

void tst_shippeddb::rareSpecies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("taxon");
    QTest::newRow("common") << "Blackbird"
                            << "Turdus merula";
    QTest::newRow("national rarity") << "Red-breasted Goose (R)"
                                     << "Branta ruficollis";
    QTest::newRow("county rarity") << "Hoopoe (R)"
                                   << "Upupa epops";
    QTest::newRow("accent dropped") << "Brunnich's Guillemot (R)"
                                    << "Uria lomvia";
    QTest::newRow("accent dropped 2") << "Ruppell's Warbler (R)"
                                      << "Curruca ruppeli";
}

void tst_shippeddb::rareSpecies()
{
    QFETCH(QString, name);
    QFETCH(QString, taxon);
    QString found;
    bool verified = false;
    LookupValue(m_db, "Species", "Species", "Taxon", "Verified", name, found, verified);
    QCOMPARE(found, taxon);
    QVERIFY(verified);
}

void tst_shippeddb::sites()
{
    const QStringList names = readColumn(m_db, "Sitesinorder", "Location");
    QVERIFY2(names.size() >= 140 && names.size() <= 170, qPrintable(QString::number(names.size())));
    QVERIFY(names.contains(QStringLiteral("Old Mill Lane")));
    QVERIFY(names.contains(QStringLiteral("My Garden")));

    QList<Abbreviation> abbreviations;
    QString error;
    QVERIFY2(readAbbreviations(abbreviationsFilePath(), abbreviations, &error), qPrintable(error));
    QCOMPARE(abbreviations.size(), 15);
    QStringList known;
    for (const Abbreviation& a : abbreviations)
        known << a.Abbreviation;

    int unverified = 0;
    for (const QString& name : names) {
        QVERIFY2(CheckText(name), qPrintable(name));
        QString gridRef;
        bool verified = false;
        LookupValue(m_db, "Sites", "Location", "GridRef", "Verified", name, gridRef, verified);
        unverified += verified ? 0 : 1;
        if (name == QLatin1String("My Garden"))
            continue;
        QVERIFY2(CheckGridRef(gridRef) == GridRefCheck::Accepted && (gridRef.size() == 6 || gridRef.size() == 8),
                 qPrintable(name + ' ' + gridRef));
        const QString abbreviation = abbreviationOf(name);
        QVERIFY2(abbreviation.isEmpty() || known.contains(abbreviation), qPrintable(name));
    }
    QVERIFY(unverified > 0 && unverified < names.size() / 5);
}

void tst_shippeddb::abbreviationsFile_data()
{
    QTest::addColumn<QByteArray>("body"); // after the heading row
    QTest::addColumn<int>("badLine");     // 0 when the file is accepted
    QTest::newRow("good") << QByteArray("WXR\tWexmoor Reservoir\tWexmoor\r\nDGP\tDunby Gravel Pits\r\n") << 0;
    QTest::newRow("empty abbreviation") << QByteArray("WXR\tWexmoor Reservoir\tWexmoor\r\n\tDunby Gravel Pits\t\r\n")
                                        << 3;
    QTest::newRow("empty site") << QByteArray("WXR\t\tWexmoor\r\n") << 2;
    QTest::newRow("lower case") << QByteArray("wxr\tWexmoor Reservoir\r\n") << 2;
    QTest::newRow("no site column") << QByteArray("WXR\r\n") << 2;
}

void tst_shippeddb::abbreviationsFile()
{
    QFETCH(QByteArray, body);
    QFETCH(int, badLine);
    QList<Abbreviation> list{{"OLD", "Old", ""}};
    QString error;
    QCOMPARE(parseAbbreviations("abbreviation\tsite\tnote\r\n" + body, list, &error), badLine == 0);
    if (badLine == 0) {
        QVERIFY(!list.isEmpty() && list.first().Abbreviation == "WXR");
    } else {
        QCOMPARE(error, QStringLiteral("The list of abbreviations could not be read: line %1 is not an abbreviation, a "
                                       "site and a note.")
                            .arg(badLine));
        QCOMPARE(list.size(), 1); // left as it was
    }
}

void tst_shippeddb::keyIsNeeded()
{
    RefDb db;
    QString error;
    QVERIFY(!db.open(shippedPath(), QStringLiteral("not the key"), &error));
    QVERIFY(!db.open(shippedPath(), QString(), &error));
    QFile file(shippedPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains("Old Mill Lane"));
    QVERIFY(!bytes.contains("Turdus"));
}

// The settings hold the key as the shipped file uses it, derived when it was built, as secret as the key; a
// working copy made from an older shipped file (another salt) opens with the key itself.
void tst_shippeddb::rawKeyOpensCopiesOfTheShippedFileOnly()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    const QString raw = settings.value(QStringLiteral("Database/RawKey")).toString();
    QVERIFY(raw.startsWith("x'") && raw.size() == 67);
    QCOMPARE(QFile::permissions(settingsFilePath()) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::Permissions());
    RefDb db;
    QString error;
    QVERIFY2(db.open(shippedPath(), raw, &error), qPrintable(error));
    db.close();
    const QString older = m_dir.filePath(QStringLiteral("older.mdb"));
    QVERIFY2(db.create(older, databaseKey(), &error), qPrintable(error));
    db.close();
    QVERIFY(!db.open(older, raw, &error));
    QVERIFY(!error.contains(raw.mid(2, 64)));
    QVERIFY2(db.open(older, databaseKey(), &error), qPrintable(error));
    QCOMPARE(db.version(), RefDb::kSchemaVersion);
}

QTEST_GUILESS_MAIN(tst_shippeddb)
#include "tst_shippeddb.moc"
