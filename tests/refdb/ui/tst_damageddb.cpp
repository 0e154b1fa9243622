// A damaged or locked species and sites database: the user is told clearly and the program stays up.
#include "main/ui/formData.h"
#include "refdb/RefDb.h"
#include "refdb/SqlConnection.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/MainControls.h"
#include "support/ui/ScriptedMessages.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

using namespace mera;

namespace {
const QByteArray kUserFile = "Hart MI\r\nDunby\r\nSK123456\r\n";

// The data folder with the user file and a copy of the shipped database, as after a first start.
QString prepare(test::TestEnv& env)
{
    env.installShippedDb();
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    const QString db = env.dataPath() + "/MERADb.mdb";
    QFile::copy(env.programDir() + "/MERADb.mdb", db);
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db;
}

void focusIn(QWidget* widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}
} // namespace

class tst_damageddb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedFile_data();
    void damagedFile();
    void lockedFileIsTriedAgain();
};

void tst_damageddb::damagedFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("afterShow"); // read as the program starts: on another thread, once the window shows
    const QString unreadable = "is damaged, or the database key in the program's settings does not fit it.";
    for (const bool afterShow : {false, true}) {
        const char* when = afterShow ? " after show" : "";
        QTest::addRow("truncated%s", when) << "truncated"
                                           << "Initialisation Error" << unreadable << afterShow;
        QTest::addRow("zeroed%s", when) << "zeroed"
                                        << "Initialisation Error" << unreadable << afterShow;
        QTest::addRow("pages zeroed%s", when) << "pages zeroed"
                                              << "Database Error"
                                              << "The species and sites database could not be read: " << afterShow;
        QTest::addRow("wrongly keyed%s", when) << "wrong key"
                                               << "Initialisation Error" << unreadable << afterShow;
    }
}

void tst_damageddb::damagedFile()
{
    QFETCH(QString, damage);
    QFETCH(QString, title);
    QFETCH(QString, words);
    QFETCH(bool, afterShow);
    test::TestEnv env;
    const QString db = prepare(env);
    QByteArray bytes = test::TestEnv::readFile(db);
    if (damage == "truncated")
        bytes.truncate(bytes.size() / 3);
    else if (damage == "zeroed")
        bytes.fill('\0');
    else if (damage == "pages zeroed")
        bytes.replace(bytes.size() / 3, bytes.size() / 3, QByteArray(bytes.size() / 3, '\0'));
    else
        test::TestEnv::writeFile(settingsFilePath(), "[Database]\r\nKey=\"not the key\"\r\n");
    test::TestEnv::writeFile(db, bytes);

    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    if (afterShow)
        w.fillPickersAfterShow();
    QVERIFY(w.Form_Load());
    if (afterShow) {
        QCOMPARE(boxes.count(), 0);
        w.show();
        w.openDatabaseWhenShown();
        QTRY_COMPARE(boxes.count(), 1);
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, title);
    QVERIFY2(boxes.last().text.contains(words), qPrintable(boxes.last().text));
    // Still up: the month file's name is made, and a record can be entered by hand.
    QCOMPARE(ui.lblFileName->text(), QStringLiteral("Hart MI_March_2012.tsv"));
    ui.cboSpecies->setEditText("Robin");
    QCOMPARE(boxes.count(), 1); // lookups that fail say nothing more
}

void tst_damageddb::lockedFileIsTriedAgain()
{
    test::TestEnv env;
    const QString db = prepare(env);
    SqlConnection other; // another program holding the file
    QVERIFY(other.open(db, databaseKey().toUtf8(), SqlConnection::Mode::OpenExisting));
    QVERIFY(other.run("BEGIN EXCLUSIVE"));

    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Initialisation Error"));
    QVERIFY2(boxes.last().text.contains("is in use by another program. It will be tried again when it is next needed."),
             qPrintable(boxes.last().text));
    QCOMPARE(ui.cboSpecies->count(), 0);

    // Still locked: the picker tries quietly, Add Site tries and says it cannot go on.
    focusIn(ui.cboSpecies);
    QCOMPARE(boxes.count(), 1);
    w.findChild<QAction*>("mnuAddSite")->trigger();
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
    QCOMPARE(boxes.last().text,
             QStringLiteral("The Species and Sites Database could not be Opened\r\nNew Sites cannot be Added"));

    // Freed: the next use of a picker opens it and fills both lists.
    QVERIFY(other.run("ROLLBACK"));
    other.close();
    focusIn(ui.cboSite);
    QCOMPARE(boxes.count(), 2);
    QVERIFY(ui.cboSpecies->count() > 600);
    QVERIFY(ui.cboSite->count() > 0);
}

QTEST_MAIN(tst_damageddb)
#include "tst_damageddb.moc"
