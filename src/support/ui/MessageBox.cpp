#include "support/ui/MessageBox.h"

#include <utility>

namespace mera {

namespace {
MessageHandler& messageHandler()
{
    static MessageHandler handler;
    return handler;
}
std::function<void()>& beepSlot()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

Answer firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

Answer defaultAnswer(const Message& message)
{
    return message.defaultButton.value_or(firstButton(message.buttons));
}

Answer MsgBox(const QString& text, Buttons buttons, const QString& title, Icon icon)
{
    return MsgBox(Message{text, title, buttons, icon, {}, {}});
}

Answer MsgBox(const QString& text, Buttons buttons, const QString& title, Answer safe)
{
    return MsgBox(Message{text, title, buttons, Icon::None, {}, safe});
}

Answer MsgBox(Message message)
{
    if (message.title.isEmpty())
        message.title = kAppTitle;
    if (const auto& handler = messageHandler())
        return handler(message);
    return defaultAnswer(message);
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    return std::exchange(messageHandler(), std::move(handler));
}

void beep()
{
    if (const auto& handler = beepSlot())
        handler();
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    return std::exchange(beepSlot(), std::move(handler));
}

} // namespace mera
