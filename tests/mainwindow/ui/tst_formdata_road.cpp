#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace mera;

// The program's main road: first start, a user set up, a record entered and added, a duplicate
// refused, the set saved, and the month file on disk exactly as the society expects it.
class tst_formdata_road : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void fromFirstStartToSavedFile();
    void keyboardAlone();
};

void tst_formdata_road::fromFirstStartToSavedFile()
{
    test::TestEnv env;
    env.installShippedDb();
    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    test::whenModal("formUser", [](QWidget* dialog) {
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtName"), "Hart MI");
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtAddr"), "Dunby");
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtGrid"), "sk123456");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    QVERIFY(w.Form_Load());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(QApplication::focusWidget(), ui.cboSpecies); // after the setup, the first box of a record

    // Type-ahead completes the species; the lookup fills the Latin name.
    ui.cboSpecies->setFocus();
    QTest::keyClicks(ui.cboSpecies, "Song Thr");
    QCOMPARE(ui.cboSpecies->currentText(), QStringLiteral("Song Thrush"));
    QCOMPARE(ui.txtLatin->text(), QStringLiteral("Turdus philomelos"));
    QVERIFY(ui.chkSpecies->isChecked());

    ui.cboSite->setCurrentIndex(ui.cboSite->findText("Old Mill Lane"));
    QVERIFY(!ui.txtGrid->text().isEmpty());
    const QString grid = ui.txtGrid->text();
    const QString site = ui.chkSite->isChecked() ? QStringLiteral("Old Mill Lane") : QStringLiteral("Old Mill Lane**");

    ui.txtDate->setText("3/3/12");
    ui.txtNum->clear();
    QTest::keyClicks(ui.txtNum, "2x");
    QCOMPARE(ui.txtNum->text(), QStringLiteral("2"));
    ui.txtComment->setText("singing");
    ui.cmdAdd->click();
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(ui.lblNum->text(), QStringLiteral("1"));
    QCOMPARE(ui.txtNum->text(), QStringLiteral("1"));
    QCOMPARE(ui.txtComment->text(), QString());
    QVERIFY(w.session().UnsavedRecords());

    // The same record again, in other case: refused.
    ui.txtNum->setText("2");
    ui.txtComment->setText("SINGING");
    ui.cmdAdd->click();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("This Record Already Exists in this Set of Data\r\nIt Cannot be Added"));
    QCOMPARE(boxes.last().title, QStringLiteral("Duplicate Data"));
    QCOMPARE(ui.lblNum->text(), QStringLiteral("1"));

    ui.cmdSave->click();
    QVERIFY(!w.session().UnsavedRecords());
    const QByteArray expected =
        "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\tStage\tStatus\t"
        "Comments\r\n"
        "Song Thrush\tTurdus philomelos\t" +
        site.toLatin1() + "\t" + grid.toLatin1() +
        "\t55\tHart MI\tHart MI\t03/03/2012\t2\tField record / observation\t0\tNot Recorded\tNot Recorded\t"
        "singing\r\n";
    QCOMPARE(test::TestEnv::readFile(env.dataPath() + "/Hart MI_March_2012.tsv"), expected);
}

// Fifty records after a day out: everything by the keyboard, no mouse event at all.
void tst_formdata_road::keyboardAlone()
{
    test::StartedWindow s;
    s.w.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    const auto focus = [] { return QApplication::focusWidget(); };
    const auto type = [&](const QString& text) { QTest::keyClicks(focus(), text); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
    };
    const QAbstractItemModel* grid = s.ui.Grid1->model();
    const auto row = [grid](int r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->data(grid->index(r, c)).toString();
        return cells;
    };

    // Species, site, date, count and comment, one Tab apart, then Enter.
    QCOMPARE(focus(), s.ui.cboSpecies);
    type("song thr");
    press(Qt::Key_Tab);
    QCOMPARE(focus(), s.ui.cboSite);
    type("old mi");
    press(Qt::Key_Tab);
    QCOMPARE(focus(), s.ui.txtDate);
    type("4/3/12");
    press(Qt::Key_Tab);
    QCOMPARE(focus(), s.ui.txtNum);
    type("3");
    press(Qt::Key_Up);
    press(Qt::Key_Tab);
    QCOMPARE(focus(), s.ui.txtComment);
    type("singing");
    press(Qt::Key_Tab);
    QCOMPARE(focus(), s.ui.cmdAdd);
    press(Qt::Key_Backtab);
    press(Qt::Key_Return);
    QVERIFY2(s.boxes.shown().isEmpty(), qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(grid->rowCount(), 1);
    const QString site = row(0).at(2);
    QVERIFY(site.startsWith("Old Mill Lane"));
    QCOMPARE(row(0), QStringList({"Song Thrush", "Turdus philomelos", site, s.ui.txtGrid->text(), "Hart MI",
                                  "04/03/2012", "4", "singing"}));

    // The next species of the same outing, added with the access key.
    QCOMPARE(focus(), s.ui.cboSpecies);
    type("wren");
    press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(grid->rowCount(), 2); // the access key presses the button as a click would, briefly shown
    QCOMPARE(row(1).at(0), QStringLiteral("Wren"));
    QCOMPARE(row(1).at(6), QStringLiteral("1"));

    // A slip is refused; the focus waits in the date box with the date selected, and typing mends it.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("3/3/201");
    press(Qt::Key_Return);
    QCOMPARE(s.boxes.texts(), QStringList{"You have Entered an Invalid Date!"});
    QCOMPARE(focus(), s.ui.txtDate);
    QCOMPARE(s.ui.txtDate->selectedText(), QStringLiteral("3/3/201"));
    type("3/3/12");
    press(Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(row(2).at(5), QStringLiteral("03/03/2012"));

    // Ctrl+S saves.
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!s.w.session().UnsavedRecords());
    QCOMPARE(test::TestEnv::readFile(s.march()).count("\r\n"), 4);
    QCOMPARE(s.boxes.count(), 1);
}

QTEST_MAIN(tst_formdata_road)
#include "tst_formdata_road.moc"
