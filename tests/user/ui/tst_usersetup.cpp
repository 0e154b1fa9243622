#include "main/UserFile.h"
#include "main/ui/formUser.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mera;

namespace {
const QByteArray kHartFile = "Hart MI\r\nLeicester\r\nSK5804\r\n";
const QString kUserSetup =
    QStringLiteral("You MUST Enter Your Name\r\nOk will Re-show the User Name Box\r\nCancel Will Exit");
const QString kOverwrite = QStringLiteral("User Data Exists. Are You Sure You Want to Overwrite It?");

QLineEdit* box(QWidget* window, const char* name)
{
    return test::child<QLineEdit>(window, name);
}

void click(QWidget* window, const char* name)
{
    QTest::mouseClick(test::child<QPushButton>(window, name), Qt::LeftButton);
}

// Fills the three boxes as typed (each change counts as an edit) and presses OK.
void fillAndOk(QWidget* window, const QString& name, const QString& town, const QString& grid)
{
    box(window, "txtName")->setText(name);
    box(window, "txtAddr")->setText(town);
    box(window, "txtGrid")->setText(grid);
    click(window, "OKButton");
}

// The file's own mark (the tests may run as a user whom no mark stops).
bool readOnly(const QString& path)
{
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}
} // namespace

class tst_usersetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readUserFile_data();
    void readUserFile();
    void window();
    void firstStart_data();
    void firstStart();
    void cancelAtFirstShowing_data();
    void cancelAtFirstShowing();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void cancelAfterAcceptance_data();
    void cancelAfterAcceptance();
    void requiredFields_data();
    void requiredFields();
    void trailingBlanksDropped();
    void gridReferenceKeys_data();
    void gridReferenceKeys();
    void gridReferencePasteEnterAndEscape();

private:
    // One accepted setup of Hart MI, as an earlier showing in the same run.
    void acceptOnce();
    std::unique_ptr<test::TestEnv> m_env;
    UserSetupState m_state; // what the main window keeps for the run
};

void tst_usersetup::init()
{
    m_env = std::make_unique<test::TestEnv>();
    m_env->makeDataPath();
    m_state = {};
}

void tst_usersetup::cleanup()
{
    test::closeLeftoverModals();
    m_env.reset();
}

void tst_usersetup::acceptOnce()
{
    test::ScriptedMessages boxes;
    test::whenModal("formUser", [](QWidget* w) { fillAndOk(w, "Hart MI", "Leicester", "SK5804"); });
    QCOMPARE(runUserSetup(nullptr, m_state), UserSetupResult::Accepted);
    QCOMPARE(test::TestEnv::readFile(userFilePath(app().DataPath)), kHartFile);
}

void tst_usersetup::readUserFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("user");

    const QStringList untouched{"old", "old", "old"};
    QTest::newRow("three lines") << kHartFile << true << QStringList{"Hart MI", "Leicester", "SK5804"};
    QTest::newRow("three lines, no last break") << QByteArray("A\r\nB\r\nC") << true << QStringList{"A", "B", "C"};
    QTest::newRow("two lines: no grid reference") << QByteArray("A\r\nB\r\n") << true << QStringList{"A", "B", ""};
    QTest::newRow("Windows-1252") << QByteArray("Br\xfcnn A\r\nD\xe9n\r\nSK1\r\n") << true
                                  << QStringList{QString::fromUtf8("Brünn A"), QString::fromUtf8("Dén"), "SK1"};
    QTest::newRow("one line with its break") << QByteArray("Hart MI\r\n") << false << untouched;
    QTest::newRow("one line, no break") << QByteArray("Hart MI") << false << untouched;
    QTest::newRow("empty file") << QByteArray() << false << untouched;
    QTest::newRow("LF line ends") << QByteArray("A\nB\nC\n") << true << QStringList{"A", "B", "C"};
    QTest::newRow("a lone LF in a CR LF file") << QByteArray("A\r\nB\nb\r\nC\r\n") << true
                                               << QStringList{"A", "B\nb", "C"};
    QTest::newRow("one line with LF") << QByteArray("A\n") << false << untouched;
    QTest::newRow("a name too long to name a file") << QByteArray(250, 'H') + "\r\nB\r\nC\r\n" << false << untouched;
    QTest::newRow("a name that cannot name a file") << QByteArray("../X\r\nB\r\nC\r\n") << false << untouched;
    QTest::newRow("a name ending in a full stop") << QByteArray("Smith J.\r\nB\r\nC\r\n") << true
                                                  << QStringList{"Smith J.", "B", "C"};
    QTest::newRow("a name ending in blanks") << QByteArray("Smith J.  \r\nB\r\nC\r\n") << true
                                             << QStringList{"Smith J.", "B", "C"};
    QTest::newRow("a name starting with a full stop") << QByteArray(".Hart\r\nB\r\nC\r\n") << false << untouched;
}

void tst_usersetup::readUserFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QStringList, user);
    UserInfo info{"old", "old", "old"};
    QVERIFY(!ReadUserFile(app().DataPath, info)); // no file yet
    test::TestEnv::writeFile(userFilePath(app().DataPath), bytes);
    QCOMPARE(ReadUserFile(app().DataPath, info), read);
    QCOMPARE(QStringList({info.UserName, info.UserTown, info.UserGridRef}), user);
}

void tst_usersetup::window()
{
    test::TestEnv::writeFile(userFilePath(app().DataPath), kHartFile);
    formUser form(m_state);
    QCOMPARE(form.objectName(), QStringLiteral("formUser"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Dialog Caption"));
    const QList<std::pair<const char*, const char*>> words = {
        {"Label3", "Enter Your Name as Follows: Ie for Mark Ian Hart, Enter Hart MI."},
        {"Label1", "Your Name*"},
        {"Label2", "Town or District"},
        {"Label6", "Grid Reference*"},
        {"Label7", "* Required Fields"}};
    for (const auto& [name, text] : words)
        QCOMPARE(test::child<QLabel>(&form, name)->text(), QString::fromLatin1(text));
    QCOMPARE(test::child<QPushButton>(&form, "OKButton")->text(), QStringLiteral("OK"));
    QCOMPARE(test::child<QPushButton>(&form, "CancelButton")->text(), QStringLiteral("Cancel"));
    QVERIFY(test::child<QLabel>(&form, "Picture1"));
    // Loaded from the file, which is no edit.
    QCOMPARE(box(&form, "txtName")->text(), QStringLiteral("Hart MI"));
    QCOMPARE(box(&form, "txtAddr")->text(), QStringLiteral("Leicester"));
    QCOMPARE(box(&form, "txtGrid")->text(), QStringLiteral("SK5804"));
    QVERIFY(!m_state.Changed);
}

void tst_usersetup::firstStart_data()
{
    QTest::addColumn<QByteArray>("oldFile"); // empty: no user file
    QTest::addColumn<bool>("overwriteAsked");

    QTest::newRow("no user file") << QByteArray() << false;
    // A one-line file is refused, so the boxes open empty; it is still a file, and typing is an edit.
    QTest::newRow("one-line file") << QByteArray("Hart MI\r\n") << true;
}

void tst_usersetup::firstStart()
{
    QFETCH(QByteArray, oldFile);
    QFETCH(bool, overwriteAsked);
    if (!oldFile.isEmpty())
        test::TestEnv::writeFile(userFilePath(app().DataPath), oldFile);
    test::ScriptedMessages boxes;
    QStringList opened;
    test::whenModal("formUser", [&](QWidget* w) {
        opened << box(w, "txtName")->text() << box(w, "txtAddr")->text() << box(w, "txtGrid")->text();
        fillAndOk(w, "Hart MI", "Leicester", "SK5804");
    });
    QString shownName;
    QCOMPARE(runUserSetup(nullptr, m_state, [&](const UserInfo& user) { shownName = user.UserName; }),
             UserSetupResult::Accepted);

    QCOMPARE(opened, QStringList({"", "", ""}));
    QCOMPARE(boxes.texts(), overwriteAsked ? QStringList{kOverwrite} : QStringList{});
    QCOMPARE(app().CurrentUser.UserName, QStringLiteral("Hart MI"));
    QCOMPARE(app().CurrentUser.UserTown, QStringLiteral("Leicester"));
    QCOMPARE(app().CurrentUser.UserGridRef, QStringLiteral("SK5804"));
    QCOMPARE(shownName, QStringLiteral("Hart MI"));
    QCOMPARE(test::TestEnv::readFile(userFilePath(app().DataPath)), kHartFile);
    QVERIFY(readOnly(userFilePath(app().DataPath)));
}

void tst_usersetup::cancelAtFirstShowing_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("exitAtBox");

    QTest::newRow("file, OK at the box") << true << false;
    QTest::newRow("no file, Cancel at the box") << false << true;
}

void tst_usersetup::cancelAtFirstShowing()
{
    QFETCH(bool, fileExists);
    QFETCH(bool, exitAtBox);
    if (fileExists)
        test::TestEnv::writeFile(userFilePath(app().DataPath), kHartFile);
    test::ScriptedMessages boxes;
    boxes.answer(exitAtBox ? Answer::Cancel : Answer::Ok);
    int showings = 0;
    test::whenModal("formUser", [&](QWidget* w) {
        ++showings;
        click(w, "CancelButton"); // boxes filled from the file or not: the first showing was never accepted
        if (exitAtBox)
            return;
        test::whenModal("formUser", [&](QWidget* again) {
            ++showings;
            click(again, "OKButton");
        });
    });
    const UserSetupResult result = runUserSetup(nullptr, m_state);

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, kUserSetup);
    QCOMPARE(boxes.last().title, QStringLiteral("User Setup"));
    QVERIFY(boxes.last().buttons == Buttons::OkCancel);
    if (exitAtBox) {
        QCOMPARE(result, UserSetupResult::ExitProgram);
        QCOMPARE(showings, 1);
        QVERIFY(!QFile::exists(userFilePath(app().DataPath)));
        QCOMPARE(app().CurrentUser.UserName, QString());
    } else {
        QCOMPARE(result, UserSetupResult::Accepted);
        QCOMPARE(showings, 2);
        QCOMPARE(app().CurrentUser.UserName, QStringLiteral("Hart MI"));
        QCOMPARE(test::TestEnv::readFile(userFilePath(app().DataPath)),
                 kHartFile); // unchanged: nothing asked or written
    }
}

void tst_usersetup::overwriteQuestion_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("Yes overwrites the read-only file")
        << Answer::Yes << QByteArray("Hart MJ\r\nLeicester\r\nSK5804\r\n");
    QTest::newRow("No keeps it") << Answer::No << kHartFile;
}

void tst_usersetup::overwriteQuestion()
{
    QFETCH(Answer, answer);
    QFETCH(QByteArray, file);
    acceptOnce();
    QVERIFY(readOnly(userFilePath(app().DataPath)));

    test::ScriptedMessages boxes;
    boxes.answer(answer);
    test::whenModal("formUser", [](QWidget* w) {
        box(w, "txtName")->setText("Hart MJ");
        click(w, "OKButton");
    });
    QCOMPARE(runUserSetup(nullptr, m_state), UserSetupResult::Accepted);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, kOverwrite);
    QCOMPARE(boxes.last().title, kAppTitle);
    QVERIFY(boxes.last().buttons == Buttons::YesNo);
    QCOMPARE(test::TestEnv::readFile(userFilePath(app().DataPath)), file);
    QVERIFY(readOnly(userFilePath(app().DataPath)));
    QCOMPARE(app().CurrentUser.UserName, QStringLiteral("Hart MJ")); // the new name is used either way
}

void tst_usersetup::cancelAfterAcceptance_data()
{
    QTest::addColumn<QString>("newName"); // empty: no edit
    QTest::addColumn<Answer>("saveAnswer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("user");

    const QString changed = QStringLiteral("The Data Has Changed\r\nDo You Want to Save the Changes?");
    QTest::newRow("no edit: nothing asked or written") << QString() << Answer::Yes << QStringList{} << "Hart MI";
    QTest::newRow("edited, Yes: saved, then the overwrite question")
        << "Hart MJ" << Answer::Yes << QStringList{changed, kOverwrite} << "Hart MJ";
    QTest::newRow("edited, No: not accepted")
        << "Hart MJ" << Answer::No << QStringList{changed, kUserSetup} << "Hart MI";
}

void tst_usersetup::cancelAfterAcceptance()
{
    QFETCH(QString, newName);
    QFETCH(Answer, saveAnswer);
    QFETCH(QStringList, texts);
    QFETCH(QString, user);
    acceptOnce();

    test::ScriptedMessages boxes;
    const bool showsAgain = texts.contains(kUserSetup);
    boxes.answer(saveAnswer).answer(showsAgain ? Answer::Ok : Answer::No);
    test::whenModal("formUser", [&](QWidget* w) {
        if (!newName.isEmpty())
            box(w, "txtName")->setText(newName);
        click(w, "CancelButton");
        if (showsAgain) // the boxes come back from the file; OK gives the old identity back
            test::whenModal("formUser", [](QWidget* again) { click(again, "OKButton"); });
    });
    QCOMPARE(runUserSetup(nullptr, m_state), UserSetupResult::Accepted);
    QCOMPARE(boxes.texts().mid(0, texts.size()), texts);
    if (texts.size() > 0)
        QCOMPARE(boxes.shown().first().title, QStringLiteral("Dat Cahanged"));
    QCOMPARE(app().CurrentUser.UserName, user);
    QCOMPARE(test::TestEnv::readFile(userFilePath(app().DataPath)), kHartFile);
}

void tst_usersetup::requiredFields_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("name") << QStringList{"", "Leicester", "SK5804"} << QStringList{"You Must Enter Your Name"};
    QTest::newRow("town") << QStringList{"Hart MI", "", "SK5804"}
                          << QStringList{"You Must Enter Your District or Town"};
    QTest::newRow("grid") << QStringList{"Hart MI", "Leicester", ""}
                          << QStringList{"You Must Enter Your Grid Reference"};
    QTest::newRow("blanks are kept as typed") << QStringList{" Hart MI", " ", "SK"} << QStringList();
    // The home grid reference goes into every "My Garden" record: it must pass the records' check.
    QTest::newRow("grid with a blank") << QStringList{"Hart MI", "Leicester", "SK 5804"}
                                       << QStringList{"Invalid Grid Reference"};
    QTest::newRow("grid in small letters")
        << QStringList{"Hart MI", "Leicester", "sk5804"} << QStringList{"Invalid Grid Reference"};
    QTest::newRow("grid outside the area") << QStringList{"Hart MI", "Leicester", "SU5804"}
                                           << QStringList{"Only the Grid Prefix Letter 'SK', 'SP' and 'TF' are "
                                                          "permitted.\r\nThe Grid Reference is Invalid",
                                                          "Invalid Grid Reference"};

    const QString characters = QStringLiteral(
        "Your Name is Used to Name Your Record Files\r\nIt Cannot Contain Any of These: \\ / : * ? \" < > |");
    const QString ends =
        QStringLiteral("Your Name is Used to Name Your Record Files\r\nIt Cannot Begin With a Full Stop");
    for (const char* name : {"Hart/MI", "../X", "Hart\\MI", "C:Hart", "Hart*", "Hart?", "\"Hart\"", "<Hart>", "Hart|MI",
                             "Hart\tMI", "Hart\x01"})
        QTest::newRow(qPrintable(QStringLiteral("name %1").arg(QString::fromLatin1(name))))
            << QStringList{QString::fromLatin1(name), "Leicester", "SK5804"} << QStringList{characters};
    QTest::newRow("name '.Hart'") << QStringList{".Hart", "Leicester", "SK5804"} << QStringList{ends};
    // The name is never at the end of a file name: a full stop may end it.
    QTest::newRow("name 'Smith J.'") << QStringList{"Smith J.", "Leicester", "SK5804"} << QStringList();
    QTest::newRow("name of blanks") << QStringList{"   ", "Leicester", "SK5804"}
                                    << QStringList{"You Must Enter Your Name"};
    // The name goes into every month file's name, which may not pass 255 bytes.
    const QString tooLong = QStringLiteral("Your Name is Used to Name Your Record Files\r\nIt is Too Long for a File "
                                           "Name; Please Enter it as Surname and Initials");
    QTest::newRow("name too long for a file name")
        << QStringList{QString(250, 'H'), "Leicester", "SK5804"} << QStringList{tooLong};
    QTest::newRow("name too long in bytes")
        << QStringList{QString(100, QChar(0xE9)), "Leicester", "SK5804"} << QStringList{tooLong};
    QTest::newRow("longest name") << QStringList{QString(191, 'H'), "Leicester", "SK5804"} << QStringList();
}

void tst_usersetup::requiredFields()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, messages);
    const QString message = messages.join(" | ");
    test::ScriptedMessages boxes;
    formUser form(m_state);
    form.show();
    box(&form, "txtName")->setText(texts[0]);
    box(&form, "txtAddr")->setText(texts[1]);
    box(&form, "txtGrid")->setText(texts[2]);
    click(&form, "OKButton");
    if (message.isEmpty()) {
        QCOMPARE(boxes.count(), 0);
        QVERIFY(m_state.Accepted && !form.isVisible());
        QCOMPARE(QStringList({m_state.AcceptedName, m_state.AcceptedTown, m_state.AcceptedGridRef}), texts);
    } else {
        QCOMPARE(boxes.texts(), messages);
        for (const Message& shown : boxes.shown())
            QCOMPARE(shown.title, QStringLiteral("Data Entry Error"));
        QVERIFY(!m_state.Accepted && form.isVisible());
    }
}

void tst_usersetup::trailingBlanksDropped()
{
    test::ScriptedMessages boxes;
    formUser form(m_state);
    form.show();
    fillAndOk(&form, "Smith J. ", "Leicester", "SK5804");
    QCOMPARE(boxes.count(), 0);
    QVERIFY(m_state.Accepted && !form.isVisible());
    QCOMPARE(m_state.AcceptedName, QStringLiteral("Smith J."));
    QCOMPARE(box(&form, "txtName")->text(), QStringLiteral("Smith J."));
}

void tst_usersetup::gridReferencePasteEnterAndEscape()
{
    test::ScriptedMessages boxes;
    {
        formUser form(m_state);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box(&form, "txtName")->setText("Hart MI");
        box(&form, "txtAddr")->setText("Leicester");
        QLineEdit* grid = box(&form, "txtGrid");
        grid->setFocus();
        // A paste obeys the key rule, as if typed.
        QGuiApplication::clipboard()->setText("sk 5804");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid->text(), QStringLiteral("SK5804"));
        QGuiApplication::clipboard()->setText("tf 58.04");
        grid->selectAll();
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(grid->text(), QStringLiteral("TF5804"));
        // Enter in the grid reference box takes OK, as in the other boxes.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QVERIFY(m_state.Accepted);
        QCOMPARE(m_state.AcceptedGridRef, QStringLiteral("TF5804"));
    }
    m_state = {};
    formUser form(m_state);
    form.show();
    QLineEdit* grid = box(&form, "txtGrid");
    QTest::keyClicks(grid, "sk1");
    QTest::keyClick(grid, Qt::Key_Escape); // Cancel
    QVERIFY(!form.isVisible());
    QVERIFY(!m_state.Accepted);
    QCOMPARE(boxes.count(), 0);
}

void tst_usersetup::gridReferenceKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("small letters become capitals") << "sk1234"
                                                   << "SK1234";
    QTest::newRow("a digit first is dropped") << "1sk2"
                                              << "SK2";
    QTest::newRow("a letter after two characters is dropped") << "tfa12b"
                                                              << "TF12";
    QTest::newRow("l is not a prefix letter, L is") << "lLs"
                                                    << "LS";
    QTest::newRow("backspace passes") << "sk1\b\b9"
                                      << "S";
}

void tst_usersetup::gridReferenceKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    formUser form(m_state);
    form.show();
    QLineEdit* grid = box(&form, "txtGrid");
    grid->setFocus();
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(grid, Qt::Key_Backspace);
        else
            QTest::keyClicks(grid, QString(key));
    }
    QCOMPARE(grid->text(), text);
    // Moving about the box still works.
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->cursorPosition(), 0);
}

QTEST_MAIN(tst_usersetup)
#include "tst_usersetup.moc"
