#include "main/ui/formData.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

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
};

void tst_formdata_road::fromFirstStartToSavedFile()
{
    test::TestEnv env;
    env.installSeed();
    test::ScriptedMessages boxes;
    formData w;
    test::whenModal("formUser", [](QWidget* dialog) {
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtName"), "Hart MI");
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtAddr"), "Dunby");
        QTest::keyClicks(test::child<QLineEdit>(dialog, "txtGrid"), "sk123456");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    QVERIFY(w.Form_Load());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(boxes.shown().isEmpty());

    // Type-ahead completes the species; the lookup fills the Latin name.
    w.cboSpecies->setFocus();
    QTest::keyClicks(w.cboSpecies, "Song Thr");
    QCOMPARE(w.cboSpecies->currentText(), QStringLiteral("Song Thrush"));
    QCOMPARE(w.txtLatin->text(), QStringLiteral("Turdus philomelos"));
    QVERIFY(w.chkSpecies->isChecked());

    w.cboSite->setCurrentIndex(w.cboSite->findText("Old Mill Lane"));
    QVERIFY(!w.txtGrid->text().isEmpty());
    const QString grid = w.txtGrid->text();
    const QString site = w.chkSite->isChecked() ? QStringLiteral("Old Mill Lane") : QStringLiteral("Old Mill Lane**");

    w.txtDate->setText("3/3/12");
    w.txtNum->clear();
    QTest::keyClicks(w.txtNum, "2x");
    QCOMPARE(w.txtNum->text(), QStringLiteral("2"));
    w.txtComment->setText("singing");
    w.cmdAdd->click();
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.lblNum->text(), QStringLiteral("1"));
    QCOMPARE(w.txtNum->text(), QStringLiteral("1"));
    QCOMPARE(w.txtComment->text(), QString());
    QVERIFY(app().UnsavedRecords);

    // The same record again, in other case: refused.
    w.txtNum->setText("2");
    w.txtComment->setText("SINGING");
    w.cmdAdd->click();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("This Record Already Exists in this Set of Data\r\nIt Cannot be Added"));
    QCOMPARE(boxes.last().title, QStringLiteral("Duplicate Data"));
    QCOMPARE(w.lblNum->text(), QStringLiteral("1"));

    w.cmdSave->click();
    QVERIFY(!app().UnsavedRecords);
    const QByteArray expected =
        "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\tStage\tStatus\t"
        "Comments\r\n"
        "Song Thrush\tTurdus philomelos\t" +
        site.toLatin1() + "\t" + grid.toLatin1() +
        "\t55\tHart MI\tHart MI\t03/03/2012\t2\tField record / observation\t0\tNot Recorded\tNot Recorded\t"
        "singing\r\n";
    QCOMPARE(test::TestEnv::readFile(env.dataPath() + "/Hart MI_March_2012.tsv"), expected);
}

QTEST_MAIN(tst_formdata_road)
#include "tst_formdata_road.moc"
