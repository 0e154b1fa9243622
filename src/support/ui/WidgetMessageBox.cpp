#include "support/ui/WidgetMessageBox.h"

#include "support/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace mera {

namespace {
QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

Answer showBox(const Message& message)
{
    QMessageBox box(boxIcon(message.icon), message.title, message.text, standardButtons(message.buttons),
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setTextFormat(Qt::PlainText);
    // Closing a box from its title bar means Cancel where there is one, else the only sensible answer.
    if (message.buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    for (qsizetype i = 0; i < message.buttonTexts.size(); ++i) {
        static constexpr QMessageBox::StandardButton kOrder[] = {QMessageBox::Yes, QMessageBox::No,
                                                                 QMessageBox::Cancel};
        if (i < 3 && box.button(kOrder[i]))
            box.button(kOrder[i])->setText(message.buttonTexts[i]);
    }
    if (message.defaultButton) {
        if (QAbstractButton* safe = box.button(standardButton(*message.defaultButton)))
            box.setDefaultButton(static_cast<QPushButton*>(safe));
    } else if (!message.buttonTexts.isEmpty() && box.button(QMessageBox::Yes)) {
        box.setDefaultButton(QMessageBox::Yes);
    }
    return answerFor(box.exec());
}
} // namespace

void installWidgetMessageBoxes()
{
    setMessageHandler(showBox);
    setBeepHandler([] { QApplication::beep(); });
}

} // namespace mera
