#include "datepicker/clsCalendar.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>

using namespace mera;

namespace {

// Records what the calendar draws; text is 90 twips a character and 195 twips high.
class Recorder : public CalendarSurface, public CalendarPictureBox {
public:
    explicit Recorder(clsCalendar& calendar)
        : m_calendar(calendar)
    {
        calendar.setPictureBox(this);
    }
    int Width() const override { return 4095; }
    void Line(int x1, int y1, int x2, int y2, Colour c) override
    {
        ops << QStringLiteral("line %1,%2 %3,%4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(c, 0, 16);
    }
    void Box(int x1, int y1, int x2, int y2, Colour c, bool filled) override
    {
        ops << QStringLiteral("%1 %2,%3 %4,%5 %6")
                   .arg(filled ? "fill" : "frame")
                   .arg(x1)
                   .arg(y1)
                   .arg(x2)
                   .arg(y2)
                   .arg(c, 0, 16);
    }
    double TextWidth(const QString& text, bool) const override { return 90.0 * text.size(); }
    double TextHeight(const QString&, bool) const override { return 195.0; }
    void Print(int x, int y, const QString& text, Colour c, bool bold) override
    {
        ops << QStringLiteral("print %1,%2 \"%3\" %4%5").arg(x).arg(y).arg(text).arg(c, 0, 16).arg(bold ? " bold" : "");
    }
    void RefreshPicture() override
    {
        ++refreshes;
        ops.clear();
        m_calendar.Draw(*this);
    }
    // The text printed in each grid cell, "" for a blank, from the last refresh.
    QStringList cellTexts() const
    {
        QStringList texts(clsCalendar::kCells);
        for (const QString& op : ops) {
            if (!op.startsWith(QLatin1String("print")))
                continue;
            const QStringList parts = op.split(QLatin1Char(' '));
            const QStringList xy = parts.at(1).split(QLatin1Char(','));
            const int pos = m_calendar.CellFromPoint(xy.at(0).toInt(), xy.at(1).toInt());
            if (pos >= 0)
                texts[pos] = parts.at(2).mid(1).chopped(1);
        }
        return texts;
    }

    QStringList ops;
    int refreshes = 0;

private:
    clsCalendar& m_calendar;
};

QPointF centreOf(const clsCalendar& calendar, int day)
{
    return QRectF(calendar.CellRect(calendar.FirstDayOffset() + day - 1)).center();
}

void click(clsCalendar& calendar, int day, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at = centreOf(calendar, day);
    calendar.MouseDown(Qt::LeftButton, modifiers, at.x(), at.y());
}

QList<int> selectedDays(const clsCalendar& calendar)
{
    QList<int> days;
    for (const DayInfoRef& day : calendar.SelectedDays())
        days << day->DateTime().date().day();
    return days;
}

// Days drawn white on blue in the month data.
QList<int> blueDays(const clsCalendar& calendar)
{
    QList<int> days;
    for (const DayInfoRef& day : calendar.MonthDataCol())
        if (day->Selected() && day->BackColor() == kBlue && day->ForeColor() == kWhite)
            days << day->DateTime().date().day();
    return days;
}

} // namespace

class tst_calendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void monthShape_data();
    void monthShape();
    void cellFromPoint_data();
    void cellFromPoint();
    void clicks_data();
    void clicks();
    void ignoredPresses_data();
    void ignoredPresses();
    void selectAndUnselect();
    void drawing();
};

void tst_calendar::layout_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<QRect>("cell");
    const int lefts[] = {150, 510, 870, 1230, 1590, 1950, 2310};
    const int tops[] = {585, 870, 1155, 1440, 1725, 2010};
    for (int col = 0; col < 7; ++col)
        QTest::addRow("column %d", col) << col << QRect(lefts[col], 585, 300, 225);
    for (int row = 1; row < 6; ++row)
        QTest::addRow("row %d", row) << row * 7 + 6 << QRect(2310, tops[row], 300, 225);
}

void tst_calendar::layout()
{
    QFETCH(int, pos);
    QFETCH(QRect, cell);
    test::TestEnv env;
    clsCalendar calendar;
    QCOMPARE(calendar.CellRect(pos), cell);
    QCOMPARE(calendar.WeekdayRowTop(), 300);
    QCOMPARE(calendar.CellRect(41).bottomRight() + QPoint(1, 1), QPoint(2610, 2235));
}

void tst_calendar::monthShape_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstPos");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2015 starts on Sunday") << 2015 << 2 << 0 << 28;
    QTest::newRow("August 2026 starts on Saturday") << 2026 << 8 << 6 << 31;
    QTest::newRow("leap February 2012") << 2012 << 2 << 3 << 29;
}

void tst_calendar::monthShape()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstPos);
    QFETCH(int, days);
    test::TestEnv env;
    clsCalendar calendar;
    Recorder picture(calendar);
    QVERIFY(calendar.setShownYear(year));
    QVERIFY(calendar.setShownMonth(month));
    QCOMPARE(calendar.MonthDataCol().Count(), days);
    calendar.RefreshCalendar();
    const QStringList texts = picture.cellTexts();
    for (int pos = 0; pos < clsCalendar::kCells; ++pos) {
        const int day = pos - firstPos + 1;
        const QString want = day >= 1 && day <= days ? QString::number(day) : QString();
        QVERIFY2(texts.at(pos) == want, qPrintable(QStringLiteral("position %1: %2").arg(pos).arg(texts.at(pos))));
    }
}

void tst_calendar::cellFromPoint_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("pos");
    QTest::newRow("top left corner") << 150.0 << 585.0 << 0;
    QTest::newRow("gap right of a cell") << 500.0 << 700.0 << 0;
    QTest::newRow("gap below a cell") << 600.0 << 869.0 << 1;
    QTest::newRow("last cell, end of its gaps") << 2669.0 << 2294.0 << 41;
    QTest::newRow("half twip rounds to the even twip") << 509.5 << 600.0 << 1;
    QTest::newRow("above row 0") << 200.0 << 584.0 << -1;
    QTest::newRow("weekday row") << 200.0 << 400.0 << -1;
    QTest::newRow("left of the grid") << 149.0 << 600.0 << -1;
    QTest::newRow("right of column 6") << 2670.0 << 600.0 << -1;
    QTest::newRow("below row 5") << 200.0 << 2295.0 << -1;
}

void tst_calendar::cellFromPoint()
{
    QFETCH(double, x);
    QFETCH(double, y);
    test::TestEnv env;
    clsCalendar calendar;
    QTEST(calendar.CellFromPoint(x, y), "pos");
}

void tst_calendar::clicks_data()
{
    // Clicks as "day", "+day" (Shift), "^day" (Ctrl), "^+day" (both), in March 2012.
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("selection");
    QTest::newRow("single: the last click wins") << false << QStringList{"3", "7"} << QList<int>{7};
    QTest::newRow("single: modifiers change nothing") << false << QStringList{"3", "+7", "^9"} << QList<int>{9};
    QTest::newRow("plain click starts afresh") << true << QStringList{"3", "^5", "8"} << QList<int>{8};
    QTest::newRow("shift walks up from the anchor") << true << QStringList{"3", "+7"} << QList<int>{3, 4, 5, 6, 7};
    QTest::newRow("shift walks down from the new anchor")
        << true << QStringList{"3", "+7", "+1"} << QList<int>{7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("shift on an empty selection") << true << QStringList{"+5"} << QList<int>{5};
    QTest::newRow("ctrl adds") << true << QStringList{"3", "^5"} << QList<int>{3, 5};
    QTest::newRow("ctrl takes a day away") << true << QStringList{"3", "^5", "^9", "^3"} << QList<int>{5, 9};
    QTest::newRow("ctrl and shift keep the selection") << true << QStringList{"3", "^+9"} << QList<int>{3};
    QTest::newRow("anchor after ctrl and shift") << true << QStringList{"3", "^+9", "+11"} << QList<int>{9, 10, 11};
}

void tst_calendar::clicks()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, selection);
    test::TestEnv env;
    clsCalendar calendar;
    Recorder picture(calendar);
    calendar.setMultiSelect(multi);
    QSignalSpy clicked(&calendar, &clsCalendar::DateClicked);
    for (QString c : clicks) {
        Qt::KeyboardModifiers modifiers;
        if (c.startsWith(QLatin1Char('^'))) {
            modifiers |= Qt::ControlModifier;
            c.remove(0, 1);
        }
        if (c.startsWith(QLatin1Char('+'))) {
            modifiers |= Qt::ShiftModifier;
            c.remove(0, 1);
        }
        click(calendar, c.toInt(), modifiers);
    }
    QCOMPARE(selectedDays(calendar), selection);
    QList<int> sorted = selection;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(blueDays(calendar), sorted);

    // Every accepted click is drawn and reported, and becomes the anchor.
    QCOMPARE(clicked.size(), clicks.size());
    QCOMPARE(picture.refreshes, clicks.size());
    const int lastDay = QString(clicks.constLast()).remove(QRegularExpression(QStringLiteral("[\\^+]"))).toInt();
    const QDateTime lastDate(QDate(2012, 3, lastDay), QTime(0, 0));
    QCOMPARE(clicked.constLast().at(0).toInt(), 1);
    QCOMPARE(clicked.constLast().at(1).toDateTime(), lastDate);
    QCOMPARE(clicked.constLast().at(2).toInt(), 4 + lastDay - 1); // 1 March 2012 is a Thursday
    QCOMPARE(calendar.LastClicked(), lastDate);
}

void tst_calendar::ignoredPresses_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("right button on a day") << int(Qt::RightButton) << QPointF(1600, 900);
    QTest::newRow("blank cell before the 1st") << int(Qt::LeftButton) << QPointF(200, 600);
    QTest::newRow("blank cell after the 31st") << int(Qt::LeftButton) << QPointF(2400, 2100);
    QTest::newRow("weekday row") << int(Qt::LeftButton) << QPointF(1600, 400);
    QTest::newRow("caption") << int(Qt::LeftButton) << QPointF(1600, 100);
}

void tst_calendar::ignoredPresses()
{
    QFETCH(int, button);
    QFETCH(QPointF, point);
    test::TestEnv env;
    clsCalendar calendar;
    Recorder picture(calendar);
    click(calendar, 10);
    QSignalSpy clicked(&calendar, &clsCalendar::DateClicked);
    calendar.MouseDown(Qt::MouseButton(button), {}, point.x(), point.y());
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(picture.refreshes, 1);
    QCOMPARE(selectedDays(calendar), QList<int>{10});
    QCOMPARE(calendar.LastClicked(), QDateTime(QDate(2012, 3, 10), QTime(0, 0)));
}

void tst_calendar::selectAndUnselect()
{
    test::TestEnv env;
    clsCalendar calendar;
    QCOMPARE(calendar.ShownMonth(), 3);
    QCOMPARE(calendar.ShownYear(), 2012);
    QCOMPARE(calendar.LastClicked(), kDayZero);

    // The selection keeps the time of day it was given.
    const QDateTime now(QDate(2012, 3, 5), QTime(10, 30));
    QVERIFY(calendar.SelectDay(now));
    QVERIFY(calendar.SelectDay(now.addSecs(3600)));
    QCOMPARE(calendar.SelectedDays().Count(), 1);
    QCOMPARE(calendar.SelectedDays().Item(1)->DateTime(), now);
    QCOMPARE(blueDays(calendar), QList<int>{5});

    QVERIFY(!calendar.SelectDay(QDateTime(QDate(2012, 4, 5), QTime(0, 0))));
    QVERIFY(!calendar.SelectDay(QDateTime(QDate(2011, 3, 5), QTime(0, 0))));
    QVERIFY(!calendar.UnSelectDay(QDateTime(QDate(2012, 4, 5), QTime(0, 0))));
    QCOMPARE(calendar.SelectedDays().Count(), 1);

    QVERIFY(calendar.UnSelectDay(QDateTime(QDate(2012, 3, 5), QTime(23, 0))));
    QCOMPARE(calendar.SelectedDays().Count(), 0);
    QCOMPARE(blueDays(calendar), QList<int>{});
    const DayInfoRef fifth = calendar.MonthDataCol().Item(QStringLiteral("05 Mar 2012"));
    QCOMPARE(fifth->BackColor(), kWhite);
    QCOMPARE(fifth->ForeColor(), kBlack);

    // Setting the month, even to the same value, rebuilds the month and empties the selection.
    calendar.SelectDay(now);
    QVERIFY(calendar.setShownMonth(3));
    QCOMPARE(calendar.SelectedDays().Count(), 0);
    QCOMPARE(blueDays(calendar), QList<int>{});
    calendar.SelectDay(now);
    QVERIFY(!calendar.setShownMonth(13));
    QVERIFY(!calendar.setShownMonth(0));
    QCOMPARE(calendar.ShownMonth(), 3);
    QCOMPARE(calendar.SelectedDays().Count(), 1);
}

void tst_calendar::drawing()
{
    test::TestEnv env;
    clsCalendar calendar;
    calendar.RefreshCalendar(); // no picture box: nothing to do
    Recorder picture(calendar);
    calendar.SelectDay(QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    calendar.RefreshCalendar();
    const QStringList& ops = picture.ops;

    // Caption band over the box's outer width of 4095 twips, then the weekday row.
    const QStringList header{
        "fill 0,0 4095,255 8000000f",   "frame -15,-15 4020,255 0",   "line 0,0 4020,0 ffffff",
        "line 0,0 0,255 ffffff",        "line 0,240 4005,240 808080", "line 4005,15 4005,255 808080",
        "print 1687,22 \"Mar 2012\" 0", "line 150,540 2610,540 0",
    };
    QCOMPARE(ops.mid(0, header.size()), header);
    QCOMPARE(ops.at(header.size() + 3), QStringLiteral("print 255,315 \"S\" 0 bold"));

    // The 5th (position 8) selected: white ground, blue centre, blue frame, white number.
    const QStringList fifth{"fill 510,870 810,1095 ffffff", "fill 540,900 780,1065 ff0000",
                            "frame 510,870 810,1095 ff0000", "print 615,885 \"5\" ffffff"};
    const qsizetype at = ops.indexOf(fifth.at(0));
    QVERIFY(at > 0);
    QCOMPARE(ops.mid(at, 4), fifth);
    // 8 header operations, 7 weekday cells and 42 grid cells of 4 operations each.
    QCOMPARE(ops.size(), 8 + (7 + 42) * 4);
}

QTEST_GUILESS_MAIN(tst_calendar)
#include "tst_calendar.moc"
