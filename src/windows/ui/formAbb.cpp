#include "windows/ui/formAbb.h"

#include "refdb/Abbreviations.h"
#include "support/ui/Accessibility.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mera {

namespace {
// Read-only by every means (typing, pasting, cutting, dropping), yet the text can be selected and copied.
QPlainTextEdit* readOnlyText(const char* name, QWidget* parent)
{
    auto* text = named(new QPlainTextEdit(parent), name);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAcceptDrops(false);
    return text;
}

const QStringList& explanation()
{
    static const QStringList lines = {
        QStringLiteral("Below is a List of Abbreviations"),
        QStringLiteral("used for some Common Sites in MERA Recorder."),
        QStringLiteral("They are Included to Help You Find"),
        QStringLiteral("those Sites in the Site List."),
        QStringLiteral("Example: to Find a Part of a Large Site,"),
        QStringLiteral("Type the Large Site's Abbreviation, a Space,"),
        QStringLiteral("then the Name of the Sub-Site."),
    };
    return lines;
}

QPointer<formAbb>& openWindow()
{
    static QPointer<formAbb> window;
    return window;
}
} // namespace

formAbb::formAbb(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("formAbb"));
    setWindowTitle(QStringLiteral("List of Abbreviations"));
    // Closing the main window ends the program even while this list is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    Text2 = readOnlyText("Text2", this);
    Text2->setPlainText(explanation().join(u'\n'));
    Text2->setFixedHeight(Text2->fontMetrics().lineSpacing() * (explanation().size() + 1) + 2 * Text2->frameWidth() +
                          8);
    layout->addWidget(Text2);

    Text1 = readOnlyText("Text1", this);
    layout->addWidget(Text1, 1);

    auto* row = new QHBoxLayout;
    Check1 = named(new QCheckBox(QStringLiteral("Click here to Keep Form on Top"), this), "Check1");
    Command1 = named(new QPushButton(QStringLiteral("Exit"), this), "Command1");
    row->addWidget(Check1);
    row->addStretch(1);
    row->addWidget(Command1);
    layout->addLayout(row);

    Text2->setAccessibleName(explanation().constFirst());
    Text1->setAccessibleName(windowTitle());
    announceAsWindow();

    connect(Check1, &QCheckBox::clicked, this, &formAbb::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, &formAbb::Command1_Click);
    Form_Load();
}

void formAbb::Form_Load()
{
    QList<Abbreviation> list;
    QString error;
    if (readAbbreviations(abbreviationsFilePath(), list, &error))
        Text1->setPlainText(abbreviationLines(list).join(u'\n'));
    else
        MsgBox(error);
    Check1->setChecked(true);
    setAlwaysOnTop(true);
    int widest = 0;
    for (const QString& line : Text1->toPlainText().split(u'\n'))
        widest = std::max(widest, Text1->fontMetrics().horizontalAdvance(line));
    for (const QString& line : explanation())
        widest = std::max(widest, Text2->fontMetrics().horizontalAdvance(line));
    // Tall enough for every line of the list, with one spare.
    const QStringList lines = Text1->toPlainText().split(u'\n');
    const int listHeight = Text1->fontMetrics().lineSpacing() * int(lines.size() + 1) + 2 * Text1->frameWidth() + 8;
    const QMargins margins = layout()->contentsMargins();
    resize(widest + 80, margins.top() + Text2->height() + listHeight + Command1->sizeHint().height() +
                            2 * layout()->spacing() + margins.bottom());
}

formAbb* formAbb::showAbbreviations(QWidget* parent)
{
    QPointer<formAbb>& window = openWindow();
    if (!window) {
        window = new formAbb(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void formAbb::setAlwaysOnTop(bool bState)
{
    m_bAlwaysOnTop = bState;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == bState)
        return;
    // A changed window flag takes effect when the window is shown again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, bState);
    if (shown)
        show();
}

void formAbb::Check1_Click()
{
    switch (Check1->checkState()) {
    case Qt::Checked:
        setAlwaysOnTop(true);
        break;
    case Qt::Unchecked:
        setAlwaysOnTop(false);
        break;
    case Qt::PartiallyChecked:
        break;
    }
}

void formAbb::Command1_Click()
{
    close();
}

} // namespace mera
