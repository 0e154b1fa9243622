#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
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

namespace {
// The started window, shown, with a way to fill the entry area.
struct Started : test::StartedWindow {
    Started() { w.show(); }
    void enter(const QString& species, const QString& site, const QString& date, const QString& num = "1",
               const QString& comment = "")
    {
        w.cboSpecies->setCurrentText(species);
        w.cboSite->setCurrentText(site);
        w.txtDate->setText(date);
        w.txtNum->setText(num);
        w.txtComment->setText(comment);
    }
};
} // namespace

class tst_formdata_entry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void pickersFollowTheLists();
    void myGardenTakesTheObserversGridRef_data();
    void myGardenTakesTheObserversGridRef();
    void addBuildsTheRecordAndResetsTheEntry();
    void unverifiedAndGardenMarks();
    void rareSpeciesCellIsRed();
    void addRefusals_data();
    void addRefusals();
    void keysOfTheEntryArea();
    void todayAndYearLists();
    void datePickerOpensFromTheDateBox();
};

void tst_formdata_entry::pickersFollowTheLists()
{
    Started s;
    s.w.cboSpecies->setCurrentText("Robin");
    QCOMPARE(s.w.txtLatin->text(), QStringLiteral("Erithacus rubecula"));
    QVERIFY(s.w.chkSpecies->isChecked());
    s.w.cboSpecies->setCurrentText("Robinx");
    QCOMPARE(s.w.txtLatin->text(), QString());
    QVERIFY(!s.w.chkSpecies->isChecked());
    s.w.cboSite->setCurrentText("Old Mill Lane");
    QVERIFY(s.w.txtGrid->text().startsWith("S") || s.w.txtGrid->text().startsWith("T"));
}

void tst_formdata_entry::myGardenTakesTheObserversGridRef_data()
{
    QTest::addColumn<QString>("site");
    QTest::newRow("as listed") << "My Garden";
    QTest::newRow("any case") << "MY GARDEN";
    QTest::newRow("with blanks") << "  my garden ";
}

void tst_formdata_entry::myGardenTakesTheObserversGridRef()
{
    QFETCH(QString, site);
    Started s;
    s.w.chkSite->setChecked(false);
    s.w.cboSite->setCurrentText(site);
    QCOMPARE(s.w.txtGrid->text(), QStringLiteral("SK123456"));
    QVERIFY(!s.w.chkSite->isChecked()); // left as it was
}

void tst_formdata_entry::addBuildsTheRecordAndResetsTheEntry()
{
    Started s;
    s.enter("Robin", "Old Mill Lane", "5/3/12", "3", "two singing");
    s.w.cmdAdd->click();
    QVERIFY2(s.boxes.shown().isEmpty(), qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.w.Grid2().field(0, 7), QStringLiteral("05/03/2012"));
    QCOMPARE(s.w.Grid2().field(0, 4), QStringLiteral("55"));
    QCOMPARE(s.w.Grid2().field(0, 5), QStringLiteral("Hart MI"));
    QCOMPARE(s.w.Grid2().field(0, 13), QStringLiteral("two singing"));
    const QAbstractItemModel* model = s.w.Grid1->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->data(model->index(0, 5)).toString(), QStringLiteral("05/03/2012"));
    QCOMPARE(model->data(model->index(0, 6)).toString(), QStringLiteral("3"));
    QCOMPARE(s.w.lblNum->text(), QStringLiteral("1"));
    QCOMPARE(s.w.txtNum->text(), QStringLiteral("1"));
    QVERIFY(s.w.txtComment->text().isEmpty());
    QCOMPARE(s.w.cboSpecies->currentText(), QStringLiteral("Robin"));
    QCOMPARE(s.w.txtDate->text(), QStringLiteral("5/3/12"));
    QVERIFY(app().UnsavedRecords);

    // A changed count or comment makes a new record; a change of case alone does not.
    s.w.txtNum->setText("3");
    s.w.txtComment->setText("TWO SINGING");
    s.w.cmdAdd->click();
    QCOMPARE(s.boxes.last().title, QStringLiteral("Duplicate Data"));
    s.w.txtNum->setText("4");
    s.w.txtComment->setText("two singing");
    s.w.cmdAdd->click();
    QCOMPARE(s.w.Grid2().count(), 2);
    QCOMPARE(s.w.lblNum->text(), QStringLiteral("2"));
}

void tst_formdata_entry::unverifiedAndGardenMarks()
{
    Started s;
    s.enter("Robin", "My Garden", "05/03/2012");
    s.w.chkSpecies->setChecked(false); // as for a species added by the user
    s.w.cmdAdd->click();
    QCOMPARE(s.w.Grid2().field(0, 0), QStringLiteral("Robin**"));
    QCOMPARE(s.w.Grid2().field(0, 2), QStringLiteral("**Garden Dunby Hart MI"));
    QCOMPARE(s.w.Grid2().field(0, 3), QStringLiteral("SK123456"));

    // A leading blank: the picker still finds the garden, the record keeps the text as typed.
    s.enter("Robin", " My Garden", "04/03/2012");
    s.w.chkSite->setChecked(false);
    s.w.cmdAdd->click();
    QCOMPARE(s.w.Grid2().count(), 2);
    QCOMPARE(s.w.Grid2().field(1, 2), QStringLiteral(" My Garden**"));
}

void tst_formdata_entry::rareSpeciesCellIsRed()
{
    Started s;
    s.enter("Hoopoe (R)", "Old Mill Lane", "05/03/2012");
    s.w.cmdAdd->click();
    s.enter("Robin", "Old Mill Lane", "05/03/2012");
    s.w.cmdAdd->click();
    const QAbstractItemModel* model = s.w.Grid1->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>() != QColor(255, 0, 0));
    QVERIFY(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>() != QColor(255, 0, 0));
}

void tst_formdata_entry::addRefusals_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no species") << ""
                                << "05/03/2012"
                                << "1" << QStringList{"You have not Entered a Species!"};
    QTest::newRow("no count") << "Robin"
                              << "05/03/2012"
                              << "" << QStringList{"How Many of this Species?"};
    QTest::newRow("tomorrow") << "Robin"
                              << "06/03/2012"
                              << "1"
                              << QStringList{"Selected Date is In the Future!\r\nPlease Re-Enter It",
                                             "You have Entered an Invalid Date!"};
    QTest::newRow("another month") << "Robin"
                                   << "05/02/2012"
                                   << "1"
                                   << QStringList{"The Record You are Entering is For February\r\nPlease Choose "
                                                  "That Month for this Record"};
}

void tst_formdata_entry::addRefusals()
{
    QFETCH(QString, species);
    QFETCH(QString, date);
    QFETCH(QString, num);
    QFETCH(QStringList, messages);
    Started s;
    s.enter(species, "Old Mill Lane", date, num, "kept");
    s.w.cmdAdd->click();
    QCOMPARE(s.boxes.texts(), messages);
    QCOMPARE(s.w.Grid2().count(), 0);
    QCOMPARE(s.w.txtComment->text(), QStringLiteral("kept"));
    QVERIFY(!app().UnsavedRecords);
}

void tst_formdata_entry::keysOfTheEntryArea()
{
    Started s;
    s.w.cboSpecies->setFocus();
    QTest::keyClicks(s.w.cboSpecies, "b");
    QVERIFY(s.w.cboSpecies->currentText().startsWith('B'));
    QCOMPARE(s.w.cboSpecies->lineEdit()->selectionStart(), 1);
    QTest::keyClick(s.w.cboSpecies, Qt::Key_1);
    QCOMPARE(s.boxes.beeps(), 1);
    QVERIFY(!s.w.cboSpecies->currentText().contains('1'));

    s.w.txtLatin->setText("Turdus");
    QTest::keyClicks(s.w.txtLatin, "xyz");
    QCOMPARE(s.w.txtLatin->text(), QStringLiteral("Turdus"));
    s.w.txtNum->setText("");
    QTest::keyClicks(s.w.txtNum, "1a2");
    QCOMPARE(s.w.txtNum->text(), QStringLiteral("12"));
    QCOMPARE(s.boxes.beeps(), 2);
}

void tst_formdata_entry::todayAndYearLists()
{
    Started s;
    s.w.txtDate->clear();
    s.w.cmdToday->click();
    QCOMPARE(s.w.txtDate->text(), QStringLiteral("05/03/2012"));
    s.w.cboYear->setCurrentText("2010");
    QCOMPARE(s.w.cboMonth->count(), 12);
    QCOMPARE(s.w.cboMonth->currentText(), QStringLiteral("January"));
    s.w.cboYear->setCurrentText("2012");
    QCOMPARE(s.w.cboMonth->count(), 3);
    QCOMPARE(s.w.cboMonth->currentText(), QStringLiteral("January"));
}

void tst_formdata_entry::datePickerOpensFromTheDateBox()
{
    Started s;
    s.w.txtDate->setText("typed");
    bool openWhileShown = false;
    test::whenModal("formCal", [&](QWidget* picker) {
        openWhileShown = app().CalendarOpen;
        test::child<QPushButton>(picker, "cmdCancel")->click();
    });
    QTest::mouseClick(s.w.txtDate, Qt::RightButton);
    QVERIFY(openWhileShown);
    QVERIFY(!app().CalendarOpen);
    QCOMPARE(s.w.txtDate->text(), QStringLiteral("typed"));

    app().PickedDate = "02/03/2012"; // an earlier pick in this run comes back after a Cancel
    test::whenModal("formCal", [](QWidget* picker) { test::child<QPushButton>(picker, "cmdCancel")->click(); });
    QTest::mouseDClick(s.w.txtDate, Qt::LeftButton);
    QCOMPARE(s.w.txtDate->text(), QStringLiteral("02/03/2012"));
}

QTEST_MAIN(tst_formdata_entry)
#include "tst_formdata_entry.moc"
