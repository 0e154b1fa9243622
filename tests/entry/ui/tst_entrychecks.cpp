#include "entry/DateCheck.h"
#include "entry/FieldChecks.h"
#include "records/ui/Reports.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ScriptedMessages.h"

#include <QTest>

using namespace mera;

namespace {
const QString kNone; // no box, no stored date
const QString kDateError = QStringLiteral("Date Error");
const QString kEntryError = QStringLiteral("Data Entry Error");
const QString kFuture = QStringLiteral("Selected Date is In the Future!\r\nPlease Re-Enter It");
const QString kInvalidDate = QStringLiteral("You have Entered an Invalid Date!");
} // namespace

// Today is 5 March 2012 throughout (TestEnv).
class tst_entrychecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkDate_data();
    void checkDate();
    void checkFields_data();
    void checkFields();
    void monthRule_data();
    void monthRule();
};

void tst_entrychecks::checkDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("calendarOpen");
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored"); // the record's date when accepted, else empty

    QTest::newRow("leap day 2012") << "29/02/2012" << false << kNone << kNone << "29/02/2012";
    QTest::newRow("no leap day 2011") << "29/02/2011" << false << "Invalid Number of Days in Month" << kDateError
                                      << kNone;
    QTest::newRow("31 April") << "31/04/2012" << false << "Invalid Number of Days in Month" << kDateError << kNone;
    QTest::newRow("day 0") << "0/3/2012" << false << "Invalid Number of Days in Month" << kDateError << kNone;
    QTest::newRow("month 13") << "12/13/2012" << false << "Invalid Month" << kDateError << kNone;
    QTest::newRow("month 0") << "5/0/2012" << false << "Invalid Month" << kDateError << kNone;
    QTest::newRow("dashes") << "12-03-2012" << false << "Not a Valid Date, Seperators Wrong" << kDateError << kNone;
    QTest::newRow("one slash") << "12/03-2012" << false << "Not a Valid Date, Seperators Wrong" << kDateError << kNone;
    QTest::newRow("short form") << "5/3/12" << false << kNone << kNone << "05/03/2012";
    QTest::newRow("today") << "05/03/2012" << false << kNone << kNone << "05/03/2012";
    QTest::newRow("tomorrow") << "06/03/2012" << false << kFuture << kEntryError << kNone;
    QTest::newRow("tomorrow, picker open") << "06/03/2012" << true << kNone << kNone << "06/03/2012";
    QTest::newRow("window 2029 is future") << "1/1/29" << false << kFuture << kEntryError << kNone;
    QTest::newRow("window 1930") << "1/1/30" << false << kNone << kNone << "01/01/1930";
    QTest::newRow("leap day of year 00") << "29/02/00" << false << kNone << kNone << "29/02/2000";
    // Blanks are refused without a word of the date check's own.
    QTest::newRow("leading blank") << " 05/03/2012" << false << kNone << kNone << kNone;
    QTest::newRow("trailing blank") << "05/03/2012 " << false << kNone << kNone << kNone;
    QTest::newRow("inner blank") << "05/ 03/2012" << false << kNone << kNone << kNone;
    // Parts that are no numbers, or numbers that make no date, are refused quietly too.
    QTest::newRow("empty day") << "/3/2012" << false << kNone << kNone << kNone;
    QTest::newRow("letters") << "5/Mar/2012" << false << kNone << kNone << kNone;
    QTest::newRow("third slash") << "5/3/2012/1" << false << kNone << kNone << kNone;
    QTest::newRow("beyond 16 bits") << "5/3/32768" << false << kNone << kNone << kNone;
    QTest::newRow("beyond year 9999") << "5/3/32767" << false << kNone << kNone << kNone;
    QTest::newRow("huge day") << "99999999999999999999/3/2012" << false << kNone << kNone << kNone;
    QTest::newRow("29 Feb 1900") << "29/02/1900" << false << kNone << kNone << kNone;
    // Only two- and four-digit years are years.
    QTest::newRow("one-digit year") << "5/3/2" << false << kNone << kNone << kNone;
    QTest::newRow("three-digit year") << "5/3/201" << false << kNone << kNone << kNone;
    QTest::newRow("four digits, leading 0") << "5/3/0201" << false << kNone << kNone << kNone;
    QTest::newRow("five-digit year") << "5/3/02012" << false << kNone << kNone << kNone;
    QTest::newRow("four-digit 1995") << "5/3/1995" << false << kNone << kNone << "05/03/1995";
}

void tst_entrychecks::checkDate()
{
    QFETCH(QString, text);
    QFETCH(bool, calendarOpen);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, stored);
    test::TestEnv env;
    test::ScriptedMessages boxes;
    const DateFault fault = CheckDate(text, calendarOpen);
    QCOMPARE(fault == DateFault::None, !stored.isEmpty());
    QCOMPARE(reportDate(fault), !stored.isEmpty());
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(boxes.last().title, title);
        QVERIFY(boxes.last().buttons == Buttons::Ok && boxes.last().icon == Icon::None);
    }
    if (!stored.isEmpty())
        QCOMPARE(formatRecordDate(parseRecordDate(text)), stored);
}

void tst_entrychecks::checkFields_data()
{
    QTest::addColumn<EntryTexts>("texts");
    QTest::addColumn<EntryStep>("failed");
    QTest::addColumn<QStringList>("messages");

    const EntryTexts good{"Blackbird", "Turdus merula", "Priory Meadow", "SK1234", "05/03/2012", "1"};
    const auto with = [&](auto member, const char* value) {
        EntryTexts t = good;
        t.*member = QString::fromLatin1(value);
        return t;
    };

    QTest::newRow("all filled") << good << EntryStep::Passed << QStringList();
    QTest::newRow("all empty") << EntryTexts{} << EntryStep::Species << QStringList{"You have not Entered a Species!"};
    QTest::newRow("latin with a full stop") << with(&EntryTexts::latin, "Turdus merula.") << EntryStep::Latin
                                            << QStringList{"You have not Entered a Latin Name!"};
    QTest::newRow("site with a comma") << with(&EntryTexts::site, "Mill Lane, North") << EntryStep::Site
                                       << QStringList{"You have not Entered a Site!"};
    QTest::newRow("site punctuation allowed")
        << with(&EntryTexts::site, "Bishop's Wood (N) & Mill-Lane/2") << EntryStep::Passed << QStringList();
    QTest::newRow("grid small letters") << with(&EntryTexts::grid, "sk1234") << EntryStep::GridRef
                                        << QStringList{"You have not Entered a Valid Grid Reference!"};
    QTest::newRow("grid wrong prefix") << with(&EntryTexts::grid, "SU1234") << EntryStep::GridRef
                                       << QStringList{"Only the Grid Prefix Letter 'SK', 'SP' and 'TF' are "
                                                      "permitted.\r\nThe Grid Reference is Invalid",
                                                      "You have not Entered a Valid Grid Reference!"};
    QTest::newRow("no date") << with(&EntryTexts::date, "") << EntryStep::DateMissing
                             << QStringList{"You Must Supply a Date for Your Record"};
    QTest::newRow("future date") << with(&EntryTexts::date, "06/03/2012") << EntryStep::DateInvalid
                                 << QStringList{kFuture, kInvalidDate};
    QTest::newRow("date with a blank") << with(&EntryTexts::date, "05/03/2012 ") << EntryStep::DateInvalid
                                       << QStringList{kInvalidDate};
    QTest::newRow("no count") << with(&EntryTexts::num, "") << EntryStep::Number
                              << QStringList{"How Many of this Species?"};
    QTest::newRow("count of 0") << with(&EntryTexts::num, "0") << EntryStep::Passed << QStringList();
}

void tst_entrychecks::checkFields()
{
    QFETCH(EntryTexts, texts);
    QFETCH(EntryStep, failed);
    QFETCH(QStringList, messages);
    test::TestEnv env;
    test::ScriptedMessages boxes;
    const FieldCheck result = CheckFields(texts, false);
    QCOMPARE(result.failed, failed);
    QCOMPARE(result.ok(), failed == EntryStep::Passed);
    QVERIFY(boxes.texts().isEmpty()); // the check itself shows nothing
    QCOMPARE(reportFields(result), failed == EntryStep::Passed);
    QCOMPARE(boxes.texts(), messages);
    // The step's own box always comes last, with the entry title.
    if (!messages.isEmpty())
        QCOMPARE(boxes.last().title, kEntryError);
}

void tst_entrychecks::monthRule_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("fileMonth");
    QTest::addColumn<int>("fileYear");
    QTest::addColumn<QString>("message");

    const QString choose = QStringLiteral("\r\nPlease Choose That Month for this Record");
    QTest::newRow("same month") << "05/03/2012" << 3 << 2012 << kNone;
    QTest::newRow("short form") << "5/3/12" << 3 << 2012 << kNone;
    QTest::newRow("April into March") << "05/04/2012" << 3 << 2012
                                      << "The Record You are Entering is For April" + choose;
    QTest::newRow("December into March") << "1/12/11" << 3 << 2011
                                         << "The Record You are Entering is For December" + choose;
    // A month file holds one month of one year: another year names the year too.
    QTest::newRow("same month, other year")
        << "05/03/1995" << 3 << 2012 << "The Record You are Entering is For March 1995" + choose;
    QTest::newRow("same month, year before")
        << "5/3/11" << 3 << 2012 << "The Record You are Entering is For March 2011" + choose;
    QTest::newRow("other month and year")
        << "05/04/2011" << 3 << 2012 << "The Record You are Entering is For April 2011" + choose;
    QTest::newRow("unreadable") << "5/3/201" << 3 << 2012 << kNone;
}

void tst_entrychecks::monthRule()
{
    QFETCH(QString, date);
    QFETCH(int, fileMonth);
    QFETCH(int, fileYear);
    QFETCH(QString, message);
    test::ScriptedMessages boxes;
    const MonthRuleCheck check = checkMonthRule(date, fileMonth, fileYear);
    const bool readable = parseRecordDate(date).isValid();
    QCOMPARE(check.ok, readable && message.isEmpty());
    QCOMPARE(reportMonthRule(check), readable && message.isEmpty());
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(boxes.last().title, kAppTitle);
}

QTEST_GUILESS_MAIN(tst_entrychecks)
#include "tst_entrychecks.moc"
