#include "datepicker/clsDayInfoCol.h"

#include <QTest>

using namespace mera;

class tst_dayinfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void selectedRepaints_data();
    void selectedRepaints();
    void formatKey_data();
    void formatKey();
    void keysIgnoreTimeAndCase();
    void failures();
    void orderAndRemoval();
    void clearKeepsFetchedRecords();
};

namespace {
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}
} // namespace

void tst_dayinfo::add_data()
{
    QTest::addColumn<bool>("dateOnly");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<uint>("back");
    QTest::addColumn<uint>("fore");
    QTest::addColumn<uint>("rect");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<uint>("wantBack");
    QTest::addColumn<uint>("wantFore");
    QTest::addColumn<uint>("wantRect");
    QTest::newRow("date only") << true << false << 0u << 0u << 0u << false << 0u << 0u << 0u;
    QTest::newRow("not selected keeps given colours")
        << false << false << 0x123456u << 0x654321u << 0x00FF00u << true << 0x123456u << 0x654321u << 0x00FF00u;
    QTest::newRow("selected is white on blue, frame as given")
        << false << true << 0xFFFFFFu << 0u << 0x00FF00u << true << 0xFF0000u << 0xFFFFFFu << 0x00FF00u;
    QTest::newRow("selected with no colours")
        << false << true << 0u << 0u << 0u << false << 0xFF0000u << 0xFFFFFFu << 0u;
}

void tst_dayinfo::add()
{
    QFETCH(bool, dateOnly);
    QFETCH(bool, selected);
    QFETCH(uint, back);
    QFETCH(uint, fore);
    QFETCH(uint, rect);
    QFETCH(bool, bold);
    clsDayInfoCol days;
    const QDateTime when = at(2026, 12, 5, 14, 30);
    const DayInfoRef day = dateOnly ? days.Add(when) : days.Add(when, selected, back, fore, rect, bold);
    QVERIFY(day);
    QCOMPARE(day->DateTime(), when);
    QCOMPARE(day->Selected(), selected);
    QTEST(day->BackColor(), "wantBack");
    QTEST(day->ForeColor(), "wantFore");
    QTEST(day->RectColor(), "wantRect");
    QCOMPARE(day->Bold(), bold);
    QCOMPARE(days.Count(), 1);
    QCOMPARE(days.Item(1), day);
}

void tst_dayinfo::selectedRepaints_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<uint>("back");
    QTest::addColumn<uint>("fore");
    QTest::addColumn<uint>("rect");
    QTest::newRow("selected") << true << 0xFF0000u << 0xFFFFFFu << 0xFF0000u;
    QTest::newRow("unselected") << false << 0xFFFFFFu << 0u << 0xFFFFFFu;
}

void tst_dayinfo::selectedRepaints()
{
    QFETCH(bool, selected);
    clsDayInfo day;
    day.setDateTime(at(2012, 3, 5, 10, 30));
    day.setBold(true);
    day.setBackColor(0x00FFFF);
    day.setForeColor(0x0000FF);
    day.setRectColor(0x00FF00);
    day.setSelected(selected);
    QCOMPARE(day.Selected(), selected);
    QTEST(day.BackColor(), "back");
    QTEST(day.ForeColor(), "fore");
    QTEST(day.RectColor(), "rect");
    QVERIFY(day.Bold());
    QCOMPARE(day.DateTime(), at(2012, 3, 5, 10, 30));
}

void tst_dayinfo::formatKey_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("key");
    QTest::newRow("afternoon") << at(2026, 12, 5, 14, 30) << "05 Dec 2026";
    QTest::newRow("midnight") << at(2026, 12, 5) << "05 Dec 2026";
    QTest::newRow("last minute of a leap day") << QDateTime(QDate(2012, 2, 29), QTime(23, 59, 59)) << "29 Feb 2012";
    QTest::newRow("first of the year") << at(1990, 1, 1) << "01 Jan 1990";
}

void tst_dayinfo::formatKey()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, key);
    QLocale::setDefault(QLocale(QLocale::French));
    QCOMPARE(clsDayInfoCol::FormatKey(when), key);
    QLocale::setDefault(QLocale::c());
}

void tst_dayinfo::keysIgnoreTimeAndCase()
{
    clsDayInfoCol days;
    const DayInfoRef midnight = days.Add(at(2026, 12, 5));
    QVERIFY(midnight);
    QCOMPARE(days.Item(clsDayInfoCol::FormatKey(at(2026, 12, 5, 14, 30))), midnight);
    QCOMPARE(days.Item(QStringLiteral("05 DEC 2026")), midnight);
    QVERIFY(days.Exists(QStringLiteral("05 dec 2026")));
    QVERIFY(!days.Exists(QStringLiteral("06 Dec 2026")));

    // A second entry for the same day is refused and the first stays alone.
    QCOMPARE(days.Add(at(2026, 12, 5, 14, 30), true), nullptr);
    QCOMPARE(days.Count(), 1);
    QVERIFY(!days.Item(1)->Selected());
}

void tst_dayinfo::failures()
{
    clsDayInfoCol days;
    QCOMPARE(days.Item(1), nullptr);
    days.Add(at(2012, 3, 1));
    days.Add(at(2012, 3, 2));
    QCOMPARE(days.Item(0), nullptr);
    QCOMPARE(days.Item(3), nullptr);
    QCOMPARE(days.Item(-1), nullptr);
    QCOMPARE(days.Item(QStringLiteral("03 Mar 2012")), nullptr);
    QVERIFY(!days.Remove(0));
    QVERIFY(!days.Remove(3));
    QVERIFY(!days.Remove(QStringLiteral("03 Mar 2012")));
    QCOMPARE(days.Count(), 2);
}

void tst_dayinfo::orderAndRemoval()
{
    clsDayInfoCol days;
    const DayInfoRef third = days.Add(at(2012, 3, 3));
    const DayInfoRef first = days.Add(at(2012, 3, 1));
    const DayInfoRef second = days.Add(at(2012, 3, 2));
    QList<DayInfoRef> seen;
    for (const DayInfoRef& day : days)
        seen.append(day);
    QCOMPARE(seen, (QList<DayInfoRef>{third, first, second}));

    QVERIFY(days.Remove(1));
    QCOMPARE(days.Item(1), first);
    QCOMPARE(days.Item(2), second);
    QVERIFY(days.Remove(QStringLiteral("01 mar 2012")));
    QCOMPARE(days.Count(), 1);
    QCOMPARE(days.Item(1), second);
    QVERIFY(!days.Exists(QStringLiteral("03 Mar 2012")));
    // A removed key can be used again.
    QVERIFY(days.Add(at(2012, 3, 3)));
    QCOMPARE(days.Item(2)->DateTime(), at(2012, 3, 3));
}

void tst_dayinfo::clearKeepsFetchedRecords()
{
    clsDayInfoCol days;
    days.Add(at(2012, 3, 5, 10, 30), true, 0, 0, 0x00FF00, true);
    days.Add(at(2012, 3, 6));
    const DayInfoRef kept = days.Item(QStringLiteral("05 Mar 2012"));
    days.Clear();
    QCOMPARE(days.Count(), 0);
    QVERIFY(!days.Exists(QStringLiteral("05 Mar 2012")));
    QCOMPARE(days.begin(), days.end());
    QCOMPARE(kept->DateTime(), at(2012, 3, 5, 10, 30));
    QVERIFY(kept->Selected() && kept->Bold());
    QCOMPARE(kept->RectColor(), 0x00FF00u);
    // The cleared collection takes the same day afresh.
    QVERIFY(days.Add(at(2012, 3, 5)) != kept);
}

QTEST_GUILESS_MAIN(tst_dayinfo)
#include "tst_dayinfo.moc"
