#include "windows/ui/formEdit.h"

#include "support/ui/KeyPress.h"
#include "support/ui/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mera {

namespace {
// A pasted text keeps its length but loses its line breaks and tabs: a comment is one line of one field.
class CommentTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText())
            return;
        QString text = source->text();
        for (QChar& c : text) {
            if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u' ';
        }
        insertPlainText(text);
    }
};
} // namespace

formEdit::formEdit(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formEdit"));
    setWindowTitle(QStringLiteral("Edit Comments"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Text1 = named(new CommentTextEdit(this), "Text1");
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    Text1->installEventFilter(this);
    Label2 = named(new QLabel(QStringLiteral("Number of Characters Entered (Maximum-255)"), this), "Label2");
    lblNum = named(new QLabel(QStringLiteral("0"), this), "lblNum");
    Label1 =
        named(new QLabel(QStringLiteral("When editing the Text, \"Enter\" is the same as pressing the \"Ok\" button. "
                                        "Paragraphs are NOT allowed"),
                         this),
              "Label1");
    Label1->setWordWrap(true);
    cmdOk = named(new QPushButton(QStringLiteral("Ok"), this), "cmdOk");
    cmdOk->setToolTip(
        QStringLiteral("Accept the text you have entered into the Comments box on the Main form and close the dialog"));
    cmdOk->setAutoDefault(false);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Close the dialog and discard any entries or edits"));
    cmdCancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(Label2);
    countRow->addWidget(lblNum);
    countRow->addStretch(1);
    layout->addLayout(countRow);
    layout->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(480, 240);

    connect(Text1, &QPlainTextEdit::textChanged, this, &formEdit::Text1_Change);
    connect(cmdOk, &QPushButton::clicked, this, &formEdit::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formEdit::cmdCancel_Click);
}

void formEdit::setVisible(bool visible)
{
    // Each showing is a fresh load of the window.
    if (visible && !isVisible())
        Form_Load();
    QDialog::setVisible(visible);
}

void formEdit::Form_Load()
{
    m_closing = false;
    Text1->setPlainText(origText);
    Text1->moveCursor(QTextCursor::End);
    Text1->setFocus();
    Text1_Change();
}

void formEdit::Text1_Change()
{
    const qsizetype length = Text1->toPlainText().size();
    AtMaxLength = length == kMaxLength;
    lblNum->setText(QString::number(length));
}

bool formEdit::Text1_KeyPress(int keyAscii)
{
    if (keyAscii == 13 || keyAscii == 10) {
        cmdOk_Click();
        return false;
    }
    if (AtMaxLength)
        return keyAscii == 8;
    if (keyAscii == 9)
        return false;
    bflgEdited = true;
    return true;
}

bool formEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return false; // the dialog's Cancel
        int keyAscii = keyAsciiOf(*key);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            keyAscii = 9;
        if (keyAscii == 0)
            return false; // arrows, Delete, shortcuts: not typing
        return !Text1_KeyPress(keyAscii);
    }
    return QDialog::eventFilter(watched, event);
}

void formEdit::cmdOk_Click()
{
    bflgEditOk = true;
    if (Text1->toPlainText().isEmpty())
        Text1->setPlainText(QStringLiteral("."));
    strEdit = Text1->toPlainText();
    m_closing = true;
    QDialog::accept();
}

void formEdit::cmdCancel_Click()
{
    bflgEdited = false;
    bflgEditOk = false;
    strEdit = origText;
    m_closing = true;
    QDialog::reject();
}

void formEdit::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}

} // namespace mera
