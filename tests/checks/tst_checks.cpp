#include "gridref/GridRef.h"
#include "entry/KeyFilter.h"
#include "entry/TextCheck.h"

#include <QTest>

using namespace mera;

class tst_checks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridRef_data();
    void gridRef();
    void gridRefKeys();
    void checkText_data();
    void checkText();
    void filterKey_data();
    void filterKey();
};

void tst_checks::gridRef_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GridRefCheck>("result");
    QTest::newRow("SK1234") << "SK1234" << GridRefCheck::Accepted;
    QTest::newRow("SP123456") << "SP123456" << GridRefCheck::Accepted;
    QTest::newRow("TF12") << "TF12" << GridRefCheck::Accepted;
    QTest::newRow("SK alone") << "SK" << GridRefCheck::Accepted;
    QTest::newRow("seven digits") << "TF1234567" << GridRefCheck::Accepted;
    QTest::newRow("small letters") << "sk1234" << GridRefCheck::Refused;
    QTest::newRow("inner blank") << "SK 1234" << GridRefCheck::Refused;
    QTest::newRow("leading blank") << " SK1234" << GridRefCheck::Refused;
    QTest::newRow("letter among digits") << "SK12A4" << GridRefCheck::Refused;
    QTest::newRow("digit in prefix") << "S11234" << GridRefCheck::Refused;
    QTest::newRow("empty") << "" << GridRefCheck::Refused;
    QTest::newRow("SU1234") << "SU1234" << GridRefCheck::RefusedPrefix;
    QTest::newRow("NK1234") << "NK1234" << GridRefCheck::RefusedPrefix;
    QTest::newRow("lone S") << "S" << GridRefCheck::RefusedPrefix;
}

void tst_checks::gridRef()
{
    QFETCH(QString, text);
    QFETCH(GridRefCheck, result);
    QCOMPARE(CheckGridRef(text), result);
}

void tst_checks::gridRefKeys()
{
    // Typed into an empty box one key at a time, as a user would.
    const auto type = [](const QString& keys) {
        QString box;
        for (const QChar k : keys) {
            const int code = gridRefKey(k.unicode(), box.size());
            if (code == kKeyBackspace)
                box.chop(1);
            else if (code)
                box += QChar(code);
        }
        return box;
    };
    QCOMPARE(type("sk1234"), QStringLiteral("SK1234"));
    QCOMPARE(type("sk12"), QStringLiteral("SK12"));
    QCOMPARE(type("l"), QString());
    QCOMPARE(type("L"), QStringLiteral("L"));
    QCOMPARE(type("1sk"), QStringLiteral("SK"));
    QCOMPARE(type("skx1a"), QStringLiteral("SK1"));
    QCOMPARE(type("sk1\b\b\bt"), QStringLiteral("T"));
}

void tst_checks::checkText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("plain") << "Old Mill Lane" << true;
    QTest::newRow("punctuation allowed") << "St John's (North) & Mill-Lane 2/3" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("full stop") << "St. Johns" << false;
    QTest::newRow("comma") << "Mill, Lane" << false;
    QTest::newRow("accent") << QString::fromUtf8("Brünnich's Guillemot") << false;
    QTest::newRow("double quote") << "A \"B\"" << false;
    QTest::newRow("percent") << "50%" << false;
}

void tst_checks::checkText()
{
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QCOMPARE(CheckText(text), passes);
}

void tst_checks::filterKey_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("passing");
    QTest::addColumn<QString>("refused");
    QTest::newRow("count") << 1 << "0123456789\b\r"
                           << "a -'";
    QTest::newRow("picker") << 9 << "azAZ -\b\r"
                            << "1'()&/.";
    QTest::newRow("dialog name") << 10 << "azAZ &'()-/\b"
                                 << "\r19.,\"%";
}

void tst_checks::filterKey()
{
    QFETCH(int, mode);
    QFETCH(QString, passing);
    QFETCH(QString, refused);
    for (const QChar c : passing)
        QCOMPARE(FilterKey(c.unicode(), mode), int(c.unicode()));
    for (const QChar c : refused)
        QCOMPARE(FilterKey(c.unicode(), mode), 0);
}

QTEST_GUILESS_MAIN(tst_checks)
#include "tst_checks.moc"
