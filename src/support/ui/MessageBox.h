#pragma once

#include "MeraVersion.h"
#include "support/FileHelpers.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mera {

// Every box the program shows goes through MsgBox, so tests can script the answers and read the words.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };
enum class Icon { None, Information, Question, Warning, Critical };

inline const QString kAppTitle = QStringLiteral("MERARecorder DUD" MERA_VERSION_STRING);
inline const QString kDataEntryError = QStringLiteral("Data Entry Error");

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // Names for the buttons, in the order of Buttons (Yes, No, Cancel), where the standard words would not
    // say what each one does. The first button is the default.
    QStringList buttonTexts;
    // The button Enter presses, where it is not the first: a question whose first answer destroys
    // records defaults to the safe one.
    std::optional<Answer> defaultButton;
};

using MessageHandler = std::function<Answer(const Message&)>;

// A box given no title carries the application's title.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}, Icon icon = Icon::None);
Answer MsgBox(Message message);
// A question whose Enter gives safe rather than the first button.
Answer MsgBox(const QString& text, Buttons buttons, const QString& title, Answer safe);

// The answer of a box whose first button is pressed.
Answer firstButton(Buttons buttons);
// What Enter gives: the default button, else the first; also the answer when no one asks.
Answer defaultAnswer(const Message& message);

// Replaces the handler and returns the previous one. Without a handler the first button is the answer.
MessageHandler setMessageHandler(MessageHandler handler);

// The platform's beep for refused keys.
void beep();
std::function<void()> setBeepHandler(std::function<void()> handler);

} // namespace mera
