#include "support/ui/DesktopIdentity.h"
#include "mainwindow/ui/StartedWindow.h"
#include "refdb/Abbreviations.h"
#include "support/Platform.h"
#include "support/Version.h"
#include "support/ui/ModalDriver.h"
#include "windows/ui/formAbb.h"
#include "windows/ui/formView.h"
#include "windows/ui/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace mera;
using test::StartedWindow;

namespace {
void installAbbreviations(const test::TestEnv& env)
{
    QVERIFY(QFile::copy(QStringLiteral(MERA_RUNTIME_DIR "/abbreviations.tsv"),
                        env.programDir() + QStringLiteral("/abbreviations.tsv")));
}

QList<formAbb*> openLists()
{
    QList<formAbb*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<formAbb*>(w); list && list->isVisible())
            found << list;
    }
    return found;
}
} // namespace

class tst_helpwindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void aboutBoxWords();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void version_data();
    void version();
    void menusOpenTheWindows();
    void abbreviationsFromTheDataFile();
    void abbreviationLinesInOrder();
    void abbreviationsCannotBeChanged();
    void keepOnTop();
    void abbreviationsFileMissing();
};

void tst_helpwindows::cleanup()
{
    test::closeLeftoverModals();
    for (formAbb* list : openLists())
        list->close();
    QApplication::processEvents();
}

void tst_helpwindows::aboutBoxWords()
{
    frmSplash box;
    QCOMPARE(box.objectName(), QStringLiteral("frmSplash"));
    QCOMPARE(test::child<QGroupBox>(&box, "Frame1")->title(), QStringLiteral("Cl;ick to Hide This or Press a Key"));
    QCOMPARE(test::child<QLabel>(&box, "lblProductName")->text(), QStringLiteral("MERARecorder DUD1.3.1"));
    QCOMPARE(test::child<QLabel>(&box, "lblVersion")->text(), QStringLiteral("Version 1.3.1"));
    QCOMPARE(test::child<QLabel>(&box, "lblCompanyProduct")->text(), QStringLiteral("MERA"));
    // The system the program runs on, never the fixed list of old systems.
    const QString platform = test::child<QLabel>(&box, "lblPlatform")->text();
    QCOMPARE(platform, QStringLiteral("Platform: ") + platformName());
    QVERIFY(!platformName().trimmed().isEmpty());
    QVERIFY(!platform.contains(QStringLiteral("Win98")));
    // The picture is the program's icon, drawn from its SVG at any size.
    QVERIFY(!test::child<QLabel>(&box, "Picture1")->pixmap().isNull());
    for (const int size : {16, 32, 256})
        QVERIFY(!programIcon().pixmap(size).isNull());
}

void tst_helpwindows::aboutBoxCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a letter") << "key A";
    QTest::newRow("Escape") << "key Escape";
    QTest::newRow("Space") << "key Space";
    QTest::newRow("click on the frame") << "click Frame1";
    QTest::newRow("click on a label in the frame") << "click lblVersion";
}

void tst_helpwindows::aboutBoxCloses()
{
    QFETCH(QString, how);
    frmSplash box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A modifier key alone does not close it.
    QTest::keyClick(&box, Qt::Key_Shift);
    QVERIFY(box.isVisible());
    const QString what = how.section(u' ', 1);
    if (how.startsWith("key")) {
        const Qt::Key key = what == "A" ? Qt::Key_A : (what == "Escape" ? Qt::Key_Escape : Qt::Key_Space);
        QTest::keyClick(&box, key);
    } else {
        QTest::mouseClick(box.findChild<QWidget*>(what), Qt::LeftButton, {}, QPoint(4, 4));
    }
    QTRY_VERIFY(!box.isVisible());
}

void tst_helpwindows::version_data()
{
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain already") << "1.3.1"
                                   << "1.3.1";
    QTest::newRow("leading zeros") << "01.03.001"
                                   << "1.3.1";
    QTest::newRow("zero parts") << "2.0.0"
                                << "2.0.0";
    QTest::newRow("two parts") << "1.10"
                               << "1.10";
}

void tst_helpwindows::version()
{
    QFETCH(QString, dotted);
    QFETCH(QString, plain);
    QCOMPARE(plainVersion(dotted), plain);
}

void tst_helpwindows::menusOpenTheWindows()
{
    StartedWindow s;
    installAbbreviations(s.env);
    test::TestEnv::writeFile(s.march(), "Vernacular\r\n");
    formData& w = s.w;
    w.show();

    // View Records: the viewer, modal, listing the data folder.
    QStringList listed;
    test::whenModal("formView", [&](QWidget* viewer) {
        auto* files = test::child<QListWidget>(viewer, "File1");
        for (int i = 0; i < files->count(); ++i)
            listed << files->item(i)->text();
        viewer->close();
    });
    w.findChild<QAction*>("mnuViewer")->trigger();
    QCOMPARE(listed, QStringList({"Hart MI_March_2012.tsv"}));

    // About: modal, closed by a key.
    bool aboutShown = false;
    test::whenModal("frmSplash", [&](QWidget* box) {
        aboutShown = true;
        QTest::keyClick(box, Qt::Key_X);
    });
    w.findChild<QAction*>("mnuAbout")->trigger();
    QVERIFY(aboutShown);
    QVERIFY(!QApplication::activeModalWidget());

    // Show Abbreviations: beside the main window, not blocking it; asked again, the same window comes forward.
    QAction* abb = w.findChild<QAction*>("mnuAbb");
    abb->trigger();
    QCOMPARE(openLists().size(), 1);
    formAbb* list = openLists().first();
    QVERIFY(!list->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.isEnabled());
    abb->trigger();
    QCOMPARE(openLists(), QList<formAbb*>({list}));
    // Exit closes it; the next opening is a fresh window, on top again.
    list->setAlwaysOnTop(false);
    QPointer<formAbb> closed = list;
    test::child<QPushButton>(list, "Command1")->click();
    QTRY_VERIFY(closed.isNull());
    abb->trigger();
    QCOMPARE(openLists().size(), 1);
    QVERIFY(openLists().first()->AlwaysOnTop());
    QVERIFY(s.boxes.shown().isEmpty());
}

void tst_helpwindows::abbreviationsFromTheDataFile()
{
    test::TestEnv env;
    installAbbreviations(env);
    test::ScriptedMessages boxes;
    formAbb list;
    QCOMPARE(list.windowTitle(), QStringLiteral("List of Abbreviations"));
    const QStringList explanation = test::child<QPlainTextEdit>(&list, "Text2")->toPlainText().split(u'\n');
    QCOMPARE(explanation.size(), 7);
    QCOMPARE(explanation.first(), QStringLiteral("Below is a List of Abbreviations"));
    QCOMPARE(test::child<QCheckBox>(&list, "Check1")->text(), QStringLiteral("Click here to Keep Form on Top"));
    QCOMPARE(test::child<QPushButton>(&list, "Command1")->text(), QStringLiteral("Exit"));

    // The fifteen abbreviations of the data file, one a line, in alphabetical order.
    const QStringList lines = test::child<QPlainTextEdit>(&list, "Text1")->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 15);
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2,4} \\S.*( - .+)?$"));
    for (const QString& line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(lines, sorted);
    QVERIFY(lines.contains(QStringLiteral("WXR Wexmoor Reservoir - Wexmoor; the reservoir and its banks")));
    QCOMPARE(boxes.count(), 0);
}

void tst_helpwindows::abbreviationLinesInOrder()
{
    const QList<Abbreviation> list = {{"WXR", "Wexmoor Reservoir", "Wexmoor"},
                                      {"BNR", "Brackenwell Nature Reserve", ""},
                                      {"ECNR", "Ellerby Carr Nature Reserve", "Ellerby; wet woodland reserve"}};
    QCOMPARE(abbreviationLines(list), QStringList({"BNR Brackenwell Nature Reserve",
                                                   "ECNR Ellerby Carr Nature Reserve - Ellerby; wet woodland reserve",
                                                   "WXR Wexmoor Reservoir - Wexmoor"}));
}

void tst_helpwindows::abbreviationsCannotBeChanged()
{
    test::TestEnv env;
    installAbbreviations(env);
    formAbb list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (QPlainTextEdit* text :
         {test::child<QPlainTextEdit>(&list, "Text1"), test::child<QPlainTextEdit>(&list, "Text2")}) {
        const QString before = text->toPlainText();
        text->setFocus();
        text->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClicks(text, QStringLiteral("typed"));
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        text->selectAll();
        QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), before);
        // Yet it can be selected and copied.
        text->selectAll();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
    }
}

void tst_helpwindows::keepOnTop()
{
    test::TestEnv env;
    installAbbreviations(env);
    formAbb list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(test::child<QCheckBox>(&list, "Check1")->isChecked());
    QVERIFY(list.AlwaysOnTop());
    QVERIFY(list.windowFlags() & Qt::WindowStaysOnTopHint);
    test::child<QCheckBox>(&list, "Check1")->click();
    QVERIFY(!list.AlwaysOnTop());
    QVERIFY(!(list.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(list.isVisible()); // changing the flag must not hide the window
    test::child<QCheckBox>(&list, "Check1")->click();
    QVERIFY(list.AlwaysOnTop());
    QVERIFY(list.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(list.isVisible());
}

void tst_helpwindows::abbreviationsFileMissing()
{
    test::TestEnv env;
    test::ScriptedMessages boxes;
    formAbb list;
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().text.startsWith(QStringLiteral("The list of abbreviations could not be read: ")));
    QVERIFY(test::child<QPlainTextEdit>(&list, "Text1")->toPlainText().isEmpty());
    QCOMPARE(test::child<QPlainTextEdit>(&list, "Text2")->toPlainText().split(u'\n').size(), 7);
}

QTEST_MAIN(tst_helpwindows)
#include "tst_helpwindows.moc"
