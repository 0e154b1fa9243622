#include "support/ui/ScriptedMessages.h"

namespace mera::test {

ScriptedMessages::ScriptedMessages()
{
    m_previous = setMessageHandler([this](const Message& message) {
        m_shown.append(message);
        return m_answers.isEmpty() ? firstButton(message.buttons) : m_answers.takeFirst();
    });
    m_previousBeep = setBeepHandler([this] { ++m_beeps; });
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageHandler(m_previous);
    setBeepHandler(m_previousBeep);
}

ScriptedMessages& ScriptedMessages::answer(Answer next)
{
    m_answers.append(next);
    return *this;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Message& m : m_shown)
        out << m.text;
    return out;
}

void ScriptedMessages::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_beeps = 0;
}

} // namespace mera::test
