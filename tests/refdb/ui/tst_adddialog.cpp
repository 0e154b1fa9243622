#include "refdb/RefDbFixture.h"

#include "gridref/GridRef.h"
#include "refdb/DBfuncs.h"
#include "refdb/ui/AddEntry.h"
#include "refdb/ui/Dialog.h"
#include "refdb/ui/FillCombo.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace mera;

namespace {
const QString kSite = QStringLiteral("Add New Site");
const QString kSpecies = QStringLiteral("Add New Species");
using Closed = DialogResult::Closed;

QLineEdit* text1Of(QWidget* dialog)
{
    return test::child<QLineEdit>(dialog, "Text1");
}
QLineEdit* text2Of(QWidget* dialog)
{
    return test::child<QLineEdit>(dialog, "Text2");
}
QPushButton* okButtonOf(QWidget* dialog)
{
    return test::child<QPushButton>(dialog, "OKButton");
}
QPushButton* cancelButtonOf(QWidget* dialog)
{
    return test::child<QPushButton>(dialog, "CancelButton");
}

QStringList itemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}
} // namespace

class tst_adddialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void keys_data();
    void keys();
    void enterEscapeAndNavigation_data();
    void enterEscapeAndNavigation();
    void buttonsByKeyboard();
    void okButton_data();
    void okButton();
    void properCaseKeepsTheRarityMark_data();
    void properCaseKeepsTheRarityMark();
    void addEntry_data();
    void addEntry();
    void cancelAndClose();
    void addWithoutDatabase_data();
    void addWithoutDatabase();

private:
    // Runs the menu command; once the window is up, types into both boxes and clicks OK.
    void runAdd(bool site, QComboBox& combo, const QString& first, const QString& second);
    void addSite(RefDb* db, QComboBox& combo) { mnuAddSite_Click(db, &combo, m_dlgCancelled); }
    void addSpecies(RefDb* db, QComboBox& combo) { mnuAddSpecies_Click(db, &combo, m_dlgCancelled); }

    bool m_dlgCancelled = false; // the main window's mark of how the last dialog ended

    std::unique_ptr<test::TestEnv> m_env;
    std::unique_ptr<test::RefDbFixture> m_fixture;
};

void tst_adddialog::init()
{
    m_env = std::make_unique<test::TestEnv>();
    m_dlgCancelled = false;
    m_fixture = std::make_unique<test::RefDbFixture>();
    QVERIFY(m_fixture->make({{"Wren", "Troglodytes troglodytes", true}, {"Mistle Thrush", "Turdus viscivorus", true}},
                            {{"Windy Ridge", "TF5555", true}, {"Old Mill Lane", "SK1234", true}}));
}

void tst_adddialog::cleanup()
{
    test::closeLeftoverModals();
    m_fixture.reset();
    m_env.reset();
}

void tst_adddialog::runAdd(bool site, QComboBox& combo, const QString& first, const QString& second)
{
    test::whenModal(QStringLiteral("Dialog"), [first, second](QWidget* dialog) {
        QTest::keyClicks(text1Of(dialog), first);
        QTest::keyClicks(text2Of(dialog), second);
        QTest::mouseClick(okButtonOf(dialog), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    if (site)
        addSite(&m_fixture->db, combo);
    else
        addSpecies(&m_fixture->db, combo);
}

void tst_adddialog::layout_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<int>("height");
    QTest::newRow("site") << kSite << "Site Name"
                          << "Grid Ref."
                          << "When Entering Grid References, only the Prefix Pairs 'SK', 'SP' and 'TF' are permitted. "
                             "All other Grid Letter pairs are NOT in Wexmoor and Dunby The Numerical Part of the Grid "
                             "Reference must be 4 or 6 numbers only"
                          << 199;
    QTest::newRow("species") << kSpecies << "Vernacular Name"
                             << "Latin Name"
                             << "" << 153;
}

void tst_adddialog::layout()
{
    QFETCH(QString, caption);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, advice);
    QFETCH(int, height);
    Dialog dialog(caption);
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("Dialog"));
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(test::child<QLabel>(&dialog, "lbl(0)")->text(), first);
    QCOMPARE(test::child<QLabel>(&dialog, "lbl(1)")->text(), second);
    auto* warn = test::child<QLabel>(&dialog, "lblWarn");
    QCOMPARE(warn->text(), advice);
    QCOMPARE(warn->isVisible(), !advice.isEmpty());
    QVERIFY(test::child<QLineEdit>(&dialog, "Text2")->isVisible());
    QCOMPARE(test::child<QPushButton>(&dialog, "OKButton")->text(), QStringLiteral("OK"));
    QCOMPARE(test::child<QPushButton>(&dialog, "CancelButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.height(), height);
}

void tst_adddialog::keys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("name refuses digits") << kSite << "Text1"
                                         << "Old Mill 2"
                                         << "Old Mill " << 1;
    QTest::newRow("name punctuation") << kSite << "Text1"
                                      << "A&B (x)-y/z'"
                                      << "A&B (x)-y/z'" << 0;
    QTest::newRow("name refuses dot, quote") << kSpecies << "Text1"
                                             << "St. \"Kilda\""
                                             << "St Kilda" << 3;
    QTest::newRow("grid ref capitals") << kSite << "Text2"
                                       << "sk1234"
                                       << "SK1234" << 0;
    QTest::newRow("grid ref letters then digits") << kSite << "Text2"
                                                  << "1lskx12a"
                                                  << "SK12" << 0;
    QTest::newRow("grid ref backspace") << kSite << "Text2"
                                        << "sk1\b\b\bt"
                                        << "T" << 0;
    QTest::newRow("latin letters and blanks") << kSpecies << "Text2"
                                              << "Turdus 1.x-y'"
                                              << "Turdus xy" << 0;
}

void tst_adddialog::keys()
{
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    test::ScriptedMessages boxes;
    Dialog dialog(caption);
    dialog.show();
    auto* edit = test::child<QLineEdit>(&dialog, qPrintable(box));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(boxes.beeps(), beeps);
    QCOMPARE(boxes.count(), 0);
}

void tst_adddialog::enterEscapeAndNavigation_data()
{
    QTest::addColumn<bool>("inGridBox");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in the name box") << false << int(Qt::Key_Return);
    QTest::newRow("Enter in the grid box") << true << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the grid box") << true << int(Qt::Key_Enter);
    QTest::newRow("Escape in the name box") << false << int(Qt::Key_Escape);
    QTest::newRow("Escape in the grid box") << true << int(Qt::Key_Escape);
}

void tst_adddialog::enterEscapeAndNavigation()
{
    QFETCH(bool, inGridBox);
    QFETCH(int, key);
    test::ScriptedMessages boxes;
    Dialog dialog(kSite);
    dialog.show();
    QLineEdit* name = text1Of(&dialog);
    QTest::keyClicks(name, QStringLiteral("abc"));
    QTest::keyClick(name, Qt::Key_Left);
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClicks(name, QStringLiteral("x"));
    QCOMPARE(name->text(), QStringLiteral("xab"));
    QTest::keyClicks(text2Of(&dialog), QStringLiteral("sk12"));

    // Enter takes OK and Escape Cancel from either box, with no beep.
    QTest::keyClick(inGridBox ? text2Of(&dialog) : name, Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(boxes.beeps(), 0);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dialog.result().closed, key == Qt::Key_Escape ? Closed::byCancel : Closed::byOk);
    QCOMPARE(dialog.result().Field1, key == Qt::Key_Escape ? QString() : QStringLiteral("xab"));
    QCOMPARE(dialog.result().Field2, key == Qt::Key_Escape ? QString() : QStringLiteral("SK12"));
}

void tst_adddialog::buttonsByKeyboard()
{
    test::ScriptedMessages boxes;
    Dialog dialog(kSite);
    dialog.show();
    // Enter with a box empty is OK's refusal; the space bar on the focused button works it too.
    QTest::keyClick(text1Of(&dialog), Qt::Key_Return);
    QTest::keyClick(okButtonOf(&dialog), Qt::Key_Space);
    QCOMPARE(boxes.texts(), QStringList(2, QStringLiteral("Both Fields Must be Filled In")));
    QVERIFY(dialog.isVisible());
    QTest::keyClick(cancelButtonOf(&dialog), Qt::Key_Space);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result().closed, Closed::byCancel);
}

void tst_adddialog::okButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("field1");
    QTest::addColumn<QString>("field2");
    QTest::addColumn<QString>("text2After");
    // The boxes are filled as by pasting, past the key rules.
    const QStringList none;
    const QStringList bothFields{"Both Fields Must be Filled In"};
    const QStringList invalidText{"Invalid Text"};
    QTest::newRow("both empty") << kSite << ""
                                << "" << bothFields << ""
                                << ""
                                << "";
    QTest::newRow("second empty") << kSpecies << "Wren"
                                  << "" << bothFields << ""
                                  << ""
                                  << "";
    QTest::newRow("invalid name") << kSite << "Mill."
                                  << "SK12" << invalidText << ""
                                  << ""
                                  << "SK12";
    QTest::newRow("wrong prefix") << kSite << "Mill"
                                  << "NK1234"
                                  << QStringList{"Only the Grid Prefix Letter 'SK', 'SP' and 'TF' are "
                                                 "permitted.\r\nThe Grid Reference is Invalid",
                                                 "Invalid Grid Reference"}
                                  << "Mill"
                                  << ""
                                  << "";
    QTest::newRow("malformed grid ref") << kSite << "Mill"
                                        << "SK12A" << QStringList{"Invalid Grid Reference"} << "Mill"
                                        << ""
                                        << "";
    QTest::newRow("invalid latin") << kSpecies << "wren"
                                   << "Troglodytes." << invalidText << "Wren"
                                   << ""
                                   << "";
    QTest::newRow("site as typed") << kSite << "old mill"
                                   << "SK1234" << none << "old mill"
                                   << "SK1234"
                                   << "SK1234";
    QTest::newRow("species in proper case") << kSpecies << "GREAT grey-SHRIKE"
                                            << "Lanius EXCUBITOR" << none << "Great Grey-shrike"
                                            << "Lanius EXCUBITOR"
                                            << "Lanius EXCUBITOR";
}

void tst_adddialog::okButton()
{
    QFETCH(QString, caption);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QStringList, messages);
    QFETCH(QString, field1);
    QFETCH(QString, field2);
    QFETCH(QString, text2After);
    test::ScriptedMessages boxes;
    Dialog dialog(caption);
    dialog.show();
    QLineEdit* box1 = text1Of(&dialog);
    QLineEdit* box2 = text2Of(&dialog);
    box1->setText(text1);
    box2->setText(text2);
    QTest::mouseClick(okButtonOf(&dialog), Qt::LeftButton);

    QCOMPARE(boxes.texts(), messages);
    for (const Message& message : boxes.shown()) {
        QCOMPARE(message.title, QStringLiteral("Data Entry Error"));
        QVERIFY(message.buttons == Buttons::Ok && message.icon == Icon::None);
    }
    const bool accepted = messages.isEmpty();
    QCOMPARE(dialog.isVisible(), !accepted);
    // A refusal leaves the window open and its ending still unknown.
    QCOMPARE(dialog.result().closed, accepted ? Closed::byOk : Closed::otherwise);
    QCOMPARE(dialog.result().Field1, field1);
    QCOMPARE(dialog.result().Field2, field2);
    QCOMPARE(box1->text(), text1);
    QCOMPARE(box2->text(), text2After);

    // Opened again, it starts empty: nothing of the last use is given back.
    dialog.close();
    dialog.show();
    QCOMPARE(dialog.result().closed, Closed::otherwise);
    QVERIFY(dialog.result().Field1.isEmpty() && dialog.result().Field2.isEmpty());
    QVERIFY(box1->text().isEmpty() && box2->text().isEmpty());
}

void tst_adddialog::addEntry_data()
{
    QTest::addColumn<bool>("site");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("stored"); // empty: refused as a duplicate
    QTest::addColumn<QString>("message");
    QTest::newRow("site inside an existing name") << true << "Mill"
                                                  << "sk5678"
                                                  << ""
                                                  << "You Entered the Site Mill at Grid Ref. SK5678\r\n"
                                                     "A Site has Been Found Partially Matching this Site \r\n"
                                                     "Of Name Old Mill Lane Grid Ref. SK1234\r\n"
                                                     "Please Re-check the Site Name and Grid Reference\r\n"
                                                     "This Data Will Not be Added";
    QTest::newRow("site longer than an existing name") << true << "Old Mill Lane North"
                                                       << "sk5678"
                                                       << "Old Mill Lane North"
                                                       << "";
    QTest::newRow("site at an existing grid ref") << true << "Hidden Valley"
                                                  << "sk1234"
                                                  << "Hidden Valley"
                                                  << "";
    QTest::newRow("species in proper case") << false << "song thrush"
                                            << "Turdus philomelos"
                                            << "Song Thrush"
                                            << "";
    // The rarity mark stays in capitals, so the species is still red once its records are reloaded.
    QTest::newRow("rare species keeps its mark") << false << "rare bird (r)"
                                                 << "Avis rara"
                                                 << "Rare Bird (R)"
                                                 << "";
    QTest::newRow("species inside an existing name") << false << "thrush"
                                                     << "Turdus"
                                                     << ""
                                                     << "You Entered the Species Thrush of Taxonomic Name Turdus\r\n"
                                                        "A Species has Been Found Matching This \r\n"
                                                        "Of Name Mistle Thrush Taxonomic Name. Turdus viscivorus\r\n"
                                                        "Please Re-check the Species Name and Taxonomic Name\r\n"
                                                        "This Data Will Not be Added";
}

void tst_adddialog::properCaseKeepsTheRarityMark_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("words") << "song thrush"
                           << "Song Thrush";
    QTest::newRow("shouted") << "SONG THRUSH"
                             << "Song Thrush";
    QTest::newRow("rare mark typed small") << "rare bird (r)"
                                           << "Rare Bird (R)";
    QTest::newRow("rare mark typed capital") << "rare bird (R)"
                                             << "Rare Bird (R)";
    QTest::newRow("other brackets") << "wren (n)"
                                    << "Wren (n)";
}

void tst_adddialog::properCaseKeepsTheRarityMark()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(properCase(typed), stored);
}

void tst_adddialog::addEntry()
{
    QFETCH(bool, site);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    RefDb& db = m_fixture->db;
    const QString table = site ? QStringLiteral("Sites") : QStringLiteral("Species");
    const QString view = site ? QStringLiteral("Sitesinorder") : QStringLiteral("Speciesinorder");
    const QString nameColumn = site ? QStringLiteral("Location") : QStringLiteral("Species");
    const QString keyColumn = site ? QStringLiteral("GridRef") : QStringLiteral("Taxon");
    QComboBox combo;
    combo.setEditable(true);
    FillCombo(db, view, nameColumn, &combo);
    const QStringList before = itemsOf(combo);
    QSignalSpy inserted(combo.model(), &QAbstractItemModel::rowsInserted);
    test::ScriptedMessages boxes;

    runAdd(site, combo, first, second);

    const QStringList names = readColumn(db, table, nameColumn);
    if (stored.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.last().title, QStringLiteral("Duplicate Site"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(itemsOf(combo), before);
        QCOMPARE(inserted.count(), 0);
        return;
    }
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(names.constLast(), stored);
    QString key;
    bool verified = true;
    LookupValue(db, table, nameColumn, keyColumn, "Verified", stored, key, verified);
    QCOMPARE(key, site ? second.toUpper() : second);
    QVERIFY(!verified);
    // Refilled once: every entry once, in the list's order, the new one among them.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(itemsOf(combo), readColumn(db, view, nameColumn));
    QCOMPARE(combo.count(), before.size() + 1);
}

void tst_adddialog::cancelAndClose()
{
    test::ScriptedMessages boxes;
    QComboBox combo;
    const auto closeFromTitleBar = [] {
        test::whenModal(QStringLiteral("Dialog"), [](QWidget* dialog) { dialog->close(); });
    };
    closeFromTitleBar();
    addSite(&m_fixture->db, combo);
    QCOMPARE(boxes.texts(), QStringList{"Insufficient Data: Either Site Name or Grid Reference Absent"});
    QCOMPARE(boxes.last().title, QStringLiteral("Data Entry Error"));

    boxes.clear();
    test::whenModal(QStringLiteral("Dialog"), [](QWidget* dialog) {
        QTest::keyClicks(text1Of(dialog), QStringLiteral("New Pit"));
        QTest::keyClicks(text2Of(dialog), QStringLiteral("sk1"));
        QTest::mouseClick(cancelButtonOf(dialog), Qt::LeftButton);
    });
    addSite(&m_fixture->db, combo);
    QVERIFY(m_dlgCancelled);
    // The close box keeps the mark, for either command: still silent.
    closeFromTitleBar();
    addSite(&m_fixture->db, combo);
    closeFromTitleBar();
    addSpecies(&m_fixture->db, combo);
    QVERIFY(m_dlgCancelled);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(readColumn(m_fixture->db, "Sites", "Location").size(), 2);

    // An addition ended with OK clears the mark, so the next close is reported again.
    runAdd(false, combo, QStringLiteral("Dunnock"), QStringLiteral("Prunella modularis"));
    QVERIFY(!m_dlgCancelled);
    closeFromTitleBar();
    addSpecies(&m_fixture->db, combo);
    QCOMPARE(boxes.texts(), QStringList{"Insufficient Data: Either Species Name or Taxonomic Name Absent"});
}

void tst_adddialog::addWithoutDatabase_data()
{
    QTest::addColumn<bool>("site");
    QTest::addColumn<bool>("opened"); // opened at start, closed since
    QTest::newRow("site, never opened") << true << false;
    QTest::newRow("species, never opened") << false << false;
    QTest::newRow("site, closed since") << true << true;
}

void tst_adddialog::addWithoutDatabase()
{
    QFETCH(bool, site);
    QFETCH(bool, opened);
    test::ScriptedMessages boxes;
    m_fixture->db.close();
    RefDb* db = opened ? &m_fixture->db : nullptr;
    QComboBox combo;
    combo.addItem(QStringLiteral("kept"));
    // Told at once, before any typing; the dialog never opens.
    if (site)
        addSite(db, combo);
    else
        addSpecies(db, combo);
    QVERIFY(!QApplication::activeModalWidget());
    const QString what = site ? QStringLiteral("Sites") : QStringLiteral("Species");
    QCOMPARE(boxes.texts(),
             QStringList{"The Species and Sites Database could not be Opened\r\nNew " + what + " cannot be Added"});
    QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
    QCOMPARE(itemsOf(combo), QStringList{"kept"});
}

QTEST_MAIN(tst_adddialog)
#include "tst_adddialog.moc"
