/*
 * Adds two stacked arrow buttons to a number line edit; each button steps the box's number by its
 * own delta through stepBy, which reads the box's text, changes it and writes it back.
 */
#include "main/ui/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace mera {

UpDown::UpDown(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent)
    , m_buddy(buddy)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each button captures its own delta, so the same stepBy serves both buttons.
    const auto makeButton = [this, layout](Qt::ArrowType arrow, int delta, const char* name, const QString& spoken) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(spoken);
        button->setArrowType(arrow);
        // Holding a button down repeats its clicked signal, so the number keeps stepping.
        button->setAutoRepeat(true);
        button->setFixedHeight(12);
        // Clicking an arrow leaves the keyboard focus in the number box.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, delta] { stepBy(delta); });
        layout->addWidget(button);
    };
    makeButton(Qt::UpArrow, 1, "UpDownUp", QStringLiteral("Increase the Number"));
    makeButton(Qt::DownArrow, -1, "UpDownDown", QStringLiteral("Decrease the Number"));
}

void UpDown::stepBy(int delta)
{
    bool ok = false;
    const qlonglong value = m_buddy->text().toLongLong(&ok);
    // Text that is not a whole number counts as 0, and the result never goes below 0: "5" with +1
    // gives 6, "abc" with -1 gives max(0, -1) = 0.
    const qlonglong next = std::max<qlonglong>(0, (ok ? value : 0) + delta);
    m_buddy->setText(QString::number(next));
}

} // namespace mera
