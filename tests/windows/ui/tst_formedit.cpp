#include "support/ui/ModalDriver.h"
#include "windows/ui/formEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace mera;

namespace {
// Runs the editor modally on text; act works on the open window.
QString runEditor(formEdit& editor, const QString& text, std::function<void(formEdit&)> act)
{
    editor.origText = text;
    test::whenModal("formEdit", [&](QWidget*) { act(editor); });
    editor.exec();
    return editor.strEdit;
}

void type(formEdit& editor, const QString& text)
{
    QTest::keyClicks(test::child<QPlainTextEdit>(&editor, "Text1"), text);
}
} // namespace

class tst_formedit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void controlsAndTexts();
    void okAndCancel_data();
    void okAndCancel();
    void flagsCarryFromUseToUse();
    void typingStopsAt255();
    void enterAcceptsAndTabNeverEnters();
    void pastesKeepTheirLengthButNoLineBreaks();
};

void tst_formedit::controlsAndTexts()
{
    formEdit editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Comments"));
    QCOMPARE(test::child<QLabel>(&editor, "Label2")->text(),
             QStringLiteral("Number of Characters Entered (Maximum-255)"));
    QCOMPARE(test::child<QLabel>(&editor, "Label1")->text(),
             QStringLiteral("When editing the Text, \"Enter\" is the same as pressing the "
                            "\"Ok\" button. Paragraphs are NOT allowed"));
    QCOMPARE(test::child<QPushButton>(&editor, "cmdOk")->text(), QStringLiteral("Ok"));
    QCOMPARE(test::child<QPushButton>(&editor, "cmdOk")->toolTip(),
             QStringLiteral("Accept the text you have entered into the Comments box on the "
                            "Main form and close the dialog"));
    QCOMPARE(test::child<QPushButton>(&editor, "cmdCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(test::child<QPushButton>(&editor, "cmdCancel")->toolTip(),
             QStringLiteral("Close the dialog and discard any entries or edits"));
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    editor.origText = "seen";
    editor.show();
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), QStringLiteral("seen"));
    QCOMPARE(test::child<QLabel>(&editor, "lblNum")->text(), QStringLiteral("4"));
    type(editor, "ab");
    QCOMPARE(test::child<QLabel>(&editor, "lblNum")->text(), QStringLiteral("6"));
}

void tst_formedit::okAndCancel_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("close"); // ok, cancel, titlebar, escape
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("editOk");
    QTest::addColumn<bool>("edited");
    QTest::newRow("ok with an edit") << "seen"
                                     << " twice"
                                     << "ok"
                                     << "seen twice" << true << true;
    QTest::newRow("ok on an emptied text") << "x"
                                           << "\b"
                                           << "ok"
                                           << "." << true << true;
    QTest::newRow("ok on an empty text untouched") << ""
                                                   << ""
                                                   << "ok"
                                                   << "." << true << false;
    QTest::newRow("cancel after edits") << "seen"
                                        << " twice"
                                        << "cancel"
                                        << "seen" << false << false;
    QTest::newRow("title bar close") << "seen"
                                     << " twice"
                                     << "titlebar"
                                     << "seen" << false << false;
    QTest::newRow("escape") << "seen"
                            << " twice"
                            << "escape"
                            << "seen" << false << false;
}

void tst_formedit::okAndCancel()
{
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(QString, result);
    QFETCH(bool, editOk);
    QFETCH(bool, edited);
    formEdit editor;
    const QString got = runEditor(editor, given, [&](formEdit& e) {
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(test::child<QPlainTextEdit>(&e, "Text1"), Qt::Key_Backspace);
            else
                QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), QString(c));
        }
        if (close == "ok")
            test::child<QPushButton>(&e, "cmdOk")->click();
        else if (close == "cancel")
            test::child<QPushButton>(&e, "cmdCancel")->click();
        else if (close == "titlebar")
            e.close();
        else
            QTest::keyClick(test::child<QPlainTextEdit>(&e, "Text1"), Qt::Key_Escape);
    });
    QCOMPARE(got, result);
    QCOMPARE(editor.bflgEditOk, editOk);
    QCOMPARE(editor.bflgEdited, edited);
    QVERIFY(!editor.isVisible());
}

void tst_formedit::flagsCarryFromUseToUse()
{
    formEdit editor;
    runEditor(editor, "a", [](formEdit& e) {
        type(e, "b");
        test::child<QPushButton>(&e, "cmdOk")->click();
    });
    QVERIFY(editor.bflgEdited);
    // Accepted untouched: the flag is as the last use left it, and the text is the new one handed in.
    QCOMPARE(runEditor(editor, "other", [](formEdit& e) { test::child<QPushButton>(&e, "cmdOk")->click(); }),
             QStringLiteral("other"));
    QVERIFY(editor.bflgEdited);
    QVERIFY(editor.bflgEditOk);
    runEditor(editor, "x", [](formEdit& e) { test::child<QPushButton>(&e, "cmdCancel")->click(); });
    QVERIFY(!editor.bflgEdited);
    QVERIFY(!editor.bflgEditOk);
    // The text handed in last time stays until the caller sets it again.
    editor.show();
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), QStringLiteral("x"));
}

void tst_formedit::typingStopsAt255()
{
    formEdit editor;
    editor.origText = QString(250, 'a');
    editor.show();
    type(editor, "bcdefgh");
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), QString(250, 'a') + "bcdef");
    QCOMPARE(test::child<QLabel>(&editor, "lblNum")->text(), QStringLiteral("255"));
    QTest::keyClick(test::child<QPlainTextEdit>(&editor, "Text1"), Qt::Key_Backspace);
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText().size(), 254);
    type(editor, "xy");
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), QString(250, 'a') + "bcdex");
    QTest::keyClick(test::child<QPlainTextEdit>(&editor, "Text1"), Qt::Key_Return);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.strEdit, QString(250, 'a') + "bcdex");
}

void tst_formedit::enterAcceptsAndTabNeverEnters()
{
    formEdit editor;
    editor.origText = "one";
    editor.show();
    QTest::keyClick(test::child<QPlainTextEdit>(&editor, "Text1"), Qt::Key_Tab);
    QTest::keyClick(test::child<QPlainTextEdit>(&editor, "Text1"), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.strEdit, QStringLiteral("one"));
    QVERIFY(editor.bflgEditOk);
    editor.show();
    QTest::keyClick(test::child<QPlainTextEdit>(&editor, "Text1"), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.strEdit, QStringLiteral("one"));
}

void tst_formedit::pastesKeepTheirLengthButNoLineBreaks()
{
    formEdit editor;
    editor.origText = "";
    editor.show();
    QApplication::clipboard()->setText(QString(300, 'p') + "\r\nnext\tcol");
    test::child<QPlainTextEdit>(&editor, "Text1")->paste();
    const QString pasted = QString(300, 'p') + "  next col";
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), pasted);
    QCOMPARE(test::child<QLabel>(&editor, "lblNum")->text(), QString::number(pasted.size()));
    // Beyond the limit the count is not exactly 255, so typing goes on.
    type(editor, "z");
    QCOMPARE(test::child<QPlainTextEdit>(&editor, "Text1")->toPlainText(), pasted + "z");
    test::child<QPushButton>(&editor, "cmdOk")->click();
    QCOMPARE(editor.strEdit, pasted + "z");
}

QTEST_MAIN(tst_formedit)
#include "tst_formedit.moc"
