// A plain SQLite that something else brought into the process first (a plug-in, a library of the desktop)
// must not stand in for the cipher's own functions: the reference database is still written encrypted and
// read back with its key.
#include "RefDbFixture.h"
#include "support/Sanitizers.h"

#include <QFile>

#include <dlfcn.h>

using namespace mera;

class tst_plainsqlite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cipherKeepsItsOwnFunctions();
};

void tst_plainsqlite::initTestCase()
{
    if (kBuiltWithSanitizer)
        QSKIP("the sanitizers' runtime refuses the deep binding that keeps the two apart");
    // Before the cipher is loaded, into the names every later library sees.
    if (!dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL))
        QSKIP("no plain SQLite on this machine");
}

void tst_plainsqlite::cipherKeepsItsOwnFunctions()
{
    test::RefDbFixture fixture;
    QVERIFY(fixture.make({{QStringLiteral("Blue Tit"), QStringLiteral("Cyanistes caeruleus")}},
                         {{QStringLiteral("Dunby Marsh"), QStringLiteral("SK123456")}}));
    fixture.db.close();

    QFile file(fixture.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));
    file.close();

    QString error;
    QVERIFY2(fixture.db.open(fixture.path(), test::RefDbFixture::kKey, &error), qPrintable(error));
    QStringList taxa;
    QVERIFY(fixture.db.read(QStringLiteral("SELECT Taxon FROM Species WHERE Species = ?"), {QStringLiteral("Blue Tit")},
                            [&](const SqlConnection::Row& row) { taxa << row.text(0); }));
    QCOMPARE(taxa, QStringList{QStringLiteral("Cyanistes caeruleus")});
    QVERIFY(!fixture.db.open(fixture.path(), QStringLiteral("not the key"), &error));
}

QTEST_GUILESS_MAIN(tst_plainsqlite)
#include "tst_plainsqlite.moc"
