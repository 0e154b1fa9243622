#include "datepicker/clsCalendar.h"
#include "datepicker/ui/CalendarPicture.h"
#include "datepicker/ui/formCal.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace mera;

namespace {

const QString kNoDateOk = QStringLiteral("No Date Has Been Selected!");
const QString kNoDateClose = QStringLiteral("No Date Has Been Selected");
const QString kFuture = QStringLiteral("Selected Date is In the Future!\r\nPlease Try Again");

// A press on the middle of a day's cell, through the widget as the user would click it.
void clickDay(QWidget* window, int day)
{
    auto* picture = test::child<CalendarPicture>(window, "picCalendar");
    const clsCalendar* calendar = static_cast<formCal*>(window)->Calendar();
    const QRectF cell = calendar->CellRect(calendar->FirstDayOffset() + day - 1);
    const QPointF centre = cell.center() / clsCalendar::kTwipsPerPixel;
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->contentsRect().topLeft() + centre.toPoint());
}

// Steps: "day N", "month NAME", "ok", "cancel", "close" (the close box), "escape", and "key K" (Left, Right,
// Up, Down, Return) pressed where the focus is.
void runSteps(QWidget* window, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("day ")))
            clickDay(window, step.mid(4).toInt());
        else if (step.startsWith(QLatin1String("month ")))
            test::child<QComboBox>(window, "cboMonth")->setCurrentText(step.mid(6));
        else if (step == QLatin1String("ok"))
            QTest::mouseClick(test::child<QPushButton>(window, "cmdOk"), Qt::LeftButton);
        else if (step == QLatin1String("cancel"))
            QTest::mouseClick(test::child<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
        else if (step == QLatin1String("close"))
            window->close();
        else if (step.startsWith(QLatin1String("key "))) {
            const QHash<QString, Qt::Key> keys{{"Left", Qt::Key_Left},
                                               {"Right", Qt::Key_Right},
                                               {"Up", Qt::Key_Up},
                                               {"Down", Qt::Key_Down},
                                               {"Return", Qt::Key_Return}};
            QTest::keyClick(window->focusWidget(), keys.value(step.mid(4)));
        } else if (step == QLatin1String("escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

QStringList items(QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

class tst_formcal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void loading_data();
    void loading();
    void closing_data();
    void closing();
    void cancelAfterEarlierPick();
    void laidOutAsADialog();
};

void tst_formcal::loading_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("mainMonth");
    QTest::addColumn<QString>("mainYear");
    QTest::addColumn<int>("months");
    QTest::addColumn<QList<int>>("highlighted");
    const QDate march(2012, 3, 5);
    QTest::newRow("current year and month") << march << 2 << "2012" << 3 << QList<int>{};
    QTest::newRow("current year, earlier month") << march << 0 << "2012" << 3 << QList<int>{};
    QTest::newRow("past year") << march << 5 << "2010" << 12 << QList<int>{};
    QTest::newRow("past year, current month") << march << 2 << "1990" << 12 << QList<int>{};
    QTest::newRow("January of the current year") << QDate(2012, 1, 5) << 0 << "2012" << 1 << QList<int>{5};
}

void tst_formcal::loading()
{
    QFETCH(QDate, today);
    QFETCH(int, mainMonth);
    QFETCH(QString, mainYear);
    QFETCH(int, months);
    QFETCH(QList<int>, highlighted);
    test::TestEnv env(QDateTime(today, QTime(10, 30)));
    test::ScriptedMessages boxes;
    formCal window(mainMonth, MonthNames().at(mainMonth), mainYear);
    QCOMPARE(window.objectName(), QStringLiteral("formCal"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Date Picker"));
    QCOMPARE(test::child<QLabel>(&window, "Label1")->text(),
             QStringLiteral("Select the Month and Year and the click the Day. Then Press Ok to exit & insert the new "
                            "date."));
    QCOMPARE(test::child<QPushButton>(&window, "cmdOk")->text(), QStringLiteral("Ok"));
    QCOMPARE(test::child<QPushButton>(&window, "cmdCancel")->text(), QStringLiteral("Cancel"));

    auto* cboMonth = test::child<QComboBox>(&window, "cboMonth");
    auto* cboYear = test::child<QComboBox>(&window, "cboYear");
    QCOMPARE(items(cboMonth), MonthNames().mid(0, months));
    QCOMPARE(cboYear->count(), today.year() - 1990 + 1);
    QCOMPARE(cboYear->itemText(0), QStringLiteral("1990"));
    QCOMPARE(cboYear->currentText(), mainYear);
    QCOMPARE(cboMonth->currentIndex(), mainMonth);

    // The calendar ends on the main window's month; today stays highlighted only if no list choice moved it.
    const clsCalendar* calendar = window.Calendar();
    QCOMPARE(calendar->ShownMonth(), mainMonth + 1);
    QCOMPARE(QString::number(calendar->ShownYear()), mainYear);
    QList<int> selected;
    for (const DayInfoRef& day : calendar->SelectedDays())
        selected << day->DateTime().date().day();
    QCOMPARE(selected, highlighted);
    QCOMPARE(window.PickedText(), QString());
    QCOMPARE(boxes.count(), 0);
}

void tst_formcal::closing_data()
{
    QTest::addColumn<int>("mainMonth");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("picked");
    // Today is 5 March 2012; the date box held "typed" before opening.
    QTest::newRow("today, Ok") << 2 << QStringList{"day 5", "ok"} << QStringList{} << "05/03/2012";
    QTest::newRow("Ok with nothing clicked") << 2 << QStringList{"ok", "cancel"} << QStringList{kNoDateOk} << "";
    QTest::newRow("tomorrow, Ok") << 2 << QStringList{"day 6", "ok", "cancel"} << QStringList{kFuture} << "";
    QTest::newRow("future refused, then an earlier day")
        << 2 << QStringList{"day 6", "ok", "day 1", "ok"} << QStringList{kFuture} << "01/03/2012";
    QTest::newRow("close box with nothing clicked")
        << 2 << QStringList{"close", "cancel"} << QStringList{kNoDateClose} << "";
    QTest::newRow("escape with nothing clicked")
        << 2 << QStringList{"escape", "cancel"} << QStringList{kNoDateClose} << "";
    QTest::newRow("close box passes a past month's day")
        << 0 << QStringList{"day 20", "close"} << QStringList{} << "20/01/2012";
    QTest::newRow("close box skips the future test")
        << 2 << QStringList{"day 6", "close"} << QStringList{} << "06/03/2012";
    QTest::newRow("clicked day kept across a month change")
        << 2 << QStringList{"day 2", "month January", "ok"} << QStringList{} << "02/03/2012";
    QTest::newRow("cancel after a click") << 2 << QStringList{"day 2", "cancel"} << QStringList{} << "";
    // By keys: the first arrow takes today (or the 1st), the next ones move by a day or a week within the
    // month, Enter is Ok.
    QTest::newRow("keys from today") << 2 << QStringList{"key Right", "key Left", "key Left", "key Return"}
                                     << QStringList{} << "03/03/2012";
    QTest::newRow("keys by weeks in a past month")
        << 0 << QStringList{"key Down", "key Down", "key Down", "key Return"} << QStringList{} << "15/01/2012";
    QTest::newRow("keys stop at the month's ends")
        << 0 << QStringList{"key Up", "key Left", "key Return"} << QStringList{} << "01/01/2012";
    QTest::newRow("keys: a future day refused")
        << 2 << QStringList{"day 5", "key Right", "key Return", "cancel"} << QStringList{kFuture} << "";
}

void tst_formcal::closing()
{
    QFETCH(int, mainMonth);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QString, picked);
    test::TestEnv env;
    test::ScriptedMessages boxes;
    bool openDuringSteps = false;
    bool openBeforeLast = false;
    bool closedAtEnd = false;
    test::whenModal(QStringLiteral("formCal"), [&](QWidget* window) {
        openDuringSteps = app().CalendarOpen;
        runSteps(window, steps.mid(0, steps.size() - 1));
        openBeforeLast = window->isVisible();
        runSteps(window, {steps.constLast()});
        closedAtEnd = !window->isVisible();
        if (!closedAtEnd)
            window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    const QString result =
        formCal::openFromMainWindow(nullptr, QStringLiteral("typed"), mainMonth, MonthNames().at(mainMonth), "2012");
    QVERIFY(openDuringSteps);
    QVERIFY(openBeforeLast);
    QVERIFY(closedAtEnd);
    QVERIFY(!app().CalendarOpen);
    QCOMPARE(boxes.texts(), messages);
    for (const Message& box : boxes.shown()) {
        QCOMPARE(box.title, QStringLiteral("Data Entry Error"));
        QVERIFY(box.buttons == Buttons::Ok && box.icon == Icon::None);
    }
    QCOMPARE(app().PickedDate, picked);
    QCOMPARE(result, picked.isEmpty() ? QStringLiteral("typed") : picked);
}

void tst_formcal::cancelAfterEarlierPick()
{
    test::TestEnv env;
    test::ScriptedMessages boxes;
    test::whenModal(QStringLiteral("formCal"), [](QWidget* window) { runSteps(window, {"day 4", "ok"}); });
    QCOMPARE(formCal::openFromMainWindow(nullptr, QString(), 2, QStringLiteral("March"), "2012"),
             QStringLiteral("04/03/2012"));

    // The picker keeps its last date for the whole run, but Cancel leaves the text typed since alone.
    test::whenModal(QStringLiteral("formCal"), [](QWidget* window) { runSteps(window, {"day 1", "cancel"}); });
    QCOMPARE(formCal::openFromMainWindow(nullptr, QStringLiteral("01/12"), 2, QStringLiteral("March"), "2012"),
             QStringLiteral("01/12"));
    QCOMPARE(app().PickedDate, QStringLiteral("04/03/2012"));
    QCOMPARE(boxes.count(), 0);
}

void tst_formcal::laidOutAsADialog()
{
    test::TestEnv env;
    formCal window(2, QStringLiteral("March"), QStringLiteral("2012"), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* picture = test::child<CalendarPicture>(&window, "picCalendar");
    // The day grid fills the picture, with the calendar's own margin on either side.
    const clsCalendar* calendar = window.Calendar();
    const int gridWidth = (calendar->CellRect(6).right() - calendar->CellRect(0).left()) / clsCalendar::kTwipsPerPixel;
    QVERIFY2(gridWidth >= picture->contentsRect().width() * 8 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(gridWidth).arg(picture->contentsRect().width())));
    // Every control whole inside the window, the buttons below the calendar, none over another.
    const QRect inside = window.rect();
    const QRect calendarRect = picture->geometry();
    for (const char* name : {"Label1", "cboMonth", "cboYear", "picCalendar", "cmdOk", "cmdCancel"})
        QVERIFY2(inside.contains(test::child<QWidget>(&window, name)->geometry()), name);
    for (const char* name : {"cmdOk", "cmdCancel"})
        QVERIFY2(test::child<QWidget>(&window, name)->geometry().top() > calendarRect.bottom(), name);
    auto* label = test::child<QLabel>(&window, "Label1");
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

QTEST_MAIN(tst_formcal)
#include "tst_formcal.moc"
