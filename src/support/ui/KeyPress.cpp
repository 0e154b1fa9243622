#include "support/ui/KeyPress.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace mera {

int keyAsciiOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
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

KeyRuleFilter::KeyRuleFilter(QLineEdit* box, KeyRule rule)
    : QObject(box)
    , m_box(box)
    , m_rule(std::move(rule))
{}

KeyRuleFilter* KeyRuleFilter::install(QLineEdit* box, KeyRule rule)
{
    auto* filter = new KeyRuleFilter(box, std::move(rule));
    box->installEventFilter(filter);
    return filter;
}

bool KeyRuleFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    const int keyAscii = keyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (keyAscii == 0)
        return false;
    const int result = m_rule(keyAscii);
    if (result == keyAscii)
        return false;
    if (result != 0)
        m_box->insert(QString(QChar(result)));
    return true;
}

} // namespace mera
