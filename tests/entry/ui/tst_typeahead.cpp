#include "entry/AutoComplete.h"
#include "entry/KeyFilter.h"
#include "entry/ui/ComboTypeAhead.h"
#include "entry/ui/KeyRules.h"
#include "support/ui/KeyPress.h"
#include "support/ui/ScriptedMessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace mera;

namespace {
// List order differs from sorted order on purpose: "Blackcap" comes before "blackbird".
const QStringList kBirds = {"Barn Owl", "Blackcap", "blackbird", "Blue Tit", "Bittern (R)", "Chaffinch", "Coot"};
} // namespace

// A picker with the type-ahead, beside another box to take the focus away.
struct PickerWindow {
    QWidget top;
    QComboBox* combo = new QComboBox(&top);
    QLineEdit* other = new QLineEdit(&top);

    PickerWindow()
    {
        combo->setObjectName(QStringLiteral("cboSpecies"));
        combo->setEditable(true);
        combo->addItems(kBirds);
        combo->setCurrentIndex(-1);
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(combo);
        layout->addWidget(other);
        ComboTypeAhead::install(combo);
        top.show();
    }
};

class tst_typeahead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void autoComplete_data();
    void autoComplete();
    void pickerKeys();
    void pickerFocusAndList();
    void otherBoxes();
};

void tst_typeahead::autoComplete_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("newCaret"); // selection runs from the caret to the end
    QTest::addColumn<int>("selLength");

    const QStringList birds = kBirds;
    QTest::newRow("b") << birds << "" << 0 << int('b') << true << true << "Barn Owl" << 0 << 1 << 7;
    QTest::newRow("bl") << birds << "Barn Owl" << 1 << int('l') << true << true << "Blackcap" << 1 << 2 << 6;
    QTest::newRow("backspace after bl") << birds << "Blackcap" << 2 << 8 << true << true << "Barn Owl" << 0 << 1 << 7;
    QTest::newRow("first in list order") << birds << "Blac" << 4 << int('k') << true << true << "Blackcap" << 1 << 5
                                         << 3;
    QTest::newRow("any case, list's spelling")
        << birds << "BLACKB" << 6 << int('i') << true << true << "blackbird" << 2 << 7 << 2;
    QTest::newRow("whole entry typed") << birds << "Coo" << 3 << int('t') << true << true << "Coot" << 6 << 4 << 0;
    QTest::newRow("no match") << birds << "Blackcap" << 2 << int('x') << true << true << "Blx" << -1 << 3 << 0;
    QTest::newRow("backspace to no match") << birds << "Blxy" << 4 << 8 << true << true << "Blx" << -1 << 3 << 0;
    QTest::newRow("backspace after first char") << birds << "Blackcap" << 1 << 8 << false << true << "" << -1 << 0 << 0;
    QTest::newRow("backspace on one char") << birds << "B" << 1 << 8 << false << true << "" << -1 << 0 << 0;
    QTest::newRow("backspace on empty") << birds << "" << 0 << 8 << false << true << "" << -1 << 0 << 0;
    // Caret before the first character: left to the box, which deletes a selection if there is one.
    QTest::newRow("backspace at start") << birds << "Blackcap" << 0 << 8 << false << false << "" << -1 << 0 << 0;
    QTest::newRow("enter") << birds << "Blackcap" << 2 << 13 << false << false << "" << -1 << 0 << 0;
    QTest::newRow("escape") << birds << "Blackcap" << 2 << 27 << false << false << "" << -1 << 0 << 0;
    // A key the filter refused arrives as 0 and must not reach the box.
    QTest::newRow("refused key") << birds << "Blackcap" << 2 << 0 << true << false << "" << -1 << 0 << 0;
    QTest::newRow("caret past the end") << birds << "C" << 9 << int('h') << true << true << "Chaffinch" << 5 << 2 << 7;
    QTest::newRow("empty list, typed") << QStringList() << "Bl" << 2 << int('a') << true << false << "" << -1 << 0 << 0;
    QTest::newRow("empty list, backspace") << QStringList() << "Bla" << 3 << 8 << true << true << "Bl" << -1 << 2 << 0;
}

void tst_typeahead::autoComplete()
{
    QFETCH(QStringList, list);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(bool, consumed);
    QFETCH(bool, apply);
    QFETCH(QString, newText);
    QFETCH(int, index);
    QFETCH(int, newCaret);
    QFETCH(int, selLength);
    const TypeAheadResult r = AutoCompleteCombo(AutoCompleteList(list), text, caret, key);
    QCOMPARE(r.consumed, consumed);
    QCOMPARE(r.apply, apply);
    if (!apply)
        return;
    QCOMPARE(r.text, newText);
    QCOMPARE(r.index, index);
    QCOMPARE(r.caret, newCaret);
    QCOMPARE(r.selStart, newCaret);
    QCOMPARE(r.selLength, selLength);
}

void tst_typeahead::pickerKeys()
{
    PickerWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QComboBox* combo = w.combo;
    QLineEdit* edit = combo->lineEdit();
    combo->setFocus();
    test::ScriptedMessages boxes;
    QSignalSpy texts(combo, &QComboBox::currentTextChanged);
    const auto press = [&](Qt::Key key) {
        texts.clear();
        QTest::keyClick(combo, key);
    };
    const auto state = [&] {
        return QStringList{combo->currentText(), QString::number(combo->currentIndex()), edit->selectedText(),
                           QString::number(edit->cursorPosition())};
    };

    press(Qt::Key_B);
    QCOMPARE(state(), (QStringList{"Barn Owl", "0", "arn Owl", "1"}));
    QCOMPARE(texts.size(), 1);
    press(Qt::Key_L);
    QCOMPARE(state(), (QStringList{"Blackcap", "1", "ackcap", "2"}));
    QCOMPARE(texts.size(), 1);
    press(Qt::Key_Backspace);
    QCOMPARE(state(), (QStringList{"Barn Owl", "0", "arn Owl", "1"}));
    QCOMPARE(texts.size(), 1);

    // Leaving the list: the box shows the typed text straight away, never a blank in between.
    press(Qt::Key_L);
    press(Qt::Key_X);
    QCOMPARE(state(), (QStringList{"Blx", "-1", "", "3"}));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.constFirst().constFirst().toString(), QStringLiteral("Blx"));

    // A digit is refused with a beep; Enter does not add the typed text to the list.
    press(Qt::Key_7);
    QCOMPARE(boxes.beeps(), 1);
    QCOMPARE(state(), (QStringList{"Blx", "-1", "", "3"}));
    QVERIFY(texts.isEmpty());
    press(Qt::Key_Return);
    QCOMPARE(combo->count(), kBirds.size());
    QCOMPARE(boxes.beeps(), 1);
    press(Qt::Key_Escape); // the pickers' key filter has no place for Escape either
    QCOMPARE(boxes.beeps(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Blx"));

    // Backspace completes again from the shortened prefix; after the first character it empties the box.
    press(Qt::Key_Backspace);
    QCOMPARE(state(), (QStringList{"Blackcap", "1", "ackcap", "2"}));
    press(Qt::Key_Backspace);
    QCOMPARE(state(), (QStringList{"Barn Owl", "0", "arn Owl", "1"}));
    press(Qt::Key_Backspace);
    QCOMPARE(state(), (QStringList{"", "-1", "", "0"}));
    QCOMPARE(boxes.count(), 0);
}

void tst_typeahead::pickerFocusAndList()
{
    PickerWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QComboBox* combo = w.combo;
    QLineEdit* edit = combo->lineEdit();
    combo->setCurrentIndex(5);
    w.other->setFocus();
    combo->setFocus(Qt::OtherFocusReason);
    QCOMPARE(edit->selectedText(), QStringLiteral("Chaffinch"));
    QCOMPARE(edit->selectionStart(), 0);

    // Backspace over the whole text selected on entry clears the box and nothing fails.
    QTest::keyClick(combo, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), QString());

    // Typing over the selection starts afresh, and entries added later are found.
    combo->setCurrentIndex(5);
    w.other->setFocus();
    combo->setFocus(Qt::TabFocusReason);
    combo->addItem(QStringLiteral("Bullfinch"));
    QTest::keyClicks(combo, QStringLiteral("bu"));
    QCOMPARE(combo->currentText(), QStringLiteral("Bullfinch"));
    QCOMPARE(combo->currentIndex(), kBirds.size());

    combo->clear();
    combo->addItems({"Wren", "Woodpigeon"});
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier); // shortcuts keep their meaning
    QTest::keyClicks(combo, QStringLiteral("wo"));
    QCOMPARE(combo->currentText(), QStringLiteral("Woodpigeon"));
}

void tst_typeahead::otherBoxes()
{
    PickerWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    test::ScriptedMessages boxes;
    QLineEdit* latin = w.other;
    latin->setText(QStringLiteral("Turdus merula"));
    DiscardKeys::install(latin);
    latin->setFocus();
    latin->setCursorPosition(6);
    QTest::keyClicks(latin, QStringLiteral("ab 1"));
    QTest::keyClick(latin, Qt::Key_Backspace);
    QTest::keyClick(latin, Qt::Key_Delete);
    QTest::keyClick(latin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(latin, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(latin->text(), QStringLiteral("Turdus merula"));
    QTest::keyClick(latin, Qt::Key_End, Qt::ShiftModifier); // selecting still works
    QCOMPARE(latin->selectedText(), QStringLiteral(" merula"));

    QComboBox month;
    month.addItems({"January", "February", "March"});
    DiscardKeys::install(&month);
    QTest::keyClick(&month, Qt::Key_M);
    QCOMPARE(month.currentIndex(), 0);
    QTest::keyClick(&month, Qt::Key_Down);
    QCOMPARE(month.currentIndex(), 1);
    QCOMPARE(boxes.beeps(), 0);

    QLineEdit num;
    KeyRuleFilter::install(
        &num, [](int keyAscii, qsizetype) { return FilterKey(keyAscii, 1); }, RefusedKey::beep);
    QTest::keyClicks(&num, QStringLiteral("1a2 3"));
    QCOMPARE(num.text(), QStringLiteral("123"));
    QCOMPARE(boxes.beeps(), 2);
    QTest::keyClick(&num, Qt::Key_Backspace);
    QCOMPARE(num.text(), QStringLiteral("12"));
}

QTEST_MAIN(tst_typeahead)
#include "tst_typeahead.moc"
