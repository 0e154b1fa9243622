#include "support/ui/KeyPress.h"

#include "support/ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace mera {

namespace {
constexpr int kEnter = 13;
constexpr int kEscape = 27;
} // namespace

int keyAsciiOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Escape:
        return kEscape;
    default:
        break;
    }
    // Ctrl and Meta make shortcuts; Ctrl with Alt is AltGr on some systems, which types characters.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return 0;
    const QString text = event.text();
    if (text.size() != 1)
        return 0;
    const char16_t c = text[0].unicode();
    return c < 32 || c == 127 ? 0 : int(c);
}

KeyRuleFilter::KeyRuleFilter(QLineEdit* box, KeyRule rule, RefusedKey refused, bool typedKeys)
    : QObject(box)
    , m_box(box)
    , m_rule(std::move(rule))
    , m_refused(refused)
    , m_typedKeys(typedKeys)
{}

KeyRuleFilter* KeyRuleFilter::install(QLineEdit* box, KeyRule rule, RefusedKey refused)
{
    auto* filter = new KeyRuleFilter(box, std::move(rule), refused, true);
    box->installEventFilter(filter);
    return filter;
}

KeyRuleFilter* KeyRuleFilter::installForPastes(QLineEdit* box, KeyRule rule, RefusedKey refused, QWidget* keyTarget)
{
    auto* filter = new KeyRuleFilter(box, std::move(rule), refused, false);
    box->installEventFilter(filter);
    if (keyTarget)
        keyTarget->installEventFilter(filter);
    return filter;
}

QString KeyRuleFilter::filtered(const QString& text, bool* refused) const
{
    // The text replaces the selection; the rule sees the length the box has at each character.
    QString typed;
    qsizetype length = m_box->text().size() - m_box->selectedText().size();
    *refused = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The line break or tab that comes with a copied cell is no key press.
        if (c < 32 || c == 127)
            continue;
        const int code = m_rule(int(c), length);
        if (code < 32) {
            *refused = true;
            continue;
        }
        typed += QChar(char16_t(code));
        ++length;
    }
    return typed;
}

void KeyRuleFilter::insertAsTyped(const QString& text)
{
    if (m_box->isReadOnly())
        return;
    bool refused = false;
    const QString typed = filtered(text, &refused);
    if (refused && m_refused == RefusedKey::beep)
        beep();
    if (!typed.isEmpty())
        m_box->insert(typed);
}

bool KeyRuleFilter::typedKey(QKeyEvent* event)
{
    const int keyAscii = keyAsciiOf(*event);
    if (keyAscii == 0)
        return false;
    const int result = m_rule(keyAscii, m_box->text().size());
    if (result == keyAscii)
        return false;
    if (result == 0 && (keyAscii == kEnter || keyAscii == kEscape))
        return false; // on to the window
    if (result == 0 && m_refused == RefusedKey::beep)
        beep();
    if (result != 0)
        m_box->insert(QString(QChar(char16_t(result))));
    return true;
}

bool KeyRuleFilter::contextMenu(QEvent* event)
{
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QMenu* menu = m_box->createStandardContextMenu();
    // The menu's Paste goes through the rule like the keyboard's.
    for (QAction* action : menu->actions()) {
        // Qt wires it one way or the other, depending on its version.
        if (QObject::disconnect(action, SIGNAL(triggered()), m_box, SLOT(paste())) ||
            QObject::disconnect(action, &QAction::triggered, m_box, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this,
                    [this] { insertAsTyped(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Q_EMIT contextMenuReady(menu);
    menu->popup(menuEvent->globalPos());
    return true;
}

bool KeyRuleFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            insertAsTyped(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
        return m_typedKeys && watched == m_box && typedKey(key);
    }
    case QEvent::ContextMenu:
        return watched == m_box && contextMenu(event);
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system keeps one.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (watched != m_box || mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        m_box->deselect();
        m_box->setCursorPosition(m_box->cursorPositionAt(mouse->position().toPoint()));
        insertAsTyped(clipboard->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (watched != m_box || !drop->mimeData()->hasText())
            return false;
        m_box->deselect();
        m_box->setCursorPosition(m_box->cursorPositionAt(drop->position().toPoint()));
        insertAsTyped(drop->mimeData()->text());
        // A copy, so that a box dragged from keeps its text.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (input->commitString().isEmpty())
            return false;
        bool refused = false;
        if (filtered(input->commitString(), &refused) == input->commitString() && !refused)
            return false;
        insertAsTyped(input->commitString());
        return true;
    }
    default:
        return false;
    }
}

} // namespace mera
