#include "refdb/RefDbFixture.h"

#include "refdb/RefDb.h"
#include "refdb/ui/FillCombo.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace mera;

class tst_fillcombo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillCombo();
};

void tst_fillcombo::fillCombo()
{
    test::RefDbFixture fixture;
    QVERIFY(fixture.make({{"Wren", "Troglodytes troglodytes", true},
                          {"blackbird", "Turdus merula", true},
                          {"Song Thrush", "Turdus philomelos", false},
                          {"Blackcap", "Sylvia atricapilla", true}},
                         {{"Old Mill Lane", "SK1234", true}}));
    RefDb& db = fixture.db;
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("already there"));
    combo.setEditText(QStringLiteral("typed"));
    QSignalSpy inserted(combo.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&combo, &QComboBox::currentTextChanged);

    FillCombo(db, QStringLiteral("Speciesinorder"), QStringLiteral("Species"), &combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    // Appended after what was there, in the view's order (case aside), in one insertion, text untouched.
    QCOMPARE(items, (QStringList{"already there", "blackbird", "Blackcap", "Song Thrush", "Wren"}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));

    // A table lists in its own order; a list that was empty gets no entry chosen.
    QComboBox fresh;
    FillCombo(db, QStringLiteral("Species"), QStringLiteral("Species"), &fresh);
    QCOMPARE(fresh.itemText(0), QStringLiteral("Wren"));
    QCOMPARE(fresh.currentIndex(), -1);

    QVERIFY(db.read(QStringLiteral("DELETE FROM Sites"), {}, {}));
    QComboBox empty;
    FillCombo(db, QStringLiteral("Sitesinorder"), QStringLiteral("Location"), &empty);
    QCOMPARE(empty.count(), 0);
    QVERIFY(db.errorText().isEmpty());

    // A database that is not open leaves the list as it was.
    RefDb closed;
    QComboBox none;
    FillCombo(closed, QStringLiteral("Speciesinorder"), QStringLiteral("Species"), &none);
    QCOMPARE(none.count(), 0);
}

QTEST_MAIN(tst_fillcombo)
#include "tst_fillcombo.moc"
