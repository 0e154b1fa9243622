#pragma once

#include "support/ui/MessageBox.h"

#include <QList>

namespace mera::test {

// Answers the program's message boxes for a test and keeps every box shown.
// Answers are taken from the queue in order; an empty queue answers with the box's first button.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ScriptedMessages& answer(Answer next);
    const QList<Message>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    const Message& last() const { return m_shown.constLast(); }
    QStringList texts() const;
    int beeps() const { return m_beeps; }
    void clear();

private:
    QList<Answer> m_answers;
    QList<Message> m_shown;
    int m_beeps = 0;
    MessageHandler m_previous;
    std::function<void()> m_previousBeep;
};

} // namespace mera::test
